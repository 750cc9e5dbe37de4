// Recurring invoices: a run of 1 000 due definitions through the recurring-invoice routine (one
// number and one transaction per invoice, each copying a three-line invoice, selling its stock,
// writing the receivable and moving the definition on) beside hand-written SQL writing the same
// invoices in one transaction. The ratio is printed at the end.
//
//   zrc-bench-recurring [google benchmark options]
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "invoicing/RecurringInvoices.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// The number of definitions created and the number of items reported per iteration must agree, so
// both come from here.
constexpr int kDefinitions = 1000;
// A fixed day instead of the clock keeps the definitions, due on 1 March, selectable on every run,
// and matches the dates written as literals in the bare SQL.
const QDate kToday(2026, 3, 31);
QString folder;

using Bare = bench::PostingBare;
using bench::step;

// A company, one customer, a three-line template invoice and 1 000 definitions copying it.
void prepare(const QString& f)
{
    auto c = bench::newPostingFolder(f);
    // Each pass adds a stock item and the template line that sells it, tied by the same PART code.
    // By hand an invoice takes one of each item, so the opening stock of 1 000 000 is far more
    // than the runs use up.
    for (int i = 1; i <= 3; ++i) {
        c->exec("INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, MATDESC, MATPRICE, NOITEMS, ITEMSOLD) "
                "VALUES (1, ?, ?, 'Part', 23, 1000000, 0)",
                {QString("PART%1").arg(i), QString("PART%1-1").arg(i)});
        // Each line is 23 with 3 of GST, so the three lines make the 69 and 9 held in the
        // definitions and in the bare statements. Change one and the others must follow.
        c->exec("INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEAMT, NETAMT, LINEGST, "
                "LINEUNITS, LINEDESC, UNITCHAR, STOCKNO) VALUES (1, 'SMI01', '900-SMI01-1', '900', ?, 23, 23, 3, 1, "
                "'Part', 23, ?)",
                {i, QString("PART%1").arg(i)});
    }
    // One transaction for all the definitions; without it each insert would commit separately and
    // the setup would be slower.
    db::Transaction t(*c);
    for (int i = 0; i < kDefinitions; ++i)
        c->insert("CBINVRECTR", {{"TRANCODE", "900"}, {"COYNO", 1}, {"LASTINVNO", "900"}, {"CLIENTCOY", "SMI01-1"},
                                 {"WHO", "SMI01"}, {"DESCR", "Monthly mooring"}, {"AMOUNT", 69.0}, {"GSTAMT", 9.0},
                                 {"TRACTIVE", 1}, {"TYPE", "CONT"}, {"RUNDAY", 1}, {"RUNMTH", 1},
                                 {"NEXTRUN", QDate(2026, 3, 1)}, {"RUNDATE", QDate(2026, 3, 20)}});
    t.commit();
}

// Every definition due again and copying the template, outside the timing.
void makeDue(db::Connection& c)
{
    // A run moves NEXTRUN past the chosen day, so without this the next iteration would find
    // nothing to do. LASTINVNO goes back to 900 so that the template is what gets copied, not the
    // invoice made last.
    c.exec("UPDATE CBINVRECTR SET NEXTRUN = ?, LASTINVNO = '900', TRACTIVE = 1", {QDate(2026, 3, 1)});
}

void Run1000_Routine(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        makeDue(*c);
        state.ResumeTiming();
        // Finding the due definitions is timed, as the matching SELECT is in the bare benchmark.
        const QList<invoicing::RecurringDefinition> due = invoicing::dueRecurringDefinitions(*c, 1, kToday);
        for (const invoicing::RecurringDefinition& d : due) {
            const invoicing::RecurringRun run = invoicing::runRecurringInvoice(*c, 1, d.id, d.nextRun, kToday);
            // Anything but Made stops the program, because the item count and the ratio assume
            // that every due definition yields an invoice.
            if (run.outcome != invoicing::RecurringOutcome::Made) {
                std::fprintf(stderr, "%s\n", qPrintable(run.error));
                std::abort();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kDefinitions);
}

// The same invoices by hand, all in one transaction: counter, header, three lines each with its
// stock, receivable, customer ledger and the definition moved on.
void Run1000_BareSqlite(benchmark::State& state)
{
    // This connection only makes the definitions due again, off the clock; the measured statements
    // go through bare. Its update has to be finished before bare asks for the write lock.
    auto c = db::Connection::openFolder(folder);
    Bare bare(folder);
    // Dates are stored as ISO text, which sorts in date order, so a plain text comparison picks
    // the due rows.
    sqlite3_stmt* definitions = bare.prepare(
        "SELECT rowid FROM CBINVRECTR WHERE COYNO = 1 AND NEXTRUN <= '2026-03-31' AND TRACTIVE = 1 ORDER BY NEXTRUN");
    sqlite3_stmt* counterRead = bare.prepare("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1");
    sqlite3_stmt* counterWrite = bare.prepare("UPDATE CBCNTRL SET LASTINV = ?1 WHERE COYCODE = 1");
    sqlite3_stmt* header = bare.prepare(
        "INSERT INTO CBINVOICE (CLICODE, COYCODE, CLIENTCOY, CLIJOBNO, INVDATE, INVOICENO, INVAMOUNT, INVGST, DESC, "
        "DUEDATE, HASDETAILS, STATUS, GSTCALC, ZERORATED, INVCLICOY) VALUES ('SMI01', '1', 'SMI01-1', '', "
        "'2026-03-31', ?1, 69, 9, 'Monthly mooring', '2026-04-20', 1, 'U', 0, 0, ?2)");
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEAMT, NETAMT, LINEGST, LINEUNITS, "
        "LINEDESC, UNITCHAR, STOCKNO) VALUES (1, 'SMI01', ?1, ?2, ?3, 23, 23, 3, 1, 'Part', 23, ?4)");
    sqlite3_stmt* item = bare.prepare(
        "UPDATE MATERIALS SET NOITEMS = NOITEMS - 1, ITEMSOLD = ITEMSOLD + 1 WHERE COYCODE = 1 AND MATCODE = ?1");
    sqlite3_stmt* receivable = bare.prepare(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, ENTRYDATE, DUEDATE, AMOUNT, GSTAMOUNT, "
        "MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, HASNOTES) "
        "VALUES ('1', ?1, 'SMI01', 'SMI01-1', ?2, '2026-03-31', '2026-04-20', 69, 9, 60, 0, 0, 0, 0, 0, 0)");
    sqlite3_stmt* ledger = bare.prepare(
        "UPDATE CLILEDG SET YTDBILLED = YTDBILLED + 69, CURRDUE = CURRDUE + 69, CHARDATE = '2026-03-31' "
        "WHERE CLIENTCOY = 'SMI01-1'");
    // Setting NEXTRUN to 1 April takes the definition out of the SELECT above, whose limit is 31
    // March, until makeDue puts it back.
    sqlite3_stmt* advance = bare.prepare(
        "UPDATE CBINVRECTR SET LASTINVNO = ?1, TRANSNO = TRANSNO + 1, RUNDATE = '2026-04-20', NEXTRUN = '2026-04-01' "
        "WHERE rowid = ?2");
    const char* codes[] = {"PART1", "PART2", "PART3"};
    for (auto _ : state) {
        state.PauseTiming();
        makeDue(*c);
        state.ResumeTiming();
        // IMMEDIATE takes the write lock at the start, so no other writer can change the counter
        // between its reading and its update.
        bare.run("BEGIN IMMEDIATE");
        // The ids are gathered before anything is written, since the loop changes NEXTRUN, the
        // column the SELECT filters and sorts on. Updating rows under an open SELECT leaves it
        // undefined whether they turn up again.
        std::vector<sqlite3_int64> ids;
        while (sqlite3_step(definitions) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(definitions, 0));
        sqlite3_reset(definitions);
        for (sqlite3_int64 id : ids) {
            sqlite3_step(counterRead);
            // The column must be read before the reset, which ends the row. A LASTINV of 900 gives
            // number 901 and, below, the key 901-SMI01-1, in the form of the template's
            // 900-SMI01-1.
            const sqlite3_int64 number = sqlite3_column_int64(counterRead, 0) + 1;
            sqlite3_reset(counterRead);
            sqlite3_bind_int64(counterWrite, 1, number);
            step(counterWrite);
            const std::string no = std::to_string(number);
            const std::string key = no + "-SMI01-1";
            sqlite3_bind_text(header, 1, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(header, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            step(header);
            for (int l = 0; l < 3; ++l) {
                sqlite3_bind_text(line, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 2, no.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 3, l + 1);
                sqlite3_bind_text(line, 4, codes[l], -1, SQLITE_STATIC);
                step(line);
                sqlite3_bind_text(item, 1, codes[l], -1, SQLITE_STATIC);
                step(item);
            }
            sqlite3_bind_text(receivable, 1, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(receivable, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            step(receivable);
            // Nothing is bound here: every invoice belongs to the one customer and adds the same
            // 69 to his balance.
            step(ledger);
            sqlite3_bind_text(advance, 1, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(advance, 2, id);
            step(advance);
        }
        bare.run("COMMIT");
    }
    for (sqlite3_stmt* s : {definitions, counterRead, counterWrite, header, line, item, receivable, ledger, advance})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kDefinitions);
}

// Iterations(3) becomes part of the reported name as /iterations:3. The names given in main carry
// that suffix, so a new count has to be entered there too.
BENCHMARK(Run1000_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Run1000_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            // The global is set here, before the benchmarks open the folder through it.
            folder = temporary + "/recurring";
            prepare(folder);
            return folder;
        },
        "\nRatio to bare SQLite:\n", {{"Run1000_Routine", "Run1000_Routine/iterations:3", "Run1000_BareSqlite/iterations:3"}});
}
