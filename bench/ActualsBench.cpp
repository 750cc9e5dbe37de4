// Actuals by month on a company with 2 000 ledger accounts and 500 000 cash-journal lines over
// its year: the run that sums each account's twelve months into the work table and removes its
// rows again, beside hand-written SQL doing the same on bare SQLite; and the whole report with
// its layout of some hundred pages. The ratios are printed at the end.
//
//   zrc-bench-actuals [google benchmark options]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "finreports/ActualsByMonth.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kAccounts = 2000;
constexpr int kLines = 500000;
const finreports::ActualsByMonthChoice kYear{.coy = 1, .start = QDate(2027, 4, 1), .end = QDate(2028, 3, 31)};
QString folder;

void Run_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        finreports::ReportRun run(*c, finreports::actualsByMonthTables());
        benchmark::DoNotOptimize(finreports::writeActualsByMonth(*c, run, kYear));
        run.finish();
    }
}

void Report_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(finreports::actualsByMonthReport(*c, kYear).pageCount());
}

// The same figures by hand: one header row, each account's twelve months from one grouped pass
// over the year's lines into the work table, then the run's rows deleted.
void Run_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    QString months;
    for (int m = 0; m < 12; ++m) {
        const QDate start = kYear.start.addMonths(m);
        const QDate end(start.year(), start.month(), start.daysInMonth());
        months += QStringLiteral(", SUM(CASE WHEN L.TRANDATE BETWEEN '%1' AND '%2' THEN L.AMOUNT ELSE 0 END) AS M%3")
                      .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)).arg(m + 1);
    }
    QString select;
    for (int m = 1; m <= 12; ++m)
        select += QStringLiteral(", COALESCE(S.M%1, 0)").arg(m);
    const QByteArray insert =
        QStringLiteral("INSERT INTO XTABACT1 (KEYCODE, LINENO, ACCTCODE, ACCTKEY, RPTCAT, COL0, ACT1, ACT2, ACT3, ACT4, "
                       "ACT5, ACT6, ACT7, ACT8, ACT9, ACT10, ACT11, ACT12, TOTAL) "
                       "SELECT 'BARE1', 0, A.ACCTCODE, 'BARE1-' || A.ACCTCODE, A.RPTCAT, A.DESCR%1, "
                       "COALESCE(S.M1 + S.M2 + S.M3 + S.M4 + S.M5 + S.M6 + S.M7 + S.M8 + S.M9 + S.M10 + S.M11 + S.M12, 0) "
                       "FROM CBACCDET A LEFT JOIN (SELECT L.FULLCODE%2 FROM CBACTTR L WHERE L.COYCODE = '1' AND "
                       "L.TRANDATE BETWEEN '2027-04-01' AND '2028-03-31' GROUP BY L.FULLCODE) S ON S.FULLCODE = A.FULLCODE "
                       "WHERE A.COYCODE = '1' AND A.RPTCAT IN ('I', 'E', 'O')")
            .arg(select, months)
            .toUtf8();
    for (auto _ : state) {
        bare.run("BEGIN IMMEDIATE");
        bare.run("INSERT INTO CBHDRACT (KEYCODE, BUSNAME) VALUES ('BARE1', 'Income/expenditure summary for:  Harbour Marine')");
        bare.run(insert.constData());
        bare.run("COMMIT");
        bare.run("BEGIN IMMEDIATE");
        bare.run("DELETE FROM XTABACT1 WHERE KEYCODE = 'BARE1'");
        bare.run("DELETE FROM CBHDRACT WHERE KEYCODE = 'BARE1'");
        bare.run("COMMIT");
    }
}

// Company 1 with 2 000 accounts (income, expenses and overheads) and 500 000 lines spread over
// the year from 1 April 2027.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
        c->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine' WHERE COYCODE = 1");
    }
    bench::BareSqlite bare(f);
    bare.run("BEGIN");
    sqlite3_stmt* account = bare.prepare(
        "INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, RPTCAT, DESCR, LINKCODE, FULLCODE, ALLOCPER, DOMESTIC) "
        "VALUES ('1', ?1, ?2, ?3, 'Account ' || ?1, '0', '0-' || ?1, 0, 0)");
    const char* const categories[] = {"I", "E", "O"};
    for (int i = 0; i < kAccounts; ++i) {
        const QByteArray code = QByteArray::number(10000 + i);
        sqlite3_bind_text(account, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(account, 2, i % 3 == 0 ? "INC" : "EXP", -1, SQLITE_STATIC);
        sqlite3_bind_text(account, 3, categories[i % 3], -1, SQLITE_STATIC);
        sqlite3_step(account);
        sqlite3_reset(account);
    }
    sqlite3_finalize(account);
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO CBACTTR (COYCODE, ACCTCODE, FULLCODE, TRANDATE, DESC, AMOUNT, BUSAMT, GSTAMT) "
        "VALUES ('1', ?1, '0-' || ?1, ?2, 'Line', ?3, ?3, 15)");
    // Account by account, so that the account indexes grow at their end.
    const QDate first(2027, 4, 1);
    constexpr int perAccount = kLines / kAccounts;
    for (int a = 0; a < kAccounts; ++a) {
        const QByteArray code = QByteArray::number(10000 + a);
        for (int j = 0; j < perAccount; ++j) {
            const QByteArray day = first.addDays((a * 7 + j * 3) % 366).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_text(line, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, day.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 3, 100 + (a + j) % 97);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(line);
    bare.run("COMMIT");
    bare.run("ANALYZE");
}

BENCHMARK(Run_System)->Unit(benchmark::kMillisecond);
BENCHMARK(Run_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(Report_System)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/actuals";
            prepare(folder);
            return folder;
        },
        "\nRatio of actuals by month to the same work on bare SQLite:\n",
        {{"The run (figures into the work table)", "Run_System", "Run_BareSqlite"},
         {"The whole report with its layout", "Report_System", "Run_BareSqlite"}});
}
