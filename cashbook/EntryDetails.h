// The lines of a bank entry with details, changed as one posting with the entry's amount and
// the account's balance. The details dialogs (customer receipts to deposit, cash lines chosen
// into the entry, lines taken out or edited in the deposit details) hand back what the user
// chose; postEntryChange() writes it all in one write transaction: the receipts and lines linked
// or unlinked, an edited line with the charge it pays, the bank row's AMOUNT (the signed total of
// the lines it holds: income lines added, expense lines subtracted), CSHACCDET, a new entry's
// bank row and counter, and the account's CURRBAL moved by the change. Nothing is held open
// while the user is asked: when the new balance needs the overdraft question, the routine writes
// nothing and returns the question; asked and answered Yes, the caller posts again with
// `overdraftAccepted`. A refusal writes nothing; a routine that throws db::Error has written
// nothing.
//
// Use (the bank form, after the receipts dialog returned OK):
//     cashbook::EntryChange change;
//     change.receipts = dialog.sDepositRefs;
//     const cashbook::EntryKey entry{.coyCode = 1, .bankLink = "1-020100-1234567-00", .ref = 1000001};
//     auto posted = cashbook::postEntryChange(connection, entry, change, newEntry);
//     if (posted.result == cashbook::EntryPosting::Question && ui::askYesNo(posted.question))
//         posted = cashbook::postEntryChange(connection, entry, change, newEntry, true);
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace cashbook {

// The entry whose lines change: the account's key and the entry's number.
struct EntryKey {
    int coyCode = 0;
    QString bankLink;
    qint64 ref = 0;
};
// The entry of the company whose bank row has the link `entryLink` (bank-acctno-ref).
std::optional<EntryKey> entryByLink(db::Connection& connection, int coyCode, const QString& entryLink);

// The bank row of an entry that has none yet (one being added on the bank form); for an entry
// on file, the date, narrative and department it is saved with.
struct NewEntry {
    bool deposit = true;  // "DEP", else "WD"
    QDate date;
    QString narrative;    // REASON; left empty, the row is named by its type (EntryNarrative)
    QString linkCode;     // the posting department
    int branch = 0;
    QString purpose;
};

// The narrative of an entry with details saved with an empty narrative box, so that bank lists
// and statements name it, as "Interest." and "Bank fees." name those entries.
inline const QString DepositEntryText = QStringLiteral("Deposit.");
inline const QString WithdrawalEntryText = QStringLiteral("Withdrawal.");
QString entryNarrative(const NewEntry& entry);

// A line of the entry as the line editor saves it.
struct LineEdit {
    qint64 lineId = 0;
    QString account;
    QDate date;
    QString narrative;
    sys::Money amount;
    sys::Money tax;
    bool zeroRated = false;
    bool gstEnabled = false;  // the company's GST switch
};

struct EntryChange {
    QStringList receipts;     // REF of receipts deposited into the entry
    QList<qint64> lines;      // cash lines chosen into it
    QList<qint64> removed;    // lines (and the receipts behind them) taken out
    std::optional<LineEdit> edit;
    // An entry without details turned into one with details: the search key of its single
    // journal line (SRCHCODE) and the split key of its domestic line, deleted with the change.
    QString replacesLine;
    QString replacesSplit;
    // Opening-balance mode: the lines and the bank row change, the balance does not.
    bool openingBalance = false;
    bool isEmpty() const { return receipts.isEmpty() && lines.isEmpty() && removed.isEmpty() && !edit; }
};

inline const QString ReceiptGoneText =
    QStringLiteral("A payment is no longer waiting to be deposited: another workstation banked or changed it.  "
                   "Nothing was deposited.");
inline const QString LineGoneText =
    QStringLiteral("A transaction is no longer waiting to be banked: another workstation took or changed it.  "
                   "Nothing was selected.");
inline const QString ReceiptLineText =
    QStringLiteral("This is a customer payment: change it in the payments, not here.");
inline const QString LockedLineText =
    QStringLiteral("G.S.T. has been calculated: only the narrative can be changed.");
inline const QString NotInEntryText =
    QStringLiteral("This line is no longer part of the transaction: another workstation changed it.");
inline const QString NoEntryText = QStringLiteral("The bank transaction is no longer on file.");

enum class EntryPosting {
    Posted,
    Question,        // the overdraft question must be answered first; nothing written
    NoAccount,       // the account is not on file
    NoEntry,         // the entry has no bank row and no new one was described
    ReceiptGone,     // a receipt is no longer waiting to be deposited
    LineGone,        // a cash line is no longer waiting to be banked
    NotInEntry,      // a line to take out or edit is not the entry's
    Reconciled,      // the entry is reconciled: its amount stays
    Locked,          // the edited line is GST-locked: only its narrative may change
    ReceiptLine,     // the edited line is a customer receipt's
    UnknownAccount,  // the edited line names no ledger account
    NoAmount,        // the edited line's amount is 0 or less
};

struct EntryPosted {
    EntryPosting result = EntryPosting::Posted;
    QString question;       // with Question: the overdraft question
    QString item;           // the receipt or line that was refused
    sys::Money before;      // the entry's signed amount before and after
    sys::Money after;
    sys::Money balance;     // the account's balance after
    int lines = 0;          // lines the entry holds after
};
EntryPosted postEntryChange(db::Connection& connection, const EntryKey& entry, const EntryChange& change,
                            const std::optional<NewEntry>& newEntry = std::nullopt, bool overdraftAccepted = false);
// What a form says when a change is refused (empty for Posted and Question, and for the refusals
// the forms word themselves: UnknownAccount, NoAmount).
QString refusalText(EntryPosting result);

// The lines an entry holds: the signed total of their amounts and of their GST, and how many.
struct EntryTotals {
    sys::Money amount;
    sys::Money gst;
    int lines = 0;
};
EntryTotals entryTotals(db::Connection& connection, int coyCode, const QString& lineLink);

} // namespace cashbook
