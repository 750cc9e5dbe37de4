// One row by its identity (what Connection::insert returned or recordId() read), so the areas
// never spell the identity column in their own SQL.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace db {

class Connection;
class Query;

// The row identity as SQL, for lists in the order their rows were added
// ("ORDER BY " + db::identity()) and for a list over several tables whose rows are picked by one
// table's identity (db::identity("D") among its columns; Query::recordId() and DataGrid::recordId()
// read it). `qualifier`: the table's name or alias in the query.
QString identity(const QString& qualifier = {});

// Changes the given fields of row `id` of `table`; the number of rows changed (0 or 1).
int updateRow(Connection& connection, const QString& table, qint64 id, const QVariantMap& values);
// Deletes row `id` of `table` when it also meets `condition` (plain SQL with ? for `values`;
// empty: always); the number of rows deleted (0 or 1).
int removeRow(Connection& connection, const QString& table, qint64 id, const QString& condition = {},
              const QVariantList& values = {});
// Opens `query` on every field of row `id` of `table` (no row when there is none), live for
// edit() and, when id is 0, for append().
void openRow(Query& query, const QString& table, qint64 id);

} // namespace db
