// Customer order lines consolidated into supplier orders.
#include "purchasing/OrderConsolidation.h"

#include <QHash>
#include <QList>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "purchasing/Payables.h"
#include "purchasing/StockOrderRows.h"
#include "purchasing/StockOrders.h"
#include "stock/StockOrderValue.h"
#include "stock/StockQuantities.h"

namespace purchasing {

namespace {

// Gathers one supplier's open customer order lines into a single new supplier order. LINEITEM
// carries the state throughout: empty means open, and the two marks below set a line apart as
// taken or as belonging to the supplier order. hasOpenClientLines tests for such lines without
// writing. consolidateSupplierOrders inserts the order first, then walks the unsent customer
// orders, passing on each line's stock hold, merging or inserting its units and marking it taken.
// The order's value is posted once at the end, from the total built up in `run`.
const QString kTakenLine = QStringLiteral("P");
// Because this mark is not empty, the new order's lines do not match the searches for open lines.
const QString kSupplierLine = QStringLiteral("S");

// The supplier's own code of the company's item; empty when the item is not found or has none.
QString supplierItemCode(db::Connection& connection, int coyCode, const QString& matCode)
{
    return connection
        .scalar(QStringLiteral("SELECT BUSCODE FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ?"), {coyCode, matCode})
        .toString()
        .trimmed();
}

} // namespace

bool hasOpenClientLines(db::Connection& connection, int coyCode, const QString& suppCode)
{
    // The company code is bound as text for STKORDER, here and in the consolidation, but as a
    // number for MATERIALS in supplierItemCode.
    db::Query q(connection);
    q.add(QStringLiteral("SELECT D.STOCKNO FROM STKORDER O, ORDDETAIL D"));
    q.add(QStringLiteral("WHERE O.COYCODE = ? AND O.SENT = 0 AND O.SUPPCODE = ''"));
    q.add(QStringLiteral("AND D.ORDNOCOY = O.ORDCOYNO AND D.SUPPCODE = ? AND D.LINEITEM = ''"));
    q.bind(1, QString::number(coyCode));
    q.bind(2, suppCode.trimmed());
    q.open();
    // One row is enough for the answer, so nothing is counted or read from it.
    return !q.eof();
}

Consolidation consolidateSupplierOrders(db::Connection& connection, int coyCode, const QString& suppCode)
{
    Consolidation run;
    // Opened before the first write and committed on the last step, so an exception in between
    // keeps none of the changes.
    db::Transaction transaction(connection);
    const std::optional<Supplier> supplier = findSupplier(connection, coyCode, suppCode.trimmed());
    if (!supplier)
        return run;
    // Taken only once the supplier is known, so an unknown code uses no number.
    const QString number = takeStockOrderNo(connection, coyCode);
    const QString key = orderKey(number, coyCode);
    // Read once, so both dates start from the same day even when the run crosses midnight: 1 March
    // gives a due date of 31 March.
    const QDate today = sys::today();
    // The order is inserted even when no open line follows, which is why hasOpenClientLines is
    // worth asking first. Its supplier code keeps it out of the customer order search below, which
    // wants an empty one.
    insertStockOrder(connection, {.coyCode = coyCode,
                                  .orderNo = number,
                                  .suppCode = supplier->code,
                                  .whose = supplier->code,
                                  .description = kConsolidatedDescription,
                                  .orderDate = today,
                                  .dueDate = today.addDays(30)});

    QStringList clientOrders;
    {
        // The keys are read to the end before any order is handled, because the loop changes SENT,
        // which this search filters on.
        db::Query q(connection);
        q.add(QStringLiteral("SELECT ORDCOYNO FROM STKORDER"));
        q.add(QStringLiteral("WHERE COYCODE =:sCoyCode AND SENT =:iSent AND SUPPCODE =:sSuppCode"));
        q.add(QStringLiteral("ORDER BY %1").arg(db::identity()));
        q.bind(QStringLiteral("sCoyCode"), QString::number(coyCode));
        q.bind(QStringLiteral("iSent"), 0);
        q.bind(QStringLiteral("sSuppCode"), QString());
        q.open();
        for (; !q.eof(); q.next())
            clientOrders << q.asString(QStringLiteral("ORDCOYNO")).trimmed();
    }
    struct MergedLine {
        qint64 id = 0;
        sys::Quantity units, provided;
        sys::Money amount;
    };
    // It outlives each customer order, so lines for one code merge across orders and not just
    // within one.
    QHash<QString, MergedLine> lineOfCode;  // the new order's line of each code
    for (const QString& clientKey : clientOrders) {
        struct OpenLine {
            qint64 id;
            QString stockNo, desc;
            sys::Quantity units, provided;
            sys::Money unitCharge, amount, net;
        };
        QList<OpenLine> open;
        {
            // Read in full before the loop, which changes the LINEITEM this search filters on.
            db::Query q(connection);
            q.add(QStringLiteral("SELECT * FROM ORDDETAIL"));
            q.add(QStringLiteral("WHERE ORDNOCOY =:sOrdNoCoy AND SUPPCODE =:sSuppCode AND LINEITEM =:sLineItem"));
            q.add(QStringLiteral("ORDER BY %1").arg(db::identity()));
            q.bind(QStringLiteral("sOrdNoCoy"), clientKey);
            q.bind(QStringLiteral("sSuppCode"), supplier->code);
            q.bind(QStringLiteral("sLineItem"), QString());
            q.open();
            for (; !q.eof(); q.next())
                open.append({q.recordId(), q.asString(QStringLiteral("STOCKNO")).trimmed(),
                             q.asString(QStringLiteral("LINEDESC")), q.asQuantity(QStringLiteral("LINEUNITS")),
                             q.asQuantity(QStringLiteral("ORDPROV")), q.asMoney(QStringLiteral("UNITCHAR")),
                             q.asMoney(QStringLiteral("LINEAMT")), q.asMoney(QStringLiteral("NETAMT"))});
        }
        // An order with nothing for this supplier is passed over entirely and is not tested for
        // being placed.
        if (open.isEmpty())
            continue;
        for (const OpenLine& line : open) {
            // Merging goes by this code, so two stock codes that share one supplier code end up on
            // one line.
            QString code = supplierItemCode(connection, coyCode, line.stockNo);
            if (code.isEmpty())
                code = line.stockNo;
            // The customer line hands what it held on order to the supplier order's line.
            stock::moveOrderLine(connection, coyCode, stock::OrderLineHold{line.stockNo, line.units, line.provided},
                                 std::nullopt);
            if (const auto found = lineOfCode.find(code); found != lineOfCode.end()) {
                // NETAMT is a price per unit: a merged line keeps it rather than adding it up.
                MergedLine& merged = *found;
                // Copied before the totals change, since `merged` refers to the stored entry. With
                // 5 units held and 3 arriving, the stock move below must see 5 before and 8 after;
                // taken later, both would be 8.
                const stock::OrderLineHold before{code, merged.units, merged.provided};
                merged.units += line.units;
                merged.provided += line.provided;
                merged.amount += line.amount;
                // The row receives the new totals, not the increase, so `merged` must stay equal
                // to what is stored.
                db::updateRow(connection, QStringLiteral("ORDDETAIL"), merged.id,
                              {{QStringLiteral("LINEUNITS"), QVariant::fromValue(merged.units)},
                               {QStringLiteral("LINEAMT"), QVariant::fromValue(merged.amount)},
                               {QStringLiteral("ORDPROV"), QVariant::fromValue(merged.provided)}});
                stock::moveOrderLine(connection, coyCode, before, stock::OrderLineHold{code, merged.units, merged.provided});
            } else {
                const qint64 id = insertOrderLine(connection, coyCode, number,
                                                  {.suppCode = supplier->code,
                                                   .stockNo = code,
                                                   .description = line.desc,
                                                   .units = line.units.toDouble(),
                                                   .provided = line.provided,
                                                   .unitCharge = line.unitCharge.toDouble(),
                                                   .amount = line.amount,
                                                   .net = line.net,
                                                   .lineItem = kSupplierLine});
                // Remembers the row and its starting totals, so the next line with this code
                // updates it instead of inserting another.
                lineOfCode.insert(code, {id, line.units, line.provided, line.amount});
                stock::moveOrderLine(connection, coyCode, std::nullopt, stock::OrderLineHold{code, line.units, line.provided});
            }
            // Marking comes before the count below, which would otherwise still see this line as
            // open.
            db::updateRow(connection, QStringLiteral("ORDDETAIL"), line.id, {{QStringLiteral("LINEITEM"), kTakenLine}});
            run.amount += line.amount;
            ++run.linesTaken;
        }
        // Counts open lines of every supplier. An order with one line from each of two suppliers
        // still has one open after the first supplier's run, so it stays unplaced until the
        // second.
        const int stillOpen = connection
                                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ORDDETAIL WHERE ORDNOCOY = ? AND LINEITEM = ?"),
                                          {clientKey, QString()})
                                  .toInt();
        if (stillOpen == 0) {
            connection.exec(QStringLiteral("UPDATE STKORDER SET SENT = 1 WHERE ORDCOYNO = ?"), {clientKey});
            ++run.ordersPlaced;
        }
    }
    // Posted under the new order's key with the sum of all lines taken, so it must follow the
    // loop.
    stock::moveStockOrderValue(connection, key, run.amount);
    run.orderNo = number;
    transaction.commit();
    return run;
}

} // namespace purchasing
