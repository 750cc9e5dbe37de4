// Exact money: half cents, GST inside and on top at every rate, products rounded once, splits
// that add up, typed text in a point and a comma locale, and the double forms older callers use.
#include <gtest/gtest.h>

#include <cmath>

#include <QLocale>
#include <QVariant>

#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "support/LocaleScope.h"

namespace {

using sys::Money;
using sys::Percent;
using sys::Quantity;

// Checks money arithmetic by comparing whole cents, thousandths of a quantity and ten-thousandths
// of a percent, so that the expected values carry no floating error of their own. Short helpers
// turn literals into amounts, rates and quantities. Tables cover halves, signs, zero rates and
// refused text, and one long loop compares the percentage methods with a separate integer
// rounding. The locale tests put a locale in force first, since the same parse and print calls
// give different results under a point and a comma.
Money cents(qint64 c) { return Money::fromCents(c); }
Percent rate(double r) { return Percent::fromDouble(r); }
Quantity qty(double q) { return Quantity::fromDouble(q); }

using testing_support::LocaleScope;

// n / d rounded halves away from zero, written out apart from the money type.
qint64 exactRound(qint64 n, qint64 d)
{
    // Division truncates towards zero and the remainder takes the sign of n, so the test below
    // uses its absolute value and the extra step follows the sign of n; d must be positive. For n
    // = -10050 and d = 100, q is -100 and r is -50, and the result is -101.
    const qint64 q = n / d;
    const qint64 r = n % d;
    if (2 * std::llabs(r) >= d)
        return q + (n < 0 ? -1 : 1);
    return q;
}

TEST(MoneyTest, DoublesAreReadByTheirDecimalValue)
{
    const struct {
        double value;
        qint64 cents;
    } cases[] = {
        {0, 0}, {0.005, 1}, {-0.005, -1}, {1.005, 101}, {2.675, 268}, {-2.675, -268}, {0.125, 13},
        {12.344, 1234}, {-12.346, -1235}, {-0.004, 0}, {0.1 + 0.2, 30}, {8.8695652173913, 887},
        {1e7 + 0.25, 1000000025}, {6.70 * 0.15, 101}, {NAN, 0}, {INFINITY, 0},
    };
    // 1.005 is stored slightly below its decimal value, so a plain multiplication by 100 and
    // rounding gives 100; the table expects 101, as for the decimal as written. A NaN or an
    // infinity is expected to read as zero cents.
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).cents(), c.cents) << c.value;
    EXPECT_EQ(Quantity::fromDouble(2.0005).thousandths(), 2001);
    EXPECT_EQ(Percent::fromDouble(12.5).tenThousandths(), 125000);
}

TEST(MoneyTest, ProductsAreRoundedOnceHalvesAwayFromZero)
{
    // GST on 6.70 at 15 % is 1.005 and comes to 1.01.
    EXPECT_EQ(cents(670).addedTax(rate(15)), cents(101));
    EXPECT_EQ(cents(670).withTax(rate(15)), cents(771));
    EXPECT_EQ(cents(-670).addedTax(rate(15)), cents(-101));
    EXPECT_EQ(cents(11500).gstContent(rate(15)), cents(1500));
    EXPECT_EQ(cents(-11500).gstContent(rate(15)), cents(-1500));
    EXPECT_EQ(cents(11250).gstContent(rate(12.5)), cents(1250));
    EXPECT_EQ(cents(10000).gstContent(Percent()), Money());
    // The tax inside 10000 cents is 10000 x 15 / 115 = 1304.35, which leaves 8695.65 and rounds to
    // 8696.
    EXPECT_EQ(cents(10000).withoutTax(rate(15)), cents(8696));
    // 4 x 9.90 with 15 % on top: 39.60 + 5.94.
    EXPECT_EQ(cents(990).times(qty(4)), cents(3960));
    EXPECT_EQ(cents(3960).addedTax(rate(15)), cents(594));
    // 3 x 9.90 less 10 %: 26.73; 1 x 0.05 less 50 % is 0.025 and comes to 0.03 in one rounding,
    // where 0.05 - 0.03 (two roundings) would give 0.02.
    EXPECT_EQ(cents(990).times(qty(3), rate(10)), cents(2673));
    EXPECT_EQ(cents(5).times(qty(1), rate(50)), cents(3));
    EXPECT_EQ(cents(5).discounted(rate(50)), cents(3));
    EXPECT_EQ(cents(5).percent(rate(50)), cents(3));
    // 2.5 hours at 45.50; a unit price from a total.
    EXPECT_EQ(cents(4550).times(qty(2.5)), cents(11375));
    EXPECT_EQ(cents(10000).per(qty(3)), cents(3333));
    // A zero quantity has no unit price; the call is expected to return zero rather than fail on
    // the division.
    EXPECT_EQ(cents(10000).per(Quantity()), Money());
    EXPECT_EQ(cents(1001).scaled(1, 2), cents(501));
    EXPECT_EQ(cents(-1001).scaled(1, 2), cents(-501));
}

TEST(MoneyTest, EveryAmountAtEveryRateGivesTheExactDecimalCent)
{
    // Rates in percent as a fraction num/den: 15, 12.5 and 10.
    const struct {
        double percent;
        qint64 num, den;
    } rates[] = {{15, 15, 100}, {12.5, 125, 1000}, {10, 10, 100}};
    for (const auto& r : rates) {
        const Percent p = rate(r.percent);
        int wrong = 0;
        // The count of wrong cents ends the loop early, so a broken rule reports a handful of
        // failures per rate and not nearly a million.
        for (qint64 c = 1; c <= 999999 && wrong < 5; ++c) {
            const qint64 added = exactRound(c * r.num, r.den);
            // Tax inside an amount is num parts of den + num: at 15 % that is c x 15 / 115.
            const qint64 inside = exactRound(c * r.num, r.den + r.num);
            const qint64 tenOff = exactRound(c * 90, 100);
            if (cents(c).addedTax(p).cents() != added || cents(c).gstContent(p).cents() != inside
                || cents(c).discounted(rate(10)).cents() != tenOff) {
                ++wrong;
                ADD_FAILURE() << c << " cents at " << r.percent << " %";
            }
            // A product worked out in doubles (a stored value, a chart's figure) reads as the same
            // cent for the same decimal value.
            const double addedAsDouble = double(c) * r.num / r.den / 100.0;
            // An exact half is left out of the double check: 670 cents at 15 % gives 10050, whose
            // remainder 50 doubled equals 100. Such cents are compared through the integer path
            // above alone.
            if (Money::fromDouble(addedAsDouble).cents() != added && std::fmod(double(c * r.num), double(r.den)) * 2 != r.den) {
                ++wrong;
                ADD_FAILURE() << "double " << c << " cents at " << r.percent << " %";
            }
        }
    }
}

// The parts follow the weights and must still sum to the amount, so a cent left by rounding has to
// land somewhere. 100 over three equal weights is 33.33 each, and the first part takes the spare
// cent. A zero weight beside others gets nothing, as in 2, 0, 1, but weights that are all zero
// split the amount evenly.
TEST(MoneyTest, SplitsAddUpExactly)
{
    const struct {
        qint64 amount;
        std::vector<qint64> weights;
        std::vector<qint64> parts;
    } cases[] = {
        {100, {1, 1, 1}, {34, 33, 33}},
        {-100, {1, 1, 1}, {-34, -33, -33}},
        {1000, {3, 7}, {300, 700}},
        {1, {1, 1}, {1, 0}},
        {999, {0, 0, 0}, {333, 333, 333}},
        {500, {2, 0, 1}, {333, 0, 167}},
    };
    for (const auto& c : cases) {
        const auto parts = cents(c.amount).allocate(c.weights);
        std::vector<qint64> got;
        for (Money m : parts)
            got.push_back(m.cents());
        EXPECT_EQ(got, c.parts) << c.amount;
        EXPECT_EQ(sys::sum(parts), cents(c.amount));
    }
}

TEST(MoneyTest, TypedTextIsReadExactlyInAPointAndACommaLocale)
{
    const struct {
        const char* text;
        std::optional<qint64> point;  // cents on a workstation with a decimal point
        std::optional<qint64> comma;  // ... with a decimal comma
    } cases[] = {
        {"4.95", 495, 495},     {"4,95", std::nullopt, 495}, {"", 0, 0},       {"  12 ", 1200, 1200},
        {"-0.005", -1, -1},     {"1.005", 101, 101},         {"2.675", 268, 268}, {".5", 50, 50},
        {"1,500.00", std::nullopt, std::nullopt},            {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},                 {"1e400", std::nullopt, std::nullopt},
        {"12.5.0", std::nullopt, std::nullopt},              {"-", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
    };
    for (const bool withComma : {false, true}) {
        LocaleScope locale(withComma ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::NewZealand));
        for (const auto& c : cases) {
            const auto want = withComma ? c.comma : c.point;
            const auto got = sys::parseMoney(QString::fromLatin1(c.text));
            // Both must agree on having a value before got is dereferenced below, so a mismatch
            // leaves the test here.
            ASSERT_EQ(got.has_value(), want.has_value()) << c.text << (withComma ? " (comma)" : " (point)");
            if (want) {
                EXPECT_EQ(got->cents(), *want) << c.text;
            }
            // The reader of other numbers takes the same shapes (and numbers beyond an amount's range).
            bool ok = false;
            const double read = sys::readNumber(QString::fromLatin1(c.text), &ok);
            // The length check leaves out the text of twenty nines, which is too large for an
            // amount but still a number to readNumber.
            if (QString::fromLatin1(c.text).size() < 20) {
                // Blank text counts as taken whatever ok says, to match parseMoney, which reads it
                // as zero.
                EXPECT_EQ(ok || QString::fromLatin1(c.text).trimmed().isEmpty(), want.has_value()) << "readNumber " << c.text;
            }
            if (ok && want) {
                EXPECT_EQ(Money::fromDouble(read).cents(), *want) << "readNumber " << c.text;
            }
        }
        EXPECT_EQ(sys::parseQuantity(withComma ? "2,5" : "2.5")->thousandths(), 2500);
        EXPECT_EQ(sys::parsePercent(withComma ? "12,5" : "12.5")->tenThousandths(), 125000);
    }
}

TEST(MoneyTest, ScreensAndFilesShowTheSameDigitsAndNeverMinusZero)
{
    {
        LocaleScope locale(QLocale(QLocale::English, QLocale::NewZealand));
        EXPECT_EQ(cents(123450).text(), "1234.50");
        EXPECT_EQ(cents(-5).text(), "-0.05");
        EXPECT_EQ(Money::fromDouble(-0.004).text(), "0.00");
        EXPECT_EQ(sys::moneyText(1.005), "1.01");
        EXPECT_EQ(sys::moneyText(2.675), "2.68");
        EXPECT_EQ(sys::numberText(-0.0001, 2), "0.00");
        EXPECT_EQ(qty(2.5).text(), "2.5");
        EXPECT_EQ(qty(3).text(2), "3.00");
        EXPECT_EQ(rate(12.5).text(), "12.5");
        EXPECT_EQ(QVariant::fromValue(cents(1999)).toDouble(), 19.99);
        EXPECT_EQ(QVariant::fromValue(cents(1999)).toString(), "19.99");
    }
    LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(cents(123450).text(), "1234,50");
    EXPECT_EQ(cents(123450).plainText(), "1234.50");
    EXPECT_EQ(sys::moneyText(1.005), "1,01");
    // Printing and parsing under the same locale must give the amount back, sign included.
    EXPECT_EQ(*sys::parseMoney(cents(-123450).text()), cents(-123450));
}

TEST(MoneyTest, CreditsKeepTheSignOfTheirTax)
{
    EXPECT_EQ(cents(-11500).gstContent(rate(15)), cents(-1500));
    EXPECT_EQ(cents(-11250).addedTax(rate(12.5)), cents(-1406));  // -14.0625
    EXPECT_TRUE(cents(-5000).gstContent(rate(0)).isZero());
    // -0.0 compares equal to 0.0, so the sign bit is tested to catch a negative zero.
    EXPECT_FALSE(std::signbit(cents(-5000).gstContent(rate(0)).toDouble()));
    EXPECT_FALSE(std::signbit(Money::fromDouble(-0.004).toDouble()));
}

} // namespace
