// Payments out of a bank account (cheques, electronic transfers, cash) and everything their lines
// post: the line row, its cash-journal line and, for an account with a domestic split, its
// domestic line; the supplier charge or customer invoice the line settles; the payment's one bank
// row; the account's CURRBAL; the header's totals. A line save, a line deletion, a payment
// deletion, a new header with its numbers and an edited header with its renumbering are each one
// write transaction: a refusal writes nothing, and a routine that throws db::Error has written
// nothing. Nothing is held open while the user is asked: when the balance needs the overdraft
// question the routine writes nothing and returns it; answered Yes, the caller posts again with
// `overdraftAccepted`.
//
// Use (the line dialog's Save):
//     cashbook::PaymentLineEntry line{.account = "6100", .narrative = "Parts", .amount = m(100), .tax = m(13.04)};
//     auto posted = cashbook::postPaymentLine(connection, {1, 101}, line);
//     if (posted.result == cashbook::PaymentPosting::Question && ui::askYesNo(posted.question))
//         posted = cashbook::postPaymentLine(connection, {1, 101}, line, {.overdraftAccepted = true});
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace cashbook {

// PAYTYPE of a payment header.
namespace paymentKind {
inline const QString Cheque = QStringLiteral("CHQ");
inline const QString Electronic = QStringLiteral("EDI");
inline const QString Cash = QStringLiteral("CSH");
} // namespace paymentKind
// SUPPTYPE of a payment to a registered supplier (a miscellaneous payee has MiscPayee).
inline const QString RegisteredPayee = QStringLiteral("REG");

// A payment: the header as the postings read it.
struct Payment {
    qint64 id = 0;
    int coyCode = 0;
    QString payType;     // PAYTYPE
    QString chequeNo;    // CHEQUENO: "0" on a transfer or cash payment
    qint64 tranNum = 0;  // TRANNUM: the payment's number
    QDate date;
    QString bankCode, acctNo;
    QString chqBnkCoy;   // number-acctno-coy: the key its lines carry
    QString suppType;    // "REG" or "MISC"
    QString supplier;    // the payee as typed (supplier code or a miscellaneous name)
    bool refund = false; // CLIREFUND: paid back to a customer
    QString cliCode;
    sys::Money amount, gst;
    int numLines = 0;
    bool confirmed = false;  // presented on a bank statement
    bool gstCalc = false;    // counted by a GST return

    // The number its lines, journal lines and bank row carry.
    QString number() const { return QString::number(tranNum); }
    QString bankLink() const;
    bool cheque() const { return payType == paymentKind::Cheque; }
    bool supplierPayee() const { return !refund && suppType == RegisteredPayee; }
    bool miscPayee() const { return !refund && !supplierPayee(); }
    // The payee's code on the lines: the supplier, the customer, or "MISC".
    QString payeeCode() const;
    // Lines can be neither added nor deleted, nor their amounts changed.
    bool locked() const { return confirmed || gstCalc; }
};
struct PaymentKey {
    int coyCode = 0;
    qint64 tranNum = 0;
};
std::optional<Payment> readPayment(db::Connection& connection, const PaymentKey& key);

// A line of a payment (CBCHQDET).
struct PaymentLine {
    qint64 id = 0;
    int lineNo = 0;
    QString linkCode, account, narrative;
    sys::Money total, busAmt, domAmt, gst;  // TOT_AMT, BUS_AMT, DOM_AMT, GSTAMT
    QString invoiceNo, chargeLine, documentKey;  // INVOICENO, INVSUPLINE, INVSUPCOY
};
// The lines of the payment in line order.
QList<PaymentLine> paymentLines(db::Connection& connection, const Payment& payment);

// The sum of the payments out of one bank account of the company (what an opening balance
// counts as written and not yet presented).
sys::Money paymentsTotal(db::Connection& connection, int coyCode, const QString& bankCode, const QString& acctNo);

// ---- Numbers

// What a new payment reserves on its bank account as soon as the account is chosen.
struct PaymentNumbers {
    QString bankLink;
    qint64 lastCheque = 0;  // LASTCHQ before
    qint64 lastRef = 0;     // LASTREFNO before
    qint64 cheque() const { return lastCheque + 1; }
    qint64 transfer() const { return lastRef + 1; }
    qint64 offered(bool cheque) const { return cheque ? this->cheque() : transfer(); }
};
// Advances LASTCHQ and LASTREFNO of the account by one each, or on to the first number from
// there that no payment and no bank row of the company carries (the numbers a payment is
// checked against); nullopt when the account is not on file.
std::optional<PaymentNumbers> reservePaymentNumbers(db::Connection& connection, const QString& bankLink);
// An abandoned new payment: the cheque number goes back while the counter still holds it; the
// transaction number stays used.
void cancelPaymentNumbers(db::Connection& connection, const PaymentNumbers& numbers);
// The number a payment of the account changed to a cheque (`cheque`) or to a transfer or cash
// payment is offered: that kind's counter's next number, passing over the numbers the company's
// payments and bank rows carry, as a new payment is offered it. Read inside one transaction;
// nothing is reserved (the edit's save checks the number and moves the counter). Nothing when
// the account is not on file.
std::optional<qint64> proposedPaymentNumber(db::Connection& connection, const QString& bankLink, bool cheque);

inline const QString NumberInUseText = QStringLiteral("This transaction number is in use.. enter another.");
inline const QString DuplicateNumberText = QStringLiteral("This is a duplicate transaction number.");
// `number` + " is a duplicate transaction number!"
QString duplicatePaymentText(qint64 number);
// Whether a bank row of the company carries `number`.
bool transactionNumberInUse(db::Connection& connection, int coyCode, qint64 number);
// Whether a payment of the company carries `number`.
bool paymentNumberInUse(db::Connection& connection, int coyCode, qint64 number);

// ---- Header

// The header boxes.
struct PaymentEntry {
    int coyCode = 0;
    QString bankCode, acctNo;
    QString payType = paymentKind::Electronic;
    qint64 number = 0;
    QDate date;
    bool refund = false;
    QString payee;  // the payee box as typed
};

enum class PaymentSave {
    Saved,
    NoAccount,      // the bank account is not on file
    NoNumber,       // a number of 0 or less
    NumberInUse,    // a bank row of the company carries the number
    Duplicate,      // a payment of the company carries the number
    UnknownClient,  // a refund to a customer that is not on file
    Missing,        // the payment to change is no longer on file
    Renumber,       // a line's journal line is missing: nothing was renumbered
    GstLocked,      // a new date for a payment a finalised GST return counted (db::GstLockedEditText)
};
inline const QString RenumberFailedText = QStringLiteral("Could not change cheque number in details.");

// A new payment with no lines; the reservation is settled on the account: the number used
// moves its counter up (never down), the other reserved number goes back while its counter
// still holds it.
PaymentSave addPayment(db::Connection& connection, const PaymentEntry& entry, const PaymentNumbers& numbers);
// Writes the header boxes into payment `tranNum`. A changed number renumbers the lines, their
// journal lines and the bank row first, after checking that every line's journal line is there.
// The bank row follows the date and payee; the lines follow the date, and a changed payee's tax.
// The date of a payment whose header, lines or journal lines a GST return counted stays.
PaymentSave editPayment(db::Connection& connection, qint64 tranNum, const PaymentEntry& entry);

// ---- Lines

// The line dialog's boxes.
struct PaymentLineEntry {
    qint64 lineId = 0;      // the line being edited; 0 adds a line
    QString account;
    QString narrative;
    sys::Money amount;      // a minus sign typed is dropped
    sys::Money tax;
    bool addTax = false;    // the amount excludes the tax
    QString invoiceNo;      // the invoice box
    QString chargeLine;     // INVSUPLINE of the supplier charge line chosen from the charges list
};

struct PostingOptions {
    bool openingBalance = false;   // the opener sets the balance: CURRBAL is left alone
    bool overdraftAccepted = false;
};

enum class PaymentPosting {
    Posted,
    Question,         // the overdraft question must be answered first; nothing written
    Missing,          // the payment is no longer on file
    LineMissing,      // the line being edited or deleted is no longer the payment's
    Locked,           // presented or counted by a GST return
    UnknownAccount,   // no such ledger account
    OtherDepartment,  // the account is not of the bank account's department
    NoAmount,         // a line amount of 0
    NoTotal,          // the payment's total would be 0 or less
    NoBankAccount,    // the paying account is not on file
    NoLines,          // a line deletion on a payment without lines
    Overpaid,         // the charge owes less now than the line pays: another payment settled it
};
inline const QString NoTotalText = QStringLiteral("There must be an amount greater than zero");
inline const QString LineAmountText = QStringLiteral("Amount must be greater than 0!");
inline const QString LockedLinesText = QStringLiteral("Cannot delete details of a reconciled transaction.");
inline const QString NoDetailsText = QStringLiteral("No details to delete.");
inline const QString PresentedPaymentText = QStringLiteral("Cannot delete ... has been reconciled!");
inline const QString OtherDepartmentText =
    QStringLiteral("This ledger account does not use the same department as the bank account!");
inline const QString UnknownAccountText = QStringLiteral("Cannot find this cash account!");
inline const QString PaymentOverdraftText = QStringLiteral("Overdraft not permitted in this account...proceed?");
inline const QString PaymentOverdraftLimitText = QStringLiteral("Transaction exceeds overdraft limit...proceed?");
// What a form says of a refusal (empty for Posted and Question).
QString paymentRefusalText(PaymentPosting result);

struct PaymentPosted {
    PaymentPosting result = PaymentPosting::Posted;
    QString question;
    QString refusal;  // Overpaid: what the charge owes now and the payment that paid it
    qint64 lineId = 0;
    int lineNo = 0;
    sys::Money before, after;  // the payment's total before and after
    sys::Money gst;            // its tax total after
};
// Saves a line of payment `key` (`entry.lineId` 0 adds one).
PaymentPosted postPaymentLine(db::Connection& connection, const PaymentKey& key, const PaymentLineEntry& entry,
                              const PostingOptions& options = {});
// Deletes line `lineId` with its journal lines, gives back what it settled, and moves the bank
// row, the balance and the header's totals.
PaymentPosted deletePaymentLine(db::Connection& connection, const PaymentKey& key, qint64 lineId,
                                const PostingOptions& options = {});
// Deletes the payment with its lines, journal lines, settlements and bank row; its amount goes
// back to the balance.
PaymentPosted deletePayment(db::Connection& connection, const PaymentKey& key, const PostingOptions& options = {});

// The narrative (REASON) of the payment's bank row; `name` is the customer's or supplier's name.
QString paymentNarrative(const Payment& payment, const QString& name);

// ---- The line's amounts by account

// Tax applies to a line when the payment may carry tax and the account takes GST. A line with
// tax whose document a GST return counts instead (`countedByDocument`) says so
// (db::GstThroughDocument): the return leaves it to its document, and nothing locks it.
struct PaymentLineAmounts {
    sys::Money total, busAmt, domAmt, gst;       // the line row
    sys::Money journalAmount, journalBusAmt, journalGst;
    int gstCalc = 0;                             // the journal line's GSTCALC (0 or db::GstThroughDocument)
    sys::Money domesticAmount;                   // the domestic line's AMOUNT (split accounts)
};
PaymentLineAmounts paymentLineAmounts(sys::Money amount, sys::Money tax, bool addTax, bool taxApplies,
                                      int businessPercent, bool countedByDocument);

// ---- Cheque words

// Appends the words of a group of one to three digits ("115": "One Hundred and Fifteen ").
void groupInWords(const QString& group, QString& text);
// The amount in words as a cheque prints it ("Twelve dollars and zero cents."); no sign.
QString amountInWords(sys::Money amount);

} // namespace cashbook
