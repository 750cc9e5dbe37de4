// Turning a quick quote into the invoice whose number the quote reserved: the header, one line
// per quote line with the quote's line numbers, the stock the lines sell and the receivable
// with the customer's totals, written through the invoicing unit in one transaction, so that the
// invoice is posted exactly as one made on the invoice form. A quote becomes one invoice, once.
#pragma once

#include <QDate>
#include <QString>

#include "quotes/QuickQuotes.h"

namespace db {
class Connection;
}

namespace quotes {

// What the clone form's boxes hold.
struct QuoteInvoiceEntry {
    QDate billingDate;     // "Billing date :" (INVDATE, and ENTRYDATE of the receivable)
    QDate dueDate;         // "Date payment due: "
    QString description;   // "Description :"
    bool transferText = false;  // "Transfer text": the lines' extra texts go to the invoice's
};

enum class QuoteInvoicing {
    Created,
    AlreadyInvoiced,  // the company has an invoice with the quote's number
    NoQuote,          // the quote is not on file or its number reserves no invoice number
};

// Writes the invoice of `quote` under the number that follows the first "-" of its number,
// without touching LASTINV. The invoice's origin (LINKCODE) and state (STATUS) stay empty, as
// for every invoice made from another document. Its totals are its lines'. The lines' extra
// texts are copied (single-line form of the invoice's text file) after the rows are written.
// Throws db::Error when a row cannot be written; then nothing is written. Throws
// LineTextsNotWritten when the texts cannot be copied: the invoice stands.
QuoteInvoicing createInvoiceFromQuote(db::Connection& connection, const QuoteRef& quote, const QuoteInvoiceEntry& entry);

} // namespace quotes
