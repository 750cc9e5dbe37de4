// The other process of the clearing tests: a clearing that a test kills half way.
#include <cstdio>

#include <QDate>
#include <QThread>

#include "maintenance/Upkeep.h"
#include "platform/db/Connection.h"
#include "support/Workers.h"

// clearRange FOLDER START END: clears the transactions dated from START to END (ISO dates),
// printing each step's name as it starts and pausing there, so that a test can kill it in the
// middle of the run.
ZRC_TEST_WORKER(clearRange)
{
    if (arguments.size() != 3)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    maintenance::RunStep step;
    step.starting = [](const QString& name) {
        std::printf("%s\n", qPrintable(name));
        std::fflush(stdout);
        QThread::msleep(name == QStringLiteral("Payments") ? 60000 : 10);
    };
    const auto result = maintenance::clearTransactions(*connection, QDate::fromString(arguments.at(1), Qt::ISODate),
                                                       QDate::fromString(arguments.at(2), Qt::ISODate), step);
    std::printf(result.ok ? "cleared\n" : "failed\n");
    return result.ok ? 0 : 1;
}
