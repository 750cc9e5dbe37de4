// The financial reports menu as a user works it: one company or two, every report button opening
// its dialog for the menu's company (and, after "Change company", for the new one), the chooser's
// Cancel leaving the company alone, and the control panel and the journal hub opening the menu.
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "cashbook/BankStatementDiaForm.h"
#include "company/ActiveCoyForm.h"
#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/DebtReportDiaForm.h"
#include "debtors/PaymentsReportDiaForm.h"
#include "debtors/SelClientStatementDia.h"
#include "debtors/WriteOffDiaForm.h"
#include "finreports/ActualIncomeExpenseDiaForm.h"
#include "finreports/AgedCreditorsForm.h"
#include "finreports/AllJournalEntries.h"
#include "finreports/BalanceDiaForm.h"
#include "finreports/CBReportsForm.h"
#include "finreports/GSTRptForm.h"
#include "finreports/IncomeExpenseDiaForm.h"
#include "finreports/ProfitandLostForm.h"
#include "finreports/TaxAdjJournalEntries.h"
#include "finreports/TrialBalanceForm.h"
#include "ledger/BudgetsReportDialogForm.h"
#include "ledger/JournalTransForm.h"
#include "platform/db/Connection.h"
#include "purchasing/SuppRptDiaForm.h"
#include "shell/CBCoyOpsForm.h"
#include "support/DataFixture.h"
#include "support/ScreenFit.h"

namespace finreports_tests {
namespace {

using finreports::TCBReportsForm;

// Each report button and the dialog it opens.
const struct {
    // The argument to AdvSmoothButton(). The table starts at 2, so button 1 is not clicked as a
    // report and appears only in the size check.
    int number;
    // Compared exactly with the button's text, so the two blanks in "Aged  debtors" count.
    const char* caption;
    // Must match, letter for letter, the name under which recordDialogs() registers the dialog,
    // because expectEveryReportFor() compares the two as text.
    const char* opens;
} kReports[] = {
    {2, "Transactions journal", "TAllJournalEntries"},
    {3, "Actuals vs budget", "TIncomeExpenseDiaForm"},
    {4, "Budgets", "TBudgetsReportDialogForm"},
    {5, "Actuals to date", "TActualIncomeExpenseDiaForm"},
    {6, "G.S.T. returns", "TGSTRptForm"},
    {7, "Tax adjustments", "TTaxAdjJournalEntries"},
    {8, "Customer payments", "TPaymentsReportDiaForm"},
    {9, "Supplier invoices", "TSuppRptDiaForm"},
    {10, "Aged creditors", "TAgedCreditorsForm"},
    {11, "Customer balances", "TDebtReportDiaForm"},
    {12, "Bank statement", "TBankStatementDiaForm"},
    {13, "Profit and loss", "TProfitandLostForm"},
    {14, "Balance sheet", "TBalanceDiaForm"},
    {15, "Invoice write offs", "TWriteOffDiaForm"},
    {16, "Selected statements", "TSelClientStatementDia"},
    {17, "Aged  debtors", "TClientAgedDebtorsForm"},
    {18, "Trial balance", "TTrialBalanceForm"},
};

// Drives the menu with scripted dialogs. The handlers run later, inside click(), and write to
// `shown`, which the tests then compare with what the clicked button should have opened. Handlers
// must therefore be registered before the click they are to answer.
class ReportsMenuTest : public testing_support::DataFixture {
protected:
    // The control table holds exactly these companies (code and business name).
    void companies(const QList<QPair<int, QString>>& rows)
    {
        // Emptying the table first makes the menu's company count depend on `rows` alone; an empty
        // list leaves no company at all.
        connection->exec("DELETE FROM CBCNTRL");
        // BUSCODE is derived from the name's first two letters: "Harbour Marine" gives "HA",
        // "Alpine Cycles" gives "AL".
        for (const auto& [coy, name] : rows)
            insert("CBCNTRL", {{"COYCODE", coy}, {"BUSNAME", name}, {"BUSCODE", name.left(2).toUpper()}});
    }
    // Every dialog the menu opens is recorded as "Class:company" and left at once.
    void recordDialogs()
    {
        record<finreports::TAllJournalEntries>("TAllJournalEntries");
        record<finreports::TIncomeExpenseDiaForm>("TIncomeExpenseDiaForm");
        record<ledger::TBudgetsReportDialogForm>("TBudgetsReportDialogForm");
        record<finreports::TActualIncomeExpenseDiaForm>("TActualIncomeExpenseDiaForm");
        record<finreports::TGSTRptForm>("TGSTRptForm");
        record<finreports::TTaxAdjJournalEntries>("TTaxAdjJournalEntries");
        record<debtors::TPaymentsReportDiaForm>("TPaymentsReportDiaForm");
        record<purchasing::TSuppRptDiaForm>("TSuppRptDiaForm");
        record<finreports::TAgedCreditorsForm>("TAgedCreditorsForm");
        record<debtors::TDebtReportDiaForm>("TDebtReportDiaForm");
        record<cashbook::TBankStatementDiaForm>("TBankStatementDiaForm");
        record<finreports::TProfitandLostForm>("TProfitandLostForm");
        record<finreports::TBalanceDiaForm>("TBalanceDiaForm");
        record<debtors::TWriteOffDiaForm>("TWriteOffDiaForm");
        // Registered by hand rather than through record() because the customer code is appended to
        // the entry. With no customer it reads "TSelClientStatementDia:1", as the table expects; a
        // preset customer LEE would make it "TSelClientStatementDia:1LEE" and fail the comparison.
        dialogs.onForm<debtors::TSelClientStatementDia>([this](debtors::TSelClientStatementDia& f) {
            // No customer is chosen for the user.
            shown << QStringLiteral("TSelClientStatementDia:%1%2").arg(f.iCoyCode).arg(f.sClientCode);
            return int(QDialog::Rejected);
        });
        record<debtors::TClientAgedDebtorsForm>("TClientAgedDebtorsForm");
        record<finreports::TTrialBalanceForm>("TTrialBalanceForm");
    }
    // T cannot be deduced from the arguments, so callers name it; it needs an `iCoyCode` member
    // that the handler can read.
    template <class T>
    void record(const char* name)
    {
        // The handler keeps the pointer `name`, not a copy of the text, and uses it at a later
        // click. Pass a string literal or something else that outlives the handler.
        dialogs.onForm<T>([this, name](T& f) {
            shown << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(f.iCoyCode);
            return int(QDialog::Rejected);
        });
    }
    // Clicks every report button and expects each to open its own dialog for company `coy`.
    void expectEveryReportFor(TCBReportsForm& menu, int coy)
    {
        for (const auto& r : kReports) {
            QPushButton* b = menu.AdvSmoothButton(r.number);
            // A failed ASSERT leaves only this helper, so the remaining buttons are skipped but
            // the calling test carries on.
            ASSERT_NE(b, nullptr) << r.number;
            EXPECT_EQ(b->text(), QString::fromLatin1(r.caption));
            ASSERT_TRUE(b->isEnabled()) << r.caption;
            // Without this, entries from the previous button would still be in the list and the
            // comparison below would fail.
            shown.clear();
            b->click();
            // Comparing the whole list catches a button that opens nothing, opens two dialogs or
            // passes the wrong company. Button 13 for company 2 must leave exactly
            // "TProfitandLostForm:2".
            EXPECT_EQ(shown, QStringList{QStringLiteral("%1:%2").arg(QLatin1String(r.opens)).arg(coy)}) << r.caption;
        }
    }
    // The chooser's next answer: company `coy`, closed with `result`.
    void chooseCompany(int coy, int result)
    {
        // One handler serves every call: it reads `chosen_` when the chooser opens, so a later
        // call only has to replace the answer.
        if (!chooserScripted_)
            dialogs.onForm<company::TActiveCoyForm>([this](company::TActiveCoyForm& f) {
                // The company is filled in even when the answer is Rejected, so the Cancel check
                // proves that the menu ignores a choice that was not accepted.
                f.iCoyCode = chosen_.first;
                return chosen_.second;
            });
        chooserScripted_ = true;
        chosen_ = {coy, result};
    }
    // What the recorded dialogs reported, in the order they opened; cleared before a click whose
    // result is compared.
    QStringList shown;

private:
    bool chooserScripted_ = false;
    // Company code first, then the dialog result.
    QPair<int, int> chosen_;
};

TEST_F(ReportsMenuTest, OneCompanyHidesChangeCompanyAndEveryButtonOpensItsDialog)
{
    companies({{1, "Harbour Marine"}});
    TCBReportsForm menu;
    menu.iCoyCode = 1;
    menu.runShow();
    EXPECT_EQ(menu.iNoCoys, 1);
    EXPECT_EQ(menu.windowTitle(), "Reports : Harbour Marine");
    EXPECT_EQ(menu.TitlePanel->text(), "Financial reports");
    EXPECT_EQ(menu.CompanyPanel->text(), "Harbour Marine");
    // The list includes "Change company" although that button is hidden here, so captions are
    // checked whether or not the button can be seen.
    EXPECT_EQ(menu.buttonCaptions(),
              QStringList({"Back", "Transactions journal", "Actuals vs budget", "Budgets", "Actuals to date",
                           "G.S.T. returns", "Tax adjustments", "Customer payments", "Supplier invoices",
                           "Aged creditors", "Customer balances", "Bank statement", "Profit and loss", "Balance sheet",
                           "Invoice write offs", "Selected statements", "Aged  debtors", "Trial balance",
                           "Change company"}));
    EXPECT_TRUE(menu.button("Change company")->isHidden());
    recordDialogs();
    expectEveryReportFor(menu, 1);

    // As the program shows it, the menu fits a 1024 x 768 screen.
    testing_support::showWithinTheScreen(menu, "financial-reports-menu.png", "ZRC_SCREENSHOTS");
    testing_support::expectNothingOverlaps(menu, "financial-reports-menu.png");
    // Runs from 1, unlike the report table, so button 1 is measured too.
    for (int number = 1; number <= 18; ++number) {
        const QSize size = menu.AdvSmoothButton(number)->size();
        EXPECT_GE(size.width(), 173) << number;
        EXPECT_GE(size.height(), 63) << number;
    }

    // Tab goes down each column, then to the next column.
    QWidget* next = menu.button("Balance sheet")->nextInFocusChain();
    // Qt's focus chain holds the window's other widgets as well as its buttons, so those are
    // stepped over. The chain is a ring: at worst the loop comes back to "Balance sheet" itself,
    // and the check below fails.
    while (next && !qobject_cast<QPushButton*>(next))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, menu.button("G.S.T. returns"));

    menu.button("Back")->click();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.hasConnection());
}

TEST_F(ReportsMenuTest, ChangeCompanyIsOfferedWithTwoAndEveryDialogThenOpensForTheNewCompany)
{
    companies({{1, "Harbour Marine"}, {2, "Alpine Cycles"}});
    TCBReportsForm menu;
    menu.iCoyCode = 1;
    menu.runShow();
    EXPECT_EQ(menu.iNoCoys, 2);
    QPushButton* change = menu.button("Change company");
    EXPECT_FALSE(change->isHidden());
    recordDialogs();

    // Cancel keeps the company and its name.
    chooseCompany(2, QDialog::Rejected);
    change->click();
    // Proves the chooser really came up; otherwise the unchanged company below could just mean
    // that the click did nothing.
    EXPECT_EQ(dialogs.formsShown().last(), "TActiveCoyForm");
    EXPECT_EQ(menu.iCoyCode, 1);
    EXPECT_EQ(menu.windowTitle(), "Reports : Harbour Marine");
    shown.clear();
    menu.button("Profit and loss")->click();
    EXPECT_EQ(shown, QStringList{"TProfitandLostForm:1"});

    chooseCompany(2, QDialog::Accepted);
    change->click();
    EXPECT_EQ(menu.iCoyCode, 2);
    EXPECT_EQ(menu.windowTitle(), "Reports : Alpine Cycles");
    EXPECT_EQ(menu.CompanyPanel->text(), "Alpine Cycles");
    // The same menu, first shown for company 1, must now pass 2 from every report button, so a
    // company code fixed at the time of showing would fail here.
    expectEveryReportFor(menu, 2);
    EXPECT_TRUE(menu.runClose());
}

TEST_F(ReportsMenuTest, AnEmptyControlTableCountsOneAndAnUnknownCompanyIsNamedAfterTheFirst)
{
    const struct {
        QList<QPair<int, QString>> rows;
        int coy;
        // The expected `iNoCoys`: 1 for an empty table, and 2 for two rows even though company 9
        // is not among them.
        int counted;
        QString name;
    } cases[] = {
        {{}, 1, 1, ""},
        {{{3, "Wharf Works"}, {5, "Tide Line"}}, 9, 2, "Wharf Works"},
    };
    for (const auto& c : cases) {
        // Labels a failure with the case's company code, 1 or 9.
        SCOPED_TRACE(c.coy);
        companies(c.rows);
        TCBReportsForm menu;
        menu.iCoyCode = c.coy;
        menu.runShow();
        EXPECT_EQ(menu.iNoCoys, c.counted);
        EXPECT_EQ(menu.windowTitle(), "Reports : " + c.name);
        EXPECT_EQ(menu.CompanyPanel->text(), c.name);
        // The button needs at least two companies: a count of 1 hides it, a count of 2 shows it.
        EXPECT_EQ(menu.button("Change company")->isHidden(), c.counted < 2);
        EXPECT_TRUE(menu.runClose());
    }
}

TEST_F(ReportsMenuTest, ControlPanelAndJournalHubOpenTheMenuForTheirCompany)
{
    companies({{1, "Harbour Marine"}, {2, "Alpine Cycles"}});
    // The menu itself is the recorded dialog here, so it is left at once and none of its reports
    // is opened.
    record<TCBReportsForm>("TCBReportsForm");

    shell::TCBCoyOpsForm panel;
    panel.runShow();
    ASSERT_TRUE(panel.FinancialReportsBtn->isEnabled());
    panel.FinancialReportsBtn->click();
    // The test sets no company on the panel, so the expected text is built from whatever code the
    // panel holds.
    EXPECT_EQ(shown, QStringList{QStringLiteral("TCBReportsForm:%1").arg(panel.iCoyCode)});
    ASSERT_TRUE(panel.runClose());

    // The panel's entry is still in the list and would make the hub's comparison fail.
    shown.clear();
    ledger::TJournalTransForm hub;
    // Company 2 rather than the first one, so a hub that always opened the menu for company 1
    // would be caught.
    hub.iCoyCode = 2;
    hub.runShow();
    ASSERT_TRUE(hub.ReportsBtn->isEnabled());
    EXPECT_EQ(hub.ReportsBtn->text(), "Financial  reports");
    hub.ReportsBtn->click();
    EXPECT_EQ(shown, QStringList{"TCBReportsForm:2"});
    EXPECT_TRUE(hub.runClose());
}

} // namespace
} // namespace finreports_tests
