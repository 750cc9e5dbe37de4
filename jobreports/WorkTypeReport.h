// TWTReport1Form: every job card of one work type (enabled or not) with its work in progress,
// margin, balance and what is due for a period, and the grand totals over the jobs; invoices,
// receipts and write-offs without their GST. A work type without job cards gives a document
// without pages.
#pragma once

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

inline const QString WorkTypeKey = QStringLiteral("Work type");

struct WorkTypeChoice {
    int iCoyCode = 0;
    QString sTypeCode;
    ReportPeriod period;
};

class TWTReport1Form {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const WorkTypeChoice& choice);
};

} // namespace jobreports
