/*
 * Builds the condition on the identity column that limits an update, a delete or an opened query
 * to one row; table names go into the SQL as given, while identities are bound as parameters.
 */
#include "platform/db/RowById.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace db {

namespace {
const QString kById = QStringLiteral("ROW_ID = ?");
}

QString identity(const QString& qualifier)
{
    return qualifier.isEmpty() ? QString(RecordIdField) : qualifier + QLatin1Char('.') + RecordIdField;
}

int updateRow(Connection& connection, const QString& table, qint64 id, const QVariantMap& values)
{
    return connection.update(table, values, kById, {id});
}

int removeRow(Connection& connection, const QString& table, qint64 id, const QString& condition,
              const QVariantList& values)
{
    if (condition.isEmpty())
        return connection.remove(table, kById, {id});
    // The brackets keep an OR inside the condition from reaching other rows; the id is bound first
    // because its ? comes first.
    return connection.remove(table, kById + QStringLiteral(" AND (") + condition + QLatin1Char(')'),
                             QVariantList{id} + values);
}

void openRow(Query& query, const QString& table, qint64 id)
{
    query.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ROW_ID = :id"));
    query.bind(QStringLiteral("id"), id);
    query.open();
}

} // namespace db
