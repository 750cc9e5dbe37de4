// The business plan: the income and expense budgets that lie inside a date range, with their
// periods, the business and total amounts, the totals per account and per side, and the budgeted
// revenue.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace ledger {

struct BusinessPlanChoice {
    int coy = 0;
    QString status = QStringLiteral("A");  // "A", "T" or "I": only budgets of this status count
    QDate from, to;
    QString linkCode;  // not blank: the department's accounts only
    bool allAccounts = false;  // the wholly private accounts too
    bool summary = false;      // budgets and totals without their periods
    QDate today;
};

// The same preview caption as the budget reports: one budget preview at a time.
inline const QString BusinessPlanCaption = QStringLiteral("Budget report");

// Throws db::Error.
report::Document businessPlan(db::Connection& connection, const BusinessPlanChoice& choice);

} // namespace ledger
