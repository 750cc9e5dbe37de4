// Bank transactions with 100 000 of them on one account: opening the bank transactions screen
// (newest first), a title click that sorts the list by narrative, the transaction pick list, the
// audit report's sums and its lines, and the statement's rows, each beside the same queries on
// bare SQLite; and the time of each whole report. The ratios are printed at the end.
//
//   zrc-bench-bank-transactions [google benchmark options]
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "cashbook/CBBankStatementRptForm.h"
#include "cashbook/CBBankTranForm.h"
#include "cashbook/CBBnkTranListForm.h"
#include "cashbook/TransactionAuditRptForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

// The row count fixes the generated data: prepare() numbers its transactions from 1000001, so the
// last is 1000001 + 99999 = 1100000. That number is repeated by hand in LASTREFNO and in kRowSql,
// and must be changed with this constant.
constexpr int kRows = 100000;
const QDate kFirst(2020, 1, 1);
const QDate kLast = kFirst.addDays(kRows / 40);
// Set in main's callback before prepare() fills it; the benchmarks open their connections on it,
// so it must be set before they run.
QString folder;

// The screen's list: the newest window of the account's rows, and the same sorted by narrative.
const char* const kListSql = "SELECT * FROM CBBNKTR WHERE COYCODE = 1 AND BANKLINK = '1-020100-1234567-00' "
                             "ORDER BY TRANDATE DESC, ROW_ID DESC LIMIT 100";
// Many rows share a narrative, so ROW_ID settles their order. With the generated data the window
// holds "Parts 0" (34 rows), "Parts 1" (33) and "Parts 10" (33), because the number in the text
// sorts as text.
const char* const kSortedSql = "SELECT * FROM CBBNKTR WHERE COYCODE = 1 AND BANKLINK = '1-020100-1234567-00' "
                               "ORDER BY REASON, ROW_ID LIMIT 100";
// Without a LIMIT this adds up all the account's rows, unlike the windowed list; COALESCE turns
// the NULL that SUM gives over no rows into 0.
const char* const kTotalSql = "SELECT COALESCE(SUM(AMOUNT), 0) FROM CBBNKTR WHERE BANKLINK = '1-020100-1234567-00'";
const char* const kAccountSql = "SELECT * FROM CBBNKACT WHERE BANKLINK = '1-020100-1234567-00'";
const char* const kRowSql =
    "SELECT * FROM CBBNKTR WHERE COYCODE = 1 AND BANKLINK = '1-020100-1234567-00' AND TRANNUM = 1100000";
const char* const kLineSql = "SELECT AMOUNT, BUSAMT, GSTAMT FROM CBACTTR WHERE COYCODE = '1' AND SRCHCODE = '1-400-1100000'";
// The pick list's rows, oldest first.
const char* const kPickSql = "SELECT B.*, ROW_NUMBER() OVER (ORDER BY B.TRANDATE, B.ROW_ID) AS RECNO, "
                             "CASE WHEN B.RECONCILED = 1 THEN 'Yes' ELSE 'No' END AS SRECONCILED FROM CBBNKTR B "
                             "WHERE B.COYCODE = 1 AND B.BANKLINK = '1-020100-1234567-00' ORDER BY B.TRANDATE, B.ROW_ID";
// Three sums for each of two types make the report's six sums. The type letters are the ones
// prepare() binds to TRANTYPE, and the dates are those AuditSums_Form passes to auditTotals.
const char* const kSumsSql = "SELECT C.TRANTYPE, SUM(C.AMOUNT), SUM(C.GSTAMT), SUM(C.BUSAMT) FROM CBACTTR C "
                             "WHERE C.COYCODE = '1' AND C.BANKACCT = '1234567-00' AND C.TRANTYPE IN ('I', 'E') "
                             "AND (C.TRANDATE BETWEEN '1900-01-01' AND '2099-12-31') GROUP BY C.TRANTYPE";
// The LEFT JOIN keeps lines that match no supplier, which matters here because prepare() gives its
// journal lines no SUPPCODE. An inner join would drop them.
const char* const kAuditLinesSql = "SELECT C.*, S.BUSNAME AS SUPPNAME FROM CBACTTR C "
                                   "LEFT JOIN CBSUPP S ON S.COYNO = 1 AND S.SUPPCODE = C.SUPPCODE "
                                   "WHERE C.COYCODE = '1' AND C.BANKACCT = '1234567-00' "
                                   "AND (C.TRANDATE BETWEEN '1900-01-01' AND '2099-12-31') ORDER BY C.TRANDATE,C.TRANNUM";
// The two tables are joined on the account number alone, so each transaction comes back once only
// while a single CBBNKACT row of company 1 has that number.
const char* const kStatementSql =
    "select D.TRANDATE, D.TRANNUM, D.REASON, D.SOURCE, D.AMOUNT, A.DESC AS ACCTDESC, A.BANKCODE AS ACCTBANK, "
    "A.ACCTNO from CBBNKTR D, CBBNKACT A "
    "where A.COYCODE = '1' and A.ACCTNO = '1234567-00' and D.BANKACCT = A.ACCTNO "
    "and (D.TRANDATE between '1900-01-01' and '2099-12-31') order by D.TRANDATE, D.TRANNUM";

// Runs a query from start to end through the data layer, with the query object built anew on each
// call, so its setup is part of the measured time. The SQL must return a column called AMOUNT.
// Only that column is asked for by name, while the bare counterparts read every column as text.
void readQuery(db::Connection& c, const QString& sql)
{
    db::Query q(c);
    q.setSql(sql);
    q.open();
    q.readOnce();  // as the report reads its rows
    for (; !q.eof(); q.next())
        benchmark::DoNotOptimize(q.asDouble(QStringLiteral("AMOUNT")));
}

// Times runShow and the read of the shown reference only; building the form, closing it and
// destroying it happen while the clock is paused.
void FormOpen_Form(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<cashbook::TCBBankTranForm>();
        // The company has to be set before runShow and must be the one prepare() fills, or the
        // timed opening would not be of the 100 000 rows.
        f->sActCoy = "1";
        state.ResumeTiming();
        f->runShow();
        benchmark::DoNotOptimize(f->shownRef());
        state.PauseTiming();
        f->runClose();
        f.reset();
        state.ResumeTiming();
    }
}

void FormOpen_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        bench::PostingBare bare(folder);
        for (const char* sql : {kAccountSql, kListSql, kTotalSql, kRowSql, kLineSql}) {
            sqlite3_stmt* s = bare.prepare(sql);
            benchmark::DoNotOptimize(bench::readAll(s));
            sqlite3_finalize(s);
        }
    }
}

// Keeps one form open for the whole run and times only the change from date order to narrative
// order.
void TitleClick_Form(benchmark::State& state)
{
    cashbook::TCBBankTranForm f;
    f.sActCoy = "1";
    f.runShow();
    for (auto _ : state) {
        f.TitleClick(1);  // narrative, ascending
        state.PauseTiming();
        // Puts the starting order back outside the timed part. Without it the second and later
        // iterations would click on a list already sorted by narrative.
        f.TitleClick(0);  // back to the date, descending
        state.ResumeTiming();
    }
    f.runClose();
}

// The three statements are prepared once, outside the timing. They can run again in each iteration
// because readAll resets a statement when it reaches the end.
void TitleClick_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    sqlite3_stmt* sorted = bare.prepare(kSortedSql);
    sqlite3_stmt* row = bare.prepare(kRowSql);
    sqlite3_stmt* line = bare.prepare(kLineSql);
    for (auto _ : state)
        for (sqlite3_stmt* s : {sorted, row, line})
            benchmark::DoNotOptimize(bench::readAll(s));
    // Finalized here, before `bare` goes out of scope and closes the connection they belong to.
    for (sqlite3_stmt* s : {sorted, row, line})
        sqlite3_finalize(s);
}

// As with the screen, only the showing of the list and the read of its current row are timed. The
// company and bank link are set first and match the row prepare() puts into CBBNKACT.
void PickList_Form(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<cashbook::TCBBnkTranListForm>();
        list->iCoyCode = "1";
        list->sBnkLink = "1-020100-1234567-00";
        state.ResumeTiming();
        list->runShow();
        benchmark::DoNotOptimize(list->currentRow());
        state.PauseTiming();
        list->runClose();
        list.reset();
        state.ResumeTiming();
    }
}

// Reads the company row and then the start of the list, on a connection opened afresh in each
// iteration.
void PickList_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        bench::PostingBare bare(folder);
        sqlite3_stmt* company = bare.prepare("SELECT * FROM CBCNTRL WHERE COYCODE = 1");
        benchmark::DoNotOptimize(bench::readAll(company));
        sqlite3_finalize(company);
        // The query has no LIMIT, so the loop below ends the reading after 100 rows; finalizing
        // then drops the rest of the result.
        sqlite3_stmt* s = bare.prepare(kPickSql);
        // The grid shows the first window of rows.
        for (int i = 0; i < 100 && sqlite3_step(s) == SQLITE_ROW; ++i)
            benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
        sqlite3_finalize(s);
    }
}

// The connection is opened once before the loop, so the time is that of auditTotals alone. Reading
// one member of its result is enough to keep the call from being optimized away.
void AuditSums_Form(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(cashbook::auditTotals(*c, 1, "1234567-00", QDate(1900, 1, 1), QDate(2099, 12, 31)).dInc);
}

void AuditSums_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    // Prepared once, so the bare time is pure execution; the two row benchmarks below prepare in
    // each iteration instead, as readQuery sets up its query on each call.
    sqlite3_stmt* s = bare.prepare(kSumsSql);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readAll(s));
    sqlite3_finalize(s);
}

void AuditLines_Form(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        readQuery(*c, QString::fromLatin1(kAuditLinesSql));
}

void AuditLines_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    for (auto _ : state) {
        sqlite3_stmt* s = bare.prepare(kAuditLinesSql);
        benchmark::DoNotOptimize(bench::readAll(s));
        sqlite3_finalize(s);
    }
}

// The form side runs the same SQL text as the bare side, so the ratio shows the cost of the data
// layer and not of a different query.
void StatementRows_Form(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        readQuery(*c, QString::fromLatin1(kStatementSql));
}

void StatementRows_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    for (auto _ : state) {
        sqlite3_stmt* s = bare.prepare(kStatementSql);
        benchmark::DoNotOptimize(bench::readAll(s));
        sqlite3_finalize(s);
    }
}

// The whole reports over every row, built into pages.
void AuditReport_Whole(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        // A new report object for each iteration, so nothing kept in one can shorten the next; its
        // construction and the setting of its fields are timed too.
        cashbook::TTransactionAuditRptForm report;
        report.iCoyCode = 1;
        report.sAcctNo = "1234567-00";
        report.StartDate = QDate(1900, 1, 1);
        report.EndDate = QDate(2099, 12, 31);
        benchmark::DoNotOptimize(report.build(*c).pages.size());
    }
}

void StatementReport_Whole(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        // This form takes the company as text, where the audit report takes a number. The wide
        // date range takes in all the generated rows.
        cashbook::TCBBankStatementRptForm report;
        report.iCoyCode = "1";
        report.sAcctNo = "1234567-00";
        report.dFrom = QDate(1900, 1, 1);
        report.dTo = QDate(2099, 12, 31);
        benchmark::DoNotOptimize(report.build(*c).pages.size());
    }
}

// One account with 100 000 deposits and withdrawals over seven years, each with its journal line.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        // The scope ends this connection before the bulk load opens its own and starts writing.
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
        // The codes 400 and 6100 are the two accounts the loop below posts to, deposits to the
        // first and withdrawals to the second.
        c->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, DESCR, LINKCODE, GSTAPPLIES) "
                "VALUES ('1', '400', 'INC', 'Sales', '0', 1)");
        c->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, DESCR, LINKCODE, GSTAPPLIES) "
                "VALUES ('1', '6100', 'EXP', 'Parts', '0', 1)");
        c->exec("INSERT INTO CBBKHDR (BANKCODE, NAME) VALUES ('020100', 'Harbour Bank')");
        // BANKLINK is company, bank and account joined by hyphens, the key the queries above
        // search on. DEFAULT is an SQL keyword and needs its quotes as a column name.
        c->exec("INSERT INTO CBBNKACT (COYCODE, BANKCODE, ACCTNO, BANKLINK, DESC, LASTREFNO, \"DEFAULT\") "
                "VALUES ('1', '020100', '1234567-00', '1-020100-1234567-00', 'Cheque account', 1100000, 1)");
    }
    bench::BareSqlite bare(f);
    // One transaction for all 200 000 inserts; otherwise SQLite would commit each one separately
    // and the load would take far longer.
    bare.run("BEGIN");
    sqlite3_stmt* row = bare.prepare(
        "INSERT INTO CBBNKTR (COYCODE, BRANCH, BANKCODE, BANKACCT, BANKLINK, LINKCODE, FULLLINK, FULLCODE, BNKTRNLNK, "
        "TRANNUM, TRANDATE, TRANTYPE, AMOUNT, SOURCE, REASON, PURPOSE, CSHACCDET, RECONCILED, CONFIRMED) VALUES "
        "(1, 0, '020100', '1234567-00', '1-020100-1234567-00', '1', '020100-1234567-00-1', ?1, ?2, ?3, ?4, ?5, ?6, "
        "'Misc', ?7, ?8, 0, 0, 0)");
    // Parameter 8 fills both AMOUNT and BUSAMT. REASON takes DEP or WD here, while in CBBNKTR the
    // column of that name holds the narrative.
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO CBACTTR (COYCODE, BRANCH, LINKCODE, ACCTCODE, FULLCODE, SRCHCODE, REF, TRANNUM, LINENO, TRANDATE, "
        "DESC, AMOUNT, BUSAMT, GSTAMT, HASGST, GSTTYPE, GSTCALC, TRANTYPE, REASON, HASBNKACCT, BNKLINKNO, BNKTRNLNK, "
        "BANKACCT) VALUES ('1', 0, '1', ?1, ?2, ?3, ?4, ?5, 0, ?6, ?7, ?8, ?8, ?9, 1, 'N', 0, ?10, ?11, 1, ?12, ?13, "
        "'1234567-00')");
    double total = 0;
    for (int i = 0; i < kRows; ++i) {
        // Every third row, starting with the first, is a withdrawal: 33 334 of them against 66 666
        // deposits.
        const bool deposit = i % 3 != 0;
        const qint64 ref = 1000001 + i;
        const QString account = deposit ? "400" : "6100";
        // Amounts run from 10.00 to 633.75 and repeat after 500 rows. For i = 4 the amount is
        // 15.00 and the tax 15 * 3 / 23 = 1.956..., rounded to 1.96.
        const double amount = 10 + (i % 500) * 1.25;
        const double gst = std::round(amount * 3 / 23 * 100) / 100;
        // Integer division puts 40 rows on each day, from 1 January 2020 to 4 November 2026 (99999
        // / 40 = 2499 days on). ISO text sorts in date order, which the queries' BETWEEN and ORDER
        // BY rely on.
        const QString day = kFirst.addDays(i / 40).toString(Qt::ISODate);
        const QString narrative = (deposit ? "Takings " : "Parts ") + QString::number(i % 997);
        const QString entry = "020100-1234567-00-" + QString::number(ref);
        bench::bindText(row, 1, "1-" + account);
        bench::bindText(row, 2, entry);
        sqlite3_bind_int64(row, 3, ref);
        bench::bindText(row, 4, day);
        bench::bindText(row, 5, deposit ? "DEP" : "WD");
        sqlite3_bind_double(row, 6, deposit ? amount : -amount);
        bench::bindText(row, 7, narrative);
        bench::bindText(row, 8, account);
        bench::step(row);
        bench::bindText(line, 1, account);
        bench::bindText(line, 2, "1-" + account);
        bench::bindText(line, 3, "1-" + account + "-" + QString::number(ref));
        bench::bindText(line, 4, QString::number(ref));
        sqlite3_bind_int64(line, 5, ref);
        bench::bindText(line, 6, day);
        bench::bindText(line, 7, "Misc-" + narrative);
        sqlite3_bind_double(line, 8, amount);
        sqlite3_bind_double(line, 9, gst);
        bench::bindText(line, 10, deposit ? "I" : "E");
        bench::bindText(line, 11, deposit ? "DEP" : "WD");
        bench::bindText(line, 12, entry);
        // The journal line points back to its bank row through BNKLINKNO, which equals that row's
        // BNKTRNLNK; its own link adds "-1", as in 020100-1234567-00-1000001-1.
        bench::bindText(line, 13, entry + "-1");
        bench::step(line);
        total += deposit ? amount : -amount;
    }
    sqlite3_finalize(row);
    sqlite3_finalize(line);
    sqlite3_stmt* balance = bare.prepare("UPDATE CBBNKACT SET CURRBAL = ?1");
    // Makes the stored balance agree with the signed sum of the rows just inserted, the figure
    // kTotalSql works out.
    sqlite3_bind_double(balance, 1, std::round(total * 100) / 100);
    bench::step(balance);
    sqlite3_finalize(balance);
    bare.run("COMMIT");
    // Run after the commit so that the planner's statistics describe the full tables, for both
    // sides of each comparison.
    bare.run("ANALYZE");
}

// The function names registered here are the names main pairs up as strings, so renaming one means
// changing it there too.
BENCHMARK(FormOpen_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(FormOpen_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleClick_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleClick_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(PickList_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(PickList_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(AuditSums_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(AuditSums_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(AuditLines_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(AuditLines_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementRows_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementRows_BareSqlite)->Unit(benchmark::kMillisecond);
// Fixed at a single iteration, and not part of the ratio table: these two have no bare counterpart
// and show only their own time.
BENCHMARK(AuditReport_Whole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StatementReport_Whole)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The callback stores the path in `folder` as well as returning it, because the benchmark
    // functions take no argument for it and read the variable.
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/bank";
            prepare(folder);
            return folder;
        },
        "\nRatio of the bank transactions to the same queries on bare SQLite:\n",
        {{"Opening the bank transactions screen", "FormOpen_Form", "FormOpen_BareSqlite"},
         {"A title click sorting by narrative", "TitleClick_Form", "TitleClick_BareSqlite"},
         {"Opening the transaction pick list", "PickList_Form", "PickList_BareSqlite"},
         {"The audit report's six sums", "AuditSums_Form", "AuditSums_BareSqlite"},
         {"The audit report's lines", "AuditLines_Form", "AuditLines_BareSqlite"},
         {"The statement's rows", "StatementRows_Form", "StatementRows_BareSqlite"}});
}
