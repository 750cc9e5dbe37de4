// Recurring bank entries (rent, loan repayments, standing orders): the next run date of a
// schedule, the shares of a definition's amount, the entries due, and the run that posts one
// entry. A run is one write transaction: the account's balance and reference counter, the bank
// row, the "AP" journal line and the schedule's advance are written together or not at all.
//
// Use (the run form's "Run"):
//     const auto due = cashbook::dueRecurring(connection, 1, sys::today());
//     const auto run = cashbook::runRecurring(connection, 1, due[0].tranLink, due[0].nextRun);
//     if (run.result != cashbook::RecurringRunResult::Posted) ui::refuse(recurringRunText(run.result));
#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Query;
}

namespace cashbook {

// WEEKLY of a schedule: 0 monthly on RUNDAY every RUNMTH months, else every 1, 2 or 3 weeks.
// The date after `from`: weekly entries add 7, 14 or 21 days; a monthly entry moves RUNMTH months
// on (into the next year past December) to its RUNDAY, or to the month's last day when the month
// is shorter. An invalid schedule (no day or month step, another frequency) gives an invalid date.
QDate nextRunDate(const QDate& from, int weekly, int runDay, int runMonths);

// The shares of a definition's amount on an account of `businessPercent`: BUSAMT the business
// share, DOMAMT the rest when the percent is below 100, GSTAMT the GST inside the business share
// when GST is charged on the entry (`hasGst`) at `rate` (0 when the company has no GST).
struct RecurringShares {
    sys::Money busAmt;
    sys::Money domAmt;
    sys::Money gstAmt;
};
RecurringShares recurringShares(sys::Money amount, int businessPercent, bool hasGst, sys::Percent rate);

// An entry due for running, as the run form lists it.
struct DueEntry {
    QString tranLink;   // TRANLINK
    QString descr;      // DESCR
    sys::Money amount;  // ACTAMT
    QDate nextRun;      // NEXTRUN
    QString acctCode;   // ACCTCODE
    QString bankCode;   // BANKCODE: bank-acctno
};
// The company's active entries whose next run is on or before `today`, in the order of their keys.
// The same rows opened in `q` with all the definition's fields, for the run form's grid.
void selectDueRecurring(db::Query& q, int coyCode, const QDate& today);
std::vector<DueEntry> dueRecurring(db::Connection& connection, int coyCode, const QDate& today);

inline const QString NothingDueText = QStringLiteral("No transactions due today.");
inline const QString NothingToChangeText = QStringLiteral("Nothing to change.");
inline const QString RunAmountText = QStringLiteral("Either put an amount in the field, or cancel the operation.");
inline const QString ChangeAmountText = QStringLiteral("Enter a value, or cancel.");
inline const QString DefinitionGoneText = QStringLiteral("Could not find transaction information.");
inline const QString RunFailedText = QStringLiteral("Unable to update bank transactions. Run discontinued.");
inline const QString AlreadyRunText =
    QStringLiteral("This transaction has been run or changed at another workstation.  Nothing was posted.");
inline const QString BadScheduleText =
    QStringLiteral("The schedule of this transaction is incomplete.  Nothing was posted.");

enum class RecurringRunResult {
    Posted,
    Missing,       // the definition is not on file
    NotDue,        // inactive, or no longer due with the next run that was listed
    BadSchedule,   // no valid next run date
    NoAccount,     // the bank account is not on file
};
struct RecurringRun {
    RecurringRunResult result = RecurringRunResult::Posted;
    qint64 ref = 0;     // the reference number posted
    QDate nextRun;      // the schedule's next run after the posting
    bool active = true; // the entry is still active
};
QString recurringRunText(RecurringRunResult result);

// Posts the company's entry `tranLink` once, dated at its next run, when it is still active and
// due with `listedNextRun` (so two workstations running one listed entry post it once). With
// `newAmount` the definition's amount changes for good first: AMOUNT and ACTAMT, and BUSAMT,
// DOMAMT and GSTAMT from its account's business percent and the company's GST. Throws db::Error
// with nothing written when a row cannot be written.
RecurringRun runRecurring(db::Connection& connection, int coyCode, const QString& tranLink,
                          const QDate& listedNextRun, std::optional<sys::Money> newAmount = std::nullopt);

} // namespace cashbook

namespace cashbook {

// ---- The schedule of a definition

inline const QString ScheduleNoEnd = QStringLiteral("CONT");
inline const QString ScheduleStopDate = QStringLiteral("SDATE");
inline const QString ScheduleFixedNumber = QStringLiteral("FXNUM");

struct Schedule {
    QString type = ScheduleNoEnd;  // TYPE
    QDate finDate;                 // FINDATE of a stop-date entry
    int numTrans = 0;              // NUMTRANS of a fixed-number entry
    int weekly = 0;                // WEEKLY
    int runDay = 1;                // RUNDAY of a monthly entry
    int runMonths = 1;             // RUNMTH of a monthly entry
    bool active = true;            // TRACTIVE
};
// The schedule of the company's definition `tranLink`; nullopt when it is not on file.
std::optional<Schedule> readSchedule(db::Connection& connection, int coyCode, const QString& tranLink);

inline const QString ScheduleValuesText = QStringLiteral("Must enter valid values to save!");
inline const QString CompleteScheduleText = QStringLiteral("Must complete the schedule, or delete entry!");
inline const QString SaveBeforeExitText = QStringLiteral("Save or cancel before exiting!");

enum class ScheduleSave { Saved, Invalid, Missing };
// Stores `schedule` on the definition. The run count restarts for a new schedule and when an
// inactive entry is made active again; saving an active entry keeps its count, so a
// fixed-number entry never runs more than its number. FINDATE is kept unless the entry ends at
// a stop date; NEXTRUN is not touched.
ScheduleSave saveSchedule(db::Connection& connection, int coyCode, const QString& tranLink, const Schedule& schedule,
                          bool newSchedule);

} // namespace cashbook

namespace cashbook {

// ---- The definition of a recurring entry, as the recurring entries' tab saves it

struct RecurringEntry {
    bool deposit = false;   // DEPOSIT: a deposit from a customer, else a withdrawal to a supplier
    QString descr;          // DESCR
    QString purpose;        // ACCTCODE: the ledger account
    QString bankCode;       // BANKCODE: bank-acctno of one of the company's accounts
    sys::Money amount;      // AMOUNT and ACTAMT
    QString who;            // WHO: the customer or supplier code as typed
    QDate nextRun;          // NEXTRUN
};

inline const QString DefinitionAmountText = QStringLiteral("Transaction amount must be entered.");
inline const QString DuplicateDefinitionText = QStringLiteral("Duplicate transaction codes are not permitted!");
inline const QString DefinitionNotSavedText =
    QStringLiteral("Save did not succeed - make sure you have entered all the key fields!");
// The refusal of a next run date not after the last run.
QString runDateOrderText(const QDate& lastRun);

enum class DefinitionSave { Saved, NoAmount, NoAccount, Duplicate, RunDateOrder, Missing };
struct DefinitionSaved {
    DefinitionSave result = DefinitionSave::Saved;
    QString tranLink;  // the definition's key after the save
    QDate lastRun;     // with RunDateOrder
};

// Adds the company's definition (`previousLink` empty) or changes the definition `previousLink`.
// Each save takes the next number of the bank account (LASTREFNO + 1) in its own transaction and
// keys the definition department-purpose-payee-number, so two definitions with one account,
// purpose and payee never share a key. The shares follow the account's business percent; GST is
// charged when the company and the account have it and a supplier on file is registered.
// NoAccount: the bank account or the ledger account is not on file.
DefinitionSaved saveRecurringEntry(db::Connection& connection, int coyCode, const RecurringEntry& entry,
                                   const QString& previousLink = {});
// Deletes the company's definition `tranLink`; false when it is not on file.
bool deleteRecurringEntry(db::Connection& connection, int coyCode, const QString& tranLink);

} // namespace cashbook
