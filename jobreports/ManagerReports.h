// The manager's job balances reports: every job card a staff member is responsible for (the
// job's EMPCODE), with the job's work in progress, margin, balance and what is due for a period,
// and the grand totals over those jobs; invoices, receipts and write-offs as entered.
//   TManAllClientBalanceForm - "Summary": the block of balances of each job
//   TManIncomeForm1          - "Detailed": each job's invoices, receipts, write-offs, labour,
//                              materials and plant of the period before its block
// A staff member without job cards gives a document without pages.
#pragma once

#include <QString>

#include "jobreports/JobLayout.h"
#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

struct ManagerChoice {
    int iCoyCode = 0;
    QString sEmpCode;
    ReportPeriod period;
};

class TManAllClientBalanceForm {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const ManagerChoice& choice);
};

class TManIncomeForm1 {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const ManagerChoice& choice);
};

} // namespace jobreports
