// What a supplier's dealings add up to inside a date range and before it: its charges by due
// date, its payments by cheque date, its credit and debit notes by note date and the refunds it
// paid back by pay date. Each figure is one SQL sum per table over the supplier's rows, so a
// supplier with years of charges costs four small aggregates, never a walk over its rows.
//
// Use:
//     const purchasing::SupplierTotals t = purchasing::supplierTotals(connection, "1-ACME", start, today);
//     toPayBox->setText(purchasing::totalText(t.current.balance()));
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace purchasing {

struct SupplierFigures {
    sys::Money refunds;   // money the supplier paid back (TRANJOU rows of payee "S")
    sys::Money notes;     // debit notes less credit notes (CBNOTES)
    sys::Money payments;  // cheques and payments made to the supplier (CBCHHDR)
    sys::Money invoices;  // charges (CREDITORS)

    // What is still owed: a payment or a credit note lowers it; a debit note raises it, and so
    // does a refund, which hands back money that had been paid.
    sys::Money balance() const { return invoices - payments + notes + refunds; }
};

struct SupplierTotals {
    SupplierFigures current;   // dated from `start` to `end`, both included
    SupplierFigures previous;  // dated before `start`
};

// The figures of the supplier whose link key (SUPPCOY) is `supplierKey`.
SupplierTotals supplierTotals(db::Connection& connection, const QString& supplierKey, const QDate& start,
                              const QDate& end);

// A figure as the control centre shows it: "#,##0.00", and "00.00" for nothing.
QString totalText(sys::Money amount);

} // namespace purchasing
