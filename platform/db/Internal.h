// Shared by the data layer's own units only (never included outside platform/db): column
// knowledge, the stored forms of values, statement helpers, SQL text handling and table locks.
#pragma once

#include <memory>
#include <utility>

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVarLengthArray>

#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"

namespace db {
class Connection;
class Transaction;
}

namespace db::detail {

// name.toUpper(), made without the Unicode tables when the name is plain ASCII (parameter and
// field names asked for at every statement and row).
QString upperName(const QString& name);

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
    bool identity = true;  // has the row identity column (live queries and cursors need it)
    // The INSERT of a row with every value bound, made on the first such insert.
    mutable QString insertSql;
    // The INSERT that hands out the auto-increment columns at `handedOut` (by their places),
    // made on the first insert that hands out those.
    mutable QString handOutInsertSql;
    mutable QVarLengthArray<int, 2> handedOut;
    // The SELECT of every column of one row by its identity (a row added read back).
    mutable QString readBackSql;
    // The INSERTs of RowInserter made so far, by the columns named as the caller named them,
    // with those columns' places: a posting makes its inserter again for every document, and
    // the text goes with the description when the structure changes.
    struct NamedInsert {
        QList<int> places;
        QString sql;
    };
    mutable QHash<QStringList, NamedInsert> namedInserts;
    // The UPDATEs made so far, by the columns they set and their condition.
    mutable QHash<QString, QString> updateSql;
    // The UPDATE made last, by the places of the columns it set and its condition (a posting
    // sets the same columns row after row), and what a failed one says.
    struct LastUpdate {
        QVarLengthArray<int, 16> places;
        QString condition;
        QString sql;
    };
    mutable LastUpdate lastUpdate;
    mutable QString saveFailure;
    int indexOf(const QString& column) const
    {
        // Callers mostly name columns in capitals already: found without making a copy.
        const auto found = byUpperName.constFind(column);
        return found != byUpperName.cend() ? *found : byUpperName.value(upperName(column), -1);
    }
    const ColumnInfo* column(const QString& name) const
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &columns[i];
    }
    // indexOf() for the columns of a write named in the same order row after row (a map's
    // keys): the `position`th name of the last write is compared before the names are looked up.
    int indexAt(int position, const QString& column) const
    {
        if (position < 0 || position >= 64)
            return indexOf(column);
        while (lastNamed.size() <= position)
            lastNamed.append({QString(), -1});
        auto& [name, index] = lastNamed[position];
        if (index >= 0 && name == column)
            return index;
        const int found = indexOf(column);
        if (found >= 0)
            name = column, index = found;
        return found;
    }
    mutable QList<std::pair<QString, int>> lastNamed{};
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
// A number that is not finite (not a number, an infinity) is never an amount or a quantity:
// every value written or bound passes here and is refused (ErrorKind::BadValue).
double finiteNumber(double value);
QVariant emptyValue(const Field& field);
// "yyyy-MM-dd" as dates are stored and bound (empty for a null date or one outside years 1-9999).
QString isoDate(QDate date);
// A stored value as callers read it: dates as QDate (null when empty), logicals as bool.
QVariant presentedValue(const Field& field, QVariant stored);

// A parameter as the system binds it: text without trailing blanks, an empty date as empty
// text, other values as given (the engine binds dates ISO, bools 0/1).
QVariant parameterValue(const QVariant& value);
QString quoted(const QString& identifier);  // "NAME"

// A change of the tables' structure (with the bump of the structure version that tells the
// other connections) is made under the database's write lock: inside the transaction already
// open, or in one of its own that done() commits. While a connection holds the write lock no
// other can change the structure, so it may keep the version it read meanwhile.
class StructureChange {
public:
    explicit StructureChange(Connection& connection);
    ~StructureChange();
    StructureChange(const StructureChange&) = delete;
    StructureChange& operator=(const StructureChange&) = delete;
    void done();
private:
    std::unique_ptr<Transaction> own_;
};

// One reading of the structure version for the checks made in a scope (Connection::
// beginStructureMoment()).
class StructureMoment {
public:
    explicit StructureMoment(Connection& connection);
    ~StructureMoment();
    StructureMoment(const StructureMoment&) = delete;
    StructureMoment& operator=(const StructureMoment&) = delete;
private:
    Connection& connection_;
};

// Resets a statement when leaving a scope, so a kept statement never stays busy.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& s) : s_(s) {}
    ~ResetOnExit() { s_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
private:
    Statement& s_;
};

// An SQL text as the key of the layer's look-ups by text (kept statements, what a text was
// read to mean): hashed from its length and a few runs of its letters spread over it, so that a
// long text costs as few steps as a short one; two keys are the same only when every letter is.
size_t sqlTextHash(QStringView text, size_t seed = 0) noexcept;
struct SqlKey {
    QString text;
    friend bool operator==(const SqlKey& a, const SqlKey& b) { return a.text == b.text; }
    friend size_t qHash(const SqlKey& key, size_t seed = 0) noexcept { return sqlTextHash(key.text, seed); }
};
// The same hash for the standard containers keyed by the text itself.
struct SqlTextHash {
    size_t operator()(const QString& text) const noexcept { return sqlTextHash(text); }
};

// SQL text as the system writes it, made ready for SQLite: `:name` parameters (matched
// without case) and `?` parameters become numbered parameters, in order of first appearance.
struct PreparedText {
    QString sql;
    QStringList names;  // per parameter number - 1; empty for a positional `?`
    QStringList upperNames;  // the same in capitals, as named values are matched
};
// `firstNumber`: parameters are numbered after that many earlier ones (a condition appended
// to a statement that already has parameters).
PreparedText prepareText(const QString& sql, int firstNumber = 0);

// The stored-value rules applied to a write statement given as prepared text: a parameter
// written whole into a column is turned into the column's stored form in `values` (per
// parameter number); any other value written into a text or decimal column is cut or rounded
// in the SQL returned. Other statements are returned unchanged.
QString storedWrite(Connection& connection, const QString& sql, QVariantList& values);

// "ALTER TABLE T ADD F CHAR(n) | INTEGER | DATE | DOUBLE(w,d)": the table and the field it adds
// (run as an added column with our declared type and its empty default). False for other SQL.
bool parseAlter(const QString& sql, QString& table, Field& field);
bool changesStructure(const QString& sql);
// Of those, the ones made under the database's write lock (see StructureChange).
bool changesTables(const QString& sql);
// A write transaction was committed (what savedInUserAction() counts, EndedWrites.h).
void noteWriteSaved();

// `sql` with everything inside quotes, brackets and parentheses blanked out (same length), so
// that the clauses of the statement itself can be found by position.
QString topLevel(const QString& sql);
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
// auto-increment left 0 is handed the next number) and returns its identity.
qint64 insertRow(Engine& engine, const TableInfo& table, const QList<QVariant>& values);

QString indexName(const QString& table, const QString& tag);

// A lock on one table in the data folder's lock file, on an open file description of its own;
// null when it is held elsewhere in a conflicting mode.
std::unique_ptr<TableLock> tryFileLock(const QString& folder, const QString& table, TableLock::Mode mode);
QString lockFile(const QString& folder);

} // namespace db::detail
