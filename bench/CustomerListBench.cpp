// The customer pick list on 100 000 customers: opening the list, reading every customer into it,
// and each keystroke of a last-name search, through the form (query, grid and all), beside the
// same SQL on the bare engine of the folder reading the same rows. The ratios are printed at the
// end.
//
//   zrc-bench-customers [--folder DIR] [--server-folder DIR | --server] [google benchmark options]
// Without --folder the customers are generated into a temporary folder first (SQLite). With a
// server folder (or --server: a throw-away server of the run's own) the same run measures the
// server too, beside bare libpq; an empty database is filled first (bench/Engines.h).
#include <string>

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "bench/BareServer.h"
#include "bench/BareSqlite.h"
#include "bench/FormBenchMain.h"
#include "bench/RatioReporter.h"
#include "customers/ClientListForm.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"

namespace {

const int kCustomers = 100000;
// One search typed letter by letter: each keystroke reruns the search.
const char* const kKeystrokes[] = {"s", "sm", "smi", "smit", "smith", "smith1"};

QString benchFolder;

const char* kBaseSql = "SELECT * FROM CLIENTS C,CLIWIP W WHERE C.COYCODE = ?1 AND W.CLIENTCOY = C.CLIENTCOY "
                       "ORDER BY C.LNAME DESC";
const char* kSearchSql = "SELECT * FROM CLIENTS C, CLIWIP W WHERE UPPER(C.LNAME) LIKE UPPER(?1) ESCAPE '\\' "
                         "AND C.COYCODE = ?2 AND C.CLIENTCOY = W.CLIENTCOY ORDER BY C.LNAME DESC";
// The same SQL as the server takes it.
const char* kServerBaseSql = "SELECT * FROM CLIENTS C,CLIWIP W WHERE C.COYCODE = $1 AND W.CLIENTCOY = C.CLIENTCOY "
                             "ORDER BY C.LNAME DESC";
const char* kServerSearchSql = "SELECT * FROM CLIENTS C, CLIWIP W WHERE UPPER(C.LNAME) LIKE UPPER($1) ESCAPE '\\' "
                               "AND C.COYCODE = $2 AND C.CLIENTCOY = W.CLIENTCOY ORDER BY C.LNAME DESC";

// Opening the list: the form shows the first rows at once and reads on as the user scrolls.
void ListOpen_Form(benchmark::State& state)
{
    for (auto _ : state) {
        customers::TClientListForm list;
        list.iCoyCode = 1;
        list.runShow();
        benchmark::DoNotOptimize(list.DBGrid1->model()->rowCount());
        list.runClose();
    }
}

// The same first rows (one batch of the grid) from bare SQLite.
void ListOpen_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* s = bare.prepare((std::string(kBaseSql) + " LIMIT 100").c_str());
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "1", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(bench::readAll(s));
    }
    sqlite3_finalize(s);
}

// Every customer read into the grid (the last row, or a count of them all).
void ListReadAll_Form(benchmark::State& state)
{
    for (auto _ : state) {
        customers::TClientListForm list;
        list.iCoyCode = 1;
        list.runShow();
        benchmark::DoNotOptimize(list.DBGrid1->rowCount());
        list.runClose();
    }
}

void ListReadAll_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* s = bare.prepare(kBaseSql);
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "1", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(bench::readAll(s));
    }
    sqlite3_finalize(s);
}

void SearchKeystroke_Form(benchmark::State& state)
{
    customers::TClientListForm list;
    list.iCoyCode = 1;
    list.runShow();
    for (auto _ : state) {
        for (const char* typed : kKeystrokes)
            list.NameSrchEdit->setText(QString::fromLatin1(typed));
        state.PauseTiming();
        list.NameSrchEdit->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
    list.runClose();
}

void SearchKeystroke_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* s = bare.prepare((std::string(kSearchSql) + " LIMIT 100").c_str());
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            // The grid shows the first batch of matches; so does this.
            const std::string pattern = std::string("%") + typed + "%";
            sqlite3_bind_text(s, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, "1", -1, SQLITE_STATIC);
            benchmark::DoNotOptimize(bench::readAll(s));
        }
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

void ListOpen_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("open", (std::string(kServerBaseSql) + " LIMIT 100").c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.readAll("open", {"1"}));
}

void ListReadAll_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("all", kServerBaseSql);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.readAll("all", {"1"}));
}

void SearchKeystroke_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("search", (std::string(kServerSearchSql) + " LIMIT 100").c_str());
    for (auto _ : state)
        for (const char* typed : kKeystrokes)
            benchmark::DoNotOptimize(bare.readAll("search", {std::string("%") + typed + "%", "1"}));
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

// The form's benchmarks and those of the bare engine of the folder, for one engine's run.
void registerRuns(const bench::Engines& engines, const bench::EngineRun& run)
{
    const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
        {"ListOpen_Form", ListOpen_Form},
        {"ListReadAll_Form", ListReadAll_Form},
        {"SearchKeystroke_Form", SearchKeystroke_Form},
        {"ListOpen_BareSqlite", ListOpen_BareSqlite},
        {"ListReadAll_BareSqlite", ListReadAll_BareSqlite},
        {"SearchKeystroke_BareSqlite", SearchKeystroke_BareSqlite},
        {"ListOpen_BareServer", ListOpen_BareServer},
        {"ListReadAll_BareServer", ListReadAll_BareServer},
        {"SearchKeystroke_BareServer", SearchKeystroke_BareServer},
    };
    for (const auto& [name, function] : all) {
        const std::string base = name;
        if (base.find("_Bare") != std::string::npos && !base.ends_with(bench::Engines::bareSuffix(run)))
            continue;
        benchmark::RegisterBenchmark(engines.name(base, run).c_str(), [run, function](benchmark::State& state) {
            bench::useFolder(benchFolder, run);
            function(state);
        })->Unit(benchmark::kMillisecond);
    }
}

void prepareData(const bench::Engines& engines, const bench::EngineRun& run)
{
    datagen::Options options = bench::fewOfEach();
    options.customers = kCustomers;
    bench::generateData(run.folder, options, QStringLiteral("Generating %1 customers").arg(kCustomers));
    registerRuns(engines, run);
}

} // namespace

int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    return bench::runOnEngines<bench::RatioReporter>(argc, argv, prepareData, reporter,
                                                     [](const bench::Engines& engines, const bench::RatioReporter& ran) {
                                                         engines.printRatios("Customer list",
                                                                             {"ListOpen", "ListReadAll", "SearchKeystroke"},
                                                                             "_Form", ran.times);
                                                     });
}
