// The other workstations of the receipt tests.
#include <cstdio>

#include "debtors/ReceiptPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "support/Workers.h"

// payInvoice FOLDER COUNT: posts COUNT receipts of 1.25 for invoice 1042 of SMI01 (job card
// SMI01-3), printing "REF " and each receipt's reference on a line.
ZRC_TEST_WORKER(payInvoice)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int count = arguments.at(1).toInt();
    for (int i = 0; i < count;) {
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payerCode = "SMI01";
        e.invoiceNo = "1042";
        e.jobNo = "SMI01-3";
        e.account = "4000";
        e.payDate = QDate(2026, 2, 28);
        e.amount = sys::Money::fromCents(125);
        e.tax = sys::Money::fromCents(16);
        try {
            const auto posted = debtors::recordReceipt(*connection, e);
            std::printf("REF %s\n", qPrintable(posted.ref));
            std::fflush(stdout);
            ++i;
        } catch (const db::Error& error) {
            // Another workstation held the data past the time-out: try that receipt again.
            if (!error.isBusy())
                throw;
        }
    }
    return 0;
}
