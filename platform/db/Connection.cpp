// The connection to a data folder: opens (or creates) the folder's SQLite file, keeps the
// folder's structure knowledge and runs statements with bound values.
#include "platform/db/Connection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/system/Folders.h"

namespace db {

using namespace detail;

namespace {

const int kBusyTimeoutMs = 5000;

void run(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message); rc != SQLITE_OK) {
        const QString reason = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw Error(reason, errorKind(sqlite3_extended_errcode(db), reason));
    }
}

QString keyExpression(const QString& key)
{
    static const QRegularExpression plain(QStringLiteral("^\\w+$"));
    return plain.match(key.trimmed()).hasMatch() ? quoted(key.trimmed().toUpper()) : key.trimmed();
}

} // namespace

QString detail::storedWrite(Connection& connection, const QString& sql, QVariantList& values)
{
    const WriteShape shape = writeShape(sql);
    if (shape.table.isEmpty() || !connection.hasTable(shape.table))
        return sql;
    static const QRegularExpression parameter(QStringLiteral("^\\?(\\d+)$"));
    const auto info = connection.tableInfo(shape.table);
    QStringList items;
    QSet<int> converted;
    for (const WriteTarget& target : shape.targets) {
        const ColumnInfo* column = info->column(target.column);
        QString value = target.value;
        if (column) {
            const Field& field = column->field;
            const QRegularExpressionMatch m = parameter.match(value);
            if (m.hasMatch()) {
                const int index = m.captured(1).toInt() - 1;
                if (index >= 0 && index < values.size() && !converted.contains(index)) {
                    values[index] = storedValue(field, values[index]);
                    converted.insert(index);
                }
            } else if (field.type == FieldType::Text && field.width > 0) {
                value = QStringLiteral("RTRIM(SUBSTR(%1, 1, %2))").arg(value).arg(field.width);
            } else if ((field.type == FieldType::Numeric || field.type == FieldType::Double) && field.decimals > 0) {
                value = QStringLiteral("ROUND(%1, %2)").arg(value).arg(field.decimals);
            }
        }
        items.append(shape.insert ? value : quoted(target.column) + QStringLiteral(" = ") + value);
    }
    return shape.prefix + items.join(QLatin1String(", ")) + shape.suffix;
}

QString detail::indexName(const QString& table, const QString& tag)
{
    return table.toUpper() + QLatin1Char('_') + tag.toUpper();
}

QStringList detail::tagKeys(sqlite3* db, const QString& table, const QString& tag)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND upper(name) = ?", -1, &s,
                           nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("Reading the index tags failed"));
    bindRaw(s, 1, indexName(table, tag));
    QString sql;
    if (sqlite3_step(s) == SQLITE_ROW)
        sql = columnValue(s, 0).toString();
    sqlite3_finalize(s);
    if (sql.isEmpty())
        return {};
    const qsizetype on = sql.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
    const qsizetype open = sql.indexOf(QLatin1Char('('), on);
    const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
    if (on < 0 || open < 0 || close <= open)
        return {};
    return splitTopLevel(sql.mid(open + 1, close - open - 1));
}

qint64 detail::insertRow(sqlite3* db, const TableInfo& table, const QList<QVariant>& values)
{
    QStringList names;
    QStringList marks;
    QList<QVariant> bound;
    for (int i = 0; i < table.columns.size(); ++i) {
        const ColumnInfo& column = table.columns[i];
        const QVariant value = i < values.size() && values[i].isValid() ? storedValue(column.field, values[i])
                                                                        : emptyValue(column.field);
        names.append(quoted(column.name));
        if (column.field.type == FieldType::AutoInc && value.toLongLong() == 0) {
            // Handed out within the insert itself, which runs under the database's write lock.
            marks.append(QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)")
                             .arg(quoted(column.name), quoted(table.name)));
            continue;
        }
        marks.append(QStringLiteral("?"));
        bound.append(value);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoted(table.name), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        fail(db, QStringLiteral("Adding a row to %1 failed").arg(table.name));
    for (int i = 0; i < bound.size(); ++i)
        bindRaw(s, i + 1, bound[i]);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        fail(db, QStringLiteral("Adding a row to %1 failed").arg(table.name));
    return sqlite3_last_insert_rowid(db);
}

struct Connection::Impl {
    QString folder;
    sqlite3* db = nullptr;
    QHash<QString, sqlite3_stmt*> statements;
    QHash<QString, std::shared_ptr<const TableInfo>> tables;
    QHash<const void*, std::pair<std::function<void()>, std::function<void()>>> readers;
    int savepoints = 0;
    qint64 schemaVersion = -1;  // of the tables known above

    void finalizeStatements()
    {
        for (sqlite3_stmt* s : std::as_const(statements))
            sqlite3_finalize(s);
        statements.clear();
    }
    ~Impl()
    {
        const auto pending = readers.values();
        readers.clear();
        for (const auto& reader : pending)
            reader.second();
        finalizeStatements();
        if (db)
            sqlite3_close_v2(db);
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

void Connection::openFile(const QString& folder)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        throw Error(QStringLiteral("The data folder %1 does not exist.").arg(folder), ErrorKind::Missing);
    const QString file = databaseFile(folder);
    if (!QFileInfo::exists(file))
        throw Error(QStringLiteral("The folder %1 is not a data folder: it holds no database.").arg(folder), ErrorKind::Missing);
    if (!folderInfo.isWritable() || !QFileInfo(file).isWritable())
        throw Error(QStringLiteral("The data folder %1 cannot be written.").arg(folder), ErrorKind::Io);
    d->folder = folderInfo.absoluteFilePath();
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        != SQLITE_OK) {
        const QString reason = QString::fromUtf8(d->db ? sqlite3_errmsg(d->db) : "out of memory");
        throw Error(QStringLiteral("The data folder %1 cannot be opened: %2").arg(folder, reason), ErrorKind::Io);
    }
    if (sqlite3_db_readonly(d->db, "main") == 1)
        throw Error(QStringLiteral("The data folder %1 cannot be written.").arg(folder), ErrorKind::Io);
    sqlite3_busy_timeout(d->db, kBusyTimeoutMs);
    // A misspelt "COLUMN" must be an error, never silently the text 'COLUMN'.
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    try {
        // FULL: a posting acknowledged to the user has reached the disk, so a power cut loses none.
        // LIKE heeds the case of letters, as on the database server; searches that mean to
        // ignore it compare UPPER() of both sides.
        run(d->db, QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA case_sensitive_like = ON; "
                                  "PRAGMA foreign_keys = OFF; SELECT count(*) FROM sqlite_master;"));
    } catch (const Error& e) {
        throw Error(QStringLiteral("The folder %1 is not a usable data folder: %2").arg(folder, e.message()),
                    e.kind() == ErrorKind::Busy ? e.kind() : ErrorKind::Io);
    }
    registerFunctions(d->db);
}

void Connection::createDataFolder(const QString& folder, const CreateOptions& options)
{
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("The data folder %1 cannot be created.").arg(folder), ErrorKind::Io);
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
        const int rc = sqlite3_open_v2(QFile::encodeName(building).constData(), &connection.d->db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const QString reason = QString::fromUtf8(connection.d->db ? sqlite3_errmsg(connection.d->db) : "out of memory");
            throw Error(QStringLiteral("The data folder %1 cannot be created: %2").arg(folder, reason), ErrorKind::Io);
        }
        connection.d->folder = QFileInfo(folder).absoluteFilePath();
        run(connection.d->db, QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL"));
        registerFunctions(connection.d->db);
        Transaction transaction(connection);
        for (const TableDef* table : Schema::instance().tables()) {
            if (table->module == module::Companion
                || options.withoutModules.contains(table->module, Qt::CaseInsensitive))
                continue;
            connection.createTable(*table, !options.withoutUpgradeColumns);
        }
        transaction.commit();
        // Opened in WAL mode from now on; the file is switched before it gets its final name.
        run(connection.d->db, QStringLiteral("PRAGMA journal_mode = WAL"));
        run(connection.d->db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile::remove(building + QStringLiteral("-wal"));
    QFile::remove(building + QStringLiteral("-shm"));
    QFile locks(TableLock::lockFile(folder));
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
    sqlite3_stmt* s = const_cast<Connection*>(this)->cachedStatement(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"));
    ResetOnExit reset(s);
    bindRaw(s, 1, Schema::normalName(nameOrFile));
    return sqlite3_step(s) == SQLITE_ROW;
}

std::shared_ptr<const TableInfo> Connection::tableInfo(const QString& table)
{
    const QString name = Schema::normalName(table);
    {
        // Another connection may have changed a table (the start-up upgrades add columns).
        sqlite3_stmt* version = cachedStatement(QStringLiteral("PRAGMA schema_version"));
        ResetOnExit reset(version);
        const qint64 current = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int64(version, 0) : -1;
        if (current != d->schemaVersion) {
            d->tables.clear();
            d->schemaVersion = current;
        }
    }
    if (auto found = d->tables.value(name))
        return found;
    sqlite3_stmt* s = cachedStatement(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"));
    QString stored;
    {
        ResetOnExit reset(s);
        bindRaw(s, 1, name);
        if (sqlite3_step(s) != SQLITE_ROW)
            throw Error(QStringLiteral("The table %1 is not in the database.").arg(table), ErrorKind::Missing);
        stored = columnValue(s, 0).toString();
    }
    auto info = std::make_shared<TableInfo>();
    info->name = stored;
    sqlite3_stmt* columns = cachedStatement(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
    ResetOnExit reset(columns);
    bindRaw(columns, 1, stored);
    while (sqlite3_step(columns) == SQLITE_ROW) {
        const QString column = columnValue(columns, 0).toString();
        if (column.compare(RowIdField, Qt::CaseInsensitive) == 0)
            continue;  // the row identity is handed out by the database, never written
        info->byUpperName.insert(column.toUpper(), int(info->columns.size()));
        info->columns.append(ColumnInfo{column, fieldFromDeclared(column, columnValue(columns, 1).toString())});
    }
    d->tables.insert(name, info);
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
    // The row identity: an alias of SQLite's own rowid, so it never changes, not even when the
    // file is compacted.
    QStringList columns{quoted(RowIdField) + QStringLiteral(" INTEGER PRIMARY KEY")};
    for (const Field& field : table.fields) {
        if (!withUpgradeColumns && table.upgradeColumns.contains(field.name, Qt::CaseInsensitive))
            continue;
        columns.append(QStringLiteral("%1 %2 NOT NULL DEFAULT %3")
                           .arg(quoted(field.name.toUpper()), declaredType(field), emptyLiteral(field)));
    }
    const QString name = Schema::normalName(table.name);
    run(d->db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), columns.join(QLatin1String(", "))));
    schemaChanged();
    for (const IndexTag& tag : table.tags)
        addIndex(name, tag);
    if (table.initialRows.isEmpty())
        return;
    const auto info = tableInfo(name);
    for (const QVariantMap& row : table.initialRows) {
        QList<QVariant> values(info->columns.size());
        for (auto it = row.begin(); it != row.end(); ++it) {
            const int i = info->indexOf(it.key());
            if (i < 0)
                throw Error(QStringLiteral("The table %1 has no field %2.").arg(name, it.key()), ErrorKind::Missing);
            values[i] = it.value();
        }
        insertRow(d->db, *info, values);
    }
}

void Connection::dropTable(const QString& table)
{
    suspendReads();
    run(d->db, QStringLiteral("DROP TABLE %1").arg(quoted(tableInfo(table)->name)));
    schemaChanged();
}

void Connection::addIndex(const QString& table, const IndexTag& tag)
{
    suspendReads();
    const auto info = tableInfo(table);
    QStringList keys;
    for (const QString& key : tag.keyFields())
        keys.append(keyExpression(key));
    run(d->db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(tag.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(indexName(info->name, tag.name)),
                        quoted(info->name), keys.join(QLatin1String(", "))));
}

void Connection::dropIndex(const QString& table, const QString& tagName)
{
    suspendReads();
    const auto info = tableInfo(table);
    if (!indexTags(info->name).contains(tagName.toUpper()))
        throw Error(QStringLiteral("The table %1 has no index tag %2.").arg(info->name, tagName), ErrorKind::Missing);
    run(d->db, QStringLiteral("DROP INDEX %1").arg(quoted(indexName(info->name, tagName))));
}

QStringList Connection::indexTags(const QString& table) const
{
    const auto info = const_cast<Connection*>(this)->tableInfo(table);
    sqlite3_stmt* s = const_cast<Connection*>(this)->cachedStatement(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL ORDER BY rowid"));
    ResetOnExit reset(s);
    bindRaw(s, 1, info->name);
    QStringList tags;
    const QString prefix = info->name.toUpper() + QLatin1Char('_');
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString name = columnValue(s, 0).toString().toUpper();
        if (name.startsWith(prefix))
            tags.append(name.mid(prefix.size()));
    }
    return tags;
}

void Connection::reindex(const QString& table)
{
    run(d->db, table.isEmpty() ? QStringLiteral("REINDEX") : QStringLiteral("REINDEX %1").arg(quoted(tableInfo(table)->name)));
}

void Connection::compact()
{
    suspendReads();
    d->finalizeStatements();
    run(d->db, QStringLiteral("VACUUM"));
}

void Connection::exec(const QString& sql, const QVariantList& values)
{
    suspendReads();
    const QString translated = translateAlter(sql);
    const PreparedText text = prepareText(translated);
    if (values.size() != text.names.size())
        throw Error(QStringLiteral("The statement takes %1 values, %2 were given.").arg(text.names.size()).arg(values.size()),
                    ErrorKind::BadParameter);
    QVariantList bound = values;
    const QString stored = storedWrite(*this, text.sql, bound);
    if (text.names.isEmpty() && stored == text.sql) {
        run(d->db, translated);
    } else {
        sqlite3_stmt* s = cachedStatement(stored);
        ResetOnExit reset(s);
        for (int i = 0; i < bound.size(); ++i)
            bindParameter(s, i + 1, bound[i]);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail(d->db, QStringLiteral("The statement failed"));
    }
    if (changesStructure(sql))
        schemaChanged();
}

int Connection::changes() const
{
    return sqlite3_changes(d->db);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values)
{
    const PreparedText text = prepareText(sql);
    if (values.size() != text.names.size())
        throw Error(QStringLiteral("The statement takes %1 values, %2 were given.").arg(text.names.size()).arg(values.size()),
                    ErrorKind::BadParameter);
    sqlite3_stmt* s = cachedStatement(text.sql);
    ResetOnExit reset(s);
    for (int i = 0; i < values.size(); ++i)
        bindParameter(s, i + 1, values[i]);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return presentedDeclared(sqlite3_column_decltype(s, 0), columnValue(s, 0));
    if (rc != SQLITE_DONE)
        fail(d->db, QStringLiteral("The query failed"));
    return QVariant();
}

qint64 Connection::insert(const QString& table, const QVariantMap& values)
{
    suspendReads();
    const auto info = tableInfo(table);
    QList<QVariant> row(info->columns.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int i = info->indexOf(it.key());
        if (i < 0)
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(info->name, it.key()), ErrorKind::Missing);
        row[i] = it.value().isValid() ? it.value() : emptyValue(info->columns[i].field);
    }
    return insertRow(d->db, *info, row);
}

int Connection::update(const QString& table, const QVariantMap& values, const QString& condition,
                       const QVariantList& conditionValues)
{
    suspendReads();
    const auto info = tableInfo(table);
    if (values.isEmpty())
        return 0;
    QStringList sets;
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const ColumnInfo* column = info->column(it.key());
        if (!column)
            throw Error(QStringLiteral("The table %1 has no field %2.").arg(info->name, it.key()), ErrorKind::Missing);
        sets.append(quoted(column->name) + QStringLiteral(" = ?"));
        bound.append(storedValue(column->field, it.value()));
    }
    const PreparedText where = prepareText(condition);
    if (where.names.size() != conditionValues.size())
        throw Error(QStringLiteral("The condition takes %1 values, %2 were given.")
                        .arg(where.names.size()).arg(conditionValues.size()), ErrorKind::BadParameter);
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(info->name), sets.join(QLatin1String(", ")));
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + prepareText(condition, int(bound.size())).sql;
    sqlite3_stmt* s = cachedStatement(sql);
    ResetOnExit reset(s);
    int index = 1;
    for (const QVariant& value : std::as_const(bound))
        bindRaw(s, index++, value);
    for (const QVariant& value : conditionValues)
        bindParameter(s, index++, value);
    if (sqlite3_step(s) != SQLITE_DONE)
        fail(d->db, QStringLiteral("Saving the rows of %1 failed").arg(info->name));
    return sqlite3_changes(d->db);
}

int Connection::remove(const QString& table, const QString& condition, const QVariantList& conditionValues)
{
    suspendReads();
    const auto info = tableInfo(table);
    const PreparedText where = prepareText(condition);
    if (where.names.size() != conditionValues.size())
        throw Error(QStringLiteral("The condition takes %1 values, %2 were given.")
                        .arg(where.names.size()).arg(conditionValues.size()), ErrorKind::BadParameter);
    QString sql = QStringLiteral("DELETE FROM %1").arg(quoted(info->name));
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    sqlite3_stmt* s = cachedStatement(sql);
    ResetOnExit reset(s);
    for (int i = 0; i < conditionValues.size(); ++i)
        bindParameter(s, i + 1, conditionValues[i]);
    if (sqlite3_step(s) != SQLITE_DONE)
        fail(d->db, QStringLiteral("Deleting the rows of %1 failed").arg(info->name));
    return sqlite3_changes(d->db);
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(d->db) == 0;
}

sqlite3* Connection::handle() const
{
    return d->db;
}

sqlite3_stmt* Connection::cachedStatement(const QString& sql)
{
    if (sqlite3_stmt* s = d->statements.value(sql))
        return s;
    sqlite3_stmt* s = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(d->db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        fail(d->db, QStringLiteral("The statement cannot be prepared"));
    if (!s)
        throw Error(QStringLiteral("The statement is empty."));
    d->statements.insert(sql, s);
    return s;
}

void Connection::addReader(const void* reader, std::function<void()> finish, std::function<void()> abandon)
{
    d->readers.insert(reader, {std::move(finish), std::move(abandon)});
}

void Connection::removeReader(const void* reader)
{
    d->readers.remove(reader);
}

void Connection::suspendReads()
{
    const auto pending = d->readers.values();
    for (const auto& reader : pending)
        reader.first();
    d->readers.clear();
}

void Connection::schemaChanged()
{
    d->tables.clear();
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    if (!connection_.inTransaction()) {
        connection_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        savepoint_ = QStringLiteral("zrc_savepoint_%1").arg(++connection_.d->savepoints);
        connection_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    }
}

Transaction::~Transaction()
{
    if (done_)
        return;
    try {
        rollback();
    } catch (const Error&) {
        // Nothing more can be done while unwinding; SQLite rolls back when the connection closes.
    }
}

void Transaction::commit()
{
    if (done_)
        throw Error(QStringLiteral("The transaction has already ended."));
    connection_.exec(savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    if (savepoint_.isEmpty()) {
        if (connection_.inTransaction())
            connection_.exec(QStringLiteral("ROLLBACK"));
    } else {
        connection_.exec(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_));
    }
}

} // namespace db
