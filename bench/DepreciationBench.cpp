// The yearly depreciation run over 20 000 assets beside hand-written SQL on bare SQLite that
// reads the same assets, reckons the same charges and writes the same rows in one transaction.
// The ratio is printed at the end.
//
//   zrc-bench-depreciation [google benchmark options]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "ledger/Depreciation.h"
#include "platform/db/Connection.h"

namespace {

// Runs one year's depreciation in two ways on the same generated SQLite folder, through
// ledger::runYear and through hand-written statements, so that their times can be divided. main
// passes a callback that sets folder and has prepare fill it, and both benchmarks open the folder
// through that global. A run changes the rows it reads, so each pass ends with reset while the
// timer is paused; otherwise the next bare pass would start from lowered values and a year already
// moved on.
constexpr int kAssets = 20000;
QString folder;

// The register as it was before the run, between runs.
void reset(bench::BareSqlite& bare)
{
    bare.run("BEGIN");
    // Puts back the 80% of price that prepare stored, so an asset bought for 500 returns to 400.
    // The two factors must agree, or later passes would start from other values than the first.
    bare.run("UPDATE DEPITEM SET CUR_VALUE = PUR_PRICE * 0.8");
    bare.run("DELETE FROM DEPDETAILS");
    bare.run("DELETE FROM DEPYRS");
    bare.run("UPDATE CBDEPCNTR SET CURR_YEAR = '2016/2017'");
    bare.run("COMMIT");
}

void Run_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    bench::BareSqlite bare(folder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ledger::runYear(*c, 1, "2016/2017", QDate(2017, 5, 1)));
        state.PauseTiming();
        reset(bare);
        state.ResumeTiming();
    }
}

void Run_BareSqlite(benchmark::State& state)
{
    bench::PostingBare bare(folder);
    // The year moves on only while it is still 2016/2017, so a second attempt without a reset
    // changes no row.
    sqlite3_stmt* claim = bare.prepare(
        "UPDATE CBDEPCNTR SET CURR_YEAR = '2017/2018' WHERE COYCODE = 1 AND CURR_YEAR = '2016/2017'");
    sqlite3_stmt* assets = bare.prepare(
        "SELECT SRCHCODE, PUR_PRICE, CUR_VALUE, DEP_RATE, DEPMETHOD, DOM_PER FROM DEPITEM WHERE COYCODE = 1 AND "
        "POOLED = 0 AND DISPOSED = 0 AND CUR_VALUE <> 0 AND DEP_RATE <> 0 ORDER BY SRCHCODE");
    sqlite3_stmt* detail = bare.prepare(
        "INSERT INTO DEPDETAILS (COYCODE, SRCHCODE, PER_BEG, PER_END, DEP_AMOUNT, CUR_VALUE) "
        "VALUES (1, ?1, '2016-04-01', '2017-03-31', ?2, ?3)");
    sqlite3_stmt* lower = bare.prepare("UPDATE DEPITEM SET CUR_VALUE = ?2 WHERE COYCODE = 1 AND SRCHCODE = ?1");
    sqlite3_stmt* total = bare.prepare("INSERT INTO DEPYRS (COYCODE, DEPYEAR, TOTDEP) VALUES (1, '2016/2017', ?1)");
    // Money is held in whole cents, so subtracting and summing stay exact. key is a copy because
    // SQLite's column text does not outlast the next step.
    struct Asset {
        std::string key;
        long long price, value;
        double rate, domestic;
        bool dv;
    };
    for (auto _ : state) {
        bare.run("BEGIN IMMEDIATE");
        sqlite3_step(claim);
        sqlite3_reset(claim);
        // The assets are all read before the first write, so the select is not walking DEPITEM
        // while lower updates it.
        std::vector<Asset> list;
        while (sqlite3_step(assets) == SQLITE_ROW)
            list.push_back({reinterpret_cast<const char*>(sqlite3_column_text(assets, 0)),
                            std::llround(sqlite3_column_double(assets, 1) * 100),
                            std::llround(sqlite3_column_double(assets, 2) * 100), sqlite3_column_double(assets, 3),
                            sqlite3_column_double(assets, 5),
                            std::string(reinterpret_cast<const char*>(sqlite3_column_text(assets, 4))) == "DV"});
        sqlite3_reset(assets);
        long long sum = 0;
        for (const Asset& a : list) {
            const long long base = a.dv ? a.value : a.price;
            // Asset 0 costs 500 at 12.5% straight line with a 25% domestic share: 50000 cents give
            // 6250, three quarters of that is 4687.5, rounded to 4688, and 40000 - 4688 leaves
            // 35312. Asset 1 diminishes from 42000 cents at 20%: 8400, leaving 33600.
            long long d = std::llround(double(base) * a.rate / 100.0 * (100.0 - a.domestic) / 100.0);
            long long left = a.value - d;
            // The charge is capped at the value left: 5000 against a value of 3000 becomes 3000
            // and leaves 0. This comes before the sum, so the year's total agrees with the detail
            // rows.
            if (left <= 0) {
                d = a.value;
                left = 0;
            }
            sum += d;
            sqlite3_bind_text(detail, 1, a.key.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(detail, 2, double(d) / 100.0);
            sqlite3_bind_double(detail, 3, double(left) / 100.0);
            sqlite3_step(detail);
            sqlite3_reset(detail);
            sqlite3_bind_text(lower, 1, a.key.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(lower, 2, double(left) / 100.0);
            sqlite3_step(lower);
            sqlite3_reset(lower);
        }
        sqlite3_bind_double(total, 1, double(sum) / 100.0);
        sqlite3_step(total);
        sqlite3_reset(total);
        bare.run("COMMIT");
        state.PauseTiming();
        reset(bare);
        state.ResumeTiming();
    }
    for (sqlite3_stmt* s : {claim, assets, detail, lower, total})
        sqlite3_finalize(s);
}

// Company 1's depreciation control for the year 1 April 2016 to 31 March 2017 and 20 000 assets
// bought in earlier years, half straight line and half diminishing value, every fifth with a
// domestic share, every tenth disposed of.
void prepare(const QString& f)
{
    bench::newDepreciationFolder(f);
    bench::BareSqlite bare(f);
    bare.run("BEGIN");
    sqlite3_stmt* asset = bare.prepare(
        "INSERT INTO DEPITEM (COYCODE, SRCHCODE, PUR_DATE, PUR_PRICE, CUR_VALUE, DEP_RATE, DEPMETHOD, DOM_PER, "
        "DISPOSED, POOLED) VALUES (1, ?1, '2014-06-15', ?2, ?2 * 0.8, ?3, ?4, ?5, ?6, 0)");
    for (int i = 0; i < kAssets; ++i) {
        // The number keeps six digits, 100000 to 119999, so sorting the keys as text also sorts
        // them by number.
        const std::string key = "1-700-" + std::to_string(100000 + i) + "-1";
        sqlite3_bind_text(asset, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(asset, 2, 500 + (i % 97) * 25);
        sqlite3_bind_double(asset, 3, i % 3 == 0 ? 12.5 : 20);
        sqlite3_bind_text(asset, 4, i % 2 == 0 ? "SL" : "DV", -1, SQLITE_STATIC);
        sqlite3_bind_double(asset, 5, i % 5 == 0 ? 25 : 0);
        // Remainder 9 falls on odd numbers not divisible by 5, so the 2000 disposed assets are all
        // diminishing value without a domestic share, and 18 000 are left for the run.
        sqlite3_bind_int(asset, 6, i % 10 == 9 ? 1 : 0);
        sqlite3_step(asset);
        sqlite3_reset(asset);
    }
    sqlite3_finalize(asset);
    bare.run("COMMIT");
    bare.run("ANALYZE");
}

BENCHMARK(Run_System)->Unit(benchmark::kMillisecond);
BENCHMARK(Run_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/depreciation";
            prepare(folder);
            return folder;
        },
        "\nRatio of the yearly depreciation run to the same work on bare SQLite:\n",
        {{"Yearly run over 20 000 assets", "Run_System", "Run_BareSqlite"}});
}
