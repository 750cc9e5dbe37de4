// Replenishment on a large supplier: a run that orders 10 000 items at their minimum onto the
// supplier's open order through the replenishment routine, beside hand-written SQL on bare
// SQLite selecting the same items and writing the same lines, stock on order and order value
// in one transaction. The ratio is printed at the end.
//
//   zrc-bench-replenish [google benchmark options]
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "platform/db/Connection.h"
#include "purchasing/Replenishment.h"

namespace {

// Sets how many items are created, how many lines a run must order and how many items are
// reported.
constexpr int kItems = 10000;
// The order number is text in STKORDER; its key there adds the company, giving 7-1. The control
// row holds the same 7 as its last order number.
const QString kOrder = QStringLiteral("7");
QString folder;

// Creates the data under the temporary folder, and both returns the path and keeps it in the
// global that the benchmarks read.
QString prepare(const QString& temporary)
{
    const QString f = temporary + QStringLiteral("/data");
    auto c = bench::newPostingFolder(f);
    std::printf("Generating %d items at their minimum...\n", kItems);
    db::Transaction t(*c);
    c->exec("INSERT INTO STKCNTRL (COYCODE, STKKEY, LASTSTKORD) VALUES (1, 'HM', 7)");
    c->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", "S00"}, {"SUPPCOY", "1-S00"}, {"BUSNAME", "Supplier Ltd"},
                         {"GSTREG", 1}, {"SUPTRNO", "0"}});
    c->insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", kOrder}, {"ORDCOYNO", kOrder + "-1"}, {"ORDSUPNO", kOrder + "-S00"},
                           {"SUPPCODE", "S00"}, {"DESC", "Open"}, {"ORDAMOUNT", 0.0}, {"SENT", 0}, {"STATUS", 0}});
    for (int i = 0; i < kItems; ++i) {
        // Padding to five digits gives P00000 to P09999, so the codes are unique and sort as text
        // in the order of their numbers.
        const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        // Stock of 3 against a warning level of 3 just meets NOITEMS <= ITEMWARN, and the other
        // fields meet the remaining conditions of the bare SELECT, so it picks every item. Each
        // line comes to 4 x 2.50 = 10.00.
        c->insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"}, {"SUPPCODE", "S00"},
                                {"MATDESC", "Part " + code}, {"MATBUY", 2.5}, {"MATPRICE", 5.0}, {"NOITEMS", 3.0},
                                {"ITEMWARN", 3.0}, {"TOTAL_ORD", 4.0}, {"AUTOLOAD", 1}, {"ITEMSTOCK", 0.0},
                                {"MATACTIVE", 1}});
    }
    t.commit();
    // Runs after the rows are in, so that the planner's statistics describe the full tables and
    // not empty ones.
    c->exec("ANALYZE");
    folder = f;
    return f;
}

// Each run starts from the order without lines.
void reset(db::Connection& c)
{
    // Undoes the three things a run writes: lines, order value and stock on order. Left alone,
    // they would add up from one iteration to the next. The items stay selectable because the bare
    // run never changes NOITEMS.
    c.exec("DELETE FROM ORDDETAIL");
    c.exec("UPDATE STKORDER SET ORDAMOUNT = 0");
    c.exec("UPDATE MATERIALS SET ITEMSTOCK = 0");
}

void Replenish10000_Routine(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        reset(*c);
        state.ResumeTiming();
        // A run that ordered fewer lines would look faster than it is, so any other count ends the
        // program.
        if (purchasing::replenishSupplier(*c, 1, QStringLiteral("S00"), kOrder).lines != kItems) {
            std::fprintf(stderr, "the run did not order every item\n");
            std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void Replenish10000_BareSqlite(benchmark::State& state)
{
    // Used only for the reset between iterations; the timed statements go through bare.
    auto c = db::Connection::openFolder(folder);
    bench::PostingBare bare(folder);
    sqlite3_stmt* supplier = bare.prepare("SELECT * FROM CBSUPP WHERE COYNO = 1 AND SUPPCODE = 'S00' ORDER BY ROW_ID LIMIT 1");
    sqlite3_stmt* order = bare.prepare("SELECT * FROM STKORDER WHERE COYCODE = '1' AND ORDERNO = ?1 ORDER BY ROW_ID LIMIT 1");
    sqlite3_stmt* items = bare.prepare(
        "SELECT MATCODE, MATDESC, TOTAL_ORD, MATBUY, MATPRICE FROM MATERIALS WHERE COYCODE = 1 AND SUPPCODE = 'S00' "
        "AND AUTOLOAD = 1 AND NOITEMS <= ITEMWARN AND MATACTIVE = 1 AND TOTAL_ORD <> 0 ORDER BY ROW_ID");
    sqlite3_stmt* line = bare.prepare(
        "INSERT INTO ORDDETAIL (COYCODE, SUPPCODE, ORDNUM, ORDNOCOY, STOCKNO, LINEDESC, LINEUNITS, UNITCHAR, LINEAMT, "
        "NETAMT, ORDPROV) VALUES (1, 'S00', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0)");
    sqlite3_stmt* onOrder = bare.prepare("UPDATE MATERIALS SET ITEMSTOCK = ITEMSTOCK + ?1 WHERE COYCODE = 1 AND MATCODE = ?2");
    sqlite3_stmt* value = bare.prepare("UPDATE STKORDER SET ORDAMOUNT = ORDAMOUNT + ?1 WHERE ORDCOYNO = ?2");
    const std::string number = kOrder.toStdString();
    const std::string key = number + "-1";
    for (auto _ : state) {
        state.PauseTiming();
        reset(*c);
        state.ResumeTiming();
        bare.run("BEGIN IMMEDIATE");
        // Nothing below uses the values of the supplier and order rows; reading them puts the cost
        // of those two lookups into the measured time.
        bench::readAll(supplier);
        sqlite3_bind_text(order, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        bench::readAll(order);
        struct Item {
            std::string code, desc;
            double units, buy, retail;
        };
        // The items are read to the end before any write, because the loop below updates
        // MATERIALS, the table this SELECT is reading. Copying into std::string is needed as
        // SQLite's text pointers last only until the next step.
        std::vector<Item> all;
        while (sqlite3_step(items) == SQLITE_ROW)
            all.push_back({reinterpret_cast<const char*>(sqlite3_column_text(items, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(items, 1)), sqlite3_column_double(items, 2),
                           sqlite3_column_double(items, 3), sqlite3_column_double(items, 4)});
        sqlite3_reset(items);
        qint64 total = 0;
        for (const Item& i : all) {
            // Amounts are rounded to whole cents and summed as integers, so 10 000 additions
            // gather no floating-point error. Here 2.5 x 4 x 100 is 1000 cents a line, and the
            // total of 10 000 000 cents is bound as 100000.00.
            const qint64 cents = qRound64(i.buy * i.units * 100);
            total += cents;
            sqlite3_bind_text(line, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, i.code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 4, i.desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 5, i.units);
            sqlite3_bind_double(line, 6, i.buy);
            sqlite3_bind_double(line, 7, double(cents) / 100);
            sqlite3_bind_double(line, 8, i.retail);
            bench::step(line);
            sqlite3_bind_double(onOrder, 1, i.units);
            sqlite3_bind_text(onOrder, 2, i.code.c_str(), -1, SQLITE_TRANSIENT);
            bench::step(onOrder);
        }
        // The order value is raised once with the sum, after the lines, rather than once for each
        // line.
        sqlite3_bind_double(value, 1, double(total) / 100);
        sqlite3_bind_text(value, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        bench::step(value);
        bare.run("COMMIT");
    }
    for (sqlite3_stmt* s : {supplier, order, items, line, onOrder, value})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kItems);
}

// With no fixed iteration count the library chooses one itself, and the names get no suffix, so
// main can refer to the plain function names.
BENCHMARK(Replenish10000_Routine)->Unit(benchmark::kMillisecond);
BENCHMARK(Replenish10000_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The second and third strings must match the registered benchmark names; the first is only
    // the label.
    return bench::runWithRatios(argc, argv, prepare, "Replenishment, the system beside bare SQLite:\n",
                                {{"Run of 10 000 items", "Replenish10000_Routine", "Replenish10000_BareSqlite"}});
}
