// The other workstations of the counter payment tests.
#include <cstdio>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "pos/CounterPayment.h"
#include "support/Workers.h"

// payAtCounter FOLDER INVOICE COUNT: posts COUNT card payments of 1.25 for invoice INVOICE of
// SMI01 (job card SMI01-3) at the counter, printing "REF " and each receipt's reference on a
// line; a COUNT of 0 goes on until the process is stopped.
ZRC_TEST_WORKER(payAtCounter)
{
    if (arguments.size() != 3)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int count = arguments.at(2).toInt();
    for (int i = 0; count == 0 || i < count;) {
        pos::CounterPayment p;
        p.coyCode = 1;
        p.cliCode = "SMI01";
        p.invoiceNo = arguments.at(1);
        p.jobNo = "SMI01-3";
        p.incomeAccount = "4000";
        p.payDate = QDate(2028, 2, 29);
        p.amount = sys::Money::fromCents(125);
        try {
            const pos::PaymentPosted posted = pos::postCounterPayment(*connection, p);
            if (posted.result != pos::PaymentResult::Posted)
                return 3;
            std::printf("REF %s\n", qPrintable(posted.ref));
            std::fflush(stdout);
            ++i;
        } catch (const db::Error& error) {
            // Another workstation held the data past the time-out: that payment is tried again.
            if (!error.isBusy())
                throw;
        }
    }
    return 0;
}
