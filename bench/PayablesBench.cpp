// The payables screens on a large business: the supplier charges screen showing a supplier with
// 20 000 charges, the charges list of that supplier read again in the other order, and each
// keystroke of a code search of the supplier list over 50 000 suppliers, through the forms
// (queries, grids and all), beside the same SQL on the bare engine of the folder reading the
// same rows. The ratios are printed at the end; so is the whole opening of each screen (its own
// connection, widgets and placement) on that supplier beside its opening on a supplier with one
// charge.
//
//   zrc-bench-payables [--server-folder DIR | --server] [google benchmark options]
// The suppliers and charges are generated into a temporary folder first (SQLite); with a server
// folder (or --server) the same run measures the server too, beside bare libpq.
#include <string>

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "bench/BareServer.h"
#include "bench/BareSqlite.h"
#include "bench/FormBenchMain.h"
#include "bench/RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "purchasing/SuppChargesForm.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"

namespace {

// Times payables screens against the plain SQL behind them. main hands prepareData to the engine
// runner; prepareData fills the data folder and then registers the benchmarks for that run. Each
// registered benchmark first calls useFolder with the shared benchFolder, and only then opens its
// form or bare engine. The form and bare functions share a base name and differ in suffix, which
// is how main asks for their ratios once the times are collected. The supplier codes and keys
// written into the bare runs must match the rows prepareData inserts.
const int kSuppliers = 50000;
const int kCharges = 20000;
const char* const kBigSupplier = "S00042";
// The SUPPCOY form of kBigSupplier: company number, dash, supplier code, as prepareData builds it.
// Change the two constants together, along with the "-S00042-1" endings spelled out further down.
const char* const kBigKey = "1-S00042";
// Each entry adds one letter to the one before, and the searches narrow with it. Among the
// generated codes "s" matches all 50 000, "s00" matches S00000 to S00999, "s004" matches the
// hundred from S00400 to S00499, and "s0042" just S00420 to S00429. S00042 itself is not in that
// last set, since it has three zeros before the 4.
const char* const kKeystrokes[] = {"s", "s0", "s00", "s004", "s0042"};

// Passed to useFolder at the start of every registered benchmark and then read by the bare engines
// when they open, so a benchmark function must not be called without that step.
QString benchFolder;

// ---- What the forms run, as the bare engines take it (SQLite ?n, PostgreSQL $n)

const char* kSupplier[] = {"SELECT * FROM CBSUPP WHERE COYNO = ?1 AND SUPPCODE = ?2 ORDER BY ROW_ID LIMIT 1",
                           "SELECT * FROM CBSUPP WHERE COYNO = $1 AND SUPPCODE = $2 ORDER BY ROW_ID LIMIT 1"};
// In each pair here index 0 is the SQLite text and index 1 the PostgreSQL one. The two must ask
// for the same rows, or the ratios of the two engines stop being comparable.
const char* kFirstCharge[] = {"SELECT ROW_ID FROM CREDITORS WHERE (SUPPCOY = ?1) ORDER BY ROW_ID LIMIT 1",
                              "SELECT ROW_ID FROM CREDITORS WHERE (SUPPCOY = $1) ORDER BY ROW_ID LIMIT 1"};
const char* kCharge[] = {"SELECT * FROM CREDITORS WHERE INVSUPCOY = ?1 ORDER BY ROW_ID LIMIT 1",
                         "SELECT * FROM CREDITORS WHERE INVSUPCOY = $1 ORDER BY ROW_ID LIMIT 1"};
const char* kLines[] = {"SELECT * FROM CBCRDET WHERE INVSUPCOY = ?1 ORDER BY LINENO",
                        "SELECT * FROM CBCRDET WHERE INVSUPCOY = $1 ORDER BY LINENO"};
const char* kAccount[] = {"SELECT * FROM CBACCDET WHERE COYCODE = ?1 AND ACCTCODE = ?2 ORDER BY ROW_ID",
                          "SELECT * FROM CBACCDET WHERE COYCODE = $1 AND ACCTCODE = $2 ORDER BY ROW_ID"};
// The charges list: the grid shows its first hundred rows.
const char* kChargeList[] = {"SELECT * FROM CREDITORS WHERE COYCODE = ?1 AND SUPPCOY = ?2 ORDER BY INVOICENO DESC",
                             "SELECT * FROM CREDITORS WHERE COYCODE = $1 AND SUPPCOY = $2 ORDER BY INVOICENO DESC "
                             "LIMIT 100"};
// Only the server text carries LIMIT 100, because its rows are read with readAll. The SQLite text
// has no limit, and readFirst stops stepping after a hundred rows instead.
const char* kChargeListAsc[] = {"SELECT * FROM CREDITORS WHERE COYCODE = ?1 AND SUPPCOY = ?2 ORDER BY INVOICENO ASC",
                                "SELECT * FROM CREDITORS WHERE COYCODE = $1 AND SUPPCOY = $2 ORDER BY INVOICENO ASC "
                                "LIMIT 100"};
// The pattern is parameter 1 and the company parameter 2, the reverse of the other statements that
// take a company. Both sides go through UPPER, so the lower-case keystrokes find the upper-case
// codes. The doubled backslash is C++ spelling for the single escape character SQL receives.
const char* kSearch[] = {"SELECT * FROM CBSupp WHERE COYNO = ?2 AND UPPER(SUPPCODE) LIKE UPPER(?1) ESCAPE '\\' "
                         "ORDER BY SUPPCODE DESC LIMIT 100",
                         "SELECT * FROM CBSupp WHERE COYNO = $2 AND UPPER(SUPPCODE) LIKE UPPER($1) ESCAPE '\\' "
                         "ORDER BY SUPPCODE DESC LIMIT 100"};

// Reads the first `rows` rows of a kept statement, every column as text, and resets it.
int readFirst(sqlite3_stmt* s, int rows)
{
    // The count is tested before the step, so a full read of 100 rows never asks SQLite for a
    // 101st. A shorter result ends the loop early, and the number really read is returned.
    int read = 0;
    while (read < rows && sqlite3_step(s) == SQLITE_ROW) {
        ++read;
        // Fetching each column makes SQLite decode it and convert it to text; stepping alone would
        // leave that work out of the measurement.
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
    }
    // A statement stopped in the middle of its rows is still active, and SQLite refuses new
    // bindings on it until it is reset. The sort benchmark binds the same statement again two
    // turns later.
    sqlite3_reset(s);
    return read;
}

// ---- The charges screen on the supplier

// Showing the supplier on an open screen (its code searched): the supplier, its first charge,
// that charge's lines and the account of the line shown.
void ChargesScreenShow_Form(benchmark::State& state)
{
    // One form serves all iterations, so its opening stays outside the timed loop and only the
    // change of supplier is measured.
    purchasing::TSuppChargesForm f;
    f.iCoyCode = 1;
    f.sSuppCode = QStringLiteral("S00001");
    f.runShow();
    for (auto _ : state) {
        // With the clock stopped the screen is moved back to S00001. Without this, from the second
        // iteration on, the timed search would ask for the supplier already on screen.
        state.PauseTiming();
        f.SuppSearchEdit->setText(QStringLiteral("S00001"));
        f.SuppSearchBtnClick();
        f.SuppSearchEdit->setText(QString::fromLatin1(kBigSupplier));
        state.ResumeTiming();
        f.SuppSearchBtnClick();
        benchmark::DoNotOptimize(f.currentChargeId());
    }
    f.runClose();
}

// The whole opening on a supplier: the screen's connection, widgets, placement and first show.
void openScreen(benchmark::State& state, const char* supplier)
{
    for (auto _ : state) {
        // A fresh form is built for every iteration, since a first show can be measured only once
        // per form. Construction and the two inputs are untimed; the clock covers runShow and the
        // reading of the current charge.
        state.PauseTiming();
        auto f = std::make_unique<purchasing::TSuppChargesForm>();
        f->iCoyCode = 1;
        f->sSuppCode = QString::fromLatin1(supplier);
        state.ResumeTiming();
        f->runShow();
        benchmark::DoNotOptimize(f->currentChargeId());
        // Closing and destroying the form are kept off the clock. The timer is started again
        // before the iteration ends because the next one begins by pausing it, which needs a
        // running timer.
        state.PauseTiming();
        f->runClose();
        f.reset();
        state.ResumeTiming();
    }
}

void ChargesScreenOpen_Form(benchmark::State& state)
{
    openScreen(state, kBigSupplier);
}

// The same on a supplier with one charge of one line.
void ChargesScreenOpenOneCharge_Form(benchmark::State& state)
{
    // S00043 is the supplier for which prepareData adds the single charge J1.
    openScreen(state, "S00043");
}

// Runs the five statements of one supplier change in order: supplier, first charge, charge, its
// lines, the account. They are prepared once before the loop, so SQL parsing is not part of the
// measured time.
void ChargesScreenShow_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* supplier = bare.prepare(kSupplier[0]);
    sqlite3_stmt* first = bare.prepare(kFirstCharge[0]);
    sqlite3_stmt* charge = bare.prepare(kCharge[0]);
    sqlite3_stmt* lines = bare.prepare(kLines[0]);
    sqlite3_stmt* account = bare.prepare(kAccount[0]);
    for (auto _ : state) {
        sqlite3_bind_int(supplier, 1, 1);
        // SQLITE_STATIC tells SQLite not to copy the text, which is allowed here because the
        // constant outlives the statement. The length -1 means up to the terminating zero.
        sqlite3_bind_text(supplier, 2, kBigSupplier, -1, SQLITE_STATIC);
        bench::readAll(supplier);
        sqlite3_bind_text(first, 1, kBigKey, -1, SQLITE_STATIC);
        bench::readAll(first);
        // The key of the supplier's first generated charge: invoice 0 padded to six digits gives
        // I000000, then "-S00042-1" is added. It is written out here because the row found by the
        // previous statement is not used to build the next query.
        sqlite3_bind_text(charge, 1, "I000000-S00042-1", -1, SQLITE_STATIC);
        bench::readAll(charge);
        sqlite3_bind_text(lines, 1, "I000000-S00042-1", -1, SQLITE_STATIC);
        bench::readAll(lines);
        // Company 1 and account 6100 are what prepareData puts on each generated charge line.
        sqlite3_bind_text(account, 1, "1", -1, SQLITE_STATIC);
        sqlite3_bind_text(account, 2, "6100", -1, SQLITE_STATIC);
        bench::readAll(account);
    }
    // The statements belong to the connection held by bare, so they are finalized while it is
    // still open; bare is destroyed only when the function returns.
    for (sqlite3_stmt* s : {supplier, first, charge, lines, account})
        sqlite3_finalize(s);
}

// The server counterpart takes the same five steps with the same values. Statements are prepared
// under names before the loop, and each list of values follows the order of $1, $2 in its
// statement, numbers being passed as text.
void ChargesScreenShow_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("supplier", kSupplier[1]);
    bare.prepare("first", kFirstCharge[1]);
    bare.prepare("charge", kCharge[1]);
    bare.prepare("lines", kLines[1]);
    bare.prepare("account", kAccount[1]);
    for (auto _ : state) {
        bare.readAll("supplier", {"1", kBigSupplier});
        bare.readAll("first", {kBigKey});
        bare.readAll("charge", {"I000000-S00042-1"});
        bare.readAll("lines", {"I000000-S00042-1"});
        bare.readAll("account", {"1", "6100"});
    }
}

// ---- The charges list on the supplier

// The list read again in the other order (a click on "Invoice No."), on an open list: the
// charges query and the grid's first rows.
void ChargeListSort_Form(benchmark::State& state)
{
    purchasing::TSupplierChargesForm f;
    f.iCoyCode = 1;
    f.sSuppCoy = QString::fromLatin1(kBigKey);
    f.runShow();
    for (auto _ : state) {
        // Column 0 is clicked every time, and each click turns the order round, so successive
        // iterations alternate between the two directions instead of repeating one query.
        f.DBGrid1TitleClick(0);
        benchmark::DoNotOptimize(f.DBGrid1->currentRow());
    }
    f.runClose();
}

void ChargeListSort_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* orders[] = {bare.prepare(kChargeList[0]), bare.prepare(kChargeListAsc[0])};
    int turn = 0;
    for (auto _ : state) {
        // The turn is raised before it is used, so the first iteration takes index 1, ascending,
        // the second index 0, descending, and so on. Both orders therefore weigh equally in the
        // average, to within one iteration.
        sqlite3_stmt* list = orders[++turn % 2];
        sqlite3_bind_text(list, 1, "1", -1, SQLITE_STATIC);
        sqlite3_bind_text(list, 2, kBigKey, -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(readFirst(list, 100));
    }
    for (sqlite3_stmt* s : orders)
        sqlite3_finalize(s);
}

void ChargeListSort_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("desc", kChargeList[1]);
    bare.prepare("asc", kChargeListAsc[1]);
    int turn = 0;
    // Alternates as the SQLite run does, starting with ascending. Reading everything is right here
    // because the statement itself stops at 100 rows.
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.readAll(++turn % 2 ? "asc" : "desc", {"1", kBigKey}));
}

// The whole opening of the list on a supplier, with its own connection.
void openList(benchmark::State& state, const char* key)
{
    for (auto _ : state) {
        // The same timing pattern as openScreen: building, closing and destroying are untimed,
        // while runShow and the reading of the grid's current row are timed.
        state.PauseTiming();
        auto f = std::make_unique<purchasing::TSupplierChargesForm>();
        f->iCoyCode = 1;
        f->sSuppCoy = QString::fromLatin1(key);
        state.ResumeTiming();
        f->runShow();
        benchmark::DoNotOptimize(f->DBGrid1->currentRow());
        state.PauseTiming();
        f->runClose();
        f.reset();
        state.ResumeTiming();
    }
}

void ChargeListOpen_Form(benchmark::State& state)
{
    openList(state, kBigKey);
}

void ChargeListOpenOneCharge_Form(benchmark::State& state)
{
    // The list is opened by the combined company and supplier key, not by the bare code the
    // charges screen takes.
    openList(state, "1-S00043");
}

// ---- A code search of the supplier list, letter by letter

void SupplierSearchKeystroke_Form(benchmark::State& state)
{
    purchasing::TSupplierViewForm list;
    list.iCoyNo = 1;
    list.runShow();
    for (auto _ : state) {
        // QLineEdit announces a change only when the new text differs from the old. The five
        // entries all differ, so each setText counts as one keystroke, and one iteration is five
        // searches.
        for (const char* typed : kKeystrokes)
            list.CodeSearchEdit->setText(QString::fromLatin1(typed));
        state.PauseTiming();
        // The box is emptied for the next pass with its signals blocked, because clearing it would
        // otherwise announce a text change like a typed letter. Signals must be let through again
        // before the timer resumes, or the next keystrokes would go unnoticed.
        list.CodeSearchEdit->blockSignals(true);
        list.CodeSearchEdit->clear();
        list.CodeSearchEdit->blockSignals(false);
        state.ResumeTiming();
    }
    // Counts keystrokes rather than passes: 10 iterations are 50 items. The reported time is still
    // that of a whole pass of five.
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
    list.runClose();
}

void SupplierSearchKeystroke_BareSqlite(benchmark::State& state)
{
    bench::BareSqlite bare(benchFolder);
    sqlite3_stmt* s = bare.prepare(kSearch[0]);
    for (auto _ : state) {
        for (const char* typed : kKeystrokes) {
            const std::string pattern = std::string("%") + typed + "%";
            // The pattern, such as "%s0042%", lives for one turn of the loop only, so
            // SQLITE_TRANSIENT has SQLite keep its own copy.
            sqlite3_bind_text(s, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, 1);
            benchmark::DoNotOptimize(bench::readAll(s));
        }
    }
    sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

void SupplierSearchKeystroke_BareServer(benchmark::State& state)
{
    bench::BareServer bare(benchFolder);
    bare.prepare("search", kSearch[1]);
    for (auto _ : state)
        for (const char* typed : kKeystrokes)
            benchmark::DoNotOptimize(bare.readAll("search", {std::string("%") + typed + "%", "1"}));
    // The same item count as in the other two keystroke runs, so their items per second can be
    // compared.
    state.SetItemsProcessed(state.iterations() * int(std::size(kKeystrokes)));
}

// Called by prepareData once for the run it is given. A new benchmark has to be added to the table
// here, and its name must keep the _Form or _Bare ending that the filter and main rely on.
void registerRuns(const bench::Engines& engines, const bench::EngineRun& run)
{
    const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
        {"ChargesScreenShow_Form", ChargesScreenShow_Form},
        {"ChargeListSort_Form", ChargeListSort_Form},
        {"SupplierSearchKeystroke_Form", SupplierSearchKeystroke_Form},
        {"ChargesScreenOpen_Form", ChargesScreenOpen_Form},
        {"ChargesScreenOpenOneCharge_Form", ChargesScreenOpenOneCharge_Form},
        {"ChargeListOpen_Form", ChargeListOpen_Form},
        {"ChargeListOpenOneCharge_Form", ChargeListOpenOneCharge_Form},
        {"ChargesScreenShow_BareSqlite", ChargesScreenShow_BareSqlite},
        {"ChargeListSort_BareSqlite", ChargeListSort_BareSqlite},
        {"SupplierSearchKeystroke_BareSqlite", SupplierSearchKeystroke_BareSqlite},
        {"ChargesScreenShow_BareServer", ChargesScreenShow_BareServer},
        {"ChargeListSort_BareServer", ChargeListSort_BareServer},
        {"SupplierSearchKeystroke_BareServer", SupplierSearchKeystroke_BareServer},
    };
    for (const auto& [name, function] : all) {
        const std::string base = name;
        // Form benchmarks are registered for every run. A bare one is kept only if its ending is
        // the bare suffix of this run's engine, so a form is set beside the engine it actually
        // used.
        if (base.find("_Bare") != std::string::npos && !base.ends_with(bench::Engines::bareSuffix(run)))
            continue;
        // The run and the function pointer are captured by value because the benchmark is executed
        // later, after this loop and its references are gone.
        benchmark::RegisterBenchmark(engines.name(base, run).c_str(), [run, function](benchmark::State& state) {
            bench::useFolder(benchFolder, run);
            function(state);
        })->Unit(benchmark::kMillisecond);
    }
}

// Company 1 with 50 000 suppliers, one of which has 20 000 charges of one line each.
void prepareData(const bench::Engines& engines, const bench::EngineRun& run)
{
    // If no connection comes back, the inserts and ANALYZE are skipped, but the benchmarks are
    // still registered below.
    if (auto connection = bench::generateData(run.folder, bench::fewOfEach(),
                                              QStringLiteral("Generating %1 suppliers and %2 charges").arg(kSuppliers).arg(kCharges))) {
        // All 90 002 rows, 50 000 suppliers and two for each of 20 001 charges, go in as one
        // transaction. Committing each insert by itself would make the load far slower.
        db::Transaction transaction(*connection);
        for (int i = 0; i < kSuppliers; ++i) {
            // Pads the number to five digits, so 42 becomes S00042, the code of kBigSupplier. The
            // fixed width also makes text order agree with number order.
            const QString code = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
            connection->insert(QStringLiteral("CBSUPP"), {{QStringLiteral("COYNO"), 1}, {QStringLiteral("SUPPCODE"), code},
                                                          {QStringLiteral("SUPPCOY"), QStringLiteral("1-") + code},
                                                          {QStringLiteral("BUSNAME"), QStringLiteral("Supplier %1 Ltd").arg(i)},
                                                          {QStringLiteral("GSTREG"), 1}, {QStringLiteral("SUPTRNO"), QString::number(kCharges)}});
        }
        for (int i = 0; i < kCharges; ++i) {
            // Six digits with leading zeros keep ORDER BY INVOICENO in number order: I000002 sorts
            // before I000010, which would not hold for I2 and I10.
            const QString invoice = QStringLiteral("I%1").arg(i, 6, 10, QLatin1Char('0'));
            const QString key = invoice + QStringLiteral("-S00042-1");
            // Entry dates cycle through 700 days from 1 January 2024, so charge 700 has the date
            // of charge 0. The due date uses the same offset and always falls 20 days after entry.
            connection->insert(QStringLiteral("CREDITORS"),
                               {{QStringLiteral("COYCODE"), QStringLiteral("1")}, {QStringLiteral("INVOICENO"), invoice},
                                {QStringLiteral("SUPPCODE"), QString::fromLatin1(kBigSupplier)},
                                {QStringLiteral("SUPPCOY"), QString::fromLatin1(kBigKey)}, {QStringLiteral("INVSUPCOY"), key},
                                {QStringLiteral("SUPTRNO"), QString::number(i + 1)}, {QStringLiteral("DESC"), QStringLiteral("Parts")},
                                {QStringLiteral("ENTRYDATE"), QDate(2024, 1, 1).addDays(i % 700)},
                                {QStringLiteral("DUEDATE"), QDate(2024, 1, 21).addDays(i % 700)},
                                {QStringLiteral("AMOUNT"), 115.0}, {QStringLiteral("BUSAMT"), 115.0}, {QStringLiteral("GSTAMOUNT"), 15.0}});
            // The line carries the same INVSUPCOY key as its charge, and the lines query finds it
            // by that key alone. Its ACCTNO is the account the bare runs look up.
            connection->insert(QStringLiteral("CBCRDET"),
                               {{QStringLiteral("COYCODE"), 1}, {QStringLiteral("SUPPCODE"), QString::fromLatin1(kBigSupplier)},
                                {QStringLiteral("SUPPCOY"), QString::fromLatin1(kBigKey)}, {QStringLiteral("INVOICENO"), invoice},
                                {QStringLiteral("INVSUPCOY"), key}, {QStringLiteral("INVSUPLINE"), invoice + QStringLiteral("-S00042-1")},
                                {QStringLiteral("ACCTNO"), QStringLiteral("6100")}, {QStringLiteral("NARRATIVE"), QStringLiteral("Parts")},
                                {QStringLiteral("STATUS"), QStringLiteral("U")}, {QStringLiteral("CHAR_AMT"), 115.0},
                                {QStringLiteral("TOT_AMT"), 115.0}, {QStringLiteral("BUS_AMT"), 115.0},
                                {QStringLiteral("GSTAMT"), 15.0}, {QStringLiteral("LINENO"), 1}});
        }
        // A supplier with a single charge, for the opening beside the one with 20 000.
        connection->insert(QStringLiteral("CREDITORS"),
                           {{QStringLiteral("COYCODE"), QStringLiteral("1")}, {QStringLiteral("INVOICENO"), QStringLiteral("J1")},
                            {QStringLiteral("SUPPCODE"), QStringLiteral("S00043")}, {QStringLiteral("SUPPCOY"), QStringLiteral("1-S00043")},
                            {QStringLiteral("INVSUPCOY"), QStringLiteral("J1-S00043-1")}, {QStringLiteral("AMOUNT"), 115.0}});
        // The key J1-S00043-1 ties this line to the charge just inserted, as with the large
        // supplier's rows.
        connection->insert(QStringLiteral("CBCRDET"),
                           {{QStringLiteral("COYCODE"), 1}, {QStringLiteral("SUPPCOY"), QStringLiteral("1-S00043")},
                            {QStringLiteral("INVSUPCOY"), QStringLiteral("J1-S00043-1")}, {QStringLiteral("ACCTNO"), QStringLiteral("6100")},
                            {QStringLiteral("STATUS"), QStringLiteral("U")}, {QStringLiteral("TOT_AMT"), 115.0}, {QStringLiteral("LINENO"), 1}});
        // The rows have to be committed before the benchmarks start, since they read through
        // connections of their own and would not see uncommitted data.
        transaction.commit();
        // The statistics a server gathers by itself soon after such a load, gathered at once.
        connection->exec(QStringLiteral("ANALYZE"));
    }
    registerRuns(engines, run);
}

} // namespace

int main(int argc, char** argv)
{
    // Declared before the call because it is passed in by reference or copy as the collector of
    // results; the closing function receives a RatioReporter and reads its times by benchmark
    // name.
    bench::RatioReporter reporter;
    return bench::runOnEngines<bench::RatioReporter>(argc, argv, prepareData, reporter,
                                                     [](const bench::Engines& engines, const bench::RatioReporter& ran) {
                                                         // Each base name listed needs a _Form benchmark and
                                                         // its bare partners in the table of registerRuns.
                                                         // The opening benchmarks have no bare partner, so
                                                         // they are printed separately below.
                                                         engines.printRatios("Payables",
                                                                             {"ChargesScreenShow", "ChargeListSort",
                                                                              "SupplierSearchKeystroke"},
                                                                             "_Form", ran.times);
                                                         std::printf("Opened whole (own connection, widgets, placement) on 20 000 charges and on one:\n");
                                                         for (const bench::EngineRun& run : engines.runs)
                                                             for (const char* form : {"ChargesScreenOpen", "ChargeListOpen"}) {
                                                                 // The names are rebuilt with engines.name exactly as
                                                                 // at registration, so the lookup depends on both
                                                                 // places using the same base name and run.
                                                                 const auto big = ran.times.find(engines.name(std::string(form) + "_Form", run));
                                                                 const auto one = ran.times.find(engines.name(std::string(form) + "OneCharge_Form", run));
                                                                 // Either time may be missing, for example when a
                                                                 // benchmark filter left that run out, and the line
                                                                 // is then skipped. Otherwise the last figure is
                                                                 // large over small: 30 ms against 20 ms prints
                                                                 // 1.50x.
                                                                 if (big != ran.times.end() && one != ran.times.end())
                                                                     std::printf("  %s %s: %.2f ms, %.2f ms (%.2fx)\n", run.engine.c_str(), form,
                                                                                 big->second, one->second, big->second / one->second);
                                                             }
                                                     });
}
