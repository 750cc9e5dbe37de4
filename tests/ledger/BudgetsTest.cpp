// Budgets: period dates and month counts where the calendar catches them out, the amounts of
// each criterion and period length, the one-active rule and the account's link, period edits
// and deletion, and that a refused or failed creation writes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "ledger/Budgets.h"
#include "platform/db/Query.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace {

using namespace ledger;
using sys::Money;

// Calls the budget functions directly, without a screen. The date rules are checked first from
// plain tables of cases that need no database. The fixture then supplies accounts and last year's
// sales, budget builds a request from them, createBudget writes it, and periods, header and
// account read back what was stored. budget takes the account's statistics at the moment it is
// called, so ledger rows meant to count in them must be inserted before it. Amounts are compared
// as Money, not as doubles.
Money m(double amount)
{
    return Money::fromDouble(amount);
}

TEST(BudgetDates, PeriodEndsMonthCountsAndLastYearFollowTheCalendar)
{
    struct Case {
        QDate start;
        int months;
        QDate end;
    };
    // The end is the last day of the last month covered, whatever day the start falls on: one
    // month from 15 May ends on 31 May, not on 14 June. The century years matter because 1900 and
    // 2100 have no 29 February while 2000 has one.
    const std::vector<Case> ends{
        {QDate(2017, 4, 1), 1, QDate(2017, 4, 30)},
        {QDate(2017, 4, 1), 3, QDate(2017, 6, 30)},
        {QDate(2017, 10, 1), 6, QDate(2018, 3, 31)},
        {QDate(2017, 4, 1), 12, QDate(2018, 3, 31)},
        {QDate(2018, 1, 1), 3, QDate(2018, 3, 31)},
        {QDate(2017, 5, 15), 1, QDate(2017, 5, 31)},
        {QDate(2016, 2, 1), 1, QDate(2016, 2, 29)},
        {QDate(2017, 2, 1), 1, QDate(2017, 2, 28)},
        {QDate(2020, 2, 10), 1, QDate(2020, 2, 29)},
        {QDate(2100, 2, 1), 1, QDate(2100, 2, 28)},
        {QDate(1900, 2, 1), 1, QDate(1900, 2, 28)},
        {QDate(2000, 2, 1), 1, QDate(2000, 2, 29)},
        {QDate(2099, 12, 1), 3, QDate(2100, 2, 28)},
        {QDate(2017, 11, 1), 1, QDate(2017, 11, 30)},
    };
    for (const Case& c : ends)
        EXPECT_EQ(periodEnd(c.start, c.months), c.end) << c.start.toString(Qt::ISODate).toStdString() << " +"
                                                        << c.months;

    struct Count {
        QDate from, to;
        int months;
    };
    // Calendar months are counted with both ends included and the day ignored, so 1 April 2027 to
    // 30 March 2028 is still 12. June back to March of the same year is 3 - 6 + 1 = -2. Zero is
    // turned into 1 because the result is used as a divisor.
    const std::vector<Count> counts{
        {QDate(2016, 4, 1), QDate(2017, 3, 31), 12},
        {QDate(2017, 1, 1), QDate(2017, 12, 31), 12},
        {QDate(2017, 6, 1), QDate(2017, 6, 30), 1},
        {QDate(2017, 6, 1), QDate(2017, 5, 31), 1},  // a count of 0 counts as 1
        {QDate(2017, 6, 1), QDate(2017, 3, 31), -2},
        {QDate(2027, 4, 1), QDate(2028, 3, 30), 12},
    };
    for (const Count& c : counts)
        EXPECT_EQ(monthCount(c.from, c.to), c.months) << c.from.toString(Qt::ISODate).toStdString();
    // A negative count gives the average its sign.
    EXPECT_EQ(m(600).scaled(1, monthCount(QDate(2017, 6, 1), QDate(2017, 3, 31))), m(-300));

    // The last day of February maps to the last day of the February before, in both directions: 29
    // February 2016 gives the 28th, and 28 February 2017 gives the 29th. Other days keep their
    // number, as 1 February shows.
    EXPECT_EQ(yearEarlier(QDate(2016, 2, 29)), QDate(2015, 2, 28));
    EXPECT_EQ(yearEarlier(QDate(2017, 2, 28)), QDate(2016, 2, 29));
    EXPECT_EQ(yearEarlier(QDate(2101, 2, 28)), QDate(2100, 2, 28));
    EXPECT_EQ(yearEarlier(QDate(2017, 2, 1)), QDate(2016, 2, 1));
    EXPECT_EQ(yearEarlier(QDate(2017, 4, 30)), QDate(2016, 4, 30));

    // The year starts on 1 April, so 29 February 2028 still belongs to the year begun in 2027,
    // while 1 April itself already opens the new one.
    EXPECT_EQ(financialYearStart(QDate(2028, 2, 29)), QDate(2027, 4, 1));
    EXPECT_EQ(financialYearStart(QDate(2028, 4, 1)), QDate(2028, 4, 1));
    const AccountStatistics r = statisticsRanges(QDate(2017, 5, 15));
    EXPECT_EQ(r.currentFrom, QDate(2017, 4, 1));
    EXPECT_EQ(r.currentTo, QDate(2018, 3, 31));
    EXPECT_EQ(r.previousFrom, QDate(2016, 4, 1));
    EXPECT_EQ(r.previousTo, QDate(2017, 3, 31));

    // The stored code has to turn back into the same number of months, since the period length is
    // kept in the header only in that form.
    for (int months : {1, 3, 6, 12})
        EXPECT_EQ(periodMonths(periodCode(months)), months);
}

// Company 1 with a company-level sales account 400, an account 420 used 25 percent
// privately, a wholly private account 430, and last year's sales of 1000.00 a month.
class Budgets : public testing_support::DataFixture {
protected:
    // The sales fall on the 10th of each month from April 2016 to March 2017. That is the whole
    // previous financial year as seen from 15 May 2017, the date the statistics are asked for in
    // these tests.
    void SetUp() override
    {
        DataFixture::SetUp();
        addAccount("400", "Sales", "INC");
        addAccount("420", "Boat hire", "INC", 25);
        addAccount("430", "Own use", "EXP", 100);
        for (int i = 0; i < 12; ++i)
            actual("0-400", QDate(2016, 4, 10).addMonths(i), 1000.00);
    }

    // A company-level account, as the account screen adds one, used `allocPer` percent privately.
    void addAccount(const QString& code, const QString& desc, const QString& type, int allocPer = 0)
    {
        testing_support::Rows(*connection).ledgerAccount(code).description(desc).type(type).share(allocPer).add();
    }
    // Writes the same value as full and business amount, so a private share of the account is not
    // reflected in these rows. The Money goes in as a variant of its own type and is not turned
    // back into a double.
    void actual(const QString& fullCode, const QDate& date, double amount)
    {
        insert("CBACTTR", {{"COYCODE", "1"}, {"FULLCODE", fullCode}, {"TRANDATE", date},
                           {"AMOUNT", QVariant::fromValue(m(amount))}, {"BUSAMT", QVariant::fromValue(m(amount))}});
    }

    // The meaning of amount depends on the criterion: money for a set amount, a percentage
    // otherwise. So 10 means 10.00 per period in one case and 10 % in the other, and manual entry
    // leaves it at 0.
    NewBudget budget(const QString& code, Criterion criterion, int months, double amount = 0,
                     const QString& fullCode = "0-400")
    {
        NewBudget b;
        b.coy = 1;
        b.fullCode = fullCode;
        b.code = code;
        b.description = "Sales budget";
        b.criterion = criterion;
        b.periodMonths = months;
        if (criterion == Criterion::SetAmount)
            b.setAmount = sys::Money::fromDouble(amount);
        else
            b.percent = sys::Percent::fromDouble(amount);
        b.start = QDate(2017, 4, 1);
        // For a start on 1 April 2017 this gives 31 March 2018. Tests that move the start
        // afterwards leave the finish where it is and still expect a full year of periods, so the
        // number of periods must not be derived from it.
        b.finish = b.start.addDays(364);
        b.statistics = accountStatistics(*connection, 1, fullCode, statisticsRanges(QDate(2017, 5, 15)));
        return b;
    }

    struct PeriodRow {
        QDate begin, end;
        Money amount;
    };
    // Rows come back in date order, so an index is the position of the period within the budget.
    // An unknown or empty link simply gives an empty list, which is why callers assert the size
    // before they index.
    std::vector<PeriodRow> periods(const QString& link)
    {
        db::Query q(*connection);
        q.setSql("SELECT PERIOD_BEG, PERIOD_END, BAMOUNT, TAMOUNT FROM CBACCBUD WHERE BUDGLINK = ? ORDER BY PERIOD_BEG");
        q.bind(1, link);
        q.open();
        std::vector<PeriodRow> rows;
        for (; !q.eof(); q.next()) {
            // Checked here so that every test that reads periods also proves that the two amount
            // columns agree.
            EXPECT_EQ(q.asMoney("BAMOUNT"), q.asMoney("TAMOUNT"));
            rows.push_back({q.asDate("PERIOD_BEG"), q.asDate("PERIOD_END"), q.asMoney("TAMOUNT")});
        }
        return rows;
    }
    // The column name is joined into the text because a name cannot be bound as a parameter; the
    // link is bound.
    Money header(const QString& link, const QString& field)
    {
        return m(scalar("SELECT " + field + " FROM CBBUDCNTR WHERE BUDGLINK = ?", {link}).toDouble());
    }
    // Finds the account by its code without the company, so it suits only codes that a single
    // company has.
    QVariant account(const QString& code, const QString& field)
    {
        return scalar("SELECT " + field + " FROM CBACCDET WHERE ACCTCODE = ?", {code});
    }
};

TEST_F(Budgets, StatisticsAreThoseOfTheShownAccountWithOrWithoutPrivateShare)
{
    const AccountStatistics sales = accountStatistics(*connection, 1, "0-400", statisticsRanges(QDate(2017, 5, 15)));
    // 12 x 1000.00 is 12000.00, and divided over twelve months it gives 1000.00. Nothing lies in
    // the current year yet, so that total is zero.
    EXPECT_EQ(sales.previousTotal, m(12000));
    EXPECT_EQ(sales.previousAverage, m(1000));
    EXPECT_TRUE(sales.currentTotal.isZero());
    EXPECT_TRUE(sales.hasHistory(false));
    // The next account has no rows: its figures are its own zeros, not the sales account's.
    const AccountStatistics hire = accountStatistics(*connection, 1, "0-420", statisticsRanges(QDate(2017, 5, 15)));
    EXPECT_TRUE(hire.previousTotal.isZero());
    EXPECT_TRUE(hire.previousAverage.isZero());
    EXPECT_FALSE(hire.hasHistory(true));
    // Current-year figures count as history only on an account with a private-use share.
    actual("0-420", QDate(2017, 4, 20), 120.00);
    const AccountStatistics current = accountStatistics(*connection, 1, "0-420", statisticsRanges(QDate(2017, 5, 15)));
    // The one amount of 120.00 is spread over the twelve months of the year and gives 10.00. The
    // argument of hasHistory says whether the account has a private share, and it alone decides
    // between the two answers below.
    EXPECT_EQ(current.currentAverage, m(10));
    EXPECT_TRUE(current.hasHistory(true));
    EXPECT_FALSE(current.hasHistory(false));
}

TEST_F(Budgets, EveryCompanyBudgetsItsOwnAccounts)
{
    // Both companies have the company-level account 200, whose full code is the same in each.
    for (const QString coy : {"1", "2"}) {
        testing_support::Rows(*connection, coy.toInt()).ledgerAccount("200").description("Workshop sales").add();
        insert("CBACTTR", {{"COYCODE", coy}, {"FULLCODE", "0-200"}, {"TRANDATE", QDate(2016, 6, 10)},
                           {"AMOUNT", coy == "1" ? 17.00 : 61.00}, {"BUSAMT", coy == "1" ? 17.00 : 61.00}});
    }
    for (const int coy : {1, 2}) {
        NewBudget b = budget("B1", Criterion::SetAmount, 12, 500, "0-200");
        // budget works for company 1, so both the company and the statistics are replaced here.
        // Changing only the company would leave company 2 with the figures of company 1.
        b.coy = coy;
        b.statistics = accountStatistics(*connection, coy, "0-200", statisticsRanges(QDate(2017, 5, 15)));
        EXPECT_EQ(b.statistics.previousTotal, m(coy == 1 ? 17.00 : 61.00)) << coy;
        const CreatedBudget created = createBudget(*connection, b);
        EXPECT_EQ(created.result, BudgetResult::Saved) << coy;
        // For a company-level account the middle part of the link is the company number. This
        // keeps B1-1-1 and B1-2-1 apart although the code, the full code and the budget number are
        // the same.
        EXPECT_EQ(created.budgLink, QStringLiteral("B1-%1-1").arg(coy));
    }
    EXPECT_EQ(count("CBACCBUD", "COYCODE = '2' AND BUDGLINK = 'B1-2-1'"), 1);
}

TEST_F(Budgets, AnAverageIsWorkedOutFromTheTotalAndRoundedOnce)
{
    // 1000.00 last year: 10 % up is 1100.00 a year, whatever the periods.
    addAccount("450", "Chandlery", "INC");
    actual("0-450", QDate(2016, 7, 1), 1000.00);
    // 1000.00 does not divide evenly by twelve. Rounding the monthly average to 83.33 first would
    // give only 999.96 a year before the 10 %, and twelve equal shares of 91.67 would add up to
    // 1100.04. The sum has to be exactly 1100.00 for each period length.
    for (const int months : {1, 3, 6, 12}) {
        const CreatedBudget created =
            createBudget(*connection, budget(QStringLiteral("A%1").arg(months), Criterion::FlatRate, months, 10, "0-450"));
        ASSERT_EQ(created.result, BudgetResult::Saved) << months;
        Money sum;
        for (const PeriodRow& p : periods(created.budgLink))
            sum += p.amount;
        EXPECT_EQ(sum, m(1100.00)) << months;
        EXPECT_EQ(header(created.budgLink, "TOTAMOUNT"), m(1100.00)) << months;
    }
    // The budgets are created in the order of the loop, so the six-month one is the third and has
    // the number 3. Half of 1100.00 is 550.00.
    EXPECT_EQ(periods("A6-1-3")[0].amount, m(550.00));
}

TEST_F(Budgets, EachCriterionAndPeriodLengthGetsItsPeriodsAndTotals)
{
    struct Case {
        const char* name;
        NewBudget budget;
        std::vector<PeriodRow> expected;
        Money total;
    };
    // The requests are all built before the first one is created. That is sound because the
    // statistics come from ledger rows, which creating a budget does not add to.
    NewBudget average = budget("AVG", Criterion::FlatRate, 3, 10);
    NewBudget setAmount = budget("SET", Criterion::SetAmount, 3, 500);
    NewBudget manual = budget("MAN", Criterion::ManualEntry, 1);
    NewBudget twelve = budget("YR", Criterion::SetAmount, 12, 900);
    NewBudget six = budget("SIX", Criterion::SetAmount, 6, 250);
    // Two half-years from 1 October run to 30 September 2018, well past the finish date set by
    // budget.
    six.start = QDate(2017, 10, 1);
    NewBudget may = budget("MAY", Criterion::SetAmount, 1, 10);
    may.start = QDate(2017, 5, 15);
    NewBudget split = budget("SPL", Criterion::SplitPercent, 1, 5);
    // On this basis a period is compared with the same dates a year earlier instead of with the
    // yearly average. The two date ranges below then decide which of the two percentages applies
    // to it.
    split.basis = Basis::Actuals;
    split.secondPercent = sys::Percent::whole(8);
    split.split1Start = QDate(2017, 4, 1);
    split.split1End = QDate(2017, 9, 30);
    split.split2Start = QDate(2017, 10, 1);
    split.split2End = QDate(2018, 3, 31);
    NewBudget leap = budget("LEAP", Criterion::SetAmount, 1, 1);
    // Monthly periods from November 2099 put February 2100 in the fourth place, index 3.
    leap.start = QDate(2099, 11, 1);

    const std::vector<Case> cases{
        {"average", average,
         {{QDate(2017, 4, 1), QDate(2017, 6, 30), m(3300)},
          {QDate(2017, 7, 1), QDate(2017, 9, 30), m(3300)},
          {QDate(2017, 10, 1), QDate(2017, 12, 31), m(3300)},
          {QDate(2018, 1, 1), QDate(2018, 3, 31), m(3300)}},
         m(13200)},
        {"set amount", setAmount,
         {{QDate(2017, 4, 1), QDate(2017, 6, 30), m(500)},
          {QDate(2017, 7, 1), QDate(2017, 9, 30), m(500)},
          {QDate(2017, 10, 1), QDate(2017, 12, 31), m(500)},
          {QDate(2018, 1, 1), QDate(2018, 3, 31), m(500)}},
         m(2000)},
        {"twelve months", twelve, {{QDate(2017, 4, 1), QDate(2018, 3, 31), m(900)}}, m(900)},
        {"six-monthly", six,
         {{QDate(2017, 10, 1), QDate(2018, 3, 31), m(250)}, {QDate(2018, 4, 1), QDate(2018, 9, 30), m(250)}},
         m(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CreatedBudget created = createBudget(*connection, c.budget);
        ASSERT_EQ(created.result, BudgetResult::Saved);
        const std::vector<PeriodRow> rows = periods(created.budgLink);
        // Stops here when the counts differ, because the loop below indexes both lists with the
        // same position.
        ASSERT_EQ(rows.size(), c.expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].begin, c.expected[i].begin);
            EXPECT_EQ(rows[i].end, c.expected[i].end);
            EXPECT_EQ(rows[i].amount, c.expected[i].amount);
        }
        EXPECT_EQ(header(created.budgLink, "TOTAMOUNT"), c.total);
        // Account 400 has no private share, so the business total equals the full total.
        EXPECT_EQ(header(created.budgLink, "BUSAMOUNT"), c.total);
    }
    EXPECT_EQ(scalar("SELECT PERIODBRK FROM CBBUDCNTR WHERE BUDGCODE = 'YR'").toString(), "12");
    // Read through periodMonths, so the test depends on the stored code being understood and not
    // on how it is spelled.
    EXPECT_EQ(periodMonths(scalar("SELECT PERIODBRK FROM CBBUDCNTR WHERE BUDGCODE = 'SIX'").toString()), 6);

    // Manual entry: every period at 0.00, the totals 0.
    const CreatedBudget man = createBudget(*connection, manual);
    ASSERT_EQ(man.result, BudgetResult::Saved);
    const std::vector<PeriodRow> manRows = periods(man.budgLink);
    ASSERT_EQ(manRows.size(), 12u);
    EXPECT_EQ(manRows.back().end, QDate(2018, 3, 31));
    for (const PeriodRow& r : manRows)
        EXPECT_TRUE(r.amount.isZero());
    EXPECT_TRUE(header(man.budgLink, "TOTAMOUNT").isZero());

    // A first period from 15 May runs to 31 May; the next starts on 1 June.
    const std::vector<PeriodRow> mayRows = periods(createBudget(*connection, may).budgLink);
    // A failed creation would show up here as a list of the wrong size, since its result is not
    // checked separately.
    ASSERT_EQ(mayRows.size(), 12u);
    EXPECT_EQ(mayRows[0].end, QDate(2017, 5, 31));
    EXPECT_EQ(mayRows[1].begin, QDate(2017, 6, 1));

    // February 2100 ends on the 28th.
    const std::vector<PeriodRow> leapRows = periods(createBudget(*connection, leap).budgLink);
    ASSERT_GE(leapRows.size(), 4u);
    EXPECT_EQ(leapRows[3].end, QDate(2100, 2, 28));

    // Split percent on last year's actuals: April to September plus 5 %, October to March plus 8 %.
    const CreatedBudget spl = createBudget(*connection, split);
    ASSERT_EQ(spl.result, BudgetResult::Saved);
    const std::vector<PeriodRow> splRows = periods(spl.budgLink);
    ASSERT_EQ(splRows.size(), 12u);
    // The first six months are 1000.00 plus 5 %, which is 1050.00, and the other six are 1080.00.
    // Together that is 6300.00 + 6480.00 = 12780.00.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(splRows[i].amount, m(1050)) << i;
    for (size_t i = 6; i < 12; ++i)
        EXPECT_EQ(splRows[i].amount, m(1080)) << i;
    EXPECT_EQ(header(spl.budgLink, "TOTAMOUNT"), m(12780));
}

TEST_F(Budgets, AComparisonPeriodToTheEndOfFebruaryTakesAllOfLastFebruary)
{
    // The two amounts lie on either side of the month end. If the comparison stopped short of the
    // 28th, the 70.00 would be lost; if it ran one day over, February would show 970.00.
    actual("0-420", QDate(2015, 2, 28), 70.00);
    actual("0-420", QDate(2015, 3, 1), 900.00);
    // With 0 % the periods show the compared actuals unchanged. These rows of 2015 lie outside the
    // years covered by the statistics, so the amounts must be read from the ledger by date.
    NewBudget b = budget("FEB", Criterion::FlatRate, 1, 0, "0-420");
    b.basis = Basis::Actuals;
    b.start = QDate(2016, 2, 1);
    const CreatedBudget created = createBudget(*connection, b);
    ASSERT_EQ(created.result, BudgetResult::Saved);
    const std::vector<PeriodRow> rows = periods(created.budgLink);
    ASSERT_EQ(rows[0].end, QDate(2016, 2, 29));
    EXPECT_EQ(rows[0].amount, m(70));
    EXPECT_EQ(rows[1].amount, m(900));
}

TEST_F(Budgets, OneActiveBudgetPerAccountAndTheAccountFollowsIt)
{
    // One period of twelve months keeps the counts simple: each budget saved here has one header
    // and one period row.
    NewBudget first = budget("400", Criterion::SetAmount, 12, 100);
    first.status = 'A';
    const CreatedBudget active = createBudget(*connection, first);
    ASSERT_EQ(active.result, BudgetResult::Saved);
    EXPECT_EQ(active.budgLink, "400-1-1");
    EXPECT_EQ(account("400", "BUDGLINK").toString(), "400-1-1");
    EXPECT_EQ(account("400", "HASBUDGET").toInt(), 1);
    EXPECT_EQ(account("400", "LASTBNO").toInt(), 1);

    // A second active one is refused and writes nothing, not even the counter.
    NewBudget second = budget("400", Criterion::SetAmount, 12, 100);
    second.status = 'A';
    // The check has to come before any write or be undone with it. A raised counter would show
    // that part of the creation had stayed behind.
    EXPECT_EQ(createBudget(*connection, second).result, BudgetResult::ActiveExists);
    EXPECT_EQ(count("CBBUDCNTR"), 1);
    EXPECT_EQ(count("CBACCBUD"), 1);
    EXPECT_EQ(account("400", "LASTBNO").toInt(), 1);

    // A trial one keeps the link and still raises the counter.
    second.status = 'T';
    const CreatedBudget trial = createBudget(*connection, second);
    ASSERT_EQ(trial.result, BudgetResult::Saved);
    EXPECT_EQ(trial.budgLink, "400-1-2");
    EXPECT_EQ(account("400", "BUDGLINK").toString(), "400-1-1");
    EXPECT_EQ(account("400", "LASTBNO").toInt(), 2);
    // The budget named in the last argument is left out of the search. Seen from the trial one the
    // active budget is another, while seen from the active one there is none, so a budget never
    // stands in its own way when it is saved.
    EXPECT_TRUE(otherActiveBudget(*connection, 1, "0-400", trial.budgLink));
    EXPECT_FALSE(otherActiveBudget(*connection, 1, "0-400", active.budgLink));
    // Changing the status of an existing budget is held to the same rule as creating one.
    EXPECT_EQ(saveBudget(*connection, trial.budgLink, "Trial", 'A'), BudgetResult::ActiveExists);

    // Making the active one inactive clears the link; the trial one may then become active.
    ASSERT_EQ(saveBudget(*connection, active.budgLink, "Old", 'I'), BudgetResult::Saved);
    // The link and the flag are cleared together, and only then can the next budget take the
    // active place.
    EXPECT_EQ(account("400", "BUDGLINK").toString(), "");
    EXPECT_EQ(account("400", "HASBUDGET").toInt(), 0);
    ASSERT_EQ(saveBudget(*connection, trial.budgLink, "Now active", 'A'), BudgetResult::Saved);
    EXPECT_EQ(account("400", "BUDGLINK").toString(), "400-1-2");
    EXPECT_EQ(scalar("SELECT DESCR FROM CBBUDCNTR WHERE BUDGLINK = '400-1-2'").toString(), "Now active");

    // Deleting the active budget removes its periods and the account's link; the counter stays.
    ASSERT_EQ(deleteBudget(*connection, trial.budgLink), BudgetResult::Saved);
    EXPECT_EQ(count("CBACCBUD", "BUDGLINK = ?", {trial.budgLink}), 0);
    EXPECT_EQ(count("CBBUDCNTR", "BUDGLINK = ?", {trial.budgLink}), 0);
    EXPECT_EQ(account("400", "BUDGLINK").toString(), "");
    EXPECT_EQ(account("400", "HASBUDGET").toInt(), 0);
    // The counter does not go back on deletion, so the number 2 is not given out again and the
    // next budget gets 3.
    EXPECT_EQ(account("400", "LASTBNO").toInt(), 2);
    EXPECT_EQ(deleteBudget(*connection, trial.budgLink), BudgetResult::NotFound);
    // Deleting an inactive budget leaves another budget's link alone.
    NewBudget third = budget("NEW", Criterion::SetAmount, 12, 100);
    third.status = 'A';
    ASSERT_EQ(createBudget(*connection, third).budgLink, "NEW-1-3");
    // This budget was made inactive earlier and the account now links to NEW-1-3. Deletion may
    // clear the link only when it points to the deleted budget itself.
    ASSERT_EQ(deleteBudget(*connection, active.budgLink), BudgetResult::Saved);
    EXPECT_EQ(account("400", "BUDGLINK").toString(), "NEW-1-3");
}

TEST_F(Budgets, ACodeInUseOrTooLongForItsLinkIsRefusedAndNothingIsWritten)
{
    // Seeds the very link the next creation would form: code SALES, company 1 and number 1, since
    // the account's counter is still 0.
    insert("CBBUDCNTR", {{"BUDGLINK", "SALES-1-1"}, {"FULLCODE", "0-400"}, {"COYCODE", "1"}, {"STATUS", "T"}});
    EXPECT_EQ(createBudget(*connection, budget("SALES", Criterion::SetAmount, 1, 5)).result, BudgetResult::CodeInUse);
    // A ten-character code on a long department link would be cut in its 22-character column.
    connection->update("CBACCDET", {{"LINKCODE", "1-2345678"}, {"LASTBNO", 9}}, "ACCTCODE = '420'");
    const CreatedBudget longLink = createBudget(*connection, budget("ABCDEFGHIJ", Criterion::SetAmount, 1, 5, "0-420"));
    // With the counter at 9 the next number is 10, so the link has 10 + 1 + 9 + 1 + 2 = 23
    // characters, one more than fits. The refused link is still returned, so a caller can see
    // which one was too long.
    EXPECT_EQ(longLink.result, BudgetResult::LinkTooLong);
    EXPECT_EQ(longLink.budgLink, "ABCDEFGHIJ-1-2345678-10");
    // A budget with no period (no valid start) leaves no header behind.
    NewBudget noStart = budget("NONE", Criterion::SetAmount, 1, 5);
    // A default date is invalid, so no period can be worked out from it. The header must not be
    // kept either, as a budget without periods would break the rule that both exist together.
    noStart.start = QDate();
    EXPECT_EQ(createBudget(*connection, noStart).result, BudgetResult::NoPeriods);
    // The one header left is the seeded row. None of the refusals wrote a header or a period, and
    // the counter of account 400 has not moved.
    EXPECT_EQ(count("CBBUDCNTR"), 1);
    EXPECT_EQ(count("CBACCBUD"), 0);
    EXPECT_EQ(account("400", "LASTBNO").toInt(), 0);
    EXPECT_EQ(createBudget(*connection, budget("X", Criterion::SetAmount, 1, 5, "0-999")).result,
              BudgetResult::NoAccount);
}

TEST_F(Budgets, APeriodEditMovesTheTotalsEvenOnAWhollyPrivateAccount)
{
    // The second account is wholly private, and its business total is still expected to equal the
    // full total after an edit.
    for (const QString fullCode : {"0-400", "0-430"}) {
        SCOPED_TRACE(fullCode.toStdString());
        // Manual entry starts all four quarters at 0.00, so the totals checked below come from the
        // edits alone.
        const CreatedBudget created = createBudget(*connection, budget("Q" + fullCode.mid(2), Criterion::ManualEntry, 3, 0, fullCode));
        ASSERT_EQ(created.result, BudgetResult::Saved);
        db::Query q(*connection);
        q.setSql("SELECT * FROM CBACCBUD WHERE BUDGLINK = ? ORDER BY PERIOD_BEG");
        q.bind(1, created.budgLink);
        q.open();
        // The ids are collected and the query is closed before the first edit, so the rows are not
        // changed while they are still being read.
        std::vector<qint64> ids;
        for (; !q.eof(); q.next())
            ids.push_back(q.recordId());
        q.close();
        ASSERT_EQ(ids.size(), 4u);
        ASSERT_EQ(savePeriodAmount(*connection, ids[0], m(1250.55)), BudgetResult::Saved);
        // A negative amount is accepted: 1250.55 - 0.05 is 1250.50. Setting the first period back
        // to 0 later leaves a total of -0.05, which must not be cut off at zero.
        ASSERT_EQ(savePeriodAmount(*connection, ids[3], m(-0.05)), BudgetResult::Saved);
        EXPECT_EQ(header(created.budgLink, "TOTAMOUNT"), m(1250.50));
        EXPECT_EQ(header(created.budgLink, "BUSAMOUNT"), m(1250.50));
        ASSERT_EQ(savePeriodAmount(*connection, ids[0], m(0)), BudgetResult::Saved);
        EXPECT_EQ(header(created.budgLink, "TOTAMOUNT"), m(-0.05));
    }
    // An id with no period row is reported as not found instead of passing as a save that changed
    // nothing.
    EXPECT_EQ(savePeriodAmount(*connection, 987654, m(1)), BudgetResult::NotFound);
}

} // namespace
