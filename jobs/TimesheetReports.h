// The printed reports of the labour ledger: one staff member's timesheet over a date range,
// and the timesheet audit of every staff member of the company over a date range.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobs {

// The caption of both reports' previews: one refuses the other while it is open.
inline const QString TimesheetCaption = QStringLiteral("Timesheet");
inline const QString TimesheetStillActive = QStringLiteral("The timesheet preview is still active.  Close it.");

// Throws db::Error or report::Error when the report cannot be read or built.
report::Document buildStaffTimesheet(db::Connection& connection, int coyCode, const QString& empCode,
                                     const QString& empName, const QDate& from, const QDate& to);
report::Document buildTimesheetAudit(db::Connection& connection, int coyCode, const QDate& from, const QDate& to);

} // namespace jobs
