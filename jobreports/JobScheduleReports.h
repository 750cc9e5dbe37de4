// The job schedules: job cards by their planned dates, a block of lines per job with its
// customer, description, bay, staff member, priority and money figures, and the job's bar code
// (its 13 stored digits as an EAN-13 symbol; a job without one, or whose code is not a valid
// EAN-13, prints no symbol).
//   TJobsStartEndReptForm    - "Jobs schedule": the company's job cards planned to finish in a
//                              range, with what was invoiced and paid on each
//   TEmpJobsStartEndReptForm - "Projects schedule": the job cards planned to start in a range,
//                              of one staff member or of all, with the job's address lines, the
//                              customer's phone and e-mail and the job's running totals
// Both open a connection of their own to the data folder and print a page even without jobs.
#pragma once

#include <QDate>
#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace jobreports {

inline const QString JobDatesKey = QStringLiteral("Job dates");
inline const QString NoStaffText = QStringLiteral("No staff member allocated.");
inline const QString StaffNotFoundText = QStringLiteral("That employee code cannot be found. Change it.");

struct JobDatesChoice {
    int iCoyCode = 0;
    QDate from;  // planned finish from
    QDate to;    // and to
};

class TJobsStartEndReptForm {
public:
    // The report of the data folder `dataFolder`. Throws db::Error.
    static report::Document build(const QString& dataFolder, const JobDatesChoice& choice);
};

struct StaffScheduleChoice {
    int iCoyCode = 0;
    QString sEmpCode;          // empty: every staff member's jobs
    bool jobSelected = false;  // only the job card sJobNo
    QString sJobNo;
    ReportPeriod period;       // planned start
};

class TEmpJobsStartEndReptForm {
public:
    static report::Document build(const QString& dataFolder, const StaffScheduleChoice& choice);
};

} // namespace jobreports
