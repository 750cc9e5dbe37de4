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

using jobs::ChargedCard;
using jobs::MaterialsEntry;

class QuickEntryPosting : public JobCardTest {
protected:
    ChargedCard card()
    {
        return jobs::findChargedCard(*connection, 1, QStringLiteral("SMITH-3")).card;
    }
    MaterialsEntry materials(const QString& code, double units)
    {
        MaterialsEntry e;
        e.matCode = code;
        e.matDate = QDate(2026, 12, 10);
        e.units = units;
        e.charge = 10 * units;
        e.unitPrice = 11.5;
        e.calcType = QStringLiteral("R");
        e.unitCost = 20;
        return e;
    }
    qint64 lastRow(const QString& table)
    {
        return scalar(QStringLiteral("SELECT MAX(ROW_ID) FROM ") + table).toLongLong();
    }
};

TEST(StockCharge, PricesWithMarkupDiscountAndGst)
{
    struct Case {
        double price, qty, markup, discount;
        bool gst;
        double expected;
    } cases[] = {
        {115.00, 2, 10, 0, true, 220.00},   // 230 + 10 % = 253, less GST content 33
        {100.00, 1, 0.5, 0.5, false, 100.00},  // below 1 % is ignored
        {100.00, 1, 1, 0, false, 101.00},
        {100.00, 2, 0, 10, false, 180.00},
        {100.00, 1, 10, 10, false, 99.00},    // markup first, then discount
    };
    for (const Case& c : cases)
        EXPECT_NEAR(jobs::stockCharge(c.price, c.qty, c.markup, c.discount, c.gst, 15), c.expected, 1e-9)
            << c.price << " x " << c.qty << " markup " << c.markup << " discount " << c.discount;
    EXPECT_NEAR(3 * (23.0 - sys::gstContent(23.0, 15)), 60.00, 1e-9);  // buy price less GST, 3 units
}

TEST_F(QuickEntryPosting, FindsCardByJobNumberOrBarCodeWithinTheCompany)
{
    addCard(QStringLiteral("SMITH"), QStringLiteral("SMITH-9"), QStringLiteral("777"), QStringLiteral("Other company"), 2);
    EXPECT_EQ(jobs::findChargedCard(*connection, 1, QStringLiteral("SMITH-3")).card.cliJobLink, "SMITH-3-1-0");
    const auto byBarCode = jobs::findChargedCard(*connection, 1, QStringLiteral("2000000000018"));
    ASSERT_TRUE(byBarCode.found);
    EXPECT_EQ(byBarCode.card.jobNo, "SMITH-3");
    EXPECT_FALSE(jobs::findChargedCard(*connection, 1, QStringLiteral("777")).found);
    EXPECT_FALSE(jobs::findChargedCard(*connection, 1, QStringLiteral("NOPE")).found);
}

TEST_F(QuickEntryPosting, LabourIsPricedAtTheRateInForceAndRefusedWithoutOne)
{
    jobs::LabourEntry e{.empCode = "BOB", .jobCode = "REP", .timeType = "NT", .entryDate = QDate(2026, 12, 10),
                        .units = sys::Quantity::whole(4), .descr = "Strip motor"};
    auto charge = jobs::postLabourEntry(*connection, card(), e);
    ASSERT_EQ(charge.status, jobs::LabourCharge::Status::Accepted);
    EXPECT_EQ(count("TSLEDGER"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT CHARAMT FROM TSLEDGER").toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT COSTAMT FROM TSLEDGER").toDouble(), 40.0);
    EXPECT_EQ(scalar("SELECT LNKCLIJOB || '|' || EMPCOY || '|' || CLIENTCOY || '|' || LINKCODE || '|' || TTYPE "
                     "FROM TSLEDGER").toString(), "SMITH-3-1-0|BOB-1|SMITH-1|1-0|NT");

    // Editing rewrites the same row.
    e.units = sys::Quantity::whole(2);
    e.timeType = "DT";
    jobs::postLabourEntry(*connection, card(), e, lastRow("TSLEDGER"));
    EXPECT_EQ(count("TSLEDGER"), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT CHARAMT FROM TSLEDGER").toDouble(), 80.0);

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
    EXPECT_EQ(count("TSLEDGER"), 1);
}

TEST_F(QuickEntryPosting, MaterialsMoveStockOnHandAndBackOnDelete)
{
    jobs::postMaterialsEntry(*connection, card(), materials("OIL", 3));
    EXPECT_DOUBLE_EQ(onHand("OIL"), 47);
    EXPECT_DOUBLE_EQ(scalar("SELECT MATCOST FROM MATLEDG").toDouble(), 60);
    EXPECT_EQ(scalar("SELECT COYCODE || '|' || MATCOY || '|' || CLIJOBNO FROM MATLEDG").toString(), "1|OIL-1|SMITH-3");

    const qint64 row = lastRow("MATLEDG");
    jobs::postMaterialsEntry(*connection, card(), materials("OIL", 5), row);  // 3 -> 5 takes 2 more
    EXPECT_DOUBLE_EQ(onHand("OIL"), 45);

    // A changed code gives the old item its stock back and takes it from the new one.
    jobs::postMaterialsEntry(*connection, card(), materials("FILTER", 4), row);
    EXPECT_DOUBLE_EQ(onHand("OIL"), 50);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 36);

    // A quantity or charge that is no number is refused whole: no ledger row, no stock moved.
    for (const double bad : {std::nan(""), HUGE_VAL}) {
        EXPECT_THROW(jobs::postMaterialsEntry(*connection, card(), materials("OIL", bad)), db::Error);
        auto charged = materials("OIL", 1);
        charged.charge = bad;
        EXPECT_THROW(jobs::postMaterialsEntry(*connection, card(), charged, row), db::Error);
    }
    EXPECT_DOUBLE_EQ(onHand("OIL"), 50);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 36);
    EXPECT_EQ(count("MATLEDG"), 1);

    jobs::deleteLedgerEntry(*connection, jobs::Ledger::Materials, row);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 40);
    EXPECT_EQ(count("MATLEDG"), 0);
}

TEST_F(QuickEntryPosting, PackagesMoveTheirComponents)
{
    jobs::postMaterialsEntry(*connection, card(), materials("KIT", 3));
    EXPECT_DOUBLE_EQ(onHand("KIT"), 7);
    EXPECT_DOUBLE_EQ(sold("KIT"), 0);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 34);
    EXPECT_DOUBLE_EQ(sold("FILTER"), 6);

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

    EXPECT_THROW(jobs::postMaterialsEntry(*connection, card(), materials("GONE", 1)), db::Error);
    EXPECT_EQ(count("MATLEDG"), 1);

    const qint64 row = lastRow("MATLEDG");
    connection->exec("DELETE FROM MATERIALS WHERE MATCODE = 'OIL'");
    EXPECT_THROW(jobs::deleteMaterialsEntry(*connection, 1, row), db::Error);
    EXPECT_EQ(count("MATLEDG"), 1);

    connection->exec("UPDATE MATLEDG SET MATBILLED = 1");
    EXPECT_THROW(jobs::postMaterialsEntry(*connection, card(), materials("FILTER", 1), row), db::Error);
    EXPECT_DOUBLE_EQ(onHand("FILTER"), 40);
}

TEST_F(QuickEntryPosting, PlantRowsAndBilledRowsStay)
{
    jobs::PlantEntry e{.pltCode = "CRANE", .jobCode = "REP", .entryDate = QDate(2026, 12, 10), .descr = "Lift out",
                       .units = sys::Quantity::whole(2), .charge = sys::Money::whole(110), .costRate = 30};
    jobs::postPlantEntry(*connection, card(), e);
    EXPECT_EQ(scalar("SELECT PLTCOY || '|' || COSTAMT || '|' || CHARAMT || '|' || BILLED FROM PLTLEDGER").toString(),
              "CRANE-1|60.0|110.0|0");
    connection->exec("UPDATE PLTLEDGER SET BILLED = 1");
    jobs::deleteLedgerEntry(*connection, jobs::Ledger::Plant, lastRow("PLTLEDGER"));
    EXPECT_EQ(count("PLTLEDGER"), 1);
}

} // namespace
} // namespace jobs_tests
