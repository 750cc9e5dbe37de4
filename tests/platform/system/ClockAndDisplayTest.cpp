// The injectable clock (a fixed day for tests, the machine's otherwise) and the display of
// money and dates.
#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/system/Display.h"

namespace {

// A FixedClock governs sys::today(), sys::timeOfDay() and sys::now() for as long as it lives, so
// the block scopes here decide which clock is read.
TEST(ClockTest, AFixedClockStandsStillAdvancesOnRequestAndGivesTheMachineBack)
{
    {
        sys::FixedClock outer(QDate(2024, 2, 28), QTime(23, 59, 30));
        EXPECT_EQ(sys::today(), QDate(2024, 2, 28));
        // 60 seconds after 23:59:30 is 00:00:30 on the next day, which is the 29th because 2024 is
        // a leap year.
        outer.advance(60);  // past midnight into the leap day
        EXPECT_EQ(sys::today(), QDate(2024, 2, 29));
        EXPECT_EQ(sys::timeOfDay(), QTime(0, 0, 30));
        {
            sys::FixedClock inner(QDateTime(QDate(2023, 12, 31), QTime(12, 0)));
            EXPECT_EQ(sys::today(), QDate(2023, 12, 31));
        }
        // The end of the inner clock brings back the outer one with its advance kept: the 29th,
        // not the 28th it started on.
        EXPECT_EQ(sys::today(), QDate(2024, 2, 29));
    }
    const QDateTime machine = QDateTime::currentDateTime();
    EXPECT_LE(std::abs(sys::now().secsTo(machine)), 5);
}

TEST(DisplayTest, MoneyHasTwoDecimalsNoGroupingAndReadsBack)
{
    // Taken from sys so that the expected texts hold whichever separator is in use.
    const QString point = QString(sys::decimalPoint());
    struct Case {
        double amount;
        QString text;
    };
    // -0.001 rounds to zero and must lose its minus sign; -12.345 rounds away from zero to -12.35.
    const QList<Case> cases = {
        {0, "0" + point + "00"},
        {1234.5, "1234" + point + "50"},
        {-0.001, "0" + point + "00"},
        {-12.345, "-12" + point + "35"},
        {1e6, "1000000" + point + "00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::moneyText(c.amount), c.text) << c.amount;
        bool ok = false;
        // Rounding to two decimals can move an amount by 0.005, as from -12.345 to -12.35, so the
        // tolerance lies just above that.
        EXPECT_NEAR(sys::readNumber(c.text, &ok), c.amount, 0.006);
        EXPECT_TRUE(ok);
    }
    // Text that is no number, or no finite one, is refused.
    for (const char* text : {"12a", "nan", "NaN", "inf", "-Infinity", "1e400"}) {
        // Starts as the opposite of the expected result, so a call that leaves it untouched fails.
        bool ok = true;
        EXPECT_EQ(sys::readNumber(QString::fromLatin1(text), &ok), 0) << text;
        EXPECT_FALSE(ok) << text;
    }
}

TEST(DisplayTest, ShortDatesAlwaysCarryTheWholeYear)
{
    EXPECT_TRUE(sys::shortDateFormat().contains(QStringLiteral("yyyy")));
    EXPECT_TRUE(sys::shortDateText(QDate(2024, 2, 29)).contains(QStringLiteral("2024")));
    EXPECT_EQ(sys::shortDateText(QDate()), QString());
}

} // namespace
