// TCBOutstandingInvoiceForm, "Outstanding invoice report": the company's receivables whose
// outstanding balance is not zero, by due date, with their age in days and the total.
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace debtors {

// The outstanding balance of a receivable row `D` (amount and debit notes less payments, refunds,
// credit notes and write-offs), and the conditions on it to the cent: sums of money held as
// doubles rarely meet exactly.
inline const QString OutstandingSql =
    QStringLiteral("(D.AMOUNT + D.TOTDEBIT - D.AMTPAID - D.REFUND - D.TOTCREDIT - D.WROFF)");
inline QString balanceNotZero() { return QStringLiteral("AND ABS") + OutstandingSql + QStringLiteral(" >= 0.005"); }
inline QString balanceAboveZero() { return QStringLiteral("AND ") + OutstandingSql + QStringLiteral(" >= 0.005"); }
inline QString balanceZero() { return QStringLiteral("AND ABS") + OutstandingSql + QStringLiteral(" < 0.005"); }

class TCBOutstandingInvoiceForm {
public:
    int iCoyCode = 0;

    // A4 portrait; a page also when nothing is outstanding.
    report::Document build(db::Connection& connection) const;
    // "Outstanding invoices for : " and the business name.
    QString caption(db::Connection& connection) const;
};

} // namespace debtors
