// Benchmarks of the data layer, each beside the same work done with the bare engine in the same
// run: cursor navigation and key search on a table of a million rows, and a two-table comma join
// with UPPER ... LIKE over the customers. The ratios are printed at the end.
//
//   zrc-bench-db [--folder DIR] [--server-folder DIR | --server] [google benchmark options]
// Without --folder the data is generated into a temporary folder first (a minute or so);
// with --folder an existing generated folder is used, or made there once. With a server folder
// (or --server: a throw-away server of the run's own) the same run measures the server too,
// beside bare libpq (bench/Engines.h).
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/BareServer.h"
#include "bench/BareSqlite.h"
#include "bench/DataGenerator.h"
#include "bench/Engines.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace {

using bench::readRow;

const int kLedgerRows = 1000000;
const int kCustomers = 100000;
const int kJobs = 100000;
const int kSteps = 10000;   // rows moved over per navigation run
const int kSearches = 1000; // key searches per run

QString benchFolder;

// Bare SQLite on its own connection to the same file.
struct Bare : bench::BareSqlite {
    explicit Bare(const QString& folder) : BareSqlite(folder, "PRAGMA journal_mode = WAL") {}
};

// The server stores names in lower case.
std::string ledgerColumns(bool server = false)
{
    auto connection = db::Connection::openFolder(benchFolder);
    std::string list;
    for (const QString& field : connection->fieldNames("TSLEDGER"))
        list += (list.empty() ? "" : ", ") + ('"' + (server ? field.toLower() : field).toStdString() + '"');
    return list;
}

// --- Navigation: first, then next over kSteps rows in JOBNO order.

void Navigation_DataLayer(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    db::Table ledger(*connection, "TSLEDGER");
    ledger.setIndexName("JOBNO");
    ledger.open();
    for (auto _ : state) {
        ledger.first();
        for (int i = 0; i < kSteps && !ledger.eof(); ++i) {
            benchmark::DoNotOptimize(ledger.value("CHARAMT"));
            ledger.next();
        }
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void Navigation_BareSqlite(benchmark::State& state)
{
    Bare bare(benchFolder);
    const std::string columns = ledgerColumns();
    sqlite3_stmt* first = bare.prepare(("SELECT rowid, JOBNO, " + columns + " FROM TSLEDGER ORDER BY JOBNO, rowid LIMIT 1").c_str());
    sqlite3_stmt* next = bare.prepare(("SELECT rowid, JOBNO, " + columns
                                       + " FROM TSLEDGER WHERE JOBNO >= ?1 AND (JOBNO, rowid) > (?1, ?2) ORDER BY JOBNO, rowid LIMIT 1")
                                          .c_str());
    for (auto _ : state) {
        std::string key;
        sqlite3_int64 rowid = 0;
        sqlite3_step(first);
        key = reinterpret_cast<const char*>(sqlite3_column_text(first, 1));
        rowid = sqlite3_column_int64(first, 0);
        readRow(first, 2);
        sqlite3_reset(first);
        for (int i = 1; i < kSteps; ++i) {
            sqlite3_bind_text(next, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(next, 2, rowid);
            if (sqlite3_step(next) != SQLITE_ROW)
                break;
            key = reinterpret_cast<const char*>(sqlite3_column_text(next, 1));
            rowid = sqlite3_column_int64(next, 0);
            readRow(next, 2);
            sqlite3_reset(next);
        }
    }
    sqlite3_finalize(first);
    sqlite3_finalize(next);
    state.SetItemsProcessed(state.iterations() * kSteps);
}

// --- Key search: findKey on JOBNO for kSearches job numbers spread over the table.

void KeySearch_DataLayer(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    db::Table ledger(*connection, "TSLEDGER");
    ledger.setIndexName("JOBNO");
    ledger.open();
    for (auto _ : state)
        for (int i = 0; i < kSearches; ++i)
            benchmark::DoNotOptimize(ledger.findKey({datagen::jobNumber(i * 97 % kJobs)}));
    state.SetItemsProcessed(state.iterations() * kSearches);
}

void KeySearch_BareSqlite(benchmark::State& state)
{
    Bare bare(benchFolder);
    const std::string columns = ledgerColumns();
    sqlite3_stmt* find = bare.prepare(("SELECT rowid, JOBNO, " + columns + " FROM TSLEDGER WHERE JOBNO = ? ORDER BY JOBNO, rowid LIMIT 1").c_str());
    for (auto _ : state) {
        for (int i = 0; i < kSearches; ++i) {
            const QByteArray key = datagen::jobNumber(i * 97 % kJobs).toUtf8();
            sqlite3_bind_text(find, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(find) == SQLITE_ROW)
                readRow(find, 0);
            sqlite3_reset(find);
        }
    }
    sqlite3_finalize(find);
    state.SetItemsProcessed(state.iterations() * kSearches);
}

// --- The customer search: a comma join with UPPER ... LIKE, every row read.

const char* kJoinSql = "SELECT * FROM CLIENTS C, CLIWIP W WHERE C.CLIENTCOY = W.CLIENTCOY AND UPPER(C.LNAME) LIKE :s "
                       "AND C.COYCODE = :iCoyCode ORDER BY C.CLICODE";

void CustomerJoin_DataLayer(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    for (auto _ : state) {
        db::Query q(*connection);
        q.setSql(QString::fromLatin1(kJoinSql));
        q.bind("s", "%SMITH1%");
        q.bind("iCoyCode", 1);
        q.open();
        for (q.first(); !q.eof(); q.next())
            benchmark::DoNotOptimize(q.value(0));
    }
}

void CustomerJoin_BareSqlite(benchmark::State& state)
{
    Bare bare(benchFolder);
    sqlite3_stmt* s = bare.prepare("SELECT * FROM CLIENTS C, CLIWIP W WHERE C.CLIENTCOY = W.CLIENTCOY AND UPPER(C.LNAME) LIKE ?1 "
                                   "AND C.COYCODE = ?2 ORDER BY C.CLICODE");
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "%SMITH1%", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, 1);
        while (sqlite3_step(s) == SQLITE_ROW)
            readRow(s, 0);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

// --- The same on bare libpq, for a server folder (the row identity is the ROW_ID column).

void Navigation_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    const std::string columns = ledgerColumns(true);
    bare.prepare("first", ("SELECT row_id, jobno, " + columns + " FROM tsledger ORDER BY jobno, row_id LIMIT 1").c_str());
    bare.prepare("next", ("SELECT row_id, jobno, " + columns
                          + " FROM tsledger WHERE jobno >= $1 AND (jobno, row_id) > ($1, $2) ORDER BY jobno, row_id LIMIT 1")
                             .c_str());
    for (auto _ : state) {
        PGresult* r = bare.exec("first", {});
        std::string key = PQgetvalue(r, 0, 1);
        std::string rowid = PQgetvalue(r, 0, 0);
        readRow(r, 0, 2);
        PQclear(r);
        for (int i = 1; i < kSteps; ++i) {
            r = bare.exec("next", {key, rowid});
            if (PQntuples(r) == 0) {
                PQclear(r);
                break;
            }
            key = PQgetvalue(r, 0, 1);
            rowid = PQgetvalue(r, 0, 0);
            readRow(r, 0, 2);
            PQclear(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void KeySearch_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("find", ("SELECT row_id, jobno, " + ledgerColumns(true)
                          + " FROM tsledger WHERE jobno = $1 ORDER BY jobno, row_id LIMIT 1").c_str());
    for (auto _ : state) {
        for (int i = 0; i < kSearches; ++i) {
            PGresult* r = bare.exec("find", {datagen::jobNumber(i * 97 % kJobs).toStdString()});
            if (PQntuples(r) > 0)
                readRow(r, 0, 0);
            PQclear(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSearches);
}

void CustomerJoin_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("join", "SELECT * FROM clients c, cliwip w WHERE c.clientcoy = w.clientcoy AND UPPER(c.lname) LIKE $1 "
                         "AND c.coycode = $2 ORDER BY c.clicode");
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.readAll("join", {"%SMITH1%", "1"}));
}

// The layer's benchmarks and those of the bare engine of the folder, for one engine's run.
void registerRuns(const bench::Engines& engines, const bench::EngineRun& run)
{
    const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
        {"Navigation_DataLayer", Navigation_DataLayer},     {"KeySearch_DataLayer", KeySearch_DataLayer},
        {"CustomerJoin_DataLayer", CustomerJoin_DataLayer}, {"Navigation_BareSqlite", Navigation_BareSqlite},
        {"KeySearch_BareSqlite", KeySearch_BareSqlite},     {"CustomerJoin_BareSqlite", CustomerJoin_BareSqlite},
        {"Navigation_BareServer", Navigation_BareServer},   {"KeySearch_BareServer", KeySearch_BareServer},
        {"CustomerJoin_BareServer", CustomerJoin_BareServer},
    };
    for (const auto& [name, function] : all) {
        const std::string base = name;
        if (base.find("_Bare") != std::string::npos && !base.ends_with(bench::Engines::bareSuffix(run)))
            continue;
        benchmark::RegisterBenchmark(engines.name(base, run).c_str(), [folder = run.folder, function](benchmark::State& state) {
            benchFolder = folder;
            function(state);
        })->Unit(benchmark::kMillisecond);
    }
}

// Keeps the times per benchmark so that the ratios can be printed after the console report.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
};

void prepareData(const QString& folder)
{
    if (db::Connection::holdsDatabase(folder))
        return;
    std::printf("Generating the benchmark data in %s ...\n", qPrintable(folder));
    db::Connection::createDataFolder(folder);
    auto connection = db::Connection::openFolder(folder);
    datagen::Options options;
    options.customers = kCustomers;
    options.jobs = kJobs;
    options.timesheetLines = kLedgerRows;
    options.materialLines = 1000;
    options.invoices = 1000;
    options.cashLines = 1000;
    options.stockItems = 1000;
    datagen::generate(*connection, options, [](const QString& line) {
        std::printf("  %s\n", qPrintable(line));
        std::fflush(stdout);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    RatioReporter reporter;
    try {
        bench::Engines engines(argc, argv, temporary.path());
        for (const bench::EngineRun& run : engines.runs) {
            prepareData(run.folder);
            auto connection = db::Connection::openFolder(run.folder);
            for (const char* table : {"TSLEDGER", "CLIENTS", "CLIWIP"})
                if (!connection->hasTable(table)) {
                    std::fprintf(stderr, "The data folder %s has no table %s.\n", qPrintable(run.folder), table);
                    return 1;
                }
            registerRuns(engines, run);
        }
        int restCount = int(engines.rest.size());
        benchmark::Initialize(&restCount, engines.rest.data());
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Wall time is the measure on the server (the client's CPU time leaves out the server's
        // work); on SQLite CPU time is the steadier one on a busy machine.
        const std::vector<const char*> names{"Navigation", "KeySearch", "CustomerJoin"};
        engines.printRatios("Data layer, wall time", names, "_DataLayer", reporter.times);
        engines.printRatios("Data layer, CPU time of this program", names, "_DataLayer", reporter.cpuTimes);
        benchmark::Shutdown();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
