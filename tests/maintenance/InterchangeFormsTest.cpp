// The export and import screens as a user drives them: the proposed period, the format list and
// its account-code group, the refusals, an export with its copy to a volume (asking before it
// replaces a file), the import of a pair into a second business with its error log, and each
// screen as the program shows it within 1024 x 768.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <tuple>

#include "InterchangeFixture.h"
#include "maintenance/ErrorLogForm.h"
#include "maintenance/ExportZRCForm.h"
#include "maintenance/ImportZRCForm.h"
#include "platform/db/DbaseFile.h"
#include "platform/ini/IniFile.h"
#include "support/ScreenFit.h"

namespace {

using namespace interchange_testing;
using maintenance::TErrorLogForm;
using maintenance::TExportZRCForm;
using maintenance::TImportZRCForm;

// Shows the form as its opener does and checks that its window fits the smallest screen and
// that none of its widgets covers another. With
// INTERCHANGE_SCREENSHOTS set to a folder, its picture is written there for a look.
void showWithinTheScreen(QWidget& form, const QString& picture)
{
    testing_support::showWithinTheScreen(form, picture, "INTERCHANGE_SCREENSHOTS");
    testing_support::expectNothingOverlaps(form, picture);
}

// Each test starts with company 1 and its lines of May and June 2027. Cheques are not among them,
// so a test whose export needs cheques calls addCheques itself.
class InterchangeFormsTest : public InterchangeFixture {
protected:
    void SetUp() override
    {
        // The base must run first: it adds company 1 and the accounts that the lines of addPeriod
        // name, through the same connection.
        InterchangeFixture::SetUp();
        addPeriod();
    }

    // Opens the export screen on company 1 without a modal loop, so that a test can set widgets
    // and call the button handlers directly. The company number goes in before runShow, because
    // the form reads it while showing, for instance for its title. The caller owns the form.
    std::unique_ptr<TExportZRCForm> openExport()
    {
        auto form = std::make_unique<TExportZRCForm>();
        form->iCoyCode = 1;
        form->runShow();
        return form;
    }

    // Sets the period that holds the lines of addPeriod. The start must come first: changing it
    // moves the end date too, so an end set earlier would be overwritten.
    void choosePeriod(TExportZRCForm& form)
    {
        form.StartDate->setDate(QDate(2027, 5, 1));
        form.EndDate->setDate(QDate(2027, 6, 30));
    }

    // As a member it is built before SetUp and outlives the forms that a test opens, so they all
    // work under one locale whatever the machine uses.
    testing_support::LocaleScope uk{QLocale(QLocale::English, QLocale::UnitedKingdom)};
};

TEST_F(InterchangeFormsTest, ExportProposesTheAprilYear)
{
    struct Case {
        QDate today, start;
    };
    // The proposed year starts on the latest 1 April that is not after today: 15 February and 31
    // March 2018 still belong to the year from 1 April 2017, while 15 April 2018 is already in the
    // next one. 31 March is the last day before the change.
    for (const Case& c : {Case{QDate(2018, 2, 15), QDate(2017, 4, 1)}, Case{QDate(2018, 4, 15), QDate(2018, 4, 1)},
                          Case{QDate(2018, 3, 31), QDate(2017, 4, 1)}}) {
        // The clock is set before the form opens, since the form takes its proposed dates from it.
        clock.set(QDateTime(c.today, QTime(9, 0)));
        auto form = openExport();
        EXPECT_EQ(form->windowTitle(), "Exporting text file of transactions for  Harbour Motors");
        EXPECT_EQ(form->StartDate->date(), c.start);
        EXPECT_EQ(form->EndDate->date(), c.today);
        // isVisibleTo tells whether the widget itself is hidden within the form, whether or not
        // the form is on the screen.
        EXPECT_FALSE(form->CodeGroup->isVisibleTo(form.get()));
        EXPECT_FALSE(form->CopyPanel->isVisibleTo(form.get()));
        // No format is chosen beforehand, so the user has to pick one; the first refusal in
        // ExportRefusals relies on this.
        EXPECT_EQ(form->FormatList->currentRow(), -1);
    }
    auto form = openExport();
    // A new start date pulls the end along to one year less a day later, here 30 June 2018, even
    // though the clock still stands at 31 March 2018.
    form->StartDate->setDate(QDate(2017, 7, 1));
    EXPECT_EQ(form->EndDate->date(), QDate(2018, 6, 30));
    // The other tests choose formats by row number, so a change in the order of this list changes
    // what they export.
    EXPECT_EQ(form->FormatList->count(), 6);
    EXPECT_EQ(form->FormatList->item(0)->text(), "Quillfens Coinmarsh");
    EXPECT_EQ(form->FormatList->item(5)->text(), "Velmoor Cash Manager");
}

TEST_F(InterchangeFormsTest, ExportRefusals)
{
    // One form goes through all the refusals in turn. A refusal before the run leaves the Export
    // button enabled, so the next one can follow on the same form. The log also holds the beeps,
    // and is cleared before each click so that it shows that click alone.
    auto form = openExport();
    form->ExportBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Please select an export format."}));
    EXPECT_TRUE(form->ExportBtn->isEnabled());

    // MYOB: its codes come from MYOBCode.ini; the first box is needed.
    ini::IniFile codes(QDir(folder).filePath("MYOBCode.ini"));
    // The form is already open when this is saved, so the code found in the box below must have
    // been read when the format was chosen. Only the cheque code is written, which is why the
    // second box stays empty.
    codes.writeString("MYOB Cheque Code", "Code", "CHQ9");
    codes.save();
    form->FormatList->setCurrentRow(3);
    EXPECT_EQ(form->CodeGroup->title(), " MYOB Account Codes ");
    EXPECT_TRUE(form->CodeGroup->isVisibleTo(form.get()));
    EXPECT_FALSE(form->BalanceCheck->isVisibleTo(form.get()));
    EXPECT_EQ(form->CodeLabel1->text(), "Cheque account code.");
    EXPECT_EQ(form->CodeEdit1->text(), "CHQ9");
    EXPECT_EQ(form->CodeEdit2->text(), "");
    EXPECT_EQ(form->CodeEdit1->maxLength(), 6);
    form->CodeEdit1->clear();
    dialogs.clear();
    form->ExportBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You must enter Cheque and Bank account codes."}));

    // The cash-manager table must be in the data folder; balancing needs the GST codes.
    form->FormatList->setCurrentRow(5);
    // The same group and boxes serve both formats; choosing a row changes the title, the labels
    // and what is visible.
    EXPECT_EQ(form->CodeGroup->title(), " Velmoor Cash Manager ");
    EXPECT_TRUE(form->BalanceCheck->isVisibleTo(form.get()));
    EXPECT_FALSE(form->CodeEdit1->isVisibleTo(form.get()));
    form->BalanceCheck->setChecked(true);
    EXPECT_TRUE(form->CodeEdit1->isVisibleTo(form.get()));
    EXPECT_EQ(form->CodeLabel2->text(), "General Ledger a/c for GST payments.");
    dialogs.clear();
    // The table is missing and the code boxes are empty as well; the missing table is reported
    // first.
    form->ExportBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "The required data file for Velmoor 'CASHMAN.DBF' does not exist.  "
                                                    "Please contact Quillfen Systems."}));
    // An empty file is enough here, as the click gets past the check for the table and stops at
    // the codes. The temporary QFile closes at the end of the statement.
    QFile(QDir(folder).filePath("CASHMAN.DBF")).open(QIODevice::WriteOnly);
    dialogs.clear();
    form->ExportBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "You must enter Receipts and Payments account codes."}));

    // A period without lines.
    form->FormatList->setCurrentRow(0);
    EXPECT_FALSE(form->CodeGroup->isVisibleTo(form.get()));
    // All lines of the fixture lie in 2027, so the year from this date holds none. The first
    // format needs no codes, so nothing stops the click before the run itself.
    form->StartDate->setDate(QDate(2020, 1, 1));
    dialogs.clear();
    form->ExportBtnClick();
    // Two messages come from one click: the export gives its reason, then the screen says that the
    // run failed.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Not able to build the transactions record. Or there are no entries "
                                                    "in the selected period.",
                                          "<beep>", "Export failed."}));
    // One run, successful or not, is all the screen does.
    EXPECT_FALSE(form->ExportBtn->isEnabled());
    EXPECT_TRUE(form->ExitBtn->isEnabled());
}

TEST_F(InterchangeFormsTest, MyobExportKeepsItsCodes)
{
    // The spend-money file is built from the cheques; without them there would be no cheque 202 to
    // look for at the end.
    addCheques();
    auto form = openExport();
    choosePeriod(*form);
    form->FormatList->setCurrentRow(3);
    form->CodeEdit1->setText("CHQ1");
    // setText does not move the focus, so the exit handler is called by hand. It copies the first
    // code into the second box while that is empty; the different bank code set next shows that
    // the two are stored separately.
    form->CodeEdit1Exit();
    EXPECT_EQ(form->CodeEdit2->text(), "CHQ1");
    form->CodeEdit2->setText("BNK1");
    showWithinTheScreen(*form, "export-transactions-myob.png");
    form->ExportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Export is complete."});
    EXPECT_EQ(form->CopyLabel->text(), "Copying JOURNAL.txt and SPENDMONEY.txt");
    // Opened only after the export, so it reads what the screen has saved to disk.
    const ini::IniFile codes(QDir(folder).filePath("MYOBCode.ini"));
    EXPECT_EQ(codes.readString("MYOB Cheque Code", "Code"), "CHQ1");
    EXPECT_EQ(codes.readString("MYOB Bank Code", "Code"), "BNK1");
    EXPECT_TRUE(bytes(QDir(folder).filePath("SPENDMONEY.txt")).contains("CHQ1,202,"));
}

// An empty table of the cash-manager program: its header and field layout, no rows.
void writeEmptyCashManagerTable(const QString& path)
{
    // Name, type, length and decimals of each field, in the order of the record.
    const QList<std::tuple<QByteArray, char, int, int>> fields{
        {"DATE", 'D', 8, 0},     {"REF", 'C', 10, 0},      {"ACCOUNT", 'C', 10, 0}, {"AMOUNT", 'N', 12, 2},
        {"GSTAMOUNT", 'N', 12, 2}, {"QUANTITY", 'N', 10, 2}, {"DETAILS", 'C', 60, 0}, {"SOURCE", 'C', 1, 0}};
    // Each dBase record starts with one byte for the deletion mark, so the sum begins at 1. With
    // the eight fields (8 + 10 + 10 + 12 + 12 + 10 + 60 + 1 = 123) it reaches 124.
    int recordLength = 1;
    QByteArray descriptors;
    for (const auto& [name, type, length, decimals] : fields) {
        // A field descriptor has 32 bytes: the name from byte 0, padded with zeros, the type at
        // 11, the length at 16 and the decimals at 17. The zero fill takes care of the padding and
        // the unused bytes.
        QByteArray d(32, '\0');
        d.replace(0, name.size(), name);
        d[11] = type;
        d[16] = char(length);
        d[17] = char(decimals);
        descriptors += d;
        recordLength += length;
    }
    QByteArray header(32, '\0');
    // 3 marks a dBase III table without a memo file. The record count in bytes 4 to 7 stays zero,
    // which makes the table empty.
    header[0] = 3;
    // The header, the descriptors and the one byte that ends them: 32 + 8 * 32 + 1 = 289, stored
    // low byte first as 0x21 0x01.
    const int headerLength = 32 + int(descriptors.size()) + 1;
    header[8] = char(headerLength & 0xff);
    header[9] = char(headerLength >> 8);
    header[10] = char(recordLength & 0xff);
    header[11] = char(recordLength >> 8);
    QFile f(path);
    // A failed ASSERT leaves only this function; the calling test goes on and then fails for want
    // of the table.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The carriage return ends the descriptors and is the extra byte counted in the header length;
    // 0x1A is the end-of-file mark.
    f.write(header + descriptors + "\r\x1a");
}

TEST_F(InterchangeFormsTest, CashManagerTableExportKeepsItsGstCodes)
{
    const QString table = QDir(folder).filePath("CASHMAN.DBF");
    // The export adds to an existing table and refuses to run without one, so the table is laid
    // out first.
    writeEmptyCashManagerTable(table);
    auto form = openExport();
    choosePeriod(*form);
    form->FormatList->setCurrentRow(5);
    form->BalanceCheck->setChecked(true);
    form->CodeEdit1->setText("GSTR");
    form->CodeEdit2->setText("GSTP");
    showWithinTheScreen(*form, "export-transactions-cash-manager.png");
    form->ExportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Export is complete."});
    EXPECT_EQ(form->CopyLabel->text(), "Copying " + QDir::toNativeSeparators(table));
    const ini::IniFile codes(QDir(folder).filePath("MYOBCode.ini"));
    EXPECT_EQ(codes.readString("Velmoor", "GST receipts"), "GSTR");
    EXPECT_EQ(codes.readString("Velmoor", "GST payments"), "GSTP");
    QList<QVariantMap> rows;
    db::DbaseFile written;
    ASSERT_TRUE(written.readRows(table, rows));
    // Three lines of accounts with export codes (the wholly private one left out), four totals.
    ASSERT_EQ(rows.size(), 7);
    // Rows 0 to 2 are the ledger lines and 3 to 6 the totals, with the two GST totals last:
    // receipts at 5, payments at 6.
    EXPECT_EQ(rows.at(5).value("ACCOUNT").toString(), "GSTR");
    EXPECT_EQ(rows.at(6).value("DETAILS").toString(), "G.S.T. on Cash payments - Bank #1");
}

TEST_F(InterchangeFormsTest, ExportThenCopyToAVolume)
{
    // An ordinary folder plays the part of the removable drive.
    const QString usb = folders.path("usb");
    QDir().mkpath(usb);
    auto form = openExport();
    choosePeriod(*form);
    form->FormatList->setCurrentRow(0);
    form->ExportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Export is complete."});
    EXPECT_TRUE(form->CopyPanel->isVisibleTo(form.get()));
    EXPECT_EQ(form->CopyLabel->text(), "Copying ZRCExp.csv and ZRCBnk.csv");
    EXPECT_FALSE(form->ExportBtn->isEnabled());
    showWithinTheScreen(*form, "export-transactions-copy.png");

    // A volume stands for the drive; the files go to its root.
    form->copy.volumes->addItem(usb, usb);
    // The list may already hold volumes of the machine running the test, so the added one is
    // picked as the last entry, not by a fixed index.
    form->copy.volumes->setCurrentIndex(form->copy.volumes->count() - 1);
    form->CopyBtnClick();
    EXPECT_FALSE(form->CopyPanel->isVisibleTo(form.get()));
    EXPECT_EQ(bytes(QDir(usb).filePath("ZRCExp.csv")), bytes(QDir(folder).filePath("ZRCExp.csv")));
    EXPECT_EQ(bytes(QDir(usb).filePath("ZRCBnk.csv")), bytes(QDir(folder).filePath("ZRCBnk.csv")));

    // A file of the same name is replaced only when the user says so.
    QFile mine(QDir(usb).filePath("ZRCExp.csv"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("someone else's file");
    // Closing writes the text out, so that the copy and the later comparison find it on disk.
    mine.close();
    // The successful copy has hidden the panel; it is shown again so that the check below can tell
    // that a No leaves it open.
    form->CopyPanel->show();
    dialogs.clear();
    // One answer is enough: a No to the first file ends the copy, and the bank file is not asked
    // about although it exists on the volume too.
    dialogs.answer(ui::Answer::No);
    form->CopyBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{QDir::toNativeSeparators(QDir(usb).filePath("ZRCExp.csv"))
                                           + " already exists.  Replace it?"});
    EXPECT_EQ(bytes(QDir(usb).filePath("ZRCExp.csv")), "someone else's file");
    EXPECT_TRUE(form->CopyPanel->isVisibleTo(form.get()));
    dialogs.clear();
    // Both files are on the volume from the first copy, so each needs its own Yes.
    dialogs.answer(ui::Answer::Yes);
    dialogs.answer(ui::Answer::Yes);
    form->CopyBtnClick();
    EXPECT_EQ(bytes(QDir(usb).filePath("ZRCExp.csv")), bytes(QDir(folder).filePath("ZRCExp.csv")));

    // A volume that is gone.
    form->CopyPanel->show();
    // The folder behind this entry is never created, so the copy fails before it could ask
    // anything, and the panel stays open for another choice.
    form->copy.volumes->addItem("gone", folders.path("gone"));
    form->copy.volumes->setCurrentIndex(form->copy.volumes->count() - 1);
    dialogs.clear();
    form->CopyBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Copy failed.. is there enough space on the disk?  Is there a disk in the drive?",
                                          "<beep>", "Copy did not complete.  Note file location to use Explorer to copy, "
                                                    "or change destination."}));
    EXPECT_TRUE(form->CopyPanel->isVisibleTo(form.get()));
    form->CancelBtnClick();
    EXPECT_FALSE(form->CopyPanel->isVisibleTo(form.get()));
}

TEST_F(InterchangeFormsTest, ExportThatFailsNamesTheRow)
{
    auto form = openExport();
    choosePeriod(*form);
    form->FormatList->setCurrentRow(2);
    // A folder that bears the name of the output file makes opening it for writing fail, whatever
    // the rights of the user running the test.
    QDir().mkpath(QDir(folder).filePath("ZRCExcel.csv"));
    form->ExportBtnClick();
    // Stops here when there are fewer messages, as at(0) on an empty list would end the whole
    // program.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().at(0).startsWith("Could not write ZRCExcel.csv")) << dialogs.texts().at(0).toStdString();
    // The write error is logged first and without a beep; only the closing message has one.
    EXPECT_EQ(dialogs.log().mid(1), (QStringList{"<beep>", "Export failed."}));
    EXPECT_FALSE(form->CopyPanel->isVisibleTo(form.get()));
}

TEST_F(InterchangeFormsTest, ImportIntoASecondBusinessWithItsErrorLog)
{
    const QString exchange = folders.path("exchange");
    QDir().mkpath(exchange);
    // The pair is made by the export function directly, from the first business, and must exist
    // before makeFolder puts another in its place. It goes to a folder of its own, outside the
    // data folder.
    ASSERT_EQ(maintenance::exportTransactions(*connection, maintenance::ExportFormat::OwnPair, period(exchange)).outcome,
              maintenance::ExportOutcome::Done);
    // From here the connection is that of the second business. It gets the same accounts but not
    // the lines of addPeriod, so its transaction counts start at zero.
    makeFolder();
    addCompany(*connection);
    const QString ledger = QDir(exchange).filePath("ZRCExp.csv");
    const QString bankFile = QDir(exchange).filePath("ZRCBnk.csv");

    TImportZRCForm form;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Importing Quillfens Transaction Files");
    EXPECT_EQ(form.CompanyLabel->text(), "HM Harbour Motors");
    EXPECT_EQ(form.currentCompany(), 1);
    showWithinTheScreen(form, "import-transactions.png");

    // A name of the wrong case is another file.
    QFile::copy(ledger, QDir(exchange).filePath("zrcexp.csv"));
    dialogs.answerFile(QDir(exchange).filePath("zrcexp.csv"));
    // Each click asks for two files, the journal first and then the bank file. An empty answer
    // stands for a cancelled choice and skips that file.
    dialogs.answerFile({});
    form.ImportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Journal import file must be named ZRCExp.csv"});
    EXPECT_EQ(count("CBACTTR"), 0);

    // A file of the right name that cannot be read.
    const QString unreadable = folders.path("elsewhere/ZRCExp.csv");
    // mkpath makes a folder of this name, so the name passes the check but opening it as a file
    // fails.
    QDir().mkpath(unreadable);
    dialogs.clear();
    dialogs.answerFile(unreadable);
    dialogs.answerFile({});
    form.ImportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"File I/O error."});
    EXPECT_EQ(count("CBACTTR"), 0);

    dialogs.clear();
    dialogs.answerFile(ledger);
    dialogs.answerFile(bankFile);
    form.ImportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Import succeeded. There were  0 errors."});
    // All that addPeriod put into the first business arrives: four ledger lines and three bank
    // transactions.
    EXPECT_EQ(count("CBACTTR"), 4);
    EXPECT_EQ(count("CBBNKTR"), 3);

    // The same pair again: asked first; a No leaves everything.
    dialogs.clear();
    dialogs.answerFile(ledger);
    dialogs.answerFile(bankFile);
    dialogs.answer(ui::Answer::No);
    form.ImportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Transactions of this file are already in this company.  Import the files again?"});
    EXPECT_EQ(count("CBACTTR"), 4);

    // Only the bank file, again: each of its numbers is refused; the count grows over the runs.
    dialogs.clear();
    dialogs.answerFile({});
    dialogs.answerFile(bankFile);
    form.ImportBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Import failed."});
    // The file holds the bank numbers 101, 200 and 300, all present already, so one run adds 3
    // errors and the second brings the count to 6.
    EXPECT_EQ(form.iErrorCount, 3);
    dialogs.clear();
    dialogs.answerFile({});
    dialogs.answerFile(bankFile);
    form.ImportBtnClick();
    EXPECT_EQ(form.iErrorCount, 6);
    EXPECT_EQ(count("CBBNKTR"), 3);

    bool viewed = false;
    // The handler is registered before the button is clicked and acts in place of the user when
    // the log opens.
    dialogs.onForm<TErrorLogForm>([&](TErrorLogForm& log) {
        log.runShow();
        EXPECT_EQ(log.windowTitle(), "Quillfen Systems Coinmarsh - system import error log.");
        EXPECT_EQ(log.LogGrid->horizontalHeaderItem(1)->text(), "Error message.");
        // Three messages and a total line make four rows: the messages are those of the last run
        // alone, while the total, 6, covers both runs.
        EXPECT_EQ(log.LogGrid->rowCount(), 4);
        EXPECT_EQ(log.LogGrid->item(0, 0)->text(), "1");
        EXPECT_EQ(log.LogGrid->item(0, 1)->text(), "Could not import transaction no.  101");
        EXPECT_EQ(log.LogGrid->item(3, 1)->text(), "Total errors. 6");
        showWithinTheScreen(log, "import-error-log.png");
        viewed = true;
        return int(QDialog::Accepted);
    });
    form.ErrorLogBtnClick();
    // Without this the test would pass even if the log never opened, as the checks inside the
    // handler would simply not run.
    EXPECT_TRUE(viewed);
    EXPECT_TRUE(form.runClose());
}

TEST_F(InterchangeFormsTest, OpenersShowTheScreens)
{
    bool exported = false, imported = false;
    // The openers show their forms modally, so the handlers must be in place before the calls
    // below. Each shows its form, records that it came up and closes it as rejected; the export
    // handler also checks that the company number was passed on.
    dialogs.onForm<TExportZRCForm>([&](TExportZRCForm& form) {
        form.runShow();
        exported = form.iCoyCode == 1;
        return int(QDialog::Rejected);
    });
    dialogs.onForm<TImportZRCForm>([&](TImportZRCForm& form) {
        form.runShow();
        imported = true;
        return int(QDialog::Rejected);
    });
    maintenance::openExportTransactions(nullptr, 1);
    maintenance::openImportTransactions(nullptr);
    EXPECT_TRUE(exported);
    EXPECT_TRUE(imported);
}

} // namespace
