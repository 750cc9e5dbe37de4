// Customer credit and debit notes: the invoice's totals follow the notes, also when a note
// changes kind; the GST lock; the screen's entry and its printed credit note, with a printer
// and without one.
#include <cmath>

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "debtors/ClientCrDrForm.h"
#include "debtors/CustomerNotes.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "support/LocaleScope.h"
#include "support/NoteEntryStops.h"
#include "support/ScreenFit.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class CustomerNotes : public DebtorsTest {
protected:
    double credit() { return number("SELECT TOTCREDIT FROM DEBTORS WHERE INVCLILNK = '1042-SMI01-1'"); }
    double debit() { return number("SELECT TOTDEBIT FROM DEBTORS WHERE INVCLILNK = '1042-SMI01-1'"); }
    static debtors::NoteEntry note(double amount, bool isCredit = true)
    {
        return {1, "SMI01", "1042", isCredit, m(amount), m(amount * 3 / 23), QDate(2026, 2, 28), "Returned part"};
    }
    std::unique_ptr<debtors::TClientCrDrForm> open()
    {
        auto f = std::make_unique<debtors::TClientCrDrForm>();
        f->iCoyCode = 1;
        f->sCliCode = "SMI01";
        f->sInvoiceNo = "1042";
        f->sInvCliCoy = "1042-SMI01-1";
        f->bGSTEnabled = true;
        f->dGSTPercent = sys::Percent::whole(15);
        f->runShow();
        return f;
    }
    sys::FixedClock clock{QDate(2026, 2, 28)};
};

// The printed credit note shows every credit note of the invoice and the value they leave it at.
TEST_F(CustomerNotes, ThePrintShowsEveryCreditNoteAndTheTrueRevisedValue)
{
    connection->exec("UPDATE DEBTORS SET AMOUNT = 115, GSTAMOUNT = 15 WHERE INVCLILNK = '1042-SMI01-1'");
    auto first = note(20);
    first.description = "Returned impeller";
    debtors::addNote(*connection, first);
    auto second = note(30);
    second.description = "Labour overcharged";
    second.date = QDate(2026, 3, 2);
    debtors::addNote(*connection, second);
    debtors::addNote(*connection, note(5, false));  // a debit note is no credit
    debtors::TCreditNoteForm print;
    print.iCoyCode = 1;
    print.sInvNum = "1042";
    print.sCliCode = "SMI01";
    const QStringList texts = print.build(*connection).texts();
    const auto valueAfter = [&texts](const QString& caption, int nth = 0) {
        qsizetype at = -1;
        for (int i = 0; i <= nth; ++i)
            at = texts.indexOf(caption, at + 1);
        return at < 0 ? QStringLiteral("<none>") : texts.value(at + 1);
    };
    EXPECT_EQ(valueAfter("Invoice value  (including G.S.T.)"), "115.00");
    EXPECT_EQ(valueAfter("Credit note value (including G.S.T.)"), "20.00");
    EXPECT_EQ(valueAfter("Credit note value (including G.S.T.)", 1), "30.00");
    EXPECT_EQ(valueAfter("Revised taxable value :"), "65.00");
    // The GST the credit notes give back (2.61 + 3.91), not the 8.48 left on the invoice.
    EXPECT_EQ(valueAfter("Total G.S.T."), "6.52");
    EXPECT_TRUE(texts.contains("Reason : Returned impeller\nReason : Labour overcharged")) << qPrintable(texts.join("|"));
}

TEST_F(CustomerNotes, TotalsFollowTheNotesAndTheirKind)
{
    const auto first = debtors::addNote(*connection, note(20));
    const auto second = debtors::addNote(*connection, note(30));
    EXPECT_DOUBLE_EQ(credit(), 50.00);
    EXPECT_EQ(debtors::saveNote(*connection, second.id, note(20)).result, debtors::NoteSave::Saved);
    EXPECT_DOUBLE_EQ(credit(), 40.00);
    // A credit note turned into a debit note moves its amount between the totals.
    EXPECT_EQ(debtors::saveNote(*connection, second.id, note(25, false)).result, debtors::NoteSave::Saved);
    EXPECT_DOUBLE_EQ(credit(), 20.00);
    EXPECT_DOUBLE_EQ(debit(), 25.00);
    EXPECT_EQ(debtors::deleteNote(*connection, 1, first.id), debtors::NoteDeletion::Deleted);
    EXPECT_DOUBLE_EQ(credit(), 0);
    // Refused notes change nothing.
    for (const double amount : {0.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(debtors::addNote(*connection, note(amount)).result, debtors::NoteSave::NotPositive) << amount;
    auto unbilled = note(5);
    unbilled.invoiceNo = "999";
    EXPECT_EQ(debtors::addNote(*connection, unbilled).result, debtors::NoteSave::NotBilled);
    connection->exec("UPDATE CBNOTES SET GSTCALC = 1");
    EXPECT_EQ(debtors::saveNote(*connection, second.id, note(1, false)).result, debtors::NoteSave::Counted);
    EXPECT_EQ(debtors::deleteNote(*connection, 1, second.id), debtors::NoteDeletion::Counted);
    EXPECT_DOUBLE_EQ(debit(), 25.00);
    EXPECT_EQ(count("CBNOTES"), 1);
}

// Without a note there is nothing to edit, delete or print: the buttons are off until the
// first note is there.
TEST_F(CustomerNotes, EditDeleteAndPrintFollowTheNoteInView)
{
    auto empty = open();
    EXPECT_TRUE(empty->NewBtn->isEnabled());
    for (QPushButton* b : {empty->EditBtn, empty->DeleteBtn, empty->PrintBtn})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    debtors::addNote(*connection, note(20));
    auto shown = open();
    for (QPushButton* b : {shown->EditBtn, shown->DeleteBtn, shown->PrintBtn})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
}

TEST_F(CustomerNotes, TheScreenAddsANoteWithItsTaxAndPrintsTheCreditNote)
{
    auto f = open();
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_TRUE(f->isEditing());
    f->AmountEdit->setText("0");
    f->SaveBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"The amount must be greater than zero!", "Save was not successful....try again!"}));
    f->AmountEdit->setText("115");
    EXPECT_EQ(f->TaxEdit->text(), "15.00");
    f->DescEdit->setText("Warranty");
    f->SaveBtnClick();
    EXPECT_FALSE(f->isVisible());
    EXPECT_DOUBLE_EQ(credit(), 115.00);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES"), 15.00);
    EXPECT_EQ(scalar("SELECT INVCODECOY FROM CBNOTES").toString(), "1042-SMI01-1");
    EXPECT_EQ(scalar("SELECT INVCODLINE FROM CBNOTES").toString(), "1042");

    connection->exec("UPDATE DEBTORS SET GSTAMOUNT = 30 WHERE INVCLILNK = '1042-SMI01-1'");
    // A customer with a street address and no postal one: the note goes to the street address.
    connection->update("CLIWIP", {{"POSTADDR1", ""}, {"POSTADDR2", ""}, {"POSTADDR3", ""}, {"ADDRESS1", "7 Ridge Road"},
                                  {"ADDRESS2", "Ravensbourne"}, {"ADDRESS3", "Dunedin"}, {"POSTZONE", "9022"}},
                       "CLIENTCOY = 'SMI01-1'");
    debtors::TCreditNoteForm print;
    print.iCoyCode = 1;
    print.sInvNum = "1042";
    print.sCliCode = "SMI01";
    const QString pdf = QDir(folders.root()).filePath("credit.pdf");
    report::exportPdf(print.build(*connection), pdf);
    const QString text = testing_support::pdfText(pdf);
    for (const char* expected : {"Credit Note", "Harbour Marine", "John Smith", "7 Ridge Road", "Ravensbourne",
                                 "Dunedin 9022", "For invoice : 1042", "(including G.S.T.)", "230.00",
                                 "Credit note value (including G.S.T.)", "115.00", "Revised taxable value :",
                                 "Total G.S.T.", "Reason : Warranty"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String(");"))) << "no stray semicolon after a caption";

    // "Print" goes straight to the default printer; a computer without a printer shows the
    // credit note in a preview instead, from which it is saved as a PDF.
    const QStringList note = print.build(*connection).texts();
    QStringList shown;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        return int(QDialog::Rejected);
    });
    auto p = open();
    dialogs.clear();
    {
        report::TestPrinters office({"Office laser"});
        p->PrintBtnClick();
        ASSERT_EQ(office.printed.size(), 1);
        EXPECT_EQ(office.printed.first().doc.texts(), note);
        EXPECT_TRUE(shown.isEmpty());
    }
    {
        report::TestPrinters none;
        p->PrintBtnClick();
        EXPECT_EQ(shown, note);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join("|"));
    }

    // The shown note counted by a GST return: neither edited nor deleted.
    connection->exec("UPDATE CBNOTES SET GSTCALC = 1");
    auto g = open();
    EXPECT_EQ(g->GstLabel->text(), "G.S.T. calculated.");
    dialogs.clear();
    g->EditBtnClick();
    g->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Cannot edit. G.S.T. has been run.",
                                            "Cannot delete note...has been included in G.S.T. imputation!"}));
    EXPECT_EQ(count("CBNOTES"), 1);
}

// Each refused entry says why, then that the save failed, and keeps the entry open with nothing
// written; a tax that is no number is refused rather than stored as nought.
TEST_F(CustomerNotes, ARefusedEntrySaysWhyAndWritesNothing)
{
    const QString failed = "Save was not successful....try again!";
    struct Case {
        const char* amount;
        const char* tax;  // typed after the amount
        QStringList said;
    } const cases[] = {
        {"", "0.00", {"You must enter an amount!", failed}},
        {"0", "0.00", {"The amount must be greater than zero!", failed}},
        {"-5.00", "0.00", {"The amount must be greater than zero!", failed}},
        {"-", "0.00", {"The amount must be greater than zero!", failed}},
        {"115.00", "-", {ui::NotANumberPartText, failed}},
        {"115.00", ".", {ui::NotANumberPartText, failed}},
    };
    auto f = open();
    QTest::keyClick(f.get(), Qt::Key_F2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.tax);
        dialogs.clear();
        f->AmountEdit->setText(c.amount);
        f->TaxEdit->setText(c.tax);
        QTest::keyClick(f.get(), Qt::Key_F4);
        EXPECT_EQ(dialogs.texts(), c.said);
        EXPECT_TRUE(f->isEditing());
        EXPECT_EQ(f->TaxEdit->text(), c.tax);
    }
    EXPECT_EQ(count("CBNOTES"), 0);
    EXPECT_DOUBLE_EQ(credit(), 0);
}

// The entry as a typist meets it: the boxes in the order of the screen, then the buttons, the
// whole window on a 1024 x 768 screen; a debit note typed with a decimal comma, half a cent
// rounded, is stored to the cent and shown back with the comma.
TEST_F(CustomerNotes, TheEntryFollowsTheScreenAndTheWorkstationsNumbers)
{
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    auto f = open();
    QTest::keyClick(f.get(), Qt::Key_F2);
    testing_support::showWithinTheScreen(*f, "client-notes.png", "ZRC_SCREENSHOTS");
    EXPECT_EQ(f->AmountEdit->text(), "00.00");
    testing_support::expectTabOrder(testing_support::noteEntryStops(*f, f->SaveBtn, f->CancelBtn));
    f->DebitRadio->setChecked(true);
    f->AmountEdit->setText("57,505");
    EXPECT_EQ(f->TaxEdit->text(), "7,50");
    f->DescEdit->setText("Freight");
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_DOUBLE_EQ(debit(), 57.51);
    EXPECT_DOUBLE_EQ(number("SELECT CRDRAMOUNT FROM CBNOTES"), 57.51);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMT FROM CBNOTES"), 7.50);
    EXPECT_EQ(scalar("SELECT CRDR FROM CBNOTES").toString(), "DR");
    auto again = open();
    EXPECT_EQ(again->AmountEdit->text(), "57,51");
    EXPECT_EQ(again->TaxEdit->text(), "7,50");
    EXPECT_TRUE(again->DebitRadio->isChecked());
    EXPECT_EQ(again->GstLabel->text(), "G.S.T. not calculated.");
}

} // namespace
} // namespace debtors_tests
