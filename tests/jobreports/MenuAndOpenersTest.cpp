// The job-costing reports menu and the screens that open the reports: the menu opens each of its
// dialogs for its company (the job-costing reports and the four debtor reports); the workshop
// control centre opens the menu; quick entry and the job billing form open the one-job
// work-in-progress dialog for their current job card.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/DebtReportDiaForm.h"
#include "debtors/PaymentsReportForm.h"
#include "debtors/WRoffReportsDiaForm.h"
#include "invoicing/ClientBillingForm.h"
#include "jobreports/AllDisbRptForm.h"
#include "jobreports/AllOverheadForm.h"
#include "jobreports/AllPltLedgerFm.h"
#include "jobreports/AllTimeSheetFm.h"
#include "jobreports/ClientJCBalancesForm.h"
#include "jobreports/ClientTSRptDia.h"
#include "jobreports/ClientWIPRptForm.h"
#include "jobreports/EmpJobCodeRptForm.h"
#include "jobreports/JobsStartFinishDiaForm.h"
#include "jobreports/ManBalancesRptForm.h"
#include "jobreports/PltJobCodeRptForm.h"
#include "jobreports/SelEmplRptForm.h"
#include "jobreports/SelOverheadForm.h"
#include "jobreports/SelPltRptForm.h"
#include "jobreports/SelectDisbLedgerForm.h"
#include "jobreports/ReportsForm.h"
#include "jobreports/WIPRptForm.h"
#include "jobreports/WorkTypeDiaForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "shell/QORCoyOpsForm.h"
#include "tests/jobreports/JobReportsFixture.h"

namespace jobreports_tests {
namespace {

// Fixture for tests of code that opens other dialogs. A handler registered through record() notes
// the dialog it is given and answers Rejected in the user's place, so the click that opened the
// dialog returns at once and the test can compare the notes with what it expected.
class MenuAndOpeners : public JobReportsTest {
protected:
    // Records each dialog of class T shown, as "Class:company".
    template <class T>
    void record(const char* name)
    {
        // The handler keeps the name pointer, not a copy of the text, so callers must pass a
        // string that outlives it, as the literals below do. The company is read when the dialog
        // is shown, so the opener must have set it before then.
        dialogs.onForm<T>([this, name](T& f) {
            shown << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(f.iCoyCode);
            return int(QDialog::Rejected);
        });
    }
    // In the order shown. Handlers just append, so a test with several clicks has to clear it
    // between them.
    QStringList shown;
};

// Registers a handler for the dialogs first, then clicks through the numbered buttons, follows the
// Tab order, and leaves the menu last.
TEST_F(MenuAndOpeners, MenuOpensEachDialogForItsCompany)
{
    jobreports::TReportsForm menu;
    menu.iCoyCode = 1;
    menu.runShow();
    EXPECT_EQ(menu.windowTitle(), "Gearwell Reports for :  Harbour Marine");
    // Pins both wording and order. "Back" comes first and is button 1, so the report buttons run
    // from 2 to 21.
    EXPECT_EQ(menu.buttonCaptions(),
              QStringList({"Back", "All timesheet entries", "Selected timesheet entries", "Timesheet entries by activity",
                           "Selected material items", "Materials ledger", "All plant ledger entries",
                           "Plant ledger - selected items", "Selected plant item by activity", "All overheads",
                           "Selected overheads", "Ledger balances", "Work in progress", "Aged debtors",
                           "Debtor's balances", "Timesheet entries", "Jobs schedule", "Jobs management",
                           "Jobs by work type", "Payments made", "Write offs"}));
    // The handlers are registered before the first click and serve the whole loop. A new menu
    // button needs a record() line here, a row in the table below and its caption in the list
    // above.
    record<jobreports::TClientJCBalancesForm>("TClientJCBalancesForm");
    record<jobreports::TWIPRptForm>("TWIPRptForm");
    record<debtors::TClientAgedDebtorsForm>("TClientAgedDebtorsForm");
    record<debtors::TDebtReportDiaForm>("TDebtReportDiaForm");
    record<jobreports::TManBalancesRptForm>("TManBalancesRptForm");
    record<jobreports::TWorkTypeDiaForm>("TWorkTypeDiaForm");
    record<debtors::TPaymentsReportForm>("TPaymentsReportForm");
    record<debtors::TWRoffReportsDiaForm>("TWRoffReportsDiaForm");
    record<jobreports::TAllTimeSheetFm>("TAllTimeSheetFm");
    record<jobreports::TSelEmplRptForm>("TSelEmplRptForm");
    record<jobreports::TEmpJobCodeRptForm>("TEmpJobCodeRptForm");
    record<jobreports::TSelectDisbLedgerForm>("TSelectDisbLedgerForm");
    record<jobreports::TAllDisbRptForm>("TAllDisbRptForm");
    record<jobreports::TAllPltLedgerFm>("TAllPltLedgerFm");
    record<jobreports::TSelPltRptForm>("TSelPltRptForm");
    record<jobreports::TPltJobCodeRptForm>("TPltJobCodeRptForm");
    record<jobreports::TAllOverheadForm>("TAllOverheadForm");
    record<jobreports::TSelOverheadForm>("TSelOverheadForm");
    record<jobreports::TClientTSRptDia>("TClientTSRptDia");
    record<jobreports::TJobsStartFinishDiaForm>("TJobsStartFinishDiaForm");
    // Pairs a button's number with the name given to record(), so the two spellings must match.
    // Button 1 has no row because it opens no dialog and is clicked at the end.
    const struct {
        int number;
        const char* opens;
    } buttons[] = {
        {2, "TAllTimeSheetFm"}, {3, "TSelEmplRptForm"}, {4, "TEmpJobCodeRptForm"}, {5, "TSelectDisbLedgerForm"},
        {6, "TAllDisbRptForm"}, {7, "TAllPltLedgerFm"}, {8, "TSelPltRptForm"}, {9, "TPltJobCodeRptForm"},
        {10, "TAllOverheadForm"}, {11, "TSelOverheadForm"}, {12, "TClientJCBalancesForm"}, {13, "TWIPRptForm"},
        {14, "TClientAgedDebtorsForm"}, {15, "TDebtReportDiaForm"}, {16, "TClientTSRptDia"},
        {17, "TJobsStartFinishDiaForm"}, {18, "TManBalancesRptForm"}, {19, "TWorkTypeDiaForm"},
        {20, "TPaymentsReportForm"}, {21, "TWRoffReportsDiaForm"},
    };
    for (const auto& b : buttons) {
        QPushButton* button = menu.AdvSmoothButton(b.number);
        // Stops here on a missing button, since the next lines use the pointer.
        ASSERT_NE(button, nullptr) << b.number;
        EXPECT_TRUE(button->isEnabled()) << qPrintable(button->text());
        // Cleared so that the comparison covers this click alone: button 13 must leave exactly
        // "TWIPRptForm:1", and a second recorded dialog would fail it too.
        shown.clear();
        button->click();
        EXPECT_EQ(shown, QStringList{QStringLiteral("%1:1").arg(QLatin1String(b.opens))}) << qPrintable(button->text());
    }
    // Tab goes through the buttons in their numbers' order.
    for (int number = 1; number < 21; ++number) {
        // Qt's focus chain is a ring through all the window's widgets, not just its buttons, so
        // the loop steps over the others to the next push button. The starting button is itself in
        // the ring, which ends the search. The outer loop stops at 20 because it compares with
        // number + 1.
        QWidget* next = menu.AdvSmoothButton(number)->nextInFocusChain();
        while (next && !qobject_cast<QPushButton*>(next))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, menu.AdvSmoothButton(number + 1)) << number;
    }
    // Clicked last because the menu has no connection afterwards, and the report buttons were to
    // be tried on a working menu.
    menu.AdvSmoothButton(1)->click();
    EXPECT_FALSE(menu.hasConnection());
}

// The menu is itself answered with Rejected here, so this covers its opening and its company, not
// its buttons.
TEST_F(MenuAndOpeners, WorkshopControlCentreOpensTheMenu)
{
    insert("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}});
    shell::TQORCoyOpsForm centre;
    centre.iCoyCode = 1;
    centre.runShow();
    record<jobreports::TReportsForm>("TReportsForm");
    // Qt ignores click() on a disabled button, so without this check a disabled button would look
    // like one that opens nothing.
    ASSERT_TRUE(centre.button("Job reports")->isEnabled());
    centre.button("Job reports")->click();
    EXPECT_EQ(shown, QStringList{"TReportsForm:1"});
    EXPECT_TRUE(centre.runClose());
}

// Both openers must fill in company, job number and client account before the dialog is shown. The
// handler joins the three, so one comparison such as "1 SMI01-4 SMI01-1" checks them together.
TEST_F(MenuAndOpeners, QuickEntryAndJobBillingOpenTheOneJobReportOnTheirJobCard)
{
    QStringList opened;
    // Captures the local list by reference, so the handler must not run once this test has ended.
    // The field read here is iCoycode, with a small second c, which this dialog has besides the
    // frame's iCoyCode.
    dialogs.onForm<jobreports::TClientWIPRptForm>([&](jobreports::TClientWIPRptForm& d) {
        opened << QStringLiteral("%1 %2 %3").arg(d.iCoycode).arg(d.sJobNo, d.sClientCoy);
        return int(QDialog::Rejected);
    });

    jobs::TYUXQuickEntryForm entry;
    entry.iCoyCode = 1;
    entry.runShow();
    entry.CardEdit->setText("SMI01-4");
    ASSERT_TRUE(entry.cardSelected());
    ASSERT_TRUE(entry.WIPBtn->isEnabled());
    entry.WIPBtn->click();
    EXPECT_EQ(opened, QStringList{"1 SMI01-4 SMI01-1"});
    // Adding an entry switches the report button off; cancelling returns to browsing and switches
    // it on again, which also leaves the form free to close.
    entry.AddBtnClick();
    EXPECT_FALSE(entry.WIPBtn->isEnabled()) << "browsing only";
    entry.CancelBtnClick();
    EXPECT_TRUE(entry.WIPBtn->isEnabled());
    EXPECT_TRUE(entry.runClose());

    // The same handler serves the billing form, so the quick entry result is removed first.
    opened.clear();
    invoicing::TClientBillingForm billing;
    billing.iCoyCode = 1;
    billing.runShow();
    billing.ClientCodeEdit->setText("SMI01");
    // The billing form settles on SMI01-3 while quick entry used SMI01-4, so the two expected
    // strings differ and one opener's result cannot pass for the other's.
    ASSERT_EQ(billing.currentJobNo(), "SMI01-3");
    ASSERT_FALSE(billing.BitBtn4->isHidden());
    ASSERT_TRUE(billing.BitBtn4->isEnabled());
    EXPECT_EQ(billing.BitBtn4->text(), " WIP progress report");
    billing.BitBtn4->click();
    EXPECT_EQ(opened, QStringList{"1 SMI01-3 SMI01-1"});
    // A code without a customer must turn the button off, or the report could open on the previous
    // customer's job.
    billing.ClientCodeEdit->setText("NOBODY");
    EXPECT_FALSE(billing.BitBtn4->isEnabled());
    EXPECT_TRUE(billing.runClose());
}

} // namespace
} // namespace jobreports_tests
