// The work-in-progress reports, job card by job card: what the job still has to bill and its
// estimate, then for the period its labour, plant and materials entries with their billed state,
// its write-offs, invoices, credit and debit notes and receipts, and what is due and the balance.
//   TClientWIPReportForm - one job card (the W.I.P. dialog of quick entry and job billing)
//   TAllWIPReportForm    - every job card of every customer, each on a page of its own
// A job's rows are found by its link (CLIJOBLINK); its credit and debit notes through the
// invoices of the job that they were written against.
#pragma once

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

inline const QString WorkInProgressKey = QStringLiteral("Work in progress");

struct WipChoice {
    int iCoyCode = 0;
    QString sCliCode;  // the one-job report's customer
    QString sJobNo;    // and job card
    ReportPeriod period;
};

class TClientWIPReportForm {
public:
    // A document without pages when the job card is not on file. Throws db::Error.
    static report::Document build(db::Connection& connection, const WipChoice& choice);
};

class TAllWIPReportForm {
public:
    // A document without pages when the company has no job card. Throws db::Error.
    static report::Document build(db::Connection& connection, const WipChoice& choice);
};

} // namespace jobreports
