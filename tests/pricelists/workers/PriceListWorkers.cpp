// The other workstations of the price-list tests: loads that start at the same moment.
#include <cstdio>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "pricelists/PriceListRun.h"
#include "support/Workers.h"

// loadMyob FOLDER FILE: prints "ready", waits for a line on its standard input, then loads FILE
// as a MYOB stock file into company 1 of FOLDER (again while another workstation holds the data
// past the time-out) and prints "stored N" or "refused".
ZRC_TEST_WORKER(loadMyob)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    std::printf("ready\n");
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 3;
    pricelists::RunRequest request{pricelists::Source::Myob, pricelists::Mode::Load, arguments.at(1), 1, {}};
    request.options.createLinesAndGroups = false;
    for (;;) {
        const pricelists::RunResult result = pricelists::runPriceList(*connection, request);
        if (result.error && result.error->isBusy())
            continue;
        if (result.outcome == pricelists::RunResult::Refused && result.refusal == pricelists::kInventoryExists)
            std::printf("refused\n");
        else if (result.succeeded())
            std::printf("stored %d\n", result.itemsStored);
        else
            std::printf("failed %s\n", result.stopReason.toStdString().c_str());
        return 0;
    }
}
