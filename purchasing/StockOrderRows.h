// Stock order rows: the one writer of a new order's header (STKORDER) and of a new line
// (ORDDETAIL), for every road that raises an order: the supplier order screen and the runs that
// order stock (purchasing/StockOrders.h), customer orders (invoicing/CustomerOrders.h),
// consolidation (purchasing/OrderConsolidation.h) and the supplier orders of a job estimate
// (quotes/JobEstimates.h). Only the rows are written here: the caller moves the order's value
// (stock/StockOrderValue.h) and what the line holds on order (stock/StockQuantities.h), in the
// caller's transaction.
//
// Use:
//     purchasing::insertStockOrder(connection, {.coyCode = 1, .orderNo = "42", .suppCode = "ACME",
//                                               .whose = "ACME", .orderDate = day});
//     purchasing::insertOrderLine(connection, 1, "42", {.suppCode = "ACME", .stockNo = "PUMP", .units = 3,
//                                                       .unitCharge = 10, .amount = sys::Money::whole(30)});
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace purchasing {

// A new order's header. ORDCOYNO is the number and the company ("42-1"), ORDSUPNO the number and
// `whose` ("42-ACME"), and its value (ORDAMOUNT) starts at 0.
struct NewStockOrder {
    int coyCode = 0;
    QString orderNo;       // ORDERNO
    QString suppCode;      // SUPPCODE: empty for a customer order
    QString whose;         // the supplier's code, or on a customer order the customer's
    QString description;   // DESC
    QString cliCode;       // CLICODE: the customer the order is for; empty for none
    QString clientCoy;     // CLIENTCOY: that customer's link key
    QDate orderDate;       // ORDDATE
    QDate dueDate;         // DUEDATE; none when null
    bool placed = false;   // SENT 1
    bool closed = false;   // STATUS 1
};
void insertStockOrder(db::Connection& connection, const NewStockOrder& order);

// A new line of order `orderNo` of company `coyCode` (its ORDNOCOY is the order's ORDCOYNO).
struct NewOrderLine {
    QString suppCode;        // SUPPCODE
    QString stockNo;         // STOCKNO
    QString description;     // LINEDESC
    double units = 0;        // LINEUNITS, as the road has it (an estimate's quantity as stored)
    sys::Quantity provided;  // ORDPROV
    double unitCharge = 0;   // UNITCHAR: a buy price may carry more than two decimals
    sys::Money amount;       // LINEAMT
    sys::Money net;          // NETAMT: the price per unit the customer pays, or the retail price
    QString lineItem;        // LINEITEM: "S" for a line entered on or consolidated into a supplier order
};
// Returns the new line's identity.
qint64 insertOrderLine(db::Connection& connection, int coyCode, const QString& orderNo, const NewOrderLine& line);

} // namespace purchasing
