// Payments on a company with 50 000 of them: the 20th line of a 20-line payment saved through
// the payment posting beside hand-written SQL writing the same rows in one transaction, and the
// payment list and payment entry opened beside their bare queries, and the payment list going to
// a payment by its number. The ratios are printed at the end.
//
//   zrc-bench-payments [google benchmark options]
// ZRC_BENCH_PAYMENTS sets how many payments the company has (to compare 1 000 with 100 000).
#include <memory>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QLineEdit>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "cashbook/ChqEntryForm.h"
#include "cashbook/CoyChequeListForm.h"
#include "cashbook/PaymentPosting.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"

namespace {

// Unset, zero, negative or unreadable values give 50 000, since qEnvironmentVariableIntValue
// returns 0 when it can't read a number.
const int kPayments = qEnvironmentVariableIntValue("ZRC_BENCH_PAYMENTS") > 0 ? qEnvironmentVariableIntValue("ZRC_BENCH_PAYMENTS")
                                                                          : 50000;
// Must stay above kPayments, because the generated payments are numbered from 1 to kPayments. The
// hand-written SQL spells out 900000, so a new value has to be changed there too.
constexpr qint64 kBusy = 900000;  // the payment whose 20th line is saved
// Filled in by main before any benchmark runs; the bare connections and the posting open it.
QString folder;

void LineSave_Posting(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    // The tax is the 15 % contained in the amount: 20 x 15 / 115 = 2.61. The hand-written
    // statements carry the same 20 and 2.61, so change both sides together.
    const cashbook::PaymentLineEntry line{.account = "6100", .narrative = "Parts", .amount = sys::Money::whole(20),
                                          .tax = sys::Money::fromCents(261)};
    for (auto _ : state) {
        const auto posted = cashbook::postPaymentLine(*c, {1, kBusy}, line, {.overdraftAccepted = true});
        state.PauseTiming();
        // Takes the line off again outside the timing, so that every turn saves a 20th line.
        // Without it the payment would grow with each turn and the two sides would no longer do
        // the same work.
        cashbook::deletePaymentLine(*c, {1, kBusy}, posted.lineId);
        state.ResumeTiming();
    }
}

// The same rows by hand: the line, its journal line, the bank row, the balance and the header.
void LineSave_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    // The five statements are prepared once, before the loop, so parsing them is not timed. Their
    // values are written out to match payment 900000 as prepare makes it: account 1234567-00,
    // supplier ACME and the date 2028-02-29.
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO CBCHQDET (COYCODE, CHEQUENO, CHQBNKCOY, LINENO, LINKCODE, ACCTNO, BANKACCT, NARRATIVE, TOT_AMT, "
        "BUS_AMT, DOM_AMT, GSTAMT, HASGST, STATUS, GSTCALC, SUPPCODE, SUPPCOY, CHQDATE) VALUES (1, '900000', "
        "'900000-1234567-00-1', 20, '1', '6100', '1234567-00', 'Parts', 20, 20, 0, 2.61, 1, 'P', 0, 'ACME', '1-ACME', "
        "'2028-02-29')");
    sqlite3_stmt* journal = bare.prepare(
        "INSERT INTO CBACTTR (COYCODE, TRANNUM, LINENO, REF, BANKACCT, BRANCH, LINKCODE, TRANTYPE, GSTTYPE, BNKLINKNO, "
        "SRCHCODE, ACCTCODE, FULLCODE, DESC, TRANDATE, HASBNKACCT, ZERORATED, REASON, SUPPCODE, HASGST, AMOUNT, BUSAMT, "
        "GSTAMT, GSTCALC) VALUES ('1', 900000, 20, '900000', '1234567-00', 0, '1', 'E', 'N', '020100-1234567-00-900000', "
        "'1-6100-900000-20', '6100', '1-6100', 'Parts', '2028-02-29', 1, 0, 'CHQ', 'ACME', 1, 20, 20, 2.61, 0)");
    // Subtracts where the header update adds: a payment raises the cheque's total and lowers the
    // bank's.
    sqlite3_stmt* bank = bare.prepare(
        "UPDATE CBBNKTR SET AMOUNT = AMOUNT - 20, TRANDATE = '2028-02-29' WHERE BANKLINK = '1-020100-1234567-00' "
        "AND TRANNUM = 900000 AND TRANTYPE = 'CHQ'");
    sqlite3_stmt* balance = bare.prepare("UPDATE CBBNKACT SET CURRBAL = CURRBAL - 20 WHERE BANKLINK = '1-020100-1234567-00'");
    sqlite3_stmt* header = bare.prepare(
        "UPDATE CBCHHDR SET AMOUNT = AMOUNT + 20, BUSAMT = BUSAMT + 20, GSTAMT = GSTAMT + 2.61, NUMLINES = NUMLINES + 1 "
        "WHERE COYCODE = '1' AND TRANNUM = 900000");
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start rather than at the first write. The five
        // statements then share a single commit.
        bare.run("BEGIN IMMEDIATE");
        for (sqlite3_stmt* s : {line, journal, bank, balance, header}) {
            sqlite3_step(s);
            // A stepped statement has to be reset before it can run again on the next turn.
            sqlite3_reset(s);
        }
        bare.run("COMMIT");
        state.PauseTiming();
        // LINENO = 20 is enough to find the line, because the generated payments have one line
        // each and payment 900000 has 19 before the save. The header's amounts and line count are
        // put back as well, all outside the timing.
        bare.run("DELETE FROM CBCHQDET WHERE LINENO = 20");
        bare.run("DELETE FROM CBACTTR WHERE SRCHCODE = '1-6100-900000-20'");
        bare.run("UPDATE CBCHHDR SET AMOUNT = AMOUNT - 20, BUSAMT = BUSAMT - 20, GSTAMT = GSTAMT - 2.61, "
                 "NUMLINES = NUMLINES - 1 WHERE TRANNUM = 900000");
        state.ResumeTiming();
    }
    for (sqlite3_stmt* s : {line, journal, bank, balance, header})
        sqlite3_finalize(s);
}

void ChequeListOpen_Form(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Building the form and destroying it are kept out of the timing; what is measured is
        // runShow and reading the current row. The company has to be set before runShow.
        auto list = std::make_unique<cashbook::TCoyChequeListForm>();
        list->iCoyCode = 1;
        state.ResumeTiming();
        list->runShow();
        benchmark::DoNotOptimize(list->currentRow());
        state.PauseTiming();
        list->runClose();
        list.reset();
        state.ResumeTiming();
    }
}

void ChequeListOpen_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening the database and preparing the statement are inside the timing here. LIMIT 60
        // means that the first rows by date are read, not the whole list.
        bench::BareSqlite bare(folder);
        sqlite3_stmt* list = bare.prepare("SELECT *, BANKCODE || '-' || ACCTCODE AS sBankAcct FROM CBCHHDR "
                                          "WHERE COYCODE = '1' ORDER BY CHQDATE LIMIT 60");
        benchmark::DoNotOptimize(bench::readAll(list));
        sqlite3_finalize(list);
    }
}

// "Go to" a payment's number on the open list: the last payment of the oldest day and the
// payment before the last, by turns.
void ChequeListGoTo_Form(benchmark::State& state)
{
    // One form stays open for the whole run, so the figure covers the jump alone and not the
    // opening.
    cashbook::TCoyChequeListForm list;
    list.iCoyCode = 1;
    list.runShow();
    bool far = false;
    for (auto _ : state) {
        // Alternating makes each jump cross the list instead of landing on the row it is already
        // on. The first turn goes to kPayments - 1, which is 49 999 by default, and the next to
        // 20. With 20 payments a day, number 20 is the last one of 1 January 2018.
        far = !far;
        list.NumberEdit->setText(QString::number(far ? kPayments - 1 : 20));
        list.GoToButtonClick();
    }
    // Checked once after the loop, so it covers the last jump; far still holds that jump's choice.
    // A jump that missed would otherwise pass as a fast result.
    if (list.DBGrid1->currentValue("TRANNUM").toLongLong() != (far ? kPayments - 1 : 20))
        state.SkipWithError("the payment was not found");
    list.runClose();
}

void PaymentEntryOpen_Form(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto entry = std::make_unique<cashbook::TChqEntryForm>();
        // The company and the number tell the form which payment to show, so both are set before
        // runShow.
        entry->sActCoy = "1";
        entry->sRefNo = QString::number(kBusy);
        state.ResumeTiming();
        entry->runShow();
        benchmark::DoNotOptimize(entry->shownNumber());
        state.PauseTiming();
        entry->runClose();
        entry.reset();
        state.ResumeTiming();
    }
}

void PaymentEntryOpen_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        bench::BareSqlite bare(folder);
        sqlite3_stmt* header = bare.prepare("SELECT * FROM CBCHHDR WHERE COYCODE = '1' AND TRANNUM = 900000");
        // The key joins number, account and company in the same way as the keys built in prepare.
        // It finds 19 lines, because both line-saving benchmarks take their 20th line away again.
        sqlite3_stmt* lines = bare.prepare("SELECT * FROM CBCHQDET WHERE CHQBNKCOY = '900000-1234567-00-1' ORDER BY LINENO");
        benchmark::DoNotOptimize(bench::readAll(header));
        benchmark::DoNotOptimize(bench::readAll(lines));
        sqlite3_finalize(header);
        sqlite3_finalize(lines);
    }
}

// Company 1 with supplier ACME, expense account 6100, one bank account, 50 000 payments of one
// line each, and payment 900000 with 19 lines posted through the posting.
void prepare(const QString& f)
{
    db::Connection::createDataFolder(f);
    {
        // The braces close this connection before the bare one starts its long write transaction,
        // and the next block closes the bare one before the posting opens the folder again.
        auto c = db::Connection::openFolder(f);
        bench::postingCompany(*c);
        c->exec("UPDATE CBCNTRL SET GSTTYPE = 'P', BUSNAME = 'Harbour Marine' WHERE COYCODE = 1");
        c->exec("INSERT INTO CBACCDET (COYCODE, ACCTCODE, TYPECODE, DESCR, LINKCODE, GSTAPPLIES) "
                "VALUES ('1', '6100', 'EXP', 'Parts', '0', 1)");
        c->exec("INSERT INTO CBSUPP (COYNO, SUPPCODE, SUPPCOY, BUSNAME, GSTREG) VALUES (1, 'ACME', '1-ACME', 'Acme', 1)");
        c->exec("INSERT INTO CBBKHDR (BANKCODE, NAME) VALUES ('020100', 'Harbour Bank')");
        // The balance starts at 1 000 000 000 and ALLOWOD is 1. The bank link written here is the
        // one the reservation and the hand-written updates look for.
        c->exec("INSERT INTO CBBNKACT (COYCODE, BANKCODE, ACCTNO, BANKLINK, LASTREFNO, LASTCHQ, CURRBAL, ALLOWOD) "
                "VALUES ('1', '020100', '1234567-00', '1-020100-1234567-00', 1000000, 0, 1000000000, 1)");
    }
    {
        // The bulk rows go in through prepared statements in one transaction, not through the
        // posting.
        bench::BareSqlite bare(f);
        bare.run("BEGIN");
        // ?1 is the number, ?2 the date, ?3 the number with account and company, and ?4 the number
        // with supplier and company. Everything else is the same for each payment.
        sqlite3_stmt* header = bare.prepare(
            "INSERT INTO CBCHHDR (COYCODE, PAYTYPE, TRANTYPE, CHEQUENO, TRANNUM, CHQDATE, BANKCODE, ACCTCODE, CHQBNKCOY, "
            "SUPPTYPE, SUPPLIER, SUPPCOY, CHQSUPLNK, CLIREFUND, AMOUNT, BUSAMT, GSTAMT, NUMLINES, CONFIRMED, GSTCALC) "
            "VALUES ('1', 'EDI', 'CHQ', '0', ?1, ?2, '020100', '1234567-00', ?3, 'REG', 'ACME', '1-ACME', ?4, 0, 10, 10, "
            "1.30, 1, 0, 0)");
        sqlite3_stmt* line = bare.prepare(
            "INSERT INTO CBCHQDET (COYCODE, CHEQUENO, CHQBNKCOY, LINENO, LINKCODE, ACCTNO, BANKACCT, NARRATIVE, TOT_AMT, "
            "BUS_AMT, DOM_AMT, GSTAMT, HASGST, STATUS, GSTCALC, SUPPCODE, CHQDATE) "
            "VALUES (1, ?1, ?2, 1, '1', '6100', '1234567-00', 'Parts', 10, 10, 0, 1.30, 1, 'P', 0, 'ACME', ?3)");
        const QDate first(2018, 1, 1);
        for (int i = 0; i < kPayments; ++i) {
            const QString number = QString::number(1 + i);
            const QString key = number + "-1234567-00-1";
            // Whole-number division puts 20 payments on a day: i from 0 to 19 falls on 1 January
            // 2018, and i = 49 999 falls 2 499 days later, on 4 November 2024. The ISO form makes
            // the dates sort correctly as text.
            const QByteArray day = first.addDays(i / 20).toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int64(header, 1, 1 + i);
            sqlite3_bind_text(header, 2, day.constData(), -1, SQLITE_TRANSIENT);
            // SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed because the
            // array from toUtf8 is gone when this statement ends, well before the step.
            sqlite3_bind_text(header, 3, key.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(header, 4, (number + "-ACME-1").toUtf8().constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(header);
            sqlite3_reset(header);
            sqlite3_bind_text(line, 1, number.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, key.toUtf8().constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, day.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        sqlite3_finalize(header);
        sqlite3_finalize(line);
        bare.run("COMMIT");
        // Gathers planner statistics once the bulk rows are committed.
        bare.run("ANALYZE");
    }
    auto c = db::Connection::openFolder(f);
    // The numbers have to be reserved first, since addPayment takes the reservation as an
    // argument.
    const auto numbers = cashbook::reservePaymentNumbers(*c, "1-020100-1234567-00");
    const cashbook::PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00",
                                   .payType = cashbook::paymentKind::Electronic, .number = kBusy,
                                   .date = QDate(2028, 2, 29), .payee = "ACME"};
    cashbook::addPayment(*c, e, *numbers);
    // Leaves the payment one line short of 20. Each line is 10 with 1.30 tax (10 x 15 / 115), so
    // the lines come to 190 with 24.70 tax.
    for (int i = 0; i < 19; ++i)
        cashbook::postPaymentLine(*c, {1, kBusy},
                                  {.account = "6100", .narrative = "Parts", .amount = sys::Money::whole(10),
                                   .tax = sys::Money::fromCents(130)});
}

// Google Benchmark runs these in the order they are registered. The function names are also the
// keys main uses for its ratios, so a renamed function needs its name changed there too.
BENCHMARK(LineSave_Posting)->Unit(benchmark::kMillisecond);
BENCHMARK(LineSave_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(ChequeListOpen_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(ChequeListOpen_BareSqlite)->Unit(benchmark::kMillisecond);
// Timed in microseconds, and with no bare counterpart, so it has no ratio at the end.
BENCHMARK(ChequeListGoTo_Form)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaymentEntryOpen_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(PaymentEntryOpen_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        [](const QString& temporary) {
            // The global is set before prepare runs and keeps its value for the benchmarks. The
            // returned path becomes the data folder the forms read.
            folder = temporary + "/payments";
            prepare(folder);
            return folder;
        },
        "\nRatio of the payment posting and screens to the same work on bare SQLite:\n",
        {{"Saving the 20th line of a payment", "LineSave_Posting", "LineSave_BareSqlite"},
         {"Opening the payment list", "ChequeListOpen_Form", "ChequeListOpen_BareSqlite"},
         {"Opening payment entry", "PaymentEntryOpen_Form", "PaymentEntryOpen_BareSqlite"}});
}
