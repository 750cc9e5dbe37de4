// The workshop control centre's summary of one company over a date range: staff, materials
// and plant charges and costs from the job ledgers, and the customer totals from invoices,
// receipts, write-offs and credit and debit notes. Both ends of the range are included.
#pragma once

#include <QDate>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace shell {

struct LedgerSummary {
    sys::Money staffCharges;     // TSLEDGER CHARAMT, rows with a customer
    sys::Money staffCost;        // TSLEDGER COSTAMT, rows with a customer
    sys::Money overheads;        // TSLEDGER COSTAMT, rows without a customer
    sys::Money materialsCharges;
    sys::Money materialsCost;
    sys::Money plantCharges;
    sys::Money plantCost;
};

struct CustomerTotals {
    sys::Money invoiced;
    sys::Money paid;
    sys::Money outstanding;      // what the invoices still owe (invoicing/Receivables.h: outstanding)
    sys::Money writtenOff;
    sys::Money credits;          // CRDR "CR"
    sys::Money debits;           // any other CRDR
};

LedgerSummary ledgerSummary(db::Connection& connection, int coyCode, const QDate& from, const QDate& to);
CustomerTotals customerTotals(db::Connection& connection, int coyCode, const QDate& from, const QDate& to);

} // namespace shell
