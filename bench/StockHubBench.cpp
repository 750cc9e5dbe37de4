// The stock hub on 100 000 stock items: opening it with its first screen (grid and totals), and
// each keystroke of a description search and a code search that find an item far down the
// list, through the form (query, grid and all), and the stock value report (the stock list
// without grouping, built through its dialog with every page and its totals), each beside the
// same SQL on bare SQLite. The ratios are printed at the end.
//
//   zrc-bench-stock [--folder DIR] [google benchmark options]
// Without --folder the items are generated into a temporary folder first.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "bench/BareSqlite.h"
#include "bench/FormBenchMain.h"
#include "bench/RatioReporter.h"
#include "bench/ShownHub.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "stock/MaterialsForm.h"
#include "stock/StockRptsForm.h"

namespace {

const int kItems = 100000;
// The item that the searches find: near the end of the list, the only one with a "z".
const char* const kFarCode = "M090000";
const char* const kKeystrokes[] = {"z", "zi", "zin", "zinc", "zinc ", "zinc a"};

QString benchFolder;

const char* kFirstScreenSql = "SELECT * FROM MATERIALS WHERE COYCODE = ?1 LIMIT 100";
const char* kTotalsSql = "SELECT SUM(NOITEMS * MATBUY), SUM(NOITEMS), SUM(NOITEMS * MATPRICE) FROM MATERIALS "
                         "WHERE COYCODE = ?1 AND COALESCE(NONSTOCK, 0) = 0 AND NOITEMS > 0";
const char* kDescSearchSql = "SELECT MATCODE FROM MATERIALS WHERE COYCODE = ?1 AND UPPER(MATDESC) LIKE UPPER(?2) "
                             "ESCAPE '\\' LIMIT 1";
const char* kReportRowsSql = "SELECT * FROM MATERIALS WHERE COYCODE = ?1 ORDER BY MATCODE";
const char* kReportTotalsSql = "SELECT SUM(NOITEMS), SUM(NOITEMS * COALESCE(MATBUY, 0)), SUM(NOITEMS * COALESCE(MATCOST, 0)), "
                               "SUM(NOITEMS * COALESCE(MATPRICE, 0)) FROM MATERIALS WHERE COYCODE = ?1 "
                               "AND COALESCE(NONSTOCK, 0) = 0 AND NOITEMS > 0";
const char* kCodeSearchSql = "SELECT MATCODE FROM MATERIALS WHERE COYCODE = ?1 AND UPPER(MATCODE) = ?2 LIMIT 1";

using Hub = bench::ShownHub;

// Opening the hub: the first screen of the grid and the stock totals, which the hub fills in
// once its list is drawn (and closing it again).
void HubOpen_Form(benchmark::State& state)
{
    for (auto _ : state) {
        Hub hub;
        QCoreApplication::processEvents();
        if (hub.form.TotalValueLabel->text().isEmpty())
            state.SkipWithError("the hub showed no totals");
        benchmark::DoNotOptimize(hub.form.StockGrid->model()->rowCount());
    }
}

// Opening the hub as the program does: from the control panel, whose connection stays open
// meanwhile (so the hub's connection finds the data file's shared files in place rather than
// setting them up, and closing it does not remove them); closing the hub, which writes its
// window placement to disk, is left out of the time.
void HubOpenInUse_Form(benchmark::State& state)
{
    const auto controlPanel = db::Connection::openFolder(benchFolder);
    for (auto _ : state) {
        auto hub = std::make_unique<Hub>();
        QCoreApplication::processEvents();  // the totals, filled in once the list is drawn
        benchmark::DoNotOptimize(hub->form.StockGrid->model()->rowCount());
        state.PauseTiming();
        hub.reset();
        state.ResumeTiming();
    }
}

// Reads a list query and a totals query of company 1, each iteration, on bare SQLite.
void listAndTotalsBare(benchmark::State& state, const char* listSql, const char* totalsSql)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* rows = bare.prepare(listSql);
    sqlite3_stmt* totals = bare.prepare(totalsSql);
    for (auto _ : state) {
        sqlite3_bind_int(rows, 1, 1);
        benchmark::DoNotOptimize(bench::readAll(rows));
        sqlite3_bind_int(totals, 1, 1);
        benchmark::DoNotOptimize(bench::readAll(totals));
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(totals);
}

void HubOpen_BareSqlite(benchmark::State& state)
{
    listAndTotalsBare(state, kFirstScreenSql, kTotalsSql);
}

// Typing a description letter by letter: each keystroke finds the first item and moves to it.
void DescSearchKeystroke_Form(benchmark::State& state)
{
    Hub hub;
    for (auto _ : state) {
        for (const char* typed : kKeystrokes)
            hub.form.DescSearchEdit->setText(QString::fromLatin1(typed));
        state.PauseTiming();
        if (hub.form.currentCode() != QLatin1String(kFarCode))
            state.SkipWithError("the search did not find the item");
        hub.form.DescSearchEdit->clear();
        hub.form.StockGrid->setCurrentRow(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

void DescSearchKeystroke_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* s = bare.prepare(kDescSearchSql);
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            const std::string pattern = std::string("%") + typed + "%";
            sqlite3_bind_int(s, 1, 1);
            sqlite3_bind_text(s, 2, pattern.c_str(), -1, SQLITE_TRANSIENT);
            benchmark::DoNotOptimize(bench::readAll(s));
        }
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

// The code search ("Go"): the item is found by its code and the grid moves to it.
void CodeSearch_Form(benchmark::State& state)
{
    Hub hub;
    hub.form.CodeSearchEdit->setText(QString::fromLatin1(kFarCode));
    for (auto _ : state) {
        hub.form.CodeGoBtnClick();
        state.PauseTiming();
        if (hub.form.currentCode() != QLatin1String(kFarCode))
            state.SkipWithError("the search did not find the item");
        hub.form.StockGrid->setCurrentRow(0);
        state.ResumeTiming();
    }
}

void CodeSearch_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* s = bare.prepare(kCodeSearchSql);
    for (auto _ : state) {
        sqlite3_bind_int(s, 1, 1);
        sqlite3_bind_text(s, 2, kFarCode, -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(bench::readAll(s));
    }
    sqlite3_finalize(s);
}

// The stock value report: every item by code on A4 landscape pages with the totals of stock on
// hand, as "Preview " of the stock list builds it (the preview window itself not shown).
void StockValueReport_Form(benchmark::State& state)
{
    stock::TStockRptsForm chooser;
    chooser.iCoyCode = 1;
    chooser.runShow();
    chooser.NoGroupingRadio->setChecked(true);
    for (auto _ : state) {
        const std::optional<report::Document> doc = chooser.build();
        if (!doc || doc->pageCount() < 100)
            state.SkipWithError("the report was not built");
        else
            benchmark::DoNotOptimize(doc->pageCount());
    }
    chooser.runClose();
}

void StockValueReport_BareSqlite(benchmark::State& state)
{
    listAndTotalsBare(state, kReportRowsSql, kReportTotalsSql);
}

BENCHMARK(HubOpen_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(HubOpen_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(HubOpenInUse_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(DescSearchKeystroke_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(DescSearchKeystroke_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(CodeSearch_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(CodeSearch_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(StockValueReport_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(StockValueReport_BareSqlite)->Unit(benchmark::kMillisecond);

void prepareData(const QString& folder)
{
    datagen::Options options = bench::fewOfEach();
    options.stockItems = kItems;
    const auto connection = bench::generateData(folder, options, QStringLiteral("Generating %1 stock items").arg(kItems));
    if (connection)
        connection->exec(QStringLiteral("UPDATE MATERIALS SET MATDESC = ? WHERE MATCODE = ?"),
                         {QStringLiteral("Zinc anode, shaft"), QString::fromLatin1(kFarCode)});
}

} // namespace

int main(int argc, char** argv)
{
    bench::WallCpuReporter reporter;
    return bench::runOnDataFolder<bench::WallCpuReporter>(
        argc, argv, benchFolder, prepareData, reporter, [](const bench::WallCpuReporter& ran) {
            ran.printFormRatios("\nStock hub against bare SQLite (ratio of wall-clock and of CPU times):\n",
                                {{"HubOpen", "HubOpen"},
                                 {"HubOpenInUse", "HubOpen"},
                                 {"DescSearchKeystroke", "DescSearchKeystroke"},
                                 {"CodeSearch", "CodeSearch"},
                                 {"StockValueReport", "StockValueReport"}});
        });
}
