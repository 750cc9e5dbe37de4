// The job card routines that the job card form and the other openers share: saving a new or
// changed card (with its number taken from the customer's counter), removing a card with
// everything that hangs off it, and the test that refuses it while work is unbilled. A card is
// found by its own key, company, customer and job number: job numbers are unique per customer
// only, so two customers of a company may carry the same typed number.
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace jobs {

struct JobCardKey {
    int coyCode = 0;
    QString cliCode;
    QString jobNo;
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
// removes nothing when a write fails.
bool deleteJobCard(db::Connection& connection, const JobCardKey& card);

} // namespace jobs
