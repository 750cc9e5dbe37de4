// The financial statements on a large business: 2 000 ledger accounts, 500 000 cash-journal
// lines over two years, 200 000 invoices with as many receipts, 50 000 customer and supplier
// notes, 50 000 supplier charges with their payments, bank accounts and an asset register.
// Each statement's figures beside hand-written SQL aggregates of the same figures on bare
// SQLite, in one run; the ratios are printed at the end.
//
//   zrc-bench-statements [google benchmark options]
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "finreports/Statements.h"
#include "platform/db/Connection.h"

namespace {

// Times four finreports statements on a generated SQLite data folder and, for each, a list of
// plain SQL queries that read comparable sums. The main function passes a callback that fills the
// folder through prepare and stores its path in the shared variable the benchmarks open. Each
// System function calls finreports over a db::Connection, while its BareSqlite partner joins query
// arrays and hands them to bare. The queries carry company, dates and account codes as literals,
// so they agree with the statements only while kYear and the rows written by prepare keep those
// same values.
constexpr int kAccounts = 2000;
constexpr int kLines = 500000;
constexpr int kInvoices = 200000;
constexpr int kNotes = 50000;
constexpr int kCharges = 50000;
constexpr int kAssets = 200;
// Company 1 and the year's first and last day. The SQL below repeats these dates as text, so a
// change here has to be made there too, or the two sides would sum different periods.
const finreports::StatementPeriod kYear{1, QDate(2027, 4, 1), QDate(2028, 3, 31)};
// Empty until the callback in main assigns it; the benchmarks read it when they run, not when they
// are registered.
QString folder;

// The sums every statement reads, written out by hand for the year 1 April 2027 to 31 March
// 2028 (capital purchases A0001, asset sales A0002, loans A0004, prepaid tax A0005).
#define UNBANKED "SELECT SUM(C.BUSAMT), SUM(C.GSTAMT) FROM CBACTTR C WHERE C.COYCODE = '1' AND C.BNKLINKNO = '0-0-0' "
// The first two queries take income and expense from before the year, the last two from within it.
// UNBANKED ends in a space because the compiler pastes it directly onto the following literal,
// which starts with AND.
const char* const kCash[] = {
    UNBANKED "AND C.TRANDATE < '2027-04-01' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET WHERE COYCODE = '1' "
             "AND TYPECODE = 'INC' AND INCLPL = 1 AND ALLOCPER <> 100)",
    UNBANKED "AND C.TRANDATE < '2027-04-01' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET WHERE COYCODE = '1' "
             "AND TYPECODE = 'EXP' AND INCLPL = 1 AND ALLOCPER <> 100 AND ACCTCODE <> 'A0001')",
    UNBANKED "AND C.TRANDATE BETWEEN '2027-04-01' AND '2028-03-31' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET "
             "WHERE COYCODE = '1' AND TYPECODE = 'INC' AND INCLPL = 1)",
    UNBANKED "AND C.TRANDATE BETWEEN '2027-04-01' AND '2028-03-31' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET "
             "WHERE COYCODE = '1' AND TYPECODE = 'EXP' AND INCLPL = 1 AND ALLOCPER <> 100 AND ACCTCODE <> 'A0001')",
};
// Joined for the trial balance alone, whose timed loop also works out the result brought forward.
// The dates stop before 1 April 2027, and the last query sums the loan account without the
// unbanked condition.
const char* const kCarriedForward[] = {
    UNBANKED "AND C.TRANDATE < '2027-04-01' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET WHERE COYCODE = '1' "
             "AND TYPECODE = 'INC' AND ALLOCPER <> 100)",
    UNBANKED "AND C.TRANDATE < '2027-04-01' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET WHERE COYCODE = '1' "
             "AND TYPECODE = 'EXP' AND ALLOCPER <> 100)",
    "SELECT SUM(BUSAMT) FROM CBACTTR WHERE COYCODE = '1' AND ACCTCODE = 'A0004' AND TRANDATE < '2027-04-01'",
};
// There is no lower date bound, since an item from an earlier year can still be open at the year
// end. COYCODE is compared with 1 or '1' just as prepare writes it for that table; SQLite treats
// the two as different values unless the column's affinity converts them, so keep the pairs alike.
const char* const kOpenItems[] = {
    "SELECT SUM(AMOUNT), SUM(GSTAMOUNT) FROM DEBTORS WHERE COYCODE = '1' AND ENTRYDATE <= '2028-03-31'",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND CLICODE <> '' AND CRDR = 'CR' "
    "AND CRDR_DATE <= '2028-03-31'",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND CLICODE <> '' AND CRDR = 'DR' "
    "AND CRDR_DATE <= '2028-03-31'",
    "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM TRANJOU WHERE COYCODE = '1' AND PAY_DATE <= '2028-03-31'",
    "SELECT SUM(BUSAMT), SUM(GSTAMT) FROM CBCHHDR WHERE COYCODE = '1' AND CLICODE <> '' AND CHQDATE <= '2028-03-31'",
    "SELECT SUM(AMOUNT), SUM(GSTAMOUNT), SUM(TOTDEBIT) FROM CREDITORS WHERE COYCODE = '1' AND ENTRYDATE <= '2028-03-31'",
    "SELECT SUM(BUS_AMT), SUM(GSTAMT) FROM CBCHQDET WHERE COYCODE = 1 AND SUPPCODE <> '' AND INVOICENO <> '' "
    "AND CHQDATE <= '2028-03-31'",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND SUPPCODE <> '' AND CRDR = 'DR' "
    "AND CRDR_DATE <= '2028-03-31'",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND SUPPCODE <> '' AND CRDR = 'CR' "
    "AND CRDR_DATE <= '2028-03-31'",
    "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM WRITEOFF WHERE COYCODE = '1' AND INVOICENO <> '' AND ENT_DATE <= '2028-03-31'",
};
// IncomeStatement_BareSqlite picks entries 0, 1 and 3 by position, so inserting or reordering
// queries here changes what it measures. In the per-account sums the CASE keeps lines without a
// business amount from counting as negative: 115 with 15 GST gives 100, but 0 with 15 GST gives 0,
// not -15.
const char* const kAccountsAndAssets[] = {
    "SELECT CAPCODE1, CAPCODE2, CAPCODE3, CAPCODE4 FROM CBDEPCNTR WHERE COYCODE = 1",
    "SELECT BUSNAME, GSTENABLED, GSTPERCENT FROM CBCNTRL WHERE COYCODE = 1",
    "SELECT ACCTCODE, SUM(BUSAMT), SUM(GSTAMT), SUM(CASE WHEN BUSAMT <> 0 THEN BUSAMT - GSTAMT ELSE 0 END) FROM CBACTTR "
    "WHERE COYCODE = '1' AND TRANDATE BETWEEN '2027-04-01' AND '2028-03-31' GROUP BY ACCTCODE",
    "SELECT SUM(DEP_AMOUNT) FROM DEPDETAILS WHERE COYCODE = 1 AND PER_BEG >= '2027-04-01' AND PER_END <= '2028-03-31'",
    "SELECT SUM(BUSAMT), SUM(GSTAMT) FROM CBACTTR WHERE COYCODE = '1' AND ACCTCODE = 'A0002' "
    "AND TRANDATE BETWEEN '2027-04-01' AND '2028-03-31'",
    "SELECT SRCHCODE, SUM(DEP_AMOUNT) FROM DEPDETAILS WHERE COYCODE = 1 AND PER_END <= '2028-03-31' GROUP BY SRCHCODE",
    "SELECT SRCHCODE, ITEMDESC, PUR_PRICE FROM DEPITEM WHERE COYCODE = 1 AND DISPOSED = 0 AND PUR_DATE <= '2028-03-31' "
    "ORDER BY SRCHCODE",
};
// Account sums here run from the first line to the year end, unlike the in-year sums in
// kAccountsAndAssets. The bank query splits opening and in-year movements with two CASE sums, so
// one pass over CBBNKTR gives both. DESC is quoted because it is an SQL keyword.
const char* const kBalances[] = {
    "SELECT ACCTCODE, SUM(BUSAMT), SUM(GSTAMT), SUM(CASE WHEN BUSAMT <> 0 THEN BUSAMT - GSTAMT ELSE 0 END) FROM CBACTTR "
    "WHERE COYCODE = '1' AND TRANDATE <= '2028-03-31' GROUP BY ACCTCODE",
    "SELECT SUM(GSTAMT) FROM CBACTTR WHERE COYCODE = '1' AND TRANTYPE = 'E' AND TRANDATE BETWEEN '2027-04-01' AND '2028-03-31'",
    "SELECT SUM(GSTAMT) FROM CBACTTR WHERE COYCODE = '1' AND TRANTYPE = 'I' AND TRANDATE BETWEEN '2027-04-01' AND '2028-03-31'",
    "SELECT BANKACCT, SUM(CASE WHEN TRANDATE < '2027-04-01' THEN AMOUNT ELSE 0 END), SUM(CASE WHEN TRANDATE >= "
    "'2027-04-01' AND TRANDATE <= '2028-03-31' THEN AMOUNT ELSE 0 END) FROM CBBNKTR WHERE COYCODE = 1 GROUP BY BANKACCT",
    "SELECT ACCTNO, \"DESC\", STARTDATE, OPENBAL FROM CBBNKACT WHERE COYCODE = '1' ORDER BY ACCTNO",
};
// Asset cost and depreciation from before the year. The 200 generated assets give 200 x 5000 =
// 1,000,000 of cost and, with two earlier periods of 500 each, 200,000 of depreciation.
const char* const kTrialBalanceOnly[] = {
    "SELECT SUM(PUR_PRICE) FROM DEPITEM WHERE COYCODE = 1 AND DISPOSED = 0 AND PUR_DATE < '2027-04-01'",
    "SELECT SUM(DEP_AMOUNT) FROM DEPDETAILS WHERE COYCODE = 1 AND PER_END < '2027-04-01'",
};
// In-year income and expense over banked and unbanked lines alike, hence no UNBANKED here. The
// loan is summed from the beginning to the year end, the prepaid tax within the year only.
const char* const kBalanceSheetOnly[] = {
    "SELECT SUM(C.BUSAMT), SUM(C.GSTAMT) FROM CBACTTR C WHERE C.COYCODE = '1' AND C.TRANDATE BETWEEN '2027-04-01' AND "
    "'2028-03-31' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'INC' "
    "AND INCLPL = 1 AND ALLOCPER <> 100)",
    "SELECT SUM(C.BUSAMT), SUM(C.GSTAMT) FROM CBACTTR C WHERE C.COYCODE = '1' AND C.TRANDATE BETWEEN '2027-04-01' AND "
    "'2028-03-31' AND C.ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'EXP' "
    "AND INCLPL = 1 AND ALLOCPER <> 100)",
    "SELECT SUM(BUSAMT) FROM CBACTTR WHERE COYCODE = '1' AND ACCTCODE = 'A0004' AND TRANDATE <= '2028-03-31'",
    "SELECT SUM(BUSAMT) FROM CBACTTR WHERE COYCODE = '1' AND ACCTCODE = 'A0005' "
    "AND TRANDATE BETWEEN '2027-04-01' AND '2028-03-31'",
};
// The CASE tests AMOUNT, not BUSAMT as in kAccountsAndAssets, so the two queries are not
// interchangeable: a generated line with AMOUNT 115, BUSAMT 0 and GST 15 adds -15 here and 0
// there.
const char* const kProfitAndLoss[] = {
    "SELECT ACCTCODE, SUM(BUSAMT), SUM(GSTAMT), SUM(CASE WHEN AMOUNT <> 0 THEN BUSAMT - GSTAMT ELSE 0 END) FROM CBACTTR "
    "WHERE COYCODE = '1' AND TRANDATE BETWEEN '2027-04-01' AND '2028-03-31' GROUP BY ACCTCODE",
};

// The account lists: (type, in profit and loss, left out).
const char* const kLists[] = {
    "SELECT ACCTCODE, DESCR FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'INC' AND ALLOCPER <> 100 AND INCLPL = 1 "
    "AND ACCTCODE <> 'A0002' ORDER BY ACCTCODE",
    "SELECT ACCTCODE, DESCR FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'EXP' AND ALLOCPER <> 100 AND INCLPL = 1 "
    "AND ACCTCODE <> 'A0001' ORDER BY ACCTCODE",
    "SELECT ACCTCODE, DESCR FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'INC' AND ALLOCPER <> 100 AND INCLPL = 0 "
    "AND ACCTCODE <> 'A0002' ORDER BY ACCTCODE",
    "SELECT ACCTCODE, DESCR FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'EXP' AND ALLOCPER <> 100 AND INCLPL = 0 "
    "AND ACCTCODE <> 'A0001' ORDER BY ACCTCODE",
};

// Opening and preparing happen before the timed loop, so an iteration costs only running the
// queries and reading their rows. Nothing is bound because the SQL holds its values as literals.
// The statements are finalized while b is still in scope, as a connection should not be closed
// with statements outstanding.
void bare(benchmark::State& state, const std::vector<const char*>& sqls)
{
    bench::BareSqlite b(folder);
    std::vector<sqlite3_stmt*> statements;
    for (const char* sql : sqls)
        statements.push_back(b.prepare(sql));
    for (auto _ : state)
        for (sqlite3_stmt* s : statements)
            benchmark::DoNotOptimize(bench::readAll(s));
    for (sqlite3_stmt* s : statements)
        sqlite3_finalize(s);
}

// Array references let the compiler deduce each list's length, and the comma fold appends the
// lists from left to right. Only the pointers are copied, so a caller may pass a local array as
// long as its strings are literals.
template <size_t... N>
std::vector<const char*> joined(const char* const (&... lists)[N])
{
    std::vector<const char*> all;
    (all.insert(all.end(), lists, lists + N), ...);
    return all;
}

void TrialBalance_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        // Worked out inside the loop because trialBalance takes the result brought forward as an
        // argument; its cost is therefore part of the time, matched by kCarriedForward on the bare
        // side.
        const sys::Money cfwd = finreports::carriedForwardResult(*c, 1, kYear.from, finreports::loanAccount(*c, 1));
        benchmark::DoNotOptimize(finreports::trialBalance(*c, kYear, cfwd));
    }
}
void TrialBalance_BareSqlite(benchmark::State& state)
{
    bare(state, joined(kCarriedForward, kCash, kOpenItems, kAccountsAndAssets, kBalances, kTrialBalanceOnly, kLists));
}

// The connection is opened once outside the loop, as on the bare side, so neither time includes
// opening the database. No brought-forward figure is passed in, and the bare list leaves out
// kCarriedForward accordingly.
void BalanceSheet_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(finreports::balanceSheet(*c, kYear));
}
void BalanceSheet_BareSqlite(benchmark::State& state)
{
    bare(state, joined(kCash, kOpenItems, kAccountsAndAssets, kBalances, kBalanceSheetOnly, kLists));
}

void IncomeStatement_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(finreports::incomeStatement(*c, kYear));
}
void IncomeStatement_BareSqlite(benchmark::State& state)
{
    // By position: the special account codes, the company settings, the year's depreciation, and
    // the income and expense lists with INCLPL = 1. Check these indexes whenever either array
    // changes.
    const char* const rest[] = {kAccountsAndAssets[0], kAccountsAndAssets[1], kAccountsAndAssets[3], kLists[0], kLists[1]};
    bare(state, joined(kOpenItems, kProfitAndLoss, rest));
}

void RevenueStatement_System(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(finreports::revenueStatement(*c, {kYear, {}, true, false}));
}
void RevenueStatement_BareSqlite(benchmark::State& state)
{
    // Kept apart from the shared arrays because the account lists have no ALLOCPER or INCLPL
    // condition and the sums are built on AMOUNT. A generated line thus gives 115 - 15 = 100 even
    // where its BUSAMT is 0.
    const char* const sqls[] = {
        "SELECT BUSNAME, GSTENABLED, GSTPERCENT FROM CBCNTRL WHERE COYCODE = 1",
        "SELECT ACCTCODE, DESCR FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'INC' ORDER BY ACCTCODE",
        "SELECT ACCTCODE, DESCR FROM CBACCDET WHERE COYCODE = '1' AND TYPECODE = 'EXP' ORDER BY ACCTCODE",
        "SELECT ACCTCODE, SUM(BUSAMT), SUM(GSTAMT), SUM(CASE WHEN AMOUNT <> 0 THEN AMOUNT - GSTAMT ELSE 0 END) FROM CBACTTR "
        "WHERE COYCODE = '1' AND TRANDATE BETWEEN '2027-04-01' AND '2028-03-31' GROUP BY ACCTCODE",
    };
    bare(state, joined(sqls));
}

// Sets up the company through db::Connection, then writes about 1.2 million rows through bare
// SQLite. The inner block lets go of the first connection before the second begins its long write
// transaction. Rows depend only on loop counters, so each run gets the same data.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
        c->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine' WHERE COYCODE = 1");
        // These four codes are the ones the hand-written SQL names directly, so the statements and
        // the bare queries single out the same accounts.
        c->exec("INSERT INTO CBDEPCNTR (COYCODE, CAPCODE1, CAPCODE2, CAPCODE3, CAPCODE4) "
                "VALUES (1, 'A0001', 'A0002', 'A0004', 'A0005')");
        // The same three account numbers are used for the CBBNKTR rows further down, so each
        // movement belongs to an existing bank account.
        for (const char* acct : {"01-0001", "01-0002", "01-0003"})
            c->exec("INSERT INTO CBBNKACT (COYCODE, ACCTNO, \"DESC\", STARTDATE, OPENBAL) VALUES ('1', ?, 'Bank', ?, 1000)",
                    {acct, QDate(2026, 1, 1)});
    }
    bench::BareSqlite b(f);
    // One transaction for the whole load; without it SQLite would commit each insert by itself,
    // which is far slower.
    b.run("BEGIN");
    // Pads to four digits, so 7 becomes A0007. Text order then equals number order up to A9999,
    // well above kAccounts.
    const auto code = [](int i) { return QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')).toUtf8(); };
    sqlite3_stmt* account = b.prepare(
        "INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, INCLPL, ALLOCPER, DOMESTIC, LINKCODE, FULLCODE, DESCR) "
        "VALUES ('1', ?1, ?2, ?3, ?4, ?5, '1-1', '1-1-' || ?1, 'Account ' || ?1)");
    for (int i = 0; i < kAccounts; ++i) {
        const QByteArray acct = code(i);
        // Accounts 0, 50, 100 and so on get 100, which many of the queries exclude; those ending
        // in 3 get 40, and the rest 0. As multiples of 50 are even, the excluded accounts are all
        // income accounts.
        const int allocPer = i % 50 == 0 ? 100 : i % 10 == 3 ? 40 : 0;
        // SQLITE_TRANSIENT makes SQLite copy the text, as acct lives only for this iteration;
        // string literals can be bound with SQLITE_STATIC.
        sqlite3_bind_text(account, 1, acct.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(account, 2, i % 2 == 0 ? "INC" : "EXP", -1, SQLITE_STATIC);
        // Leaves out accounts 3, 7, 11 and so on. Those are odd and hence expense accounts, so no
        // generated income account has INCLPL = 0.
        sqlite3_bind_int(account, 3, i % 4 < 3 ? 1 : 0);
        sqlite3_bind_int(account, 4, allocPer);
        sqlite3_bind_int(account, 5, allocPer > 0 ? 1 : 0);
        // The next iteration binds again at once, which SQLite accepts only on a reset statement,
        // so this helper has to leave it reset.
        bench::step(account);
    }
    sqlite3_finalize(account);

    const QDate first(2026, 4, 1);
    const auto day = [&](int i, int count) { return first.addDays(i * 730LL / count).toString(Qt::ISODate).toUtf8(); };
    sqlite3_stmt* line = b.prepare(
        "INSERT INTO CBACTTR (COYCODE, ACCTCODE, FULLCODE, TRANDATE, AMOUNT, BUSAMT, GSTAMT, BNKLINKNO, TRANTYPE) "
        "VALUES ('1', ?1, '1-1-' || ?1, ?2, 115, ?3, 15, ?4, ?5)");
    for (int i = 0; i < kLines; ++i) {
        // Goes round the accounts, giving each 250 lines, 125 before the year and 125 in it.
        const int a = i % kAccounts;
        const QByteArray acct = code(a);
        const QByteArray d = day(i, kLines);
        sqlite3_bind_text(line, 1, acct.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, d.constData(), -1, SQLITE_TRANSIENT);
        // One line in 13 has no business amount but keeps its GST of 15, which exercises the CASE
        // in the per-account sums.
        sqlite3_bind_double(line, 3, i % 13 == 0 ? 0 : 115);
        // One line in 7 counts as unbanked for UNBANKED. As 7 shares no factor with 2000, these
        // lines fall on all accounts in turn rather than on a fixed few.
        sqlite3_bind_text(line, 4, i % 7 == 0 ? "0-0-0" : "1-1-1", -1, SQLITE_STATIC);
        // Uses the same even and odd split as TYPECODE above, so the entry type agrees with the
        // type of its account.
        sqlite3_bind_text(line, 5, a % 2 == 0 ? "I" : "E", -1, SQLITE_STATIC);
        bench::step(line);
    }
    sqlite3_finalize(line);

    sqlite3_stmt* debtor = b.prepare("INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, ENTRYDATE, AMOUNT, GSTAMOUNT) "
                                     "VALUES ('1', ?1, 'LEE', ?2, 230, 30)");
    sqlite3_stmt* receipt = b.prepare("INSERT INTO TRANJOU (COYCODE, CLICODE, INVOICENO, PAY_DATE, AMOUNT, GSTAMT) "
                                      "VALUES ('1', 'LEE', ?1, ?2, 115, 15)");
    // Each invoice of 230 gets a receipt of 115 on the same day, so half of it stays unpaid by
    // receipts.
    for (int i = 0; i < kInvoices; ++i) {
        const QByteArray d = day(i, kInvoices);
        sqlite3_bind_int(debtor, 1, i + 1);
        sqlite3_bind_text(debtor, 2, d.constData(), -1, SQLITE_TRANSIENT);
        bench::step(debtor);
        sqlite3_bind_text(receipt, 1, QByteArray::number(i + 1).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(receipt, 2, d.constData(), -1, SQLITE_TRANSIENT);
        bench::step(receipt);
    }
    sqlite3_stmt* note = b.prepare("INSERT INTO CBNOTES (COYCODE, CLICODE, SUPPCODE, CRDR, CRDR_DATE, CRDRAMOUNT, GSTAMT) "
                                   "VALUES ('1', ?1, ?2, ?3, ?4, 23, 3)");
    // The two tests together cycle through four kinds: customer CR, supplier CR, customer DR,
    // supplier DR, with 12,500 notes of each. The unused party code is an empty string, which the
    // queries filter out with <> ''.
    for (int i = 0; i < kNotes; ++i) {
        const bool customer = i % 2 == 0;
        sqlite3_bind_text(note, 1, customer ? "LEE" : "", -1, SQLITE_STATIC);
        sqlite3_bind_text(note, 2, customer ? "" : "ACME", -1, SQLITE_STATIC);
        sqlite3_bind_text(note, 3, i % 4 < 2 ? "CR" : "DR", -1, SQLITE_STATIC);
        // The byte array from day is a temporary that is gone at the end of this line, before the
        // step, so SQLite must take its own copy.
        sqlite3_bind_text(note, 4, day(i, kNotes).constData(), -1, SQLITE_TRANSIENT);
        bench::step(note);
    }
    sqlite3_stmt* charge = b.prepare("INSERT INTO CREDITORS (COYCODE, INVOICENO, SUPPCODE, ENTRYDATE, AMOUNT, GSTAMOUNT, "
                                     "TOTDEBIT) VALUES ('1', ?1, 'ACME', ?2, 115, 15, 0)");
    // Pays 69 of the 115 charged, including 9 of the 15 GST, so 46 of each charge stays open. The
    // number serves as both cheque and invoice number.
    sqlite3_stmt* payment = b.prepare("INSERT INTO CBCHQDET (COYCODE, CHEQUENO, SUPPCODE, INVOICENO, CHQDATE, BUS_AMT, GSTAMT) "
                                      "VALUES (1, ?1, 'ACME', ?1, ?2, 69, 9)");
    sqlite3_stmt* bank = b.prepare("INSERT INTO CBBNKTR (COYCODE, BANKACCT, TRANDATE, AMOUNT) VALUES (1, ?1, ?2, 50)");
    sqlite3_stmt* writeOff = b.prepare("INSERT INTO WRITEOFF (COYCODE, INVOICENO, ENT_DATE, AMOUNT, GSTAMT) "
                                       "VALUES ('1', ?1, ?2, 23, 3)");
    // The date is ?2 and the customer ?3, although the customer column comes first, so that number
    // and date have the same positions as in the three statements bound with it below.
    sqlite3_stmt* refund = b.prepare("INSERT INTO CBCHHDR (COYCODE, CHEQUENO, CLICODE, CHQDATE, AMOUNT, BUSAMT, GSTAMT) "
                                     "VALUES ('1', ?1, ?3, ?2, 46, 46, 6)");
    for (int i = 0; i < kCharges; ++i) {
        const QByteArray number = QByteArray::number(i + 1);
        const QByteArray d = day(i, kCharges);
        for (sqlite3_stmt* s : {charge, payment, writeOff, refund}) {
            sqlite3_bind_text(s, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, d.constData(), -1, SQLITE_TRANSIENT);
        }
        // One cheque in five names a customer, 10,000 in all; the others have an empty CLICODE and
        // drop out of the CBCHHDR query. This must be bound before the stepping loop below.
        sqlite3_bind_text(refund, 3, i % 5 == 0 ? "LEE" : "", -1, SQLITE_STATIC);
        for (sqlite3_stmt* s : {charge, payment, writeOff, refund})
            bench::step(s);
        sqlite3_bind_text(bank, 1, i % 3 == 0 ? "01-0001" : i % 3 == 1 ? "01-0002" : "01-0003", -1, SQLITE_STATIC);
        sqlite3_bind_text(bank, 2, d.constData(), -1, SQLITE_TRANSIENT);
        bench::step(bank);
    }
    sqlite3_stmt* asset = b.prepare("INSERT INTO DEPITEM (COYCODE, SRCHCODE, ITEMDESC, PUR_DATE, PUR_PRICE, DISPOSED) "
                                    "VALUES (1, ?1, 'Asset ' || ?1, ?2, 5000, 0)");
    sqlite3_stmt* depreciation = b.prepare("INSERT INTO DEPDETAILS (COYCODE, SRCHCODE, PER_BEG, PER_END, DEP_AMOUNT) "
                                           "VALUES (1, ?1, ?2, ?3, 500)");
    for (int i = 0; i < kAssets; ++i) {
        const QByteArray srch = "S" + QByteArray::number(i);
        sqlite3_bind_text(asset, 1, srch.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(asset, 2, "2025-04-01", -1, SQLITE_STATIC);
        bench::step(asset);
        // Three yearly periods, starting in April 2025, 2026 and 2027. Per asset that makes 1000
        // of depreciation before the year, 500 within it and 1500 up to its end.
        for (int year = 2025; year <= 2027; ++year) {
            sqlite3_bind_text(depreciation, 1, srch.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(depreciation, 2, QDate(year, 4, 1).toString(Qt::ISODate).toUtf8().constData(), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_text(depreciation, 3, QDate(year + 1, 3, 31).toString(Qt::ISODate).toUtf8().constData(), -1,
                              SQLITE_TRANSIENT);
            bench::step(depreciation);
        }
    }
    // The account and line statements were finalized after their own loops; these are the rest,
    // released before the commit so that none is still active on the connection.
    for (sqlite3_stmt* s : {debtor, receipt, note, charge, payment, bank, writeOff, refund, asset, depreciation})
        sqlite3_finalize(s);
    b.run("COMMIT");
    // Gathers statistics for SQLite's query planner once the tables are full; run before loading,
    // it would describe empty tables. They are stored in the database, so later connections can
    // use them too.
    b.run("ANALYZE");
}

// Registers each function under its own name. The table in main finds the pairs by these names as
// strings, so renaming a function means changing it there as well.
BENCHMARK(TrialBalance_System)->Unit(benchmark::kMillisecond);
BENCHMARK(TrialBalance_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BalanceSheet_System)->Unit(benchmark::kMillisecond);
BENCHMARK(BalanceSheet_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeStatement_System)->Unit(benchmark::kMillisecond);
BENCHMARK(IncomeStatement_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(RevenueStatement_System)->Unit(benchmark::kMillisecond);
BENCHMARK(RevenueStatement_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

// The callback assigns the shared folder before filling it, since the benchmarks have no other way
// to learn the path. Each table row gives a label, then the system benchmark, then the bare one it
// is compared with.
int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/statements";
            prepare(folder);
            return folder;
        },
        "\nRatio of each statement's figures to the same sums on bare SQLite:\n",
        {{"Trial balance", "TrialBalance_System", "TrialBalance_BareSqlite"},
         {"Balance sheet", "BalanceSheet_System", "BalanceSheet_BareSqlite"},
         {"Income statement", "IncomeStatement_System", "IncomeStatement_BareSqlite"},
         {"Revenue statement", "RevenueStatement_System", "RevenueStatement_BareSqlite"}});
}
