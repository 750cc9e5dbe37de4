// The budget and actuals report: each chosen budget with its header figures and its periods,
// the budgeted amount, what the cash journal booked in the period and the variation, two budgets
// to a page. The company layout and the department layout differ only in their filters, title
// and the way the period dates print.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace ledger {

enum class BudgetReportType { Active, Trial, Inactive, All };

struct BudgetReportChoice {
    int coy = 0;
    BudgetReportType type = BudgetReportType::Active;
    QString fullCode;  // not blank: every budget of this account, whatever its status
    QString linkCode;  // not blank: the department layout for this department
    QDate today;       // the end of the year-to-date actuals and the print date
};

// The caption of the report's preview, by which a second preview is refused.
inline const QString BudgetReportCaption = QStringLiteral("Budget report");

// An amount of the budget prints, right-aligned, "0.00".
report::Item budgetAmountItem(const QRectF& rect, sys::Money amount, bool bold = false, bool underline = false);

// Throws db::Error.
report::Document budgetReport(db::Connection& connection, const BudgetReportChoice& choice);

} // namespace ledger
