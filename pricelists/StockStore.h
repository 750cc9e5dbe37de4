// The writes of a price-list run on one company's stock: items found by their supplier-list code
// or link key, new items with the columns every loaded item gets, and the stock lines, groups,
// suppliers, sub-items and price breaks the lists bring with them. Every lookup stays within the
// company. The caller holds the run's transaction; each write throws db::Error when it fails.
#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

#include "pricelists/ItemLine.h"

namespace db {
class Connection;
}

namespace pricelists {

class StockStore {
public:
    StockStore(db::Connection& connection, int coyCode);

    // An item of the company as an update finds it.
    struct FoundItem {
        qint64 id = 0;  // 0: not found
        QVariantMap text;  // STKLINE, STKGROUP, SUPPCODE, BARCODE, STOCKCODE as stored
        bool found() const { return id != 0; }
    };
    FoundItem findByStockCode(const QString& stockCode);
    FoundItem findByCode(const QString& code);  // by its link key MATCODECOY

    bool hasItems();
    // Inserts an item with code `code` and `columns`, besides the columns of every new row.
    void insertItem(const QString& code, const QVariantMap& columns);
    // Sets `columns` on the item found, and those of `fill` that it holds empty; returns whether
    // anything was written.
    bool changeItem(const FoundItem& item, const QVariantMap& columns, const QVariantMap& fill);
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
    FoundItem find(const QString& condition, const QString& value);

    db::Connection& connection_;
    int coyCode_;
    // What this run already knows exists, so each line, group and supplier is looked up once.
    QSet<QString> lines_;
    QSet<QString> groups_;
    QSet<QString> suppliers_;
};

} // namespace pricelists
