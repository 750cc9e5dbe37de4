// The budget and actuals report: a period's actuals are those of the budget's own account, the
// variation's sign follows income and expense, and a department print without a valid
// department is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ledger/BudgetReport.h"
#include "ledger/Budgets.h"
#include "ledger/BudgetsCalcForm.h"
#include "ledger/BudgetsReportDialogForm.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "support/ReportFit.h"
#include "support/DataFixture.h"
#include "support/OpenPreview.h"
#include "support/Rows.h"

namespace {

using namespace ledger;

class BudgetReportTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows(*connection).company().name("Harbour Marine").code("HM").add();
        department(1, "1-1", "HM", "Harbour Marine");
        department(1, "1-2", "YD", "Yard");
        // Both departments have an account 400; only department 1-1's has a budget.
        budgetFor("1-1", "400", "INC", "B400");
        budgetFor("1-1", "500", "EXP", "B500");
        testing_support::Rows(*connection).ledgerAccount("400").description("Sales").department("1-2").add();
        actual("1-1", "400", QDate(2027, 4, 10), 1200.00);
        actual("1-2", "400", QDate(2027, 4, 11), 700.00);  // the other department's sale
        actual("1-1", "500", QDate(2027, 4, 12), 1200.00);
    }
    // A budget of account `code` of the department `link` ("0": the company as a whole), the
    // account added as the account screen adds one when it is not on file yet.
    void budgetFor(const QString& link, const QString& code, const QString& type, const QString& budgLink,
                   const QString& status = "A")
    {
        QString full = link + "-" + code;
        if (scalar("SELECT COUNT(*) FROM CBACCDET WHERE FULLCODE = ?", {full}).toInt() == 0) {
            testing_support::LedgerAccountRow account = testing_support::Rows(*connection).ledgerAccount(code);
            account.description(code).type(type).set("LASTBNO", 1).set("BUDGLINK", status == "A" ? budgLink : QString());
            if (link != "0")
                account.department(link);
            full = account.add();
        }
        insert("CBBUDCNTR", {{"BUDGCODE", code}, {"BUDGLINK", budgLink}, {"LINKCODE", link}, {"COYCODE", "1"},
                             {"ACCTCODE", code}, {"FULLCODE", full}, {"DESCR", "Budget " + code}, {"STATUS", status},
                             {"BUD_START", QDate(2027, 4, 1)}, {"BUD_FIN", QDate(2027, 4, 30)},
                             {"BUSAMOUNT", 1000.00}, {"TOTAMOUNT", 1000.00}});
        insert("CBACCBUD", {{"BUDGCODE", code}, {"BUDGLINK", budgLink}, {"LINKCODE", link}, {"COYCODE", "1"},
                            {"ACCTCODE", code}, {"FULLCODE", full}, {"PERIOD_BEG", QDate(2027, 4, 1)},
                            {"PERIOD_END", QDate(2027, 4, 30)}, {"BAMOUNT", 1000.00}, {"TAMOUNT", 1000.00},
                            {"DAMOUNT", 0.00}});
    }
    void actual(const QString& link, const QString& code, const QDate& date, double amount)
    {
        insert("CBACTTR", {{"COYCODE", "1"}, {"FULLCODE", link + "-" + code}, {"ACCTCODE", code}, {"LINKCODE", link},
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

    const report::Document yard = budgetReport(*connection, {.coy = 1, .linkCode = "1-2", .today = QDate(2027, 5, 1)});
    EXPECT_TRUE(yard.texts().contains("Budgets for :  Harbour Marine and for Yard"));
    EXPECT_FALSE(yard.texts().contains("Account Code"));
}

// The actuals of a whole-company account are its company's lines in either form of its full
// code: the one form "0-200" and the company-code form "1-200" that receipts and bank rows carried
// before. Another company's line of the same code is not counted.
TEST_F(BudgetReportTest, AWholeCompanyAccountsActualsReadBothFormsOfItsFullCode)
{
    budgetFor("0", "200", "INC", "B200");
    const auto line = [&](const QString& coy, const QString& link, const QString& full, const QDate& date, double amount) {
        insert("CBACTTR", {{"COYCODE", coy}, {"FULLCODE", full}, {"ACCTCODE", "200"}, {"LINKCODE", link},
                           {"TRANDATE", date}, {"AMOUNT", amount}, {"BUSAMT", amount}});
    };
    line("1", "1", "1-200", QDate(2027, 4, 5), 536.21);  // a receipt
    line("1", "0", "0-200", QDate(2027, 4, 6), 10.00);   // a journal
    line("2", "0", "0-200", QDate(2027, 4, 7), 78.00);   // the other company's
    const report::Document doc = budgetReport(*connection, {.coy = 1, .fullCode = "0-200", .today = QDate(2027, 5, 1)});
    const QStringList texts = doc.texts();
    EXPECT_EQ(texts.count("546.21"), 3) << texts.join(" | ").toStdString();  // year to date, period and total
    EXPECT_FALSE(texts.contains("624.21"));
    EXPECT_FALSE(texts.contains("88.00"));

    const AccountStatistics shown = accountStatistics(*connection, 1, "0-200", statisticsRanges(QDate(2027, 5, 15)));
    EXPECT_EQ(shown.currentTotal, sys::Money::fromDouble(546.21));
}

TEST_F(BudgetReportTest, AnotherCompanysAccountsLinesAndDepartmentsStayOutOfTheReport)
{
    // Company 2 has an account with the same full code, a sale on it and a department whose link
    // code matches one of company 1's (as data merged from another folder can hold).
    department(2, "1-1", "SH", "Other company's shop");
    const QString full = testing_support::Rows(*connection, 2).ledgerAccount("400").description("Sales").department("1-1").add();
    ASSERT_EQ(full, "1-1-400");
    insert("CBACTTR", {{"COYCODE", "2"}, {"FULLCODE", full}, {"ACCTCODE", "400"}, {"LINKCODE", "1-1"},
                       {"TRANDATE", QDate(2027, 4, 15)}, {"AMOUNT", 55.00}, {"BUSAMT", 55.00}});
    connection->exec("DELETE FROM CBCOY");
    department(2, "1-2", "SH", "Other company's shop");
    department(1, "1-2", "YD", "Yard");
    const report::Document doc =
        budgetReport(*connection, {.coy = 1, .type = BudgetReportType::All, .today = QDate(2027, 5, 1)});
    const QStringList texts = doc.texts();
    EXPECT_EQ(texts.count("Budget 400"), 1);  // once, not once per company with the account
    EXPECT_FALSE(texts.contains("1255.00"));  // the other company's sale is not an actual
    const report::Document yard = budgetReport(*connection, {.coy = 1, .linkCode = "1-2", .today = QDate(2027, 5, 1)});
    EXPECT_TRUE(yard.texts().contains("Budgets for :  Harbour Marine and for Yard"));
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

TEST_F(BudgetReportTest, BudgetsAreChosenByStatusAccountAndDepartmentTwoToAPage)
{
    budgetFor("1-1", "500", "EXP", "B500T", "T");
    budgetFor("1-1", "400", "INC", "B400I", "I");
    budgetFor("1-2", "400", "INC", "Y400T", "T");
    const auto budgets = [&](BudgetReportChoice c) {
        c.coy = 1;
        c.today = QDate(2027, 5, 1);
        const report::Document doc = budgetReport(*connection, c);
        QStringList names;
        for (const QString& t : doc.texts())
            if (t.startsWith("Budget ") && !t.startsWith("Budget is") && !t.startsWith("Budget Amount"))
                names << t;
        return std::make_pair(names, doc.pageCount());
    };
    using T = BudgetReportType;
    EXPECT_EQ(budgets({.type = T::Active}), std::make_pair(QStringList{"Budget 400", "Budget 500"}, 1));
    EXPECT_EQ(budgets({.type = T::Trial}).first, (QStringList{"Budget 400", "Budget 500"}));  // the yard's and ours
    EXPECT_EQ(budgets({.type = T::Inactive}).first, QStringList{"Budget 400"});
    // Five budgets: two, two and one to a page.
    EXPECT_EQ(budgets({.type = T::All}).second, 3);
    EXPECT_EQ(budgets({.type = T::All}).first.size(), 5);
    // One account: all its budgets, whatever their status; only that account's.
    EXPECT_EQ(budgets({.type = T::Active, .fullCode = "1-1-400"}), std::make_pair(QStringList{"Budget 400", "Budget 400"}, 1));
    EXPECT_EQ(budgets({.type = T::Trial, .linkCode = "1-2"}).first, QStringList{"Budget 400"});
    EXPECT_TRUE(budgets({.type = T::Active, .linkCode = "1-2"}).first.isEmpty());

    const report::Document all = budgetReport(*connection, {.coy = 1, .type = T::All, .today = QDate(2027, 5, 1)});
    EXPECT_TRUE(all.texts().contains("1 April 2027"));
    EXPECT_TRUE(all.texts().contains("Remaining Budget :"));
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(all, {report::BandKind::Detail, report::BandKind::Title,
                                                              report::BandKind::SubDetailHeader}),
              QStringList());
    testing_support::savePdf(all, "LEDGER_SCREENSHOTS", QStringLiteral("budget-report.pdf"));
}

TEST_F(BudgetReportTest, TheDialogChoosesOneBudgetAndPreviewsOnce)
{
    int opened = 0;
    dialogs.onForm<TBudgetsReportDialogForm>([&](TBudgetsReportDialogForm& d) {
        ++opened;
        EXPECT_EQ(d.iCoyCode, 1);
        return int(QDialog::Rejected);
    });
    {
        TBudgetsCalcForm screen;
        screen.iCoyCode = 1;
        screen.runShow();
        ASSERT_TRUE(screen.PrintBtn->isEnabled());
        screen.PrintBtn->click();
        EXPECT_EQ(opened, 1);
    }

    TBudgetsReportDialogForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Budget and Actuals report for : Harbour Marine");
    EXPECT_TRUE(form.ActiveRadio->isChecked());
    form.SingleCheck->setChecked(true);
    EXPECT_TRUE(form.ReportTypeGroup->isHidden());
    EXPECT_TRUE(form.bValidCode);
    form.Budget->CodeBox->setText("999");
    EXPECT_EQ(form.Budget->NameLabel->text(), "No budget with this account code.");
    EXPECT_FALSE(form.bValidCode);
    form.Budget->CodeBox->setText("500");
    EXPECT_EQ(form.Budget->NameLabel->text(), "Budget 500");
    EXPECT_EQ(form.StatusLabel->text(), "Budget is Active.");
    EXPECT_EQ(form.choice().fullCode, "1-1-500");
    // Clearing the tick reports by status again.
    form.SingleCheck->setChecked(false);
    EXPECT_TRUE(form.choice().fullCode.isEmpty());
    EXPECT_FALSE(form.ReportTypeGroup->isHidden());

    form.DeptCheck->setChecked(true);
    form.Dept->CodeBox->setText("YD");
    EXPECT_EQ(form.Dept->NameLabel->text(), "Yard");
    EXPECT_EQ(form.choice().linkCode, "1-2");
    form.Dept->CodeBox->setText("HM");
    form.resize(1024, 768);
    const QString folder = qEnvironmentVariable("LEDGER_SCREENSHOTS");
    if (!folder.isEmpty())
        form.grab().save(QDir(folder).filePath("budget-report-dialog.png"));
    form.PreviewBtnClick();
    report::PreviewWindow* preview = testing_support::openPreview(BudgetReportCaption);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->document().texts().contains("Budgets for :  Harbour Marine and for Harbour Marine"));
    form.PreviewBtnClick();
    EXPECT_TRUE(dialogs.saw("The preview is already active.  Reselect it."));
    EXPECT_FALSE(form.runClose());
    EXPECT_TRUE(dialogs.saw("The preview is still active.  Close it."));
    preview->close();
    QApplication::processEvents();
    EXPECT_TRUE(form.runClose());
}

} // namespace
