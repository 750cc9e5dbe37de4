// Journal accounts, their adjustment lines and the ledger control record: every write of them,
// and the posting of a balanced journal into the cash journal as "JNL" lines.
//
// The balance of a journal account (JCURRBAL) is always the sum of its unposted lines, credits
// adding and debits taking off: each save and delete of a line writes it again from the lines
// inside the same transaction, so two workstations at one account never leave it wrong. A
// journal's number is drawn from the company's counter (LSTJOUNO) in the transaction that saves
// its first line; the number the screen shows at "New" is only a proposal.
//
// Use:
//     const LineSave saved = saveAdjustment(connection, 1, "ADJ", 0, {.credit = true, .account = "400",
//                                           .date = today, .amount = sys::Money::whole(100)});
//     if (journalState(connection, 1, "ADJ").postable())
//         postJournal(connection, 1, "ADJ");
#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace ledger {

// The number of a company's first journal.
inline constexpr qint64 FirstJournalNumber = 100000;

// JCODECOY of a journal account and of its lines: the code, "-" and the company code.
QString journalLink(const QString& journalCode, int coyCode);

// ---- Journal accounts

struct JournalAccount {
    QString code;         // JCODE
    QString description;  // JDESC
    QString debit;        // JDEFDRLNK: the ledger account a debit line proposes
    QString credit;       // JDEFCRLNK
};

enum class AccountSave { Saved, NoCode, Duplicate, NotSaved };
// Adds (`adding`) or changes the company's journal account `account.code`. A new account starts
// with a balance of 0. The ledger account codes are stored as typed.
AccountSave saveJournalAccount(db::Connection& connection, int coyCode, const JournalAccount& account, bool adding);

enum class AccountDelete { Deleted, HasLines, NotDeleted };
// Deletes the journal account unless a line of the company carries its code, posted or not.
AccountDelete deleteJournalAccount(db::Connection& connection, int coyCode, const QString& code);

// ---- Adjustment lines

// What the journal screen shows and offers for one journal account.
struct JournalState {
    bool found = false;        // the company has this journal account
    sys::Money balance;        // JCURRBAL
    int unposted = 0;          // unposted lines
    QString journalNumber;     // JTRANNO of the unposted lines; empty when there are none
    // Posting is offered when the balance is nil to the cent and a line waits.
    bool postable() const { return found && balance.isZero() && unposted > 0; }
};
JournalState journalState(db::Connection& connection, int coyCode, const QString& journalCode);

// The number a new line of the journal account gets: that of its unposted lines, or the next of
// the company's counter (FirstJournalNumber while it stands at 0 or the company has no control
// record). Nothing is written.
qint64 proposedJournalNumber(db::Connection& connection, int coyCode, const QString& journalCode);

struct AdjustmentLine {
    bool credit = true;
    QString account;      // JACCTCODE
    QString description;  // JDESC
    QDate date;           // JDATE
    sys::Money amount;    // as typed; a credit is stored as it is, a debit negated
};

struct LineSave {
    enum Outcome { Saved, NoAccount, NoAmount, NotSaved } outcome = NotSaved;
    qint64 id = 0;              // the line's row
    qint64 journalNumber = 0;   // its JTRANNO
};
// Adds a line to the journal account (`id` 0) or changes unposted line `id`. The line takes its
// department link and type from its ledger account at every save. Nothing is written for an
// account the company does not have, an amount of 0, or a line that is gone or posted.
LineSave saveAdjustment(db::Connection& connection, int coyCode, const QString& journalCode, qint64 id,
                        const AdjustmentLine& line);
// Deletes unposted line `id` of the journal account; false when it is gone or posted.
bool deleteAdjustment(db::Connection& connection, int coyCode, const QString& journalCode, qint64 id);

struct PostResult {
    enum Outcome { Posted, NotOffered, NoAccount, NotPosted } outcome = NotPosted;
    int lines = 0;
    QString journalNumber;
    QString refusal;  // why it was not posted, when the user can do something about it
};
// Posts the journal account's unposted lines: one "JNL" cash-journal line each, and each marked
// posted, all in one transaction, so a failure or a stop half-way leaves nothing behind. Refused
// (NotOffered) unless journalState() offers it; stopped (NoAccount) when a line's ledger account
// is no longer there; not posted, with the `refusal` naming the period, when a line is dated
// inside a finalised GST return's period. `progress` hears of each line as it is written.
//
// Signs. A credit adds to an income account and lowers an expense account; a debit does the
// opposite. The cash journal keeps an expense account's lines as the expense (every report adds
// them up so), so an expense line carries the adjustment's sign turned: a debit of 10.00 to an
// expense account is a line of 10.00, a credit one of -10.00. GST follows the line's sign.
PostResult postJournal(db::Connection& connection, int coyCode, const QString& journalCode,
                       const std::function<void(int done, int total)>& progress = {});

// ---- Ledger control record

struct ControlRecord {
    QString description;  // JDESC
    QDate begin;          // PER_BEG
    QDate end;            // PER_END
    QString year;         // CURR_YEAR
    QString loan;         // CAPCODE3 of the depreciation control record
    QString prepaidTax;   // CAPCODE4
};
// The company's control record with its loan and prepaid-tax accounts; nullopt when it has none
// (the two accounts are empty when it has no depreciation control record).
std::optional<ControlRecord> controlRecord(db::Connection& connection, int coyCode);
// Creates or changes the company's control record and sets the loan and prepaid-tax accounts
// (trimmed) on its depreciation control record, creating that as "Depreciation control for  " +
// `busName` when it has none: both in one transaction, and a company never gets a second row of
// either. A new control record starts its journal counter at 0. Throws db::Error.
void saveControlRecord(db::Connection& connection, int coyCode, const ControlRecord& record, const QString& busName);

} // namespace ledger
