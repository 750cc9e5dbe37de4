// What the invoicing tests and their other workstations (InvoiceWorkers.cpp) both know: the
// invoice a worker posts and the job cards a worker bills.
#pragma once

#include <QDate>
#include <QString>

#include "invoicing/InvoicePosting.h"

namespace invoicing_tests {

inline constexpr int kLinesPerInvoice = 50;

// A posting of a 50-line invoice of item A for SMI01 under a number just taken.
inline void postOneInvoice(db::Connection& connection, const QString& number)
{
    invoicing::NewInvoice made;
    made.ref = {1, "SMI01", number};
    made.billingDate = made.dueDate = QDate(2026, 3, 31);
    for (int i = 0; i < kLinesPerInvoice; ++i) {
        invoicing::LineEntry l;
        l.description = QString("Part %1").arg(i + 1);
        l.stockNo = "A";
        l.units = sys::Quantity::whole(1);
        l.amount = sys::Money::whole(3);
        l.gst = sys::Money::fromCents(39);
        made.lines.append(l);
    }
    invoicing::createInvoice(connection, made);
}

// The job cards of SMI01 that the billing worker bills, each with this many labour rows.
inline constexpr int kRowsPerJob = 300;
inline QString jobNoOf(int i)
{
    return QString("SMI01-J%1").arg(i);
}

} // namespace invoicing_tests
