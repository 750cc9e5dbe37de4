// Actuals against budget: for each ledger account of the company or of one department, what the
// cash journal booked (the business share) and what was budgeted in one or two report months and
// in the financial year to date, the variance and the budget still remaining. Worked out into
// the work tables as one run and printed from there.
#pragma once

#include <QDate>
#include <QString>

#include "finreports/ReportRun.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace finreports {

// The caption of the report's preview, by which a second preview is refused.
inline const QString ActualsVsBudgetCaption = QStringLiteral("Actual vs budget");

// The work tables of the report: the header and the one-month and two-month rows.
WorkTables actualsVsBudgetTables();

struct ActualsVsBudgetChoice {
    int coy = 0;
    QString linkCode;  // not blank: the accounts of this department only
    QDate yearStart;   // the financial year to date runs from here
    QDate yearEnd;     // to the end of the report period
    QDate firstMonth;  // the first report month runs from here to its month end
    int months = 1;    // 1 or 2
    bool excludeGst = false;  // always so on a company registered for GST
};

// The dialog's defaults on `today`: the financial year begins 1 April of this year from May on,
// else of last year; the first report month is the month of 30 days ago.
QDate actualsVsBudgetYearStart(const QDate& today);
QDate actualsVsBudgetFirstMonth(const QDate& today);

// Writes the run's header row and a work row per listed account, in one write transaction;
// returns the run key. Throws db::Error and writes nothing.
QString writeActualsVsBudget(db::Connection& connection, ReportRun& run, const ActualsVsBudgetChoice& choice);

// One whole run: the work rows written, the layout of one or two months built from them, and
// the run's rows removed. Throws db::Error.
report::Document actualsVsBudgetReport(db::Connection& connection, const ActualsVsBudgetChoice& choice);

} // namespace finreports
