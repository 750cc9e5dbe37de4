// The timesheet reports by staff member and activity: labour rows of customers' job cards
// joined to the company's activities, so rows without an activity of the company (overhead time
// among them) are never listed.
//   TSelectedEmployeeallClientFm - one staff member's rows on every job card, with hours
//   TSelClientandEmployeeRptFm   - one staff member's rows on one job card, with hours
//   TEmployeeJobCodeForm         - every staff member's rows by activity, with units
//   TSelEmpJobCodeForm           - one staff member's rows by activity (prints its headings even
//                                  without rows)
#pragma once

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

struct StaffTimesheetChoice {
    int iCoyCode = 0;
    QString sEmpCode;
    QString sJobNo;  // the one-job layout
    ReportPeriod period;
};

class TSelectedEmployeeallClientFm {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const StaffTimesheetChoice& choice);
};

class TSelClientandEmployeeRptFm {
public:
    static report::Document build(db::Connection& connection, const StaffTimesheetChoice& choice);
};

class TEmployeeJobCodeForm {
public:
    static report::Document build(db::Connection& connection, const StaffTimesheetChoice& choice);
};

class TSelEmpJobCodeForm {
public:
    static report::Document build(db::Connection& connection, const StaffTimesheetChoice& choice);
};

} // namespace jobreports
