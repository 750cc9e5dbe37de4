// What the bank transaction screen writes: an entry's bank row (deposit, withdrawal, interest,
// fees, or the sending row of a transfer with its receiving row on the other account), the single
// cash-journal line of an entry without details, the balances of both accounts and the number
// counters; and what deleting an entry takes back. Each save and each deletion is one write
// transaction: a refusal writes nothing, and a routine that throws db::Error has written nothing.
// Nothing is held open while the user is asked: when the new balance needs the overdraft
// question the routine writes nothing and returns it; answered Yes, the caller posts again with
// `overdraftAccepted`. The opening balance of an account is set here too.
//
// Use (the bank form's Save):
//     cashbook::BankEntry e{.type = cashbook::BankEntryType::Withdrawal, .ref = 1000001, ...};
//     auto saved = cashbook::saveBankEntry(connection, 1, account, e, std::nullopt, {});
//     if (saved.result == cashbook::BankPosting::Question && ui::askYesNo(saved.question))
//         saved = cashbook::saveBankEntry(connection, 1, account, e, std::nullopt, {.overdraftAccepted = true});
#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace cashbook {

// The type of an entry, as the screen's radio group numbers it.
enum class BankEntryType { Deposit = 0, Withdrawal = 1, Transfer = 2, Interest = 3, Fees = 4 };
// TRANTYPE of its bank row: "DEP", "WD", "TR", "INT", "FEES".
QString bankTypeCode(BankEntryType type);
// The type of a bank row's TRANTYPE; a payment row ("CHQ") shows as a withdrawal.
BankEntryType bankEntryType(const QString& tranType);
// Deposits and interest raise the balance; the others lower it.
bool raisesBalance(BankEntryType type);
// The bank row's AMOUNT of an entry of `magnitude`: + for deposits and interest, − otherwise.
sys::Money signedAmount(BankEntryType type, sys::Money magnitude);

// An entry as the screen's boxes hold it.
struct BankEntry {
    BankEntryType type = BankEntryType::Deposit;
    qint64 ref = 0;           // the reference box
    QDate date;
    QString purpose;          // ledger account code; empty for a transfer
    sys::Money amount;        // a magnitude
    sys::Money tax;           // the GST inside the amount, as the tax box holds it
    QString narrative;
    QString source;           // the source combo
    bool zeroRated = false;
    bool hasDetails = false;  // an entry with details keeps its amount from its lines
    QString destBank;         // a transfer's receiving account
    QString destAcct;
};

struct BankPostOptions {
    bool openingBalance = false;     // opening-balance mode: rows and lines, no balance
    bool overdraftAccepted = false;  // the overdraft question was answered Yes
};

inline const QString AmountNeededText = QStringLiteral("Transaction amount must be entered!");
inline const QString NotSavedText = QStringLiteral("Transaction not saved!");
inline const QString DestinationText = QStringLiteral("Please select a destination bank account.");
inline const QString InvalidPurposeText =
    QStringLiteral("Please select a valid journal account (Withdrawal/expense, deposit/income).");
inline const QString NoSourceText = QStringLiteral("Please select a source.");
inline const QString DuplicateRefText = QStringLiteral("Reference number is a duplicate.");
inline const QString SameDestinationText = QStringLiteral("Destination Account cannot be the same as source!");
inline const QString TransferLockedText =
    QStringLiteral("Transfer has been reconciled or you are viewing the destination. Cannot edit.");
inline const QString HasDetailsText = QStringLiteral("Remove all transaction details to delete.");
inline const QString ChequeRowText = QStringLiteral("Transaction is a cheque... delete in cheques maintenance!");
inline const QString ReconciledRowText = QStringLiteral("Entry has been reconciled....cannot delete!");
inline const QString DeleteFromSourceText = QStringLiteral("Must delete from the source account!");
inline const QString ReceivingRowGoneText =
    QStringLiteral("The receiving row of this transfer is no longer on file.  Nothing was saved.");
inline const QString GstLockedEntryText =
    QStringLiteral("G.S.T. has been calculated on this transaction: its amount, tax, account and date cannot change, "
                   "nor can it be deleted.");
inline const QString EntryGoneText = QStringLiteral("This transaction is no longer on file.");
inline const QString NoBankAccountText = QStringLiteral("The bank account is no longer on file.");
inline const QString BranchText = QStringLiteral("Bank account is not linked to account department!");

enum class BankPosting {
    Saved,
    Question,         // the overdraft question must be answered first; nothing written
    NoAccount,        // the bank account is not on file
    NoEntry,          // the entry to change or delete is not on file
    NoAmount,         // an amount of 0 where none is allowed
    NoDestination,    // a transfer without a receiving account on file
    SameAccount,      // a transfer to the account itself
    InvalidPurpose,   // no purpose, or the wrong kind for a deposit or withdrawal
    WrongBranch,      // the account allocates by branch and the purpose is of another
    NoSource,
    DuplicateRef,     // the reference is in use on the account
    PartnerLocked,    // a transfer whose receiving row is reconciled, or a receiving row
    PartnerGone,      // the receiving row of a transfer being edited is not on file
    Reconciled,       // a reconciled entry's amounts stay; it cannot be deleted
    GstLocked,        // a finalised GST return counted its journal line
    HasDetails,       // delete: the lines must be taken out first
    Cheque,           // a payment row: payment entry keeps it
    ReceivingRow,     // delete: the receiving row of a transfer
};

struct BankPosted {
    BankPosting result = BankPosting::Saved;
    QString question;        // with Question
    sys::Money balance;      // the account's balance after
    sys::Money destBalance;  // a transfer's receiving account's balance after
    qint64 destRef = 0;      // a new transfer's receiving number
};
// What the screen says of a refusal (empty for Saved and Question).
QString bankPostingText(BankPosting result);

// The number a new entry of the account starts with: LASTREFNO + 1, taken and written back in a
// write transaction of its own, so two workstations adding at once are offered two numbers.
// Throws db::Error (ErrorKind::Missing) when the account is not on file.
qint64 proposeEntryNumber(db::Connection& connection, const QString& bankLink);

// Adds `entry` (`previousRef` nullopt) or changes the account's entry `previousRef` to it. A
// transfer's receiving account stays as saved while it is edited.
BankPosted saveBankEntry(db::Connection& connection, int coyCode, const QString& bankLink, const BankEntry& entry,
                         std::optional<qint64> previousRef, const BankPostOptions& options = {});
// Deletes the account's entry `ref` with its journal lines and a transfer's receiving row, and
// takes its amount back out of the balances.
BankPosted deleteBankEntry(db::Connection& connection, int coyCode, const QString& bankLink, qint64 ref,
                           const BankPostOptions& options = {});

// The proposed tax of an amount on `purpose`: the GST inside it when the company records GST,
// the account's department does too and GST applies to the account; else 0.
sys::Money bankTaxProposal(db::Connection& connection, int coyCode, const QString& purpose, sys::Money amount);

// An earlier entry of the account with the same signed amount on the same date (payments
// aside), which the screen asks about before adding; nullopt when none.
struct MatchingEntry {
    qint64 ref = 0;
    QString narrative;
};
std::optional<MatchingEntry> matchingEntry(db::Connection& connection, int coyCode, const QString& bankLink,
                                           sys::Money signedAmount, const QDate& date);
inline QString matchingEntryText(const MatchingEntry& m)
{
    return QStringLiteral("New entry matches entry No. ") + QString::number(m.ref) + QStringLiteral(" for ")
        + m.narrative + QStringLiteral(". Save anyway?");
}

// The sum of the AMOUNT of every row of the account.
sys::Money transactionTotal(db::Connection& connection, const QString& bankLink);
// The sum of the AMOUNT of the account's rows other than payments' rows: the bank entries
// (deposits not yet on a statement, for an opening balance). Payment entry totals the payments.
sys::Money entriesTotal(db::Connection& connection, const QString& bankLink);

// ---- Opening balance

inline const QString OpeningLimitText = QStringLiteral("Balance exceeds overdraft limit....proceed?");
inline const QString OpeningOverdraftText = QStringLiteral("Overdraft not permitted....proceed?");
inline const QString AllowOverdraftText = QStringLiteral("Change account to allow overdraft!");
inline const QString ConfirmOpeningText = QStringLiteral("Confirm saving opening balances.");
// The overdraft question an opening balance of `balance` asks first (empty: none).
QString openingBalanceQuestion(db::Connection& connection, const QString& bankLink, sys::Money balance);
// Stores the opening balance: INITBAL := `balance`, STARTDATE and REC_DATE := `date`, RECOK 1.
// `balance` takes the place of the figure the opening-balance tab showed for the account and
// keeps the movements posted since: CURRBAL := CURRBAL − that figure + `balance`. The figure is
// the previous INITBAL when an opening balance was saved before; otherwise it is `shownBalance`,
// the account's balance when the tab showed it ("Current balance is :"; 0 on a fresh account),
// so that the figure confirmed is the account's balance on the start-up date. Confirming the
// figure shown leaves CURRBAL as it was. OPENBAL is the balance before the transactions on file
// (CURRBAL less their sum): the deposits and cheques not yet on the statement, entered before
// as transactions, are inside the opening balance and counted once.
// False when the account is not on file.
bool saveOpeningBalance(db::Connection& connection, const QString& bankLink, sys::Money balance, const QDate& date,
                        sys::Money shownBalance);

} // namespace cashbook
