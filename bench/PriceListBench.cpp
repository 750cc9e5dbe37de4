// Price lists on 100 000 lines: a Placemakers list and the own inventory file loaded into an
// empty stock file, and an update of 100 000 prices found by their supplier-list code, each
// through the run the screens use beside hand-written SQL doing the same inserts or updates in
// one transaction; the percentage change of 100 000 items beside one SQL UPDATE. The ratios are
// printed at the end, with the peak memory of a 10 000-line load and of a 100 000-line one.
//
//   zrc-bench-pricelists [google benchmark options]
#include <cstdio>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "bench/BareSqlite.h"
#include "bench/PostingBench.h"
#include "platform/db/Connection.h"
#include "pricelists/PriceChange.h"
#include "pricelists/PriceListRun.h"

namespace {

// Lines in each full list and the count the runs are checked against. The small memory test uses a
// tenth of it.
constexpr int kLines = 100000;
QString folder;
// These paths are set in prepare, which runs before the benchmarks.
QString placemakersFile;
QString updateFile;
QString inventoryFile;

using Bare = bench::PostingBare;
using bench::step;

// The peak resident memory of this process so far, in kilobytes (VmHWM).
long peakKilobytes()
{
    // Linux keeps this figure in /proc. Where the file can't be opened or has no such line, the
    // result is -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Builds one fixed-width line. Counted from 0, the code starts at 0, the description at 8, the
// group at 68, the retail price at 72, the unit at 82, two more prices at 87 and 98, and the last
// field at 149. The bare load and update cut the line at these same positions.
QByteArray placemakersLine(int i, double retail)
{
    // Gives six digits, from 100000 to 199999, so no code occurs twice.
    const QString code = QString::number(100000 + i);
    // leftJustified pads but does not shorten, so a text longer than its field would push all
    // later fields out of place.
    const QString text = code.leftJustified(8) + QStringLiteral("Galvanised bolt M%1 x 50 mm").arg(i % 40).leftJustified(60)
                         + QStringLiteral("BT").leftJustified(4) + QString::number(retail, 'f', 2).leftJustified(10)
                         + QStringLiteral("EA").leftJustified(5) + QStringLiteral("1.20").leftJustified(11)
                         + QStringLiteral("2.40").leftJustified(11) + QString(40, ' ') + QStringLiteral("FIX");
    return text.toLatin1() + "\r\n";
}

void writeFile(const QString& path, int lines, const std::function<QByteArray(int)>& line, const QByteArray& header = {})
{
    // The file is flushed and closed when this object goes out of scope, so the list is complete
    // on return.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(header);
    for (int i = 0; i < lines; ++i)
        file.write(line(i));
}

QByteArray inventoryLine(int i)
{
    return QStringLiteral("INV%1,94%2,\"Marine rope \"\"Kiwi\"\", %3 mm\",ROPE,NYL,BOATCO,M,%4,2.00,1.20,%5,%6\r\n")
        .arg(i)
        .arg(1000000000 + i)
        .arg(i % 30)
        .arg(2.5 + (i % 100) / 100.0, 0, 'f', 2)
        .arg(i % 50)
        .arg(i % 7)
        .toLatin1();
}

// Twelve column names in the order inventoryLine writes its values. The bare load skips this line
// and goes by position.
const QByteArray kInventoryHeader = "Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, "
                                    "Buy Price, In Stock, On Order\r\n";

void emptyStock()
{
    Bare bare(folder);
    // Supplier PLACE is kept because prepare adds it just once and the Placemakers runs name it.
    // Stock lines and other suppliers go, so each inventory load has to make them again.
    bare.run("DELETE FROM MATERIALS; DELETE FROM STKLINE; DELETE FROM CBSUPP WHERE SUPPCODE <> 'PLACE'");
}

pricelists::RunResult run(pricelists::Source source, pricelists::Mode mode, const QString& path,
                          const pricelists::RunOptions& options)
{
    // A connection is opened for each call and closed on return. Its opening is therefore part of
    // the timed work, just as the bare versions open theirs inside the loop.
    auto c = db::Connection::openFolder(folder);
    return pricelists::runPriceList(*c, {source, mode, path, 1, options});
}

pricelists::RunOptions placeOptions()
{
    pricelists::RunOptions o;
    o.supplierCode = QStringLiteral("PLACE");
    return o;
}

void PlacemakersLoad_Routine(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing before each turn, so every load starts from no items.
        emptyStock();
        state.ResumeTiming();
        const auto result = run(pricelists::Source::Placemakers, pricelists::Mode::Load, placemakersFile, placeOptions());
        // A run that stored fewer items would look fast, so a wrong count marks the benchmark as
        // failed.
        if (result.itemsStored != kLines)
            state.SkipWithError("the list was not loaded");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Reads `path` line by line and hands each line without its end to `each`.
template <class Each>
void eachLine(const QString& path, Each each)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    // A line longer than 1 023 characters would arrive in pieces. A Placemakers line has 154 with
    // its ending, well within that.
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string line(buffer);
        // Binary mode leaves the carriage return in place, so both end characters are removed
        // here.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        each(line);
    }
    std::fclose(f);
}

std::string trimmedRight(const std::string& s)
{
    const auto end = s.find_last_not_of(' ');
    // A field of nothing but spaces becomes empty; "BT  " becomes "BT".
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

void bindText(sqlite3_stmt* s, int i, const std::string& text)
{
    // Callers pass temporaries such as matCode + "-1" that die right after the call, so SQLite has
    // to take its own copy.
    sqlite3_bind_text(s, i, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

void PlacemakersLoad_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        emptyStock();
        state.ResumeTiming();
        Bare bare(folder);
        sqlite3_stmt* insert = bare.prepare(
            "INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, STOCKCODE, SUPPCODE, MATDESC, STKGROUP, "
            "MATPRICE, UNITS, MATBUY, MATCOST, STKLINE, ITEMSTOCK, MATACTIVE, HASITEMS, MATNUM, AUTOLOAD, LINENO) "
            "VALUES (1, ?1, ?2, ?1, ?3, 'PLACE', ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0, 1, 0, 0, 1, 0)");
        bare.run("BEGIN IMMEDIATE");
        eachLine(placemakersFile, [&](const std::string& l) {
            // The code is used in two forms. MATCODE is trimmed to "100000", while STOCKCODE keeps
            // the padding and becomes "100000  -PL". The updates look items up by that padded
            // form, so trimming it here would leave them with no matches.
            const std::string code = l.substr(0, 8);
            const std::string matCode = trimmedRight(code);
            bindText(insert, 1, matCode);
            bindText(insert, 2, matCode + "-1");
            bindText(insert, 3, code + "-PL");
            bindText(insert, 4, trimmedRight(l.substr(8, 60)));
            bindText(insert, 5, trimmedRight(l.substr(68, 4)));
            // atof stops at the first character that isn't part of a number, so the padding after
            // the price does no harm.
            sqlite3_bind_double(insert, 6, std::atof(l.substr(72, 10).c_str()));
            bindText(insert, 7, trimmedRight(l.substr(82, 5)));
            sqlite3_bind_double(insert, 8, std::atof(l.substr(87, 11).c_str()));
            sqlite3_bind_double(insert, 9, std::atof(l.substr(98, 11).c_str()));
            // Everything from position 149 to the end, so FIX becomes FIX-PL. On a line shorter
            // than 149 characters substr would throw.
            bindText(insert, 10, l.substr(149) + "-PL");
            step(insert);
        });
        bare.run("COMMIT");
        sqlite3_finalize(insert);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The update: every item's three prices changed, found by its supplier-list code.
void PlacemakersUpdate_Routine(benchmark::State& state)
{
    for (auto _ : state) {
        // Nothing is emptied here: the items come from the load that ran before. Later turns write
        // the same prices again, and each must still report all 100 000 items as changed.
        const auto result = run(pricelists::Source::Placemakers, pricelists::Mode::Update, updateFile, placeOptions());
        if (result.itemsChanged != kLines)
            state.SkipWithError("the prices were not updated");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void PlacemakersUpdate_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        Bare bare(folder);
        sqlite3_stmt* update = bare.prepare(
            "UPDATE MATERIALS SET MATPRICE = ?1, MATCOST = ?2, MATBUY = ?3 WHERE COYCODE = 1 AND STOCKCODE = ?4");
        bare.run("BEGIN IMMEDIATE");
        eachLine(updateFile, [&](const std::string& l) {
            // The columns match those of the load: 72 is MATPRICE, 98 is MATCOST and 87 is MATBUY.
            // The parameter order differs from the line's order, so take care when changing
            // either.
            sqlite3_bind_double(update, 1, std::atof(l.substr(72, 10).c_str()));
            sqlite3_bind_double(update, 2, std::atof(l.substr(98, 11).c_str()));
            sqlite3_bind_double(update, 3, std::atof(l.substr(87, 11).c_str()));
            // Must equal the STOCKCODE the load stored, padding included.
            bindText(update, 4, l.substr(0, 8) + "-PL");
            step(update);
        });
        bare.run("COMMIT");
        sqlite3_finalize(update);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void InventoryLoad_Routine(benchmark::State& state)
{
    pricelists::RunOptions o;
    // No supplier is given, unlike the Placemakers runs; the file has a supplier column of its
    // own.
    o.linesAndGroups = true;
    for (auto _ : state) {
        state.PauseTiming();
        emptyStock();
        state.ResumeTiming();
        const auto result = run(pricelists::Source::OwnInventory, pricelists::Mode::Load, inventoryFile, o);
        if (result.itemsStored != kLines)
            state.SkipWithError("the inventory was not loaded");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// A CSV line's fields, quotes and doubled quotes read as standard CSV writes them.
std::vector<std::string> csvFields(const std::string& line)
{
    // Starts with one empty field and adds one at each comma, so a line with n separating commas
    // gives n + 1 fields, and a comma at the end gives an empty last one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, two quotes together stand for one: the second is added and skipped by
            // ++i. A single quote closes the quoted part. For example, a,"b ""c"", d" gives the
            // two fields a and b "c", d.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

void InventoryLoad_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        emptyStock();
        state.ResumeTiming();
        Bare bare(folder);
        sqlite3_stmt* insert = bare.prepare(
            "INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, MATDESC, STKLINE, STKGROUP, SUPPCODE, "
            "STOCKCODE, UNITS, MATPRICE, MATCOST, MATBUY, RETURNED, NOITEMS, ITEMSOLD, MATACTIVE, HASITEMS, MATNUM, "
            "AUTOLOAD, LINENO) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 0, ?13, ?14, 1, 0, 0, 1, 0)");
        // These lookups and inserts are prepared once per load and run inside its transaction, so
        // a row added for one line is found by the lookup for the next.
        sqlite3_stmt* line = bare.prepare("SELECT COUNT(*) FROM STKLINE WHERE STKCOY = ?1");
        sqlite3_stmt* addLine = bare.prepare(
            "INSERT INTO STKLINE (COYCODE, CNTRLCODE, STKDESC, STKCOY) VALUES (1, ?1, ?1, ?2)");
        sqlite3_stmt* supplier = bare.prepare("SELECT COUNT(*) FROM CBSUPP WHERE COYNO = 1 AND SUPPCODE = ?1");
        sqlite3_stmt* addSupplier = bare.prepare("INSERT INTO CBSUPP (COYNO, SUPPCODE, BUSNAME, SUPPCOY, SUPTRNO, GSTREG) "
                                                 "VALUES (1, ?1, ?1, '1-' || ?1, '0', 1)");
        // Set afresh for each load, since every pass over the file meets the header line again.
        bool header = true;
        bare.run("BEGIN IMMEDIATE");
        eachLine(inventoryFile, [&](const std::string& l) {
            if (header) {
                header = false;
                return;
            }
            // Positions up to 11 are read below without a check, so a line must have all twelve
            // fields.
            const std::vector<std::string> f = csvFields(l);
            bindText(insert, 1, f[0]);
            bindText(insert, 2, f[0] + "-1");
            bindText(insert, 3, f[1]);
            bindText(insert, 4, f[2]);
            bindText(insert, 5, f[3]);
            bindText(insert, 6, f[4]);
            bindText(insert, 7, f[5]);
            // Joins the item code and its supplier, for instance INV5-BOATCO.
            bindText(insert, 8, f[0] + "-" + f[5]);
            bindText(insert, 9, f[6]);
            // Fields 7, 8 and 9 go to parameters 10, 11 and 12, which are MATPRICE, MATCOST and
            // MATBUY.
            for (int i = 0; i < 3; ++i)
                sqlite3_bind_double(insert, 10 + i, std::atof(f[7 + i].c_str()));
            sqlite3_bind_double(insert, 13, std::atof(f[10].c_str()));
            sqlite3_bind_double(insert, 14, std::atof(f[11].c_str()));
            step(insert);
            // The line and the supplier, each made once, as the routine does.
            bindText(line, 1, f[3] + "-1");
            sqlite3_step(line);
            // The count has to be read before the reset, which ends the row and its values.
            const bool hasLine = sqlite3_column_int(line, 0) > 0;
            sqlite3_reset(line);
            if (!hasLine) {
                bindText(addLine, 1, f[3]);
                bindText(addLine, 2, f[3] + "-1");
                step(addLine);
            }
            // The lookup runs for each line, but as all lines name BOATCO, just the first one of a
            // load adds a supplier.
            bindText(supplier, 1, f[5]);
            sqlite3_step(supplier);
            const bool hasSupplier = sqlite3_column_int(supplier, 0) > 0;
            sqlite3_reset(supplier);
            if (!hasSupplier) {
                bindText(addSupplier, 1, f[5]);
                step(addSupplier);
            }
        });
        bare.run("COMMIT");
        // Statements must be finalized before their connection closes; SQLite refuses to close one
        // that still has open statements.
        for (sqlite3_stmt* s : {insert, line, addLine, supplier, addSupplier})
            sqlite3_finalize(s);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void PriceChange_Routine(benchmark::State& state)
{
    auto c = db::Connection::openFolder(folder);
    for (auto _ : state) {
        // The change builds on the last turn's result, since nothing is put back: 2.40 becomes
        // 2.42, then 2.44, then 2.46. The number of items, and so the work, stays the same.
        const auto result = pricelists::changePrices(*c, 1, sys::Percent::whole(1), pricelists::Coverage::AllPrices);
        if (!result.done)
            state.SkipWithError("the prices were not changed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void PriceChange_BareSqlite(benchmark::State& state)
{
    Bare bare(folder);
    // A single statement changes four prices and is its own transaction. ROUND to two places keeps
    // whole cents at each turn, and a NULL price stays NULL.
    for (auto _ : state)
        bare.run("UPDATE MATERIALS SET MATBUY = ROUND(MATBUY * 1.01, 2), MATCOST = ROUND(MATCOST * 1.01, 2), "
                 "MATPRICE = ROUND(MATPRICE * 1.01, 2), RETURNED = ROUND(RETURNED * 1.01, 2) WHERE COYCODE = 1");
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The loads first, each into an empty stock file; the update and the change then work on the
// items the last Placemakers load stored.
BENCHMARK(InventoryLoad_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InventoryLoad_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlacemakersLoad_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
// The last load before the updates is this bare one, so its STOCKCODE must have the form that the
// price list run looks for.
BENCHMARK(PlacemakersLoad_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlacemakersUpdate_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlacemakersUpdate_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PriceChange_Routine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PriceChange_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The data folder and the list files; the peak memory of a small and a large load on the way.
QString prepare(const QString& temporary)
{
    folder = QDir(temporary).filePath("data");
    auto c = bench::newPostingFolder(folder);
    // PLACE must exist before the first load, as placeOptions names it.
    c->exec("INSERT INTO CBSUPP (COYNO, SUPPCODE, BUSNAME, SUPPCOY, SUPTRNO, GSTREG) "
            "VALUES (1, 'PLACE', 'Placemakers Trade', '1-PLACE', '0', 1)");
    placemakersFile = QDir(temporary).filePath("placemakers.txt");
    updateFile = QDir(temporary).filePath("placemakers-update.txt");
    inventoryFile = QDir(temporary).filePath("ZRInventory.csv");
    const QString smallFile = QDir(temporary).filePath("placemakers-small.txt");
    // The loads use prices from 3.50 to 4.49 and the update file the same codes at exactly 1.00
    // more, so the first update changes each retail price.
    writeFile(smallFile, kLines / 10, [](int i) { return placemakersLine(i, 3.5 + (i % 100) / 100.0); });
    writeFile(placemakersFile, kLines, [](int i) { return placemakersLine(i, 3.5 + (i % 100) / 100.0); });
    writeFile(updateFile, kLines, [](int i) { return placemakersLine(i, 4.5 + (i % 100) / 100.0); });
    writeFile(inventoryFile, kLines, inventoryLine, kInventoryHeader);
    // Closes the connection before the runs below open their own.
    c.reset();

    // The small load has to come first: the peak is a high-water mark that never falls while the
    // process lives, so after the large load the small figure could no longer be seen.
    run(pricelists::Source::Placemakers, pricelists::Mode::Load, smallFile, placeOptions());
    const long small = peakKilobytes();
    // Clears the small load's items, whose codes occur again in the large file.
    emptyStock();
    run(pricelists::Source::Placemakers, pricelists::Mode::Load, placemakersFile, placeOptions());
    const long large = peakKilobytes();
    // Leaves the stock file empty again before the benchmarks begin.
    emptyStock();
    std::printf("Peak memory after a %d-line load: %ld kB; after a %d-line load: %ld kB\n", kLines / 10, small, kLines,
                large);
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    // Each pair is the routine first and the bare version second, so a ratio above 1 means that
    // the routine took longer.
    return bench::runWithRatios(argc, argv, prepare,
                                "\nPrice lists against hand-written SQL (ratio of times):\n",
                                {{"Placemakers load, 100 000 lines", "PlacemakersLoad_Routine/iterations:3", "PlacemakersLoad_BareSqlite/iterations:3"},
                                 {"Own inventory load, 100 000 lines", "InventoryLoad_Routine/iterations:3", "InventoryLoad_BareSqlite/iterations:3"},
                                 {"Update of 100 000 prices", "PlacemakersUpdate_Routine/iterations:3", "PlacemakersUpdate_BareSqlite/iterations:3"},
                                 {"Percentage change, 100 000 items", "PriceChange_Routine/iterations:3", "PriceChange_BareSqlite/iterations:3"}});
}
