// Order consolidation driven as the staff drive it: customer orders 101 (a pump and a rope of
// ACME, a bolt of BOLTS) and 102 (a pump of ACME) consolidated for ACME and then for BOLTS,
// lines merged under the supplier's own code, customer lines marked taken and orders placed (what
// they held on order passing to the new order), each run with its own order value, and a run
// that cannot finish changing nothing.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "purchasing/OrderConsolidation.h"
#include "purchasing/OrderProcessForm.h"
#include "stock/MaterialsForm.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TOrderProcessForm;

class OrderConsolidationTest : public StockOrdersTest {
protected:
    void SetUp() override
    {
        StockOrdersTest::SetUp();
        clientOrder("101", 0);
        clientLine("101", "ACME", "PUMP", 2, 20.00);
        clientLine("101", "ACME", "ROPE", 10, 4.00);
        clientLine("101", "BOLTS", "BOLT", 50, 1.00);
        clientOrder("102", 0);
        clientLine("102", "ACME", "PUMP", 1, 20.00);
        // A placed customer order and a supplier order are never taken.
        clientOrder("103", 1);
        clientLine("103", "ACME", "ROPE", 5, 4.00);
        insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "104"}, {"ORDCOYNO", "104-1"}, {"SUPPCODE", "ACME"}, {"SENT", 0},
                            {"STATUS", 0}, {"ORDAMOUNT", 0}});
        clientLine("104", "ACME", "ROPE", 3, 4.00);
        // The orders' values and the items' stock on order as these lines hold them.
        for (const auto& [order, value] : {std::pair{"101", 130.00}, {"102", 20.00}, {"103", 20.00}, {"104", 12.00}})
            connection->exec("UPDATE STKORDER SET ORDAMOUNT = ? WHERE ORDERNO = ?", {value, QString(order)});
        setStock("PUMP", 3, 3);
        setStock("ROPE", 0, 18);
        setStock("BOLT", 100, 50);
    }
    void clientOrder(const QString& number, int sent)
    {
        insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", number}, {"ORDCOYNO", number + "-1"}, {"SUPPCODE", ""},
                            {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}, {"SENT", sent}, {"STATUS", 0},
                            {"ORDAMOUNT", 0}});
    }
    // A customer line: `units` at `price` each.
    void clientLine(const QString& order, const QString& supplier, const QString& code, double units, double price)
    {
        insert("ORDDETAIL", {{"COYCODE", 1}, {"SUPPCODE", supplier}, {"ORDNOCOY", order + "-1"}, {"ORDNUM", order},
                             {"STOCKNO", code}, {"LINEDESC", code + " line"}, {"LINEUNITS", units}, {"ORDPROV", 0},
                             {"UNITCHAR", price}, {"LINEAMT", units * price}, {"NETAMT", price}, {"LINEITEM", ""}});
    }
    std::unique_ptr<TOrderProcessForm> openScreen()
    {
        auto f = std::make_unique<TOrderProcessForm>();
        f->iCoyCode = 1;
        f->runShow();
        return f;
    }
    QStringList linesOf(const QString& order)
    {
        QStringList lines;
        db::Query q(*connection);
        q.setSql("SELECT * FROM ORDDETAIL WHERE ORDNOCOY = ? ORDER BY STOCKNO");
        q.bind(1, purchasing::orderKey(order, 1));
        q.open();
        for (; !q.eof(); q.next())
            lines << QString("%1 %2 = %3 at %4 %5")
                         .arg(q.asString("STOCKNO").trimmed(), q.asQuantity("LINEUNITS").text(), q.asMoney("LINEAMT").text(),
                              q.asMoney("NETAMT").text(), q.asString("LINEITEM").trimmed());
        return lines;
    }
    QString marks(const QString& order)
    {
        QStringList m;
        db::Query q(*connection);
        q.setSql("SELECT LINEITEM FROM ORDDETAIL WHERE ORDNOCOY = ? ORDER BY STOCKNO");
        q.bind(1, order + "-1");
        q.open();
        for (; !q.eof(); q.next())
            m << (q.asString("LINEITEM").trimmed().isEmpty() ? QString("-") : q.asString("LINEITEM").trimmed());
        return m.join(' ');
    }
    int placed(const QString& order) { return int(number("SELECT SENT FROM STKORDER WHERE ORDERNO = ?", {order})); }
};

TEST_F(OrderConsolidationTest, CustomerLinesBecomeOneOrderPerSupplier)
{
    auto f = openScreen();
    EXPECT_EQ(f->SuppCodeEdit->text(), "ACME");
    EXPECT_EQ(f->StatusLabel->text(), "Acme Marine Supplies. Has open, unplaced, client order entries.");
    ASSERT_TRUE(f->RunBtn->isEnabled());
    f->RunBtn->click();
    // The pump under the supplier's code, both orders' units and amounts, its price per unit kept.
    EXPECT_EQ(linesOf("42"), (QStringList{"ROPE 10 = 40.00 at 4.00 S", "X-100 3 = 60.00 at 20.00 S"}));
    EXPECT_EQ(orderValue("42"), 100.00);
    EXPECT_EQ(textField("STKORDER", "ORDERNO = ?", {"42"}, "DESC"), "Consolidated supplier order.");
    EXPECT_EQ(text("SELECT DUEDATE FROM STKORDER WHERE ORDERNO = '42'"), QDate(2024, 3, 30).toString(Qt::ISODate));
    EXPECT_EQ(marks("101"), "- P P") << "BOLT, PUMP, ROPE";
    EXPECT_EQ(marks("102"), "P");
    EXPECT_EQ(placed("101"), 0) << "its bolt line is still open";
    EXPECT_EQ(placed("102"), 1);
    EXPECT_EQ(marks("103"), "-") << "a placed customer order is never taken";
    EXPECT_EQ(marks("104"), "-") << "nor a supplier order";
    EXPECT_EQ(f->StatusLabel->text(), "Acme Marine Supplies. No open, unplaced, client order entries.");
    EXPECT_FALSE(f->RunBtn->isEnabled()) << "open lines of placed and supplier orders do not count";
    EXPECT_EQ(onOrder("PUMP"), 3) << "the customer lines' hold passed to the supplier order";
    EXPECT_EQ(onOrder("ROPE"), 18);

    f->SuppCodeEdit->setText("BOLTS");
    f->RunBtn->click();
    EXPECT_EQ(linesOf("43"), QStringList{"BOLT 50 = 50.00 at 1.00 S"});
    EXPECT_EQ(orderValue("43"), 50.00) << "each run's order holds its own lines' value";
    EXPECT_EQ(placed("101"), 1);

    f->SuppCodeEdit->setText("NOBODY");
    EXPECT_EQ(f->StatusLabel->text(), "Supplier code not found.");
    EXPECT_FALSE(f->RunBtn->isEnabled());
}

TEST_F(OrderConsolidationTest, ARunThatCannotFinishChangesNothing)
{
    // The items cannot be read for the supplier's codes once the order header is written.
    connection->exec("DROP TABLE MATERIALS");
    connection->schemaChanged();
    auto f = openScreen();
    f->RunBtn->click();
    EXPECT_TRUE(dialogs.saw("Order consolidation did not succeed.  Nothing was changed.")) << dialogs.log().join('|').toStdString();
    EXPECT_EQ(count("STKORDER"), 4);
    EXPECT_EQ(text("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), "41");
    EXPECT_EQ(marks("101"), "- - -");
    EXPECT_TRUE(f->ExitBtn->isEnabled());
    EXPECT_TRUE(f->RunBtn->isEnabled());
}

TEST_F(OrderConsolidationTest, OpenedFromTheStockHub)
{
    stock::TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    ASSERT_TRUE(hub.button("Process orders")->isEnabled());
    QString caption;
    dialogs.onForm<TOrderProcessForm>([&](TOrderProcessForm& f) {
        f.runShow();
        caption = f.windowTitle();
        return int(QDialog::Rejected);
    });
    hub.button("Process orders")->click();
    EXPECT_EQ(caption, "Process customer order items into consolidated supplier orders.");
}

} // namespace
} // namespace purchasing_tests
