// The holders of a table, asked of the engine.
#include "platform/db/TableHolders.h"

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Internal.h"

namespace db {

QStringList tableHolders(Connection& connection, const QString& table)
{
    const auto info = connection.tableInfo(table);
    return connection.engine().tableHolders(info->name);
}

QStringList dataHolders(Connection& connection)
{
    return connection.engine().dataHolders();
}

} // namespace db
