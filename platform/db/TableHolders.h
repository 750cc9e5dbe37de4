// Who holds a table of the data folder open besides this program: the other workstations, as
// far as the database tells. A routine that needs a table to itself (a restore) names them when
// it is refused.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace db {

class Connection;
namespace detail {
class TableLock;
}

// The other workstations holding `table` open (their processes), where the database server knows
// them: one entry each, its computer's name or address ("" when the server knows neither). Empty
// when the engine cannot tell who they are (the lock file of a data folder's SQLite file names
// no one). Throws db::Error when the table is not in the database or the server cannot be asked.
QStringList tableHolders(Connection& connection, const QString& table);

// The other workstations holding any table of the data folder open: those connected to the data,
// one entry each as tableHolders() gives them. Throws db::Error when the server cannot be asked.
QStringList dataHolders(Connection& connection);

// The locks of several tables that Table::open() (shared) or Table::openExclusive() would take
// of each, taken together and let go together when the object goes: a run over many tables (a
// backup, a restore) asks the server once for all of them rather than once for each.
class TableLocks {
public:
    // Throws db::Error (kind Exclusive) as Table::open() or openExclusive() would for the first
    // of `tables` that cannot be had, with `refused` set to its index; none is then held.
    TableLocks(Connection& connection, const QStringList& tables, bool exclusive, qsizetype& refused);
    ~TableLocks();
    TableLocks(const TableLocks&) = delete;
    TableLocks& operator=(const TableLocks&) = delete;

private:
    std::unique_ptr<detail::TableLock> lock_;
};

} // namespace db
