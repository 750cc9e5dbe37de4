// Replenishment runs and the rules they follow.
#include "purchasing/Replenishment.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "purchasing/Payables.h"
#include "purchasing/StockOrders.h"

namespace purchasing {

// Finds the items of a supplier that have reached their minimum, turns them into lines of a stock
// order, and keeps the rules that decide which items take part. A caller asks lastOpenOrder for an
// order to continue and passes it, or an empty text, to replenishSupplier, which selects through
// itemsToReplenish and writes inside one transaction. The rules have two steps: rulesRefusal gives
// the reason to show the user, and saveReplenishRules parses the same boxes again and writes them
// to MATERIALS. Those stored values are what the next selection reads.
QString useOrderQuestion(const QString& orderNo)
{
    return QStringLiteral("Order to be used is  ") + orderNo + QStringLiteral(".") + QStringLiteral(" Confirm?");
}

QString orderCreatedText(const QString& orderNo)
{
    return QStringLiteral("Stock order created successfully. The new order is ") + orderNo;
}

QString orderAbortedText(const QString& orderNo)
{
    return QStringLiteral("Order creation was aborted.  Please review ") + orderNo;
}

// Reads no further than the first row: a result that is not at its end straight after opening
// proves there is a supplier.
bool companyHasSuppliers(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE COYNO = ?"));
    q.bind(1, coyCode);
    q.open();
    return !q.eof();
}

// Adds its text to the caller's query, so it expects one with no SQL in it yet. The caller owns
// the query and reads the rows from it afterwards.
void openOpenOrders(db::Query& rows, int coyCode, const QString& suppCode)
{
    rows.add(QStringLiteral("SELECT * FROM STKORDER"));
    rows.add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    rows.add(QStringLiteral("AND STATUS <>:iStatus"));
    rows.add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
    rows.add(QStringLiteral("ORDER BY %1").arg(db::identity()));
    rows.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    // The status left out is 1, the closed orders. lastOpenOrder uses the same company, status and
    // supplier tests, and the two must change together or the order offered may not be in the
    // list.
    rows.bind(QStringLiteral("iStatus"), 1);
    rows.bind(QStringLiteral("sSuppCode"), suppCode.trimmed());
    rows.open();
}

// Sorts by the identity column downwards and takes the first row. If orders 101, 102 and 103 were
// entered in that sequence and 103 is closed, the answer is 102.
QString lastOpenOrder(db::Connection& connection, int coyCode, const QString& suppCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT ORDERNO FROM STKORDER"));
    q.add(QStringLiteral("WHERE COYCODE =:sCoyCode AND STATUS <>:iStatus AND SUPPCODE =:sSuppCode"));
    q.add(QStringLiteral("ORDER BY %1 DESC").arg(db::identity()));
    q.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
    q.bind(QStringLiteral("iStatus"), 1);
    q.bind(QStringLiteral("sSuppCode"), suppCode.trimmed());
    q.open();
    return q.eof() ? QString() : q.asString(QStringLiteral("ORDERNO")).trimmed();
}

// The whole selection rule is in the SQL, so the screen's check beforehand and the run itself
// cannot disagree about what counts as low.
QList<ReplenishItem> itemsToReplenish(db::Connection& connection, int coyCode, const QString& suppCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT MATCODE, MATDESC, TOTAL_ORD, MATBUY, MATPRICE FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
    q.add(QStringLiteral("AND AUTOLOAD =:iAutoLoad"));
    // Equal counts are included: with ITEMWARN 5, an item with 5 in stock is selected and one with
    // 6 is not. A TOTAL_ORD of 0 drops the item further down, since it would make a line for
    // nothing.
    q.add(QStringLiteral("AND NOITEMS <= ITEMWARN"));
    q.add(QStringLiteral("AND MATACTIVE =:iActive"));
    q.add(QStringLiteral("AND TOTAL_ORD <>:dTotOrd"));
    q.add(QStringLiteral("ORDER BY %1").arg(db::identity()));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sSuppCode"), suppCode.trimmed());
    q.bind(QStringLiteral("iAutoLoad"), 1);
    q.bind(QStringLiteral("iActive"), 1);
    q.bind(QStringLiteral("dTotOrd"), 0);
    q.open();
    QList<ReplenishItem> items;
    for (; !q.eof(); q.next())
        items.append({q.asString(QStringLiteral("MATCODE")).trimmed(), q.asString(QStringLiteral("MATDESC")),
                      q.asQuantity(QStringLiteral("TOTAL_ORD")), q.asMoney(QStringLiteral("MATBUY")),
                      q.asMoney(QStringLiteral("MATPRICE"))});
    return items;
}

// Any return before commit() leaves the transaction uncommitted, so a refusal after the order
// number was taken keeps neither the number nor the header.
ReplenishRun replenishSupplier(db::Connection& connection, int coyCode, const QString& suppCode,
                               const QString& openOrderNo)
{
    ReplenishRun run;
    db::Transaction transaction(connection);
    // Everything is checked again inside the transaction, as stock, supplier or order may have
    // changed while the user was answering the question. From here on the stored supplier->code is
    // used, not the typed one.
    const std::optional<Supplier> supplier = findSupplier(connection, coyCode, suppCode.trimmed());
    if (!supplier) {
        run.result = ReplenishResult::UnknownSupplier;
        return run;
    }
    const QList<ReplenishItem> items = itemsToReplenish(connection, coyCode, supplier->code);
    if (items.isEmpty()) {
        run.result = ReplenishResult::NothingToOrder;
        return run;
    }
    // An empty order number means a new order: take the next number, then write its header so that
    // the lines have an order to belong to.
    if (openOrderNo.trimmed().isEmpty()) {
        run.orderNo = takeStockOrderNo(connection, coyCode);
        run.newOrder = true;
        const OrderHeaderEntry header{.suppCode = supplier->code, .description = kReplenishOrderDescription,
                                      .orderDate = sys::today()};
        if (saveStockOrder(connection, coyCode, run.orderNo, header, true) != OrderSave::Saved) {
            run.result = ReplenishResult::OrderMissing;
            return run;
        }
    } else {
        const std::optional<StockOrder> order = readStockOrder(connection, coyCode, openOrderNo);
        // Lines may go only onto an order that exists, is still open and belongs to this supplier.
        // All three failures give the same result, OrderMissing.
        if (!order || order->closed || order->suppCode != supplier->code) {
            run.result = ReplenishResult::OrderMissing;
            return run;
        }
        run.orderNo = order->orderNo;
    }
    QList<PlainOrderLine> lines;
    lines.reserve(items.size());
    // The quantity ordered is the item's fixed TOTAL_ORD, not the gap up to some level: with
    // TOTAL_ORD 20, an item ordered at 5 in stock and one ordered at 0 both get a line for 20.
    for (const ReplenishItem& item : items)
        lines.append({item.matCode, item.description, item.toOrder, item.buy, item.retail});
    run.added = appendOrderLines(connection, coyCode, run.orderNo, supplier->code, lines);
    run.lines = int(lines.size());
    transaction.commit();
    return run;
}

// Returns the first reason found, minimum before maximum. With replenishment on, "0" and "abc" as
// minimum both give the above-zero text, while "5" and "20" pass. With it off nothing is checked.
QString rulesRefusal(const ReplenishRulesEntry& entry)
{
    if (!entry.autoLoad)
        return {};
    if (entry.minimum.trimmed().isEmpty())
        return kNoMinimumText;
    const std::optional<sys::Quantity> minimum = sys::parseQuantity(entry.minimum.trimmed());
    if (!minimum || *minimum <= sys::Quantity())
        return kMinimumNotAboveZeroText;
    const std::optional<sys::Quantity> maximum = sys::parseQuantity(entry.maximum.trimmed());
    if (!maximum || *maximum <= sys::Quantity())
        return kNoMaximumText;
    return {};
}

// Has its own test for empty or unreadable boxes, because rulesRefusal lets anything through when
// replenishment is off. Zero is accepted here.
bool saveReplenishRules(db::Connection& connection, int coyCode, const QString& suppCode, qint64 itemId,
                        const ReplenishRulesEntry& entry)
{
    // An empty box is no value: nothing is saved rather than a rule of 0.
    if (entry.minimum.trimmed().isEmpty() || entry.maximum.trimmed().isEmpty())
        return false;
    const std::optional<sys::Quantity> minimum = sys::parseQuantity(entry.minimum.trimmed());
    const std::optional<sys::Quantity> maximum = sys::parseQuantity(entry.maximum.trimmed());
    if (!minimum || !maximum)
        return false;
    db::Transaction transaction(connection);
    QString condition = QStringLiteral("COYCODE = ? AND SUPPCODE = ?");
    QVariantList values{coyCode, suppCode.trimmed()};
    // Without an item the condition covers all the supplier's items; with one, the supplier test
    // stays in, so an id belonging to another supplier matches no row.
    if (itemId != 0) {
        condition += QStringLiteral(" AND %1 = ?").arg(db::identity());
        values.append(itemId);
    }
    const int changed = connection.update(QStringLiteral("MATERIALS"),
                                          {{QStringLiteral("AUTOLOAD"), entry.autoLoad ? 1 : 0},
                                           {QStringLiteral("ITEMWARN"), minimum->toDouble()},
                                           {QStringLiteral("TOTAL_ORD"), maximum->toDouble()}},
                                          condition, values);
    // A named item that was not there is a failure. For the whole supplier, no rows changed still
    // counts as saved.
    if (itemId != 0 && changed == 0)
        return false;
    transaction.commit();
    return true;
}

} // namespace purchasing
