// Invoices made from a workshop booking's standard service: the invoice number taken from the
// company's counter, and the invoice header, one line per item of the service's item list and
// the invoice's receivable, written together by the invoicing postings.
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace invoicing {

struct BookingInvoice {
    int coyCode = 0;
    QString invoiceNo;      // taken by takeInvoiceNumber (InvoiceRecords.h)
    QString cliCode;
    QString serviceCode;    // the booking's standard service
    QString jobNo;          // the booking's job card; empty for none
    QString description;
    QString purchaseOrder;
    QDate billingDate;
    QDate dueDate;
    bool taxExempt = false;
    qint64 bookingId = 0;   // the booking that takes the invoice number; 0 for none
};

struct BookingInvoiceTotals {
    sys::Money amount;  // the invoice total (GST included)
    sys::Money gst;     // its GST (0 when GST is off or the invoice is tax exempt)
};

// Writes the invoice (header, lines selling their stock, receivable, as every invoice is
// written; each item priced at its retail price by the pricing rule, stock/StockPricing.h, a tax
// exempt invoice as a zero-rated one) and marks the booking with its number, in one transaction: a failure writes nothing
// (db::Error is thrown), so trying again never gives a second header under one number.
BookingInvoiceTotals generateBookingInvoice(db::Connection& connection, const BookingInvoice& invoice);

} // namespace invoicing
