// The query: the system's SQL run on SQLite with case-blind named parameters, rows fetched as
// the cursor moves, repeated column names numbered, and one-table queries made live through the
// rowid selected behind the scenes.
#include "platform/db/Query.h"

#include <algorithm>
#include <optional>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/RecentNames.h"

namespace db {

using namespace detail;

namespace {

const QString kRowidColumn = QStringLiteral("ZRC_ROWID_");

struct ColumnShape {
    QString name;
    bool typed = false;  // a stored table column: its declared type says how to present it
    Field field;
    int tableColumn = -1;  // live queries: the column of the table behind it
    int raw = -1;          // its column in the result rows
};

// "SELECT list FROM TABLE [alias] [WHERE ...|ORDER BY ...]" without joins, grouping or
// aggregates: the rows are rows of that table and can be written back through their rowid.
struct LiveShape {
    bool live = false;
    QString table;
    QString identity;  // the row identity as the statement names it
    QString sql;  // with the rowid selected first
    QString entryOrderSql;  // the same, read in the order the rows were entered (no ORDER BY written)
};

LiveShape readLiveShape(const QString& sql);

// Forms open the same few statements again and again: each text is taken apart once.
LiveShape liveShape(const QString& sql)
{
    thread_local QHash<detail::SqlKey, LiveShape> known;
    if (const auto found = known.constFind(detail::SqlKey{sql}); found != known.constEnd())
        return *found;
    if (known.size() >= 2048)
        known.clear();
    return *known.insert(detail::SqlKey{sql}, readLiveShape(sql));
}

LiveShape readLiveShape(const QString& sql)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)(.+?)\\s+FROM\\s+\"?(\\w+)\"?(?:\\s+(?:AS\\s+)?(?!WHERE\\b|ORDER\\b|GROUP\\b|LIMIT\\b)(\\w+))?\\s*(WHERE\\b.*|ORDER\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression aggregate(
        QStringLiteral("\\b(SUM|COUNT|MAX|MIN|AVG|TOTAL|GROUP_CONCAT)\\s*\\(|\\bGROUP\\s+BY\\b|\\bUNION\\b|\\bJOIN\\b|\\bHAVING\\b"),
        QRegularExpression::CaseInsensitiveOption);
    LiveShape result;
    const QRegularExpressionMatch m = shape.match(sql);
    if (!m.hasMatch() || aggregate.match(sql).hasMatch() || (m.captured(1).contains(QLatin1Char(',')) && m.captured(1).contains(QLatin1Char('('))))
        return result;
    // Compiled once: every query of the program passes here.
    static const QRegularExpression subSelect(QStringLiteral("\\bSELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression selectWord(QStringLiteral("SELECT\\s+"), QRegularExpression::CaseInsensitiveOption);
    if (m.captured(4).contains(subSelect))
        return result;
    result.live = true;
    result.table = m.captured(2);
    // As written: the table's own name is stored in whatever case the engine folds names to.
    const QString qualifier = m.captured(3).isEmpty() ? m.captured(2) : m.captured(3);
    result.identity = qualifier + QStringLiteral(".ROW_ID");
    const qsizetype select = sql.indexOf(selectWord);
    result.sql = sql.left(select) + QStringLiteral("SELECT ") + qualifier + QStringLiteral(".ROW_ID AS ") + kRowidColumn
               + QStringLiteral(", ") + sql.mid(select + 6).trimmed();
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!m.captured(4).contains(orderBy)) {
        static const QRegularExpression limit(QStringLiteral("\\s+LIMIT\\b"), QRegularExpression::CaseInsensitiveOption);
        qsizetype at = result.sql.lastIndexOf(limit);
        if (at < 0 || result.sql.indexOf(QLatin1Char('\''), at) >= 0)  // none, or a word inside quoted text
            at = result.sql.size();
        result.entryOrderSql = result.sql.left(at) + QStringLiteral(" ORDER BY ") + qualifier + QStringLiteral(".ROW_ID")
                             + result.sql.mid(at);
    }
    return result;
}

// How a list read past a write goes on from its last row by a seek instead of reading again
// every row before it: the statement's ORDER BY is plain columns of its result ending with the
// row identity, so the rows after a row are those beyond its values in that order.
struct ResumeShape {
    bool byKey = false;
    QString head;     // the statement before its ORDER BY
    QString orderBy;  // " ORDER BY ..." (with the identity added to break ties)
    qsizetype where = -1;  // where the statement's own WHERE starts in `head`, -1 when none
    QStringList terms;     // the order's columns as the statement names them
    QList<bool> descending;
    QStringList columns;   // the same columns as the result names them

    QList<int> raw;  // the place of each column in the result rows

    // Finds each column of the order in the result (`names`, upper case; the identity at
    // `identity`); false when one is not there once.
    bool findColumns(const QStringList& names, int identity)
    {
        raw.clear();
        for (const QString& column : std::as_const(columns)) {
            if (column == RecordIdField.toUpper() && identity >= 0)
                raw.append(identity);
            else if (names.count(column) == 1)
                raw.append(int(names.indexOf(column)));
            else
                return false;
        }
        return true;
    }

    // The statement that reads the rows beyond one row: its condition on named parameters
    // :zrcAfter0, :zrcAfter1 ... (the row's values of `columns`, in order).
    QString sqlAfter() const
    {
        // "t1 >= :a0 AND (t1 > :a0 OR (t2 > :a1 OR ...)))" with "t2 ..." under "t1 = :a0": the
        // first bound lets the engine start its index scan at the row.
        const auto name = [](qsizetype i) { return QStringLiteral(":zrcAfter") + QString::number(i); };
        QString condition;
        for (qsizetype i = terms.size() - 1; i >= 0; --i) {
            const QString beyond = terms[i] + (descending[i] ? QStringLiteral(" < ") : QStringLiteral(" > ")) + name(i);
            condition = condition.isEmpty()
                            ? beyond
                            : QStringLiteral("%1 OR (%2 = %3 AND (%4))").arg(beyond, terms[i], name(i), condition);
        }
        condition = terms.first() + (descending.first() ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) + name(0)
                  + QStringLiteral(" AND (") + condition + QLatin1Char(')');
        if (where < 0)
            return head + QStringLiteral(" WHERE ") + condition + orderBy;
        return head.left(where) + QStringLiteral("WHERE (") + head.mid(where + 5) + QStringLiteral(") AND (") + condition
             + QLatin1Char(')') + orderBy;
    }
};

// `sql` (what runs) with the identity `identitySql` (empty: not known) added to its order when
// it ends otherwise, and how it resumes. No resume by key for a statement that groups, combines
// or limits its rows, or whose order is not plain columns; findColumns() finds them in the result.
ResumeShape readResumeShape(QString& sql, const QString& identitySql)
{
    ResumeShape shape;
    const QString top = topLevel(sql);
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refused(
        QStringLiteral("\\b(UNION|INTERSECT|EXCEPT|GROUP\\s+BY|HAVING|LIMIT|OFFSET|FOR|DISTINCT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression parameter(QStringLiteral("[?:]"));
    static const QRegularExpression term(QStringLiteral("^((?:[A-Za-z_]\\w*\\.)?([A-Za-z_]\\w*))(?:\\s+(ASC|DESC))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    const qsizetype at = top.lastIndexOf(orderBy);
    if (at < 0)
        return shape;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString tail = sql.mid(at).section(blanks, 2);  // after "ORDER BY"
    if (top.left(at).contains(refused) || topLevel(tail).contains(refused) || tail.contains(parameter))
        return shape;
    for (const QString& item : splitTopLevel(tail)) {
        const QRegularExpressionMatch m = term.match(item.trimmed());
        if (!m.hasMatch())
            return shape;
        shape.terms.append(m.captured(1));
        shape.columns.append(m.captured(2).toUpper());
        shape.descending.append(m.captured(3).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0);
    }
    if (shape.terms.isEmpty())
        return shape;
    const QString identityName = RecordIdField.toUpper();
    if (shape.columns.last() != identityName) {
        if (identitySql.isEmpty())
            return shape;
        // Rows equal in the order come by their identity, so that the order has no ties: the
        // same way as the order's last column, as an index of the order gives them.
        const bool down = shape.descending.last();
        sql += QStringLiteral(", ") + identitySql + (down ? QStringLiteral(" DESC") : QString());
        shape.terms.append(identitySql);
        shape.columns.append(identityName);
        shape.descending.append(down);
    }
    shape.head = sql.left(at).trimmed();
    shape.orderBy = QLatin1Char(' ') + sql.mid(at);
    const QString topHead = top.left(shape.head.size());
    qsizetype w = -1;
    for (auto it = where.globalMatch(topHead); it.hasNext();)
        w = it.next().capturedStart();
    shape.where = w;
    shape.byKey = true;
    return shape;
}

// As readResumeShape(). A form opens its few statements again and again: what each text comes
// to is kept, for a bounded number of texts in a thread.
// Kept by the two texts side by side, without writing them out together at every opening.
struct ResumeKey {
    QString identitySql;
    QString sql;
    friend bool operator==(const ResumeKey& a, const ResumeKey& b)
    {
        return a.sql == b.sql && a.identitySql == b.identitySql;
    }
    friend size_t qHash(const ResumeKey& key, size_t seed = 0) noexcept
    {
        return detail::sqlTextHash(key.sql, detail::sqlTextHash(key.identitySql, seed));
    }
};

ResumeShape resumeShape(QString& sql, const QString& identitySql)
{
    struct Known {
        QString sql;
        ResumeShape shape;
    };
    thread_local QHash<ResumeKey, Known> known;
    const ResumeKey key{identitySql, sql};
    if (const auto it = known.constFind(key); it != known.constEnd()) {
        sql = it->sql;
        return it->shape;
    }
    ResumeShape shape = readResumeShape(sql, identitySql);
    if (known.size() >= 512)
        known.clear();
    known.insert(key, Known{sql, shape});
    return shape;
}

} // namespace

struct Query::Impl {
    Connection& connection;
    QStringList lines;
    QHash<QString, QVariant> named;  // upper-case name -> value
    QHash<int, QVariant> positional; // 1-based parameter number -> value

    std::unique_ptr<Statement> statement;
    bool done = true;
    bool suspended = false;    // stopped for a write; resume() reads on past the rows read
    QString preparedSql;       // what resume() runs again
    QString statementSql;      // what the statement held now runs (preparedSql, or a resume of it)
    ResumeShape resumeAt;      // how a read resumes by the key of its last row
    QVariantList lastRead;     // the last row read from the statement
    bool onePass = false;      // rows well behind the current one are let go
    QVariantList boundValues;
    qsizetype fetched = 0;     // rows read from the statement (rows added through append() are not)
    QSet<qint64> appended;     // identities of rows added through append()
    bool active = false;
    int hidden = 0;  // leading columns not shown (the rowid of a live query)
    int identity = -1;  // the result column that holds the row identity, -1 when none
    int rawCount = 0;   // columns in the result rows
    QList<ColumnShape> columns;
    QHash<QString, int> byName;  // upper-case shown name -> shown column
    mutable RecentNames recentNames;  // emptied with byName
    // The columns as the last opening found them, taken again when the query opens once more
    // (a look-up run for each line of a run) on a result of the same columns.
    struct KnownColumns {
        QString sql;
        std::shared_ptr<const TableInfo> table;
        QStringList names, declared;  // as the statement gives them
        int identity = -1;
        QStringList rawNames;
        QList<ColumnShape> columns;
        QHash<QString, int> byName;
    } known;
    QList<QVariantList> rows;    // every column, hidden ones first
    int current = -1;
    bool eof = true;
    bool bof = true;
    int affected = 0;

    bool live = false;
    std::shared_ptr<const TableInfo> table;
    State state = State::Inactive;
    QVariantList buffer;  // live edits: one value per table column (invalid: not read)
    QList<bool> changed;

    explicit Impl(Connection& c) : connection(c) {}
    ~Impl() { finish(); }

    QString sql() const { return lines.join(QLatin1Char('\n')); }

    // The read has ended: the statement goes back to the connection for the next query of
    // this text.
    void finish()
    {
        if (statement) {
            connection.removeReader(this);
            connection.returnStatement(statementSql, std::move(statement));
        }
        done = true;
        suspended = false;
    }

    // The connection is about to write: the read stops where it is, without reading on, and
    // starts again past the rows already read when more are wanted. (A read left open would
    // hold an old view of the data, and a write from that view fails once another workstation
    // has written; reading a list of a hundred thousand customers to its end first would make
    // every save cost as much as the list.)
    // Returns whether the query still holds its statement (one whose rows were read whole).
    bool suspend()
    {
        if (!statement)
            return false;
        if (!statement->holdsRead())
            return true;
        connection.returnStatement(statementSql, std::move(statement));
        suspended = true;
        return false;
    }

    // The read goes on after the last row read: by a seek beyond that row's values of the order
    // when the statement allows it (see ResumeShape), otherwise by running it again and passing
    // the rows read.
    void resume()
    {
        suspended = false;
        try {
            QVariantList after;
            if (resumeAt.byKey && !lastRead.isEmpty())
                for (const int column : std::as_const(resumeAt.raw))
                    after.append(lastRead.value(column));
            for (const QVariant& v : std::as_const(after))
                if (v.isNull())
                    after.clear();  // NULLs have no place in the order that both engines share
            if (!after.isEmpty() && after.size() == resumeAt.raw.size()) {
                const PreparedText text = prepareText(resumeAt.sqlAfter());
                statement = connection.borrowStatement(text.sql);
                statementSql = text.sql;
                bindAll(*statement, boundValues + after);
                Impl* impl = this;
                connection.addReader(impl, [impl] { return impl->suspend(); }, [impl] { impl->abandon(); });
                return;
            }
            statement = connection.borrowStatement(preparedSql);
            statementSql = preparedSql;
            bindAll(*statement, boundValues);
            Impl* impl = this;
            connection.addReader(impl, [impl] { return impl->suspend(); }, [impl] { impl->abandon(); });
            for (qsizetype skipped = 0; skipped < fetched; ++skipped) {
                if (!statement->step(QStringLiteral("The query failed"))) {
                    finish();
                    return;
                }
            }
        } catch (const Error&) {
            finish();
            throw;
        }
    }

    // The connection closes before this query: the read stops where it is (the statement is
    // not given back to a connection that is going away).
    void abandon()
    {
        statement.reset();
        done = true;
        suspended = false;
    }

    void requireActive() const
    {
        if (!active)
            throw Error(QStringLiteral("The query is not open."));
    }

    // The value of each parameter of `text`, in its order. A misspelt or forgotten name must
    // never read as NULL and quietly find nothing, so a parameter without a value and a value
    // for a parameter the SQL does not have are both errors.
    QVariantList parameterValues(const PreparedText& text) const
    {
        // The text names each parameter once (without regard to case), so every named value was
        // used when as many names found one as there are named values.
        QVariantList values;
        values.reserve(text.names.size());
        qsizetype used = 0;
        for (int i = 0; i < text.names.size(); ++i) {
            const QString& name = text.names[i];
            if (!name.isEmpty()) {
                const QString upper = i < text.upperNames.size() ? text.upperNames[i] : upperName(name);
                if (const auto value = named.constFind(upper); value != named.constEnd()) {
                    values.append(*value);
                    ++used;
                    continue;
                }
            }
            if (const auto value = positional.constFind(i + 1); value != positional.constEnd())
                values.append(*value);
            else if (name.isEmpty())
                throw Error(QStringLiteral("The parameter %1 of the query has no value.").arg(i + 1), ErrorKind::BadParameter);
            else
                throw Error(QStringLiteral("The parameter :%1 of the query has no value.").arg(name), ErrorKind::BadParameter);
        }
        if (used != named.size()) {
            for (auto it = named.begin(); it != named.end(); ++it) {
                const bool inText = std::any_of(text.names.begin(), text.names.end(), [&](const QString& name) {
                    return name.compare(it.key(), Qt::CaseInsensitive) == 0;
                });
                if (!inText)
                    throw Error(QStringLiteral("The query has no parameter :%1.").arg(it.key()), ErrorKind::BadParameter);
            }
        }
        for (auto it = positional.begin(); it != positional.end(); ++it)
            if (it.key() < 1 || it.key() > text.names.size())
                throw Error(QStringLiteral("The query has no parameter %1.").arg(it.key()), ErrorKind::BadParameter);
        return values;
    }

    static void bindAll(Statement& s, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            s.bind(i + 1, parameterValue(values[i]));
    }

    bool fetchOne()
    {
        if (suspended)
            resume();
        if (done)
            return false;
        bool row = false;
        try {
            row = statement->step(QStringLiteral("The query failed"));
        } catch (const Error&) {
            finish();
            throw;
        }
        if (row) {
            ++fetched;
            // A row added through this query is read again once the read goes on after it.
            if (!appended.isEmpty() && identity >= 0 && appended.contains(statement->int64(identity)))
                return fetchOne();
            const int n = rawCount;
            QVariantList values;
            values.reserve(n);
            for (int c = 0; c < n; ++c)
                values.append(statement->value(c));
            lastRead = values;
            rows.append(values);
            if (onePass && rows.size() > 3)
                rows[rows.size() - 4] = QVariantList();
            return true;
        }
        finish();  // ends the statement's read so that the connection sees later changes
        return false;
    }

    void fetchAll()
    {
        while (fetchOne()) {
        }
    }

    bool reach(int index)
    {
        while (rows.size() <= index)
            if (!fetchOne())
                return false;
        return true;
    }

    int shown(const QString& field) const
    {
        if (const int recent = recentNames.find(field); recent >= 0)
            return recent;
        const int i = byName.value(upperName(field), -1);
        if (i < 0)
            throw Error(QStringLiteral("The query has no field %1.").arg(field), ErrorKind::Missing);
        recentNames.remember(field, i);
        return i;
    }

    QVariant present(int column, const QVariant& raw) const
    {
        const ColumnShape& shape = columns[column];
        return shape.typed ? presentedValue(shape.field, raw) : raw;
    }

    // Before moving: an edit in progress is saved, as with a table cursor.
    void leaveEdit(Query* self)
    {
        if (state == State::Edit || state == State::Insert)
            self->post();
    }

    void requireLive() const
    {
        requireActive();
        if (!live)
            throw Error(QStringLiteral("This query cannot be edited: it does not read one table."));
    }
};

Query::Query(Connection& connection) : d(std::make_unique<Impl>(connection)) {}

Query::~Query() = default;

void Query::clear()
{
    close();
    d->lines.clear();
    d->named.clear();
    d->positional.clear();
}

void Query::add(const QString& line)
{
    d->lines.append(line);
}

void Query::setSql(const QString& sql)
{
    // New SQL is a new statement: values bound for the old one do not carry over.
    if (d->lines != QStringList{sql}) {
        close();
        d->named.clear();
        d->positional.clear();
    }
    d->lines = QStringList{sql};
}

QString Query::sql() const
{
    return d->sql();
}

void Query::bind(const QString& name, const QVariant& value)
{
    QString key = name.trimmed();
    if (key.startsWith(QLatin1Char(':')))
        key = key.mid(1);
    d->named.insert(upperName(key), value);
}

void Query::bind(int position, const QVariant& value)
{
    d->positional.insert(position, value);
}

QStringList Query::parameterNames() const
{
    QStringList names;
    for (const QString& name : prepareText(d->sql()).names)
        if (!name.isEmpty())
            names.append(name);
    return names;
}

void Query::open()
{
    close();
    // Its table and its statement are checked against one reading of the structure.
    const StructureMoment moment(d->connection);
    QString sql = d->sql();
    const LiveShape shape = liveShape(sql);
    std::shared_ptr<const TableInfo> table;
    if (shape.live && d->connection.hasTable(shape.table)) {
        // A table made by plain SQL without the row identity is read as it stands, not live.
        table = d->connection.tableInfo(shape.table);
        // SQLite reads a table without an order in the order its rows were entered; the server
        // in the order it stores them, which changes when a row is changed. Lists written
        // without an order keep the entry order on both.
        if (!table->identity)
            table.reset();
        else if (!shape.entryOrderSql.isEmpty() && d->connection.engine().kind() == detail::Engine::Kind::Postgres)
            sql = shape.entryOrderSql;
        else
            sql = shape.sql;
    }
    d->resumeAt = resumeShape(sql, table ? shape.identity : QString());
    const PreparedText text = prepareText(sql);
    const QVariantList values = d->parameterValues(text);
    d->preparedSql = text.sql;
    d->statementSql = text.sql;
    d->lastRead.clear();
    try {
        d->statement = d->connection.borrowStatement(text.sql);
        d->bindAll(*d->statement, values);
        if (d->statement->columnCount() == 0)
            throw Error(QStringLiteral("The statement returns no rows."));
    } catch (const Error& e) {
        d->finish();
        if (e.message().startsWith(QLatin1String("The ")))
            throw;
        throw Error(QStringLiteral("The query failed: ") + e.message(), e.kind());
    }
    d->done = false;
    d->fetched = 0;
    d->appended.clear();
    d->boundValues = values;
    Impl* impl = d.get();
    d->connection.addReader(impl, [impl] { return impl->suspend(); }, [impl] { impl->abandon(); });
    d->live = bool(table);
    d->table = table;
    d->hidden = d->live ? 1 : 0;
    d->identity = d->live ? 0 : -1;

    const int n = d->statement->columnCount();
    d->rawCount = n;
    QStringList names, declaredTypes;
    d->statement->columnShape(names, declaredTypes);
    Impl::KnownColumns& known = d->known;
    const auto sameShape = [&](const Impl::KnownColumns& k) {
        return k.sql == text.sql && k.table == table && k.names == names && k.declared == declaredTypes;
    };
    // Look-ups made by a new query each time (an account, a company's settings) find the columns
    // another query of the same text worked out on the same result.
    thread_local QHash<detail::SqlKey, Impl::KnownColumns> shapes;
    if (!sameShape(known)) {
        if (const auto found = shapes.constFind(detail::SqlKey{text.sql}); found != shapes.constEnd() && sameShape(*found))
            known = *found;
    }
    if (!sameShape(known)) {
        known = {.sql = text.sql, .table = table, .names = names, .declared = declaredTypes, .identity = d->identity};
        QHash<QString, int> seen;
        for (int c = 0; c < n; ++c)
            known.rawNames.append(names[c].toUpper());
        for (int c = d->hidden; c < n; ++c) {
            ColumnShape column;
            column.raw = c;
            const QString& name = names[c];
            if (name.compare(RecordIdField, Qt::CaseInsensitive) == 0) {
                // The row identity that "SELECT *" brings along is not one of the rows' fields.
                if (known.identity < 0)
                    known.identity = c;
                continue;
            }
            const int repeat = seen.value(name.toUpper(), 0);
            seen.insert(name.toUpper(), repeat + 1);
            column.name = repeat == 0 ? name : QStringLiteral("%1_%2").arg(name).arg(repeat);
            if (const QString& declared = declaredTypes[c]; !declared.isEmpty()) {
                column.typed = true;
                column.field = fieldFromDeclared(column.name, declared);
            }
            if (table)
                column.tableColumn = table->indexOf(name);
            known.byName.insert(column.name.toUpper(), int(known.columns.size()));
            known.columns.append(column);
        }
        if (shapes.size() >= 256)
            shapes.clear();
        shapes.insert(detail::SqlKey{text.sql}, known);
    }
    d->identity = known.identity;
    d->columns = known.columns;
    d->byName = known.byName;
    if (d->resumeAt.byKey)
        d->resumeAt.byKey = d->resumeAt.findColumns(known.rawNames, d->identity);
    d->active = true;
    d->state = State::Browse;
    first();
}

void Query::execSql()
{
    close();
    d->connection.suspendReads();
    const QString sql = d->sql();
    QString alterTable;
    Field added;
    if (parseAlter(sql, alterTable, added)) {
        d->parameterValues(prepareText(QString()));
        d->connection.exec(sql);
        d->affected = 0;
        return;
    }
    const PreparedText text = prepareText(sql);
    QVariantList values = d->parameterValues(text);
    const QString stored = storedWrite(d->connection, text.sql, values);
    if (stored.trimmed().isEmpty())
        return;
    Engine& engine = d->connection.engine();
    const bool structure = changesStructure(sql);
    std::optional<StructureChange> change;
    if (changesTables(sql))
        change.emplace(d->connection);
    if (structure)
        engine.structureChanged();
    {
        std::unique_ptr<Statement> s;
        try {
            s = d->connection.borrowStatement(stored);
        } catch (const Error& e) {
            throw Error(QStringLiteral("The statement failed: ") + e.message(), e.kind());
        }
        struct GiveBack {
            Connection& connection;
            const QString& sql;
            std::unique_ptr<Statement>& s;
            ~GiveBack() { connection.returnStatement(sql, std::move(s)); }
        } giveBack{d->connection, stored, s};
        d->bindAll(*s, values);
        while (s->step(QStringLiteral("The statement failed"))) {
        }
    }
    d->affected = engine.changes();
    if (structure)
        d->connection.schemaChanged();
    if (change)
        change->done();
}

void Query::close()
{
    d->finish();
    d->active = false;
    d->live = false;
    d->table.reset();
    d->columns.clear();
    d->byName.clear();
    d->recentNames.clear();
    d->rows.clear();
    d->current = -1;
    d->eof = d->bof = true;
    d->state = State::Inactive;
    d->buffer.clear();
}

bool Query::active() const
{
    return d->active;
}

int Query::rowsAffected() const
{
    return d->affected;
}

void Query::first()
{
    d->requireActive();
    d->leaveEdit(this);
    const bool any = d->reach(0);
    d->current = any ? 0 : -1;
    d->bof = true;
    d->eof = !any;
}

void Query::next()
{
    d->requireActive();
    d->leaveEdit(this);
    if (d->current >= 0 && d->reach(d->current + 1)) {
        ++d->current;
        d->bof = false;
        d->eof = false;
    } else {
        d->eof = true;
    }
}

void Query::prior()
{
    d->requireActive();
    d->leaveEdit(this);
    if (d->current > 0) {
        --d->current;
        d->eof = false;
        d->bof = false;
    } else {
        d->bof = true;
    }
}

void Query::last()
{
    d->requireActive();
    d->leaveEdit(this);
    d->fetchAll();
    d->current = int(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->rows.isEmpty();
}

bool Query::eof() const
{
    return !d->active || d->eof;
}

bool Query::bof() const
{
    return !d->active || d->bof;
}

bool Query::isEmpty() const
{
    return !d->active || d->rows.isEmpty();
}

int Query::recordCount()
{
    if (!d->active)
        return 0;
    d->fetchAll();
    return int(d->rows.size());
}

int Query::recNo() const
{
    return d->active && d->current >= 0 ? d->current + 1 : 0;
}

void Query::moveTo(int recNo)
{
    d->requireActive();
    d->leaveEdit(this);
    if (recNo < 1 || !d->reach(recNo - 1)) {
        d->fetchAll();
        recNo = recNo < 1 ? 1 : int(d->rows.size());
    }
    d->current = d->rows.isEmpty() ? -1 : recNo - 1;
    d->bof = d->current <= 0;
    d->eof = d->rows.isEmpty();
}

QVariant Query::value(const QString& field) const
{
    d->requireActive();
    if (const int recent = d->recentNames.find(field); recent >= 0)
        return value(recent);
    if (field.compare(RecordIdField, Qt::CaseInsensitive) == 0 && !d->byName.contains(field.toUpper()))
        return recordId();
    return value(d->shown(field));
}

bool Query::hasRowAt(int index)
{
    return d->active && index >= 0 && d->reach(index);
}

QVariant Query::valueAt(int index, int column) const
{
    d->requireActive();
    if (index == d->current)
        return value(column);
    if (column < 0 || column >= d->columns.size())
        throw Error(QStringLiteral("The query has no column %1.").arg(column + 1), ErrorKind::Missing);
    if (index < 0 || index >= d->rows.size() || d->rows[index].isEmpty())
        return {};
    return d->present(column, d->rows[index][d->columns[column].raw]);
}

qint64 Query::recordIdAt(int index) const
{
    if (!d->active || d->identity < 0 || index < 0 || index >= d->rows.size() || d->rows[index].isEmpty())
        return 0;
    return d->rows[index][d->identity].toLongLong();
}

void Query::readOnce()
{
    d->onePass = true;
}

qint64 Query::recordId() const
{
    if (!d->active || d->identity < 0 || d->current < 0 || d->state == State::Insert || d->rows[d->current].isEmpty())
        return 0;
    return d->rows[d->current][d->identity].toLongLong();
}

QVariant Query::value(int column) const
{
    d->requireActive();
    if (column < 0 || column >= d->columns.size())
        throw Error(QStringLiteral("The query has no column %1.").arg(column + 1), ErrorKind::Missing);
    const ColumnShape& shape = d->columns[column];
    if ((d->state == State::Edit || d->state == State::Insert) && shape.tableColumn >= 0
        && d->buffer[shape.tableColumn].isValid())
        return presentedValue(d->table->columns[shape.tableColumn].field, d->buffer[shape.tableColumn]);
    if (d->state == State::Insert)
        return shape.typed ? presentedValue(shape.field, emptyValue(shape.field)) : QVariant();
    const QList<QVariantList>& rows = d->rows;
    if (d->current < 0 || rows.at(d->current).isEmpty())
        return shape.typed ? presentedValue(shape.field, emptyValue(shape.field)) : QVariant();
    return d->present(column, rows.at(d->current).at(shape.raw));
}

void Query::setValue(const QString& field, const QVariant& value)
{
    d->requireLive();
    if (d->state != State::Edit && d->state != State::Insert)
        throw Error(QStringLiteral("The query is not being edited."));
    int column = d->table->indexOf(field);
    if (column < 0) {
        const int shown = d->shown(field);
        column = d->columns[shown].tableColumn;
        if (column < 0)
            throw Error(QStringLiteral("The field %1 cannot be written.").arg(field));
    }
    d->buffer[column] = storedValue(d->table->columns[column].field, value);
    d->changed[column] = true;
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const ColumnShape& column : d->columns)
        names.append(column.name);
    return names;
}

State Query::state() const
{
    return d->state;
}

void Query::edit()
{
    d->requireLive();
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (d->current < 0)
        throw Error(QStringLiteral("The query has no row to edit."));
    d->connection.suspendReads();
    d->buffer = QVariantList(d->table->columns.size());
    d->changed = QList<bool>(d->table->columns.size(), false);
    for (int c = 0; c < d->columns.size(); ++c)
        if (d->columns[c].tableColumn >= 0)
            d->buffer[d->columns[c].tableColumn] = d->rows[d->current][d->columns[c].raw];
    d->state = State::Edit;
}

void Query::append()
{
    d->requireLive();
    if (d->state == State::Edit || d->state == State::Insert)
        post();
    d->connection.suspendReads();
    d->buffer.clear();
    for (const ColumnInfo& column : d->table->columns)
        d->buffer.append(emptyValue(column.field));
    d->changed = QList<bool>(d->table->columns.size(), false);
    d->state = State::Insert;
}

void Query::post()
{
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->connection.suspendReads();
    Engine& engine = d->connection.engine();
    QVariantList row;
    if (d->state == State::Insert) {
        const qint64 rowid = insertRow(engine, *d->table, d->buffer);
        // Made once per table, as its insert is.
        QString& readBack = d->table->readBackSql;
        if (readBack.isEmpty()) {
            QStringList names;
            for (const ColumnInfo& column : d->table->columns)
                names.append(engine.quoted(column.name));
            readBack = QStringLiteral("SELECT ") + names.join(QLatin1String(", ")) + QStringLiteral(" FROM ")
                     + engine.quoted(d->table->name) + QStringLiteral(" WHERE ") + engine.quoted(RecordIdField)
                     + QStringLiteral(" = ?1");
        }
        Statement& s = d->connection.cachedStatement(readBack);
        QVariantList stored;
        {
            ResetOnExit reset(s);
            s.bind(1, rowid);
            if (s.step(QStringLiteral("Reading the new row failed")))
                for (int c = 0; c < d->table->columns.size(); ++c)
                    stored.append(s.value(c));
        }
        row = QVariantList(d->rawCount);
        row[0] = rowid;
        for (const ColumnShape& column : std::as_const(d->columns))
            row[column.raw] = column.tableColumn >= 0 ? stored.value(column.tableColumn) : QVariant();
        d->rows.append(row);
        d->appended.insert(rowid);
        d->current = int(d->rows.size()) - 1;
    } else {
        QStringList sets;
        QVariantList values;
        for (int c = 0; c < d->table->columns.size(); ++c) {
            if (!d->changed[c])
                continue;
            values.append(d->buffer[c]);
            sets.append(engine.quoted(d->table->columns[c].name) + QStringLiteral(" = ?%1").arg(values.size()));
        }
        if (!sets.isEmpty()) {
            values.append(d->rows[d->current][0]);
            Statement& s = d->connection.cachedStatement(QStringLiteral("UPDATE ") + engine.quoted(d->table->name) + QStringLiteral(" SET ")
                                                         + sets.join(QLatin1String(", ")) + QStringLiteral(" WHERE ")
                                                         + engine.quoted(RecordIdField) + QStringLiteral(" = ?%1").arg(values.size()));
            ResetOnExit reset(s);
            for (int i = 0; i < values.size(); ++i)
                s.bind(i + 1, values[i]);
            s.step(QStringLiteral("Saving the row failed"));
        }
        for (int c = 0; c < d->columns.size(); ++c) {
            const int t = d->columns[c].tableColumn;
            if (t >= 0 && d->changed[t])
                d->rows[d->current][d->columns[c].raw] = d->buffer[t];
        }
    }
    d->state = State::Browse;
    d->buffer.clear();
    d->eof = d->bof = false;
}

void Query::cancel()
{
    if (d->state == State::Edit || d->state == State::Insert)
        d->state = State::Browse;
    d->buffer.clear();
}

void Query::deleteRow()
{
    d->requireLive();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (d->current < 0)
        throw Error(QStringLiteral("The query has no row to delete."));
    d->connection.suspendReads();
    Engine& engine = d->connection.engine();
    {
        Statement& s = d->connection.cachedStatement(QStringLiteral("DELETE FROM ") + engine.quoted(d->table->name)
                                                     + QStringLiteral(" WHERE ") + engine.quoted(RecordIdField) + QStringLiteral(" = ?1"));
        ResetOnExit reset(s);
        s.bind(1, d->rows[d->current][0]);
        s.step(QStringLiteral("Deleting the row failed"));
    }
    d->rows.removeAt(d->current);
    d->fetched = std::max<qsizetype>(0, d->fetched - 1);
    if (d->current >= d->rows.size()) {
        d->current = int(d->rows.size()) - 1;
        d->eof = true;
    }
    if (d->rows.isEmpty())
        d->eof = d->bof = true;
}

} // namespace db
