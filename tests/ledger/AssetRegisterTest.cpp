// Assets bought in earlier years: the financial years from the purchase to the year before the
// current one on the control record's own first day and month, and the asset saved with its
// depreciation rows and yearly totals in one transaction (what it writes, what it refuses, and
// that a failure leaves neither the asset nor any row behind).
#include <gtest/gtest.h>

#include <QDate>

#include "ledger/AssetRegister.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/system/Money.h"
#include "support/DataFixture.h"

namespace asset_register_tests {
namespace {

using sys::Money;
using sys::Percent;

// Turns the plain figures of the tests into Money, so expected and stored amounts are compared as
// the same type and not as raw doubles.
Money m(double amount)
{
    return Money::fromDouble(amount);
}

TEST(EarlierYears, FromThePurchaseToTheYearBeforeTheCurrentOne)
{
    // Each set holds the first day and month, the last day and month, and the key of the current
    // year. The calendar year starts and ends in 2016, so its key repeats the year.
    const ledger::YearFields april{1, 4, 31, 3, "2016/2017"};
    const ledger::YearFields july{1, 7, 30, 6, "2016/2017"};
    const ledger::YearFields calendar{1, 1, 31, 12, "2016/2016"};
    struct Period {
        QDate begin, end;
        int months;
        QString key;
    };
    // The months expected are 0 for a full year and otherwise the number of months the first year
    // covers, with the month of purchase counted whole: 10 June 2013 to 31 March 2014 is 10, and
    // 29 February to 31 March is 2. A purchase on 20 July in a July year also gives 0, because all
    // twelve months count although the period begins on the 20th.
    struct Case {
        const char* name;
        ledger::YearFields fields;
        QDate purchased;
        QList<Period> periods;
    };
    const QList<Case> cases = {
        {"April year, 10 June 2013", april, {2013, 6, 10},
         {{{2013, 6, 10}, {2014, 3, 31}, 10, "2013/2014"},
          {{2014, 4, 1}, {2015, 3, 31}, 0, "2014/2015"},
          {{2015, 4, 1}, {2016, 3, 31}, 0, "2015/2016"}}},
        {"July year, 10 June 2013", july, {2013, 6, 10},
         {{{2013, 6, 10}, {2013, 6, 30}, 1, "2012/2013"},
          {{2013, 7, 1}, {2014, 6, 30}, 0, "2013/2014"},
          {{2014, 7, 1}, {2015, 6, 30}, 0, "2014/2015"},
          {{2015, 7, 1}, {2016, 6, 30}, 0, "2015/2016"}}},
        {"February of the last year", april, {2016, 2, 5}, {{{2016, 2, 5}, {2016, 3, 31}, 2, "2015/2016"}}},
        {"a leap day", april, {2016, 2, 29}, {{{2016, 2, 29}, {2016, 3, 31}, 2, "2015/2016"}}},
        {"the first month is a whole year", april, {2015, 4, 1}, {{{2015, 4, 1}, {2016, 3, 31}, 0, "2015/2016"}}},
        {"the last day of a year", april, {2015, 3, 31},
         {{{2015, 3, 31}, {2015, 3, 31}, 1, "2014/2015"}, {{2015, 4, 1}, {2016, 3, 31}, 0, "2015/2016"}}},
        {"July year, bought in July", july, {2015, 7, 20}, {{{2015, 7, 20}, {2016, 6, 30}, 0, "2015/2016"}}},
        {"calendar year", calendar, {2015, 10, 3}, {{{2015, 10, 3}, {2015, 12, 31}, 3, "2015/2015"}}},
        {"on the year begin", april, {2016, 4, 1}, {}},
        {"in the current year", july, {2016, 8, 1}, {}},
    };
    for (const Case& c : cases) {
        // The key decides the current year here, not the date passed in. For the April fields 1
        // May 2017 already lies after 31 March 2017, yet the earlier years still stop at 31 March
        // 2016, the day before 2016/2017 begins.
        const ledger::FinancialYear current = ledger::currentYear(c.fields, QDate(2017, 5, 1));
        const QList<ledger::EarlierYear> years = ledger::earlierYears(c.fields, current, c.purchased);
        // The sizes must match before the loop, since it indexes the expected periods by the
        // position in the result.
        ASSERT_EQ(years.size(), c.periods.size()) << c.name;
        for (qsizetype i = 0; i < years.size(); ++i) {
            EXPECT_EQ(years[i].begin, c.periods[i].begin) << c.name << " " << i;
            EXPECT_EQ(years[i].end, c.periods[i].end) << c.name << " " << i;
            EXPECT_EQ(years[i].months, c.periods[i].months) << c.name << " " << i;
            EXPECT_EQ(years[i].key, c.periods[i].key) << c.name << " " << i;
        }
    }
}

class EarlierAssets : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        control(1, 4, 31, 3);
    }
    void control(int begDay, int begMonth, int endDay, int endMonth)
    {
        // The old row goes first, so a test can call this again for another financial year and
        // still have one control record. CURR_YEAR stays 2016/2017, so the dates given must suit a
        // year that begins in 2016.
        connection->exec("DELETE FROM CBDEPCNTR");
        insert("CBDEPCNTR", {{"COYCODE", 1}, {"DEPCODE", "0-700"}, {"CAPCODE1", "700"}, {"CAPCODE2", "450"},
                             {"FINYRBEG_D", begDay}, {"FINYRBEG_M", begMonth}, {"FINYREND_D", endDay},
                             {"FINYREND_M", endMonth}, {"CURR_YEAR", "2016/2017"}});
    }
    static ledger::EarlierAsset lathe(QDate purchased = {2013, 6, 10})
    {
        // The base asset costs 1000 at 20 % straight line, 200 a year. Tests copy it and change
        // single fields, so what differs in a case is visible there.
        return {"C100", "Lathe", purchased, m(1000), "SL", Percent::whole(20), {}, {}};
    }
    ledger::EarlierAssetResult add(const ledger::EarlierAsset& asset)
    {
        // The fixed date keeps the results independent of the day the tests run.
        return ledger::addEarlierAsset(*connection, 1, asset, QDate(2017, 5, 1));
    }
    // The asset's rows as "begin end amount value" lines, in date order.
    QStringList rows(const QString& key)
    {
        // One string per row lets a whole schedule be compared at once; the sort by PER_BEG is
        // what makes that comparison reliable.
        QStringList lines;
        db::Query q(*connection);
        q.setSql("SELECT PER_BEG, PER_END, DEP_AMOUNT, CUR_VALUE FROM DEPDETAILS WHERE COYCODE = 1 AND SRCHCODE = ? "
                 "ORDER BY PER_BEG");
        q.bind(1, key);
        q.open();
        for (; !q.eof(); q.next())
            lines << q.asDate("PER_BEG").toString(Qt::ISODate) + " " + q.asDate("PER_END").toString(Qt::ISODate) + " "
                    + q.asMoney("DEP_AMOUNT").plainText() + " " + q.asMoney("CUR_VALUE").plainText();
        return lines;
    }
    Money yearTotal(const QString& year)
    {
        return m(scalar("SELECT TOTDEP FROM DEPYRS WHERE COYCODE = 1 AND DEPYEAR = ?", {year}).toDouble());
    }
    Money value(const QString& key)
    {
        return m(scalar("SELECT CUR_VALUE FROM DEPITEM WHERE COYCODE = 1 AND SRCHCODE = ?", {key}).toDouble());
    }
};

TEST_F(EarlierAssets, TheJuneExampleForAnAprilAndAJulyYear)
{
    // One of the three totals exists beforehand, so the test covers both adding to a row and
    // creating one: 50 + 200 gives the 250 expected for 2014/2015 below.
    insert("DEPYRS", {{"COYCODE", 1}, {"DEPYEAR", "2014/2015"}, {"TOTDEP", 50.0}});
    ledger::EarlierAsset asset = lathe();
    asset.matCode = "LATHE-01";
    EXPECT_EQ(add(asset), ledger::EarlierAssetResult::Saved);
    // The first year has 10 of 12 months: 200 * 10 / 12 = 166.67, leaving 833.33. The two full
    // years take 200 each, down to 433.33, which must also be the value kept on the asset itself.
    EXPECT_EQ(rows("1-700-C100-1"), (QStringList{"2013-06-10 2014-03-31 166.67 833.33",
                                                 "2014-04-01 2015-03-31 200.00 633.33",
                                                 "2015-04-01 2016-03-31 200.00 433.33"}));
    EXPECT_EQ(value("1-700-C100-1"), m(433.33));
    // All columns are tested in one condition, so a single wrong one turns the count to 0.
    EXPECT_EQ(count("DEPITEM", "SRCHCODE = '1-700-C100-1' AND DEPCODE = '700' AND PUR_PRICE = 1000 AND "
                               "PUR_DATE = ? AND ITEMDESC = 'Lathe' AND DEPMETHOD = 'SL' AND DEP_RATE = 20 AND "
                               "DISPOSED = 0 AND POOLED = 0 AND MATCODE = 'LATHE-01'",
                    {QDate(2013, 6, 10)}),
              1);
    // Each year's depreciation joins its total; a missing total is created.
    EXPECT_EQ(yearTotal("2013/2014"), m(166.67));
    EXPECT_EQ(yearTotal("2014/2015"), m(250));
    EXPECT_EQ(yearTotal("2015/2016"), m(200));

    // The same purchase on a year from 1 July: the first year is June alone.
    makeFolder();
    // The new data folder holds no control record and no asset, so the record must be written
    // before the add, and C100 can be used again.
    control(1, 7, 30, 6);
    EXPECT_EQ(add(lathe()), ledger::EarlierAssetResult::Saved);
    // June alone is one month, 200 / 12 = 16.67; three full years then bring 983.33 down to
    // 383.33.
    EXPECT_EQ(rows("1-700-C100-1"), (QStringList{"2013-06-10 2013-06-30 16.67 983.33",
                                                 "2013-07-01 2014-06-30 200.00 783.33",
                                                 "2014-07-01 2015-06-30 200.00 583.33",
                                                 "2015-07-01 2016-06-30 200.00 383.33"}));
    EXPECT_EQ(value("1-700-C100-1"), m(383.33));
    EXPECT_EQ(yearTotal("2012/2013"), m(16.67));
    EXPECT_EQ(count("DEPYRS"), 4);
}

TEST_F(EarlierAssets, AValueUsedUpAndADomesticShare)
{
    ledger::EarlierAsset fast = lathe({2012, 4, 1});
    fast.rate = Percent::whole(40);
    EXPECT_EQ(add(fast), ledger::EarlierAssetResult::Saved);
    // 40 % of 1000 is 400 a year. In the third year only 200 is left, so the depreciation stops at
    // that and the value never falls below zero; the fourth year still gets its row, with 0.00.
    EXPECT_EQ(rows("1-700-C100-1"), (QStringList{"2012-04-01 2013-03-31 400.00 600.00",
                                                 "2013-04-01 2014-03-31 400.00 200.00",
                                                 "2014-04-01 2015-03-31 200.00 0.00",
                                                 "2015-04-01 2016-03-31 0.00 0.00"}));

    // "DV" with 40 % private: the rate applies to 60 % of the value left each year.
    ledger::EarlierAsset van = lathe({2014, 4, 1});
    van.chequeNo = "C101";
    van.method = "DV";
    van.domestic = Percent::whole(40);
    EXPECT_EQ(add(van), ledger::EarlierAssetResult::Saved);
    // The effective rate is 20 % of 60 %, or 12 %: 1000 gives 120.00, and the 880.00 left gives
    // 105.60. With "DV" the base is the value left, not the price.
    EXPECT_EQ(rows("1-700-C101-1"), (QStringList{"2014-04-01 2015-03-31 120.00 880.00",
                                                 "2015-04-01 2016-03-31 105.60 774.40"}));
}

TEST_F(EarlierAssets, RefusalsInTheOrderTheScreenGivesThem)
{
    EXPECT_EQ(add(lathe()), ledger::EarlierAssetResult::Saved);
    const int rowsBefore = count("DEPDETAILS");
    struct Case {
        const char* name;
        ledger::EarlierAsset asset;
        ledger::EarlierAssetResult result;
    };
    // Several of these assets break a later rule as well, which is how the order is proved: this
    // one also has no price, the reused number is also bought on the year begin, and the next two
    // also lack a rate. Changing the order of the checks would change the results.
    ledger::EarlierAsset blank = lathe();
    blank.chequeNo = "  ";
    blank.price = {};
    ledger::EarlierAsset reused = lathe({2016, 4, 1});
    // The spaces around the number must not hide that C100 is already taken.
    reused.chequeNo = " C100 ";
    ledger::EarlierAsset onBegin = lathe({2016, 4, 1});
    onBegin.chequeNo = "C200";
    onBegin.rate = {};
    ledger::EarlierAsset noPrice = lathe();
    noPrice.chequeNo = "C201";
    noPrice.price = m(-5);
    noPrice.rate = {};
    ledger::EarlierAsset noRate = lathe();
    noRate.chequeNo = "C202";
    noRate.rate = {};
    const Case cases[] = {
        {"no number", blank, ledger::EarlierAssetResult::NoChequeNumber},
        {"the key is in use", reused, ledger::EarlierAssetResult::KeyInUse},
        {"bought on the year begin", onBegin, ledger::EarlierAssetResult::NotBeforeYear},
        {"no price", noPrice, ledger::EarlierAssetResult::NoPrice},
        {"no rate", noRate, ledger::EarlierAssetResult::NoRate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(add(c.asset), c.result) << c.name;
    // Only the lathe saved at the start may remain; a refused asset adds neither itself nor
    // depreciation rows.
    EXPECT_EQ(count("DEPITEM"), 1);
    EXPECT_EQ(count("DEPDETAILS"), rowsBefore);
}

TEST_F(EarlierAssets, AFailedScheduleLeavesNoAssetSoTheNumberCanBeUsedAgain)
{
    // Without the totals table the yearly totals cannot be written, so the save fails partway.
    // Both counts of 0 show that the asset and its rows were rolled back together.
    connection->exec("DROP TABLE DEPYRS");
    EXPECT_EQ(add(lathe()), ledger::EarlierAssetResult::ScheduleFailed);
    EXPECT_EQ(count("DEPITEM"), 0);
    EXPECT_EQ(count("DEPDETAILS"), 0);
    connection->createTable(db::Schema::instance().get("DEPYRS"));
    // Had the asset row survived the failure, its key would be taken and this second add would
    // return KeyInUse.
    EXPECT_EQ(add(lathe()), ledger::EarlierAssetResult::Saved) << "the retry is no duplicate";
    EXPECT_EQ(count("DEPDETAILS"), 3);

    // Without a control record nothing is written either.
    makeFolder();
    EXPECT_EQ(add(lathe()), ledger::EarlierAssetResult::InsertFailed);
    EXPECT_EQ(count("DEPITEM"), 0);
}

} // namespace
} // namespace asset_register_tests
