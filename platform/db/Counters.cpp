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

QVariant advanceCounter(Connection& connection, const Counter& counter,
                        const std::function<QVariant(const QVariant&)>& advance)
{
    if (!connection.inTransaction())
        throw Error(QStringLiteral("The counter %1 of %2 is taken outside a write transaction.")
                        .arg(counter.field, counter.table));
    const auto info = connection.tableInfo(counter.table);
    // Held against exclusive opens elsewhere while it moves on.
    const std::unique_ptr<TableLock> use = connection.engine().tryLockInTransaction(info->name);
    if (!use)
        throw Error(QStringLiteral("The table %1 is in exclusive use elsewhere.").arg(info->name), ErrorKind::Exclusive);
    const ColumnInfo* column = info->column(counter.field);
    if (!column)
        throw Error(QStringLiteral("The table %1 has no field %2.").arg(info->name, counter.field), ErrorKind::Missing);

    const PreparedText where = prepareText(counter.condition);
    if (where.names.size() != counter.values.size())
        throw Error(QStringLiteral("The counter's condition takes %1 values, %2 were given.")
                        .arg(where.names.size()).arg(counter.values.size()), ErrorKind::BadParameter);
    Engine& engine = connection.engine();
    const QString read = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1 LIMIT 1")
                             .arg(engine.quoted(RecordIdField), engine.quoted(column->name), engine.quoted(info->name), where.sql);
    Statement& s = connection.cachedStatement(read);
    qint64 row = 0;
    QVariant stored;
    {
        ResetOnExit reset(s);
        for (int i = 0; i < counter.values.size(); ++i)
            s.bind(i + 1, parameterValue(counter.values[i]));
        if (!s.step(QStringLiteral("Reading the counter %1 failed").arg(column->name)))
            throw Error(QStringLiteral("The table %1 has no row for the counter %2.").arg(info->name, column->name),
                        ErrorKind::Missing);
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
    return advanceCounter(connection, counter, [](const QVariant& last) {
               return QVariant(qint64(last.toDouble()) + 1);
           }).toLongLong();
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
