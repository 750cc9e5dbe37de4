// The value of a stock order (STKORDER.ORDAMOUNT), supplier and customer orders alike: the sum of
// its lines' amounts (ORDDETAIL.LINEAMT). Every routine that adds, changes or removes a line
// moves the value here by that line's change, inside its own write transaction; a new order
// starts at 0. maintenance/StoredBalances.h derives it again from the lines.
#pragma once

#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace stock {

// ORDAMOUNT of the order whose key (ORDCOYNO, the number, "-", the company) is `orderKey` +=
// `change`; returns the new value. An order not on file is left alone (0 is returned).
sys::Money moveStockOrderValue(db::Connection& connection, const QString& orderKey, sys::Money change);

} // namespace stock
