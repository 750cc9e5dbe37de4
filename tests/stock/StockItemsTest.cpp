// The stock item rules: special price, reorder condition, response codes, check digit, totals,
// the look-up by code or bar code and the choice of pick list.
#include <QDate>

#include "StockFixture.h"
#include "stock/StockItems.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Builds an item with nothing but the special's fields and the retail price set. The special runs
// from 1 to 29 February 2024, so the days in the cases below are picked around those two dates;
// changing the dates here shifts what those cases mean.
StockItem specialItem(double retail, double percent, double dollars, bool on = true)
{
    StockItem item;
    item.retail = sys::Money::fromDouble(retail);
    item.specialOn = on;
    item.specialPercent = sys::Percent::fromDouble(percent);
    item.specialDollars = dollars;
    item.specialFirst = QDate(2024, 2, 1);
    item.specialLast = QDate(2024, 2, 29);
    return item;
}

} // namespace

TEST(StockRules, SpecialPriceInForceOnItsDaysOnly)
{
    // Each row crosses one edge of the rule: both end days belong to the special, the days on
    // either side do not. Where both a percentage and a dollar amount are given the percentage
    // decides, so 20.00 with 10 percent and 2.50 off is 18.00, not 17.50 or 15.50.
    struct Case {
        StockItem item;
        QDate day;
        double price;
    } cases[] = {
        {specialItem(20.00, 0, 2.50), QDate(2024, 2, 1), 17.50},    // first day
        {specialItem(20.00, 0, 2.50), QDate(2024, 2, 29), 17.50},   // last day, a leap day
        {specialItem(20.00, 0, 2.50), QDate(2024, 3, 1), 20.00},    // the day after
        {specialItem(20.00, 0, 2.50), QDate(2024, 1, 31), 20.00},   // the day before
        {specialItem(20.00, 10, 2.50), QDate(2024, 2, 10), 18.00},  // percent wins over dollars
        {specialItem(20.00, 10, 0, false), QDate(2024, 2, 10), 20.00},  // not on special
        {specialItem(2.01, 50, 0), QDate(2024, 2, 10), 1.01},       // 1.005: the half cent goes up
        {specialItem(9.95, 15, 0), QDate(2024, 2, 10), 8.46},       // 8.4575
        {specialItem(6.70, 12.5, 0), QDate(2024, 2, 10), 5.86},     // 5.8625
    };
    for (const Case& c : cases)
        EXPECT_EQ(priceInForce(c.item, c.day), sys::Money::fromDouble(c.price)) << c.day.toString(Qt::ISODate).toStdString();

    // With no last day the special is not in force even on a day after its first. specialPrice
    // does not look at the dates at all: it still answers 20.00 - 2.50 = 17.50, so a caller who
    // needs the price of a given day has to ask priceInForce.
    StockItem undated = specialItem(20.00, 0, 2.50);
    undated.specialLast = QDate();
    EXPECT_FALSE(isOnSpecial(undated, QDate(2024, 2, 10)));
    EXPECT_EQ(specialPrice(undated), sys::Money::fromCents(1750));
}

TEST(StockRules, ReorderOnlyWithAMinimumLevel)
{
    // A minimum of 0 means the item is not watched, so even -20 on hand asks for no reorder. With
    // a minimum set, reaching it is enough: 5 on hand against 5 reorders, 5.01 does not.
    struct Case {
        double onHand;
        double minimum;
        bool reorder;
    } cases[] = {
        {-20, 0, false}, {0, 0, false}, {100, 0, false},
        {5, 5, true}, {-1, 5, true}, {5.01, 5, false}, {4, 4, true}, {5, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needsReorder(c.onHand, c.minimum), c.reorder) << c.onHand << " / " << c.minimum;
}

TEST(StockRules, PosResponseCodesAndTheirChoices)
{
    // The lists are compared in order, so moving a choice breaks this as surely as renaming one.
    EXPECT_EQ(posResponseChoices(), QStringList({"Weigh item", "Kitchen item", "Normal", "Print to receipt printer",
                                                 "Do not print on order"}));
    const char* const pairs[][2] = {{"Weigh item", "SC"}, {"Kitchen item", "KITCH"}, {"Normal", ""},
                                    {"Print to receipt printer", "QJ"}, {"Do not print on order", "NO"}};
    // Every pair is checked in both directions, since a stored code must come back as the choice
    // that wrote it. "Normal" is stored as an empty code.
    for (const auto& pair : pairs) {
        EXPECT_EQ(posResponseCode(QLatin1String(pair[0])), QLatin1String(pair[1]));
        EXPECT_EQ(posResponseChoice(QLatin1String(pair[1])), QLatin1String(pair[0]));
    }
    // Codes outside the table read as "Normal" instead of failing. The match is exact: lower case
    // "sc" is not "SC", and "KIT" is not taken as the start of "KITCH".
    for (const char* other : {"XX", "sc", "KIT", " "})
        EXPECT_EQ(posResponseChoice(QLatin1String(other)), "Normal") << other;
}

TEST(StockRules, CheckDigitOfTypedBarCodes)
{
    // The weights 3 and 1 alternate from the right-hand end: "1" weighs 3 and needs 7 to reach 10.
    // For 930067502422 the weighted sum is 72, so 8 fills it up to 80.
    EXPECT_EQ(barCodeCheckDigit("1"), 7);
    EXPECT_EQ(barCodeCheckDigit("930067502422"), 8);
    // A character that is no digit does not stop the calculation; an X in the last place gives the
    // same answer as a 0 there.
    EXPECT_EQ(barCodeCheckDigit("93006750242X"), barCodeCheckDigit("930067502420"));
}

class StockItemRecords : public StockTest {};

TEST_F(StockItemRecords, LookUpByStockCodeFirstThenBarCodeWithinTheCompany)
{
    addCompany(2, "Other Shop");
    // The number 9300675024228 is the bar code of BOLT and also the stock code of the next item,
    // so a look-up for it has two candidates and shows which is preferred.
    addItem("BOLT", {{"BARCODE", "9300675024228"}, {"MATPRICE", 1.5}});
    addItem("9300675024228", {{"MATDESC", "Code that looks like a bar code"}});
    addItem("NUT", {{"BARCODE", "4006381333931"}, {"MATDESC", "Nut M8"}, {"DISCLIMIT", 2.0}});
    addItem("WASHER", {{"BARCODE", "5901234123457"}}, 2);

    // The blanks around the number are ignored in the look-up.
    const auto byCode = findStockItem(*connection, coy, " 9300675024228 ");
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->matCode, "9300675024228");  // the stock code is tried first

    const auto byBarCode = findStockItem(*connection, coy, "4006381333931");
    ASSERT_TRUE(byBarCode);
    EXPECT_EQ(byBarCode->matCode, "NUT");
    EXPECT_EQ(byBarCode->desc, "Nut M8");
    // The company key is the stock code, a dash and the company number.
    EXPECT_EQ(byBarCode->matCodeCoy, "NUT-1");
    EXPECT_DOUBLE_EQ(byBarCode->discountLimit, 2.0);

    EXPECT_FALSE(findStockItem(*connection, coy, "5901234123457"));  // another company's item
    EXPECT_TRUE(findStockItem(*connection, 2, "5901234123457"));
    // An empty text is no match, although an item of this company was added without a bar code.
    EXPECT_FALSE(findStockItem(*connection, coy, ""));
    EXPECT_TRUE(stockCodeExists(*connection, coy, "NUT"));
    // Stock codes are told apart by case here, so a caller has to bring typed text to capitals
    // first if it wants "nut" to find NUT.
    EXPECT_FALSE(stockCodeExists(*connection, coy, "nut"));
}

TEST_F(StockItemRecords, TotalsCountStockItemsOnHandOnly)
{
    addCompany(2, "Other Shop");
    // A and B alone count: 4 x 2.50 + 2 x 10.00 = 30.00 at cost and 4 x 5.00 + 2 x 19.99 = 59.98
    // at retail, for 6 items. The other three rows are each left out for one reason: not a stock
    // item, below zero, another company. Counting MINUS would give 3 items and 27.00.
    addItem("A", {{"NOITEMS", 4}, {"MATBUY", 2.5}, {"MATPRICE", 5.0}});
    addItem("B", {{"NOITEMS", 2}, {"MATBUY", 10.0}, {"MATPRICE", 19.99}});
    addItem("NONSTK", {{"NOITEMS", 10}, {"MATBUY", 1.0}, {"MATPRICE", 1.0}, {"NONSTOCK", 1}});
    addItem("MINUS", {{"NOITEMS", -3}, {"MATBUY", 1.0}, {"MATPRICE", 1.0}});
    addItem("ELSEWHERE", {{"NOITEMS", 7}, {"MATBUY", 1.0}, {"MATPRICE", 1.0}}, 2);

    const StockTotals totals = stockTotals(*connection, coy);
    EXPECT_EQ(totals.value, sys::Money::whole(30));
    EXPECT_DOUBLE_EQ(totals.items, 6.0);
    EXPECT_EQ(totals.retailValue, sys::Money::fromCents(5998));

    // A company without items must get zeros, not an error or an unset amount.
    const StockTotals none = stockTotals(*connection, 3);
    EXPECT_TRUE(none.value.isZero());
    EXPECT_DOUBLE_EQ(none.items, 0);
}

TEST_F(StockItemRecords, ThePickListChoiceFollowsTheCompanysOwnLines)
{
    addCompany(2, "Other Shop");
    EXPECT_FALSE(companyHasStockLines(*connection, coy));
    // This line belongs to company 2, so the answer for the first company must stay false until it
    // has a line of its own.
    addLine("TOOLS", "Hand tools", 2);
    EXPECT_FALSE(companyHasStockLines(*connection, coy));
    addLine("PAINT", "Paints");
    EXPECT_TRUE(companyHasStockLines(*connection, coy));
}
