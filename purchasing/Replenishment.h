// Replenishment: the items of one supplier that have fallen to their minimum stock level become
// lines of a supplier stock order, by the rules kept on each item: whether it takes part
// (AUTOLOAD), its minimum level (ITEMWARN) and the quantity to order (TOTAL_ORD). Stock already
// on order plays no part: an item still at its minimum is ordered again on every run. A run is
// one transaction: its order with all its lines, the raised stock on order and the order's value,
// or nothing.
//
// Use:
//     using namespace purchasing;
//     const QString open = lastOpenOrder(connection, 1, "ACME");   // offered to the user first
//     const ReplenishRun run = replenishSupplier(connection, 1, "ACME", open);
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Query;
}

namespace purchasing {

inline const QString kReplenishCaption = QStringLiteral("Replenishing stock for :  ");
inline const QString kReplenishReportCaption = QStringLiteral("Replenishment report");
inline const QString kNoSuppliersText = QStringLiteral("No suppliers set up.");
inline const QString kCreateSupplierText = QStringLiteral("Please create a supplier record.");
inline const QString kNothingToReplenishText = QStringLiteral("No stock at level to require replenishing.");
inline const QString kGeneratingOrderText = QStringLiteral("Please wait..generating stock order.");
inline const QString kCurrentOpenOrdersText = QStringLiteral("Current open orders.");
inline const QString kReplenishOrderDescription = QStringLiteral("Stock replenishment order");
inline const QString kRulesCaption = QStringLiteral("Selected supplier replenishment rules");
inline const QString kSettingRulesText = QStringLiteral("Setting replenishment rules for: ");
inline const QString kNoMinimumText = QStringLiteral("Please enter a minimum level level.");
inline const QString kMinimumNotAboveZeroText = QStringLiteral("Please enter a minimum stock level.");
inline const QString kNoMaximumText = QStringLiteral("Please enter a maximum order level amount.");
inline const QString kRulesAllFailedText = QStringLiteral("Save did not succeed.  Try again.  Make sure you have entered values.");
inline const QString kRulesFailedText = QStringLiteral("Could not save the rules. Please try again.");

// "Order to be used is  " + number + "." + " Confirm?"
QString useOrderQuestion(const QString& orderNo);
// "Stock order created successfully. The new order is " + number
QString orderCreatedText(const QString& orderNo);
// "Order creation was aborted.  Please review " + number
QString orderAbortedText(const QString& orderNo);

// Whether the company has any supplier.
bool companyHasSuppliers(db::Connection& connection, int coyCode);

// Opens `rows` on the supplier's orders that are not closed, placed or not, in the order they
// were entered: ORDERNO, DESC, ORDAMOUNT, ORDDATE.
void openOpenOrders(db::Query& rows, int coyCode, const QString& suppCode);
// The supplier's open order entered last; empty when it has none.
QString lastOpenOrder(db::Connection& connection, int coyCode, const QString& suppCode);

// The supplier's active items that take part, at or below their minimum (equal counts), whose
// quantity to order is not 0, in the order they were entered.
struct ReplenishItem {
    QString matCode;
    QString description;
    sys::Quantity toOrder;  // TOTAL_ORD
    sys::Money buy;         // MATBUY
    sys::Money retail;      // MATPRICE
};
QList<ReplenishItem> itemsToReplenish(db::Connection& connection, int coyCode, const QString& suppCode);

enum class ReplenishResult { Done, NothingToOrder, UnknownSupplier, OrderMissing };
struct ReplenishRun {
    ReplenishResult result = ReplenishResult::Done;
    QString orderNo;    // the order the lines went to
    bool newOrder = false;
    int lines = 0;
    sys::Money added;   // the value of the lines written
};
// One line per selected item on order `openOrderNo` of the supplier (an order that is not
// closed), or, when it is empty, on a new order "Stock replenishment order" dated today whose
// number is taken from the shared counter; each item's stock on order rises by its quantity and
// the order's value by the lines' value. Refused, writing nothing, when no item is at its
// minimum, for a code that names no supplier of the company, and for an open order that is not
// the supplier's or is closed. Throws db::Error, writing nothing (the number is not used up).
ReplenishRun replenishSupplier(db::Connection& connection, int coyCode, const QString& suppCode,
                               const QString& openOrderNo);

// ---- The rules of the supplier's items

// What the rules boxes hold, as typed.
struct ReplenishRulesEntry {
    bool autoLoad = false;  // "Auto replenish on"
    QString minimum;        // "Minimum stock level :"
    QString maximum;        // "Maximum order level :"
};
// Why the rules may not be saved; an empty text when they may. Only rules that turn
// replenishment on are checked.
QString rulesRefusal(const ReplenishRulesEntry& entry);
// Writes the rules onto item `itemId` of the supplier, or onto every item of the supplier when
// `itemId` is 0, in one transaction. Returns false, writing nothing, when a box holds no number
// or the item is not the supplier's.
bool saveReplenishRules(db::Connection& connection, int coyCode, const QString& suppCode, qint64 itemId,
                        const ReplenishRulesEntry& entry);

} // namespace purchasing
