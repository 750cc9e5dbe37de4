// Temporary folders for tests, on the engine under test.
#include "support/TestFolders.h"
#include "support/TestServer.h"

#include <map>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/ConnectionPool.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/db/TableUpkeep.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"

namespace testing_support {

TestServer testServer()
{
    QString state = qEnvironmentVariable("ZRC_TEST_SERVER");
    if (state.isEmpty())
        state = QStringLiteral(ZRC_TEST_SERVER_STATE);
    QFile file(state);
    if (state.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("No PostgreSQL test server is running (scripts/test-server.sh start %1).").arg(state));
    TestServer server;
    server.socketDir = QString::fromUtf8(file.readAll()).trimmed();
    QFile port(QDir(server.socketDir).filePath(QStringLiteral("port")));
    if (!port.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("The test server in %1 is not running.").arg(server.socketDir));
    server.port = QString::fromUtf8(port.readAll()).trimmed().toInt();
    server.rootCertificate = QDir(server.socketDir).filePath(QStringLiteral("server.crt"));
    return server;
}

namespace {

void writeSettings(const QString& folder, const QString& database)
{
    const TestServer server = testServer();
    QDir().mkpath(folder);
    ini::IniFile settings(QDir(folder).filePath(QStringLiteral("zrc-server.ini")));
    settings.writeString(QStringLiteral("Server"), QStringLiteral("Host"), server.socketDir);
    settings.writeInteger(QStringLiteral("Server"), QStringLiteral("Port"), server.port);
    settings.writeString(QStringLiteral("Server"), QStringLiteral("Database"), database);
    settings.writeString(QStringLiteral("Server"), QStringLiteral("User"), QStringLiteral("postgres"));
    settings.save();
}

// A connection to the server's maintenance database, for creating and dropping databases (one
// per server: a test with a server of its own makes its folders there).
db::Connection& admin()
{
    struct Admin {
        QTemporaryDir dir;
        std::unique_ptr<db::Connection> connection;
    };
    static std::map<QString, std::unique_ptr<Admin>> servers;
    std::unique_ptr<Admin>& server = servers[testServer().socketDir];
    if (!server) {
        auto made = std::make_unique<Admin>();
        writeSettings(made->dir.path(), QStringLiteral("postgres"));
        made->connection = db::Connection::openFolder(made->dir.path());
        server = std::move(made);
    }
    return *server->connection;
}

// What the schema declares, so a template of another build's tables is never taken. Worked out
// once per set of options in a test process.
QString schemaSignature(const db::CreateOptions& options)
{
    QStringList modules = options.withoutModules;
    modules.sort(Qt::CaseInsensitive);
    const QString key = modules.join(QLatin1Char(',')).toUpper() + (options.withoutUpgradeColumns ? "|old" : "|new");
    static QHash<QString, QString> known;
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(modules.join(QLatin1Char(',')).toUpper().toUtf8());
    hash.addData(options.withoutUpgradeColumns ? "old" : "new");
    for (const db::TableDef* table : db::Schema::instance().tables()) {
        QString text = table->name + table->module + table->upgradeColumns.join(QLatin1Char(','));
        for (const db::Field& field : table->fields)
            text += QStringLiteral("|%1:%2:%3:%4").arg(field.name).arg(int(field.type)).arg(field.width).arg(field.decimals);
        for (const db::IndexTag& tag : table->tags)
            text += QStringLiteral("#%1:%2:%3").arg(tag.name, tag.keys.join(QLatin1Char(','))).arg(tag.unique);
        text += QString::number(table->initialRows.size());
        hash.addData(text.toUtf8());
    }
    // What the database keeps beside the tables (trigram indexes, kept totals).
    QStringList upkeeps;
    for (const db::TableUpkeep& upkeep : db::tableUpkeeps()) {
        QString text = upkeep.table + upkeep.searchedFields.join(QLatin1Char(','));
        for (const db::KeptTotal& total : upkeep.keptTotals)
            text += QStringLiteral("|%1:%2").arg(total.field, total.key);
        upkeeps.append(text);
    }
    upkeeps.sort();
    hash.addData(upkeeps.join(QLatin1Char(';')).toUtf8());
    return *known.insert(key, QString::fromLatin1(hash.result().toHex().left(16)));
}

QString templateDatabase(const db::CreateOptions& options)
{
    const QString name = QStringLiteral("zrc_template_") + schemaSignature(options);
    db::Connection& server = admin();
    // One test process builds it; the others wait for its lock, as long as building takes on a
    // loaded machine (the layer's own lock timeout is a few seconds).
    server.exec(QStringLiteral("SET lock_timeout = '4min'"));
    try {
        server.scalar(QStringLiteral("SELECT pg_advisory_lock(5919)"));
    } catch (const db::Error& error) {
        throw db::Error(QStringLiteral("The test server's template database %1 is still being built (%2).").arg(name, error.message()));
    }
    try {
        if (!server.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid()) {
            const QString building = name + QStringLiteral("_new");
            server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
            server.exec(QStringLiteral("CREATE DATABASE %1").arg(building));
            QTemporaryDir dir;
            writeSettings(dir.path(), building);
            db::Connection::createDataFolder(dir.path(), options);
            server.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        server.scalar(QStringLiteral("SELECT pg_advisory_unlock(5919)"));
        throw;
    }
    server.scalar(QStringLiteral("SELECT pg_advisory_unlock(5919)"));
    return name;
}

QString newDatabaseName()
{
    static int made = 0;
    return QStringLiteral("zrc_test_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++made)
        .arg(QRandomGenerator::global()->bounded(1000000));
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            throw db::Error(QStringLiteral("The test data folder %1 cannot be copied.").arg(target));
    }
}

// The SQLite template of the test run (CTest names the run's folder in ZRC_TEST_TEMPLATES),
// shared by every test program of the run; empty outside such a run. It is built aside and
// renamed into place, so no program copies a template that another is still building: the first
// rename wins and the others take its template.
QString runSqliteTemplate(const db::CreateOptions& options)
{
    const QString run = qEnvironmentVariable("ZRC_TEST_TEMPLATES");
    if (run.isEmpty() || !QFileInfo(run).isDir())
        return QString();
    const QString made = QDir(run).filePath(QStringLiteral("sqlite-") + schemaSignature(options));
    if (QFileInfo::exists(made))
        return made;
    const QString building = made + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    QDir(building).removeRecursively();
    db::Connection::createDataFolder(building, options);
    if (!QDir().rename(building, made)) {
        QDir(building).removeRecursively();
        if (!QFileInfo::exists(made))
            throw db::Error(QStringLiteral("The test template %1 cannot be made.").arg(made));
    }
    return made;
}

// One SQLite template per set of options, built from the schema once per test run (or, outside
// CTest, once per test program); each test gets a copy. The template's connection is closed, so
// the copy is one whole database file.
void copyOfSqliteTemplate(const QString& folder, const db::CreateOptions& options)
{
    static QTemporaryDir templates;
    static QHash<QString, QString> made;
    QStringList modules = options.withoutModules;
    modules.sort(Qt::CaseInsensitive);
    const QString key = modules.join(QLatin1Char(',')).toUpper() + (options.withoutUpgradeColumns ? "|old" : "|new");
    QString templateFolder = made.value(key);
    if (templateFolder.isEmpty()) {
        templateFolder = runSqliteTemplate(options);
        if (templateFolder.isEmpty()) {
            templateFolder = templates.filePath(QStringLiteral("template%1").arg(made.size()));
            db::Connection::createDataFolder(templateFolder, options);
        }
        made.insert(key, templateFolder);
    }
    copyFolder(templateFolder, folder);
}

// The root of the TempFolders alive now.
QString& liveRoot()
{
    static QString root;
    return root;
}

} // namespace

QString liveTempRoot()
{
    return liveRoot();
}

QString sourcePath(const QString& relative)
{
    return QDir(QStringLiteral(ZRC_SOURCE_DIR)).filePath(relative);
}

bool onServer()
{
    return qEnvironmentVariable("ZRC_TEST_ENGINE").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0;
}

QString freshDataFolder(const QString& folder, const db::CreateOptions& options)
{
    if (!onServer()) {
        copyOfSqliteTemplate(folder, options);
        return QString();
    }
    const QString from = templateDatabase(options);
    const QString name = newDatabaseName();
    admin().exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, from));
    writeSettings(folder, name);
    return name;
}

QString emptyServerFolder(const QString& folder)
{
    const QString name = newDatabaseName();
    admin().exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    writeSettings(folder, name);
    return name;
}

void dropServerDatabases(const QStringList& databases)
{
    for (const QString& name : databases) {
        try {
            admin().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const db::Error&) {
            // The server is removed with its run at the latest.
        }
    }
}

void failWrites(db::Connection& connection, const QString& table, const QString& op, const QString& when)
{
    const QString trigger = QStringLiteral("fail_%1_%2").arg(table, op).toLower();
    if (onServer()) {
        connection.exec(QStringLiteral("CREATE OR REPLACE FUNCTION zrc_test_fail_write() RETURNS trigger LANGUAGE plpgsql "
                                       "AS $f$BEGIN RAISE EXCEPTION 'disk full'; END$f$"));
        const QString condition = when.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(when);
        connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION zrc_test_fail_write()")
                            .arg(trigger, op, table, condition));
    } else {
        const QString condition = when.isEmpty() ? QString() : QStringLiteral(" FOR EACH ROW WHEN %1").arg(when);
        connection.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                            .arg(trigger, op, table, condition));
    }
    connection.schemaChanged();
}

void allowWrites(db::Connection& connection, const QString& table, const QString& op)
{
    const QString trigger = QStringLiteral("fail_%1_%2").arg(table, op).toLower();
    connection.exec(onServer() ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger, table)
                               : QStringLiteral("DROP TRIGGER %1").arg(trigger));
    connection.schemaChanged();
}

TempFolders::TempFolders()
{
    dir_.setAutoRemove(true);
    sys::setUserRootForTests(dir_.path());
    sys::setDataFolderOverride(QString());
    liveRoot() = dir_.path();
}

TempFolders::~TempFolders()
{
    if (liveRoot() == dir_.path())
        liveRoot().clear();
    // The connections the test's forms left for the next form go with the test's folders.
    db::closeKeptConnections();
    dropServerDatabases(databases_);
}

QString TempFolders::makeDataFolder(const db::CreateOptions& options, const QString& name)
{
    const QString folder = makeOtherFolder(name, options);
    sys::setDataFolderOverride(folder);
    return folder;
}

QString TempFolders::makeOtherFolder(const QString& name, const db::CreateOptions& options)
{
    const QString folder = dir_.filePath(name);
    if (QFileInfo::exists(folder))
        throw db::Error(QStringLiteral("The folder %1 already holds a database.").arg(folder));
    const QString database = freshDataFolder(folder, options);
    if (!database.isEmpty())
        databases_.append(database);
    return folder;
}

} // namespace testing_support
