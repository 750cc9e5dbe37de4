// What a screen showed of a stored row, compared with the row as stored at the screen's save.
#include "platform/db/ShownRow.h"

#include "platform/db/Connection.h"
#include "platform/db/Internal.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"

namespace db {

namespace {

// The fields of row `id` as stored now; empty when the row is gone.
QVariantList storedValues(Connection& connection, const QString& table, qint64 id, const QList<ShownField>& fields)
{
    // Named as stored and quoted, as the fields may be words of SQL ("DEFAULT", "DESC").
    const auto info = connection.tableInfo(table);
    const detail::Engine& engine = connection.engine();
    QStringList names;
    for (const ShownField& field : fields) {
        const detail::ColumnInfo* column = info->column(field.name);
        if (!column)
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(table, field.name), ErrorKind::Missing);
        names << engine.quoted(column->name);
    }
    Query q(connection);
    q.setSql(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
             + engine.quoted(info->name) + QStringLiteral(" WHERE ") + engine.quoted(RecordIdField) + QStringLiteral(" = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    QVariantList values;
    if (q.eof())
        return values;
    for (int i = 0; i < fields.size(); ++i)
        values.append(q.value(i));
    return values;
}

// `value` as its column stores it, so that a date shown as a QDate equals its ISO text and a
// text shown with trailing blanks equals the text stored without them. A stored value the write
// path would refuse (an old amount with a fraction of a cent) is compared as it is.
QVariant comparable(const detail::ColumnInfo* column, const QVariant& value)
{
    if (!column)
        return value;
    try {
        return detail::storedValue(column->field, value);
    } catch (const Error&) {
        return value;
    }
}

// The decimals an amount of `column` is written with: money always shows its cents; -1 for other
// columns (numbers show the decimals they have).
int fixedDecimals(const detail::ColumnInfo* column)
{
    return column && column->field.type == FieldType::Money ? 2 : -1;
}

} // namespace

ShownRow::ShownRow(const Row& row, const QString& table, qint64 id, const QList<ShownField>& fields)
    : table_(table), id_(id), fields_(fields)
{
    for (const ShownField& field : fields)
        values_.append(row.value(field.name));
}

ShownRow ShownRow::read(Connection& connection, const QString& table, qint64 id, const QList<ShownField>& fields)
{
    ShownRow shown;
    if (id == 0)
        return shown;
    shown.values_ = storedValues(connection, table, id, fields);
    if (shown.values_.isEmpty())
        return shown;
    shown.table_ = table;
    shown.id_ = id;
    shown.fields_ = fields;
    return shown;
}

RowChanges ShownRow::changesSince(Connection& connection) const
{
    RowChanges changes;
    if (isEmpty())
        return changes;
    const QVariantList stored = storedValues(connection, table_, id_, fields_);
    if (stored.isEmpty()) {
        changes.gone = true;
        return changes;
    }
    const auto info = connection.tableInfo(table_);
    for (int i = 0; i < fields_.size(); ++i) {
        const detail::ColumnInfo* column = info->column(fields_[i].name);
        const QVariant shown = comparable(column, values_.value(i));
        const QVariant now = comparable(column, stored[i]);
        if (shown != now)
            changes.fields.append({fields_[i].name, fields_[i].label, values_.value(i), stored[i], fixedDecimals(column)});
    }
    return changes;
}

void ShownRow::takeChanges(const RowChanges& changes)
{
    if (changes.gone) {
        *this = ShownRow();
        return;
    }
    for (const FieldChange& change : changes.fields) {
        for (int i = 0; i < fields_.size(); ++i) {
            if (fields_[i].name == change.name)
                values_[i] = change.stored;
        }
    }
}

} // namespace db
