// The rules of the cash book that every writer of its tables keeps, in one place: the link keys
// that tie banks, bank rows, journal lines, receipts and payments together; the link values and
// reason codes; the business share and the GST of an amount (a ledger account itself is read by
// company::ledgerAccount); the locks; the number counters of a bank account and its balance.
// Forms and postings of the cash book, and the receipts of the debtors, build keys and amounts
// here only.
//
// Use:
//     using namespace cashbook;
//     const QString account = accountKey(1, "020100", "1234567-00");      // 1-020100-1234567-00
//     db::Transaction transaction(connection);
//     const qint64 ref = takeTransactionNumber(connection, account);      // LASTREFNO + 1
//     const QString entry = entryLink("020100", "1234567-00", ref);       // 020100-1234567-00-1000001
//     const LedgerAccount income = ledgerAccount(connection, 1, "400");
//     line["BNKTRNLNK"] = lineLink(entry, 1);                             // ...-1000001-1
//     line["SRCHCODE"] = entrySearchCode(income.linkCode, income.code, ref);  // 1-400-1000001
//     moveBalance(connection, account, amount);                           // CURRBAL += amount
//     transaction.commit();
// The counters and the balance need the caller's write transaction (db::Transaction), so that
// two workstations never take one number or lose a change of a balance.
#pragma once

#include <optional>

#include <QString>

#include "company/JournalLines.h"
#include "company/LedgerAccounts.h"
#include "platform/db/GstLock.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace company {
struct CompanySettings;
}

namespace cashbook {

// ---- Link values and reasons: the cash journal's own (company/JournalLines.h)

using company::JournalLink;
using company::NotBanked;
namespace reason = company::reason;

// TRANTYPE of a bank row.
namespace bankType {
inline const QString Deposit = QStringLiteral("DEP");
inline const QString Withdrawal = QStringLiteral("WD");
inline const QString Transfer = QStringLiteral("TR");
inline const QString Interest = QStringLiteral("INT");
inline const QString Fees = QStringLiteral("FEES");
inline const QString Cheque = QStringLiteral("CHQ");
} // namespace bankType

// SOURCE of a bank row: how the money moved.
namespace source {
inline const QString Eftpos = QStringLiteral("EFTPOS");
inline const QString CreditCard = QStringLiteral("Credit Card");
inline const QString Cash = QStringLiteral("Cash");
inline const QString Transfer = QStringLiteral("Transfer");
inline const QString Cheque = QStringLiteral("CHEQUE");
inline const QString Misc = QStringLiteral("Misc");
inline const QString Atm = QStringLiteral("ATM");
inline const QString Fees = QStringLiteral("FEES");
inline const QString Interest = QStringLiteral("INT");
inline const QString Recurring = QStringLiteral("AP");
inline const QString Details = QStringLiteral("DETAILS");     // separate lines, banked receipts
inline const QString TransferPair = QStringLiteral("TRNFR");  // the two rows of a transfer
inline const QString Electronic = QStringLiteral("EDI");      // payment rows
inline const QString CashPayment = QStringLiteral("CASH");
} // namespace source

// REASON of a payment's bank row: one of these and the payment's number.
inline const QString ChequeNarrative = QStringLiteral("Cheque No : ");
inline const QString ElectronicNarrative = QStringLiteral("Electronic Transfer : ");
inline const QString CashNarrative = QStringLiteral("Cash transaction : ");
// REF of a journal adjustment line: this and the journal number.
inline const QString JournalRefPrefix = QStringLiteral("JNL-");
// DESC of the line of a recurring run: this and the entry's description.
inline const QString RecurringNarrativePrefix = QStringLiteral("AP - ");
// SUPPCODE of a payment to no registered supplier.
inline const QString MiscPayee = QStringLiteral("MISC");

// TRANTYPE of a journal line: "I" on an income account, "E" on an expense account.
using company::ExpenseLine;
using company::IncomeLine;

// ---- Link keys. Parts are joined with "-" as given (codes trimmed), never padded.

// The company code as the text columns hold it ("1").
QString coyText(int coyCode);
// BANKLINK of a bank account: coy-bank-acctno (1-020100-1234567-00).
QString accountKey(int coyCode, const QString& bankCode, const QString& acctNo);
// The bank row's own link, bank-acctno-ref (020100-1234567-00-1000001): BNKTRNLNK of the bank
// row of an entry, BNKLINKNO of its journal lines; with a cheque number, BNKLINKNO of a payment's
// lines.
QString entryLink(const QString& bankCode, const QString& acctNo, const QString& ref);
QString entryLink(const QString& bankCode, const QString& acctNo, qint64 ref);
// BNKTRNLNK of the lines and receipts of a bank row: its entryLink, "-", coy.
QString lineLink(const QString& entryLink, int coyCode);
// FULLLINK of a bank row: bank-acctno-link (bank-acctno-coy for a transfer).
QString fullLink(const QString& bankCode, const QString& acctNo, const QString& linkCode);
// FULLCODE of a journal line or bank row: the account's one full code (company::fullCode).
QString fullCode(const QString& linkCode, const QString& account);
// SRCHCODE of the single line of a bank entry and of a recurring run: link-acct-ref.
QString entrySearchCode(const QString& linkCode, const QString& account, qint64 ref);
// The line of a bank entry, as a condition on CBACTTR binding the company code (text), the
// entry's entrySearchCode and its bank account number (BANKACCT). The search key names the
// department, the ledger account and the number only: the entry of the same number on the same
// ledger account in another bank account of the company carries it too, and so does the line of
// a journal numbered as the entry on that account (journalSearchCode); neither is the entry's.
QString entryLineCondition();
// The domestic line of a bank entry by its SPLITLINK (splitLink of the entry's link, the purpose's
// domestic account and its number) the same way, binding the company code, the split link and the
// entry's bank account number: a payment's domestic line of that number in another bank account,
// or a cash entry's, carries the same split link and is not the entry's.
QString entrySplitCondition();
// SRCHCODE of a payment line: link-acct-chq-lineno (domlink-acct-chq-lineno on its domestic line).
QString paymentSearchCode(const QString& linkCode, const QString& account, const QString& chequeNo, int lineNo);
// SRCHCODE of a cash line: acct-number-coy (the number: its line number, entry number, or the
// supplier invoice it pays).
QString cashSearchCode(const QString& account, const QString& number, int coyCode);
// SRCHCODE of a receipt's line, and REF of the receipt: payer-acct-invoice-n.
QString receiptSearchCode(const QString& payerCode, const QString& account, const QString& invoiceNo, qint64 n);
// SRCHCODE of a journal adjustment line: link-acct-journal number.
QString journalSearchCode(const QString& linkCode, const QString& account, qint64 journalNo);
// SPLITLINK of the domestic line of a payment: link-domacct-ref.
QString splitLink(const QString& linkCode, const QString& domesticAccount, const QString& ref);
// CHQBNKCOY of a payment: chq-acctno-coy.
QString chequeKey(const QString& chequeNo, const QString& acctNo, int coyCode);
// CHQSUPLNK of a payment: chq-payee-coy.
QString chequePayeeKey(const QString& chequeNo, const QString& payee, int coyCode);

// ---- Ledger accounts

// A ledger account as a journal line on it needs it, and its look-up: company/LedgerAccounts.h.
using company::LedgerAccount;
using company::ledgerAccount;

// ---- Amounts of a journal line

// `amount` x `percent` / 100, rounded once (the amount itself at 100, 0 at 0).
sys::Money businessShare(sys::Money amount, int percent);
// The GST inside a GST-inclusive amount: amount / (100 / rate + 1), rounded once as the entry
// screens show it; 0 at a rate of 0 (a company without GST has rate 0).
sys::Money gstInside(sys::Money amount, sys::Percent rate);

// What a journal line stores besides its amount.
struct LineTax {
    sys::Money busAmt;    // BUSAMT
    sys::Money gstAmt;    // GSTAMT
    int hasGst = 0;       // HASGST
    int zeroRated = 0;    // ZERORATED
    int gstCalc = 0;      // GSTCALC as written
};

// GST is on for a line on `account` when the company records GST and, for a department account,
// the department does too.
bool lineGstOn(const company::CompanySettings& company, const LedgerAccount& account);
// Whether a line on `account` carries GST: the company records GST (`companyGst`, its
// GSTENABLED switch), so does the account's department, GST applies to the account, and the
// payee (a supplier being paid) is registered for it. An account not on file takes none. Bank
// entries, cash lines, payments, recurring entries and their runs decide a line's GST here.
bool lineTakesGst(bool companyGst, const LedgerAccount& account, bool payeeRegistered = true);

// A customer receipt or supplier refund: the tax box proposes the GST inside the business share
// (0 when zero-rated or when GST does not apply to the account).
sys::Money receiptTaxProposal(sys::Money amount, const LedgerAccount& account,
                              const company::CompanySettings& company, bool zeroRated);
// The receipt's line: BUSAMT the business share; GSTAMT the tax box when GST applies to the
// account and the share is above 0; HASGST 1 when GST applies; GSTCALC 1 from the start when GST
// is on and the company is not on the payments basis; a zero-rated receipt carries no GST.
LineTax receiptLineTax(sys::Money amount, sys::Money tax, const LedgerAccount& account,
                       const company::CompanySettings& company, bool zeroRated);
// The receipt row's GSTAMT: the tax box unless zero-rated or GST does not apply to the account.
sys::Money receiptRowTax(sys::Money tax, const LedgerAccount& account, const company::CompanySettings& company,
                         bool zeroRated);

// The tax box of a cash line: the GST inside the whole amount when GST applies and the amount is
// above 0, else 0.
sys::Money cashTaxProposal(sys::Money amount, bool gstApplies, sys::Percent rate);
// The cash line's amounts: BUSAMT the amount; GSTAMT the tax box and HASGST 1 when GST applies
// and it is not zero-rated; GSTCALC 0.
LineTax cashLineTax(sys::Money amount, sys::Money tax, bool gstApplies, bool zeroRated);

// ---- Locks

// GSTCALC not 0: a finalised GST return counted the row; it keeps its amounts.
inline bool gstLocked(int gstCalc)
{
    return db::gstLocked(gstCalc);
}
// What the entry forms say of a reconciled bank row or a presented payment they keep.
inline const QString ReconciledText = QStringLiteral("Reconciled or presented.");
// RECONCILED 1 on a bank row: reconciled with a bank statement; its lines stay.
inline bool reconciled(int reconciledFlag)
{
    return reconciledFlag == 1;
}
// CONFIRMED 1 on a payment header: presented; it cannot be deleted.
inline bool presented(int confirmedFlag)
{
    return confirmedFlag == 1;
}

// ---- Bank accounts: counters and balance

// A bank account of a company (CBBNKACT) as the postings read it.
struct BankAccountRow {
    QString coyCode;
    QString bankCode;
    QString acctNo;
    QString bankLink;
    QString description;
    bool isDefault = false;
    bool overdraftAllowed = false;   // ALLOWOD
    sys::Money overdraftLimit;       // ODAMOUNT: the lowest balance the account may reach
    sys::Money openingBalance;       // OPENBAL: the balance before the transactions on file
    sys::Money currentBalance;       // CURRBAL
    qint64 lastRef = 0;              // LASTREFNO
    qint64 lastCheque = 0;           // LASTCHQ
};
// The account whose BANKLINK is `bankLink`; nullopt when none.
std::optional<BankAccountRow> bankAccountByKey(db::Connection& connection, const QString& bankLink);

// A new account's counters: the last transaction and cheque numbers it starts from.
inline constexpr qint64 FirstLastRef = 1000000;
inline constexpr qint64 FirstLastCheque = 0;

// LASTREFNO + 1 of the account, written back; needs a write transaction. Throws db::Error
// (ErrorKind::Missing) when the account is not on file.
qint64 takeTransactionNumber(db::Connection& connection, const QString& bankLink);
// A number the user typed over the one proposed has been used: LASTREFNO becomes the higher of
// itself and `used`, so the counter never moves back.
void settleTransactionNumber(db::Connection& connection, const QString& bankLink, qint64 used);
// Gives back the number just reserved: LASTREFNO becomes `reserved` - 1 only while it still
// holds `reserved` (nobody took a number since); returns whether it did.
bool handBackTransactionNumber(db::Connection& connection, const QString& bankLink, qint64 reserved);
// The same three for the cheque counter LASTCHQ.
qint64 takeChequeNumber(db::Connection& connection, const QString& bankLink);
void settleChequeNumber(db::Connection& connection, const QString& bankLink, qint64 used);
bool handBackChequeNumber(db::Connection& connection, const QString& bankLink, qint64 reserved);

// CURRBAL += `change`, by increment so that two workstations never lose one's change.
void moveBalance(db::Connection& connection, const QString& bankLink, sys::Money change);
// What an import's run did to the company's account `acctNo`, in one statement: CURRBAL +=
// `change` (by increment) and, where given, its last cheque and transaction numbers set.
void moveImportedBalance(db::Connection& connection, const QString& coyCode, const QString& acctNo, sys::Money change,
                         std::optional<qint64> lastCheque, std::optional<qint64> lastRef);

// The questions asked before a bank row moves the balance of an account.
inline const QString OverdraftNotPermittedText = QStringLiteral("Overdraft not permitted...proceed anyway?");
inline const QString OverdraftLimitText = QStringLiteral("Transaction exceeds overdraft limit...proceed?");
// The question a movement to `newBalance` must ask first (empty: none). Deposits never ask; any
// other movement asks when the balance goes below 0 without an overdraft, or below the limit.
QString overdraftQuestion(const BankAccountRow& account, sys::Money newBalance, bool deposit);

} // namespace cashbook
