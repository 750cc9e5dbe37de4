// Rounding to cents and the GST of an amount: halves, credits (negative amounts), a rate of 0 and
// the sign of a zero that would print as "-0.00".
#include <gtest/gtest.h>

#include <cmath>

#include "platform/system/Money.h"

namespace {

TEST(MoneyTest, RoundsToCentsHalvesAwayFromZeroAndNeverToMinusZero)
{
    const struct {
        double amount, cents;
    } cases[] = {
        {0, 0}, {0.125, 0.13}, {-0.125, -0.13}, {12.344, 12.34}, {-12.346, -12.35},
        {-0.004, 0}, {0.004, 0}, {-0.005, -0.01}, {1e7 + 0.25, 1e7 + 0.25},
    };
    for (const auto& c : cases) {
        const double rounded = sys::roundCents(c.amount);
        EXPECT_DOUBLE_EQ(rounded, c.cents) << c.amount;
        EXPECT_FALSE(rounded == 0 && std::signbit(rounded)) << c.amount << " rounds to -0.00";
    }
}

TEST(MoneyTest, GstInsideAndOnTopOfAnAmountAtEachRate)
{
    const struct {
        double amount, rate, content, added;
    } cases[] = {
        {115, 15, 15, 17.25},
        {-115, 15, -15, -17.25},  // a credit's GST is a credit
        {112.5, 12.5, 12.5, 14.0625},
        {100, 0, 0, 0},           // no GST
        {-50, 0, 0, 0},
        {0, 15, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(sys::gstContent(c.amount, c.rate), c.content) << c.amount << " at " << c.rate;
        EXPECT_DOUBLE_EQ(sys::addedTax(c.amount, c.rate), c.added) << c.amount << " at " << c.rate;
        const double net = c.amount - sys::gstContent(c.amount, c.rate);
        EXPECT_NEAR(net + sys::addedTax(net, c.rate), c.amount, 1e-9) << "GST taken out and put back on " << c.amount;
    }
    EXPECT_FALSE(std::signbit(sys::gstContent(-50, 0))) << "no GST on a credit prints as 0.00";
}

} // namespace
