// The other processes of the backup tests: a backup and a restore that a test kills half way.
#include <cstdio>

#include <QThread>

#include "maintenance/Archive.h"
#include "platform/db/Connection.h"
#include "support/Workers.h"

namespace {

// Steps that print each file's name as it is reached and pause a moment after each, so that a
// test can kill the run in the middle.
maintenance::ArchiveSteps namedSteps()
{
    maintenance::ArchiveSteps steps;
    steps.progress = [](const QString& file, int) {
        std::printf("%s\n", qPrintable(file));
        std::fflush(stdout);
        QThread::msleep(40);
    };
    return steps;
}

} // namespace

// restoreSet FOLDER SOURCE: restores the set in SOURCE into FOLDER, printing each file's name as
// it is read and pausing a moment after each.
ZRC_TEST_WORKER(restoreSet)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    const maintenance::ArchiveResult result = maintenance::restore(*connection, arguments.at(1), namedSteps());
    std::printf(result.ok ? "restored\n" : "failed\n");
    return result.ok ? 0 : 1;
}

// backUpSet FOLDER TARGET: backs FOLDER up into TARGET, printing each file's name as it is
// written and pausing a moment after each.
ZRC_TEST_WORKER(backUpSet)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    const maintenance::ArchiveResult result = maintenance::backUp(*connection, arguments.at(1), 0, namedSteps());
    std::printf(result.ok ? "written\n" : "failed\n");
    return result.ok ? 0 : 1;
}
