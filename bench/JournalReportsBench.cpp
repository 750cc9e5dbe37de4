// The all-accounts cash-journal report on a company with 2 000 ledger accounts and 500 000
// cash-journal lines over two years: the report for one month and for a whole year beside
// hand-written SQL that reads the same lines in the same order and the same section sums. The
// ratios are printed at the end.
//
//   zrc-bench-journal-reports [google benchmark options]
//   (ZRC_BENCH_DUMP=PREFIX: the first month and year reports' pages, item by item, into
//    PREFIX-month and PREFIX-year, for a comparison of two builds)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/BareSqlite.h"
#include "bench/PageDump.h"
#include "bench/PostingBench.h"
#include "finreports/JournalReports.h"
#include "platform/db/Connection.h"

namespace {

// The lines are dealt out evenly, so each account has 500 000 / 2 000 = 250 of them over the two
// years.
constexpr int kAccounts = 2000;
constexpr int kLines = 500000;
// Both sides of the comparison read this path, so it has to be set, and the folder filled, before
// a benchmark runs.
QString folder;

struct Range {
    QDate from, to;
};
// `report` tells the two ranges apart by address, so callers must pass these objects themselves
// and not copies. Both end on the last day that `prepare` writes.
const Range kMonth{QDate(2019, 3, 1), QDate(2019, 3, 31)};
const Range kYear{QDate(2018, 4, 1), QDate(2019, 3, 31)};

void report(benchmark::State& state, const Range& range)
{
    // The connection is opened outside the timed loop, so the figure covers making the report and
    // not opening the folder.
    auto c = db::Connection::openFolder(folder);
    QString dump = qEnvironmentVariable("ZRC_BENCH_DUMP");
    if (!dump.isEmpty())
        dump += &range == &kMonth ? QStringLiteral("-month") : QStringLiteral("-year");
    for (auto _ : state) {
        const report::Document doc = finreports::journalReport(
            *c, {.coy = 1, .layout = finreports::JournalLayout::AllAccounts, .hasFrom = true, .from = range.from,
                 .to = range.to});
        state.counters["pages"] = doc.pageCount();
        // Clearing the name after the first dump keeps later passes of this loop from writing
        // again, and the clock is stopped so that the writing is not counted in the report's time.
        if (!dump.isEmpty()) {
            state.PauseTiming();
            bench::dumpPages(doc, dump);
            dump.clear();
            state.ResumeTiming();
        }
    }
}

// The lines of every account of each type in account and date order, and the section sums.
void bare(benchmark::State& state, const Range& range)
{
    bench::BareSqlite b(folder);
    // Income accounts take their lines by account code, expense accounts by full code.
    sqlite3_stmt* incomeLines = b.prepare(
        "SELECT D.ACCTCODE, D.DESCR, C.DESC, C.REF, C.TRANDATE, C.AMOUNT, C.GSTAMT FROM CBACCDET D "
        "JOIN CBACTTR C ON C.COYCODE = D.COYCODE AND C.ACCTCODE = D.ACCTCODE "
        "WHERE D.COYCODE = '1' AND D.TYPECODE = ?3 AND C.TRANDATE BETWEEN ?1 AND ?2 "
        "ORDER BY D.ACCTCODE, D.FULLCODE, C.TRANDATE, C.TRANNUM");
    sqlite3_stmt* expenseLines = b.prepare(
        "SELECT D.ACCTCODE, D.DESCR, C.DESC, C.REF, C.TRANDATE, C.AMOUNT, C.GSTAMT FROM CBACCDET D "
        "JOIN CBACTTR C ON C.COYCODE = D.COYCODE AND C.FULLCODE = D.FULLCODE "
        "WHERE D.COYCODE = '1' AND D.TYPECODE = ?3 AND C.TRANDATE BETWEEN ?1 AND ?2 "
        "ORDER BY D.ACCTCODE, D.FULLCODE, C.TRANDATE, C.TRANNUM");
    // Column 0 is the sum of AMOUNT, which the loop below relies on. With no matching lines the
    // query still gives one row of nulls, and a null reads as 0.
    sqlite3_stmt* sums = b.prepare(
        "SELECT SUM(C.AMOUNT), SUM(C.GSTAMT), SUM(C.BUSAMT) FROM CBACTTR C JOIN CBACCDET D ON C.COYCODE = D.COYCODE "
        "AND C.ACCTCODE = D.ACCTCODE WHERE D.COYCODE = '1' AND D.TYPECODE = ?3 AND C.TRANDATE BETWEEN ?1 AND ?2");
    // The dates are bound without being copied, so these two arrays must outlive the loop. ISO
    // text sorts in date order, which is what lets BETWEEN compare it.
    const QByteArray from = range.from.toString(Qt::ISODate).toUtf8();
    const QByteArray to = range.to.toString(Qt::ISODate).toUtf8();
    for (auto _ : state) {
        double total = 0;
        for (const char* type : {"INC", "EXP"})
            for (sqlite3_stmt* s : {type[0] == 'I' ? incomeLines : expenseLines, sums}) {
                sqlite3_bind_text(s, 1, from.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 2, to.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 3, type, -1, SQLITE_STATIC);
                // Column 5 is AMOUNT in both line queries, so their column order must stay alike.
                // The total adds up both the lines and their sums; it serves only to make use of
                // what was read.
                while (sqlite3_step(s) == SQLITE_ROW)
                    total += sqlite3_column_double(s, s == sums ? 0 : 5);
                // SQLite refuses new bindings on a statement that has been stepped and not reset,
                // so the next pass depends on this.
                sqlite3_reset(s);
            }
        benchmark::DoNotOptimize(total);
    }
    for (sqlite3_stmt* s : {incomeLines, expenseLines, sums})
        sqlite3_finalize(s);
}

// `main` pairs these functions by name as text, so a rename here has to be made there as well.
void AllAccountsMonth_Form(benchmark::State& state) { report(state, kMonth); }
void AllAccountsMonth_BareSqlite(benchmark::State& state) { bare(state, kMonth); }
void AllAccountsYear_Form(benchmark::State& state) { report(state, kYear); }
void AllAccountsYear_BareSqlite(benchmark::State& state) { bare(state, kYear); }

// Company 1 with 1 000 income and 1 000 expense accounts; 500 000 lines over two years, spread
// over the accounts.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
        c->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine' WHERE COYCODE = 1");
    }
    // A negative cache size is in KiB, so this is about 200 MB. With synchronous off the load does
    // not wait for the disk, at the price of a damaged file should the machine stop; the folder is
    // made anew on each run.
    bench::BareSqlite bare(f, "PRAGMA cache_size=-200000; PRAGMA synchronous=OFF");
    bare.run("BEGIN");
    // The one code fills three columns: 4000 gives the description "Account 4000" and the full
    // code "0-4000", the form the lines below carry too.
    sqlite3_stmt* account = bare.prepare(
        "INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, DESCR, ALLOCPER, LINKCODE, FULLCODE) "
        "VALUES ('1', ?1, ?2, 'Account ' || ?1, 0, '0', '0-' || ?1)");
    for (int i = 0; i < kAccounts; ++i) {
        const QByteArray code = QByteArray::number(4000 + i);
        sqlite3_bind_text(account, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(account, 2, i < kAccounts / 2 ? "INC" : "EXP", -1, SQLITE_STATIC);
        sqlite3_step(account);
        sqlite3_reset(account);
    }
    sqlite3_finalize(account);
    // The line table's indexes are built once the lines are in, as a bulk load does.
    std::vector<std::pair<std::string, std::string>> indexes;
    // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY have no SQL text and cannot be
    // dropped, so they are left out. The list is read to its end and its statement finalised
    // before the first drop, as an open read would block it.
    sqlite3_stmt* listed = bare.prepare(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CBACTTR' AND sql IS NOT NULL");
    while (sqlite3_step(listed) == SQLITE_ROW)
        indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(listed, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(listed, 1)));
    sqlite3_finalize(listed);
    for (const auto& [name, sql] : indexes)
        bare.run(("DROP INDEX \"" + name + "\"").c_str());
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO CBACTTR (COYCODE, ACCTCODE, LINKCODE, FULLCODE, TRANDATE, DESC, REF, TRANNUM, AMOUNT, BUSAMT, "
        "GSTAMT, HASBNKACCT, BNKTRNLNK) VALUES ('1', ?1, '0', '0-' || ?1, ?2, 'Parts and labour', 'R1', ?3, 115, 100, "
        "15, 1, '1-2-3')");
    const QDate first(2017, 4, 1);
    for (int i = 0; i < kLines; ++i) {
        const QByteArray code = QByteArray::number(4000 + (qint64(i) * 7919) % kAccounts);
        // At 685 lines a day the last line, 499 999, falls on day 729, which is 31 March 2019, the
        // end of both ranges.
        const QByteArray day = first.addDays(i / 685).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(line, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(line, 3, i);
        sqlite3_step(line);
        sqlite3_reset(line);
        // The load is committed in batches of 20 000. The last line closes a batch as well, and
        // the BEGIN after it opens the transaction in which the indexes are rebuilt and which the
        // final COMMIT ends.
        if (i % 20000 == 19999) {
            bare.run("COMMIT");
            bare.run("BEGIN");
        }
    }
    sqlite3_finalize(line);
    for (const auto& [name, sql] : indexes)
        bare.run(sql.c_str());
    bare.run("COMMIT");
    // The planner's statistics are gathered last, when the rows and indexes they describe are all
    // in place.
    bare.run("ANALYZE");
}

BENCHMARK(AllAccountsMonth_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(AllAccountsMonth_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(AllAccountsYear_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(AllAccountsYear_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The callback sets the shared path before it fills the folder. Each entry below divides the
    // first benchmark named by the second, and its line counts follow from 685 lines a day: 21 185
    // for the month and 249 975 for the year.
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/journal";
            prepare(folder);
            return folder;
        },
        "\nRatio of the all-accounts report to reading its lines and sums on bare SQLite:\n",
        {{"One month (about 21 000 lines)", "AllAccountsMonth_Form", "AllAccountsMonth_BareSqlite"},
         {"One year (250 000 lines)", "AllAccountsYear_Form", "AllAccountsYear_BareSqlite"}});
}
