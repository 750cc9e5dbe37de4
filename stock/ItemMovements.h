// One stock item's movements between two days, as the stock card summary shows them: its order
// lines (supplier and customer orders), its point-of-sale sales and its invoice lines, each
// with totals summed by the database. Lines are matched to their headers within the company.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Query;
}

namespace stock {

struct MovementTotals {
    double items = 0;
    sys::Money value;
    QDate lastDate;  // the latest date among the rows; null when there are none
};

enum class Movement { Orders, Sales, Invoiced };

// Opens `rows` on the panel's list, by date. Fields: orders ORDERNO, ORDDATE, LINEAMT;
// sales SLIPNO, SALEDATE, SOLDITEMS (negative for a refund), NETPRICE; invoiced INVOICENO,
// INVDATE, LINEAMT, CLICODE.
void openMovements(db::Query& rows, Movement movement, int coyCode, const QString& matCode, const QDate& from,
                   const QDate& to);

// The panel's totals. Sales count every row whose amount is 0 or less against the items.
MovementTotals movementTotals(db::Connection& connection, Movement movement, int coyCode, const QString& matCode,
                              const QDate& from, const QDate& to);

// Invoiced sales of an item per invoice day, for the sales graph.
struct DaySales {
    QDate day;
    double value = 0;  // sum of the lines' net amounts
    double units = 0;
};
QList<DaySales> invoicedSalesByDay(db::Connection& connection, int coyCode, const QString& matCode, const QDate& from,
                                   const QDate& to);

} // namespace stock
