// The stock take on 100 000 stock items: posting a full count sheet ("Update stock" on the
// stock take form: every item's quantity replaced and the sheet emptied in one transaction), and
// the stock value report built, each beside the same work in bare SQLite in the same run. The
// ratios are printed at the end. Also going to an item on a full sheet and saving a count there
// (run with --folder on a folder of 1 000 items to compare).
//
//   zrc-bench-stocktake [--folder DIR] [google benchmark options]
// Without --folder the items are generated into a temporary folder first.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QLineEdit>

#include "bench/BareSqlite.h"
#include "bench/DataGenerator.h"
#include "bench/FormBenchMain.h"
#include "bench/RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Folders.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "stock/StockTakeForm.h"
#include "stock/StockTakeReports.h"

namespace {

const int kItems = 100000;
QString benchFolder;

// A full sheet whose every count differs from the item's quantity, so every item is written.
const char* kFillSheetSql =
    "INSERT INTO STKTAKE (COYCODE, LINKCODE, MATCODE, BARCODE, MATDESC, NOITEMS, AUTHOR, STKAMOUNT) "
    "SELECT COYCODE, LINKCODE, MATCODE, BARCODE, MATDESC, NOITEMS, AUTHOR, COALESCE(NOITEMS, 0) + 1 "
    "FROM MATERIALS WHERE COYCODE = 1 AND COALESCE(NONSTOCK, 0) = 0";
const char* kSheetSql = "SELECT MATCODE || '-' || COYCODE, STKAMOUNT FROM STKTAKE WHERE COYCODE = ?1";
const char* kPostSql = "UPDATE MATERIALS SET NOITEMS = ?1 WHERE MATCODECOY = ?2 AND (NOITEMS IS NULL OR NOITEMS <> ?1)";
const char* kEmptySql = "DELETE FROM STKTAKE WHERE COYCODE = ?1";
const char* kValueSql = "SELECT MATCODE, MATDESC, NOITEMS, MATBUY FROM MATERIALS WHERE COYCODE = ?1 AND NOITEMS > 0 "
                        "ORDER BY MATCODE";

// Bare SQLite with the system's journal, sync and busy settings.
using Bare = bench::PostingBare;

void fillSheet()
{
    Bare bare(benchFolder);
    bare.run("DELETE FROM STKTAKE");
    bare.run(kFillSheetSql);
}

// "Update stock" on the stock take form: the posting with its progress, and the grid re-read.
void StockTakePost_Form(benchmark::State& state)
{
    stock::TStockTakeForm form;
    form.iCoyCode = 1;
    form.runShow();
    for (auto _ : state) {
        state.PauseTiming();
        fillSheet();
        state.ResumeTiming();
        form.UpdateBtnClick();
        state.PauseTiming();
        if (!form.StockGrid->isEmpty())
            state.SkipWithError("the sheet was not posted");
        state.ResumeTiming();
    }
    form.runClose();
    state.SetItemsProcessed(state.iterations() * kItems);
}

void StockTakePost_BareSqlite(benchmark::State& state)
{
    Bare bare(benchFolder);
    for (auto _ : state) {
        state.PauseTiming();
        fillSheet();
        state.ResumeTiming();
        sqlite3_stmt* sheet = bare.prepare(kSheetSql);
        sqlite3_stmt* post = bare.prepare(kPostSql);
        sqlite3_stmt* empty = bare.prepare(kEmptySql);
        bare.run("BEGIN IMMEDIATE");
        sqlite3_bind_int(sheet, 1, 1);
        while (sqlite3_step(sheet) == SQLITE_ROW) {
            sqlite3_bind_double(post, 1, sqlite3_column_double(sheet, 1));
            sqlite3_bind_text(post, 2, reinterpret_cast<const char*>(sqlite3_column_text(sheet, 0)), -1, SQLITE_TRANSIENT);
            sqlite3_step(post);
            sqlite3_reset(post);
        }
        sqlite3_bind_int(empty, 1, 1);
        sqlite3_step(empty);
        bare.run("COMMIT");
        sqlite3_finalize(sheet);
        sqlite3_finalize(post);
        sqlite3_finalize(empty);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// The codes of the sheet's first and last items.
std::pair<QString, QString> sheetEnds()
{
    auto connection = db::Connection::openFolder(benchFolder);
    return {connection->scalar(QStringLiteral("SELECT MIN(MATCODE) FROM STKTAKE WHERE COYCODE = 1")).toString(),
            connection->scalar(QStringLiteral("SELECT MAX(MATCODE) FROM STKTAKE WHERE COYCODE = 1")).toString()};
}

// Going to an item on a full sheet, as a search and a saved count do: the first and the last
// item by turns.
void StockTakeGoTo_Form(benchmark::State& state)
{
    fillSheet();
    const auto [first, last] = sheetEnds();
    stock::TStockTakeForm form;
    form.iCoyCode = 1;
    form.runShow();
    bool far = false;
    for (auto _ : state) {
        far = !far;
        if (!form.moveToCode(far ? last : first))
            state.SkipWithError("the item was not found");
    }
    form.runClose();
}

// A count entered for the last item of a full sheet: saved, and the sheet shown again at it.
void StockTakeCount_Form(benchmark::State& state)
{
    fillSheet();
    const QString last = sheetEnds().second;
    stock::TStockTakeForm form;
    form.iCoyCode = 1;
    form.runShow();
    int counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.moveToCode(last);
        state.ResumeTiming();
        form.EditBtnClick();
        form.CountEdit->setText(QString::number(++counted % 7));
        form.SaveBtnClick();
        if (form.currentCode() != last)
            state.SkipWithError("the counted item is not shown");
    }
    form.runClose();
}

// The stock value report: every item with stock on hand, valued with and without GST.
void StockValueReport_Form(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    for (auto _ : state)
        benchmark::DoNotOptimize(stock::stockValueDocument(*connection, 1, QDate(2024, 2, 29)).pageCount());
}

void StockValueReport_BareSqlite(benchmark::State& state)
{
    Bare bare(benchFolder);
    sqlite3_stmt* s = bare.prepare(kValueSql);
    for (auto _ : state) {
        sys::Money inc;
        sys::Money exc;
        sqlite3_bind_int(s, 1, 1);
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
            const sys::Money v = sys::Money::fromDouble(sqlite3_column_double(s, 3))
                                     .times(sys::Quantity::fromDouble(sqlite3_column_double(s, 2)));
            inc += v;
            exc += v.withoutTax(sys::Percent::whole(15));
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(inc);
        benchmark::DoNotOptimize(exc);
    }
    sqlite3_finalize(s);
}

BENCHMARK(StockTakePost_Form)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StockTakePost_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StockTakeGoTo_Form)->Unit(benchmark::kMicrosecond);
BENCHMARK(StockTakeCount_Form)->Unit(benchmark::kMicrosecond);
BENCHMARK(StockValueReport_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(StockValueReport_BareSqlite)->Unit(benchmark::kMillisecond);

void prepareData(const QString& folder)
{
    datagen::Options options = bench::fewOfEach();
    options.stockItems = kItems;
    if (const auto connection = bench::generateData(folder, options, QStringLiteral("Generating %1 stock items").arg(kItems)))
        connection->exec(QStringLiteral("UPDATE CBCNTRL SET GSTPERCENT = 15"));
}

} // namespace

int main(int argc, char** argv)
{
    bench::WallCpuReporter reporter;
    return bench::runOnDataFolder<bench::WallCpuReporter>(
        argc, argv, benchFolder, prepareData, reporter, [](const bench::WallCpuReporter& ran) {
            ran.printFormRatios("\nStock take against bare SQLite (ratio of wall-clock and of CPU times):\n",
                                {{"StockTakePost", "StockTakePost"}, {"StockValueReport", "StockValueReport"}});
        });
}
