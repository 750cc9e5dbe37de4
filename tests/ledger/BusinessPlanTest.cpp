// The business plan: only budgets of the chosen status inside the range, the private accounts
// on request, the summary, an expense-only plan, departments, and the dialog's refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ledger/BudgetsCalcForm.h"
#include "ledger/BusinessPlan.h"
#include "ledger/BusinessPlanForm.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Display.h"
#include "support/DataFixture.h"
#include "support/ReportFit.h"
#include "support/Rows.h"

namespace {

using namespace ledger;

// Builds a small company with budgets in three statuses, prints its business plan and reads the
// finished report's texts back to check figures, headings and selection. The fixture writes
// accounts and budgets straight into the database, year fills in a plan's choices, and line pulls
// one printed line out of a document by its first text. Two tests call businessPlan directly; the
// third drives the dialog, from the button that opens it to the preview window that must be closed
// before it. The expected figures follow from the amounts in SetUp, so a budget changed there
// changes them too.
class BusinessPlanTest : public testing_support::DataFixture {
protected:
    // The base runs first because the rows go in through its connection. Each budget's business
    // amount is given by hand, not worked out from the account's private percentage: 420 is 25
    // percent private, so 300.00 of 400.00 is business, and 410 is wholly private, so 0.00 of
    // 1000.00. Account 400 carries both an active and a trial budget.
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows(*connection).company().name("Harbour Marine").code("HM").add();
        department(1, "1-1", "HM", "Harbour Marine");
        department(1, "1-2", "YD", "Yard");
        account("1-1", "400", "INC", "Sales");
        account("1-1", "410", "INC", "Own boat", 100);
        account("1-1", "420", "INC", "Boat hire", 25);
        account("1-1", "500", "EXP", "Rent");
        account("1-2", "600", "EXP", "Yard rent");
        budget("1-1-400", "INC", "S1", "A", 12000.00, 10000.00);
        budget("1-1-420", "INC", "H1", "A", 400.00, 300.00);
        budget("1-1-500", "EXP", "R1", "A", 7000.00, 7000.00);
        budget("1-1-410", "INC", "O1", "A", 1000.00, 0.00);
        budget("1-1-400", "INC", "S2", "T", 5000.00, 5000.00);
        budget("1-2-600", "EXP", "Y1", "I", 800.00, 800.00);
    }
    // An account of department `link`, as the account screen adds one, `allocPer` percent private.
    void account(const QString& link, const QString& code, const QString& type, const QString& desc, int allocPer = 0)
    {
        testing_support::Rows(*connection).ledgerAccount(code).department(link).type(type).description(desc)
            .share(allocPer).set("LASTBNO", 1).add();
    }
    // A budget of a financial year in two six-month periods of half the amounts.
    void budget(const QString& full, const QString& type, const QString& budgLink, const QString& status, double total,
                double business)
    {
        // The last dash separates account from department: "1-1-400" gives link "1-1" and code
        // "400". BUDGCODE repeats the account code, so two budgets of one account differ by
        // BUDGLINK, as S1 and S2 do.
        const QString link = full.section('-', 0, -2), code = full.section('-', -1);
        insert("CBBUDCNTR", {{"BUDGCODE", code}, {"BUDGLINK", budgLink}, {"LINKCODE", link}, {"COYCODE", "1"},
                             {"ACCTCODE", code}, {"FULLCODE", full}, {"DESCR", type + " budget " + budgLink},
                             {"STATUS", status}, {"BUD_START", QDate(2017, 4, 1)}, {"BUD_FIN", QDate(2018, 3, 31)},
                             {"BUSAMOUNT", business}, {"TOTAMOUNT", total}});
        // The periods run from 1 April to 30 September 2017 and from 1 October 2017 to 31 March
        // 2018, so together they cover the header's range without a gap, and their halves add up
        // to its amounts.
        for (const QDate& begin : {QDate(2017, 4, 1), QDate(2017, 10, 1)})
            insert("CBACCBUD", {{"BUDGCODE", code}, {"BUDGLINK", budgLink}, {"LINKCODE", link}, {"COYCODE", "1"},
                                {"ACCTCODE", code}, {"FULLCODE", full}, {"PERIOD_BEG", begin},
                                {"PERIOD_END", begin.addMonths(6).addDays(-1)}, {"BAMOUNT", business / 2},
                                {"TAMOUNT", total / 2}, {"DAMOUNT", 0.00}});
    }
    // Company and today are set whatever the caller passed; status, department and the two flags
    // stay as given.
    static BusinessPlanChoice year(BusinessPlanChoice c = {})
    {
        c.coy = 1;
        // The start date decides for both ends: a case that gives its own start must give the end
        // as well, since neither is filled in then.
        if (!c.from.isValid()) {
            c.from = QDate(2017, 4, 1);
            c.to = QDate(2018, 3, 31);
        }
        c.today = QDate(2017, 6, 1);
        return c;
    }
    // The line that starts with `label`: its texts from there to the line's end.
    static QStringList line(const report::Document& doc, const QString& label)
    {
        // The label must match the whole text, trailing spaces included, and the first match in
        // page order wins. For a label that is repeated for each account, that is the first
        // account printed.
        for (const report::Page& page : doc.pages)
            for (const report::Item& item : page.items)
                if (item.text == label) {
                    QStringList texts;
                    // Tops are compared with a small tolerance because they are floating-point
                    // positions. Texts to the left of the label are dropped, and the rest keep the
                    // order in which the page holds them.
                    for (const report::Item& other : page.items)
                        if (qAbs(other.rect.top() - item.rect.top()) < 0.1 && other.rect.left() >= item.rect.left())
                            texts << other.text;
                    return texts;
                }
        // A label that was not printed gives an empty list, which fails the comparison with the
        // expected texts.
        return {};
    }
};

TEST_F(BusinessPlanTest, OnlyTheChosenStatusAndTheBusinessAccountsArePlanned)
{
    struct Case {
        const char* name;
        BusinessPlanChoice choice;
        QStringList revenue, income, expenses;
        QStringList budgets;
    };
    // Figures are the total amount, then the business amount. Active income is 12000 + 400 = 12400
    // and 10000 + 300 = 10300; less expenses of 7000, that leaves 5400 and 3300. Taking all
    // accounts adds 1000 to the total side and nothing to the business side. The last case counts
    // the October halves: 12400 / 2 = 6200 and 10300 / 2 = 5150.
    const std::vector<Case> cases{
        // The trial budget and the wholly private account stay out; the partly private one is in.
        {"active", year(), {"Budgeted revenue : ", "5400.00", "3300.00"},
         {"Total Budgeted Income :", "12400.00", "10300.00"}, {"Total Budgeted Expenses", "7000.00", "7000.00"},
         {"400", "420", "500"}},
        {"all accounts", year({.allAccounts = true}), {"Budgeted revenue : ", "6400.00", "3300.00"},
         {"Total Budgeted Income :", "13400.00", "10300.00"}, {"Total Budgeted Expenses", "7000.00", "7000.00"},
         {"400", "410", "420", "500"}},
        {"trial", year({.status = "T"}), {"Budgeted revenue : ", "5000.00", "5000.00"},
         {"Total Budgeted Income :", "5000.00", "5000.00"}, {"Total Budgeted Expenses", "0.00", "0.00"}, {"400"}},
        // An expense-only plan prints its expense side.
        {"inactive", year({.status = "I"}), {"Budgeted revenue : ", "-800.00", "-800.00"},
         {"Total Budgeted Income :", "0.00", "0.00"}, {"Total Budgeted Expenses", "800.00", "800.00"}, {"600"}},
        {"yard only", year({.status = "I", .linkCode = "1-2"}), {"Budgeted revenue : ", "-800.00", "-800.00"},
         {"Total Budgeted Income :", "0.00", "0.00"}, {"Total Budgeted Expenses", "800.00", "800.00"}, {"600"}},
        {"harbour only", year({.status = "I", .linkCode = "1-1"}), {"Budgeted revenue : ", "0.00", "0.00"},
         {"Total Budgeted Income :", "0.00", "0.00"}, {"Total Budgeted Expenses", "0.00", "0.00"}, {}},
        // A budget of April to March is not inside May to April, though its periods from October are
        // and count in the side's totals.
        {"a month late", year({.from = QDate(2017, 5, 1), .to = QDate(2018, 4, 30)}),
         {"Budgeted revenue : ", "0.00", "0.00"}, {"Total Budgeted Income :", "6200.00", "5150.00"},
         {"Total Budgeted Expenses", "3500.00", "3500.00"}, {}},
    };
    for (const Case& c : cases) {
        const report::Document doc = businessPlan(*connection, c.choice);
        SCOPED_TRACE(c.name);
        // A plan that selects no budget still has a page with its totals. A failure here ends the
        // whole test, so the remaining cases do not run.
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_EQ(line(doc, "Budgeted revenue : "), c.revenue);
        EXPECT_EQ(line(doc, "Total Budgeted Income :"), c.income);
        EXPECT_EQ(line(doc, "Total Budgeted Expenses"), c.expenses);
        // The expense heading is expected even where there are no expenses, as in the trial case.
        EXPECT_TRUE(doc.texts().contains("Expenses :"));
        QStringList budgets;
        // The account codes of the printed budgets are recognised by their looks: bold, in the
        // detail band, near the left edge, and not a heading ending in a colon. A change to the
        // report's layout or fonts can break this filter while the figures stay right.
        for (const report::Page& page : doc.pages)
            for (const report::Item& item : page.items)
                if (item.font.bold() && item.rect.left() < 13 && item.band == report::BandKind::Detail
                    && !item.text.endsWith(':'))
                    budgets << item.text;
        EXPECT_EQ(budgets, c.budgets);
    }
}

TEST_F(BusinessPlanTest, PeriodsAccountTotalsAndTheSummary)
{
    const report::Document full = businessPlan(*connection, year());
    const QStringList texts = full.texts();
    EXPECT_TRUE(texts.contains("Business Plan - Income & Expense Budgets"));
    EXPECT_TRUE(texts.contains("Business Plan for :  Harbour Marine"));
    EXPECT_TRUE(texts.contains("Business plan between : " + sys::shortDateText(QDate(2017, 4, 1)) + " and " + sys::shortDateText(QDate(2018, 3, 31))));
    EXPECT_TRUE(texts.contains("Sales"));         // an income budget is told by its account
    EXPECT_TRUE(texts.contains("EXP budget R1"));  // an expense budget by its own narrative
    // Expected dates go through the same formatting function as the report, so the test does not
    // depend on the date format in use.
    const QString october = sys::shortDateText(QDate(2017, 10, 1));
    // The first October line belongs to account 400, whose active budget of 12000 and 10000 is
    // halved to 6000 and 5000.
    EXPECT_EQ(line(full, october), (QStringList{october, sys::shortDateText(QDate(2018, 3, 31)), "6000.00", "5000.00"}));
    EXPECT_EQ(line(full, "Total this account : "), (QStringList{"Total this account : ", "12000.00", "10000.00"}));
    // An empty list means that no text in these three bands is cut off by its box.
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(
                  full, {report::BandKind::Detail, report::BandKind::Title, report::BandKind::ColumnHeader}),
              QStringList());

    // The summary drops the period lines but must keep the account totals and the revenue of the
    // full plan.
    const report::Document summary = businessPlan(*connection, year({.summary = true}));
    EXPECT_FALSE(summary.texts().contains(october));
    EXPECT_EQ(line(summary, "Total this account : "), (QStringList{"Total this account : ", "12000.00", "10000.00"}));
    EXPECT_EQ(line(summary, "Budgeted revenue : "), line(full, "Budgeted revenue : "));

    const report::Document yard = businessPlan(*connection, year({.status = "I", .linkCode = "1-2"}));
    EXPECT_TRUE(yard.texts().contains("Business Plan for :  Harbour Marine and for : Yard"));
    testing_support::savePdf(full, "LEDGER_SCREENSHOTS", QStringLiteral("business-plan.pdf"));
}

TEST_F(BusinessPlanTest, TheDialogRefusesAnUnknownDepartmentAndFollowsTheChoices)
{
    int opened = 0;
    // The handler answers in place of a user when the budget screen opens the dialog. It checks
    // that the company was handed over and cancels.
    dialogs.onForm<TBusinessPlanForm>([&](TBusinessPlanForm& d) {
        ++opened;
        EXPECT_EQ(d.iCoyCode, 1);
        return int(QDialog::Rejected);
    });
    {
        TBudgetsCalcForm screen;
        screen.iCoyCode = 1;
        screen.runShow();
        // A click on a disabled button does nothing, so this is checked first to tell a disabled
        // button from one that opens nothing.
        ASSERT_TRUE(screen.BusPlanBtn->isEnabled());
        screen.BusPlanBtn->click();
        EXPECT_EQ(opened, 1);
    }

    TBusinessPlanForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Business Plan report for : Harbour Marine");
    EXPECT_EQ(form.choice().status, "A");
    // In February 2028 the financial year is still the one that began on 1 April 2027.
    EXPECT_EQ(form.choice().from, QDate(2027, 4, 1));  // the fixture's today is in February 2028
    // A new start date moves the end to the last day of a twelve-month range: 1 April 2017 gives
    // 31 March 2018.
    form.BegDate->setDate(QDate(2017, 4, 1));
    EXPECT_EQ(form.EndDate->date(), QDate(2018, 3, 31));
    form.InactiveRadio->setChecked(true);
    EXPECT_EQ(form.choice().status, "I");

    form.Dept->SelectCheck->setChecked(true);
    form.Dept->CodeBox->setText("YD");
    // The user types the department's short code, while the choice carries its link code.
    EXPECT_EQ(form.choice().linkCode, "1-2");
    form.Dept->CodeBox->setText("ZZ");
    EXPECT_EQ(form.Dept->NameLabel->text(), "Cannot find this department.");
    // Print and preview are each refused with a beep, hence the count of two.
    form.PrintBtnClick();
    form.PreviewBtnClick();
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_TRUE(dialogs.saw("The Department Code is not valid."));
    form.Dept->CodeBox->setText("YD");
    form.resize(1024, 768);
    const QString folder = qEnvironmentVariable("LEDGER_SCREENSHOTS");
    if (!folder.isEmpty())
        form.grab().save(QDir(folder).filePath("business-plan-dialog.png"));
    // With a valid department again the preview opens as a window of its own, so events are
    // processed before it is looked for.
    form.PreviewBtnClick();
    QApplication::processEvents();
    // Starts false so that the test fails when no preview is found, as the checks inside the loop
    // would then never run.
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<report::PreviewWindow*>(w); p && p->isVisible() && p->windowTitle() == "Budget report") {
            shown = p->document().texts().contains("Business Plan for :  Harbour Marine and for : Yard");
            // The dialog refuses to close while its preview is open, and closes once the preview
            // is gone and pending events have been handled.
            EXPECT_FALSE(form.runClose());
            p->close();
        }
    EXPECT_TRUE(shown);
    QApplication::processEvents();
    EXPECT_TRUE(form.runClose());
}

} // namespace
