// What each customer of a company was invoiced, paid and otherwise settled within a period, and
// the balance that results: the figures of the client balance reports, summed by grouped queries
// over the receivables, receipts, write-offs, credit and debit notes and refunds.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace debtors {

// The first day of a period whose start is not given.
inline const QDate NoFromDate(1900, 1, 1);

// Which date places an invoice in the period.
enum class InvoiceDate { Due, Entry };

struct CustomerBalance {
    QString cliCode;
    QString fullName;
    QString clientCoy;
    bool hasInvoices = false;  // an invoice of the period
    sys::Money invoiced;
    sys::Money paid;
    sys::Money writtenOff;
    sys::Money credits;
    sys::Money debits;
    sys::Money refunds;
    // Invoiced and debit notes less receipts, credit notes, write-offs and refunds.
    sys::Money balance() const { return invoiced + debits - (paid + credits + writtenOff + refunds); }
};

struct BalanceQuery {
    int coyCode = 0;
    QDate from = NoFromDate;
    QDate to;
    InvoiceDate invoiceDate = InvoiceDate::Entry;
    QString cliCode;        // empty: every customer of the company
    bool refunds = true;    // count refunds paid out to customers
};

// The customers with any invoice, receipt, write-off, note or refund in the period, by
// customer code, with their sums (each from one grouped query; a customer receipt only: a
// supplier refund of the same code is no receipt of the customer).
QList<CustomerBalance> customerBalances(db::Connection& connection, const BalanceQuery& query);

} // namespace debtors
