// The transaction files on a large cash book (100 000 cash-journal lines with their bank
// transactions and cheques): the export of the own pair beside bare SQLite reading the same rows
// and writing them as text, and the import of that pair into another business beside bare SQLite
// inserting the same rows in one transaction. The time of each and the two ratios; the export and
// its bare twin as medians of three runs, with their processor time beside the clock.
//
//   zrc-bench-interchange [--lines N[,N...]]   (1 000 and 100 000 lines when not given)
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <time.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "maintenance/Interchange.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"
#include "platform/system/Folders.h"

namespace {

// addCompany gives this account to each business and every generated line names it, so the pair
// exported from one finds the same account in the other.
const QString kAccount = QStringLiteral("1234567-00");
// bareWrite binds the year from this day as the texts 2026-04-01 and 2027-03-31, the same range as
// kFirst to kFirst plus 364 days in the export; they have to change together.
const QDate kFirst(2026, 4, 1);

double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The processor time of this thread in seconds: on a busy machine it varies less than the clock.
double cpuSeconds()
{
    // Only the calling thread is measured; work that ran on another thread would show on the clock
    // and not here.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Timed {
    double clock = 0;
    double cpu = 0;
};

// The medians of three runs of `work`, on the clock and in processor time.
Timed medianOfThree(const std::function<void()>& work)
{
    std::vector<double> clock;
    std::vector<double> cpu;
    for (int i = 0; i < 3; ++i) {
        const double cpuStart = cpuSeconds();
        clock.push_back(seconds(work));
        cpu.push_back(cpuSeconds() - cpuStart);
    }
    // The two lists are sorted apart, so the clock and the processor time returned may come from
    // different runs.
    std::sort(clock.begin(), clock.end());
    std::sort(cpu.begin(), cpu.end());
    return {clock[1], cpu[1]};
}

// The two accounts and the bank account that generate uses. The import target and the bare target
// get them too, before any row goes in.
void addCompany(db::Connection& c)
{
    for (const char* code : {"4000", "6300"})
        c.insert(QStringLiteral("CBACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", code}, {"LINKCODE", "0"},
                                              {"FULLCODE", QStringLiteral("0-") + code}, {"EXPCODE", code}});
    c.insert(QStringLiteral("CBBNKACT"), {{"COYCODE", "1"}, {"BANKCODE", "020100"}, {"ACCTNO", kAccount}});
}

// Half the lines deposits of one line each, half cheques of two lines, each with its bank
// transaction.
void generate(db::Connection& c, int lines)
{
    db::Transaction t(c);
    addCompany(c);
    db::RowInserter cash(c, QStringLiteral("CBACTTR"),
                         {"COYCODE", "LINKCODE", "ACCTCODE", "FULLCODE", "REF", "TRANNUM", "LINENO", "TRANDATE", "DESC",
                          "AMOUNT", "BUSAMT", "GSTAMT", "TRANTYPE", "REASON", "HASBNKACCT", "BANKACCT", "GSTTYPE"});
    db::RowInserter bank(c, QStringLiteral("CBBNKTR"),
                         {"COYCODE", "BANKCODE", "BANKACCT", "TRANNUM", "TRANDATE", "AMOUNT", "SOURCE", "TRANTYPE", "REASON"});
    db::RowInserter cheques(c, QStringLiteral("CBCHHDR"), {"COYCODE", "CHEQUENO", "ACCTCODE", "CHQDATE", "AMOUNT"});
    db::RowInserter chequeLines(c, QStringLiteral("CBCHQDET"),
                                {"COYCODE", "CHEQUENO", "LINENO", "ACCTNO", "CHQDATE", "TOT_AMT", "NARRATIVE"});
    int number = 1;
    // i counts cash-journal lines and number counts transactions. A deposit adds one line and the
    // cheque after it two, so 1000 lines are 334 deposits and 333 cheques. A cheque is not split
    // at the end: 2 lines asked for give 3.
    for (int i = 0; i < lines; ++number) {
        // The remainder runs from 0 to 364, so each day lies within the exported year.
        const QDate day = kFirst.addDays(number % 365);
        const QString ref = QString::number(number);
        if (number % 2) {
            cash.insert({"1", "0", "4000", "0-4000", ref, number, 1, day, "Takings", 115.0, 115.0, 15.0, "I", "DEP", 1,
                         kAccount, "N"});
            bank.insert({1, "020100", kAccount, number, day, 115.0, "Misc", "DEP", "Takings"});
            ++i;
        } else {
            // The cheque of 80 is the sum of its two lines of 40, and the bank row below takes the
            // same amount out as -80. ref ties the lines to the cheque, number ties them to the
            // bank row.
            cheques.insert({"1", ref, kAccount, day, 80.0});
            for (int lineNo = 1; lineNo <= 2; ++lineNo) {
                cash.insert({"1", "0", "6300", "0-6300", ref, number, lineNo, day, "Parts", 40.0, 40.0, 5.22, "E", "CHQ",
                             1, kAccount, "N"});
                chequeLines.insert({1, ref, lineNo, "6300", day, 40.0, "Parts"});
                ++i;
            }
            bank.insert({1, "020100", kAccount, number, day, -80.0, "CHEQUE", "CHQ", "Supplier"});
        }
    }
    t.commit();
}

// The caller closes the handle with sqlite3_close, after its statements are finalised.
sqlite3* openBare(const QString& folder)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    return db;
}

// Every column of every row of `sql` written as comma-separated text.
void bareWrite(sqlite3* db, const char* sql, const QString& file)
{
    QFile out(file);
    // WriteOnly truncates, so each of the three runs writes the whole file again.
    out.open(QIODevice::WriteOnly);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    // Bound by position, so sql has to use ?1 for the company, ?2 for the first day and ?3 for the
    // last.
    sqlite3_bind_text(s, 1, "1", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, "2026-04-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, "2027-03-31", -1, SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
        QByteArray line;
        for (int col = 0; col < sqlite3_column_count(s); ++col) {
            if (col)
                line += ',';
            line += '"';
            line += reinterpret_cast<const char*>(sqlite3_column_text(s, col));
            line += '"';
        }
        line += "\r\n";
        out.write(line);
    }
    sqlite3_finalize(s);
}

// The export and the import of `lines` cash-journal lines beside their bare twins, in folders
// made afresh in `temporary`.
void measure(const QTemporaryDir& temporary, int lines)
{
    const QString source = temporary.filePath(QStringLiteral("source"));
    const QString target = temporary.filePath(QStringLiteral("target"));
    const QString bareTarget = temporary.filePath(QStringLiteral("bare"));
    const QString exchange = temporary.filePath(QStringLiteral("exchange"));
    const QString bareExchange = temporary.filePath(QStringLiteral("bare-exchange"));
    for (const QString& f : {exchange, bareExchange})
        QDir().mkpath(f);
    std::fprintf(stderr, "Generating %d cash-journal lines ...\n", lines);
    db::Connection::createDataFolder(source);
    // The connection is a temporary that ends with this statement, so the generating is over
    // before the timed export opens the folder.
    generate(*db::Connection::openFolder(source), lines);
    for (const QString& f : {target, bareTarget}) {
        db::Connection::createDataFolder(f);
        addCompany(*db::Connection::openFolder(f));
    }

    auto connection = db::Connection::openFolder(source);
    maintenance::ExportResult exported;
    // The three runs write to the same folder, and exported keeps the result of the last one,
    // which is the one checked below.
    const Timed exportTime = medianOfThree([&] {
        exported = maintenance::exportTransactions(*connection, maintenance::ExportFormat::OwnPair,
                                                   {.folder = exchange, .coyCode = 1, .start = kFirst,
                                                    .end = kFirst.addDays(364)});
    });
    if (exported.outcome != maintenance::ExportOutcome::Done)
        std::fprintf(stderr, "the export failed: %s\n", qPrintable(exported.failure));
    // The program's connection is let go before the bare one opens the file, so the bare runs do
    // not share it.
    connection.reset();
    sqlite3* bare = openBare(source);
    // The bare handle is opened beforehand, just as the export's connection was, so neither time
    // includes opening the database.
    const Timed bareExport = medianOfThree([&] {
        bareWrite(bare,
                  "SELECT D.*, A.DOMESTIC, A.ALLOCPER, A.EXPCODE FROM CBACTTR D, CBACCDET A WHERE A.COYCODE = ?1 "
                  "AND D.FULLCODE = A.FULLCODE AND D.TRANDATE BETWEEN ?2 AND ?3 ORDER BY D.TRANDATE, D.TRANNUM, D.LINENO",
                  QDir(bareExchange).filePath(QStringLiteral("ledger.csv")));
        bareWrite(bare,
                  "SELECT * FROM CBBNKTR A WHERE A.COYCODE = ?1 AND A.TRANDATE BETWEEN ?2 AND ?3 "
                  "ORDER BY A.TRANNUM, A.TRANDATE",
                  QDir(bareExchange).filePath(QStringLiteral("bank.csv")));
    });
    sqlite3_close(bare);

    auto into = db::Connection::openFolder(target);
    maintenance::ImportResult imported;
    // Timed once and not as a median, because a second import would find its rows already in the
    // target. The two files are read from the folder the export wrote to.
    const double importTime = seconds([&] {
        imported = maintenance::importPair(*into, {.coyCode = 1, .ledgerFile = QDir(exchange).filePath("ZRCExp.csv"),
                                                   .bankFile = QDir(exchange).filePath("ZRCBnk.csv")});
    });
    std::fprintf(stderr, "imported %d lines, %d errors, %d bank lines made by the ledger file\n", imported.imported,
                 imported.errors, imported.skipped);
    // The import must be finished here: its rows in target are the source of the bare insert.
    into.reset();

    // The same rows, with every value the import gave them (the link keys its indexes hold
    // too), inserted with bare SQL in one transaction, a prepared insert per row.
    bare = openBare(bareTarget);
    // Two databases on one connection: main is the bare target, s the folder the import filled.
    // The bare time thus includes reading the rows from s.
    sqlite3_exec(bare, ("ATTACH DATABASE '" + db::Connection::databaseFile(target).toStdString() + "' AS s").c_str(),
                 nullptr, nullptr, nullptr);
    const char* tables[] = {"CBACTTR", "CBBNKTR", "CBCHHDR", "CBCHQDET"};
    std::vector<std::pair<std::string, std::string>> copies;  // the select and the insert of each table
    for (const char* table : tables) {
        std::string columns, marks;
        sqlite3_stmt* info = nullptr;
        // The columns are taken from main's own table, so the list follows the schema without
        // being written out.
        sqlite3_prepare_v2(bare, (std::string("SELECT name FROM pragma_table_info('") + table + "')").c_str(), -1, &info,
                           nullptr);
        int n = 0;
        while (sqlite3_step(info) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            // ROW_ID only orders the select. n is not raised for it, so the marks stay without a
            // gap: two further columns give ?1, ?2.
            if (name == "ROW_ID")
                continue;
            columns += (n ? ", \"" : "\"") + name + "\"";
            marks += (n ? ", ?" : "?") + std::to_string(n + 1);
            ++n;
        }
        sqlite3_finalize(info);
        copies.emplace_back("SELECT " + columns + " FROM s." + table + " ORDER BY ROW_ID",
                            "INSERT INTO main." + std::string(table) + " (" + columns + ") VALUES (" + marks + ")");
    }
    // The preparing of the statements and the commit are inside the timing.
    const double bareImport = seconds([&] {
        sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [select, insert] : copies) {
            sqlite3_stmt* from = nullptr;
            sqlite3_stmt* to = nullptr;
            sqlite3_prepare_v2(bare, select.c_str(), -1, &from, nullptr);
            sqlite3_prepare_v2(bare, insert.c_str(), -1, &to, nullptr);
            while (sqlite3_step(from) == SQLITE_ROW) {
                // sqlite3_column_value gives a value that is only fit to be passed on, as to
                // sqlite3_bind_value, and it keeps its type without a detour through text. Columns
                // count from 0 and parameters from 1.
                for (int i = 0; i < sqlite3_column_count(from); ++i)
                    sqlite3_bind_value(to, i + 1, sqlite3_column_value(from, i));
                sqlite3_step(to);
                // The next row can be bound only after the reset; the old bindings stay until they
                // are overwritten.
                sqlite3_reset(to);
            }
            sqlite3_finalize(from);
            sqlite3_finalize(to);
        }
        sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
    });
    // These counts can be held against the import's own message above: the ratio compares like
    // with like only if the rows are all there.
    for (const char* table : {"CBACTTR", "CBBNKTR", "CBCHHDR", "CBCHQDET"}) {
        sqlite3_stmt* n = nullptr;
        sqlite3_prepare_v2(bare, (std::string("SELECT COUNT(*) FROM main.") + table).c_str(), -1, &n, nullptr);
        sqlite3_step(n);
        std::fprintf(stderr, "%s: %d rows by bare SQL\n", table, sqlite3_column_int(n, 0));
        sqlite3_finalize(n);
    }
    sqlite3_close(bare);

    std::printf("lines %d\n", lines);
    // Above 1 the program is slower than bare SQLite. The ratio in brackets is that of the
    // processor times.
    std::printf("export %.3f s (processor %.3f s), bare read and write %.3f s (processor %.3f s), ratio %.2f (%.2f); "
                "medians of three\n",
                exportTime.clock, exportTime.cpu, bareExport.clock, bareExport.cpu, exportTime.clock / bareExport.clock,
                exportTime.cpu / bareExport.cpu);
    std::printf("import %.2f s, bare insert %.2f s, ratio %.2f\n", importTime, bareImport, importTime / bareImport);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes{1000, 100000};
    const QStringList args = app.arguments();
    // Without a value after it, --lines is ignored and the two default sizes run.
    if (const qsizetype at = args.indexOf(QStringLiteral("--lines")); at >= 0 && at + 1 < args.size()) {
        sizes.clear();
        for (const QString& size : args.at(at + 1).split(QLatin1Char(',')))
            sizes.append(size.toInt());
    }
    for (const int lines : sizes) {
        // One folder per size: it is deleted at the end of the round, so measure finds its folder
        // names free again.
        QTemporaryDir temporary;
        sys::setUserRootForTests(temporary.path());
        measure(temporary, lines);
    }
    return 0;
}
