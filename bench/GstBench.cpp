// GST returns at two sizes on both engines: a company with 1 000 invoices (and as many notes,
// refunds and supplier charges, and 5 000 cash-journal lines) and one with 100 000 of each and
// 500 000 cash-journal lines, over two years. Boxes 5 to 15 on each basis and the finalising of a
// two-month period on the invoice and payments bases, beside the same reads and writes in plain
// SQL on the bare engine of the same folder (sqlite3 or libpq). Each figure is the median of
// several runs; the boxes themselves are printed too, so that two builds can be compared to the
// cent. A finalised period is opened again between runs, outside the timing.
//
//   zrc-bench-gst [--server] [--keep DIR] [--runs N] [--sizes 1000,100000]
//       --server: a throw-away PostgreSQL server beside SQLite (as the tests start theirs)
//       --keep:   the folders (and the server) are kept in DIR and measured again by the next
//                 run naming it, without generating them
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/BareServer.h"
#include "bench/BareSqlite.h"
#include "bench/Engines.h"
#include "bench/PostingBench.h"
#include "finreports/GstReturn.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RowWriter.h"

namespace {

// The same two dates stand as text in BareLite::bindPeriod and BarePg::values, and generate gives
// counted lines the day before the start. A change here has to be made there too, or the bare
// engine reads other rows than the program does.
const finreports::GstPeriod kPeriod{QDate(2019, 3, 1), QDate(2019, 4, 30)};
const QDate kFirstDay(2018, 1, 1);
// 365 days each of 2018 and 2019, so the last day is 31 December 2019. The period begins 424 days
// in and holds 61 days, about a twelfth of the rows.
const int kDays = 730;

// ---- The bare engine: the same statements, $1 the period's start and $2 its end

class Bare {
public:
    // measure owns either engine through a pointer to this base, so without a virtual destructor
    // BareLite would not get to finalise its statements.
    virtual ~Bare() = default;
    // Runs `sql` with the period bound and reads every column of every row.
    virtual void read(const std::string& sql) = 0;
    // For transaction control and writes. Both engines end the program when one fails, since a
    // write that did nothing would still yield a figure.
    virtual void run(const std::string& sql) = 0;
};

class BareLite : public Bare {
public:
    explicit BareLite(const QString& folder) : bare_(folder, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL") {}
    // The body runs before the members are destroyed, so the statements are gone by the time bare_
    // goes; sqlite3_close refuses a connection that still has unfinalised ones.
    ~BareLite() override
    {
        for (auto& [sql, s] : statements_)
            sqlite3_finalize(s);
    }
    void read(const std::string& sql) override
    {
        sqlite3_stmt* s = statement(sql);
        bindPeriod(s);
        // Fetching each column puts the cost of taking the values out into the bare figure. A
        // NULL, which SUM gives over no rows, comes out as 0.
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_double(s, c));
        // A statement that has been stepped takes no new bindings until it is reset, and
        // bindPeriod binds at each call.
        sqlite3_reset(s);
    }
    void run(const std::string& sql) override
    {
        sqlite3_stmt* s = statement(sql);
        bindPeriod(s);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n%s\n", sql.c_str(), sqlite3_errmsg(bare_.db));
            std::abort();
        }
        sqlite3_reset(s);
    }

private:
    // By name: "$2" may come first in a statement's text.
    static void bindPeriod(sqlite3_stmt* s)
    {
        // SQLite numbers named parameters by first appearance: the update of CBACTTR sets GSTDATE
        // = $2 before it compares with $1, so there $2 has index 1. Index 0 means that the name
        // does not occur, as in BEGIN, and nothing is bound.
        if (const int start = sqlite3_bind_parameter_index(s, "$1"))
            sqlite3_bind_text(s, start, "2019-03-01", -1, SQLITE_STATIC);
        if (const int end = sqlite3_bind_parameter_index(s, "$2"))
            sqlite3_bind_text(s, end, "2019-04-30", -1, SQLITE_STATIC);
    }
    sqlite3_stmt* statement(const std::string& sql)
    {
        auto found = statements_.find(sql);
        if (found != statements_.end())
            return found->second;
        // A text is prepared at its first use, so for the reads of the boxes that falls into the
        // first timed run.
        sqlite3_stmt* s = bare_.prepare(sql.c_str());
        statements_[sql] = s;
        return s;
    }
    bench::BareSqlite bare_;
    std::map<std::string, sqlite3_stmt*> statements_;
};

class BarePg : public Bare {
public:
    explicit BarePg(const QString& folder) : bare_(folder) {}
    void read(const std::string& sql) override
    {
        // Both dates are sent with every read, and PostgreSQL rejects a count that differs from
        // the statement's parameters, so a text given to read must use $1 and $2 both.
        PGresult* r = PQexecPrepared(bare_.conn, name(sql).c_str(), 2, values(), nullptr, nullptr, 0);
        check(r, sql);
        // The whole result is already in memory here. A NULL comes back as an empty string, which
        // atof turns into 0, the same value BareLite gets.
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(std::atof(PQgetvalue(r, row, c)));
        PQclear(r);
    }
    void run(const std::string& sql) override
    {
        if (sql.rfind("BEGIN", 0) == 0 || sql == "COMMIT") {
            PGresult* r = PQexec(bare_.conn, sql.c_str());
            check(r, sql);
            PQclear(r);
            return;
        }
        // The delete from CBGST has no parameters and must be sent with none. A statement with $1
        // is taken to have $2 as well, so one with a single parameter would fail in check.
        const bool period = sql.find("$1") != std::string::npos;
        PGresult* r = PQexecPrepared(bare_.conn, name(sql).c_str(), period ? 2 : 0, period ? values() : nullptr, nullptr,
                                     nullptr, 0);
        check(r, sql);
        PQclear(r);
    }

private:
    static const char* const* values()
    {
        static const char* const v[] = {"2019-03-01", "2019-04-30"};
        return v;
    }
    // A select ends with PGRES_TUPLES_OK and a statement without rows with PGRES_COMMAND_OK. A
    // null result counts as a fatal error for PQresultStatus and so ends the program here too.
    void check(PGresult* r, const std::string& sql)
    {
        const auto status = PQresultStatus(r);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s\n%s\n", sql.c_str(), PQerrorMessage(bare_.conn));
            std::abort();
        }
    }
    std::string name(const std::string& sql)
    {
        auto found = names_.find(sql);
        if (found != names_.end())
            return found->second;
        // The count of names so far makes each one new, since none is ever removed: gst0, gst1,
        // gst2.
        const std::string n = "gst" + std::to_string(names_.size());
        bare_.prepare(n.c_str(), sql.c_str());
        names_[sql] = n;
        return n;
    }
    bench::BareServer bare_;
    std::map<std::string, std::string> names_;
};

// The reads of the boxes, written out by hand: one statement for each table a basis counts from.
#define CASH "FROM CBACTTR L JOIN CBACCDET A ON A.COYCODE = L.COYCODE AND A.ACCTCODE = L.ACCTCODE WHERE L.COYCODE = '1' " \
             "AND A.GSTAPPLIES = 1 AND L.TRANDATE >= $1 AND L.TRANDATE <= $2 "
// An amount and its GST for one condition, so that several conditions are summed in one pass. A
// row may meet more than one: a zero-rated income line counts under both C_INCOME and C_ZERO.
#define SUMS(c, a, g) "SUM(CASE WHEN " c " THEN " a " ELSE 0 END), SUM(CASE WHEN " c " THEN " g " ELSE 0 END)"
#define A_INCOME "A.TYPECODE = 'INC' AND COALESCE(A.ALLOCPER, 0) = 0"
#define A_WHOLLY "A.TYPECODE = 'EXP' AND COALESCE(A.ALLOCPER, 0) = 0"
// An expense account with ALLOCPER other than 0 and 100, such as 6200 with 40 in the generated
// data. An account at 100, such as 6300, meets none of the three account conditions, so its lines
// never count.
#define A_PARTLY "A.TYPECODE = 'EXP' AND COALESCE(A.ALLOCPER, 0) <> 0 AND COALESCE(A.ALLOCPER, 0) <> 100"
#define INCOME A_INCOME " AND "
#define WHOLLY A_WHOLLY " AND "
#define PARTLY A_PARTLY " AND "
#define ACCOUNTS "AND ((" A_INCOME ") OR (" A_WHOLLY ") OR (" A_PARTLY ")) "
#define C_INCOME INCOME "(COALESCE(L.HASGST, 0) <> 0 OR COALESCE(L.ZERORATED, 0) = 1)"
#define C_ZERO INCOME "COALESCE(L.ZERORATED, 0) = 1"
// Unlike C_INCOME and C_ZERO, the two expense conditions test GSTCALC and accept 0 or 2. C_PRIVATE
// asks nothing of HASGST.
#define C_EXPENSES WHOLLY "COALESCE(L.HASGST, 0) <> 0 AND COALESCE(L.ZERORATED, 0) = 0 AND COALESCE(L.GSTCALC, 0) IN (0, 2)"
#define C_PRIVATE PARTLY "COALESCE(L.ZERORATED, 0) = 0 AND COALESCE(L.GSTCALC, 0) IN (0, 2)"
#define C_JOURNALS INCOME "(COALESCE(L.HASGST, 0) <> 0 OR COALESCE(L.ZERORATED, 0) = 1) AND L.REASON = 'JNL' AND COALESCE(L.GSTCALC, 0) = 0"
#define C_ZERO_JOURNALS INCOME "COALESCE(L.ZERORATED, 0) = 1 AND L.REASON = 'JNL' AND COALESCE(L.GSTCALC, 0) = 0"
// Leaves out a cash line that names a supplier, such as line i = 9 of generate, with reason CSH
// and a SUPPCODE. The invoice basis reads supplier charges from CREDITORS.
#define NOT_CHARGE " AND NOT (L.REASON = 'CSH' AND TRIM(COALESCE(L.SUPPCODE, '')) <> '')"
#define C_BANK WHOLLY "COALESCE(L.HASGST, 0) <> 0 AND COALESCE(L.ZERORATED, 0) = 0 AND COALESCE(L.GSTCALC, 0) = 0" NOT_CHARGE
#define C_BANK_PRIVATE PARTLY "COALESCE(L.ZERORATED, 0) = 0 AND COALESCE(L.GSTCALC, 0) = 0" NOT_CHARGE

// The closing AND repeats the four conditions, so a line that meets none is filtered out before
// the sums; a new condition belongs in both places.
const std::string kCashPayments = "SELECT " SUMS("(" C_INCOME ")", "L.BUSAMT", "L.GSTAMT") ", "
    SUMS("(" C_ZERO ")", "L.BUSAMT", "L.GSTAMT") ", " SUMS("(" C_EXPENSES ")", "L.BUSAMT", "L.GSTAMT") ", "
    SUMS("(" C_PRIVATE ")", "L.BUSAMT", "L.GSTAMT") " " CASH ACCOUNTS "AND ((" C_INCOME ") OR (" C_ZERO ") OR (" C_EXPENSES
    ") OR (" C_PRIVATE "))";
const std::string kCashInvoice = "SELECT " SUMS("(" C_JOURNALS ")", "L.BUSAMT", "L.GSTAMT") ", "
    SUMS("(" C_ZERO_JOURNALS ")", "L.BUSAMT", "L.GSTAMT") ", " SUMS("(" C_BANK ")", "L.BUSAMT", "L.GSTAMT") ", "
    SUMS("(" C_BANK_PRIVATE ")", "L.BUSAMT", "L.GSTAMT") " " CASH ACCOUNTS "AND ((" C_JOURNALS ") OR (" C_ZERO_JOURNALS
    ") OR (" C_BANK ") OR (" C_BANK_PRIVATE "))";
// Income as on the invoice basis, expenses as on the payments basis.
const std::string kCashHybrid = "SELECT " SUMS("(" C_JOURNALS ")", "L.BUSAMT", "L.GSTAMT") ", "
    SUMS("(" C_ZERO_JOURNALS ")", "L.BUSAMT", "L.GSTAMT") ", " SUMS("(" C_EXPENSES ")", "L.BUSAMT", "L.GSTAMT") ", "
    SUMS("(" C_PRIVATE ")", "L.BUSAMT", "L.GSTAMT") " " CASH ACCOUNTS "AND ((" C_JOURNALS ") OR (" C_ZERO_JOURNALS
    ") OR (" C_EXPENSES ") OR (" C_PRIVATE "))";
// 1 = 1 puts every invoice into the first pair of sums; the second pair adds up the zero-rated
// ones once more on their own.
const std::string kInvoices = "SELECT " SUMS("(1 = 1)", "INVAMOUNT", "INVGST") ", " SUMS("(ZERORATED = 1)", "INVAMOUNT", "INVGST")
    " FROM CBINVOICE WHERE COYCODE = '1' AND INVDATE >= $1 AND INVDATE <= $2 AND COALESCE(GSTCALC, 0) = 0 "
    "AND ((1 = 1) OR (ZERORATED = 1))";
#define NOTES " FROM CBNOTES WHERE COYCODE = '1' AND CRDR_DATE >= $1 AND CRDR_DATE <= $2 AND COALESCE(GSTCALC, 0) = 0 "
// A note belongs to a client or a supplier by which code is filled. generate cycles through the
// four kinds: i = 0 gives N_CCR, 1 N_SCR, 2 N_CDR and 3 N_SDR.
#define N_CDR "(TRIM(COALESCE(CLICODE, '')) <> '' AND CRDR = 'DR')"
#define N_CCR "(TRIM(COALESCE(CLICODE, '')) <> '' AND CRDR = 'CR')"
#define N_SDR "(TRIM(COALESCE(SUPPCODE, '')) <> '' AND CRDR = 'DR')"
#define N_SCR "(TRIM(COALESCE(SUPPCODE, '')) <> '' AND CRDR = 'CR')"
const std::string kNotesInvoice = "SELECT " SUMS(N_CDR, "CRDRAMOUNT", "GSTAMT") ", " SUMS(N_SCR, "CRDRAMOUNT", "GSTAMT") ", "
    SUMS(N_SDR, "CRDRAMOUNT", "GSTAMT") ", " SUMS(N_CCR, "CRDRAMOUNT", "GSTAMT")
    NOTES "AND (" N_CDR " OR " N_SCR " OR " N_SDR " OR " N_CCR ")";
const std::string kNotesHybrid = "SELECT " SUMS(N_CDR, "CRDRAMOUNT", "GSTAMT") ", " SUMS(N_SCR, "CRDRAMOUNT", "GSTAMT")
    NOTES "AND (" N_CDR " OR " N_SCR ")";
const std::string kRefunds = "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM TRANJOU WHERE COYCODE = '1' AND PAY_DATE >= $1 "
                             "AND PAY_DATE <= $2 AND COALESCE(GSTCALC, 0) = 0 AND (TRIM(COALESCE(SUPPCOY, '')) <> '')";
// The two conditions exclude each other: AMOUNT equals BUSAMT, or it differs and the charge must
// carry GST. Every fifth generated charge is of the second kind, 69 of 115.
const std::string kCharges = "SELECT " SUMS("(AMOUNT = BUSAMT)", "BUSAMT", "GSTAMOUNT") ", "
    SUMS("(AMOUNT <> BUSAMT AND GSTAMOUNT <> 0)", "BUSAMT", "GSTAMOUNT")
    " FROM CREDITORS WHERE COYCODE = '1' AND ENTRYDATE >= $1 AND ENTRYDATE <= $2 AND COALESCE(GSTCALC, 0) = 0 "
    "AND HASGST = 1 AND ((AMOUNT = BUSAMT) OR (AMOUNT <> BUSAMT AND GSTAMOUNT <> 0))";
const std::string kWriteOffs = "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM WRITEOFF WHERE COYCODE = '1' AND ENT_DATE >= $1 "
                               "AND ENT_DATE <= $2 AND COALESCE(GSTCALC, 0) = 0 AND (TRIM(COALESCE(INVOICENO, '')) <> '')";

std::vector<std::string> boxReads(const QString& basis)
{
    if (basis == "I")
        return {kInvoices, kNotesInvoice, kRefunds, kCashInvoice, kCharges, kWriteOffs};
    if (basis == "H")
        return {kInvoices, kNotesHybrid, kRefunds, kCashHybrid};
    return {kCashPayments};
}

// The finalising's writes: the lines of the GST accounts that are not wholly private, then the
// seven document tables, then the return.
std::vector<std::string> finaliseWrites(const QString& basis)
{
    // Only the cash journal is marked by this test: on the invoice basis rows at 2 stay as they
    // are, on the others they become 1 too. The document tables take rows at 0 whatever the basis.
    const std::string open = basis == "I" ? "COALESCE(GSTCALC, 0) = 0" : "COALESCE(GSTCALC, 0) IN (0, 2)";
    const std::string mark = "SET GSTCALC = 1 WHERE COYCODE = '1' AND ";
    // The closing 2 and 15 of the insert repeat the GstTerms that measure hands to
    // finaliseGstReturn, so the two change together.
    return {"UPDATE CBACTTR SET GSTCALC = 1, GSTDATE = $2 WHERE COYCODE = '1' AND TRANDATE >= $1 AND TRANDATE <= $2 AND "
                + open + " AND ACCTCODE IN (SELECT A.ACCTCODE FROM CBACCDET A WHERE A.COYCODE = '1' AND A.GSTAPPLIES = 1 "
                         "AND COALESCE(A.ALLOCPER, 0) <> 100)",
            "UPDATE CBCHHDR " + mark + "CHQDATE >= $1 AND CHQDATE <= $2 AND COALESCE(GSTCALC, 0) = 0 AND AMOUNT <> 0",
            "UPDATE CBCHQDET " + mark + "CHQDATE >= $1 AND CHQDATE <= $2 AND COALESCE(GSTCALC, 0) = 0",
            "UPDATE WRITEOFF " + mark + "ENT_DATE >= $1 AND ENT_DATE <= $2 AND COALESCE(GSTCALC, 0) = 0 "
                                        "AND TRIM(COALESCE(INVOICENO, '')) <> ''",
            "UPDATE CBNOTES " + mark + "CRDR_DATE >= $1 AND CRDR_DATE <= $2 AND COALESCE(GSTCALC, 0) = 0",
            "UPDATE CREDITORS " + mark + "ENTRYDATE >= $1 AND ENTRYDATE <= $2 AND COALESCE(GSTCALC, 0) = 0",
            "UPDATE CBINVOICE " + mark + "INVDATE >= $1 AND INVDATE <= $2 AND COALESCE(GSTCALC, 0) = 0",
            "UPDATE TRANJOU " + mark + "PAY_DATE >= $1 AND PAY_DATE <= $2 AND COALESCE(GSTCALC, 0) = 0",
            "INSERT INTO CBGST (COYNO, GSTBEGDATE, GSTENDDATE, INCOME, GSTAMOUNT, REFUND, GSTTYPE, GSTPERIOD, GSTPERCENT) "
            "VALUES (1, $1, $2, 1, 1, 0, '"
                + basis.toStdString() + "', 2, 15)"};
}

// Two closed periods overlap when each begins no later than the other ends. After reopen no return
// is saved, so the count is 0.
const char* const kOverlap = "SELECT COUNT(*) FROM CBGST WHERE COYNO = 1 AND GSTBEGDATE <= $2 AND GSTENDDATE >= $1";

// Every row of the period open again, and no return saved.
void reopen(Bare& bare)
{
    bare.run("BEGIN");
    // The same eight tables that finaliseWrites marks. One left out would stay at 1, and the next
    // run would find fewer rows to mark and look faster than it is.
    for (const char* sql : {"UPDATE CBACTTR SET GSTCALC = 0, GSTDATE = '' WHERE TRANDATE >= $1 AND TRANDATE <= $2",
                            "UPDATE CBCHHDR SET GSTCALC = 0 WHERE CHQDATE >= $1 AND CHQDATE <= $2",
                            "UPDATE CBCHQDET SET GSTCALC = 0 WHERE CHQDATE >= $1 AND CHQDATE <= $2",
                            "UPDATE WRITEOFF SET GSTCALC = 0 WHERE ENT_DATE >= $1 AND ENT_DATE <= $2",
                            "UPDATE CBINVOICE SET GSTCALC = 0 WHERE INVDATE >= $1 AND INVDATE <= $2",
                            "UPDATE CBNOTES SET GSTCALC = 0 WHERE CRDR_DATE >= $1 AND CRDR_DATE <= $2",
                            "UPDATE TRANJOU SET GSTCALC = 0 WHERE PAY_DATE >= $1 AND PAY_DATE <= $2",
                            "UPDATE CREDITORS SET GSTCALC = 0 WHERE ENTRYDATE >= $1 AND ENTRYDATE <= $2"})
        bare.run(sql);
    bare.run("DELETE FROM CBGST");
    bare.run("COMMIT");
}

// ---- The data

// Company 1 with income, expense, part-private and private accounts; `lines` cash-journal lines
// of every kind and `documents` each of invoices, customer and supplier notes, receipts and
// refunds, supplier charges and write-offs, over two years. What lies before the period was
// counted by earlier returns.
void generate(const QString& folder, int documents, int lines)
{
    std::fprintf(stderr, "Generating %d documents and %d cash-journal lines in %s ...\n", documents, lines, qPrintable(folder));
    db::Connection::createDataFolder(folder);
    auto c = db::Connection::openFolder(folder);
    db::Transaction t(*c);
    bench::postingCompany(*c);
    c->exec("UPDATE CBCNTRL SET GSTTYPE = 'I', GSTPERIOD = 2, BUSNAME = 'Harbour Marine' WHERE COYCODE = 1");
    // One account for each outcome of the conditions above: 4000 income, 6100 wholly business,
    // 6200 partly private, 6300 wholly private, and 4100 and 6400 left out by GSTAPPLIES = 0.
    const struct {
        const char* code;
        const char* type;
        int allocPer;
        int gst;
    } accounts[] = {{"4000", "INC", 0, 1}, {"4100", "INC", 0, 0}, {"6100", "EXP", 0, 1},
                    {"6200", "EXP", 40, 1}, {"6300", "EXP", 100, 1}, {"6400", "EXP", 0, 0}};
    for (const auto& a : accounts)
        c->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, ALLOCPER, LINKCODE, FULLCODE, GSTAPPLIES) "
                "VALUES ('1', ?, ?, ?, '0', ?, ?)",
                {a.code, a.type, a.allocPer, QStringLiteral("0-") + a.code, a.gst});
    // Spreads the rows evenly in date order: of 1000 documents, i = 581 gives 581 * 730 / 1000 =
    // 424, which is 1 March 2019. An int product would overflow from about 2.9 million rows on.
    const auto day = [&](int i, int count) { return kFirstDay.addDays(int(qint64(i) * kDays / count)); };
    const auto counted = [&](const QDate& d) { return d < kPeriod.start ? 1 : 0; };
    {
        db::RowInserter cash(*c, "CBACTTR", {"COYCODE", "ACCTCODE", "FULLCODE", "TRANDATE", "DESC", "AMOUNT", "BUSAMT",
                                             "GSTAMT", "HASGST", "ZERORATED", "GSTCALC", "GSTDATE", "REASON", "SUPPCODE"});
        const char* const codes[] = {"4000", "6100", "6200", "6300", "4100", "6400"};
        const char* const reasons[] = {"PAY", "CHQ", "CSH", "JNL", "DEP", "WD", "AP"};
        // The 6 accounts and 7 reasons meet in every combination within 42 lines. Every tenth line
        // is zero-rated, and as those i are even they fall on 4000, 6200 and 4100 only.
        for (int i = 0; i < lines; ++i) {
            const QDate d = day(i, lines);
            const QString reason = QString::fromLatin1(reasons[i % 7]);
            cash.insert({"1", codes[i % 6], QStringLiteral("0-") + codes[i % 6], d, "Line", 115.0, 115.0, 15.0, 1,
                         i % 10 == 0 ? 1 : 0, counted(d), counted(d) ? QVariant(QDate(2019, 2, 28)) : QVariant(QDate()),
                         reason, reason == "CSH" && i % 3 == 0 ? QStringLiteral("ACME") : QString()});
        }
    }
    db::RowInserter invoice(*c, "CBINVOICE", {"COYCODE", "INVOICENO", "INVCLICOY", "INVDATE", "INVAMOUNT", "INVGST",
                                              "STATUS", "ZERORATED", "GSTCALC", "DESC"});
    db::RowInserter note(*c, "CBNOTES", {"COYCODE", "CLICODE", "SUPPCODE", "CRDR", "CRDR_DATE", "CRDRAMOUNT", "GSTAMT",
                                         "GSTCALC", "INVCODLINE", "DESC"});
    db::RowInserter receipt(*c, "TRANJOU", {"COYCODE", "SUPPCOY", "INVOICENO", "PAY_DATE", "AMOUNT", "GSTAMT", "GSTCALC",
                                            "NARRATIVE"});
    db::RowInserter charge(*c, "CREDITORS", {"COYCODE", "INVOICENO", "INVSUPCOY", "ENTRYDATE", "AMOUNT", "BUSAMT",
                                             "GSTAMOUNT", "HASGST", "GSTCALC", "DESC"});
    db::RowInserter writeOff(*c, "WRITEOFF", {"COYCODE", "INVOICENO", "ENT_DATE", "AMOUNT", "GSTAMT", "GSTCALC",
                                              "NARRATIVE"});
    for (int i = 0; i < documents; ++i) {
        const QDate d = day(i, documents);
        const QString number = QString::number(i + 1);
        const bool zero = i % 20 == 0;
        invoice.insert({"1", number, number + "-LEE-1", d, 230.0, zero ? 0.0 : 30.0, "B", zero ? 1 : 0, counted(d),
                        "Invoice"});
        // Even i are client notes and odd ones supplier notes; the receipts turn the same flag
        // round, so only odd ones have a SUPPCOY and count in kRefunds.
        const bool customer = i % 2 == 0;
        note.insert({"1", customer ? "LEE" : "", customer ? "" : "ACME", i % 4 < 2 ? "CR" : "DR", d, 23.0, 3.0, counted(d),
                     number, "Note"});
        receipt.insert({"1", customer ? "" : "1-ACME", number, d, 69.0, 9.0, counted(d), "Receipt"});
        charge.insert({"1", number, number + "-ACME-1", d, 115.0, i % 5 == 0 ? 69.0 : 115.0, 15.0, 1, counted(d), "Charge"});
        // Every tenth write-off has no invoice number, which kWriteOffs and the finalising pass
        // over.
        writeOff.insert({"1", i % 10 == 0 ? QString() : number, d, 23.0, 3.0, counted(d), "Bad debt"});
    }
    t.commit();
    // After the commit, so that the planner's statistics describe the full tables.
    c->exec("ANALYZE");
}

// ---- Timing

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of `runs` runs of `work`, each after `before` (not timed).
double median(int runs, const std::function<void()>& work, const std::function<void()>& before = {})
{
    // runs must be at least 1, which main ensures. With 5 runs the figure is times[2]; with an
    // even number, say 4, it is also times[2], the higher of the two in the middle.
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        times.push_back(milliseconds(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Figure {
    double ours = 0;
    double bare = 0;
};
using Figures = std::map<std::string, Figure>;
// Both the keys of Figures and the rows of the table. measure picks them by position, the first
// three for boxes and the last two for finalising, so the order matters there.
const char* const kFigures[] = {"Boxes, payments basis", "Boxes, invoice basis", "Boxes, hybrid basis",
                                "Finalising, invoice basis", "Finalising, payments basis"};

QString boxesText(const finreports::GstBoxes& b)
{
    QStringList out;
    for (const sys::Money& m : {b.box5, b.box6, b.box7, b.box8, b.box9, b.box10, b.box11, b.box12, b.box13, b.box14, b.box15})
        out << m.plainText();
    return out.join(' ');
}

Figures measure(const QString& folder, bool server, int runs, const char* engine, int size)
{
    auto c = db::Connection::openFolder(folder);
    std::unique_ptr<Bare> bare = server ? std::unique_ptr<Bare>(new BarePg(folder)) : std::unique_ptr<Bare>(new BareLite(folder));
    // A kept folder may come from a run that stopped between finalising and opening again.
    reopen(*bare);
    Figures f;
    const std::pair<const char*, QString> bases[] = {{kFigures[0], "P"}, {kFigures[1], "I"}, {kFigures[2], "H"}};
    for (const auto& [name, basis] : bases) {
        const finreports::GstBoxes b = finreports::calculateGstBoxes(*c, 1, basis, kPeriod, {});
        std::printf("  %s %d, boxes on basis %s: %s\n", engine, size, qPrintable(basis), qPrintable(boxesText(b)));
        std::fflush(stdout);
        const std::vector<std::string> reads = boxReads(basis);
        f[name].ours = median(runs, [&] { benchmark::DoNotOptimize(finreports::calculateGstBoxes(*c, 1, basis, kPeriod, {})); });
        f[name].bare = median(runs, [&] {
            for (const std::string& sql : reads)
                bare->read(sql);
        });
    }
    const std::pair<const char*, QString> finalising[] = {{kFigures[3], "I"}, {kFigures[4], "P"}};
    for (const auto& [name, basis] : finalising) {
        // The boxes handed to finaliseGstReturn must be those of an open period, but the runs of
        // the previous basis end with it finalised.
        reopen(*bare);
        const finreports::GstBoxes b = finreports::calculateGstBoxes(*c, 1, basis, kPeriod, {});
        const finreports::GstTerms terms{basis, 2, 15};
        // Without the reopening before each run, the second one would meet a saved return and rows
        // already marked.
        f[name].ours = median(
            runs, [&] { finreports::finaliseGstReturn(*c, 1, {kPeriod, {}, b}, b, terms); }, [&] { reopen(*bare); });
        const std::vector<std::string> reads = boxReads(basis);
        const std::vector<std::string> writes = finaliseWrites(basis);
        f[name].bare = median(
            runs,
            [&] {
                // IMMEDIATE takes SQLite's write lock at the start instead of at the first update;
                // PostgreSQL does not know the word.
                bare->run(server ? "BEGIN" : "BEGIN IMMEDIATE");
                bare->read(kOverlap);
                for (const std::string& sql : reads)
                    bare->read(sql);
                // The writes come after the reads, because they set the GSTCALC that the reads
                // filter on.
                for (const std::string& sql : writes)
                    bare->run(sql);
                bare->run("COMMIT");
            },
            [&] { reopen(*bare); });
    }
    // The last bare run finalised the period; a kept folder is left open for the next run.
    reopen(*bare);
    return f;
}

// Looks figures up with at, which throws for a missing size or name, so sizes must be the list
// that was measured.
void printTable(const std::vector<std::pair<std::string, std::map<int, Figures>>>& engines, const std::vector<int>& sizes)
{
    std::printf("\nThe GST return beside the same reads and writes on the bare engine (ms, median; ratio ours / bare)\n");
    for (const int size : sizes) {
        std::printf("\n  %d invoices, %d cash-journal lines\n  %-28s", size, size * 5, "");
        for (const auto& [engine, figures] : engines)
            std::printf(" %10s %10s %7s", (engine + " ours").c_str(), "bare", "ratio");
        std::printf("\n");
        for (const char* name : kFigures) {
            std::printf("  %-28s", name);
            for (const auto& [engine, bySize] : engines) {
                const Figure& fig = bySize.at(size).at(name);
                // A bare time of 0 would divide by zero; the ratio is then shown as 0.00x.
                std::printf(" %10.2f %10.2f %6.2fx", fig.ours, fig.bare, fig.bare > 0 ? fig.ours / fig.bare : 0.0);
            }
            std::printf("\n");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool server = false;
    int runs = 5;
    QString keep;
    std::vector<int> sizes{1000, 100000};
    // An option that lacks its value, or is unknown, is passed over without a message. --runs 0 is
    // raised to 1, which median needs.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--server")
            server = true;
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--keep" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--sizes" && i + 1 < argc) {
            sizes.clear();
            for (const QString& s : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
                sizes.push_back(s.toInt());
        }
    }
    try {
        // Declared before the server and so destroyed after it: the server object is gone before
        // the folder it was given is deleted.
        QTemporaryDir temporary;
        if (!keep.isEmpty())
            QDir().mkpath(keep);
        const QDir home(keep.isEmpty() ? temporary.path() : QDir(keep).absolutePath());
        std::unique_ptr<bench::ThrowAwayServer> pg;
        if (server)
            pg = std::make_unique<bench::ThrowAwayServer>(home.path(), !keep.isEmpty());
        std::vector<std::pair<std::string, std::map<int, Figures>>> engines{{"SQLite", {}}};
        if (server)
            engines.push_back({"PostgreSQL", {}});
        for (auto& [engine, bySize] : engines) {
            const bool onServer = engine == "PostgreSQL";
            for (const int size : sizes) {
                const QString name = QStringLiteral("gst_%1_%2").arg(onServer ? "pg" : "lite").arg(size);
                // A folder is generated once: its mark is written when it is whole.
                const QString made = home.filePath(name + ".made");
                QString folder = onServer ? pg->folder(name, QFile::exists(made)) : home.filePath(name);
                if (!QFile::exists(made)) {
                    if (!onServer && QFile::exists(folder))
                        QDir(folder).removeRecursively();  // a generation cut short
                    generate(folder, size, size * 5);
                    // Reached only when generate returned. If it throws, no mark is left, and the
                    // next run with --keep deletes the SQLite folder and starts again.
                    QFile(made).open(QIODevice::WriteOnly);
                }
                bySize[size] = measure(folder, onServer, runs, engine.c_str(), size);
            }
        }
        printTable(engines, sizes);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
