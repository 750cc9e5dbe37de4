// Volume discounts: the price for a quantity and the rows behind the price-break forms.
#include "StockFixture.h"
#include "stock/PriceBreaks.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

// Checks the price a quantity earns under up to three break levels, then the stored rows that hold
// those levels. The rule is tested on PriceBreaks values built in memory, without a database; the
// row tests create, read, reprice and delete through the functions the forms use. This helper
// turns plain numbers into Money, so that expected and actual amounts are compared exactly.
sys::Money m(double amount)
{
    return sys::Money::fromDouble(amount);
}

} // namespace

TEST(PriceBreakRule, ThePriceForAQuantity)
{
    // Price 1 applies above one unit, price 2 from 5 and price 3 from 10, so 4 gives 10.00, 5
    // gives 9.00 and 10 gives 8.00.
    PriceBreaks chain;
    chain.found = true;
    chain.price1 = m(10);
    chain.break1 = 5;
    chain.price2 = m(9);
    chain.break2 = 10;
    chain.price3 = m(8);
    PriceBreaks oneLevel;
    oneLevel.price1 = m(7);
    PriceBreaks noFirstPrice;
    PriceBreaks twoLevels = chain;
    // A break of 0 ends the chain: price 3 is still filled in, yet 500 units get price 2.
    twoLevels.break2 = 0;

    // The 12.00 passed to breakPrice is the item's ordinary price, and exactly one unit gets it.
    // Less than one unit gives 0, as does a first price that was never set.
    struct Case {
        const PriceBreaks* breaks;
        double quantity;
        double price;
    } cases[] = {
        {&chain, 1, 12}, {&chain, 4, 10}, {&chain, 5, 9}, {&chain, 9.5, 9}, {&chain, 10, 8}, {&chain, 250, 8},
        {&chain, 0.5, 0}, {&chain, 0, 0}, {&chain, -3, 0}, {&chain, 1.5, 10},
        {&oneLevel, 1, 12}, {&oneLevel, 2, 7}, {&oneLevel, 1000, 7},
        {&noFirstPrice, 2, 0},
        {&twoLevels, 4, 10}, {&twoLevels, 5, 9}, {&twoLevels, 500, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakPrice(*c.breaks, sys::Quantity::fromDouble(c.quantity), m(12)), m(c.price)) << c.quantity;

    EXPECT_EQ(breakLevelText(5, m(11)), "5 + : 11.00");
    EXPECT_EQ(breakLevelText(1, m(4.5)), "1 + : 4.50");
    {
        // The caption shows the price as every screen shows an amount.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German));
        EXPECT_EQ(breakLevelText(1, m(4.5)), "1 + : 4,50");
        // The default locale belongs to the whole process, so leaving German set would change the
        // amounts other tests expect.
        QLocale::setDefault(before);
    }
}

class PriceBreakRows : public StockTest {};

TEST_F(PriceBreakRows, CreatedWithTwoLevelsThenRepricedAndRemoved)
{
    EXPECT_FALSE(chainPriceBreaksInstalled(*connection));
    NewPriceBreaks fresh;
    fresh.matCode = QStringLiteral("ROPE10");
    fresh.rrp = m(5.5);
    // Two levels means price 1, break 1 and price 2 are written; break 2 and price 3 read back as
    // 0.
    fresh.levels = 2;
    fresh.price1 = m(5.00);
    fresh.break1 = 10;
    fresh.price2 = m(4.50);
    fresh.break2 = 11;    // hidden level: not written
    fresh.price3 = m(3.00);
    ASSERT_TRUE(createPriceBreaks(*connection, coy, fresh));
    EXPECT_TRUE(chainPriceBreaksInstalled(*connection));
    EXPECT_FALSE(createPriceBreaks(*connection, coy, fresh));  // one row per item
    EXPECT_EQ(count("FERROWICKPL"), 1);

    PriceBreaks stored = readPriceBreaks(*connection, coy, "ROPE10");
    ASSERT_TRUE(stored.found);
    EXPECT_FALSE(stored.multiItemLink);
    EXPECT_EQ(stored.price1, m(5.00));
    EXPECT_EQ(stored.break1, 10);
    EXPECT_EQ(stored.price2, m(4.50));
    EXPECT_EQ(stored.break2, 0);
    EXPECT_EQ(stored.price3, m(0));
    EXPECT_EQ(stored.rrp, m(5.5));
    // Rows belong to a company, so company 2 does not find this one.
    EXPECT_FALSE(readPriceBreaks(*connection, 2, "ROPE10").found);

    // A third price is passed although the row has no third level; it is ignored, not stored.
    ASSERT_TRUE(changePriceBreakPrices(*connection, coy, "ROPE10", m(4.95), m(4.25), m(2.00)));
    stored = readPriceBreaks(*connection, coy, "ROPE10");
    EXPECT_EQ(stored.price1, m(4.95));
    EXPECT_EQ(stored.price2, m(4.25));
    EXPECT_EQ(stored.price3, m(0));  // no third level to change
    EXPECT_FALSE(changePriceBreakPrices(*connection, coy, "NOSUCH", m(1), m(1), m(1)));

    // Written directly to the table, with MINSTOCK and AUTOORDER filled, which the rows created
    // above do not have. It reads back as a multi-item link and must survive the deletion of
    // ROPE10.
    addRow("FERROWICKPL", {{"COYCODE", coy}, {"PRODCODE", "CHAIN"}, {"BREAK1", 3}, {"PRICE1", 2.0},
                           {"MINSTOCK", 4}, {"AUTOORDER", 1}});
    EXPECT_TRUE(readPriceBreaks(*connection, coy, "CHAIN").multiItemLink);
    EXPECT_FALSE(deletePriceBreaks(*connection, coy, "NOSUCH"));
    EXPECT_TRUE(deletePriceBreaks(*connection, coy, "ROPE10"));
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = 'ROPE10'"), 0);
    EXPECT_EQ(count("FERROWICKPL", "PRODCODE = 'CHAIN'"), 1);
}

TEST_F(PriceBreakRows, AFailedInsertLeavesNoRow)
{
    failWrites("FERROWICKPL", "INSERT");
    NewPriceBreaks fresh;
    fresh.matCode = QStringLiteral("ROPE10");
    fresh.price1 = m(5.00);
    // A failed write throws; a false result is kept for an item that already has its row, so
    // callers can tell the two apart.
    EXPECT_ANY_THROW(createPriceBreaks(*connection, coy, fresh));
    EXPECT_EQ(count("FERROWICKPL"), 0);
}
