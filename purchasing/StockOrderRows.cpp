// Stock order rows: new headers and lines.
#include "purchasing/StockOrderRows.h"

#include <QVariant>

#include "platform/db/Connection.h"
#include "purchasing/StockOrders.h"

namespace purchasing {

// Writes the two kinds of row a stock order is made of, turning the caller's figures into columns
// without checking them. Both inserts trim the number and build the key with orderKey, so a line's
// ORDNOCOY matches its header's ORDCOYNO and the lines can be gathered by that key. The header
// goes in with no test for a number already in use; saveStockOrder makes that test before it
// calls.
void insertStockOrder(db::Connection& connection, const NewStockOrder& order)
{
    connection.insert(QStringLiteral("STKORDER"),
                      {{QStringLiteral("COYCODE"), QString::number(order.coyCode)},
                       {QStringLiteral("ORDERNO"), order.orderNo.trimmed()},
                       {QStringLiteral("ORDCOYNO"), orderKey(order.orderNo, order.coyCode)},
                       {QStringLiteral("ORDSUPNO"), orderSupplierKey(order.orderNo, order.whose)},
                       {QStringLiteral("SUPPCODE"), order.suppCode},
                       {QStringLiteral("DESC"), order.description},
                       {QStringLiteral("CLICODE"), order.cliCode},
                       {QStringLiteral("CLIENTCOY"), order.clientCoy},
                       {QStringLiteral("ORDDATE"), order.orderDate},
                       {QStringLiteral("DUEDATE"), order.dueDate},
                       {QStringLiteral("SENT"), order.placed ? 1 : 0},
                       {QStringLiteral("STATUS"), order.closed ? 1 : 0},
                       {QStringLiteral("ORDAMOUNT"), QVariant::fromValue(sys::Money())}});
}

// Units, charge and amount are stored as three separate figures and nothing is multiplied here, so
// the caller must pass an amount that suits the other two: 3 units at 10 need an amount of 30. A
// field the caller leaves out is written with its default, such as an empty LINEITEM.
qint64 insertOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, const NewOrderLine& line)
{
    return connection.insert(QStringLiteral("ORDDETAIL"),
                             {{QStringLiteral("COYCODE"), coyCode},
                              {QStringLiteral("SUPPCODE"), line.suppCode},
                              {QStringLiteral("ORDNOCOY"), orderKey(orderNo, coyCode)},
                              {QStringLiteral("ORDNUM"), orderNo.trimmed()},
                              {QStringLiteral("STOCKNO"), line.stockNo},
                              {QStringLiteral("LINEDESC"), line.description},
                              {QStringLiteral("LINEUNITS"), line.units},
                              {QStringLiteral("ORDPROV"), QVariant::fromValue(line.provided)},
                              {QStringLiteral("UNITCHAR"), line.unitCharge},
                              {QStringLiteral("LINEAMT"), QVariant::fromValue(line.amount)},
                              {QStringLiteral("NETAMT"), QVariant::fromValue(line.net)},
                              {QStringLiteral("LINEITEM"), line.lineItem}});
}

} // namespace purchasing
