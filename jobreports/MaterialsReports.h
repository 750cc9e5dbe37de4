// The materials ledger reports: the stock items charged to job cards with their dates, units,
// cost, charge and billed state, as stored (a charge is never worked out again), with sums per
// stock item, per job and for the run. Every statement joins the company's stock items, so an
// entry whose item is not on file is never listed.
//   TAllDisbReportForm      - every entry of the period, by job and stock item
//   TSelClientDisbLedgerFm  - the entries of one job card (found by its link), by stock item
//   TDisLedgerReportFm      - one stock item on one job card
//   TAllDisLedgerRptFm      - one stock item on every job, by job
// A report without rows has no page.
#pragma once

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

inline const QString MaterialsKey = QStringLiteral("Materials");
inline const QString NoJobCardsText = QStringLiteral("No job cards set up for this client.");

struct MaterialsChoice {
    int iCoyCode = 0;
    QString sJobNo;    // the job grid's current row
    QString sMatCode;  // the stock code box
    ReportPeriod period;
};

class TAllDisbReportForm {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const MaterialsChoice& choice);
};

class TSelClientDisbLedgerFm {
public:
    static report::Document build(db::Connection& connection, const MaterialsChoice& choice);
};

class TDisLedgerReportFm {
public:
    static report::Document build(db::Connection& connection, const MaterialsChoice& choice);
};

class TAllDisLedgerRptFm {
public:
    static report::Document build(db::Connection& connection, const MaterialsChoice& choice);
};

} // namespace jobreports
