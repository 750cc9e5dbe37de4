// A list read a window at a time: the rows of one SELECT in the order of its key fields (one or
// more, all one way), rows of equal keys in the order of their identity, read beside a row by
// seeks on the keys instead of from the top. Opening a list at its last row, finding a row by its key and the next screenful
// cost the same on a list of a hundred rows as on a list of a hundred thousand, as long as an
// index leads with the condition's equalities and the keys (a company's customers by code, its
// receivables by due date and number).
// For grids that show a window of a long list (ui::DataGrid) without keeping its rows.
//
//     db::KeysetList list(connection, "SELECT * FROM CLIENTS", "COYCODE = :coy",
//                         "CLICODE", db::identity("CLIENTS"), true);   // by code, descending
//     list.bind("coy", "1");
//     const QVariantList row = list.findRow("CLICODE", code);   // a seek, not a read from the top
//     const auto next = list.rowsBeside(row, 100, true);          // the 100 rows after it
//
// Each read is its own short query (plain SQL both engines run, values bound), so no statement
// stays open between reads and a write on the connection never waits for the list.
#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

class Connection;

class KeysetList {
public:
    // `select`: "SELECT ... FROM ..." without WHERE or ORDER BY, selecting the row identity (as
    // "SELECT *" does); `condition`: what its WHERE would hold (may be empty); `keyFields`: the
    // columns the list is ordered by, as the condition would name them (stored columns of the
    // list's own table, which are never null); `identity`: the row identity as SQL names it
    // there (db::identity("CLIENTS")).
    KeysetList(Connection& connection, const QString& select, const QString& condition, const QStringList& keyFields,
               const QString& identity, bool descending);
    KeysetList(Connection& connection, const QString& select, const QString& condition, const QString& keyField,
               const QString& identity, bool descending)
        : KeysetList(connection, select, condition, QStringList{keyField}, identity, descending)
    {
    }
    ~KeysetList();
    KeysetList(const KeysetList&) = delete;
    KeysetList& operator=(const KeysetList&) = delete;

    // A `:name` parameter of the condition.
    void bind(const QString& name, const QVariant& value);
    // Rows equal in every key field stay in the order they were entered in a descending list
    // too (rather than the other way round, as the keys go).
    void keepEntryOrderOfTies();

    QString keyField() const;  // the first key field
    QStringList keyFields() const;
    bool descending() const;
    QStringList fieldNames();   // the fields of the SELECT, in order

    // A row holds the values of fieldNames() in order, as db::Query presents them, then the
    // row's identity.
    //
    // Up to `count` rows after `row` in the list's order, or before it (nearest first); with no
    // row, from the list's start (after) or from its end (before).
    QList<QVariantList> rowsBeside(const QVariantList* row, int count, bool after);
    QList<QVariantList> rowsBeside(const QVariantList& row, int count, bool after) { return rowsBeside(&row, count, after); }
    // Up to `count` rows from the row whose key fields hold `keys` (in the order of keyFields())
    // and whose identity is `id` on, in the list's order: that row first when the list holds it
    // (its keys as the caller read them, a search say), so a row found elsewhere and the rows
    // after it are one seek, not a read of the row and then a seek beside it.
    QList<QVariantList> rowsFrom(const QVariantList& keys, qint64 id, int count);
    // The first row, in the list's order, whose `field` (a plain column name; a field of the
    // list's own table even when a joined table has one of that name) equals `value`; empty
    // when none.
    QVariantList findRow(const QString& field, const QVariant& value);
    // The row with identity `id`; empty when the list does not hold it.
    QVariantList findRecordId(qint64 id);
    bool isEmpty();

private:
    QList<QVariantList> seek(const QVariantList& row, int count, bool after, bool including);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
