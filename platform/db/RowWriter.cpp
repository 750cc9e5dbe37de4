// Rows written through statements made once.
#include "platform/db/RowWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace db {

using namespace detail;

namespace {

// Keeps the caller's order: entry i is the place in the table of the i-th named column, so the
// same i later finds that column's value in a row's list.
QList<int> places(const TableInfo& table, const QStringList& columns)
{
    QList<int> found;
    for (const QString& column : columns) {
        const int i = table.indexOf(column);
        if (i < 0)
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(table.name, column), ErrorKind::Missing);
        found.append(i);
    }
    return found;
}

} // namespace

RowInserter::RowInserter(Connection& connection, const QString& table, const QStringList& columns)
    : connection_(connection), table_(connection.tableInfo(table))
{
    // The text is kept with the table's info under the exact column list. The same columns in
    // another order make another entry, as their parameters are numbered differently.
    if (const auto made = table_->namedInserts.constFind(columns); made != table_->namedInserts.cend()) {
        columns_ = made->places;
        sql_ = made->sql;
        return;
    }
    columns_ = places(*table_, columns);
    // The columns not named are written as their empty values, as every insert does.
    QStringList names;
    QStringList values;
    for (int i = 0; i < table_->columns.size(); ++i) {
        const ColumnInfo& column = table_->columns[i];
        names.append(connection.engine().quoted(column.name));
        const int named = int(columns_.indexOf(i));
        // The parameter is numbered by the caller's order, not the table's. For a table A, B, C
        // and the names C, A the values read ?2, the empty value of B, ?1, so insert() can bind
        // the row's values as they come.
        if (named >= 0)
            values.append(QStringLiteral("?%1").arg(named + 1));
        else if (column.field.type == FieldType::AutoInc)
            // Handed out within the insert itself, which runs under the database's write lock.
            values.append(QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)")
                              .arg(connection.engine().quoted(column.name), connection.engine().quoted(table_->name)));
        else
            values.append(emptyLiteral(column.field));
    }
    sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(connection.engine().quoted(table_->name), names.join(QLatin1String(", ")),
                    values.join(QLatin1String(", ")));
    table_->namedInserts.insert(columns, {columns_, sql_});
}

RowInserter::~RowInserter() = default;

qint64 RowInserter::insert(const QVariantList& values)
{
    connection_.suspendReads();
    QVariantList bound;
    bound.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) {
        const Field& field = table_->columns[columns_[i]].field;
        // A list shorter than the columns is filled up with empty values; values beyond the
        // columns are ignored.
        const QVariant value = i < values.size() ? values[i] : QVariant();
        bound.append(value.isValid() ? storedValue(field, value) : emptyValue(field));
    }
    try {
        return connection_.engine().insert(sql_, bound);
    } catch (const Error& e) {
        // The message gains the table's name, while the kind is passed on so that callers can
        // still tell failures apart by it.
        throw Error(QStringLiteral("Adding a row to %1 failed: %2").arg(table_->name, e.message()), e.kind());
    }
}

RowUpdater::RowUpdater(Connection& connection, const QString& table, const QStringList& columns,
                       const QString& condition)
    : connection_(connection), table_(connection.tableInfo(table)), columns_(places(*table_, columns))
{
    QStringList sets;
    for (int i = 0; i < columns_.size(); ++i)
        sets.append(connection.engine().quoted(table_->columns[columns_[i]].name) + QStringLiteral(" = ?%1").arg(i + 1));
    // The condition's parameters are numbered on from the assignments: with two columns, "ROW_ID =
    // ?" becomes "ROW_ID = ?3". WHERE is written in every case, so the condition must not be
    // empty.
    sql_ = QStringLiteral("UPDATE %1 SET %2 WHERE ")
               .arg(connection.engine().quoted(table_->name), sets.join(QLatin1String(", ")))
           + prepareText(condition, int(columns_.size())).sql;
    failure_ = QStringLiteral("Saving the rows of %1 failed").arg(table_->name);
}

RowUpdater::~RowUpdater() = default;

int RowUpdater::update(const QVariantList& values, const QVariantList& conditionValues)
{
    connection_.suspendReads();
    Statement& s = connection_.cachedStatement(sql_);
    ResetOnExit reset(s);
    int index = 1;
    for (int i = 0; i < columns_.size(); ++i) {
        const Field& field = table_->columns[columns_[i]].field;
        const QVariant value = i < values.size() ? values[i] : QVariant();
        s.bind(index++, value.isValid() ? storedValue(field, value) : emptyValue(field));
    }
    // The index runs on from the columns, matching the numbers the constructor gave the condition.
    // These values belong to no known column, so no field's rules are applied to them.
    for (const QVariant& value : conditionValues)
        s.bind(index++, parameterValue(value));
    s.step(failure_);
    return connection_.engine().changes();
}

} // namespace db
