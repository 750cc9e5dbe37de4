// The rows every road that raises a stock order stores: the supplier order screen (header, a
// line of a known item, a line that makes an item, replenishment lines and lines from counter
// sales), customer orders (header and lines, one making an item), consolidation of customer
// lines into a supplier order, and the supplier orders raised from a job estimate. Each road's
// rows are compared field for field, every column, with what that road stored before its
// writes went through one writer.
#include <QDate>
#include <QTime>

#include "invoicing/CustomerOrders.h"
#include "jobs/JobCards.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/system/Clock.h"
#include "purchasing/OrderConsolidation.h"
#include "quotes/JobEstimates.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace purchasing_tests {
namespace {

// Each test raises orders through one road and compares the stored rows as text. No expected text
// holds a "~", so a road that stores a null in place of a blank or a zero fails. Since every
// column is listed, adding a column to one of these tables means changing the expected texts too.
class StockOrderRowsTest : public StockOrdersTest {
protected:
    // Every stored column of the rows `condition` picks, but the row identity, as
    // "NAME=value|...", one row a line, in the order the rows were written. Numbers are shown
    // as numbers on both engines; a stored null shows as "~".
    QStringList rowsOf(const QString& table, const QString& condition, const QVariantList& values = {})
    {
        QStringList rows;
        db::Query q(*connection);
        q.setSql(QString("SELECT * FROM %1 WHERE %2 ORDER BY %3").arg(table, condition, db::RecordIdField));
        for (int i = 0; i < values.size(); ++i)
            q.bind(i + 1, values.at(i));
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (const QString& name : q.fieldNames()) {
                // The identity depends on what was written to the table earlier, not on the road
                // under test, so it would make the texts unstable.
                if (name.compare(db::RecordIdField, Qt::CaseInsensitive) == 0)
                    continue;
                // Asks the engine, in a second query on this one row, whether the column is null,
                // so that a stored null and a stored blank show differently. The column name
                // stands in quotes because DESC is a reserved word in SQL.
                const bool stored = connection->scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND \"%3\" IS NULL")
                                                           .arg(table, db::RecordIdField, name.toUpper()),
                                                       {q.recordId()})
                                        .toInt()
                                    == 0;
                fields << name.toUpper() + "=" + (stored ? shown(q.value(name)) : QString("~"));
            }
            rows << fields.join('|');
        }
        return rows;
    }
    // Brings a value to one form of text whatever type the engine hands over: the number 10 and
    // the text "10.00" both show as "10".
    static QString shown(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Fifteen significant digits hide the binary remainder of a double, so 64.87 shows as
            // "64.87", and a whole number shows without a decimal point.
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime:
            // The time of day is dropped, so an engine that returns a date column as a date with a
            // time gives the same text.
            return v.toDateTime().date().toString(Qt::ISODate);
        default:
            break;
        }
        // An engine that hands numbers over as text shows them as numbers too.
        bool isNumber = false;
        const double n = v.toString().toDouble(&isNumber);
        // Text with spaces around it is not turned into a number, so a code stored untrimmed keeps
        // its spaces and fails the comparison. Blank text stays blank.
        if (isNumber && !v.toString().trimmed().isEmpty() && v.toString() == v.toString().trimmed())
            return QString::number(n, 'g', 15);
        return v.toString();
    }
    QStringList order(const QString& number) { return rowsOf("STKORDER", "ORDERNO = ?", {number}); }
    // The lines carry the bare order number in ORDNUM and number plus company in ORDNOCOY; this
    // picks by the bare number alone, whatever the company.
    QStringList lines(const QString& number) { return rowsOf("ORDDETAIL", "ORDNUM = ?", {number}); }
    QStringList item(const QString& code) { return rowsOf("MATERIALS", "MATCODE = ?", {code}); }

    // `expected`: one row a line.
    static void expectRows(const QStringList& rows, const char* expected)
    {
        // Comparing the joined text checks the number of rows and their order as well as their
        // fields.
        EXPECT_EQ(rows.join('\n').toStdString(), std::string(expected));
    }

    // Consolidation is given no date, so its order date and due date below can only be foretold
    // because the clock stands still.
    sys::FixedClock clock{QDate(2028, 2, 29), QTime(10, 0)};
};

// Four kinds of line go onto one order, so the header's value also proves that each kind adds its
// total.
TEST_F(StockOrderRowsTest, TheSupplierOrderScreenStoresItsRowsAsBefore)
{
    const QString number = newOrder("ACME", "Winter parts");
    ASSERT_EQ(number, "42");
    addLine(number, "PUMP", 3, 10.00, 1);
    // Tax is added to this line. The price 7.255 is first rounded to 7.26; 2.5 x 7.26 = 18.15, and
    // 15 % of that is 2.72, giving LINEAMT 20.87.
    purchasing::OrderLineEntry made = lineEntry("hose", 2.5, 7.255, 0.5, true);
    made.busCode = "H-9";
    made.retailPrice = sys::Money::fromDouble(14.99);
    ASSERT_EQ(purchasing::saveStockOrderLine(*connection, 1, number, 0, made).result, purchasing::LineResult::Saved);
    // The quantity is followed by the buy price, stored as UNITCHAR, and the retail price, stored
    // as NETAMT. The description given here is kept, not replaced by the item's own.
    purchasing::appendOrderLines(*connection, 1, number, "ACME",
                                 {{"ROPE", "Mooring rope", sys::Quantity::whole(4), sys::Money::fromDouble(2.5),
                                   sys::Money::fromDouble(4.0)}});
    // NONE names no item and is passed over, so only one line is counted.
    EXPECT_EQ(purchasing::addSalesLines(*connection, 1, number, {"ROPE", "NONE"}), 1);

    // ORDAMOUNT is the sum of the four lines: 30 + 20.87 + 10 + 4 = 64.87.
    expectRows(order(number),
               "COYCODE=1|ORDERNO=42|ORDCOYNO=42-1|ORDSUPNO=42-ACME|SUPPCODE=ACME|DESC=Winter parts|ORDDATE=2028-02-29|DUEDATE=|ORDAMOUNT=64.87|SENT=0|STATUS=0|CLICODE=|CLIENTCOY=|ORDGST=0|HASDETAILS=0|LINKCODE=");
    // Only the two lines saved through the line screen carry "S" in LINEITEM; the replenishment
    // line and the sales line leave it blank. The sales line takes its description and its price
    // of 4 from the item.
    expectRows(lines(number),
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=PUMP|LINEDESC=PUMP line|LINEUNITS=3|ORDPROV=1|UNITCHAR=10|LINEAMT=30|NETAMT=0|LINEITEM=S|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=HOSE|LINEDESC=hose line|LINEUNITS=2.5|ORDPROV=0.5|UNITCHAR=8.35|LINEAMT=20.87|NETAMT=14.99|LINEITEM=S|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=ROPE|LINEDESC=Mooring rope|LINEUNITS=4|ORDPROV=0|UNITCHAR=2.5|LINEAMT=10|NETAMT=4|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=ROPE|LINEDESC=Mooring rope 12mm|LINEUNITS=1|ORDPROV=0|UNITCHAR=4|LINEAMT=4|NETAMT=4|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0");
    // The code is stored in capitals while the bar code keeps "hose" as typed. Of the 2.5 ordered,
    // 0.5 is on hand and 2 on order, and MATBUY holds the price before tax.
    expectRows(item("HOSE"),
               "COYCODE=1|BUSCODE=H-9|LINKCODE=|MATCODECOY=HOSE-1|STKLINE=|STKGROUP=|SUBGROUP=|MATCODE=HOSE|SUPPCODE=ACME|BARCODE=hose|MATACTIVE=1|MATDESC=hose line|MATCOST=0|MATPRICE=14.99|MATNUM=0|MATBUY=7.26|OPENSTK=0|LINENO=4|NOITEMS=0.5|ITEMSOLD=0|ITEMWARN=0|ITEMDATE=|ITEMLIFE=0|ITEMSTOCK=2|REPLACE=|STOCKCODE=HOSE-ACME|AUTOLOAD=1|UNITS=EA|WARNPER=0|HASITEMS=0|AUTHOR=|PUBLISHER=|EDITION=|SRCHNAME=|TOTALSOLD=0|RETURNED=0|RET_DATE=|LAST_ORD=|TOTAL_ORD=0|LAST_SOLD=|NO_SOLD=0|IMAGELOC=|DISCLIMIT=0|NONSTOCK=0|PROMPT=0|NOLOYALTY=0");
}

TEST_F(StockOrderRowsTest, ACustomerOrderAndItsConsolidationStoreTheirRowsAsBefore)
{
    const QString number = invoicing::takeCustomerOrderNumber(*connection, 1);
    ASSERT_EQ(number, "42");
    invoicing::OrderHeader header;
    // The spaces must be gone from CLICODE, ORDSUPNO and CLIENTCOY in the stored row.
    header.cliCode = " SMI01 ";
    header.description = "Bilge pumps";
    header.orderDate = QDate(2028, 2, 29);
    header.dueDate = QDate(2028, 3, 31);
    invoicing::saveCustomerOrder(*connection, 1, number, header, true);
    // Code, number ordered, unit price and number provided. Only the first entry names the tuple
    // type, and the others are converted to it. No item has the code "pipe", so that line makes
    // one.
    for (const auto& [code, ordered, price, provided] :
         {std::tuple{"PUMP", 2.0, 20.0, 0.0}, {"pipe", 3.0, 1.335, 1.0}, {"BOLT", 10.0, 1.0, 0.0}}) {
        invoicing::OrderLineEntry line;
        line.stockNo = code;
        line.description = QString(code) + " ordered";
        line.ordered = sys::Quantity::fromDouble(ordered);
        line.unitPrice = sys::Money::fromDouble(price);
        // The price is already rounded to cents when it is multiplied: 1.335 becomes 1.34, and 3 x
        // 1.34 = 4.02.
        line.total = line.unitPrice.times(line.ordered);
        line.providedNow = sys::Quantity::fromDouble(provided);
        line.totalProvided = sys::Quantity::fromDouble(provided);
        invoicing::saveOrderLine(*connection, 1, number, 0, line);
    }
    // A customer order leaves SUPPCODE blank and puts the customer's code where a supplier order
    // has the supplier's in ORDSUPNO. Its value is 40 + 4.02 + 10 = 54.02.
    expectRows(order(number),
               "COYCODE=1|ORDERNO=42|ORDCOYNO=42-1|ORDSUPNO=42-SMI01|SUPPCODE=|DESC=Bilge pumps|ORDDATE=2028-02-29|DUEDATE=2028-03-31|ORDAMOUNT=54.02|SENT=0|STATUS=0|CLICODE=SMI01|CLIENTCOY=SMI01-1|ORDGST=0|HASDETAILS=0|LINKCODE=");
    // Each line takes SUPPCODE and the buy price in UNITCHAR from its item, while NETAMT holds the
    // price to the customer. The new item has neither a supplier nor a buy price, hence the blank
    // and the 0.
    expectRows(lines(number),
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=PUMP|LINEDESC=PUMP ordered|LINEUNITS=2|ORDPROV=0|UNITCHAR=10|LINEAMT=40|NETAMT=20|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=PIPE|LINEDESC=pipe ordered|LINEUNITS=3|ORDPROV=1|UNITCHAR=0|LINEAMT=4.02|NETAMT=1.34|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=BOLTS|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=BOLT|LINEDESC=BOLT ordered|LINEUNITS=10|ORDPROV=0|UNITCHAR=0.5|LINEAMT=10|NETAMT=1|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0");
    // Unlike an item made on the supplier order screen, this one has its bar code in capitals.
    // With 3 ordered and 1 provided, 1 is on hand and 2 on order.
    expectRows(item("PIPE"),
               "COYCODE=1|BUSCODE=|LINKCODE=|MATCODECOY=PIPE-1|STKLINE=|STKGROUP=|SUBGROUP=|MATCODE=PIPE|SUPPCODE=|BARCODE=PIPE|MATACTIVE=1|MATDESC=pipe ordered|MATCOST=0|MATPRICE=1.34|MATNUM=0|MATBUY=0|OPENSTK=0|LINENO=4|NOITEMS=1|ITEMSOLD=0|ITEMWARN=0|ITEMDATE=|ITEMLIFE=0|ITEMSTOCK=2|REPLACE=|STOCKCODE=PIPE-|AUTOLOAD=1|UNITS=EA|WARNPER=0|HASITEMS=0|AUTHOR=|PUBLISHER=|EDITION=|SRCHNAME=|TOTALSOLD=0|RETURNED=0|RET_DATE=|LAST_ORD=|TOTAL_ORD=0|LAST_SOLD=|NO_SOLD=0|IMAGELOC=|DISCLIMIT=0|NONSTOCK=0|PROMPT=0|NOLOYALTY=0");

    const purchasing::Consolidation run = purchasing::consolidateSupplierOrders(*connection, 1, "ACME");
    ASSERT_EQ(run.orderNo, "43");
    // The due date is 30 days after the fixed clock's date: 29 February to 30 March.
    expectRows(order("43"),
               "COYCODE=1|ORDERNO=43|ORDCOYNO=43-1|ORDSUPNO=43-ACME|SUPPCODE=ACME|DESC=Consolidated supplier order.|ORDDATE=2028-02-29|DUEDATE=2028-03-30|ORDAMOUNT=40|SENT=0|STATUS=0|CLICODE=|CLIENTCOY=|ORDGST=0|HASDETAILS=0|LINKCODE=");
    // Only the pump belongs to ACME, so it is the one line taken over. It is named by the
    // supplier's own code X-100 and keeps the customer line's total of 40.
    expectRows(lines("43"),
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=43-1|ORDNUM=43|STOCKNO=X-100|LINEDESC=PUMP ordered|LINEUNITS=2|ORDPROV=0|UNITCHAR=10|LINEAMT=40|NETAMT=20|LINEITEM=S|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0");
    // Consolidation marks the customer's pump line with "P" in LINEITEM and changes nothing else
    // on the customer order.
    expectRows(lines(number),
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=PUMP|LINEDESC=PUMP ordered|LINEUNITS=2|ORDPROV=0|UNITCHAR=10|LINEAMT=40|NETAMT=20|LINEITEM=P|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=PIPE|LINEDESC=pipe ordered|LINEUNITS=3|ORDPROV=1|UNITCHAR=0|LINEAMT=4.02|NETAMT=1.34|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=BOLTS|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=BOLT|LINEDESC=BOLT ordered|LINEUNITS=10|ORDPROV=0|UNITCHAR=0.5|LINEAMT=10|NETAMT=1|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0");
}

TEST_F(StockOrderRowsTest, TheOrdersOfAJobEstimateStoreTheirRowsAsBefore)
{
    // Supplier, code, units, unit price and charge. ACME's two lines stand apart with BOLTS
    // between them, so the test shows that lines are gathered by supplier and not by their
    // position.
    for (const auto& [supplier, code, units, price, charge] :
         {std::tuple{"ACME", "PUMP", 2.0, 20.0, 40.0}, {"BOLTS", "BOLT", 12.5, 1.0, 12.5}, {"ACME", "ROPE", 3.0, 4.0, 12.0}})
        insert("MATQUOTE", {{"COYCODE", 1}, {"SUPPCODE", supplier}, {"QUOTENO", "SMI01-3-1-0/1"}, {"MATCODE", code},
                            {"MATQUAT", units}, {"UNITPRICE", price}, {"MATCHAR", charge}});
    const jobs::JobCardKey job{.coyCode = 1, .cliCode = "SMI01", .jobNo = "SMI01-3", .cliJobLink = "SMI01-3-1-0",
                               .linkCode = "1-0", .clientCoy = "SMI01-1"};
    const QList<quotes::RaisedOrder> raised =
        quotes::buildSupplierOrders(*connection, job, "SMI01-3-1-0/1", QDate(2028, 2, 29));
    ASSERT_EQ(raised.size(), 2);
    // The value is the sum of the quoted charges, 40 + 12 = 52. The customer is filled in beside
    // the supplier, which the other supplier orders in these tests leave blank.
    expectRows(order("42"),
               "COYCODE=1|ORDERNO=42|ORDCOYNO=42-1|ORDSUPNO=42-ACME|SUPPCODE=ACME|DESC=Order for Quote : SMI01-3-1-0/1 Job : SMI01-3|ORDDATE=2028-02-29|DUEDATE=|ORDAMOUNT=52|SENT=0|STATUS=0|CLICODE=SMI01|CLIENTCOY=SMI01-1|ORDGST=0|HASDETAILS=0|LINKCODE=");
    // The estimate rows give no description, so the lines show the items' own. UNITCHAR is the
    // quoted price, not the item's buy price, and NETAMT stays 0.
    expectRows(lines("42"),
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=PUMP|LINEDESC=Bilge pump 12V|LINEUNITS=2|ORDPROV=0|UNITCHAR=20|LINEAMT=40|NETAMT=0|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0\n"
               "COYCODE=1|SUPPCODE=ACME|ORDNOCOY=42-1|ORDNUM=42|STOCKNO=ROPE|LINEDESC=Mooring rope 12mm|LINEUNITS=3|ORDPROV=0|UNITCHAR=4|LINEAMT=12|NETAMT=0|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0");
    expectRows(order("43"),
               "COYCODE=1|ORDERNO=43|ORDCOYNO=43-1|ORDSUPNO=43-BOLTS|SUPPCODE=BOLTS|DESC=Order for Quote : SMI01-3-1-0/1 Job : SMI01-3|ORDDATE=2028-02-29|DUEDATE=|ORDAMOUNT=12.5|SENT=0|STATUS=0|CLICODE=SMI01|CLIENTCOY=SMI01-1|ORDGST=0|HASDETAILS=0|LINKCODE=");
    // A fraction of a unit is kept as quoted: 12.5 units at 1.00 make 12.5.
    expectRows(lines("43"),
               "COYCODE=1|SUPPCODE=BOLTS|ORDNOCOY=43-1|ORDNUM=43|STOCKNO=BOLT|LINEDESC=Stainless bolt M8|LINEUNITS=12.5|ORDPROV=0|UNITCHAR=1|LINEAMT=12.5|NETAMT=0|LINEITEM=|BATCHID=|MANDATE=|EXPDATE=|ORDLINENUM=0|LINEDISC=0|LINEGST=0");
}

} // namespace
} // namespace purchasing_tests
