// GST returns on a company with 200 000 cash-journal lines and 50 000 invoices, notes, receipts
// and supplier charges: the boxes on each basis beside the bare SQL of their selections, and
// finalising a two-month period beside hand-written UPDATE statements in one transaction. The
// ratios are printed at the end.
//
//   zrc-bench-gst [google benchmark options]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "finreports/GstReturn.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kLines = 200000;
constexpr int kDocuments = 50000;
const finreports::GstPeriod kPeriod{QDate(2019, 3, 1), QDate(2019, 4, 30)};
const char* const kStart = "2019-03-01";
const char* const kEnd = "2019-04-30";
QString folder;

void boxes(benchmark::State& state, const QString& basis)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(finreports::calculateGstBoxes(*c, 1, basis, kPeriod, {}));
}

// The selections of a basis written out by hand.
const char* const kCash[] = {
    "SELECT SUM(L.BUSAMT), SUM(L.GSTAMT) FROM CBACTTR L JOIN CBACCDET A ON A.COYCODE = L.COYCODE AND A.ACCTCODE = "
    "L.ACCTCODE WHERE L.COYCODE = '1' AND A.GSTAPPLIES = 1 AND L.TRANDATE >= ?1 AND L.TRANDATE <= ?2 AND A.TYPECODE = "
    "'INC' AND A.ALLOCPER = 0 AND L.HASGST <> 0",
    "SELECT SUM(L.BUSAMT), SUM(L.GSTAMT) FROM CBACTTR L JOIN CBACCDET A ON A.COYCODE = L.COYCODE AND A.ACCTCODE = "
    "L.ACCTCODE WHERE L.COYCODE = '1' AND A.GSTAPPLIES = 1 AND L.TRANDATE >= ?1 AND L.TRANDATE <= ?2 AND A.TYPECODE = "
    "'INC' AND A.ALLOCPER = 0 AND L.HASGST <> 0 AND L.ZERORATED = 1",
};
const char* const kCashExpenses[] = {
    "SELECT SUM(L.BUSAMT), SUM(L.GSTAMT) FROM CBACTTR L JOIN CBACCDET A ON A.COYCODE = L.COYCODE AND A.ACCTCODE = "
    "L.ACCTCODE WHERE L.COYCODE = '1' AND A.GSTAPPLIES = 1 AND L.TRANDATE >= ?1 AND L.TRANDATE <= ?2 AND A.TYPECODE = "
    "'EXP' AND A.ALLOCPER = 0 AND L.HASGST <> 0 AND L.ZERORATED = 0 AND L.GSTCALC = 0",
    "SELECT SUM(L.GSTAMT) FROM CBACTTR L JOIN CBACCDET A ON A.COYCODE = L.COYCODE AND A.ACCTCODE = L.ACCTCODE WHERE "
    "L.COYCODE = '1' AND A.GSTAPPLIES = 1 AND L.TRANDATE >= ?1 AND L.TRANDATE <= ?2 AND A.TYPECODE = 'EXP' AND "
    "A.ALLOCPER <> 0 AND A.ALLOCPER <> 100 AND L.ZERORATED = 0 AND L.GSTCALC = 0",
};
const char* const kInvoiceIncome[] = {
    "SELECT SUM(INVAMOUNT), SUM(INVGST) FROM CBINVOICE WHERE COYCODE = '1' AND INVDATE >= ?1 AND INVDATE <= ?2 AND "
    "GSTCALC = 0",
    "SELECT SUM(INVAMOUNT), SUM(INVGST) FROM CBINVOICE WHERE COYCODE = '1' AND INVDATE >= ?1 AND INVDATE <= ?2 AND "
    "GSTCALC = 0 AND ZERORATED = 1",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND CRDR_DATE >= ?1 AND CRDR_DATE <= ?2 AND "
    "GSTCALC = 0 AND CLICODE <> '' AND CRDR = 'DR'",
    "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM TRANJOU WHERE COYCODE = '1' AND PAY_DATE >= ?1 AND PAY_DATE <= ?2 AND "
    "GSTCALC = 0 AND SUPPCOY <> ''",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND CRDR_DATE >= ?1 AND CRDR_DATE <= ?2 AND "
    "GSTCALC = 0 AND SUPPCODE <> '' AND CRDR = 'CR'",
};
const char* const kInvoiceExpenses[] = {
    "SELECT SUM(BUSAMT), SUM(GSTAMOUNT) FROM CREDITORS WHERE COYCODE = '1' AND ENTRYDATE >= ?1 AND ENTRYDATE <= ?2 AND "
    "GSTCALC = 0 AND HASGST = 1 AND AMOUNT = BUSAMT",
    "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM WRITEOFF WHERE COYCODE = '1' AND ENT_DATE >= ?1 AND ENT_DATE <= ?2 AND "
    "GSTCALC = 0 AND INVOICENO <> ''",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND CRDR_DATE >= ?1 AND CRDR_DATE <= ?2 AND "
    "GSTCALC = 0 AND SUPPCODE <> '' AND CRDR = 'DR'",
    "SELECT SUM(CRDRAMOUNT), SUM(GSTAMT) FROM CBNOTES WHERE COYCODE = '1' AND CRDR_DATE >= ?1 AND CRDR_DATE <= ?2 AND "
    "GSTCALC = 0 AND CLICODE <> '' AND CRDR = 'CR'",
    "SELECT SUM(GSTAMOUNT) FROM CREDITORS WHERE COYCODE = '1' AND ENTRYDATE >= ?1 AND ENTRYDATE <= ?2 AND GSTCALC = 0 "
    "AND HASGST = 1 AND AMOUNT <> BUSAMT AND GSTAMOUNT <> 0",
};

void bareSums(benchmark::State& state, std::initializer_list<const char*> sqls)
{
    bench::BareSqlite bare(folder);
    std::vector<sqlite3_stmt*> statements;
    for (const char* sql : sqls)
        statements.push_back(bare.prepare(sql));
    for (auto _ : state) {
        double total = 0;
        for (sqlite3_stmt* s : statements) {
            sqlite3_bind_text(s, 1, kStart, -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, kEnd, -1, SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW)
                total += sqlite3_column_double(s, 0);
            sqlite3_reset(s);
        }
        benchmark::DoNotOptimize(total);
    }
    for (sqlite3_stmt* s : statements)
        sqlite3_finalize(s);
}

void BoxesPayments_Form(benchmark::State& state) { boxes(state, "P"); }
void BoxesPayments_BareSqlite(benchmark::State& state)
{
    bareSums(state, {kCash[0], kCash[1], kCashExpenses[0], kCashExpenses[1]});
}
void BoxesInvoice_Form(benchmark::State& state) { boxes(state, "I"); }
void BoxesInvoice_BareSqlite(benchmark::State& state)
{
    bareSums(state, {kInvoiceIncome[0], kInvoiceIncome[1], kInvoiceIncome[2], kInvoiceIncome[3], kInvoiceIncome[4],
                     kInvoiceExpenses[0], kInvoiceExpenses[1], kInvoiceExpenses[2], kInvoiceExpenses[3],
                     kInvoiceExpenses[4]});
}
void BoxesHybrid_Form(benchmark::State& state) { boxes(state, "H"); }
void BoxesHybrid_BareSqlite(benchmark::State& state)
{
    bareSums(state, {kInvoiceIncome[0], kInvoiceIncome[1], kInvoiceIncome[2], kInvoiceIncome[3], kInvoiceIncome[4],
                     kCashExpenses[0], kCashExpenses[1]});
}

// Every row of the period open again and no return saved, between runs.
void reopen(bench::BareSqlite& bare)
{
    bare.run("BEGIN");
    for (const char* sql : {"UPDATE CBACTTR SET GSTCALC = 0, GSTDATE = NULL WHERE TRANDATE >= '2019-03-01' AND TRANDATE <= '2019-04-30'",
                            "UPDATE CBINVOICE SET GSTCALC = 0 WHERE INVDATE >= '2019-03-01' AND INVDATE <= '2019-04-30'",
                            "UPDATE CBNOTES SET GSTCALC = 0 WHERE CRDR_DATE >= '2019-03-01' AND CRDR_DATE <= '2019-04-30'",
                            "UPDATE TRANJOU SET GSTCALC = 0 WHERE PAY_DATE >= '2019-03-01' AND PAY_DATE <= '2019-04-30'",
                            "UPDATE CREDITORS SET GSTCALC = 0 WHERE ENTRYDATE >= '2019-03-01' AND ENTRYDATE <= '2019-04-30'",
                            "DELETE FROM CBGST"})
        bare.run(sql);
    bare.run("COMMIT");
}

void Finalise_Form(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    bench::BareSqlite bare(folder);
    const finreports::GstBoxes boxes = finreports::calculateGstBoxes(*c, 1, "P", kPeriod, {});
    for (auto _ : state) {
        finreports::finaliseGstReturn(*c, 1, {kPeriod, {}, boxes}, boxes, {"P", 2, 15});
        state.PauseTiming();
        reopen(bare);
        state.ResumeTiming();
    }
}

void Finalise_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    for (auto _ : state) {
        bare.run("BEGIN IMMEDIATE");
        for (const char* sql :
             {"SELECT COUNT(*) FROM CBGST WHERE COYNO = 1 AND GSTBEGDATE <= '2019-04-30' AND GSTENDDATE >= '2019-03-01'",
              "UPDATE CBACTTR SET GSTCALC = 1, GSTDATE = '2019-04-30' WHERE COYCODE = '1' AND TRANDATE >= '2019-03-01' AND "
              "TRANDATE <= '2019-04-30' AND GSTCALC = 0 AND ACCTCODE IN (SELECT ACCTCODE FROM CBACCDET WHERE COYCODE = '1' "
              "AND GSTAPPLIES = 1 AND ALLOCPER <> 100)",
              "UPDATE CBCHHDR SET GSTCALC = 1 WHERE COYCODE = '1' AND CHQDATE >= '2019-03-01' AND CHQDATE <= '2019-04-30' AND "
              "GSTCALC = 0 AND AMOUNT <> 0",
              "UPDATE CBCHQDET SET GSTCALC = 1 WHERE COYCODE = 1 AND CHQDATE >= '2019-03-01' AND CHQDATE <= '2019-04-30' AND "
              "GSTCALC = 0",
              "UPDATE WRITEOFF SET GSTCALC = 1 WHERE COYCODE = '1' AND ENT_DATE >= '2019-03-01' AND ENT_DATE <= '2019-04-30' "
              "AND GSTCALC = 0 AND INVOICENO <> ''",
              "UPDATE CBNOTES SET GSTCALC = 1 WHERE COYCODE = '1' AND CRDR_DATE >= '2019-03-01' AND CRDR_DATE <= '2019-04-30' "
              "AND GSTCALC = 0",
              "UPDATE CREDITORS SET GSTCALC = 1 WHERE COYCODE = '1' AND ENTRYDATE >= '2019-03-01' AND ENTRYDATE <= "
              "'2019-04-30' AND GSTCALC = 0",
              "UPDATE CBINVOICE SET GSTCALC = 1 WHERE COYCODE = '1' AND INVDATE >= '2019-03-01' AND INVDATE <= '2019-04-30' "
              "AND GSTCALC = 0",
              "UPDATE TRANJOU SET GSTCALC = 1 WHERE COYCODE = '1' AND PAY_DATE >= '2019-03-01' AND PAY_DATE <= '2019-04-30' "
              "AND GSTCALC = 0",
              "INSERT INTO CBGST (COYNO, GSTBEGDATE, GSTENDDATE, INCOME, GSTAMOUNT, REFUND, GSTTYPE, GSTPERIOD, GSTPERCENT) "
              "VALUES (1, '2019-03-01', '2019-04-30', 1, 1, 0, 'P', 2, 15)"})
            bare.run(sql);
        bare.run("COMMIT");
        state.PauseTiming();
        reopen(bare);
        state.ResumeTiming();
    }
}

// Company 1 with income, expense, part-private and private accounts; 200 000 cash-journal lines
// over two years and 50 000 each of invoices, notes, receipts and refunds, and supplier charges.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
        c->exec("UPDATE CBCNTRL SET GSTTYPE = 'P', GSTPERIOD = 2, GSTPERCENT = 15, BUSNAME = 'Harbour Marine' "
                "WHERE COYCODE = 1");
        const struct {
            const char* code;
            const char* type;
            int allocPer;
        } accounts[] = {{"4000", "INC", 0}, {"6100", "EXP", 0}, {"6200", "EXP", 40}, {"6300", "EXP", 100}};
        for (const auto& a : accounts)
            c->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, ALLOCPER, LINKCODE, FULLCODE, GSTAPPLIES) "
                    "VALUES ('1', ?, ?, ?, '0', ?, 1)",
                    {a.code, a.type, a.allocPer, QStringLiteral("0-") + a.code});
    }
    bench::BareSqlite bare(f);
    bare.run("BEGIN");
    const QDate first(2018, 1, 1);
    auto day = [&](int i, int perDay) { return first.addDays(i / perDay).toString(Qt::ISODate).toUtf8(); };
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO CBACTTR (COYCODE, ACCTCODE, FULLCODE, TRANDATE, DESC, AMOUNT, BUSAMT, GSTAMT, HASGST, ZERORATED, "
        "GSTCALC) VALUES ('1', ?1, '0-' || ?1, ?2, 'Line', 115, 115, 15, 1, ?3, 0)");
    const char* const accounts[] = {"4000", "6100", "6200", "6300"};
    for (int i = 0; i < kLines; ++i) {
        const QByteArray d = day(i, 300);
        sqlite3_bind_text(line, 1, accounts[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(line, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(line, 3, i % 10 == 0 ? 1 : 0);
        sqlite3_step(line);
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    sqlite3_stmt* invoice = bare.prepare(
        "INSERT INTO CBINVOICE (COYCODE, INVOICENO, INVCLICOY, INVDATE, INVAMOUNT, INVGST, STATUS, ZERORATED, GSTCALC) "
        "VALUES ('1', ?1, ?1 || '-LEE-1', ?2, 230, 30, 'B', ?3, 0)");
    sqlite3_stmt* note = bare.prepare(
        "INSERT INTO CBNOTES (COYCODE, CLICODE, SUPPCODE, CRDR, CRDR_DATE, CRDRAMOUNT, GSTAMT, GSTCALC) "
        "VALUES ('1', ?1, ?2, ?3, ?4, 23, 3, 0)");
    sqlite3_stmt* receipt = bare.prepare(
        "INSERT INTO TRANJOU (COYCODE, SUPPCOY, INVOICENO, PAY_DATE, AMOUNT, GSTAMT, GSTCALC) "
        "VALUES ('1', ?1, 'R', ?2, 69, 9, 0)");
    sqlite3_stmt* charge = bare.prepare(
        "INSERT INTO CREDITORS (COYCODE, INVOICENO, INVSUPCOY, ENTRYDATE, AMOUNT, BUSAMT, GSTAMOUNT, HASGST, GSTCALC) "
        "VALUES ('1', ?1, ?1 || '-ACME-1', ?2, 115, ?3, 15, 1, 0)");
    for (int i = 0; i < kDocuments; ++i) {
        const QByteArray d = day(i, 75);
        const QByteArray number = QByteArray::number(i + 1);
        sqlite3_bind_text(invoice, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(invoice, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(invoice, 3, i % 20 == 0 ? 1 : 0);
        sqlite3_step(invoice);
        sqlite3_reset(invoice);
        const bool customer = i % 2 == 0;
        sqlite3_bind_text(note, 1, customer ? "LEE" : "", -1, SQLITE_STATIC);
        sqlite3_bind_text(note, 2, customer ? "" : "ACME", -1, SQLITE_STATIC);
        sqlite3_bind_text(note, 3, i % 4 < 2 ? "CR" : "DR", -1, SQLITE_STATIC);
        sqlite3_bind_text(note, 4, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(note);
        sqlite3_reset(note);
        sqlite3_bind_text(receipt, 1, customer ? "" : "1-ACME", -1, SQLITE_STATIC);
        sqlite3_bind_text(receipt, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(receipt);
        sqlite3_reset(receipt);
        sqlite3_bind_text(charge, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(charge, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(charge, 3, i % 5 == 0 ? 69 : 115);
        sqlite3_step(charge);
        sqlite3_reset(charge);
    }
    for (sqlite3_stmt* s : {invoice, note, receipt, charge})
        sqlite3_finalize(s);
    bare.run("COMMIT");
    bare.run("ANALYZE");
}

BENCHMARK(BoxesPayments_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxesPayments_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxesInvoice_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxesInvoice_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxesHybrid_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BoxesHybrid_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(Finalise_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(Finalise_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            folder = temporary + "/gst";
            prepare(folder);
            return folder;
        },
        "\nRatio of the GST return to the same work on bare SQLite:\n",
        {{"Boxes on the payments basis", "BoxesPayments_Form", "BoxesPayments_BareSqlite"},
         {"Boxes on the invoice basis", "BoxesInvoice_Form", "BoxesInvoice_BareSqlite"},
         {"Boxes on the hybrid basis", "BoxesHybrid_Form", "BoxesHybrid_BareSqlite"},
         {"Finalising a two-month period", "Finalise_Form", "Finalise_BareSqlite"}});
}
