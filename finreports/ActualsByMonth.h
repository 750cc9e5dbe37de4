// Actuals by month: for each ledger account of the company or of one department, what the cash
// journal booked (whole amounts) in each of twelve months from the start of the reporting period,
// and the year's total. Worked out into the work tables as one run and printed from there.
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
inline const QString ActualsByMonthCaption = QStringLiteral("Actuals");

// The work tables of the report.
WorkTables actualsByMonthTables();

// The dialog's default start on `today`: 1 April of the year of 30 days ago when that day lies in
// April or later, else 1 April of the year before.
QDate actualsByMonthStart(const QDate& today);

struct ActualsByMonthChoice {
    int coy = 0;
    QString linkCode;  // not blank: the accounts of this department only
    QDate start;       // month 1 runs from here to its month end; months 2 to 12 are whole
    QDate end;         // printed in the headings only
    bool excludeGst = false;
};

// Writes the run's header row and a work row per listed account, in one write transaction;
// returns the run key. Throws db::Error and writes nothing.
QString writeActualsByMonth(db::Connection& connection, ReportRun& run, const ActualsByMonthChoice& choice);

// One whole run: the work rows written, the layout built from them, and the run's rows
// removed. Throws db::Error.
report::Document actualsByMonthReport(db::Connection& connection, const ActualsByMonthChoice& choice);

} // namespace finreports
