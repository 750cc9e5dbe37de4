// The timesheet reports by customer and job: the labour rows charged to customers' job cards
// (never time booked to an overhead).
//   TCliTSAllRptFm            - one customer's rows (or one job card's), all entries, by job card
//                               with units, charges and hours
//   TClientTSUnbilledRptFm    - the same, the unbilled rows only
//   TAllTSEntriesReport       - every customer's rows by job card, activity and staff member
//   TSelectedClientTSLedgerForm - one job card's rows by activity and staff member (rows whose
//                               activity is not on file left out)
// The rows of the first two are in staff and date order: a job card whose rows interleave with
// another's prints as several groups, each with its own sums and hours. A report without rows
// has no page.
#pragma once

#include <QDate>
#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

inline const QString TimesheetKey = QStringLiteral("Timesheet");

// What the customer timesheet dialog chose.
struct ClientTimesheetChoice {
    int iCoyCode = 0;
    bool byJob = false;     // " Coverage " = "By selected job"
    QString sJobNo;         // the job grid's current row
    QString jobDesc;
    QString sCliCode;       // the code box as typed
    QString customerName;   // the text of the customer's name line
    QDate from;
    QDate to;
};

class TCliTSAllRptFm {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const ClientTimesheetChoice& choice);
};

class TClientTSUnbilledRptFm {
public:
    static report::Document build(db::Connection& connection, const ClientTimesheetChoice& choice);
};

// What the all-customers timesheet dialog chose (the job card for the one-job layout).
struct AllTimesheetChoice {
    int iCoyCode = 0;
    QString sJobNo;
    ReportPeriod period;
};

class TAllTSEntriesReport {
public:
    static report::Document build(db::Connection& connection, const AllTimesheetChoice& choice);
};

class TSelectedClientTSLedgerForm {
public:
    static report::Document build(db::Connection& connection, const AllTimesheetChoice& choice);
};

} // namespace jobreports
