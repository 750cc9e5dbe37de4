// A company's ledger accounts (CBACCDET) and departments (CBCOY): looking them up, writing an
// account row by the chart-of-accounts rules, the in-use tests that refuse a delete, and the
// numbering of new departments.
#pragma once

#include <optional>

#include <QString>
#include <QVariantList>

namespace db {
class Connection;
class Row;
}

namespace company {

inline const QString AccountInUseText = QStringLiteral("Cannot Delete!  Account %1 is in use.");
inline const QString DepartmentHasTransactionsText =
    QStringLiteral("Cannot change, or include, department.  This account has transactions.");
inline const QString DuplicateAccountText = QStringLiteral("This code is a duplicate of an existing one.");

// A ledger account (CBACCDET) as a line on it needs it: its type, its department, its GST and
// its business share. The cash book's journal lines and the payables' charge lines read an
// account here, and nowhere else.
struct LedgerAccount {
    bool found = false;
    QString code;          // ACCTCODE
    QString description;   // DESCR
    QString typeCode;      // TYPECODE: "INC" or "EXP"
    QString accountLink;   // LINKCODE of the account: "0" for the company as a whole
    // What its lines carry: the department's LINKCODE and BRANCH, or the company code and 0.
    QString linkCode;
    int branch = 0;
    QString deptCode;      // the department's DEPTCODE and name; empty at company level
    QString deptName;
    bool deptGst = true;   // the department records GST (GSTENABLED); true at company level
    bool gstApplies = false;  // GSTAPPLIES = 1
    bool domestic = false;    // DOMESTIC = 1: part of what is spent on it is private
    int allocPer = 0;         // ALLOCPER: the private share of a domestic account
    QString domLink, domAcct, domDept, domFullCode;  // the domestic split, when it has one

    bool companyLevel() const { return accountLink == QLatin1String("0"); }
    bool income() const { return typeCode == QLatin1String("INC"); }
    bool expense() const { return typeCode == QLatin1String("EXP"); }
    bool hasSplit() const { return !domLink.isEmpty(); }
    // The business share in percent: 100; for a domestic account 100 - ALLOCPER, kept within 0
    // to 100 (0 for a wholly private one).
    int businessPercent() const;
    // TRANTYPE of a line on it: "I", "E", or empty for another type.
    QString lineType() const;
};
// The company's account `code` (trimmed); found false when there is none. Of two rows with the
// code, the one entered first.
LedgerAccount ledgerAccount(db::Connection& connection, int coyCode, const QString& code);
// The same look-up as part of a larger statement: the SELECT (one row at most, its columns named
// apart from other tables' and HASACCOUNT 1 when the account is found), the values of its `?`
// in order, and the account read from such a row (found false from a row without it).
QString ledgerAccountRead();
QVariantList ledgerAccountValues(int coyCode, const QString& code);
LedgerAccount ledgerAccountOf(int coyCode, const db::Row& row);

// A department of a company, as the account forms need it.
struct Department {
    int branch = 0;
    QString linkCode;  // company code "-" department number
    QString deptCode;
    QString name;      // BUSNAME of the department
};

// The department whose DEPTCODE equals `deptCode` exactly.
std::optional<Department> findDepartment(db::Connection& connection, int coyCode, const QString& deptCode);
// The department whose LINKCODE equals `linkCode`.
std::optional<Department> departmentByLink(db::Connection& connection, int coyCode, const QString& linkCode);

// What the account boxes hold when Save is pressed.
struct AccountEntry {
    QString code;
    bool income = true;
    QString description;
    std::optional<Department> department;  // none: a company-level account
    bool affectsTax = false;               // INCLPL
    bool active = true;                    // ACTACTIVE
    bool gst = false;                      // GSTAPPLIES
};

// FULLCODE of an account: the department link, "-", the code; a company-level account carries
// the link code "0", so its full code is "0-" and the code, the one form its lines and bank rows
// carry too (company::fullCode).
QString accountFullCode(const std::optional<Department>& department, const QString& code);

// The FULLCODE of the company's account whose ACCTCODE is `code` (as given); empty when the
// company has none.
QString accountFullCodeOf(db::Connection& connection, int coyCode, const QString& code);

// Whether the company has an account with this code (trimmed, exact).
bool accountExists(db::Connection& connection, int coyCode, const QString& code);
// Whether the company's cash journal has a line coded to the account.
bool accountHasJournalLines(db::Connection& connection, int coyCode, const QString& code);

// The report category (RPTCAT) an account is reported under by the actuals reports: its own
// when it has one, else its type's: "I" for an income account, "E" for an expense account.
QString reportCategory(const QString& typeCode, const QString& stored);

// Writes the account: a new row when `adding`, else the company's row with that code. A new
// account takes its type's report category; a changed one keeps its own while it fits the
// type ("I" an income account, "E" or "O" an expense account) and takes its type's otherwise.
// Throws db::Error when the row cannot be written; nothing is then changed.
void saveAccount(db::Connection& connection, int coyCode, const AccountEntry& entry, bool adding);

// Deletes the company's account `code` unless the cash journal, a receipt of any company or a
// bank transaction uses it; returns false (and deletes nothing) when it is in use.
bool deleteAccount(db::Connection& connection, int coyCode, const QString& code);

// The number a new department of the company takes: one more than the highest number the
// company has used, so a deleted department's link code, which old journal lines, budgets and
// bank lines may still carry, is never handed out again.
int nextDepartmentNumber(db::Connection& connection, int coyCode);
// Whether any ledger account of the company carries the department's link code.
bool departmentHasAccounts(db::Connection& connection, int coyCode, const QString& linkCode);
// Deletes the department with link code `linkCode`; false, with nothing deleted, when an account
// of the company carries it (looked at inside the write). Throws db::Error.
bool deleteDepartment(db::Connection& connection, int coyCode, const QString& linkCode);

// The boxes of a department, as typed (the code and the manager's names are trimmed on save).
struct DepartmentEntry {
    QString deptCode, manFName, manInit, manLName, name, description;
    QString postAddr1, postAddr2, postAddr3, postZone, address1, address2, address3;
    QString phone, fax, email, mobile, signatory;
};

// Adds a department with the next number and returns its number; the company's BUSCODE is
// copied into it and the number is recorded on the company row (LINKDEPTS), in one transaction.
int addDepartment(db::Connection& connection, int coyCode, const DepartmentEntry& entry);
// Writes the boxes into the department with link code `linkCode` (code and number stay).
void updateDepartment(db::Connection& connection, int coyCode, const QString& linkCode,
                      const DepartmentEntry& entry);

} // namespace company
