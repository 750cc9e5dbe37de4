// The payables of a company: its suppliers (CBSUPP), the charges they send (supplier invoices: a
// CREDITORS header with account-coded CBCRDET lines), and the credit and debit notes against a
// charge (the supplier rows of CBNOTES). Every rule that keeps them whole lives here: the supplier
// key and the transaction counter SUPTRNO, a line's amounts with GST and the private share of its
// account, the header's running totals, the totals a note moves, the GST lock and what may be
// deleted. Each routine is one write transaction: it either does all it says or throws db::Error
// and writes nothing; a refusal is returned as a result and writes nothing either.
//
// Use:
//     using namespace purchasing;
//     const ChargeSaved saved = addCharge(connection, {.coyCode = 1, .suppCode = "ACME",
//         .invoiceNo = "A77", .description = "Pump parts", .entryDate = day, .dueDate = day.addDays(20)});
//     // saved.key is "A77-ACME-1"; the supplier's SUPTRNO went up by one.
//     const LineAccount account = lineAccount(connection, 1, "6100");
//     const bool applies = gstAppliesToLine(company.gstEnabled, supplier.gstRegistered, account);
//     ChargeLineEntry line{.account = "6100", .business = sys::Money::whole(115)};
//     line.tax = lineTax(line.business, false, applies, company.rate);   // 15.00 at 15 %
//     addChargeLine(connection, saved.key, line);              // and the header's totals
//     const sys::Money due = readCharge(connection, saved.key)->due();
//
// Other areas pay a charge by its key (CREDITORS.INVSUPCOY) and a line by its line key
// (CBCRDET.INVSUPLINE); they take a supplier's next transaction number with
// takeSupplierTransactionNo inside their own transaction.
#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"
#include "purchasing/ChargeBalance.h"

namespace db {
class Connection;
}

namespace purchasing {

// ---- Keys

// SUPPCOY: the company code, "-", the trimmed supplier code (company 1, ACME: "1-ACME").
QString supplierKey(int coyCode, const QString& suppCode);
// INVSUPCOY of a charge and its lines: invoice number, "-", supplier code, "-", company code
// ("A77-ACME-1"; the company comes last here).
QString chargeKey(const QString& invoiceNo, const QString& suppCode, int coyCode);
// INVSUPLINE of a line: invoice number, "-", supplier code, "-", line number ("A77-ACME-2").
QString chargeLineKey(const QString& invoiceNo, const QString& suppCode, int lineNo);

// ---- Suppliers

struct Supplier {
    qint64 id = 0;
    int coyCode = 0;
    QString code;           // SUPPCODE
    QString key;            // SUPPCOY
    QString name;           // BUSNAME
    bool gstRegistered = false;  // GSTREG not 0
    QString transactionNo;  // SUPTRNO: the last transaction number given to the supplier
    QString email;
};

// The supplier of the company whose code is exactly `code` (case counts); nullopt when none.
std::optional<Supplier> findSupplier(db::Connection& connection, int coyCode, const QString& code);
// The supplier whose SUPPCOY is `key`; nullopt when none.
std::optional<Supplier> supplierByKey(db::Connection& connection, const QString& key);
std::optional<Supplier> supplierById(db::Connection& connection, qint64 id);

// What the supplier maintenance screen's boxes hold.
struct SupplierEntry {
    QString code;
    QString firstName, initials, lastName;
    QString name;  // BUSNAME: required
    bool gstRegistered = true;
    QString bankAccount, notes;
    QString physical1, physical2, physical3;
    QString postal1, postal2, postal3, postCode;
    QString phone, mobile, fax, email;
};

// FULLNAME: first name, a blank, initials, a blank, last name, none of them trimmed.
QString contactFullName(const QString& firstName, const QString& initials, const QString& lastName);

// Whether the company has a supplier whose code is exactly `code` (trimmed; case counts).
bool supplierCodeInUse(db::Connection& connection, int coyCode, const QString& code);

inline const QString NoSupplierNameText = QStringLiteral("You must include a name for the supplier!");
inline const QString DuplicateSupplierText = QStringLiteral("Duplicate Supplier code! Not permitted.");

enum class SupplierSave { Saved, NoCode, NoName, Duplicate, Missing };
struct SupplierSaved {
    SupplierSave result = SupplierSave::Saved;
    qint64 id = 0;
};
// A new supplier: the code trimmed, SUPTRNO "0", SUPPCOY built from company and code; refused
// without a code or a name, or when the code is in use (tested inside the transaction, so two
// workstations cannot add one code twice).
SupplierSaved addSupplier(db::Connection& connection, int coyCode, const SupplierEntry& entry);
// Writes the boxes into supplier `id`; its code, key and counter never change.
SupplierSave updateSupplier(db::Connection& connection, int coyCode, qint64 id, const SupplierEntry& entry);

// A supplier is deleted only when nothing refers to it: no charge, no credit or debit note, no
// payment and no refund carries its key, and no stock order is placed with it.
enum class SupplierDeletion { Deleted, Missing, HasCharges, HasNotes, HasPayments, HasRefunds, HasOrders };
inline const QString NoSupplierToDeleteText = QStringLiteral("No supplier record to delete.");
inline const QString SupplierHasChargesText = QStringLiteral("Supplier has invoices, cannot delete... archive first!");
inline const QString SupplierHasNotesText =
    QStringLiteral("Supplier has credit or debit notes, cannot delete... archive first!");
inline const QString SupplierHasPaymentsText = QStringLiteral("Supplier has payments, cannot delete... archive first!");
inline const QString SupplierHasRefundsText = QStringLiteral("Supplier has refunds, cannot delete... archive first!");
inline const QString SupplierHasOrdersText = QStringLiteral("Supplier has stock orders, cannot delete... archive first!");
// The refusal's message; empty for Deleted.
QString supplierDeletionText(SupplierDeletion result);
// What a delete of supplier `id` would meet (Deleted: nothing stands in its way).
SupplierDeletion checkSupplierDeletion(db::Connection& connection, int coyCode, qint64 id);
SupplierDeletion deleteSupplier(db::Connection& connection, int coyCode, qint64 id);

// ---- The supplier's transaction counter

// Raises the supplier's SUPTRNO by one and returns the new number as text. Needs the caller's
// write transaction (db::Transaction); throws db::Error (ErrorKind::Missing) for an unknown key.
QString takeSupplierTransactionNo(db::Connection& connection, const QString& supplierKey);

// ---- What decides the GST of a line

// A ledger account of the company as a charge line sees it.
struct LineAccount {
    bool found = false;
    QString code;
    QString description;            // DESCR
    bool expense = false;           // TYPECODE "EXP": only these take charge lines
    bool privateShare = false;      // DOMESTIC 1
    sys::Percent privatePercent;    // ALLOCPER
    sys::Percent businessPercent;   // 100 - ALLOCPER with a private share, else 100
    bool gstApplies = false;        // GSTAPPLIES 1
    QString linkCode;               // "0" at company level, else its department's LINKCODE
    bool departmentGst = true;      // false: its department neither charges nor claims GST
    QString deptCode, deptName;

    bool companyLevel() const { return linkCode == QLatin1String("0"); }
    // LINKCODE of a line on the account: its department, or the company code as text.
    QString lineLinkCode(int coyCode) const;
};
// The company's account whose ACCTCODE is `code` trimmed (found false when none), as
// company::ledgerAccount reads it.
LineAccount lineAccount(db::Connection& connection, int coyCode, const QString& code);

// GST applies to a line when the company has GST on, the supplier is registered, the account
// takes GST and it is at company level or its department has GST on.
bool gstAppliesToLine(bool companyGst, bool supplierRegistered, const LineAccount& account);
// The business share of a line charge on the account (the whole of it without a private share).
sys::Money businessShare(sys::Money lineCharge, const LineAccount& account);
// The tax of a business amount: added to it with "Add tax", else the GST inside it; 0 when GST
// does not apply.
sys::Money lineTax(sys::Money business, bool addTax, bool applies, sys::Percent rate);

// ---- Charges

struct Charge {
    qint64 id = 0;
    int coyCode = 0;
    QString key;            // INVSUPCOY
    QString invoiceNo;
    QString suppCode;
    QString suppKey;        // SUPPCOY
    QString transactionNo;  // SUPTRNO
    QString description;
    QDate entryDate, dueDate;
    QString deptLink;       // LINKCODE: empty for a company-level charge
    sys::Money amount;      // AMOUNT: GST and private share included
    sys::Money gst;         // GSTAMOUNT
    sys::Money business;    // BUSAMT
    sys::Money credits;     // TOTCREDIT
    sys::Money debits;      // TOTDEBIT
    sys::Money paid;        // AMTPAID
    bool locked = false;    // GSTCALC 1: a finalised GST return counted it
    bool hasGst = false;

    // What is still owed on the charge (purchasing/ChargeBalance.h).
    ChargeBalance balance() const { return {amount, debits, credits, paid}; }
    sys::Money due() const { return balance().due(); }
};

std::optional<Charge> readCharge(db::Connection& connection, const QString& chargeKey);
std::optional<Charge> chargeById(db::Connection& connection, qint64 id);
// The charge of supplier `supplierKey` whose invoice number is exactly `invoiceNo` (trimmed).
std::optional<Charge> findCharge(db::Connection& connection, const QString& supplierKey, const QString& invoiceNo);

struct ChargeHeader {
    int coyCode = 0;
    QString suppCode;
    QString invoiceNo;  // fixed once the charge is added
    QString description;
    QDate entryDate;
    QDate dueDate;
    QString deptLink;   // the chosen department's LINKCODE; empty for none
};

inline const QString DuplicateInvoiceText = QStringLiteral("Invoice Number is a duplicate..not permitted.");
inline const QString ChargeSaveFailedText = QStringLiteral("Save did not succeed. Try again.");
inline const QString NoChargeSupplierText = QStringLiteral("Choose a supplier before entering a charge.");

enum class ChargeSave { Saved, NoSupplier, NoInvoiceNo, Duplicate, Locked, Missing };
struct ChargeSaved {
    ChargeSave result = ChargeSave::Saved;
    QString key;            // INVSUPCOY of the charge
    QString transactionNo;  // SUPTRNO given to a new charge
};
// A new charge with zero totals, numbered from the supplier's counter (raised at once); refused
// for a supplier the company does not have, without an invoice number, or when the supplier
// already has a charge with that number.
ChargeSaved addCharge(db::Connection& connection, const ChargeHeader& header);
// Writes description, department and dates of charge `chargeKey`; refused when GST-locked.
ChargeSave updateCharge(db::Connection& connection, const QString& chargeKey, const ChargeHeader& header);

inline const QString GstLockedAddText = QStringLiteral("Cannot add to invoice.  G.S.T. has been calculated.");
inline const QString GstLockedEditText = QStringLiteral("Cannot edit. G.S.T. has been calculated.");
inline const QString GstLockedDeleteText = QStringLiteral("Cannot delete. G.S.T. has been calculated.");
inline const QString ChargePaidText = QStringLiteral("Payments have been made. Cannot be deleted.");
inline const QString ChargeHasNotesText = QStringLiteral("Credit/debit notes have been entered. Cannot be deleted.");
inline const QString ChargeDeleteFailedText = QStringLiteral("Unable to delete invoice...may be in use.");

// A charge with an amount paid, a GST lock or notes against it is kept; otherwise it goes with
// all its lines.
enum class ChargeDeletion { Deleted, Missing, Locked, Paid, HasNotes };
ChargeDeletion checkChargeDeletion(db::Connection& connection, const QString& chargeKey);
ChargeDeletion deleteCharge(db::Connection& connection, const QString& chargeKey);

// ---- Lines

// The line number a new line of the charge takes: one more than its last line's; 1 for none.
int nextChargeLineNo(db::Connection& connection, const QString& chargeKey);

// A line as entered: `business` is the "Amount :" box, `lineCharge` the whole charge of an
// account with a private share (it follows `business` on any other account), `tax` the tax box.
struct ChargeLineEntry {
    QString account;
    QString narrative;
    sys::Quantity units;
    sys::Money lineCharge;
    sys::Money business;
    sys::Money tax;
    bool addTax = false;  // the amounts typed exclude GST
};

// The amounts a line stores, GST always included.
struct LineAmounts {
    sys::Money charge;    // CHAR_AMT = TOT_AMT
    sys::Money business;  // BUS_AMT
    sys::Money gst;       // GSTAMT
};
LineAmounts lineAmounts(const ChargeLineEntry& entry, const LineAccount& account, bool gstApplies);

inline const QString LinePaidDeleteText = QStringLiteral("A payment has taken this line.  It cannot be deleted.");
inline const QString LinePaidEditText = QStringLiteral("A payment has taken this line.  Its amount cannot be changed.");

enum class LineSave { Saved, Missing, Locked, NoAccount, IncomeAccount, NotPositive, LineMissing, Paid };
struct LineSaved {
    LineSave result = LineSave::Saved;
    qint64 id = 0;
    int lineNo = 0;
};
// A new line of the charge, numbered by nextChargeLineNo, with the header's totals raised by its
// amounts. Refused on a GST-locked charge, for an account the company lacks or that is not an
// expense account, and for a business amount not above zero.
LineSaved addChargeLine(db::Connection& connection, const QString& chargeKey, const ChargeLineEntry& entry);
// Line `lineId` of the charge rewritten; the header's totals move by the difference. A line a
// payment has taken (STATUS "B") keeps its amounts: a change to them is refused (Paid).
LineSaved updateChargeLine(db::Connection& connection, const QString& chargeKey, qint64 lineId,
                           const ChargeLineEntry& entry);
enum class LineDeletion { Deleted, Missing, Locked, Paid };
// Line `lineId` deleted and its amounts taken off the header (a GST total never below zero);
// refused for a line a payment has taken.
LineDeletion deleteChargeLine(db::Connection& connection, const QString& chargeKey, qint64 lineId);

// ---- Credit and debit notes

// A note against a charge. `business` is the business share of the amount; `tax` is kept only
// when the company has GST on and the charge's supplier is registered.
struct SupplierNoteEntry {
    QString chargeKey;
    bool credit = true;  // "CR"; false: "DR"
    sys::Money amount;   // CRDRAMOUNT, GST included, above zero
    sys::Money business;
    sys::Money tax;
    QDate date;
    QString description;
    QString linkCode;    // LINKCODE: the department of the line shown where the note was entered
};

// The tax of a note: the GST inside its business amount, or 0 when the company has GST off or
// the supplier is not registered.
sys::Money noteTax(sys::Money business, bool companyGst, bool supplierRegistered, sys::Percent rate);

enum class NoteSave { Saved, NotPositive, Missing, Counted };
struct NotePosted {
    NoteSave result = NoteSave::Saved;
    qint64 id = 0;
};
// The note with the charge's TOTCREDIT or TOTDEBIT raised by its amount.
NotePosted addSupplierNote(db::Connection& connection, const SupplierNoteEntry& entry);
// Note `id` rewritten: its old amount leaves the total of its old kind, the new amount joins
// the total of the new kind. Refused for a note a finalised GST return counted.
NotePosted saveSupplierNote(db::Connection& connection, qint64 id, const SupplierNoteEntry& entry);
enum class NoteDeletion { Deleted, Missing, Counted };
NoteDeletion deleteSupplierNote(db::Connection& connection, qint64 id);

} // namespace purchasing
