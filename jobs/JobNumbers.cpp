// Job card numbering and keys: job-number suffixes, generated bar codes, card keys and the
// job contact row.
#include "jobs/JobNumbers.h"

#include <cstdlib>

#include <QRandomGenerator>

#include "company/LinkKeys.h"
#include "platform/barcode/Ean13.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "platform/db/Table.h"

namespace jobs {

namespace {

// The totals a new card starts at 0; the others keep the table's empty value.
const char* const kNewCardTotals[] = {
    "TOTALCHARG", "TOTALWROFF", "TOTALCOST", "TOTALBILL", "TOTALDEBIT", "TOTALCRED",
    "TOTALGST",   "CURRDUE",    "UNCHTIME",  "UNCHDISB",  "C_TSCHARG",  "C_DISCHARG",
    "ACTTIMCHA",  "ACTDISCHA",  "YTDDISCOST", "YTDBILLED", "YTDPAID",   "LYRBILLED",
    "C_TSCOST",   "C_DISCOST",  "YTDTSCOST", "YTDTSCHA",  "WITHHELD",   "C_WROFF",
    "LYTIMCHA",   "LYTIMCOST",  "LYDISCHA",  "LYRWROFF",  "LYRPAID",
};

// Tests plain A to Z and a to z only; accented letters do not count.
bool isAsciiLetter(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// Counts up like an odometer from the last character, each place keeping its kind: A9 gives B0,
// and AZ gives BA. An empty number starts the count at 1.
QString NextJobNumber(const QString& lastJobNo)
{
    if (lastJobNo.isEmpty())
        return QStringLiteral("1");
    QString suffix = lastJobNo;
    // Only the first character decides: az becomes AZ and then BA, while 1z keeps its small letter
    // and becomes 2a.
    if (isAsciiLetter(suffix.at(0)))
        suffix = suffix.toUpper();

    // A 9, Z or z wraps to the start of its kind and carries to the left; the first character that
    // does not wrap ends the loop.
    for (int i = suffix.size() - 1; i >= 0; --i) {
        const QChar c = suffix.at(i);
        if (c == '9') {
            suffix[i] = '0';
        } else if (c == 'Z') {
            suffix[i] = 'A';
        } else if (c == 'z') {
            suffix[i] = 'a';
        } else {
            // A digit, a letter, or another character that simply moves to the next code.
            suffix[i] = QChar(c.unicode() + 1);
            return suffix;
        }
    }
    // Every character carried: the number grows by one place, as 99 -> 100 and ZZ -> AAA.
    const QChar first = suffix.at(0);
    // After a full carry the first character is 0, A or a. A leading 0 would add no value, so 1
    // goes in front; a letter is simply repeated, so Z9 becomes AA0.
    return (first == '0' ? QStringLiteral("1") : QString(first)) + suffix;
}

// Only the client code is trimmed: "ABC " with suffix 12 gives ABC-12.
QString jobNumberFor(const QString& cliCode, const QString& suffix)
{
    return cliCode.trimmed() + QLatin1Char('-') + suffix;
}

// Turns a draw into 12 digits plus the EAN-13 check digit. A draw of 123456 gives 123456000, is
// filled up to 123456000000 and ends as 1234560000005.
QString jobBarCodeFromDraw(qint32 draw)
{
    // Multiplied unsigned because signed overflow is undefined in C++. A draw of 3000000 passes
    // the 32-bit limit and wraps to -1294967296, whose magnitude is used.
    const auto wrapped = static_cast<qint32>(static_cast<quint32>(draw) * 1000u);
    // 64-bit magnitude: the one wrapped value -2^31 has no 32-bit absolute value.
    const qint64 magnitude = std::llabs(static_cast<qint64>(wrapped));
    QString body = QString::number(magnitude);
    // The magnitude has at most 10 digits, so zeros are always added, on the right, to reach the
    // 12 that the check digit is worked out from.
    if (body.size() < 12)
        body += QString(12 - body.size(), QLatin1Char('0'));
    return body + QString::number(barcode::ean13CheckDigit(body));
}

// Draws until the company has no card with the code. An empty `draw` means random numbers; a
// supplied one must vary, since repeating a taken code would never end the loop.
QString GenerateJobBarCode(db::Connection& connection, int coyCode,
                           const std::function<qint32()>& draw)
{
    const auto nextDraw = [&draw]() -> qint32 {
        if (draw)
            return draw();
        // bounded() leaves out its upper limit, so kHighestBarCodeDraw itself is not drawn.
        return QRandomGenerator::global()->bounded(kLowestBarCodeDraw, kHighestBarCodeDraw);
    };
    db::Query taken(connection);
    taken.add(QStringLiteral("SELECT COUNT(*) AS N FROM CLIJOBS"));
    taken.add(QStringLiteral("WHERE COYCODE = :iCoyCode AND CLIJOBNO = :sBarCode"));
    for (;;) {
        const QString code = jobBarCodeFromDraw(nextDraw());
        // Closed before the new code is bound, so that open() counts afresh on each pass.
        taken.close();
        taken.bind(QStringLiteral("iCoyCode"), QString::number(coyCode));
        taken.bind(QStringLiteral("sBarCode"), code);
        taken.open();
        if (taken.asInt(QStringLiteral("N")) == 0)
            return code;
    }
}

// For company 3 and job ABC-12, linkCode is 3-0 and cliJobLink is ABC-12-3-0.
JobCardKeys jobCardKeys(int coyCode, const QString& cliCode, const QString& jobNo)
{
    JobCardKeys keys;
    keys.coyCode = QString::number(coyCode);
    keys.clientCoy = company::linkKey(cliCode, coyCode);
    keys.linkCode = keys.coyCode + QStringLiteral("-0");
    keys.cliJobLink = jobNo.trimmed() + QLatin1Char('-') + keys.linkCode;
    return keys;
}

// Any number but 0 means open; a null or non-numeric value converts to 0 and so counts as closed.
bool isJobCardOpen(const QVariant& jobOpen)
{
    return jobOpen.toInt() != 0;
}

// The SQL counterpart of isJobCardOpen; change both together. The column is placed in the text as
// it stands, so it must be a name from the code and not user input.
QString jobCardOpenCondition(const QString& column, bool open)
{
    return (open ? QStringLiteral("%1 <> 0") : QStringLiteral("%1 = 0")).arg(column);
}

// Only fills in the row; posting it is left to the caller.
void setNewJobCard(db::Row& card, int coyCode, const QString& cliCode, const QString& jobNo,
                   const QDate& today)
{
    const JobCardKeys keys = jobCardKeys(coyCode, cliCode, jobNo);
    card.set(QStringLiteral("JOBNO"), jobNo.trimmed());
    card.set(QStringLiteral("COYCODE"), keys.coyCode);
    card.set(QStringLiteral("CLICODE"), cliCode.trimmed());
    card.set(QStringLiteral("CLIENTCOY"), keys.clientCoy);
    card.set(QStringLiteral("LINKCODE"), keys.linkCode);
    card.set(QStringLiteral("CLIJOBLINK"), keys.cliJobLink);
    card.set(QStringLiteral("JOBOPEN"), 1);
    card.set(QStringLiteral("ENABLED"), 1);
    card.set(QStringLiteral("INVOICED"), 0);
    card.set(QStringLiteral("PRIORITY"), 0);
    card.set(QStringLiteral("STARTDATE"), today);
    // With rowLook's five-day limit, an open card left at this date turns red 25 days after it was
    // opened.
    card.set(QStringLiteral("ENDDATE"), today.addDays(30));
    for (const char* total : kNewCardTotals)
        card.set(QLatin1String(total), 0.0);
}

// Returns the suffix alone; jobNumberFor makes the full number from it.
QString takeJobNumber(db::Connection& connection, int coyCode, const QString& cliCode)
{
    const QString clientCoy = company::linkKey(cliCode, coyCode);
    const auto taken = [&](const QString& suffix) {
        return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIJOBS WHERE CLIENTCOY = ? AND JOBNO = ?"),
                                 {clientCoy, jobNumberFor(cliCode, suffix)}).toInt() > 0;
    };
    return db::advanceCounter(connection, {QStringLiteral("CLIENTS"), QStringLiteral("LASTJOBNO"),
                                           QStringLiteral("CLIENTCOY = ?"), {clientCoy}},
                              [&](const QVariant& last) {
                                  QString next = NextJobNumber(last.toString());
                                  // Skips numbers that existing cards already use: with last
                                  // number 9 and a card ABC-10 for the client, 10 is passed over
                                  // and 11 is taken.
                                  while (taken(next))
                                      next = NextJobNumber(next);
                                  return QVariant(next);
                              })
        .toString();
}

namespace {

// Positions `contacts` on the job's contact row; false when there is none.
bool findJobContact(db::Table& contacts, int coyCode, const QString& cliCode, const QString& jobNo)
{
    contacts.open();
    contacts.setIndexName(QStringLiteral("CLIENTCOY"));
    const QString clientCoy = company::linkKey(cliCode, coyCode);
    // The range applies to the index just set, so locate() looks only at this client's rows and
    // cannot stop at another client's.
    contacts.setRange({clientCoy}, {clientCoy});
    return contacts.locate({QStringLiteral("INVNUM")}, {jobNo.trimmed()});
}

} // namespace

// A missing row gives an empty code, which setJobContact relies on in its comparison.
QString jobContactCode(db::Connection& connection, int coyCode, const QString& cliCode,
                       const QString& jobNo)
{
    db::Table contacts(connection, QStringLiteral("CBINVCON"));
    if (!findJobContact(contacts, coyCode, cliCode, jobNo))
        return {};
    return contacts.asString(QStringLiteral("CONCODE"));
}

// Updates the job's row or adds one. The key fields are written only for a new row, because an
// existing one was found by them; the contact code is set either way.
void saveJobContact(db::Connection& connection, int coyCode, const QString& cliCode,
                    const QString& jobNo, const QString& conCode)
{
    db::Table contacts(connection, QStringLiteral("CBINVCON"));
    if (findJobContact(contacts, coyCode, cliCode, jobNo)) {
        contacts.edit();
    } else {
        contacts.append();
        contacts.set(QStringLiteral("COYCODE"), QString::number(coyCode));
        contacts.set(QStringLiteral("CLICODE"), cliCode.trimmed());
        contacts.set(QStringLiteral("CLIENTCOY"), company::linkKey(cliCode, coyCode));
        contacts.set(QStringLiteral("INVNUM"), jobNo.trimmed());
        contacts.set(QStringLiteral("INVCLIENT"), jobNo.trimmed() + QLatin1Char('-') + cliCode.trimmed());
    }
    contacts.set(QStringLiteral("CONCODE"), conCode);
    contacts.post();
}

// An empty code removes the row instead of storing a blank contact, and an unchanged code writes
// nothing.
void setJobContact(db::Connection& connection, int coyCode, const QString& cliCode, const QString& jobNo,
                   const QString& conCode)
{
    if (conCode.isEmpty()) {
        removeJobContact(connection, coyCode, cliCode, jobNo);
        return;
    }
    if (conCode != jobContactCode(connection, coyCode, cliCode, jobNo))
        saveJobContact(connection, coyCode, cliCode, jobNo, conCode);
}

// Deletes by key without looking first, so a job that has no contact row is not an error.
void removeJobContact(db::Connection& connection, int coyCode, const QString& cliCode, const QString& jobNo)
{
    connection.exec(QStringLiteral("DELETE FROM CBINVCON WHERE COYCODE = ? AND CLIENTCOY = ? AND INVNUM = ?"),
                    {coyCode, company::linkKey(cliCode, coyCode), jobNo.trimmed()});
}

} // namespace jobs
