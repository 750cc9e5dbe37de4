// Cash lines: cash-journal lines (REASON "CSH") entered through the details of a bank entry,
// miscellaneous or paying a supplier charge, written not banked until a bank entry takes them
// in. A line that pays a charge and the charge's AMTPAID always change together, in one write
// transaction: a new line adds its amount, an edit moves the difference (or the whole amount
// to another charge, or off the charge when the line stops paying one), a deletion takes it off.
// A refusal writes nothing; a routine that throws db::Error has written nothing.
//
// Use:
//     using namespace cashbook;
//     CashLineEntry line{.coyCode = 1, .account = "6100", .date = today, .narrative = "Fuel",
//                        .amount = sys::Money::whole(50), .gstEnabled = true};
//     line.tax = cashTaxProposal(line.amount, true, company.rate);   // 6.52 at 15 %
//     line.suppCode = "ACME"; line.invoiceNo = "A77";                  // pays charge A77-ACME-1
//     const CashLineSaved saved = addCashLine(connection, line);     // AMTPAID of A77 += 50.00
//     const LineSelection pick = selectLine(true, account.typeCode, dCurrTot, line.amount);
#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QString>
#include <QVariantMap>

#include "cashbook/CashBook.h"
#include "company/JournalLines.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace cashbook {

// What the line panel holds when "Save" is pressed.
struct CashLineEntry {
    int coyCode = 0;
    QString account;      // "Purpose :"
    QDate date;
    QString narrative;
    sys::Money amount;
    sys::Money tax;       // "Tax :"
    bool zeroRated = false;
    bool gstEnabled = false;  // the opener's GST switch
    // A supplier payment names the supplier and the invoice of the charge it pays; a
    // miscellaneous line leaves both empty.
    QString suppCode;
    QString invoiceNo;
    bool supplierPayment() const { return !suppCode.trimmed().isEmpty(); }
};

// A cash line as stored.
struct CashLine {
    qint64 id = 0;
    int coyCode = 0;
    QString account;
    QString linkCode;
    QString fullCode;
    QString searchCode;   // SRCHCODE
    QString ref;          // REF
    int lineNo = 0;
    QDate date;
    QString narrative;
    sys::Money amount;
    sys::Money gst;
    bool zeroRated = false;
    bool gstLocked = false;  // GSTCALC not 0
    bool banked = false;     // HASBNKACCT 1
    QString reason;
    qint64 tranNum = 0;   // TRANNUM
    QString splitSource;  // SPLITSOURC: the domestic part of another posting
    QString tranType;     // "I" or "E"
    QString suppCode;
    QString clientCode;
    QString bankLink;     // BNKTRNLNK
    QString entryLinkNo;  // BNKLINKNO
    bool notBanked() const;
    // The middle of the search key account-number-coy of a cash line: its line number, or the
    // invoice of the charge a supplier payment pays.
    QString searchNumber() const;
    // The number the line is known by, kept when it is edited: a miscellaneous line's number in
    // its search key, else its entry number (TRANNUM) or its line number.
    QString ownNumber() const;
    // The invoice of the charge a supplier payment pays (REF holds it only while the line is
    // not banked; the search key keeps it).
    QString invoiceNo() const;
};
std::optional<CashLine> readCashLine(db::Connection& connection, int coyCode, qint64 id);

// The key of the charge a supplier payment of `suppCode` pays: invoice-supplier-coy.
QString chargeKeyOf(const QString& invoiceNo, const QString& suppCode, int coyCode);
// AMTPAID of the charge += `change` (a charge that is not on file is left alone), through the
// charge's own writer (purchasing/ChargeBalance.h).
void moveChargePaid(db::Connection& connection, const QString& chargeKey, sys::Money change);

inline const QString NoAmountText = QStringLiteral("You must enter a transaction amount greater than zero.");

enum class CashLineSave {
    Saved,
    UnknownAccount,   // no such ledger account
    NoAmount,         // an amount of 0 or less
    UnknownSupplier,  // no such supplier
    UnknownCharge,    // the supplier has no charge with that invoice number
    Locked,           // GSTCALC not 0: a GST return counted the line
    NotCash,          // a customer receipt, a journal or another kind of line
    Banked,           // a bank entry took the line in meanwhile: its details change it now
    Missing,          // the line is no longer on file
};
struct CashLineSaved {
    CashLineSave result = CashLineSave::Saved;
    qint64 id = 0;
    int lineNo = 0;
};
// What saving a line writes, worked out and checked once for an add and an edit: the account,
// the supplier charge it pays (by its supplier's own key, so two suppliers with one invoice
// number are never mixed up) and the tax. The non-bank cash entries save their lines through it.
struct CashPosting {
    CashLineSave result = CashLineSave::Saved;
    LedgerAccount account;
    QString suppCode;
    QString invoiceNo;
    LineTax tax;
};
CashPosting workOutCashLine(db::Connection& connection, const CashLineEntry& entry);
// The fields an add and an edit both write, set on `line`; `number` is the line's number as text
// (REF and the search key of a miscellaneous line).
void setCashLineFields(company::JournalLine& line, const CashLineEntry& entry, const CashPosting& posting,
                       const QString& number);
// The writes of a line with the charge it pays, inside the caller's write transaction:
// `line` (setCashLineFields and its number) as a new line, not banked, that raises the charge it
// pays by `amount`; its identity. Each refuses (db::GstLockedError) a line dated, or moved, inside
// a finalised GST return's period, or whose amount or account would change there.
qint64 insertCashLine(db::Connection& connection, int coyCode, const CashPosting& posting, sys::Money amount,
                      company::JournalLine line);
// `old` rewritten by `setFields`: the charge it paid gives back its old amount and the charge it
// pays now takes `amount`.
void rewriteCashLine(db::Connection& connection, const CashLine& old, const CashPosting& posting, sys::Money amount,
                     const std::function<void(company::JournalLine&)>& setFields);
// `line` deleted, the charge it paid given back what it paid.
void removeCashLine(db::Connection& connection, const CashLine& line);

// A new line, not banked, numbered from the company's cash counter (takeCashNumber).
CashLineSaved addCashLine(db::Connection& connection, const CashLineEntry& entry);
// Writes the panel into line `id`; its link, number (ownNumber) and bank links stay.
CashLineSaved saveCashLine(db::Connection& connection, qint64 id, const CashLineEntry& entry);

enum class CashLineDeletion { Deleted, Missing, Locked, NotCash, Banked };
CashLineDeletion deleteCashLine(db::Connection& connection, int coyCode, qint64 id);

// The numbers of the company's own cash lines, the non-bank cash entries and the lines entered in
// the details of a bank entry alike, come from one counter (LSTTRANNO of its control row
// CBCNTRL), which only ever moves up, so no two of them share a number (and a search key). The
// taking needs the saving's write transaction: two workstations never take one number.
qint64 takeCashNumber(db::Connection& connection, int coyCode);
// The number the next line is offered, read without taking it.
qint64 offeredCashNumber(db::Connection& connection, int coyCode);

// ---- Choosing lines into a bank entry

inline const QString NegativeDepositText =
    QStringLiteral("This transaction will result in a negative amount.  Select an income transaction.");
inline const QString PositiveWithdrawalText =
    QStringLiteral("This transaction will result in a positive amount.  Select an expense transaction.");

struct LineSelection {
    bool accepted = false;
    sys::Money total;   // the entry's signed amount with the line
    QString refusal;    // why it was refused
};
// Whether a line on an account of type `accountType` ("INC", "EXP") of `amount` may join a
// deposit (else a withdrawal) whose signed amount so far is `total`, and the amount it makes.
LineSelection selectLine(bool deposit, const QString& accountType, sys::Money total, sys::Money amount);

} // namespace cashbook
