// The holders of a table, asked of the engine.
#include "platform/db/TableHolders.h"

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Internal.h"

namespace db {

QStringList tableHolders(Connection& connection, const QString& table)
{
    const auto info = connection.tableInfo(table);
    // The engine is asked by the name tableInfo() found, not by the caller's spelling.
    return connection.engine().tableHolders(info->name);
}

QStringList dataHolders(Connection& connection)
{
    return connection.engine().dataHolders();
}

TableLocks::TableLocks(Connection& connection, const QStringList& tables, bool exclusive, qsizetype& refused)
{
    QStringList names;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        refused = i;  // when it is not in the database
        names.append(connection.tableInfo(tables.at(i))->name);
    }
    // The loop left the last table's index here; -1 keeps an exception out of tryLockAll() from
    // being blamed on that table.
    refused = -1;
    const auto mode = exclusive ? detail::TableLock::Mode::Exclusive : detail::TableLock::Mode::Shared;
    lock_ = connection.engine().tryLockAll(names, mode, refused);
    // A null lock means a refusal, with the index set by tryLockAll(): of tables A and B, 1 names
    // B in the error.
    if (lock_)
        return;
    const QString& name = names.at(refused);
    throw Error(exclusive ? QStringLiteral("The table %1 is in use elsewhere and cannot be opened exclusively.").arg(name)
                          : QStringLiteral("The table %1 is in exclusive use elsewhere.").arg(name),
                ErrorKind::Exclusive);
}

// Defined here because unique_ptr needs the complete TableLock to delete it, and the header only
// forward-declares it.
TableLocks::~TableLocks() = default;

} // namespace db
