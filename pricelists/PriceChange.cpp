// The percentage change of a company's stock prices.
#include "pricelists/PriceChange.h"

#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/RowWriter.h"

namespace pricelists {

namespace {

// Items are read a window at a time, in the order they were added.
const int kWindow = 1000;

// Holds one item's chosen prices in the order of the column list, which is also the order the
// updater writes them back in.
struct ItemPrices {
    qint64 id = 0;
    std::vector<sys::Money> prices;
};

} // namespace

// Both the SELECT and the updater take their columns from this one list, so a price read at a
// position is written back to the same column. RetailAndDistributor breaks out of the switch to
// the last return, which keeps a result for every path.
QStringList coverageColumns(Coverage coverage)
{
    switch (coverage) {
    case Coverage::AllPrices:
        return {QStringLiteral("MATBUY"), QStringLiteral("MATCOST"), QStringLiteral("MATPRICE"), QStringLiteral("RETURNED")};
    case Coverage::NotBuyPrice:
        return {QStringLiteral("MATCOST"), QStringLiteral("MATPRICE"), QStringLiteral("RETURNED")};
    case Coverage::RetailOnly:
        return {QStringLiteral("MATPRICE")};
    case Coverage::RetailAndDistributor:
        break;
    }
    return {QStringLiteral("MATPRICE"), QStringLiteral("RETURNED")};
}

PriceChangeResult changePrices(db::Connection& connection, int coyCode, sys::Percent percent, Coverage coverage,
                               const std::function<bool(int done, int total)>& progress)
{
    PriceChangeResult result;
    const QStringList columns = coverageColumns(coverage);
    try {
        // Opened before the count and the reads, so that all windows share one transaction. The
        // early return on a cancel leaves without the commit.
        db::Transaction transaction(connection);
        db::RowUpdater prices(connection, QStringLiteral("MATERIALS"), columns);
        const int total = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = ?"), {coyCode})
                              .toInt();
        int done = 0;
        // Record ids are compared with "greater than", so the first window starts at the lowest id
        // above 0.
        qint64 after = 0;
        for (;;) {
            std::vector<ItemPrices> window;
            {
                db::Query q(connection);
                q.add(QStringLiteral("SELECT ") + db::identity() + QStringLiteral(", ") + columns.join(QStringLiteral(", "))
                      + QStringLiteral(" FROM MATERIALS"));
                q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND ") + db::identity() + QStringLiteral(" >:iAfter"));
                q.add(QStringLiteral("ORDER BY ") + db::identity() + QStringLiteral(" LIMIT %1").arg(kWindow));
                q.bind(QStringLiteral("iCoyCode"), coyCode);
                q.bind(QStringLiteral("iAfter"), after);
                for (q.open(); !q.eof(); q.next()) {
                    ItemPrices item;
                    item.id = q.recordId();
                    for (const QString& column : columns)
                        item.prices.push_back(q.asMoney(column));
                    window.push_back(std::move(item));
                }
            }
            if (window.empty())
                break;
            for (const ItemPrices& item : window) {
                QVariantList changed;
                bool any = false;
                // At 5 percent a price of 10.00 becomes 10.50, and at -10 percent it becomes 9.00.
                for (const sys::Money v : item.prices) {
                    // A price of 0 stays 0.
                    changed.append((v + v.percent(percent)).toDouble());
                    any = any || !v.isZero();
                }
                // An item whose chosen prices are all 0 is neither written nor counted as changed,
                // but it still counts in `done`, so the progress can reach the total.
                if (any) {
                    prices.updateRow(item.id, changed);
                    ++result.itemsChanged;
                }
                ++done;
            }
            // The window is sorted by id, so its last item has the highest one. Reading on from
            // there keeps an item from being raised twice. With 2500 items the windows hold 1000,
            // 1000 and 500, and a fourth, empty one ends the loop.
            after = window.back().id;
            // Asked once a window, not once an item, so a cancel takes effect after up to 1000
            // more items.
            if (progress && !progress(done, total)) {
                result.cancelled = true;
                result.itemsChanged = 0;
                return result;
            }
        }
        transaction.commit();
        result.done = true;
    } catch (const db::Error& e) {
        // `done` is set only after the commit returns, so it is still false here.
        result.error = e;
        result.itemsChanged = 0;
    }
    return result;
}

} // namespace pricelists
