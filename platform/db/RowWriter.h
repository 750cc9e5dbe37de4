// Many rows of one table written through statements made once: an insert that names its columns
// once and takes each row's values by position, and an update of named columns of the row with
// a given identity. Values are stored by the rules of every write path (text cut to its width,
// numbers rounded to their decimals, a money value with a fraction of a cent refused). For long
// runs (a price list of 100 000 lines), where making the statement again for every row would
// cost more than writing the row.
//
// Use:
//     db::RowInserter items(connection, "MATERIALS", {"COYCODE", "MATCODE", "MATPRICE"});
//     items.insert({1, "ROPE", 12.5});          // the other fields get their empty values
//     db::RowUpdater prices(connection, "MATERIALS", {"MATPRICE"});
//     prices.updateRow(rowId, {13.75});
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace db {

class Connection;

namespace detail {
struct TableInfo;
}

class RowInserter {
public:
    // Throws db::Error when the table or a column is not in the database.
    RowInserter(Connection& connection, const QString& table, const QStringList& columns);
    ~RowInserter();
    RowInserter(const RowInserter&) = delete;
    RowInserter& operator=(const RowInserter&) = delete;

    // Adds a row with `values` for the columns named (an invalid QVariant: the empty value) and
    // returns its identity. Throws db::Error when it cannot be stored.
    qint64 insert(const QVariantList& values);

private:
    Connection& connection_;
    std::shared_ptr<const detail::TableInfo> table_;
    QList<int> columns_;  // the named columns' places in the table
    QString sql_;
};

class RowUpdater {
public:
    // The rows are those `condition` picks (SQL with `?` parameters): by default the row with a
    // given identity.
    RowUpdater(Connection& connection, const QString& table, const QStringList& columns,
               const QString& condition = QStringLiteral("ROW_ID = ?"));
    ~RowUpdater();
    RowUpdater(const RowUpdater&) = delete;
    RowUpdater& operator=(const RowUpdater&) = delete;

    // Sets the named columns of the rows the condition picks with `conditionValues` to
    // `values`; returns how many rows it changed. Throws db::Error when they cannot be stored.
    int update(const QVariantList& values, const QVariantList& conditionValues);
    // The same for the row with identity `id` (the default condition).
    bool updateRow(qint64 id, const QVariantList& values) { return update(values, {id}) > 0; }

private:
    Connection& connection_;
    std::shared_ptr<const detail::TableInfo> table_;
    QList<int> columns_;
    QString sql_;
    QString failure_;
};

} // namespace db
