// The frame every job-costing report dialog shares, driven as a user would on the manager's
// dialog, the one-job work-in-progress dialog and a dialog with a customer look-up: activation
// defaults, the From date, look-ups of a closed customer and of codes not on file, pick lists,
// the preview guard on a second run and on Exit (and both working again once the preview
// closes), printing on the default printer, window placement, a database error while the report
// is made; and each layout's export formats from its preview.
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "customers/ClientListForm.h"
#include "jobreports/ClientJCBalancesForm.h"
#include "jobreports/ClientWIPRptForm.h"
#include "jobreports/ManBalancesRptForm.h"
#include "jobreports/ReportsForm.h"
#include "jobreports/WIPRptForm.h"
#include "jobreports/WorkTypeDiaForm.h"
#include "jobs/EmpListForm.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/system/Folders.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "tests/jobreports/JobReportsFixture.h"

namespace jobreports_tests {
namespace {

// A dialog of the frame with a customer and its job cards, as the timesheet and ledger report
// dialogs have them.
class CustomerDialog : public jobreports::JobReportDialog {
public:
    // Nothing in this class sets a title or default dates, so those the test expects come from the
    // frame, which is given this dialog name.
    CustomerDialog() : JobReportDialog(nullptr, QStringLiteral("TClientTSRptDia"))
    {
        SelectJob = new QCheckBox(QStringLiteral("Select job card"), this);
        // The frame writes the look-up's results into these two flags; nothing here sets them
        // later. Their initialisers run before the constructor's body, so they cannot overwrite a
        // result. SelectJob has to be created before it is handed over.
        addCustomerLookUp(bValidClient, bCanProceed, SelectJob);
        addDates();
    }
    // The tests of this dialog stop at its look-ups and its size, so an empty document is enough.
    report::Document build() override { return {}; }
    bool bValidClient = false;
    bool bCanProceed = false;
    QCheckBox* SelectJob = nullptr;
};

class ReportFrame : public JobReportsTest {};

// One dialog is carried through all the steps, so each starts from what the one before left:
// look-ups, the staff list, a guarded preview, then a clean run and Exit.
TEST_F(ReportFrame, ManagersDialogLookUpsPickListAndPreviewGuard)
{
    jobreports::TManBalancesRptForm d;
    d.iCoyCode = 1;
    d.runShow();
    EXPECT_EQ(d.windowTitle(), "Generate Manager's Client Balances Report");
    // Activation: the first staff member, the To date today, no From date, the summary.
    EXPECT_EQ(d.Staff->CodeBox->text(), "ANN");
    EXPECT_EQ(d.Staff->NameLabel->text(), "Ann Able");
    EXPECT_TRUE(d.bValidEmployee);
    // The expected dates are fixed, so the test relies on today being 29 February 2028.
    EXPECT_EQ(d.ToPicker->date(), QDate(2028, 2, 29));
    EXPECT_FALSE(d.Dates->FromCheck->isChecked());
    EXPECT_TRUE(d.FromPicker->isHidden());
    EXPECT_FALSE(d.FromPicker->isEnabled());
    EXPECT_TRUE(d.FromLabel->isHidden());
    EXPECT_TRUE(d.SummaryRadio->isChecked());
    // Ticking the box both shows the picker and gives the period a start; the period takes it from
    // the picker's date.
    d.Dates->FromCheck->setChecked(true);
    EXPECT_FALSE(d.FromPicker->isHidden());
    EXPECT_EQ(d.FromPicker->date(), QDate(2027, 3, 1));
    EXPECT_EQ(d.period().start(), QDate(2027, 3, 1));

    // A code not on file, then an empty box: the flag stays off, and nothing is made.
    d.Staff->CodeBox->setText("NOPE");
    EXPECT_EQ(d.Staff->NameLabel->text(), "Not found!");
    EXPECT_FALSE(d.bValidEmployee);
    // An empty box clears the name instead of showing "Not found!", but the flag is off in both
    // cases.
    d.Staff->CodeBox->clear();
    EXPECT_EQ(d.Staff->NameLabel->text(), "");
    EXPECT_FALSE(d.bValidEmployee);
    // Cleared so the log holds just the two refused clicks, each a beep followed by the message:
    // four entries.
    dialogs.clear();
    d.PreviewBtnClick();
    d.PrintBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", jobreports::StaffCodeRequiredText, "<beep>",
                                          jobreports::StaffCodeRequiredText}));
    EXPECT_EQ(openPreview(), nullptr);

    // The staff list: returning from it puts the defaults back, then the chosen code.
    dialogs.onForm<jobs::TEmpListForm>([](jobs::TEmpListForm& list) {
        // Stands in for the user choosing BOB: the code is left in CodeHolder, and Accepted tells
        // the dialog to take it.
        EXPECT_EQ(list.iCoyCode, 1);
        EXPECT_TRUE(list.SelectButton->isEnabled());
        list.CodeHolder = "BOB";
        return int(QDialog::Accepted);
    });
    // Ticked so that finding it unticked afterwards proves the defaults were put back. BOB in the
    // box then proves the order: had the defaults come after the choice, ANN would be there.
    d.Dates->FromCheck->setChecked(true);
    d.Staff->ListButton->click();
    EXPECT_EQ(d.Staff->CodeBox->text(), "BOB");
    EXPECT_EQ(d.Staff->NameLabel->text(), "Bob Brown");
    EXPECT_TRUE(d.bValidEmployee);
    EXPECT_FALSE(d.Dates->FromCheck->isChecked());
    d.Staff->Navigator->first();
    EXPECT_EQ(d.Staff->CodeBox->text(), "ANN");
    // Ends on BOB, the staff member whose name the detailed report below must carry.
    d.Staff->Navigator->last();
    EXPECT_EQ(d.Staff->CodeBox->text(), "BOB");

    // The detailed report in a preview of its own: a second run and Exit are refused.
    d.DetailedRadio->setChecked(true);
    d.PreviewBtnClick();
    report::PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Balances");
    EXPECT_FALSE(preview->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(preview->document().texts().contains("Client jobs of BOB Bob Brown  Detailed Report."));
    // From here the log holds three refusals of three entries each, two beeps and a message.
    // Preview and Print share one message; Exit has its own.
    dialogs.clear();
    d.PreviewBtnClick();
    d.PrintBtnClick();
    d.ExitBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kAlreadyActive, "<beep>", "<beep>", kAlreadyActive,
                                          "<beep>", "<beep>", "The balances preview is still active.  Close it."}));
    // Closing the window is held back by the open preview just as the Exit button is.
    EXPECT_FALSE(d.runClose());

    // The preview closed: the dialog is active again with its defaults, and all three work.
    closePreviews();
    // Detailed and BOB were set before the preview, so Summary and ANN show that the defaults were
    // restored.
    EXPECT_TRUE(d.SummaryRadio->isChecked());
    EXPECT_EQ(d.Staff->CodeBox->text(), "ANN");
    // Not cleared again until Exit is done, so a refusal from the second preview or from Exit
    // would show in the final check.
    dialogs.clear();
    d.PreviewBtnClick();
    ASSERT_NE(openPreview(), nullptr);
    closePreviews();
    // Sized before Exit because Exit is what stores the placement. The file is opened only
    // afterwards, to read the values just written.
    d.move(30, 40);
    d.resize(530, 310);
    d.ExitBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty()) << qPrintable(dialogs.log().join("|"));
    const ini::IniFile placement(sys::cashIniPath());
    EXPECT_EQ(placement.readInteger("ManBalancesRptForm", "Width"), 530);
    EXPECT_EQ(placement.readInteger("ManBalancesRptForm", "Height"), 310);
}

// Covers the dialog that is handed its job by an opener, with no look-up of its own, and shows
// that printing, unlike a preview, leaves it free.
TEST_F(ReportFrame, OneJobWorkInProgressDialogPrintsOnTheDefaultPrinter)
{
    // Set up before anything prints. Of the two names the report must go to Office, without the
    // user being asked.
    report::TestPrinters printers({"Office", "Workshop"});
    jobreports::TClientWIPRptForm d;
    // The opener fills iCoycode, and showing the dialog carries it over to the frame's iCoyCode,
    // as checked below. The names differ only in the case of one letter, so setting the wrong one
    // is easy to miss.
    d.iCoycode = 1;
    d.sJobNo = "SMI01-3";
    d.sClientCoy = "SMI01-1";
    d.runShow();
    EXPECT_EQ(d.iCoyCode, 1);
    EXPECT_EQ(d.windowTitle(), "Enter dates for Client's W.I.P. Report");
    EXPECT_EQ(d.CustomerNameLabel->text(), "John Smith");
    EXPECT_EQ(d.JobLabel->text(), "SMI01-3 Outboard service");
    EXPECT_TRUE(d.ToDateOnlyCheck->isChecked());
    EXPECT_TRUE(d.FromPicker->isHidden());
    EXPECT_EQ(d.ToPicker->date(), QDate(2028, 2, 29));
    EXPECT_TRUE(d.PrintBtn->isDefault());
    EXPECT_EQ(d.PrintBtn->text(), "Print ");

    // This box works the opposite way to the manager's From box: ticked means there is no From
    // date, so unticking it brings the picker out.
    d.ToDateOnlyCheck->setChecked(false);
    EXPECT_FALSE(d.FromPicker->isHidden());
    EXPECT_FALSE(d.FromLabel->isHidden());
    d.FromPicker->setDate(QDate(2027, 3, 1));
    dialogs.clear();
    d.PrintBtnClick();
    ASSERT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(printers.printed.first().printer, "Office");
    EXPECT_TRUE(dialogs.log().isEmpty()) << "no printer dialog";
    const QString text = printed(printers.printed.first().doc);
    EXPECT_TRUE(text.contains("Entries between : 1 March 2027 and 29 February 2028")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Total Due : 90.00 Client's Balance : 207.15")) << qPrintable(text);
    EXPECT_EQ(openPreview(), nullptr) << "a printed report blocks nothing";

    // Made after the print to show that the guard belongs to the preview: now Exit is refused
    // until the preview closes.
    d.PreviewBtnClick();
    ASSERT_NE(openPreview(), nullptr);
    EXPECT_EQ(openPreview()->windowTitle(), "Work in progress");
    dialogs.clear();
    d.ExitBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The preview is still active.  Close it."}));
    closePreviews();
    EXPECT_TRUE(d.ToDateOnlyCheck->isChecked()) << "the defaults come back when the dialog is active again";
    d.ExitBtnClick();
    // Unlike the manager's dialog, this one stores no placement, so its section stays without keys
    // after Exit.
    EXPECT_TRUE(ini::IniFile(sys::cashIniPath()).keys("ClientWIPRptForm").isEmpty());
}

// Walks one dialog through a customer without job cards, a closed one, an unknown code and one
// with three cards, watching that the two flags move independently.
TEST_F(ReportFrame, CustomerLookUpOfClosedAndUnknownCustomersAndTheirJobCards)
{
    CustomerDialog d;
    d.iCoyCode = 1;
    d.runShow();
    EXPECT_EQ(d.windowTitle(), "Timesheet reports for :  Harbour Marine");
    // The From date starts 14 days before today's 29 February and is visible at once, with no box
    // to tick first.
    EXPECT_EQ(d.FromPicker->date(), QDate(2028, 2, 15));
    EXPECT_FALSE(d.FromPicker->isHidden());
    // The first customer has no job card: nothing to choose from.
    EXPECT_EQ(d.Customer->CodeBox->text(), "LEE");
    EXPECT_EQ(d.Customer->NameLabel->text(), "Lee Long");
    // bValidClient tells that the customer was found, bCanProceed that there are job cards to
    // choose from. LEE is on file without cards, so the first is on and the second off.
    EXPECT_TRUE(d.bValidClient);
    EXPECT_FALSE(d.bCanProceed);
    // Left ticked, so the grid that stays hidden for LEE appears by itself once ZZ9 brings a job
    // card.
    d.SelectJob->setChecked(true);
    EXPECT_TRUE(d.JobGrid->isHidden());

    // A closed customer is shown so, and can still be reported on.
    d.Customer->CodeBox->setText("ZZ9");
    EXPECT_EQ(d.Customer->NameLabel->text(), "Zed Zane is closed.");
    EXPECT_TRUE(d.bValidClient);
    EXPECT_TRUE(d.bCanProceed);
    EXPECT_FALSE(d.JobGrid->isHidden());
    EXPECT_FALSE(d.JobNavigator->isHidden());
    EXPECT_EQ(d.selectedJobNo(), "ZZ9-1");

    // A code not on file: the job cards stay those of the customer found last.
    d.Customer->CodeBox->setText("NOPE");
    EXPECT_EQ(d.Customer->NameLabel->text(), "Not found!");
    EXPECT_FALSE(d.bValidClient);
    // Still on from ZZ9, as are the account and the grid's one row. Code that makes a report must
    // therefore test bValidClient as well, or it would report on the previous customer.
    EXPECT_TRUE(d.bCanProceed);
    EXPECT_EQ(d.clientCoy(), "ZZ9-1");
    EXPECT_EQ(d.JobGrid->rowCount(), 1);

    d.Customer->CodeBox->setText("SMI01");
    // Stops here on a wrong count because the checks below read rows 0 and 2.
    ASSERT_EQ(d.JobGrid->rowCount(), 3);
    EXPECT_EQ(d.JobGrid->value(0, "SBILLING").toString(), "Enabled");
    EXPECT_EQ(d.JobGrid->value(2, "JOBNO").toString(), "SMI01-5");
    EXPECT_EQ(d.JobGrid->value(2, "SBILLING").toString(), "Disabled");
    d.JobNavigator->last();
    EXPECT_EQ(d.selectedJobNo(), "SMI01-5");
    d.SelectJob->setChecked(false);
    EXPECT_TRUE(d.JobGrid->isHidden());

    // The customer list: the defaults come back first, then the chosen customer.
    dialogs.onForm<customers::TClientListForm>([](customers::TClientListForm& list) {
        // This list reports a choice in bSelected as well as in CodeHolder, so the handler sets
        // both before accepting.
        list.bSelected = true;
        list.CodeHolder = "ZZ9";
        return int(QDialog::Accepted);
    });
    // Ticked so that finding it unticked at the end shows the defaults were restored on the way
    // back from the list.
    d.SelectJob->setChecked(true);
    d.Customer->ListButton->click();
    EXPECT_EQ(d.Customer->CodeBox->text(), "ZZ9");
    EXPECT_EQ(d.Customer->NameLabel->text(), "Zed Zane is closed.");
    EXPECT_FALSE(d.SelectJob->isChecked());
}

// First a code not on file, which stops before a report is made, then a valid code whose report
// fails in the database.
TEST_F(ReportFrame, ADatabaseErrorWhileTheReportIsMadeIsShownOnceAndLeavesNothingOpen)
{
    jobreports::TWorkTypeDiaForm d;
    d.iCoyCode = 1;
    d.runShow();
    EXPECT_EQ(d.WorkType->CodeBox->text(), "REP");
    EXPECT_EQ(d.WorkType->NameLabel->text(), "Repair");
    d.WorkType->CodeBox->setText("XX");
    EXPECT_EQ(d.WorkType->NameLabel->text(), "Not found!");
    dialogs.clear();
    d.PreviewBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty()) << "a work type not on file makes nothing, silently";
    EXPECT_EQ(openPreview(), nullptr);

    d.WorkType->CodeBox->setText("REP");
    // Dropped only after the dialog is shown and REP is looked up again, so the error can come
    // from making the report and not from activation.
    connection->exec("DROP TABLE WRITEOFF");
    d.PreviewBtnClick();
    EXPECT_EQ(dialogs.messages().size(), 1);
    // value(0) gives a default message if the list is empty, so a missing error fails the test
    // instead of reading past the end.
    EXPECT_EQ(dialogs.messages().value(0).kind, ui::MessageKind::Error);
    EXPECT_EQ(openPreview(), nullptr);
    dialogs.clear();
    // Exit is refused while a report counts as active, so a silent Exit proves the failed run
    // released its hold.
    d.ExitBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty()) << "the report's key is not left in use";
}

// Opens a preview per layout, compares the formats offered with the layout's row and saves a file
// in each offered format.
TEST_F(ReportFrame, EachLayoutOffersTheExportsOfItsRow)
{
    using jobreports::layoutRow;
    // The layout name finds the row and names the saved files. The function makes a fresh dialog
    // already set to produce that layout.
    struct Case {
        const char* layout;
        std::function<std::unique_ptr<jobreports::JobReportDialog>()> open;
    };
    // Returned without being shown; the loop sets the company and shows it.
    const auto wip = [] {
        auto d = std::make_unique<jobreports::TClientWIPRptForm>();
        d->sJobNo = "SMI01-3";
        d->sClientCoy = "SMI01-1";
        return d;
    };
    // One dialog makes two layouts, chosen by the radio button. It has to be shown before the code
    // and radio are set, because activation puts ANN and the summary back.
    const auto manager = [](bool detailed) {
        auto d = std::make_unique<jobreports::TManBalancesRptForm>();
        d->iCoyCode = 1;
        d->runShow();
        d->Staff->CodeBox->setText("BOB");
        (detailed ? d->DetailedRadio : d->SummaryRadio)->setChecked(true);
        return d;
    };
    const Case cases[] = {
        {"TClientWIPReportForm", wip},
        {"TAllWIPReportForm", [] { return std::make_unique<jobreports::TWIPRptForm>(); }},
        {"TCliJobBalancesReport", [] { return std::make_unique<jobreports::TClientJCBalancesForm>(); }},
        {"TManAllClientBalanceForm", [&] { return manager(false); }},
        {"TManIncomeForm1", [&] { return manager(true); }},
        {"TWTReport1Form", [] { return std::make_unique<jobreports::TWorkTypeDiaForm>(); }},
    };
    const struct {
        report::ExportFormat format;
        const char* suffix;
    } formats[] = {{report::ExportFormat::Pdf, "pdf"},
                   {report::ExportFormat::Csv, "csv"},
                   {report::ExportFormat::Text, "txt"},
                   {report::ExportFormat::Xlsx, "xlsx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        std::unique_ptr<jobreports::JobReportDialog> d = c.open();
        d->iCoyCode = 1;
        // The manager's dialog arrives already shown. Showing it again could restore its defaults
        // and lose BOB and the chosen layout.
        if (!d->hasBeenShown())
            d->runShow();
        d->PreviewBtnClick();
        report::PreviewWindow* preview = openPreview();
        ASSERT_NE(preview, nullptr);
        // Read from the layout's row, not listed here, so a change to a row moves the expectation
        // with it.
        const report::ExportFormats offered = layoutRow(c.layout).exports;
        EXPECT_EQ(preview->options().exports, offered);
        EXPECT_TRUE(preview->saveFilter().startsWith("PDF files")) << qPrintable(preview->saveFilter());
        for (const auto& f : formats) {
            // The exports are a set of bits, so a format is offered when its bit is set in the
            // row.
            const bool inRow = offered & int(f.format);
            // Checked both ways: an offered suffix must be in the save filter, and one not offered
            // must be absent.
            EXPECT_EQ(preview->saveFilter().contains(QStringLiteral("*.") + f.suffix), inRow) << f.suffix;
            if (!inRow)
                continue;
            const QString path = folders.path(QStringLiteral("%1.%2").arg(c.layout, f.suffix));
            ASSERT_TRUE(preview->saveAs(path)) << f.suffix;
            EXPECT_GT(QFileInfo(path).size(), 0) << f.suffix;
        }
        // Opened for every layout, so each must offer CSV; a row without it would leave no file
        // and end the test here.
        QFile csv(folders.path(QStringLiteral("%1.csv").arg(c.layout)));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains("Harbour Marine"));
        // The preview has to close first, or Exit would be refused.
        closePreviews();
        d->ExitBtnClick();
    }
}

} // namespace
} // namespace jobreports_tests

namespace jobreports_tests {
namespace {

// Limits the smallest size of each form to 1024 by 740, and can save pictures of the forms on
// request.
TEST_F(ReportFrame, MenuAndDialogsFitTheScreen)
{
    jobreports::TReportsForm menu;
    menu.iCoyCode = 1;
    jobreports::TWIPRptForm all;
    jobreports::TClientWIPRptForm one;
    one.sJobNo = "SMI01-3";
    one.sClientCoy = "SMI01-1";
    jobreports::TClientJCBalancesForm balances;
    jobreports::TManBalancesRptForm manager;
    jobreports::TWorkTypeDiaForm workType;
    CustomerDialog customer;
    // Empty when the variable is not set, and then no pictures are written.
    const QString folder = qEnvironmentVariable("JOBREPORT_SCREENSHOTS");
    const QList<std::pair<ui::Form*, const char*>> forms = {
        {&menu, "menu"}, {&all, "wip-all"}, {&one, "wip-one"}, {&balances, "balances"},
        {&manager, "manager"}, {&workType, "work-type"}, {&customer, "customer-frame"}};
    for (const auto& [form, name] : forms) {
        // The list holds plain forms, so the company is set through a cast. The menu is not a
        // report dialog, the cast gives null for it, and its company is set by hand above.
        if (auto* dialog = dynamic_cast<jobreports::JobReportDialog*>(form))
            dialog->iCoyCode = 1;
        form->show();
        // Activated before measuring, so the size hint reflects the form as the user meets it,
        // with its defaults in place.
        form->runActivate();
        EXPECT_LE(form->minimumSizeHint().width(), 1024) << name;
        EXPECT_LE(form->minimumSizeHint().height(), 740) << name;
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            form->grab().save(QDir(folder).filePath(QStringLiteral("%1.png").arg(QLatin1String(name))));
        }
        form->hide();
    }
}

} // namespace
} // namespace jobreports_tests
