// Invoices: posting a 50-line invoice through the invoicing unit (number, header, lines selling
// their stock, receivable, customer ledger) beside hand-written SQL writing the same rows in one
// transaction; and opening the invoice form on a customer with 10 000 invoices beside the bare
// queries of what it shows. The ratios are printed at the end.
//
//   zrc-bench-invoices [google benchmark options]
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QLineEdit>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "invoicing/BillingForm.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"

namespace {

// The bare header, receivable and ledger statements carry the totals of 50 lines as literals: 2300
// is 50 x 46 and 300 is 50 x 6. Changing this count means changing those too, or the two posting
// benchmarks stop writing the same amounts.
constexpr int kLines = 50;
constexpr int kInvoices = 10000;
// Both folders are set in main's setup callback before any benchmark opens them. Posting has its
// own folder, so the invoices it adds do not change the data the form benchmarks read.
QString postFolder;
QString openFolder;

using Bare = bench::PostingBare;
using bench::step;

// A new data folder with a company, one customer and the stock items its lines sell.
std::unique_ptr<db::Connection> setUpCompany(const QString& folder)
{
    auto connection = bench::newPostingFolder(folder);
    db::Connection& c = *connection;
    // CLIENTCOY joins client code and company number with a dash. The queries for the address,
    // invoices, receivable and ledger below look the customer up by this 'SMI01-1'.
    c.exec("INSERT INTO CLIWIP (CLICODE, COYCODE, CLIENTCOY, POSTADDR1) VALUES ('SMI01', '1', 'SMI01-1', 'PO Box 9')");
    // The items run from PART0 to PART49 at the price fiftyLines uses. The hand-written posting
    // takes 2 of every item per invoice, so a stock of 1000000 covers 500000 such postings.
    for (int i = 0; i < kLines; ++i)
        c.exec("INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, MATDESC, MATPRICE, NOITEMS, ITEMSOLD) "
               "VALUES (1, ?, ?, ?, 23, 1000000, 0)",
               {QString("PART%1").arg(i), QString("PART%1-1").arg(i), QString("Part number %1").arg(i)});
    return connection;
}

// Each line sells 2 units at 23, which gives 46 with 6 of GST inside it. Over 50 lines that is
// 2300 with 300 GST, the figures written into the bare header.
invoicing::NewInvoice fiftyLines()
{
    invoicing::NewInvoice made;
    // The invoice number stays empty here. Post50Lines_Unit fills it in on each pass, just before
    // the invoice is created.
    made.ref = {1, "SMI01", QString()};
    made.billingDate = made.dueDate = QDate(2026, 3, 31);
    made.description = "Workshop parts";
    for (int i = 0; i < kLines; ++i) {
        invoicing::LineEntry line;
        // Description and stock number have to follow the pattern setUpCompany stored, counting
        // from 0. The bare version builds the same strings in codes and descs.
        line.description = QString("Part number %1").arg(i);
        line.stockNo = QString("PART%1").arg(i);
        line.units = sys::Quantity::whole(2);
        line.unitPrice = sys::Money::whole(23);
        line.amount = sys::Money::whole(46);
        line.gst = sys::Money::whole(6);
        made.lines.append(line);
    }
    return made;
}

void Post50Lines_Unit(benchmark::State& state)
{
    // The connection and the invoice data are made before the loop and stay out of the timing.
    // Between passes only the invoice number in made changes.
    auto connection = db::Connection::openFolder(postFolder);
    invoicing::NewInvoice made = fiftyLines();
    for (auto _ : state) {
        // The number and the invoice are written inside this one transaction, and a new one is
        // begun on every pass, so the cost of the commit is part of the measured time.
        db::Transaction transaction(*connection);
        made.ref.invoiceNo = invoicing::takeInvoiceNumber(*connection, 1);
        invoicing::createInvoice(*connection, made);
        transaction.commit();
    }
    // An item is an invoice line, so the reported rate is lines per second: 50 for each iteration.
    // The bare version counts the same way, which keeps the rates comparable.
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The same rows written by hand: counter, header, 50 lines each with its stock update, the
// receivable and the customer ledger, in one transaction with prepared statements.
void Post50Lines_BareSqlite(benchmark::State& state)
{
    Bare bare(postFolder);
    // The statements are prepared once, before the loop, so the timing covers binding and running
    // them but not parsing the SQL.
    sqlite3_stmt* counterRead = bare.prepare("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1");
    sqlite3_stmt* counterWrite = bare.prepare("UPDATE CBCNTRL SET LASTINV = ?1 WHERE COYCODE = 1");
    sqlite3_stmt* header = bare.prepare(
        "INSERT INTO CBINVOICE (CLICODE, LINKCODE, COYCODE, CLIJOBNO, CLIJOBCOY, CLIENTCOY, ACCTNO, INVDATE, INVOICENO, "
        "INVAMOUNT, INVGST, DESC, DUEDATE, HASDETAILS, STATUS, GSTCALC, INVCLICOY, ZERORATED) "
        "VALUES ('SMI01', '', '1', '', '', 'SMI01-1', '', '2026-03-31', ?1, 2300, 300, 'Workshop parts', '2026-03-31', "
        "1, '', 0, ?2, 0)");
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEITEM, NETAMT, LINEAMT, LINEDISC, "
        "LINEUNITS, LINEGST, LINEDESC, UNITCHAR, STOCKNO) VALUES (1, 'SMI01', ?1, ?2, ?3, '', 46, 46, 0, 2, 6, ?4, 23, ?5)");
    sqlite3_stmt* item = bare.prepare(
        "UPDATE MATERIALS SET NOITEMS = NOITEMS - 2, ITEMSOLD = ITEMSOLD + 2 WHERE COYCODE = 1 AND MATCODE = ?1");
    // MINUSGST is the amount without GST, 2300 - 300 = 2000. The invoice number is bound here as
    // an integer, while the header and the lines bind it as text.
    sqlite3_stmt* receivable = bare.prepare(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, ENTRYDATE, DUEDATE, AMOUNT, GSTAMOUNT, "
        "MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, HASNOTES) "
        "VALUES ('1', ?1, 'SMI01', 'SMI01-1', ?2, '2026-03-31', '2026-03-31', 2300, 300, 2000, 0, 0, 0, 0, 0, 0)");
    sqlite3_stmt* ledger = bare.prepare(
        "UPDATE CLILEDG SET YTDBILLED = YTDBILLED + 2300, CURRDUE = 2300, CHARDATE = '2026-03-31' WHERE CLIENTCOY = 'SMI01-1'");
    // These strings are built up front and outlive the loop, and the vectors do not grow inside
    // it. That is what allows binding them with SQLITE_STATIC, where SQLite keeps the pointer and
    // makes no copy.
    std::vector<std::string> codes, descs;
    for (int i = 0; i < kLines; ++i) {
        codes.push_back("PART" + std::to_string(i));
        descs.push_back("Part number " + std::to_string(i));
    }
    for (auto _ : state) {
        // IMMEDIATE takes the write lock before the counter is read, so no other connection can
        // take the same number between the read and the update.
        bare.run("BEGIN IMMEDIATE");
        sqlite3_step(counterRead);
        const sqlite3_int64 number = sqlite3_column_int64(counterRead, 0) + 1;
        // Without the reset the next pass would step on to SQLITE_DONE instead of getting the row
        // again, and there would be no counter value to read.
        sqlite3_reset(counterRead);
        sqlite3_bind_int64(counterWrite, 1, number);
        step(counterWrite);
        // The new counter is committed by itself before the invoice rows are begun, so a pass of
        // this loop makes two commits.
        bare.run("COMMIT");
        const std::string no = std::to_string(number);
        // The key ties header, lines and receivable together. Number 1001 gives "1001-SMI01-1".
        // Both strings end with the pass while a binding lasts until it is replaced, hence
        // SQLITE_TRANSIENT, which makes SQLite copy them.
        const std::string key = no + "-SMI01-1";
        bare.run("BEGIN IMMEDIATE");
        sqlite3_bind_text(header, 1, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        step(header);
        for (int i = 0; i < kLines; ++i) {
            sqlite3_bind_text(line, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 3, i + 1);
            sqlite3_bind_text(line, 4, descs[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(line, 5, codes[i].c_str(), -1, SQLITE_STATIC);
            step(line);
            sqlite3_bind_text(item, 1, codes[i].c_str(), -1, SQLITE_STATIC);
            step(item);
        }
        sqlite3_bind_int64(receivable, 1, number);
        sqlite3_bind_text(receivable, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        step(receivable);
        step(ledger);
        bare.run("COMMIT");
    }
    // SQLite cannot fully close a connection that still has unfinalized statements, so they are
    // released before bare goes out of scope.
    for (sqlite3_stmt* s : {counterRead, counterWrite, header, line, item, receivable, ledger})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Opening and closing the invoice form on a customer: its first invoice with lines, totals and
// payment state.
void openForm(benchmark::State& state, const QString& customer)
{
    for (auto _ : state) {
        // The form is created and destroyed inside the loop, so building and tearing down its
        // widgets is timed along with loading the data. BuildForm measures that part separately.
        invoicing::TBillingForm form;
        // Company and customer have to be set before runShow, as they are what tells the form
        // whose invoices to open.
        form.iCoyCode = 1;
        form.sClientCode = customer;
        form.runShow();
        benchmark::DoNotOptimize(form.InvNoEdit->text());
        form.runClose();
    }
}

void OpenForm10000Invoices_Form(benchmark::State& state)
{
    openForm(state, QStringLiteral("SMI01"));
}

// The same form on a customer without invoices: what opening costs whatever the invoices.
void OpenFormNoInvoices_Form(benchmark::State& state)
{
    // prepareOpenData adds JON01 to CLIENTS but gives it no invoices, lines or receivables. It
    // lives in the same database as the 10000 invoices of SMI01, so the difference between the two
    // runs comes from the customer's own data.
    openForm(state, QStringLiteral("JON01"));
}

// Building the form's widgets alone.
void BuildForm(benchmark::State& state)
{
    // There is no runShow here, so no customer is chosen and just construction and destruction are
    // measured.
    for (auto _ : state) {
        invoicing::TBillingForm form;
        benchmark::DoNotOptimize(form.InvNoEdit);
    }
}

// The bare queries of what the form shows: the customer, its address, its first invoice, that
// invoice's lines and receivable, the company's settings.
void OpenForm10000Invoices_BareSqlite(benchmark::State& state)
{
    Bare bare(openFolder);
    sqlite3_stmt* company = bare.prepare("SELECT * FROM CBCNTRL WHERE COYCODE = 1");
    sqlite3_stmt* customer = bare.prepare("SELECT * FROM CLIENTS WHERE COYCODE = '1' AND CLICODE = 'SMI01'");
    sqlite3_stmt* address = bare.prepare("SELECT * FROM CLIWIP WHERE CLIENTCOY = 'SMI01-1'");
    // CLIENTCOY is fixed by the condition, so rowid decides the order and the row returned is the
    // customer's earliest inserted invoice, number 1001.
    sqlite3_stmt* first = bare.prepare("SELECT * FROM CBINVOICE WHERE CLIENTCOY = 'SMI01-1' ORDER BY CLIENTCOY, rowid LIMIT 1");
    // The literal 1001 here and in the receivable query is the first number prepareOpenData hands
    // out. If the numbering there starts elsewhere, these two queries find nothing and the
    // comparison loses its meaning.
    sqlite3_stmt* lines = bare.prepare("SELECT * FROM INVDETAIL WHERE INVCLICOY = '1001-SMI01-1' ORDER BY INVLINENUM");
    sqlite3_stmt* receivable = bare.prepare("SELECT * FROM DEBTORS WHERE CLIENTCOY = 'SMI01-1' AND INVOICENO = 1001");
    for (auto _ : state)
        for (sqlite3_stmt* s : {company, customer, address, first, lines, receivable})
            benchmark::DoNotOptimize(bench::readAll(s));
    for (sqlite3_stmt* s : {company, customer, address, first, lines, receivable})
        sqlite3_finalize(s);
}

// The same with a connection of its own opened and closed, as the form opens one.
void OpenForm10000Invoices_BareSqliteWithConnection(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening, preparing, reading, finalizing and closing all fall inside the loop, unlike in
        // the benchmark above, which reuses one connection and its prepared statements.
        Bare bare(openFolder);
        for (const char* sql : {"SELECT * FROM CBCNTRL WHERE COYCODE = 1",
                                "SELECT * FROM CLIENTS WHERE COYCODE = '1' AND CLICODE = 'SMI01'",
                                "SELECT * FROM CLIWIP WHERE CLIENTCOY = 'SMI01-1'",
                                "SELECT * FROM CBINVOICE WHERE CLIENTCOY = 'SMI01-1' ORDER BY CLIENTCOY, rowid LIMIT 1",
                                "SELECT * FROM INVDETAIL WHERE INVCLICOY = '1001-SMI01-1' ORDER BY INVLINENUM",
                                "SELECT * FROM DEBTORS WHERE CLIENTCOY = 'SMI01-1' AND INVOICENO = 1001"}) {
            sqlite3_stmt* s = bare.prepare(sql);
            benchmark::DoNotOptimize(bench::readAll(s));
            sqlite3_finalize(s);
        }
    }
}

// For scale: all the customer's invoices read at once, which the form never does.
void AllInvoicesOfTheCustomer_BareSqlite(benchmark::State& state)
{
    Bare bare(openFolder);
    sqlite3_stmt* all = bare.prepare("SELECT * FROM CBINVOICE WHERE CLIENTCOY = 'SMI01-1'");
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readAll(all));
    sqlite3_finalize(all);
}

// The benchmarks are registered under their function names, and main repeats those names as
// strings in its list of ratios. Rename both together.
BENCHMARK(Post50Lines_Unit)->Unit(benchmark::kMillisecond);
BENCHMARK(Post50Lines_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenForm10000Invoices_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenForm10000Invoices_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenForm10000Invoices_BareSqliteWithConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFormNoInvoices_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildForm)->Unit(benchmark::kMillisecond);
BENCHMARK(AllInvoicesOfTheCustomer_BareSqlite)->Unit(benchmark::kMillisecond);

// 10 000 invoices of three lines each, with their receivables, for one customer.
void prepareOpenData(const QString& folder)
{
    // This connection stays open until the function ends, while bare writes to the same folder.
    // Its own inserts are done before bare begins its transaction.
    auto connection = setUpCompany(folder);
    connection->exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME, LNAME, CANBILL) "
                     "VALUES ('JON01', '1', 'JON01-1', 'Mary Jones', 'Jones', 1)");
    Bare bare(folder);
    // The header's 69 and 9 are the sums of the three lines below, 3 x 23 and 3 x 3, and the
    // receivable repeats them with 60 as the amount without GST.
    sqlite3_stmt* header = bare.prepare(
        "INSERT INTO CBINVOICE (CLICODE, COYCODE, CLIENTCOY, INVDATE, INVOICENO, INVAMOUNT, INVGST, DESC, DUEDATE, "
        "HASDETAILS, STATUS, LINKCODE, INVCLICOY) VALUES ('SMI01', '1', 'SMI01-1', '2025-01-01', ?1, 69, 9, "
        "'Service', '2025-02-20', 1, 'U', '0-0', ?2)");
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEAMT, NETAMT, LINEGST, LINEUNITS, "
        "LINEDESC, UNITCHAR, STOCKNO) VALUES (1, 'SMI01', ?1, ?2, ?3, 23, 23, 3, 1, 'Part', 23, 'PART1')");
    sqlite3_stmt* receivable = bare.prepare(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, AMOUNT, GSTAMOUNT, MINUSGST) "
        "VALUES ('1', ?1, 'SMI01', 'SMI01-1', ?2, 69, 9, 60)");
    // One transaction holds the 50000 inserts, five for each invoice. Outside it SQLite would
    // commit every insert separately, which would make the preparation far slower.
    bare.run("BEGIN");
    for (int i = 0; i < kInvoices; ++i) {
        // Numbers run from 1001 to 11000, and the receivable below uses the same number as an
        // integer.
        const std::string no = std::to_string(1001 + i);
        const std::string key = no + "-SMI01-1";
        sqlite3_bind_text(header, 1, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        step(header);
        for (int l = 1; l <= 3; ++l) {
            sqlite3_bind_text(line, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, no.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 3, l);
            step(line);
        }
        sqlite3_bind_int(receivable, 1, 1001 + i);
        sqlite3_bind_text(receivable, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        step(receivable);
    }
    bare.run("COMMIT");
    for (sqlite3_stmt* s : {header, line, receivable})
        sqlite3_finalize(s);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            // The folders are set before the data is made, since the benchmarks read these globals
            // when they run. The connection setUpCompany returns is dropped at once, which closes
            // it before the posting benchmarks open their own.
            postFolder = temporary + "/post";
            openFolder = temporary + "/open";
            setUpCompany(postFolder);
            std::printf("Generating %d invoices ...\n", kInvoices);
            prepareOpenData(openFolder);
            // The form benchmarks pass the form a company and a customer but no folder or
            // connection, so the folder holding their data is handed back to the runner here.
            return openFolder;
        },
        "\nRatios to bare SQLite:\n",
        {{"Post50Lines_Unit", "Post50Lines_Unit", "Post50Lines_BareSqlite"},
         {"OpenForm10000Invoices_Form", "OpenForm10000Invoices_Form", "OpenForm10000Invoices_BareSqlite"},
         {"OpenForm10000Invoices_Form", "OpenForm10000Invoices_Form", "OpenForm10000Invoices_BareSqliteWithConnection"},
         {"OpenForm10000Invoices_Form", "OpenForm10000Invoices_Form", "OpenFormNoInvoices_Form"},
         {"OpenForm10000Invoices_Form", "OpenForm10000Invoices_Form", "AllInvoicesOfTheCustomer_BareSqlite"}});
}
