// The payments reports of the debtors, over a period and all customers or one:
//   buildPayReport      - TPayReportForm: every customer receipt of the company in the period,
//                         by customer
//   buildClientPayments - TClientPaymentsForm: per customer with an invoice due in the period,
//                         its invoices and its receipts in the period and the balance; the net
//                         amount owed over the printed customers
// Both throw db::Error when the data cannot be read.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
class Query;
}

namespace debtors {

// The period and customer both reports are asked for.
struct PaymentsPeriod {
    int coyCode = 0;
    bool fromDate = false;  // without it the period starts on 1 January 1900
    QDate from;
    QDate to;
    bool oneCustomer = false;
    QString cliCode;
    QString nameText;       // the dialog's name line, for the ledger's title

    QDate start() const { return fromDate ? from : QDate(1900, 1, 1); }
    // Binds :sCoy, :sCliCode (one customer only), :dStart and :dEnd of a report's query.
    void bind(db::Query& q) const;
};

report::Document buildPayReport(db::Connection& connection, const PaymentsPeriod& period);
report::Document buildClientPayments(db::Connection& connection, const PaymentsPeriod& period);

} // namespace debtors
