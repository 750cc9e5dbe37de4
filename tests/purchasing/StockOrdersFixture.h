// The stock-order tests' data: the payables company (GST 15 %, suppliers ACME and BOLTS
// registered for GST, NOGST not), its stock settings with the last stock-order number 41, and
// items of ACME: PUMP (the supplier's code X-100, bar code 9400000000017, buy 10.00, retail
// 20.00, 3 on hand), ROPE (no supplier's code) and OLD (discontinued); BOLT belongs to BOLTS.
#pragma once

#include <QDate>

#include "platform/db/Query.h"
#include "purchasing/StockOrders.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {

class StockOrdersTest : public PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        insert("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "HM"}, {"LASTSTKORD", 41}, {"LASTSLIPNO", 0}, {"BOOKLIST", 0}});
        insert("STKCUST", {{"COYCODE", 1}, {"SUPPCODE", "ACME"}, {"CUSTNUM", "HM-7781"}});
        connection->exec("UPDATE CBSUPP SET POST_ADDR1 = 'PO Box 12', POST_ADDR2 = 'Wharf Street', "
                         "POST_ADDR3 = 'Nelson', POSTCODE = '7010' WHERE SUPPCOY = '1-ACME'");
        addItem("PUMP", "ACME", "Bilge pump 12V", 10.00, 20.00, 3, 0, "X-100", "9400000000017");
        addItem("ROPE", "ACME", "Mooring rope 12mm", 2.50, 4.00, 0, 0);
        addItem("OLD", "ACME", "Old fitting", 1.00, 2.00, 0, 0, {}, {}, false);
        addItem("BOLT", "BOLTS", "Stainless bolt M8", 0.50, 1.00, 100, 0);
    }

    void addItem(const QString& code, const QString& supplier, const QString& desc, double buy, double retail,
                 double onHand, double onOrder, const QString& busCode = {}, const QString& barCode = {}, bool active = true,
                 int coy = 1)
    {
        insert("MATERIALS", {{"COYCODE", coy}, {"MATCODE", code}, {"MATCODECOY", code + "-" + QString::number(coy)},
                             {"SUPPCODE", supplier}, {"MATDESC", desc}, {"MATBUY", buy}, {"MATPRICE", retail},
                             {"NOITEMS", onHand}, {"ITEMSTOCK", onOrder}, {"BUSCODE", busCode}, {"BARCODE", barCode},
                             {"MATACTIVE", active ? 1 : 0}, {"UNITS", "EA"}});
    }

    void setStock(const QString& code, double onHand, double onOrder)
    {
        connection->exec("UPDATE MATERIALS SET NOITEMS = ?, ITEMSTOCK = ? WHERE MATCODE = ?", {onHand, onOrder, code});
    }
    double onHand(const QString& code) { return number("SELECT NOITEMS FROM MATERIALS WHERE MATCODE = ?", {code}); }
    double onOrder(const QString& code) { return number("SELECT ITEMSTOCK FROM MATERIALS WHERE MATCODE = ?", {code}); }

    // A new open order of `supplier` as "Add" and "Save" make it; its number.
    QString newOrder(const QString& supplier = "ACME", const QString& desc = "Parts")
    {
        const QString number = purchasing::takeStockOrderNo(*connection, 1);
        purchasing::OrderHeaderEntry entry;
        entry.suppCode = supplier;
        entry.description = desc;
        entry.orderDate = QDate(2028, 2, 29);
        EXPECT_EQ(purchasing::saveStockOrder(*connection, 1, number, entry, true), purchasing::OrderSave::Saved);
        return number;
    }

    purchasing::OrderLineEntry lineEntry(const QString& code, double ordered, double buy, double providedNow = 0,
                                         bool addTax = false)
    {
        purchasing::OrderLineEntry e;
        e.code = code;
        e.description = code + " line";
        e.ordered = sys::Quantity::fromDouble(ordered);
        e.buyPrice = sys::Money::fromDouble(buy);
        e.providedNow = sys::Quantity::fromDouble(providedNow);
        e.addTax = addTax;
        return e;
    }

    // A line saved as the order-line screen saves it; its identity.
    qint64 addLine(const QString& order, const QString& code, double ordered, double buy, double providedNow = 0)
    {
        const auto saved = purchasing::saveStockOrderLine(*connection, 1, order, 0, lineEntry(code, ordered, buy, providedNow));
        EXPECT_EQ(saved.result, purchasing::LineResult::Saved);
        return saved.id;
    }

    double lineField(qint64 id, const QString& field)
    {
        return number(QString("SELECT %1 FROM ORDDETAIL WHERE %2 = ?").arg(field, db::RecordIdField), {id});
    }
    double orderValue(const QString& order)
    {
        return number("SELECT ORDAMOUNT FROM STKORDER WHERE ORDERNO = ? AND COYCODE = '1'", {order});
    }
    QString text(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toString().trimmed(); }
    // A field whose name SQL keeps for itself ("DESC") read from the first row that `condition` picks.
    QString textField(const QString& table, const QString& condition, const QVariantList& values, const QString& field)
    {
        db::Query q(*connection);
        q.setSql(QString("SELECT * FROM %1 WHERE %2").arg(table, condition));
        for (int i = 0; i < values.size(); ++i)
            q.bind(i + 1, values.at(i));
        q.open();
        return q.eof() ? QString() : q.asString(field).trimmed();
    }
};

} // namespace purchasing_tests
