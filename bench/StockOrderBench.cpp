// Stock orders on a large business: the order screen opened on a company with 100 000 supplier
// orders and walked from order to order (each step shows the order, its supplier, whether it
// has an invoice, and its lines), and the whole receipt of a 2 000-line order through the
// stock-order routine, each beside hand-written SQL on bare SQLite doing the same reads and
// writes (the receipt in one transaction). The ratios are printed at the end, with the whole
// opening of the screen at the last of the 100 000 orders beside its opening on the first.
//
//   zrc-bench-stockorders [google benchmark options]
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QLineEdit>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "platform/db/Connection.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/StockOrders.h"

namespace {

constexpr int kOrders = 100000;
constexpr int kLinesEach = 2;
constexpr int kSuppliers = 50;
constexpr int kWalk = 50;
constexpr int kReceiptLines = 2000;
// The order received in whole is the last one, of supplier S00.
const QString kReceiptOrder = QString::number(kOrders + 1);
QString folder;

std::string textOf(sqlite3_stmt* s, int column)
{
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

QString supplierOf(int n)
{
    return QStringLiteral("S%1").arg(n % kSuppliers, 2, 10, QLatin1Char('0'));
}

// Company 1 with 50 suppliers and 100 000 orders of two lines each (one in ten for a customer),
// 2 000 items, and one order more whose 2 000 lines name every item once.
QString prepare(const QString& temporary)
{
    const QString f = temporary + QStringLiteral("/data");
    auto c = bench::newPostingFolder(f);
    std::printf("Generating %d stock orders and a %d-line order...\n", kOrders, kReceiptLines);
    db::Transaction t(*c);
    c->exec("INSERT INTO STKCNTRL (COYCODE, STKKEY, LASTSTKORD) VALUES (1, 'HM', ?)", {kOrders + 1});
    for (int s = 0; s < kSuppliers; ++s)
        c->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", supplierOf(s)}, {"SUPPCOY", "1-" + supplierOf(s)},
                             {"BUSNAME", QStringLiteral("Supplier %1 Ltd").arg(s)}, {"GSTREG", 1}, {"SUPTRNO", "0"}});
    for (int i = 0; i < kReceiptLines; ++i) {
        const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        c->insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"}, {"SUPPCODE", "S00"},
                                {"MATDESC", "Part " + code}, {"MATBUY", 1.0}, {"MATPRICE", 2.0}, {"NOITEMS", 0.0},
                                {"ITEMSTOCK", 1000000.0}, {"MATACTIVE", 1}});
    }
    for (int n = 1; n <= kOrders + 1; ++n) {
        const QString order = QString::number(n);
        const QString supplier = supplierOf(n);
        c->insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", order}, {"ORDCOYNO", order + "-1"},
                               {"ORDSUPNO", order + "-" + supplier}, {"SUPPCODE", supplier}, {"DESC", "Parts"},
                               {"ORDDATE", QDate(2026, 1, 1).addDays(n % 700)}, {"ORDAMOUNT", 20.0}, {"SENT", 1},
                               {"STATUS", 0}, {"CLICODE", n % 10 == 0 ? "SMI01" : ""},
                               {"CLIENTCOY", n % 10 == 0 ? "SMI01-1" : ""}});
        const int lines = n == kOrders + 1 ? kReceiptLines : kLinesEach;
        for (int l = 0; l < lines; ++l) {
            const QString code = QStringLiteral("P%1").arg(n == kOrders + 1 ? l : (n + l) % kReceiptLines, 5, 10, QLatin1Char('0'));
            c->insert("ORDDETAIL", {{"COYCODE", 1}, {"SUPPCODE", supplier}, {"ORDNOCOY", order + "-1"}, {"ORDNUM", order},
                                    {"STOCKNO", code}, {"LINEDESC", "Part " + code}, {"LINEUNITS", 5.0}, {"ORDPROV", 0.0},
                                    {"UNITCHAR", 2.0}, {"LINEAMT", 10.0}, {"NETAMT", 2.0}, {"LINEITEM", "S"}});
        }
    }
    t.commit();
    c->exec("ANALYZE");
    folder = f;
    return f;
}

// ---- The order screen walked

// An open screen walked from the first order 50 steps on: each step shows the order reached.
void Walk50_Form(benchmark::State& state)
{
    purchasing::TStockOrderForm f;
    f.iCoyCode = 1;
    f.runShow();
    for (auto _ : state) {
        f.moveOrder(-2);
        for (int i = 0; i < kWalk; ++i)
            f.moveOrder(1);
        benchmark::DoNotOptimize(f.shownOrder());
    }
    state.SetItemsProcessed(state.iterations() * kWalk);
    f.runClose();
}

// The same reads by hand: the next order's row, the order, its supplier, its invoice, its lines.
void Walk50_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(folder);
    sqlite3_stmt* first = bare.prepare(
        "SELECT ROW_ID FROM STKORDER WHERE (COYCODE = '1' AND SUPPCODE <> '') ORDER BY ROW_ID LIMIT 1");
    sqlite3_stmt* next = bare.prepare(
        "SELECT ROW_ID FROM STKORDER WHERE (COYCODE = '1' AND SUPPCODE <> '') AND ROW_ID > ?1 ORDER BY ROW_ID LIMIT 1");
    sqlite3_stmt* order = bare.prepare("SELECT ORDERNO, SUPPCODE, CLICODE, * FROM STKORDER WHERE ROW_ID = ?1");
    sqlite3_stmt* supplier = bare.prepare("SELECT * FROM CBSUPP WHERE COYNO = 1 AND SUPPCODE = ?1 ORDER BY ROW_ID LIMIT 1");
    sqlite3_stmt* invoiced = bare.prepare("SELECT COUNT(*) FROM CREDITORS WHERE INVSUPLNK = ?1 AND COYCODE = '1'");
    sqlite3_stmt* client = bare.prepare("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = 1 AND CLICODE = ?1");
    sqlite3_stmt* lines = bare.prepare("SELECT * FROM ORDDETAIL WHERE ORDNOCOY = ?1 ORDER BY ROW_ID");
    for (auto _ : state) {
        sqlite3_step(first);
        sqlite3_int64 id = sqlite3_column_int64(first, 0);
        sqlite3_reset(first);
        for (int i = 0; i < kWalk; ++i) {
            sqlite3_bind_int64(next, 1, id);
            sqlite3_step(next);
            id = sqlite3_column_int64(next, 0);
            sqlite3_reset(next);
            sqlite3_bind_int64(order, 1, id);
            sqlite3_step(order);
            const std::string orderNo = textOf(order, 0);
            const std::string supplierCode = textOf(order, 1);
            const std::string cliCode = textOf(order, 2);
            for (int column = 3; column < sqlite3_column_count(order); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(order, column));
            sqlite3_reset(order);
            sqlite3_bind_text(supplier, 1, supplierCode.c_str(), -1, SQLITE_TRANSIENT);
            bench::readAll(supplier);
            sqlite3_bind_text(invoiced, 1, orderNo.c_str(), -1, SQLITE_TRANSIENT);
            bench::readAll(invoiced);
            sqlite3_bind_text(client, 1, cliCode.c_str(), -1, SQLITE_TRANSIENT);
            bench::readAll(client);
            const std::string key = orderNo + "-1";
            sqlite3_bind_text(lines, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            bench::readAll(lines);
        }
    }
    for (sqlite3_stmt* s : {first, next, order, supplier, invoiced, client, lines})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kWalk);
}

// The whole opening of the screen (connection, widgets, placement, first order shown) on the
// first order and on the last of 100 000.
void openScreen(benchmark::State& state, const QString& order)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<purchasing::TStockOrderForm>();
        f->iCoyCode = 1;
        f->sStkOrder = order;
        state.ResumeTiming();
        f->runShow();
        benchmark::DoNotOptimize(f->shownOrder());
        state.PauseTiming();
        f->runClose();
        f.reset();
        state.ResumeTiming();
    }
}

void OpenFirst_Form(benchmark::State& state)
{
    openScreen(state, QStringLiteral("1"));
}

void OpenLast_Form(benchmark::State& state)
{
    openScreen(state, QString::number(kOrders));
}

// ---- The whole receipt of a 2 000-line order

void reopen(db::Connection& c)
{
    c.exec("UPDATE ORDDETAIL SET ORDPROV = 0 WHERE ORDNOCOY = ?", {kReceiptOrder + "-1"});
    c.exec("UPDATE STKORDER SET STATUS = 0 WHERE ORDERNO = ?", {kReceiptOrder});
}

void Receive2000_Routine(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        state.PauseTiming();
        reopen(*c);
        state.ResumeTiming();
        if (purchasing::receiveWholeOrder(*c, 1, kReceiptOrder).result != purchasing::Receipt::Received) {
            std::fprintf(stderr, "the order was not received\n");
            std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * kReceiptLines);
}

// The same by hand in one transaction: the order, its lines, each line's item found and moved,
// the line marked received, the order closed.
void Receive2000_BareSqlite(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    bench::PostingBare bare(folder);
    sqlite3_stmt* order = bare.prepare(
        "SELECT * FROM STKORDER WHERE ORDCOYNO = ?1 AND SUPPCODE <> '' ORDER BY ROW_ID");
    sqlite3_stmt* lines = bare.prepare(
        "SELECT ROW_ID, STOCKNO, LINEUNITS, ORDPROV FROM ORDDETAIL WHERE ORDNOCOY = ?1 ORDER BY ROW_ID");
    sqlite3_stmt* item = bare.prepare(
        "SELECT ROW_ID, NOITEMS, ITEMSTOCK FROM MATERIALS WHERE COYCODE = 1 AND MATCODE = ?1 ORDER BY ROW_ID LIMIT 1");
    sqlite3_stmt* moveItem = bare.prepare("UPDATE MATERIALS SET NOITEMS = ?1, ITEMSTOCK = ?2 WHERE ROW_ID = ?3");
    sqlite3_stmt* received = bare.prepare("UPDATE ORDDETAIL SET ORDPROV = ?1 WHERE ROW_ID = ?2");
    sqlite3_stmt* close = bare.prepare("UPDATE STKORDER SET SENT = 1, STATUS = 1 WHERE ROW_ID = ?1");
    const std::string key = (kReceiptOrder + "-1").toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        reopen(*c);
        state.ResumeTiming();
        bare.run("BEGIN IMMEDIATE");
        sqlite3_bind_text(order, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(order);
        const sqlite3_int64 orderId = sqlite3_column_int64(order, 0);
        sqlite3_reset(order);
        struct Line {
            sqlite3_int64 id;
            std::string stockNo;
            double ordered, provided;
        };
        std::vector<Line> all;
        sqlite3_bind_text(lines, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(lines) == SQLITE_ROW)
            all.push_back({sqlite3_column_int64(lines, 0), textOf(lines, 1),
                           sqlite3_column_double(lines, 2), sqlite3_column_double(lines, 3)});
        sqlite3_reset(lines);
        for (const Line& l : all) {
            const double outstanding = l.ordered - l.provided;
            sqlite3_bind_text(item, 1, l.stockNo.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(item);
            const sqlite3_int64 itemId = sqlite3_column_int64(item, 0);
            const double onHand = sqlite3_column_double(item, 1);
            const double onOrder = sqlite3_column_double(item, 2);
            sqlite3_reset(item);
            sqlite3_bind_double(moveItem, 1, onHand + outstanding);
            sqlite3_bind_double(moveItem, 2, onOrder - outstanding);
            sqlite3_bind_int64(moveItem, 3, itemId);
            bench::step(moveItem);
            sqlite3_bind_double(received, 1, l.ordered);
            sqlite3_bind_int64(received, 2, l.id);
            bench::step(received);
        }
        sqlite3_bind_int64(close, 1, orderId);
        bench::step(close);
        bare.run("COMMIT");
    }
    for (sqlite3_stmt* s : {order, lines, item, moveItem, received, close})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kReceiptLines);
}

BENCHMARK(Walk50_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(Walk50_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenFirst_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLast_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(Receive2000_Routine)->Unit(benchmark::kMillisecond);
BENCHMARK(Receive2000_BareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv, prepare, "Stock orders, the system beside bare SQLite:\n",
                                {{"Order screen walked 50 orders", "Walk50_Form", "Walk50_BareSqlite"},
                                 {"Opened on the last of 100 000 / the first", "OpenLast_Form", "OpenFirst_Form"},
                                 {"Whole receipt of 2 000 lines", "Receive2000_Routine", "Receive2000_BareSqlite"}});
}
