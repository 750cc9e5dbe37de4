// The counter payments screen on 200 000 receivables of 100 000 customers: opening it on its
// list of invoices falling due this week (made and shown, with its own connection to the data
// folder), and one keystroke of a customer-code search, through the screen (queries, grid and
// all), each beside the same SQL on bare SQLite, on a connection already open, reading the same
// first rows; the opening also beside bare SQLite opening a connection of its own for the query.
// The ratios are printed at the end.
//
//   zrc-bench-eftpos [google benchmark options]
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QLineEdit>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "pos/EFTPOSPaymentsForm.h"

namespace {

// The day the screen opens on: the receivables fall due over 900 days from 1 January 2023.
const QDate kToday(2024, 6, 12);
QString folder;

// The list as the screen asks for it.
const std::string kList =
    "SELECT D.*, C.FULLNAME, I.DESC AS INVDESC, (D.AMOUNT + D.TOTDEBIT) AS OWED,"
    " (D.AMTPAID + D.TOTCREDIT + D.WROFF + D.REFUND) AS SETTLED FROM DEBTORS D"
    " LEFT JOIN CLIENTS C ON C.CLIENTCOY = D.CLIENTCOY LEFT JOIN CBINVOICE I ON I.INVCLICOY = D.INVCLILNK"
    " WHERE (D.COYCODE = ?1"
    " AND ROUND(((D.AMOUNT + D.TOTDEBIT - D.AMTPAID - D.TOTCREDIT - D.WROFF - D.REFUND)) * 100) <> 0)";

// Opening: the screen made and shown on its list, then let go (without the window placement
// that a close writes).
void Open_Form(benchmark::State& state)
{
    // The program's first window loads the style and fonts once; that is no part of an opening.
    {
        pos::TEFTPOSPaymentsForm first;
        first.iCoyCode = 1;
        first.runShow();
    }
    int rows = 0;
    for (auto _ : state) {
        pos::TEFTPOSPaymentsForm form;
        form.iCoyCode = 1;
        form.runShow();
        rows = form.DBGrid1->model()->rowCount();
    }
    state.counters["rows"] = rows;
}

// The list's first rows (one batch of the grid) as the screen opens on them: the statement
// prepared on `bare`, and run with the company and the due dates of the week.
sqlite3_stmt* prepareDueWeek(bench::BareSqlite& bare)
{
    return bare.prepare(
        (kList + " AND ((D.DUEDATE BETWEEN ?2 AND ?3)) ORDER BY D.CLICODE DESC, D.ROW_ID ASC LIMIT 100").c_str());
}

int readDueWeek(sqlite3_stmt* s)
{
    static const std::string from = kToday.addDays(-1).toString(Qt::ISODate).toStdString();
    static const std::string to = kToday.addDays(7).toString(Qt::ISODate).toStdString();
    sqlite3_bind_text(s, 1, "1", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, from.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, to.c_str(), -1, SQLITE_STATIC);
    return bench::readAll(s);
}

// The same first rows on a connection already open.
void Open_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    sqlite3_stmt* s = prepareDueWeek(bare);
    int rows = 0;
    for (auto _ : state)
        rows = readDueWeek(s);
    sqlite3_finalize(s);
    state.counters["rows"] = rows;
}

// The same first rows on a bare connection opened for them with the system's settings, as the
// screen opens its own: what opening costs beside the query.
void Open_BareSqliteConnecting(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        bench::PostingBare bare(folder);
        sqlite3_stmt* s = prepareDueWeek(bare);
        rows = readDueWeek(s);
        sqlite3_finalize(s);
    }
    state.counters["rows"] = rows;
}

// One keystroke in the customer code box: the customer looked for, then the list.
void Search_Form(benchmark::State& state)
{
    pos::TEFTPOSPaymentsForm form;
    form.iCoyCode = 1;
    form.runShow();
    int rows = 0;
    for (auto _ : state) {
        form.CliCodeEdit->setText("C0012");
        rows = form.DBGrid1->model()->rowCount();
        state.PauseTiming();
        form.CliCodeEdit->blockSignals(true);
        form.CliCodeEdit->clear();
        form.CliCodeEdit->blockSignals(false);
        state.ResumeTiming();
    }
    form.runClose();
    state.counters["rows"] = rows;
}

void Search_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    sqlite3_stmt* customer = bare.prepare(
        "SELECT CLICODE FROM CLIENTS WHERE COYCODE = ?1 AND UPPER(CLICODE) LIKE UPPER(?2) ESCAPE '\\' ORDER BY CLICODE "
        "LIMIT 1");
    sqlite3_stmt* list = bare.prepare(
        (kList + " AND (UPPER(D.CLICODE) LIKE UPPER(?2) ESCAPE '\\') ORDER BY D.DUEDATE DESC, D.ROW_ID ASC LIMIT 100")
            .c_str());
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(customer, 1, "1", -1, SQLITE_STATIC);
        sqlite3_bind_text(customer, 2, "%C0012%", -1, SQLITE_STATIC);
        sqlite3_step(customer);
        sqlite3_reset(customer);
        sqlite3_bind_text(list, 1, "1", -1, SQLITE_STATIC);
        sqlite3_bind_text(list, 2, "%C0012%", -1, SQLITE_STATIC);
        rows = bench::readAll(list);
    }
    sqlite3_finalize(customer);
    sqlite3_finalize(list);
    state.counters["rows"] = rows;
}

// 100 000 customers of company 1 and 200 000 invoices with their receivables, due over 900
// days, a third of them paid; written with bare SQLite.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
    }
    bench::BareSqlite bare(f);
    bare.run("BEGIN");
    sqlite3_stmt* client = bare.prepare(
        "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME, LNAME) VALUES (?1, '1', ?2, ?3, ?3)");
    sqlite3_stmt* invoice = bare.prepare(
        "INSERT INTO CBINVOICE (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLICOY, DESC) VALUES ('1', ?1, ?2, ?3, ?4, ?5)");
    sqlite3_stmt* debtor = bare.prepare(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, ENTRYDATE, DUEDATE, AMOUNT, TOTCREDIT, "
        "TOTDEBIT, WROFF, REFUND, AMTPAID) VALUES ('1', ?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, 0, 0, 0, ?8)");
    const auto text = bench::bindText;
    const auto run = bench::step;
    for (int i = 0; i < 100000; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
        text(client, 1, code);
        text(client, 2, code + "-1");
        text(client, 3, QStringLiteral("Customer %1").arg(i));
        run(client);
    }
    const QDate first(2023, 1, 1);
    for (int i = 0; i < 200000; ++i) {
        const QString code = QStringLiteral("C%1").arg(i * 7 % 100000, 6, 10, QLatin1Char('0'));
        const QString number = QString::number(100000 + i);
        const QString link = number + "-" + code + "-1";
        const double amount = 50 + (i % 400) * 1.25;
        text(invoice, 1, number);
        text(invoice, 2, code);
        text(invoice, 3, code + "-1");
        text(invoice, 4, link);
        text(invoice, 5, QStringLiteral("Service %1").arg(i));
        run(invoice);
        sqlite3_bind_int(debtor, 1, 100000 + i);
        text(debtor, 2, code);
        text(debtor, 3, code + "-1");
        text(debtor, 4, link);
        text(debtor, 5, first.addDays(i % 900 - 30).toString(Qt::ISODate));
        text(debtor, 6, first.addDays(i % 900).toString(Qt::ISODate));
        sqlite3_bind_double(debtor, 7, amount);
        sqlite3_bind_double(debtor, 8, i % 3 == 0 ? amount : 0.0);
        run(debtor);
    }
    for (sqlite3_stmt* s : {client, invoice, debtor})
        sqlite3_finalize(s);
    bare.run("COMMIT");
}

BENCHMARK(Open_Form)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Open_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Open_BareSqliteConnecting)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Search_Form)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Search_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    sys::FixedClock clock(kToday);
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/eftpos";
            prepare(folder);
            return folder;
        },
        "\nRatio to the same SQL on bare SQLite:\n",
        {{"Open on the due-date list", "Open_Form/iterations:10", "Open_BareSqlite/iterations:10"},
         {"Open, the bare SQL on a new connection", "Open_Form/iterations:10",
          "Open_BareSqliteConnecting/iterations:10"},
         {"One customer-code keystroke", "Search_Form/iterations:10", "Search_BareSqlite/iterations:10"}});
}
