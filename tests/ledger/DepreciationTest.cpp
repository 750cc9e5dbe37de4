// Depreciation of the asset register: the year dates and the days a year may start or end on,
// the months an asset bought inside the year is charged for, a year's charge with its cap, the
// gain or loss on a sale, and the yearly run on a data folder (what it writes, what it skips,
// and that a failed, empty, stale or repeated run writes nothing).
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>

#include "ledger/Depreciation.h"
#include "platform/db/Error.h"
#include "platform/system/Money.h"
#include "support/DataFixture.h"
#include "support/TestFolders.h"
#include "support/Workers.h"

namespace ledger_tests {
namespace {

using sys::Money;
using sys::Percent;

// The tables hold plain doubles; turning them into Money here means an expected amount is compared
// as Money with Money, not as one double with another.
Money m(double amount)
{
    return Money::fromDouble(amount);
}

Percent pc(double percent)
{
    return Percent::fromDouble(percent);
}

// No year is given with the day and month, so February counts 28 days and 29 February is refused.
// Day 0, month 0 and month 13 must yield a fault too, not an index outside the months.
TEST(DepreciationYear, DaysThatCanBeginOrEndAYear)
{
    struct Case {
        int day, month;
        bool ok;
    };
    const Case cases[] = {{1, 4, true},   {31, 3, true},  {31, 4, false}, {30, 4, true}, {30, 6, true},
                          {31, 6, false}, {28, 2, true},  {29, 2, false}, {31, 12, true}, {0, 4, false},
                          {1, 13, false}, {1, 0, false}};
    // An empty text means that the day is allowed, so the test compares emptiness with the flag in
    // the table.
    for (const Case& c : cases)
        EXPECT_EQ(ledger::yearDayFault(c.day, c.month).isEmpty(), c.ok) << c.day << "/" << c.month;
    // The wording matters as well: the control screen shows this text to the user as it stands.
    EXPECT_EQ(ledger::yearDayFault(31, 4), "Month 4 has no day 31.");
    // The last day the year-end boxes take for the month before the first month.
    EXPECT_EQ(ledger::lastDayOfMonth(6), 30);
    EXPECT_EQ(ledger::lastDayOfMonth(2), 28);
    EXPECT_EQ(ledger::lastDayOfMonth(12), 31);
}

TEST(DepreciationYear, DatesFromTheControlRecord)
{
    // The day matters only where the record has no year: 9 August 2017 lies in the year that
    // begins on 1 April 2017, hence 2017/2018.
    const QDate today(2017, 8, 9);
    struct Case {
        ledger::YearFields fields;
        QDate begin, end;
        QString key;
    };
    // The first number of the key dates the begin and the second the end, so 1 January to 31
    // December is written 2016/2016. Blanks round the numbers are dropped from the key. A 29
    // February that is already stored is honoured when the year has one, although yearDayFault
    // refuses it as an entry. With a begin of 31 April the begin date is invalid while the end and
    // the key are still filled in.
    const Case cases[] = {
        {{1, 4, 31, 3, "2016/2017"}, {2016, 4, 1}, {2017, 3, 31}, "2016/2017"},
        {{0, 0, 0, 0, "2016/2017"}, {2016, 4, 1}, {2017, 3, 31}, "2016/2017"},  // zeros: the defaults
        {{1, 4, 31, 3, ""}, {2017, 4, 1}, {2018, 3, 31}, "2017/2018"},          // empty: this year
        {{1, 7, 30, 6, " 2013 / 2014 "}, {2013, 7, 1}, {2014, 6, 30}, "2013/2014"},
        {{1, 3, 29, 2, "2027/2028"}, {2027, 3, 1}, {2028, 2, 29}, "2027/2028"},  // a leap year's end
        {{1, 1, 31, 12, "2016/2016"}, {2016, 1, 1}, {2016, 12, 31}, "2016/2016"},
        {{31, 4, 30, 4, "2016/2017"}, {}, {2017, 4, 30}, "2016/2017"},          // no 31 April
    };
    for (const Case& c : cases) {
        const ledger::FinancialYear year = ledger::currentYear(c.fields, today);
        EXPECT_EQ(year.begin, c.begin) << c.fields.currYear.toStdString();
        EXPECT_EQ(year.end, c.end) << c.fields.currYear.toStdString();
        EXPECT_EQ(year.key(), c.key);
        // In this table the begin is the one date that can be invalid, so its validity stands for
        // the whole year's. An invalid end is covered by the leap year below.
        EXPECT_EQ(year.valid(), c.begin.isValid());
    }
    // The next year keeps the same days and months: 29 February 2028 exists, 29 February 2029 does
    // not. The key moves on all the same, so a caller has to ask valid() before it uses the dates.
    const ledger::FinancialYear leap = ledger::currentYear({1, 3, 29, 2, "2027/2028"}, today);
    EXPECT_FALSE(leap.next().valid()) << "29 February 2029 does not exist";
    EXPECT_EQ(leap.next().key(), "2028/2029");
}

// The months rule and a year's charge, as the yearly run and the back-fill reckon them.
TEST(DepreciationCharge, MonthsChargeAndCap)
{
    // Two different years show that the months are counted up to the end of the given year and not
    // up to a fixed March.
    const QDate aprilBegin(2016, 4, 1), aprilEnd(2017, 3, 31);
    const QDate julyBegin(2015, 7, 1), julyEnd(2016, 6, 30);
    struct Case {
        const char* name;
        QDate begin, end, purchased;
        const char* method;
        double price, value, rate, domestic;
        int months;
        double depreciation, newValue;
    };
    // A months figure of 0 stands for a whole year's charge, not for no charge. The purchase month
    // and the last month both count, whatever the day: 15 June to 31 March is 10 months, so 1200
    // at 20 % gives 240, and 240 * 10 / 12 = 200. "SL" reckons on the price and "DV" on the value.
    // A domestic share comes off the charge: 800 * 20 % = 160, less 25 % = 120. The cap comes
    // last: 1000 * 40 % = 400 is cut to the remaining 300.
    const Case cases[] = {
        {"June, never depreciated", aprilBegin, aprilEnd, {2016, 6, 15}, "SL", 1200, 1200, 20, 0, 10, 200, 1000},
        {"January", aprilBegin, aprilEnd, {2017, 1, 10}, "SL", 1200, 1200, 20, 0, 3, 60, 1140},
        {"April after the first day", aprilBegin, aprilEnd, {2016, 4, 20}, "SL", 1200, 1200, 20, 0, 12, 240, 960},
        {"on the year begin", aprilBegin, aprilEnd, aprilBegin, "SL", 1200, 1200, 20, 0, 0, 240, 960},
        {"on the year end", aprilBegin, aprilEnd, aprilEnd, "SL", 1200, 1200, 20, 0, 0, 240, 960},
        {"after the year end", aprilBegin, aprilEnd, {2017, 5, 2}, "SL", 1200, 1200, 20, 0, 0, 240, 960},
        {"already depreciated", aprilBegin, aprilEnd, {2016, 6, 15}, "DV", 1000, 800, 20, 0, 0, 160, 640},
        {"straight line on the price", aprilBegin, aprilEnd, {2014, 6, 15}, "SL", 1000, 800, 20, 0, 0, 200, 600},
        {"empty method is straight line", aprilBegin, aprilEnd, {2014, 6, 15}, "", 1000, 800, 20, 0, 0, 200, 600},
        {"domestic share", aprilBegin, aprilEnd, {2014, 6, 15}, "DV", 1000, 800, 20, 25, 0, 120, 680},
        {"capped at the value", aprilBegin, aprilEnd, {2014, 6, 15}, "SL", 1000, 300, 40, 0, 0, 300, 0},
        {"exactly the value", aprilBegin, aprilEnd, {2014, 6, 15}, "SL", 1000, 200, 20, 0, 0, 200, 0},
        {"a third of a cent", aprilBegin, aprilEnd, {2016, 6, 10}, "SL", 1000, 1000, 20, 0, 10, 166.67, 833.33},
        {"half a cent rounds up", aprilBegin, aprilEnd, {2014, 6, 15}, "SL", 10.05, 10.05, 50, 0, 0, 5.03, 5.02},
        {"12.5 % on odd cents", aprilBegin, aprilEnd, {2014, 6, 15}, "DV", 99.99, 99.99, 12.5, 0, 0, 12.50, 87.49},
        {"wholly domestic", aprilBegin, aprilEnd, {2014, 6, 15}, "SL", 1000, 1000, 20, 100, 0, 0, 1000},
        {"July year, bought in August", julyBegin, julyEnd, {2015, 8, 31}, "SL", 1200, 1200, 10, 0, 11, 110, 1090},
        {"July year, leap day", julyBegin, julyEnd, {2016, 2, 29}, "SL", 1200, 1200, 10, 0, 5, 50, 1150},
        {"July year, June", julyBegin, julyEnd, {2016, 6, 1}, "DV", 1200, 1200, 10, 0, 1, 10, 1190},
    };
    for (const Case& c : cases) {
        // The amounts go in as Money and the percentages as Percent, so rounding takes place
        // inside depreciate: 10.05 at 50 % is 5.025 and becomes 5.03, which leaves 5.02.
        const ledger::AssetTerms terms{c.method, m(c.price), m(c.value), pc(c.rate), pc(c.domestic)};
        // An asset counts as not yet depreciated when its price still equals its value. With a
        // price of 1000 and a value of 800 the months are 0, although the asset was bought inside
        // the year.
        const int months = ledger::monthsCharged(c.purchased, terms.price == terms.value, c.begin, c.end);
        EXPECT_EQ(months, c.months) << c.name;
        // The charge is reckoned from the months just returned, not from the months in the table,
        // so the two functions are tested together as a run chains them.
        const ledger::YearCharge charge = ledger::depreciate(terms, months);
        EXPECT_EQ(charge.depreciation, m(c.depreciation)) << c.name;
        EXPECT_EQ(charge.newValue, m(c.newValue)) << c.name;
    }
}

// The gain is the sale less the value, reduced by the domestic share: 1000 - 800 = 200, less 25 %
// = 150. A loss is reduced in the same way, -200 to -150. A sale below zero counts as zero, so -5
// loses the full 800, no more. The last case halves 0.01 to 0.005, which rounds to 0.01.
TEST(DepreciationCharge, GainOrLossOnSale)
{
    struct Case {
        double sale, value, domestic, gain;
    };
    const Case cases[] = {{1000, 800, 0, 200}, {1000, 800, 25, 150}, {600, 800, 0, -200},
                          {800, 800, 0, 0},    {0, 800, 0, -800},    {-5, 800, 0, -800},
                          {600, 800, 25, -150}, {100.01, 100, 50, 0.01}};  // half a cent: away from zero
    for (const Case& c : cases)
        EXPECT_EQ(ledger::disposalGain(m(c.sale), m(c.value), pc(c.domestic)), m(c.gain))
            << c.sale << " " << c.value << " " << c.domestic;
}

// Gives the tests below a data folder with one control record for company 1, whose year is
// 2016/2017, and helpers to add assets and read back what a run wrote. The assets are left to the
// tests, since what a run does depends on their dates, values and flags.
class YearlyRun : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // CURR_YEAR is the field that a run checks the requested year against and moves on when it
        // completes; the four day and month fields give that year its dates.
        insert("CBDEPCNTR", {{"COYCODE", 1}, {"DEPCODE", "1-700"}, {"CAPCODE1", "700"}, {"CAPCODE2", "450"},
                             {"FINYRBEG_D", 1}, {"FINYRBEG_M", 4}, {"FINYREND_D", 31}, {"FINYREND_M", 3},
                             {"CURR_YEAR", "2016/2017"}});
    }
    // Adds an asset that a run would pick up: not disposed of, not pooled and with no domestic
    // share. A test changes such a field through the last argument.
    void asset(const QString& key, QDate purchased, double price, double value, double rate,
               const QString& method = "SL", const QVariantMap& more = {})
    {
        QVariantMap row{{"COYCODE", 1}, {"SRCHCODE", key}, {"PUR_DATE", purchased}, {"PUR_PRICE", price},
                        {"CUR_VALUE", value}, {"DEP_RATE", rate}, {"DEPMETHOD", method}, {"DOM_PER", 0},
                        {"DISPOSED", 0}, {"POOLED", 0}};
        // Inserted after the defaults on purpose: QVariantMap replaces the value of a key that it
        // already holds, so {"DISPOSED", 1} wins over the 0 above.
        row.insert(more);
        insert("DEPITEM", row);
    }
    Money value(const QString& key)
    {
        // The column is read as a double and turned into Money, so that the tests compare cents.
        return m(scalar("SELECT CUR_VALUE FROM DEPITEM WHERE SRCHCODE = ?", {key}).toDouble());
    }
    QString year() { return scalar("SELECT CURR_YEAR FROM CBDEPCNTR WHERE COYCODE = 1").toString(); }
    Money yearTotal(const QString& key)
    {
        return m(scalar("SELECT TOTDEP FROM DEPYRS WHERE COYCODE = 1 AND DEPYEAR = ?", {key}).toDouble());
    }
    // A run after both years the tests depreciate have ended.
    ledger::RunResult run(const QString& key) { return ledger::runYear(*connection, 1, key, QDate(2018, 5, 1)); }
    // Everything a run may change, to check that a refused run changed nothing.
    QString state()
    {
        // The sum of the values is included because a run that changed assets without writing a
        // detail row would not show in the two counts. It reads DEPYRS, so it cannot be used once
        // that table is dropped.
        return year() + "|" + QString::number(count("DEPDETAILS")) + "|" + QString::number(count("DEPYRS")) + "|"
            + scalar("SELECT SUM(CUR_VALUE) FROM DEPITEM").toString();
    }
};

// Seven assets, of which three are charged: 101 for ten months (200), 102 on its value (160) and
// the long key up to its cap (300). The others are left out for one reason each: disposed of,
// pooled, no value left, no rate.
TEST_F(YearlyRun, DepreciatesTheRegisterYearByYear)
{
    const QString longKey = "1-700-" + QString(44, u'9');  // the full width of an asset key
    asset("1-700-101-1", {2016, 6, 15}, 1200, 1200, 20);
    asset("1-700-102-1", {2014, 5, 1}, 1000, 800, 20, "DV");
    asset(longKey, {2010, 1, 1}, 1000, 300, 40);
    asset("1-700-104-1", {2014, 5, 1}, 500, 500, 20, "SL", {{"DISPOSED", 1}});
    asset("1-700-105-1", {2014, 5, 1}, 500, 500, 20, "SL", {{"POOLED", 1}});
    asset("1-700-106-1", {2010, 5, 1}, 500, 0, 20);
    asset("1-700-107-1", {2015, 5, 1}, 500, 500, 0);  // bought before the year, no rate: skipped
    // A total of 40 is already there, so the run has to add to the row and not replace it: 40 +
    // 200 + 160 + 300 = 700.
    insert("DEPYRS", {{"COYCODE", 1}, {"DEPYEAR", "2016/2017"}, {"TOTDEP", 40.0}});
    // Asset 107 has no rate but was bought on 1 May 2015, before this year, so the check does not
    // report it. The empty fields stand for 1 April to 31 March.
    EXPECT_FALSE(ledger::assetsWithoutRate(*connection, 1, ledger::yearOf({}, 2016, 2017)));

    const ledger::RunResult first = run("2016/2017");
    EXPECT_TRUE(first.completed);
    EXPECT_EQ(first.assets, 3);
    EXPECT_EQ(first.nextYear, "2017/2018");
    EXPECT_EQ(year(), "2017/2018");
    EXPECT_EQ(value("1-700-101-1"), m(1000));
    EXPECT_EQ(value("1-700-102-1"), m(640));
    // 40 % of the price is 400 but 300 was left, so the value ends at zero and not at -100. The
    // detail row below must show the capped 300 as well.
    EXPECT_EQ(value(longKey), m(0));
    EXPECT_EQ(value("1-700-104-1"), m(500));
    EXPECT_EQ(value("1-700-105-1"), m(500));
    EXPECT_EQ(count("DEPDETAILS", "SRCHCODE = ? AND DEP_AMOUNT = 300 AND CUR_VALUE = 0", {longKey}), 1);
    // The period stored is the whole financial year, even for an asset bought on 15 June; the ten
    // months show in the amount alone.
    EXPECT_EQ(count("DEPDETAILS", "SRCHCODE = ? AND PER_BEG = ? AND PER_END = ? AND DEP_AMOUNT = 200",
                    {"1-700-101-1", QDate(2016, 4, 1), QDate(2017, 3, 31)}),
              1);
    EXPECT_EQ(yearTotal("2016/2017"), m(40 + 200 + 160 + 300));

    // The second year: a whole year on the price for straight line, on the value for "DV"; the
    // used-up asset is skipped and the year's total row is created.
    const ledger::RunResult second = run("2017/2018");
    EXPECT_TRUE(second.completed);
    EXPECT_EQ(second.assets, 2);
    // After the first year the value of 1000 no longer equals the price of 1200, so the months
    // rule is off and a full 240 is charged: 1000 - 240 = 760. Asset 102 is charged 20 % of 640,
    // that is 128, which leaves 512.
    EXPECT_EQ(value("1-700-101-1"), m(760));
    EXPECT_EQ(value("1-700-102-1"), m(512));
    EXPECT_EQ(yearTotal("2017/2018"), m(240 + 128));
    // Three rows from the first run and two from the second.
    EXPECT_EQ(count("DEPDETAILS"), 5);
    EXPECT_EQ(year(), "2018/2019");
}

// A year's total is bound as money and read back as money: a large amount keeps its last cent on
// both engines and is found by an SQL comparison, adding to it carries no noise, and a total an
// older program stored with half a cent is read as one rounding reads it (half away from zero).
TEST_F(YearlyRun, AYearsTotalKeepsEveryCentOfLargeAndHalfCentAmounts)
{
    // There is no row for the year yet, so the first call creates it and the later calls add to
    // it. The count of 2 at the end of the test confirms one row per year.
    ledger::addToYearTotal(*connection, 1, "2016/2017", m(9999999.99));
    EXPECT_EQ(yearTotal("2016/2017"), m(9999999.99));
    // The equality is asked of the database, once with a bound Money and once with a literal.
    // Reading the total back and rounding it would hide a stored amount that is slightly off.
    EXPECT_EQ(count("DEPYRS", "TOTDEP = ?", {QVariant::fromValue(m(9999999.99))}), 1);
    EXPECT_EQ(count("DEPYRS", "TOTDEP = 9999999.99"), 1);

    // The steps run on from each other, so every total depends on the ones before: 9999999.99 +
    // 0.01 = 10000000.00, then - 0.03, + 0.1 and + 0.2. They cross ten million in both directions,
    // and 0.1 and 0.2 have no exact binary form.
    const struct {
        double added, total;
    } steps[] = {{0.01, 10000000.00}, {-0.03, 9999999.97}, {0.1, 10000000.07}, {0.2, 10000000.27}};
    for (const auto& s : steps) {
        ledger::addToYearTotal(*connection, 1, "2016/2017", m(s.added));
        EXPECT_EQ(yearTotal("2016/2017"), m(s.total)) << s.added;
    }
    EXPECT_EQ(count("DEPYRS", "TOTDEP = ?", {QVariant::fromValue(m(10000000.27))}), 1);

    // Plain SQL puts the half cent into the table without going through addToYearTotal. It is read
    // as 100.01, and adding 0.01 makes 100.02.
    connection->exec("INSERT INTO DEPYRS (COYCODE, DEPYEAR, TOTDEP) VALUES (1, '2015/2016', 100.005)");
    ledger::addToYearTotal(*connection, 1, "2015/2016", m(0.01));
    EXPECT_EQ(yearTotal("2015/2016"), m(100.02));
    EXPECT_EQ(count("DEPYRS"), 2);
}

// A year runs without a question from the day after its end; up to its last day only when the
// user accepts a run before the year has ended.
TEST_F(YearlyRun, AYearThatHasNotEndedRunsOnlyWhenAccepted)
{
    asset("1-700-101-1", {2016, 6, 15}, 1200, 1200, 20);
    const ledger::FinancialYear year1617 = ledger::yearOf({}, 2016, 2017);
    // The last day still belongs to the year, so 31 March 2017 counts as not ended and 1 April
    // 2017 as ended. A day before the year begins counts as not ended too.
    const struct {
        QDate today;
        bool notEnded;
    } days[] = {{{2016, 12, 15}, true}, {{2017, 3, 31}, true}, {{2017, 4, 1}, false}, {{2016, 3, 31}, true}};
    for (const auto& d : days)
        EXPECT_EQ(ledger::yearNotEnded(year1617, d.today), d.notEnded) << d.today.toString(Qt::ISODate).toStdString();

    const QString before = state();
    // The refusal sets yearNotEnded besides leaving completed false, so a caller can tell it from
    // other failures, ask the user and call again with EarlyRun::Accepted.
    for (const QDate today : {QDate(2016, 12, 15), QDate(2017, 3, 31)}) {
        const ledger::RunResult refused = ledger::runYear(*connection, 1, "2016/2017", today);
        EXPECT_FALSE(refused.completed);
        EXPECT_TRUE(refused.yearNotEnded);
        EXPECT_EQ(state(), before) << "a year that has not ended is not rolled on";
    }
    const ledger::RunResult accepted =
        ledger::runYear(*connection, 1, "2016/2017", QDate(2016, 12, 15), {}, ledger::EarlyRun::Accepted);
    EXPECT_TRUE(accepted.completed);
    // The flag reports a refusal for this reason, not the state of the calendar: it stays false
    // here although 15 December is before the year's end.
    EXPECT_FALSE(accepted.yearNotEnded);
    EXPECT_EQ(year(), "2017/2018");
    // An early run charges up to the year's end and not up to the day of the run: ten months, 200,
    // as a run after 31 March would.
    EXPECT_EQ(value("1-700-101-1"), m(1000));
}

TEST_F(YearlyRun, ARefusedRunWritesNothing)
{
    asset("1-700-101-1", {2016, 6, 15}, 1200, 1200, 20);
    // Taken once and used for every case, which works because each case rebuilds the same
    // register: one asset worth 1200, no details, no totals. What the SQL of the cases changes, a
    // begin day or the disposed flag, is not part of state().
    const QString before = state();
    struct Case {
        const char* name;
        QString sql;
        QString year;
    };
    const Case cases[] = {
        {"a year other than the current one", {}, "2015/2016"},
        {"a day the month lacks", "UPDATE CBDEPCNTR SET FINYRBEG_D = 31", "2016/2017"},
        {"nothing to depreciate", "UPDATE DEPITEM SET DISPOSED = 1", "2016/2017"},
        {"a write that fails", "DROP TABLE DEPYRS", "2016/2017"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new folder, as a changed begin day or a dropped table would
        // otherwise carry over and refuse the next case for the wrong reason.
        makeFolder();
        SetUp();
        asset("1-700-101-1", {2016, 6, 15}, 1200, 1200, 20);
        if (!c.sql.isEmpty())
            connection->exec(c.sql);
        // Even the missing table comes back as a run that did not complete; the run does not let
        // the database error out to its caller.
        EXPECT_FALSE(run(c.year).completed) << c.name;
        // With DEPYRS gone state() cannot count it, so the year and the details are compared
        // directly. They show that what the run wrote before the failure was undone.
        if (c.sql.startsWith("DROP"))
            EXPECT_EQ(year() + "|" + QString::number(count("DEPDETAILS")), "2016/2017|0") << c.name;
        else
            EXPECT_EQ(state(), before) << c.name;
    }
}

TEST_F(YearlyRun, TheSameYearRunTwiceFromTwoWorkstations)
{
    asset("1-700-101-1", {2016, 6, 15}, 1200, 1200, 20);
    // A second connection to the same folder plays the other workstation.
    auto other = db::Connection::openFolder(folder);
    // Both confirmed "2016/2017"; the one that runs second finds the year already done.
    EXPECT_TRUE(ledger::runYear(*other, 1, "2016/2017", QDate(2017, 5, 1)).completed);
    // The first run has moved the record on to 2017/2018, so the key no longer matches and the run
    // is refused. A second charge would have taken another 240 and left 760 instead of 1000.
    EXPECT_FALSE(run("2016/2017").completed);
    EXPECT_EQ(count("DEPDETAILS"), 1);
    EXPECT_EQ(value("1-700-101-1"), m(1000));
    EXPECT_EQ(year(), "2017/2018");
}

TEST_F(YearlyRun, TheRateCheckLooksAtThisYearsPurchasesOnly)
{
    asset("1-700-101-1", {2015, 6, 15}, 1200, 1200, 0);
    EXPECT_FALSE(ledger::assetsWithoutRate(*connection, 1, ledger::yearOf({}, 2016, 2017)));
    // Bought on the last day of the year, which counts as inside it.
    asset("1-700-102-1", {2017, 3, 31}, 1200, 1200, 0);
    EXPECT_TRUE(ledger::assetsWithoutRate(*connection, 1, ledger::yearOf({}, 2016, 2017)));
}

TEST_F(YearlyRun, CapitalPurchasesLoadOnceWithoutTheirGst)
{
    // Writes a purchase line whose amount includes its GST. Company, full code and date are
    // parameters because the load selects by them.
    auto line = [&](const QString& coy, const QString& key, const QString& fullCode, QDate date, double amount,
                    double gst) {
        insert("CBACTTR", {{"COYCODE", coy}, {"SRCHCODE", key}, {"LINKCODE", "0"}, {"ACCTCODE", "700"},
                           {"FULLCODE", fullCode}, {"TRANDATE", date}, {"DESC", "Lathe"}, {"AMOUNT", amount},
                           {"BUSAMT", amount}, {"GSTAMT", gst}, {"HASGST", gst != 0 ? 1 : 0}});
    };
    // The first two lines lie on the first and the last day of the year, and both must load. The
    // price is the amount less the line's own GST: 1150.00 - 150.00 = 1000.00.
    line("1", "1-700-51-1", "0-700", {2016, 4, 1}, 1150.00, 150.00);
    line("1", "1-700-52-1", "0-700", {2017, 3, 31}, 100.01, 13.04);   // GST of 13.04 (13.0448 rounded)
    line("1", "1-700-56-1", "0-700", {2016, 10, 1}, 2300.00, 0);      // bought without GST: its amount
    line("1", "1-700-53-1", "0-700", {2017, 4, 1}, 500.00, 65.22);    // the next year
    line("1", "1-700-54-1", "0-710", {2016, 9, 1}, 500.00, 65.22);    // another account
    line("2", "2-700-55-1", "0-700", {2016, 9, 1}, 500.00, 65.22);    // another company
    const ledger::FinancialYear year = ledger::yearOf({}, 2016, 2017);

    EXPECT_EQ(ledger::loadCapitalPurchases(*connection, 1, "0-700", year, pc(15)), 3);
    EXPECT_EQ(value("1-700-51-1"), m(1000));
    EXPECT_EQ(value("1-700-52-1"), m(86.97));
    EXPECT_EQ(value("1-700-56-1"), m(2300));
    // A loaded asset starts as neither disposed of nor pooled, since the yearly run passes over
    // both kinds. DEPCODE holds the bare account code 700, not the full code used to find the
    // line.
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-51-1' AND PUR_PRICE = 1000 AND ITEMDESC = 'Lathe' "
                               "AND DEPCODE = '700' AND DISPOSED = 0 AND POOLED = 0"),
              1);
    // The same lines are still there, but their assets are already in the register, so a repeated
    // load adds nothing and returns 0.
    EXPECT_EQ(ledger::loadCapitalPurchases(*connection, 1, "0-700", year, pc(15)), 0);
    EXPECT_EQ(count("DEPITEM"), 3);

    // A register that cannot be written: the load throws and adds nothing.
    makeFolder();
    line("1", "1-700-51-1", "0-700", {2016, 4, 1}, 1150.00, 150.00);
    line("1", "1-700-56-1", "0-700", {2016, 10, 1}, 2300.00, 0);
    // The insert fails for one of the two lines, so the count of zero shows that the other one is
    // not left behind either.
    testing_support::failWrites(*connection, "DEPITEM", "INSERT", "NEW.SRCHCODE = '1-700-56-1'");
    EXPECT_THROW(ledger::loadCapitalPurchases(*connection, 1, "0-700", year, pc(15)), db::Error);
    EXPECT_EQ(count("DEPITEM"), 0);

    // Without GST the amount is the price; a year whose dates do not exist loads nothing.
    makeFolder();
    line("1", "1-700-51-1", "0-700", {2016, 4, 1}, 1150.00, 0);
    // No value is returned when the year has no usable dates, which a caller can tell apart from
    // the 0 of a load that found nothing new.
    EXPECT_EQ(ledger::loadCapitalPurchases(*connection, 1, "0-700", ledger::yearOf({31, 4, 30, 4}, 2016, 2017), {}),
              std::nullopt);
    EXPECT_EQ(ledger::loadCapitalPurchases(*connection, 1, "0-700", year, {}), 1);
    EXPECT_EQ(value("1-700-51-1"), m(1150));
}

// A worker process starts the run and is killed part of the way through. The folder must then look
// as if the run had never begun, and a new run must be able to do the whole year.
TEST_F(YearlyRun, ARunKilledHalfWayLeavesEverythingAsBefore)
{
    for (int i = 1; i <= 5; ++i)
        asset(QStringLiteral("1-700-10%1-1").arg(i), {2014, 6, 15}, 1000, 800, 20);
    const QString before = state();
    QProcess worker;
    testing_support::startWorker(worker, "runDepreciation", {folder, "60000", "3"});
    QByteArray output;
    // The output is collected because the text may arrive in pieces. The loop also ends when the
    // worker stops or stays silent for two minutes.
    while (!output.contains("ASSET 3") && worker.waitForReadyRead(120000))
        output += worker.readAllStandardOutput();
    // Stops the test if the worker did not get as far as the third asset; the kill would then
    // prove nothing about a half-done run.
    ASSERT_TRUE(output.contains("ASSET 3")) << output.toStdString();
    worker.kill();
    // The process has to be gone before the folder is read, or state() could look at it while the
    // worker still holds it.
    worker.waitForFinished();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(run("2016/2017").completed) << "the year can be run again";
    // One row for each of the five assets: none is left over from the killed run and none is
    // missing.
    EXPECT_EQ(count("DEPDETAILS"), 5);
}

} // namespace
} // namespace ledger_tests
