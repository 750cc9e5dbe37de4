// The all-jobs work-in-progress report and the job ledger balances report at 500 and at 5 000
// job cards (100 ledger rows each, with two invoices, two receipts, a write-off and a credit
// note): the whole report, and the time spent in its statements beside the same statements run
// in the same order on bare SQLite, with each size's peak memory. The statements are those the
// report itself opened (recorded while it was made), each read to its last row both ways.
// Each size runs in a process of its own so that its peak memory is its own.
//
//   zrc-bench-jobreports             (both sizes, then the table)
//   zrc-bench-jobreports --jobs N
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/BareSqlite.h"
#include "bench/ReportReplay.h"
#include "bench/SizeRuns.h"
#include "jobreports/JobBalancesReport.h"
#include "jobreports/JobLayout.h"
#include "jobreports/WipReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Folders.h"

namespace {

using namespace bench;

// The generated rows are dated 1 July 2024 plus 0 to 729 days, so the last possible day is 30 June
// 2026 and this cut-off takes every row in. If the start day or the span in `prepare` changes,
// this day has to move with it, or rows drop out of the reports.
const QDate kTo(2026, 6, 30);

// Company 1 with `jobs` job cards, five to a customer, twenty staff, five activities, ten plant
// items, two hundred stock items; per job 50 labour, 30 materials and 20 plant rows over two
// years (half of them billed), two invoices, two receipts, a write-off and a credit note.
void prepare(const QString& folder, int jobs)
{
    db::Connection::createDataFolder(folder);
    {
        // The connection lives only in this block, so it is released before the bare one opens the
        // same folder and starts writing.
        auto c = db::Connection::openFolder(folder);
        c->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME) VALUES (1, 'Harbour Marine')");
    }
    bench::BareSqlite bare(folder);
    // One transaction holds every insert below; without it each row would be committed on its own
    // and the larger size would take far longer to make.
    bare.run("BEGIN");
    const auto statement = [&bare](const char* sql) { return bare.prepare(sql); };
    sqlite3_stmt* client = statement("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME, CANBILL) VALUES (?1, '1', ?2, ?3, 1)");
    // LINKCODE '1-0' is the tail of the link bound as ?4, which is the job number followed by
    // "-1-0".
    sqlite3_stmt* card = statement(
        "INSERT INTO CLIJOBS (JOBNO, COYCODE, CLICODE, CLIENTCOY, LINKCODE, CLIJOBLINK, DESC, EMPCODE, WORKTYPE, ENABLED, "
        "BUDGET, WITHHELD) VALUES (?1, '1', ?2, ?3, '1-0', ?4, ?5, ?6, 'SVC', 1, 500, 0)");
    sqlite3_stmt* staff = statement("INSERT INTO TIMCODE (COYCODE, EMPCODE, EMPCOY, EMPFULLNA, ACTIVE) VALUES (1, ?1, ?2, ?3, 1)");
    sqlite3_stmt* activity = statement("INSERT INTO JOBCODE (COYCODE, JOBCODE, JOBDESC) VALUES (1, ?1, ?2)");
    sqlite3_stmt* plantItem = statement("INSERT INTO YUXPLANT (COYCODE, PLTCODE, PLTDESC) VALUES (1, ?1, ?2)");
    sqlite3_stmt* stock = statement("INSERT INTO MATERIALS (COYCODE, MATCODE, MATDESC) VALUES (1, ?1, ?2)");
    sqlite3_stmt* labour = statement(
        "INSERT INTO TSLEDGER (COYCODE, JOBNO, LNKCLIJOB, CLICODE, CLIENTCOY, EMPCODE, EMPCOY, JOBCODE, ENTRYDATE, UNITS, "
        "COSTAMT, CHARAMT, BILLED) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 2, ?9, ?10, ?11)");
    sqlite3_stmt* materials = statement(
        "INSERT INTO MATLEDG (COYCODE, CLIJOBNO, LNKCLIJOB, MATCODE, MATDATE, MATUNITS, MATCOST, MATCHARGE, MATBILLED) "
        "VALUES ('1', ?1, ?2, ?3, ?4, 1, ?5, ?6, ?7)");
    sqlite3_stmt* plant = statement(
        "INSERT INTO PLTLEDGER (COYCODE, JOBNO, LNKCLIJOB, PLTCODE, JOBCODE, ENTRYDATE, UNITS, COSTAMT, CHARAMT, BILLED, "
        "DESCR) VALUES (1, ?1, ?2, ?3, ?4, ?5, 1, ?6, ?7, ?8, 'Crane hire')");
    // ?7 fills both dates, so an invoice falls due on the day it is entered. The amounts agree
    // with each other and with the receipt below: 200 plus 30 GST is 230, and the 115 paid is the
    // one receipt made for it.
    sqlite3_stmt* debtor = statement(
        "INSERT INTO DEBTORS (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLILNK, CLIJOBNO, CLIJOBLINK, ENTRYDATE, DUEDATE, "
        "AMOUNT, GSTAMOUNT, MINUSGST, AMTPAID) VALUES ('1', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7, 230, 30, 200, 115)");
    sqlite3_stmt* receipt = statement(
        "INSERT INTO TRANJOU (COYCODE, CLICODE, CLIENTCOY, PAYEE, INVOICENO, CLIJOBNO, CLIJOBLINK, PAY_DATE, AMOUNT, GSTAMT, "
        "NARRATIVE) VALUES ('1', ?1, ?2, 'C', ?3, ?4, ?5, ?6, 115, 15, 'Payment for invoice')");
    sqlite3_stmt* writeOff = statement(
        "INSERT INTO WRITEOFF (COYCODE, CLICODE, CLIENTCOY, CLIJOBNO, CLIJOBLINK, ENT_DATE, AMOUNT, GSTAMT, NARRATIVE) "
        "VALUES ('1', ?1, ?2, ?3, ?4, ?5, 11.5, 1.5, 'Goodwill')");
    sqlite3_stmt* note = statement(
        "INSERT INTO CBNOTES (COYCODE, CLICODE, CLIENTCOY, INVCODECOY, CRDR, CRDRAMOUNT, GSTAMT, CRDR_DATE, DESC) "
        "VALUES ('1', ?1, ?2, ?3, 'CR', 23, 3, ?4, 'Discount')");
    const auto text = bench::bindText;
    const auto run = bench::step;
    // Codes run from E00 to E19. The cards and labour rows build theirs with the same two-digit
    // padding, and the two must stay alike for a row to find its staff member.
    for (int i = 0; i < 20; ++i) {
        const QString code = QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
        text(staff, 1, code);
        text(staff, 2, code + "-1");
        text(staff, 3, QStringLiteral("Staff member %1").arg(i));
        run(staff);
    }
    for (int i = 0; i < 5; ++i) {
        text(activity, 1, QStringLiteral("A%1").arg(i));
        text(activity, 2, QStringLiteral("Activity %1").arg(i));
        run(activity);
    }
    for (int i = 0; i < 10; ++i) {
        text(plantItem, 1, QStringLiteral("P%1").arg(i));
        text(plantItem, 2, QStringLiteral("Plant item %1").arg(i));
        run(plantItem);
    }
    for (int i = 0; i < 200; ++i) {
        text(stock, 1, QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')));
        text(stock, 2, QStringLiteral("Stock item %1").arg(i));
        run(stock);
    }
    const QDate first(2024, 7, 1);
    for (int j = 0; j < jobs; ++j) {
        // Integer division puts five jobs in a row on one customer: job 7 gives customer C00001,
        // job number C00001-3 and link C00001-3-1-0.
        const QString cli = QStringLiteral("C%1").arg(j / 5, 5, 10, QLatin1Char('0'));
        const QString clientCoy = cli + "-1";
        const QString jobNo = cli + "-" + QString::number(j % 5 + 1);
        const QString link = jobNo + "-1-0";
        // The customer goes in with the first of its five jobs, so it is inserted once, and a last
        // group of fewer than five jobs still has its customer.
        if (j % 5 == 0) {
            text(client, 1, cli);
            text(client, 2, clientCoy);
            text(client, 3, QStringLiteral("Customer %1").arg(j / 5));
            run(client);
        }
        text(card, 1, jobNo);
        text(card, 2, cli);
        text(card, 3, clientCoy);
        text(card, 4, link);
        text(card, 5, QStringLiteral("Job %1").arg(j));
        text(card, 6, QStringLiteral("E%1").arg(j % 20, 2, 10, QLatin1Char('0')));
        run(card);
        for (int r = 0; r < 50; ++r) {
            // Each job starts one staff member further on, so its 50 rows give everyone two or
            // three lines and no job leaves a staff member out.
            const QString emp = QStringLiteral("E%1").arg((j + r) % 20, 2, 10, QLatin1Char('0'));
            text(labour, 1, jobNo);
            text(labour, 2, link);
            text(labour, 3, cli);
            text(labour, 4, clientCoy);
            text(labour, 5, emp);
            text(labour, 6, emp + "-1");
            text(labour, 7, QStringLiteral("A%1").arg(r % 5));
            // The steps scatter the dates so that rows are not inserted in date order, and the
            // remainder keeps them within the two years. Job 3, row 10 is 21 + 130 = 151 days on,
            // 29 November 2024.
            text(labour, 8, first.addDays((j * 7 + r * 13) % 730).toString(Qt::ISODate));
            sqlite3_bind_double(labour, 9, 30.0 + r % 7);
            sqlite3_bind_double(labour, 10, 45.5 + r % 9);
            // Odd rows are billed, so each job has exactly 25 billed and 25 unbilled labour rows,
            // and unbilled work is left for the reports.
            sqlite3_bind_int(labour, 11, r % 2);
            run(labour);
        }
        for (int r = 0; r < 30; ++r) {
            text(materials, 1, jobNo);
            text(materials, 2, link);
            // 7 and 200 share no factor, so the 30 rows of a job name 30 different stock items;
            // for job 0 the last row is 203 % 200, item M003.
            text(materials, 3, QStringLiteral("M%1").arg((j + r * 7) % 200, 3, 10, QLatin1Char('0')));
            text(materials, 4, first.addDays((j * 5 + r * 17) % 730).toString(Qt::ISODate));
            sqlite3_bind_double(materials, 5, 8.25 + r % 5);
            sqlite3_bind_double(materials, 6, 12.15 + r % 11);
            sqlite3_bind_int(materials, 7, r % 2);
            run(materials);
        }
        for (int r = 0; r < 20; ++r) {
            text(plant, 1, jobNo);
            text(plant, 2, link);
            // Twenty rows over ten items charge each plant item twice to every job.
            text(plant, 3, QStringLiteral("P%1").arg((j + r) % 10));
            text(plant, 4, QStringLiteral("A%1").arg(r % 5));
            text(plant, 5, first.addDays((j * 3 + r * 19) % 730).toString(Qt::ISODate));
            sqlite3_bind_double(plant, 6, 50.0 + r % 3);
            sqlite3_bind_double(plant, 7, 75.0 + r % 4);
            sqlite3_bind_int(plant, 8, r % 2);
            run(plant);
        }
        for (int k = 0; k < 2; ++k) {
            // Two numbers are set aside per job, so none repeats: job 3 has 100006 and 100007. The
            // credit note below works out the first of them again by the same sum.
            const int number = 100000 + j * 2 + k;
            // The second invoice is 200 days after the first until the remainder wraps it: for job
            // 600 they fall on days 600 and 70.
            const QString day = first.addDays((j + k * 200) % 730).toString(Qt::ISODate);
            sqlite3_bind_int(debtor, 1, number);
            text(debtor, 2, cli);
            text(debtor, 3, clientCoy);
            text(debtor, 4, QString::number(number) + "-" + clientCoy);
            text(debtor, 5, jobNo);
            text(debtor, 6, link);
            text(debtor, 7, day);
            run(debtor);
            text(receipt, 1, cli);
            text(receipt, 2, clientCoy);
            text(receipt, 3, QString::number(number));
            text(receipt, 4, jobNo);
            text(receipt, 5, link);
            // The receipt follows its invoice by 20 days, wrapped in the same way, so that no
            // receipt is dated after `kTo`. An invoice on day 715 has its receipt on day 5.
            text(receipt, 6, first.addDays((j + k * 200 + 20) % 730).toString(Qt::ISODate));
            run(receipt);
        }
        text(writeOff, 1, cli);
        text(writeOff, 2, clientCoy);
        text(writeOff, 3, jobNo);
        text(writeOff, 4, link);
        text(writeOff, 5, first.addDays((j * 11) % 730).toString(Qt::ISODate));
        run(writeOff);
        text(note, 1, cli);
        text(note, 2, clientCoy);
        // The note names the job's first invoice (k = 0) in the form stored in that invoice's
        // INVCLILNK, such as 100006-C00000-1 for job 3.
        text(note, 3, QString::number(100000 + j * 2) + "-" + clientCoy);
        text(note, 4, first.addDays((j + 30) % 730).toString(Qt::ISODate));
        run(note);
    }
    // SQLite does not release a prepared statement by itself, so one added above has to be added
    // to this list too.
    for (sqlite3_stmt* s : {client, card, staff, activity, plantItem, stock, labour, materials, plant, debtor, receipt,
                            writeOff, note})
        sqlite3_finalize(s);
    // Other connections see none of the rows before this, so it has to come before `measure` opens
    // the folder for the reports.
    bare.run("COMMIT");
}

// Makes the folder, then builds both reports over one connection. The temporary directory is
// declared first and so destroyed last, after the connection into it is closed.
int measure(int jobs)
{
    QTemporaryDir temporary;
    sys::setUserRootForTests(temporary.path());
    const QString folder = temporary.filePath("data");
    prepare(folder, jobs);
    auto connection = db::Connection::openFolder(folder);
    // The keys are also the ones `main` hands to `printSizeTable`, so a report renamed or added
    // here needs the same change there. The work-in-progress period has no first day, only the
    // cut-off.
    const QList<ReportRun> reports = {
        {"wip", [&] { return jobreports::TAllWIPReportForm::build(*connection, {1, {}, {}, {{}, kTo}}); }},
        {"balances", [&] { return jobreports::TCliJobBalancesReport::build(*connection, {1, kTo}); }},
    };
    measureReports(*connection, folder, reports, false);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is constructed, so this has to be set
    // before it. With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Zero means that no size was asked for, and the program then goes on to run both sizes in
    // child processes. `atoi` also gives zero for text that is not a number.
    int jobs = 0;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--jobs" && i + 1 < argc)
            jobs = std::atoi(argv[++i]);
    try {
        if (jobs > 0)
            return measure(jobs);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    const QList<int> sizes{500, 5000};
    // The option named here is the one the loop above reads; each child takes the `measure` branch
    // with its size and ends there, so it starts no children itself.
    const QList<QMap<QString, double>> results = bench::runSizes(QStringLiteral("--jobs"), sizes);
    printSizeTable(sizes, {QStringLiteral("500 jobs"), QStringLiteral("5 000 jobs")}, results,
                   {QStringLiteral("wip"), QStringLiteral("balances")}, false);
    return 0;
}
