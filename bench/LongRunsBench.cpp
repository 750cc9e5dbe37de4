// The long runs at two sizes, on SQLite and on a server, each beside its bare twin on the same
// folder (the same reads and writes in plain SQL through the engine's own library): the
// all-accounts journal report for a month and for a year, the aged creditors run, a price list
// of as many lines as the folder has invoices loaded into an empty stock file, the full backup
// and its restore, and a start (what runs before the first screen: the start-up upgrades and what
// the screens need of the folder; and apart, the rest of its readying after the first screen) on
// a folder readied before, on one without planner statistics and on one made before the trigram
// indexes and kept totals. A folder of N invoices holds
// N / 10 customers and job cards, 5 N cash-journal lines on 2 000 ledger accounts over two
// years, N / 20 suppliers with 2 N charges, and N / 5 stock items. Each size runs in a process of
// its own; each figure is the median of several runs.
//
//   zrc-bench-long-runs [--server] [--keep DIR] [--runs N] [--large N] [--parts journal,creditors,pricelist,archive,start]
//                       (--keep: the folders, and the server, are kept in DIR and measured
//                        again by the next run naming it, without generating them: each run
//                        measures a copy)
//   zrc-bench-long-runs --measure PART --folder DIR --rows N [--runs N] [--dump FILE]
//                       (--dump: the journal report's pages, item by item, for a comparison of
//                        two builds)
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/DataGenerator.h"
#include "bench/PageDump.h"
#include "bench/Engines.h"
#include "bench/SizeRuns.h"
#include "finreports/JournalReports.h"
#include "maintenance/Archive.h"
#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/FolderReadying.h"
#include "platform/report/Document.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "pricelists/PriceListRun.h"
#include "purchasing/CreditorAgeing.h"
#include "shell/StartupUpgrades.h"

namespace {

int runs = 3;
constexpr int kAccounts = 2000;
const QDate kToday(2025, 6, 15);
const QDate kJournalStart(2017, 4, 1);
const QDate kMonthFrom(2019, 3, 1), kMonthTo(2019, 3, 31);
const QDate kYearFrom(2018, 4, 1), kYearTo(2019, 3, 31);

// ---- Timing

double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// The median time in milliseconds of `work`, run `times` times, each after `before` (untimed).
double medianMs(const std::function<void()>& work, const std::function<void()>& before = {}, int times = runs)
{
    std::vector<double> all;
    for (int i = 0; i < times; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        all.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return medianOf(all);
}

std::map<QString, double> figures;
void put(const QString& key, double value)
{
    figures[key] = value;
    std::fprintf(stderr, "  %s %.1f\n", qPrintable(key), value);
}

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// ---- The bare engine of a folder: plain SQL (parameters ?1, ?2 ...) through its own library.

class Bare {
public:
    explicit Bare(const QString& folder)
    {
        server_ = db::Connection::onServer(folder);
        if (server_) {
            db::detail::ServerSettings settings;
            db::detail::readServerSettings(folder, settings);
            pg_ = PQconnectdb(settings.connectionString().toUtf8().constData());
            if (PQstatus(pg_) != CONNECTION_OK)
                fail(QString::fromUtf8(PQerrorMessage(pg_)));
        } else {
            // (Created only by ATTACH: the backup's files.)
            sqlite3_open_v2(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), &lite_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            // The journal and sync settings of the system's own connections.
            exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA busy_timeout=5000");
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

    bool server() const { return server_; }
    sqlite3* lite() const { return lite_; }
    PGconn* pg() const { return pg_; }

    // Statements without parameters, run as they are.
    void exec(const std::string& sql)
    {
        if (server_) {
            PGresult* r = PQexec(pg_, sql.c_str());
            check(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK, sql, PQerrorMessage(pg_));
            PQclear(r);
            return;
        }
        char* message = nullptr;
        if (sqlite3_exec(lite_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            check(false, sql, message ? message : sqlite3_errmsg(lite_));
    }

    // Runs `sql`, prepared once, with text values; reads every column of every row as text and
    // hands each row to `each` (when given). Returns the rows.
    int rows(const std::string& sql, const std::vector<std::string>& values,
             const std::function<void(const std::vector<std::string>&)>& each = {})
    {
        int n = 0;
        std::vector<std::string> row;
        if (server_) {
            auto& name = names_[sql];
            if (name.empty()) {
                name = "bare" + std::to_string(names_.size());
                const std::string text = QString::fromStdString(sql)
                                             .replace(QRegularExpression(QStringLiteral("\\?(\\d+)")), QStringLiteral("$\\1"))
                                             .toStdString();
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
            for (int i = 0; i < n; ++i) {
                row.clear();
                for (int c = 0; c < PQnfields(r); ++c)
                    row.emplace_back(PQgetvalue(r, i, c), std::size_t(PQgetlength(r, i, c)));
                if (each)
                    each(row);
            }
            PQclear(r);
            return n;
        }
        sqlite3_stmt*& s = statements_[sql];
        if (!s && sqlite3_prepare_v3(lite_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            check(false, sql, sqlite3_errmsg(lite_));
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, values[i].c_str(), int(values[i].size()), SQLITE_TRANSIENT);
        int rc = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++n;
            row.clear();
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row.emplace_back(text ? text : "", std::size_t(sqlite3_column_bytes(s, c)));
            }
            if (each)
                each(row);
        }
        if (rc != SQLITE_DONE)
            check(false, sql, sqlite3_errmsg(lite_));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return n;
    }

private:
    static void check(bool ok, const std::string& sql, const char* why)
    {
        if (!ok)
            fail(QStringLiteral("%1\n%2").arg(QString::fromStdString(sql), QString::fromUtf8(why)));
    }

    bool server_ = false;
    sqlite3* lite_ = nullptr;
    PGconn* pg_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::map<std::string, std::string> names_;
};

std::string text(const QDate& day)
{
    return day.toString(Qt::ISODate).toStdString();
}

// ---- The data

QString accountCode(int i)
{
    return QString::number(4000 + i);
}

QString supplierCode(int i)
{
    return QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
}

int suppliers(int rows)
{
    return std::max(50, rows / 20);
}

// A Placemakers price list line (fixed columns) of item `i`.
QByteArray placemakersLine(int i)
{
    const QString code = QString::number(100000 + i);
    const QString retail = QString::number(3.5 + (i % 100) / 100.0, 'f', 2);
    const QString text = code.leftJustified(8) + QStringLiteral("Galvanised bolt M%1 x 50 mm").arg(i % 40).leftJustified(60)
                         + QStringLiteral("BT").leftJustified(4) + retail.leftJustified(10) + QStringLiteral("EA").leftJustified(5)
                         + QStringLiteral("1.20").leftJustified(11) + QStringLiteral("2.40").leftJustified(11) + QString(40, ' ')
                         + QStringLiteral("FIX");
    return text.toLatin1() + "\r\n";
}

QString priceListFile(const QString& folder)
{
    return folder + QStringLiteral(".pricelist.txt");
}

void generate(const QString& folder, int rows)
{
    std::fprintf(stderr, "Generating the folder of %d invoices in %s ...\n", rows, qPrintable(folder));
    db::Connection::createDataFolder(folder);
    auto c = db::Connection::openFolder(folder);
    datagen::Options options;
    options.customers = options.jobs = std::max(100, rows / 10);
    options.invoices = rows;
    options.timesheetLines = options.materialLines = rows / 2;
    options.plantLines = rows / 10;
    options.cashLines = rows;
    options.stockItems = rows / 5;
    datagen::generate(*c, options, [](const QString& line) { std::fprintf(stderr, "  %s\n", qPrintable(line)); });
    c->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', GSTENABLED = 1, GSTPERCENT = 15, GSTEXCL = 0 WHERE COYCODE = 1");

    // The ledger: 1 000 income and 1 000 expense accounts of the company as a whole; 5 lines an
    // invoice over two years, spread over the accounts, every third in the full code's older
    // form ("1-4000" for "0-4000").
    {
        db::Transaction t(*c);
        for (int i = 0; i < kAccounts; ++i)
            c->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, DESCR, ALLOCPER, LINKCODE, FULLCODE) "
                    "VALUES ('1', ?, ?, ?, 0, '0', ?)",
                    {accountCode(i), i < kAccounts / 2 ? "INC" : "EXP", "Account " + accountCode(i), "0-" + accountCode(i)});
        const int lines = 5 * rows;
        const int perDay = std::max(1, lines / 730);
        for (int i = 0; i < lines; ++i) {
            const QString code = accountCode(int((qint64(i) * 7919) % kAccounts));
            c->exec("INSERT INTO CBACTTR (COYCODE, ACCTCODE, LINKCODE, FULLCODE, TRANDATE, DESC, REF, TRANNUM, AMOUNT, "
                    "BUSAMT, GSTAMT, HASBNKACCT, BNKTRNLNK) VALUES ('1', ?, '0', ?, ?, 'Parts and labour', 'R1', ?, ?, ?, ?, 1, "
                    "'1-2-3')",
                    {code, (i % 3 == 2 ? "1-" : "0-") + code, kJournalStart.addDays(i / perDay), i, 115.0 + i % 7,
                     100.0 + i % 7, 15.0});
        }
        t.commit();
    }
    // The payables: N / 20 suppliers with 40 charges each; every other charge paid by a cheque
    // with its journal line, a credit note on every tenth, a debit note on every twentieth, a
    // refund with its journal line on every fortieth.
    {
        db::Transaction t(*c);
        const int count = suppliers(rows);
        for (int s = 0; s < count; ++s)
            c->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", supplierCode(s)}, {"SUPPCOY", "1-" + supplierCode(s)},
                                 {"BUSNAME", QStringLiteral("Supplier %1").arg(s)}, {"SUPTRNO", "0"}});
        for (int i = 0; i < 2 * rows; ++i) {
            const QString supp = supplierCode(i % count);
            const QString key = "1-" + supp;
            const QString invoice = QStringLiteral("I%1").arg(i);
            const QDate due = kToday.addDays(-(i % 730));
            c->insert("CREDITORS", {{"COYCODE", "1"}, {"INVOICENO", invoice}, {"SUPPCODE", supp}, {"SUPPCOY", key},
                                    {"INVSUPCOY", invoice + "-" + supp + "-1"}, {"ENTRYDATE", due.addDays(-20)},
                                    {"DUEDATE", due}, {"AMOUNT", 115.0}, {"TOTCREDIT", i % 10 == 0 ? 10.0 : 0.0},
                                    {"TOTDEBIT", i % 20 == 0 ? 5.0 : 0.0}, {"AMTPAID", i % 2 == 0 ? 115.0 : 0.0}});
            if (i % 2 == 0) {
                c->insert("CBCHHDR", {{"COYCODE", "1"}, {"TRANNUM", i}, {"CHQDATE", due.addDays(5)}, {"SUPPCOY", key},
                                      {"SUPPLIER", supp}, {"AMOUNT", 115.0}});
                c->insert("CBACTTR", {{"COYCODE", "1"}, {"SUPPCODE", supp}, {"TRANDATE", due.addDays(5)}, {"AMOUNT", 115.0},
                                      {"TRANNUM", i}, {"REASON", "CHQ"}});
            }
            if (i % 10 == 0 || i % 20 == 0)
                c->insert("CBNOTES", {{"SUPPCOY", key}, {"SUPPCODE", supp}, {"COYCODE", "1"},
                                      {"CRDR", i % 20 == 0 ? "DR" : "CR"}, {"CRDRAMOUNT", i % 20 == 0 ? 5.0 : 10.0},
                                      {"CRDR_DATE", due}, {"INVCODECOY", invoice + "-" + supp + "-1"}});
            if (i % 40 == 0) {
                const QString ref = supp + "-6100-" + invoice;
                c->insert("TRANJOU", {{"COYCODE", "1"}, {"SUPPCOY", key}, {"PAYEE", "S"}, {"REF", ref},
                                      {"PAY_DATE", due.addDays(9)}, {"AMOUNT", 7.0}});
                c->insert("CBACTTR", {{"COYCODE", "1"}, {"SUPPCODE", supp}, {"TRANDATE", due.addDays(9)}, {"AMOUNT", 7.0},
                                      {"SRCHCODE", ref}, {"REASON", "PAY"}});
            }
        }
        c->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", "PLACE"}, {"SUPPCOY", "1-PLACE"}, {"BUSNAME", "Placemakers Trade"},
                             {"SUPTRNO", "0"}});
        t.commit();
    }
    c->refreshStatistics({"CBACCDET", "CBACTTR", "CBSUPP", "CREDITORS", "CBCHHDR", "CBNOTES", "TRANJOU"});
    // The price list: as many lines as invoices.
    QFile file(priceListFile(folder));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < rows; ++i)
        file.write(placemakersLine(i));
    // The server's own tidying round after bulk writes, made now rather than during a figure.
    if (db::Connection::onServer(folder))
        Bare(folder).exec("VACUUM ANALYZE");
}

// ---- The journal report


void measureJournal(const QString& folder, const QString& dump)
{
    auto c = db::Connection::openFolder(folder);
    Bare bare(folder);
    // The bare twin: the lines of every account of each section in account and date order
    // (income accounts by code, expense accounts by either form of the full code), and the
    // section sums, each read once.
    const std::string lines =
        "SELECT D.ACCTCODE, D.FULLCODE, D.DESCR, C.ACCTCODE, C.DESC, C.REF, C.REASON, C.TRANNUM, C.TRANDATE, C.AMOUNT, "
        "C.BUSAMT, C.GSTAMT FROM CBACCDET D JOIN CBACTTR C ON C.COYCODE = D.COYCODE AND ";
    const std::string range = " WHERE D.COYCODE = '1' AND D.TYPECODE = ?3 AND C.TRANDATE BETWEEN ?1 AND ?2";
    const std::string income = lines + "C.ACCTCODE = D.ACCTCODE" + range + " ORDER BY D.ACCTCODE, D.FULLCODE, C.TRANDATE, C.TRANNUM";
    const std::string expense = lines + "C.FULLCODE IN (D.FULLCODE, '1-' || D.ACCTCODE)" + range
                                + " ORDER BY D.ACCTCODE, D.FULLCODE, C.TRANDATE, C.TRANNUM";
    const std::string sums = "SELECT SUM(C.AMOUNT), SUM(C.GSTAMT), SUM(C.BUSAMT) FROM CBACCDET D JOIN CBACTTR C ON "
                             "C.COYCODE = D.COYCODE AND C.ACCTCODE = D.ACCTCODE" + range;
    const std::string expenseSums = "SELECT SUM(C.AMOUNT), SUM(C.GSTAMT), SUM(C.BUSAMT) FROM CBACCDET D JOIN CBACTTR C ON "
                                    "C.COYCODE = D.COYCODE AND C.FULLCODE IN (D.FULLCODE, '1-' || D.ACCTCODE)" + range;
    for (const auto& [name, from, to] : {std::tuple{"month", kMonthFrom, kMonthTo}, std::tuple{"year", kYearFrom, kYearTo}}) {
        const finreports::JournalChoice choice{.coy = 1, .layout = finreports::JournalLayout::AllAccounts, .hasFrom = true,
                                               .from = from, .to = to, .printDate = kToday};
        int pages = 0;
        put(QStringLiteral("journal.%1").arg(name), medianMs([&] {
                const report::Document doc = finreports::journalReport(*c, choice);
                pages = doc.pageCount();
                if (!dump.isEmpty())
                    bench::dumpPages(doc, dump + QLatin1Char('.') + QLatin1String(name));
            }));
        put(QStringLiteral("journal.%1.pages").arg(name), pages);
        const std::vector<std::string> income_{text(from), text(to), "INC"};
        const std::vector<std::string> expense_{text(from), text(to), "EXP"};
        put(QStringLiteral("journal.%1.bare").arg(name), medianMs([&] {
                bare.rows(sums, income_);
                bare.rows(expenseSums, expense_);
                bare.rows(income, income_);
                bare.rows(expense, expense_);
            }));
    }
}

// ---- Aged creditors

void measureCreditors(const QString& folder)
{
    auto c = db::Connection::openFolder(folder);
    put("creditors", medianMs([&] { purchasing::ageCreditors(*c, 1, kToday); }));
    // The bare twin: the four buckets per supplier of the company's charges and journal lines
    // (a refund's line, which a supplier's receipt names, counts for the supplier), in one read.
    Bare bare(folder);
    const QDate m0(kToday.year(), kToday.month(), 1);
    const std::string sql =
        "SELECT S.SUPPCODE, S.FULLNAME, SUM(CASE WHEN X.D >= ?1 THEN X.A ELSE 0 END), "
        "SUM(CASE WHEN X.D >= ?2 AND X.D < ?1 THEN X.A ELSE 0 END), SUM(CASE WHEN X.D >= ?3 AND X.D < ?2 THEN X.A ELSE 0 END), "
        "SUM(CASE WHEN X.D < ?3 THEN X.A ELSE 0 END) FROM CBSUPP S JOIN ("
        "SELECT SUPPCODE, DUEDATE AS D, AMOUNT + TOTDEBIT - TOTCREDIT AS A FROM CREDITORS WHERE COYCODE = '1' AND DUEDATE <= ?4 "
        "UNION ALL SELECT J.SUPPCODE, J.TRANDATE, CASE WHEN R.REF IS NULL THEN 0 - J.AMOUNT ELSE J.AMOUNT END FROM CBACTTR J "
        "LEFT JOIN (SELECT DISTINCT REF FROM TRANJOU WHERE COYCODE = '1' AND PAYEE = 'S') R ON R.REF = J.SRCHCODE "
        "WHERE J.COYCODE = '1' AND J.TRANDATE <= ?4) X ON X.SUPPCODE = S.SUPPCODE WHERE S.COYNO = 1 "
        "GROUP BY S.SUPPCODE, S.FULLNAME ORDER BY S.SUPPCODE";
    const std::vector<std::string> values{text(m0), text(m0.addMonths(-1)), text(m0.addMonths(-2)), text(kToday)};
    put("creditors.bare", medianMs([&] { bare.rows(sql, values); }));
}

// ---- The price list

std::string trimmedRight(const std::string& s)
{
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// On SQLite, the items' descriptions written since the trigram index was last brought up to
// date are taken into it, as the system's commit does (a folder whose triggers write the index
// itself has no table of pending rows). Run on an emptied stock file: the index of single
// characters and pairs beside it only loses the rows.
void settleItemTrigrams(Bare& bare)
{
    if (bare.server() || bare.rows("SELECT 1 FROM sqlite_master WHERE name = 'TRI_MATERIALS_MATDESC_PENDING'", {}) == 0)
        return;
    if (bare.rows("SELECT 1 FROM sqlite_master WHERE name = 'TRI_MATERIALS_MATDESC_GRAMS'", {}) > 0)
        bare.exec("DELETE FROM TRI_MATERIALS_MATDESC_GRAMS WHERE rowid IN (SELECT ID FROM TRI_MATERIALS_MATDESC_PENDING)");
    bare.exec("DELETE FROM TRI_MATERIALS_MATDESC WHERE rowid IN (SELECT ID FROM TRI_MATERIALS_MATDESC_PENDING)");
    bare.exec("INSERT INTO TRI_MATERIALS_MATDESC (rowid, MATDESC) SELECT ROW_ID, MATDESC FROM MATERIALS "
              "WHERE ROW_ID IN (SELECT ID FROM TRI_MATERIALS_MATDESC_PENDING)");
    bare.exec("DELETE FROM TRI_MATERIALS_MATDESC_PENDING");
}

void measurePriceList(const QString& folder, int rows)
{
    const QString file = priceListFile(folder);
    Bare bare(folder);
    const auto emptyStock = [&] {
        bare.exec(bare.server() ? "BEGIN" : "BEGIN IMMEDIATE");
        bare.exec("DELETE FROM MATERIALS");
        bare.exec("DELETE FROM STKLINE");
        settleItemTrigrams(bare);
        bare.exec("COMMIT");
    };
    put("pricelist", medianMs([&] {
            auto c = db::Connection::openFolder(folder);
            pricelists::RunOptions options;
            options.supplierCode = QStringLiteral("PLACE");
            const pricelists::RunResult result =
                pricelists::runPriceList(*c, {pricelists::Source::Placemakers, pricelists::Mode::Load, file, 1, options});
            if (result.itemsStored != rows)
                fail(QStringLiteral("The price list stored %1 items of %2: %3").arg(result.itemsStored).arg(rows).arg(result.stopReason));
        }, emptyStock));
    // The bare twin: the same items inserted one by one in one transaction, the list's line
    // made once, the trigram index brought up to date before the commit.
    put("pricelist.bare", medianMs([&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            bare.exec(bare.server() ? "BEGIN" : "BEGIN IMMEDIATE");
            bool lineMade = false;
            while (!in.atEnd()) {
                std::string l = in.readLine().toStdString();
                while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
                    l.pop_back();
                const std::string code = trimmedRight(l.substr(0, 8));
                bare.rows("INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, STOCKCODE, SUPPCODE, MATDESC, "
                          "STKGROUP, MATPRICE, UNITS, MATBUY, MATCOST, STKLINE, ITEMSTOCK, MATACTIVE, HASITEMS, MATNUM, "
                          "AUTOLOAD, LINENO) VALUES (1, ?1, ?2, ?1, ?3, 'PLACE', ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0, 1, 0, 0, 1, 0)",
                          {code, code + "-1", l.substr(0, 8) + "-PL", trimmedRight(l.substr(8, 60)),
                           trimmedRight(l.substr(68, 4)), trimmedRight(l.substr(72, 10)), trimmedRight(l.substr(82, 5)),
                           trimmedRight(l.substr(87, 11)), trimmedRight(l.substr(98, 11)), l.substr(149) + "-PL"});
                if (!lineMade) {
                    bare.rows("INSERT INTO STKLINE (COYCODE, CNTRLCODE, STKDESC, STKCOY) VALUES (1, ?1, ?1, ?2)",
                              {l.substr(149) + "-PL", l.substr(149) + "-PL-1"});
                    lineMade = true;
                }
            }
            settleItemTrigrams(bare);
            bare.exec("COMMIT");
        }, emptyStock));
}

// ---- Backup and restore

// The statements that make `table`'s indexes again in the attached file "f".
std::vector<std::string> fileIndexes(Bare& bare, const std::string& table)
{
    std::vector<std::string> made;
    bare.rows("SELECT name, sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL", {table},
              [&](const std::vector<std::string>& row) {
                  std::string sql = row[1];
                  const std::string quoted = "\"" + row[0] + "\"";
                  std::size_t at = sql.find(quoted);
                  if (at == std::string::npos)
                      at = sql.find(row[0]);
                  if (at != std::string::npos)
                      sql.insert(at, "f.");
                  made.push_back(sql);
              });
    return made;
}

// The keys of the server's indexes, table by table (lower-case names), in one catalogue read:
// the ones a table file holds (not the primary key, not the trigram indexes, the row identity
// that closes each left out).
std::map<std::string, std::vector<std::pair<std::string, std::string>>> serverIndexes(Bare& bare)
{
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> all;
    bare.rows("SELECT t.relname, i.relname, string_agg(pg_get_indexdef(i.oid, k, true), ', ' ORDER BY k) "
              "FILTER (WHERE pg_get_indexdef(i.oid, k, true) <> 'row_id') FROM pg_index x "
              "JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
              "CROSS JOIN generate_series(1, x.indnatts) k WHERE t.relnamespace = current_schema()::regnamespace "
              "AND NOT x.indisprimary AND i.relname NOT LIKE 'tri\\_%' GROUP BY t.relname, i.relname, i.oid ORDER BY i.oid",
              {}, [&](const std::vector<std::string>& row) { all[row[0]].emplace_back(row[1], row[2]); });
    return all;
}

// The server's rows of `table` as SQLite's table file holds them (text, NULL for none), with the
// table's indexes, brought to the disk when the file is committed as the SQLite twin's files are.
void copyToFile(Bare& bare, const std::string& table, const std::string& file,
                const std::vector<std::pair<std::string, std::string>>& indexes)
{
    sqlite3* f = nullptr;
    sqlite3_open(file.c_str(), &f);
    sqlite3_exec(f, "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL; BEGIN", nullptr, nullptr, nullptr);
    PGresult* r = PQexec(bare.pg(), ("SELECT * FROM \"" + QString::fromStdString(table).toLower().toStdString() + "\"").c_str());
    std::string columns;
    std::string marks;
    for (int c = 0; c < PQnfields(r); ++c) {
        columns += std::string(c ? ", " : "") + "\"" + QString::fromUtf8(PQfname(r, c)).toUpper().toStdString() + "\"";
        marks += std::string(c ? ", ?" : "?");
    }
    sqlite3_exec(f, ("CREATE TABLE \"" + table + "\" (" + columns + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(f, ("INSERT INTO \"" + table + "\" VALUES (" + marks + ")").c_str(), -1, &insert, nullptr);
    for (int row = 0; row < PQntuples(r); ++row) {
        for (int c = 0; c < PQnfields(r); ++c)
            sqlite3_bind_text(insert, c + 1, PQgetvalue(r, row, c), PQgetlength(r, row, c), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    PQclear(r);
    sqlite3_finalize(insert);
    for (const auto& [index, keys] : indexes)
        if (sqlite3_exec(f, ("CREATE INDEX \"" + index + "\" ON \"" + table + "\" (" + keys + ")").c_str(), nullptr, nullptr,
                         nullptr)
            != SQLITE_OK)
            fail(QStringLiteral("The index %1 of %2: %3").arg(QString::fromStdString(index), QString::fromStdString(table),
                                                              QString::fromUtf8(sqlite3_errmsg(f))));
    sqlite3_exec(f, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(f);
}

// The rows of a table file copied into the server's table through COPY, in its column order.
void copyFromFile(Bare& bare, const std::string& table, const std::string& file)
{
    sqlite3* f = nullptr;
    sqlite3_open_v2(file.c_str(), &f, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(f, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &read, nullptr);
    std::string columns;
    for (int c = 0; c < sqlite3_column_count(read); ++c)
        columns += std::string(c ? ", " : "") + "\"" + QString::fromUtf8(sqlite3_column_name(read, c)).toLower().toStdString() + "\"";
    const std::string name = QString::fromStdString(table).toLower().toStdString();
    PQclear(PQexec(bare.pg(), ("COPY \"" + name + "\" (" + columns + ") FROM STDIN").c_str()));
    std::string buffer;
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(read); ++c) {
            if (c)
                buffer += '\t';
            if (sqlite3_column_type(read, c) == SQLITE_NULL) {
                buffer += "\\N";
                continue;
            }
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(read, c));
            for (int i = 0, n = sqlite3_column_bytes(read, c); i < n; ++i) {
                const char ch = v[i];
                if (ch == '\\' || ch == '\t' || ch == '\n' || ch == '\r')
                    buffer += ch == '\\' ? "\\\\" : ch == '\t' ? "\\t" : ch == '\n' ? "\\n" : "\\r";
                else
                    buffer += ch;
            }
        }
        buffer += '\n';
        if (buffer.size() > 1 << 16) {
            PQputCopyData(bare.pg(), buffer.data(), int(buffer.size()));
            buffer.clear();
        }
    }
    PQputCopyData(bare.pg(), buffer.data(), int(buffer.size()));
    PQputCopyEnd(bare.pg(), nullptr);
    PGresult* r = PQgetResult(bare.pg());
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        fail(QStringLiteral("COPY into %1: %2").arg(QString::fromStdString(table), QString::fromUtf8(PQerrorMessage(bare.pg()))));
    PQclear(r);
    sqlite3_finalize(read);
    sqlite3_close(f);
}

void measureArchive(const QString& folder)
{
    QTemporaryDir sets;
    const QString set = sets.filePath(QStringLiteral("set"));
    const QString bareSet = sets.filePath(QStringLiteral("bare"));
    auto c = db::Connection::openFolder(folder);
    const QList<maintenance::ArchiveEntry> list = maintenance::backupList(*c);
    const auto fresh = [](const QString& dir) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
    };
    put("backup", medianMs([&] {
            const auto result = maintenance::backUp(*c, set, 0, {});
            if (!result.ok)
                fail(QStringLiteral("The backup failed on %1: %2").arg(result.failedFile, result.reason));
        }, [&] { fresh(set); }));
    put("restore", medianMs([&] {
            const auto result = maintenance::restore(*c, set, {});
            if (!result.ok)
                fail(QStringLiteral("The restore failed on %1: %2").arg(result.failedFile, result.reason));
        }));
    c.reset();

    // The bare twins: every table copied to a file of its own with its indexes, and back.
    Bare bare(folder);
    const auto bareBackup = [&] {
        QDir().mkpath(bareSet);
        const auto indexes = bare.server() ? serverIndexes(bare) : decltype(serverIndexes(bare)){};
        for (const auto& e : list) {
            const std::string file = QDir(bareSet).filePath(e.file).toStdString();
            const std::string table = e.table.toStdString();
            if (bare.server()) {
                const auto found = indexes.find(e.table.toLower().toStdString());
                copyToFile(bare, table, file, found == indexes.end() ? decltype(found->second){} : found->second);
                continue;
            }
            bare.exec("ATTACH DATABASE '" + file + "' AS f");
            bare.exec("BEGIN");
            bare.exec("CREATE TABLE f.\"" + table + "\" AS SELECT * FROM \"" + table + "\"");
            for (const std::string& index : fileIndexes(bare, table))
                bare.exec(index);
            bare.exec("COMMIT");
            bare.exec("DETACH DATABASE f");
        }
    };
    put("backup.bare", medianMs(bareBackup, [&] { fresh(bareSet); }));
    // (SQLite attaches no file inside a transaction: there each table is copied back in one of
    // its own; the server's in one for all.)
    put("restore.bare", medianMs([&] {
            if (bare.server())
                bare.exec("BEGIN");
            for (const auto& e : list) {
                if (e.table == QLatin1String("INVLINES"))
                    continue;
                const std::string file = QDir(bareSet).filePath(e.file).toStdString();
                const std::string table = e.table.toStdString();
                if (bare.server()) {
                    bare.exec("DELETE FROM \"" + QString::fromStdString(table).toLower().toStdString() + "\"");
                    copyFromFile(bare, table, file);
                    continue;
                }
                bare.exec("ATTACH DATABASE '" + file + "' AS f");
                bare.exec("BEGIN IMMEDIATE");
                bare.exec("DELETE FROM \"" + table + "\"");
                bare.exec("INSERT INTO \"" + table + "\" SELECT * FROM f.\"" + table + "\"");
                bare.exec("COMMIT");
                bare.exec("DETACH DATABASE f");
            }
            if (bare.server())
                bare.exec("COMMIT");
        }));
}

// ---- A start

// The planner statistics of every table thrown away, as a folder loaded elsewhere has none.
void forgetStatistics(Bare& bare)
{
    if (bare.server()) {
        bare.exec("DELETE FROM pg_statistic WHERE starelid IN (SELECT oid FROM pg_class WHERE relnamespace = "
                  "current_schema()::regnamespace)");
        bare.exec("UPDATE zrc_layer SET statistics = -1");
        return;
    }
    bare.exec("DELETE FROM sqlite_stat1");
}

// The trigram indexes and kept totals taken out, as in a folder made before them.
void forgetUpkeep(Bare& bare)
{
    std::vector<std::string> drops;
    if (bare.server()) {
        bare.rows("SELECT 'DROP INDEX ' || quote_ident(relname) FROM pg_class WHERE relkind = 'i' AND relname LIKE 'tri\\_%' "
                  "AND relnamespace = current_schema()::regnamespace UNION ALL "
                  "SELECT 'DROP TRIGGER ' || quote_ident(g.tgname) || ' ON ' || quote_ident(c.relname) FROM pg_trigger g "
                  "JOIN pg_class c ON c.oid = g.tgrelid WHERE NOT g.tgisinternal AND c.relnamespace = current_schema()::regnamespace",
                  {}, [&](const std::vector<std::string>& row) { drops.push_back(row[0]); });
        drops.push_back("DROP TABLE IF EXISTS zrc_totals");
    } else {
        bare.rows("SELECT 'DROP TRIGGER \"' || name || '\"' FROM sqlite_master WHERE type = 'trigger' UNION ALL "
                  "SELECT 'DROP TABLE \"' || name || '\"' FROM sqlite_master WHERE type = 'table' "
                  "AND (sql LIKE 'CREATE VIRTUAL%' OR name = 'ZRC_TOTALS')",
                  {}, [&](const std::vector<std::string>& row) { drops.push_back(row[0]); });
    }
    bare.exec("BEGIN");
    for (const std::string& drop : drops)
        bare.exec(drop);
    bare.exec("COMMIT");
}

void measureStart(const QString& folder)
{
    // What runs before the first screen: the start-up upgrades and what the screens need of the
    // folder; after it, the rest of the folder's readying (in a progress window when it lasts).
    const auto beforeFirstScreen = [&] {
        auto c = db::Connection::openFolder(folder);
        shell::runStartupUpgrades(*c);
        db::prepareFolderForUse(*c);
    };
    const auto afterFirstScreen = [&] {
        auto c = db::Connection::openFolder(folder);
        for (const db::ReadyingStep& step : db::readyingSteps(*c))
            step.run();
    };
    beforeFirstScreen();
    afterFirstScreen();
    Bare bare(folder);
    // Each start `times` times from the folder as `make` leaves it.
    const auto starts = [&](const QString& key, const std::function<void()>& make, int times) {
        std::vector<double> before;
        std::vector<double> after;
        for (int i = 0; i < times; ++i) {
            if (make)
                make();
            before.push_back(medianMs(beforeFirstScreen, {}, 1));
            after.push_back(medianMs(afterFirstScreen, {}, 1));
        }
        put(key, medianOf(before));
        put(key + QStringLiteral(".after"), medianOf(after));
    };
    starts("start.ready", {}, runs);
    // Its bare twin: the engine's own connection and one read of its catalogue.
    put("start.ready.bare", medianMs([&] {
            Bare b(folder);
            b.rows(b.server() ? "SELECT COUNT(*) FROM pg_class" : "SELECT COUNT(*) FROM sqlite_master", {});
        }));
    starts("start.nostatistics", [&] { forgetStatistics(bare); }, runs);
    starts("start.noupkeep", [&] { forgetUpkeep(bare); }, 1);
}

int measure(const QString& what, const QString& folder, int rows, const QString& dump)
{
    QTemporaryDir temporary;
    sys::setUserRootForTests(temporary.path());
    sys::setDataFolderOverride(folder);
    sys::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
    ui::ScriptedDialogs dialogs;  // nothing is shown
    // Each part measures the folder as the program keeps it once it has opened it (a folder
    // generated by an earlier build gains what this one keeps beside its tables).
    if (what != QLatin1String("generate"))
        db::Connection::openFolder(folder)->prepareFolder();
    if (what == QLatin1String("generate"))
        generate(folder, rows);
    else if (what == QLatin1String("journal"))
        measureJournal(folder, dump);
    else if (what == QLatin1String("creditors"))
        measureCreditors(folder);
    else if (what == QLatin1String("pricelist"))
        measurePriceList(folder, rows);
    else if (what == QLatin1String("archive"))
        measureArchive(folder);
    else if (what == QLatin1String("start"))
        measureStart(folder);
    for (const auto& [key, value] : figures)
        std::printf("%s %.4f\n", qPrintable(key), value);
    return 0;
}

// ---- The table

using Results = std::map<QString, double>;

void printTable(const char* engine, int large, const Results& small, const Results& big)
{
    struct Row {
        const char* title;
        const char* key;
        const char* bare;
    };
    const Row rows[] = {
        {"all-accounts journal report, a month", "journal.month", "journal.month.bare"},
        {"all-accounts journal report, a year", "journal.year", "journal.year.bare"},
        {"aged creditors", "creditors", "creditors.bare"},
        {"price list loaded (a line an invoice)", "pricelist", "pricelist.bare"},
        {"backup", "backup", "backup.bare"},
        {"restore", "restore", "restore.bare"},
        {"start, folder readied before", "start.ready", "start.ready.bare"},
        {"  its readying after the first screen", "start.ready.after", nullptr},
        {"start, folder without statistics", "start.nostatistics", "start.ready.bare"},
        {"  its readying after the first screen", "start.nostatistics.after", nullptr},
        {"start, folder made before trigram indexes", "start.noupkeep", "start.ready.bare"},
        {"  its readying after the first screen", "start.noupkeep.after", nullptr},
    };
    std::printf("\n%s (ms on the clock, medians of %d; each size beside its bare twin on the same folder)\n", engine, runs);
    std::printf("| %-42s | %10s | %10s | %8s | %10s | %10s | %8s |\n", "run", "1 000", "bare", "÷ bare",
                QString::number(large).toLatin1().constData(), "bare", "÷ bare");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(44, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(10, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(10, '-').c_str());
    const auto value = [](const Results& r, const char* key) {
        const auto it = r.find(QLatin1String(key));
        return it == r.end() ? -1.0 : it->second;
    };
    for (const Row& row : rows) {
        std::printf("| %-42s |", row.title);
        for (const Results* r : {&small, &big}) {
            const double ours = value(*r, row.key);
            const double bare = row.bare ? value(*r, row.bare) : -1;
            if (ours < 0)
                std::printf(" %10s | %10s | %8s |", "-", "-", "-");
            else if (bare <= 0)
                std::printf(" %10.1f | %10s | %8s |", ours, "-", "-");
            else
                std::printf(" %10.1f | %10.1f | %7.2fx |", ours, bare, ours / bare);
        }
        std::printf("\n");
    }
    std::printf("journal report pages: a month %.0f / %.0f, a year %.0f / %.0f\n", value(small, "journal.month.pages"),
                value(big, "journal.month.pages"), value(small, "journal.year.pages"), value(big, "journal.year.pages"));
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
    const QString& dump = options.dump;
    try {
        if (!what.isEmpty())
            return measure(what, folder, rows, dump);
        QTemporaryDir temporary;
        if (!keep.isEmpty())
            QDir().mkpath(keep);
        const QDir home(keep.isEmpty() ? temporary.path() : QDir(keep).absolutePath());
        std::unique_ptr<bench::ThrowAwayServer> pg;
        struct Engine {
            const char* name;
            bool server = false;
        };
        std::vector<Engine> engines{{"SQLite"}};
        if (server) {
            pg = std::make_unique<bench::ThrowAwayServer>(home.path(), !keep.isEmpty());
            engines.push_back({"PostgreSQL", true});
        }
        const QString runsText = QString::number(runs);
        for (const Engine& engine : engines) {
            std::map<int, Results> results;
            // Each size once: "--large 1000" asks for the one size, whose folder is made once.
            QList<int> sizes{1000};
            if (largeRows != 1000)
                sizes.append(largeRows);
            for (const int size : std::as_const(sizes)) {
                const QString name = QStringLiteral("long_%1_%2").arg(engine.server ? "pg" : "sqlite").arg(size);
                // A folder is generated once: its mark is written when it is whole.
                const QString made = home.filePath(name + QStringLiteral(".made"));
                QString at = home.filePath(name);
                if (!QFile::exists(made)) {
                    if (engine.server)
                        at = pg->folder(name);
                    else
                        QDir(at).removeRecursively();
                    bool generated = false;
                    bench::runChildFigures({"--measure", "generate", "--folder", at, "--rows", QString::number(size)}, &generated);
                    if (!generated)
                        throw db::Error(QStringLiteral("The folder %1 could not be generated.").arg(at));
                    QFile(made).open(QIODevice::WriteOnly);
                    // The price list file lies beside the folder, on the server's too.
                } else if (engine.server) {
                    at = pg->folder(name, true);
                }
                // The parts write: a copy of the folder is measured.
                QString measured = home.filePath(name + QStringLiteral("_run"));
                if (engine.server) {
                    measured = pg->folder(name + QStringLiteral("_run"), false, name);
                } else {
                    QDir(measured).removeRecursively();
                    QDir().mkpath(measured);
                    for (const QString& file : QDir(at).entryList(QDir::Files))
                        QFile::copy(QDir(at).filePath(file), QDir(measured).filePath(file));
                }
                QFile::remove(priceListFile(measured));
                QFile::copy(priceListFile(at), priceListFile(measured));
                const QStringList base{"--folder", measured, "--rows", QString::number(size), "--runs", runsText};
                for (const char* part : {"journal", "creditors", "pricelist", "archive", "start"}) {
                    if (!parts.isEmpty() && !parts.contains(QLatin1String(part)))
                        continue;
                    std::fprintf(stderr, "%s, %d: %s\n", engine.name, size, part);
                    const Results got = bench::runChildFigures(QStringList{"--measure", QString::fromLatin1(part)} + base);
                    results[size].insert(got.begin(), got.end());
                }
                if (!engine.server)
                    QDir(measured).removeRecursively();
            }
            printTable(engine.name, largeRows, results[1000], results[largeRows]);
            std::fflush(stdout);
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
