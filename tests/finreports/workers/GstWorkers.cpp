// The other workstations of the GST tests, and a finalise killed half-way.
#include <chrono>
#include <cstdio>
#include <thread>

#include "finreports/GstReturn.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "support/Workers.h"

// finaliseGst FOLDER PAUSE [STEP]: finalises 1 July to 31 August 2027 of company 1 on the
// payments basis, printing "STEP n" as each table is marked and waiting PAUSE milliseconds after
// each (after step STEP only, when given), then "SAVED", "REFUSED" or "BUSY".
ZRC_TEST_WORKER(finaliseGst)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int pause = arguments.at(1).toInt();
    const int pauseStep = arguments.size() > 2 ? arguments.at(2).toInt() : 0;
    const finreports::GstPeriod period{QDate(2027, 7, 1), QDate(2027, 8, 31)};
    try {
        const auto boxes = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
        finreports::finaliseGstReturn(*connection, 1, period, boxes, {"P", 2, 15}, [&](int step) {
            std::printf("STEP %d\n", step);
            std::fflush(stdout);
            if (pauseStep == 0 || step == pauseStep)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        });
        std::printf("SAVED\n");
    } catch (const finreports::GstRefusal&) {
        std::printf("REFUSED\n");
    } catch (const db::Error& e) {
        std::printf(e.isBusy() ? "BUSY\n" : "FAILED\n");
    }
    std::fflush(stdout);
    return 0;
}
