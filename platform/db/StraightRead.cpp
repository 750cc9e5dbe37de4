// Reads in one pass straight from the engine's statement (StraightRead.h).
#include "platform/db/StraightRead.h"

#include <QSet>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace db {

using namespace detail;

struct StraightRead::Impl {
    Connection& connection;
    PreparedText text;
    QStringList keys;  // per parameter number - 1: its name in upper case (empty for `?`)
    qsizetype distinctKeys = 0;  // how many names the text has, each once
    QHash<QString, QVariant> named;  // upper-case name -> value
    std::unique_ptr<Statement> statement;
    bool onRow = false;
    bool stopped = false;  // a write on the connection ended the read
    QStringList names;     // the fields, as a query names them
    QList<int> raw;        // each field's column in the statement's result
    QList<Field> fields;   // each field's stored type
    QList<bool> typed;     // whether the field is a stored column (its type says how it reads)
    QHash<QString, int> byName;  // upper-case name -> field

    Impl(Connection& c, const QString& sql) : connection(c), text(prepareText(sql))
    {
        // A read opened again for each key of a run finds its values by names taken apart once.
        QSet<QString> seen;
        for (const QString& name : std::as_const(text.names)) {
            keys.append(name.toUpper());
            if (!name.isEmpty())
                seen.insert(keys.last());
        }
        distinctKeys = seen.size();
    }
    ~Impl() { finish(); }

    void finish()
    {
        if (statement) {
            connection.removeReader(this);
            connection.returnStatement(text.sql, std::move(statement));
        }
        onRow = false;
    }

    // The connection is about to write: the read ends where it is.
    bool stop()
    {
        if (statement && !statement->holdsRead())
            return true;
        finish();
        stopped = true;
        return false;
    }

    void readColumns()
    {
        QHash<QString, int> seen;
        for (int c = 0; c < statement->columnCount(); ++c) {
            const QString name = statement->columnName(c);
            if (name.compare(RecordIdField, Qt::CaseInsensitive) == 0)
                continue;  // the row identity that "SELECT *" brings along is no field
            const int repeat = seen.value(name.toUpper(), 0);
            seen.insert(name.toUpper(), repeat + 1);
            const QString shown = repeat == 0 ? name : QStringLiteral("%1_%2").arg(name).arg(repeat);
            const QString declared = statement->declaredType(c);
            byName.insert(shown.toUpper(), int(names.size()));
            names.append(shown);
            raw.append(c);
            typed.append(!declared.isEmpty());
            fields.append(declared.isEmpty() ? Field() : fieldFromDeclared(shown, declared));
        }
    }
};

StraightRead::StraightRead(Connection& connection, const QString& sql) : d(std::make_unique<Impl>(connection, sql)) {}

StraightRead::~StraightRead() = default;

void StraightRead::bind(const QString& name, const QVariant& value)
{
    QString key = name.toUpper();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    d->named.insert(key, value);
}

void StraightRead::open()
{
    d->finish();
    QVariantList values;
    values.reserve(d->keys.size());
    for (qsizetype i = 0; i < d->keys.size(); ++i) {
        const auto value = d->named.constFind(d->keys.at(i));
        if (d->keys.at(i).isEmpty() || value == d->named.cend())
            throw Error(QStringLiteral("The parameter :%1 of the query has no value.").arg(d->text.names.at(i)),
                        ErrorKind::BadParameter);
        values.append(parameterValue(*value));
    }
    // Every value found a parameter above: a value beyond those names none.
    if (d->named.size() != d->distinctKeys)
        for (auto it = d->named.cbegin(); it != d->named.cend(); ++it)
            if (!d->keys.contains(it.key()))
                throw Error(QStringLiteral("The query has no parameter :%1.").arg(it.key()), ErrorKind::BadParameter);
    try {
        d->statement = d->connection.borrowStatement(d->text.sql);
        for (int i = 0; i < values.size(); ++i)
            d->statement->bind(i + 1, values[i]);
        if (d->statement->columnCount() == 0)
            throw Error(QStringLiteral("The statement returns no rows."));
    } catch (const Error& e) {
        d->finish();
        if (e.message().startsWith(QLatin1String("The ")))
            throw;
        throw Error(QStringLiteral("The query failed: ") + e.message(), e.kind());
    }
    d->stopped = false;
    Impl* impl = d.get();
    d->connection.addReader(impl, [impl] { return impl->stop(); }, [impl] { impl->finish(); });
    if (d->names.isEmpty())
        d->readColumns();
}

bool StraightRead::next()
{
    if (d->stopped)
        throw Error(QStringLiteral("The read was stopped by a write on its connection."));
    if (!d->statement)
        return false;
    try {
        d->onRow = d->statement->step(QStringLiteral("The query failed"));
    } catch (const Error&) {
        d->finish();
        throw;
    }
    if (!d->onRow)
        d->finish();  // ends the statement's read so that the connection sees later changes
    return d->onRow;
}

int StraightRead::column(const QString& field) const
{
    const int i = d->byName.value(field.toUpper(), -1);
    if (i < 0)
        throw Error(QStringLiteral("The query has no field %1.").arg(field), ErrorKind::Missing);
    return i;
}

QVariant StraightRead::value(int column) const
{
    if (column < 0 || column >= d->names.size())
        throw Error(QStringLiteral("The query has no column %1.").arg(column + 1), ErrorKind::Missing);
    if (!d->onRow)
        throw Error(QStringLiteral("The query is not on a row."));
    const Impl& read = *d;
    QVariant stored = read.statement->value(read.raw.at(column));
    if (!read.typed.at(column))
        return stored;
    return presentedValue(read.fields.at(column), std::move(stored));
}

QVariant StraightRead::value(const QString& field) const
{
    return value(column(field));
}

void StraightRead::setValue(const QString& field, const QVariant&)
{
    throw Error(QStringLiteral("%1 cannot be written: this read writes nothing.").arg(field));
}

QStringList StraightRead::fieldNames() const
{
    return d->names;
}

} // namespace db
