// Ledger postings of quick entry: prices, stock on hand (packages too), one transaction per
// posting.
#include <cmath>

#include <gtest/gtest.h>

#include "jobs/QuickEntryPosting.h"
#include "platform/db/Error.h"
#include "platform/system/Money.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

using jobs::JobCardKey;
using jobs::MaterialsEntry;

// Each test posts through the routines and then reads the tables back with SQL, so what counts is
// the stored row and the stock figures, not just a return value. The stock and rate rows come from
// the base fixture.
class QuickEntryPosting : public JobCardTest {
protected:
    // Looks the card up afresh in company 1 and hands it on without checking found, so every test
    // that posts depends on SMITH-3 being in the fixture.
    JobCardKey card()
    {
        return jobs::findChargedCard(*connection, 1, QStringLiteral("SMITH-3")).card;
    }
    // Builds an entry whose amounts follow from the units: the charge is 10.00 a unit and the cost
    // 20.00 a unit. Three units give a charge of 30.00 and a posted cost of 60.00. Tests change
    // only the code and the quantity.
    MaterialsEntry materials(const QString& code, double units)
    {
        MaterialsEntry e;
        e.matCode = code;
        e.matDate = QDate(2026, 12, 10);
        e.units = sys::Quantity::fromDouble(units);
        e.charge = sys::Money::whole(10).times(e.units);
        e.unitPrice = sys::Money::fromCents(1150);
        e.calcType = QStringLiteral("R");
        e.unitCost = sys::Money::whole(20);
        return e;
    }
    // The highest ROW_ID stands for the newest row, which is enough while a test works on one row.
    // The table name is joined into the SQL text, so pass a plain table name.
    qint64 lastRow(const QString& table)
    {
        return scalar(QStringLiteral("SELECT MAX(ROW_ID) FROM ") + table).toLongLong();
    }
};

TEST(StockCharge, PricesWithMarkupDiscountAndTheCompanysPricingRule)
{
    // After the rate, the first flag says whether amounts leave GST out, the second whether prices
    // do. With net amounts and gross prices, 115.00 is brought down to 115 / 1.15 = 100.00 before
    // anything else.
    const stock::StockPricing amountsNetPricesGross(sys::Percent::whole(15), true, false);
    const stock::StockPricing amountsAndPricesNet(sys::Percent::whole(15), true, true);
    const stock::StockPricing amountsAndPricesGross(sys::Percent::whole(15), false, false);
    const stock::StockPricing noGst;
    // Percentages are applied to the unit price and then multiplied by the quantity: gross
    // throughout, 115.00 + 10 % = 126.50, twice is 253.00. A 10 % markup with a 10 % discount
    // gives 110.00 less 11.00 = 99.00, because the discount is taken from the marked-up price, not
    // from the original 100.00.
    struct Case {
        const stock::StockPricing* pricing;
        double price, qty, markup, discount;
        double expected;
    } cases[] = {
        {&amountsNetPricesGross, 115.00, 2, 10, 0, 220.00},  // 100.00 without GST, + 10 %, twice
        {&amountsAndPricesGross, 115.00, 2, 10, 0, 253.00},  // kept with its GST, as invoices keep it
        {&amountsAndPricesNet, 24.50, 1, 0, 0, 24.50},       // a price without GST stays so
        {&noGst, 100.00, 1, 0.5, 0.5, 100.00},              // below 1 % is ignored
        {&noGst, 100.00, 1, 1, 0, 101.00},
        {&noGst, 100.00, 2, 0, 10, 180.00},
        {&noGst, 100.00, 1, 10, 10, 99.00},                 // markup first, then discount
    };
    // The comparison is between Money values, so it is exact to the cent. The printed inputs
    // identify the failing row, since the loop carries on after a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(jobs::stockCharge(*c.pricing, sys::Money::fromDouble(c.price), stock::PriceBasis::Stock,
                                    sys::Quantity::fromDouble(c.qty), sys::Percent::fromDouble(c.markup),
                                    sys::Percent::fromDouble(c.discount)),
                  sys::Money::fromDouble(c.expected))
            << c.price << " x " << c.qty << " markup " << c.markup << " discount " << c.discount;
    // The buy price without its GST, 3 units.
    EXPECT_EQ(amountsNetPricesGross.withoutTax(sys::Money::whole(23), stock::PriceBasis::Stock).times(sys::Quantity::whole(3)),
              sys::Money::whole(60));
}

TEST_F(QuickEntryPosting, FindsCardByJobNumberOrBarCodeWithinTheCompany)
{
    // This card belongs to company 2, so the search for 777 in company 1 further down has to miss
    // it.
    addCard(QStringLiteral("SMITH"), QStringLiteral("SMITH-9"), QStringLiteral("777"), QStringLiteral("Other company"), 2);
    EXPECT_EQ(jobs::findChargedCard(*connection, 1, QStringLiteral("SMITH-3")).card.cliJobLink, "SMITH-3-1-0");
    const auto byBarCode = jobs::findChargedCard(*connection, 1, QStringLiteral("2000000000018"));
    // Stops the test here if nothing was found, as the card is read next.
    ASSERT_TRUE(byBarCode.found);
    EXPECT_EQ(byBarCode.card.jobNo, "SMITH-3");
    EXPECT_FALSE(jobs::findChargedCard(*connection, 1, QStringLiteral("777")).found);
    // An unknown number is reported through found and does not throw.
    EXPECT_FALSE(jobs::findChargedCard(*connection, 1, QStringLiteral("NOPE")).found);
}

TEST_F(QuickEntryPosting, LabourIsPricedAtTheRateInForceAndRefusedWithoutOne)
{
    jobs::LabourEntry e{.empCode = "BOB", .jobCode = "REP", .timeType = "NT", .entryDate = QDate(2026, 12, 10),
                        .units = sys::Quantity::whole(4), .descr = "Strip motor"};
    // With no row given, the posting adds one. Four NT units give a charge of 80 and a cost of 40,
    // so the rates in force are 20 and 10 a unit.
    auto charge = jobs::postLabourEntry(*connection, card(), e);
    ASSERT_EQ(charge.status, jobs::LabourCharge::Status::Accepted);
    EXPECT_EQ(count("TSLEDGER"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT CHARAMT FROM TSLEDGER").toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT COSTAMT FROM TSLEDGER").toDouble(), 40.0);
    // The link columns are built from parts: employee and client codes carry the company number as
    // a suffix, and LINKCODE holds the last two parts of the card's key, 1-0 out of SMITH-3-1-0.
    EXPECT_EQ(scalar("SELECT LNKCLIJOB || '|' || EMPCOY || '|' || CLIENTCOY || '|' || LINKCODE || '|' || TTYPE "
                     "FROM TSLEDGER").toString(), "SMITH-3-1-0|BOB-1|SMITH-1|1-0|NT");

    // Editing rewrites the same row.
    e.units = sys::Quantity::whole(2);
    e.timeType = "DT";
    // Passing a row id turns the posting into a change of that row. The amount is worked out again
    // for the new type: two DT units at 40 make 80.
    jobs::postLabourEntry(*connection, card(), e, lastRow("TSLEDGER"));
    EXPECT_EQ(count("TSLEDGER"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT CHARAMT FROM TSLEDGER").toDouble(), 80.0);

    // Each case spoils one thing: a time type without a rate, a date before the first rate, and a
    // negative quantity. The status tells the caller which it was.
    struct Refusal {
        QString type;
        QDate date;
        double units;
        jobs::LabourCharge::Status status;
    } refusals[] = {
        {"OT", QDate(2026, 12, 10), 1, jobs::LabourCharge::Status::NoRate},
        {"NT", QDate(2025, 12, 31), 1, jobs::LabourCharge::Status::BeforeFirstRate},
        {"NT", QDate(2026, 12, 10), -1, jobs::LabourCharge::Status::NotPositive},
    };
    for (const Refusal& r : refusals) {
        e.timeType = r.type;
        e.entryDate = r.date;
        e.units = sys::Quantity::fromDouble(r.units);
        EXPECT_EQ(jobs::postLabourEntry(*connection, card(), e).status, r.status) << r.type.toStdString();
    }
    // Still the single row from before, so a refused entry leaves nothing in the ledger.
    EXPECT_EQ(count("TSLEDGER"), 1);
}

TEST_F(QuickEntryPosting, MaterialsMoveStockOnHandAndBackOnDelete)
{
    // OIL starts at 50, so three units leave 47, and the cost is 3 x 20.00 = 60.
    jobs::postMaterialsEntry(*connection, card(), materials("OIL", 3));
    EXPECT_DOUBLE_EQ(onHand("OIL"), 47);
    EXPECT_DOUBLE_EQ(scalar("SELECT MATCOST FROM MATLEDG").toDouble(), 60);
    EXPECT_EQ(scalar("SELECT COYCODE || '|' || MATCOY || '|' || CLIJOBNO FROM MATLEDG").toString(), "1|OIL-1|SMITH-3");

    // The id is kept because the later postings rewrite this same row and the final delete needs
    // it.
    const qint64 row = lastRow("MATLEDG");
    jobs::postMaterialsEntry(*connection, card(), materials("OIL", 5), row);  // 3 -> 5 takes 2 more
    EXPECT_DOUBLE_EQ(onHand("OIL"), 45);

    // A changed code gives the old item its stock back and takes it from the new one.
    jobs::postMaterialsEntry(*connection, card(), materials("FILTER", 4), row);
    // OIL gets back the full 5 units last posted, 45 + 5 = 50, and FILTER gives up 4 of its 40.
    EXPECT_DOUBLE_EQ(onHand("OIL"), 50);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 36);

    // A quantity or charge that is no number cannot reach the posting: typed text is read into
    // whole cents and thousandths, and "nan" or "inf" is no number to the reader.
    EXPECT_FALSE(sys::parseQuantity(QStringLiteral("nan")));
    EXPECT_FALSE(sys::parseMoney(QStringLiteral("inf")));
    EXPECT_DOUBLE_EQ(onHand("OIL"), 50);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 36);
    EXPECT_EQ(count("MATLEDG"), 1);

    // Deleting through the general routine also returns the stock of a materials row: FILTER goes
    // from 36 back to 40.
    jobs::deleteLedgerEntry(*connection, jobs::Ledger::Materials, row);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 40);
    EXPECT_EQ(count("MATLEDG"), 0);
}

TEST_F(QuickEntryPosting, PackagesMoveTheirComponents)
{
    // Three kits lower KIT from 10 to 7 and FILTER from 40 to 34, so each kit holds two filters.
    // The sold figure is kept on the component, 6 filters, while the kit's own stays at 0.
    jobs::postMaterialsEntry(*connection, card(), materials("KIT", 3));
    EXPECT_DOUBLE_EQ(onHand("KIT"), 7);
    EXPECT_DOUBLE_EQ(sold("KIT"), 0);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 34);
    EXPECT_DOUBLE_EQ(sold("FILTER"), 6);

    // The delete has to undo both levels, the package and its components, including the sold
    // count.
    jobs::deleteMaterialsEntry(*connection, 1, lastRow("MATLEDG"));
    EXPECT_DOUBLE_EQ(onHand("KIT"), 10);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 40);
    EXPECT_DOUBLE_EQ(sold("FILTER"), 0);
}

TEST_F(QuickEntryPosting, StockAndLedgerRowChangeTogetherOrNotAtAll)
{
    // Found by bar code when the stock code does not match.
    jobs::postMaterialsEntry(*connection, card(), materials("BOIL", 1));
    EXPECT_DOUBLE_EQ(onHand("OIL"), 49);

    // No stock item answers to this code, so the posting throws and the ledger keeps just the BOIL
    // row.
    EXPECT_THROW(jobs::postMaterialsEntry(*connection, card(), materials("GONE", 1)), db::Error);
    EXPECT_EQ(count("MATLEDG"), 1);

    const qint64 row = lastRow("MATLEDG");
    // With the item gone there is nowhere to return the stock, so the delete must fail as a whole
    // and leave the ledger row standing.
    connection->exec("DELETE FROM MATERIALS WHERE MATCODE = 'OIL'");
    EXPECT_THROW(jobs::deleteMaterialsEntry(*connection, 1, row), db::Error);
    EXPECT_EQ(count("MATLEDG"), 1);

    connection->exec("UPDATE MATLEDG SET MATBILLED = 1");
    EXPECT_THROW(jobs::postMaterialsEntry(*connection, card(), materials("FILTER", 1), row), db::Error);
    // The posting failed, so no filter may have been taken.
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 40);
}

TEST_F(QuickEntryPosting, PlantRowsAndBilledRowsStay)
{
    // The charge is stored as handed in, while the cost is worked out from the rate: 2 units x 30
    // = 60.
    jobs::PlantEntry e{.pltCode = "CRANE", .jobCode = "REP", .entryDate = QDate(2026, 12, 10), .descr = "Lift out",
                       .units = sys::Quantity::whole(2), .charge = sys::Money::whole(110), .costRate = 30};
    jobs::postPlantEntry(*connection, card(), e);
    EXPECT_EQ(scalar("SELECT PLTCOY || '|' || COSTAMT || '|' || CHARAMT || '|' || BILLED FROM PLTLEDGER").toString(),
              "CRANE-1|60.0|110.0|0");
    connection->exec("UPDATE PLTLEDGER SET BILLED = 1");
    // Unlike the refused materials change, deleting a billed plant row raises no error here; the
    // row simply stays.
    jobs::deleteLedgerEntry(*connection, jobs::Ledger::Plant, lastRow("PLTLEDGER"));
    EXPECT_EQ(count("PLTLEDGER"), 1);
}

} // namespace
} // namespace jobs_tests
