// Shared by the data layer's own units only (never included outside platform/db): column
// knowledge, the stored forms of values, statement helpers, SQL text handling and table locks.
#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include "platform/db/Error.h"
#include "platform/db/Schema.h"

namespace db {
class Connection;
}

namespace db::detail {

// One column of a stored table: its name as stored and what the write path must do with it.
struct ColumnInfo {
    QString name;
    Field field;
};

// The columns of one stored table, read from the database itself (so columns added by
// ALTER TABLE are known with their widths as well).
struct TableInfo {
    QString name;  // as stored
    QList<ColumnInfo> columns;
    QHash<QString, int> byUpperName;
    int indexOf(const QString& column) const { return byUpperName.value(column.toUpper(), -1); }
    const ColumnInfo* column(const QString& name) const
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &columns[i];
    }
};

// Column declarations. The declared type names keep the field type, width and decimals
// (e.g. "CHAR(10)", "DATE TEXT", "NUMERIC DOUBLE(10,2)") and give SQLite the right affinity:
// TEXT for text, memo and dates; INTEGER for integers, logicals, auto-increments and whole
// numerics; REAL for numerics with decimals, doubles and currency.
QString declaredType(const Field& field);
Field fieldFromDeclared(const QString& name, const QString& declared);
QString emptyLiteral(const Field& field);  // the DEFAULT of a column

// The stored form of a value: text cut to width without trailing blanks, numbers rounded to
// their decimals, dates as ISO text or empty, logicals 0/1, never null.
QVariant storedValue(const Field& field, const QVariant& value);
QVariant emptyValue(const Field& field);
// A stored value as callers read it: dates as QDate (null when empty), logicals as bool.
QVariant presentedValue(const Field& field, const QVariant& stored);
QVariant presentedDeclared(const char* declared, const QVariant& stored);

// Statements.
QVariant columnValue(sqlite3_stmt* statement, int column);  // raw: qint64, double, QString
void bindRaw(sqlite3_stmt* statement, int index, const QVariant& value);
// A parameter as the system binds it: text without trailing blanks, dates ISO, bools 0/1.
void bindParameter(sqlite3_stmt* statement, int index, const QVariant& value);
// Errors of the engine with their kind: "what" followed by the engine's own reason.
ErrorKind errorKind(int sqliteCode, const QString& message);
Error engineError(sqlite3* db, const QString& what);
[[noreturn]] void fail(sqlite3* db, const QString& what);
QString quoted(const QString& identifier);  // "NAME"

// Resets a statement when leaving a scope, so a kept statement never stays busy.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* s) : s_(s) {}
    ~ResetOnExit() { sqlite3_reset(s_); sqlite3_clear_bindings(s_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
private:
    sqlite3_stmt* s_;
};

// SQL text as the system writes it, made ready for SQLite: `:name` parameters (matched
// without case) and `?` parameters become numbered parameters, in order of first appearance.
struct PreparedText {
    QString sql;
    QStringList names;  // per parameter number - 1; empty for a positional `?`
};
// `firstNumber`: parameters are numbered after that many earlier ones (a condition appended
// to a statement that already has parameters).
PreparedText prepareText(const QString& sql, int firstNumber = 0);

// The stored-value rules applied to a write statement given as prepared text: a parameter
// written whole into a column is turned into the column's stored form in `values` (per
// parameter number); any other value written into a text or decimal column is cut or rounded
// in the SQL returned. Other statements are returned unchanged.
QString storedWrite(Connection& connection, const QString& sql, QVariantList& values);

// "ALTER TABLE T ADD F CHAR(n) | INTEGER | DATE | DOUBLE(w,d)" becomes an ADD COLUMN with our
// declared type and its empty default; other SQL is returned unchanged.
QString translateAlter(const QString& sql);
bool changesStructure(const QString& sql);
// Splits "a, f(b, c), 'x,y'" at its top-level commas.
QStringList splitTopLevel(const QString& text);

// The columns an INSERT ... VALUES or UPDATE ... SET statement writes, each with the SQL of the
// value written to it, so that the write path can apply the stored-value rules to it. Empty
// `table` for other statements.
struct WriteTarget {
    QString column;
    QString value;  // "?3", "'Sent'", "COALESCE(NOITEMS, 0) - ?2" ...
};
struct WriteShape {
    QString table;
    bool insert = false;
    QList<WriteTarget> targets;
    QString prefix;  // the statement up to the values (INSERT) or assignments (UPDATE)
    QString suffix;  // the rest after them
};
WriteShape writeShape(const QString& sql);

// Inserts one row of stored values (an invalid QVariant: the column's empty value; an
// auto-increment left 0 is handed the next number) and returns its rowid.
qint64 insertRow(sqlite3* db, const TableInfo& table, const QList<QVariant>& values);

// The key expressions of an index tag as stored (empty when the tag does not exist).
QStringList tagKeys(sqlite3* db, const QString& table, const QString& tag);
QString indexName(const QString& table, const QString& tag);

// The SQL functions the system's queries need beyond SQLite's own.
void registerFunctions(sqlite3* db);

// A lock on one table in the data folder's lock file, on an open file description of its own.
class TableLock {
public:
    enum class Mode { Shared, Exclusive };
    // Returns null when the lock is held elsewhere in a conflicting mode.
    static std::unique_ptr<TableLock> tryAcquire(const QString& folder, const QString& table, Mode mode);
    ~TableLock();
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    static QString lockFile(const QString& folder);

private:
    explicit TableLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace db::detail
