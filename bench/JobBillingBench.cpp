// Job billing: a job card with 5 000 unbilled ledger rows (labour, materials and plant) billed
// itemised through the job billing routine (number, header, a line per row, receivable, rows
// marked billed, job card totals, one transaction), beside hand-written SQL doing the same reads
// and writes in one transaction; and the summary billing of the same job. The ratios are
// printed at the end.
//
//   zrc-bench-jobbilling [google benchmark options]
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "invoicing/JobBilling.h"
#include "platform/db/Connection.h"
#include "platform/system/Money.h"

namespace {

// The three counts add up to 3000 + 1500 + 500 = 5000, the number in the benchmark names. The
// names do not follow if a count is changed.
constexpr int kLabour = 3000;
constexpr int kMaterials = 1500;
constexpr int kPlant = 500;
constexpr int kRows = kLabour + kMaterials + kPlant;
// The job card carries this value in CLIJOBLINK and the ledger rows in LNKCLIJOB, which is how the
// rows of a job are found. The insert statements below spell it out as a literal, so both have to
// change together.
const char* const kLink = "SMI01-7-1-0";
// Set by main's setup callback before the data is made. The benchmarks open their connections from
// it.
QString folder;

using Bare = bench::PostingBare;
using bench::step;

void prepareData(const QString& f)
{
    auto c = bench::newPostingFolder(f);
    c->exec("INSERT INTO CLIJOBS (COYCODE, JOBNO, CLICODE, CLIENTCOY, CLIJOBLINK, DESC, TOTALBILL) "
            "VALUES ('1', 'SMI01-7', 'SMI01', 'SMI01-1', ?, 'Hull refit', 0)", {QString::fromLatin1(kLink)});
    // The ledger rows below take their codes modulo 50, so they stay within these items: each
    // material is used by 30 ledger rows and each plant item by 10.
    for (int i = 0; i < 50; ++i) {
        // The price fits the ledger rows written below: 2 units at 12.5 make the 25 charged for
        // materials, and 1 unit at 40 makes the 40 charged for plant.
        c->exec("INSERT INTO MATERIALS (COYCODE, MATCODE, MATDESC, MATPRICE, UNITS) VALUES (1, ?, ?, 12.5, 'Ea')",
                {QString("PART%1").arg(i), QString("Part number %1").arg(i)});
        c->exec("INSERT INTO YUXPLANT (COYCODE, PLTCODE, PLTDESC, CHARGERATE, TYPE) VALUES (1, ?, ?, 40, 'Hour')",
                {QString("PLANT%1").arg(i), QString("Plant item %1").arg(i)});
    }
    Bare bare(f);
    // The rows are dated 10, 11 and 12 November 2026, before the billing date of 30 November, and
    // start unbilled. All 5000 therefore qualify for billing on every pass.
    sqlite3_stmt* ts = bare.prepare(
        "INSERT INTO TSLEDGER (COYCODE, JOBNO, LNKCLIJOB, EMPCODE, ENTRYDATE, UNITS, CHARAMT, COSTAMT, DESCR, BILLED) "
        "VALUES (1, 'SMI01-7', 'SMI01-7-1-0', 'ANN', '2026-11-10', 4, 80, 40, 'Sanding and fairing', 0)");
    sqlite3_stmt* mat = bare.prepare(
        "INSERT INTO MATLEDG (COYCODE, CLIJOBNO, LNKCLIJOB, MATCODE, MATDATE, MATUNITS, MATCHARGE, MATCOST, MATBILLED) "
        "VALUES ('1', 'SMI01-7', 'SMI01-7-1-0', ?1, '2026-11-11', 2, 25, 15, 0)");
    sqlite3_stmt* plt = bare.prepare(
        "INSERT INTO PLTLEDGER (COYCODE, JOBNO, LNKCLIJOB, PLTCODE, ENTRYDATE, UNITS, CHARAMT, COSTAMT, DESCR, BILLED) "
        "VALUES (1, 'SMI01-7', 'SMI01-7-1-0', ?1, '2026-11-12', 1, 40, 20, 'Lift', 0)");
    // A single transaction covers the 5000 inserts, which saves a commit for each row.
    bare.run("BEGIN");
    // The labour statement has no parameters, so the same row is inserted 3000 times and the rows
    // differ in nothing but their rowid.
    for (int i = 0; i < kLabour; ++i)
        step(ts);
    for (int i = 0; i < kMaterials; ++i) {
        const std::string code = "PART" + std::to_string(i % 50);
        sqlite3_bind_text(mat, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        step(mat);
    }
    for (int i = 0; i < kPlant; ++i) {
        const std::string code = "PLANT" + std::to_string(i % 50);
        sqlite3_bind_text(plt, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        step(plt);
    }
    bare.run("COMMIT");
    for (sqlite3_stmt* s : {ts, mat, plt})
        sqlite3_finalize(s);
}

// Back to unbilled, outside the timing.
void unbill(Bare& bare)
{
    // The deletes have no condition because the folder holds nothing but this job's billing. The
    // invoice counter and the totals on the job card and customer ledger are left as they are, so
    // each pass gets a new number and those totals keep growing.
    bare.run("BEGIN; DELETE FROM CBINVOICE; DELETE FROM INVDETAIL; DELETE FROM DEBTORS; "
             "UPDATE TSLEDGER SET BILLED = 0; UPDATE MATLEDG SET MATBILLED = 0; UPDATE PLTLEDGER SET BILLED = 0; COMMIT");
}

// Both benchmarks of the routine use this request and differ in the itemised flag alone. The dates
// match the literals in the hand-written SQL: billed up to 30 November, due 30 December.
invoicing::JobBillingRequest request(bool itemised)
{
    invoicing::JobBillingRequest r;
    r.coyCode = 1;
    r.clientCoy = "SMI01-1";
    r.jobNo = "SMI01-7";
    r.billTo = QDate(2026, 11, 30);
    r.dueDate = QDate(2026, 12, 30);
    r.itemised = itemised;
    return r;
}

void billWithUnit(benchmark::State& state, bool itemised)
{
    // The routine works on its own connection and the reset on a second one. unbill ends with a
    // COMMIT, so its write lock is gone before billJob starts writing.
    auto connection = db::Connection::openFolder(folder);
    Bare bare(folder);
    for (auto _ : state) {
        // Resetting 5000 rows is heavy work in itself, so the clock is stopped for it. Without the
        // reset the second pass would find no unbilled rows.
        state.PauseTiming();
        unbill(bare);
        state.ResumeTiming();
        const auto result = invoicing::billJob(*connection, request(itemised));
        // A pass that billed nothing would be quick and give a meaningless time, so any other
        // status ends the program before ratios are printed.
        if (result.status != invoicing::JobBillingResult::Status::Billed)
            std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void Bill5000RowsItemised_Unit(benchmark::State& state)
{
    billWithUnit(state, true);
}

void Bill5000RowsSummary_Unit(benchmark::State& state)
{
    // The summary run bills the same 5000 rows and reports the same item count. In main's ratios
    // it is set against the itemised hand-written version, as there is no bare summary.
    billWithUnit(state, false);
}

// The same reads and writes by hand: the job card, the rows with their item descriptions, the
// counter, the header, a line per row, the receivable, the rows marked and the job card's
// totals, in one transaction with prepared statements.
void Bill5000RowsItemised_BareSqlite(benchmark::State& state)
{
    Bare bare(folder);
    sqlite3_stmt* job = bare.prepare("SELECT CLICODE, CLIJOBLINK, DESC, WITHHELD, C_WROFF FROM CLIJOBS "
                                     "WHERE CLIENTCOY = 'SMI01-1' AND JOBNO = 'SMI01-7'");
    // The loop below reads these columns by position: 0 employee, 1 description, 2 units, 3
    // charge, 4 cost. The order differs from that of the material and plant queries.
    sqlite3_stmt* ts = bare.prepare("SELECT EMPCODE, DESCR, UNITS, CHARAMT, COSTAMT FROM TSLEDGER WHERE LNKCLIJOB = ?1 "
                                    "AND ENTRYDATE <= '2026-11-30' AND BILLED = 0 ORDER BY rowid");
    // Materials and plant return their columns in the same order, units, charge, cost,
    // description, unit, rate, so one branch of the loop can handle both. The LEFT JOIN keeps a
    // ledger row whose item is not on file, with NULL for the item's columns.
    sqlite3_stmt* mat = bare.prepare(
        "SELECT L.MATUNITS, L.MATCHARGE, L.MATCOST, M.MATDESC, M.UNITS, M.MATPRICE FROM MATLEDG L "
        "LEFT JOIN MATERIALS M ON M.COYCODE = 1 AND M.MATCODE = L.MATCODE WHERE L.LNKCLIJOB = ?1 "
        "AND L.MATDATE <= '2026-11-30' AND L.MATBILLED = 0 ORDER BY L.rowid");
    sqlite3_stmt* plt = bare.prepare(
        "SELECT L.UNITS, L.CHARAMT, L.COSTAMT, P.PLTDESC, P.TYPE, P.CHARGERATE FROM PLTLEDGER L "
        "LEFT JOIN YUXPLANT P ON P.COYCODE = 1 AND P.PLTCODE = L.PLTCODE WHERE L.LNKCLIJOB = ?1 "
        "AND L.ENTRYDATE <= '2026-11-30' AND L.BILLED = 0 ORDER BY L.rowid");
    sqlite3_stmt* counterRead = bare.prepare("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1");
    sqlite3_stmt* counterWrite = bare.prepare("UPDATE CBCNTRL SET LASTINV = ?1 WHERE COYCODE = 1");
    sqlite3_stmt* header = bare.prepare(
        "INSERT INTO CBINVOICE (CLICODE, LINKCODE, COYCODE, CLIJOBNO, CLIJOBCOY, CLIENTCOY, INVDATE, INVOICENO, INVAMOUNT, "
        "INVGST, DESC, DUEDATE, HASDETAILS, STATUS, GSTCALC, INVCLICOY, ZERORATED) VALUES ('SMI01', 'JC', '1', 'SMI01-7', "
        "'SMI01-7-1-0', 'SMI01-1', '2026-11-30', ?1, ?3, ?4, 'For  Hull refit', '2026-12-30', 1, '', 0, ?2, 0)");
    // ?5 fills both NETAMT and LINEAMT, as the line discount is 0 and the two are equal.
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, CLIJOBNO, CLIJOBCOY, LINEITEM, NETAMT, "
        "LINEAMT, LINEDISC, LINEUNITS, LINEGST, LINEDESC, UNITCHAR, DETTYPE) "
        "VALUES (1, 'SMI01', ?1, ?2, ?3, 'SMI01-7', 'SMI01-7-1-0', ?4, ?5, ?5, 0, ?6, ?7, ?8, ?9, 'J')");
    sqlite3_stmt* receivable = bare.prepare(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, CLIJOBNO, CLIJOBLINK, ENTRYDATE, DUEDATE, "
        "AMOUNT, GSTAMOUNT, MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, HASNOTES) "
        "VALUES ('1', ?1, 'SMI01', 'SMI01-1', ?2, 'SMI01-7', 'SMI01-7-1-0', '2026-12-01', '2026-12-30', ?3, ?4, ?5, "
        "0, 0, 0, 0, 0, 0)");
    // The three updates repeat the conditions of the queries above. Run in the same transaction,
    // they mark exactly the rows that were read and put on the invoice.
    sqlite3_stmt* markTs = bare.prepare("UPDATE TSLEDGER SET BILLED = 1 WHERE LNKCLIJOB = ?1 AND ENTRYDATE <= '2026-11-30' AND BILLED = 0");
    sqlite3_stmt* markMat = bare.prepare("UPDATE MATLEDG SET MATBILLED = 1 WHERE LNKCLIJOB = ?1 AND MATDATE <= '2026-11-30' AND MATBILLED = 0");
    sqlite3_stmt* markPlt = bare.prepare("UPDATE PLTLEDGER SET BILLED = 1 WHERE LNKCLIJOB = ?1 AND ENTRYDATE <= '2026-11-30' AND BILLED = 0");
    // ?6, the invoice total, is added to YTDBILLED and TOTALBILL but replaces CURRDUE. The other
    // amounts are added to what the card already holds.
    sqlite3_stmt* card = bare.prepare(
        "UPDATE CLIJOBS SET YTDTSCHA = YTDTSCHA + ?2, YTDTSCOST = YTDTSCOST + ?3, YTDMATCH = YTDMATCH + ?4, "
        "YTDDICHA = YTDDICHA + ?5, YTDBILLED = YTDBILLED + ?6, TOTALBILL = TOTALBILL + ?6, CURRDUE = ?6, "
        "TOTALCHARG = TOTALCHARG + ?7, TOTALCOST = TOTALCOST + ?8, WITHHELD = 0, C_WROFF = 0, INVOICED = 0, "
        "CHARDATE = '2026-12-01' WHERE CLIJOBLINK = ?1");
    sqlite3_stmt* ledger = bare.prepare(
        "UPDATE CLILEDG SET YTDBILLED = YTDBILLED + ?1, CURRDUE = ?1, CHARDATE = '2026-12-30' WHERE CLIENTCOY = 'SMI01-1'");
    for (auto _ : state) {
        state.PauseTiming();
        unbill(bare);
        state.ResumeTiming();
        bare.run("BEGIN IMMEDIATE");
        // The job card is read for the cost of the query. Its values are not used further on,
        // since the statements carry the client, link and description as literals.
        benchmark::DoNotOptimize(bench::readAll(job));
        sqlite3_step(counterRead);
        const sqlite3_int64 number = sqlite3_column_int64(counterRead, 0) + 1;
        sqlite3_reset(counterRead);
        sqlite3_bind_int64(counterWrite, 1, number);
        step(counterWrite);
        const std::string no = std::to_string(number);
        const std::string key = no + "-SMI01-1";
        // Line number and sums start afresh on each pass. addLine increments before binding, so
        // the first line is number 1.
        int lineNo = 0;
        double total = 0, gst = 0, labour = 0, labourCost = 0, materials = 0, plant = 0, matCost = 0;
        const auto addLine = [&](const char* unit, double amount, double units, const char* desc, double rate) {
            // GST is worked out line by line and summed, so the header's GST is the sum of the
            // line figures and not a separate calculation on the total.
            const double g = sys::Money::fromDouble(amount).gstContent(sys::Percent::whole(15)).toDouble();
            sqlite3_bind_text(line, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 3, ++lineNo);
            // Labour passes no unit, and the joined columns can be NULL. A null pointer would bind
            // NULL, so an empty string is stored instead. The text may belong to the row being
            // read, which SQLite can free on the next step, hence the copy.
            sqlite3_bind_text(line, 4, unit ? unit : "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 5, amount);
            sqlite3_bind_double(line, 6, units);
            sqlite3_bind_double(line, 7, g);
            sqlite3_bind_text(line, 8, desc ? desc : "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 9, rate);
            step(line);
            total += amount;
            gst += g;
        };
        // This order sets the line numbers: labour gets 1 to 3000, materials 3001 to 4500 and
        // plant 4501 to 5000.
        for (sqlite3_stmt* s : {ts, mat, plt}) {
            sqlite3_bind_text(s, 1, kLink, -1, SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW) {
                if (s == ts) {
                    // Both columns have to be non-null, because a std::string cannot be built from
                    // a null pointer. The generated rows fill both and give "ANN Sanding and
                    // fairing".
                    const std::string desc = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + " "
                                             + reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                    labour += sqlite3_column_double(s, 3);
                    labourCost += sqlite3_column_double(s, 4);
                    addLine(nullptr, sqlite3_column_double(s, 3), sqlite3_column_double(s, 2), desc.c_str(), 0);
                } else {
                    (s == mat ? materials : plant) += sqlite3_column_double(s, 1);
                    if (s == mat)
                        matCost += sqlite3_column_double(s, 2);
                    addLine(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)), sqlite3_column_double(s, 1),
                            sqlite3_column_double(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 3)),
                            sqlite3_column_double(s, 5));
                }
            }
            // SQLite refuses to bind to a statement that has been stepped and not reset, so the
            // reset is needed before the next pass binds the link again.
            sqlite3_reset(s);
        }
        // The header comes after the lines because its total and GST are known only once addLine
        // has run for every row. With the generated data the total is 240000 + 37500 + 20000 =
        // 297500.
        sqlite3_bind_text(header, 1, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(header, 3, total);
        sqlite3_bind_double(header, 4, gst);
        step(header);
        sqlite3_bind_int64(receivable, 1, number);
        sqlite3_bind_text(receivable, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(receivable, 3, total);
        sqlite3_bind_double(receivable, 4, gst);
        sqlite3_bind_double(receivable, 5, total - gst);
        step(receivable);
        for (sqlite3_stmt* s : {markTs, markMat, markPlt}) {
            sqlite3_bind_text(s, 1, kLink, -1, SQLITE_STATIC);
            step(s);
        }
        // With the generated rows the card receives labour 240000 at a cost of 120000, materials
        // 37500 and plant 20000. The total cost passed is 120000 + 22500 = 142500.
        sqlite3_bind_text(card, 1, kLink, -1, SQLITE_STATIC);
        sqlite3_bind_double(card, 2, labour);
        sqlite3_bind_double(card, 3, labourCost);
        sqlite3_bind_double(card, 4, materials);
        sqlite3_bind_double(card, 5, plant);
        sqlite3_bind_double(card, 6, total);
        sqlite3_bind_double(card, 7, labour + materials + plant);
        sqlite3_bind_double(card, 8, labourCost + matCost);
        step(card);
        sqlite3_bind_double(ledger, 1, total);
        step(ledger);
        bare.run("COMMIT");
    }
    for (sqlite3_stmt* s : {job, ts, mat, plt, counterRead, counterWrite, header, line, receivable, markTs, markMat,
                            markPlt, card, ledger})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The strings in main's list of ratios have to match these function names.
BENCHMARK(Bill5000RowsItemised_Unit)->Unit(benchmark::kMillisecond);
BENCHMARK(Bill5000RowsItemised_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(Bill5000RowsSummary_Unit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            // The folder is set before prepareData runs, and the connections used there are closed
            // when it returns, ahead of the first benchmark.
            folder = temporary + "/billing";
            std::printf("Generating a job with %d ledger rows ...\n", kRows);
            prepareData(folder);
            return QString();  // the routines are handed their connection
        },
        "\nRatios to bare SQLite:\n",
        {{"Bill5000RowsItemised_Unit", "Bill5000RowsItemised_Unit", "Bill5000RowsItemised_BareSqlite"},
         {"Bill5000RowsSummary_Unit", "Bill5000RowsSummary_Unit", "Bill5000RowsItemised_BareSqlite"}});
}
