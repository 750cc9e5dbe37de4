// The other process of the import tests: an import that a test kills half way.
#include <cstdio>

#include <QThread>

#include "maintenance/Interchange.h"
#include "platform/db/Connection.h"
#include "support/Workers.h"

// importPair FOLDER LEDGER BANK: imports the pair into company 1 of FOLDER, printing each line's
// number as it is done and pausing a moment after each, so that a test can kill it in the middle.
ZRC_TEST_WORKER(importPair)
{
    if (arguments.size() != 3)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    maintenance::ImportRequest request{.coyCode = 1, .ledgerFile = arguments.at(1), .bankFile = arguments.at(2)};
    request.progress = [](int line, int) {
        std::printf("%d\n", line);
        std::fflush(stdout);
        QThread::msleep(40);
        return true;
    };
    const maintenance::ImportResult result = maintenance::importPair(*connection, request);
    std::printf(result.ok ? "imported\n" : "failed\n");
    return result.ok ? 0 : 1;
}
