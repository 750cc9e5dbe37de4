// Order consolidation: the open lines a supplier's items have on the customer orders not yet
// placed become one new supplier order, lines for one item merged into one. The customer lines
// taken are marked "P", and a customer order left with no open line is placed. A run is one
// transaction: the new order with all its lines, the marks and the placed customer orders, or
// nothing. What the customer lines held on order passes to the supplier order's lines: an item
// named the same way by both keeps its stock on order.
//
// Use:
//     if (purchasing::hasOpenClientLines(connection, 1, "ACME"))
//         const auto run = purchasing::consolidateSupplierOrders(connection, 1, "ACME");
#pragma once

#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace purchasing {

inline const QString kProcessOrdersCaption =
    QStringLiteral("Process customer order items into consolidated supplier orders.");
inline const QString kConsolidatedDescription = QStringLiteral("Consolidated supplier order.");
inline const QString kSupplierCodeNotFoundText = QStringLiteral("Supplier code not found.");
inline const QString kHasOpenLinesText = QStringLiteral("Has open, unplaced, client order entries.");
inline const QString kNoOpenLinesText = QStringLiteral("No open, unplaced, client order entries.");
inline const QString kConsolidatingText = QStringLiteral("Please wait.  Running order consolidation.");
inline const QString kConsolidationFailedText =
    QStringLiteral("Order consolidation did not succeed.  Nothing was changed.");

// Whether a customer order of the company not yet placed has an open line of the supplier.
bool hasOpenClientLines(db::Connection& connection, int coyCode, const QString& suppCode);

struct Consolidation {
    QString orderNo;      // the new supplier order; empty when `suppCode` names no supplier
    int linesTaken = 0;   // customer lines marked "P"
    int ordersPlaced = 0; // customer orders placed
    sys::Money amount;    // the new order's value
};
// A new supplier order "Consolidated supplier order." dated today, due in 30 days, numbered from
// the shared counter, holding the supplier's open customer lines: one line per item, under the
// supplier's own code for the item where it has one. A merged line adds the units, amounts and
// units provided of each customer line; its price per unit stays the first line's. Throws
// db::Error, writing nothing (the number is not used up).
Consolidation consolidateSupplierOrders(db::Connection& connection, int coyCode, const QString& suppCode);

} // namespace purchasing
