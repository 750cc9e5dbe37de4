// Invoice line arithmetic: charges and tax in each tax mode, zero rating, the stored and shown
// unit price and amount, the chain charge and the discount limit.
#include <gtest/gtest.h>

#include "invoicing/LinePricing.h"
#include "platform/system/Money.h"

namespace invoicing_tests {
namespace {

invoicing::LinePricing pricing(bool inclusive, bool addTax = false, bool zeroRated = false, bool gstOn = true)
{
    invoicing::LinePricing p;
    p.tax = {gstOn, inclusive, gstOn ? 15.0 : 0.0, addTax, false};
    p.zeroRated = zeroRated;
    return p;
}

TEST(LinePricing, ChargeAndTaxOfALine)
{
    struct Case {
        const char* name;
        invoicing::LinePricing p;
        bool stock;
        double unitPrice, units, discount;
        double charge, tax;
    };
    const Case cases[] = {
        {"inclusive stock, 10 % off", pricing(true), true, 23.00, 2, 10, 41.40, 5.40},
        {"stock prices exclude tax", pricing(true, true), true, 20.00, 2, 0, 46.00, 6.00},
        {"exclusive stock", pricing(false), true, 23.00, 2, 0, 46.00, 6.00},
        {"exclusive free line", pricing(false), false, 50.00, 2, 0, 100.00, 15.00},
        {"inclusive free line", pricing(true), false, 57.50, 2, 0, 115.00, 15.00},
        {"credit", pricing(true), true, 23.00, -2, 0, -46.00, -6.00},
        {"GST off", pricing(true, false, false, false), true, 23.00, 2, 0, 46.00, 0.00},
        {"100 % off", pricing(true), true, 23.00, 2, 100, 0.00, 0.00},
    };
    for (const Case& c : cases) {
        const auto charge = c.p.plainCharge(c.unitPrice, c.units, c.discount, c.stock);
        ASSERT_TRUE(charge.has_value()) << c.name;
        EXPECT_NEAR(*charge, c.charge, 1e-9) << c.name;
        EXPECT_NEAR(c.p.lineTax(sys::roundCents(*charge), c.stock).value_or(-1), c.tax, 0.005) << c.name;
    }
}

TEST(LinePricing, ZeroRatingAndMissingPrices)
{
    const auto zero = pricing(true, false, true);
    EXPECT_FALSE(zero.lineTax(46.00, true).has_value());  // the tax box keeps its "0.00"
    EXPECT_NEAR(*zero.plainCharge(23.00, 2, 0, true), 46.00, 1e-9);
    EXPECT_FALSE(pricing(true).plainCharge(0, 2, 0, true).has_value());
    EXPECT_FALSE(pricing(false).plainCharge(0, 2, 0, false).has_value());
}

TEST(LinePricing, StoredAndShownValuesByMode)
{
    struct Case {
        const char* name;
        invoicing::LinePricing p;
        bool stock;
        double unitBox, chargeBox, taxBox;
        double unitChar, lineAmt;
    };
    const Case cases[] = {
        {"inclusive stock", pricing(true), true, 23.00, 46.00, 6.00, 23.00, 46.00},
        {"inclusive free", pricing(true), false, 50.00, 100.00, 13.04, 50.00, 100.00},
        {"exclusive stock, prices exclude tax", pricing(false, true), true, 20.00, 46.00, 6.00, 20.00, 40.00},
        {"exclusive stock", pricing(false), true, 23.00, 46.00, 6.00, 20.00, 40.00},
        {"exclusive free", pricing(false), false, 50.00, 100.00, 15.00, 50.00, 100.00},
    };
    for (const Case& c : cases) {
        const auto stored = c.p.stored(c.unitBox, c.chargeBox, c.taxBox, c.stock);
        EXPECT_NEAR(stored.unitPrice, c.unitChar, 1e-9) << c.name;
        EXPECT_NEAR(stored.amount, c.lineAmt, 1e-9) << c.name;
        const auto shown = c.p.shown(stored.unitPrice, stored.amount, c.taxBox, c.stock);
        EXPECT_NEAR(shown.unitPrice, c.unitBox, 1e-9) << c.name;
        EXPECT_NEAR(shown.charge, c.chargeBox, 1e-9) << c.name;
    }
}

TEST(LinePricing, ChainChargeAndDiscountLimit)
{
    EXPECT_NEAR(invoicing::chainCharge(5, 9.00, 0), 45.00, 1e-9);
    EXPECT_NEAR(invoicing::chainCharge(5, 9.00, 1), 44.55, 1e-9);
    EXPECT_TRUE(invoicing::exceedsDiscountLimit(100.00, 89.99, 10));
    EXPECT_FALSE(invoicing::exceedsDiscountLimit(100.00, 90.00, 10));
    EXPECT_FALSE(invoicing::exceedsDiscountLimit(100.00, 1.00, 0));
}

} // namespace
} // namespace invoicing_tests
