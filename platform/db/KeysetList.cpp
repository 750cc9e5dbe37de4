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
#include "platform/db/Schema.h"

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
    // Rows of equal keys run the other way from the keys: the last level is read apart.
    bool runsApart(bool after) const { return keysUp(after) != identityUp(after); }
    static QString keyName(qsizetype k) { return kKey + QString::number(k); }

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
        return run(sql, values, count);
    }

    // Up to `count` rows of the list's SELECT `sql`, its parameters the list's and `values`.
    QList<QVariantList> run(const QString& sql, const Values& values, int count)
    {
        QList<QVariantList> rows;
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

    // Where the SELECT's own FROM starts (outside parentheses and quotes); -1 when not found.
    qsizetype fromAt() const
    {
        if (fromKnown < -1)
            fromKnown = findFrom();
        return fromKnown;
    }
    mutable qsizetype fromKnown = -2;

    qsizetype findFrom() const
    {
        static const QRegularExpression word(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
        int depth = 0;
        QChar quote;
        for (qsizetype i = 0; i < select.size(); ++i) {
            const QChar c = select[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                --depth;
            } else if (depth == 0 && (c == QLatin1Char('F') || c == QLatin1Char('f'))
                       && word.match(select, i, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption)
                              .hasMatch()) {
                return i;
            }
        }
        return -1;
    }

    // One level of a seek: the rows beyond the row that also meet `extra`, in `orderBy`.
    struct Tier {
        QString extra;
        QString orderBy;
        Values values;  // the values `extra` names, for a read of this level alone
    };
    void tiersOf(const QVariantList& at, bool after, bool including, qsizetype top, QList<Tier>& tiers, Values& values) const;

    // The levels of a seek read by one statement, `count` rows in all, in the list's order
    // (`after`: reading on, or back). Each level keeps its own ordered and limited read, as
    // read() would make it, so that each seeks on its index; the rows the levels found are then
    // read by their identity and put in the list's order: at most `count` rows of each level
    // are sorted. Rows the levels find are of the list (the condition is theirs) and no two
    // levels find one row.
    QList<QVariantList> readTiers(const QList<Tier>& tiers, const Values& values, int count, bool after)
    {
        if (tiers.size() == 1)
            return read(tiers.first().extra, values, tiers.first().orderBy, count);
        if (count <= 0)
            return {};
        // On a folder's own file a read costs no round trip: a read per level, which stops at
        // the level that fills the window, costs less there than the levels joined and sorted.
        const qsizetype from =
            connection.engine().kind() == detail::Engine::Kind::Sqlite ? qsizetype(-1) : fromAt();
        if (from < 0) {
            // A SELECT this cannot take apart, or a folder's own file: a read per level.
            QList<QVariantList> rows;
            for (const Tier& tier : tiers) {
                if (rows.size() >= count)
                    break;
                rows += read(tier.extra, tier.values, tier.orderBy, count - int(rows.size()), count);
            }
            return rows;
        }
        QStringList levels;
        appendLevels(levels, tiers, count, from);
        return run(byIdentities(levels, from) + QStringLiteral("\nORDER BY ") + order(after)
                       + QStringLiteral("\nLIMIT ") + QString::number(count),
                   values, count);
    }

    // The read of each level of `tiers`, `count` rows at most, as a list of identities.
    void appendLevels(QStringList& levels, const QList<Tier>& tiers, int count, qsizetype from) const
    {
        const QString source = levelSource(from);
        for (const Tier& tier : tiers) {
            QStringList terms;
            if (!condition.trimmed().isEmpty())
                terms.append(QLatin1Char('(') + condition + QLatin1Char(')'));
            terms.append(tier.extra);
            levels.append(QStringLiteral("SELECT keysetRow FROM (SELECT ") + identity + QStringLiteral(" AS keysetRow ") + source
                          + QStringLiteral("\nWHERE ") + terms.join(QLatin1String(" AND ")) + QStringLiteral("\nORDER BY ")
                          + tier.orderBy + QStringLiteral("\nLIMIT ") + QString::number(count)
                          + QStringLiteral(") keysetLevel") + QString::number(levels.size()));
        }
    }

    // What the levels of a seek read their identities from: the list's FROM, or its own table
    // alone when the tables joined to it are all LEFT JOINs (which keep every row of it) and
    // neither the condition nor the keys name them; a level then seeks on its index without
    // looking up the joined rows of the rows it steps over.
    QString levelSource(qsizetype from) const
    {
        if (!levelSourceKnown) {
            levelSourceText = readLevelSource(from);
            levelSourceKnown = true;
        }
        return levelSourceText;
    }
    mutable bool levelSourceKnown = false;
    mutable QString levelSourceText;

    QString readLevelSource(qsizetype from) const
    {
        const QString source = select.mid(from);
        static const QRegularExpression first(
            QStringLiteral("^FROM\\s+(\\w+)(?:\\s+(?:AS\\s+)?(?!(?:LEFT|RIGHT|INNER|FULL|CROSS|NATURAL|JOIN|ON|WHERE)\\b)(\\w+))?\\s+"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = first.match(source);
        if (!m.hasMatch() || !connection.hasTable(m.captured(1)))
            return source;
        const QString table = m.captured(1);
        const QString alias = m.captured(2).isEmpty() ? table : m.captured(2);
        // The rest at its own level: quoted text and parenthesised parts blanked.
        QString rest = source.mid(m.capturedEnd());
        QString outer;
        int depth = 0;
        QChar quote;
        for (const QChar c : std::as_const(rest)) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                outer.append(QLatin1Char(' '));
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            else if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            outer.append(depth > 0 || c == QLatin1Char(')') ? QLatin1Char(' ') : c);
        }
        static const QRegularExpression join(QStringLiteral("\\bJOIN\\b"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression leftJoin(QStringLiteral("\\bLEFT\\s+(?:OUTER\\s+)?JOIN\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression joinWord(QStringLiteral("^\\s*LEFT\\b"), QRegularExpression::CaseInsensitiveOption);
        if (outer.contains(QLatin1Char(',')) || outer.count(join) != outer.count(leftJoin) || !joinWord.match(outer).hasMatch())
            return source;
        // Every name the levels add beside the identity: of the table itself.
        static const QRegularExpression name(QStringLiteral("(?<![:\\w.])(?:(\\w+)\\.)?([A-Za-z_]\\w*)\\b(?!\\s*[.(])"));
        static const QRegularExpression word(
            QStringLiteral("^(AND|OR|NOT|IN|IS|NULL|LIKE|BETWEEN|ESCAPE|TRUE|FALSE|CASE|WHEN|THEN|ELSE|END|COLLATE)$"),
            QRegularExpression::CaseInsensitiveOption);
        QString named = keys.join(QLatin1Char(' ')) + QLatin1Char(' ') + identity + QLatin1Char(' ') + condition;
        static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
        named.replace(quoted, QStringLiteral("''"));
        for (auto it = name.globalMatch(named); it.hasNext();) {
            const QRegularExpressionMatch n = it.next();
            if (!n.captured(1).isEmpty()) {
                if (n.captured(1).compare(alias, Qt::CaseInsensitive) != 0)
                    return source;
            } else if (!word.match(n.captured(2)).hasMatch() && !connection.hasField(table, n.captured(2))) {
                return source;
            }
        }
        return QStringLiteral("FROM ") + table + (alias == table ? QString() : QLatin1Char(' ') + alias);
    }

    // The list's SELECT of the rows whose identities `levels` read (FROM at `from`), with the
    // identity first, as the row's identity (a SELECT of named fields need not hold it).
    QString byIdentities(const QStringList& levels, qsizetype from) const
    {
        static const QRegularExpression selectWord(QStringLiteral("\\bSELECT\\s"), QRegularExpression::CaseInsensitiveOption);
        const qsizetype word = select.indexOf(selectWord);
        return select.left(word + 7) + identity + QStringLiteral(" AS ") + RecordIdField + QStringLiteral(", ")
             + select.mid(word + 7, from - word - 7)
             + select.mid(from) + QStringLiteral("\nWHERE ") + identity + QStringLiteral(" IN (")
             + levels.join(QStringLiteral("\nUNION ALL\n")) + QLatin1Char(')');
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
// end of the list. The levels are read by one statement, so that a seek costs one round trip
// to a server however many keys the list has (readTiers()).
QList<QVariantList> KeysetList::rowsBeside(const QVariantList* row, int count, bool after)
{
    if (!row)
        return d->read({}, {}, d->order(after), count);
    return seek(*row, count, after, false);
}

QList<QVariantList> KeysetList::rowsFrom(const QVariantList& keys, qint64 id, int count)
{
    return seek(keyRow(keys, id), count, true, true);
}

// A row holding the keys and the identity alone: all a seek reads of a row.
QVariantList KeysetList::keyRow(const QVariantList& keys, qint64 id)
{
    fieldNames();
    if (keys.size() != d->keys.size())
        throw Error(QStringLiteral("A list is read from a row by all of its %1 keys.").arg(d->keys.size()),
                    ErrorKind::BadParameter);
    QVariantList row(d->fields.size() + 1);
    for (qsizetype k = 0; k < keys.size(); ++k)
        row[d->keyColumns[k]] = keys[k];
    row[d->fields.size()] = id;
    return row;
}

// The levels of a seek beside `at` that one statement reads, from the level `top` on, and the
// values they name (the keys up to `top`, and the identity when the last level is among them).
void KeysetList::Impl::tiersOf(const QVariantList& at, bool after, bool including, qsizetype top, QList<Tier>& tiers,
                               Values& values) const
{
    const auto beyondOf = [](bool up) { return up ? QStringLiteral(" > :") : QStringLiteral(" < :"); };
    const qsizetype n = keys.size();
    values.clear();
    for (qsizetype k = 0; k <= top; ++k)
        values.append({keyName(k), at.value(keyColumns[k])});
    for (qsizetype level = top; level >= 0; --level) {
        QStringList terms;
        for (qsizetype k = 0; k < level; ++k)
            terms.append(keys[k] + QStringLiteral(" = :") + keyName(k));
        const QString& key = keys[level];
        const QString beyond = key + beyondOf(keysUp(after)) + keyName(level);
        Values own = values.mid(0, level + 1);
        if (level == n - 1) {
            terms.append(key + (keysUp(after) ? QStringLiteral(" >= :") : QStringLiteral(" <= :")) + keyName(level));
            terms.append(QLatin1Char('(') + beyond + QStringLiteral(" OR ") + identity
                         + (including ? from_(identityUp(after)) : beyondOf(identityUp(after))) + kId + QLatin1Char(')'));
            values.append({kId, at.value(fields.size())});
            own.append(values.last());
        } else {
            terms.append(beyond);
        }
        tiers.append({terms.join(QLatin1String(" AND ")), order(after, level), std::move(own)});
    }
}

QList<QVariantList> KeysetList::seek(const QVariantList& at, int count, bool after, bool including)
{
    fieldNames();
    const qsizetype n = d->keys.size();
    QList<QVariantList> rows;
    qsizetype top = n - 1;  // the level the levels read by one statement start at
    if (d->runsApart(after)) {
        // Runs of equal keys read apart: reads of their own, then the levels before the last.
        QStringList terms;
        Values equal;
        for (qsizetype k = 0; k < n - 1; ++k) {
            terms.append(d->keys[k] + QStringLiteral(" = :") + Impl::keyName(k));
            equal.append({Impl::keyName(k), at.value(d->keyColumns[k])});
        }
        rows += d->readRunsApart(terms, equal, at, count, count, after, including);
        --top;
    }
    if (top < 0 || rows.size() >= count)
        return rows;
    QList<Impl::Tier> tiers;
    Values values;
    d->tiersOf(at, after, including, top, tiers, values);
    rows += d->readTiers(tiers, values, count - int(rows.size()), after);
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
