// Counters of numbered documents and scoped table use: both honour the per-table locks that
// exclusive opens take.
#include "platform/db/Counters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace db {

using namespace detail;

struct TableUse::Impl {
    std::vector<std::unique_ptr<TableLock>> locks;
};

TableUse::TableUse(Connection& connection, const QStringList& tables, Mode mode) : d(new Impl)
{
    try {
        for (const QString& table : tables) {
            const QString name = connection.tableInfo(table)->name;
            auto lock = connection.engine().tryLock(name, mode == Mode::Exclusive ? TableLock::Mode::Exclusive
                                                                                  : TableLock::Mode::Shared);
            if (!lock)
                throw Error(mode == Mode::Exclusive
                                ? QStringLiteral("The table %1 is in use elsewhere and cannot be opened exclusively.").arg(name)
                                : QStringLiteral("The table %1 is in exclusive use elsewhere.").arg(name),
                            ErrorKind::Exclusive);
            d->locks.push_back(std::move(lock));
        }
    } catch (...) {
        delete d;
        throw;
    }
}

TableUse::~TableUse()
{
    delete d;
}

namespace {

QString exclusiveUse(const QString& table)
{
    return QStringLiteral("The table %1 is in exclusive use elsewhere.").arg(table);
}

// The lock against exclusive opens elsewhere, taken by a request of its own.
std::unique_ptr<TableLock> lockApart(Connection& connection, const QString& table)
{
    std::unique_ptr<TableLock> use = connection.engine().tryLockInTransaction(table);
    if (!use)
        throw Error(exclusiveUse(table), ErrorKind::Exclusive);
    return use;
}

// A field whose counter moves on by one in SQL exactly as nextNumber() moves it: a whole number
// of a number type (a text or decimal counter is read and stored by the field's rules).
bool countsInSql(const Field& field)
{
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return true;
    case FieldType::Numeric:
    case FieldType::Double:
        return field.decimals == 0;
    default:
        return false;
    }
}

} // namespace

QVariant advanceCounter(Connection& connection, const Counter& counter,
                        const std::function<QVariant(const QVariant&)>& advance)
{
    if (!connection.inTransaction())
        throw Error(QStringLiteral("The counter %1 of %2 is taken outside a write transaction.")
                        .arg(counter.field, counter.table));
    const auto info = connection.tableInfo(counter.table);
    Engine& engine = connection.engine();
    // Held against exclusive opens elsewhere while it moves on: taken by the read itself where
    // the engine can, otherwise first.
    const QString lockSql = engine.lockInTransactionSql(info->name);
    std::unique_ptr<TableLock> use;
    if (lockSql.isEmpty())
        use = lockApart(connection, info->name);
    // A refusal found before the read gives way to the lock's, as when the lock comes first.
    const auto lockFirst = [&] {
        if (!use)
            use = lockApart(connection, info->name);
    };
    const ColumnInfo* column = info->column(counter.field);
    if (!column) {
        lockFirst();
        throw Error(QStringLiteral("The table %1 has no field %2.").arg(info->name, counter.field), ErrorKind::Missing);
    }

    const PreparedText where = prepareText(counter.condition);
    if (where.names.size() != counter.values.size()) {
        lockFirst();
        throw Error(QStringLiteral("The counter's condition takes %1 values, %2 were given.")
                        .arg(where.names.size()).arg(counter.values.size()), ErrorKind::BadParameter);
    }
    const QString read = QStringLiteral("SELECT %1, %2%5 FROM %3 WHERE %4 ORDER BY %1 LIMIT 1")
                             .arg(engine.quoted(RecordIdField), engine.quoted(column->name), engine.quoted(info->name), where.sql,
                                  lockSql.isEmpty() ? QString() : QStringLiteral(", ") + lockSql);
    Statement& s = connection.cachedStatement(read);
    qint64 row = 0;
    QVariant stored;
    {
        ResetOnExit reset(s);
        for (int i = 0; i < counter.values.size(); ++i)
            s.bind(i + 1, parameterValue(counter.values[i]));
        if (!s.step(QStringLiteral("Reading the counter %1 failed").arg(column->name))) {
            lockFirst();  // with no row read, the lock was not asked for
            throw Error(QStringLiteral("The table %1 has no row for the counter %2.").arg(info->name, column->name),
                        ErrorKind::Missing);
        }
        if (!lockSql.isEmpty() && s.value(2).toLongLong() == 0)
            throw Error(exclusiveUse(info->name), ErrorKind::Exclusive);
        row = s.int64(0);
        stored = s.value(1);
    }
    const QVariant current = presentedValue(column->field, stored);
    const QVariant next = storedValue(column->field, advance(current));
    const FieldType type = column->field.type;
    const bool numeric = type == FieldType::Numeric || type == FieldType::Integer || type == FieldType::Double
                      || type == FieldType::Currency || type == FieldType::Money
                      || type == FieldType::AutoInc;
    if (numeric && next.toDouble() <= current.toDouble())
        throw Error(QStringLiteral("The counter %1 of %2 would move back from %3 to %4.")
                        .arg(column->name, info->name, current.toString(), next.toString()),
                    ErrorKind::BadValue);
    connection.update(info->name, {{column->name, next}}, engine.quoted(RecordIdField) + QStringLiteral(" = ?"), {row});
    return presentedValue(column->field, next);
}

bool fitsCounter(Connection& connection, const QString& table, const QString& field, double value)
{
    const auto info = connection.tableInfo(table);
    const ColumnInfo* column = info->column(field);
    if (!column)
        throw Error(QStringLiteral("The table %1 has no field %2.").arg(info->name, field), ErrorKind::Missing);
    // Doubles count whole numbers exactly up to 2^53; a field with a width holds fewer.
    double limit = 9007199254740992.0;
    const Field& f = column->field;
    if (f.type == FieldType::Numeric && f.width > 0)
        limit = std::min(limit, std::pow(10.0, f.width - (f.decimals > 0 ? f.decimals + 1 : 0)));
    return std::isfinite(value) && value >= 0 && value == std::floor(value) && value < limit;
}

qint64 nextNumber(Connection& connection, const Counter& counter)
{
    const auto byRule = [&] {
        return advanceCounter(connection, counter, [](const QVariant& last) {
                   return QVariant(qint64(last.toDouble()) + 1);
               }).toLongLong();
    };
    if (!connection.inTransaction())
        return byRule();  // refused there
    const auto info = connection.tableInfo(counter.table);
    const ColumnInfo* column = info->column(counter.field);
    const PreparedText where = prepareText(counter.condition);
    if (!column || !countsInSql(column->field) || where.names.size() != counter.values.size())
        return byRule();
    // One statement reads and moves the counter (and on a server takes the lock with it). It
    // moves only a whole number that the next one, as a double, still follows exactly; anything
    // else (no row, the lock refused, a fraction, no number in the column, the end of the exact
    // numbers) leaves the row alone and goes the way of advanceCounter(), which writes the same
    // or refuses in its words.
    Engine& engine = connection.engine();
    const QString lockSql = engine.lockInTransactionSql(info->name);
    std::unique_ptr<TableLock> use;
    if (lockSql.isEmpty())
        use = lockApart(connection, info->name);
    const QString id = engine.quoted(RecordIdField);
    const QString field = engine.quoted(column->name);
    const QString table = engine.quoted(info->name);
    const QString sql = QStringLiteral("UPDATE %3 SET %2 = %2 + 1 "
                                       "WHERE %1 = (SELECT %1 FROM %3 WHERE %4 ORDER BY %1 LIMIT 1) "
                                       "AND %2 < 9007199254740991 AND %2 = ROUND(%2)%5 RETURNING %2")
                            .arg(id, field, table, where.sql, lockSql.isEmpty() ? QString() : QStringLiteral(" AND ") + lockSql);
    connection.suspendReads();
    Statement& s = connection.cachedStatement(sql);
    QVariant stored;
    {
        ResetOnExit reset(s);
        for (int i = 0; i < counter.values.size(); ++i)
            s.bind(i + 1, parameterValue(counter.values[i]));
        const QString failure = QStringLiteral("Saving the counter %1 of %2 failed").arg(column->name, info->name);
        if (!s.step(failure))
            return byRule();
        stored = s.value(0);
        while (s.step(failure)) {
        }
    }
    return qint64(presentedValue(column->field, stored).toDouble());
}

bool handBackNumber(Connection& connection, const Counter& counter, qint64 taken)
{
    if (!connection.inTransaction())
        throw Error(QStringLiteral("The counter %1 of %2 is handed back outside a write transaction.")
                        .arg(counter.field, counter.table));
    QVariantList values = counter.values;
    values.append(double(taken));
    return connection.update(counter.table, {{counter.field, taken - 1}},
                             QStringLiteral("(%1) AND %2 = ?").arg(counter.condition, counter.field), values)
        > 0;
}

} // namespace db
