// Job cards raised for a customer from outside the job card form: from a due action of the
// actions centre and from a service item of the items hub. The card and the customer's new
// LASTJOBNO are written together, so a card never stands without its number being used up.
#pragma once

#include <QDate>
#include <QString>
#include "platform/system/Clock.h"

namespace db {
class Connection;
}

namespace customers {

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

} // namespace customers
