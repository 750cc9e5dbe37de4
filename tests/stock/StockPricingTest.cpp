// The pricing rule of lines: unit price in the company's terms, the line amount, its GST and
// what it adds to the total, by the company's GST mode and stock-price setting, for stock,
// chain and typed prices, on zero-rated documents, with volume discounts and stock values.
#include <gtest/gtest.h>

#include "company/CompanySettings.h"
#include "stock/PriceBreaks.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"

using namespace stock;
using sys::Money;
using sys::Percent;
using sys::Quantity;

namespace {

Money m(qint64 cents)
{
    return Money::fromCents(cents);
}

Quantity units(double n)
{
    return Quantity::fromDouble(n);
}

// The four ways a company can keep its amounts and stock prices, at 15 %.
const StockPricing kAddsGstNetPrices(Percent::whole(15), true, true);    // amounts and prices without GST
const StockPricing kIncludesGst(Percent::whole(15), false, false);       // amounts and prices with GST
const StockPricing kAddsGstGrossPrices(Percent::whole(15), true, false);  // amounts without, prices with
const StockPricing kIncludesGstNetPrices(Percent::whole(15), false, true);

TEST(StockPricingRule, OneTableOfLines)
{
    struct Case {
        const char* name;
        StockPricing pricing;
        PriceBasis basis;
        qint64 price;
        double units;
        double discount;
        qint64 unitPrice, amount, gst, total;
    };
    const StockPricing gstOff;
    const Case cases[] = {
        // The company adds GST on top of net stock prices: 4 x 9.90 is 39.60 + 5.94.
        {"net prices, plain item", kAddsGstNetPrices, PriceBasis::Stock, 990, 4, 0, 990, 3960, 594, 4554},
        {"net prices, 2 x 100.00", kAddsGstNetPrices, PriceBasis::Stock, 10000, 2, 0, 10000, 20000, 3000, 23000},
        {"net prices, 6.70 x 15 % is 1.01", kAddsGstNetPrices, PriceBasis::Stock, 670, 1, 0, 670, 670, 101, 771},
        {"net prices, credit", kAddsGstNetPrices, PriceBasis::Stock, 990, -4, 0, 990, -3960, -594, -4554},
        {"net prices, 12.5 % off 3 x 1.99", kAddsGstNetPrices, PriceBasis::Stock, 199, 3, 12.5, 199, 522, 78, 600},
        {"net prices, free line 2 x 50.00", kAddsGstNetPrices, PriceBasis::Company, 5000, 2, 0, 5000, 10000, 1500, 11500},
        // The chain's prices hold GST whatever the company's stock prices do: the customer pays
        // the shelf price, its GST the GST inside it.
        {"net prices, chain item 3 x 10.00", kAddsGstNetPrices, PriceBasis::Chain, 1000, 3, 0, 870, 2609, 391, 3000},
        {"net prices, chain item 10.00", kAddsGstNetPrices, PriceBasis::Chain, 1000, 1, 0, 870, 870, 130, 1000},
        // The company's amounts include GST, and so do its stock prices.
        {"gross prices, 10 % off 2 x 23.00", kIncludesGst, PriceBasis::Stock, 2300, 2, 10, 2300, 4140, 540, 4140},
        {"gross prices, chain 4 x 8.50", kIncludesGst, PriceBasis::Chain, 850, 4, 0, 850, 3400, 443, 3400},
        {"gross prices, free line 2 x 11.50", kIncludesGst, PriceBasis::Company, 1150, 2, 0, 1150, 2300, 300, 2300},
        // Mixed: each price is turned into the company's terms once, to the cent.
        {"amounts net, prices gross: 115.00", kAddsGstGrossPrices, PriceBasis::Stock, 11500, 1, 0, 10000, 10000, 1500, 11500},
        {"amounts net, prices gross: 2 x 57.50", kAddsGstGrossPrices, PriceBasis::Stock, 5750, 2, 0, 5000, 10000, 1500, 11500},
        {"amounts net, prices gross: 8.70 costs 8.70", kAddsGstGrossPrices, PriceBasis::Stock, 870, 1, 0, 757, 757, 113, 870},
        {"amounts net, prices gross: 10 % off 3 x 8.70", kAddsGstGrossPrices, PriceBasis::Stock, 870, 3, 10, 757, 2043, 306, 2349},
        {"amounts net, prices gross: credit of 8.70", kAddsGstGrossPrices, PriceBasis::Stock, 870, -1, 0, 757, -757, -113, -870},
        {"amounts gross, prices net: 2 x 20.00", kIncludesGstNetPrices, PriceBasis::Stock, 2000, 2, 0, 2300, 4600, 600, 4600},
        {"amounts gross, prices net: 4 x 9.90", kIncludesGstNetPrices, PriceBasis::Stock, 990, 4, 0, 1139, 4556, 594, 4556},
        // No GST: prices stand, lines carry none.
        {"GST off", gstOff, PriceBasis::Stock, 2300, 2, 0, 2300, 4600, 0, 4600},
        // Zero rated: no GST, and a price that holds GST is charged without it.
        {"zero rated, gross price", kIncludesGst.withZeroRating(true), PriceBasis::Stock, 2300, 2, 0, 2000, 4000, 0, 4000},
        {"zero rated, net price", kAddsGstNetPrices.withZeroRating(true), PriceBasis::Stock, 990, 4, 0, 990, 3960, 0, 3960},
        {"zero rated, chain item", kAddsGstNetPrices.withZeroRating(true), PriceBasis::Chain, 1150, 1, 0, 1000, 1000, 0, 1000},
        {"zero rated, typed amount stands", kIncludesGst.withZeroRating(true), PriceBasis::Company, 5000, 2, 0, 5000, 10000, 0, 10000},
        // Other rates.
        {"12.5 %, net 2.675 rounds once", StockPricing(Percent::fromDouble(12.5), true, true), PriceBasis::Stock, 1000, 0.5, 0, 1000, 500, 63, 563},
        {"10 %, gross 1.005 is not a price", StockPricing(Percent::whole(10), false, false), PriceBasis::Stock, 1105, 1, 0, 1105, 1105, 100, 1105},
    };
    for (const Case& c : cases) {
        const StockPricing::Line line = c.pricing.line(m(c.price), c.basis, units(c.units), Percent::fromDouble(c.discount));
        EXPECT_EQ(line.unitPrice, m(c.unitPrice)) << c.name;
        EXPECT_EQ(line.amount, m(c.amount)) << c.name;
        EXPECT_EQ(line.gst, m(c.gst)) << c.name;
        EXPECT_EQ(line.total, m(c.total)) << c.name;
        // The printed unit rate times the quantity, less the discount, gives the line's amount;
        // a price with GST in a company that keeps amounts without it gives its total instead.
        if (c.pricing.exclusive() && c.pricing.taxed() && c.pricing.includesTax(c.basis)) {
            EXPECT_EQ(m(c.price).times(units(c.units), Percent::fromDouble(c.discount)), line.total) << c.name;
        } else {
            EXPECT_EQ(line.unitPrice.times(units(c.units), Percent::fromDouble(c.discount)), line.amount) << c.name;
        }
    }
}

TEST(StockPricingRule, TheCompanysSettingsDecide)
{
    company::CompanySettings company;
    company.gstEnabled = true;
    company.rate = Percent::whole(15);
    company.exclusive = true;
    company.stockPricesExcludeTax = true;
    const StockPricing pricing(company);
    EXPECT_TRUE(pricing.taxed());
    EXPECT_EQ(pricing.line(m(990), PriceBasis::Stock, units(4)).total, m(4554));
    EXPECT_FALSE(StockPricing(company, true).taxed());

    StockItem chain;
    chain.suppCode = QStringLiteral("ferrowick ");
    EXPECT_TRUE(isChainItem(chain));
    chain.suppCode = QStringLiteral("TOLVANE");
    EXPECT_FALSE(isChainItem(chain));
}

TEST(StockPricingRule, ListedPricesGainGstWhateverTheCompanyKeeps)
{
    // A supplier's listed price that a price list adds GST to: 8.70 at 15 % is 10.005, once up.
    for (const StockPricing& pricing : {kAddsGstNetPrices, kIncludesGst, kAddsGstGrossPrices, kIncludesGstNetPrices})
        EXPECT_EQ(pricing.withTax(m(870), PriceBasis::Listed), m(1001));
    EXPECT_EQ(StockPricing().withTax(m(870), PriceBasis::Listed), m(870));
    // Converted from another currency with GST in one rounding: 3.33 x 1.37 x 1.15 = 5.246415,
    // where rounding the conversion first would give 4.56 + 0.68 = 5.24.
    EXPECT_EQ(kIncludesGst.convertedWithTax(m(333), PriceBasis::Listed, 137, 100), m(525));
    EXPECT_EQ(kIncludesGst.convertedWithTax(m(333), PriceBasis::Chain, 137, 100), m(456));
    EXPECT_EQ(kIncludesGst.convertedWithTax(m(-333), PriceBasis::Listed, 137, 100), m(-525));
    // With a conversion of one it is the price with GST, for every amount up to 100.00.
    for (qint64 cents = 1; cents <= 10000; ++cents)
        ASSERT_EQ(kIncludesGst.convertedWithTax(m(cents), PriceBasis::Listed, 1, 1),
                  kIncludesGst.withTax(m(cents), PriceBasis::Listed)) << cents;
}

TEST(StockPricingRule, AStoredUnitPriceGivesThePriceBack)
{
    // A price without GST turned into a unit price with it, and back, is the price again, for
    // every amount up to 100.00 and the usual rates.
    for (const Percent rate : {Percent::whole(15), Percent::fromDouble(12.5), Percent::whole(10)}) {
        const StockPricing pricing(rate, false, true);
        for (qint64 cents = 1; cents <= 10000; ++cents) {
            const Money unit = pricing.unitPrice(m(cents), PriceBasis::Stock);
            ASSERT_EQ(pricing.priceOfUnit(unit, PriceBasis::Stock), m(cents)) << cents << " at " << rate.toDouble();
        }
    }
    EXPECT_EQ(kIncludesGst.priceOfUnit(m(2300), PriceBasis::Stock), m(2300));
    EXPECT_EQ(kAddsGstGrossPrices.priceOfUnit(m(10000), PriceBasis::Stock), m(11500));
    EXPECT_EQ(kAddsGstNetPrices.priceOfUnit(m(870), PriceBasis::Chain), m(1001));
    EXPECT_EQ(kIncludesGst.withZeroRating(true).priceOfUnit(m(2000), PriceBasis::Stock), m(2300));
}

TEST(StockPricingRule, MarkedUpAndTypedLines)
{
    // 2 of an item at 115.00 with GST, marked up 10 %: 220.00 without GST, 253.00 with it.
    const StockPricing::Line net = kAddsGstGrossPrices.markedUpLine(m(11500), PriceBasis::Stock, units(2),
                                                                    Percent::whole(10), {});
    EXPECT_EQ(net.unitPrice, m(11000));
    EXPECT_EQ(net.amount, m(22000));
    EXPECT_EQ(net.gst, m(3300));
    const StockPricing::Line gross = kIncludesGst.markedUpLine(m(11500), PriceBasis::Stock, units(2),
                                                               Percent::whole(10), {});
    EXPECT_EQ(gross.amount, m(25300));
    EXPECT_EQ(gross.gst, m(3300));
    // A shelf price with GST, marked up, in a company that keeps amounts without GST: the
    // customer pays the marked-up shelf price, 8.70 + 10 % = 9.57 (8.32 + 1.25), where marking up
    // the price without GST (7.57) would charge 8.33 + 1.25 = 9.58.
    const StockPricing::Line shelf = kAddsGstGrossPrices.markedUpLine(m(870), PriceBasis::Stock, units(1),
                                                                      Percent::whole(10), {});
    EXPECT_EQ(shelf.total, m(957));
    EXPECT_EQ(shelf.gst, m(125));
    EXPECT_EQ(shelf.amount, m(832));
    // Markup and discount on the unit, rounded once: 9.99 + 10 % - 5 % = 10.44 (10.43955).
    const StockPricing::Line both = kAddsGstNetPrices.markedUpLine(m(999), PriceBasis::Stock, units(3),
                                                                   Percent::whole(10), Percent::whole(5));
    EXPECT_EQ(both.unitPrice, m(1044));
    EXPECT_EQ(both.amount, m(3132));

    // A ledger charge of 100.00, and a total typed over a stock line.
    EXPECT_EQ(kAddsGstNetPrices.amountLine(m(10000)).total, m(11500));
    EXPECT_EQ(kIncludesGst.amountLine(m(11500)).gst, m(1500));
    const StockPricing::Line typed = kAddsGstNetPrices.grossLine(m(4554));
    EXPECT_EQ(typed.amount, m(3960));
    EXPECT_EQ(typed.gst, m(594));
    EXPECT_EQ(kIncludesGst.grossLine(m(4600)).amount, m(4600));
}

TEST(StockPricingRule, VolumeDiscountsAndStockValues)
{
    PriceBreaks breaks;
    breaks.found = true;
    breaks.price1 = m(1000);
    breaks.break1 = 5;
    breaks.price2 = m(900);
    breaks.break2 = 10;
    breaks.price3 = m(850);
    const struct {
        double units;
        qint64 price;
    } cases[] = {{1, 1200}, {4, 1000}, {5, 900}, {10, 850}, {0.5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(breakPrice(breaks, units(c.units), m(1200)), m(c.price)) << c.units;
    // A volume-discount price follows the stock-price rule: 4 at 9.90 without GST is 39.60 + 5.94.
    breaks.price1 = m(990);
    const StockPricing::Line line =
        kAddsGstNetPrices.line(breakPrice(breaks, units(4), m(1200)), PriceBasis::Stock, units(4));
    EXPECT_EQ(line.amount, m(3960));
    EXPECT_EQ(line.gst, m(594));

    // Stock values: a buy price without GST gains it, one with GST loses it; GST off, neither.
    EXPECT_EQ(stockValue(kAddsGstNetPrices, m(1000), units(3)).excludingTax, m(3000));
    EXPECT_EQ(stockValue(kAddsGstNetPrices, m(1000), units(3)).includingTax, m(3450));
    EXPECT_EQ(stockValue(kIncludesGst, m(1150), units(3)).includingTax, m(3450));
    EXPECT_EQ(stockValue(kIncludesGst, m(1150), units(3)).excludingTax, m(3000));
    EXPECT_EQ(stockValue(StockPricing(), m(1150), units(2.5)).includingTax, m(2875));
}

} // namespace
