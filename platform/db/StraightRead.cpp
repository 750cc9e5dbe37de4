// Reads in one pass straight from the engine's statement (StraightRead.h).
#include "platform/db/StraightRead.h"

#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace db {

using namespace detail;

namespace {

// How a field's stored value is presented.
enum class ReadAs {
    AsStored,  // an expression: as the engine gives it
    Plain,     // text and numbers: as stored, but for a null
    Converted, // dates, date-times and logicals
};

ReadAs howRead(bool typed, const Field& field)
{
    if (!typed)
        return ReadAs::AsStored;
    switch (field.type) {
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Logical:
        return ReadAs::Converted;
    default:
        return ReadAs::Plain;
    }
}

// A name as bound against a parameter's name in upper case, letters compared without case.
bool sameName(QStringView name, const QString& upper)
{
    if (name.size() != upper.size() || upper.isEmpty())
        return false;
    const QChar* given = name.data();
    const QChar* kept = upper.constData();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = given[i].unicode();
        const char16_t k = kept[i].unicode();
        if (c == k || (c >= u'a' && c <= u'z' && c - (u'a' - u'A') == k))
            continue;
        if (c < 0x80)
            return false;
        return name.compare(upper, Qt::CaseInsensitive) == 0;  // beyond ASCII: Qt's rule
    }
    return true;
}

} // namespace

struct StraightRead::Impl {
    // One parameter of the text: the value bound to it and that value in the form the engine
    // takes, made once for every run until another value is bound.
    struct Slot {
        QString key;  // the name in upper case; empty for `?`
        QVariant given;
        QVariant bound;
        bool set = false;
        bool ready = false;
    };

    Connection& connection;
    PreparedText text;
    std::vector<Slot> parameters;
    QStringList strangers;  // names bound that the text does not have (upper case)
    bool sqlite = false;
    // The statement is borrowed at the first open and kept for every run after it, bound and
    // run again; it goes back to the connection with the read (or with an error).
    std::unique_ptr<Statement> statement;
    bool registered = false;  // the connection tells this read before it writes and when it closes
    bool gone = false;        // the connection closed first
    bool running = false;     // opened and not yet read to its end
    bool firstStep = false;   // the run's first row is still to be read
    bool onRow = false;
    bool stopped = false;     // a write on the connection ended the read
    QStringList shapeNames;   // the statement's columns the fields were worked out from
    QStringList shapeDeclared;
    QStringList names;        // the fields, as a query names them
    QList<int> raw;           // each field's column in the statement's result
    QList<Field> fields;      // each field's stored type
    QList<ReadAs> readAs;
    QHash<QString, int> byName;  // upper-case name -> field

    Impl(Connection& c, const QString& sql) : connection(c), text(prepareText(sql))
    {
        sqlite = connection.engine().kind() == Engine::Kind::Sqlite;
        parameters.resize(size_t(text.names.size()));
        for (qsizetype i = 0; i < text.names.size(); ++i)
            parameters[size_t(i)].key = text.names.at(i).toUpper();
    }
    ~Impl()
    {
        if (!gone)
            giveBack();
    }

    // The run ends where it is; the statement stays for the next one.
    void endRun()
    {
        if (running && statement)
            statement->reset();
        running = false;
        onRow = false;
    }

    void giveBack()
    {
        endRun();
        if (registered)
            connection.removeReader(this);
        registered = false;
        if (statement)
            connection.returnStatement(text.sql, std::move(statement));
    }

    // The connection is about to write: a run that holds an old view of the data ends there.
    // The read keeps its statement, so it stays told.
    bool suspend()
    {
        if (running && statement && statement->holdsRead()) {
            endRun();
            stopped = true;
        }
        return true;
    }

    // The connection closes: its statement goes with it.
    void abandon()
    {
        running = onRow = false;
        registered = false;
        statement.reset();
        gone = true;
    }

    // The value as the caller gets it: in the stored form, and on SQLite a date already as the
    // ISO text the engine would make of it at every bind.
    QVariant boundForm(const QVariant& value) const
    {
        QVariant stored = parameterValue(value);
        if (sqlite && stored.typeId() == QMetaType::QDate)
            return isoDate(stored.toDate());
        return stored;
    }

    void learnColumns(const QStringList& columnNames, const QStringList& declaredTypes)
    {
        shapeNames = columnNames;
        shapeDeclared = declaredTypes;
        names.clear();
        raw.clear();
        fields.clear();
        readAs.clear();
        byName.clear();
        QHash<QString, int> seen;
        for (int c = 0; c < columnNames.size(); ++c) {
            const QString& name = columnNames.at(c);
            if (name.compare(RecordIdField, Qt::CaseInsensitive) == 0)
                continue;  // the row identity that "SELECT *" brings along is no field
            const int repeat = seen.value(name.toUpper(), 0);
            seen.insert(name.toUpper(), repeat + 1);
            const QString shown = repeat == 0 ? name : QStringLiteral("%1_%2").arg(name).arg(repeat);
            const QString& declared = declaredTypes.at(c);
            byName.insert(shown.toUpper(), int(names.size()));
            names.append(shown);
            raw.append(c);
            fields.append(declared.isEmpty() ? Field() : fieldFromDeclared(shown, declared));
            readAs.append(howRead(!declared.isEmpty(), fields.last()));
        }
    }

    // Checked with each run's first row: the engine may have prepared the statement again since
    // the fields were worked out (a table's columns changed), and its columns are then taken
    // again. Unchanged, the engine hands back the same lists.
    void checkColumns()
    {
        QStringList columnNames, declaredTypes;
        statement->columnShape(columnNames, declaredTypes);
        if (columnNames == shapeNames && declaredTypes == shapeDeclared) {
            shapeNames = columnNames;  // shared again, so the next check is one comparison
            shapeDeclared = declaredTypes;
            return;
        }
        learnColumns(columnNames, declaredTypes);
    }
};

StraightRead::StraightRead(Connection& connection, const QString& sql) : d(std::make_unique<Impl>(connection, sql)) {}

StraightRead::~StraightRead() = default;

void StraightRead::bind(const QString& name, const QVariant& value)
{
    const QStringView key = name.startsWith(QLatin1Char(':')) ? QStringView(name).mid(1) : QStringView(name);
    for (Impl::Slot& slot : d->parameters)
        if (sameName(key, slot.key)) {
            slot.given = value;
            slot.set = true;
            slot.ready = false;
            return;
        }
    const QString stranger = key.toString().toUpper();
    if (!d->strangers.contains(stranger))
        d->strangers.append(stranger);
}

void StraightRead::open()
{
    d->endRun();
    for (size_t i = 0; i < d->parameters.size(); ++i)
        if (d->parameters[i].key.isEmpty() || !d->parameters[i].set)
            throw Error(QStringLiteral("The parameter :%1 of the query has no value.").arg(d->text.names.at(qsizetype(i))),
                        ErrorKind::BadParameter);
    if (!d->strangers.isEmpty())
        throw Error(QStringLiteral("The query has no parameter :%1.").arg(d->strangers.first()), ErrorKind::BadParameter);
    for (Impl::Slot& slot : d->parameters)
        if (!slot.ready) {
            slot.bound = d->boundForm(slot.given);
            slot.ready = true;
        }
    const bool first = !d->statement;
    try {
        if (first)
            d->statement = d->connection.borrowStatement(d->text.sql);
        for (size_t i = 0; i < d->parameters.size(); ++i)
            d->statement->bind(int(i) + 1, d->parameters[i].bound);
        // (On the server the statement runs here.)
        if (d->statement->columnCount() == 0)
            throw Error(QStringLiteral("The statement returns no rows."));
    } catch (const Error& e) {
        d->giveBack();
        if (e.message().startsWith(QLatin1String("The ")))
            throw;
        throw Error(QStringLiteral("The query failed: ") + e.message(), e.kind());
    }
    d->stopped = false;
    d->running = true;
    d->firstStep = true;
    if (!d->registered) {
        Impl* impl = d.get();
        d->connection.addReader(impl, [impl] { return impl->suspend(); }, [impl] { impl->abandon(); });
        d->registered = true;
    }
    if (first) {
        QStringList columnNames, declaredTypes;
        d->statement->columnShape(columnNames, declaredTypes);
        d->learnColumns(columnNames, declaredTypes);
    }
}

bool StraightRead::next()
{
    if (d->stopped)
        throw Error(QStringLiteral("The read was stopped by a write on its connection."));
    if (!d->running)
        return false;
    try {
        d->onRow = d->statement->step(QStringLiteral("The query failed"));
    } catch (const Error&) {
        d->giveBack();
        throw;
    }
    if (d->firstStep) {
        d->firstStep = false;
        d->checkColumns();
    }
    if (!d->onRow)
        d->endRun();  // ends the statement's read so that the connection sees later changes
    return d->onRow;
}

int StraightRead::column(const QString& field) const
{
    const auto found = d->byName.constFind(field);  // mostly named in capitals already
    const int i = found != d->byName.cend() ? *found : d->byName.value(field.toUpper(), -1);
    if (i < 0)
        throw Error(QStringLiteral("The query has no field %1.").arg(field), ErrorKind::Missing);
    return i;
}

QVariant StraightRead::value(int column) const
{
    const Impl& read = *d;
    if (column < 0 || column >= read.names.size())
        throw Error(QStringLiteral("The query has no column %1.").arg(column + 1), ErrorKind::Missing);
    if (!read.onRow)
        throw Error(QStringLiteral("The query is not on a row."));
    // One value made and handed on (an engine's null is an invalid QVariant).
    QVariant value = read.statement->value(read.raw.at(column));
    const ReadAs as = read.readAs.at(column);
    if (as == ReadAs::Converted || (as == ReadAs::Plain && !value.isValid()))
        value = presentedValue(read.fields.at(column), std::move(value));
    return value;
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
