// Job cards raised from customer actions and service items.
#include "customers/ServiceJobCards.h"

#include "company/LinkKeys.h"
#include "customers/JobNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"

namespace customers {

// Raises a job card for a customer in a single transaction and words the messages that go with the
// outcome. The customer is looked up first, then a number is taken, the postal address is copied
// in and the card is written. The result reports what happened, so database errors do not reach
// the caller as exceptions. A separate check tells whether an item already has a card.
QString clientNotFoundText(const QString& cliCode)
{
    return QStringLiteral("Could not find the client record. Please check that") + cliCode
        + QStringLiteral(" is a valid client code.");
}

// Customer ABC with suffix 12 reads "Job card # ABC-12 has been created with low priority."
QString jobCardCreatedText(const QString& cliCode, const QString& suffix)
{
    return QStringLiteral("Job card # ") + cliCode + QLatin1Char('-') + suffix + QLatin1Char(' ')
        + QStringLiteral("has been created with low priority.");
}

NewJobCardResult createCustomerJobCard(db::Connection& connection, const NewJobCardRequest& request,
                                       const QDate& today)
{
    NewJobCardResult result;
    // The trimmed code is used for the lookup, the link key and the job number alike, so that they
    // agree.
    const QString cliCode = request.cliCode.trimmed();
    const QString clientCoy = company::linkKey(cliCode, request.coyCode);
    try {
        db::Transaction transaction(connection);
        db::Query client(connection);
        client.setSql(QStringLiteral("SELECT * FROM CLIENTS WHERE COYCODE = :coy AND CLICODE = :code"));
        client.bind(QStringLiteral("coy"), QString::number(request.coyCode));
        client.bind(QStringLiteral("code"), cliCode);
        client.open();
        // A blank code is refused whatever the lookup found. Returning here leaves the transaction
        // uncommitted, before a job number has been taken.
        if (cliCode.isEmpty() || client.eof()) {
            result.outcome = JobCardOutcome::ClientNotFound;
            return result;
        }
        client.close();
        // Read and advanced in this transaction, as every creator of job cards takes its number.
        const QString suffix = takeJobNumber(connection, request.coyCode, cliCode);

        // The address is optional: a customer without a CLIWIP row still gets a card, with its
        // three location lines empty.
        db::Query wip(connection);
        wip.setSql(QStringLiteral("SELECT POSTADDR1, POSTADDR2, POSTADDR3 FROM CLIWIP WHERE CLIENTCOY = :key"));
        wip.bind(QStringLiteral("key"), clientCoy);
        wip.open();

        const QString jobNo = jobNumberFor(cliCode, suffix);
        db::Query card(connection);
        db::openRow(card, QStringLiteral("CLIJOBS"), 0);
        card.append();
        // The common fields are filled first, so the values set below have the last word on any
        // field both touch.
        setNewJobCard(card, request.coyCode, cliCode, jobNo, today);
        card.set(QStringLiteral("CLIJOBNO"), QString());
        card.set(QStringLiteral("DESC"), request.description);
        card.set(QStringLiteral("EMPCODE"), QString());
        card.set(QStringLiteral("CONTACT"), QString());
        card.set(QStringLiteral("WORKTYPE"), QString());
        card.set(QStringLiteral("REGIOID"), request.regioId.toUpper());
        card.set(QStringLiteral("ITEMID"), request.itemId);
        card.set(QStringLiteral("BAYNO"), 0);
        card.set(QStringLiteral("OPEN"), 1);
        card.set(QStringLiteral("BUDGET"), 0.0);
        // POSTADDR1 to POSTADDR3 go to LOCATION1 to LOCATION3, line for line.
        for (int line = 1; line <= 3; ++line)
            card.set(QStringLiteral("LOCATION%1").arg(line),
                     wip.eof() ? QString() : wip.asString(QStringLiteral("POSTADDR%1").arg(line)));
        card.set(QStringLiteral("ENDDATE"), request.endDate);
        card.post();

        transaction.commit();
        // Set only after the commit, so a commit that throws is reported as Failed and gives out
        // no job number.
        result.outcome = JobCardOutcome::Created;
        result.suffix = suffix;
        result.jobNo = jobNo;
    } catch (const db::Error&) {
        result.outcome = JobCardOutcome::Failed;
    }
    return result;
}

// Counts open and closed cards alike, since JOBOPEN is not tested.
bool itemHasJobCard(db::Connection& connection, int coyCode, const QString& itemId)
{
    return connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE COYCODE = ? AND ITEMID = ?"),
                       {QString::number(coyCode), itemId})
               .toInt()
        > 0;
}

} // namespace customers
