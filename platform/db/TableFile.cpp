// One table as a file of its own for the backup set: written through an attached database,
// restored by replacing the table's rows in one transaction.
#include "platform/db/TableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"

namespace db {

using namespace detail;

namespace {

const QString kAlias = QStringLiteral("zrc_table_file");

// Attaches a file for the length of a scope.
class Attached {
public:
    Attached(Connection& connection, const QString& file) : connection_(connection)
    {
        if (connection.inTransaction())
            throw Error(QStringLiteral("A table file cannot be used inside a transaction."));
        connection.exec(QStringLiteral("ATTACH DATABASE ? AS ") + kAlias, {file});
    }
    ~Attached()
    {
        try {
            connection_.exec(QStringLiteral("DETACH DATABASE ") + kAlias);
        } catch (const Error&) {
            // The attachment ends with the connection at the latest.
        }
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    Connection& connection_;
};

QStringList storedSql(Connection& connection, const QString& schema, const QString& type, const QString& table)
{
    QStringList list;
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = ? AND tbl_name = ? AND sql IS NOT NULL ORDER BY rowid")
                               .arg(schema).toUtf8();
    if (sqlite3_prepare_v2(connection.handle(), sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        fail(connection.handle(), QStringLiteral("Reading the table file failed"));
    bindRaw(s, 1, type);
    bindRaw(s, 2, table);
    while (sqlite3_step(s) == SQLITE_ROW)
        list.append(columnValue(s, 0).toString());
    sqlite3_finalize(s);
    return list;
}

} // namespace

void exportTable(Connection& connection, const QString& table, const QString& file)
{
    const auto info = connection.tableInfo(table);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throw Error(QStringLiteral("The file %1 cannot be replaced.").arg(file), ErrorKind::Io);
    QFile::remove(file + QStringLiteral("-journal"));
    {
        // An empty file is an empty database; the connection attaches only files that exist.
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("The file %1 cannot be written: %2").arg(file, created.errorString()), ErrorKind::Io);
    }
    Attached attached(connection, file);
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+"), QRegularExpression::CaseInsensitiveOption);
    const QStringList tables = storedSql(connection, QStringLiteral("main"), QStringLiteral("table"), info->name);
    if (tables.isEmpty())
        throw Error(QStringLiteral("The table %1 is not in the database.").arg(table), ErrorKind::Missing);
    Transaction transaction(connection);
    QString create = tables.first();
    create.replace(createTable, QStringLiteral("CREATE TABLE %1.").arg(kAlias));
    connection.exec(create);
    connection.exec(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM main.%2").arg(kAlias, quoted(info->name)));
    for (QString index : storedSql(connection, QStringLiteral("main"), QStringLiteral("index"), info->name)) {
        const QRegularExpressionMatch m = createIndex.match(index);
        index.replace(0, m.capturedLength(), QStringLiteral("CREATE %1INDEX %2.").arg(m.captured(1), kAlias));
        connection.exec(index);
    }
    transaction.commit();
}

void importTable(Connection& connection, const QString& table, const QString& file)
{
    const auto info = connection.tableInfo(table);
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("The file %1 does not exist.").arg(file), ErrorKind::Missing);
    Attached attached(connection, file);
    QStringList fileColumns;
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(connection.handle(),
                               QStringLiteral("SELECT name FROM pragma_table_info(?, '%1')").arg(kAlias).toUtf8().constData(), -1,
                               &s, nullptr)
            != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(connection.handle()));
            sqlite3_finalize(s);
            throw Error(QStringLiteral("The file %1 is not a table file: %2").arg(file, reason));
        }
        bindRaw(s, 1, info->name);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            fileColumns.append(columnValue(s, 0).toString().toUpper());
        const QString reason = QString::fromUtf8(sqlite3_errmsg(connection.handle()));
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            throw Error(QStringLiteral("The file %1 is not a table file: %2").arg(file, reason));
    }
    if (fileColumns.isEmpty())
        throw Error(QStringLiteral("The file %1 does not hold the table %2.").arg(file, info->name));
    QStringList common;
    for (const ColumnInfo& column : info->columns)
        if (fileColumns.contains(column.name.toUpper()))
            common.append(quoted(column.name));
    Transaction transaction(connection);
    connection.exec(QStringLiteral("DELETE FROM main.%1").arg(quoted(info->name)));
    connection.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                        .arg(quoted(info->name), common.join(QLatin1String(", ")), kAlias));
    transaction.commit();
}

} // namespace db
