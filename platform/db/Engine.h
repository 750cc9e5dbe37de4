// The database engines behind a connection (data layer only): the embedded SQLite file of a
// data folder, or the PostgreSQL database that the folder's server settings name. Everything
// that differs between the two lives behind this interface; the rest of platform/db writes one
// kind of SQL (numbered `?N` parameters, identifiers through quoted()) and reads values in
// their stored forms (qint64, double, QString, null).
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/db/TableUpkeep.h"

namespace db::detail {

// One prepared statement. Parameters are numbered from 1 and take stored forms; bind() before
// the first step(). step() runs the statement (first call) or moves to the next row; it returns
// false at the end. reset() forgets the result and the values, ready for new values.
class Statement {
public:
    virtual ~Statement() = default;
    virtual void bind(int index, const QVariant& value) = 0;
    // Throws db::Error "`what`: the engine's reason" on failure.
    virtual bool step(const QString& what = QString()) = 0;
    virtual void reset() = 0;
    virtual int columnCount() = 0;
    virtual QString columnName(int column) = 0;
    // The declared type of the stored column a result column reads ("CHAR(10)", "DATE TEXT"),
    // empty for an expression.
    virtual QString declaredType(int column) = 0;
    // Every column's name and declared type, as columnName() and declaredType() give them. An
    // engine may keep them from one run of a statement to the next while its result keeps its
    // shape (a list reads the same few statements again at every screenful).
    virtual void columnShape(QStringList& names, QStringList& declared)
    {
        names.clear();
        declared.clear();
        const int n = columnCount();
        for (int c = 0; c < n; ++c) {
            names.append(columnName(c));
            declared.append(declaredType(c));
        }
    }
    virtual QVariant value(int column) = 0;
    qint64 int64(int column) { return value(column).toLongLong(); }
    // Binds to parameter `index` what column `column` of `source`'s current row holds, as
    // bind(index, source.value(column)) would (between two SQLite statements without turning
    // the value into a QVariant and back: a table copied row by row). `source` stays on its row
    // until this statement has run and been reset.
    virtual void bindFrom(int index, Statement& source, int column) { bind(index, source.value(column)); }
    // Whether a read left unfinished holds an old view of the database (SQLite: a write from
    // that view fails once another connection has written). A statement whose rows were all
    // read at once holds nothing.
    virtual bool holdsRead() const = 0;
};

// A per-table lock held for a cursor's life; dropped with the object or when its holder dies.
class TableLock {
public:
    enum class Mode { Shared, Exclusive };
    virtual ~TableLock() = default;
};

class Engine {
public:
    enum class Kind { Sqlite, Postgres };
    virtual ~Engine() = default;
    virtual Kind kind() const = 0;

    virtual std::unique_ptr<Statement> prepare(const QString& sql) = 0;
    // SQL without parameters, one or more statements.
    virtual void run(const QString& sql) = 0;
    virtual int changes() = 0;  // rows changed by the last write statement
    virtual bool inTransaction() = 0;
    // A write transaction: one at a time per database, waiting a few seconds for another
    // connection's to end (then Busy).
    virtual void begin() = 0;
    // A savepoint inside the open transaction; ended by releasing it (its changes stay with the
    // transaction) or by rolling back to it and releasing it.
    virtual void savepoint(const QString& name) { run(QStringLiteral("SAVEPOINT ") + name); }
    virtual void release(const QString& name) { run(QStringLiteral("RELEASE ") + name); }
    virtual void rollbackTo(const QString& name) { run(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name)); }
    // The outermost write transaction is about to commit: what the engine keeps beside the rows
    // written and brings up to date once per transaction is brought up to date now.
    virtual void beforeCommit() {}
    // A long write run begins (true) or ends (false): an engine keeping its pages in the
    // program's memory may keep more of them meanwhile.
    virtual void longWriteRun(bool) {}
    // The connection is set aside for another user of this program (ConnectionPool.h): what its
    // closing would do is done now, and the answer says whether it holds nothing a next user
    // would inherit (a transaction, a read under way, a session that ended). False: it is closed.
    virtual bool setAside() { return !inTransaction(); }

    // Identifiers as SQL must write them for stored names ("CLIENTS", "ROW_ID").
    virtual QString quoted(const QString& identifier) const = 0;

    // Structure. Names come back as the system writes them (upper case).
    virtual bool hasTable(const QString& upperName) = 0;
    virtual bool hasTables() = 0;  // false for a database not yet set up
    // Adds the names of every table to `names` (upper case), in one look at the catalogue, and
    // says true; false where the engine answers hasTable() as cheaply one table at a time.
    virtual bool tableNames(QSet<QString>& /*names*/) { return false; }
    struct Column {
        QString name;
        QString declared;
    };
    // Without the row identity; `identity` says whether the table has it (tables the layer
    // creates always do; one made by plain SQL may not).
    virtual QList<Column> columns(const QString& table, bool* identity = nullptr) = 0;
    // The columns of every table, as columns() gives them, by upper-case table name, and the
    // tables that have the row identity, in one look at the catalogue; says true. False where
    // columns() costs as little one table at a time.
    virtual bool allColumns(QHash<QString, QList<Column>>& /*columns*/, QSet<QString>& /*withIdentity*/) { return false; }
    // Changes whenever a table's columns change (in any connection).
    virtual qint64 structureVersion() = 0;
    virtual QStringList indexNames(const QString& table) = 0;  // in creation order, upper case
    // The same for every table at once (by upper-case table name), in one look at the catalogue.
    virtual QHash<QString, QStringList> indexNamesByTable() = 0;
    // The key expressions of an index as SQL of this engine, empty when the index is missing.
    virtual QStringList indexKeys(const QString& table, const QString& index) = 0;
    // indexNames() each with its indexKeys(), in one look at the catalogue where the engine can.
    virtual QList<QPair<QString, QStringList>> indexesWithKeys(const QString& table)
    {
        QList<QPair<QString, QStringList>> indexes;
        for (const QString& index : indexNames(table))
            indexes.append({index, indexKeys(table, index)});
        return indexes;
    }
    // indexesWithKeys() of every table (by upper-case name; a table without indexes is absent),
    // in one look at the catalogue where the engine can.
    virtual QHash<QString, QList<QPair<QString, QStringList>>> indexesWithKeysByTable()
    {
        QHash<QString, QList<QPair<QString, QStringList>>> all;
        const QHash<QString, QStringList> names = indexNamesByTable();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            all.insert(it.key(), indexesWithKeys(it.key()));
        return all;
    }
    virtual void createTable(const QString& table, const QList<Field>& fields) = 0;
    virtual void createIndex(const QString& table, const QString& index, const QStringList& keys, bool unique) = 0;
    virtual void addColumn(const QString& table, const Field& field) = 0;
    // Declares existing text columns of `table` wider (each field names a column and its new
    // width), keeping every row, row identity, index and trigger. Runs inside the caller's
    // write transaction.
    virtual void widenColumns(const QString& table, const QList<Field>& fields) = 0;
    virtual void structureChanged() = 0;  // after DDL run through other paths
    virtual void reindex(const QString& table) = 0;  // empty: every table
    virtual void compact() = 0;
    // Planner statistics of `tables` (upper case), or with none of the tables that have rows
    // but no statistics, or have changed much since theirs were made; from a bounded sample, so
    // a table of any size costs a few milliseconds. Outside a transaction only; a database
    // another connection holds busy is left as it is (statistics only make plans better).
    virtual void refreshStatistics(const QStringList& tables) = 0;
    // Marks the folder keeps of the data layer's one-off upkeep done on it (bits; 0 for a new
    // folder): SQLite keeps them in the file's user version, the server in the layer's table.
    // Set inside the caller's transaction, when one is open.
    virtual qint64 upkeepMarks() = 0;
    virtual void setUpkeepMarks(qint64 marks) = 0;

    // Trigram indexes: a text field searched anywhere in its text ("UPPER(F) LIKE '%text%'")
    // answered by an index of its three-character runs instead of a walk of its table. Every
    // write of the table keeps the index in step. `create` makes it afresh from the table's
    // rows (false when this engine or database offers none: the search then walks).
    virtual bool hasTrigramIndex(const QString& table, const QString& field) = 0;
    virtual bool createTrigramIndex(const QString& table, const QString& field) = 0;
    // A condition ("AND ...") narrowing `table` (as `qualifier` in the query) to the rows whose
    // `field` may hold every phrase bound to `parameter` (trigramPhrases()), for engines whose
    // planner cannot take a LIKE condition to the index; empty where the LIKE condition alone
    // uses it. The LIKE condition always stays: it decides the match.
    // Beside each trigram index (made with it), an index of the field's one- and two-character
    // pieces, for text too short for trigrams. `hasGramIndex`: it is there and kept in step.
    // `gramCondition`: a condition ("AND ...") narrowing `table` (as `qualifier`) to the rows
    // whose `field` may hold every one of `pieces` (one or two characters each, as typed), with
    // the values it binds put in `values` under names starting with `parameter`; empty where
    // the engine has no such index. The LIKE condition always stays: it decides the match.
    virtual bool hasGramIndex(const QString& /*table*/, const QString& /*field*/) { return false; }
    virtual QString gramCondition(const QString& /*table*/, const QString& /*field*/, const QString& /*qualifier*/,
                                  const QString& /*parameter*/, const QStringList& /*pieces*/,
                                  QVariantMap& /*values*/) const
    {
        return {};
    }
    // Kept totals (TableUpkeep.h) in the table ZRC_TOTALS (TBL, FLD, KEYVAL, CENTS, ROWCNT), moved by
    // triggers of the table with every row written. `create` makes the triggers and the totals
    // afresh from the table's rows.
    virtual bool hasKeptTotal(const QString& table, const KeptTotal& total) = 0;
    virtual void createKeptTotal(const QString& table, const KeptTotal& total) = 0;

    // A table's rows replaced in bulk inside the caller's write transaction (a restore): instead
    // of keeping everything beside the rows in step with each one written, setUpkeepAside drops
    // the table's indexes (its primary key aside) and triggers and says what made them; the rows
    // go in plain (appendRows); takeUpkeepBack makes the indexes again once and the trigram
    // indexes and kept totals afresh from the rows, with their triggers.
    struct UpkeepAside {
        QStringList indexes;       // a statement making each index, as it was
        QStringList triggerNames;  // each trigger
        QStringList triggers;      // the statement that made it
    };
    virtual UpkeepAside setUpkeepAside(const QString& table) = 0;
    virtual void takeUpkeepBack(const QString& table, const UpkeepAside& aside) = 0;
    // Appends the rows that `source` (a statement of another engine, read here to its end) reads
    // to `columns` (quoted, in the order `source` reads them) of `table`: on the server in one
    // COPY, in SQLite one insert a row. Returns how many.
    virtual qint64 appendRows(const QString& table, const QStringList& columns, Statement& source) = 0;
    // Runs `select` (a SELECT without parameters) and hands each row it reads to `to` (a
    // statement of another engine): its columns bound to `to`'s parameters 1, 2, ... as a
    // statement of this engine would read them, then `to` run once. Returns how many.
    virtual qint64 copyRowsTo(const QString& select, Statement& to)
    {
        auto read = prepare(select);
        const int n = read->columnCount();
        qint64 rows = 0;
        while (read->step(QStringLiteral("Reading the rows failed"))) {
            for (int c = 0; c < n; ++c)
                to.bindFrom(c + 1, *read, c);
            to.step(QStringLiteral("Writing the rows failed"));
            to.reset();
            ++rows;
        }
        return rows;
    }

    virtual QString trigramCondition(const QString& /*table*/, const QString& /*field*/, const QString& /*qualifier*/,
                                     const QString& /*parameter*/) const
    {
        return {};
    }
    // A mark a statement's text carries so that every run of it is planned with the values it
    // runs with, never with a plan kept for any values: the planner takes a LIKE condition to a
    // trigram index only when it sees the pattern. Empty for engines that plan each run anew.
    virtual QString plannedWithValues() const { return {}; }

    // An INSERT statement (prepared text) run with `values`; returns the new row's identity.
    virtual qint64 insert(const QString& sql, const QVariantList& values) = 0;

    // Per-table locks shared by every connection of every process (and workstation).
    virtual std::unique_ptr<TableLock> tryLock(const QString& table, TableLock::Mode mode) = 0;
    // Locks of every table in `tables` (upper case) taken together, as tryLock() takes each, and
    // let go together when the returned object goes. Null when any of them cannot be had (none
    // is then held), with `refused` set to the index of the first such in `tables`.
    virtual std::unique_ptr<TableLock> tryLockAll(const QStringList& tables, TableLock::Mode mode, qsizetype& refused)
    {
        struct Locks : TableLock {
            std::vector<std::unique_ptr<TableLock>> each;
        };
        auto all = std::make_unique<Locks>();
        for (qsizetype i = 0; i < tables.size(); ++i) {
            auto lock = tryLock(tables.at(i), mode);
            if (!lock) {
                refused = i;
                return nullptr;
            }
            all->each.push_back(std::move(lock));
        }
        return all;
    }
    // The other processes holding a lock of `table`, as the database server knows them: one
    // entry each, its computer's name or address ("" when the server knows neither). Empty
    // where the engine cannot tell (the lock file of a data folder names no one).
    virtual QStringList tableHolders(const QString& /*table*/) { return {}; }
    // The same for the other processes holding a lock of any table: the workstations connected
    // to the data.
    virtual QStringList dataHolders() { return {}; }
    // A shared lock of `table` inside the open write transaction (null while it is held
    // exclusively); an engine may keep it until the transaction ends rather than until the
    // returned object goes.
    virtual std::unique_ptr<TableLock> tryLockInTransaction(const QString& table)
    {
        return tryLock(table, TableLock::Mode::Shared);
    }
    // The lock tryLockInTransaction() takes, as an SQL expression that a statement of the open
    // write transaction evaluates (true when it is held), so that taking it costs no round trip
    // of its own. Empty where the engine takes it otherwise: tryLockInTransaction() then.
    virtual QString lockInTransactionSql(const QString& /*table*/) { return {}; }
};

// SQLite: the file of a data folder (Open), a new file (Create: journal mode DELETE until made
// WAL), or a file only read (a table file being restored).
enum class SqliteOpen { Open, Create, ReadOnly };
std::unique_ptr<Engine> openSqlite(const QString& folder, const QString& file, SqliteOpen mode);

// The PostgreSQL database that a folder's server settings name.
struct ServerSettings {
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString sslMode;  // libpq's sslmode; empty: verify-full when the server offers TLS
    QString service;
    QString connectionString() const;  // never holds a password
};
// The settings file of a data folder; absent: the folder holds an SQLite file.
QString serverSettingsFile(const QString& folder);
bool readServerSettings(const QString& folder, ServerSettings& settings);
void writeServerSettings(const QString& folder, const ServerSettings& settings);
std::unique_ptr<Engine> openPostgres(const QString& folder, const ServerSettings& settings);

// For tests that hold rows from a second connection only to make a write fail: how long, in
// milliseconds, a connection opened from then on waits for another connection's lock before
// its write fails as Busy. 0 (never set by the program) keeps the engines' own few seconds.
inline std::atomic<int> lockWaitForTests{0};

} // namespace db::detail
