// The rate in force of a labour entry, the billing mark and a job's ledger totals.
#include <gtest/gtest.h>

#include "jobs/WipLedgers.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

using Status = jobs::LabourCharge::Status;

// Shortens the test tables: quantities are written as plain doubles and become sys::Quantity here.
sys::Quantity units(double n)
{
    return sys::Quantity::fromDouble(n);
}
// Expected amounts go through sys::Money, so the assertions compare Money with Money and not raw
// doubles.
sys::Money money(double amount)
{
    return sys::Money::fromDouble(amount);
}

class RateInForceTest : public JobsTest {
protected:
    // Adds one dated rate row for an employee in a company. EMPCOY is built from both, so BOB in
    // company 1 gets "BOB-1". Overtime rates default to zero and double time is fixed at zero,
    // which is why the tests can expect DT to have no rate.
    void addRates(const QString& emp, int coy, const QDate& start, double cost, double charge,
                  double otCost = 0, double otCharge = 0)
    {
        addRow("EMPRATES", {{"COYCODE", coy}, {"EMPCODE", emp}, {"EMPCOY", emp + "-" + QString::number(coy)},
                            {"STARTDATE", start}, {"NORMAL", "NT"}, {"COSTRATE", cost}, {"CHRATE", charge},
                            {"OT", "OT"}, {"OTCOST", otCost}, {"OTCHARGE", otCharge}, {"DT", "DT"},
                            {"DTCOST", 0.0}, {"DTCHARGE", 0.0}});
    }
};

// The start date is inclusive: 1 July already takes the July row, 30 September still does, and 1
// October switches to the October row. Adding the rows in reverse order shows that the choice
// rests on STARTDATE and not on insertion order.
TEST_F(RateInForceTest, TakesTheRowStartingLatestOnOrBeforeTheDate)
{
    // Added out of date order: October first, then July.
    addRates("BOB", 1, QDate(2026, 10, 1), 20, 40, 30, 60);
    addRates("BOB", 1, QDate(2026, 7, 1), 10, 25, 15, 35);
    // This row starts before the June case below. If the lookup ignored the company, 1 June would
    // find the 99 rates instead of returning BeforeFirstRate.
    addRates("BOB", 2, QDate(2026, 1, 1), 99, 99, 99, 99);  // another company's BOB

    // Cost and charge are totals for the units, not rates. On 15 August the July row applies, so 2
    // NT units give 2 x 10 = 20 cost and 2 x 25 = 50 charge, and 2 OT units give 2 x 15 = 30 and 2
    // x 35 = 70.
    const struct {
        QDate date;
        const char* type;
        double units;
        Status status;
        double cost;
        double charge;
    } cases[] = {
        {QDate(2026, 8, 15), "NT", 2, Status::Accepted, 20, 50},
        {QDate(2026, 7, 1), "NT", 1, Status::Accepted, 10, 25},
        {QDate(2026, 9, 30), "NT", 1, Status::Accepted, 10, 25},
        {QDate(2026, 10, 1), "NT", 3, Status::Accepted, 60, 120},
        {QDate(2027, 3, 1), "OT", 1, Status::Accepted, 30, 60},
        {QDate(2026, 8, 15), "OT", 2, Status::Accepted, 30, 70},
        {QDate(2026, 6, 1), "NT", 1, Status::BeforeFirstRate, 0, 0},
        {QDate(2026, 8, 15), "DT", 1, Status::NoRate, 0, 0},
        {QDate(2026, 8, 15), "NT", -1, Status::NotPositive, -10, -25},
        {QDate(2026, 8, 15), "NT", 0, Status::NotPositive, 0, 0},
    };
    for (const auto& c : cases) {
        const jobs::LabourCharge r = jobs::rateInForce(*connection, 1, "BOB", c.type, c.date, units(c.units),
                                                       jobs::DecidingAmount::Charge);
        const std::string what = c.date.toString(Qt::ISODate).toStdString() + " " + c.type;
        EXPECT_EQ(r.status, c.status) << what;
        // Amounts are checked for refused entries too. With -1 unit the status is NotPositive, yet
        // the result still carries -10 and -25, while BeforeFirstRate and NoRate leave both
        // amounts at zero.
        EXPECT_EQ(r.costAmount, money(c.cost)) << what;
        EXPECT_EQ(r.chargeAmount, money(c.charge)) << what;
    }
}

TEST_F(RateInForceTest, MissingRatesNameTheTimeType)
{
    // The normal cost rate is zero although the charge rate is 30. With cost deciding, that counts
    // as a missing rate and not as a zero amount.
    addRates("ANN", 1, QDate(2026, 1, 1), 0, 30, 0, 0);
    const struct {
        const char* type;
        const char* message;
    } cases[] = {
        {"NT", "Employee does not have a normal time rates entered!"},
        {"OT", "Employee does not have an overtime rates entered!"},
        {"DT", "Employee does not have a double time rates entered."},
    };
    for (const auto& c : cases) {
        const jobs::LabourCharge r = jobs::rateInForce(*connection, 1, "ANN", c.type, QDate(2026, 5, 1),
                                                       units(1), jobs::DecidingAmount::Cost);
        EXPECT_EQ(r.status, Status::NoRate) << c.type;
        // The text is compared in full, so the final full stop of the double time message matters
        // as much as the wording.
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
    }
    // A staff member without any rates is refused the same way.
    const jobs::LabourCharge none = jobs::rateInForce(*connection, 1, "NOBODY", "NT", QDate(2026, 5, 1),
                                                      units(1), jobs::DecidingAmount::Cost);
    EXPECT_EQ(none.status, Status::NoRate);
    EXPECT_EQ(none.message, "Employee does not have a normal time rates entered!");
}

TEST_F(RateInForceTest, TheDecidingAmountDependsOnTheScreen)
{
    // Here 4 units cost 4 x 12 = 48 and charge 4 x 0 = 0. The same entry is therefore NotPositive
    // when the charge decides and Accepted when the cost does.
    addRates("TIM", 1, QDate(2026, 1, 1), 12, 0);  // costed but never charged
    EXPECT_EQ(jobs::rateInForce(*connection, 1, "TIM", "NT", QDate(2026, 2, 1), units(4), jobs::DecidingAmount::Charge).status,
              Status::NotPositive);
    const jobs::LabourCharge r =
        jobs::rateInForce(*connection, 1, "TIM", "NT", QDate(2026, 2, 1), units(4), jobs::DecidingAmount::Cost);
    EXPECT_EQ(r.status, Status::Accepted);
    EXPECT_EQ(r.costAmount, money(48));
}

// Units times a rate a unit, rounded once to the cent halves away from zero on the decimal value:
// a binary product would lose the half cents (3 x 0.335 is 1.00499... as doubles).
TEST(AmountAtRate, RoundsOnceOnTheDecimalProduct)
{
    // Expected values are whole cents, so no double comparison can hide a rounding slip. The last
    // row is 1000.5 x 99.99 = 100039.995, a half cent that rounds up to 100040.00. The 0.125 row
    // needs all three decimals of the units: 0.13 x 10.02 would give 130 cents.
    const struct {
        double units;
        double rate;
        qint64 cents;
    } cases[] = {
        {3, 0.335, 101},        // 1.005
        {2.5, 26.7, 6675},
        {1.5, 8.3333, 1250},    // 12.49995: the rate of 50.00 an hour in six units
        {0.125, 10.02, 125},    // 1.2525
        {-1, 10.005, -1001},    // a credit rounds away from zero too
        {7, 0, 0},
        {1000.5, 99.99, 10004000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jobs::amountAtRate(units(c.units), c.rate).cents(), c.cents) << c.units << " x " << c.rate;

    // Clocked minutes: the units are never rounded before the rate is applied.
    EXPECT_EQ(jobs::amountForMinutes(7, 60, 100).cents(), 1167);  // 0.117 units would give 11.70
    // The arguments are minutes, minutes in a unit and rate a unit: 1 / 15 x 10 = 0.666..., which
    // rounds to 67 cents.
    EXPECT_EQ(jobs::amountForMinutes(1, 15, 10).cents(), 67);
    EXPECT_EQ(jobs::amountForMinutes(45, 15, 20).cents(), 6000);
    // A unit length of zero yields a zero amount instead of a division by zero.
    EXPECT_TRUE(jobs::amountForMinutes(45, 0, 20).isZero());
}

class BillingMarkTest : public JobsTest {
protected:
    // Sets up one job with unbilled rows on both sides of 10 March, the bill-to date used below,
    // plus a labour row already billed and another job's row. Unbilled charges come to 100 + 50 +
    // 70 = 220 labour, 30 + 8 = 38 materials and 45 plant.
    void SetUp() override
    {
        JobsTest::SetUp();
        const QString job = "SMITH-1-1-0";
        addLabour(job, QDate(2026, 3, 1), 100, 40, 0);
        addLabour(job, QDate(2026, 3, 10), 50, 20, 0);
        addLabour(job, QDate(2026, 3, 11), 70, 30, 0);  // one day after the bill-to date
        addLabour(job, QDate(2026, 2, 1), 500, 200, 1);  // billed before
        addLabour("OTHER-1-1-0", QDate(2026, 3, 1), 900, 900, 0);
        // The materials ledger has its own column names for date, charge, cost and billed flag, so
        // marking it must use a different set from labour and plant.
        addRow("MATLEDG", {{"COYCODE", "1"}, {"LNKCLIJOB", job}, {"MATDATE", QDate(2026, 3, 10)},
                           {"MATCHARGE", 30.0}, {"MATCOST", 12.0}, {"MATBILLED", 0}});
        addRow("MATLEDG", {{"COYCODE", "1"}, {"LNKCLIJOB", job}, {"MATDATE", QDate(2026, 4, 1)},
                           {"MATCHARGE", 8.0}, {"MATCOST", 3.0}, {"MATBILLED", 0}});
        addRow("PLTLEDGER", {{"COYCODE", 1}, {"LNKCLIJOB", job}, {"ENTRYDATE", QDate(2026, 3, 5)},
                             {"CHARAMT", 45.0}, {"COSTAMT", 15.0}, {"BILLED", 0}});
    }
    void addLabour(const QString& link, const QDate& date, double charge, double cost, int billed)
    {
        addRow("TSLEDGER", {{"COYCODE", 1}, {"LNKCLIJOB", link}, {"ENTRYDATE", date}, {"CHARAMT", charge},
                            {"COSTAMT", cost}, {"BILLED", billed}, {"TTYPE", "NT"}});
    }
};

// The bill-to date is inclusive: the 10 March rows are billed and the 11 March row is not.
TEST_F(BillingMarkTest, MarksUnbilledRowsUpToTheBillToDate)
{
    const QDate billTo(2026, 3, 10);
    // The sums cover just the rows marked by this call: 100 + 50 = 150 charge and 40 + 20 = 60
    // cost. The 500 billed earlier must stay out, or it would be invoiced twice.
    const jobs::BillingSums labour = jobs::markBilled(*connection, jobs::Ledger::Labour, "SMITH-1-1-0", billTo);
    EXPECT_EQ(labour.rows, 2);
    EXPECT_EQ(labour.charge, money(150));
    EXPECT_EQ(labour.cost, money(60));
    // Two rows marked now plus the February row that was already billed.
    EXPECT_EQ(count("TSLEDGER", "BILLED = 1"), 3);
    EXPECT_EQ(count("TSLEDGER", "BILLED = 0 AND ENTRYDATE = '2026-03-11'"), 1);
    EXPECT_EQ(count("TSLEDGER", "BILLED = 0 AND LNKCLIJOB = 'OTHER-1-1-0'"), 1);

    // Each ledger is marked by its own call, so the labour run above has left this materials row
    // unbilled.
    const jobs::BillingSums materials = jobs::markBilled(*connection, jobs::Ledger::Materials, "SMITH-1-1-0", billTo);
    EXPECT_EQ(materials.rows, 1);
    EXPECT_EQ(materials.charge, money(30));
    EXPECT_EQ(materials.cost, money(12));
    EXPECT_EQ(count("MATLEDG", "MATBILLED = 1"), 1);

    const jobs::BillingSums plant = jobs::markBilled(*connection, jobs::Ledger::Plant, "SMITH-1-1-0", billTo);
    EXPECT_EQ(plant.rows, 1);
    EXPECT_EQ(plant.charge, money(45));

    // A second run finds nothing left to bill.
    const jobs::BillingSums again = jobs::markBilled(*connection, jobs::Ledger::Labour, "SMITH-1-1-0", billTo);
    EXPECT_EQ(again.rows, 0);
    EXPECT_EQ(again.charge, money(0));
}

TEST_F(BillingMarkTest, LedgerTotalsSplitBilledFromUnbilled)
{
    // Totals take no cut-off date, so the rows of 11 March and 1 April count as unbilled here.
    jobs::JobLedgerTotals before = jobs::jobLedgerTotals(*connection, "SMITH-1-1-0");
    EXPECT_EQ(before.labour.billed, money(500));
    EXPECT_EQ(before.labour.unbilled, money(220));
    EXPECT_EQ(before.materials.unbilled, money(38));
    EXPECT_EQ(before.plant.unbilled, money(45));
    // The chargeable total adds the unbilled charges of the three ledgers, 220 + 38 + 45 = 303,
    // and leaves out the 500 already billed.
    EXPECT_EQ(before.chargeable(), money(303));

    // The date lies after all the rows, so nothing of this job stays unbilled.
    for (auto ledger : {jobs::Ledger::Labour, jobs::Ledger::Materials, jobs::Ledger::Plant})
        jobs::markBilled(*connection, ledger, "SMITH-1-1-0", QDate(2030, 1, 1));
    const jobs::JobLedgerTotals after = jobs::jobLedgerTotals(*connection, "SMITH-1-1-0");
    EXPECT_EQ(after.chargeable(), money(0));
    // Marking moves the amount from one side to the other without losing any: 500 + 220 = 720.
    EXPECT_EQ(after.labour.billed, money(720));
    // A job without ledger rows totals zero.
    EXPECT_TRUE(jobs::jobLedgerTotals(*connection, "NOSUCH-1-1-0").chargeable().isZero());
}

} // namespace
} // namespace jobs_tests
