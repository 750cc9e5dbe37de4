// The other workstations of the invoicing tests: one that takes invoice numbers (and posts
// invoices under them), one that bills job cards.
#include <cstdio>

#include "invoicing/InvoiceRecords.h"
#include "invoicing/JobBilling.h"
#include "platform/db/Connection.h"
#include "support/Workers.h"
#include "tests/invoicing/workers/InvoiceWorkers.h"

// takeInvoiceNumbers post|numbers FOLDER COUNT: takes COUNT invoice numbers of company 1 (0: until
// killed), posting a 50-line invoice under each with "post", and prints each number on a line.
ZRC_TEST_WORKER(takeInvoiceNumbers)
{
    if (arguments.size() != 3)
        return 2;
    const bool post = arguments.at(0) == QStringLiteral("post");
    auto connection = db::Connection::openFolder(arguments.at(1));
    const int count = arguments.at(2).toInt();
    for (int i = 0; count == 0 || i < count; ++i) {
        const QString number = invoicing::takeInvoiceNumber(*connection, 1);
        if (post)
            invoicing_tests::postOneInvoice(*connection, number);
        std::printf("%s\n", qPrintable(number));
        std::fflush(stdout);
    }
    return 0;
}

// billJobs FOLDER JOBS: bills the job cards SMI01-J0 ... of company 1 itemised to 28 February
// 2026, printing each invoice number on a line ("-" for a job already billed).
ZRC_TEST_WORKER(billJobs)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int jobs = arguments.at(1).toInt();
    for (int i = 0; i < jobs; ++i) {
        invoicing::JobBillingRequest r;
        r.coyCode = 1;
        r.clientCoy = "SMI01-1";
        r.jobNo = invoicing_tests::jobNoOf(i);
        r.billTo = r.dueDate = QDate(2026, 2, 28);
        r.itemised = true;
        const invoicing::JobBillingResult result = invoicing::billJob(*connection, r);
        std::printf("%s\n", result.invoiceNo.isEmpty() ? "-" : qPrintable(result.invoiceNo));
        std::fflush(stdout);
    }
    return 0;
}
