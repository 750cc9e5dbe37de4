// The in-use rules of the job-costing code tables: a code that work, a job card, an invoice
// line or a service item still carries cannot be deleted.
#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace jobs {

// The company control row (CBCNTRL) that a code-table screen works on: the row of `iCoyCode`,
// or, when no row has that code (an opener that set none), the first company row.
struct ControlRow {
    int coyCode = 0;
    QString busName;
    double noMinutes = 0;
    bool found = false;  // a control row exists at all
};
ControlRow controlRow(db::Connection& connection, int iCoyCode);

enum class CodeTable { Staff, Overhead, Activity, WorkType, Plant, Brand, Model, ItemType };

// Whether `code` of company `coyCode` in `table` is still used:
//  staff     - a labour-ledger row (EMPCODE) or an invoice line (STOCKNO) of the company;
//  overhead  - a labour-ledger overhead row of the company (the code in JOBNO, no customer);
//  activity  - a labour-ledger row of the company (JOBCODE);
//  work type - a job card of the company (WORKTYPE);
//  plant     - a plant-ledger row (PLTCODE) or an invoice line (STOCKNO) of the company;
//  brand, model - a service item of the company (ITEMDESC, ITEMID1); type - a general item
//  of the company (its ITEMCODE).
// A table missing from the data folder (module not installed) holds no use.
bool codeInUse(db::Connection& connection, CodeTable table, int coyCode, const QString& code);

// Takes the charge rates (EMPRATES) of staff member `empCode` of company `coyCode` away, as the
// staff code itself is deleted: only this company's, as the same code may exist in another.
// Needs the caller's write transaction, which also deletes the code's row.
void removeStaffRates(db::Connection& connection, int coyCode, const QString& empCode);

} // namespace jobs
