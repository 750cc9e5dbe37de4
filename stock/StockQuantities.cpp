// Stock on hand and on order, moved by their one owner.
#include "stock/StockQuantities.h"

#include <QVariantMap>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/RowWriter.h"

namespace stock {

namespace {

// Keeps three figures of a MATERIALS row: NOITEMS on hand, ITEMSTOCK on order and ITEMSOLD sold.
// The movers read the present figure and store the new one inside one transaction, and a missing
// row throws before the commit. Order lines name their item by a code, which orderLineItem
// resolves, and moveOrderLine moves ITEMSTOCK by the difference between what the line held before
// and after. QuantityFigures instead writes given figures without reading the old ones.
const QString kItems = QStringLiteral("MATERIALS");

struct Quantities {
    sys::Quantity onHand;
    sys::Quantity onOrder;
    sys::Quantity sold;
};

// The item's figures as stored, read inside the writer's transaction.
Quantities readQuantities(db::Connection& connection, qint64 itemId)
{
    // A missing row throws instead of giving zeros, so no mover can store a figure built on a
    // false start.
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT NOITEMS, ITEMSTOCK, ITEMSOLD FROM MATERIALS WHERE %1 = :id").arg(db::identity()));
    q.bind(QStringLiteral("id"), itemId);
    q.open();
    if (q.eof())
        throw db::Error(QStringLiteral("The stock item is no longer in the stock file."), db::ErrorKind::Missing);
    return {q.asQuantity(QStringLiteral("NOITEMS")), q.asQuantity(QStringLiteral("ITEMSTOCK")),
            q.asQuantity(QStringLiteral("ITEMSOLD"))};
}

void store(db::Connection& connection, qint64 itemId, const QVariantMap& values)
{
    if (db::updateRow(connection, kItems, itemId, values) != 1)
        throw db::Error(QStringLiteral("The stock item is no longer in the stock file."), db::ErrorKind::Missing);
}

void moveOnOrder(db::Connection& connection, qint64 itemId, sys::Quantity change)
{
    // An id of 0 means the line's code matched no item. moveOrderLine passes such ids on and
    // relies on this test to skip them.
    if (itemId == 0 || change.isZero())
        return;
    db::Transaction transaction(connection);
    const Quantities now = readQuantities(connection, itemId);
    store(connection, itemId, {{QStringLiteral("ITEMSTOCK"), QVariant::fromValue(now.onOrder + change)}});
    transaction.commit();
}

qint64 firstItemBy(db::Connection& connection, int coyCode, const char* field, const QString& code)
{
    // The field name is put into the SQL text, so it must be a column name fixed in the code; the
    // code itself is bound. Among duplicates the lowest record id wins, and no match gives 0.
    return connection
        .scalar(QStringLiteral("SELECT %1 FROM MATERIALS WHERE COYCODE = ? AND %2 = ? ORDER BY %1 LIMIT 1")
                    .arg(db::identity(), QLatin1String(field)),
                {coyCode, code})
        .toLongLong();
}

OrderItem itemFrom(const db::Query& q)
{
    OrderItem item;
    item.id = q.recordId();
    item.matCode = q.asString(QStringLiteral("MATCODE")).trimmed();
    item.suppCode = q.asString(QStringLiteral("SUPPCODE")).trimmed();
    item.desc = q.asString(QStringLiteral("MATDESC"));
    item.busCode = q.asString(QStringLiteral("BUSCODE")).trimmed();
    item.buy = q.asMoney(QStringLiteral("MATBUY"));
    item.retail = q.asMoney(QStringLiteral("MATPRICE"));
    item.onHand = q.asQuantity(QStringLiteral("NOITEMS"));
    item.onOrder = q.asQuantity(QStringLiteral("ITEMSTOCK"));
    item.active = q.asInt(QStringLiteral("MATACTIVE")) != 0;
    item.hasItems = q.asInt(QStringLiteral("HASITEMS")) == 1;
    return item;
}

} // namespace

// ---- On hand

void moveOnHand(db::Connection& connection, qint64 itemId, sys::Quantity change)
{
    // A zero change returns before the row is read, so it does not notice a missing item.
    if (change.isZero())
        return;
    db::Transaction transaction(connection);
    const Quantities now = readQuantities(connection, itemId);
    store(connection, itemId, {{QStringLiteral("NOITEMS"), QVariant::fromValue(now.onHand + change)}});
    transaction.commit();
}

sys::Quantity setOnHand(db::Connection& connection, qint64 itemId, sys::Quantity figure)
{
    db::Transaction transaction(connection);
    // The change is worked out from the figure read in this transaction: setting 10 over a stored
    // 7 returns 3. The read also makes a missing item throw when nothing would change.
    const sys::Quantity change = figure - readQuantities(connection, itemId).onHand;
    if (!change.isZero())
        store(connection, itemId, {{QStringLiteral("NOITEMS"), QVariant::fromValue(figure)}});
    transaction.commit();
    return change;
}

qint64 stockItemId(db::Connection& connection, int coyCode, const QString& matCode)
{
    return firstItemBy(connection, coyCode, "MATCODE", matCode.trimmed());
}

bool moveOnHand(db::Connection& connection, int coyCode, const QString& matCode, sys::Quantity change)
{
    const qint64 item = stockItemId(connection, coyCode, matCode);
    if (item == 0)
        return false;
    moveOnHand(connection, item, change);
    return true;
}

sys::Quantity receiveOnHand(db::Connection& connection, qint64 itemId, sys::Quantity received, NegativeOnHand rule)
{
    db::Transaction transaction(connection);
    const Quantities now = readQuantities(connection, itemId);
    sys::Quantity onHand = now.onHand + received;
    // The rule matters only when the stored figure is below zero. From -3, receiving 2 gives 2
    // with Restart, 0 with Zero and -1 otherwise; receiving 5 gives 5 with Restart and 2 with the
    // others.
    if (now.onHand.isNegative() && rule == NegativeOnHand::Restart)
        onHand = received;
    else if (now.onHand.isNegative() && rule == NegativeOnHand::Zero && onHand.isNegative())
        onHand = {};
    if (onHand != now.onHand)
        store(connection, itemId, {{QStringLiteral("NOITEMS"), QVariant::fromValue(onHand)}});
    transaction.commit();
    return onHand;
}

void sell(db::Connection& connection, qint64 itemId, sys::Quantity units)
{
    if (units.isZero())
        return;
    db::Transaction transaction(connection);
    const Quantities now = readQuantities(connection, itemId);
    // Both figures go in one update, so units leave stock and count as sold together. Negative
    // units do the reverse, and on hand may fall below zero.
    store(connection, itemId,
          {{QStringLiteral("NOITEMS"), QVariant::fromValue(now.onHand - units)},
           {QStringLiteral("ITEMSOLD"), QVariant::fromValue(now.sold + units)}});
    transaction.commit();
}

bool sell(db::Connection& connection, int coyCode, const QString& matCode, sys::Quantity units)
{
    const qint64 item = stockItemId(connection, coyCode, matCode);
    if (item == 0)
        return false;
    sell(connection, item, units);
    return true;
}

// ---- On order

sys::Quantity heldOnOrder(const OrderLineHold& line)
{
    if (line.taken)
        return {};
    // The rest is held only while it has the sign of the order. Ordered 10 with 4 provided holds
    // 6, and with 12 provided holds 0; ordered -5 with -2 provided holds -3, and with -6 provided
    // holds 0.
    const sys::Quantity rest = line.ordered - line.provided;
    if (line.ordered.isNegative())
        return rest.isNegative() ? rest : sys::Quantity();
    return rest.isNegative() ? sys::Quantity() : rest;
}

qint64 orderLineItem(db::Connection& connection, int coyCode, const QString& stockNo)
{
    const QString code = stockNo.trimmed();
    // Without this test an empty code could match an item whose BARCODE or BUSCODE is blank.
    if (code.isEmpty())
        return 0;
    // The order settles clashes: a code that is one item's MATCODE and another's BARCODE finds the
    // first.
    for (const char* field : {"MATCODE", "BARCODE", "BUSCODE"})
        if (const qint64 item = firstItemBy(connection, coyCode, field, code))
            return item;
    return 0;
}

std::optional<OrderItem> findOrderItem(db::Connection& connection, int coyCode, const QString& code)
{
    const qint64 id = orderLineItem(connection, coyCode, code);
    if (id == 0)
        return std::nullopt;
    db::Query q(connection);
    db::openRow(q, kItems, id);
    // The row can go between the lookup and this read, which counts as not found.
    if (q.eof())
        return std::nullopt;
    return itemFrom(q);
}

void moveOrderLine(db::Connection& connection, int coyCode, const std::optional<OrderLineHold>& before,
                   const std::optional<OrderLineHold>& after)
{
    // One outer transaction covers both moves, so an item is not left released without the other
    // being charged. No `before` means a new line, no `after` a removed one.
    db::Transaction transaction(connection);
    const qint64 from = before ? orderLineItem(connection, coyCode, before->stockNo) : 0;
    const qint64 to = after ? orderLineItem(connection, coyCode, after->stockNo) : 0;
    const sys::Quantity given = before ? heldOnOrder(*before) : sys::Quantity();
    const sys::Quantity taken = after ? heldOnOrder(*after) : sys::Quantity();
    // Items are compared after lookup, so a line retyped from an item's MATCODE to its BARCODE
    // still counts as the same item. Going from 10 held to 6 is then a single move of -4.
    if (from == to) {
        moveOnOrder(connection, to, taken - given);
    } else {
        moveOnOrder(connection, from, -given);
        moveOnOrder(connection, to, taken);
    }
    transaction.commit();
}

sys::Quantity setOnOrder(db::Connection& connection, qint64 itemId, sys::Quantity figure)
{
    db::Transaction transaction(connection);
    // As with setOnHand, the caller gets the difference, and an equal figure is not written again.
    const sys::Quantity change = figure - readQuantities(connection, itemId).onOrder;
    if (!change.isZero())
        store(connection, itemId, {{QStringLiteral("ITEMSTOCK"), QVariant::fromValue(figure)}});
    transaction.commit();
    return change;
}

QuantityFigures::QuantityFigures(db::Connection& connection) : connection_(connection) {}

QuantityFigures::~QuantityFigures() = default;

void QuantityFigures::set(qint64 itemId, std::optional<sys::Quantity> onHand, std::optional<sys::Quantity> onOrder)
{
    if (!onHand && !onOrder)
        return;
    // Each combination of figures has its own slot: 0 for both, 1 for on hand alone, 2 for on
    // order alone. A figure not given is left out of the columns, so its stored value stays.
    const int shape = onHand && onOrder ? 0 : onHand ? 1 : 2;
    // Taken by reference so that the updater made below stays in its slot and serves later calls
    // of the same shape.
    std::unique_ptr<db::RowUpdater>& updater = updaters_[shape];
    if (!updater) {
        QStringList columns;
        if (onHand)
            columns << QStringLiteral("NOITEMS");
        if (onOrder)
            columns << QStringLiteral("ITEMSTOCK");
        updater = std::make_unique<db::RowUpdater>(connection_, kItems, columns);
    }
    // The values must follow the order in which the columns were listed, on hand before on order.
    QVariantList values;
    if (onHand)
        values << QVariant::fromValue(*onHand);
    if (onOrder)
        values << QVariant::fromValue(*onOrder);
    // No transaction is opened here, so a caller that wants many rows written as one unit must
    // hold its own.
    if (!updater->updateRow(itemId, values))
        throw db::Error(QStringLiteral("The stock item is no longer in the stock file."), db::ErrorKind::Missing);
}

} // namespace stock
