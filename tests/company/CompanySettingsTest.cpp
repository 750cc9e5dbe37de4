// The company's control row read once: GST only when it is on, the basis, amounts with or without
// GST, stock prices with or without GST, and a company without a row.
#include <gtest/gtest.h>

#include "company/CompanySettings.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace company_test {
namespace {

class CompanySettingsTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        makeFolder();
        testing_support::Rows(*connection, 1).company().name(QStringLiteral("Harbour Marine")).add();
    }
};

TEST_F(CompanySettingsTest, TheRateIsTheCompanysOnlyWhileGstIsOn)
{
    const struct {
        int gstEnabled;
        double percent;
        int exclusive;
        qint64 rate;        // ten-thousandths of a percent
        qint64 gstOf11500;  // cents of the GST the company charges on 115.00
    } cases[] = {
        {1, 15, 0, 150000, 1500},   // inside an amount that includes GST
        {1, 15, 1, 150000, 1725},   // on top of an amount without it
        {1, 12.5, 0, 125000, 1278},
        {0, 15, 0, 0, 0},           // a rate left behind with GST off
        {0, 15, 1, 0, 0},
    };
    for (const auto& c : cases) {
        connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', GSTENABLED = ?, GSTPERCENT = ?, GSTEXCL = ?, "
                         "GSTTYPE = 'i', USETABLE1 = 1, NOMINUTES = 15, PAYDUEDAY = 20 WHERE COYCODE = 1",
                         {c.gstEnabled, c.percent, c.exclusive});
        const auto s = company::companySettings(*connection, 1);
        SCOPED_TRACE(testing::Message() << c.gstEnabled << " " << c.percent << " " << c.exclusive);
        EXPECT_TRUE(s.found);
        EXPECT_EQ(s.name, "Harbour Marine");
        EXPECT_EQ(s.rate.tenThousandths(), c.rate);
        EXPECT_EQ(s.gstOf(sys::Money::fromCents(11500)).cents(), c.gstOf11500);
        EXPECT_EQ(s.inclusive(), c.exclusive == 0);
        EXPECT_EQ(s.gstBasis, "I");
        EXPECT_FALSE(s.paymentsBasis());
        EXPECT_TRUE(s.stockPricesExcludeTax);
        EXPECT_EQ(s.minutesPerChargeUnit, 15);
        EXPECT_EQ(s.payDueDay, 20);
    }
    const auto none = company::companySettings(*connection, 9);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.rate.isZero());
}

TEST_F(CompanySettingsTest, TheRestOfTheRowThatScreensAsk)
{
    connection->exec("UPDATE CBCNTRL SET BUSCODE = 'HM', COYDESC = 'Outboards', PHONENO = '09 555 0100', "
                     "SIGNAME = 'Pat Harbour', BUDGETON = 1, ITEMTYPE = 'MAR', USETABLE2 = 1 WHERE COYCODE = 1");
    const auto s = company::companySettings(*connection, 1);
    EXPECT_EQ(s.busCode, "HM");
    EXPECT_EQ(s.description, "Outboards");
    EXPECT_EQ(s.phone, "09 555 0100");
    EXPECT_EQ(s.signatureName, "Pat Harbour");
    EXPECT_TRUE(s.budgetsOn);
    EXPECT_EQ(s.itemType, "MAR");
    EXPECT_TRUE(s.autoCustomerCodes);

    connection->exec("UPDATE CBCNTRL SET BUDGETON = 0, USETABLE2 = 0 WHERE COYCODE = 1");
    const auto off = company::companySettings(*connection, 1);
    EXPECT_FALSE(off.budgetsOn);
    EXPECT_FALSE(off.autoCustomerCodes);
}

// Charge units of staff time: the units in an hour and in a worked time, for units that divide
// the hour and one that does not; none without a charge unit (no division by zero).
TEST(ChargeUnits, InAnHourAndInAWorkedTime)
{
    struct Case {
        qint64 minutes;
        int perUnit;
        double units;
    };
    for (const Case& c : {Case{60, 15, 4.0}, Case{60, 6, 10.0}, Case{60, 7, 60.0 / 7}, Case{90, 15, 6.0},
                          Case{1, 15, 1.0 / 15}, Case{60, 0, 0.0}, Case{600, 0, 0.0}}) {
        SCOPED_TRACE(QString("%1 min, %2 min a unit").arg(c.minutes).arg(c.perUnit).toStdString());
        EXPECT_DOUBLE_EQ(company::chargeUnits(c.minutes, c.perUnit), c.units);
    }
}

} // namespace
} // namespace company_test
