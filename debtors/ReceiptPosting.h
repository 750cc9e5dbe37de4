// The one way a receipt is written: the receipt row (TRANJOU), its cash-journal line (CBACTTR,
// found by SRCHCODE = the receipt's REF), the invoice's amount paid (DEBTORS.AMTPAID of the
// receivable, invoicing/Receivables.h), the customer's and job card's received totals
// (CLILEDG.YTDPAID, CLIJOBS.YTDPAID) and the customer's receipt counter (CLIENTS.PAYREF). The
// receipts form and the invoice payment dialogs call these routines; each is one write
// transaction, so a receipt is posted whole or not at all. A routine that throws db::Error has
// written nothing. Amounts are whole cents.
//
// Numbering. A customer receipt takes PAYREF + 1 of its customer inside the transaction (two
// workstations never take one number) and its reference "payer-account-invoice-n" is unique:
// a number whose reference is already on file is passed over. A supplier refund (suppliers keep
// no counter) takes the first number that gives a new reference.
//
// What is owed. A new customer receipt that carries the amount due its desk showed is checked
// inside its transaction against what the invoice owes then: when another desk has recorded a
// receipt (or a note or write-off) since, and this one is now above what is owed, it is refused
// (OwedChanged) with what is owed and the newest receipt of the invoice, so that the desk can say
// so or ask whether to record it all the same (shown again with what is owed now).
//
// Locks. A receipt that is banked (DEPOSITED 1) or counted by a GST return (GSTCALC 1) keeps
// its amount, tax and date and cannot be deleted; a receipt whose cash-journal line carries
// GSTCALC 1 cannot be deleted. A GSTCALC of 1 is never cleared. A finalised GST return's
// period refuses a receipt dated in it only when such a receipt counts in the return: a supplier
// refund always, a customer's receipt on the payments basis (platform/db/GstLock.h).
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "company/CompanySettings.h"
#include "invoicing/Receivables.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace debtors {

// ---- Pay methods: by position in the pay-method list of the receipt forms.

struct PayMethod {
    QString caption;
    QString code;  // PAYMETHOD
};
const QList<PayMethod>& payMethods();
inline constexpr int CreditRedemption = 8;  // "CRDD": written by the point of sale only
// The list position of a stored PAYMETHOD; 0 for an unknown code.
int payMethodPosition(const QString& code);

// ---- The income account.

struct AccountFacts {
    QString code;
    QString linkCode;
    int branch = 0;
    QString description;
    bool gstApplies = false;  // GSTAPPLIES = 1
    bool deptGst = true;      // its department records GST (always at company level)
    bool domestic = false;    // DOMESTIC = 1
    int allocPer = 0;         // private share in percent of a domestic account
    // The business share in percent: 100, or for a domestic account 100 - ALLOCPER.
    int businessPercent() const;
    // The note beside the account box: the description, and how much is domestic.
    QString note() const;
};
// What the receipt forms show beside an empty account box, which keeps Save grey.
inline const QString ChooseAccountText = QStringLiteral("Choose the income account: a payment is saved to one.");

// The income account a new receipt proposes: the one used last when it is given, else the
// company's default income account.
QString proposedReceiptAccount(const QString& lastUsed, const company::CompanySettings& company);

// The company's income account `code`; the link code and branch its lines carry follow the
// cash book's department rule (cashbook/CashBook.h): its department's, or the company code and 0.
std::optional<AccountFacts> accountFacts(db::Connection& connection, int coyCode, const QString& code);

// The tax proposed for an amount in the receipts form: the GST inside the business share of
// it, rounded once; 0 when zero-rated, when GST does not apply to the account or the company
// (or the account's department) charges none.
sys::Money taxProposal(sys::Money amount, const AccountFacts& account, const company::CompanySettings& company,
                       bool zeroRated);
// The tax proposed by the invoice payment dialogs: the GST inside the amount (0 with GST off).
sys::Money dialogTaxProposal(sys::Money amount, const company::CompanySettings& company);

// ---- The customer

struct CustomerFacts {
    QString name;         // FULLNAME
    bool canBill = true;  // CANBILL: 0 for a closed account
    qint64 payRef = 0;    // PAYREF: the customer's last receipt number
};
// The company's customer `cliCode` (CLIENTS by CLIENTCOY); nothing when there is none.
std::optional<CustomerFacts> customerFacts(db::Connection& connection, int coyCode, const QString& cliCode);

// ---- The job card of an invoice.

struct InvoiceFacts {
    QString description;  // DESC
    bool zeroRated = false;
    QString jobNo;        // JOBNO of its job card (empty: not for a job card)
    QString jobLink;      // CLIJOBLINK of that card
    QString jobDesc;
    // Its receivable row (DEBTORS by the same link key), read in the same statement as the
    // invoice; nothing when the invoice has none.
    std::optional<invoicing::Receivable> receivable;
};
// The customer's invoice (CBINVOICE by INVCLICOY); nothing when the customer has no such invoice.
// Its job card is found by the job link that invoicing keeps with it, never by a copy of the job
// number, and is read once, its description with it.
std::optional<InvoiceFacts> invoiceFacts(db::Connection& connection, int coyCode, const QString& cliCode,
                                         const QString& invoiceNo);

// ---- Receipts

enum class Payer { Customer, Supplier };
enum class TaxRule { ReceiptsForm, PaymentDialog };

struct ReceiptEntry {
    int coyCode = 0;
    Payer payer = Payer::Customer;
    QString payerCode;   // customer or supplier code
    QString invoiceNo;   // the invoice, or the supplier's charge number
    QString account;     // income account
    QString narrative;
    QDate payDate;
    sys::Money amount;
    sys::Money tax;      // the tax box
    bool zeroRated = false;
    int payMethod = 0;   // position in payMethods()
    QString jobNo;       // set when the receipt is for the invoice's job card; empty when not
    TaxRule rule = TaxRule::ReceiptsForm;
    QString lineDescription;  // DESC of the cash-journal line; empty: "Invoice No. " + invoice + narrative
    // The invoice's amount due (the receipt forms' balance) as the desk showed it; unset: the
    // receipt is not checked against what is owed.
    std::optional<sys::Money> dueWhenShown;
};

// The tax a customer receipt of `e` is saved with: its tax box, or the GST its invoice has left
// when the receipt settles the invoice (SettlementGst.h), which the receipts form shows before it
// is saved. `changedRef`: the receipt being edited, left out of the invoice's settlements.
// Throws db::Error.
sys::Money savedReceiptTax(db::Connection& connection, const ReceiptEntry& e, const QString& changedRef = {});

// What the receipts form needs to know of a stored receipt.
struct ReceiptState {
    bool exists = false;
    bool deposited = false;
    bool counted = false;      // GSTCALC 1 on the receipt
    bool lineExists = false;
    bool lineCounted = false;  // GSTCALC 1 on its cash-journal line
    bool locked() const { return deposited || counted; }
    bool deletable() const { return exists && !locked() && !lineCounted; }
};

// What a customer receipt stands on (see customerReceiptFacts below).
struct CustomerReceiptFacts {
    std::optional<CustomerFacts> customer;
    std::optional<InvoiceFacts> invoice;
    std::optional<AccountFacts> account;
    ReceiptState state;
    std::optional<company::CompanySettings> company;  // read when asked for
};

enum class ReceiptSave {
    Saved,
    UnknownPayer,    // no such customer (or supplier) of the company
    UnknownInvoice,  // the customer has no such invoice (the supplier no such charge)
    UnknownAccount,  // no such income account
    NoAmount,        // an amount of 0
    Locked,          // banked or counted: amount, tax and date cannot change
    Missing,         // the receipt is no longer on file
    OwedChanged,     // above what the invoice owes now, which changed since it was shown
};

struct ReceiptPosted {
    ReceiptSave result = ReceiptSave::Saved;
    QString ref;         // REF of the receipt written
    qint64 number = 0;   // its receipt number
    qint64 id = 0;       // a new receipt's row identity; 0 when not known (an edit)
    // A new customer receipt's facts as its transaction left them on file (what it read, moved
    // on by what it wrote), as customerReceiptFacts(…, ref) reads them after the commit; none
    // for a supplier refund, an edit, and an invoice number whose receivable the posting's
    // update may not have found under the key it read.
    std::optional<CustomerReceiptFacts> stored;
    // With OwedChanged: what the invoice owes now, and its newest receipt (empty: none).
    sys::Money owedNow;
    QString latestRef;
    sys::Money latestAmount;
};

// Checks an entry as recording it checks it, short of what is owed: Saved when the payer, the
// invoice (or charge), the account and the amount are valid. A screen asks it before it takes
// money that the receipt is to record.
ReceiptSave checkReceipt(db::Connection& connection, const ReceiptEntry& entry);

// What a desk says of an OwedChanged refusal: what the invoice owes now and the receipt that got
// there first.
QString owedChangedText(const QString& invoiceNo, const ReceiptPosted& refused);
// The question of a receipt form that may record it all the same (Yes records it; it is asked
// with No the default, ui::askYesNoDefaultNo, so Enter records nothing).
QString recordAnywayQuestion(const QString& invoiceNo, const ReceiptPosted& refused, sys::Money amount);

// The receipt reference: payer-account-invoice-n. The receipt (REF) and its cash-journal line
// (SRCHCODE) hold the same text, which banking follows from one to the other, so a reference
// longer than the receipt's REF column keeps its number and loses the end of the part before it.
inline constexpr int ReceiptReferenceWidth = 40;
QString receiptReference(const QString& payerCode, const QString& account, const QString& invoiceNo, qint64 n);

// Records a new receipt with its line and totals, and advances the customer's PAYREF.
ReceiptPosted recordReceipt(db::Connection& connection, const ReceiptEntry& entry);

// recordReceipt for a screen that may be asked to save again: when the server did not confirm
// the save (db::ErrorKind::OutcomeUnknown), the receipt it was to write is looked for, and one
// on file is reported as saved, so it is never recorded twice. When it is not on file it was not
// saved (db::ErrorKind::ServerAway); when the data cannot be read the outcome stays unknown.
ReceiptPosted recordReceiptOnce(db::Connection& connection, const ReceiptEntry& entry);

// How an edit numbers the receipt: it keeps its number (the receipts form), or it takes the
// payer's next number as a new receipt does, PAYREF advancing (the bank deposit's receipts).
enum class EditNumbering { Keep, Renumber };

// Saves an edit of the receipt with reference `ref` (payer and payer kind stay as stored). The
// totals move off the invoice and job card the receipt was for and onto those it is for now;
// with EditNumbering::Keep the reference keeps its number and PAYREF stays.
ReceiptPosted saveReceipt(db::Connection& connection, int coyCode, const QString& ref, const ReceiptEntry& entry,
                          EditNumbering numbering = EditNumbering::Keep);

enum class ReceiptDeletion { Deleted, Missing, Deposited, Counted };
// Deletes the receipt with its line, taking its amount off the totals it raised.
ReceiptDeletion deleteReceipt(db::Connection& connection, int coyCode, const QString& ref);

ReceiptState receiptState(db::Connection& connection, int coyCode, const QString& ref);

// What a customer receipt stands on, read together as it stands on file: the customer, the
// invoice with its receivable (and its job card when `withJobCard`), the income account, when
// `ref` is given the state of the receipt on file under it, and when `withCompany` the company's
// settings. Each part is exactly what its own look-up gives (nothing for an empty code;
// company::companySettings for the settings); the parts are read in one statement, and the job
// card of an invoice for one in one more. Throws db::Error.
CustomerReceiptFacts customerReceiptFacts(db::Connection& connection, int coyCode, const QString& cliCode,
                                          const QString& invoiceNo, const QString& account, const QString& ref = {},
                                          bool withJobCard = true, bool withCompany = false);

} // namespace debtors
