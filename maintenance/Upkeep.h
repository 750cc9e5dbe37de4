// The upkeep runs of the tools menu: the index rebuild and the pack over their fixed lists of
// tables, and the clearing of old transactions step by step. The screens drive these and show
// their progress; every table is taken through the data layer's per-table locks, so a table
// open in another workstation or process ends a run at that table.
#pragma once

#include <functional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace maintenance {

// One table of the index rebuild: its file, the texts shown while it is rebuilt and when it
// fails, and its tags in the order they are rebuilt.
struct RebuildEntry {
    QString file;
    QString status;
    QString error;
    QStringList tags;
};

// The rebuild list of this data folder: every row of the fixed list, the security log and the
// user profiles only when the folder holds them, the job-costing rows only with that module.
QList<RebuildEntry> rebuildList(db::Connection& connection);
int rebuildListSize();  // the whole list: the progress bar's length

struct RunStep {
    // Before each table or step: what the status line shows.
    std::function<void(const QString& status)> starting;
    // After each table or step that succeeded.
    std::function<void()> done;
};

struct RebuildResult {
    bool ok = false;
    int failedRow = -1;  // index into the list
    QString reason;      // the data layer's words
};

// Drops and creates each table's tags in one transaction, table by table, holding the table
// exclusively: a table that fails keeps every index it had, and ends the run.
RebuildResult rebuildIndexes(db::Connection& connection, const QList<RebuildEntry>& list, const RunStep& step = {});

// One table of the pack list and whether the data folder may lack it (tables nothing in the
// system creates, passed over when absent).
struct PackEntry {
    QString file;
    bool optional = false;
};

// The pack list of this data folder, with its module tests.
QList<PackEntry> packList(db::Connection& connection);

struct PackResult {
    bool ok = false;
    QString failedFile;  // the file the run stopped at
    QString reason;
    QStringList passedOver;  // optional tables the folder lacks
};

// Takes each listed table exclusively in list order, rebuilds its indexes, then reclaims the
// space of deleted rows. Stops at the first table that is missing or held elsewhere.
PackResult packTables(db::Connection& connection, const QList<PackEntry>& list, const RunStep& step = {});

// One step of the clearing: the rows of `table` whose `dateField` lies in the range.
struct ClearStep {
    QString name;
    QString table;
    QString dateField;
    QString detailTable;  // lines deleted with their headers, by `linkField`
    QString linkField;
    bool jobCosting = false;
};

QList<ClearStep> clearSteps();

// The clearing's last step: keeping what the steps did (the transaction's commit).
inline const QString kClearingSaveStep = QStringLiteral("Saving");

struct ClearResult {
    bool ok = false;
    QString failedStep;  // the step the run stopped at (nothing is deleted then), "Saving" at the end
    QString reason;
    int rows = 0;           // rows deleted
    int documentsKept = 0;  // invoices and charges of the range kept, still open at its end
};

// Deletes the transactions of every company dated from `start` to `end` (both included) in one
// transaction. The bank transactions cleared are carried into their account's opening balance
// so that the bank balances of later periods stay as they were. An invoice or supplier charge
// entered in the range stays, with its lines and every receipt, payment (and its cheque), note
// and write-off of it, unless it is settled with all of these inside the range: what customers
// owe and what is owed to suppliers, at any day after the range, stays as it was. The receipts,
// refunds and payment lines that stay keep their cash-journal lines, so the cash not yet banked
// stays as it was and can still be banked.
ClearResult clearTransactions(db::Connection& connection, const QDate& start, const QDate& end,
                              const RunStep& step = {});

// A company with GST whose rows in a clearing's range lie outside every finalised GST return of
// its own: its name and the first and last day of such rows.
struct UnreturnedGst {
    QString company;
    QDate first;
    QDate last;
};
// The companies whose cash-journal lines, receivables, supplier charges, receipts, notes or
// write-offs dated from `start` to `end` no finalised GST return has counted. Throws db::Error.
QList<UnreturnedGst> unreturnedGstRows(db::Connection& connection, const QDate& start, const QDate& end);
// What the clearing asks before it deletes such rows.
QString unreturnedGstQuestion(const QList<UnreturnedGst>& companies);

} // namespace maintenance
