// Invoice line arithmetic of the line editors: the charge and tax boxes in each tax mode (the
// charge of every line as the company keeps its amounts, its caption saying so), zero rating,
// the stored and shown unit price and amount, and the discount limit.
#include <gtest/gtest.h>

#include "invoicing/LinePricing.h"
#include "platform/system/Money.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using stock::PriceBasis;
using sys::Money;

invoicing::LinePricing pricing(bool inclusive, bool pricesExcludeTax = false, bool zeroRated = false,
                               bool gstOn = true)
{
    return invoicing::LinePricing(stock::StockPricing(gstOn ? sys::Percent::whole(15) : sys::Percent(), !inclusive,
                                                      pricesExcludeTax, zeroRated));
}

TEST(LinePricing, ChargeAndTaxOfALine)
{
    struct Case {
        const char* name;
        invoicing::LinePricing p;
        PriceBasis basis;
        double unitPrice, units, discount;
        double charge, tax;
    };
    const Case cases[] = {
        {"inclusive stock, 10 % off", pricing(true), PriceBasis::Stock, 23.00, 2, 10, 41.40, 5.40},
        {"stock prices exclude tax", pricing(true, true), PriceBasis::Stock, 20.00, 2, 0, 46.00, 6.00},
        // A company that adds GST shows every line's charge without it, stock or free.
        {"exclusive stock", pricing(false), PriceBasis::Stock, 23.00, 2, 0, 40.00, 6.00},
        {"exclusive stock at 8.70 on the shelf", pricing(false), PriceBasis::Stock, 8.70, 1, 0, 7.57, 1.13},
        {"exclusive, prices exclude tax", pricing(false, true), PriceBasis::Stock, 9.90, 4, 0, 39.60, 5.94},
        {"exclusive free line", pricing(false), PriceBasis::Company, 50.00, 2, 0, 100.00, 15.00},
        {"inclusive free line", pricing(true), PriceBasis::Company, 57.50, 2, 0, 115.00, 15.00},
        {"free line, stock prices exclude tax", pricing(true, true), PriceBasis::Company, 57.50, 2, 0, 115.00, 15.00},
        {"credit", pricing(true), PriceBasis::Stock, 23.00, -2, 0, -46.00, -6.00},
        {"GST off", pricing(true, false, false, false), PriceBasis::Stock, 23.00, 2, 0, 46.00, 0.00},
        {"100 % off", pricing(true), PriceBasis::Stock, 23.00, 2, 100, 0.00, 0.00},
        {"zero rated", pricing(true, false, true), PriceBasis::Stock, 23.00, 2, 0, 40.00, 0.00},
    };
    for (const Case& c : cases) {
        const auto line = c.p.priced(m(c.unitPrice), sys::Quantity::fromDouble(c.units), sys::Percent::fromDouble(c.discount),
                                     c.basis);
        ASSERT_TRUE(line.has_value()) << c.name;
        const Money charge = c.p.chargeOf(*line);
        EXPECT_EQ(charge, m(c.charge)) << c.name;
        EXPECT_EQ(line->gst, m(c.tax)) << c.name;
        // The tax box follows the charge box whether the charge was priced or typed; a charge
        // typed over a shelf price is a new amount, its GST added to it.
        EXPECT_EQ(c.p.taxOfCharge(charge, line), m(c.tax)) << c.name;
        if (c.p.rules.includesTax(c.basis) == !c.p.rules.exclusive() || !c.p.rules.taxed()) {
            EXPECT_EQ(c.p.taxOfCharge(charge, std::nullopt), m(c.tax)) << c.name;
        }
    }
    EXPECT_FALSE(pricing(true).priced({}, sys::Quantity::whole(2), {}, PriceBasis::Stock).has_value());
    EXPECT_FALSE(pricing(false).priced({}, sys::Quantity::whole(2), {}, PriceBasis::Company).has_value());
}

TEST(LinePricing, StoredAndShownValuesByMode)
{
    struct Case {
        const char* name;
        invoicing::LinePricing p;
        PriceBasis basis;
        double unitBox, chargeBox, taxBox;
        double unitChar, lineAmt;
    };
    const Case cases[] = {
        {"inclusive stock", pricing(true), PriceBasis::Stock, 23.00, 46.00, 6.00, 23.00, 46.00},
        {"inclusive free", pricing(true), PriceBasis::Company, 50.00, 100.00, 13.04, 50.00, 100.00},
        // The unit price is stored as the company keeps its amounts, so that it prints
        // beside the line's total.
        {"inclusive, prices exclude tax", pricing(true, true), PriceBasis::Stock, 20.00, 46.00, 6.00, 23.00, 46.00},
        {"exclusive stock, prices exclude tax", pricing(false, true), PriceBasis::Stock, 20.00, 40.00, 6.00, 20.00, 40.00},
        {"exclusive stock", pricing(false), PriceBasis::Stock, 23.00, 40.00, 6.00, 20.00, 40.00},
        {"exclusive free", pricing(false), PriceBasis::Company, 50.00, 100.00, 15.00, 50.00, 100.00},
        {"exclusive chain item", pricing(false, true), PriceBasis::Chain, 23.00, 40.00, 6.00, 20.00, 40.00},
        // 7.57 is the unit price of 8.70 and of 8.71: the line's total says which it was.
        {"exclusive stock at 8.70 on the shelf", pricing(false), PriceBasis::Stock, 8.70, 15.13, 2.27, 7.57, 15.13},
    };
    for (const Case& c : cases) {
        const auto stored = c.p.stored(m(c.unitBox), m(c.chargeBox), m(c.taxBox), c.basis);
        EXPECT_EQ(stored.unitPrice, m(c.unitChar)) << c.name;
        EXPECT_EQ(stored.amount, m(c.lineAmt)) << c.name;
        EXPECT_EQ(stored.gst, m(c.taxBox)) << c.name;
        const auto shown = c.p.shown(stored.unitPrice, stored.amount, stored.gst, sys::Quantity::whole(2), {}, c.basis);
        EXPECT_EQ(shown.unitPrice, m(c.unitBox)) << c.name;
        EXPECT_EQ(shown.charge, m(c.chargeBox)) << c.name;
    }
}

TEST(LinePricing, TheChargeCaptionSaysWhetherItHoldsGst)
{
    EXPECT_EQ(pricing(false).chargeCaption(), "Charge (excl. tax) : ");
    EXPECT_EQ(pricing(true).chargeCaption(), "Charge (incl. tax) : ");
    EXPECT_EQ(pricing(true, false, false, false).chargeCaption(), "Charge : ");
}

TEST(LinePricing, BasisDiscountLimitAndQuantities)
{
    EXPECT_EQ(invoicing::lineBasis(false, true), PriceBasis::Company);
    EXPECT_EQ(invoicing::lineBasis(true, true), PriceBasis::Chain);
    EXPECT_EQ(invoicing::lineBasis(true, false), PriceBasis::Stock);
    EXPECT_TRUE(invoicing::exceedsDiscountLimit(m(100.00), m(89.99), m(10)));
    EXPECT_FALSE(invoicing::exceedsDiscountLimit(m(100.00), m(90.00), m(10)));
    EXPECT_FALSE(invoicing::exceedsDiscountLimit(m(100.00), m(1.00), {}));
    EXPECT_EQ(invoicing::quantityText(sys::Quantity::whole(1)), "1.00");
    EXPECT_EQ(invoicing::quantityText(sys::Quantity::fromThousandths(125)), "0.125");
}

} // namespace
} // namespace invoicing_tests
