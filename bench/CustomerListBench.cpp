// The customer pick list on 100 000 customers: opening the list, reading every customer into it,
// and each keystroke of a last-name search, through the form (query, grid and all), beside the
// same SQL on the bare engine of the folder reading the same rows. The ratios are printed at the
// end.
//
//   zrc-bench-customers [--folder DIR] [google benchmark options]
// Without --folder the customers are generated into a temporary folder first (SQLite). A folder
// whose zrc-server.ini names a database runs on that server, beside bare libpq; an empty
// database is filled first.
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

BENCHMARK(ListOpen_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(ListReadAll_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchKeystroke_Form)->Unit(benchmark::kMillisecond);

// The bare engine of the folder: the one beside which the form is measured.
void registerBare(bool server)
{
    const std::pair<const char*, void (*)(benchmark::State&)> bare[] = {
        {"ListOpen_BareSqlite", ListOpen_BareSqlite},
        {"ListReadAll_BareSqlite", ListReadAll_BareSqlite},
        {"SearchKeystroke_BareSqlite", SearchKeystroke_BareSqlite},
        {"ListOpen_BareServer", ListOpen_BareServer},
        {"ListReadAll_BareServer", ListReadAll_BareServer},
        {"SearchKeystroke_BareServer", SearchKeystroke_BareServer},
    };
    for (const auto& [name, run] : bare)
        if (std::string(name).ends_with(server ? "_BareServer" : "_BareSqlite"))
            benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
}

void prepareData(const QString& folder)
{
    datagen::Options options = bench::fewOfEach();
    options.customers = kCustomers;
    bench::generateData(folder, options, QStringLiteral("Generating %1 customers").arg(kCustomers));
    registerBare(db::Connection::onServer(folder));
}

} // namespace

int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    return bench::runOnDataFolder<bench::RatioReporter>(
        argc, argv, benchFolder, prepareData, reporter, [](const bench::RatioReporter& ran) {
            const bool server = db::Connection::onServer(benchFolder);
            std::printf("\nCustomer list against bare %s (time ratio):\n", server ? "PostgreSQL" : "SQLite");
            for (const char* name : {"ListOpen", "ListReadAll", "SearchKeystroke"}) {
                const auto ours = ran.times.find(std::string(name) + "_Form");
                const auto bare = ran.times.find(std::string(name) + (server ? "_BareServer" : "_BareSqlite"));
                if (ours != ran.times.end() && bare != ran.times.end() && bare->second > 0)
                    std::printf("  %-16s %.2fx\n", name, ours->second / bare->second);
            }
        });
}
