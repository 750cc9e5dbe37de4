// The other workstations of the actuals reports' tests, and a run killed half-way.
#include <chrono>
#include <cstdio>
#include <thread>

#include <QDate>

#include "finreports/ActualsByMonth.h"
#include "finreports/ActualsVsBudget.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "support/Workers.h"

namespace {

report::Document actualsReport(db::Connection& connection, const QString& kind, int coy)
{
    if (kind == "budget")
        return finreports::actualsVsBudgetReport(connection, {.coy = coy, .yearStart = QDate(2027, 4, 1),
                                                              .yearEnd = QDate(2028, 3, 31),
                                                              .firstMonth = QDate(2027, 5, 1), .months = 2});
    return finreports::actualsByMonthReport(connection, {.coy = coy, .start = QDate(2027, 4, 1),
                                                         .end = QDate(2028, 3, 31)});
}

} // namespace

// actualsRuns FOLDER KIND COY COUNT OWN OTHER: runs the actuals report KIND ("budget" or
// "month") of company COY COUNT times; each report must show the text OWN and never OTHER.
// Prints "RUNS n" at the end, or "WRONG" and the report's texts.
ZRC_TEST_WORKER(actualsRuns)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const QString kind = arguments.at(1);
    const int coy = arguments.at(2).toInt();
    const int total = arguments.at(3).toInt();
    int done = 0;
    while (done < total) {
        try {
            const QStringList texts = actualsReport(*connection, kind, coy).texts();
            if (!texts.contains(arguments.at(4)) || texts.contains(arguments.at(5))) {
                std::printf("WRONG %s\n", qPrintable(texts.join('|')));
                return 1;
            }
            ++done;
        } catch (const db::Error& error) {
            if (!error.isBusy())
                throw;
        }
    }
    std::printf("RUNS %d\n", done);
    return 0;
}

// stoppedRun FOLDER KIND COY: writes a run of the actuals report KIND of company COY, prints
// "KEY " and its key, and waits to be killed before it prints or cleans up.
ZRC_TEST_WORKER(stoppedRun)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int coy = arguments.at(2).toInt();
    const bool budget = arguments.at(1) == "budget";
    finreports::ReportRun run(*connection, budget ? finreports::actualsVsBudgetTables()
                                                  : finreports::actualsByMonthTables());
    const QString key = budget ? finreports::writeActualsVsBudget(*connection, run,
                                                                  {.coy = coy, .yearStart = QDate(2027, 4, 1),
                                                                   .yearEnd = QDate(2028, 3, 31),
                                                                   .firstMonth = QDate(2027, 5, 1)})
                               : finreports::writeActualsByMonth(*connection, run,
                                                                 {.coy = coy, .start = QDate(2027, 4, 1),
                                                                  .end = QDate(2028, 3, 31)});
    std::printf("KEY %s\n", qPrintable(key));
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
