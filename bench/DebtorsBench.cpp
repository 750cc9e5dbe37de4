// Debtors: the ageing run and the figures of the all-customers balance report over 100 000
// customers, 200 000 invoices and 200 000 receipts, and one customer's statement of 500 lines
// (invoices, receipts, write-offs and notes), each beside hand-written SQL of the same figures
// on bare SQLite. The ratios are printed at the end.
//
//   zrc-bench-debtors [google benchmark options]
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "debtors/DebtorAgeing.h"
#include "debtors/DebtorBalances.h"
#include "debtors/Statements.h"
#include "platform/db/Connection.h"

namespace {

// The last day every figure counts. The SQL strings below spell out this date and the month starts
// before it as literals, so a change here must be repeated in them or the two sides stop measuring
// the same period.
const QDate kEnd(2025, 6, 30);
// Benchmark functions receive only their state, so the data path reaches them through this
// variable. The setup callback in main sets it, and every benchmark opens its own connection on
// it.
QString folder;

// Times only the ageing run itself. The row count and the clean-up need the key that the run
// returns, so they sit inside the loop with the clock stopped.
void Ageing_Routine(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    int rows = 0;
    for (auto _ : state) {
        const QString key = debtors::runDebtorAgeing(*c, 1, kEnd);
        state.PauseTiming();
        rows = c->scalar("SELECT COUNT(*) FROM QORDEBT WHERE KEYCODE = ?", {key}).toInt();
        // Without the removal QORDEBT would gain another full run per iteration, and later
        // iterations would write into an ever larger table.
        debtors::removeAgeingRun(*c, key);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// Receivables count positive (amount plus debits, less write-off, credit and refund) and receipts
// negative, each in the month of its own date. B0 is June, B1 May, B2 April and B3 anything
// earlier; B0 needs no upper limit because the inner WHERE already stops at the end date. ISO
// dates sort correctly as text. Row 13 of the generated data gives 66.25 - 5 = 61.25 less a
// receipt of 33.125, so 28.125 in B3. The text ends at GROUP BY so that it can also be nested in
// the INSERT below.
const char* const kAgeingSql =
    "SELECT C.CLICODE, C.FULLNAME,"
    " SUM(CASE WHEN X.D >= '2025-06-01' THEN X.A ELSE 0 END) AS B0,"
    " SUM(CASE WHEN X.D >= '2025-05-01' AND X.D < '2025-06-01' THEN X.A ELSE 0 END) AS B1,"
    " SUM(CASE WHEN X.D >= '2025-04-01' AND X.D < '2025-05-01' THEN X.A ELSE 0 END) AS B2,"
    " SUM(CASE WHEN X.D < '2025-04-01' THEN X.A ELSE 0 END) AS B3"
    " FROM CLIENTS C JOIN ("
    "  SELECT CLICODE, DUEDATE AS D, AMOUNT + TOTDEBIT - (WROFF + TOTCREDIT + REFUND) AS A FROM DEBTORS"
    "  WHERE COYCODE = '1' AND DUEDATE <= '2025-06-30'"
    "  UNION ALL SELECT CLICODE, PAY_DATE, -AMOUNT FROM TRANJOU"
    "  WHERE COYCODE = '1' AND PAY_DATE <= '2025-06-30' AND PAYEE <> 'S'"
    " ) X ON X.CLICODE = C.CLICODE WHERE C.COYCODE = '1' GROUP BY C.CLICODE, C.FULLNAME";

// The figures alone: the routine's grouped query read into the customers' lines.
void AgeingFigures_Routine(benchmark::State& state)
{
    // Opened outside the loop, so the cost of connecting stays out of the measured time.
    auto c = db::Connection::openFolder(folder);
    int rows = 0;
    for (auto _ : state)
        rows = int(debtors::ageDebtors(*c, 1, kEnd).size());
    state.counters["rows"] = rows;
}

// The same buckets by one aggregate, read row by row.
void AgeingFigures_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    // The order is added only here, where the rows are read back; the INSERT variant nests the
    // same text without it.
    sqlite3_stmt* s = bare.prepare((std::string(kAgeingSql) + " ORDER BY C.CLICODE").c_str());
    int rows = 0;
    for (auto _ : state)
        rows = bench::readAll(s);
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}

// The run as the report dialog makes it, beside the same aggregate written into the work table
// by one INSERT ... SELECT in one transaction.
void Ageing_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    // The fixed key '1-bare' lets the DELETE below find exactly these rows. ABS keeps customers in
    // credit, while a total under half a cent is dropped. AMOUNTDUE is rounded from the unrounded
    // sum, so it can differ by a cent from its rounded parts: two buckets of 10.004 are stored as
    // 10.00 each, but their total as 20.01.
    sqlite3_stmt* s = bare.prepare(
        (std::string("INSERT INTO QORDEBT (COYCODE, KEYCODE, LINENO, CLICODE, CLIENTDESC, CURRENT, MTHONE, MTHTWO, "
                     "MTHTHREE, AMOUNTDUE) SELECT 1, '1-bare', 0, '', TRIM(CLICODE || ' ' || FULLNAME), ROUND(B0, 2), "
                     "ROUND(B1, 2), ROUND(B2, 2), ROUND(B3, 2), ROUND(B0 + B1 + B2 + B3, 2) FROM (")
         + kAgeingSql + ") WHERE ABS(B0 + B1 + B2 + B3) >= 0.005")
            .c_str());
    sqlite3_stmt* remove = bare.prepare("DELETE FROM QORDEBT WHERE KEYCODE = '1-bare'");
    for (auto _ : state) {
        // Takes the write lock at the start, and all rows share one commit. The commit is inside
        // the timed part because making the rows durable belongs to the work.
        bare.run("BEGIN IMMEDIATE");
        sqlite3_step(s);
        sqlite3_reset(s);
        bare.run("COMMIT");
        state.PauseTiming();
        // Empties the work table again with the clock stopped, so each iteration inserts into the
        // same starting state.
        sqlite3_step(remove);
        sqlite3_reset(remove);
        state.ResumeTiming();
    }
    sqlite3_finalize(s);
    sqlite3_finalize(remove);
}

// The period starts on 1 January 2024, unlike the ageing, which takes everything up to the end
// date. The bare query repeats both days in its BETWEEN clauses, which include both ends.
void Balances_Routine(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    int rows = 0;
    for (auto _ : state)
        rows = int(debtors::customerBalances(*c, {.coyCode = 1, .from = QDate(2024, 1, 1), .to = kEnd}).size());
    state.counters["rows"] = rows;
}

// The same per-customer sums of the period by one aggregate over every kind of movement.
void Balances_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    // Each branch puts its amount in its own column and zero in the rest, so one GROUP BY sums all
    // kinds independently. Joining the tables directly would multiply rows: two invoices and two
    // receipts would give four rows and double both sums. UNION ALL matches by position, so a new
    // branch must keep the order I, P, W, CR, DR, R. Cheques with a blank CLICODE belong to no
    // customer and are left out.
    sqlite3_stmt* s = bare.prepare(
        "SELECT C.CLICODE, C.FULLNAME, C.CLIENTCOY, SUM(X.I), SUM(X.P), SUM(X.W), SUM(X.CR), SUM(X.DR), SUM(X.R)"
        " FROM CLIENTS C JOIN ("
        "  SELECT CLICODE, AMOUNT AS I, 0 AS P, 0 AS W, 0 AS CR, 0 AS DR, 0 AS R FROM DEBTORS"
        "   WHERE COYCODE = '1' AND ENTRYDATE BETWEEN '2024-01-01' AND '2025-06-30'"
        "  UNION ALL SELECT CLICODE, 0, AMOUNT, 0, 0, 0, 0 FROM TRANJOU"
        "   WHERE COYCODE = '1' AND PAY_DATE BETWEEN '2024-01-01' AND '2025-06-30' AND PAYEE <> 'S'"
        "  UNION ALL SELECT CLICODE, 0, 0, AMOUNT, 0, 0, 0 FROM WRITEOFF"
        "   WHERE COYCODE = '1' AND ENT_DATE BETWEEN '2024-01-01' AND '2025-06-30'"
        "  UNION ALL SELECT CLICODE, 0, 0, 0, CASE WHEN CRDR = 'CR' THEN CRDRAMOUNT ELSE 0 END,"
        "   CASE WHEN CRDR = 'DR' THEN CRDRAMOUNT ELSE 0 END, 0 FROM CBNOTES"
        "   WHERE COYCODE = '1' AND CRDR_DATE BETWEEN '2024-01-01' AND '2025-06-30'"
        "  UNION ALL SELECT CLICODE, 0, 0, 0, 0, 0, AMOUNT FROM CBCHHDR"
        "   WHERE COYCODE = '1' AND CLICODE <> '' AND CHQDATE BETWEEN '2024-01-01' AND '2025-06-30'"
        " ) X ON X.CLICODE = C.CLICODE WHERE C.COYCODE = '1' GROUP BY C.CLICODE, C.FULLNAME, C.CLIENTCOY"
        " ORDER BY C.CLICODE");
    int rows = 0;
    for (auto _ : state)
        rows = bench::readAll(s);
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}

// One customer's statement with its payments: 200 invoices, 200 receipts, 50 write-offs and
// 50 credit and debit notes, laid out into pages.
void Statement_Routine(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    // Company and code must match the customer that prepare adds last. All of that customer's
    // movements are dated before kEnd, so the date limit cuts none of the 500 lines.
    debtors::TClientInvStatement s;
    s.iCoyCode = "1";
    s.sCliCode = "STMT";
    s.dtDateTo = kEnd;
    s.bInclPayment = true;
    s.bInclSlip = true;
    int pages = s.build(*c).pageCount();  // fonts and the letterhead loaded once, outside the timing
    for (auto _ : state)
        pages = s.build(*c).pageCount();
    state.counters["pages"] = pages;
}

// The statement's rows and sums by the same queries, read row by row.
void Statement_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    // Ends in AND, so whatever is appended must begin with a condition.
    const char* const account = " WHERE COYCODE = '1' AND CLICODE = 'STMT' AND ";
    // Four lists and one row of totals, 200 + 200 + 50 + 50 + 1 = 501 rows on the generated data.
    // The MAX subquery gives one description per receivable and null where no invoice matches, so
    // the receivable is still listed. Debit notes are negated in the list, 7.50 becoming -7.50,
    // but summed apart from credits in the totals. The leading std::string is what makes + join
    // text, as two plain literals cannot be added.
    const std::string sqls[] = {
        "SELECT D.INVOICENO, (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVCLICOY = D.INVCLILNK), D.AMOUNT, "
        "D.GSTAMOUNT, D.DUEDATE FROM DEBTORS D WHERE D.COYCODE = '1' AND D.CLICODE = 'STMT' "
        "AND D.DUEDATE <= '2025-06-30' ORDER BY D.DUEDATE, D.INVOICENO",
        std::string("SELECT INVOICENO, NARRATIVE, AMOUNT, GSTAMT, PAY_DATE FROM TRANJOU") + account
            + "PAYEE <> 'S' AND PAY_DATE <= '2025-06-30' ORDER BY PAY_DATE, REF",
        std::string("SELECT INVOICENO, NARRATIVE, AMOUNT, GSTAMT, ENT_DATE FROM WRITEOFF") + account
            + "ENT_DATE <= '2025-06-30' ORDER BY ENT_DATE, INVOICENO",
        std::string("SELECT CRDR, DESC, CASE WHEN CRDR = 'DR' THEN -CRDRAMOUNT ELSE CRDRAMOUNT END, "
                    "CASE WHEN CRDR = 'DR' THEN -GSTAMT ELSE GSTAMT END, CRDR_DATE FROM CBNOTES")
            + account + "CRDR_DATE <= '2025-06-30' ORDER BY CRDR_DATE, CRDR",
        std::string("SELECT (SELECT SUM(AMOUNT) FROM DEBTORS") + account + "DUEDATE <= '2025-06-30'), "
            "(SELECT SUM(GSTAMOUNT) FROM DEBTORS" + account + "DUEDATE <= '2025-06-30'), "
            "(SELECT SUM(AMOUNT) FROM TRANJOU" + account + "PAYEE <> 'S' AND PAY_DATE <= '2025-06-30'), "
            "(SELECT SUM(GSTAMT) FROM TRANJOU" + account + "PAYEE <> 'S' AND PAY_DATE <= '2025-06-30'), "
            "(SELECT SUM(AMOUNT) FROM WRITEOFF" + account + "ENT_DATE <= '2025-06-30'), "
            "(SELECT SUM(GSTAMT) FROM WRITEOFF" + account + "ENT_DATE <= '2025-06-30'), "
            "(SELECT SUM(CRDRAMOUNT) FROM CBNOTES" + account + "CRDR_DATE <= '2025-06-30' AND CRDR = 'CR'), "
            "(SELECT SUM(GSTAMT) FROM CBNOTES" + account + "CRDR_DATE <= '2025-06-30' AND CRDR = 'CR'), "
            "(SELECT SUM(CRDRAMOUNT) FROM CBNOTES" + account + "CRDR_DATE <= '2025-06-30' AND CRDR = 'DR'), "
            "(SELECT SUM(GSTAMT) FROM CBNOTES" + account + "CRDR_DATE <= '2025-06-30' AND CRDR = 'DR')",
    };
    std::vector<sqlite3_stmt*> statements;
    for (const std::string& sql : sqls)
        statements.push_back(bare.prepare(sql.c_str()));
    int rows = 0;
    for (auto _ : state) {
        // Starts again at zero so that the counter shows one pass over the queries and not the sum
        // of all iterations.
        rows = 0;
        for (sqlite3_stmt* s : statements)
            rows += bench::readAll(s);
    }
    for (sqlite3_stmt* s : statements)
        sqlite3_finalize(s);
    state.counters["rows"] = rows;
}

// 100 000 customers of company 1; 200 000 receivables due over two and a half years, some part
// written off or credited; 200 000 customer receipts and a few supplier refunds; some write-offs
// and notes. Written with bare SQLite: the generator's other tables are not needed here.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        // The inner scope ends this connection's use before the bare one begins its long write
        // transaction on the same database.
        auto c = db::Connection::openFolder(f);
        c->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME) VALUES (1, 'Harbour Marine')");
    }
    bench::BareSqlite bare(f);
    // One transaction spans all the inserts up to the COMMIT at the end; committing several
    // hundred thousand rows one by one would take far longer.
    bare.run("BEGIN");
    sqlite3_stmt* client = bare.prepare("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME) VALUES (?1, '1', ?2, ?3)");
    // Parameter 5 fills both ENTRYDATE and DUEDATE, so the entry-date filter of the balances and
    // the due-date filter of the ageing see the same day. Parameter 7 is the credit and 8 the
    // write-off, as TOTDEBIT between them is a constant.
    sqlite3_stmt* debtor = bare.prepare(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, ENTRYDATE, DUEDATE, AMOUNT, TOTCREDIT, "
        "TOTDEBIT, WROFF, REFUND, AMTPAID) VALUES ('1', ?1, ?2, ?3, ?4, ?5, ?5, ?6, ?7, 0, ?8, 0, 0)");
    sqlite3_stmt* receipt = bare.prepare(
        "INSERT INTO TRANJOU (COYCODE, CLICODE, CLIENTCOY, PAYEE, INVOICENO, REF, PAY_DATE, AMOUNT) "
        "VALUES ('1', ?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    sqlite3_stmt* writeOff = bare.prepare(
        "INSERT INTO WRITEOFF (COYCODE, CLICODE, CLIENTCOY, INVOICENO, AMOUNT, ENT_DATE) VALUES ('1', ?1, ?2, ?3, ?4, ?5)");
    sqlite3_stmt* note = bare.prepare(
        "INSERT INTO CBNOTES (COYCODE, CLICODE, CLIENTCOY, CRDR, CRDRAMOUNT, CRDR_DATE) VALUES ('1', ?1, ?2, ?3, ?4, ?5)");
    // The UTF-8 bytes are a temporary that dies with this statement, so SQLite must take its own
    // copy: SQLITE_TRANSIENT, not SQLITE_STATIC.
    auto text = [](sqlite3_stmt* s, int i, const QString& v) {
        sqlite3_bind_text(s, i, v.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    };
    // Stops the program on a failed insert, so the benchmarks don't run on partial data. The reset
    // readies the statement for the next row but keeps its bound values.
    auto run = [](sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(s);
    };
    const QDate first(2023, 1, 1);
    for (int i = 0; i < 100000; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        text(client, 1, code);
        text(client, 2, code + "-1");
        text(client, 3, QStringLiteral("Customer %1").arg(i));
        run(client);
    }
    for (int i = 0; i < 200000; ++i) {
        // 7 shares no factor with 100000, so each customer gets exactly two rows: i = 1 and i =
        // 100001 both give C000007.
        const QString code = QStringLiteral("C%1").arg(i * 7 % 100000, 6, 10, QLatin1Char('0'));
        // Days run from 2023-01-01 to 2025-06-18 (offset 899), so every receivable falls due
        // before kEnd.
        const QString day = first.addDays(i % 900).toString(Qt::ISODate);
        const double amount = 50 + (i % 400) * 1.25;
        sqlite3_bind_int(debtor, 1, 100000 + i);
        text(debtor, 2, code);
        text(debtor, 3, code + "-1");
        text(debtor, 4, QString::number(100000 + i) + "-" + code + "-1");
        text(debtor, 5, day);
        sqlite3_bind_double(debtor, 6, amount);
        sqlite3_bind_double(debtor, 7, i % 11 == 0 ? 10.0 : 0.0);
        sqlite3_bind_double(debtor, 8, i % 13 == 0 ? 5.0 : 0.0);
        run(debtor);
        text(receipt, 1, code);
        text(receipt, 2, code + "-1");
        // Every 97th receipt is marked 'S', which the bare queries filter out with PAYEE <> 'S'.
        text(receipt, 3, i % 97 == 0 ? "S" : "C");
        text(receipt, 4, QString::number(100000 + i));
        text(receipt, 5, QStringLiteral("R%1").arg(i));
        // Paid 20 days after the due date. Offsets 892 to 899 land in July 2025, past kEnd, so the
        // date filters have rows to reject.
        text(receipt, 6, first.addDays(i % 900 + 20).toString(Qt::ISODate));
        // Every third receipt pays in full and the others half, which can leave part cents: 51.25
        // gives 25.625. A full payment on a written-off receivable leaves a credit: for i = 39,
        // 98.75 - 5 - 98.75 = -5.
        sqlite3_bind_double(receipt, 7, amount * (i % 3 == 0 ? 1.0 : 0.5));
        run(receipt);
        // Same condition and amount as the WROFF column above. The ageing reads that column and
        // the balances read this table, so change both together.
        if (i % 13 == 0) {
            text(writeOff, 1, code);
            text(writeOff, 2, code + "-1");
            text(writeOff, 3, QString::number(100000 + i));
            sqlite3_bind_double(writeOff, 4, 5.0);
            text(writeOff, 5, day);
            run(writeOff);
        }
        if (i % 11 == 0) {
            text(note, 1, code);
            text(note, 2, code + "-1");
            // Multiples of 22 become credit notes and the other multiples of 11 debit notes: 0 and
            // 22 are CR, 11 and 33 are DR.
            text(note, 3, i % 22 == 0 ? "CR" : "DR");
            sqlite3_bind_double(note, 4, 10.0);
            text(note, 5, day);
            run(note);
        }
    }
    // The customer of the statement: 500 lines before the end date.
    {
        // This customer is in company 1 as well, so it also takes part in the ageing and balance
        // runs.
        text(client, 1, "STMT");
        text(client, 2, "STMT-1");
        text(client, 3, "Statement Customer");
        run(client);
        bare.run("INSERT INTO CLIWIP (CLIENTCOY, POSTADDR1, POSTZONE) VALUES ('STMT-1', '1 Wharf Road', '9016')");
        sqlite3_stmt* invoice = bare.prepare(
            "INSERT INTO CBINVOICE (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLICOY, DESC, INVAMOUNT, INVGST) "
            "VALUES ('1', ?1, 'STMT', 'STMT-1', ?2, ?3, ?4, ?5)");
        // The shared DEBTORS insert has no tax column, so the tax is set afterwards, found by the
        // link, which is unique per invoice number. It must run after the insert or it updates
        // nothing.
        sqlite3_stmt* gstDebtor = bare.prepare("UPDATE DEBTORS SET GSTAMOUNT = ?1 WHERE INVCLILNK = ?2");
        for (int i = 0; i < 200; ++i) {
            const QString number = QString::number(900000 + i);
            const QString link = number + "-STMT-1";
            const QString day = QDate(2024, 1, 1).addDays(i * 2).toString(Qt::ISODate);
            const double amount = 115.00 + i;
            // The tax contained in a price that includes 15 percent is 15/115 = 3/23 of it,
            // rounded to cents: 115.00 holds 15.00 and 116.00 holds 15.13.
            const double gst = std::round(amount * 3 / 23 * 100) / 100;
            sqlite3_bind_int(debtor, 1, 900000 + i);
            text(debtor, 2, "STMT");
            text(debtor, 3, "STMT-1");
            text(debtor, 4, link);
            text(debtor, 5, day);
            sqlite3_bind_double(debtor, 6, amount);
            // Bound values outlast a reset, so the zeros are set explicitly and nothing carries
            // over from the bulk rows.
            sqlite3_bind_double(debtor, 7, 0);
            sqlite3_bind_double(debtor, 8, 0);
            run(debtor);
            sqlite3_bind_double(gstDebtor, 1, gst);
            text(gstDebtor, 2, link);
            run(gstDebtor);
            text(invoice, 1, number);
            text(invoice, 2, link);
            text(invoice, 3, QStringLiteral("Service of outboard %1").arg(i));
            sqlite3_bind_double(invoice, 4, amount);
            sqlite3_bind_double(invoice, 5, gst);
            run(invoice);
            text(receipt, 1, "STMT");
            text(receipt, 2, "STMT-1");
            text(receipt, 3, "C");
            text(receipt, 4, number);
            text(receipt, 5, QStringLiteral("STMT-4000-%1-%2").arg(number).arg(i + 1));
            text(receipt, 6, QDate(2024, 1, 20).addDays(i * 2).toString(Qt::ISODate));
            // Each receipt falls 20 short, so every invoice stays partly open: 95.00 paid on
            // 115.00.
            sqlite3_bind_double(receipt, 7, amount - 20);
            run(receipt);
            // Every fourth invoice adds a write-off and a note, 50 of each; the notes split evenly
            // into 25 credits and 25 debits.
            if (i % 4 == 0) {
                text(writeOff, 1, "STMT");
                text(writeOff, 2, "STMT-1");
                text(writeOff, 3, number);
                sqlite3_bind_double(writeOff, 4, 12.50);
                text(writeOff, 5, day);
                run(writeOff);
                text(note, 1, "STMT");
                text(note, 2, "STMT-1");
                text(note, 3, i % 8 == 0 ? "CR" : "DR");
                sqlite3_bind_double(note, 4, 7.50);
                text(note, 5, day);
                run(note);
            }
        }
        sqlite3_finalize(invoice);
        sqlite3_finalize(gstDebtor);
    }
    for (sqlite3_stmt* s : {client, debtor, receipt, writeOff, note})
        sqlite3_finalize(s);
    bare.run("COMMIT");
}

// A fixed iteration count becomes part of the reported name, as in "/iterations:3". The names in
// main carry that suffix, so a changed count must be changed there too.
BENCHMARK(AgeingFigures_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AgeingFigures_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Ageing_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Ageing_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Balances_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Balances_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Statement_Routine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Statement_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// Hands over the data setup and the pairs to compare; in each entry the routine's name comes
// before that of its bare counterpart.
int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            // Set before prepare and the benchmarks, which open whatever path this variable holds.
            folder = temporary + "/debtors";
            prepare(folder);
            return folder;
        },
        "\nRatio to one hand-written aggregate on bare SQLite:\n",
        {{"AgeingFigures", "AgeingFigures_Routine/iterations:3", "AgeingFigures_BareSqlite/iterations:3"},
         {"Ageing", "Ageing_Routine/iterations:3", "Ageing_BareSqlite/iterations:3"},
         {"Balances", "Balances_Routine/iterations:3", "Balances_BareSqlite/iterations:3"},
         {"Statement", "Statement_Routine/iterations:10", "Statement_BareSqlite/iterations:10"}});
}
