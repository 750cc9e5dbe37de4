// The payables figures on a large business: 5 000 suppliers with 200 000 charges and their
// payments, notes and refunds. The control centre's totals on moving to a supplier, and the
// aged creditors run over every supplier, each beside one hand-written SQL aggregate of the
// same figures through the same connection, in the same run. The ratios are printed at the end.
//
//   zrc-bench-payables-totals [--server-folder DIR | --server] [google benchmark options]
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BareSqlite.h"
#include "bench/FormBenchMain.h"
#include "bench/RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "purchasing/CreditorAgeing.h"
#include "purchasing/SupplierTotals.h"

namespace {

// Charge i goes to supplier i % kSuppliers, so 200 000 / 5 000 gives 40 charges to each supplier.
// Keep kCharges a multiple of kSuppliers to keep the spread even.
const int kSuppliers = 5000;
const int kCharges = 200000;
const QDate kEnd(2025, 6, 15);
// Derived from kEnd, so it must stay below it: 15 June 2024 to 15 June 2025, both days inside the
// period.
const QDate kStart = kEnd.addDays(-365);

// Handed to bench::useFolder before a benchmark body runs. The bodies read it when they open their
// connection, so it has to be settled by then.
QString benchFolder;

QString code(int i)
{
    // Pads the number to four digits: 7 gives S0007 and 4999 gives S4999. The same function makes
    // the stored codes and the keys looked up, so the two stay in step.
    return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The supplier moved to next: a different one each time, as a user arrowing down the list.
QString nextKey()
{
    // The counter is kept between calls and shared by both CentreTotals benchmarks, so one carries
    // on where the other stopped. It starts at 1-S0001, and after 1-S4999 the remainder brings it
    // round to 1-S0000.
    static int turn = 0;
    return QStringLiteral("1-") + code(++turn % kSuppliers);
}

void CentreTotals_Ours(benchmark::State& state)
{
    // Opened before the loop, so the time to open the database is left out of the figure, as in
    // the SQL version.
    auto connection = db::Connection::openFolder(benchFolder);
    for (auto _ : state)
        benchmark::DoNotOptimize(purchasing::supplierTotals(*connection, nextKey(), kStart, kEnd));
}

// The same eight sums in one statement.
void CentreTotals_Sql(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    db::Query q(*connection);
    // %1 is the date column, %2 the amount, %3 the table and %4 an extra condition. The first sum
    // takes both end days of the period and the second takes what lies before it; a date after :e
    // falls in neither. A charge due on 15 June 2025 counts as current, while its cheque dated 20
    // June counts nowhere.
    const QString part = QStringLiteral(
        "SELECT SUM(CASE WHEN %1 >= :s AND %1 <= :e THEN %2 ELSE 0 END) AS CUR, SUM(CASE WHEN %1 < :s THEN %2 ELSE 0 END) AS PRE "
        "FROM %3 WHERE SUPPCOY = :k%4");
    // Four selects joined by UNION ALL give four rows of two sums. Credit notes are negated so
    // that they offset debit notes, and the journal is narrowed to rows whose PAYEE is S. The four
    // texts are filled in before timing starts.
    q.setSql(part.arg("DUEDATE", "AMOUNT", "CREDITORS", "") + " UNION ALL "
             + part.arg("CHQDATE", "AMOUNT", "CBCHHDR", "") + " UNION ALL "
             + part.arg("CRDR_DATE", "CASE WHEN CRDR = 'CR' THEN -CRDRAMOUNT ELSE CRDRAMOUNT END", "CBNOTES", "")
             + " UNION ALL " + part.arg("PAY_DATE", "AMOUNT", "TRANJOU", " AND PAYEE = 'S'"));
    for (auto _ : state) {
        // The names :s, :e and :k recur in all four selects but are bound once per turn. Only the
        // supplier changes between turns.
        q.bind(QStringLiteral("s"), kStart);
        q.bind(QStringLiteral("e"), kEnd);
        q.bind(QStringLiteral("k"), nextKey());
        q.open();
        double sum = 0;
        // An aggregate without GROUP BY returns a row even when nothing matches, so a supplier
        // with no notes or refunds still yields four rows. Adding them up makes sure that every
        // value is fetched.
        for (; !q.eof(); q.next())
            sum += q.value(0).toDouble() + q.value(1).toDouble();
        q.close();
        benchmark::DoNotOptimize(sum);
    }
}

void AgedCreditors_Ours(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    // Ages company 1 as at kEnd. Taking the size of the result keeps the compiler from dropping
    // the call.
    for (auto _ : state)
        benchmark::DoNotOptimize(purchasing::ageCreditors(*connection, 1, kEnd).size());
}

// The four buckets per supplier code straight off the two tables, without the supplier list.
void AgedCreditors_Sql(benchmark::State& state)
{
    auto connection = db::Connection::openFolder(benchFolder);
    // The buckets are calendar months, not spans of 30 days. With kEnd at 15 June 2025, m0 is 1
    // June, m1 is 1 May and m2 is 1 April; anything before April goes to the last bucket.
    const QDate m0(kEnd.year(), kEnd.month(), 1);
    db::Query q(*connection);
    // Charges count positive, adjusted by their debits and credits, and journal rows count
    // negative. Charge 30 is due on 16 May with a credit of 10 and its cheque is dated 21 May, so
    // it leaves 115 - 10 - 115 = -10 in the May bucket. Rows with the reason PAY are left out,
    // which keeps refunds from being taken off as payments.
    q.setSql(QStringLiteral(
        "SELECT SUPPCODE, SUM(CASE WHEN D >= :m0 THEN A ELSE 0 END), SUM(CASE WHEN D >= :m1 AND D < :m0 THEN A ELSE 0 END), "
        "SUM(CASE WHEN D >= :m2 AND D < :m1 THEN A ELSE 0 END), SUM(CASE WHEN D < :m2 THEN A ELSE 0 END) FROM ("
        "SELECT SUPPCODE, DUEDATE AS D, AMOUNT + TOTDEBIT - TOTCREDIT AS A FROM CREDITORS WHERE COYCODE = '1' AND DUEDATE <= :e "
        "UNION ALL SELECT SUPPCODE, TRANDATE AS D, 0 - AMOUNT AS A FROM CBACTTR WHERE COYCODE = '1' AND TRANDATE <= :e "
        "AND REASON <> 'PAY') X GROUP BY SUPPCODE ORDER BY SUPPCODE"));
    for (auto _ : state) {
        q.bind(QStringLiteral("m0"), m0);
        q.bind(QStringLiteral("m1"), m0.addMonths(-1));
        q.bind(QStringLiteral("m2"), m0.addMonths(-2));
        q.bind(QStringLiteral("e"), kEnd);
        q.open();
        int rows = 0;
        // The grouping and sorting happen inside the query; the rows are stepped through and
        // counted without reading their columns.
        for (; !q.eof(); q.next())
            ++rows;
        q.close();
        benchmark::DoNotOptimize(rows);
    }
}

void registerRuns(const bench::Engines& engines, const bench::EngineRun& run)
{
    const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
        {"CentreTotals_Ours", CentreTotals_Ours},
        {"CentreTotals_Sql", CentreTotals_Sql},
        {"AgedCreditors_Ours", AgedCreditors_Ours},
        {"AgedCreditors_Sql", AgedCreditors_Sql},
    };
    // The benchmarks run after this function has returned, so the lambda holds copies of run and
    // of the function pointer; references to the local array would dangle.
    for (const auto& [name, function] : all)
        benchmark::RegisterBenchmark(engines.name(name, run).c_str(), [run, function](benchmark::State& state) {
            // Must come before the body, which opens its connection from benchFolder as its first
            // act.
            bench::useFolder(benchFolder, run);
            function(state);
        })->Unit(benchmark::kMillisecond);
}

// Company 1: 5 000 suppliers of 40 charges each over two years; every other charge paid by a
// cheque with its journal line; a credit note on every tenth, a debit note on every twentieth;
// a refund with its journal line on every fortieth.
void prepareData(const bench::Engines& engines, const bench::EngineRun& run)
{
    // When generateData returns no connection the inserts are skipped and the benchmarks are just
    // registered.
    if (auto c = bench::generateData(run.folder, bench::fewOfEach(),
                                     QStringLiteral("Generating %1 suppliers and %2 charges").arg(kSuppliers).arg(kCharges))) {
        // One transaction holds all 435 000 inserts, which spares a commit per row.
        db::Transaction transaction(*c);
        for (int s = 0; s < kSuppliers; ++s)
            c->insert(QStringLiteral("CBSUPP"), {{"COYNO", 1}, {"SUPPCODE", code(s)}, {"SUPPCOY", "1-" + code(s)},
                                                 {"BUSNAME", QStringLiteral("Supplier %1").arg(s)}, {"SUPTRNO", "0"}});
        for (int i = 0; i < kCharges; ++i) {
            // Because 40 divides 5 000, i % 40 equals the supplier's number % 40. The same
            // suppliers therefore get all the extras: S0000 has a cheque, a note and a refund on
            // each of its 40 charges, while S0001 has charges alone.
            const QString supp = code(i % kSuppliers);
            const QString key = "1-" + supp;
            const QString invoice = QStringLiteral("I%1").arg(i);
            // Due dates run back from kEnd over 730 days: charge 0 is due on 15 June 2025, charge
            // 729 on 17 June 2023, and charge 730 starts again at kEnd.
            const QDate due = kEnd.addDays(-(i % 730));
            c->insert(QStringLiteral("CREDITORS"),
                      {{"COYCODE", "1"}, {"INVOICENO", invoice}, {"SUPPCODE", supp}, {"SUPPCOY", key},
                       {"INVSUPCOY", invoice + "-" + supp + "-1"}, {"ENTRYDATE", due.addDays(-20)}, {"DUEDATE", due},
                       {"AMOUNT", 115.0}, {"TOTCREDIT", i % 10 == 0 ? 10.0 : 0.0}, {"TOTDEBIT", i % 20 == 0 ? 5.0 : 0.0},
                       {"AMTPAID", i % 2 == 0 ? 115.0 : 0.0}});
            // The cheque and its journal row share the number i, the amount and a date five days
            // after the due date.
            if (i % 2 == 0) {
                c->insert(QStringLiteral("CBCHHDR"), {{"COYCODE", "1"}, {"TRANNUM", i}, {"CHQDATE", due.addDays(5)},
                                                      {"SUPPCOY", key}, {"SUPPLIER", supp}, {"AMOUNT", 115.0}});
                c->insert(QStringLiteral("CBACTTR"), {{"COYCODE", "1"}, {"SUPPCODE", supp}, {"TRANDATE", due.addDays(5)},
                                                      {"AMOUNT", 115.0}, {"TRANNUM", i}, {"REASON", "CHQ"}});
            }
            if (i % 10 == 0 || i % 20 == 0)
                c->insert(QStringLiteral("CBNOTES"), {{"SUPPCOY", key}, {"SUPPCODE", supp}, {"COYCODE", "1"},
                                                      {"CRDR", i % 20 == 0 ? "DR" : "CR"}, {"CRDRAMOUNT", i % 20 == 0 ? 5.0 : 10.0},
                                                      {"CRDR_DATE", due}, {"INVCODECOY", invoice + "-" + supp + "-1"}});
            if (i % 40 == 0) {
                // The refund and its journal row are tied by this text, for instance
                // S0040-6100-I40.
                const QString ref = supp + "-6100-" + invoice;
                c->insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"SUPPCOY", key}, {"PAYEE", "S"}, {"REF", ref},
                                                      {"PAY_DATE", due.addDays(9)}, {"AMOUNT", 7.0}});
                c->insert(QStringLiteral("CBACTTR"), {{"COYCODE", "1"}, {"SUPPCODE", supp}, {"TRANDATE", due.addDays(9)},
                                                      {"AMOUNT", 7.0}, {"SRCHCODE", ref}, {"REASON", "PAY"}});
            }
        }
        transaction.commit();
        // Run after the commit, so that the statistics the query planner uses describe the filled
        // tables.
        c->exec(QStringLiteral("ANALYZE"));
    }
    registerRuns(engines, run);
}

} // namespace

int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    return bench::runOnEngines<bench::RatioReporter>(
        argc, argv, prepareData, reporter, [](const bench::Engines& engines, const bench::RatioReporter& ran) {
            std::printf("\nPayables figures against one hand-written aggregate (ms, ratio):\n");
            for (const bench::EngineRun& run : engines.runs)
                for (const char* b : {"CentreTotals", "AgedCreditors"}) {
                    // Looked up with find, so a benchmark left out by a filter makes its pair be
                    // skipped instead of printing a zero. The names must be built by engines.name
                    // just as at registration.
                    const auto ours = ran.times.find(engines.name(std::string(b) + "_Ours", run));
                    const auto sql = ran.times.find(engines.name(std::string(b) + "_Sql", run));
                    if (ours != ran.times.end() && sql != ran.times.end() && sql->second > 0)
                        std::printf("  %-10s %-14s %9.2f %9.2f %6.2fx\n", run.engine.c_str(), b, ours->second, sql->second,
                                    ours->second / sql->second);
                }
        });
}
