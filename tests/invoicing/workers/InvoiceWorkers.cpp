// The other workstations of the invoicing tests: one that takes invoice numbers (and posts
// invoices under them), one that bills job cards, one that saves line texts, and a save killed
// while it makes its lock.
#include <cstdio>

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include "invoicing/InvoiceRecords.h"
#include "invoicing/JobBilling.h"
#include "layouts/InvoiceLineText.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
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

// saveLineTexts FILE FIRST COUNT: saves a one-line text for lines FIRST ... FIRST + COUNT - 1 of
// invoice 512 in the line text file FILE, a few milliseconds apart as a user's saves come, and
// prints how many were refused as busy ("BUSY n").
ZRC_TEST_WORKER(saveLineTexts)
{
    if (arguments.size() != 3)
        return 2;
    const int first = arguments.at(1).toInt();
    const int count = arguments.at(2).toInt();
    int busy = 0;
    for (int line = first; line < first + count; ++line) {
        try {
            layouts::writeLineText(arguments.at(0), "512", line, {"Text of line " + QString::number(line)});
        } catch (const ini::IniBusy&) {
            ++busy;
        }
        QThread::msleep(QRandomGenerator::global()->bounded(8));
    }
    std::printf("BUSY %d\n", busy);
    std::fflush(stdout);
    return 0;
}

// dieMakingLock FILE: makes the lock file of FILE, as a save does first, prints "MADE" and waits
// to be killed before it writes its holder in it.
ZRC_TEST_WORKER(dieMakingLock)
{
    if (arguments.size() != 1)
        return 2;
    QFile lock(arguments.at(0) + ".lock");
    if (!lock.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 3;
    std::printf("MADE\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
