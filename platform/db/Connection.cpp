// The connection to a data folder: opens (or creates) the folder's SQLite file, keeps the
// folder's structure knowledge and runs statements with bound values.
#include "platform/db/Connection.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/EndedWrites.h"
#include "platform/db/Error.h"
#include "platform/db/FolderReadying.h"
#include "platform/db/Internal.h"
#include "platform/db/MoneyColumns.h"
#include "platform/system/Folders.h"

namespace db {

using namespace detail;

namespace {

// A tag's key that is a field's name, not an expression over fields.
bool keyIsField(const QString& key)
{
    static const QRegularExpression plain(QStringLiteral("^\\w+$"));
    return plain.match(key.trimmed()).hasMatch();
}

// Whether every column `tag` names is in its table: `has` answers for the declared fields (the
// row identity is in every table; an expression's columns are not looked at).
bool tagColumnsPresent(const IndexTag& tag, const std::function<bool(const QString&)>& has)
{
    for (const QString& key : tag.keyFields())
        if (keyIsField(key) && key.compare(RecordIdField, Qt::CaseInsensitive) != 0 && !has(key))
            return false;
    return true;
}

QString keyExpression(Engine& engine, const QString& key)
{
    return keyIsField(key) ? engine.quoted(key.trimmed().toUpper()) : key.trimmed();
}

} // namespace

namespace {

// What a write's text becomes against one description of its table: the text the engine runs,
// and the parameters whose values are stored as a column's (each by the first column it goes
// to). Kept by the text, with the description it was made against: the text of a posting's
// write is read once, not at each of its thousands of runs.
struct StoredWriteText {
    std::shared_ptr<const TableInfo> info;  // held: a description made since is another object
    QString table;
    QString stored;
    QList<std::pair<int, Field>> conversions;
};

StoredWriteText readStoredWrite(Connection& connection, const WriteShape& shape)
{
    static const QRegularExpression parameter(QStringLiteral("^\\?(\\d+)$"));
    StoredWriteText made;
    made.info = connection.tableInfo(shape.table);
    made.table = shape.table;
    QStringList items;
    QSet<int> converted;
    for (const WriteTarget& target : shape.targets) {
        const ColumnInfo* column = made.info->column(target.column);
        QString value = target.value;
        if (column) {
            const Field& field = column->field;
            const QRegularExpressionMatch m = parameter.match(value);
            if (m.hasMatch()) {
                const int index = m.captured(1).toInt() - 1;
                if (index >= 0 && !converted.contains(index)) {
                    made.conversions.append({index, field});
                    converted.insert(index);
                }
            } else if (field.type == FieldType::Text && field.width > 0) {
                value = QStringLiteral("RTRIM(SUBSTR(%1, 1, %2))").arg(value).arg(field.width);
            } else if ((field.type == FieldType::Numeric || field.type == FieldType::Double) && field.decimals > 0) {
                value = QStringLiteral("ROUND(%1, %2)").arg(value).arg(field.decimals);
            } else if (field.type == FieldType::Money) {
                // A sum or difference of amounts in cents: whole cents but for binary noise.
                value = QStringLiteral("ROUND(%1, 2)").arg(value);
            }
        }
        items.append(shape.insert ? value : connection.engine().quoted(target.column) + QStringLiteral(" = ") + value);
    }
    made.stored = shape.prefix + items.join(QLatin1String(", ")) + shape.suffix;
    return made;
}

} // namespace

QString detail::storedWrite(Connection& connection, const QString& sql, QVariantList& values)
{
    thread_local QHash<SqlKey, StoredWriteText> known;
    const StoredWriteText* text = nullptr;
    if (const auto found = known.constFind(SqlKey{sql}); found != known.constEnd()
        && connection.hasTable(found->table) && connection.tableInfo(found->table) == found->info) {
        text = &*found;
    } else {
        const WriteShape shape = writeShape(sql);
        if (shape.table.isEmpty() || !connection.hasTable(shape.table))
            return sql;
        if (known.size() >= 2048)
            known.clear();
        text = &*known.insert(SqlKey{sql}, readStoredWrite(connection, shape));
    }
    for (const auto& [index, field] : text->conversions)
        if (index < values.size())
            values[index] = storedValue(field, values[index]);
    return text->stored;
}

StructureMoment::StructureMoment(Connection& connection) : connection_(connection)
{
    connection_.beginStructureMoment();
}

StructureMoment::~StructureMoment()
{
    connection_.endStructureMoment();
}

StructureChange::StructureChange(Connection& connection)
{
    if (!connection.inTransaction())
        own_ = std::make_unique<Transaction>(connection);
}

StructureChange::~StructureChange() = default;

void StructureChange::done()
{
    if (own_)
        own_->commit();
}

QString detail::indexName(const QString& table, const QString& tag)
{
    return table.toUpper() + QLatin1Char('_') + tag.toUpper();
}

qint64 detail::insertRow(Engine& engine, const TableInfo& table, const QList<QVariant>& values)
{
    QVariantList stored;
    stored.reserve(table.columns.size());
    // The auto-increment columns handed out by the insert itself (left at 0), by their places.
    QVarLengthArray<int, 2> handedOut;
    for (int i = 0; i < table.columns.size(); ++i) {
        const ColumnInfo& column = table.columns[i];
        stored.append(i < values.size() && values[i].isValid() ? storedValue(column.field, values[i])
                                                               : emptyValue(column.field));
        if (column.field.type == FieldType::AutoInc && stored.last().toLongLong() == 0)
            handedOut.append(i);
    }
    // The text depends only on the table and on which columns the insert hands out: it is made
    // once per table (the description goes with a change of structure, and the text with it),
    // as a load of many rows, and every save of a form, would otherwise spend much of its time
    // writing it.
    const bool handsOut = !handedOut.isEmpty();
    QString& kept = handsOut ? table.handOutInsertSql : table.insertSql;
    if (handsOut && table.handedOut != handedOut)
        kept.clear();
    if (kept.isEmpty()) {
        QStringList names;
        QStringList marks;
        int marked = 0;
        for (int i = 0; i < table.columns.size(); ++i) {
            const ColumnInfo& column = table.columns[i];
            names.append(engine.quoted(column.name));
            if (handedOut.contains(i)) {
                // Handed out within the insert itself, which runs under the database's write lock.
                marks.append(QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)")
                                 .arg(engine.quoted(column.name), engine.quoted(table.name)));
                continue;
            }
            marks.append(QStringLiteral("?%1").arg(++marked));
        }
        kept = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(engine.quoted(table.name), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        if (handsOut)
            table.handedOut = handedOut;
    }
    if (handsOut)
        for (qsizetype i = handedOut.size() - 1; i >= 0; --i)
            stored.removeAt(handedOut[i]);
    try {
        return engine.insert(kept, stored);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Adding a row to %1 failed: %2").arg(table.name, e.message()), e.kind());
    }
}

struct Connection::Impl {
    QString folder;
    std::unique_ptr<Engine> engine;
    QHash<SqlKey, std::shared_ptr<Statement>> statements;
    // Statements of queries: idle ones by their text, and those lent to a query now (a
    // statement lent before the structure changed is not kept when it comes back).
    using IdleList = std::vector<std::unique_ptr<Statement>>;
    std::unordered_map<QString, IdleList, SqlTextHash> idle;
    int idleCount = 0;
    QSet<const Statement*> lent;
    qint64 idleVersion = -1;  // the structure version the idle statements were prepared under
    // The idle lists asked for last, by the text as its reader holds it: a run that opens the same
    // few reads again for each of its rows finds them without hashing their long texts. An entry
    // holds its text, so a text of our own heap at the same place and of the same length is the
    // same text.
    std::array<std::pair<QString, IdleList*>, 8> recentIdle;
    std::size_t nextIdle = 0;
    IdleList& idleFor(const QString& sql)
    {
        // Not static or borrowed letters (d_ptr() only reads, but is not marked so).
        const bool owned = const_cast<QString::DataPointer&>(sql.data_ptr()).d_ptr() != nullptr;
        if (owned)
            for (const auto& [text, list] : recentIdle)
                if (text.constData() == sql.constData() && text.size() == sql.size())
                    return *list;
        IdleList& list = idle[sql];
        if (owned) {
            recentIdle[nextIdle] = {sql, &list};
            nextIdle = (nextIdle + 1) % recentIdle.size();
        }
        return list;
    }
    void clearIdle()
    {
        idle.clear();
        idleCount = 0;
        recentIdle.fill({});
        nextIdle = 0;
    }
    QHash<QString, std::shared_ptr<const TableInfo>> tables;
    QSet<QString> present;  // tables the engine was asked about and has; forgotten with `tables`
    QHash<QString, Connection::CommonTrigrams> commonTrigrams;
    bool presentWhole = false;  // `present` holds every table the engine has
    // The tables asked for last, by the name as the caller gave it (a posting asks for the same
    // few tables row after row: its lines, the stock, the header); forgotten with `tables`.
    std::array<std::pair<QString, std::shared_ptr<const TableInfo>>, 4> recent;
    std::size_t nextRecent = 0;
    void rememberAsked(const QString& asked, const std::shared_ptr<const TableInfo>& info)
    {
        recent[nextRecent] = {asked, info};
        nextRecent = (nextRecent + 1) % recent.size();
    }
    // Every table's columns, read in one look at the catalogue once a second table not yet
    // described is asked for (a start asks for some fifty, one after the other; a change of
    // structure, then a table or two, and the next change, keep to one table at a time);
    // forgotten with `tables`.
    QHash<QString, QList<Engine::Column>> allColumns;
    QSet<QString> allWithIdentity;
    bool allColumnsRead = false;
    int tablesDescribed = 0;  // one at a time since `tables` was last forgotten
    void forgetTables()
    {
        tables.clear();
        present.clear();
        presentWhole = false;
        allColumns.clear();
        allWithIdentity.clear();
        allColumnsRead = false;
        tablesDescribed = 0;
        recent.fill({});
        nextRecent = 0;
    }
    // The reads told before a write and at the close, in the order they came. A walk of the
    // list calls out to each read, which may stop itself or another read (removeReader) or
    // open one (addReader): a read gone is marked and passed over, and one that comes waits
    // aside until the walk ends, so the list is neither copied nor moved under the walk.
    struct Reader {
        const void* key;
        std::function<bool()> suspend;
        std::function<void()> abandon;
        bool gone = false;
    };
    std::vector<Reader> readers;
    std::vector<Reader> readersCome;  // added during the walk
    bool walkingReaders = false;
    void addReader(std::vector<Reader>& list, const void* key, std::function<bool()>&& suspend,
                   std::function<void()>&& abandon)
    {
        for (Reader& r : list)
            if (r.key == key) {
                r.suspend = std::move(suspend);
                r.abandon = std::move(abandon);
                r.gone = false;
                return;
            }
        list.push_back({key, std::move(suspend), std::move(abandon)});
    }
    // Ends a walk: the reads gone leave the list and those that came join it.
    void endReaderWalk()
    {
        walkingReaders = false;
        std::erase_if(readers, [](const Reader& r) { return r.gone; });
        for (Reader& come : readersCome)
            addReader(readers, come.key, std::move(come.suspend), std::move(come.abandon));
        readersCome.clear();
    }
    int savepointDepth = 0;  // of the innermost Transaction open as a savepoint
    // This connection changed the structure inside the transaction open now: a rollback undoes
    // the change, and the version with it, which another connection may then reach again with
    // a change of its own, so what was learnt of the tables since is forgotten.
    bool changedInTransaction = false;
    bool snapshot = false;  // a ReadSnapshot is open
    qint64 schemaVersion = -1;  // of the tables known above
    // Inside a moment (StructureMoment, nested) the structure version read first answers every
    // later check. On SQLite each reading outside a transaction is a read of the file of its own,
    // with its own locks: a query's opening checks its table twice and its statement once.
    int moments = 0;
    qint64 momentVersion = -1;
    qint64 structureVersion()
    {
        if (moments > 0 && momentVersion >= 0)
            return momentVersion;
        const qint64 version = engine->structureVersion();
        if (moments > 0)
            momentVersion = version;
        return version;
    }

    void forgetUndoneChanges()
    {
        if (!changedInTransaction)
            return;
        clearIdle();
        lent.clear();
        forgetTables();
        schemaVersion = -1;
        momentVersion = -1;
    }

    // Another connection may have changed a table (the start-up upgrades add columns).
    void forgetChangedTables()
    {
        if (const qint64 current = structureVersion(); current != schemaVersion) {
            forgetTables();
            schemaVersion = current;
        }
    }

    ~Impl()
    {
        walkingReaders = true;
        for (Reader& reader : readers)
            if (!reader.gone) {
                reader.gone = true;
                reader.abandon();
            }
        readers.clear();
        readersCome.clear();
        statements.clear();
        clearIdle();
        engine.reset();
    }
};

Connection::Connection(std::nullptr_t) : d(std::make_unique<Impl>()) {}

Connection::Connection(const QString& alias) : Connection(nullptr)
{
    openFile(sys::dataFolder(alias));
}

Connection::~Connection() = default;

std::unique_ptr<Connection> Connection::openFolder(const QString& folder)
{
    std::unique_ptr<Connection> connection(new Connection(nullptr));
    connection->openFile(folder);
    return connection;
}

QString Connection::databaseFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("zrc.sqlite3"));
}

bool Connection::onServer(const QString& folder)
{
    return QFileInfo::exists(serverSettingsFile(folder));
}

bool Connection::holdsDatabase(const QString& folder)
{
    if (!onServer(folder))
        return QFileInfo::exists(databaseFile(folder));
    ServerSettings settings;
    if (!readServerSettings(folder, settings))
        return false;
    // A server database without the system's tables is a new business's, made as a new folder is.
    return openPostgres(folder, settings)->hasTables();
}

void Connection::openFile(const QString& folder)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        throw Error(QStringLiteral("The data folder %1 does not exist.").arg(folder), ErrorKind::Missing);
    ServerSettings settings;
    if (readServerSettings(folder, settings)) {
        d->folder = folderInfo.absoluteFilePath();
        d->engine = openPostgres(d->folder, settings);
        return;
    }
    const QString file = databaseFile(folder);
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("The folder %1 is not a data folder: it holds no database.").arg(folder), ErrorKind::Missing);
    if (!folderInfo.isWritable() || !QFileInfo(file).isWritable())
        throw Error(QStringLiteral("The data folder %1 cannot be written.").arg(folder), ErrorKind::Io);
    d->folder = folderInfo.absoluteFilePath();
    d->engine = openSqlite(folder, file, SqliteOpen::Open);
}

void Connection::createTables(const CreateOptions& options)
{
    Transaction transaction(*this);
    for (const TableDef* table : Schema::instance().tables()) {
        if (table->module == module::Companion || options.withoutModules.contains(table->module, Qt::CaseInsensitive))
            continue;
        createTable(*table, !options.withoutUpgradeColumns);
    }
    transaction.commit();
}

void Connection::createDataFolder(const QString& folder, const CreateOptions& options)
{
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("The data folder %1 cannot be created.").arg(folder), ErrorKind::Io);
    ServerSettings settings;
    if (readServerSettings(folder, settings)) {
        // The folder names a server database: it is set up as a new folder's file would be, in
        // one transaction, so a failure leaves it empty.
        Connection connection(nullptr);
        connection.d->folder = QFileInfo(folder).absoluteFilePath();
        connection.d->engine = openPostgres(connection.d->folder, settings);
        if (connection.d->engine->hasTables())
            throw Error(QStringLiteral("The folder %1 already holds a database.").arg(folder));
        connection.createTables(options);
        return;
    }
    const QString file = databaseFile(folder);
    if (QFileInfo::exists(file))
        throw Error(QStringLiteral("The folder %1 already holds a database.").arg(folder));

    // The database is built complete under a name of its own and then renamed into place, so a
    // crash while it is made leaves no half-made database that later starts would take for real.
    const QString building = file + QStringLiteral(".new");
    for (const QString& leftover : {building, building + QStringLiteral("-journal"), building + QStringLiteral("-wal"),
                                    building + QStringLiteral("-shm")})
        QFile::remove(leftover);
    {
        Connection connection(nullptr);
        connection.d->folder = QFileInfo(folder).absoluteFilePath();
        connection.d->engine = openSqlite(folder, building, SqliteOpen::Create);
        connection.createTables(options);
        // Opened in WAL mode from now on; the file is switched before it gets its final name.
        connection.forgetStatements();
        connection.d->engine->run(QStringLiteral("PRAGMA journal_mode = WAL"));
        connection.d->engine->run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile::remove(building + QStringLiteral("-wal"));
    QFile::remove(building + QStringLiteral("-shm"));
    QFile locks(lockFile(folder));
    locks.open(QIODevice::WriteOnly | QIODevice::Append);
    if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(file).constData()) != 0)
        throw Error(QStringLiteral("The data folder %1 cannot be created: %2")
                        .arg(folder, QString::fromLocal8Bit(std::strerror(errno))), ErrorKind::Io);
}

QString Connection::path() const
{
    return d->folder;
}

bool Connection::hasTable(const QString& nameOrFile) const
{
    // Every query asks this before it opens: a table already described is there without
    // another look through the engine's catalogue.
    const QString name = Schema::normalName(nameOrFile);
    d->forgetChangedTables();
    if (d->tables.contains(name) || d->present.contains(name))
        return true;
    if (d->presentWhole)
        return false;
    // Where the engine lists them all in one look, that look answers this and every later ask
    // (a start asks after every table the system knows, most of them absent).
    if (d->engine->tableNames(d->present)) {
        d->presentWhole = true;
        return d->present.contains(name);
    }
    if (!d->engine->hasTable(name))
        return false;
    d->present.insert(name);
    return true;
}

std::shared_ptr<const TableInfo> Connection::tableInfo(const QString& table)
{
    d->forgetChangedTables();
    for (const auto& [asked, known] : d->recent)
        if (known && asked == table)
            return known;
    const QString name = Schema::normalName(table);
    if (auto found = d->tables.value(name)) {
        d->rememberAsked(table, found);
        return found;
    }
    auto info = std::make_shared<TableInfo>();
    info->name = name;
    if (!d->allColumnsRead && d->tablesDescribed >= 1)
        d->allColumnsRead = d->engine->allColumns(d->allColumns, d->allWithIdentity);
    QList<Engine::Column> columns;
    if (const auto all = d->allColumns.constFind(name); all != d->allColumns.cend()) {
        columns = *all;
        info->identity = d->allWithIdentity.contains(name);
    } else {
        // Not in the catalogue as read in one look: made since, perhaps by another workstation.
        if (!d->engine->hasTable(name))
            throw Error(QStringLiteral("The table %1 is not in the database.").arg(table), ErrorKind::Missing);
        columns = d->engine->columns(name, &info->identity);
        ++d->tablesDescribed;
    }
    // Money columns are stored as doubles; the registry says which they are (looked for in it
    // only for a table that has a double: a search of the registry costs more than the rest).
    std::optional<const TableDef*> declared;
    for (const Engine::Column& column : std::as_const(columns)) {
        info->byUpperName.insert(column.name.toUpper(), int(info->columns.size()));
        Field field = fieldFromDeclared(column.name, column.declared);
        if (field.type == FieldType::Double) {
            if (!declared)
                declared = Schema::instance().find(name);
            if (const Field* known = *declared ? (*declared)->field(column.name) : nullptr;
                known && known->type == FieldType::Money)
                field.type = FieldType::Money;
        }
        info->columns.append(ColumnInfo{column.name, field});
    }
    d->tables.insert(name, info);
    d->rememberAsked(table, info);
    return info;
}

bool Connection::hasField(const QString& table, const QString& field) const
{
    auto* self = const_cast<Connection*>(this);
    if (!hasTable(table))
        return false;
    return self->tableInfo(table)->indexOf(field) >= 0;
}

QStringList Connection::fieldNames(const QString& table) const
{
    QStringList names;
    for (const ColumnInfo& column : const_cast<Connection*>(this)->tableInfo(table)->columns)
        names.append(column.name);
    return names;
}

void Connection::createTable(const TableDef& table, bool withUpgradeColumns)
{
    suspendReads();
    QList<Field> fields;
    for (const Field& field : table.fields)
        if (withUpgradeColumns || !table.upgradeColumns.contains(field.name, Qt::CaseInsensitive))
            fields.append(field);
    const QString name = Schema::normalName(table.name);
    StructureChange change(*this);
    d->engine->createTable(name, fields);
    schemaChanged();
    // A tag on a column left out (as an old folder lacks it) waits for the start-up upgrade.
    const auto made = [&](const QString& key) {
        return withUpgradeColumns || !table.upgradeColumns.contains(key, Qt::CaseInsensitive);
    };
    for (const IndexTag& tag : table.tags)
        if (tagColumnsPresent(tag, made))
            addIndex(name, tag);
    if (const TableUpkeep* upkeep = tableUpkeep(name)) {
        for (const QString& field : upkeep->searchedFields)
            if (made(field))
                d->engine->createTrigramIndex(name, field);
        for (const KeptTotal& total : upkeep->keptTotals)
            if (made(total.field) && made(total.key))
                d->engine->createKeptTotal(name, total);
    }
    const auto info = table.initialRows.isEmpty() ? nullptr : tableInfo(name);
    for (const QVariantMap& row : table.initialRows) {
        QList<QVariant> values(info->columns.size());
        for (auto it = row.begin(); it != row.end(); ++it) {
            const int i = info->indexOf(it.key());
            if (i < 0)
                throw Error(QStringLiteral("The table %1 has no field %2.").arg(name, it.key()), ErrorKind::Missing);
            values[i] = it.value();
        }
        insertRow(*d->engine, *info, values);
    }
    change.done();
}

void Connection::dropTable(const QString& table)
{
    suspendReads();
    forgetStatements();
    StructureChange change(*this);
    d->engine->run(QStringLiteral("DROP TABLE %1").arg(d->engine->quoted(tableInfo(table)->name)));
    schemaChanged();
    change.done();
}

void Connection::widenColumns(const QString& table, const QList<Field>& fields)
{
    if (fields.isEmpty())
        return;
    suspendReads();
    forgetStatements();
    const QString name = tableInfo(table)->name;
    Transaction transaction(*this);
    d->engine->widenColumns(name, fields);
    schemaChanged();
    transaction.commit();
}

void Connection::addIndex(const QString& table, const IndexTag& tag)
{
    suspendReads();
    const auto info = tableInfo(table);
    QStringList keys;
    for (const QString& key : tag.keyFields())
        keys.append(keyExpression(*d->engine, key));
    d->engine->createIndex(info->name, indexName(info->name, tag.name), keys, tag.unique);
}

void Connection::dropIndex(const QString& table, const QString& tagName)
{
    suspendReads();
    const auto info = tableInfo(table);
    if (!indexTags(info->name).contains(tagName.toUpper()))
        throw Error(QStringLiteral("The table %1 has no index tag %2.").arg(info->name, tagName), ErrorKind::Missing);
    forgetStatements();
    StructureChange change(*this);
    d->engine->run(QStringLiteral("DROP INDEX %1").arg(d->engine->quoted(indexName(info->name, tagName))));
    d->engine->structureChanged();
    change.done();
}

QStringList Connection::indexTags(const QString& table) const
{
    const auto info = const_cast<Connection*>(this)->tableInfo(table);
    QStringList tags;
    const QString prefix = info->name.toUpper() + QLatin1Char('_');
    for (const QString& name : d->engine->indexNames(info->name))
        if (name.startsWith(prefix))
            tags.append(name.mid(prefix.size()));
    return tags;
}

void Connection::prepareFolder()
{
    if (inTransaction())
        return;
    prepareFolderForUse(*this);
    for (const ReadyingStep& step : readyingSteps(*this))
        step.run();
}

void prepareFolderForUse(Connection& c)
{
    if (c.inTransaction())
        return;
    QStringList changed;  // tables whose indexes changed: their statistics are made again
    for (const TableDef* declared : Schema::instance().tables()) {
        if (!c.hasTable(declared->name))
            continue;
        // A narrower index left beside the tag that replaced it would still tempt the planner.
        if (!declared->retiredTags.isEmpty()) {
            const QStringList present = c.indexTags(declared->name);
            for (const QString& retired : declared->retiredTags)
                if (present.contains(retired.toUpper())) {
                    c.dropIndex(declared->name, retired);
                    changed.append(declared->name);
                }
        }
        // Totals kept since a folder was made are made once from the table's rows: the screens
        // read them at once.
        const TableUpkeep* upkeep = tableUpkeep(declared->name);
        if (!upkeep)
            continue;
        const QString name = c.tableInfo(declared->name)->name;
        for (const KeptTotal& total : upkeep->keptTotals)
            if (c.hasField(name, total.field) && c.hasField(name, total.key) && !c.engine().hasKeptTotal(name, total)) {
                Transaction transaction(c);
                c.engine().createKeptTotal(name, total);
                transaction.commit();
            }
    }
    c.suspendReads();
    changed.removeDuplicates();
    if (!changed.isEmpty())
        c.engine().refreshStatistics(changed);
}

bool upkeepDone(Connection& connection, OnceUpkeep upkeep)
{
    return (connection.engine().upkeepMarks() & qint64(upkeep)) != 0;
}

void markUpkeepDone(Connection& connection, OnceUpkeep upkeep)
{
    detail::Engine& engine = connection.engine();
    const qint64 marks = engine.upkeepMarks();
    if (!(marks & qint64(upkeep)))
        engine.setUpkeepMarks(marks | qint64(upkeep));
}

void forgetUpkeepDone(Connection& connection)
{
    detail::Engine& engine = connection.engine();
    if (engine.upkeepMarks() != 0)
        engine.setUpkeepMarks(0);
}

QList<ReadyingStep> readyingSteps(Connection& c)
{
    QList<ReadyingStep> steps;
    if (c.inTransaction())
        return steps;
    // The tables whose indexes the steps make: their statistics are made again after them (a
    // new index without statistics beside indexes with them can mislead the planner).
    auto changed = std::make_shared<QStringList>();
    // Amounts that older versions stored with fractions of a cent are rounded, once.
    if (!moneyTidied(c))
        steps.append({QStringLiteral("the amounts stored with fractions of a cent"), [&c] { roundStoredMoney(c); }});
    // Every table's index names in one look (a look per table cost a round trip each on the
    // server).
    const QHash<QString, QStringList> indexes = c.engine().indexNamesByTable();
    for (const TableDef* declared : Schema::instance().tables()) {
        if (!c.hasTable(declared->name))
            continue;
        const QString name = declared->name.toUpper();
        QStringList present;
        for (const QString& index : indexes.value(name))
            if (index.startsWith(name + QLatin1Char('_')))
                present.append(index.mid(name.size() + 1));
        QList<IndexTag> missing;
        for (const IndexTag& tag : declared->tags) {
            if (present.contains(tag.name.toUpper()))
                continue;
            // A tag on a column the folder does not have yet (added by a start-up upgrade) waits
            // for the next start.
            if (tagColumnsPresent(tag, [&](const QString& key) { return c.hasField(name, key); }))
                missing.append(tag);
        }
        if (!missing.isEmpty())
            steps.append({QStringLiteral("the indexes of %1").arg(name), [&c, name, missing, changed] {
                              for (const IndexTag& tag : missing)
                                  c.addIndex(name, tag);
                              changed->append(name);
                          }});
        // Folders made before a field was searched by its trigrams get the index once, made from
        // the table's rows.
        if (const TableUpkeep* upkeep = tableUpkeep(name))
            for (const QString& field : upkeep->searchedFields)
                if (c.hasField(name, field)
                    && (!c.engine().hasTrigramIndex(name, field) || !c.engine().hasGramIndex(name, field)))
                    steps.append({QStringLiteral("the search index of %1.%2").arg(name, field.toUpper()),
                                  [&c, name, field, changed] {
                                      if (c.engine().createTrigramIndex(name, field))
                                          changed->append(name);
                                  }});
    }
    // The planner statistics of those tables, and of the tables that have none or have changed
    // much since theirs were made (the look for them is quick, the statistics are not).
    steps.append({QStringLiteral("the planner statistics"), [&c, changed] {
                      c.suspendReads();
                      changed->removeDuplicates();
                      if (!changed->isEmpty())
                          c.engine().refreshStatistics(*changed);
                      c.engine().refreshStatistics({});
                  }});
    return steps;
}

void Connection::refreshStatistics(const QStringList& tables)
{
    if (tables.isEmpty() || inTransaction())
        return;
    QStringList names;
    for (const QString& table : tables)
        if (hasTable(table))
            names.append(tableInfo(table)->name);
    suspendReads();
    d->engine->refreshStatistics(names);
}

void Connection::reindex(const QString& table)
{
    d->engine->reindex(table.isEmpty() ? QString() : tableInfo(table)->name);
}

void Connection::compact()
{
    suspendReads();
    forgetStatements();
    d->engine->compact();
}

void Connection::exec(const QString& sql, const QVariantList& values)
{
    suspendReads();
    QString alterTable;
    Field added;
    if (parseAlter(sql, alterTable, added)) {
        if (!values.isEmpty())
            throw Error(QStringLiteral("The statement takes 0 values, %1 were given.").arg(values.size()), ErrorKind::BadParameter);
        forgetStatements();
        StructureChange change(*this);
        d->engine->addColumn(tableInfo(alterTable)->name, added);
        schemaChanged();
        change.done();
        return;
    }
    const PreparedText text = prepareText(sql);
    if (values.size() != text.names.size())
        throw Error(QStringLiteral("The statement takes %1 values, %2 were given.").arg(text.names.size()).arg(values.size()),
                    ErrorKind::BadParameter);
    QVariantList bound = values;
    const QString stored = storedWrite(*this, text.sql, bound);
    const bool structure = changesStructure(sql);
    std::optional<StructureChange> change;
    if (structure)
        forgetStatements();
    if (changesTables(sql))
        change.emplace(*this);
    if (text.names.isEmpty() && stored == text.sql) {
        d->engine->run(sql);
    } else {
        Statement& s = cachedStatement(stored);
        ResetOnExit reset(s);
        for (int i = 0; i < bound.size(); ++i)
            s.bind(i + 1, parameterValue(bound[i]));
        while (s.step(QStringLiteral("The statement failed"))) {
        }
    }
    if (structure)
        schemaChanged();
    if (change)
        change->done();
}

int Connection::changes() const
{
    return d->engine->changes();
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values)
{
    const PreparedText text = prepareText(sql);
    if (values.size() != text.names.size())
        throw Error(QStringLiteral("The statement takes %1 values, %2 were given.").arg(text.names.size()).arg(values.size()),
                    ErrorKind::BadParameter);
    Statement& s = cachedStatement(text.sql);
    ResetOnExit reset(s);
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, parameterValue(values[i]));
    if (!s.step(QStringLiteral("The query failed")))
        return QVariant();
    const QString declared = s.declaredType(0);
    const QVariant value = s.value(0);
    return declared.isEmpty() ? value : presentedValue(fieldFromDeclared(QString(), declared), value);
}

qint64 Connection::insert(const QString& table, const QVariantMap& values)
{
    suspendReads();
    const auto info = tableInfo(table);
    QList<QVariant> row(info->columns.size());
    int position = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int i = info->indexAt(position++, it.key());
        if (i < 0)
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(info->name, it.key()), ErrorKind::Missing);
        row[i] = it.value().isValid() ? it.value() : emptyValue(info->columns[i].field);
    }
    return insertRow(*d->engine, *info, row);
}

qint64 Connection::insertNumbered(const QString& table, const QVariantMap& values)
{
    const auto info = tableInfo(table);
    const auto numbered = std::find_if(info->columns.begin(), info->columns.end(),
                                       [](const ColumnInfo& c) { return c.field.type == FieldType::AutoInc; });
    if (numbered == info->columns.end())
        throw Error(QStringLiteral("The table %1 hands out no numbers.").arg(info->name), ErrorKind::Missing);
    const qint64 rowId = insert(table, values);
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(d->engine->quoted(numbered->name), d->engine->quoted(info->name),
                           d->engine->quoted(RecordIdField)),
                  {rowId})
        .toLongLong();
}

int Connection::update(const QString& table, const QVariantMap& values, const QString& condition,
                       const QVariantList& conditionValues)
{
    suspendReads();
    const auto info = tableInfo(table);
    if (values.isEmpty())
        return 0;
    QVariantList bound;
    bound.reserve(values.size());
    QVarLengthArray<int, 16> places;
    int position = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int i = info->indexAt(position++, it.key());
        if (i < 0)
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(info->name, it.key()), ErrorKind::Missing);
        bound.append(storedValue(info->columns[i].field, it.value()));
        places.append(i);
    }
    const PreparedText where = prepareText(condition);
    if (where.names.size() != conditionValues.size())
        throw Error(QStringLiteral("The condition takes %1 values, %2 were given.")
                        .arg(where.names.size()).arg(conditionValues.size()), ErrorKind::BadParameter);
    TableInfo::LastUpdate& last = info->lastUpdate;
    if (last.sql.isEmpty() || last.places != places || last.condition != condition) {
        QString key;  // the columns set and the condition: the statement's text is made once for each
        for (const int i : places)
            key += info->columns[i].name + QLatin1Char('\n');
        key += QLatin1Char('\n') + condition;
        if (info->updateSql.size() >= 256 && !info->updateSql.contains(key))
            info->updateSql.clear();
        QString& sql = info->updateSql[key];
        if (sql.isEmpty()) {
            QStringList sets;
            for (const int i : places)
                sets.append(d->engine->quoted(info->columns[i].name) + QStringLiteral(" = ?%1").arg(sets.size() + 1));
            sql = QStringLiteral("UPDATE %1 SET %2").arg(d->engine->quoted(info->name), sets.join(QLatin1String(", ")));
            if (!condition.trimmed().isEmpty())
                sql += QStringLiteral(" WHERE ") + prepareText(condition, int(bound.size())).sql;
        }
        last = {places, condition, sql};
    }
    if (info->saveFailure.isEmpty())
        info->saveFailure = QStringLiteral("Saving the rows of %1 failed").arg(info->name);
    Statement& s = cachedStatement(last.sql);
    ResetOnExit reset(s);
    int index = 1;
    for (const QVariant& value : std::as_const(bound))
        s.bind(index++, value);
    for (const QVariant& value : conditionValues)
        s.bind(index++, parameterValue(value));
    s.step(info->saveFailure);
    return d->engine->changes();
}

int Connection::remove(const QString& table, const QString& condition, const QVariantList& conditionValues)
{
    suspendReads();
    const auto info = tableInfo(table);
    const PreparedText where = prepareText(condition);
    if (where.names.size() != conditionValues.size())
        throw Error(QStringLiteral("The condition takes %1 values, %2 were given.")
                        .arg(where.names.size()).arg(conditionValues.size()), ErrorKind::BadParameter);
    QString sql = QStringLiteral("DELETE FROM %1").arg(d->engine->quoted(info->name));
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    Statement& s = cachedStatement(sql);
    ResetOnExit reset(s);
    for (int i = 0; i < conditionValues.size(); ++i)
        s.bind(i + 1, parameterValue(conditionValues[i]));
    s.step(QStringLiteral("Deleting the rows of %1 failed").arg(info->name));
    return d->engine->changes();
}

bool Connection::inReadSnapshot() const
{
    return d->snapshot;
}

bool Connection::inTransaction() const
{
    return d->engine->inTransaction();
}

Engine& Connection::engine() const
{
    return *d->engine;
}

QHash<QString, Connection::CommonTrigrams>& Connection::commonTrigrams()
{
    return d->commonTrigrams;
}

Statement& Connection::cachedStatement(const QString& sql)
{
    if (const auto found = d->statements.constFind(SqlKey{sql}); found != d->statements.cend())
        return **found;
    std::shared_ptr<Statement> s = d->engine->prepare(sql);
    d->statements.insert(SqlKey{sql}, s);
    return *s;
}

std::unique_ptr<Statement> Connection::borrowStatement(const QString& sql)
{
    // SQLite reads the columns of a kept statement as they were when it was prepared until it
    // runs again, so statements kept from before another connection changed a table's columns
    // are not lent (the server prepares a changed statement again itself).
    if (d->idleCount > 0 && d->engine->kind() == Engine::Kind::Sqlite) {
        if (const qint64 version = d->structureVersion(); version != d->idleVersion)
            d->clearIdle();
    }
    std::unique_ptr<Statement> s;
    if (Impl::IdleList& kept = d->idleFor(sql); !kept.empty()) {
        s = std::move(kept.back());
        kept.pop_back();
        --d->idleCount;
    } else {
        s = d->engine->prepare(sql);
    }
    d->lent.insert(s.get());
    return s;
}

void Connection::returnStatement(const QString& sql, std::unique_ptr<Statement> statement)
{
    // A few idle statements per text are enough for queries open side by side; a form that
    // builds many texts does not grow the connection without end.
    const int kMaxIdle = 256;
    const int kMaxIdlePerText = 4;
    if (!statement || !d->lent.remove(statement.get()))
        return;
    statement->reset();
    Impl::IdleList& kept = d->idleFor(sql);
    if (int(kept.size()) >= kMaxIdlePerText || d->idleCount >= kMaxIdle)
        return;
    if (d->idleCount == 0 && d->engine->kind() == Engine::Kind::Sqlite)
        d->idleVersion = d->structureVersion();
    kept.push_back(std::move(statement));
    ++d->idleCount;
}

void Connection::forgetStatements()
{
    d->statements.clear();
    d->clearIdle();
    d->lent.clear();
}

void Connection::addReader(const void* reader, std::function<bool()> finish, std::function<void()> abandon)
{
    d->addReader(d->walkingReaders ? d->readersCome : d->readers, reader, std::move(finish), std::move(abandon));
}

void Connection::removeReader(const void* reader)
{
    if (d->walkingReaders) {
        for (Impl::Reader& r : d->readers)
            if (r.key == reader)
                r.gone = true;
        std::erase_if(d->readersCome, [reader](const Impl::Reader& r) { return r.key == reader; });
        return;
    }
    const auto found = std::find_if(d->readers.begin(), d->readers.end(),
                                    [reader](const Impl::Reader& r) { return r.key == reader; });
    if (found != d->readers.end())
        d->readers.erase(found);
}

// Every save comes here, mostly with a few idle reads that only answer that they stay: the
// list is walked where it is.
void Connection::suspendReads()
{
    if (d->readers.empty() || d->walkingReaders)
        return;
    d->walkingReaders = true;
    struct EndWalk {
        Impl& d;
        ~EndWalk() { d.endReaderWalk(); }
    } endWalk{*d};
    // The list keeps its size and place during the walk (what comes waits aside).
    for (Impl::Reader& r : d->readers)
        if (!r.gone && !r.suspend())
            r.gone = true;
}

void Connection::beginStructureMoment()
{
    ++d->moments;
}

void Connection::endStructureMoment()
{
    if (--d->moments == 0)
        d->momentVersion = -1;
}

void Connection::schemaChanged()
{
    d->momentVersion = -1;
    d->changedInTransaction = d->changedInTransaction || inTransaction();
    d->clearIdle();
    d->lent.clear();
    d->forgetTables();
    d->engine->structureChanged();
}

namespace {

std::atomic<quint64> writesEnded{0};

} // namespace

quint64 writesEndedByErrors()
{
    return writesEnded.load();
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.suspendReads();
    if (!connection_.inTransaction()) {
        try {
            connection_.engine().begin();
        } catch (const Error&) {
            ++writesEnded;
            throw;
        }
        connection_.d->savepointDepth = 0;
        connection_.d->changedInTransaction = false;
    } else {
        // Named by its depth, so that the names, and the statements the engine keeps for them,
        // are few; only the innermost open one is ever ended.
        depth_ = ++connection_.d->savepointDepth;
        savepoint_ = QStringLiteral("zrc_savepoint_%1").arg(depth_);
        connection_.engine().savepoint(savepoint_);
    }
}

Transaction::~Transaction()
{
    if (done_)
        return;
    // Ended by an error on its way to the screen (not by an early return that wrote nothing).
    if (std::uncaught_exceptions() > 0)
        ++writesEnded;
    try {
        rollback();
    } catch (const Error&) {
        // Nothing more can be done while unwinding; the engine rolls back when the connection closes.
    }
}

void Transaction::commit()
{
    if (done_)
        throw Error(QStringLiteral("The transaction has already ended."));
    connection_.suspendReads();
    if (savepoint_.isEmpty()) {
        connection_.engine().beforeCommit();
        connection_.d->changedInTransaction = false;
        connection_.engine().run(QStringLiteral("COMMIT"));
        detail::noteWriteSaved();
    } else {
        connection_.d->savepointDepth = depth_ - 1;
        connection_.engine().release(savepoint_);
    }
    done_ = true;
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    connection_.d->forgetUndoneChanges();
    connection_.suspendReads();
    if (savepoint_.isEmpty()) {
        connection_.d->changedInTransaction = false;
        if (connection_.inTransaction())
            connection_.engine().run(QStringLiteral("ROLLBACK"));
    } else {
        connection_.d->savepointDepth = depth_ - 1;
        connection_.engine().rollbackTo(savepoint_);
    }
}

ReadSnapshot::ReadSnapshot(Connection& connection) : connection_(connection)
{
    connection_.suspendReads();
    if (connection_.inTransaction())
        throw Error(QStringLiteral("A consistent reading cannot begin inside a transaction."));
    Engine& engine = connection_.engine();
    // The moment is fixed by the first read after the BEGIN, not by the BEGIN itself.
    if (engine.kind() == Engine::Kind::Sqlite)
        engine.run(QStringLiteral("BEGIN DEFERRED; SELECT COUNT(*) FROM sqlite_master"));
    else
        engine.run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT 1"));
    connection_.d->snapshot = true;
}

LongWriteRun::LongWriteRun(Connection& connection) : connection_(connection)
{
    connection_.engine().longWriteRun(true);
}

LongWriteRun::~LongWriteRun()
{
    try {
        connection_.engine().longWriteRun(false);
    } catch (const Error&) {
        // The larger cache stays until the connection closes: nothing is lost by it.
    }
}

ReadSnapshot::~ReadSnapshot()
{
    connection_.d->snapshot = false;
    try {
        connection_.suspendReads();
        if (connection_.inTransaction())
            connection_.engine().run(QStringLiteral("COMMIT"));
    } catch (const Error&) {
        // Nothing was written: the engine ends the reading when the connection closes.
    }
}

} // namespace db
