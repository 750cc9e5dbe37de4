// The depreciation schedule of 20 000 assets with five years of rows each (100 000 rows): its
// figures beside hand-written SQL on bare SQLite reading the same rows and totals, and the
// printed schedule's pages built from them. The ratio is printed at the end.
//
//   zrc-bench-depreciation-schedule [google benchmark options]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "ledger/AllAssetsReport.h"
#include "ledger/DepreciationSchedule.h"
#include "platform/db/Connection.h"

namespace {

// Times the schedule's figures from ledger::depreciationSchedule, the matching reads in three bare
// SQLite statements, and the printed document built by TAllAssetsReport, over one generated
// folder. prepare fills that folder through the callback in main, and the benchmarks find it
// through the global. The bare statements only select, so nothing is put back between passes. The
// two figures benchmarks make up the ratio; the pages are timed on their own.
constexpr int kAssets = 20000;
constexpr int kYears = 5;
QString folder;

void Figures_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger::depreciationSchedule(*c, {1, {}, {}}));
}

void Figures_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    // The left join keeps an asset without yearly rows as a single row with null detail columns.
    // With the data from prepare, 20 000 assets by 5 years give 100 000 rows.
    sqlite3_stmt* rows = bare.prepare(
        "SELECT I.SRCHCODE, I.ITEMDESC, I.PUR_DATE, I.PUR_PRICE, I.DISPOSED, I.DIS_DATE, I.DIS_PRICE, I.GLDISPOSAL, "
        "D.SRCHCODE, D.PER_BEG, D.PER_END, D.DEP_AMOUNT, D.CUR_VALUE FROM DEPITEM I LEFT JOIN DEPDETAILS D ON "
        "D.COYCODE = I.COYCODE AND D.SRCHCODE = I.SRCHCODE WHERE I.COYCODE = 1 ORDER BY I.PUR_DATE, I.SRCHCODE, "
        "D.PER_BEG");
    // Gives one row per asset; here each sum is 5 times 100, so 500, and the grand total below
    // comes to 10 000 000.
    sqlite3_stmt* totals = bare.prepare(
        "SELECT I.SRCHCODE, SUM(D.DEP_AMOUNT) FROM DEPDETAILS D JOIN DEPITEM I ON D.COYCODE = I.COYCODE AND "
        "D.SRCHCODE = I.SRCHCODE WHERE I.COYCODE = 1 GROUP BY I.SRCHCODE");
    sqlite3_stmt* grand = bare.prepare(
        "SELECT SUM(D.DEP_AMOUNT) FROM DEPDETAILS D JOIN DEPITEM I ON D.COYCODE = I.COYCODE AND "
        "D.SRCHCODE = I.SRCHCODE WHERE I.COYCODE = 1");
    for (auto _ : state) {
        double sum = 0;
        for (sqlite3_stmt* s : {rows, totals, grand}) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                // Every column is fetched as text, so the time covers reading the values and not
                // just stepping over the rows.
                for (int i = 0; i < sqlite3_column_count(s); ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(s, i));
                sum += sqlite3_column_double(s, 1);
            }
            sqlite3_reset(s);
        }
        benchmark::DoNotOptimize(sum);
    }
    for (sqlite3_stmt* s : {rows, totals, grand})
        sqlite3_finalize(s);
}

void Pages_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        ledger::TAllAssetsReport report;
        report.iCoyCode = 1;
        const report::Document doc = report.build(*c);
        state.counters["pages"] = doc.pageCount();
    }
}

// 20 000 assets of company 1 bought from 2010 on, each with five yearly rows.
void prepare(const QString& f)
{
    bench::newDepreciationFolder(f);
    bench::BareSqlite bare(f);
    bare.run("BEGIN");
    sqlite3_stmt* asset = bare.prepare(
        "INSERT INTO DEPITEM (COYCODE, SRCHCODE, ITEMDESC, PUR_DATE, PUR_PRICE, CUR_VALUE, DEP_RATE, DEPMETHOD, "
        "DOM_PER, DISPOSED, POOLED) VALUES (1, ?1, 'Wheel balancer', ?2, 1000, 500, 10, 'SL', 0, 0, 0)");
    sqlite3_stmt* row = bare.prepare(
        "INSERT INTO DEPDETAILS (COYCODE, SRCHCODE, PER_BEG, PER_END, DEP_AMOUNT, CUR_VALUE) "
        "VALUES (1, ?1, ?2, ?3, 100, ?4)");
    for (int i = 0; i < kAssets; ++i) {
        const std::string key = "1-700-" + std::to_string(100000 + i) + "-1";
        // A fixed 0 before the month is enough because months run from 1 to 9. For i = 17 the
        // parts are 2010 + 5 and 1 + 8, so 2015-09-15. Only 18 different dates come out, so within
        // a date the order rests on SRCHCODE.
        const std::string bought = std::to_string(2010 + i % 6) + "-0" + std::to_string(1 + i % 9) + "-15";
        sqlite3_bind_text(asset, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(asset, 2, bought.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(asset);
        sqlite3_reset(asset);
        for (int y = 0; y < kYears; ++y) {
            const std::string begin = std::to_string(2012 + y) + "-04-01";
            const std::string end = std::to_string(2013 + y) + "-03-31";
            sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 2, begin.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(row, 3, end.c_str(), -1, SQLITE_TRANSIENT);
            // The closing value falls by the 100 charged each year: 900 after the first and 500
            // after the fifth, which matches the CUR_VALUE given to the asset.
            sqlite3_bind_double(row, 4, 1000 - 100 * (y + 1));
            sqlite3_step(row);
            sqlite3_reset(row);
        }
    }
    sqlite3_finalize(asset);
    sqlite3_finalize(row);
    // All 120 000 inserts share this one transaction, which spares a commit for each.
    bare.run("COMMIT");
    bare.run("ANALYZE");
}

BENCHMARK(Figures_System)->Unit(benchmark::kMillisecond);
BENCHMARK(Figures_BareSqlite)->Unit(benchmark::kMillisecond);
// A fixed count adds /iterations:1 to the benchmark's reported name, so a ratio entry for it would
// have to include that suffix.
BENCHMARK(Pages_System)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/schedule";
            prepare(folder);
            return folder;
        },
        "\nRatio of the depreciation schedule's figures to the same reads on bare SQLite:\n",
        {{"Schedule of 100 000 rows", "Figures_System", "Figures_BareSqlite"}});
}
