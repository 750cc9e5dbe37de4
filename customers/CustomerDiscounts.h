// A customer's discount percentages per stock group: the rows the discounts screen keeps.
#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace customers {

// Stores the discount of customer `cliCode` of company `coyCode` on stock group `group`: row
// `discountId` changed when it is not 0, else a new row added. The stored row's id. Throws db::Error.
qint64 saveGroupDiscount(db::Connection& connection, int coyCode, const QString& cliCode, qint64 discountId,
                         const QString& group, double discount);

// Deletes discount row `discountId`. Throws db::Error.
void deleteGroupDiscount(db::Connection& connection, qint64 discountId);

} // namespace customers
