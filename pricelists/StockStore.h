// The writes of a price-list run on one company's stock: items found by their supplier-list code
// or link key, new items with the columns every loaded item gets, and the stock lines, groups,
// suppliers, sub-items and price breaks the lists bring with them. Every lookup stays within the
// company. The caller holds the run's transaction; each write throws db::Error when it fails.
#pragma once

#include <map>
#include <memory>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/db/RowWriter.h"

#include "pricelists/ItemLine.h"
#include "stock/StockQuantities.h"

namespace db {
class Connection;
}

namespace pricelists {

class StockStore {
public:
    StockStore(db::Connection& connection, int coyCode);

    // How an update finds an item of the company: by its supplier-list code STOCKCODE, or by
    // its code through the link key MATCODECOY. The first item when several share the key.
    struct ItemKey {
        bool byStockCode = false;
        QString value;  // the stock code, or the item code
    };

    bool hasItems();
    // Inserts an item with code `code` and the columns `row` sets, besides the columns of every
    // new row (active, no sub-items, stored by a load). Stock on hand and on order are set by
    // their owner (stock/StockQuantities) once the row is in.
    void insertItem(const QString& code, const ItemColumns& row);
    // Sets the columns `change` sets on the item `key` finds, and those `fill` sets where the
    // item holds them empty; false when there is no such item. Stock on hand and on order in
    // `change` are set by their owner; `fill` never fills them.
    bool changeItem(const ItemKey& key, const ItemColumns& change, const ItemColumns& fill);
    // A sub-row (STKITEMS) of item `code`.
    void insertSubItem(const QString& code, const QString& desc);

    // Stock lines and groups: made when the company lacks them; true when one was made.
    bool ensureLine(const QString& name, const QString& desc);
    bool ensureGroup(const QString& line, const QString& group, const QString& desc);
    // A supplier of the company with code `code` (at most 10 characters).
    bool supplierExists(const QString& code);
    bool ensureSupplier(const QString& code, const QString& name);

    // The company's volume-discount rows of the chain's price breaks (links of items to
    // multi-item discount sets, kept in the same table, are never read or written here).
    bool hasBreaks();
    enum class BreakResult { Changed, Inserted, LinkedElsewhere, NotFound };
    BreakResult storeBreaks(const BreakRow& row, bool insertWhenMissing);
    void insertBreaks(const BreakRow& row);

    // The line key STKCOY of a line name (cut to the width of a line code).
    QString lineKey(const QString& name) const;
    // Forgets which lines, groups and suppliers this run has seen (after a line's writes were
    // rolled back).
    void forgetKnown();

private:
    stock::QuantityFigures& quantities();
    // How an update statement picks its item.
    enum class Find { ByStockCode, ByLinkKey, ById };
    // Kept for each set of columns (bits of ItemColumns::names()) and way of finding the item.
    db::RowUpdater& updater(quint32 shape, Find find);

    db::Connection& connection_;
    int coyCode_;
    // What this run already knows exists, so each line, group and supplier is looked up once.
    QSet<QString> lines_;
    QSet<QString> groups_;
    QSet<QString> suppliers_;
    std::map<quint32, std::unique_ptr<db::RowInserter>> inserters_;  // by the columns an item sets
    std::map<std::pair<quint32, Find>, std::unique_ptr<db::RowUpdater>> updaters_;
    std::unique_ptr<stock::QuantityFigures> quantities_;  // on hand and on order, set by their owner
};

} // namespace pricelists
