// The dialogs of the timesheet, overhead, materials, plant and schedule reports, driven as a
// user would: each choice makes its layout (previewed under the dialog's key, with the exports
// of the layout's row, saved as CSV and PDF), codes not on file make nothing, the look-ups where
// the dialogs differ, the dialogs that close after Print and Exit, the shared "Timesheet" key,
// and the screens that open the schedules.
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "jobreports/AllDisbRptForm.h"
#include "jobreports/AllOverheadForm.h"
#include "jobreports/AllPltLedgerFm.h"
#include "jobreports/AllTimeSheetFm.h"
#include "jobreports/ClientTSRptDia.h"
#include "jobreports/EmpJobCodeRptForm.h"
#include "jobreports/EmplSchedForm.h"
#include "jobreports/JobsStartFinishDiaForm.h"
#include "jobreports/PltJobCodeRptForm.h"
#include "jobreports/SelEmplRptForm.h"
#include "jobreports/SelOverheadForm.h"
#include "jobreports/SelPltRptForm.h"
#include "jobreports/SelectDisbLedgerForm.h"
#include "jobs/JobControlForm.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/QORCoyOpsForm.h"
#include "tests/jobreports/LedgerReportsFixture.h"

namespace jobreports_tests {
namespace {

using namespace jobreports;

// Makes a dialog of type T for company 1, shows it and then makes the test's choices. The order
// matters: the company is set before runShow, which fills the dialog with that company's data, and
// the choices come after it so that the defaults do not overwrite them.
template <class T>
std::unique_ptr<T> shown(const std::function<void(T&)>& choose = {})
{
    auto d = std::make_unique<T>();
    d->iCoyCode = 1;
    d->runShow();
    if (choose)
        choose(*d);
    return d;
}

// Ticks `option`, then puts the customer's code in and stands on its first job card.
void oneJob(JobReportDialog& d, QCheckBox* option, const QString& customer = "SMI01")
{
    // The tick comes first because it can show the customer afresh, and first() comes last because
    // it moves within the job cards of the customer just typed. With LEE or NOPE there is no job
    // card to stand on, which the refusal tests use.
    option->setChecked(true);
    d.Customer->CodeBox->setText(customer);
    d.JobNavigator->first();
}

// Adds a count of database statements to the shared report data, so a test can tell a dialog that
// refused before reading anything from one that ran a layout and found no rows.
class LedgerDialogs : public LedgerReportsTest {
protected:
    void TearDown() override
    {
        // If a click threw, the watcher may still refer to the counter on the stack of
        // statementsOf. It is dropped before the base class cleans up, which may run statements of
        // its own.
        watchStatements({});
        LedgerReportsTest::TearDown();
    }
    // The statements a click opens: none when the dialog refused to make the report.
    int statementsOf(const std::function<void()>& click)
    {
        int statements = 0;
        watchStatements([&statements](const QString&, const QVariantMap&) { ++statements; });
        click();
        // The watcher refers to the local counter, so it has to go before the function returns.
        watchStatements({});
        return statements;
    }
};

// One row of the table below: how to reach the state, and what the preview must then show. The
// loop compares key with the window title and looks for title among the document's texts.
struct ChoiceCase {
    const char* name;
    std::function<std::unique_ptr<JobReportDialog>()> open;  // shown, the choice made
    QString key;
    // Serves three ways: as the document's title, as the name looked up with layoutRow, and as the
    // base name of the saved files.
    QString layout;
    QString title;
};

// Walks the table with one dialog and one preview at a time: open in the chosen state, preview,
// compare, save in both formats, try Print, close. A further layout needs a row here with its key
// and its exact title text.
TEST_F(LedgerDialogs, EachChoiceMakesItsLayout)
{
    const ChoiceCase cases[] = {
        {"customer's entries",
         [] { return shown<TClientTSRptDia>([](auto& d) { d.Customer->CodeBox->setText("SMI01"); }); }, TimesheetKey,
         "TCliTSAllRptFm", "Timesheet Report (All entries) for : SMI01 John Smith"},
        {"customer's job, unbilled",
         [] {
             return shown<TClientTSRptDia>([](auto& d) {
                 d.UnbilledRadio->setChecked(true);
                 d.ByJobRadio->setChecked(true);
                 d.Customer->CodeBox->setText("SMI01");
                 d.JobNavigator->first();
             });
         },
         TimesheetKey, "TClientTSUnbilledRptFm", "Timesheet Report (Unbilled entries) for : SMI01-3 Outboard service"},
        {"all timesheet entries", [] { return shown<TAllTimeSheetFm>(); }, TimesheetKey, "TAllTSEntriesReport",
         "Timesheet Ledger Report - all entries and jobs"},
        {"one job's timesheet", [] { return shown<TAllTimeSheetFm>([](auto& d) { oneJob(d, d.SelectedJobCheck); }); },
         TimesheetKey, "TSelectedClientTSLedgerForm", "Timesheet Ledger Report - selected job, all employee entries"},
        {"a staff member's entries", [] { return shown<TSelEmplRptForm>([](auto& d) { d.Staff->CodeBox->setText("BOB"); }); },
         TimesheetKey, "TSelectedEmployeeallClientFm", "Timesheet ledger Report - selected employee, all jobs"},
        {"a staff member's job",
         [] {
             return shown<TSelEmplRptForm>([](auto& d) {
                 d.Staff->CodeBox->setText("BOB");
                 oneJob(d, d.SelectedJobCheck);
             });
         },
         TimesheetKey, "TSelClientandEmployeeRptFm", "Timesheet Ledger Report - selected employee , and job"},
        {"all staff by activity", [] { return shown<TEmpJobCodeRptForm>(); }, TimesheetKey, "TEmployeeJobCodeForm",
         "Timesheet Ledger Report - all Employees by activity"},
        {"a staff member by activity",
         [] {
             // An untouched dialog already stands on a staff member yet reports on all employees,
             // so the tick, not the code, selects the one-person layout.
             return shown<TEmpJobCodeRptForm>([](auto& d) {
                 d.Staff->SelectCheck->setChecked(true);
                 d.Staff->CodeBox->setText("BOB");
             });
         },
         TimesheetKey, "TSelEmpJobCodeForm", "Timesheet Ledger Report - selected employee by activity"},
        {"overheads by staff", [] { return shown<TAllOverheadForm>(); }, OverheadsKey, "TAllOverheadsForm",
         "Overhead Ledger Report - Overheads by Employee"},
        {"staff by overhead", [] { return shown<TAllOverheadForm>([](auto& d) { d.StaffCostRadio->setChecked(true); }); },
         OverheadsKey, "TByOverheadsForm", "Overhead Ledger Report - Employees by Overhead"},
        {"one overhead", [] { return shown<TSelOverheadForm>(); }, OverheadsKey, "TAllOverheadRptFm",
         "Overhead Ledger Report - Selected Overhead"},
        {"one overhead of one staff member",
         [] {
             // The overhead is not chosen here: the dialog opens on ADM, Administration, which
             // with Bob Brown's name makes up the expected title.
             return shown<TSelOverheadForm>([](auto& d) {
                 d.Staff->SelectCheck->setChecked(true);
                 d.Staff->CodeBox->setText("BOB");
             });
         },
         OverheadsKey, "TOverheadReportFm", "Overhead Ledger Report for - Administration Bob Brown"},
        {"materials ledger", [] { return shown<TAllDisbRptForm>(); }, MaterialsKey, "TAllDisbReportForm",
         "Materials Ledger (all Codes)  Report "},
        {"a customer's job's materials", [] { return shown<TAllDisbRptForm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); },
         MaterialsKey, "TSelClientDisbLedgerFm", "Materials Ledger Report - selected client's job"},
        {"a stock item on every job", [] { return shown<TSelectDisbLedgerForm>(); }, MaterialsKey, "TAllDisLedgerRptFm",
         "Materials Ledger Report - selected Item, all clients"},
        {"a stock item on one job", [] { return shown<TSelectDisbLedgerForm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); },
         MaterialsKey, "TDisLedgerReportFm", "Materials Ledger Report - Selected item and project"},
        {"plant ledger", [] { return shown<TAllPltLedgerFm>(); }, PlantKey, "TAllPltEntriesReport",
         "Plant Ledger Report - all plant charges."},
        {"one project's plant", [] { return shown<TAllPltLedgerFm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); }, PlantKey,
         "TSelectedClientPltLedgerForm", "Plant Ledger Report - selected project, all plant charges"},
        {"a plant item on every job", [] { return shown<TSelPltRptForm>(); }, PlantKey, "TSelectedPlantallClientFm",
         "Plant charges ledger Report - selected plant item, all jobs"},
        {"a plant item on one job", [] { return shown<TSelPltRptForm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); },
         PlantKey, "TSelClientandPlantRptFm", "Plant Ledger Report - selected plant item , and job"},
        {"plant by activity", [] { return shown<TPltJobCodeRptForm>(); }, PlantKey, "TPlantJobCodeForm",
         "Plant Ledger Report - all plant items by activity"},
        {"a plant item by activity",
         [] { return shown<TPltJobCodeRptForm>([](auto& d) { d.Plant->SelectCheck->setChecked(true); }); }, PlantKey,
         "TSelPltJobCodeForm", "Plant Ledger Report - selected plant item by activity"},
        {"jobs schedule", [] { return shown<TJobsStartFinishDiaForm>(); }, JobDatesKey, "TJobsStartEndReptForm",
         "Jobs schedule"},
        {"staff schedule", [] { return shown<TEmplSchedForm>(); }, TimesheetKey, "TEmpJobsStartEndReptForm",
         "Projects schedule"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<JobReportDialog> d = c.open();
        // Opening the dialog may have logged messages; clearing them leaves what Preview itself
        // says, which must be nothing.
        dialogs.clear();
        d->PreviewBtnClick();
        EXPECT_TRUE(dialogs.log().isEmpty()) << qPrintable(dialogs.log().join('|'));
        report::PreviewWindow* preview = openPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), c.key);
        // The document is titled with the layout's name, with one exception in this table: the
        // materials ledger is titled Materials Ledger Audit.
        EXPECT_EQ(preview->document().title,
                  c.layout == "TAllDisbReportForm" ? QStringLiteral("Materials Ledger Audit") : c.layout);
        EXPECT_EQ(preview->options().exports, layoutRow(c.layout).exports);
        EXPECT_TRUE(preview->document().texts().contains(c.title)) << qPrintable(preview->document().texts().join('|'));
        // Saved as CSV and as PDF, the report carries its title.
        const QString csv = folders.path(c.layout + ".csv");
        const QString pdf = folders.path(c.layout + ".pdf");
        ASSERT_TRUE(preview->saveAs(csv));
        ASSERT_TRUE(preview->saveAs(pdf));
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(c.title));
        // Both sides are simplified because text read back from a PDF need not keep its blanks:
        // "Materials Ledger (all Codes)  Report " becomes "Materials Ledger (all Codes) Report",
        // without its double and its last blank. The CSV check compares the title as it is.
        EXPECT_TRUE(testing_support::pdfText(pdf).simplified().contains(c.title.simplified()));
        // A second run and leaving are refused while the preview is open.
        dialogs.clear();
        // The handler is called directly, so the refusal is its own and does not depend on whether
        // the button is enabled.
        d->PrintBtnClick();
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kAlreadyActive}));
        // Several rows share TimesheetKey, so a preview left open would make the next dialog
        // refuse, and openPreview could return the wrong window.
        closePreviews();
    }
}

// The dialogs of the table refuse in silence: no statement, no message and no window, for Preview
// and Print alike. The two dialogs after the table behave differently and are checked on their
// own.
TEST_F(LedgerDialogs, CodesNotOnFileMakeNothing)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<JobReportDialog>()> open;
    } cases[] = {
        {"one job of a customer not on file",
         [] { return shown<TAllTimeSheetFm>([](auto& d) { oneJob(d, d.SelectedJobCheck, "NOPE"); }); }},
        {"one job of a customer without job cards",
         [] { return shown<TAllTimeSheetFm>([](auto& d) { oneJob(d, d.SelectedJobCheck, "LEE"); }); }},
        {"a staff member not on file", [] { return shown<TSelEmplRptForm>([](auto& d) { d.Staff->CodeBox->setText("NOPE"); }); }},
        {"a staff member's job of a customer not on file",
         [] { return shown<TSelEmplRptForm>([](auto& d) { oneJob(d, d.SelectedJobCheck, "NOPE"); }); }},
        {"by activity for a staff member not on file",
         [] {
             return shown<TEmpJobCodeRptForm>([](auto& d) {
                 d.Staff->SelectCheck->setChecked(true);
                 d.Staff->CodeBox->setText("NOPE");
             });
         }},
        {"an emptied overhead", [] { return shown<TSelOverheadForm>([](auto& d) { d.Overhead->CodeBox->clear(); }); }},
        {"an overhead's staff member not on file",
         [] {
             return shown<TSelOverheadForm>([](auto& d) {
                 d.Staff->SelectCheck->setChecked(true);
                 d.Staff->CodeBox->setText("NOPE");
             });
         }},
        {"a stock item not on file", [] { return shown<TSelectDisbLedgerForm>([](auto& d) { d.Stock->CodeBox->setText("NOPE"); }); }},
        {"a stock item's job of a customer not on file",
         [] { return shown<TSelectDisbLedgerForm>([](auto& d) { oneJob(d, d.SelectJobCheck, "NOPE"); }); }},
        {"one project of a customer without job cards",
         [] { return shown<TAllPltLedgerFm>([](auto& d) { oneJob(d, d.SelectJobCheck, "LEE"); }); }},
        {"a plant item not on file", [] { return shown<TSelPltRptForm>([](auto& d) { d.Plant->CodeBox->setText("NOPE"); }); }},
        {"by activity for a plant item not on file",
         [] {
             return shown<TPltJobCodeRptForm>([](auto& d) {
                 d.Plant->SelectCheck->setChecked(true);
                 d.Plant->CodeBox->setText("NOPE");
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<JobReportDialog> d = c.open();
        dialogs.clear();
        // Zero statements shows that the refusal came before any reading, and not from a layout
        // that ran and found no rows; the missing preview alone would look the same in both cases.
        EXPECT_EQ(statementsOf([&] { d->PreviewBtnClick(); }), 0);
        EXPECT_EQ(statementsOf([&] { d->PrintBtnClick(); }), 0);
        EXPECT_TRUE(dialogs.log().isEmpty()) << qPrintable(dialogs.log().join('|'));
        EXPECT_EQ(openPreview(), nullptr);
    }

    // A customer without job cards: Print says so; Preview runs the job's layout, which finds
    // nothing and says so.
    auto materials = shown<TAllDisbRptForm>([](auto& d) { oneJob(d, d.SelectJobCheck, "LEE"); });
    dialogs.clear();
    // Print stops at the dialog's own check with a beep and a message, without a statement to the
    // database.
    EXPECT_EQ(statementsOf([&] { materials->PrintBtnClick(); }), 0);
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", NoJobCardsText}));
    dialogs.clear();
    // Preview goes past that check, so statements are expected. Their exact number is left open,
    // since it depends on how the layout reads its data.
    EXPECT_GT(statementsOf([&] { materials->PreviewBtnClick(); }), 0);
    EXPECT_EQ(dialogs.texts(), QStringList({report::NothingToPrintText}));
    EXPECT_EQ(openPreview(), nullptr);
    // A stock item not found with a job card chosen still runs the one-job layout.
    auto stock = shown<TSelectDisbLedgerForm>([](auto& d) {
        // The job card is chosen while the item is still good; the item code is spoilt afterwards,
        // so the job choice stands when Preview is clicked.
        oneJob(d, d.SelectJobCheck);
        d.Stock->CodeBox->setText("NOPE");
    });
    // The opposite of the table's row for an unknown stock item without a job, where no statement
    // runs: with a job card chosen, the layout is started.
    EXPECT_GT(statementsOf([&] { stock->PreviewBtnClick(); }), 0);
    EXPECT_EQ(openPreview(), nullptr);
}

// Fixes the state of the dialogs as they open and the small differences between their look-ups:
// what an unknown, closed, inactive or emptied code does to the name line, the flags and the
// buttons. Code shared between the dialogs has to keep these differences.
TEST_F(LedgerDialogs, ActivationDefaultsAndTheLookUpsWhereDialogsDiffer)
{
    // The customer timesheet dialog: the first customer, the last fortnight, "Not found." and no
    // buttons for a customer without job cards.
    auto customer = shown<TClientTSRptDia>();
    EXPECT_EQ(customer->windowTitle(), "Timesheet reports for :  Harbour Marine");
    // LEE comes first by code, before SMI01 and ZZ9, and has no job card, hence the two disabled
    // buttons below.
    EXPECT_EQ(customer->Customer->CodeBox->text(), "LEE");
    EXPECT_EQ(customer->FromPicker->date(), QDate(2028, 2, 15));
    EXPECT_EQ(customer->ToPicker->date(), QDate(2028, 2, 29));
    EXPECT_TRUE(customer->AllRadio->isChecked());
    EXPECT_TRUE(customer->AllJobsRadio->isChecked());
    EXPECT_FALSE(customer->PrintBtn->isEnabled());
    EXPECT_FALSE(customer->PreviewBtn->isEnabled());
    EXPECT_FALSE(customer->JobGrid->isHidden()) << "the job grid always shows";
    customer->Customer->CodeBox->setText("ZZ9");
    EXPECT_EQ(customer->Customer->NameLabel->text(), "Zed Zane is closed.");
    EXPECT_TRUE(customer->PrintBtn->isEnabled());
    customer->Customer->CodeBox->setText("NOPE");
    EXPECT_EQ(customer->Customer->NameLabel->text(), "Not found.");
    // The last customer found was ZZ9, which has a job card, so the unknown code leaves the
    // buttons enabled.
    EXPECT_TRUE(customer->PreviewBtn->isEnabled()) << "the buttons follow the customer found last";
    customer->Customer->CodeBox->clear();
    EXPECT_EQ(customer->Customer->NameLabel->text(), "Not found.") << "an emptied box keeps the name line";

    // The timesheet by activity dialog: an inactive staff member is named so and can be chosen.
    connection->exec("UPDATE TIMCODE SET ACTIVE = 0 WHERE EMPCODE = 'ANN'");
    // ANN comes before BOB, so making her inactive before the dialog opens puts her on the name
    // line at once. The label says so, but bValidEmployee stays true.
    auto activity = shown<TEmpJobCodeRptForm>();
    EXPECT_EQ(activity->windowTitle(), "Generate Timesheet Report by project and  employee");
    EXPECT_FALSE(activity->Staff->SelectCheck->isChecked());
    EXPECT_TRUE(activity->Staff->CodeBox->isHidden());
    EXPECT_EQ(activity->Staff->NameLabel->text(), "Ann Able is inactive.");
    EXPECT_TRUE(activity->bValidEmployee);
    // The unknown code goes in first so that the emptied box has something to keep. This dialog
    // writes "Not found!" where the customer dialog writes "Not found.".
    activity->Staff->CodeBox->setText("NOPE");
    activity->Staff->CodeBox->clear();
    EXPECT_EQ(activity->Staff->NameLabel->text(), "Not found!") << "an emptied box changes nothing";

    // The selected overheads dialog: an emptied box shows a blank name and turns its flag off;
    // its From date is 30 days back, the all-overheads dialog's 365.
    auto overhead = shown<TSelOverheadForm>();
    EXPECT_EQ(overhead->windowTitle(), "Selected overheads report (and by labour unit) : Harbour Marine");
    EXPECT_EQ(overhead->Overhead->CodeBox->text(), "ADM");
    EXPECT_EQ(overhead->Overhead->NameLabel->text(), "Administration");
    EXPECT_EQ(overhead->Staff->CodeBox->text(), "ANN");
    EXPECT_FALSE(overhead->Staff->CodeBox->isEnabled());
    overhead->Staff->SelectCheck->setChecked(true);
    EXPECT_TRUE(overhead->Staff->CodeBox->isEnabled());
    EXPECT_TRUE(overhead->Staff->Navigator->isHidden());
    overhead->Overhead->CodeBox->clear();
    EXPECT_EQ(overhead->Overhead->NameLabel->text(), " ");
    EXPECT_FALSE(overhead->bValidOverhead);
    overhead->Dates->FromCheck->setChecked(true);
    EXPECT_EQ(overhead->FromPicker->date(), QDate(2028, 1, 30));
    auto all = shown<TAllOverheadForm>();
    EXPECT_EQ(all->windowTitle(), "All overheads for  Harbour Marine");
    EXPECT_TRUE(all->ByStaffRadio->isChecked());
    all->Dates->FromCheck->setChecked(true);
    // 2027 has no 29 February, so 365 days back from the leap day lands on 1 March 2027, the same
    // From date as in kYear.
    EXPECT_EQ(all->FromPicker->date(), QDate(2027, 3, 1));

    // The materials ledger dialog's From box only shows the date; the selected items dialog's
    // sets it afresh.
    auto materials = shown<TAllDisbRptForm>();
    EXPECT_TRUE(materials->bTablesOpen);
    EXPECT_TRUE(materials->Customer->CodeBox->isHidden());
    materials->Dates->FromCheck->setChecked(true);
    // Unticking and ticking again is what separates the two dialogs: this one keeps 1 January
    // 2028, and the selected items dialog below goes back to 1 March 2027, 365 days before today.
    materials->FromPicker->setDate(QDate(2028, 1, 1));
    materials->Dates->FromCheck->setChecked(false);
    materials->Dates->FromCheck->setChecked(true);
    EXPECT_EQ(materials->FromPicker->date(), QDate(2028, 1, 1));
    EXPECT_EQ(materials->period().start(), QDate(2028, 1, 1));
    // Ticking "Select job card" shows the current customer afresh.
    materials->Customer->CodeBox->setText("ZZ9");
    // The code was typed while the box was hidden; after the tick it must still be ZZ9 and not the
    // first customer.
    materials->SelectJobCheck->setChecked(true);
    EXPECT_EQ(materials->Customer->CodeBox->text(), "ZZ9");
    EXPECT_FALSE(materials->JobGrid->isHidden());
    auto items = shown<TSelectDisbLedgerForm>();
    EXPECT_EQ(items->Stock->CodeBox->text(), "ANODE");
    EXPECT_EQ(items->Stock->NameLabel->text(), "Zinc anode");
    items->Dates->FromCheck->setChecked(true);
    items->FromPicker->setDate(QDate(2028, 1, 1));
    items->Dates->FromCheck->setChecked(false);
    items->Dates->FromCheck->setChecked(true);
    EXPECT_EQ(items->FromPicker->date(), QDate(2027, 3, 1));

    // The plant by activity dialog: an emptied box changes nothing.
    auto plant = shown<TPltJobCodeRptForm>();
    EXPECT_EQ(plant->Plant->CodeBox->text(), "CRANE");
    plant->Plant->CodeBox->clear();
    EXPECT_EQ(plant->Plant->NameLabel->text(), "Mobile crane");
    EXPECT_TRUE(plant->bValidPlant);
    // Its plant items are those of its own company, not of the first company on file.
    TPltJobCodeRptForm other;
    // shown() would set company 1, so this dialog is made by hand. Both companies have an item
    // CRANE; the name is what proves whose row was read.
    other.iCoyCode = 2;
    other.runShow();
    EXPECT_EQ(other.Plant->CodeBox->text(), "CRANE");
    EXPECT_EQ(other.Plant->NameLabel->text(), "Other crane");

    // The schedules: the job dates dialog's week, the staff schedule's caption.
    auto dates = shown<TJobsStartFinishDiaForm>();
    EXPECT_EQ(dates->windowTitle(), "Produce jobs schedule.");
    EXPECT_EQ(dates->FromPicker->date(), QDate(2028, 2, 29));
    EXPECT_EQ(dates->ToPicker->date(), QDate(2028, 3, 7));
    EXPECT_EQ(dates->FromLabel->text(), "Jobs finish scheduled between :");
    auto staff = shown<TEmplSchedForm>();
    EXPECT_EQ(staff->windowTitle(), "Employee/Vehicle report for  Harbour Marine");
    EXPECT_FALSE(staff->Dates->FromCheck->isChecked());
    // With the From box unticked, the period starts on 1 January 1900, well before the rows set up
    // here, so it cuts none of them off.
    EXPECT_EQ(staff->choice().period.start(), QDate(1900, 1, 1));
}

// hasConnection stands for an open dialog in this test: it turns false when the dialog closes. The
// printed count runs on through the test and tells a report that was printed from a close without
// one.
TEST_F(LedgerDialogs, PrintAndExitCloseTheActivityDialogs)
{
    report::TestPrinters printers({"Office"});
    // Print closes the dialog, whether the report printed or not.
    auto activity = shown<TEmpJobCodeRptForm>();
    activity->PrintBtn->click();
    EXPECT_EQ(printers.printed.size(), 1);
    EXPECT_FALSE(activity->hasConnection()) << "closed";
    auto empty = shown<TPltJobCodeRptForm>([](auto& d) {
        d.Plant->SelectCheck->setChecked(true);
        d.Plant->CodeBox->setText("NOPE");
    });
    // An unknown plant item makes no report, yet the dialog closes; the count stays at 1.
    empty->PrintBtn->click();
    EXPECT_EQ(printers.printed.size(), 1);
    EXPECT_FALSE(empty->hasConnection());

    // Preview leaves the dialog open; Print then is refused and takes effect when the preview
    // closes; Exit of the plant dialog closes at once.
    auto staff = shown<TEmpJobCodeRptForm>();
    staff->PreviewBtnClick();
    ASSERT_NE(openPreview(), nullptr);
    EXPECT_TRUE(staff->hasConnection());
    dialogs.clear();
    // The refused Print is remembered as a wish to close: when the preview goes, the dialog
    // closes, but the report is not printed afterwards, so the count stays at 1.
    staff->PrintBtn->click();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kAlreadyActive}));
    EXPECT_TRUE(staff->hasConnection());
    closePreviews();
    EXPECT_FALSE(staff->hasConnection());
    EXPECT_EQ(printers.printed.size(), 1);

    auto exit = shown<TEmpJobCodeRptForm>();
    exit->PreviewBtnClick();
    dialogs.clear();
    // Exit waits in the same way but gives its own message, and closing the preview completes it.
    exit->ExitBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The timesheet preview is still active.  Close it."}));
    EXPECT_TRUE(exit->hasConnection());
    closePreviews();
    EXPECT_FALSE(exit->hasConnection());

    auto plant = shown<TPltJobCodeRptForm>();
    plant->PreviewBtnClick();
    ASSERT_NE(openPreview(), nullptr);
    dialogs.clear();
    // The plant dialog does not wait for its preview: there is no message, and it is closed on
    // return.
    plant->ExitBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty());
    EXPECT_FALSE(plant->hasConnection());

    // The other dialogs stay open after Print.
    auto overheads = shown<TAllOverheadForm>();
    overheads->PrintBtn->click();
    EXPECT_EQ(printers.printed.size(), 2);
    EXPECT_TRUE(overheads->hasConnection());
}

// The all-timesheets dialog and the staff schedule preview under the same TimesheetKey, so an open
// preview of one stops the other, although they are separate dialogs.
TEST_F(LedgerDialogs, AnOpenTimesheetPreviewBlocksTheStaffSchedule)
{
    auto timesheets = shown<TAllTimeSheetFm>();
    timesheets->PreviewBtnClick();
    ASSERT_NE(openPreview(), nullptr);
    auto schedule = shown<TEmplSchedForm>();
    dialogs.clear();
    schedule->PrintBtnClick();
    schedule->PreviewBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kAlreadyActive, "<beep>", "<beep>", kAlreadyActive}));
    dialogs.clear();
    schedule->ExitBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The timesheet preview is still active.  Close it."}));
    closePreviews();
    // The job dates dialog previews under JobDatesKey. Here its own preview holds back Exit, with
    // a message of its own.
    auto jobDates = shown<TJobsStartFinishDiaForm>();
    jobDates->PreviewBtnClick();
    dialogs.clear();
    jobDates->ExitBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", "The job schedulte preview is still active.  Close it."}));
}

TEST_F(LedgerDialogs, WithoutTheJobCardsTheMaterialsLedgerDialogSaysSoAndCloses)
{
    // From here the test works on data made without the job costing module, so the company row is
    // looked for again and added if it is missing.
    makeFolder({.withoutModules = {db::module::JobCosting}});
    if (count("CBCNTRL", "COYCODE = 1") == 0)
        insert("CBCNTRL", {{"COYCODE", 1}});
    TAllDisbRptForm d;
    d.iCoyCode = 1;
    // The message comes and the dialog closes while runShow is running, so the log is cleared
    // before that call and not after it.
    dialogs.clear();
    d.runShow();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", TablesNotOpenText}));
    EXPECT_FALSE(d.bTablesOpen);
    EXPECT_FALSE(d.hasConnection());
}

TEST_F(LedgerDialogs, WorkshopScreensOpenTheSchedules)
{
    QStringList opened;
    // The handler takes the place of the user: it notes which dialog was opened and for which
    // company, then answers Rejected so that the opening screen goes on.
    dialogs.onForm<TJobsStartFinishDiaForm>([&](TJobsStartFinishDiaForm& f) {
        opened << QStringLiteral("job dates %1").arg(f.iCoyCode);
        return int(QDialog::Rejected);
    });
    dialogs.onForm<TEmplSchedForm>([&](TEmplSchedForm& f) {
        opened << QStringLiteral("staff %1").arg(f.iCoyCode);
        return int(QDialog::Rejected);
    });
    insert("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}});
    shell::TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    for (const char* caption : {"Jobs timetable", "Staff jobs"}) {
        // Clicking a disabled Qt button does nothing, so a disabled one is reported here by its
        // caption and not later as a missing entry in opened.
        ASSERT_TRUE(centre.button(caption)->isEnabled()) << caption;
        centre.button(caption)->click();
    }
    EXPECT_EQ(opened, QStringList({"job dates 1", "staff 1"}));
    EXPECT_TRUE(centre.runClose());

    // The job control hub opens the schedule only over a list of job cards.
    opened.clear();
    // job() leaves STARTDATE unset. A start on 20 February 2028 brings SMI01-3 into the dates the
    // hub opens with, so its grid has a row.
    connection->exec("UPDATE CLIJOBS SET STARTDATE = '2028-02-20' WHERE JOBNO = 'SMI01-3'");
    jobs::TJobControlForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    ASSERT_FALSE(hub.JobsGrid->isEmpty());
    ASSERT_TRUE(hub.ScheduleBtn->isEnabled());
    hub.ScheduleBtn->click();
    EXPECT_EQ(opened, QStringList{"job dates 1"});
    // None of the job cards set up here starts in January 2020, so the list empties and the button
    // is disabled with it.
    hub.FromDatePicker->setDate(QDate(2020, 1, 1));
    hub.ToDatePicker->setDate(QDate(2020, 1, 31));
    ASSERT_TRUE(hub.JobsGrid->isEmpty());
    EXPECT_FALSE(hub.ScheduleBtn->isEnabled());
    opened.clear();
    // The handler is called past the disabled button to show that it checks the list itself.
    hub.ScheduleBtnClick();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(hub.runClose());
}

// Opens the dialogs with their job or code choice ticked where they have one, because a tick can
// bring up further controls and so make the dialog larger.
TEST_F(LedgerDialogs, DialogsFitTheScreen)
{
    // An unset variable gives an empty string, and then no pictures are written; the size checks
    // run either way.
    const QString folder = qEnvironmentVariable("JOBREPORT_SCREENSHOTS");
    const QList<std::pair<std::function<std::unique_ptr<JobReportDialog>()>, const char*>> forms = {
        {[] { return shown<TClientTSRptDia>(); }, "client-timesheets"},
        {[] { return shown<TAllTimeSheetFm>([](auto& d) { oneJob(d, d.SelectedJobCheck); }); }, "all-timesheets"},
        {[] { return shown<TSelEmplRptForm>([](auto& d) { oneJob(d, d.SelectedJobCheck); }); }, "staff-timesheets"},
        {[] { return shown<TEmpJobCodeRptForm>([](auto& d) { d.Staff->SelectCheck->setChecked(true); }); }, "by-activity"},
        {[] { return shown<TAllOverheadForm>(); }, "all-overheads"},
        {[] { return shown<TSelOverheadForm>([](auto& d) { d.Staff->SelectCheck->setChecked(true); }); }, "overheads"},
        {[] { return shown<TAllDisbRptForm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); }, "materials"},
        {[] { return shown<TSelectDisbLedgerForm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); }, "material-items"},
        {[] { return shown<TAllPltLedgerFm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); }, "plant"},
        {[] { return shown<TSelPltRptForm>([](auto& d) { oneJob(d, d.SelectJobCheck); }); }, "plant-items"},
        {[] { return shown<TPltJobCodeRptForm>([](auto& d) { d.Plant->SelectCheck->setChecked(true); }); }, "plant-activity"},
        {[] { return shown<TJobsStartFinishDiaForm>(); }, "job-dates"},
        {[] { return shown<TEmplSchedForm>([](auto& d) { oneJob(d, d.SelectedJobCheck); }); }, "staff-schedule"},
    };
    for (const auto& [open, name] : forms) {
        std::unique_ptr<JobReportDialog> form = open();
        form->show();
        // The smallest size the layout asks for is checked as well as the actual one, since a
        // window that is small enough now could still have a layout that needs more.
        EXPECT_LE(form->minimumSizeHint().width(), 1024) << name;
        EXPECT_LE(form->minimumSizeHint().height(), 740) << name;
        EXPECT_LE(form->width(), 1024) << name;
        EXPECT_LE(form->height(), 740) << name;
        if (!folder.isEmpty()) {
            // mkpath makes the folder with its parents and also succeeds when it already exists.
            // The second value of the list entry names the picture, such as client-timesheets.png.
            QDir().mkpath(folder);
            form->grab().save(QDir(folder).filePath(QStringLiteral("%1.png").arg(QLatin1String(name))));
        }
        form->hide();
    }
}

} // namespace
} // namespace jobreports_tests
