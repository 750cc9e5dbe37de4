// The engines a benchmark run measures, each beside its own bare engine: the SQLite folder
// ("--folder DIR", else one generated into a temporary folder) and, with "--server-folder DIR"
// or "--server", a server folder beside it in the same run. "--server" starts a throw-away
// PostgreSQL server as the tests start theirs (scripts/test-server.sh) and stops it at the end.
// "--folder DIR" alone naming a server folder measures that server alone.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Error.h"

namespace bench {

struct EngineRun {
    std::string engine;  // "SQLite" or "PostgreSQL"
    QString folder;
    bool server = false;
};

// A PostgreSQL server of a benchmark run's own, started as the tests start theirs
// (scripts/test-server.sh) in `temporary` and stopped with this object; folder() makes an empty
// database on it and a data folder that names it. A `kept` server outlives the run: it is only
// shut down at the end, with its databases, and the next run naming the same folder starts it
// again.
class ThrowAwayServer {
public:
    explicit ThrowAwayServer(const QString& temporary, bool kept = false) : temporary_(temporary), kept_(kept)
    {
        state_ = QDir(temporary_).filePath(QStringLiteral("server.state"));
        const bool again = kept_ && QFile::exists(state_);
        if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral(ZRC_SOURCE_DIR "/scripts/test-server.sh"),
                                                      again ? QStringLiteral("up") : QStringLiteral("start"), state_})
            != 0) {
            state_.clear();
            throw db::Error(QStringLiteral("The benchmark's PostgreSQL server did not start."));
        }
        QFile stateFile(state_);
        stateFile.open(QIODevice::ReadOnly);
        settings_.host = QString::fromUtf8(stateFile.readAll()).trimmed();
        QFile portFile(QDir(settings_.host).filePath(QStringLiteral("port")));
        portFile.open(QIODevice::ReadOnly);
        settings_.port = QString::fromUtf8(portFile.readAll()).trimmed().toInt();
        settings_.user = QStringLiteral("postgres");
    }
    ~ThrowAwayServer()
    {
        if (!state_.isEmpty())
            QProcess::execute(QStringLiteral("bash"), {QStringLiteral(ZRC_SOURCE_DIR "/scripts/test-server.sh"),
                                                      kept_ ? QStringLiteral("down") : QStringLiteral("stop"), state_});
    }
    ThrowAwayServer(const ThrowAwayServer&) = delete;
    ThrowAwayServer& operator=(const ThrowAwayServer&) = delete;

    // An empty database `database` on the server, named by a new folder of the same name. On a
    // kept server, `again` hands out the one made by an earlier run as it is, and `copyOf` makes
    // it a copy of another database of the server (one made by an earlier run).
    QString folder(const QString& database, bool again = false, const QString& copyOf = {})
    {
        if (kept_ && again && QFile::exists(db::detail::serverSettingsFile(QDir(temporary_).filePath(database))))
            return QDir(temporary_).filePath(database);
        db::detail::ServerSettings settings = settings_;
        settings.database = QStringLiteral("postgres");
        PGconn* conn = PQconnectdb(settings.connectionString().toUtf8().constData());
        if (kept_)
            PQclear(PQexec(conn, ("DROP DATABASE IF EXISTS " + database.toUtf8()).constData()));
        const QByteArray from = copyOf.isEmpty() ? QByteArray() : " TEMPLATE " + copyOf.toUtf8();
        PGresult* made = PQexec(conn, ("CREATE DATABASE " + database.toUtf8() + from).constData());
        const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
        const QString reason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQclear(made);
        PQfinish(conn);
        if (!ok)
            throw db::Error(QStringLiteral("The benchmark's database could not be made: ") + reason);
        settings.database = database;
        const QString folder = QDir(temporary_).filePath(database);
        QDir().mkpath(folder);
        db::detail::writeServerSettings(folder, settings);
        return folder;
    }

private:
    QString temporary_;
    bool kept_ = false;
    QString state_;  // the server's state file, empty when it did not start
    db::detail::ServerSettings settings_;
};

class Engines {
public:
    // Takes the engine options out of the command line; `rest` keeps the others (the
    // benchmark library's). `temporary`: where generated folders and the server's state go.
    Engines(int argc, char** argv, const QString& temporary) : temporary_(temporary)
    {
        rest.push_back(argv[0]);
        QString folder;
        QString serverFolder;
        bool startServer = false;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--folder" && i + 1 < argc)
                folder = QString::fromLocal8Bit(argv[++i]);
            else if (arg == "--server-folder" && i + 1 < argc)
                serverFolder = QString::fromLocal8Bit(argv[++i]);
            else if (arg == "--server")
                startServer = true;
            else
                rest.push_back(argv[i]);
        }
        if (folder.isEmpty())
            folder = QDir(temporary).filePath(QStringLiteral("data"));
        add(folder);
        if (startServer && serverFolder.isEmpty())
            serverFolder = throwAwayServerFolder();
        if (!serverFolder.isEmpty())
            add(serverFolder);
    }

    Engines(const Engines&) = delete;
    Engines& operator=(const Engines&) = delete;

    // A benchmark's name: as it is when one engine is measured, "name/engine" beside another.
    std::string name(const std::string& base, const EngineRun& run) const
    {
        return runs.size() > 1 ? base + "/" + run.engine : base;
    }

    // For each benchmark, the time of the system and of the bare engine on every engine of the
    // run, and their ratio. `ours` and `bare` are the suffixes of the two benchmarks' names.
    void printRatios(const char* title, const std::vector<const char*>& benchmarks, const std::string& ours,
                     const std::map<std::string, double>& times) const
    {
        std::printf("\n%s, against the bare engine of the same folder (ms, ratio):\n  %-16s", title, "");
        for (const EngineRun& run : runs)
            std::printf(" %12s %10s %7s", (run.engine + " ours").c_str(), "bare", "ratio");
        std::printf("\n");
        for (const char* benchmark : benchmarks) {
            std::printf("  %-16s", benchmark);
            for (const EngineRun& run : runs) {
                const auto mine = times.find(name(std::string(benchmark) + ours, run));
                const auto theirs = times.find(name(std::string(benchmark) + bareSuffix(run), run));
                if (mine == times.end() || theirs == times.end() || theirs->second <= 0)
                    std::printf(" %12s %10s %7s", "-", "-", "-");
                else
                    std::printf(" %12.2f %10.2f %6.2fx", mine->second, theirs->second, mine->second / theirs->second);
            }
            std::printf("\n");
        }
    }

    static std::string bareSuffix(const EngineRun& run) { return run.server ? "_BareServer" : "_BareSqlite"; }

    std::vector<char*> rest;
    std::vector<EngineRun> runs;

private:
    void add(const QString& folder)
    {
        const bool server = db::Connection::onServer(folder);
        runs.push_back({server ? "PostgreSQL" : "SQLite", folder, server});
    }

    // An empty database on a server of this run's own, named by a folder's settings.
    QString throwAwayServerFolder()
    {
        server_ = std::make_unique<ThrowAwayServer>(temporary_);
        return server_->folder(QStringLiteral("zrc_bench"));
    }

    QString temporary_;
    std::unique_ptr<ThrowAwayServer> server_;  // none unless "--server" started one
};

} // namespace bench
