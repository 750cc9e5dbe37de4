// The full backup and its restore: which tables a backup set holds, in what order, and the runs
// that write a set (to one folder or over a series of removable disks) and read one back. The
// backup and restore screens gather the target or source and show what these report.
//
// A set is one file per table, "X.db" (a table file of the data layer), in list order. The
// backup reads every table inside one consistent moment, so a set taken while other
// workstations post is whole; the restore takes every listed table exclusively and replaces
// their rows in one transaction, so it is all or nothing.
#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace maintenance {

struct ArchiveEntry {
    QString table;  // the table as the data layer names it ("CBACCBUD")
    QString file;   // its file in the set ("CBAccBud.db")
};

// The tables a backup of this data folder writes: the fixed groups with their module tests,
// then every other table the folder holds (report work tables and the companion point-of-sale
// tables excepted), so that nothing in use is lost by a restore.
QList<ArchiveEntry> backupList(db::Connection& connection);
// The tables a restore into this data folder reads: the restore's own groups with their module
// tests on this folder, then the same last group as the backup's. Tables this folder does not
// hold are left out.
QList<ArchiveEntry> restoreList(db::Connection& connection);
// The last group of both lists.
QList<ArchiveEntry> unlistedTables(db::Connection& connection);

// How a run talks to its screen.
struct ArchiveSteps {
    // Before each file: its name and how many files came before it.
    std::function<void(const QString& file, int done)> progress;
    // Backup: the disk in the drive is full; true (OK) once disk `next` has replaced `current`.
    // Restore: `path` is not in the source folder; true (OK) once its disk is in the drive.
    std::function<bool(int current, int next)> replaceDisk;
    std::function<bool(const QString& path)> insertDisk;
    // Free bytes on the volume of `folder` (the backup's capacity), read when the run starts
    // and after each disk change; -1 when it cannot be read.
    std::function<qint64(const QString& folder)> freeSpace;
};

struct ArchiveResult {
    bool ok = false;
    bool cancelled = false;  // Cancel at a disk prompt
    QString failedFile;      // the file the run stopped at (empty when it stopped before any)
    QString reason;          // what went wrong, in the data layer's words
    QStringList leftOut;     // restore: tables of the set that this folder's module tests left out
    QStringList missing;     // restore: files of the list the set lacks (their tables kept as they were)
    // Restore: a table is in use by other workstations, which must close the program first;
    // who they are, where the database server knows them (one entry each, "" when it does not).
    bool inUse = false;
    QStringList workstations;
};

// Free bytes on the volume holding `folder`.
qint64 volumeFreeSpace(const QString& folder);

// Writes the set of backupList into `target` (an existing folder), numbering the first disk
// `firstDisk`. A file that does not fit the space left on the disk is deleted from the target
// and the next disk asked for; a write that fails ends the run at that file. Each run writes its
// files first in a temporary folder of its own, so that two backups at once keep apart.
ArchiveResult backUp(db::Connection& connection, const QString& target, int firstDisk, const ArchiveSteps& steps);

// Replaces the rows of every table of restoreList with those of the set in `source`. Every
// file is found (asking for its disk), checked and read before anything is kept: a file that is
// present but unreadable, or Cancel at a disk prompt, leaves every table as it was. A file the
// set lacks (one still missing after OK at its disk prompt, as in a set made before a module was
// in use) is passed over, its table kept as it is, and named in `missing`. A table held open
// anywhere else refuses the whole run.
ArchiveResult restore(db::Connection& connection, const QString& source, const ArchiveSteps& steps);

} // namespace maintenance
