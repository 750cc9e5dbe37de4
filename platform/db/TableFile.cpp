// One table as a file of its own for the backup set: an SQLite file holding that table with its
// rows and index tags, whichever engine the data folder uses, so a backup set reads the same
// everywhere. Restoring replaces the table's rows in one transaction.
#include "platform/db/TableFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/FolderReadying.h"
#include "platform/db/Schema.h"

namespace db {

using namespace detail;

namespace {

// From this many rows in a table file, a restore on the server sets the table's indexes and
// triggers aside while it puts the rows in and makes them again after. SQLite sets them aside
// for every table: there, making them again costs less than keeping them in step row by row.
const qint64 kServerSetsAsideFrom = 2000;

QString numberedMarks(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 1; i <= n; ++i)
        marks.append(QStringLiteral("?%1").arg(i));
    return marks.join(QLatin1String(", "));
}

} // namespace

void exportTable(Connection& connection, const QString& table, const QString& file, const TableFileWriting& how)
{
    const auto info = connection.tableInfo(table);
    if (connection.inTransaction() && !connection.inReadSnapshot())
        throw Error(QStringLiteral("A table file cannot be written inside a transaction."));
    for (const QString& old : {file, file + QStringLiteral("-journal")})
        if (QFileInfo::exists(old) && !QFile::remove(old))
            throw Error(QStringLiteral("The file %1 cannot be replaced.").arg(old), ErrorKind::Io);
    Engine& source = connection.engine();
    connection.suspendReads();
    try {
        auto target = openSqlite(QFileInfo(file).absolutePath(), file, SqliteOpen::Create);
        // The file is new and goes if the writing fails, so it needs no journal: its one commit
        // reaches the disk with a single sync instead of one for the journal, the file and the
        // folder each.
        target->run(how.synced ? QStringLiteral("PRAGMA journal_mode = OFF")
                               : QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
        QList<Field> fields;
        QStringList sourceColumns;
        QStringList targetColumns;
        for (const ColumnInfo& column : info->columns) {
            fields.append(column.field);
            sourceColumns.append(source.quoted(column.name));
            targetColumns.append(target->quoted(column.name));
        }
        target->begin();
        target->createTable(info->name, fields);
        // The rows keep their identities, so a restore puts them back in the order they were added.
        auto write = target->prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                                         .arg(target->quoted(info->name), target->quoted(RecordIdField),
                                              targetColumns.join(QLatin1String(", ")), numberedMarks(targetColumns.size() + 1)));
        source.copyRowsTo(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                              .arg(source.quoted(RecordIdField), sourceColumns.join(QLatin1String(", ")), source.quoted(info->name)),
                          *write);
        write.reset();
        for (const auto& [index, keys] : how.indexes ? how.indexes->value(info->name) : source.indexesWithKeys(info->name))
            target->createIndex(info->name, index, keys, false);
        target->run(QStringLiteral("COMMIT"));
    } catch (const Error& e) {
        QFile::remove(file);
        throw Error(QStringLiteral("The table file %1 cannot be written: %2").arg(file, e.message()), e.kind());
    }
}

QHash<QString, QList<QPair<QString, QStringList>>> tableFileIndexes(Connection& connection)
{
    connection.suspendReads();
    return connection.engine().indexesWithKeysByTable();
}

qsizetype syncTableFiles(const QStringList& files, QString& reason)
{
    // Synced side by side: the file system writes the syncs that wait at one moment together,
    // rather than one after the other.
    std::vector<QString> failed(std::size_t(files.size()));
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i = next++; i < files.size(); i = next++) {
            const int fd = ::open(QFile::encodeName(files.at(i)).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fdatasync(fd) != 0)
                failed[std::size_t(i)] = QString::fromLocal8Bit(std::strerror(errno));
            if (fd >= 0)
                ::close(fd);
        }
    };
    std::vector<std::thread> threads;
    const qsizetype n = std::min<qsizetype>(files.size(), 16);
    for (qsizetype t = 1; t < n; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (qsizetype i = 0; i < files.size(); ++i)
        if (!failed[std::size_t(i)].isEmpty()) {
            reason = QStringLiteral("The file %1 cannot be written: %2").arg(files.at(i), failed[std::size_t(i)]);
            return i;
        }
    return -1;
}

void importTable(Connection& connection, const QString& table, const QString& file)
{
    // The table's columns are read only when its rows are replaced: in a restore every table set
    // aside before forgets what was read of all of them, and most files of a small folder are empty.
    const QString name = Schema::normalName(table);
    if (!connection.hasTable(name))
        connection.tableInfo(table);  // says that the table is not in the database
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("The file %1 does not exist.").arg(file), ErrorKind::Missing);
    std::unique_ptr<Engine> source;
    QStringList fileColumns;
    try {
        source = openSqlite(QFileInfo(file).absolutePath(), file, SqliteOpen::ReadOnly);
        for (const Engine::Column& column : source->columns(name))
            fileColumns.append(column.name.toUpper());
    } catch (const Error& e) {
        throw Error(QStringLiteral("The file %1 is not a table file: %2").arg(file, e.message()));
    }
    if (fileColumns.isEmpty())
        throw Error(QStringLiteral("The file %1 does not hold the table %2.").arg(file, name));
    Engine& target = connection.engine();
    // An empty file over an empty table has nothing to replace: the table and all beside it are
    // left as they are.
    qint64 fileRows = 0;
    {
        auto rows = source->prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(source->quoted(name)));
        if (rows->step(QStringLiteral("Reading the rows failed")))
            fileRows = rows->int64(0);
    }
    if (fileRows == 0
        && connection.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT 1) X").arg(target.quoted(name)))
                   .toLongLong()
               == 0)
        return;
    const auto info = connection.tableInfo(table);
    QStringList sourceColumns;
    QStringList targetColumns;
    for (const ColumnInfo& column : info->columns) {
        if (!fileColumns.contains(column.name.toUpper()))
            continue;
        sourceColumns.append(source->quoted(column.name));
        targetColumns.append(target.quoted(column.name));
    }
    // The rows go in plain, in one statement where the engine has one. Their table's indexes,
    // trigram indexes and kept totals are set aside and made once from them after; on the server a
    // table of few rows keeps them in step row by row, which there costs less than dropping and
    // making them again. All inside the transaction, so a failure or a killed run leaves the
    // table, and all of them, as they were.
    const bool setAside = target.kind() != Engine::Kind::Postgres || fileRows >= kServerSetsAsideFrom;
    Transaction transaction(connection);
    connection.suspendReads();
    Engine::UpkeepAside aside;
    if (setAside) {
        aside = target.setUpkeepAside(info->name);
        connection.schemaChanged();
    }
    connection.exec(QStringLiteral("DELETE FROM %1").arg(target.quoted(info->name)));
    // rowid: files written before rows had an identity column of their own hold it too.
    auto read = source->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                    .arg(sourceColumns.join(QLatin1String(", ")), source->quoted(info->name)));
    target.appendRows(info->name, targetColumns, *read);
    read.reset();
    if (setAside) {
        target.takeUpkeepBack(info->name, aside);
        connection.schemaChanged();
    }
    // The file may hold rows of an older version: the upkeep done once over such rows looks
    // again.
    forgetUpkeepDone(connection);
    transaction.commit();
}

void checkTableFile(const QString& file, const QString& table)
{
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("The file %1 does not exist.").arg(file), ErrorKind::Missing);
    const QString name = Schema::normalName(table);
    bool holds = false;
    try {
        auto source = openSqlite(QFileInfo(file).absolutePath(), file, SqliteOpen::ReadOnly);
        holds = source->hasTable(name) && !source->columns(name).isEmpty();
        if (holds) {
            auto read = source->prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(source->quoted(name)));
            read->step(QStringLiteral("Reading the rows failed"));
        }
    } catch (const Error& e) {
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(file, e.message()), e.kind());
    }
    if (!holds)
        throw Error(QStringLiteral("The file %1 does not hold the table %2.").arg(file, name), ErrorKind::Missing);
}

QList<QVariantMap> readTableFile(const QString& file, const QString& table)
{
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("The file %1 does not exist.").arg(file), ErrorKind::Missing);
    QList<QVariantMap> rows;
    try {
        auto source = openSqlite(QFileInfo(file).absolutePath(), file, SqliteOpen::ReadOnly);
        const QString name = table.toUpper();
        if (!source->hasTable(name))
            throw Error(QStringLiteral("The file %1 does not hold the table %2.").arg(file, name), ErrorKind::Missing);
        QStringList columns;
        for (const Engine::Column& column : source->columns(name))
            columns.append(column.name.toUpper());
        QStringList quoted;
        for (const QString& column : columns)
            quoted.append(source->quoted(column));
        auto read = source->prepare(QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1String(", ")),
                                                                             source->quoted(name)));
        while (read->step(QStringLiteral("Reading the rows failed"))) {
            QVariantMap row;
            for (int c = 0; c < columns.size(); ++c)
                row.insert(columns.at(c), read->value(c));
            rows.append(row);
        }
    } catch (const Error& e) {
        if (e.kind() == ErrorKind::Missing)
            throw;
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(file, e.message()), e.kind());
    }
    return rows;
}

} // namespace db
