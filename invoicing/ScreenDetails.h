// What the invoicing screens hand the receivables screens they open by name
// (ui::ScreenContext::details), so that no receivables form is included here.
//
// Use:
//     ui::ScreenContext payment(this, coyCode);
//     payment.details = invoicing::CustomerInvoice{cliCode, cliName, invoiceNo};
//     ui::openScreen(QStringLiteral("Pay invoice"), payment);
#pragma once

#include <QString>

#include "platform/system/Money.h"

namespace invoicing {

// One invoice of a customer.
struct CustomerInvoice {
    QString cliCode;    // the customer's CLICODE
    QString cliName;    // the customer's name as the opener shows it
    QString invoiceNo;  // INVOICENO
    QString invCliCoy;  // the invoice's INVCLILNK (credit and debit notes)
    bool gstEnabled = false;  // the company's GST, read by the opener (credit and debit notes)
    sys::Percent gstRate;
};

} // namespace invoicing
