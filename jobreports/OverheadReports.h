// The overhead reports: staff time booked to overheads (labour rows whose JOBNO is one of the
// company's overhead codes), with units and cost; time on job cards never shows here.
//   TAllOverheadsForm  - every overhead of every staff member, by staff member then overhead
//   TByOverheadsForm   - the same rows, by overhead then staff member
//   TOverheadReportFm  - one overhead of one staff member
//   TAllOverheadRptFm  - one overhead of every staff member, by staff member
// A report without rows has no page.
#pragma once

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

inline const QString OverheadsKey = QStringLiteral("Overheads");

struct OverheadChoice {
    int iCoyCode = 0;
    QString sOhCode;
    QString sEmpCode;
    QString overheadDesc;  // the text of the dialog's overhead description line
    QString staffName;     // the text of its staff name line
    ReportPeriod period;
};

class TAllOverheadsForm {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const OverheadChoice& choice);
};

class TByOverheadsForm {
public:
    static report::Document build(db::Connection& connection, const OverheadChoice& choice);
};

class TOverheadReportFm {
public:
    static report::Document build(db::Connection& connection, const OverheadChoice& choice);
};

class TAllOverheadRptFm {
public:
    static report::Document build(db::Connection& connection, const OverheadChoice& choice);
};

} // namespace jobreports
