// The GST lock check of the entry screens and the postings.
#include "platform/db/GstLock.h"

#include <QLocale>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace db {

// The marks are written into the text as numbers, so the condition adds no ? and a caller's own
// values keep their positions. With alias "T." it reads COALESCE(T.GSTCALC, 0) NOT IN (0, 2). A
// null GSTCALC counts as 0, open; without COALESCE the test would yield null instead of a plain
// answer.
QString gstLockedSql(const QString& alias)
{
    return QStringLiteral("COALESCE(%1GSTCALC, 0) NOT IN (%2, %3)").arg(alias).arg(GstOpen).arg(GstThroughDocument);
}

bool gstLockedRows(Connection& connection, const QString& table, const QString& condition, const QVariantList& values)
{
    // The brackets around the condition keep an OR inside it from escaping the lock test. All
    // three texts go in with one arg() call, so a % followed by a digit inside the condition is
    // not taken for a place marker.
    const QVariant found =
        connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND %3").arg(table, condition, gstLockedSql()), values);
    return found.toInt() > 0;
}

std::optional<GstReturnPeriod> finalisedGstPeriod(Connection& connection, int coy, const QDate& date)
{
    if (!date.isValid() || !connection.hasTable(QStringLiteral("CBGST")))
        return std::nullopt;
    Query q(connection);
    // Both ends belong to the period, and where periods overlap the one that begins first is
    // returned.
    q.setSql(QStringLiteral("SELECT GSTBEGDATE, GSTENDDATE FROM CBGST WHERE COYNO = ? AND GSTBEGDATE <= ? "
                            "AND GSTENDDATE >= ? ORDER BY GSTBEGDATE"));
    q.bind(1, coy);
    q.bind(2, date);
    q.bind(3, date);
    q.open();
    if (q.eof())
        return std::nullopt;
    return GstReturnPeriod{q.asDate(QStringLiteral("GSTBEGDATE")), q.asDate(QStringLiteral("GSTENDDATE"))};
}

QString finalisedPeriodText(const GstReturnPeriod& period)
{
    const QString pattern = QStringLiteral("d MMMM yyyy");
    return QStringLiteral("The G.S.T. return for %1 to %2 is final: nothing dated in that period can be entered, "
                          "changed or deleted.")
        .arg(QLocale().toString(period.start, pattern), QLocale().toString(period.end, pattern));
}

void refuseFinalisedDate(Connection& connection, int coy, const QDate& date)
{
    if (const auto period = finalisedGstPeriod(connection, coy, date))
        throw GstLockedError(finalisedPeriodText(*period));
}

namespace {

// An empty or unfamiliar basis reads as P: with countedOn "P", a basis of "" or "X" counts, while
// " i " is trimmed and raised to "I" and does not.
bool counts(const QString& countedOn, const QString& basis)
{
    const QString letter = basis.trimmed().toUpper();
    const bool known = letter == QLatin1String("P") || letter == QLatin1String("I") || letter == QLatin1String("H");
    return countedOn.contains(known ? letter : QStringLiteral("P"), Qt::CaseInsensitive);
}

} // namespace

void refuseFinalisedDate(Connection& connection, int coy, const QDate& date, const GstCountingBases& bases)
{
    if (!date.isValid() || !connection.hasTable(QStringLiteral("CBGST")))
        return;
    // GSTTYPE is named in the SELECT only where the table has it; without it every return is
    // judged on the company's basis.
    const bool keptBasis = connection.hasField(QStringLiteral("CBGST"), QStringLiteral("GSTTYPE"));
    Query q(connection);
    q.setSql(QStringLiteral("SELECT GSTBEGDATE, GSTENDDATE%1 FROM CBGST WHERE COYNO = ? AND GSTBEGDATE <= ? "
                            "AND GSTENDDATE >= ? ORDER BY GSTBEGDATE")
                 .arg(keptBasis ? QStringLiteral(", GSTTYPE") : QString()));
    q.bind(1, coy);
    q.bind(2, date);
    q.bind(3, date);
    // Every period holding the date is tried, since an earlier one may have been saved on a basis
    // that does not count the row while a later one does.
    for (q.open(); !q.eof(); q.next()) {
        const QString saved = keptBasis ? q.asString(QStringLiteral("GSTTYPE")).trimmed() : QString();
        // With countedOn "P", a return saved as "I" lets the date pass while the company is on
        // "I", but refuses it once the company is on "P".
        if (counts(bases.countedOn, saved.isEmpty() ? bases.companyBasis : saved) || counts(bases.countedOn, bases.companyBasis))
            throw GstLockedError(
                finalisedPeriodText({q.asDate(QStringLiteral("GSTBEGDATE")), q.asDate(QStringLiteral("GSTENDDATE"))}));
    }
}

// The periods are a snapshot: a return finalised after construction is not seen by refuse().
// Without the table the list stays empty and every date passes.
FinalisedPeriods::FinalisedPeriods(Connection& connection, int coy)
{
    if (!connection.hasTable(QStringLiteral("CBGST")))
        return;
    Query q(connection);
    q.setSql(QStringLiteral("SELECT GSTBEGDATE, GSTENDDATE FROM CBGST WHERE COYNO = ? ORDER BY GSTBEGDATE"));
    q.bind(1, coy);
    q.open();
    for (; !q.eof(); q.next())
        periods_.push_back({q.asDate(QStringLiteral("GSTBEGDATE")), q.asDate(QStringLiteral("GSTENDDATE"))});
}

void FinalisedPeriods::refuse(const QDate& date) const
{
    if (!date.isValid())
        return;
    for (const GstReturnPeriod& period : periods_) {
        // The first and last days are refused too.
        if (period.start <= date && date <= period.end)
            throw GstLockedError(finalisedPeriodText(period));
    }
}

// Counted rows are looked for first, so the caller's own refusal wins over the period text when
// both apply.
void refuseLockedRows(Connection& connection, int coy, const QString& table, const QString& dateField,
                      const QString& condition, const QVariantList& values, const QString& refusal)
{
    if (!connection.hasTable(table))
        return;
    if (gstLockedRows(connection, table, condition, values))
        throw GstLockedError(refusal);
    if (!connection.hasTable(QStringLiteral("CBGST")))
        return;
    // The earliest finalised period that holds one of the rows: one look, whatever their number.
    Query q(connection);
    q.setSql(QStringLiteral("SELECT G.GSTBEGDATE, G.GSTENDDATE FROM CBGST G WHERE G.COYNO = ? AND EXISTS "
                            "(SELECT 1 FROM %1 T WHERE (%2) AND T.%3 >= G.GSTBEGDATE AND T.%3 <= G.GSTENDDATE) "
                            "ORDER BY G.GSTBEGDATE LIMIT 1")
                 .arg(table, condition, dateField));
    q.bind(1, coy);
    // The company's ? comes first in the statement, so values[0] goes to parameter 2, values[1] to
    // 3.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 2, values[i]);
    q.open();
    if (!q.eof())
        throw GstLockedError(finalisedPeriodText({q.asDate(QStringLiteral("GSTBEGDATE")), q.asDate(QStringLiteral("GSTENDDATE"))}));
}

} // namespace db
