// The other workstations of the receipt tests.
#include <cstdio>

#include <QList>

#include "debtors/ReceiptPosting.h"
#include "invoicing/Receivables.h"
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

// settleInvoices FOLDER FIRST COUNT: a desk that shows invoices FIRST to FIRST + COUNT - 1 of
// SMI01 with what each owes, prints "READY", waits for a line on its input, then pays each in
// full as shown, printing "PAID n" or "REFUSED n" (another desk got there first) for each.
ZRC_TEST_WORKER(settleInvoices)
{
    if (arguments.size() != 3)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int first = arguments.at(1).toInt();
    const int count = arguments.at(2).toInt();
    QList<sys::Money> shown;
    for (int n = first; n < first + count; ++n) {
        const auto receivable = invoicing::readReceivable(*connection, 1, "SMI01", QString::number(n));
        shown.append(receivable ? receivable->due() : sys::Money());
    }
    std::printf("READY\n");
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 4;
    for (int k = 0; k < count;) {
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payerCode = "SMI01";
        e.invoiceNo = QString::number(first + k);
        e.account = "4000";
        e.payDate = QDate(2026, 2, 28);
        e.amount = shown.at(k);
        e.dueWhenShown = shown.at(k);
        try {
            const auto posted = debtors::recordReceipt(*connection, e);
            if (posted.result == debtors::ReceiptSave::Saved)
                std::printf("PAID %d\n", first + k);
            else if (posted.result == debtors::ReceiptSave::OwedChanged)
                std::printf("REFUSED %d\n", first + k);
            else
                return 3;
            std::fflush(stdout);
            ++k;
        } catch (const db::Error& error) {
            if (!error.isBusy())
                throw;
        }
    }
    return 0;
}
