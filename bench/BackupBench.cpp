// The full backup and its restore on a large business (100 000 customers, 100 000 invoices with
// their lines and receivables, the job ledgers), beside copying the same tables into table files
// and back with bare SQLite: the time of each and the two ratios.
//
//   zrc-bench-backup [--folder DIR]   (a folder generated once into DIR, else a temporary one)
#include <cstdio>
#include <functional>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "bench/DataGenerator.h"
#include "maintenance/Archive.h"
#include "platform/db/Connection.h"
#include "platform/system/Folders.h"

namespace {

double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void run(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), message ? message : "");
        sqlite3_free(message);
        std::exit(1);
    }
}

// The statements that make `table`'s indexes again in the attached file "f".
QStringList indexes(sqlite3* db, const QString& table)
{
    QStringList made;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL",
                       -1, &s, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString index = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        const QString quoted = QLatin1Char('"') + index + QLatin1Char('"');
        const qsizetype at = sql.indexOf(quoted);
        if (at >= 0)
            sql.insert(at, QStringLiteral("f."));
        else if (const qsizetype bare = sql.indexOf(index); bare >= 0)
            sql.insert(bare, QStringLiteral("f."));
        made.append(sql);
    }
    sqlite3_finalize(s);
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    sys::setUserRootForTests(temporary.path());
    QString folder = temporary.filePath(QStringLiteral("data"));
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--folder")); at >= 0 && at + 1 < args.size())
        folder = args.at(at + 1);
    if (!QFileInfo::exists(db::Connection::databaseFile(folder))) {
        std::fprintf(stderr, "Generating the data folder %s ...\n", qPrintable(folder));
        db::Connection::createDataFolder(folder);
        auto connection = db::Connection::openFolder(folder);
        datagen::Options options;
        options.customers = 100000;
        options.invoices = 100000;
        options.jobs = 20000;
        options.timesheetLines = options.materialLines = 60000;
        options.cashLines = 100000;
        options.stockItems = 20000;
        datagen::generate(*connection, options);
    }
    auto connection = db::Connection::openFolder(folder);
    const QList<maintenance::ArchiveEntry> list = maintenance::backupList(*connection);
    const QString set = temporary.filePath(QStringLiteral("set"));
    const QString bareSet = temporary.filePath(QStringLiteral("bare"));
    QDir().mkpath(set);
    QDir().mkpath(bareSet);

    const double backup = seconds([&] {
        const auto result = maintenance::backUp(*connection, set, 0, {});
        if (!result.ok)
            std::fprintf(stderr, "the backup failed on %s: %s\n", qPrintable(result.failedFile), qPrintable(result.reason));
    });
    const double restore = seconds([&] {
        const auto result = maintenance::restore(*connection, set, {});
        if (!result.ok)
            std::fprintf(stderr, "the restore failed on %s: %s\n", qPrintable(result.failedFile), qPrintable(result.reason));
    });
    connection.reset();

    // The same tables copied to files of their own and back with bare SQL on one connection.
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), &db);
    // (A table per statement: SQLite detaches no file inside a transaction, so neither copy is
    // one moment nor all-or-nothing, as the system's are.)
    const double bareBackup = seconds([&] {
        for (const auto& e : list) {
            const QString file = QDir(bareSet).filePath(e.file);
            run(db, QStringLiteral("ATTACH DATABASE '%1' AS f").arg(file));
            run(db, QStringLiteral("CREATE TABLE f.\"%1\" AS SELECT * FROM \"%1\"").arg(e.table));
            // The set holds each table's indexes too.
            for (const QString& index : indexes(db, e.table))
                run(db, index);
            run(db, QStringLiteral("DETACH DATABASE f"));
        }
    });
    const double bareRestore = seconds([&] {
        for (const auto& e : list) {
            if (e.table == QLatin1String("INVLINES"))
                continue;
            const QString file = QDir(bareSet).filePath(e.file);
            run(db, QStringLiteral("ATTACH DATABASE '%1' AS f").arg(file));
            run(db, QStringLiteral("BEGIN IMMEDIATE"));
            run(db, QStringLiteral("DELETE FROM \"%1\"").arg(e.table));
            run(db, QStringLiteral("INSERT INTO \"%1\" SELECT * FROM f.\"%1\"").arg(e.table));
            run(db, QStringLiteral("COMMIT"));
            run(db, QStringLiteral("DETACH DATABASE f"));
        }
    });
    sqlite3_close(db);

    std::printf("tables %lld\n", static_cast<long long>(list.size()));
    std::printf("backup %.2f s, bare copy %.2f s, ratio %.2f\n", backup, bareBackup, backup / bareBackup);
    std::printf("restore %.2f s, bare copy back %.2f s, ratio %.2f\n", restore, bareRestore, restore / bareRestore);
    return 0;
}
