// A cursor over one table, ordered by its active index tag. Navigation and key search use the
// tag's index (keyset navigation), never a full load, so a cursor on a million rows is cheap.
//
// Opening takes a shared lock on the table (an exclusive open takes an exclusive one), held in
// the data folder's lock file, so an exclusive open is refused while the table is open in any
// other cursor, connection or process, and a shared open is refused while someone holds it
// exclusively. Deleted rows are removed at once.
//
// recordId() is the current row's identity (ROW_ID); after post() of an append, the new row's.
// findRecordId() comes back to a row by it.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Row.h"
#include "platform/db/Schema.h"

namespace db {

class Connection;

class Table : public Row {
public:
    Table(Connection& connection, const QString& tableName);  // name or file name
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    QString tableName() const;

    void open();           // shared; throws db::Error when the table is held exclusively
    void openExclusive();  // throws db::Error when the table is open anywhere else
    void close();          // drops an unposted edit
    bool active() const;
    bool exclusive() const;

    // Order: an index tag of the table; empty for the natural (insertion) order.
    void setIndexName(const QString& tag);
    QString indexName() const;

    // Navigation
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    // Whether the cursor stands on a row. A move past either end sets eof() or bof() and stays
    // on the end row, so a form that shows "the current row" asks this, not eof().
    bool hasRow() const;
    bool isEmpty();
    int recordCount();   // within the range and filter
    int recNo();         // 1-based position of the current row in tag order within the range

    // Key search on the active tag: a value per key field of the tag, or fewer (a partial key).
    // A text value matches a key that starts with it (partial-key seek) when `partial` is set.
    // Returns false and stays put when no row matches.
    bool findKey(const QVariantList& key, bool partial = false);
    void findNearest(const QVariantList& key);  // first row whose key is >= key (eof when none)
    // Rows beside row `from` (its identity; 0: from the start, or from the end when reading
    // before) in tag order within the range, filter and master link, without moving the cursor:
    // up to `count` rows after it, or before it (nearest first). Each row holds the values of
    // fieldNames() in order, as value() presents them, then the row's identity. For grids,
    // which show a window of a table and move its cursor by identity.
    QList<QVariantList> rowsBeside(qint64 from, int count, bool after);
    // Moves to the row with identity `id` when it lies within the range, filter and master link.
    bool findRecordId(qint64 id);
    qint64 recordId() const;  // 0 when there is no current row (or while appending)

    // Range on the active tag: only rows whose key lies within [start, end] (partial keys allowed).
    void setRange(const QVariantList& start, const QVariantList& end);
    void cancelRange();

    // A filter with `?` parameters ("BNKLINKNO = ? AND REASON <> ?", {"0-0-0", "PAY"}).
    void setFilter(const QString& condition, const QVariantList& values = {});
    void clearFilter();

    // Moves to the first row (in tag order) whose fields equal the values; exact and case-sensitive
    // unless the flags say otherwise. Returns false and stays put when none matches.
    bool locate(const QStringList& fields, const QVariantList& values,
                bool caseInsensitive = false, bool partial = false);

    // Master-detail link: this cursor is ranged on `masterFields` of the master's current row
    // (against the key fields of this cursor's active tag) and follows the master as it moves.
    void setMaster(Table* master, const QStringList& masterFields);
    void clearMaster();
    void refresh();  // re-reads the current row (and re-applies a master link)

    // Editing
    State state() const;
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRow();  // then moves to the next row (or the prior at the end)

    // Row
    QVariant value(const QString& field) const override;
    void setValue(const QString& field, const QVariant& value) override;
    QStringList fieldNames() const override;

    // Table maintenance
    void emptyTable();  // needs an exclusive open
    void addIndex(const IndexTag& tag);
    void deleteIndex(const QString& tagName);
    QStringList indexTags() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
