// The budget and actuals report: a period's actuals are those of the budget's own account, the
// variation's sign follows income and expense, and a department print without a valid
// department is refused.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "ledger/BudgetReport.h"
#include "ledger/BudgetsReportDialogForm.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace {

using namespace ledger;

class BudgetReportTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows(*connection).company().name("Harbour Marine").code("HM").add();
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1"}, {"DEPTCODE", "HM"}, {"BUSNAME", "Harbour Marine"}});
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "2"}, {"DEPTCODE", "YD"}, {"BUSNAME", "Yard"}});
        // Both departments have an account 400; only department 1's has a budget.
        budgetFor("1", "400", "INC", "B400");
        budgetFor("1", "500", "EXP", "B500");
        insert("CBACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "400"}, {"TYPECODE", "INC"}, {"DESCR", "Sales"},
                            {"LINKCODE", "2"}, {"FULLCODE", "2-400"}, {"ACTACTIVE", 1}, {"LASTBNO", 0}});
        actual("1-400", QDate(2027, 4, 10), 1200.00);
        actual("2-400", QDate(2027, 4, 11), 700.00);  // the other department's sale
        actual("1-500", QDate(2027, 4, 12), 1200.00);
    }
    void budgetFor(const QString& link, const QString& code, const QString& type, const QString& budgLink)
    {
        const QString full = link + "-" + code;
        insert("CBACCDET", {{"COYCODE", "1"}, {"ACCTCODE", code}, {"TYPECODE", type}, {"DESCR", code},
                            {"LINKCODE", link}, {"FULLCODE", full}, {"ACTACTIVE", 1}, {"LASTBNO", 1},
                            {"BUDGLINK", budgLink}});
        insert("CBBUDCNTR", {{"BUDGCODE", code}, {"BUDGLINK", budgLink}, {"LINKCODE", link}, {"COYCODE", "1"},
                             {"ACCTCODE", code}, {"FULLCODE", full}, {"DESCR", "Budget " + code}, {"STATUS", "A"},
                             {"BUD_START", QDate(2027, 4, 1)}, {"BUD_FIN", QDate(2027, 4, 30)},
                             {"BUSAMOUNT", 1000.00}, {"TOTAMOUNT", 1000.00}});
        insert("CBACCBUD", {{"BUDGCODE", code}, {"BUDGLINK", budgLink}, {"LINKCODE", link}, {"COYCODE", "1"},
                            {"ACCTCODE", code}, {"FULLCODE", full}, {"PERIOD_BEG", QDate(2027, 4, 1)},
                            {"PERIOD_END", QDate(2027, 4, 30)}, {"BAMOUNT", 1000.00}, {"TAMOUNT", 1000.00},
                            {"DAMOUNT", 0.00}});
    }
    void actual(const QString& full, const QDate& date, double amount)
    {
        insert("CBACTTR", {{"COYCODE", "1"}, {"FULLCODE", full}, {"ACCTCODE", full.mid(2)}, {"LINKCODE", full.left(1)},
                           {"TRANDATE", date}, {"AMOUNT", amount}, {"BUSAMT", amount}});
    }
};

TEST_F(BudgetReportTest, PeriodActualsAreTheBudgetsOwnAccountsAndVariationsFollowTheType)
{
    const report::Document doc = budgetReport(*connection, {.coy = 1, .today = QDate(2027, 5, 1)});
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = doc.texts();
    EXPECT_TRUE(texts.contains("Budgets for :  Harbour Marine"));
    EXPECT_TRUE(texts.contains("Active budgets only."));
    EXPECT_TRUE(texts.contains("Y.T.D. Actuals :"));
    // 1200.00 actual, never 1900.00 with the yard's sale.
    EXPECT_FALSE(texts.contains("1900.00"));
    EXPECT_EQ(texts.count("1200.00"), 6);  // year to date, period and total of each budget
    EXPECT_EQ(texts.count("200.00"), 2);   // income over budget: a gain, period and total
    // Expense over budget: an overspend, period and total; and each budget's remaining 1000 - 1200.
    EXPECT_EQ(texts.count("-200.00"), 4);

    const report::Document yard = budgetReport(*connection, {.coy = 1, .linkCode = "2", .today = QDate(2027, 5, 1)});
    EXPECT_TRUE(yard.texts().contains("Budgets for :  Harbour Marine and for Yard"));
    EXPECT_FALSE(yard.texts().contains("Account Code"));
}

TEST_F(BudgetReportTest, PrintAndPreviewRefuseAnInvalidDepartment)
{
    TBudgetsReportDialogForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.DeptCheck->setChecked(true);
    EXPECT_TRUE(form.bValidDept);
    form.Dept->CodeBox->setText("ZZ");
    EXPECT_FALSE(form.bValidDept);
    form.PrintBtnClick();
    EXPECT_TRUE(dialogs.saw("The Department Code is not valid."));
    form.PreviewBtnClick();
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_TRUE(form.runClose());
}

} // namespace
