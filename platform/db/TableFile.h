// One table as a file of its own, for the backup set: "X.db" holds that table with its rows
// and index tags. Restoring replaces the table's rows from such a file in one transaction.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {

class Connection;

// How exportTable writes a run of table files.
struct TableFileWriting {
    // The indexes of every table with their keys, as tableFileIndexes() read them once for the
    // run; null: each table's are read when it is written.
    const QHash<QString, QList<QPair<QString, QStringList>>>* indexes = nullptr;
    // False: the file is left for syncTableFiles() to bring to the disk, with the others of the run.
    bool synced = true;
};

// Writes `table` with its rows and indexes to `file` (replaced when it exists). The file is
// whole on the disk once this returns (or once syncTableFiles() returned for it, when written
// unsynced); a crash meanwhile may leave it unusable, so a caller that keeps an earlier one
// writes under a name of its own and renames it when done.
void exportTable(Connection& connection, const QString& table, const QString& file, const TableFileWriting& how = {});

// The indexes of every table of the data folder (by upper-case name) with their keys, for a run
// of exportTable.
QHash<QString, QList<QPair<QString, QStringList>>> tableFileIndexes(Connection& connection);

// Brings table files written unsynced to the disk, all at once. Returns the index of the first
// that could not be synced, with the reason in `reason`; -1 when all are on the disk.
qsizetype syncTableFiles(const QStringList& files, QString& reason);

// Replaces every row of `table` with the rows of `file`. Columns are matched by name; a column
// the file lacks gets its empty value. Throws db::Error (and changes nothing) when the file is
// not a table file of that table.
void importTable(Connection& connection, const QString& table, const QString& file);

// Throws db::Error unless `file` is a readable table file that holds `table` (a restore checks
// the whole set before it replaces anything).
void checkTableFile(const QString& file, const QString& table);

// The rows of `table` in the table file `file`, read without a data folder (a workstation's own
// copy of a small settings table): each row's columns by their upper-case names, in stored form
// (text without trailing blanks, numbers, dates as ISO text). Throws db::Error when the file
// cannot be read or does not hold the table.
QList<QVariantMap> readTableFile(const QString& file, const QString& table);

} // namespace db
