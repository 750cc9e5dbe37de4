// The keyset list: each read one short query with the key comparison added to the list's
// condition.
#include "platform/db/KeysetList.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include <QRegularExpression>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"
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
    QStringList keys;
    QString identity;
    bool descending = false;
    bool tiesDescending = false;  // rows equal in every key: by identity the other way
    Values bound;
    bool fieldsKnown = false;
    QStringList fields;
    QList<int> keyColumns;  // each key's place in `fields`
    // A query per text read before, closed between reads: opened again it knows its columns.
    // A list reads a few texts (a level of a seek each way, a find); more start the set again.
    std::unordered_map<QString, std::unique_ptr<Query>, detail::SqlTextHash> queries;
    static constexpr std::size_t kMaxQueries = 16;

    Query& queryFor(const QString& sql)
    {
        if (const auto it = queries.find(sql); it != queries.end())
            return *it->second;
        if (queries.size() >= kMaxQueries)
            queries.clear();
        auto query = std::make_unique<Query>(connection);
        query->setSql(sql);
        return *queries.emplace(sql, std::move(query)).first->second;
    }

    Impl(Connection& c) : connection(c) {}

    // The comparison of a seek that takes the row it starts at too.
    static QString from_(bool up) { return up ? QStringLiteral(" >= :") : QStringLiteral(" <= :"); }

    // Towards higher keys, and towards higher identities among rows of equal keys, when reading
    // on in the list's order (`after`) or back.
    bool keysUp(bool after) const { return after != descending; }
    bool identityUp(bool after) const { return after != tiesDescending; }

    // The keys from the `from`-th on, then the identity, in the order of reading on (`after`)
    // or back.
    QString order(bool after, qsizetype from = 0) const
    {
        const auto direction = [](bool up) { return up ? QStringLiteral(" ASC") : QStringLiteral(" DESC"); };
        QStringList items;
        for (qsizetype k = from; k < keys.size(); ++k)
            items.append(keys[k] + direction(keysUp(after)));
        items.append(identity + direction(identityUp(after)));
        return items.join(QLatin1String(", "));
    }

    // `field` as the list's SQL must name it: a key as the list names it; another field of the
    // list's own table (the one the identity belongs to) qualified as the identity is, since
    // a table joined to it may have a field of that name too.
    QString sqlName(const QString& field) const
    {
        for (const QString& key : keys)
            if (field.compare(key.section(QLatin1Char('.'), -1), Qt::CaseInsensitive) == 0)
                return key;
        if (field.contains(QLatin1Char('.')) || !identity.contains(QLatin1Char('.')))
            return field;
        const QString qualifier = identity.section(QLatin1Char('.'), 0, 0);
        // The qualifier is the table's name, or its alias in "FROM TABLE Q" / "JOIN TABLE AS Q".
        QString table = qualifier;
        const QRegularExpression named(QStringLiteral("\\b(\\w+)\\s+(?:AS\\s+)?") + QRegularExpression::escape(qualifier)
                                           + QStringLiteral("\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
        for (auto it = named.globalMatch(select); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (connection.hasTable(m.captured(1))) {
                table = m.captured(1);
                break;
            }
        }
        return connection.hasField(table, field) ? qualifier + QLatin1Char('.') + field : field;
    }

    // The place of `field` (a plain name, perhaps qualified) among the SELECT's fields; -1 when none.
    int fieldColumn(const QString& field) const
    {
        const QString plain = field.section(QLatin1Char('.'), -1);
        const int exact = int(fields.indexOf(plain));
        if (exact >= 0)
            return exact;
        for (int c = 0; c < fields.size(); ++c)
            if (fields[c].compare(plain, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }

    // Up to `count` rows of the list that also meet `extra`, in `orderBy`. The SQL's LIMIT is
    // `limit` when given (not below `count`): the reads of one list keep one text, prepared once,
    // however many rows an earlier level of a seek found.
    QList<QVariantList> read(const QString& extra, const Values& values, const QString& orderBy, int count, int limit = 0)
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
        sql += QStringLiteral("\nORDER BY ") + orderBy + QStringLiteral("\nLIMIT ") + QString::number(std::max(count, limit));
        Query& query = queryFor(sql);
        for (const auto& [name, value] : bound)
            query.bind(name, value);
        for (const auto& [name, value] : values)
            query.bind(name, value);
        // Closed however the read ends: no statement stays open between reads.
        struct Closer {
            Query& q;
            ~Closer() { q.close(); }
        } closer{query};
        query.open();
        if (!fieldsKnown) {
            fields = query.fieldNames();
            keyColumns.clear();
            for (const QString& key : std::as_const(keys)) {
                const int column = fieldColumn(key);
                if (column < 0)
                    throw Error(QStringLiteral("The list has no field %1.").arg(key), ErrorKind::Missing);
                keyColumns.append(column);
            }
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

    // The last level of a seek beside `row` where rows of equal keys go the other way from the
    // keys (a descending list keeping ties in the order they were entered): no index gives that
    // order, and an ORDER BY of both sorts a whole run of equal keys (hundreds of items of one
    // description) to hand out a few rows of it. Read instead in the order of the index alone:
    // the row's own run beyond it by its identity; then the rows of the keys beyond, in the keys'
    // order, each run put in identity order here; a run the read cut short is read again on
    // its own by its identity. `equal`: the conditions of the keys before the last one; `limit`
    // as read() takes it.
    QList<QVariantList> readRunsApart(const QStringList& equal, const Values& equalValues, const QVariantList& row, int count,
                                      int limit, bool after, bool including = false)
    {
        const auto direction = [](bool up) { return up ? QStringLiteral(" ASC") : QStringLiteral(" DESC"); };
        const auto beyondOf = [](bool up) { return up ? QStringLiteral(" > :") : QStringLiteral(" < :"); };
        const qsizetype last = keys.size() - 1;
        const QString& key = keys[last];
        const QString name = kKey + QString::number(last);
        const int keyColumn = keyColumns[last];
        const QString byIdentity = identity + direction(identityUp(after));
        // Up to `wanted` rows of the run of `value`, with identities beyond `from` when given.
        const auto runOf = [&](const QVariant& value, const QVariant* from, int wanted) {
            QStringList terms = equal;
            terms.append(key + QStringLiteral(" = :") + name);
            Values values = equalValues;
            values.append({name, value});
            if (from) {
                terms.append(identity + (including ? from_(identityUp(after)) : beyondOf(identityUp(after))) + kId);
                values.append({kId, *from});
            }
            return read(terms.join(QLatin1String(" AND ")), values, byIdentity, wanted, limit);
        };
        const QVariant own = row.value(fields.size());
        QList<QVariantList> rows = runOf(row.value(keyColumn), &own, count);
        QVariant beyond = row.value(keyColumn);
        while (rows.size() < count) {
            const int wanted = count - int(rows.size());
            QStringList terms = equal;
            terms.append(key + beyondOf(keysUp(after)) + name);
            Values values = equalValues;
            values.append({name, beyond});
            QList<QVariantList> more =
                read(terms.join(QLatin1String(" AND ")), values, key + direction(keysUp(after)), wanted, limit);
            if (more.isEmpty())
                break;
            // Every run but the last one read is whole; the last may go on past what was read.
            const bool cut = more.size() == wanted;
            const QVariant lastKey = more.last().value(keyColumn);
            qsizetype whole = more.size();
            if (cut)
                while (whole > 0 && more[whole - 1].value(keyColumn) == lastKey)
                    --whole;
            const bool up = identityUp(after);
            for (qsizetype start = 0; start < whole;) {
                qsizetype end = start + 1;
                while (end < whole && more[end].value(keyColumn) == more[start].value(keyColumn))
                    ++end;
                std::sort(more.begin() + start, more.begin() + end, [&](const QVariantList& a, const QVariantList& b) {
                    const qint64 x = a.value(fields.size()).toLongLong();
                    const qint64 y = b.value(fields.size()).toLongLong();
                    return up ? x < y : x > y;
                });
                start = end;
            }
            rows += more.mid(0, whole);
            if (!cut)
                break;  // every row beyond was read
            rows += runOf(lastKey, nullptr, count - int(rows.size()));
            beyond = lastKey;
        }
        return rows;
    }
};

KeysetList::KeysetList(Connection& connection, const QString& select, const QString& condition,
                       const QStringList& keyFields, const QString& identity, bool descending)
    : d(std::make_unique<Impl>(connection))
{
    if (keyFields.isEmpty())
        throw Error(QStringLiteral("A list is ordered by at least one field."), ErrorKind::BadParameter);
    for (const QString& key : keyFields + QStringList{identity})
        if (!plainName(key))
            throw Error(QStringLiteral("A list is ordered by a plain field name, not \"%1\".").arg(key), ErrorKind::BadParameter);
    d->select = select;
    d->condition = condition;
    d->keys = keyFields;
    d->identity = identity;
    d->descending = descending;
    d->tiesDescending = descending;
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
    return d->keys.first();
}

QStringList KeysetList::keyFields() const
{
    return d->keys;
}

bool KeysetList::descending() const
{
    return d->descending;
}

QStringList KeysetList::fieldNames()
{
    if (!d->fieldsKnown)
        d->read({}, {}, d->order(true), 1);
    return d->fields;
}

// Beside a row, one seek per key level: first the rows whose last key lies beyond the row's, or
// equals it with the identity beyond, then those whose key before it lies beyond with the keys
// before that equal, and so on to the first key. The last level bounds its key on both sides
// ("key >= :v AND (key > :v OR identity > :id)") so that it seeks as a plain range does and
// only steps over the rows of the very same keys, which spares a query of their own. A single
// row-value comparison "(key, identity) > (?, ?)" means the same, but both engines seek on the
// first key only and then walk every row of the condition (all of a company's customers) to the
// end of the list.
QList<QVariantList> KeysetList::rowsBeside(const QVariantList* row, int count, bool after)
{
    if (!row)
        return d->read({}, {}, d->order(after), count);
    return seek(*row, count, after, false);
}

QList<QVariantList> KeysetList::rowsFrom(const QVariantList& keys, qint64 id, int count)
{
    fieldNames();
    if (keys.size() != d->keys.size())
        throw Error(QStringLiteral("A list is read from a row by all of its %1 keys.").arg(d->keys.size()),
                    ErrorKind::BadParameter);
    // A row holding the keys and the identity alone is all the seek reads of it.
    QVariantList row(d->fields.size() + 1);
    for (qsizetype k = 0; k < keys.size(); ++k)
        row[d->keyColumns[k]] = keys[k];
    row[d->fields.size()] = id;
    return seek(row, count, true, true);
}

QList<QVariantList> KeysetList::seek(const QVariantList& at, int count, bool after, bool including)
{
    const QVariantList* row = &at;
    fieldNames();
    const qsizetype n = d->keys.size();
    const auto beyondOf = [](bool up) { return up ? QStringLiteral(" > :") : QStringLiteral(" < :"); };
    QList<QVariantList> rows;
    for (qsizetype level = n - 1; level >= 0 && rows.size() < count; --level) {
        QStringList terms;
        Values values;
        for (qsizetype k = 0; k < level; ++k) {
            const QString name = kKey + QString::number(k);
            terms.append(d->keys[k] + QStringLiteral(" = :") + name);
            values.append({name, row->value(d->keyColumns[k])});
        }
        if (level == n - 1 && d->keysUp(after) != d->identityUp(after)) {
            rows += d->readRunsApart(terms, values, *row, count - int(rows.size()), count, after, including);
            continue;
        }
        const QString name = kKey + QString::number(level);
        const QString& key = d->keys[level];
        const QString beyond = key + beyondOf(d->keysUp(after)) + name;
        if (level == n - 1) {
            terms.append(key + (d->keysUp(after) ? QStringLiteral(" >= :") : QStringLiteral(" <= :")) + name);
            terms.append(QLatin1Char('(') + beyond + QStringLiteral(" OR ") + d->identity
                         + (including ? Impl::from_(d->identityUp(after)) : beyondOf(d->identityUp(after))) + kId
                         + QLatin1Char(')'));
            values.append({kId, row->value(d->fields.size())});
        } else {
            terms.append(beyond);
        }
        values.append({name, row->value(d->keyColumns[level])});
        rows += d->read(terms.join(QLatin1String(" AND ")), values, d->order(after, level), count - int(rows.size()), count);
    }
    return rows;
}

QVariantList KeysetList::findRow(const QString& field, const QVariant& value)
{
    if (!plainName(field))
        throw Error(QStringLiteral("A list row is found by a plain field name, not \"%1\".").arg(field), ErrorKind::BadParameter);
    const QList<QVariantList> rows = d->read(d->sqlName(field) + QStringLiteral(" = :") + kValue, {{kValue, value}},
                                             d->order(true), 1);
    return rows.value(0);
}

QVariantList KeysetList::findRecordId(qint64 id)
{
    return d->read(d->identity + QStringLiteral(" = :") + kValue, {{kValue, id}}, d->order(true), 1).value(0);
}

void KeysetList::keepEntryOrderOfTies()
{
    d->tiesDescending = false;
}

bool KeysetList::isEmpty()
{
    return rowsBeside(nullptr, 1, true).isEmpty();
}

} // namespace db
