// Two desks editing one row: what a screen showed of a stored row, so that its save never
// overwrites unseen a change another workstation made since. The screen keeps the fields its save
// writes as they were when it showed them; the save compares them, inside its own write
// transaction, with the row as it is stored then (that transaction holds the database's write
// lock, so nothing can change the row between the comparison and the write).
//
// Use (forms go through ui::ShownRecord, which says what changed):
//     db::ShownRow shown(*cursor, "CBINVOICE", cursor->recordId(), {{"DESC", "Description"}});
//     ...
//     db::Transaction transaction(connection);
//     const db::RowChanges changes = shown.changesSince(connection);
//     if (changes.any()) ... nothing written: tell the user what changed
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {

class Connection;
class Row;

// A field a screen edits, and how the screen names it.
struct ShownField {
    QString name;
    QString label;
};

// A field another workstation changed since the screen showed it.
struct FieldChange {
    QString name;
    QString label;
    QVariant shown;   // what the screen showed
    QVariant stored;  // what is stored now
    int decimals = -1;  // money shows its two decimals; -1: a number shows the decimals it has
};

struct RowChanges {
    bool gone = false;  // the row was deleted meanwhile
    QList<FieldChange> fields;
    bool any() const { return gone || !fields.isEmpty(); }
};

class ShownRow {
public:
    // No stored row shown (a new record, or none): a save has nothing to compare.
    ShownRow() = default;
    // The current values of `fields` in `row` (a cursor or query standing on the row shown),
    // which is row `id` of `table`.
    ShownRow(const Row& row, const QString& table, qint64 id, const QList<ShownField>& fields);
    // The fields of row `id` of `table` as stored now (an empty ShownRow when there is none).
    static ShownRow read(Connection& connection, const QString& table, qint64 id, const QList<ShownField>& fields);

    bool isEmpty() const { return id_ == 0; }
    QString table() const { return table_; }
    qint64 id() const { return id_; }

    // The shown fields whose stored values differ now, compared in their stored forms (text
    // without trailing blanks, numbers to their decimals, dates), or that the row is gone. Call
    // it inside the save's write transaction. Nothing when empty.
    RowChanges changesSince(Connection& connection) const;
    // The screen has shown `changes`: they become what it showed, so that a save made after
    // seeing them replaces them.
    void takeChanges(const RowChanges& changes);

private:
    QString table_;
    qint64 id_ = 0;
    QList<ShownField> fields_;
    QVariantList values_;
};

} // namespace db
