// The table cursor: keyset navigation over the active tag's index (each move fetches the
// neighbouring row with a WHERE on (key, rowid)), ranges, filters and the master link as
// WHERE conditions with bound values, record editing through the write path, and the table's
// lock in the data folder's lock file.
#include "platform/db/Table.h"

#include <array>
#include <unordered_map>

#include <QRegularExpression>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace db {

using namespace detail;

namespace {

// These index sqlText and kindStatement, one slot per statement whose text depends only on the
// order and the conditions. KindCount is no statement but the size of both arrays, so it has to
// stay last.
enum Kind { First, Last, Current, Count, RecNo, Exists, KindCount };

// Above every character a key can hold: a text key "starts with" v when v <= key < v + this.
const QString kAfterAll = QString(QChar::highSurrogate(0x10FFFF)) + QChar::lowSurrogate(0x10FFFF);

// One item stays bare and several become a row value: K1 alone gives "K1", K1 and K2 give "(K1,
// K2)". An empty list would give "()", which is no SQL, so callers leave the whole term out when
// there are no items.
QString rowValue(const QStringList& items)
{
    return items.size() == 1 ? items.first() : QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
}

// Shaped like rowValue() of as many items, so that both sides of a comparison match: 1 gives "?",
// 3 gives "(?, ?, ?)".
QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks.append(QStringLiteral("?"));
    return rowValue(marks);
}

// Only these fields take a "starts with" search or a comparison without case; the others are
// compared by equality even when the caller asks for a partial match.
bool isTextual(const Field& field)
{
    return field.type == FieldType::Text || field.type == FieldType::Memo;
}

} // namespace

struct Table::Impl {
    // Needed where the cursor itself is meant: leaveEdit() posts through the public post(), and a
    // master's list of details holds Table pointers.
    Table* self;
    Connection& connection;
    QString requestedName;
    // Its column order is also the order of row and buffer, so a position from columnOf() serves
    // for all three. Opening the table takes it anew from the connection.
    std::shared_ptr<const TableInfo> info;
    // Held from opening to close(); letting it go is what frees the table for an exclusive opening
    // elsewhere.
    std::unique_ptr<TableLock> lock;
    bool active = false;
    bool exclusive = false;

    // Order
    QString tag;
    QStringList keys;       // SQL expressions of the tag's keys
    // Runs parallel to keys, entry by entry. It decides how keyValue() converts a value and which
    // keys append() can fill in from the master.
    QList<int> keyColumns;  // the column of a plain-field key, -1 for an expression

    // Conditions
    bool hasRange = false;
    QVariantList rangeStart;
    QVariantList rangeEnd;
    QString filter;
    QVariantList filterValues;
    // Not owned. The link is kept at both ends, here and in the master's details, and whichever
    // cursor is destroyed first clears the other's end.
    Table* master = nullptr;
    QStringList masterFields;
    QVariantList masterValues;
    bool masterHasRow = false;
    QList<Table*> details;

    // Built from the above; rebuilt when they change.
    QString whereSql;  // "" or conditions joined with AND
    // In the order of the question marks in whereSql: range, then filter, then master link. A term
    // added to one without the other shifts every value bound after it.
    QVariantList whereValues;
    std::array<QString, KindCount> sqlText;
    // The prepared statements of the above and of key searches (by key count and partial),
    // looked up once per change of order or conditions rather than by their text on each move.
    std::array<Statement*, KindCount> kindStatement{};
    // The pointers here and in the two neighbouring caches belong to the statements map. They stay
    // good as that map grows, because it holds each statement through its own unique_ptr.
    QHash<int, Statement*> findStatement;
    QHash<int, Statement*> beyondStatement;  // by level, direction and whether limited to one row
    QString selectList;

    // The current row
    bool hasRow = false;
    // Says that a move found the end, not that there is no row: after last(), or a next() that
    // found nothing, eof is true while the last row is still current. Without a row both flags are
    // true.
    bool eof = true;
    bool bof = true;
    qint64 rowid = 0;
    // Kept with the row so that the next move can seek from this position even if the row itself
    // has since been changed or deleted.
    QVariantList keyValues;  // the current row's key values, as stored
    QVariantList row;
    State state = State::Inactive;
    // One stored-form value per column while editing or inserting. The row stays untouched beside
    // it, which lets cancel() drop the changes and post() tell which columns differ.
    QVariantList buffer;

    // Lent by the connection, which keeps them for the next cursor of this table: a posting that
    // opens a cursor on each of its tables prepares their statements once, not once a posting.
    // The cursor is known to the connection meanwhile, so that a connection closed first takes
    // them back (they never hold a read: each is reset after use).
    std::unordered_map<QString, std::unique_ptr<Statement>, SqlTextHash> statements;
    bool known = false;

    Impl(Table* t, Connection& c, const QString& name) : self(t), connection(c), requestedName(name) {}
    ~Impl()
    {
        // Not known means that no statement is on loan, either because none was ever borrowed or
        // because the connection closed and took them, so the connection must not be touched here.
        if (!known)
            return;
        connection.removeReader(this);
        for (auto& [sql, s] : statements)
            connection.returnStatement(sql, std::move(s));
    }

    // The connection closes before this cursor: its statements go with the connection.
    void abandon()
    {
        // The caches point into the statements map, so they are emptied together with it; a
        // pointer left behind would lead to a destroyed statement. With known false the destructor
        // then leaves the closed connection alone.
        kindStatement.fill(nullptr);
        findStatement.clear();
        beyondStatement.clear();
        statements.clear();
        known = false;
    }

    Engine& engine() const { return connection.engine(); }
    QString rowidName() const { return engine().quoted(RecordIdField); }
    QString name() const { return info ? info->name : Schema::normalName(requestedName); }

    const TableInfo& table()
    {
        // Loaded on first need, so an order, a filter or a master can be set and the fields listed
        // before the table is opened.
        if (!info)
            info = connection.tableInfo(requestedName);
        return *info;
    }

    void requireActive() const
    {
        if (!active)
            throw Error(QStringLiteral("The table %1 is not open.").arg(name()));
    }

    Statement* statement(const QString& sql)
    {
        // Looks the statement up by its full text and borrows it only the first time. The cursor
        // registers with the connection at its first loan; its answer to a coming write is a plain
        // true, since its statements hold no read between uses.
        auto& s = statements[sql];
        if (!s) {
            try {
                s = connection.borrowStatement(sql);
                if (!known) {
                    connection.addReader(this, [] { return true; }, [this] { abandon(); });
                    known = true;
                }
            } catch (const Error& e) {
                // The lookup above has already made an empty entry. Left in place, it would be
                // handed back to the connection as a null statement when the cursor ends.
                statements.erase(sql);
                throw Error(QStringLiteral("Reading the table %1 failed: %2").arg(name(), e.message()), e.kind());
            }
        }
        return s.get();
    }

    // A key value as the key's column stores it, so that comparisons use the index.
    QVariant keyValue(int k, const QVariant& value) const
    {
        const int column = keyColumns.value(k, -1);
        if (column >= 0)
            return storedValue(info->columns[column].field, value);
        // A key that is an expression has no field to convert by, so the value's own type decides:
        // text is stored as a text field would store it, blank text becomes an empty but not null
        // string, and other types pass unchanged.
        if (value.typeId() == QMetaType::QString)
            return value.toString().trimmed().isEmpty() ? QString(QLatin1String("")) : storedValue(Field{{}, FieldType::Text, 0, 0}, value);
        return value;
    }

    int columnOf(const QString& field) const
    {
        const int i = info->indexOf(field);
        if (i < 0)
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(name(), field), ErrorKind::Missing);
        return i;
    }

    // A blank name means the order of the row identity alone. The tag is looked up before anything
    // is changed, so an unknown one throws with the former order still in force.
    void setOrder(const QString& tagName)
    {
        if (tagName.trimmed().isEmpty()) {
            tag.clear();
            keys.clear();
            keyColumns.clear();
        } else {
            const QStringList found = engine().indexKeys(table().name, detail::indexName(table().name, tagName.trimmed()));
            if (found.isEmpty())
                throw Error(QStringLiteral("The table %1 has no index tag %2.").arg(name(), tagName), ErrorKind::Missing);
            tag = tagName.trimmed().toUpper();
            keys = found;
            keyColumns.clear();
            // Tells a plain column from an expression: CODE and "CODE" in double quotes both give
            // the column CODE, while upper(CODE) does not match and is marked -1.
            static const QRegularExpression plain(QStringLiteral("^\"?(\\w+)\"?$"));
            for (const QString& key : keys) {
                const QRegularExpressionMatch m = plain.match(key);
                keyColumns.append(m.hasMatch() ? info->indexOf(m.captured(1)) : -1);
            }
        }
        // Fixes the layout that takeRow() and rowsBeside() read by position: identity at 0, keys
        // from 1, columns after them. With two keys, column c stands at 3 + c.
        QStringList select{rowidName()};
        select += keys;
        for (const ColumnInfo& column : table().columns)
            select.append(engine().quoted(column.name));
        selectList = select.join(QLatin1String(", "));
        // The conditions are written in terms of the keys and the cached statements contain the
        // old order, so neither may outlive a change of tag.
        rebuildConditions();
    }

    // Turns range, filter and master link into whereSql and whereValues, then drops every cached
    // text and statement pointer. Whoever changes one of these, or the keys, has to call it before
    // the next read.
    void rebuildConditions()
    {
        QStringList terms;
        whereValues.clear();
        if (hasRange && !keys.isEmpty()) {
            // Either end may name fewer keys than the other, and values beyond the tag's keys are
            // ignored. With three keys, start (1) and end (1, 50), m is 2 and the terms are "K1 >=
            // ?" and "(K1, K2) <= (?, ?)".
            const qsizetype m = qMin(keys.size(), qMax(rangeStart.size(), rangeEnd.size()));
            const QStringList used = keys.mid(0, m);
            QVariantList low;
            QVariantList high;
            for (qsizetype k = 0; k < qMin(m, rangeStart.size()); ++k)
                low.append(keyValue(k, rangeStart[k]));
            for (qsizetype k = 0; k < qMin(m, rangeEnd.size()); ++k)
                high.append(keyValue(k, rangeEnd[k]));
            if (!low.isEmpty() && low == high) {
                // One key (a customer's documents): an equality, so that an index that goes on
                // with the next field seeks a row of the range by it.
                terms.append(rowValue(used.mid(0, low.size())) + QStringLiteral(" = ") + placeholders(low.size()));
                whereValues += low;
            } else {
                if (!low.isEmpty()) {
                    terms.append(rowValue(used.mid(0, low.size())) + QStringLiteral(" >= ") + placeholders(low.size()));
                    whereValues += low;
                }
                if (!high.isEmpty()) {
                    terms.append(rowValue(used.mid(0, high.size())) + QStringLiteral(" <= ") + placeholders(high.size()));
                    whereValues += high;
                }
            }
        }
        if (!filter.trimmed().isEmpty()) {
            // The brackets keep an OR inside the filter from reaching past it: without them "A = ?
            // OR B = ?" joined to a range by AND would let in rows outside the range.
            terms.append(QLatin1Char('(') + filter + QLatin1Char(')'));
            for (const QVariant& v : std::as_const(filterValues))
                whereValues.append(v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed().isEmpty() ? QString(QLatin1String("")) : storedValue(Field{{}, FieldType::Text, 0, 0}, v)) : v);
        }
        if (master) {
            const qsizetype n = qMin(keys.size(), masterValues.size());
            // A master without a row, or no key to link by, has to show an empty detail. Leaving
            // the term out instead would show the rows of every master.
            if (!masterHasRow || n == 0) {
                terms.append(QStringLiteral("1 = 0"));
            } else {
                terms.append(rowValue(keys.mid(0, n)) + QStringLiteral(" = ") + placeholders(n));
                for (int k = 0; k < n; ++k)
                    whereValues.append(keyValue(k, masterValues[k]));
            }
        }
        whereSql = terms.join(QLatin1String(" AND "));
        for (QString& text : sqlText)
            text.clear();
        // Only the pointers go. The statements stay in the map under their text, so going back to
        // an earlier order or condition finds them prepared.
        kindStatement.fill(nullptr);
        findStatement.clear();
        beyondStatement.clear();
    }

    // The identity comes last so that rows with equal keys still have one fixed order, which
    // stepping from row to row depends on. Descending turns every item round, giving the exact
    // reverse of the same sequence.
    QString orderBy(bool descending) const
    {
        QStringList items;
        const QString direction = descending ? QStringLiteral(" DESC") : QString();
        for (const QString& key : keys)
            items.append(key + direction);
        items.append(rowidName() + direction);
        return QStringLiteral(" ORDER BY ") + items.join(QLatin1String(", "));
    }

    // WHERE with the conditions and `extra` (whose values are bound after the conditions').
    QString where(const QString& extra) const
    {
        // The conditions come before extra because bind() numbers their values first; swapping the
        // two would put the values at the wrong question marks.
        QStringList terms;
        if (!whereSql.isEmpty())
            terms.append(whereSql);
        if (!extra.isEmpty())
            terms.append(extra);
        return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QLatin1String(" AND "));
    }

    QString from() const { return QStringLiteral(" FROM ") + engine().quoted(info->name); }

    // The position of the current row against others: "k1 >= ? AND (k1, k2, rowid) > (?, ?, ?)".
    // The first term lets SQLite start the index scan at the key.
    QString beyond(const QString& op) const
    {
        // The first key appears twice in the text, once alone and once in the row value, so the
        // values bound must repeat it too; positionValues() does. For "<=" the lone term is "K1 <=
        // ?".
        QStringList items = keys;
        items.append(rowidName());
        QString text;
        if (!keys.isEmpty())
            text = keys.first() + QLatin1Char(' ') + op.left(1) + QStringLiteral("= ? AND ");
        return text + rowValue(items) + QLatin1Char(' ') + op + QLatin1Char(' ') + placeholders(items.size());
    }

    // How many leading keys the range or the master link holds to one value: no row lies
    // beyond a position in any of them.
    int pinnedKeys() const
    {
        // Counts equal leading values only. A range from (1, A) to (1, F) pins one key, and one
        // from (1) to (2) pins none. A master link pins as many keys as it has values, and the
        // larger count holds.
        int pinned = 0;
        if (hasRange) {
            const qsizetype n = qMin(keys.size(), qMin(rangeStart.size(), rangeEnd.size()));
            while (pinned < n && keyValue(pinned, rangeStart[pinned]) == keyValue(pinned, rangeEnd[pinned]))
                ++pinned;
        }
        if (master)
            pinned = qMax(pinned, int(qMin(keys.size(), masterValues.size())));
        return pinned;
    }

    // The rows beyond a position in index order, one index seek per key level: first the rows
    // of the same key values with a higher (lower) identity, then those whose last key is beyond
    // it with the keys before it equal, and so on to the first key that the range or master
    // link leaves free. A single row-value comparison "(k1, rowid) > (?, ?)" means the same, but
    // the engines seek on its first key only and then walk every row of that key value (all the
    // items of a company), so moving at either end of a long list cost as much as reading it;
    // and a step beyond a key the range holds to one value would walk the range to its end,
    // since an engine bounds its scan by one of "k1 > ?" and "k1 <= ?" only.
    // `take` receives each row's statement in turn and returns false to stop.
    template <class Take>
    void rowsBeyond(const QVariantList& keyVals, qint64 id, bool after, int count, bool oneRow, Take take)
    {
        // With keys K1, K2 and the position (1, B, 17), moving forward asks for K1 = 1, K2 = B,
        // identity > 17; then K1 = 1, K2 > B; then K1 > 1. Each level lies wholly beyond the one
        // before, so the rows come in index order. If K1 is pinned, the last step is left out.
        const int n = int(keys.size());
        const int pinned = pinnedKeys();
        int got = 0;
        for (int level = n; level >= pinned && got < count; --level) {
            // Packs the three things that change the SQL text into one number: level 2, forward,
            // several rows gives 2 * 4 + 2 + 0 = 10. Anything else that came to alter the text
            // would need a place here too.
            const int shape = level * 4 + (after ? 2 : 0) + (oneRow ? 1 : 0);
            Statement* s = beyondStatement.value(shape);
            if (!s) {
                QStringList terms;
                for (int k = 0; k < level; ++k)
                    terms.append(keys[k] + QStringLiteral(" = ?"));
                terms.append((level == n ? rowidName() : keys[level]) + (after ? QStringLiteral(" > ?") : QStringLiteral(" < ?")));
                s = statement(QStringLiteral("SELECT ") + selectList + from() + where(terms.join(QLatin1String(" AND ")))
                              + orderBy(!after) + (oneRow ? QStringLiteral(" LIMIT 1") : QStringLiteral(" LIMIT ?")));
                beyondStatement.insert(shape, s);
            }
            // Follows the question marks: the keys held equal, then the bound to pass (the
            // identity at the deepest level, otherwise the next key), then the limit, which is
            // only what earlier levels left to fetch.
            QVariantList values = keyVals.mid(0, level);
            values.append(level == n ? QVariant(id) : keyVals.value(level));
            if (!oneRow)
                values.append(qint64(count - got));
            bind(s, values, true);
            // The statement is reset at the end of each level, also when take stops early or a
            // step throws, so it holds no read open against later writes.
            ResetOnExit reset(*s);
            while (got < count && s->step(QStringLiteral("Reading the table %1 failed").arg(name()))) {
                ++got;
                if (!take(*s))
                    return;
            }
        }
    }

    // Makes the next (prior) row beyond a position the current row; false when there is none.
    bool fetchBeyond(const QVariantList& keyVals, qint64 id, bool after)
    {
        // keyVals may be the cursor's own keyValues, which takeRow() overwrites; returning false
        // right after it ends the search before they are read again. When nothing is found the
        // current row stays as it was.
        bool found = false;
        rowsBeyond(keyVals, id, after, 1, true, [&](Statement& s) {
            takeRow(s);
            found = true;
            return false;
        });
        return found;
    }

    QVariantList positionValues() const
    {
        // Matches beyond(): for keys (1, B) and identity 17 the list is 1, 1, B, 17. Without an
        // active tag it is the identity alone.
        QVariantList values;
        if (!keys.isEmpty())
            values.append(keyValues.value(0));
        values += keyValues;
        values.append(rowid);
        return values;
    }

    // Built on first use and kept until rebuildConditions() empties it; an empty text is the mark
    // for not built.
    const QString& sqlFor(Kind kind)
    {
        QString& text = sqlText[kind];
        if (!text.isEmpty())
            return text;
        const QString select = QStringLiteral("SELECT ") + selectList + from();
        switch (kind) {
        case First:
            text = select + where({}) + orderBy(false) + QStringLiteral(" LIMIT 1");
            break;
        case Last:
            text = select + where({}) + orderBy(true) + QStringLiteral(" LIMIT 1");
            break;
        case Current:
            text = select + where(rowidName() + QStringLiteral(" = ?"));
            break;
        case Count:
            text = QStringLiteral("SELECT COUNT(*)") + from() + where({});
            break;
        case RecNo:
            text = QStringLiteral("SELECT COUNT(*)") + from() + where(beyond(QStringLiteral("<=")));
            break;
        case Exists:
            text = QStringLiteral("SELECT 1") + from() + where({}) + QStringLiteral(" LIMIT 1");
            break;
        case KindCount:
            break;
        }
        return text;
    }

    Statement* bound(Kind kind, const QVariantList& extra)
    {
        if (!kindStatement[kind])
            kindStatement[kind] = statement(sqlFor(kind));
        return bind(kindStatement[kind], extra, true);
    }

    Statement* bound(const QString& sql, const QVariantList& extra, bool withConditions = true)
    {
        return bind(statement(sql), extra, withConditions);
    }

    // Positions count from 1, the conditions' values first and extra after them. withConditions
    // has to be false for a text without the conditions, such as a write by identity, or their
    // values would take up its question marks.
    Statement* bind(Statement* s, const QVariantList& extra, bool withConditions)
    {
        int index = 1;
        if (withConditions)
            for (const QVariant& v : std::as_const(whereValues))
                s->bind(index++, v);
        for (const QVariant& v : extra)
            s->bind(index++, v);
        return s;
    }

    // Steps a statement that selects `selectList`; on a row makes it the current row.
    bool fetch(Statement* s)
    {
        // No row leaves the current one and both end flags alone. The caller decides what that
        // means: first() and last() clear the row, a failed search stays where it was.
        ResetOnExit reset(*s);
        if (!s->step(QStringLiteral("Reading the table %1 failed").arg(name())))
            return false;
        takeRow(*s);
        return true;
    }

    // Makes the statement's row (selecting `selectList`) the current row.
    void takeRow(Statement& statement)
    {
        // Reads by the layout that setOrder() gave selectList. It sets neither eof nor bof, since
        // only the caller knows how the row was reached.
        Statement* s = &statement;
        rowid = s->int64(0);
        const int nKeys = int(keys.size());
        keyValues.resize(nKeys);
        for (int k = 0; k < nKeys; ++k)
            keyValues[k] = s->value(1 + k);
        const int nColumns = int(info->columns.size());
        row.resize(nColumns);
        for (int c = 0; c < nColumns; ++c)
            row[c] = s->value(1 + nKeys + c);
        hasRow = true;
    }

    qint64 count(Kind kind, const QVariantList& extra)
    {
        Statement* s = bound(kind, extra);
        ResetOnExit reset(*s);
        // A COUNT gives one row even over an empty table, so a missing row is treated as an error
        // and not as zero.
        if (!s->step(QStringLiteral("Counting the rows of %1 failed").arg(name())))
            throw Error(QStringLiteral("Counting the rows of %1 failed.").arg(name()));
        return s->int64(0);
    }

    void clearRow()
    {
        // The rowid keeps its old value, so hasRow has to be tested before it is used.
        hasRow = false;
        eof = bof = true;
        row.clear();
        keyValues.clear();
    }

    // Before moving: an edit in progress is posted, as a form's cursor does.
    void leaveEdit()
    {
        // post() throws if the write fails, and the move that called this is then not made: the
        // cursor stays on its row with the edit still open.
        if (state == State::Edit || state == State::Insert)
            self->post();
    }

    // Each detail goes to its own first row and from there calls this again, so a change of row
    // runs down a whole chain of linked tables. It is also called when no row was found, which
    // empties the details.
    void moved()
    {
        for (Table* detail : std::as_const(details))
            detail->d->followMaster();
    }

    void goFirst()
    {
        const bool found = fetch(bound(First, {}));
        if (!found)
            clearRow();
        bof = true;
        eof = !found;
        moved();
    }

    void followMaster()
    {
        // A closed master counts as one without a row. The link values come from its row and not
        // its edit buffer, so a key being changed there moves the details only once it is posted.
        masterHasRow = master && master->d->active && master->d->hasRow;
        masterValues.clear();
        if (masterHasRow)
            for (const QString& field : std::as_const(masterFields))
                masterValues.append(master->d->row[master->d->columnOf(field)]);
        rebuildConditions();
        if (active) {
            // An edit open in the detail is posted although the conditions have already changed.
            // That works because post() reads the row back by its identity, without the
            // conditions.
            leaveEdit();
            goFirst();
        }
    }

    void detachFromMaster()
    {
        if (master)
            master->d->details.removeAll(self);
        master = nullptr;
        masterFields.clear();
        masterValues.clear();
    }
};

Table::Table(Connection& connection, const QString& tableName) : d(std::make_unique<Impl>(this, connection, tableName)) {}

Table::~Table()
{
    // The links are bare pointers, so both ends are cut before the object goes: the master forgets
    // this cursor and each detail forgets its master. Otherwise the next move of either would
    // reach a destroyed table.
    d->detachFromMaster();
    for (Table* detail : std::as_const(d->details)) {
        detail->d->master = nullptr;
        detail->d->masterHasRow = false;
    }
}

QString Table::tableName() const
{
    return d->name();
}

void Table::open()
{
    // An open table is left as it is, also when it is open exclusively.
    if (d->active)
        return;
    d->info = d->connection.tableInfo(d->requestedName);  // columns added since are known
    const TableInfo& table = *d->info;
    d->lock = d->engine().tryLock(table.name, TableLock::Mode::Shared);
    if (!d->lock)
        throw Error(QStringLiteral("The table %1 is in exclusive use elsewhere.").arg(table.name), ErrorKind::Exclusive);
    d->exclusive = false;
    d->active = true;
    d->state = State::Browse;
    // Run again even if the tag was set before opening: the select list has to name the columns
    // just loaded, and the keys are looked up afresh.
    d->setOrder(d->tag);
    d->goFirst();
}

void Table::openExclusive()
{
    if (d->active) {
        if (d->exclusive)
            return;
        // The shared lock is given up before the exclusive one is asked for. If that is refused,
        // the table is left closed even though it was open before.
        close();
    }
    d->info = d->connection.tableInfo(d->requestedName);  // columns added since are known
    const TableInfo& table = *d->info;
    d->lock = d->engine().tryLock(table.name, TableLock::Mode::Exclusive);
    if (!d->lock)
        throw Error(QStringLiteral("The table %1 is in use elsewhere and cannot be opened exclusively.").arg(table.name), ErrorKind::Exclusive);
    d->exclusive = true;
    d->active = true;
    d->state = State::Browse;
    d->setOrder(d->tag);
    d->goFirst();
}

void Table::close()
{
    // Cleared before the details are told, because followMaster() looks at it to see that this
    // master has no row. An edit in progress is dropped, not posted; order, range and filter stay
    // for the next opening.
    d->active = false;
    d->exclusive = false;
    d->state = State::Inactive;
    d->buffer.clear();
    d->clearRow();
    d->lock.reset();
    // Cursors linked to this one show nothing while it is closed.
    for (Table* detail : std::as_const(d->details))
        detail->d->followMaster();
}

bool Table::active() const
{
    return d->active;
}

bool Table::exclusive() const
{
    return d->exclusive;
}

void Table::setIndexName(const QString& tag)
{
    if (d->active)
        d->leaveEdit();
    d->table();
    // The range's values belong to the old tag's keys and would be compared with the wrong ones
    // under the new tag.
    d->hasRange = false;
    d->rangeStart.clear();
    d->rangeEnd.clear();
    if (d->master) {
        d->setOrder(tag);
        d->followMaster();
        return;
    }
    // The keyValues held so far belong to the old keys. Fetching the same row again by its
    // identity reloads them, so that next() and prior() seek by the new tag; a row that the
    // conditions do not let through sends the cursor to the first.
    d->setOrder(tag);
    if (!d->active)
        return;
    // Stay on the same row, now in the new order.
    if (!d->hasRow || !d->fetch(d->bound(Current, {d->rowid})))
        d->goFirst();
    else
        d->eof = d->bof = false;
}

QString Table::indexName() const
{
    return d->tag;
}

void Table::first()
{
    d->requireActive();
    d->leaveEdit();
    d->goFirst();
}

// Leaves eof true while standing on the last row, as goFirst() leaves bof true on the first, so a
// backward loop tests bof() and steps with prior().
void Table::last()
{
    d->requireActive();
    d->leaveEdit();
    const bool found = d->fetch(d->bound(Last, {}));
    if (!found)
        d->clearRow();
    d->eof = true;
    d->bof = !found;
    d->moved();
}

void Table::next()
{
    d->requireActive();
    d->leaveEdit();
    // Without a row there is no position to step from; the cursor does not start again at the
    // first row by itself.
    if (!d->hasRow) {
        d->eof = true;
        return;
    }
    if (d->fetchBeyond(d->keyValues, d->rowid, true)) {
        d->eof = d->bof = false;
        d->moved();
    } else {
        // The last row stays current and only the flag changes, so the details are not told.
        d->eof = true;
    }
}

void Table::prior()
{
    d->requireActive();
    d->leaveEdit();
    if (!d->hasRow) {
        d->bof = true;
        return;
    }
    if (d->fetchBeyond(d->keyValues, d->rowid, false)) {
        d->eof = d->bof = false;
        d->moved();
    } else {
        d->bof = true;
    }
}

bool Table::eof() const
{
    // A closed table answers true at both ends, so a loop over it ends at once instead of
    // throwing.
    return !d->active || d->eof;
}

bool Table::bof() const
{
    return !d->active || d->bof;
}

bool Table::hasRow() const
{
    return d->active && d->hasRow;
}

bool Table::isEmpty()
{
    d->requireActive();
    // A row being inserted counts although it is not stored yet. Otherwise one matching row is
    // enough for the answer, which spares counting them.
    if (d->state == State::Insert)
        return false;
    Statement* s = d->bound(Exists, {});
    ResetOnExit reset(*s);
    return !s->step(QStringLiteral("Reading the table %1 failed").arg(d->name()));
}

int Table::recordCount()
{
    d->requireActive();
    // Counts the rows that range, filter and master let through, with a new query on each call, so
    // a loop is better ended by eof().
    return int(d->count(Count, {}));
}

int Table::recNo()
{
    d->requireActive();
    if (!d->hasRow)
        return 0;
    // Counts the rows up to and including the current one in index order: with four rows before it
    // the answer is 5. Zero means no row.
    return int(d->count(RecNo, d->positionValues()));
}

bool Table::findKey(const QVariantList& key, bool partial)
{
    d->requireActive();
    if (d->keys.isEmpty())
        throw Error(QStringLiteral("The table %1 has no active index tag to search.").arg(d->name()));
    d->leaveEdit();
    // Values beyond the tag's keys are ignored, and fewer values search by the leading keys alone.
    // An empty key finds nothing.
    const qsizetype n = qMin(key.size(), d->keys.size());
    if (n == 0)
        return false;
    QVariantList values;
    bool prefix = false;
    for (int k = 0; k < n; ++k) {
        const QVariant v = d->keyValue(k, key[k]);
        values.append(v);
        const int column = d->keyColumns[k];
        // An expression key has no field type, so the type of the value searched for tells whether
        // "starts with" can apply.
        const bool textual = column < 0 ? v.typeId() == QMetaType::QString : isTextual(d->info->columns[column].field);
        if (partial && k == n - 1 && textual) {
            // "starts with": v <= key < v followed by the highest character
            prefix = true;
            // The last key then takes two values. For the keys K1, K2 and a partial search of (1,
            // AB) the terms are K1 = 1, K2 >= AB and K2 < AB followed by the highest character,
            // which finds ABC but not AC.
            values.append(v.toString() + kAfterAll);
        }
    }
    // Separates equality from prefix for each number of keys: two keys with a prefix give 5,
    // without one 4. The number of values bound follows from the same two facts, so a cached
    // statement fits them.
    const int shape = int(n) * 2 + (prefix ? 1 : 0);
    Statement* s = d->findStatement.value(shape);
    if (!s) {
        QStringList terms;
        for (int k = 0; k < n; ++k) {
            if (prefix && k == n - 1)
                terms.append(d->keys[k] + QStringLiteral(" >= ? AND ") + d->keys[k] + QStringLiteral(" < ?"));
            else
                terms.append(d->keys[k] + QStringLiteral(" = ?"));
        }
        s = d->statement(QStringLiteral("SELECT ") + d->selectList + d->from() + d->where(terms.join(QLatin1String(" AND ")))
                         + d->orderBy(false) + QStringLiteral(" LIMIT 1"));
        d->findStatement.insert(shape, s);
    }
    if (!d->fetch(d->bind(s, values, true)))
        return false;
    d->eof = d->bof = false;
    d->moved();
    return true;
}

void Table::findNearest(const QVariantList& key)
{
    d->requireActive();
    if (d->keys.isEmpty())
        throw Error(QStringLiteral("The table %1 has no active index tag to search.").arg(d->name()));
    d->leaveEdit();
    const qsizetype n = qMin(key.size(), d->keys.size());
    QVariantList values;
    for (int k = 0; k < n; ++k)
        values.append(d->keyValue(k, key[k]));
    // Takes the first row at or after the key, compared as a whole: for (1, M) that may be (1, N)
    // or, with company 1 exhausted, (2, A). No values means the first row. If nothing is that
    // high, the current row stays and eof is set.
    const QString sql = QStringLiteral("SELECT ") + d->selectList + d->from()
                      + d->where(n == 0 ? QString() : rowValue(d->keys.mid(0, n)) + QStringLiteral(" >= ") + placeholders(n))
                      + d->orderBy(false) + QStringLiteral(" LIMIT 1");
    if (d->fetch(d->bound(sql, values))) {
        d->eof = d->bof = false;
        d->moved();
    } else {
        d->eof = true;
    }
}

void Table::setRange(const QVariantList& start, const QVariantList& end)
{
    d->requireActive();
    if (d->keys.isEmpty())
        throw Error(QStringLiteral("The table %1 has no active index tag for a range.").arg(d->name()));
    d->leaveEdit();
    // Both ends are included, and an end that names fewer keys takes in every row under them:
    // start (1) and end (1) on a two-key tag give all the rows whose first key is 1.
    d->hasRange = true;
    d->rangeStart = start;
    d->rangeEnd = end;
    d->rebuildConditions();
    d->goFirst();
}

void Table::cancelRange()
{
    d->hasRange = false;
    d->rangeStart.clear();
    d->rangeEnd.clear();
    d->rebuildConditions();
    if (d->active) {
        d->leaveEdit();
        d->goFirst();
    }
}

void Table::setFilter(const QString& condition, const QVariantList& values)
{
    // Checked before anything changes, so a wrong call leaves the former filter in force. Every
    // question mark in the text is counted, so text to compare with belongs in values.
    if (condition.count(QLatin1Char('?')) != values.size())
        throw Error(QStringLiteral("The filter of %1 takes %2 values, %3 were given.")
                        .arg(d->name()).arg(condition.count(QLatin1Char('?'))).arg(values.size()),
                    ErrorKind::BadParameter);
    d->table();
    d->filter = condition;
    d->filterValues = values;
    d->rebuildConditions();
    if (d->active) {
        d->leaveEdit();
        d->goFirst();
    }
}

void Table::clearFilter()
{
    // A blank condition adds no term, so this goes through the same rebuilding and return to the
    // first row as setting a filter.
    setFilter(QString());
}

// Searches from the start of the active order within the conditions, not from the current row. If
// nothing matches, the cursor stays where it was.
bool Table::locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive, bool partial)
{
    d->requireActive();
    if (fields.size() != values.size())
        throw Error(QStringLiteral("Locate on %1 needs one value per field.").arg(d->name()));
    d->leaveEdit();
    QStringList terms;
    QVariantList bound;
    for (int i = 0; i < fields.size(); ++i) {
        const ColumnInfo& column = d->info->columns[d->columnOf(fields[i])];
        const QString name = d->engine().quoted(column.name);
        if (!isTextual(column.field)) {
            terms.append(name + QStringLiteral(" = ?"));
            bound.append(storedValue(column.field, values[i]));
            continue;
        }
        const QString text = storedValue(Field{{}, FieldType::Text, 0, 0}, values[i]).toString();
        const QString target = caseInsensitive ? QStringLiteral("upper(%1)") : QStringLiteral("%1");
        if (partial) {
            // For NAME, "Sm", partial and without case, this reads upper(substr(NAME, 1, ?)) =
            // upper(?). The length 2 is bound before the text, in the order of the question marks.
            terms.append(target.arg(QStringLiteral("substr(%1, 1, ?)").arg(name)) + QStringLiteral(" = ") + target.arg(QStringLiteral("?")));
            bound.append(qint64(text.size()));
        } else {
            terms.append(target.arg(name) + QStringLiteral(" = ") + target.arg(QStringLiteral("?")));
        }
        bound.append(text);
    }
    const QString sql = QStringLiteral("SELECT ") + d->selectList + d->from() + d->where(terms.join(QLatin1String(" AND ")))
                      + d->orderBy(false) + QStringLiteral(" LIMIT 1");
    if (!d->fetch(d->bound(sql, bound)))
        return false;
    d->eof = d->bof = false;
    d->moved();
    return true;
}

void Table::setMaster(Table* master, const QStringList& masterFields)
{
    d->detachFromMaster();
    if (!master)
        return;
    d->table();
    // masterFields are matched with the active tag's keys by position, the first with the first
    // key. Without an active tag the detail shows no rows until one is set.
    d->master = master;
    d->masterFields = masterFields;
    master->d->details.append(this);
    d->followMaster();
}

void Table::clearMaster()
{
    d->detachFromMaster();
    // Detaching drops only the link; whereSql still holds the master's term until it is rebuilt
    // here.
    d->rebuildConditions();
    if (d->active) {
        d->leaveEdit();
        d->goFirst();
    }
}

void Table::refresh()
{
    d->requireActive();
    // Set first so that the moves below find no edit to post: refreshing throws unsaved changes
    // away.
    d->state = State::Browse;
    d->buffer.clear();
    if (d->master) {
        // Following the master goes to the first row and overwrites both, so they are kept in
        // order to return to the same row if it is still among the detail's rows.
        const bool had = d->hasRow;
        const qint64 rowid = d->rowid;
        d->followMaster();
        if (had && d->fetch(d->bound(Current, {rowid})))
            d->eof = d->bof = false;
        return;
    }
    if (d->hasRow && d->fetch(d->bound(Current, {d->rowid})))
        return;
    d->goFirst();
}

State Table::state() const
{
    return d->state;
}

void Table::append()
{
    d->requireActive();
    d->leaveEdit();
    d->buffer.clear();
    // Every column gets a value, so that setValue() and value() can use a column's position at
    // once. The current row stays beneath, and cancel() comes back to it.
    for (const ColumnInfo& column : d->info->columns)
        d->buffer.append(emptyValue(column.field));
    // A detail row starts with its master's key, as a linked cursor's new rows do.
    if (d->master && d->masterHasRow)
        for (int k = 0; k < d->masterValues.size() && k < d->keyColumns.size(); ++k)
            if (d->keyColumns[k] >= 0)
                d->buffer[d->keyColumns[k]] = d->keyValue(k, d->masterValues[k]);
    d->state = State::Insert;
}

void Table::edit()
{
    d->requireActive();
    // Copying the row again would wipe the changes already made, so a second call does nothing.
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (!d->hasRow)
        throw Error(QStringLiteral("The table %1 has no row to edit.").arg(d->name()));
    d->buffer = d->row;
    d->state = State::Edit;
}

void Table::post()
{
    d->requireActive();
    // Reads that run over this connection with an old view of the data are ended before the write.
    // Outside an edit there is nothing to write, and they are left running.
    if (d->state == State::Edit || d->state == State::Insert)
        d->connection.suspendReads();
    if (d->state == State::Insert) {
        const qint64 rowid = insertRow(d->engine(), *d->info, d->buffer);
        // Changed before the row is read back: it is stored by now, and if reading it failed with
        // the state still Insert, the next move would post it a second time.
        d->state = State::Browse;
        d->buffer.clear();
        if (!d->fetch(d->bound(QStringLiteral("SELECT ") + d->selectList + d->from() + QStringLiteral(" WHERE ") + d->rowidName() + QStringLiteral(" = ?"),
                               {rowid}, false)))
            throw Error(QStringLiteral("The new row of %1 cannot be read back.").arg(d->name()));
    } else if (d->state == State::Edit) {
        QStringList sets;
        QVariantList values;
        for (int c = 0; c < d->info->columns.size(); ++c) {
            // The types are compared as well because QVariant can call values of different types
            // equal, such as the whole number 1 and 1.0, and such a change is still to be written.
            if (d->buffer[c] == d->row[c] && d->buffer[c].typeId() == d->row[c].typeId())
                continue;
            sets.append(d->engine().quoted(d->info->columns[c].name) + QStringLiteral(" = ?"));
            values.append(d->buffer[c]);
        }
        // An edit that changed nothing writes nothing. Otherwise the identity is bound last, after
        // the SET values, as in the text.
        if (!sets.isEmpty()) {
            values.append(d->rowid);
            const QString sql = QStringLiteral("UPDATE ") + d->engine().quoted(d->info->name) + QStringLiteral(" SET ")
                              + sets.join(QLatin1String(", ")) + QStringLiteral(" WHERE ") + d->rowidName() + QStringLiteral(" = ?");
            Statement* s = d->bound(sql, values, false);
            ResetOnExit reset(*s);
            s->step(QStringLiteral("Saving the row of %1 failed").arg(d->name()));
        }
        d->state = State::Browse;
        d->buffer.clear();
        // Read back because the edit may have changed the keys: the following next() has to step
        // from the row's new place in the index. The conditions are left out, so the row stays
        // current even if it no longer meets them.
        d->fetch(d->bound(QStringLiteral("SELECT ") + d->selectList + d->from() + QStringLiteral(" WHERE ") + d->rowidName() + QStringLiteral(" = ?"),
                          {d->rowid}, false));
    } else {
        return;
    }
    d->eof = d->bof = false;
    d->moved();
}

void Table::cancel()
{
    if (d->state == State::Edit || d->state == State::Insert)
        d->state = State::Browse;
    d->buffer.clear();
}

void Table::deleteRow()
{
    d->requireActive();
    // The new row was never stored, so deleting it only drops the buffer and the row beneath
    // stays.
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (!d->hasRow)
        throw Error(QStringLiteral("The table %1 has no row to delete.").arg(d->name()));
    // The row's place in the index is noted before it is deleted, since the neighbours are then
    // sought from that place.
    const QVariantList keyValues = d->keyValues;
    const qint64 rowid = d->rowid;
    d->connection.suspendReads();
    {
        Statement* s = d->bound(QStringLiteral("DELETE FROM ") + d->engine().quoted(d->info->name) + QStringLiteral(" WHERE ")
                                    + d->rowidName() + QStringLiteral(" = ?"), {d->rowid}, false);
        ResetOnExit reset(*s);
        s->step(QStringLiteral("Deleting the row of %1 failed").arg(d->name()));
    }
    // The following row takes its place; failing that the one before, with eof set because nothing
    // follows; failing both the table shows no row.
    if (d->fetchBeyond(keyValues, rowid, true)) {
        d->eof = d->bof = false;
    } else if (d->fetchBeyond(keyValues, rowid, false)) {
        d->eof = true;
        d->bof = false;
    } else {
        d->clearRow();
    }
    d->moved();
}

qint64 Table::recordId() const
{
    // Zero stands for no identity, as for a row being inserted that has not been stored yet. While
    // editing, the row keeps its own.
    if (!d->active || !d->hasRow || d->state == State::Insert)
        return 0;
    return d->rowid;
}

// Leaves the cursor alone: the current row, an open edit and the end flags do not change. Each
// list holds the columns' presented values and the row's identity last. Rows before the position
// come nearest first, in descending order.
QList<QVariantList> Table::rowsBeside(qint64 from, int count, bool after)
{
    d->requireActive();
    QList<QVariantList> rows;
    if (count <= 0)
        return rows;
    const int nKeys = int(d->keys.size());
    const int nColumns = int(d->info->columns.size());
    const auto take = [&](Statement& s) {
        QVariantList row;
        row.reserve(nColumns + 1);
        for (int c = 0; c < nColumns; ++c)
            row.append(presentedValue(d->info->columns[c].field, s.value(1 + nKeys + c)));
        row.append(s.int64(0));
        rows.append(row);
        return true;
    };
    // Zero stands for no starting row: forward it reads from the first row, backward from the
    // last.
    if (from == 0) {
        Statement* s = d->bound(QStringLiteral("SELECT ") + d->selectList + d->from() + d->where({}) + d->orderBy(!after)
                                    + QStringLiteral(" LIMIT ?"),
                                {qint64(count)});
        ResetOnExit reset(*s);
        while (s->step(QStringLiteral("Reading the table %1 failed").arg(d->name())))
            take(*s);
        return rows;
    }
    QVariantList keyValues;
    {
        QStringList items = d->keys;
        items.append(d->rowidName());
        // The starting row is found by its identity alone, so it need not meet the range or
        // filter; if it is gone, the result is empty. Here the keys start at 0, not at 1 as in
        // selectList.
        Statement* s = d->bound(QStringLiteral("SELECT ") + items.join(QLatin1String(", ")) + d->from()
                                    + QStringLiteral(" WHERE ") + d->rowidName() + QStringLiteral(" = ?"), {from}, false);
        ResetOnExit reset(*s);
        if (!s->step(QStringLiteral("Reading the table %1 failed").arg(d->name())))
            return rows;
        for (int k = 0; k < nKeys; ++k)
            keyValues.append(s->value(k));
    }
    d->rowsBeyond(keyValues, from, after, count, false, take);
    return rows;
}

bool Table::findRecordId(qint64 id)
{
    d->requireActive();
    d->leaveEdit();
    // Searches within the conditions, so a row that exists but lies outside the range, filter or
    // master link is not found, and the cursor stays where it was.
    if (!d->fetch(d->bound(Current, {id})))
        return false;
    d->eof = d->bof = false;
    d->moved();
    return true;
}

QVariant Table::value(const QString& field) const
{
    d->requireActive();
    if (field.compare(RecordIdField, Qt::CaseInsensitive) == 0)
        return recordId();
    const int c = d->columnOf(field);
    const Field& f = d->info->columns[c].field;
    if (d->state == State::Edit || d->state == State::Insert)
        return presentedValue(f, d->buffer[c]);
    // With no row the field's empty value is given instead of an error, so a form over an empty
    // table can show its fields.
    if (!d->hasRow)
        return presentedValue(f, emptyValue(f));
    return presentedValue(f, d->row[c]);
}

void Table::setValue(const QString& field, const QVariant& value)
{
    d->requireActive();
    if (d->state != State::Edit && d->state != State::Insert)
        throw Error(QStringLiteral("The table %1 is not being edited.").arg(d->name()));
    const int c = d->columnOf(field);
    // Kept in stored form like the row, so that post() compares like with like. Nothing reaches
    // the database before post().
    d->buffer[c] = storedValue(d->info->columns[c].field, value);
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (const ColumnInfo& column : d->table().columns)
        names.append(column.name);
    return names;
}

void Table::emptyTable()
{
    d->requireActive();
    // The DELETE below takes every row of the table, whatever the range, filter or master link
    // show, so it asks for the lock that keeps other users out.
    if (!d->exclusive)
        throw Error(QStringLiteral("The table %1 must be opened exclusively to be emptied.").arg(d->name()));
    cancel();
    d->connection.exec(QStringLiteral("DELETE FROM ") + d->engine().quoted(d->info->name));
    d->clearRow();
    d->moved();
}

void Table::addIndex(const IndexTag& tag)
{
    d->connection.addIndex(d->table().name, tag);
}

void Table::deleteIndex(const QString& tagName)
{
    // The order is given up before its index goes, and the cursor stays on its row, now ordered by
    // identity. Case is ignored because setOrder() keeps the tag in capitals.
    if (d->tag.compare(tagName, Qt::CaseInsensitive) == 0)
        setIndexName(QString());
    d->connection.dropIndex(d->table().name, tagName);
}

QStringList Table::indexTags() const
{
    return d->connection.indexTags(d->table().name);
}

} // namespace db
