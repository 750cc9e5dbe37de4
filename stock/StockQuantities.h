// The two stock quantities of an item, on hand (MATERIALS.NOITEMS) and on order (ITEMSTOCK), and
// the one place that moves them. Customer orders, supplier orders and their receipts, invoices,
// quick entry, requisitions, the stock receipt and the stock take all move them here, each by
// a change worked out in whole thousandths, inside the caller's write transaction (a routine
// opens one of its own when the caller has none), so that a sale posted meanwhile on another
// workstation is never lost. The stock item screen and the price-list runs set a figure typed or
// read here as well (setOnHand, setOnOrder, QuantityFigures): no other unit writes either column.
//
// On order belongs to the order lines (ORDDETAIL): each line holds on order what is still to
// come of it, and an item's figure is the sum of what its lines hold. Saving, receiving,
// consolidating or deleting a line moves the figure by the change in what that line holds: the
// line gives back exactly what it held and takes what it holds now, on whichever item it names
// now, never more and never from another line. maintenance/StoredBalances.h derives the figure
// again from the lines.
//
// Use:
//     stock::moveOrderLine(connection, 1, before, after);   // a line edited from 10 to 12: +2
//     stock::receiveOnHand(connection, itemId, sys::Quantity::whole(4), stock::NegativeOnHand::Add);
#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class RowUpdater;
}

namespace stock {

// ---- On hand

// The company's item whose stock code is exactly `matCode` (trimmed); of several, the one
// entered first. 0 for none.
qint64 stockItemId(db::Connection& connection, int coyCode, const QString& matCode);

// How goods coming in meet a figure on hand below 0.
enum class NegativeOnHand {
    Add,      // added to it, whatever its sign
    Restart,  // a figure below 0 is taken for wrong: on hand becomes what came in
    Zero,     // a figure below 0 takes what came in up to 0 at most, the rest is added
};

// On hand of item `itemId` += `change` (negative: taken off); no lower limit applies. Throws
// db::Error on a failed write.
void moveOnHand(db::Connection& connection, qint64 itemId, sys::Quantity change);
// The same for the company's item whose stock code is exactly `matCode` (trimmed). Returns
// false, moving nothing, when the company has no such item.
bool moveOnHand(db::Connection& connection, int coyCode, const QString& matCode, sys::Quantity change);
// `received` goods come onto the stock on hand of item `itemId` by `rule`; returns the new figure.
sys::Quantity receiveOnHand(db::Connection& connection, qint64 itemId, sys::Quantity received, NegativeOnHand rule);
// `units` are sold: on hand falls and the units sold (ITEMSOLD) rise by them.
void sell(db::Connection& connection, qint64 itemId, sys::Quantity units);
// The same for the company's item whose stock code is exactly `matCode` (trimmed); false, moving
// nothing, when there is none.
bool sell(db::Connection& connection, int coyCode, const QString& matCode, sys::Quantity units);

// On hand of item `itemId` becomes `figure`, a figure counted rather than moved (a new item's
// opening stock, the total of its size or style entries, a stock file's level): moved by the
// difference from what the row holds now. Returns that difference.
sys::Quantity setOnHand(db::Connection& connection, qint64 itemId, sys::Quantity figure);

// ---- On order

// What an order line holds on order of its item: what is still to come of it, the number
// ordered less the number provided, never past 0 (a line received beyond its number holds
// nothing; a line of a negative number, goods going back, holds the negative rest). A customer
// line taken into a supplier order by consolidation (`taken`) has handed its hold to that order.
struct OrderLineHold {
    QString stockNo;         // STOCKNO: the item's stock code, bar code or supplier's code
    sys::Quantity ordered;   // LINEUNITS
    sys::Quantity provided;  // ORDPROV
    bool taken = false;      // LINEITEM "P"
};
sys::Quantity heldOnOrder(const OrderLineHold& line);

// The item an order line names, within the company: the item whose stock code is `stockNo`
// (trimmed), else whose bar code is, else whose supplier's code (BUSCODE) is; of several, the
// one entered first. 0 for none.
qint64 orderLineItem(db::Connection& connection, int coyCode, const QString& stockNo);

// The company's item whose stock code, else bar code, else the supplier's own code (BUSCODE) is
// exactly `code` (trimmed): how an order line names its item. Where several items share a code
// the one entered first is taken. Nothing is found for an empty code.
struct OrderItem {
    qint64 id = 0;
    QString matCode;
    QString suppCode;
    QString desc;
    QString busCode;
    sys::Money buy;      // MATBUY shown to the cent
    sys::Money retail;   // MATPRICE
    sys::Quantity onHand;   // NOITEMS
    sys::Quantity onOrder;  // ITEMSTOCK
    bool active = true;
    bool hasItems = false;  // HASITEMS 1: size or style entries
};
std::optional<OrderItem> findOrderItem(db::Connection& connection, int coyCode, const QString& code);

// A line of the company's orders changed from `before` to `after` (nullopt: the line is new, or
// deleted): the item `before` named gives back what the line held, the item `after` names takes
// what it holds now. A code that names no item moves nothing.
void moveOrderLine(db::Connection& connection, int coyCode, const std::optional<OrderLineHold>& before,
                   const std::optional<OrderLineHold>& after);

// On order of item `itemId` becomes `figure`, set by hand rather than held by order lines (typed
// on the stock item screen, read from a stock file): moved by the difference from what the row
// holds now, which is returned. The lines do not know such a figure: maintenance/StoredBalances
// reports the item's on order as differing from its lines until they agree again.
sys::Quantity setOnOrder(db::Connection& connection, qint64 itemId, sys::Quantity figure);

// On hand and on order of many items of one run (a price-list load or update) set to the
// figures it read, through statements made once: the figures as setOnHand and setOnOrder set
// them, without reading the row first. Inside the run's write transaction.
class QuantityFigures {
public:
    explicit QuantityFigures(db::Connection& connection);
    ~QuantityFigures();
    QuantityFigures(const QuantityFigures&) = delete;
    QuantityFigures& operator=(const QuantityFigures&) = delete;

    // Item `itemId` holds `onHand` on hand and `onOrder` on order; a figure not given is left as
    // it is. Throws db::Error when the item is gone or the row cannot be written.
    void set(qint64 itemId, std::optional<sys::Quantity> onHand, std::optional<sys::Quantity> onOrder);

private:
    db::Connection& connection_;
    std::unique_ptr<db::RowUpdater> updaters_[3];  // on hand and on order, on hand, on order
};

} // namespace stock
