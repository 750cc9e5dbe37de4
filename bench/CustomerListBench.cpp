// The customer pick list on 100 000 customers: opening the list, reading every customer into it,
// and each keystroke of a last-name search, through the form (query, grid and all), beside the
// same SQL on bare SQLite reading the same rows. The ratios are printed at the end.
//
//   zrc-bench-customers [--folder DIR] [google benchmark options]
// Without --folder the customers are generated into a temporary folder first.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bench/DataGenerator.h"
#include "bench/RatioReporter.h"
#include "customers/ClientListForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Folders.h"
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

struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& folder)
    {
        sqlite3_open_v2(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr);
    }
    ~Bare() { sqlite3_close_v2(db); }
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::abort();
        }
        return s;
    }
};

// Steps through the result reading every column, as a list that shows all rows must.
int readAll(sqlite3_stmt* s)
{
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(s, c));
        }
    }
    sqlite3_reset(s);
    return rows;
}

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
    Bare bare(benchFolder);
    sqlite3_stmt* s = bare.prepare((std::string(kBaseSql) + " LIMIT 100").c_str());
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "1", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(readAll(s));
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
    Bare bare(benchFolder);
    sqlite3_stmt* s = bare.prepare(kBaseSql);
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "1", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(readAll(s));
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
    Bare bare(benchFolder);
    sqlite3_stmt* s = bare.prepare((std::string(kSearchSql) + " LIMIT 100").c_str());
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            // The grid shows the first batch of matches; so does this.
            const std::string pattern = std::string("%") + typed + "%";
            sqlite3_bind_text(s, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, "1", -1, SQLITE_STATIC);
            benchmark::DoNotOptimize(readAll(s));
        }
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

BENCHMARK(ListOpen_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(ListOpen_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(ListReadAll_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(ListReadAll_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchKeystroke_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchKeystroke_BareSqlite)->Unit(benchmark::kMillisecond);

void prepareData(const QString& folder)
{
    if (QFileInfo::exists(db::Connection::databaseFile(folder)))
        return;
    std::printf("Generating %d customers in %s ...\n", kCustomers, qPrintable(folder));
    db::Connection::createDataFolder(folder);
    auto connection = db::Connection::openFolder(folder);
    datagen::Options options;
    options.customers = kCustomers;
    options.jobs = 100;
    options.timesheetLines = 100;
    options.materialLines = 100;
    options.invoices = 100;
    options.cashLines = 100;
    options.stockItems = 100;
    datagen::generate(*connection, options);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> rest{argv[0]};
    QString folder;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--folder" && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir temporary;
    // Window placements and the like go to the temporary folder, not the user's settings.
    sys::setUserRootForTests(temporary.path());
    benchFolder = folder.isEmpty() ? temporary.filePath("data") : folder;
    try {
        prepareData(benchFolder);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    sys::setDataFolderOverride(benchFolder);

    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCustomer list against bare SQLite (time ratio):\n");
    for (const char* name : {"ListOpen", "ListReadAll", "SearchKeystroke"}) {
        const auto ours = reporter.times.find(std::string(name) + "_Form");
        const auto bare = reporter.times.find(std::string(name) + "_BareSqlite");
        if (ours != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
            std::printf("  %-16s %.2fx\n", name, ours->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
