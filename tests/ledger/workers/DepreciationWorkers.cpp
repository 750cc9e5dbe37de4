// A yearly depreciation run in a process of its own, to be killed half-way.
#include <chrono>
#include <cstdio>
#include <thread>

#include "ledger/Depreciation.h"
#include "platform/db/Connection.h"
#include "support/Workers.h"

// runDepreciation FOLDER PAUSE STEP: runs company 1's year "2016/2017", printing "ASSET n" after
// each asset and waiting PAUSE milliseconds after asset STEP, then "DONE" or "FAILED".
ZRC_TEST_WORKER(runDepreciation)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int pause = arguments.at(1).toInt();
    const int pauseStep = arguments.at(2).toInt();
    const auto result = ledger::runYear(*connection, 1, "2016/2017", QDate(2017, 5, 1), [&](int done, int) {
        std::printf("ASSET %d\n", done);
        std::fflush(stdout);
        if (done == pauseStep)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    });
    std::printf(result.completed ? "DONE\n" : "FAILED\n");
    std::fflush(stdout);
    return 0;
}
