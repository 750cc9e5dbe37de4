// The other process of the backup tests: a restore that a test kills half way.
#include <cstdio>

#include <QThread>

#include "maintenance/Archive.h"
#include "platform/db/Connection.h"
#include "support/Workers.h"

// restoreSet FOLDER SOURCE: restores the set in SOURCE into FOLDER, printing each file's name as
// it is read and pausing a moment after each, so that a test can kill it in the middle.
ZRC_TEST_WORKER(restoreSet)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    maintenance::ArchiveSteps steps;
    steps.progress = [](const QString& file, int) {
        std::printf("%s\n", qPrintable(file));
        std::fflush(stdout);
        QThread::msleep(40);
    };
    const maintenance::ArchiveResult result = maintenance::restore(*connection, arguments.at(1), steps);
    std::printf(result.ok ? "restored\n" : "failed\n");
    return result.ok ? 0 : 1;
}
