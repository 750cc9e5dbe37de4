// Job cards: added and changed from the job card form, raised for a customer from its service
// items and actions, and removed by the card's own key.
#include "jobs/JobCards.h"

#include <utility>

#include <QList>
#include <QPair>
#include <QVariantList>

#include "company/LinkKeys.h"
#include "jobs/JobNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "platform/db/RowById.h"

namespace jobs {

namespace {

// Writes the fields that a new and a changed card have in common. The card must already be in
// append or edit state, and the caller posts it. The job number comes in as its own parameter,
// because neither key.jobNo nor e.jobNo need be the number the card is saved under; JOBNO itself
// is not written here.
void setEntries(db::Row& card, const JobCardKey& key, const QString& jobNo, const JobCardEntries& e)
{
    // The links are built from company, customer and job number, so they are worked out afresh on
    // each save and stay in step with the card.
    const jobs::JobCardKeys keys = jobs::jobCardKeys(key.coyCode, key.cliCode, jobNo);
    card.set(QStringLiteral("LINKCODE"), keys.linkCode);
    card.set(QStringLiteral("CLIJOBLINK"), keys.cliJobLink);
    card.set(QStringLiteral("CLIENTCOY"), keys.clientCoy);
    card.set(QStringLiteral("CLICODE"), key.cliCode.trimmed());
    // Stored trimmed, because addJobCard() looks for duplicates with the trimmed bar code.
    card.set(QStringLiteral("CLIJOBNO"), e.barCode.trimmed());
    card.set(QStringLiteral("DESC"), e.description);
    // The form's flag is turned round: a closed card stores 0, an open one 1.
    card.set(QStringLiteral("JOBOPEN"), e.closed ? 0 : 1);
    card.set(QStringLiteral("REASON"), e.reason.trimmed());
    card.set(QStringLiteral("ENABLED"), 1);
    card.set(QStringLiteral("EMPCODE"), e.empCode.trimmed());
    card.set(QStringLiteral("TESTBY"), e.testBy.trimmed());
    card.set(QStringLiteral("CHECKBY"), e.checkBy.trimmed());
    card.set(QStringLiteral("PRIORITY"), e.priority);
    card.set(QStringLiteral("REGIOID"), e.regioId.toUpper());
    card.set(QStringLiteral("BAYNO"), e.bayNo);
    card.set(QStringLiteral("CONTACT"), e.contact);
    card.set(QStringLiteral("WORKTYPE"), e.workType.trimmed());
    card.set(QStringLiteral("LOCATION1"), e.location1);
    card.set(QStringLiteral("LOCATION2"), e.location2);
    card.set(QStringLiteral("LOCATION3"), e.location3);
    card.set(QStringLiteral("BUDGET"), QVariant::fromValue(e.budget));
    card.set(QStringLiteral("STARTDATE"), e.startDate);
    card.set(QStringLiteral("ENDDATE"), e.endDate);
    card.set(QStringLiteral("JOBNOTES"), e.notes);
}

// clientCoy holds customer and company in one key, so no separate company test is needed. The
// field name is joined into the SQL and must be a literal; the value is compared as given, so
// callers trim it first.
bool customerHasCard(db::Connection& connection, const QString& clientCoy, const QString& field, const QString& value)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE CLIENTCOY = ? AND %1 = ?").arg(field),
                             {clientCoy, value}).toInt() > 0;
}

} // namespace

JobCardSaveResult addJobCard(db::Connection& connection, const JobCardKey& key, const JobCardEntries& entries,
                             const QString& proposedJobNo, const QDate& today)
{
    JobCardSaveResult result;
    const QString cliCode = key.cliCode.trimmed();
    const QString clientCoy = company::linkKey(cliCode, key.coyCode);
    const QString typed = entries.jobNo.trimmed();
    // Both sides are trimmed, so a stray blank in the code box does not turn the offered number
    // into a typed one.
    const bool proposed = typed == proposedJobNo.trimmed();
    // Tested before the transaction opens, so a typed code that is too long uses up no number.
    if (typed.size() > 20) {
        result.outcome = JobCardSave::TooLong;
        return result;
    }
    db::Transaction transaction(connection);
    // The number is taken here, inside the write: what was offered at New may have gone to
    // another workstation meanwhile. A typed code uses up a number all the same.
    const QString suffix = jobs::takeJobNumber(connection, key.coyCode, cliCode);
    // The offered number is built again from the suffix just taken. If SMITH-7 was offered and
    // another workstation has saved it since, this card becomes SMITH-8, so callers must show
    // result.jobNo and not the number they offered.
    const QString jobNo = proposed ? jobs::jobNumberFor(cliCode, suffix) : typed;
    // The length is tested again because a built number can outgrow the limit: an 18-character
    // customer code with "-" and suffix 10 makes 21. An emptied code box is reported as Duplicate.
    // Returning here, or at the duplicate test below, skips the commit, so the customer's counter
    // keeps its old value.
    if (jobNo.isEmpty() || jobNo.size() > 20) {
        result.outcome = jobNo.isEmpty() ? JobCardSave::Duplicate : JobCardSave::TooLong;
        return result;
    }
    const QString barCode = entries.barCode.trimmed();
    // An empty bar code is left out of the test, since many cards of a customer may have none and
    // the second such card would otherwise count as a duplicate.
    if (customerHasCard(connection, clientCoy, QStringLiteral("JOBNO"), jobNo)
        || (!barCode.isEmpty() && customerHasCard(connection, clientCoy, QStringLiteral("CLIJOBNO"), barCode))) {
        result.outcome = JobCardSave::Duplicate;
        return result;
    }
    db::Query card(connection);
    db::openRow(card, QStringLiteral("CLIJOBS"), 0);
    card.append();
    // Runs before setEntries(), so where both write a field the form's entry wins.
    jobs::setNewJobCard(card, key.coyCode, cliCode, jobNo, today);
    setEntries(card, key, jobNo, entries);
    // Set for a new card only. In setEntries() it would also reset the value each time an existing
    // card is changed.
    card.set(QStringLiteral("INVOICED"), 0);
    card.post();
    transaction.commit();
    result.jobNo = jobNo;
    result.suffix = suffix;
    return result;
}

// The card is found by cardId alone. key supplies the company and customer for the links, and
// neither key.jobNo nor entries.jobNo is read.
JobCardSaveResult changeJobCard(db::Connection& connection, const JobCardKey& key, qint64 cardId,
                                const JobCardEntries& entries)
{
    JobCardSaveResult result;
    db::Transaction transaction(connection);
    db::Query card(connection);
    db::openRow(card, QStringLiteral("CLIJOBS"), cardId);
    if (card.eof()) {
        result.outcome = JobCardSave::Missing;
        return result;
    }
    // The stored number is passed on to setEntries(), so the rebuilt links keep matching the
    // card's JOBNO whatever the code box holds.
    result.jobNo = card.asString(QStringLiteral("JOBNO"));
    card.edit();
    setEntries(card, key, result.jobNo, entries);
    card.post();
    transaction.commit();
    return result;
}

bool jobHasUnbilledEntries(db::Connection& connection, const JobCardKey& card)
{
    // The order follows the question marks in the statement below: company, job number, customer
    // link.
    const QVariantList key{card.coyCode, card.jobNo.trimmed(), company::linkKey(card.cliCode, card.coyCode)};
    // The materials ledger has its own names for the job number and the billed flag, so the names
    // travel with each table.
    const struct {
        const char* table;
        const char* jobField;
        const char* billedField;
    } ledgers[] = {{"TSLEDGER", "JOBNO", "BILLED"}, {"MATLEDG", "CLIJOBNO", "MATBILLED"}, {"PLTLEDGER", "JOBNO", "BILLED"}};
    for (const auto& l : ledgers) {
        if (!connection.hasTable(QLatin1String(l.table)))
            continue;
        // COALESCE makes a billed flag that was never filled count as 0, so such a row is unbilled
        // and holds the card.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COYCODE = ? AND %2 = ? AND CLIENTCOY = ? "
                                           "AND COALESCE(%3, 0) = 0")
                                .arg(QLatin1String(l.table), QLatin1String(l.jobField), QLatin1String(l.billedField));
        if (connection.scalar(sql, key).toInt() > 0)
            return true;
    }
    return false;
}

// Does not ask jobHasUnbilledEntries(); a caller that must keep unbilled work has to ask before
// calling this. The steps run in a fixed order: find the card, refuse locked rows, delete the
// invoice lines, then the tables that carry the customer link.
bool deleteJobCard(db::Connection& connection, const JobCardKey& card)
{
    const QString jobNo = card.jobNo.trimmed();
    const QString clientCoy = company::linkKey(card.cliCode, card.coyCode);
    const QVariantList key{card.coyCode, jobNo, clientCoy};
    db::Transaction transaction(connection);
    // Without a card the routine stops here, so ledger rows that carry the same key but have no
    // card are left alone.
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE COYCODE = ? AND JOBNO = ? AND CLIENTCOY = ?"),
                          key).toInt() == 0)
        return false;
    // What a finalised GST return counted, or what lies in its period, is never deleted with the card.
    for (const auto& [table, date] : {std::pair{"WRITEOFF", "ENT_DATE"}, std::pair{"CBINVOICE", "INVDATE"},
                                      std::pair{"CBNOTES", "CRDR_DATE"}, std::pair{"TRANJOU", "PAY_DATE"}})
        db::refuseLockedRows(connection, card.coyCode, QLatin1String(table), QLatin1String(date),
                             QStringLiteral("COYCODE = ? AND CLIJOBNO = ? AND CLIENTCOY = ?"), key);
    // Invoice lines carry no customer link: they go with the card's invoices.
    if (connection.hasTable(QStringLiteral("INVDETAIL")) && connection.hasTable(QStringLiteral("CBINVOICE")))
        connection.exec(QStringLiteral("DELETE FROM INVDETAIL WHERE COYCODE = ? AND CLIJOBNO = ? AND INVCLICOY IN "
                                       "(SELECT INVCLICOY FROM CBINVOICE WHERE COYCODE = ? AND CLIJOBNO = ? "
                                       "AND CLIENTCOY = ?)"),
                        {card.coyCode, jobNo, card.coyCode, jobNo, clientCoy});
    // The invoice lines must be gone before this list runs, because they are found through
    // CBINVOICE, which it empties of the card's invoices. Take care with the field names: in
    // CLIJOBS the field CLIJOBNO holds the bar code, so the card itself is matched on JOBNO, while
    // most of the other tables keep the job number in CLIJOBNO.
    const QList<QPair<QString, QString>> tables = {
        {QStringLiteral("TSLEDGER"), QStringLiteral("JOBNO")},
        {QStringLiteral("MATLEDG"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("PLTLEDGER"), QStringLiteral("JOBNO")},
        {QStringLiteral("WRITEOFF"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("CBINVOICE"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("CBNOTES"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("DEBTORS"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("TRANJOU"), QStringLiteral("CLIJOBNO")},
        {QStringLiteral("CLIJOBS"), QStringLiteral("JOBNO")},
    };
    for (const auto& [table, field] : tables) {
        if (!connection.hasTable(table))
            continue;
        connection.exec(QStringLiteral("DELETE FROM %1 WHERE COYCODE = ? AND %2 = ? AND CLIENTCOY = ?").arg(table, field), key);
    }
    transaction.commit();
    return true;
}

QString clientNotFoundText(const QString& cliCode)
{
    return QStringLiteral("Could not find the client record. Please check that") + cliCode
        + QStringLiteral(" is a valid client code.");
}

// For customer SMITH and suffix 8 this gives "Job card # SMITH-8 has been created with low
// priority." Pass the bare suffix, not the whole job number, or the customer code would appear
// twice.
QString jobCardCreatedText(const QString& cliCode, const QString& suffix)
{
    return QStringLiteral("Job card # ") + cliCode + QLatin1Char('-') + suffix + QLatin1Char(' ')
        + QStringLiteral("has been created with low priority.");
}

// A database error does not reach the caller: it comes back as the outcome Failed. Other kinds of
// exception pass through.
NewJobCardResult createCustomerJobCard(db::Connection& connection, const NewJobCardRequest& request,
                                       const QDate& today)
{
    NewJobCardResult result;
    const QString cliCode = request.cliCode.trimmed();
    const QString clientCoy = company::linkKey(cliCode, request.coyCode);
    try {
        db::Transaction transaction(connection);
        db::Query client(connection);
        client.setSql(QStringLiteral("SELECT * FROM CLIENTS WHERE COYCODE = :coy AND CLICODE = :code"));
        client.bind(QStringLiteral("coy"), QString::number(request.coyCode));
        client.bind(QStringLiteral("code"), cliCode);
        client.open();
        // Tested before a number is taken, so an unknown customer leaves no counter changed. The
        // empty code is refused by itself, as a customer row with a blank code could otherwise
        // match.
        if (cliCode.isEmpty() || client.eof()) {
            result.outcome = JobCardOutcome::ClientNotFound;
            return result;
        }
        client.close();
        // Read and advanced in this transaction, as every creator of job cards takes its number.
        const QString suffix = takeJobNumber(connection, request.coyCode, cliCode);

        db::Query wip(connection);
        // The customer link alone finds the address, as it already includes the company. A
        // customer without a row here still gets a card, with empty locations.
        wip.setSql(QStringLiteral("SELECT POSTADDR1, POSTADDR2, POSTADDR3 FROM CLIWIP WHERE CLIENTCOY = :key"));
        wip.bind(QStringLiteral("key"), clientCoy);
        wip.open();

        const QString jobNo = jobNumberFor(cliCode, suffix);
        db::Query card(connection);
        db::openRow(card, QStringLiteral("CLIJOBS"), 0);
        card.append();
        setNewJobCard(card, request.coyCode, cliCode, jobNo, today);
        // Empty means no bar code, which addJobCard() leaves out of its duplicate test.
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
        // Copies POSTADDR1 to LOCATION1 and so on up to 3, so both sets of field names must keep
        // the same numbering.
        for (int line = 1; line <= 3; ++line)
            card.set(QStringLiteral("LOCATION%1").arg(line),
                     wip.eof() ? QString() : wip.asString(QStringLiteral("POSTADDR%1").arg(line)));
        card.set(QStringLiteral("ENDDATE"), request.endDate);
        card.post();

        transaction.commit();
        // Filled in only after the commit. If the commit throws, the result still has its starting
        // outcome Failed, with no suffix or job number.
        result.outcome = JobCardOutcome::Created;
        result.suffix = suffix;
        result.jobNo = jobNo;
    } catch (const db::Error&) {
        // By now the transaction object has been destroyed without a commit, so the number taken
        // and the card are dropped together.
        result.outcome = JobCardOutcome::Failed;
    }
    return result;
}

// Closed cards count too, since JOBOPEN is not tested. Pass a real item identity: cards raised
// without an item store the empty ITEMID they were given, so an empty itemId would match those.
bool itemHasJobCard(db::Connection& connection, int coyCode, const QString& itemId)
{
    return connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE COYCODE = ? AND ITEMID = ?"),
                       {QString::number(coyCode), itemId})
               .toInt()
        > 0;
}

} // namespace jobs
