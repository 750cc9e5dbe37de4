// The job card routines that the job card form and the other openers share: saving a new or
// changed card (with its number taken from the customer's counter), raising a card for a
// customer from the customer screens, removing a card with everything that hangs off it, and
// the test that refuses it while work is unbilled. A card is
// found by its own key, company, customer and job number: job numbers are unique per customer
// only, so two customers of a company may carry the same typed number.
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Clock.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace jobs {

// A job card as the routines that read or charge it name it. The card routines need only the
// first three; quick entry and the estimates carry the links they write beside each row.
struct JobCardKey {
    int coyCode = 0;
    QString cliCode;     // CLICODE
    QString jobNo;       // JOBNO
    QString cliJobLink;  // CLIJOBLINK
    QString linkCode;    // the card's LINKCODE, or "coy-0" when it has none
    QString clientCoy;   // the customer's link key (CLIENTCOY)
};

// What the job card form collects for a card.
struct JobCardEntries {
    QString jobNo;    // the code box
    QString barCode;  // CLIJOBNO
    QString description;
    QString empCode, testBy, checkBy;
    QString contact;  // CONTACT: the contact's name as shown
    QString workType;
    QString location1, location2, location3;
    QString regioId;  // stored upper-cased
    QString reason;   // a booking reason, as stored
    QString notes;
    int bayNo = 0;
    int priority = 0;  // 0 Low, 1 Medium, 2 High
    bool closed = false;
    sys::Money budget;  // a fixed price or budget
    QDate startDate, endDate;
};

enum class JobCardSave { Saved, TooLong, Duplicate, Missing };

struct JobCardSaveResult {
    JobCardSave outcome = JobCardSave::Saved;
    QString jobNo;   // the number the card was saved under
    QString suffix;  // a new card: the customer's LASTJOBNO now
};

inline const QString kJobCodeTooLong =
    QStringLiteral("Job code is longer than 20 characters.  Delete client and give them a shorter code.");
inline const QString kDuplicatedJob =
    QStringLiteral("You have duplicated either a job number or bar code.  Please correct and try again.");

// Adds a card for customer `key.cliCode` of company `key.coyCode`. In one write transaction: the
// customer's LASTJOBNO is read and advanced by the job number rule (never backwards); when the
// code box still holds `proposedJobNo`, the number offered at New, the card takes the customer
// code, "-" and the advanced suffix, passing over numbers the customer's cards already carry, so
// two workstations adding cards for one customer never save one number; a code typed instead is
// kept as typed and uses up a number all the same. The job number and a bar code must be new
// among the customer's cards (Duplicate: nothing written). A code over 20 characters is TooLong.
// Throws db::Error when a write fails; nothing is then written.
JobCardSaveResult addJobCard(db::Connection& connection, const JobCardKey& key, const JobCardEntries& entries,
                             const QString& proposedJobNo, const QDate& today);

// Writes the entries into the card with row identity `cardId`; Missing when it is gone. The job
// number of a saved card does not change. Throws db::Error when the write fails.
JobCardSaveResult changeJobCard(db::Connection& connection, const JobCardKey& key, qint64 cardId,
                                const JobCardEntries& entries);

// Whether the card has unbilled labour, materials or plant rows.
bool jobHasUnbilledEntries(db::Connection& connection, const JobCardKey& card);

// Removes the card with its ledger rows, write-offs, invoices and their lines, credit and debit
// notes, receivables and receipts, in one transaction. Rows of other customers or companies that
// carry the same job number stay. Returns false when there is no such card; throws db::Error and
// removes nothing when a write fails, and db::GstLockedError (removing nothing) when one of its
// invoices, write-offs, notes or receipts was counted by a finalised GST return or is dated inside
// a finalised return's period.
bool deleteJobCard(db::Connection& connection, const JobCardKey& card);

// Job cards raised for a customer from outside the job card form: from a due action of the
// actions centre and from a service item of the items hub. The card and the customer's new
// LASTJOBNO are written together, so a card never stands without its number being used up.

inline const QString kJobCardFailed = QStringLiteral("Could not create a new job card.");

// "Could not find the client record. Please check that" + code + " is a valid client code."
QString clientNotFoundText(const QString& cliCode);
// "Job card # CODE-n has been created with low priority."
QString jobCardCreatedText(const QString& cliCode, const QString& suffix);

// What the caller's screen supplies for the new card.
struct NewJobCardRequest {
    int coyCode = 0;
    QString cliCode;
    QString description;  // DESC
    QString regioId;      // REGIOID (stored upper case)
    QString itemId;       // ITEMID, empty when the card is not for a service item
    QDate endDate;        // ENDDATE
};

enum class JobCardOutcome { Created, ClientNotFound, Failed };

struct NewJobCardResult {
    JobCardOutcome outcome = JobCardOutcome::Failed;
    QString suffix;  // the new LASTJOBNO
    QString jobNo;   // CLICODE-suffix
};

// Finds the customer of the company (exact code), works out its next job number from LASTJOBNO
// by the job number rule and, in one transaction, inserts the card (low priority, open, no bar
// code, the customer's postal address as its location) and rewrites LASTJOBNO. On a failure
// nothing is written.
NewJobCardResult createCustomerJobCard(db::Connection& connection, const NewJobCardRequest& request,
                                       const QDate& today = sys::today());

// Whether the company already has a job card for service item `itemId`.
bool itemHasJobCard(db::Connection& connection, int coyCode, const QString& itemId);

} // namespace jobs
