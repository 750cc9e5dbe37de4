// The job-costing code tables: their rows and a staff member's rates are written here, and a
// code that work, a job card, an invoice line or a service item still carries cannot be deleted.
#pragma once

#include <QDate>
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

// The table each code table is kept in, and the field holding its code.
QString codeTableName(CodeTable table);
QString codeFieldName(CodeTable table);

// Whether company `coyCode` has a row of `code` in `table` (the whole code compared).
bool codeExists(db::Connection& connection, CodeTable table, int coyCode, const QString& code);

// What the code-tables screen saves of one row; each table takes the fields it keeps.
struct CodeEntry {
    QString code;         // upper case, as typed; only a new row takes it
    QString description;  // every table but staff
    // staff
    QString firstName;
    QString initials;
    QString lastName;
    bool active = true;   // staff and plant
    // overhead: the department's link code, empty for a company-level overhead
    QString linkCode;
    // plant, per charge unit
    double costRate = 0;
    double chargeRate = 0;
    QString chargeUnit;
};

enum class CodeSave { Saved, Duplicate };

// Adds `entry` as a new row of `table` for company `coyCode` (a staff member with its link key),
// in one write transaction that first looks for the code: Duplicate, and nothing written, when
// the company has it already. `id` receives the new row's identity. Throws db::Error.
CodeSave addCodeRow(db::Connection& connection, CodeTable table, int coyCode, const CodeEntry& entry,
                    qint64* id = nullptr);
// Rewrites row `recordId` of `table` from `entry`; its code stays. Throws db::Error.
void changeCodeRow(db::Connection& connection, CodeTable table, qint64 recordId, const CodeEntry& entry);
// Deletes row `recordId`, of code `code`, of `table` in one write transaction that first asks
// codeInUse(): false, and nothing deleted, when the code is in use. A staff member's rates of the
// company go with it. Throws db::Error, with nothing deleted.
bool deleteCodeRow(db::Connection& connection, CodeTable table, int coyCode, qint64 recordId, const QString& code);

// A staff member's rates from a date on, per charge unit of normal time, overtime and double time.
struct StaffRates {
    double costRate = 0;
    double chargeRate = 0;
    double overtimeCost = 0;
    double overtimeCharge = 0;
    double doubleTimeCost = 0;
    double doubleTimeCharge = 0;
    QDate start;
};

// Adds a rate row of staff member `empCode` of company `coyCode` and returns its identity.
// Throws db::Error.
qint64 addStaffRates(db::Connection& connection, int coyCode, const QString& empCode, const StaffRates& rates);
// Rewrites the rates and start date of rate row `recordId`; false when the row is no longer stored.
// Throws db::Error.
bool changeStaffRates(db::Connection& connection, qint64 recordId, const StaffRates& rates);

} // namespace jobs
