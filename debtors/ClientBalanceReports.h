// The client balance reports: TDebtorsBalanceForm "Client Balances/Work-in-progress" (one
// customer: invoices due, receipts, write-offs and notes of the period, and the balance) and
// TClientBalancesForm "Client Balances" (every customer with a movement in the period).
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace debtors {

struct BalancePeriodChoice {
    bool fromGiven = false;  // "Enter 'From' &date" ticked
    QDate from;              // used when given
    QDate to;
};

class TDebtorsBalanceForm {
public:
    QString iCoyCode;  // the company, as text
    QString sCliCode;
    BalancePeriodChoice period;

    // A4 portrait; no page when nothing of the customer falls in the period.
    report::Document build(db::Connection& connection) const;
};

class TClientBalancesForm {
public:
    QString iCoyCode;  // the company, as text
    BalancePeriodChoice period;

    // A4 portrait; no page when no customer has a movement in the period.
    report::Document build(db::Connection& connection) const;
};

} // namespace debtors
