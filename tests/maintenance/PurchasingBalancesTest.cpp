// The payables' and stock orders' kept balances derived again from their rows: a folder whose
// balances agree reports nothing, and each balance moved by something other than its rows is
// reported with whose it is and both figures, so a posting test that drifts one fails.
#include "maintenance/StoredBalances.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace maintenance_tests {
namespace {

class PurchasingBalancesTest : public purchasing_tests::StockOrdersTest {
protected:
    QStringList drifts()
    {
        QStringList found;
        for (const auto& family : {maintenance::supplierChargeDrifts, maintenance::stockOrderDrifts})
            for (const maintenance::BalanceDrift& d : family(*connection))
                found << QStringList{d.balance, d.key, d.stored, d.derived}.join('|');
        return found;
    }
};

TEST_F(PurchasingBalancesTest, EachDriftedBalanceIsNamedWithBothFigures)
{
    // A77 of 80.00 paid 30.00 by a payment line and 10.00 by a cash line; an order of 5 pumps.
    const QString key = addCharge("ACME", "A77");
    purchasing_tests::PayablesTest::addLine(key, "6100", 80.00);
    insert("CBCHQDET", {{"COYCODE", 1}, {"INVSUPCOY", key}, {"INVSUPLINE", "A77-ACME-1"}, {"TOT_AMT", 30.0}});
    insert("CBACTTR", {{"COYCODE", "1"}, {"REASON", "CSH"}, {"SUPPCODE", "ACME"}, {"ACCTCODE", "6100"},
                       {"SRCHCODE", "6100-A77-1"}, {"REF", "A77"}, {"HASBNKACCT", 0}, {"AMOUNT", 10.0}});
    connection->exec("UPDATE CREDITORS SET AMTPAID = 40 WHERE INVSUPCOY = ?", {key});
    const QString order = newOrder();
    StockOrdersTest::addLine(order, "PUMP", 5, 10.00);
    ASSERT_EQ(drifts(), QStringList());

    const struct {
        const char* drift;
        const char* restore;
        QString expected;
    } cases[] = {
        {"UPDATE CREDITORS SET AMTPAID = 80", "UPDATE CREDITORS SET AMTPAID = 40",
         "supplier charge's amount paid|A77-ACME-1|80.00|40.00"},
        {"UPDATE STKORDER SET ORDAMOUNT = 60", "UPDATE STKORDER SET ORDAMOUNT = 50", "stock order's value|42-1|60.00|50.00"},
        {"UPDATE MATERIALS SET ITEMSTOCK = 4 WHERE MATCODE = 'PUMP'",
         "UPDATE MATERIALS SET ITEMSTOCK = 5 WHERE MATCODE = 'PUMP'", "stock on order|PUMP-1|4|5"},
        {"UPDATE MATERIALS SET ITEMSTOCK = 1.5 WHERE MATCODE = 'ROPE'",
         "UPDATE MATERIALS SET ITEMSTOCK = 0 WHERE MATCODE = 'ROPE'", "stock on order|ROPE-1|1.5|0"},
    };
    for (const auto& c : cases) {
        connection->exec(c.drift);
        EXPECT_EQ(drifts(), QStringList{c.expected});
        connection->exec(c.restore);
    }
    EXPECT_EQ(drifts(), QStringList());
}

} // namespace
} // namespace maintenance_tests
