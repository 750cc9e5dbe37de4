// The money road at two sizes: the debtors and invoices views, the unpaid invoice picker, the
// company invoice list, the receipts form, the invoice form's "Add", the aged debtors list, the
// stock hub, the supplier list and the customer pick list, each opened, searched (a search that
// finds nothing too), moved to its last row and written to with its list open, through the forms
// themselves, on a data folder of 1 000 and one of 100 000 invoices (receipts, stock items,
// suppliers; a tenth as many customers), beside the bare SQL of the same list work on the same
// engine. Also the recurring run beside the same invoices written by
// hand, the stock value report's layout beside its read, and the openings: a start readying its
// folder, a form's connection (new, and handed on by the pool), the deposit dialog's invoice
// search beside its bare twins. Each figure is the median of
// several runs; each size runs in a process of its own so its peak memory is its own. Each save
// also gives the fresh pages of memory it took from the system.
//
//   zrc-bench-money-road [--server] [--runs N] [--large N] [--parts screens,recurring,report,statements,openings]
//                        [--keep DIR]               (both sizes, SQLite and with --server also
//                                                    a throw-away PostgreSQL server; the tables.
//                                                    --keep: the larger folders, and the server,
//                                                    are kept in DIR and measured again by the
//                                                    next run naming it, without generating
//                                                    them: each run measures a copy)
//   zrc-bench-money-road --measure screens|recurring|report|statements|openings --folder DIR --rows N [--runs N]
//                        [--dump FILE]              (statements: the run's pages, item by item, for
//                                                    a comparison of two builds)
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/BareServer.h"
#include "bench/BareSqlite.h"
#include "bench/DataGenerator.h"
#include "bench/PageDump.h"
#include "bench/Engines.h"
#include "bench/ShownHub.h"
#include "bench/SizeRuns.h"
#include "customers/ClientListForm.h"
#include "cashbook/CashBook.h"
#include "company/LinkKeys.h"
#include "debtors/AgedDebtorsListForm.h"
#include "debtors/CBClientPaytoDepositForm.h"
#include "debtors/CoyUnpaidInvoiceListForm.h"
#include "debtors/DebtorsMainForm.h"
#include "debtors/InvoicesMainForm.h"
#include "debtors/PaymentsForm.h"
#include "debtors/Statements.h"
#include "invoicing/BillingForm.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/InvoiceSrchForm.h"
#include "invoicing/RecurringInvoices.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionPool.h"
#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/StraightRead.h"
#include "platform/report/Document.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/SupplierViewForm.h"
#include "stock/MaterialsForm.h"
#include "stock/StockMainForm.h"
#include "stock/StockTakeReports.h"

namespace {

int runs = 5;
const QDate kToday(2026, 3, 31);
// The dialogs of the measuring run: the child forms a screen opens are worked through it.
ui::ScriptedDialogs* scripted = nullptr;

// ---- Timing

double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// The processor time of this thread in milliseconds: on a machine busy with other work it
// varies less than the clock on the wall (it leaves out waits for the disk and the server).
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
double lastCpuMedian = 0;  // of the last medianMs()

// The fresh pages of memory this thread was given so far (minor page faults): memory the C
// library hands back to the system and takes again costs the system's time, not the program's
// instructions.
double freshPages()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt);
}
double lastPagesMedian = 0;  // of the last medianMs()

// The median time in milliseconds of `work`, run `runs` times, each after `before` (untimed);
// the median of its processor time goes to lastCpuMedian, of its fresh pages to lastPagesMedian.
double medianMs(const std::function<void()>& work, const std::function<void()>& before = {}, int times = runs)
{
    std::vector<double> all;
    std::vector<double> cpu;
    std::vector<double> pages;
    for (int i = 0; i < times; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        const double pagesStart = freshPages();
        const double cpuStart = cpuMs();
        timer.start();
        work();
        all.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - cpuStart);
        pages.push_back(freshPages() - pagesStart);
    }
    lastCpuMedian = medianOf(cpu);
    lastPagesMedian = medianOf(pages);
    return medianOf(all);
}

// A search's keystroke timed as it runs from its sixth run in the session on: from then the
// server may keep one plan of the statement for any values (six runs first, untimed).
double pastFifthMs(const std::function<void()>& work, const std::function<void()>& before = {})
{
    for (int i = 0; i < 6; ++i) {
        if (before)
            before();
        work();
    }
    return medianMs(work, before);
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// ---- The bare engine of the folder: the same SQL, prepared once, every column of every row read.

class Bare {
public:
    explicit Bare(const QString& folder)
    {
        server_ = db::Connection::onServer(folder);
        if (server_) {
            db::detail::ServerSettings settings;
            db::detail::readServerSettings(folder, settings);
            pg_ = PQconnectdb(settings.connectionString().toUtf8().constData());
        } else {
            sqlite3_open_v2(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), &lite_,
                            SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(lite_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA busy_timeout=5000", nullptr,
                         nullptr, nullptr);
        }
    }
    ~Bare()
    {
        for (auto& [sql, s] : statements_)
            sqlite3_finalize(s);
        if (lite_)
            sqlite3_close_v2(lite_);
        if (pg_)
            PQfinish(pg_);
    }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // Runs `sql` (parameters ?1, ?2 ...) with text values and reads every column of every row;
    // returns the rows, the first column of the last row in `last` when asked.
    int rows(const std::string& sql, const std::vector<std::string>& values, std::string* last = nullptr)
    {
        int n = 0;
        if (server_) {
            auto& name = names_[sql];
            if (name.empty()) {
                name = "bare" + std::to_string(names_.size());
                const std::string text =
                    QString::fromStdString(sql).replace(QRegularExpression(QStringLiteral("\\?(\\d+)")), QStringLiteral("$\\1")).toStdString();
                PGresult* r = PQprepare(pg_, name.c_str(), text.c_str(), 0, nullptr);
                check(PQresultStatus(r) == PGRES_COMMAND_OK, sql, PQerrorMessage(pg_));
                PQclear(r);
            }
            std::vector<const char*> raw;
            for (const std::string& v : values)
                raw.push_back(v.c_str());
            PGresult* r = PQexecPrepared(pg_, name.c_str(), int(raw.size()), raw.data(), nullptr, nullptr, 0);
            check(PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK, sql, PQerrorMessage(pg_));
            n = PQntuples(r);
            for (int row = 0; row < n; ++row)
                bench::readRow(r, row, 0);
            if (last && n > 0)
                *last = PQgetvalue(r, n - 1, 0);
            PQclear(r);
            return n;
        }
        sqlite3_stmt* s = bound(sql, values);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++n;
            bench::readRow(s, 0);
            if (last)
                *last = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        check(rc == SQLITE_DONE, sql, sqlite3_errmsg(lite_));
        sqlite3_reset(s);
        return n;
    }
    void exec(const std::string& sql) { rows(sql, {}); }
    // As rows(), but on the server unnamed, so that every run is planned with its values (as the
    // layer runs a search through a trigram index); on SQLite the same as rows().
    int rowsPlannedWithValues(const std::string& sql, const std::vector<std::string>& values)
    {
        if (!server_)
            return rows(sql, values);
        PGresult* r = unnamed(sql, values);
        const int n = PQntuples(r);
        for (int row = 0; row < n; ++row)
            bench::readRow(r, row, 0);
        PQclear(r);
        return n;
    }
    // The first row of `sql` (parameters ?1, ?2 ...) as a search through a trigram index runs
    // (on the server unnamed, planned with its values), each column as text; empty when none.
    std::vector<std::string> firstRow(const std::string& sql, const std::vector<std::string>& values)
    {
        std::vector<std::string> row;
        if (server_) {
            PGresult* r = unnamed(sql, values);
            if (PQntuples(r) > 0)
                for (int c = 0; c < PQnfields(r); ++c)
                    row.emplace_back(PQgetvalue(r, 0, c));
            PQclear(r);
            return row;
        }
        sqlite3_stmt* s = bound(sql, values);
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
        sqlite3_reset(s);
        return row;
    }
    // The bare twin of a contains-search: through the trigram index (`indexed`) planned with its
    // values, as the layer runs it; else a statement kept prepared, which walks the company (on
    // the server from its sixth run on, under the one plan kept for any values).
    int search(bool indexed, const std::string& sql, const std::vector<std::string>& values)
    {
        return indexed ? rowsPlannedWithValues(sql, values) : rows(sql, values);
    }
    // The server's plan of `sql` prepared and run with `values` under a generic plan (the plan a
    // statement kept by its session may settle on), one line per step; empty on SQLite.
    std::string genericPlan(const std::string& sql, const std::vector<std::string>& values)
    {
        if (!server_)
            return {};
        rows(sql, values);  // prepared under its name
        std::string arguments;
        for (const std::string& v : values) {
            char* literal = PQescapeLiteral(pg_, v.c_str(), v.size());
            arguments += (arguments.empty() ? "" : ", ") + std::string(literal);
            PQfreemem(literal);
        }
        PQclear(PQexec(pg_, "SET plan_cache_mode = force_generic_plan"));
        PGresult* r = PQexec(pg_, ("EXPLAIN (COSTS OFF) EXECUTE " + names_[sql] + "(" + arguments + ")").c_str());
        std::string plan;
        for (int row = 0; row < PQntuples(r); ++row)
            plan += std::string(PQgetvalue(r, row, 0)) + "\n";
        PQclear(r);
        PQclear(PQexec(pg_, "RESET plan_cache_mode"));
        return plan;
    }
    // A statement the server runs outside any transaction (VACUUM), by the simple protocol.
    void execPlain(const std::string& sql)
    {
        if (!server_)
            return exec(sql);
        PGresult* r = PQexec(pg_, sql.c_str());
        check(PQresultStatus(r) == PGRES_COMMAND_OK, sql, PQerrorMessage(pg_));
        PQclear(r);
    }

private:
    // On SQLite: `sql` prepared once, `values` bound to it.
    sqlite3_stmt* bound(const std::string& sql, const std::vector<std::string>& values)
    {
        sqlite3_stmt*& s = statements_[sql];
        if (!s)
            check(sqlite3_prepare_v3(lite_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) == SQLITE_OK, sql,
                  sqlite3_errmsg(lite_));
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, int(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
        return s;
    }
    // On the server: `sql` run unnamed, planned with `values`; its rows (the caller clears them).
    PGresult* unnamed(const std::string& sql, const std::vector<std::string>& values)
    {
        const std::string text =
            QString::fromStdString(sql).replace(QRegularExpression(QStringLiteral("\\?(\\d+)")), QStringLiteral("$\\1")).toStdString();
        std::vector<const char*> raw;
        for (const std::string& v : values)
            raw.push_back(v.c_str());
        PGresult* r = PQexecParams(pg_, text.c_str(), int(raw.size()), nullptr, raw.data(), nullptr, nullptr, 0);
        check(PQresultStatus(r) == PGRES_TUPLES_OK, sql, PQerrorMessage(pg_));
        return r;
    }
    static void check(bool ok, const std::string& sql, const char* why)
    {
        if (!ok) {
            std::fprintf(stderr, "%s\n%s\n", sql.c_str(), why);
            std::abort();
        }
    }
    bool server_ = false;
    sqlite3* lite_ = nullptr;
    PGconn* pg_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::map<std::string, std::string> names_;
};

// ---- The data

QString invoiceNumber(int i) { return QString::number(100000 + i); }
// The invoice whose number is typed key by key into the receipts' search, at either size.
const QString kTypedInvoice = invoiceNumber(87);
// The customer paying the receipts of the save test, and the invoice they pay.
const QString kPayer = QStringLiteral("C000001");
const QString kPaidInvoice = QStringLiteral("900001");
// The customer the invoice form adds invoices for.
const QString kBilled = QStringLiteral("C000002");
const QString kFarStockDesc = QStringLiteral("Zinc anode, shaft");

void generate(const QString& folder, int rows)
{
    std::fprintf(stderr, "Generating %d invoices in %s ...\n", rows, qPrintable(folder));
    db::Connection::createDataFolder(folder);
    auto c = db::Connection::openFolder(folder);
    datagen::Options options;
    options.customers = std::max(100, rows / 10);
    options.jobs = std::max(100, rows / 100);
    options.timesheetLines = options.materialLines = options.plantLines = 100;
    options.invoices = rows;
    options.invoiceLines = 1;
    options.cashLines = rows;
    options.stockItems = rows;
    datagen::generate(*c, options);
    db::Transaction t(*c);
    c->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', BUSCODE = 'HM', GSTENABLED = 1, GSTPERCENT = 15, "
            "GSTEXCL = 0, GSTTYPE = 'P', LASTINV = 500000 WHERE COYCODE = 1");
    // Nine in ten invoices paid, none written off or credited.
    c->exec("UPDATE DEBTORS SET TOTCREDIT = 0, TOTDEBIT = 0, WROFF = 0, REFUND = 0, "
            "AMTPAID = CASE WHEN ROW_ID % 10 = 0 THEN 0 ELSE AMOUNT END");
    c->exec("UPDATE CLIENTS SET CANBILL = 1");
    for (int i = 1; i <= rows; ++i)
        c->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'))},
                             {"SUPPCOY", QStringLiteral("S%1-1").arg(i, 6, 10, QLatin1Char('0'))},
                             {"BUSNAME", QStringLiteral("Supplier %1").arg(i)}});
    c->exec("UPDATE MATERIALS SET MATDESC = ? WHERE MATCODE = ?",
            {kFarStockDesc, QStringLiteral("M%1").arg(rows * 9 / 10, 6, 10, QLatin1Char('0'))});
    c->insert("CBACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "4000"}, {"LINKCODE", "1-0"}, {"BRANCH", "2"},
                           {"FULLCODE", "1-0-4000"}, {"DESCR", "Sales"}, {"GSTAPPLIES", 1}});
    const QString key = kPaidInvoice + "-" + kPayer + "-1";
    c->insert("CBINVOICE", {{"COYCODE", "1"}, {"INVOICENO", kPaidInvoice}, {"CLICODE", kPayer}, {"CLIENTCOY", kPayer + "-1"},
                            {"INVCLICOY", key}, {"DESC", "Mooring for the year"}, {"INVDATE", QDate(2026, 1, 5)},
                            {"DUEDATE", QDate(2026, 2, 20)}, {"INVAMOUNT", 1e6}, {"INVGST", 130434.78}});
    c->insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", kPaidInvoice.toInt()}, {"CLICODE", kPayer},
                          {"CLIENTCOY", kPayer + "-1"}, {"INVCLILNK", key}, {"AMOUNT", 1e6},
                          {"ENTRYDATE", QDate(2026, 1, 5)}, {"DUEDATE", QDate(2026, 2, 20)}});
    // Recurring definitions copying a one-line invoice of its own.
    c->insert("INVDETAIL", {{"COYCODE", 1}, {"CLICODE", kBilled}, {"INVCLICOY", "900-" + kBilled + "-1"}, {"INVNUM", "900"},
                            {"INVLINENUM", 1}, {"LINEAMT", 23.0}, {"NETAMT", 23.0}, {"LINEGST", 3.0}, {"LINEUNITS", 1.0},
                            {"LINEDESC", "Mooring"}, {"UNITCHAR", 23.0}});
    t.commit();
    // A server tidies up after bulk writes in a round of its own, a minute or so later: it clears
    // the rows the updates above left behind and marks the pages whose rows every transaction
    // sees, which lets an index alone answer a sum. Left to itself, that round fell into the
    // measurements or not, by chance, and moved the figures by up to half between runs; the
    // folder is measured as the server keeps it in use, after the round.
    if (db::Connection::onServer(folder))
        Bare(folder).execPlain("VACUUM ANALYZE");
}

// ---- The screens

// The stock hub's orders after its code title (descending): each title clicked in turn, as the
// hub's own column numbers name them; a click turns the order about.
constexpr std::pair<const char*, int> kStockTitleOrders[] = {
    {"code.asc", 0}, {"desc.desc", 1}, {"desc.asc", 1}, {"price.desc", 2}, {"price.asc", 2}};
// Text most items hold: one letter, two and a word.
constexpr std::pair<const char*, const char*> kStockCommonTexts[] = {{"common1", "v"}, {"common2", "va"}, {"common5", "valve"}};

struct Figure {
    QString key;
    double value = 0;
};
std::vector<Figure> figures;
// A figure: a median of medianMs() (with its processor time beside it), or another value.
void put(const QString& key, double value)
{
    figures.push_back({key, value});
    figures.push_back({key + QStringLiteral(".cpu"), lastCpuMedian});
    lastCpuMedian = 0;
}
// The same for a save, with the fresh pages of memory it took beside it.
void putSave(const QString& key, double value)
{
    const double pages = lastPagesMedian;
    put(key, value);
    figures.push_back({key + QStringLiteral(".pages"), pages});
}

// The first column of the list's last row as the bare SQL reads it in `sql`'s order reversed.
struct ListWork {
    std::string firstScreen;  // the first screen of the list, LIMIT 100
    std::string lastScreen;   // the last screen, LIMIT 100
};

template <class Form>
struct Shown {
    Form form;
    explicit Shown(const std::function<void(Form&)>& set)
    {
        set(form);
        form.runShow();
    }
    ~Shown() { form.runClose(); }
};

// Opening a form (constructed and shown, closing not timed), and the same first screen bare.
template <class Form>
double openTime(const std::function<void(Form&)>& set)
{
    std::unique_ptr<Shown<Form>> keep;
    return medianMs([&] { keep = std::make_unique<Shown<Form>>(set); }, [&] { keep.reset(); });
}

// Ctrl+End in `grid`, from its first row (Ctrl+Home, untimed); warns when it did not reach the
// row `lastKey` of `field`.
double lastTime(ui::DataGrid* grid, const QString& field, const QString& lastKey)
{
    const double t = medianMs([&] { press(grid, Qt::Key_End, Qt::ControlModifier); },
                              [&] { press(grid, Qt::Key_Home, Qt::ControlModifier); });
    const QString reached = grid->currentValue(field).toString().trimmed();
    if (!lastKey.isEmpty() && reached != lastKey)
        std::fprintf(stderr, "Ctrl+End reached %s = %s, not %s\n", qPrintable(field), qPrintable(reached), qPrintable(lastKey));
    return t;
}

// The bare twin of a move to a list's last rows: the forms are timed going there from the list's
// top (Ctrl+Home, untimed, before each run), so the twin reads the first rows, untimed, before
// each read of the last ones; read in a row, the last rows would come from the cache every time.
double lastBareMs(Bare& bare, const std::string& first, const std::string& lastRows, const std::vector<std::string>& values,
                  std::string* last = nullptr)
{
    return medianMs([&] { bare.rows(lastRows, values, last); }, [&] { bare.rows(first, values); });
}

// A search box's condition in bare SQL (?2 the LIKE pattern, ?3 the phrases): as the search
// helper writes it on this engine (the server's planner takes the LIKE condition alone to the
// trigram index), or the LIKE condition alone, which walks the company.
std::string containsSql(bool server, const char* table, const char* field, bool indexed)
{
    std::string sql = std::string("AND UPPER(") + field + ") LIKE UPPER(?2) ESCAPE '\\' ";
    if (indexed && !server)
        sql += std::string("AND ROW_ID IN (SELECT rowid FROM TRI_") + table + "_" + field + " WHERE TRI_" + table + "_" + field
               + " MATCH ?3) ";
    return sql;
}
const char* const kNothing = "qxzqy";  // typed where nothing holds it
// Two letters nothing holds: too short for a trigram index, and not among a list's first rows.
const char* const kShortNothing = "qx";

void measureScreens(const QString& folder, int rows)
{
    Bare bare(folder);
    const bool server = db::Connection::onServer(folder);
    const std::vector<std::string> nothing{"1", std::string("%") + kNothing + "%", std::string("\"") + kNothing + "\""};
    const std::vector<std::string> coy{"1"};
    std::string last;

    // What every form's opening holds beside its list: the form's own connection to the folder
    // (on SQLite its reading of the folder's tables and indexes; on the server a session).
    put("connection.open", medianMs([] { db::Connection connection(QStringLiteral("ZRC")); }));

    // The debtors view: the company's receivables still owed, by due date and number.
    {
        const std::string select =
            "SELECT D.*, C.FULLNAME FROM DEBTORS D LEFT JOIN CLIENTS C ON C.CLIENTCOY = D.CLIENTCOY "
            "WHERE D.COYCODE = ?1 AND D.AMOUNT <> D.WROFF "
            "AND (D.AMOUNT + D.TOTDEBIT - D.AMTPAID - D.REFUND - D.TOTCREDIT - D.WROFF) >= 0.005 ";
        const std::string first = select + "ORDER BY D.DUEDATE, D.INVOICENO, D.ROW_ID LIMIT 100";
        put("debtors.open.bare", medianMs([&] { bare.rows(first, coy); }));
        put("debtors.last.bare",
            lastBareMs(bare, first,
                       "SELECT INVOICENO FROM (" + select + "ORDER BY D.DUEDATE DESC, D.INVOICENO DESC, D.ROW_ID DESC LIMIT 100) X",
                       coy, &last));
        bare.rows("SELECT D.INVOICENO FROM DEBTORS D WHERE D.COYCODE = ?1 AND D.AMOUNT <> D.WROFF AND "
                  "(D.AMOUNT + D.TOTDEBIT - D.AMTPAID - D.REFUND - D.TOTCREDIT - D.WROFF) >= 0.005 "
                  "ORDER BY D.DUEDATE DESC, D.INVOICENO DESC, D.ROW_ID DESC LIMIT 1", coy, &last);
        const auto set = [](debtors::TDebtorsMainForm& f) { f.iCoyCode = 1; };
        put("debtors.open", openTime<debtors::TDebtorsMainForm>(set));
        Shown<debtors::TDebtorsMainForm> view(set);
        put("debtors.last", lastTime(view.form.DBGrid1, "INVOICENO", QString::fromStdString(last)));
        put("debtors.again", medianMs([&] { view.form.FormActivate(); }));
    }

    // The unpaid invoice picker: by customer code, descending; a search by invoice number.
    {
        const std::string select =
            "SELECT D.*, C.FULLNAME, I.DESC AS INVDESC FROM DEBTORS D LEFT JOIN CLIENTS C ON C.CLIENTCOY = D.CLIENTCOY "
            "LEFT JOIN CBINVOICE I ON I.INVCLICOY = D.INVCLILNK WHERE D.COYCODE = ?1 "
            "AND ABS(D.AMOUNT + D.TOTDEBIT - D.AMTPAID - D.REFUND - D.TOTCREDIT - D.WROFF) >= 0.005 ";
        const std::string first = select + "ORDER BY D.CLICODE DESC, D.ROW_ID ASC LIMIT 100";
        put("unpaid.open.bare", medianMs([&] { bare.rows(first, coy); }));
        put("unpaid.last.bare", lastBareMs(bare, first, select + "ORDER BY D.CLICODE ASC, D.ROW_ID DESC LIMIT 100", coy));
        // An unpaid one: every tenth row is.
        const std::string number = invoiceNumber(rows / 2 / 10 * 10 + 9).toStdString();
        put("unpaid.search.bare",
            medianMs([&] { bare.rows(select + "AND D.INVOICENO = ?2 ORDER BY D.DUEDATE, D.ROW_ID LIMIT 100", {"1", number}); }));
        bare.rows("SELECT D.CLICODE FROM DEBTORS D WHERE D.COYCODE = ?1 AND "
                  "ABS(D.AMOUNT + D.TOTDEBIT - D.AMTPAID - D.REFUND - D.TOTCREDIT - D.WROFF) >= 0.005 "
                  "ORDER BY D.CLICODE ASC, D.ROW_ID DESC LIMIT 1", coy, &last);
        const auto set = [](debtors::TCoyUnpaidInvoiceListForm& f) { f.iCoyCode = 1; };
        put("unpaid.open", openTime<debtors::TCoyUnpaidInvoiceListForm>(set));
        Shown<debtors::TCoyUnpaidInvoiceListForm> picker(set);
        put("unpaid.last", lastTime(picker.form.DBGrid1, "CLICODE", QString::fromStdString(last)));
        put("unpaid.search", medianMs([&] {
                picker.form.InvSrchEdit->setText(QString::fromStdString(number));
                picker.form.InvSrchEditChange();
            }, [&] { picker.form.InvSrchEdit->clear(); }));
        if (picker.form.DBGrid1->currentValue("INVOICENO").toLongLong() != std::stoll(number))
            std::fprintf(stderr, "the picker's search did not find invoice %s\n", number.c_str());
    }

    // The invoices view: every invoice with its receivable, newest due first; the number title.
    {
        const std::string select =
            "SELECT I.*, D.AMTPAID, D.WROFF, D.AMOUNT, C.FULLNAME FROM CBINVOICE I JOIN DEBTORS D ON D.INVCLILNK = I.INVCLICOY "
            "LEFT JOIN CLIENTS C ON C.CLIENTCOY = I.CLIENTCOY WHERE I.COYCODE = ?1 AND D.COYCODE = ?1 ";
        const std::string first = select + "ORDER BY I.DUEDATE DESC, I.ROW_ID ASC LIMIT 100";
        put("invoices.open.bare", medianMs([&] { bare.rows(first, coy); }));
        put("invoices.last.bare", lastBareMs(bare, first, select + "ORDER BY I.DUEDATE ASC, I.ROW_ID DESC LIMIT 100", coy));
        put("invoices.title.bare", medianMs([&] { bare.rows(select + "ORDER BY I.INVOICENO ASC, I.ROW_ID ASC LIMIT 100", coy); }));
        bare.rows("SELECT I.INVOICENO FROM CBINVOICE I JOIN DEBTORS D ON D.INVCLILNK = I.INVCLICOY WHERE I.COYCODE = ?1 "
                  "AND D.COYCODE = ?1 ORDER BY I.DUEDATE ASC, I.ROW_ID DESC LIMIT 1", coy, &last);
        const auto set = [](debtors::TInvoicesMainForm& f) { f.iCoyCode = 1; };
        put("invoices.open", openTime<debtors::TInvoicesMainForm>(set));
        Shown<debtors::TInvoicesMainForm> view(set);
        put("invoices.last", lastTime(view.form.DBGrid1, "INVOICENO", QString::fromStdString(last)));
        put("invoices.title", medianMs([&] { view.form.DBGrid1TitleClick(0); }));
    }

    // The company invoice list: by number; "Number" finds one far down, ">|" the last.
    {
        const std::string select = "SELECT * FROM CBINVOICE WHERE COYCODE = ?1 ";
        const std::string first = select + "ORDER BY INVOICENO ASC, ROW_ID ASC LIMIT 100";
        put("list.open.bare", medianMs([&] { bare.rows(first, coy); }));
        put("list.last.bare", lastBareMs(bare, first, select + "ORDER BY INVOICENO DESC, ROW_ID DESC LIMIT 100", coy));
        const QString far = invoiceNumber(rows * 9 / 10);
        put("list.number.bare", medianMs([&] {
                bare.rows(select + "AND INVOICENO = ?2 ORDER BY INVOICENO, ROW_ID LIMIT 1", {"1", far.toStdString()});
            }));
        bare.rows("SELECT INVOICENO FROM CBINVOICE WHERE COYCODE = ?1 ORDER BY INVOICENO DESC, ROW_ID DESC LIMIT 1", coy, &last);
        const auto set = [](invoicing::TInvoiceSrchForm& f) { f.iCoyCode = 1; };
        put("list.open", openTime<invoicing::TInvoiceSrchForm>(set));
        Shown<invoicing::TInvoiceSrchForm> list(set);
        list.form.NumberEdit->setText(far);
        put("list.number", medianMs([&] { list.form.NumberBtnClick(); }, [&] { list.form.DBGrid1->selectFirst(); }));
        if (list.form.DBGrid1->currentValue("INVOICENO").toString().trimmed() != far)
            std::fprintf(stderr, "\"Number\" did not find invoice %s\n", qPrintable(far));
        put("list.last", medianMs([&] { list.form.DBGrid1->selectLast(); }, [&] { list.form.DBGrid1->selectFirst(); }));
        if (list.form.DBGrid1->currentValue("INVOICENO").toString().trimmed() != QString::fromStdString(last))
            std::fprintf(stderr, "\">|\" did not reach invoice %s\n", last.c_str());
    }

    // The receipts form: the company's receipts by date and reference; one receipt saved with the
    // list open; the search for an invoice; Ctrl+End.
    {
        const std::string select =
            "SELECT T.*, COALESCE(C.FULLNAME, S.BUSNAME) AS PAYERNAME, I.INVAMOUNT FROM TRANJOU T "
            "LEFT JOIN CLIENTS C ON T.PAYEE = 'C' AND C.CLIENTCOY = T.CLIENTCOY "
            "LEFT JOIN CBSUPP S ON T.PAYEE <> 'C' AND S.COYNO = 1 AND S.SUPPCODE = T.CLICODE "
            "LEFT JOIN CBINVOICE I ON T.PAYEE = 'C' AND I.INVCLICOY = T.INVOICENO || '-' || T.CLIENTCOY WHERE T.COYCODE = ?1 ";
        const std::string first = select + "ORDER BY T.PAY_DATE, T.REF, T.ROW_ID LIMIT 100";
        put("receipts.open.bare", medianMs([&] { bare.rows(first, coy); }));
        put("receipts.last.bare",
            lastBareMs(bare, first, select + "ORDER BY T.PAY_DATE DESC, T.REF DESC, T.ROW_ID DESC LIMIT 100", coy));
        // The total of every receipt that the form shows on opening: a sum over the company.
        put("receipts.total.bare",
            medianMs([&] { bare.rows("SELECT COUNT(*), COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE COYCODE = ?1", coy); }));
        bare.rows("SELECT REF FROM TRANJOU WHERE COYCODE = ?1 ORDER BY PAY_DATE DESC, REF DESC, ROW_ID DESC LIMIT 1", coy, &last);
        const auto set = [](debtors::TPaymentsForm& f) { f.iCoyCode = 1; };
        put("receipts.open", openTime<debtors::TPaymentsForm>(set));
        Shown<debtors::TPaymentsForm> form(set);
        debtors::TPaymentsForm& f = form.form;
        put("receipts.last", lastTime(f.DBGrid1, "REF", QString::fromStdString(last)));
        // Each run searches another invoice, whose first receipt lies elsewhere in the list.
        const int invoices = std::max(100, rows / 100);
        int searches = 0;
        put("receipts.search", medianMs([&] {
                f.SearchEdit->setText(invoiceNumber((invoices / 2 + 37 * searches++) % invoices));
                f.SearchEditChange();
            }, [&] { f.SearchEdit->clear(); }));
        f.SearchEdit->setText(QString::fromLatin1(kNothing));
        put("receipts.nomatch", pastFifthMs([&] { f.SearchEditChange(); }));
        if (f.SearchResultLabel->text().isEmpty())
            std::fprintf(stderr, "the invoice search found %s\n", kNothing);
        f.SearchEdit->setText(QString::fromLatin1(kShortNothing));
        put("receipts.shortnomatch", pastFifthMs([&] { f.SearchEditChange(); }));
        if (f.SearchResultLabel->text().isEmpty())
            std::fprintf(stderr, "the invoice search found %s\n", kShortNothing);
        put("receipts.shortnomatch.bare", pastFifthMs([&] {
                bare.firstRow("SELECT INVOICENO, ROW_ID FROM TRANJOU WHERE COYCODE = ?1 "
                                  + containsSql(server, "TRANJOU", "INVOICENO", false) + "ORDER BY PAY_DATE, REF, ROW_ID LIMIT 1",
                              {"1", std::string("%") + kShortNothing + "%"});
            }));
        f.SearchEdit->clear();
        for (const bool indexed : {true, false})
            put(indexed ? "receipts.nomatch.bare" : "receipts.nomatch.walk", pastFifthMs([&] {
                    bare.search(indexed, "SELECT INVOICENO, ROW_ID FROM TRANJOU WHERE COYCODE = ?1 "
                                  + containsSql(server, "TRANJOU", "INVOICENO", indexed)
                                  + "ORDER BY PAY_DATE, REF, ROW_ID LIMIT 1",
                              indexed && !server ? nothing : std::vector<std::string>(nothing.begin(), nothing.end() - 1));
                }));
        // The search's bare twin: the same invoices, the first receipt of each through the trigram
        // index in the list's order, then the list's screenful from it on and the one before it, by
        // a seek on its keys.
        const std::string from = select + "AND T.PAY_DATE >= ?2 AND (T.PAY_DATE > ?2 OR T.REF > ?3 OR (T.REF = ?3 AND T.ROW_ID >= ?4)) "
                                          "ORDER BY T.PAY_DATE, T.REF, T.ROW_ID LIMIT 100";
        const std::string before = select + "AND T.PAY_DATE <= ?2 AND (T.PAY_DATE < ?2 OR T.REF < ?3 OR (T.REF = ?3 AND T.ROW_ID < ?4)) "
                                            "ORDER BY T.PAY_DATE DESC, T.REF DESC, T.ROW_ID DESC LIMIT 100";
        const auto windowAround = [&](const std::vector<std::string>& found) {
            const std::vector<std::string> at{"1", found.at(0), found.at(1), found.at(2)};
            bare.rows(from, at);
            bare.rows(before, at);
        };
        searches = 0;
        put("receipts.search.bare", medianMs([&] {
                const std::string number = invoiceNumber((invoices / 2 + 37 * searches++) % invoices).toStdString();
                std::vector<std::string> values{"1", "%" + number + "%"};
                if (!server)
                    values.push_back("\"" + number + "\"");
                const std::vector<std::string> found =
                    bare.firstRow("SELECT PAY_DATE, REF, ROW_ID FROM TRANJOU WHERE COYCODE = ?1 "
                                  + containsSql(server, "TRANJOU", "INVOICENO", true) + "ORDER BY PAY_DATE, REF, ROW_ID LIMIT 1",
                                  values);
                if (found.empty())
                    std::fprintf(stderr, "the bare invoice search found no receipt of %s\n", number.c_str());
                else
                    windowAround(found);
            }));
        // Each keystroke of an invoice number typed into the search as a user types it, timed
        // from its sixth run: the box holds the number up to the key before, searched (untimed).
        // Its twin: the first receipt of the typed text bare (through the trigram index from
        // three characters on) and the list's screenfuls around it.
        const QString typed = kTypedInvoice;
        for (int n = 1; n <= int(typed.size()); ++n) {
            const QString key = QStringLiteral("receipts.key%1").arg(n);
            const auto type = [&](int length) {
                f.SearchEdit->setText(typed.left(length));
                f.SearchEditChange();
            };
            put(key, pastFifthMs([&] { type(n); }, [&] {
                    if (n == 1)
                        f.DBGrid1->selectFirst();
                    type(n - 1);
                }));
            const std::string text = typed.left(n).toStdString();
            std::vector<std::string> values{"1", "%" + text + "%"};
            if (!server && n >= 3)
                values.push_back("\"" + text + "\"");
            const std::string sql = "SELECT PAY_DATE, REF, ROW_ID FROM TRANJOU WHERE COYCODE = ?1 "
                                    + containsSql(server, "TRANJOU", "INVOICENO", n >= 3) + "ORDER BY PAY_DATE, REF, ROW_ID LIMIT 1";
            put(key + QStringLiteral(".bare"), pastFifthMs([&] {
                    const std::vector<std::string> found = bare.firstRow(sql, values);
                    if (!found.empty())
                        windowAround(found);
                }));
        }
        f.SearchEdit->clear();
        const auto saveReceipt = [&] {
                f.AddBtnClick();
                f.PayerEdit->setText(kPayer);
                f.PayerEditExit();
                f.InvoiceEdit->setText(kPaidInvoice);
                f.InvoiceEditExit();
                f.AccountEdit->setText("4000");
                f.AccountEditExit();
                f.AmountEdit->setText("1.00");
                f.SaveBtnClick();
            };
        putSave("receipts.save", medianMs(saveReceipt));
        // Again, once the form's connection has run each statement of the save six times: from then
        // on the server may keep one plan of each for any values, as it does for a desk that saves
        // receipts all day (the first six saves pay for the server's planning of each statement).
        for (int i = runs; i < 6; ++i)
            saveReceipt();
        putSave("receipts.save7", medianMs(saveReceipt));
        if (!f.browsing())
            std::fprintf(stderr, "the receipt was not saved\n");
        // The save's bare twin: what the posting reads and writes for one customer receipt, in one
        // transaction (the payer, invoice and account looked up, the GST lock, what is owed, the
        // company's settings, the payer's receipt counter read and advanced past numbers on file,
        // the receipt, the customer's and invoice's paid totals, the journal line), then the list's
        // screenfuls around the new receipt.
        const std::string payerLink = company::linkKey(kPayer, 1).toStdString();
        const std::string paidLink = invoicing::invoiceLinkKey(kPaidInvoice, kPayer, 1).toStdString();
        const std::string date = kToday.toString(Qt::ISODate).toStdString();
        int bareReceipts = 0;
        const auto bareReceipt = [&] {
                const std::string n = std::to_string(800000 + ++bareReceipts);
                const std::string ref = kPayer.toStdString() + "-4000-" + kPaidInvoice.toStdString() + "-B" + n;
                bare.exec("BEGIN");
                bare.rows("SELECT CLICODE FROM CLIENTS WHERE CLIENTCOY = ?1", {payerLink});
                bare.rows("SELECT \"desc\", ZERORATED, CLIJOBNO, CLIJOBCOY FROM CBINVOICE WHERE INVCLICOY = ?1 AND COYCODE = ?2",
                          {paidLink, "1"});
                bare.rows("SELECT ACCTCODE, DESCR, TYPECODE, LINKCODE, BRANCH, GSTAPPLIES, DOMESTIC, ALLOCPER, DOMLINK, DOMACCT, "
                          "DOMDEPT, DOMFULLCOD FROM CBACCDET WHERE COYCODE = ?1 AND ACCTCODE = ?2", {"1", "4000"});
                bare.rows("SELECT GSTBEGDATE, GSTENDDATE FROM CBGST WHERE COYNO = ?1 AND GSTBEGDATE <= ?2 AND GSTENDDATE >= ?2 "
                          "ORDER BY GSTBEGDATE", {"1", date});
                bare.rows("SELECT AMOUNT, TOTDEBIT, AMTPAID, REFUND, TOTCREDIT, WROFF, GSTAMOUNT FROM DEBTORS WHERE INVCLILNK = ?1",
                          {paidLink});
                bare.rows("SELECT BUSNAME, GSTNUMBER, GSTENABLED, GSTPERCENT, GSTTYPE, GSTPERIOD, GSTEXCL FROM CBCNTRL "
                          "WHERE COYCODE = ?1", {"1"});
                bare.rows("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = ?1", {payerLink});
                bare.rows("SELECT REF FROM TRANJOU WHERE COYCODE = ?1 AND REF = ?2", {"1", ref});
                bare.rows("SELECT SRCHCODE FROM CBACTTR WHERE COYCODE = ?1 AND SRCHCODE = ?2", {"1", ref});
                bare.rows("UPDATE CLIENTS SET PAYREF = ?1 WHERE CLIENTCOY = ?2", {n, payerLink});
                bare.rows("INSERT INTO TRANJOU (COYCODE, CLICODE, CLIENTCOY, PAYEE, REF, INVOICENO, ACCTCODE, NARRATIVE, PAY_DATE, "
                          "AMOUNT, GSTAMT, ZERORATED, TRANNO, BANKLINK, BNKTRNLNK, DEPOSITED, GSTCALC) "
                          "VALUES (?1, ?2, ?3, 'C', ?4, ?5, '4000', '', ?6, 1.00, 0.13, 0, ?7, 0, 0, 0, 0)",
                          {"1", kPayer.toStdString(), payerLink, ref, kPaidInvoice.toStdString(), date, n});
                bare.rows("UPDATE CLILEDG SET YTDPAID = COALESCE(YTDPAID, 0) + 1.00 WHERE CLIENTCOY = ?1", {payerLink});
                bare.rows("UPDATE DEBTORS SET AMTPAID = COALESCE(AMTPAID, 0) + 1.00 WHERE INVCLILNK = ?1", {paidLink});
                bare.rows("INSERT INTO CBACTTR (COYCODE, ACCTCODE, SRCHCODE, REF, TRANNUM, TRANDATE, \"desc\", AMOUNT, BUSAMT, "
                          "GSTAMT, HASGST, CLIENTCODE) VALUES (?1, '4000', ?2, ?3, ?4, ?5, ?6, 1.00, 0.87, 0.13, 1, ?7)",
                          {"1", ref, n, n, date, "Invoice No. " + kPaidInvoice.toStdString(), kPayer.toStdString()});
                bare.exec("COMMIT");
                windowAround(bare.firstRow("SELECT PAY_DATE, REF, ROW_ID FROM TRANJOU WHERE COYCODE = ?1 AND REF = ?2",
                                           {"1", ref}));
            };
        putSave("receipts.save.bare", medianMs(bareReceipt));
        for (int i = runs; i < 6; ++i)
            bareReceipt();
        putSave("receipts.save7.bare", medianMs(bareReceipt));
    }

    // The invoice form: "Add" and save of a new invoice for one customer.
    {
        const auto set = [](invoicing::TBillingForm& f) {
            f.iCoyCode = 1;
            f.sClientCode = kBilled;
        };
        Shown<invoicing::TBillingForm> form(set);
        invoicing::TBillingForm& f = form.form;
        const auto addInvoice = [&] {
                f.AddBtnClick();
                f.ChargesDescrEdit->setText("Annual service");
                f.SaveBtnClick();
            };
        putSave("invoice.add", medianMs(addInvoice));
        for (int i = runs; i < 6; ++i)
            addInvoice();
        putSave("invoice.add7", medianMs(addInvoice));  // from the seventh, as the receipt's
        if (!f.bBrowsing)
            std::fprintf(stderr, "the invoice was not saved\n");
        // The bare twin: "Add" takes the company's next number in a transaction of its own (the
        // counter read, the numbers on file passed over, the counter advanced); the save writes the
        // header and the receivable in one (the GST lock, the number checked, the header, the
        // receivable looked for and written, the customer's ledger moved on by it); then the
        // invoice is read again for the screen.
        const std::string billed = company::linkKey(kBilled, 1).toStdString();
        const std::string date = kToday.toString(Qt::ISODate).toStdString();
        int bareInvoices = 0;
        const auto bareInvoice = [&] {
                const std::string number = std::to_string(700000 + ++bareInvoices);
                const std::string link = invoicing::invoiceLinkKey(QString::fromStdString(number), kBilled, 1).toStdString();
                bare.exec("BEGIN");
                bare.rows("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = ?1", {"1"});
                bare.rows("SELECT 1 FROM CBINVOICE WHERE COYCODE = ?1 AND INVOICENO = ?2 LIMIT 1", {"1", number});
                bare.rows("UPDATE CBCNTRL SET LASTINV = ?1 WHERE COYCODE = ?2", {number, "1"});
                bare.exec("COMMIT");
                bare.exec("BEGIN");
                bare.rows("SELECT GSTBEGDATE, GSTENDDATE FROM CBGST WHERE COYNO = ?1 AND GSTBEGDATE <= ?2 AND GSTENDDATE >= ?2 "
                          "ORDER BY GSTBEGDATE", {"1", date});
                bare.rows("SELECT 1 FROM CBINVOICE WHERE COYCODE = ?1 AND INVOICENO = ?2 LIMIT 1", {"1", number});
                bare.rows("INSERT INTO CBINVOICE (INVOICENO, CLICODE, INVCLICOY, CLIENTCOY, STATUS, HASDETAILS, COYCODE, LINKCODE, "
                          "INVAMOUNT, INVGST, CLIJOBNO, CLIJOBCOY, ACCTNO, INVDATE, ZERORATED, \"desc\", DUEDATE, GSTCALC) "
                          "VALUES (?1, ?2, ?3, ?4, 'E', 0, '1', 'I', 0, 0, '', '', '', ?5, 0, 'Annual service', ?5, 0)",
                          {number, kBilled.toStdString(), link, billed, date});
                bare.rows("SELECT * FROM CBINVOICE WHERE INVCLICOY = ?1", {link});
                bare.rows("SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = ?1 AND INVOICENO = ?2", {billed, number});
                bare.rows("INSERT INTO DEBTORS (INVOICENO, CLICODE, INVCLILNK, CLIENTCOY, COYCODE, ENTRYDATE, DUEDATE, AMOUNT, "
                          "GSTAMOUNT, MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, HASNOTES) "
                          "VALUES (?1, ?2, ?3, ?4, '1', ?5, ?5, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                          {number, kBilled.toStdString(), link, billed, date});
                bare.rows("UPDATE CLILEDG SET YTDBILLED = YTDBILLED + 0, CURRDUE = 0, CHARDATE = ?1 WHERE CLIENTCOY = ?2 "
                          "AND NOT EXISTS (SELECT 1 FROM DEBTORS WHERE CLIENTCOY = ?2 AND INVOICENO > ?3)",
                          {date, billed, number});
                bare.exec("COMMIT");
                bare.rows("SELECT * FROM CBINVOICE WHERE INVCLICOY = ?1", {link});
                bare.rows("SELECT * FROM DEBTORS WHERE INVCLILNK = ?1", {link});
            };
        putSave("invoice.add.bare", medianMs(bareInvoice));
        for (int i = runs; i < 6; ++i)
            bareInvoice();
        putSave("invoice.add7.bare", medianMs(bareInvoice));
    }

    // The aged debtors list: opened (the ageing run of every customer), then Ctrl+End. Bare: the
    // same grouped query over every receivable and receipt writing its rows into the work table,
    // in one transaction.
    {
        const std::string ageing =
            "INSERT INTO QORDEBT (COYCODE, KEYCODE, LINENO, CLICODE, CLIENTDESC, CURRENT, MTHONE, MTHTWO, MTHTHREE, "
            "AMOUNTDUE) SELECT 1, ?1, 0, TRIM(A.CLICODE), RTRIM(SUBSTR(TRIM(TRIM(A.CLICODE) || ' ' || "
            "COALESCE(A.FULLNAME, '')), 1, 150)), A.B0, A.B1, A.B2, A.B3, ROUND(A.B0 + A.B1 + A.B2 + A.B3, 2) FROM ("
            "SELECT C.CLICODE, C.FULLNAME, "
            "ROUND(SUM(CASE WHEN X.AGEDATE >= '2026-03-01' THEN X.AMT ELSE 0 END), 2) AS B0, "
            "ROUND(SUM(CASE WHEN X.AGEDATE >= '2026-02-01' AND X.AGEDATE < '2026-03-01' THEN X.AMT ELSE 0 END), 2) AS B1, "
            "ROUND(SUM(CASE WHEN X.AGEDATE >= '2026-01-01' AND X.AGEDATE < '2026-02-01' THEN X.AMT ELSE 0 END), 2) AS B2, "
            "ROUND(SUM(CASE WHEN X.AGEDATE < '2026-01-01' THEN X.AMT ELSE 0 END), 2) AS B3 "
            "FROM CLIENTS C JOIN ("
            "SELECT D.CLIENTCOY AS CLIENTCOY, D.DUEDATE AS AGEDATE, "
            "(D.AMOUNT + D.TOTDEBIT - D.WROFF - D.TOTCREDIT - D.REFUND) AS AMT FROM DEBTORS D WHERE D.COYCODE = '1' "
            "AND COALESCE(NULLIF(D.ENTRYDATE, ''), D.DUEDATE) <= '2026-03-31' UNION ALL "
            "SELECT T.CLIENTCOY AS CLIENTCOY, T.PAY_DATE AS AGEDATE, 0 - T.AMOUNT AS AMT FROM TRANJOU T "
            "WHERE T.COYCODE = '1' AND T.PAY_DATE <= '2026-03-31' AND T.PAYEE <> 'S') X ON X.CLIENTCOY = C.CLIENTCOY "
            "WHERE C.COYCODE = '1' GROUP BY C.CLICODE, C.FULLNAME) A "
            "WHERE ROUND(A.B0 + A.B1 + A.B2 + A.B3, 2) <> 0 ORDER BY A.CLICODE";
        put("aged.open.bare", medianMs([&] {
                bare.exec("BEGIN");
                bare.rows(ageing, {"1-bare"});
                bare.exec("COMMIT");
            }, [&] { bare.exec("DELETE FROM QORDEBT WHERE KEYCODE = '1-bare'"); }));
        bare.exec("DELETE FROM QORDEBT WHERE KEYCODE = '1-bare'");
        const auto set = [](debtors::TAgedDebtorsListForm& f) { f.iCoyCode = 1; };
        put("aged.open", openTime<debtors::TAgedDebtorsListForm>(set));
        Shown<debtors::TAgedDebtorsListForm> list(set);
        put("aged.last", lastTime(list.form.DBGrid1, "CLICODE", {}));
    }

    // The stock hub: opened (its list and the totals it fills in once drawn), one keystroke of the
    // description search, the code title, Ctrl+End, an item edited and saved.
    {
        const std::string select = "SELECT * FROM MATERIALS WHERE COYCODE = ?1 ";
        const std::string totals = "SELECT SUM(NOITEMS * MATBUY), SUM(NOITEMS), SUM(NOITEMS * MATPRICE) FROM MATERIALS "
                                   "WHERE COYCODE = ?1 AND NONSTOCK = 0 AND NOITEMS > 0";
        put("stock.open.bare", medianMs([&] {
                bare.rows(select + "ORDER BY ROW_ID LIMIT 100", coy);
                bare.rows(totals, coy);
            }));
        put("stock.search.bare", medianMs([&] {
                // The first match in the order the items were entered, as the hub takes it.
                bare.rows("SELECT MATCODE FROM MATERIALS WHERE COYCODE = ?1 AND UPPER(MATDESC) LIKE UPPER(?2) "
                          "ORDER BY ROW_ID LIMIT 1",
                          {"1", "%zinc a%"});
            }));
        put("stock.title.bare", medianMs([&] { bare.rows(select + "ORDER BY MATCODE DESC, ROW_ID DESC LIMIT 100", coy); }));
        // The totals the hub shows on opening: sums over the company's items in stock.
        put("stock.totals.bare", medianMs([&] { bare.rows(totals, coy); }));
        put("stock.last.bare", lastBareMs(bare, select + "ORDER BY ROW_ID LIMIT 100", select + "ORDER BY ROW_ID DESC LIMIT 100", coy));
        bare.rows("SELECT MATCODE FROM MATERIALS WHERE COYCODE = ?1 ORDER BY ROW_ID DESC LIMIT 1", coy, &last);
        using Hub = bench::ShownHub;
        std::unique_ptr<Hub> keep;
        // Until the totals are in: they are filled in by the events that follow the first paint.
        put("stock.open", medianMs([&] {
                keep = std::make_unique<Hub>();
                QCoreApplication::processEvents();
            }, [&] { keep.reset(); }));
        if (keep->form.TotalValueLabel->text().isEmpty())
            std::fprintf(stderr, "the stock hub showed no totals\n");
        keep.reset();
        Hub hub;
        put("stock.last", lastTime(hub.form.StockGrid, "MATCODE", QString::fromStdString(last)));
        put("stock.search", medianMs([&] { hub.form.DescSearchEdit->setText("zinc a"); },
                                     [&] {
                                         hub.form.DescSearchEdit->setText("zinc ");
                                         hub.form.StockGrid->selectFirst();
                                     }));
        if (hub.form.currentItem().value_or(stock::StockItem{}).desc != kFarStockDesc)
            std::fprintf(stderr, "the description search did not find the item\n");
        put("stock.nomatch", pastFifthMs([&] { hub.form.DescSearchEdit->setText(QString::fromLatin1(kNothing)); },
                                      [&] { hub.form.DescSearchEdit->setText("zinc "); }));
        put("stock.shortnomatch", pastFifthMs([&] { hub.form.DescSearchEdit->setText(QString::fromLatin1(kShortNothing)); },
                                           [&] { hub.form.DescSearchEdit->clear(); }));
        put("stock.shortnomatch.bare", pastFifthMs([&] {
                bare.firstRow("SELECT MATCODE, ROW_ID FROM MATERIALS WHERE COYCODE = ?1 "
                                  + containsSql(server, "MATERIALS", "MATDESC", false) + "ORDER BY ROW_ID LIMIT 1",
                              {"1", std::string("%") + kShortNothing + "%"});
            }));
        for (const bool indexed : {true, false})
            put(indexed ? "stock.nomatch.bare" : "stock.nomatch.walk", pastFifthMs([&] {
                    bare.search(indexed, "SELECT MATCODE, ROW_ID FROM MATERIALS WHERE COYCODE = ?1 "
                                  + containsSql(server, "MATERIALS", "MATDESC", indexed) + "ORDER BY ROW_ID LIMIT 1",
                              indexed && !server ? nothing : std::vector<std::string>(nothing.begin(), nothing.end() - 1));
                }));
        // Each keystroke of a description typed into its search as a user types it, timed from
        // its sixth run: the box holds the description up to the key before (untimed). Its twin:
        // the first match bare (through the trigram index from three characters on) and the
        // list's screenfuls around it by a seek on the order of entry.
        const QString typed = QStringLiteral("zinc anode");
        for (int n = 1; n <= int(typed.size()); ++n) {
            const QString key = QStringLiteral("stock.key%1").arg(n);
            put(key, pastFifthMs([&] { hub.form.DescSearchEdit->setText(typed.left(n)); }, [&] {
                    if (n == 1)
                        hub.form.StockGrid->selectFirst();
                    hub.form.DescSearchEdit->setText(typed.left(n - 1));
                }));
            const std::string text = typed.left(n).trimmed().toStdString();
            std::vector<std::string> values{"1", "%" + text + "%"};
            const bool indexed = text.size() >= 3;
            if (!server && indexed)
                values.push_back("\"" + text + "\"");
            const std::string sql = "SELECT MATCODE, ROW_ID FROM MATERIALS WHERE COYCODE = ?1 "
                                    + containsSql(server, "MATERIALS", "MATDESC", indexed) + "ORDER BY ROW_ID LIMIT 1";
            put(key + QStringLiteral(".bare"), pastFifthMs([&] {
                    const std::vector<std::string> found = bare.firstRow(sql, values);
                    if (found.empty())
                        return;
                    bare.rows(select + "AND ROW_ID >= ?2 ORDER BY ROW_ID LIMIT 100", {"1", found.at(1)});
                    bare.rows(select + "AND ROW_ID < ?2 ORDER BY ROW_ID DESC LIMIT 100", {"1", found.at(1)});
                }));
        }
        if (hub.form.currentItem().value_or(stock::StockItem{}).desc != kFarStockDesc)
            std::fprintf(stderr, "typing \"%s\" did not find the item\n", qPrintable(typed));
        // An item near the top found by its code: the grid is read again around it.
        const QString near = QStringLiteral("M%1").arg(3, 6, 10, QLatin1Char('0'));
        put("stock.top", medianMs([&] { hub.form.moveToItem(near); }, [&] { hub.form.StockGrid->selectLast(); }));
        if (hub.form.currentCode() != near)
            std::fprintf(stderr, "the hub did not move to %s\n", qPrintable(near));
        put("stock.top.bare", medianMs([&] {
                bare.rows("SELECT * FROM MATERIALS WHERE COYCODE = ?1 AND MATCODE = ?2", {"1", near.toStdString()});
                bare.rows(select + "ORDER BY ROW_ID LIMIT 100", coy);
            }));
        put("stock.title", medianMs([&] { hub.form.StockGridTitleClick(0); }));
        // Text most items hold typed with the list in the code's order, from the list's end:
        // one letter, two and a word. Its twin: the first match bare (through the trigram index
        // from three characters on).
        for (const auto& [key, text] : {std::pair{"stock.common1", "v"}, std::pair{"stock.common2", "va"},
                                        std::pair{"stock.common5", "valve"}}) {
            put(key, pastFifthMs([&] { hub.form.DescSearchEdit->setText(QString::fromLatin1(text)); }, [&] {
                    hub.form.DescSearchEdit->clear();
                    hub.form.StockGrid->selectLast();
                }));
            const std::string typed = text;
            const bool indexed = typed.size() >= 3;
            std::vector<std::string> values{"1", "%" + typed + "%"};
            if (!server && indexed)
                values.push_back("\"" + typed + "\"");
            const std::string sql = "SELECT MATCODE, ROW_ID FROM MATERIALS WHERE COYCODE = ?1 "
                                    + containsSql(server, "MATERIALS", "MATDESC", indexed) + "ORDER BY ROW_ID LIMIT 1";
            put(QString::fromLatin1(key) + QStringLiteral(".bare"), pastFifthMs([&] { bare.firstRow(sql, values); }));
        }
        // The same text in every other order the titles list by (the titles are the code, the
        // description and the price; each click turns the order about), timed alike.
        for (const auto& [order, column] : kStockTitleOrders) {
            hub.form.StockGridTitleClick(column);
            if (QString::fromLatin1(order).section(QLatin1Char('.'), 1).compare(hub.form.sSortOrder, Qt::CaseInsensitive) != 0)
                std::fprintf(stderr, "the hub's title click did not list by %s\n", order);
            for (const auto& [key, text] : kStockCommonTexts)
                put(QStringLiteral("stock.%1.%2").arg(QString::fromLatin1(order), QString::fromLatin1(key)),
                    pastFifthMs([&] { hub.form.DescSearchEdit->setText(QString::fromLatin1(text)); }, [&] {
                        hub.form.DescSearchEdit->clear();
                        hub.form.StockGrid->selectLast();
                    }));
        }

        // An item far down the list edited from the hub in the order of entry: "Edit", its retail
        // price changed, saved, and the hub back on the item with the list around it.
        Hub editing;  // in the order of entry
        const QString edited = QStringLiteral("M%1").arg(rows * 9 / 10, 6, 10, QLatin1Char('0'));
        int saves = 0;
        scripted->onForm<stock::TStockMainForm>([&](stock::TStockMainForm& item) {
            item.runShow();
            item.RetailEdit->setText(QStringLiteral("%1.25").arg(10 + saves++));
            item.SaveBtnClick();
            return int(QDialog::Accepted);
        });
        bare.exec("UPDATE MATERIALS SET IMAGELOC = '' WHERE MATCODE = '" + edited.toStdString() + "'");  // no picture to look for
        // Until the hub has filled in again what follows its list, as the user sees it.
        putSave("stock.save", medianMs([&] {
                editing.form.EditBtnClick();
                QCoreApplication::processEvents();
            }, [&] { editing.form.moveToItem(edited); }));
        if (editing.form.currentCode() != edited)
            std::fprintf(stderr, "the hub did not come back to %s after the save\n", qPrintable(edited));
        if (editing.form.currentItem().value_or(stock::StockItem{}).retail != sys::Money::fromCents((10 + saves - 1) * 100 + 25))
            std::fprintf(stderr, "the edited item was not saved\n");
        // The save's bare twin: the item read for its form, its row written in a transaction, then
        // the list's screenfuls around it by a seek on the order of entry, and the hub's totals.
        std::vector<std::string> item{"1", edited.toStdString()};
        putSave("stock.save.bare", medianMs([&] {
                const std::vector<std::string> found = bare.firstRow(select + "AND MATCODE = ?2", item);
                bare.exec("BEGIN");
                bare.rows("SELECT ROW_ID FROM MATERIALS WHERE COYCODE = ?1 AND MATCODE = ?2", item);
                bare.rows("UPDATE MATERIALS SET MATPRICE = ?3 WHERE COYCODE = ?1 AND MATCODE = ?2",
                          {"1", edited.toStdString(), std::to_string(10 + saves++) + ".25"});
                bare.exec("COMMIT");
                const std::string id = bare.firstRow("SELECT ROW_ID FROM MATERIALS WHERE COYCODE = ?1 AND MATCODE = ?2", item).at(0);
                bare.rows(select + "AND ROW_ID >= ?2 ORDER BY ROW_ID LIMIT 100", {"1", id});
                bare.rows(select + "AND ROW_ID < ?2 ORDER BY ROW_ID DESC LIMIT 100", {"1", id});
                bare.rows(totals, coy);
                benchmark::DoNotOptimize(found);
            }));
    }

    // The supplier list: a keystroke of its code search that finds nothing (the list emptied).
    {
        const auto set = [](purchasing::TSupplierViewForm& f) { f.iCoyNo = 1; };
        Shown<purchasing::TSupplierViewForm> list(set);
        list.form.CodeSearchEdit->setText(QString::fromLatin1(kNothing));
        put("suppliers.nomatch", pastFifthMs([&] { list.form.CodeSearchEditChange(); }));
        if (!list.form.DBGrid1->isEmpty())
            std::fprintf(stderr, "the supplier code search found %s\n", kNothing);
        for (const bool indexed : {true, false})
            put(indexed ? "suppliers.nomatch.bare" : "suppliers.nomatch.walk", pastFifthMs([&] {
                    bare.search(indexed, "SELECT * FROM CBSUPP WHERE COYNO = ?1 " + containsSql(server, "CBSUPP", "SUPPCODE", indexed)
                                  + "ORDER BY SUPPCODE DESC LIMIT 100",
                              indexed && !server ? nothing : std::vector<std::string>(nothing.begin(), nothing.end() - 1));
                }));
    }

    // The customer pick list: its first screen.
    {
        put("customers.open.bare", medianMs([&] {
                bare.rows("SELECT * FROM CLIENTS C, CLIWIP W WHERE C.COYCODE = ?1 AND W.CLIENTCOY = C.CLIENTCOY "
                          "ORDER BY C.LNAME DESC LIMIT 100", coy);
            }));
        const auto set = [](customers::TClientListForm& f) { f.iCoyCode = 1; };
        put("customers.open", openTime<customers::TClientListForm>(set));
    }
    put("peak", double(peakKb()) / 1024.0);
}

// ---- The openings: what every start and every form's opening costs beside the folder's size

// The look for tables that have rows and no planner statistics, as a start made it every time:
// the engine's catalogue of statistics, and a probe of each table without any.
void lookBare(Bare& bare, bool server)
{
    std::vector<std::string> tables;
    if (server) {
        bare.rows("SELECT c.relname FROM pg_class c WHERE c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace "
                  "AND NOT EXISTS (SELECT 1 FROM pg_stats s WHERE s.schemaname = current_schema() AND s.tablename = c.relname)",
                  {});
        bare.rows("SELECT string_agg(format('SELECT %L WHERE EXISTS (SELECT 1 FROM %I)', c.relname, c.relname), ' UNION ALL ') "
                  "FROM pg_class c WHERE c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace "
                  "AND NOT EXISTS (SELECT 1 FROM pg_stats s WHERE s.schemaname = current_schema() AND s.tablename = c.relname)",
                  {}, &tables.emplace_back());
        if (!tables.back().empty())
            bare.rows(tables.back(), {});
        return;
    }
    bare.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND sql NOT LIKE 'CREATE VIRTUAL%' "
              "AND name NOT IN (SELECT tbl FROM sqlite_stat1)",
              {});
}

void measureOpenings(const QString& folder, int rows)
{
    Bare bare(folder);
    const bool server = db::Connection::onServer(folder);
    auto connection = db::Connection::openFolder(folder);

    // A start readying the folder it was readied in before: the look for tables without
    // statistics is made once per change of structure, the counters of changed rows read.
    put("start.prepare", medianMs([&] { connection->prepareFolder(); }));
    put("start.prepare.bare", medianMs([&] { lookBare(bare, server); }));

    // A form's connection: a new one, one handed on by the pool, and a bare engine's.
    put("connection.new", medianMs([&] { db::Connection::openFolder(folder); }));
    db::handBackConnection(db::takeConnection());
    put("connection.pooled", medianMs([&] { db::handBackConnection(db::takeConnection()); }));
    put("connection.pooled.bare", medianMs([&] { Bare another(folder); }));
    db::closeKeptConnections();

    // The deposit dialog's invoice search among the receipts still to bank (here every receipt of
    // the company: the walk's worst case), a keystroke that finds nothing.
    connection->exec("UPDATE TRANJOU SET BANKLINK = ? WHERE COYCODE = '1'", {cashbook::NotBanked});
    connection->refreshStatistics({"TRANJOU"});
    const auto set = [](debtors::TCBClientPaytoDepositForm& f) {
        f.iCoyCode = 1;
        f.sTranNum = "1000001";
        f.sAcctNo = "1234567-00";
        f.sBnkLinkNo = "020100-1234567-00";
        f.sBnkTrnLnk = "020100-1234567-00-1000001-1";
    };
    put("deposit.open", openTime<debtors::TCBClientPaytoDepositForm>(set));
    {
        Shown<debtors::TCBClientPaytoDepositForm> form(set);
        auto& f = form.form;
        f.SearchEdit->setText(QString::fromLatin1(kNothing));
        put("deposit.nomatch", pastFifthMs([&] { f.SearchEditChange(); }));
        if (f.SearchResultLabel->text().isEmpty())
            std::fprintf(stderr, "the deposit search found %s\n", kNothing);
    }
    const std::vector<std::string> nothing{"1", cashbook::NotBanked.toStdString(), std::string("%") + kNothing + "%",
                                           std::string("\"") + kNothing + "\""};
    for (const bool indexed : {true, false}) {
        // ?2 the bank link here: the contains condition's parameters move one on.
        std::string condition = containsSql(server, "TRANJOU", "INVOICENO", indexed);
        for (const auto& [from, to] : {std::pair{"?3", "?4"}, std::pair{"?2", "?3"}})
            if (const std::size_t at = condition.find(from); at != std::string::npos)
                condition.replace(at, 2, to);
        const std::vector<std::string> values =
            indexed && !server ? nothing : std::vector<std::string>(nothing.begin(), nothing.end() - 1);
        const std::string search = "SELECT INVOICENO, ROW_ID FROM TRANJOU WHERE COYCODE = ?1 AND BANKLINK = ?2 " + condition;
        put(indexed ? "deposit.nomatch.bare" : "deposit.nomatch.walk",
            pastFifthMs([&] { bare.search(indexed, search + "ORDER BY PAY_DATE, ROW_ID LIMIT 1", values); }));
        // The same asked without the list's order: what the order itself costs.
        if (indexed)
            put("deposit.nomatch.unordered", medianMs([&] { bare.rows(search + "LIMIT 1", values); }));
        if (indexed && server)
            std::fprintf(stderr, "the deposit search at %d receipts under a generic plan:\n%s", rows,
                         bare.genericPlan(search + "ORDER BY PAY_DATE, ROW_ID LIMIT 1", values).c_str());
    }
}

// ---- The recurring run

void measureRecurring(const QString& folder, int count)
{
    auto c = db::Connection::openFolder(folder);
    {
        db::Transaction t(*c);
        c->exec("DELETE FROM CBINVRECTR");
        for (int i = 0; i < count; ++i)
            c->insert("CBINVRECTR", {{"TRANCODE", "900"}, {"COYNO", 1}, {"LASTINVNO", "900"}, {"CLIENTCOY", kBilled + "-1"},
                                     {"WHO", kBilled}, {"DESCR", "Monthly mooring"}, {"AMOUNT", 23.0}, {"GSTAMT", 3.0},
                                     {"TRACTIVE", 1}, {"TYPE", "CONT"}, {"RUNDAY", 1}, {"RUNMTH", 1},
                                     {"NEXTRUN", QDate(2026, 3, 1)}, {"RUNDATE", QDate(2026, 3, 20)}});
        t.commit();
    }
    const auto makeDue = [&] {
        c->exec("UPDATE CBINVRECTR SET NEXTRUN = ?, LASTINVNO = '900', TRACTIVE = 1", {QDate(2026, 3, 1)});
    };
    put("recurring.run", medianMs([&] {
            for (const invoicing::RecurringDefinition& d : invoicing::dueRecurringDefinitions(*c, 1, kToday)) {
                const invoicing::RecurringRun run = invoicing::runRecurringInvoice(*c, 1, d.id, d.nextRun, kToday);
                if (run.outcome != invoicing::RecurringOutcome::Made) {
                    std::fprintf(stderr, "%s\n", qPrintable(run.error));
                    std::abort();
                }
            }
        }, makeDue, 3));
    // The same invoices by hand: counter, header, line with its stock, receivable, ledger and the
    // definition moved on; in one transaction per invoice, and all in one.
    Bare bare(folder);
    const auto byHand = [&](bool eachOwn) {
        std::string ids;
        std::vector<std::string> due;
        {
            auto q = db::Connection::openFolder(folder);
            for (const invoicing::RecurringDefinition& d : invoicing::dueRecurringDefinitions(*q, 1, kToday))
                due.push_back(std::to_string(d.id));
        }
        if (!eachOwn)
            bare.exec("BEGIN");
        for (const std::string& id : due) {
            if (eachOwn)
                bare.exec("BEGIN");
            bare.exec("UPDATE CBCNTRL SET LASTINV = LASTINV + 1 WHERE COYCODE = 1");
            std::string no;
            bare.rows("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1", {}, &no);
            const std::string key = no + "-" + kBilled.toStdString() + "-1";
            bare.rows("INSERT INTO CBINVOICE (CLICODE, COYCODE, CLIENTCOY, INVOICENO, INVCLICOY, INVDATE, DUEDATE, "
                      "INVAMOUNT, INVGST, \"desc\", HASDETAILS) VALUES ('C000002', '1', 'C000002-1', ?1, ?2, '2026-03-31', "
                      "'2026-04-20', 23, 3, 'Monthly mooring', 1)", {no, key});
            bare.rows("INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEAMT, NETAMT, LINEGST, "
                      "LINEUNITS, LINEDESC, UNITCHAR) VALUES (1, 'C000002', ?1, ?2, 1, 23, 23, 3, 1, 'Mooring', 23)",
                      {key, no});
            bare.rows("INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, ENTRYDATE, DUEDATE, AMOUNT, "
                      "GSTAMOUNT, MINUSGST) VALUES ('1', ?1, 'C000002', 'C000002-1', ?2, '2026-03-31', '2026-04-20', 23, "
                      "3, 20)", {no, key});
            bare.exec("UPDATE CLILEDG SET YTDBILLED = YTDBILLED + 23 WHERE CLIENTCOY = 'C000002-1'");
            bare.rows("UPDATE CBINVRECTR SET LASTINVNO = ?1, TRANSNO = TRANSNO + 1, RUNDATE = '2026-04-20', "
                      "NEXTRUN = '2026-04-01' WHERE ROW_ID = ?2", {no, id});
            if (eachOwn)
                bare.exec("COMMIT");
        }
        if (!eachOwn)
            bare.exec("COMMIT");
    };
    put("recurring.bare.each", medianMs([&] { byHand(true); }, makeDue, 3));
    put("recurring.bare.one", medianMs([&] { byHand(false); }, makeDue, 3));
}

// ---- The stock value report: its layout beside its read

void measureReport(const QString& folder)
{
    auto c = db::Connection::openFolder(folder);
    Bare bare(folder);
    // Its read: the report's own SQL on the bare engine, every row's every value read; and the
    // fields it prints alone.
    put("report.read", medianMs([&] {
            bare.rows("SELECT * FROM MATERIALS WHERE COYCODE = ?1 AND NOITEMS > 0 ORDER BY MATCODE", {"1"});
        }, {}, 3));
    put("report.readfields", medianMs([&] {
            bare.rows("SELECT MATCODE, MATDESC, NOITEMS, MATBUY FROM (SELECT * FROM MATERIALS WHERE COYCODE = ?1 "
                      "AND NOITEMS > 0 ORDER BY MATCODE) X", {"1"});
        }, {}, 3));
    put("report.build", medianMs([&] { stock::stockValueDocument(*c, 1, kToday); }, {}, 3));
}

// ---- The statement run: a statement for each customer of an ageing run

// The customers of the timed run: every customer of the folder (100 at 1 000 invoices, 10 000
// at 100 000), so that the figure is the whole run a business waits for; it is also given per
// customer, where a run that walks the company for each customer shows as a time that grows
// with the folder.
int statementCustomers = 100;

// The median of `work` per customer of the run, clock and processor time.
double perStatement(const std::function<void()>& work)
{
    const double total = medianMs(work, {}, 3);
    lastCpuMedian /= statementCustomers;
    return total / statementCustomers;
}


void measureStatements(const QString& folder, int rows, const QString& dump)
{
    auto c = db::Connection::openFolder(folder);
    const int customers = std::max(100, rows / 10);
    statementCustomers = customers;
    {
        // Receipts spread as a business's are: ten for each customer (the generator gives them to
        // a customer of each job); and the ageing run's rows, one per customer of the run.
        db::Transaction t(*c);
        const QString code = QStringLiteral("'C' || SUBSTR(CAST(%1 + ROW_ID % %2 AS TEXT), 2)").arg(1000000).arg(customers);
        c->exec(QStringLiteral("UPDATE TRANJOU SET PAYEE = 'C', CLICODE = %1, CLIENTCOY = %1 || '-1'").arg(code));
        c->exec("DELETE FROM QORDEBT WHERE KEYCODE = 'BENCH'");
        for (int i = 0; i < statementCustomers; ++i)
            c->insert("QORDEBT", {{"COYCODE", 1}, {"KEYCODE", "BENCH"}, {"LINENO", i + 1},
                                  {"CLICODE", datagen::customerCode(i)}, {"CLIENTDESC", datagen::customerCode(i)}});
        t.commit();
    }
    // As the program keeps them after a change of this size.
    c->refreshStatistics({"TRANJOU", "QORDEBT"});

    debtors::TDebtorsStatementForm run;
    run.iCoyCode = QStringLiteral("1");
    run.sKeyCode = QStringLiteral("BENCH");
    run.dtToDate = kToday;
    run.bInclPayment = true;
    run.bInclSlip = true;
    int pages = 0;
    put("statements.run", perStatement([&] {
            const report::Document doc = run.build(*c);
            pages = doc.pageCount();
            if (!dump.isEmpty())
                bench::dumpPages(doc, dump);
        }));
    figures.push_back({QStringLiteral("statements.run.whole"), figures[figures.size() - 2].value * statementCustomers});
    if (pages < statementCustomers)
        std::fprintf(stderr, "the statement run made %d pages for %d customers\n", pages, statementCustomers);

    // The run's reads: its customers, then for each one its four sections, ordered as the run
    // orders them (rows equal in a section's order come in the order entered, by their identity).
    // A statement that lists every section adds its sums up from the rows it lists, so the run
    // reads no sums; the twin of the run as it was, which read them with one aggregate statement
    // a customer, is timed too (statements.run.bare.sums), beside the figures taken then.
    const QString account = QStringLiteral("WHERE COYCODE = :sCoy AND CLIENTCOY = :sClientCoy AND ");
    const QString receipts = account + QStringLiteral("COALESCE(PAYEE, '') <> 'S' AND PAY_DATE <= :dDate");
    const QString sections[] = {
        QStringLiteral("SELECT D.INVOICENO, (SELECT MAX(I.\"desc\") FROM CBINVOICE I WHERE I.INVCLICOY = D.INVCLILNK), "
                       "D.AMOUNT, D.GSTAMOUNT, D.DUEDATE FROM DEBTORS D WHERE D.COYCODE = :sCoy "
                       "AND D.CLIENTCOY = :sClientCoy AND COALESCE(NULLIF(D.ENTRYDATE, ''), D.DUEDATE) <= :dDate "
                       "ORDER BY D.DUEDATE, D.INVOICENO"),
        QStringLiteral("SELECT INVOICENO, NARRATIVE, AMOUNT, GSTAMT, PAY_DATE FROM TRANJOU ") + receipts
            + QStringLiteral(" ORDER BY PAY_DATE, REF, ROW_ID"),
        QStringLiteral("SELECT INVOICENO, NARRATIVE, AMOUNT, GSTAMT, ENT_DATE FROM WRITEOFF ") + account
            + QStringLiteral("ENT_DATE <= :dDate ORDER BY ENT_DATE, INVOICENO, ROW_ID"),
        QStringLiteral("SELECT CRDR, \"desc\", CRDRAMOUNT, GSTAMT, CRDR_DATE FROM CBNOTES ") + account
            + QStringLiteral("CRDR_DATE <= :dDate ORDER BY CRDR_DATE, CRDR, ROW_ID"),
    };
    const QString customersSql = QStringLiteral(
        "SELECT C.CLICODE, C.FULLNAME, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, W.POSTZONE, W.ADDRESS1, W.ADDRESS2, "
        "W.ADDRESS3, W.EMAILID FROM QORDEBT Q, CLIENTS C, CLIWIP W WHERE Q.COYCODE = 1 AND Q.KEYCODE = :sKey "
        "AND C.COYCODE = '1' AND C.CLICODE = Q.CLICODE AND W.CLIENTCOY = C.CLIENTCOY ORDER BY Q.CLIENTDESC, C.CLICODE");
    const auto bareText = [](const QString& sql) {
        return QString(sql).replace(QStringLiteral(":sCoy"), QStringLiteral("?1"))
            .replace(QStringLiteral(":sClientCoy"), QStringLiteral("?2"))
            .replace(QStringLiteral(":dDate"), QStringLiteral("?3"))
            .replace(QStringLiteral(":sKey"), QStringLiteral("?1"))
            .toStdString();
    };

    // The same reads through the data layer the run reads with, every value taken as the run
    // takes it: what of the run is reading, and so what is laying the pages out.
    put("statements.run.reads", perStatement([&] {
            db::StraightRead customersRead(*c, customersSql);
            customersRead.bind(QStringLiteral("sKey"), QStringLiteral("BENCH"));
            customersRead.open();
            while (customersRead.next())
                for (int i = 0; i < 10; ++i)
                    customersRead.value(i);
            std::vector<std::unique_ptr<db::StraightRead>> reads;
            for (const QString& sql : sections) {
                reads.push_back(std::make_unique<db::StraightRead>(*c, sql));
                reads.back()->bind(QStringLiteral("sCoy"), QStringLiteral("1"));
                reads.back()->bind(QStringLiteral("dDate"), kToday);
            }
            for (int i = 0; i < statementCustomers; ++i)
                for (const auto& read : reads) {
                    read->bind(QStringLiteral("sClientCoy"), datagen::customerCode(i) + QStringLiteral("-1"));
                    read->open();
                    while (read->next())
                        for (int v = 0; v < 5; ++v)
                            read->value(v);
                }
        }));

    Bare bare(folder);
    const std::string date = kToday.toString(Qt::ISODate).toStdString();
    std::vector<std::string> bareSections;
    for (const QString& sql : sections)
        bareSections.push_back(bareText(sql));
    const auto bareRun = [&](const std::string* sums) {
        bare.rows(bareText(customersSql), {"BENCH"});
        for (int i = 0; i < statementCustomers; ++i) {
            const std::vector<std::string> values{"1", datagen::customerCode(i).toStdString() + "-1", date};
            if (sums)
                bare.rows(*sums, values);
            for (const std::string& sql : bareSections)
                bare.rows(sql, values);
        }
    };
    put("statements.run.bare", perStatement([&] { bareRun(nullptr); }));
    figures.push_back({QStringLiteral("statements.run.bare.whole"), figures[figures.size() - 2].value * statementCustomers});

    const std::string on = "WHERE COYCODE = ?1 AND CLIENTCOY = ?2 AND ";
    const std::string paid = on + "COALESCE(PAYEE, '') <> 'S' AND PAY_DATE <= ?3";
    const std::string sums =
        "SELECT (SELECT COALESCE(SUM(AMOUNT), 0) FROM DEBTORS " + on + "COALESCE(NULLIF(ENTRYDATE, ''), DUEDATE) <= ?3), "
        "(SELECT COALESCE(SUM(GSTAMOUNT), 0) FROM DEBTORS " + on + "COALESCE(NULLIF(ENTRYDATE, ''), DUEDATE) <= ?3), "
        "(SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU " + paid + "), "
        "(SELECT COALESCE(SUM(GSTAMT), 0) FROM TRANJOU " + paid + "), "
        "(SELECT COALESCE(SUM(AMOUNT), 0) FROM WRITEOFF " + on + "ENT_DATE <= ?3), "
        "(SELECT COALESCE(SUM(GSTAMT), 0) FROM WRITEOFF " + on + "ENT_DATE <= ?3), "
        "(SELECT COALESCE(SUM(CRDRAMOUNT), 0) FROM CBNOTES " + on + "CRDR_DATE <= ?3 AND CRDR = 'CR'), "
        "(SELECT COALESCE(SUM(GSTAMT), 0) FROM CBNOTES " + on + "CRDR_DATE <= ?3 AND CRDR = 'CR'), "
        "(SELECT COALESCE(SUM(CRDRAMOUNT), 0) FROM CBNOTES " + on + "CRDR_DATE <= ?3 AND CRDR = 'DR'), "
        "(SELECT COALESCE(SUM(GSTAMT), 0) FROM CBNOTES " + on + "CRDR_DATE <= ?3 AND CRDR = 'DR')";
    put("statements.run.bare.sums", perStatement([&] { bareRun(&sums); }));
}

int measure(const QString& what, const QString& folder, int rows, const QString& dump)
{
    QTemporaryDir temporary;
    sys::setUserRootForTests(temporary.path());
    sys::setDataFolderOverride(folder);
    sys::FixedClock clock(kToday);
    ui::ScriptedDialogs dialogs;  // nothing is shown; what the forms would say is told on stderr
    scripted = &dialogs;
    if (what == QLatin1String("generate"))
        generate(folder, rows);
    else  // as the program readies a folder when it opens it
        db::Connection::openFolder(folder)->prepareFolder();
    if (what == QLatin1String("screens"))
        measureScreens(folder, rows);
    else if (what == QLatin1String("recurring"))
        measureRecurring(folder, std::min(rows, 1000));
    else if (what == QLatin1String("report"))
        measureReport(folder);
    else if (what == QLatin1String("statements"))
        measureStatements(folder, rows, dump);
    else if (what == QLatin1String("openings"))
        measureOpenings(folder, rows);
    for (const Figure& f : figures)
        std::printf("%s %.4f\n", qPrintable(f.key), f.value);
    QStringList said = dialogs.texts();
    said.removeDuplicates();
    for (const QString& text : said)
        std::fprintf(stderr, "the forms said: %s\n", qPrintable(text));
    return 0;
}

// ---- The tables

using Results = std::map<QString, double>;

void printTable(const char* engine, const Results& small, const Results& large)
{
    struct Row {
        const char* title;
        const char* key;
    };
    const Row rows[] = {
        {"debtors view: opening", "debtors.open"},
        {"debtors view: Ctrl+End", "debtors.last"},
        {"debtors view: shown again", "debtors.again"},
        {"unpaid picker: opening", "unpaid.open"},
        {"unpaid picker: Ctrl+End", "unpaid.last"},
        {"unpaid picker: number search", "unpaid.search"},
        {"invoices view: opening", "invoices.open"},
        {"invoices view: Ctrl+End", "invoices.last"},
        {"invoices view: number title", "invoices.title"},
        {"company invoice list: opening", "list.open"},
        {"company invoice list: \"Number\"", "list.number"},
        {"company invoice list: \">|\"", "list.last"},
        {"receipts: opening", "receipts.open"},
        {"receipts: Ctrl+End", "receipts.last"},
        {"receipts: invoice search", "receipts.search"},
        {"receipts: invoice search, no match", "receipts.nomatch"},
        {"receipts: saving one receipt", "receipts.save"},
        {"receipts: saving, from the seventh", "receipts.save7"},
        {"invoice form: \"Add\" and save", "invoice.add"},
        {"invoice form: the same, from the seventh", "invoice.add7"},
        {"aged debtors list: opening (the run)", "aged.open"},
        {"aged debtors list: Ctrl+End", "aged.last"},
        {"stock hub: opening", "stock.open"},
        {"stock hub: Ctrl+End", "stock.last"},
        {"stock hub: description keystroke", "stock.search"},
        {"stock hub: description, no match", "stock.nomatch"},
        {"stock hub: an item near the top", "stock.top"},
        {"stock hub: code title", "stock.title"},
        {"stock hub: an edited item saved", "stock.save"},
        {"supplier list: code keystroke, no match", "suppliers.nomatch"},
        {"customer pick list: opening", "customers.open"},
    };
    std::printf("\n%s (ms on the clock; medians of %d; the ratios of processor time in brackets; each size beside "
                "its bare twin on the same folder)\n", engine, runs);
    std::printf("| %-40s | %9s | %9s | %17s | %9s | %9s | %17s | %17s |\n", "screen", "1 000", "bare", "÷ bare",
                "100 000", "bare", "÷ bare", "100 000 ÷ 1 000");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(19, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(19, '-').c_str(), std::string(19, '-').c_str());
    const auto value = [](const Results& r, const QString& key) {
        const auto it = r.find(key);
        return it == r.end() ? -1.0 : it->second;
    };
    const auto ratio = [](double a, double b) { return a > 0 ? b / a : 0.0; };
    // One size's figure, its bare twin's and the two ratios (clock, processor).
    const auto sized = [&](const Results& r, const QString& key) {
        const double ours = value(r, key);
        const double bare = value(r, key + QStringLiteral(".bare"));
        std::printf(" %9.3f |", ours);
        if (bare > 0)
            std::printf(" %9.3f | %6.2fx (%6.2fx) |", bare, ratio(bare, ours),
                        ratio(value(r, key + QStringLiteral(".bare.cpu")), value(r, key + QStringLiteral(".cpu"))));
        else
            std::printf(" %9s | %17s |", "", "");
    };
    for (const Row& row : rows) {
        const QString key = QLatin1String(row.key);
        std::printf("| %-40s |", row.title);
        sized(small, key);
        sized(large, key);
        std::printf(" %6.2fx (%6.2fx) |\n", ratio(value(small, key), value(large, key)),
                    ratio(value(small, key + QStringLiteral(".cpu")), value(large, key + QStringLiteral(".cpu"))));
    }
    std::printf("| %-40s | %6.0f MB | %9s | %17s | %6.0f MB | %9s | %17s | %6.2fx            |\n", "peak memory",
                value(small, "peak"), "", "", value(large, "peak"), "", "", ratio(value(small, "peak"), value(large, "peak")));
    std::printf("fresh pages of memory a save takes (medians): receipt %.0f, bare %.0f at 1 000, %.0f, bare %.0f at 100 000; "
                "invoice %.0f, bare %.0f / %.0f, bare %.0f; stock item %.0f, bare %.0f / %.0f, bare %.0f\n",
                value(small, "receipts.save.pages"), value(small, "receipts.save.bare.pages"), value(large, "receipts.save.pages"),
                value(large, "receipts.save.bare.pages"), value(small, "invoice.add.pages"), value(small, "invoice.add.bare.pages"),
                value(large, "invoice.add.pages"), value(large, "invoice.add.bare.pages"), value(small, "stock.save.pages"),
                value(small, "stock.save.bare.pages"), value(large, "stock.save.pages"), value(large, "stock.save.bare.pages"));
    std::printf("sums over the whole company that the openings show, bare: receipts' total %.3f ms at 1 000, %.3f ms at "
                "100 000; stock hub's totals %.3f ms at 1 000, %.3f ms at 100 000\n",
                value(small, "receipts.total.bare"), value(large, "receipts.total.bare"), value(small, "stock.totals.bare"),
                value(large, "stock.totals.bare"));
    std::printf("the searches that find nothing, walking the company bare (SQLite: without the trigram index; the server: "
                "a kept statement past its fifth run, under its plan for any values): invoice %.3f ms at 1 000, "
                "%.3f ms at 100 000; stock description %.3f / %.3f ms; supplier code %.3f / %.3f ms\n",
                value(small, "receipts.nomatch.walk"), value(large, "receipts.nomatch.walk"),
                value(small, "stock.nomatch.walk"), value(large, "stock.nomatch.walk"), value(small, "suppliers.nomatch.walk"),
                value(large, "suppliers.nomatch.walk"));
    std::printf("a form's own connection, opened: %.3f ms at 1 000, %.3f ms at 100 000\n", value(small, "connection.open"),
                value(large, "connection.open"));
    // A figure at both sizes, its processor time beside it.
    const auto both = [&](const char* key) {
        const QString k = QLatin1String(key);
        return std::array{value(small, k), value(large, k), value(small, k + QStringLiteral(".cpu")),
                          value(large, k + QStringLiteral(".cpu"))};
    };
    // The searches that find nothing, from their sixth run in the session on.
    for (const auto& [name, key] : {std::pair{"receipts' invoice search", "receipts.nomatch"},
                                    std::pair{"stock hub's description", "stock.nomatch"},
                                    std::pair{"receipts' invoice search, two letters no row holds", "receipts.shortnomatch"},
                                    std::pair{"stock hub's description, two letters no item holds", "stock.shortnomatch"},
                                    std::pair{"supplier code", "suppliers.nomatch"},
                                    std::pair{"deposit dialog's invoice search", "deposit.nomatch"}}) {
        const auto form = both(key);
        const auto twin = both((std::string(key) + ".bare").c_str());
        std::printf("%s, no match, past its fifth run: %.3f / %.3f ms (processor %.3f / %.3f); bare twin %.3f / %.3f ms "
                    "(processor %.3f / %.3f)\n",
                    name, form[0], form[1], form[2], form[3], twin[0], twin[1], twin[2], twin[3]);
    }
    // Every keystroke of the two searches typed as a user types them, beside their bare twins.
    for (const auto& [name, key, typed] : {std::tuple{"receipts' invoice search", "receipts.key", kTypedInvoice},
                                           std::tuple{"stock hub's description", "stock.key", QStringLiteral("zinc anode")}}) {
        std::printf("%s, each keystroke past its fifth run (ms; processor in brackets): typed | 1 000 | bare | 100 000 | bare\n", name);
        for (int n = 1; n <= int(typed.size()); ++n) {
            const std::string k = key + std::to_string(n);
            const auto form = both(k.c_str());
            const auto twin = both((k + ".bare").c_str());
            std::printf("  %-12s | %7.3f (%7.3f) | %7.3f (%7.3f) | %7.3f (%7.3f) | %7.3f (%7.3f)\n",
                        ("\"" + typed.left(n) + "\"").toUtf8().constData(), form[0], form[2], twin[0], twin[2], form[1], form[3],
                        twin[1], twin[3]);
        }
    }
    std::printf("stock hub's description in the code's order, text most items hold, past its fifth run (ms; processor in "
                "brackets): typed | 1 000 | bare | 100 000 | bare\n");
    for (const auto& [key, typed] : {std::pair{"stock.common1", "v"}, std::pair{"stock.common2", "va"},
                                     std::pair{"stock.common5", "valve"}}) {
        const auto form = both(key);
        const auto twin = both((std::string(key) + ".bare").c_str());
        std::printf("  %-12s | %7.3f (%7.3f) | %7.3f (%7.3f) | %7.3f (%7.3f) | %7.3f (%7.3f)\n",
                    (std::string("\"") + typed + "\"").c_str(), form[0], form[2], twin[0], twin[2], form[1], form[3], twin[1],
                    twin[3]);
    }
    std::printf("the same in each other title's order, past its fifth run (ms): order | 1 000: v, va, valve | 100 000: v, va, "
                "valve\n");
    for (const auto& [order, column] : kStockTitleOrders) {
        (void)column;
        double figures[2][3] = {};
        for (int k = 0; k < 3; ++k) {
            const std::string key = std::string("stock.") + order + "." + kStockCommonTexts[k].first;
            const auto form = both(key.c_str());
            figures[0][k] = form[0];
            figures[1][k] = form[1];
        }
        std::printf("  %-12s | %7.3f %7.3f %7.3f | %7.3f %7.3f %7.3f\n", order, figures[0][0], figures[0][1], figures[0][2],
                    figures[1][0], figures[1][1], figures[1][2]);
    }
    const auto prepare = both("start.prepare");
    const auto look = both("start.prepare.bare");
    std::printf("a start readying a folder readied before: %.3f ms at 1 000, %.3f ms at 100 000 (processor %.3f / %.3f); "
                "the look for tables without statistics, bare: %.3f / %.3f ms\n",
                prepare[0], prepare[1], prepare[2], prepare[3], look[0], look[1]);
    const auto fresh = both("connection.new");
    const auto pooled = both("connection.pooled");
    const auto bareOpen = both("connection.pooled.bare");
    std::printf("a form's connection: new %.3f / %.3f ms; handed on by the pool %.3f / %.3f ms (processor %.3f / %.3f); "
                "a bare engine's own, opened and closed, %.3f / %.3f ms\n",
                fresh[0], fresh[1], pooled[0], pooled[1], pooled[2], pooled[3], bareOpen[0], bareOpen[1]);
    const auto deposit = both("deposit.nomatch");
    const auto depositBare = both("deposit.nomatch.bare");
    const auto depositWalk = both("deposit.nomatch.walk");
    const auto depositOpen = both("deposit.open");
    const auto depositUnordered = both("deposit.nomatch.unordered");
    std::printf("deposit dialog, every receipt still to bank: opening %.3f / %.3f ms; invoice search, no match %.3f / %.3f ms "
                "(processor %.3f / %.3f); bare through the trigram index %.3f / %.3f ms (processor %.3f / %.3f), "
                "the same without the list's order %.3f / %.3f ms (processor %.3f / %.3f); walking bare %.3f / %.3f ms\n",
                depositOpen[0], depositOpen[1], deposit[0], deposit[1], deposit[2], deposit[3], depositBare[0],
                depositBare[1], depositBare[2], depositBare[3], depositUnordered[0], depositUnordered[1], depositUnordered[2],
                depositUnordered[3], depositWalk[0], depositWalk[1]);
    const double run = value(small, "recurring.run");
    std::printf("recurring run of %d invoices: %.1f ms; by hand, a transaction each: %.1f ms (%.2fx); all in one: %.1f ms "
                "(%.2fx)\n",
                1000, run, value(small, "recurring.bare.each"), run / value(small, "recurring.bare.each"),
                value(small, "recurring.bare.one"), run / value(small, "recurring.bare.one"));
    const auto perCustomer = [&](const Results& r, const char* key) {
        return std::pair{value(r, QLatin1String(key)), value(r, QLatin1String(key) + QStringLiteral(".cpu"))};
    };
    const auto [runSmall, runSmallCpu] = perCustomer(small, "statements.run");
    const auto [runLarge, runLargeCpu] = perCustomer(large, "statements.run");
    const auto [bareSmall, bareSmallCpu] = perCustomer(small, "statements.run.bare");
    const auto [bareLarge, bareLargeCpu] = perCustomer(large, "statements.run.bare");
    std::printf("statement run, ms per customer (processor time in brackets): %.3f (%.3f) at 1 000, %.3f (%.3f) at "
                "100 000 (%.2fx); bare %.3f (%.3f) at 1 000 (%.2fx), %.3f (%.3f) at 100 000 (%.2fx)\n",
                runSmall, runSmallCpu, runLarge, runLargeCpu, ratio(runSmall, runLarge), bareSmall, bareSmallCpu,
                ratio(bareSmall, runSmall), bareLarge, bareLargeCpu, ratio(bareLarge, runLarge));
    std::printf("statement run, the whole run of every customer: %.1f ms at 1 000, bare %.1f ms (%.2fx); %.1f ms at "
                "100 000, bare %.1f ms (%.2fx)\n",
                value(small, "statements.run.whole"), value(small, "statements.run.bare.whole"),
                ratio(value(small, "statements.run.bare.whole"), value(small, "statements.run.whole")),
                value(large, "statements.run.whole"), value(large, "statements.run.bare.whole"),
                ratio(value(large, "statements.run.bare.whole"), value(large, "statements.run.whole")));
    const auto [readsSmall, readsSmallCpu] = perCustomer(small, "statements.run.reads");
    const auto [readsLarge, readsLargeCpu] = perCustomer(large, "statements.run.reads");
    const auto [sumsSmall, sumsSmallCpu] = perCustomer(small, "statements.run.bare.sums");
    const auto [sumsLarge, sumsLargeCpu] = perCustomer(large, "statements.run.bare.sums");
    std::printf("statement run, ms per customer: its reads through the data layer %.3f (%.3f) at 1 000, %.3f (%.3f) at "
                "100 000, so laying the pages out %.3f / %.3f; bare with the sums read by SQL as the run once did "
                "%.3f (%.3f) / %.3f (%.3f), the run %.2fx / %.2fx that\n",
                readsSmall, readsSmallCpu, readsLarge, readsLargeCpu, runSmall - readsSmall, runLarge - readsLarge,
                sumsSmall, sumsSmallCpu, sumsLarge, sumsLargeCpu, ratio(sumsSmall, runSmall), ratio(sumsLarge, runLarge));
    std::printf("stock value report at 100 000 items: built in %.1f ms; its SQL read bare in %.1f ms (%.2fx), "
                "the fields it prints alone in %.1f ms (%.2fx)\n",
                value(large, "report.build"), value(large, "report.read"),
                value(large, "report.build") / value(large, "report.read"), value(large, "report.readfields"),
                value(large, "report.build") / value(large, "report.readfields"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::SizedRunOptions options = bench::readSizedRunOptions(argc, argv);
    if (options.runs > 0)
        runs = options.runs;
    const QString& what = options.what;
    const QString& folder = options.folder;
    const int rows = options.rows;
    const bool server = options.server;
    const QStringList& parts = options.parts;
    const int largeRows = options.largeRows;
    const QString& keep = options.keep;
    try {
        if (!what.isEmpty())
            return measure(what, folder, rows, options.dump);
        QTemporaryDir temporary;
        if (!keep.isEmpty())
            QDir().mkpath(keep);
        const QDir home(keep.isEmpty() ? temporary.path() : QDir(keep).absolutePath());
        std::unique_ptr<bench::ThrowAwayServer> pg;
        struct Engine {
            const char* name;
            QString small;
            QString large;
            bool server = false;
        };
        // Each size has a name of its own, also when the larger is as small as the first (--large
        // 1000); the larger keeps the name a kept folder was made under.
        const QString largeName = QString::number(largeRows);
        std::vector<Engine> engines{{"SQLite", temporary.filePath("sqlite-small-1000"), home.filePath("sqlite-" + largeName)}};
        if (server) {
            pg = std::make_unique<bench::ThrowAwayServer>(home.path(), !keep.isEmpty());
            engines.push_back({"PostgreSQL", pg->folder("zrc_road_small_1000"), pg->folder("zrc_road_" + largeName, true), true});
        }
        const QString runsText = QString::number(runs);
        for (const Engine& engine : engines) {
            Results small;
            Results large;
            for (const bool larger : {false, true}) {
                const int size = larger ? largeRows : 1000;
                Results* out = larger ? &large : &small;
                const QString at = larger ? engine.large : engine.small;
                const QStringList base{"--folder", at, "--rows", QString::number(size), "--runs", runsText};
                // A kept folder is generated once: its mark is written when it is whole.
                const bool kept = !keep.isEmpty() && larger;
                const QString made = at + QStringLiteral(".made");
                if (!kept || !QFile::exists(made)) {
                    if (kept && !engine.server && QFile::exists(at))
                        QDir(at).removeRecursively();  // a generation cut short
                    else if (kept && engine.server)
                        pg->folder(QFileInfo(at).fileName());  // its database made empty again
                    bool generated = false;
                    bench::runChildFigures(QStringList{"--measure", "generate"} + base, &generated);
                    if (generated && kept)
                        QFile(made).open(QIODevice::WriteOnly);
                }
                // A kept folder stays as generated: a copy of it is measured (the parts write).
                QStringList measured = base;
                if (kept) {
                    const QString name = QFileInfo(at).fileName() + QStringLiteral("_run");
                    if (engine.server) {
                        measured[1] = pg->folder(name, false, QFileInfo(at).fileName());
                    } else {
                        measured[1] = temporary.filePath(name);
                        QDir().mkpath(measured[1]);
                        for (const QString& file : QDir(at).entryList(QDir::Files))
                            QFile::copy(QDir(at).filePath(file), QDir(measured[1]).filePath(file));
                    }
                }
                // The openings last: they leave every receipt waiting for banking.
                for (const char* part : {"screens", "recurring", "report", "statements", "openings"}) {
                    if (QLatin1String(part) == QLatin1String("recurring") && larger)
                        continue;
                    if (!parts.isEmpty() && !parts.contains(QLatin1String(part)))
                        continue;
                    const Results got = bench::runChildFigures(QStringList{"--measure", QString::fromLatin1(part)} + measured);
                    out->insert(got.begin(), got.end());
                }
            }
            printTable(engine.name, small, large);
            std::fflush(stdout);
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
