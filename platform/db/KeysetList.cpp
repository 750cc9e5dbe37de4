// The keyset list: each read one short query with the key comparison added to the list's
// condition.
#include "platform/db/KeysetList.h"

#include <utility>

#include <QRegularExpression>

#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace db {

namespace {

using Values = QList<std::pair<QString, QVariant>>;

const QString kKey = QStringLiteral("keysetKey");
const QString kId = QStringLiteral("keysetId");
const QString kValue = QStringLiteral("keysetValue");

// Field names go into the SQL as written: only plain column names are taken.
bool plainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return plain.match(name).hasMatch();
}

} // namespace

struct KeysetList::Impl {
    Connection& connection;
    QString select;
    QString condition;
    QString key;
    QString identity;
    bool descending = false;
    Values bound;
    bool fieldsKnown = false;
    QStringList fields;
    int keyColumn = -1;

    Impl(Connection& c) : connection(c) {}

    // The key (when `withKey`) and the identity, ascending (`up`) or descending.
    QString order(bool up, bool withKey) const
    {
        const QString direction = up ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        return (withKey ? key + direction + QStringLiteral(", ") : QString()) + identity + direction;
    }

    // Up to `count` rows of the list that also meet `extra`, in `orderBy`.
    QList<QVariantList> read(const QString& extra, const Values& values, const QString& orderBy, int count)
    {
        QList<QVariantList> rows;
        if (count <= 0)
            return rows;
        QStringList terms;
        if (!condition.trimmed().isEmpty())
            terms.append(QLatin1Char('(') + condition + QLatin1Char(')'));
        if (!extra.isEmpty())
            terms.append(extra);
        QString sql = select;
        if (!terms.isEmpty())
            sql += QStringLiteral("\nWHERE ") + terms.join(QLatin1String(" AND "));
        sql += QStringLiteral("\nORDER BY ") + orderBy + QStringLiteral("\nLIMIT ") + QString::number(count);
        Query query(connection);
        query.setSql(sql);
        for (const auto& [name, value] : bound)
            query.bind(name, value);
        for (const auto& [name, value] : values)
            query.bind(name, value);
        query.open();
        if (!fieldsKnown) {
            fields = query.fieldNames();
            keyColumn = int(fields.indexOf(key.section(QLatin1Char('.'), -1), 0));
            for (int c = 0; keyColumn < 0 && c < fields.size(); ++c)
                if (fields[c].compare(key.section(QLatin1Char('.'), -1), Qt::CaseInsensitive) == 0)
                    keyColumn = c;
            if (keyColumn < 0)
                throw Error(QStringLiteral("The list has no field %1.").arg(key), ErrorKind::Missing);
            fieldsKnown = true;
        }
        for (; !query.eof() && rows.size() < count; query.next()) {
            QVariantList row;
            row.reserve(fields.size() + 1);
            for (int c = 0; c < fields.size(); ++c)
                row.append(query.value(c));
            row.append(query.recordId());
            rows.append(row);
        }
        return rows;
    }
};

KeysetList::KeysetList(Connection& connection, const QString& select, const QString& condition,
                       const QString& keyField, const QString& identity, bool descending)
    : d(std::make_unique<Impl>(connection))
{
    if (!plainName(keyField) || !plainName(identity))
        throw Error(QStringLiteral("A list is ordered by a plain field name, not \"%1\".").arg(keyField), ErrorKind::BadParameter);
    d->select = select;
    d->condition = condition;
    d->key = keyField;
    d->identity = identity;
    d->descending = descending;
}

KeysetList::~KeysetList() = default;

void KeysetList::bind(const QString& name, const QVariant& value)
{
    QString plain = name;
    if (plain.startsWith(QLatin1Char(':')))
        plain.remove(0, 1);
    for (auto& [known, v] : d->bound) {
        if (known.compare(plain, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    d->bound.append({plain, value});
}

QString KeysetList::keyField() const
{
    return d->key;
}

bool KeysetList::descending() const
{
    return d->descending;
}

QStringList KeysetList::fieldNames()
{
    if (!d->fieldsKnown)
        d->read({}, {}, d->order(!d->descending, true), 1);
    return d->fields;
}

int KeysetList::keyColumn()
{
    fieldNames();
    return d->keyColumn;
}

// Beside a row, one seek per key level: first the rows of the same key beyond the row's
// identity, then those whose key lies beyond. A single row-value comparison
// "(key, identity) > (?, ?)" means the same, but both engines seek on the key only and then walk
// every row of the condition (all of a company's customers) to the end of the list.
QList<QVariantList> KeysetList::rowsBeside(const QVariantList* row, int count, bool after)
{
    const bool up = after != d->descending;  // towards higher keys
    if (!row)
        return d->read({}, {}, d->order(up, true), count);
    const QVariant key = row->value(keyColumn());
    const QVariant id = row->value(d->fields.size());
    const QString beyond = up ? QStringLiteral(" > :") : QStringLiteral(" < :");
    QList<QVariantList> rows = d->read(d->key + QStringLiteral(" = :") + kKey + QStringLiteral(" AND ") + d->identity + beyond + kId,
                                       {{kKey, key}, {kId, id}}, d->order(up, false), count);
    rows += d->read(d->key + beyond + kKey, {{kKey, key}}, d->order(up, true), count - int(rows.size()));
    return rows;
}

QVariantList KeysetList::findRow(const QString& field, const QVariant& value)
{
    if (!plainName(field))
        throw Error(QStringLiteral("A list row is found by a plain field name, not \"%1\".").arg(field), ErrorKind::BadParameter);
    const bool byKey = field.compare(d->key.section(QLatin1Char('.'), -1), Qt::CaseInsensitive) == 0;
    const QList<QVariantList> rows = d->read((byKey ? d->key : field) + QStringLiteral(" = :") + kValue, {{kValue, value}},
                                             d->order(!d->descending, !byKey), 1);
    return rows.value(0);
}

bool KeysetList::isEmpty()
{
    return rowsBeside(nullptr, 1, true).isEmpty();
}

} // namespace db
