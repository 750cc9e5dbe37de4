// A connection to the data folder that the alias "ZRC" stands for. Each form opens its own.
// The folder holds one SQLite database file, or the settings of the PostgreSQL database it uses
// ("zrc-server.ini": host, port, database, user, TLS mode; never a password). The engine behind
// the connection gives both the same behaviour: stored forms, parameters, functions, locks.
//
// Writing rows without a cursor: every write path stores values by one set of rules (text cut
// to its width without trailing blanks, numbers rounded to their decimals, empty dates, logicals
// 0/1; text that is not a number is refused with ErrorKind::BadValue):
//
//     db::Transaction transaction(connection);
//     const qint64 id = connection.insert("CBCUSTDISC", {{"COYCODE", coy}, {"STKGRP", group}});
//     connection.update("CBCUSTDISC", {{"DISCOUNT", 12.5}}, "ROW_ID = ?", {id});
//     connection.remove("CBCUSTDISC", "ROW_ID = ?", {id});
//     transaction.commit();
//
// exec() runs other SQL; an INSERT ... VALUES or UPDATE ... SET through it follows the same rules.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "platform/db/Schema.h"

namespace db {

namespace detail {
struct TableInfo;
class Engine;
class Statement;
}

// What a new data folder leaves out (module names of Schema.h), and whether the columns that
// the start-up upgrades add are left out too (so that an "old" folder can be made for tests).
struct CreateOptions {
    QStringList withoutModules;
    bool withoutUpgradeColumns = false;
};

class Connection {
public:
    // Opens the data folder that `alias` stands for (platform/system resolves it).
    // Throws db::Error with a plain message when the folder is missing, not a data folder,
    // or cannot be written.
    explicit Connection(const QString& alias = QStringLiteral("ZRC"));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens a data folder by its path (tests, tools).
    static std::unique_ptr<Connection> openFolder(const QString& folder);

    // Creates a new data folder at `folder` (made when missing) with every declared table
    // except those the options leave out, and their first rows. Fails when the folder
    // already holds a database.
    static void createDataFolder(const QString& folder, const CreateOptions& options = {});

    // The database file inside a data folder (when the folder names no database server).
    static QString databaseFile(const QString& folder);
    // Whether the folder holds a database: its SQLite file, or the settings of a server
    // database that already holds the system's tables.
    static bool holdsDatabase(const QString& folder);
    // Whether the folder's database is on a server (the folder holds server settings).
    static bool onServer(const QString& folder);

    QString path() const;  // the data folder

    // "Timcode.dbf", "TIMCODE", "timcode" -> whether the table is in this database.
    bool hasTable(const QString& nameOrFile) const;
    bool hasField(const QString& table, const QString& field) const;
    QStringList fieldNames(const QString& table) const;  // in table order, as stored

    // Creates one table from its declaration (with its index tags).
    void createTable(const TableDef& table, bool withUpgradeColumns = true);
    void dropTable(const QString& table);
    // Declares text columns of `table` wider: each field names a stored column and the width it
    // takes from now on. Rows, their identities and the table's indexes stay. One transaction.
    void widenColumns(const QString& table, const QList<Field>& fields);

    // Index tags: an index named TABLE_TAG per tag.
    void addIndex(const QString& table, const IndexTag& tag);
    void dropIndex(const QString& table, const QString& tagName);
    QStringList indexTags(const QString& table) const;
    void reindex(const QString& table);  // empty: every table
    void compact();                      // after a pack run

    // What the program does when it opens a data folder: the index tags declared since the
    // folder was made are added to its tables, and the planner statistics of the tables that
    // have none, or have changed much since, are made from a bounded sample. Without them a
    // list's first screen may be read by sorting the whole company's rows.
    void prepareFolder();
    // After a bulk write (an import, a run, data generation), outside its transaction: fresh
    // planner statistics of `tables` (names or file names), from a bounded sample.
    void refreshStatistics(const QStringList& tables);

    // Runs SQL that returns no rows, with values bound to `?` or `:name` parameters (one value
    // per distinct parameter, in order of first appearance).
    void exec(const QString& sql, const QVariantList& values = {});
    int changes() const;  // rows changed by the last statement

    // Adds one row (fields left out get their empty value) and returns its identity (ROW_ID).
    qint64 insert(const QString& table, const QVariantMap& values);
    // Adds one row as insert() does and returns the number its auto-increment field was handed
    // (a table without one is an error). Inside the caller's transaction the number is the row's.
    qint64 insertNumbered(const QString& table, const QVariantMap& values);
    // Sets fields of the rows that `condition` (SQL with `?` parameters; empty: every row)
    // picks; returns how many rows it changed.
    int update(const QString& table, const QVariantMap& values, const QString& condition,
               const QVariantList& conditionValues = {});
    // Deletes the rows that `condition` picks; returns how many.
    int remove(const QString& table, const QString& condition, const QVariantList& conditionValues = {});

    // Runs SQL and returns the first column of the first row (empty QVariant for no row).
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // Whether a transaction is open on this connection.
    bool inTransaction() const;
    // Whether a ReadSnapshot is open on this connection.
    bool inReadSnapshot() const;

    // For the data layer's own classes: the engine behind this connection.
    detail::Engine& engine() const;

    // For the data layer's own classes: a prepared statement kept for reuse on this connection.
    // The caller binds, steps and resets it before anyone else may use it.
    detail::Statement& cachedStatement(const QString& sql);
    // For the data layer's own classes: a prepared statement lent to a query for as long as it
    // reads. It is a kept one of that text when one is idle (never one that another query is
    // still reading), else a new one; returnStatement() keeps it for the next query of that
    // text, unless the tables' structure changed meanwhile.
    std::unique_ptr<detail::Statement> borrowStatement(const QString& sql);
    void returnStatement(const QString& sql, std::unique_ptr<detail::Statement> statement);
    // Forgets what is known about the tables' columns and the kept statements (after a change
    // of the tables' structure).
    void schemaChanged();
    // For the data layer's own classes: from beginStructureMoment() to its endStructureMoment()
    // (they nest; detail::StructureMoment pairs them) the structure version is read once, and
    // that reading answers every check of the tables and the kept statements until the moment
    // ends or this connection changes the structure. For the checks of one step, such as a
    // query's opening, that another connection's change would race just as well.
    void beginStructureMoment();
    void endStructureMoment();
    // For the data layer's own classes: the trigrams that many of a field's values hold, as a
    // sample of its first and latest rows showed this connection (ContainsSearch.cpp), by
    // "TABLE.FIELD".
    struct CommonTrigrams {
        QSet<QString> trigrams;
        std::chrono::steady_clock::time_point sampled;
    };
    QHash<QString, CommonTrigrams>& commonTrigrams();
    // For the data layer's own classes: the columns of a stored table, by name or file name.
    // Throws db::Error when the table is not in the database.
    std::shared_ptr<const detail::TableInfo> tableInfo(const QString& table);
    // For the data layer's own classes: a query still reading its rows registers here, so that
    // the connection stops its read before it writes (`suspend`; the query reads on later from
    // where it was). A read left open would hold an old view of the data, and a write from that
    // view fails once another connection has written. `abandon` stops the read for good (when
    // the connection closes first).
    // `suspend` returns whether the query still holds its statement (a server list read whole
    // at its opening, as one with a LIMIT or inside a write transaction is, keeps it); such a
    // query stays registered so that it is told when the connection closes.
    void addReader(const void* reader, std::function<bool()> suspend, std::function<void()> abandon);
    void removeReader(const void* reader);
    void suspendReads();

private:
    explicit Connection(std::nullptr_t);  // not yet open
    void openFile(const QString& folder);
    void createTables(const CreateOptions& options);
    void forgetStatements();
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Transaction;
    friend class ReadSnapshot;
    friend class LongWriteRun;
};

// One user action that writes several rows: BEGIN IMMEDIATE on construction, ROLLBACK on
// destruction unless commit() was called. Nested transactions on one connection become
// savepoints, so a routine can open one whether or not its caller did.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection& connection_;
    QString savepoint_;
    int depth_ = 0;
    bool done_ = false;
};

// For the length of a run writing many rows across several tables (an import): the engine may
// keep more of the changed pages in memory; the usual cache comes back when it ends.
class LongWriteRun {
public:
    explicit LongWriteRun(Connection& connection);
    ~LongWriteRun();
    LongWriteRun(const LongWriteRun&) = delete;
    LongWriteRun& operator=(const LongWriteRun&) = delete;

private:
    Connection& connection_;
};

// One consistent moment of the whole database, for a backup: until it ends, every read on this
// connection sees the data as it stood when it began, while other connections and workstations
// go on writing. Table files (TableFile.h) can be written inside it; nothing is written to the
// database through this connection meanwhile.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Connection& connection_;
};

} // namespace db
