// Posting labour through quick entry's routine (rate in force, keys, one row per entry) beside
// bare SQLite inserts of the same rows into the same table, 10 000 entries a run. The rate of
// each is printed as entries per second, with the ratio at the end.
//
//   zrc-bench-quickentry [google benchmark options]
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "jobs/QuickEntryPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"

namespace {

// Both benchmarks loop over this count, and the items processed and the printed rate are scaled by
// it, so their times compare only while they share it.
const int kEntries = 10000;
// Set in main before the benchmarks run; they open the data through it because a benchmark
// function receives nothing but its State.
QString benchFolder;

// Writes one row through the table layer: append starts the row, the loop fills it and post ends
// it. QVariantMap is sorted, so fields are set in key order, not in the order the caller lists
// them.
void addRow(db::Connection& connection, const QString& table, const QVariantMap& fields)
{
    db::Table t(connection, table);
    t.open();
    t.append();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
}

// Builds the data that both benchmarks post against: one client, one open job, one employee and
// his rates. The bare INSERT repeats these keys as literals, so a key changed here must be changed
// there too.
void makeFolder(const QString& folder)
{
    db::Connection::createDataFolder(folder);
    auto connection = db::Connection::openFolder(folder);
    connection->exec(QStringLiteral("DELETE FROM CBCNTRL"));
    addRow(*connection, QStringLiteral("CBCNTRL"), {{"COYCODE", 1}, {"BUSNAME", "Bench Marine"}, {"NOMINUTES", 15}});
    addRow(*connection, QStringLiteral("CLIENTS"), {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                                   {"CANBILL", 1}});
    // The link key joins the job number and the link code: SMITH-1 and 1-0 give SMITH-1-1-0, which
    // the bare INSERT writes as LNKCLIJOB.
    addRow(*connection, QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"JOBNO", "SMITH-1"}, {"CLICODE", "SMITH"},
                                                   {"CLIENTCOY", "SMITH-1"}, {"LINKCODE", "1-0"},
                                                   {"CLIJOBLINK", "SMITH-1-1-0"}, {"JOBOPEN", 1}});
    addRow(*connection, QStringLiteral("TIMCODE"), {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"},
                                                   {"EMPFULLNA", "Bob Lee"}, {"ACTIVE", 1}});
    // One rate row starts on the first of each month, with cost 10 + month and charge 20 + month,
    // so March has 13 and 23. The bare benchmark works out the same figures by formula instead of
    // reading them.
    for (int month = 1; month <= 12; ++month)
        addRow(*connection, QStringLiteral("EMPRATES"), {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"},
                                                        {"STARTDATE", QDate(2026, month, 1)},
                                                        {"COSTRATE", 10.0 + month}, {"CHRATE", 20.0 + month}});
}

void clearLedger()
{
    auto connection = db::Connection::openFolder(benchFolder);
    connection->exec(QStringLiteral("DELETE FROM TSLEDGER"));
}

void PostLabour_QuickEntryRoutine(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    // The card is found once, ahead of the loop, so its lookup is not part of the measured time.
    const jobs::JobCardKey card = jobs::findChargedCard(*connection, 1, QStringLiteral("SMITH-1")).card;
    for (auto _ : state) {
        for (int i = 0; i < kEntries; ++i) {
            // The remainders spread the entries over twelve months and one to eight units. Entry
            // 13 gives 13 % 12 = 1 and 13 % 8 = 5, so it is dated 15 February with 6 units.
            const jobs::LabourEntry entry{.empCode = "BOB", .jobCode = "REP", .timeType = "NT",
                                          .entryDate = QDate(2026, 1 + i % 12, 15), .units = sys::Quantity::whole(1 + i % 8),
                                          .descr = "Labour entry"};
            const auto charge = jobs::postLabourEntry(*connection, card, entry);
            if (charge.status != jobs::LabourCharge::Status::Accepted)
                state.SkipWithError("entry refused");
        }
        // The ledger is emptied off the clock, so that one iteration's 10 000 rows neither count
        // as work nor pile up under the next.
        state.PauseTiming();
        clearLedger();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void PostLabour_BareSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(db::Connection::databaseFile(benchFolder)).constData(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    // In WAL mode with synchronous NORMAL a commit does not wait for a disk sync. That matters
    // here because no BEGIN is issued, so each insert commits by itself.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Only the date, units, cost and charge are parameters, in that order. The rest is literal, so
    // the loop does no lookup of keys or rates.
    sqlite3_prepare_v2(db,
                       "INSERT INTO TSLEDGER (COYCODE, LINKCODE, JOBNO, LNKCLIJOB, CLICODE, CLIENTCOY, EMPCODE, EMPCOY, "
                       "JOBCODE, ENTRYDATE, UNITS, COSTAMT, CHARAMT, DESCR, BILLED, TTYPE) "
                       "VALUES (1, '1-0', 'SMITH-1', 'SMITH-1-1-0', 'SMITH', 'SMITH-1', 'BOB', 'BOB-1', 'REP', "
                       "?, ?, ?, ?, 'Labour entry', 0, 'NT')",
                       -1, &insert, nullptr);
    for (auto _ : state) {
        for (int i = 0; i < kEntries; ++i) {
            const int month = 1 + i % 12;
            const double units = 1 + i % 8;
            const std::string date = QDate(2026, month, 15).toString(Qt::ISODate).toStdString();
            // SQLITE_TRANSIENT makes SQLite copy the text at once, so the binding does not depend
            // on the life of the loop's string.
            sqlite3_bind_text(insert, 1, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, units);
            // For entry 13, month 2 with 6 units, the cost is 6 x 12 = 72 and the charge 6 x 22 =
            // 132.
            sqlite3_bind_double(insert, 3, units * (10.0 + month));
            sqlite3_bind_double(insert, 4, units * (20.0 + month));
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // A stepped statement must be reset before its parameters can be bound again for the
            // next entry.
            sqlite3_reset(insert);
        }
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM TSLEDGER", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK(PostLabour_QuickEntryRoutine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PostLabour_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps the wall time per benchmark so that the rates can be printed after the console report.
class RateReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the full benchmark name; with repetitions a later run overwrites an earlier one, so
    // the last remains.
    std::map<std::string, double> secondsPerRun;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The accumulated time covers all iterations of a run, so the division gives seconds for
        // one pass of 10 000 entries. Aggregate rows such as means are left out.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                secondsPerRun[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The folder has to be filled before the benchmarks run, since they only open it. QTemporaryDir
// deletes it when main returns.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    benchFolder = dir.filePath(QStringLiteral("data"));
    try {
        makeFolder(benchFolder);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nLabour entries per second (%d a run):\n", kEntries);
    // Zero stands for a benchmark that did not run, for example because a filter left it out; the
    // ratio line is then omitted.
    double ours = 0, bare = 0;
    for (const auto& [name, seconds] : reporter.secondsPerRun) {
        // A pass that takes 0.5 seconds prints as 20000 entries per second.
        std::printf("  %-44s %10.0f\n", name.c_str(), kEntries / seconds);
        (name.find("Bare") != std::string::npos ? bare : ours) = seconds;
    }
    if (ours > 0 && bare > 0)
        std::printf("  quick entry routine takes %.1fx the time of bare inserts\n", ours / bare);
    benchmark::Shutdown();
    return 0;
}
