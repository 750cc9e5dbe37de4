// Customer receipts to deposit over 200 000 receipts of which 5 000 wait for banking: opening
// the deposit dialog (the receipts waiting, shown from the last) and each keystroke of
// "Search for invoice :", through the form, beside the same queries on bare SQLite. The ratios are
// printed at the end.
//
//   zrc-bench-cashbook [google benchmark options]
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QLineEdit>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"

namespace {

// Times the deposit dialog against plain SQLite on one generated folder. The callback in main
// stores the path in folder and has prepare fill it, which must happen before a bare benchmark
// opens it. The form benchmarks drive the object from dialog() through runShow and runClose, while
// their bare partners run the SQL constants below on a connection of their own. The constants,
// dialog() and prepare share literal keys, such as company 1 and the bank link, so these have to
// change together.
constexpr int kReceipts = 200000;
// The waiting receipts are the last ones generated, i from 195000 to 199999. Their invoice numbers
// run from 295000 to 299999 and, at 100 receipts a day, they fill the last 50 days.
constexpr int kWaiting = 5000;
// One search typed letter by letter: each keystroke searches again.
const char* const kKeystrokes[] = {"1", "19", "198", "1987", "19870"};

// Set by the callback in main and read by the bare benchmarks, which receive nothing but the
// benchmark state and so cannot be handed the path.
QString folder;

// The list the dialog reads: the receipts waiting, the last window of them in date order, with
// the invoice amount beside each.
const char* const kListSql =
    "SELECT * FROM TRANJOU LEFT JOIN (SELECT INVCLICOY AS INVKEY, INVAMOUNT FROM CBINVOICE) I"
    " ON TRANJOU.PAYEE = 'C' AND I.INVKEY = TRANJOU.INVOICENO || '-' || TRANJOU.CLIENTCOY"
    " WHERE COYCODE = '1' AND BANKLINK = '0-0-0' ORDER BY PAY_DATE DESC, TRANJOU.ROW_ID DESC LIMIT 100";
// COALESCE turns the NULL that SUM gives over no rows into 0.
const char* const kTotalSql = "SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE COYCODE = '1' AND BANKLINK = '0-0-0'";
// Gives the earliest match, with ROW_ID settling equal dates. The caller puts the % wildcards into
// ?1 and reads the date as column 1 and the row id as column 2, so the order of the selected
// columns matters.
const char* const kSearchSql =
    "SELECT INVOICENO, PAY_DATE, ROW_ID FROM TRANJOU WHERE COYCODE = '1' AND BANKLINK = '0-0-0'"
    " AND UPPER(INVOICENO) LIKE UPPER(?1) ESCAPE '\\' ORDER BY PAY_DATE, ROW_ID LIMIT 1";
// The window of the list around a receipt: the rows before it and from it on.
const char* const kBeforeSql =
    "SELECT * FROM TRANJOU LEFT JOIN (SELECT INVCLICOY AS INVKEY, INVAMOUNT FROM CBINVOICE) I"
    " ON TRANJOU.PAYEE = 'C' AND I.INVKEY = TRANJOU.INVOICENO || '-' || TRANJOU.CLIENTCOY"
    " WHERE COYCODE = '1' AND BANKLINK = '0-0-0' AND (PAY_DATE < ?1 OR (PAY_DATE = ?1 AND TRANJOU.ROW_ID < ?2))"
    " ORDER BY PAY_DATE DESC, TRANJOU.ROW_ID DESC LIMIT 50";
// Takes ROW_ID >= ?2 where the query above takes < ?2, so the receipt found is in one half only,
// here as the first row. The date alone could not split the list, since 100 receipts share each
// day. The two halves give at most 100 rows, the limit of the opening list.
const char* const kAfterSql =
    "SELECT * FROM TRANJOU LEFT JOIN (SELECT INVCLICOY AS INVKEY, INVAMOUNT FROM CBINVOICE) I"
    " ON TRANJOU.PAYEE = 'C' AND I.INVKEY = TRANJOU.INVOICENO || '-' || TRANJOU.CLIENTCOY"
    " WHERE COYCODE = '1' AND BANKLINK = '0-0-0' AND (PAY_DATE > ?1 OR (PAY_DATE = ?1 AND TRANJOU.ROW_ID >= ?2))"
    " ORDER BY PAY_DATE, TRANJOU.ROW_ID LIMIT 50";

// The values repeat what prepare stores: company 1, the BANKLINK of the bank account, and 1000001
// as the number after its LASTREFNO of 1000000. The last key has the same shape as the BNKTRNLNK
// of a banked receipt.
std::unique_ptr<debtors::TCBClientPaytoDepositForm> dialog()
{
    auto f = std::make_unique<debtors::TCBClientPaytoDepositForm>();
    f->iCoyCode = 1;
    f->sTranNum = "1000001";
    f->sAcctNo = "1234567-00";
    f->sBnkLinkNo = "1-020100-1234567-00";
    f->sBnkTrnLnk = "020100-1234567-00-1000001-1";
    return f;
}

// Opening: the form's activation (its own connection opened, the receipts waiting listed from the
// last, totalled, the last one shown).
void DepositOpen_Form(benchmark::State& state)
{
    // Only runShow and the read of currentRef are timed. Building, closing and destroying the
    // dialog fall in the paused stretches, and each pass gets a new dialog so that none starts
    // from one already shown.
    for (auto _ : state) {
        state.PauseTiming();
        auto f = dialog();
        state.ResumeTiming();
        f->runShow();
        benchmark::DoNotOptimize(f->currentRef());
        state.PauseTiming();
        f->runClose();
        f.reset();
        state.ResumeTiming();
    }
}

// The same on bare SQLite: a connection opened as the system opens its own, the window of the
// list and the total of the receipts waiting.
void DepositOpen_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        // Built inside the loop, so each pass pays for opening the connection and compiling both
        // statements.
        bench::PostingBare bare(folder);
        sqlite3_stmt* list = bare.prepare(kListSql);
        sqlite3_stmt* total = bare.prepare(kTotalSql);
        benchmark::DoNotOptimize(bench::readAll(list));
        benchmark::DoNotOptimize(bench::readAll(total));
        sqlite3_finalize(list);
        sqlite3_finalize(total);
    }
}

void SearchKeystroke_Form(benchmark::State& state)
{
    auto f = dialog();
    // Shown once, before the loop, so the cost of opening stays out of the keystroke times.
    f->runShow();
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            f->SearchEdit->setText(QString::fromLatin1(typed));
            f->SearchEditChange();
        }
    }
    // One iteration goes through all five strings, so the reported time covers five keystrokes
    // while the items rate counts single ones.
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
    f->runClose();
}

// The same on bare SQLite: the search, then the window of the list around the receipt found.
void SearchKeystroke_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    sqlite3_stmt* search = bare.prepare(kSearchSql);
    sqlite3_stmt* before = bare.prepare(kBeforeSql);
    sqlite3_stmt* after = bare.prepare(kAfterSql);
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            const std::string pattern = std::string("%") + typed + "%";
            sqlite3_bind_text(search, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(search) != SQLITE_ROW)
                continue;
            // The date is copied into a string because the pointer from sqlite3_column_text is no
            // longer valid after the reset below.
            const std::string day(reinterpret_cast<const char*>(sqlite3_column_text(search, 1)));
            const sqlite3_int64 id = sqlite3_column_int64(search, 2);
            sqlite3_reset(search);
            for (sqlite3_stmt* window : {before, after}) {
                // ?1 stands twice in each window query but is one parameter, so a single bind
                // serves both comparisons.
                sqlite3_bind_text(window, 1, day.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(window, 2, id);
                benchmark::DoNotOptimize(bench::readAll(window));
            }
        }
    }
    for (sqlite3_stmt* s : {search, before, after})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

// 2 000 customers with an invoice each per receipt: 200 000 receipts, the last 5 000 not banked,
// each with its cash-journal line; one income account and the bank account of the deposit.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        // This connection lives only in the inner block, so it is released before the bulk load
        // opens its own and starts a transaction.
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
        c->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, DESCR, LINKCODE, GSTAPPLIES) "
                "VALUES ('1', '400', 'INC', 'Sales', '0', 1)");
        c->exec("INSERT INTO CBBKHDR (BANKCODE, NAME) VALUES ('020100', 'Harbour Bank')");
        c->exec("INSERT INTO CBBNKACT (COYCODE, BANKCODE, ACCTNO, BANKLINK, LASTREFNO) "
                "VALUES ('1', '020100', '1234567-00', '1-020100-1234567-00', 1000000)");
    }
    bench::BareSqlite bare(f);
    // One transaction holds the whole load: two rows for each of 2 000 customers and four for each
    // of 200 000 receipts, 804 000 inserts that would otherwise commit one by one.
    bare.run("BEGIN");
    sqlite3_stmt* client = bare.prepare(
        "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME, CANBILL, OPEN) VALUES (?1, '1', ?2, ?3, 1, 1)");
    sqlite3_stmt* ledger = bare.prepare("INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY) VALUES (?1, '1', ?2)");
    sqlite3_stmt* invoice = bare.prepare(
        "INSERT INTO CBINVOICE (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLICOY, DESC, INVAMOUNT) "
        "VALUES ('1', ?1, ?2, ?3, ?4, 'Service', ?5)");
    // ?5 fills both AMOUNT and AMTPAID, so each invoice is paid in full.
    sqlite3_stmt* debtor = bare.prepare(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, AMOUNT, AMTPAID) "
        "VALUES ('1', ?1, ?2, ?3, ?4, ?5, ?5)");
    sqlite3_stmt* receipt = bare.prepare(
        "INSERT INTO TRANJOU (COYCODE, CLICODE, CLIENTCOY, PAYEE, INVOICENO, REF, ACCTCODE, PAY_DATE, AMOUNT, "
        "GSTAMT, PAYMETHOD, DEPOSITED, BANKLINK, BNKTRNLNK, TRANNO) "
        "VALUES ('1', ?1, ?2, 'C', ?3, ?4, '400', ?5, ?6, ?7, 'CHQ', ?8, ?9, ?10, ?11)");
    // SRCHCODE takes the REF of the receipt, which ties the line to it. The REF of the line itself
    // holds a deposit or transaction number instead.
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO CBACTTR (COYCODE, CLIENTCODE, SRCHCODE, REF, TRANNUM, ACCTCODE, LINKCODE, FULLCODE, REASON, "
        "TRANTYPE, AMOUNT, BUSAMT, GSTAMT, HASBNKACCT, BNKLINKNO, BNKTRNLNK, TRANDATE) "
        "VALUES ('1', ?1, ?2, ?3, ?4, '400', '1', '1-400', 'PAY', 'I', ?5, ?5, ?6, ?7, ?8, ?9, ?10)");
    // toUtf8() makes a temporary that is gone after this statement, so SQLITE_TRANSIENT is needed
    // to have SQLite take its own copy. Parameter numbers start at 1.
    auto text = [](sqlite3_stmt* s, int i, const QString& v) {
        sqlite3_bind_text(s, i, v.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    };
    // Stops the program on a failed insert, since times over a half-filled folder would mean
    // nothing. The reset makes the statement ready for new values.
    auto run = [](sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(s);
    };
    for (int i = 0; i < 2000; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        text(client, 1, code);
        text(client, 2, code + "-1");
        text(client, 3, QStringLiteral("Customer %1").arg(i));
        run(client);
        text(ledger, 1, code);
        text(ledger, 2, code + "-1");
        run(ledger);
    }
    const QDate first(2020, 1, 1);
    for (int i = 0; i < kReceipts; ++i) {
        const QString code = QStringLiteral("C%1").arg(i % 2000, 4, 10, QLatin1Char('0'));
        const QString number = QString::number(100000 + i);
        // Has to equal INVOICENO, "-" and CLIENTCOY joined, as the list queries build their key:
        // receipt 195000 gives 295000-C1000-1. Otherwise the join finds no invoice amount.
        const QString link = number + "-" + code + "-1";
        // Amounts run from 50.00 to 548.75 and repeat after 400 receipts.
        const double amount = 50 + (i % 400) * 1.25;
        // Multiplying by 100 before rounding and dividing after it keeps whole cents: 50.00 gives
        // 6.5217, stored as 6.52.
        const double gst = std::round(amount * 3 / 23 * 100) / 100;
        text(invoice, 1, number);
        text(invoice, 2, code);
        text(invoice, 3, code + "-1");
        text(invoice, 4, link);
        sqlite3_bind_double(invoice, 5, amount);
        run(invoice);
        text(debtor, 1, number);
        text(debtor, 2, code);
        text(debtor, 3, code + "-1");
        text(debtor, 4, link);
        sqlite3_bind_double(debtor, 5, amount);
        run(debtor);
        const bool waiting = i >= kReceipts - kWaiting;
        // Twenty receipts in a row share a deposit. The banked ones use numbers 1000 to 10749,
        // well below the 1000001 the dialog is given.
        const qint64 deposit = 1000 + i / 20;
        // i / 2000 + 1 counts the receipts of one customer from 1 to 100. Receipt 195000 is number
        // 98 of C1000, so its reference is C1000-400-295000-98.
        const QString ref = code + "-400-" + number + "-" + QString::number(i / 2000 + 1);
        // "0-0-0" is the value the queries select on, so this choice decides which receipts count
        // as waiting.
        const QString bankLink = waiting ? "0-0-0" : "1-020100-1234567-00";
        const QString lines = waiting ? "0-0-0" : "020100-1234567-00-" + QString::number(deposit) + "-1";
        const QString day = first.addDays(i / 100).toString(Qt::ISODate);
        text(receipt, 1, code);
        text(receipt, 2, code + "-1");
        text(receipt, 3, number);
        text(receipt, 4, ref);
        text(receipt, 5, day);
        sqlite3_bind_double(receipt, 6, amount);
        sqlite3_bind_double(receipt, 7, gst);
        sqlite3_bind_int(receipt, 8, waiting ? 0 : 1);
        text(receipt, 9, bankLink);
        text(receipt, 10, lines);
        sqlite3_bind_int(receipt, 11, i / 2000 + 1);
        run(receipt);
        text(line, 1, code);
        text(line, 2, ref);
        // A banked line carries the number of its deposit here, a waiting one the customer's own
        // transaction number.
        text(line, 3, waiting ? QString::number(i / 2000 + 1) : QString::number(deposit));
        sqlite3_bind_int(line, 4, i / 2000 + 1);
        sqlite3_bind_double(line, 5, amount);
        sqlite3_bind_double(line, 6, gst);
        sqlite3_bind_int(line, 7, waiting ? 0 : 1);
        text(line, 8, bankLink);
        text(line, 9, lines);
        text(line, 10, day);
        run(line);
    }
    for (sqlite3_stmt* s : {client, ledger, invoice, debtor, receipt, line})
        sqlite3_finalize(s);
    bare.run("COMMIT");
    // Gives SQLite's query planner statistics on the filled tables. It runs after the load because
    // it describes the rows present at that moment.
    bare.run("ANALYZE");
}

// The function names become the benchmark names. main pairs them by the same strings, so a rename
// has to be made in both places.
BENCHMARK(DepositOpen_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(DepositOpen_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchKeystroke_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchKeystroke_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The callback both fills the folder and returns its path. Each entry of the list names the
    // form benchmark first and its bare partner second.
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/cashbook";
            prepare(folder);
            return folder;
        },
        "\nRatio of the deposit dialog to the same query on bare SQLite:\n",
        {{"Opening the deposit dialog", "DepositOpen_Form", "DepositOpen_BareSqlite"},
         {"A keystroke of the invoice search", "SearchKeystroke_Form", "SearchKeystroke_BareSqlite"}});
}
