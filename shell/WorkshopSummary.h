// The workshop control centre's summary of one company over a date range: staff, materials
// and plant charges and costs from the job ledgers, and the customer totals from invoices,
// receipts, write-offs and credit and debit notes. Both ends of the range are included.
#pragma once

#include <QDate>

namespace db {
class Connection;
}

namespace shell {

struct LedgerSummary {
    double staffCharges = 0;     // TSLEDGER CHARAMT, rows with a customer
    double staffCost = 0;        // TSLEDGER COSTAMT, rows with a customer
    double overheads = 0;        // TSLEDGER COSTAMT, rows without a customer
    double materialsCharges = 0;
    double materialsCost = 0;
    double plantCharges = 0;
    double plantCost = 0;
};

struct CustomerTotals {
    double invoiced = 0;
    double paid = 0;
    double outstanding = 0;      // AMOUNT - AMTPAID - REFUND of the invoices
    double writtenOff = 0;
    double credits = 0;          // CRDR "CR"
    double debits = 0;           // any other CRDR
};

LedgerSummary ledgerSummary(db::Connection& connection, int coyCode, const QDate& from, const QDate& to);
CustomerTotals customerTotals(db::Connection& connection, int coyCode, const QDate& from, const QDate& to);

} // namespace shell
