// The ledger reports over the whole company at 100 000 and at 1 000 000 labour rows (with a
// fifth as many plant rows): the timesheet report of all staff by activity (labour joined to the
// staff and the activities) and the plant ledger report of all entries. For each, the whole
// report, and the time spent in its statements beside the same statements run in the same order
// on bare SQLite, with each size's peak memory. The statements are those the report itself
// opened (recorded while it was made), each read to its last row both ways. Each report runs in a
// process of its own so that its peak memory is its own.
//
//   zrc-bench-jobledgers                                  (both sizes, then the table)
//   zrc-bench-jobledgers --prepare N --folder DIR         (a folder of N labour rows)
//   zrc-bench-jobledgers --folder DIR --report activity|plant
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
#include "jobreports/PlantReports.h"
#include "jobreports/StaffTimesheetReports.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Folders.h"

namespace {

using namespace bench;

const QDate kTo(2026, 6, 30);
constexpr int kLabourPerJob = 100;
constexpr int kPlantPerJob = 20;

// Company 1 with twenty staff, five activities and ten plant items, and one job card for each
// hundred labour rows (five to a customer), each with 100 labour and 20 plant rows over two
// years, half of them billed.
void prepare(const QString& folder, int labourRows)
{
    db::Connection::createDataFolder(folder);
    {
        auto c = db::Connection::openFolder(folder);
        c->exec("INSERT INTO CBCNTRL (COYCODE, BUSNAME, NOMINUTES) VALUES (1, 'Harbour Marine', 15)");
    }
    BareSqlite bare(folder);
    bare.run("BEGIN");
    sqlite3_stmt* staff = bare.prepare("INSERT INTO TIMCODE (COYCODE, EMPCODE, EMPCOY, EMPFULLNA, ACTIVE) VALUES (1, ?1, ?2, ?3, 1)");
    sqlite3_stmt* activity = bare.prepare("INSERT INTO JOBCODE (COYCODE, JOBCODE, JOBDESC) VALUES (1, ?1, ?2)");
    sqlite3_stmt* plantItem = bare.prepare("INSERT INTO YUXPLANT (COYCODE, PLTCODE, PLTDESC) VALUES (1, ?1, ?2)");
    sqlite3_stmt* card = bare.prepare(
        "INSERT INTO CLIJOBS (JOBNO, COYCODE, CLICODE, CLIENTCOY, CLIJOBLINK, DESC, ENABLED) VALUES (?1, '1', ?2, ?3, ?4, ?5, 1)");
    sqlite3_stmt* labour = bare.prepare(
        "INSERT INTO TSLEDGER (COYCODE, JOBNO, LNKCLIJOB, CLICODE, CLIENTCOY, EMPCODE, EMPCOY, JOBCODE, ENTRYDATE, UNITS, "
        "COSTAMT, CHARAMT, BILLED, DESCR) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 2, ?9, ?10, ?11, 'Service work')");
    sqlite3_stmt* plant = bare.prepare(
        "INSERT INTO PLTLEDGER (COYCODE, JOBNO, LNKCLIJOB, PLTCODE, JOBCODE, ENTRYDATE, UNITS, COSTAMT, CHARAMT, BILLED, "
        "DESCR) VALUES (1, ?1, ?2, ?3, ?4, ?5, 1, ?6, ?7, ?8, 'Crane hire')");
    const auto text = bench::bindText;
    const auto run = bench::step;
    const auto code = [](const char* prefix, int n, int width) {
        return QLatin1String(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < 20; ++i) {
        text(staff, 1, code("E", i, 2));
        text(staff, 2, code("E", i, 2) + "-1");
        text(staff, 3, QStringLiteral("Staff member %1").arg(i));
        run(staff);
    }
    for (int i = 0; i < 5; ++i) {
        text(activity, 1, code("A", i, 1));
        text(activity, 2, QStringLiteral("Activity %1").arg(i));
        run(activity);
    }
    for (int i = 0; i < 10; ++i) {
        text(plantItem, 1, code("P", i, 1));
        text(plantItem, 2, QStringLiteral("Plant item %1").arg(i));
        run(plantItem);
    }
    const QDate first(2024, 7, 1);
    const int jobs = labourRows / kLabourPerJob;
    for (int j = 0; j < jobs; ++j) {
        const QString cli = code("C", j / 5, 6);
        const QString jobNo = cli + "-" + QString::number(j % 5 + 1);
        const QString link = jobNo + "-1-0";
        text(card, 1, jobNo);
        text(card, 2, cli);
        text(card, 3, cli + "-1");
        text(card, 4, link);
        text(card, 5, QStringLiteral("Job %1").arg(j));
        run(card);
        for (int r = 0; r < kLabourPerJob; ++r) {
            const QString emp = code("E", (j + r) % 20, 2);
            text(labour, 1, jobNo);
            text(labour, 2, link);
            text(labour, 3, cli);
            text(labour, 4, cli + "-1");
            text(labour, 5, emp);
            text(labour, 6, emp + "-1");
            text(labour, 7, code("A", r % 5, 1));
            text(labour, 8, first.addDays((j * 7 + r * 13) % 730).toString(Qt::ISODate));
            sqlite3_bind_double(labour, 9, 30.0 + r % 7);
            sqlite3_bind_double(labour, 10, 45.5 + r % 9);
            sqlite3_bind_int(labour, 11, r % 2);
            run(labour);
        }
        for (int r = 0; r < kPlantPerJob; ++r) {
            text(plant, 1, jobNo);
            text(plant, 2, link);
            text(plant, 3, code("P", (j + r) % 10, 1));
            text(plant, 4, code("A", r % 5, 1));
            text(plant, 5, first.addDays((j * 3 + r * 19) % 730).toString(Qt::ISODate));
            sqlite3_bind_double(plant, 6, 50.0 + r % 3);
            sqlite3_bind_double(plant, 7, 75.0 + r % 4);
            sqlite3_bind_int(plant, 8, r % 2);
            run(plant);
        }
    }
    for (sqlite3_stmt* s : {staff, activity, plantItem, card, labour, plant})
        sqlite3_finalize(s);
    bare.run("COMMIT");
}

// The report `key` on the data folder `folder`, its figures printed one to a line.
int measure(const QString& folder, const QString& key)
{
    QTemporaryDir user;
    sys::setUserRootForTests(user.path());
    auto connection = db::Connection::openFolder(folder);
    const jobreports::ReportPeriod toDate{{}, kTo};
    const QList<ReportRun> reports = {
        {"activity", [&] { return jobreports::TEmployeeJobCodeForm::build(*connection, {1, {}, {}, toDate}); }},
        {"plant", [&] { return jobreports::TAllPltEntriesReport::build(*connection, {1, {}, {}, toDate}); }},
    };
    for (const ReportRun& r : reports)
        if (key == QLatin1String(r.key))
            measureReports(*connection, folder, {r}, true, 5);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const auto option = [&](const char* name) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    try {
        if (!option("--prepare").isEmpty()) {
            prepare(option("--folder"), option("--prepare").toInt());
            return 0;
        }
        if (!option("--report").isEmpty())
            return measure(option("--folder"), option("--report"));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    // Each size's folder is made once; each report runs in a process of its own on it, so that
    // its peak memory is its own.
    const QList<int> sizes{100000, 1000000};
    const QStringList keys{QStringLiteral("activity"), QStringLiteral("plant")};
    QList<QMap<QString, double>> results;
    for (const int size : sizes) {
        QTemporaryDir temporary;
        const QString folder = temporary.filePath(QStringLiteral("data"));
        bench::runChild({QStringLiteral("--prepare"), QString::number(size), QStringLiteral("--folder"), folder});
        QMap<QString, double> figures;
        for (const QString& key : keys) {
            const QMap<QString, double> run =
                bench::runChild({QStringLiteral("--folder"), folder, QStringLiteral("--report"), key});
            const double peak = std::max(figures.value(QStringLiteral("peak_mb")), run.value(QStringLiteral("peak_mb")));
            figures.insert(run);
            figures.insert(QStringLiteral("peak_mb"), peak);
        }
        results.append(figures);
    }
    printSizeTable(sizes, {QStringLiteral("100 000"), QStringLiteral("1 000 000")}, results, keys, true);
    return 0;
}
