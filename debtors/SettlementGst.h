// The GST of an invoice shared out over what settles it. Receipts, credit notes and write-offs
// each carry GST; the one that settles the invoice carries what its GST (with its debit notes')
// has left, so the parts always add up to the whole to the cent, on the statements, the balance
// sheet and the GST return alike.
//
// Use (inside the posting's transaction):
//     const sys::Money gst = debtors::settlementGst(connection, {coy, cliCode, invoiceNo}, amount, proposed);
#pragma once

#include <optional>

#include <QString>

#include "invoicing/Receivables.h"

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace debtors {

struct SettledInvoice {
    int coyCode = 0;
    QString cliCode;
    QString invoiceNo;
};

// A settlement being changed, left out of the sums as if it were not there: a receipt by its
// REF, a customer note or a write-off by its row identity.
struct SettlementBeingChanged {
    QString receiptRef;
    qint64 noteId = 0;
    qint64 writeOffId = 0;
};

// The invoice's GST that its settlements do not yet carry: INVGST and its debit notes' GST, less
// the GST of its receipts, credit notes and write-offs. Throws db::Error.
sys::Money remainingInvoiceGst(db::Connection& connection, const SettledInvoice& invoice,
                               const SettlementBeingChanged& changed = {});

// The GST of a receipt, credit note or write-off of `amount` on the invoice: `proposed`, unless
// it settles what the invoice still owes without it (receipts, credit notes and write-offs taken
// off the invoice and its debit notes); then the invoice's remaining GST, as long as the two
// differ by no more than the roundings between them (half a cent for each of the invoice's lines
// and of its settlements on file): a tax typed on purpose, an overpayment or rows that do not
// meet their totals keep `proposed`. Either way a settlement never carries more GST than the
// invoice still carries (none once its GST is used up, none on a zero-rated invoice): GST the
// invoice never charged is never claimed back. An invoice without a receivable row keeps
// `proposed`. Throws db::Error.
sys::Money settlementGst(db::Connection& connection, const SettledInvoice& invoice, sys::Money amount,
                         sys::Money proposed, const SettlementBeingChanged& changed = {});
// As above, with the invoice's receivable row (nothing when it has none) already read in the
// caller's transaction.
sys::Money settlementGst(db::Connection& connection, const SettledInvoice& invoice,
                         const std::optional<invoicing::Receivable>& receivable, sys::Money amount, sys::Money proposed,
                         const SettlementBeingChanged& changed = {});

} // namespace debtors
