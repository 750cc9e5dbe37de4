// The clearing of one year on a large business: 200 000 cash-journal lines, 20 000 bank
// transactions and 50 000 invoices with two lines each inside the year, and a tenth of that in
// the year after, which stays. The clearing beside bare SQLite running the same DELETE
// statements in one transaction on a copy of the same data. The time of each and the ratio.
//
//   zrc-bench-clearing [--scale F]   (F: a fraction of the sizes above, for a quick run)
#include <cstdio>
#include <functional>
#include <string>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "maintenance/Upkeep.h"
#include "platform/db/Connection.h"
#include "platform/db/RowWriter.h"
#include "platform/system/Folders.h"

namespace {

// Builds two folders with the same rows, clears one through maintenance::clearTransactions and the
// other with plain DELETE statements, and prints both times and their ratio. generate writes a
// year to be cleared and a smaller one after it that must survive. The bare side takes its tables
// from maintenance::clearSteps, so a step added there is measured on both sides. These two dates
// bound the cleared year, both included, and the text range in main repeats them.
const QDate kStart(2026, 4, 1);
const QDate kEnd(2027, 3, 31);

// The caller opens connections and builds SQL beforehand, so only the work passed in is counted.
double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// `n` rows spread over the year from `first`.
void generate(db::Connection& c, const QDate& first, int lines, int bank, int invoices)
{
    db::Transaction t(c);
    c.insert(QStringLiteral("CBBNKACT"), {{"COYCODE", "1"}, {"ACCTNO", "01-0001"}, {"OPENBAL", 1000.0}});
    db::RowInserter cash(c, QStringLiteral("CBACTTR"), {"COYCODE", "ACCTCODE", "TRANDATE", "AMOUNT", "TRANNUM"});
    for (int i = 0; i < lines; ++i)
        cash.insert({"1", "4000", first.addDays(i % 365), 11.5, i});
    db::RowInserter bankRows(c, QStringLiteral("CBBNKTR"), {"COYCODE", "BANKACCT", "TRANDATE", "AMOUNT", "TRANNUM"});
    for (int i = 0; i < bank; ++i)
        bankRows.insert({1, "01-0001", first.addDays(i % 365), i % 2 ? 115.0 : -80.25, i});
    db::RowInserter headers(c, QStringLiteral("CBINVOICE"), {"COYCODE", "INVCLICOY", "INVDATE", "INVAMOUNT"});
    db::RowInserter invoiceLines(c, QStringLiteral("INVDETAIL"), {"COYCODE", "INVCLICOY", "STOCKNO"});
    db::RowInserter debtors(c, QStringLiteral("DEBTORS"), {"COYCODE", "INVOICENO", "ENTRYDATE", "AMOUNT"});
    for (int i = 0; i < invoices; ++i) {
        // The year at the front keeps the two generated years apart: invoice 0 is 2026-0-1 in the
        // first and 2027-0-1 in the second.
        const QString key = first.toString(QStringLiteral("yyyy")) + QLatin1Char('-') + QString::number(i) + QStringLiteral("-1");
        headers.insert({"1", key, first.addDays(i % 365), 230.0});
        invoiceLines.insert({"1", key, "BOLT"});
        invoiceLines.insert({"1", key, "NUT"});
        debtors.insert({"1", i, first.addDays(i % 365), 230.0});
    }
    t.commit();
}

void makeFolder(const QString& folder, double scale)
{
    db::Connection::createDataFolder(folder);
    auto c = db::Connection::openFolder(folder);
    generate(*c, kStart, int(200000 * scale), int(20000 * scale), int(50000 * scale));
    // Starts on 1 April 2027, the day after the cleared range ends. In the first year i % 365
    // reaches 31 March 2027 at most, so no row of either year falls on the wrong side.
    generate(*c, kEnd.addDays(1), int(20000 * scale), int(2000 * scale), int(5000 * scale));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    sys::setUserRootForTests(temporary.path());
    double scale = 1.0;
    // A --scale with no value after it is ignored and the full sizes stay. A scale of 0.5 gives
    // 100 000 cash lines in the cleared year and 10 000 in the next.
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--scale")); at >= 0 && at + 1 < args.size())
        scale = args.at(at + 1).toDouble();

    const QString ours = temporary.filePath(QStringLiteral("ours"));
    const QString bareFolder = temporary.filePath(QStringLiteral("bare"));
    std::fprintf(stderr, "Generating two folders ...\n");
    makeFolder(ours, scale);
    makeFolder(bareFolder, scale);

    auto connection = db::Connection::openFolder(ours);
    maintenance::ClearResult result;
    const double clearTime = seconds([&] { result = maintenance::clearTransactions(*connection, kStart, kEnd); });
    if (!result.ok)
        std::fprintf(stderr, "the clearing failed on %s: %s\n", qPrintable(result.failedStep), qPrintable(result.reason));
    connection.reset();

    sqlite3* bare = nullptr;
    sqlite3_open(QFile::encodeName(db::Connection::databaseFile(bareFolder)).constData(), &bare);
    // With synchronous FULL in WAL mode the log is synced at the commit, so the timed run includes
    // that disk write.
    sqlite3_exec(bare, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    const std::string range = " BETWEEN '2026-04-01' AND '2027-03-31'";
    std::string sql = "BEGIN IMMEDIATE;";
    // The detail lines are found through the dates of their invoices, so they have to go while the
    // invoice rows still exist. Once those were deleted the subquery would be empty and the lines
    // would stay. The creditor details below follow the same rule.
    sql += "DELETE FROM INVDETAIL WHERE INVCLICOY IN (SELECT INVCLICOY FROM CBINVOICE WHERE INVDATE" + range + ");";
    sql += "DELETE FROM CBCRDET WHERE INVSUPCOY IN (SELECT INVSUPCOY FROM CREDITORS WHERE ENTRYDATE" + range + ");";
    for (const maintenance::ClearStep& s : maintenance::clearSteps())
        sql += "DELETE FROM " + s.table.toStdString() + " WHERE " + s.dateField.toStdString() + range + ";";
    sql += "COMMIT;";
    int rows = 0;
    const double bareTime = seconds([&] {
        sqlite3_exec(bare, sql.c_str(), nullptr, nullptr, nullptr);
        // Adds up the rows of all the DELETE statements on this connection, where sqlite3_changes
        // would give only the last one.
        rows = sqlite3_total_changes(bare);
    });
    sqlite3_close(bare);

    std::printf("scale %.2f: %d rows cleared, %d by bare SQL\n", scale, result.rows, rows);
    // A ratio above 1 means the clearing took longer than the bare statements.
    std::printf("clearing %.2f s, bare DELETE statements %.2f s, ratio %.2f\n", clearTime, bareTime, clearTime / bareTime);
    return 0;
}
