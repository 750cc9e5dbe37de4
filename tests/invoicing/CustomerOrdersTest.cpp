// Customer orders: numbers from the stock-order counter, the order value kept by its lines,
// goods provided coming into stock, new items made from unknown codes, and the order turned
// into one invoice by the company's tax settings, its goods leaving stock exactly once.
#include <gtest/gtest.h>

#include "invoicing/CustomerOrders.h"
#include "support/Balances.h"
#include "layouts/ClientOrder.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::OrderLineEntry;

class CustomerOrdersTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        addRow("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "MAIN"}, {"STKKEYCOY", "MAIN-1"}, {"LASTSTKORD", 120}});
        addItem("PUMP", 57.50, 5, {{"MATBUY", 30.0}, {"SUPPCODE", "ACME"}});
    }
    // Whatever a test posted, every kept balance still equals what its rows give.
    void TearDown() override { testing_support::expectStoredBalancesAgree(*connection); }

    QString newOrder()
    {
        const QString order = invoicing::takeCustomerOrderNumber(*connection, 1);
        invoicing::OrderHeader h;
        h.cliCode = "SMI01";
        h.description = "Bilge pumps";
        h.orderDate = QDate(2024, 2, 29);
        h.dueDate = QDate(2024, 3, 30);
        invoicing::saveCustomerOrder(*connection, 1, order, h, true);
        return order;
    }

    static OrderLineEntry orderLine(const QString& code, double ordered, double price, double providedNow = 0,
                                    double totalProvided = 0)
    {
        OrderLineEntry l;
        l.stockNo = code;
        l.description = code + " ordered";
        l.ordered = sys::Quantity::fromDouble(ordered);
        l.unitPrice = sys::Money::fromDouble(price);
        l.total = l.unitPrice.times(l.ordered);
        l.providedNow = sys::Quantity::fromDouble(providedNow);
        l.totalProvided = sys::Quantity::fromDouble(totalProvided);
        return l;
    }

    double orderValue(const QString& order)
    {
        return number("SELECT ORDAMOUNT FROM STKORDER WHERE ORDERNO = ?", {order});
    }
    double onOrder(const QString& code) { return number("SELECT ITEMSTOCK FROM MATERIALS WHERE MATCODE = ?", {code}); }
    double lastStockOrder() { return number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"); }
    double lastInv() { return number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"); }

    invoicing::OrderInvoiceEntry invoiceEntry(const QString& order, bool exempt = false)
    {
        return {"SMI01", order, QDate(2024, 3, 1), QDate(2024, 3, 31), "Invoice for order number : " + order, "PO-5",
                exempt};
    }
};

TEST_F(CustomerOrdersTest, NumbersValueAndStockOfTheLines)
{
    const QString order = newOrder();
    EXPECT_EQ(order, "121");
    EXPECT_EQ(lastStockOrder(), 121);
    // A number taken by "Add F2" stays used when the add is cancelled.
    EXPECT_EQ(invoicing::takeCustomerOrderNumber(*connection, 1), "122");
    EXPECT_EQ(scalar("SELECT SUPPCODE FROM STKORDER WHERE ORDERNO = '121'").toString(), "");
    EXPECT_EQ(scalar("SELECT ORDCOYNO FROM STKORDER WHERE ORDERNO = '121'").toString(), "121-1");

    // 3 ordered at 12.50, then 2: the value and the stock on order follow the line.
    const qint64 line = invoicing::saveOrderLine(*connection, 1, order, 0, orderLine("PUMP", 3, 12.50));
    EXPECT_DOUBLE_EQ(orderValue(order), 37.50);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 3);
    invoicing::saveOrderLine(*connection, 1, order, line, orderLine("PUMP", 2, 12.50));
    EXPECT_DOUBLE_EQ(orderValue(order), 25.00);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 2);
    EXPECT_EQ(scalar("SELECT SUPPCODE FROM ORDDETAIL WHERE ORDNUM = '121'").toString(), "ACME");
    EXPECT_DOUBLE_EQ(number("SELECT UNITCHAR FROM ORDDETAIL WHERE ORDNUM = '121'"), 30.0);

    // 2 provided: 5 on hand and 2 on order become 7 and 0; the retail price stays.
    invoicing::saveOrderLine(*connection, 1, order, line, orderLine("PUMP", 2, 12.50, 2, 2));
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 7);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);
    EXPECT_DOUBLE_EQ(number("SELECT MATPRICE FROM MATERIALS WHERE MATCODE = 'PUMP'"), 57.50);
    connection->exec("UPDATE MATERIALS SET NOITEMS = -3 WHERE MATCODE = 'PUMP'");
    invoicing::saveOrderLine(*connection, 1, order, line, orderLine("PUMP", 2, 12.50, 2, 4));
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 2);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);
    // Goods provided beyond what was on order: on hand goes up, on order stays at 0.
    invoicing::saveOrderLine(*connection, 1, order, line, orderLine("PUMP", 2, 12.50, 1, 5));
    EXPECT_DOUBLE_EQ(onHand("PUMP"), 3);
    EXPECT_DOUBLE_EQ(onOrder("PUMP"), 0);

    // A code not in stock makes the item.
    const qint64 fresh = invoicing::saveOrderLine(*connection, 1, order, 0, orderLine("ab12", 5, 4.00, 1, 1));
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'AB12' AND STOCKCODE = 'AB12-' AND UNITS = 'EA' AND MATCODECOY = 'AB12-1' "
                                 "AND BARCODE = 'AB12'"), 1);
    EXPECT_DOUBLE_EQ(onOrder("AB12"), 4) << "5 ordered, 1 of them provided";
    EXPECT_DOUBLE_EQ(onHand("AB12"), 1);
    EXPECT_DOUBLE_EQ(number("SELECT MATPRICE FROM MATERIALS WHERE MATCODE = 'AB12'"), 4.00);

    // Deleting the line takes back what it held on order.
    invoicing::deleteOrderLine(*connection, 1, order, fresh);
    EXPECT_DOUBLE_EQ(onOrder("AB12"), 0);
    EXPECT_DOUBLE_EQ(orderValue(order), 25.00);

    invoicing::deleteCustomerOrder(*connection, 1, order);
    EXPECT_EQ(count("STKORDER"), 0);
    EXPECT_EQ(count("ORDDETAIL"), 0);
}

TEST_F(CustomerOrdersTest, OrderToInvoiceByTaxSettings)
{
    struct Case {
        const char* name;
        int gstExcl;
        int useTable1;
        bool exempt;
        double ordered, price;  // of the order's line
        double netAmt, unitChar, lineGst, invAmount, invGst;
    };
    const Case cases[] = {
        {"inclusive", 0, 0, false, 2, 57.50, 115.00, 57.50, 15.00, 115.00, 15.00},
        // The unit price without its GST: 57.50 less 7.50.
        {"exclusive", 1, 0, false, 2, 57.50, 100.00, 50.00, 15.00, 115.00, 15.00},
        // A price without GST gains it: 2 x 57.50 is 115.00 + 17.25.
        {"exclusive, prices exclude tax", 1, 1, false, 2, 57.50, 115.00, 57.50, 17.25, 132.25, 17.25},
        // No GST is charged, and none is left in the price.
        {"tax exempt", 0, 0, true, 2, 57.50, 100.00, 50.00, 0.00, 100.00, 0.00},
        // The GST inside 10.00 is 1.3043...: every amount is stored in whole cents.
        {"inclusive, 1 x 10.00", 0, 0, false, 1, 10.00, 10.00, 10.00, 1.30, 10.00, 1.30},
        // A price of 10.00 with GST invoiced without it: 8.70 and the 1.30 inside it, not 8.70 + 1.31.
        {"exclusive, 1 x 10.00", 1, 0, false, 1, 10.00, 8.70, 8.70, 1.30, 10.00, 1.30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ?, USETABLE1 = ? WHERE COYCODE = 1", {c.gstExcl, c.useTable1});
        const QString order = newOrder();
        invoicing::OrderLineEntry l = orderLine("PUMP", c.ordered, c.price, c.ordered, c.ordered);
        invoicing::saveOrderLine(*connection, 1, order, 0, l);
        const double stocked = onHand("PUMP");

        const invoicing::OrderInvoice made = invoicing::invoiceCustomerOrder(*connection, 1, invoiceEntry(order, c.exempt));
        ASSERT_TRUE(made.made) << made.error.toStdString();
        const invoicing::InvoiceRef ref{1, "SMI01", made.invoiceNo};
        EXPECT_DOUBLE_EQ(number("SELECT NETAMT FROM INVDETAIL WHERE INVCLICOY = ?", {ref.linkKey()}), c.netAmt);
        EXPECT_DOUBLE_EQ(number("SELECT LINEAMT FROM INVDETAIL WHERE INVCLICOY = ?", {ref.linkKey()}), c.netAmt);
        EXPECT_DOUBLE_EQ(number("SELECT UNITCHAR FROM INVDETAIL WHERE INVCLICOY = ?", {ref.linkKey()}), c.unitChar);
        EXPECT_DOUBLE_EQ(number("SELECT LINEGST FROM INVDETAIL WHERE INVCLICOY = ?", {ref.linkKey()}), c.lineGst);
        EXPECT_EQ(scalar("SELECT LINEITEM FROM INVDETAIL WHERE INVCLICOY = ?", {ref.linkKey()}).toString(), "Ea");
        EXPECT_DOUBLE_EQ(invAmount(ref), c.invAmount);
        EXPECT_DOUBLE_EQ(invGst(ref), c.invGst);
        EXPECT_EQ(scalar("SELECT ZERORATED FROM CBINVOICE WHERE INVCLICOY = ?", {ref.linkKey()}).toInt(), c.exempt ? 1 : 0);
        EXPECT_EQ(scalar("SELECT ACCTNO FROM CBINVOICE WHERE INVCLICOY = ?", {ref.linkKey()}).toString(), order);
        EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBINVOICE WHERE INVCLICOY = ?", {ref.linkKey()}).toString(), "PO-5");
        EXPECT_DOUBLE_EQ(number("SELECT AMOUNT FROM DEBTORS WHERE INVCLILNK = ?", {ref.linkKey()}), c.invAmount);
        EXPECT_DOUBLE_EQ(number("SELECT GSTAMOUNT FROM DEBTORS WHERE INVCLILNK = ?", {ref.linkKey()}), c.invGst);
        EXPECT_DOUBLE_EQ(number("SELECT MINUSGST FROM DEBTORS WHERE INVCLILNK = ?", {ref.linkKey()}),
                         c.invAmount - c.invGst);
        EXPECT_EQ(scalar("SELECT ACCTNO FROM DEBTORS WHERE INVCLILNK = ?", {ref.linkKey()}).toString(), order);
        // The goods provided came into stock with the line; they leave it once, with the invoice.
        EXPECT_DOUBLE_EQ(onHand("PUMP"), stocked - c.ordered);
        EXPECT_TRUE(invoicing::orderInvoiced(*connection, 1, order));
    }
}

// The lines keep the order they were entered in on the invoice and the printed order, also after
// one of them is changed (a server keeps a changed row elsewhere and reads it back last when
// asked for no order).
TEST_F(CustomerOrdersTest, LinesKeepTheirOrderAfterAChange)
{
    addItem("HOSE", 12.00, 5);
    addItem("CLAMP", 2.00, 50);
    const QString order = newOrder();
    const qint64 first = invoicing::saveOrderLine(*connection, 1, order, 0, orderLine("PUMP", 1, 57.50));
    invoicing::saveOrderLine(*connection, 1, order, 0, orderLine("HOSE", 2, 12.00));
    invoicing::saveOrderLine(*connection, 1, order, 0, orderLine("CLAMP", 4, 2.00));
    invoicing::saveOrderLine(*connection, 1, order, first, orderLine("PUMP", 2, 57.50));

    layouts::TClientOrder print(*connection);
    print.iCoyCode = 1;
    print.sOrdNum = order;
    print.sCliCode = "SMI01";
    const QStringList texts = print.build().texts();
    EXPECT_LT(texts.indexOf("PUMP ordered"), texts.indexOf("HOSE ordered")) << texts.join('|').toStdString();
    EXPECT_LT(texts.indexOf("HOSE ordered"), texts.indexOf("CLAMP ordered")) << texts.join('|').toStdString();

    const invoicing::OrderInvoice made = invoicing::invoiceCustomerOrder(*connection, 1, invoiceEntry(order));
    ASSERT_TRUE(made.made) << made.error.toStdString();
    const invoicing::InvoiceRef ref{1, "SMI01", made.invoiceNo};
    const QStringList codes = {"PUMP", "HOSE", "CLAMP"};
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(scalar("SELECT STOCKNO FROM INVDETAIL WHERE INVCLICOY = ? AND INVLINENUM = ?", {ref.linkKey(), i + 1})
                      .toString(),
                  codes.at(i));
}

TEST_F(CustomerOrdersTest, AnOrderIsInvoicedOnceAndAFailedAttemptLeavesNothing)
{
    connection->exec("UPDATE CBCNTRL SET LASTINV = 500 WHERE COYCODE = 1");
    const QString order = newOrder();
    invoicing::saveOrderLine(*connection, 1, order, 0, orderLine("PUMP", 2, 57.50));
    invoicing::saveOrderLine(*connection, 1, order, 0, orderLine("NOSUCH", 1, 10.00));
    connection->exec("DELETE FROM MATERIALS WHERE MATCODE = 'NOSUCH'");
    const double pumps = onHand("PUMP");

    failWrites("DEBTORS", "INSERT");
    const invoicing::OrderInvoice failed = invoicing::invoiceCustomerOrder(*connection, 1, invoiceEntry(order));
    EXPECT_FALSE(failed.made);
    EXPECT_EQ(failed.invoiceNo, "501");
    EXPECT_EQ(lastInv(), 501);
    EXPECT_EQ(count("CBINVOICE"), 0);
    EXPECT_EQ(count("INVDETAIL"), 0);
    EXPECT_DOUBLE_EQ(onHand("PUMP"), pumps);
    EXPECT_FALSE(invoicing::orderInvoiced(*connection, 1, order));
    allowWrites("DEBTORS", "INSERT");

    // Billed inside a finalised GST return's period: refused in the lock's words, no number taken.
    addRow("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2024, 3, 1)}, {"GSTENDDATE", QDate(2024, 4, 30)}});
    const invoicing::OrderInvoice refused = invoicing::invoiceCustomerOrder(*connection, 1, invoiceEntry(order));
    EXPECT_FALSE(refused.made);
    EXPECT_TRUE(refused.error.startsWith("The G.S.T. return for 1 March 2024")) << refused.error.toStdString();
    EXPECT_TRUE(refused.invoiceNo.isEmpty());
    EXPECT_EQ(lastInv(), 501);
    connection->exec("DELETE FROM CBGST");

    const invoicing::OrderInvoice made = invoicing::invoiceCustomerOrder(*connection, 1, invoiceEntry(order));
    ASSERT_TRUE(made.made) << made.error.toStdString();
    EXPECT_EQ(made.invoiceNo, "502");
    EXPECT_EQ(count("INVDETAIL"), 2);
    // An item found neither by code nor by bar code: unit "EA", the order line's description.
    EXPECT_EQ(scalar("SELECT LINEITEM FROM INVDETAIL WHERE STOCKNO = 'NOSUCH'").toString(), "EA");
    EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL WHERE STOCKNO = 'NOSUCH'").toString(), "NOSUCH ordered");
    EXPECT_DOUBLE_EQ(onHand("PUMP"), pumps - 2);

    // A second attempt (another workstation, or the button pressed again) writes nothing.
    const invoicing::OrderInvoice again = invoicing::invoiceCustomerOrder(*connection, 1, invoiceEntry(order));
    EXPECT_FALSE(again.made);
    EXPECT_EQ(count("CBINVOICE"), 1);
    EXPECT_DOUBLE_EQ(onHand("PUMP"), pumps - 2);
}

} // namespace
} // namespace invoicing_tests
