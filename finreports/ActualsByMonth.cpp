// Actuals by month.
#include "finreports/ActualsByMonth.h"

#include <QHash>
#include <QLocale>

#include "finreports/ActualsLayout.h"
#include "finreports/YTDActuals.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace finreports {

namespace {

// Produces a year's booked amounts per ledger account, split into twelve months with a total. The
// chosen start becomes twelve date spans, one grouped query sums the journal lines over them, and
// a work row is written per listed account under the key that the run hands out. The printable
// document is then built from those stored rows, so writing, building and finishing must happen in
// that order.
constexpr int Months = 12;

// Each span starts the day after the previous one ends, so no day is missed or counted twice. A
// start of 15 April 2027 gives 15 to 30 April, then 1 to 31 May, and ends with 1 to 31 March 2028.
QList<DateSpan> monthRanges(const QDate& start)
{
    QList<DateSpan> months;
    QDate from = start;
    for (int m = 0; m < Months; ++m) {
        months.append(monthFrom(from));
        from = months.back().end.addDays(1);
    }
    return months;
}

} // namespace

WorkTables actualsByMonthTables()
{
    return {QStringLiteral("CBHDRACT"), {QStringLiteral("XTABACT1")}};
}

// On 20 April 2027 the day 30 days back is 21 March, so the result is 1 April 2026; from 1 May
// 2027 it is 1 April 2027.
QDate actualsByMonthStart(const QDate& today)
{
    const QDate back = today.addDays(-30);
    return QDate(back.month() >= 4 ? back.year() : back.year() - 1, 4, 1);
}

QString writeActualsByMonth(db::Connection& connection, ReportRun& run, const ActualsByMonthChoice& c)
{
    const QList<DateSpan> months = monthRanges(c.start);
    db::Transaction transaction(connection);
    QVariantMap header{
        {QStringLiteral("BUSNAME"),
         QStringLiteral("Income/expenditure summary for:  ") + reportBusinessName(connection, c.coy, c.linkCode)},
        {QStringLiteral("FROMTO"), QStringLiteral("From  %1 to %2").arg(sys::shortDateText(c.start), sys::shortDateText(c.end))},
        {QStringLiteral("TODATE"), QStringLiteral("Y.T.D. to ") + sys::shortDateText(c.end)}};
    for (int m = 0; m < Months; ++m)
        header.insert(QStringLiteral("COLHDR%1").arg(m + 1), QLocale().toString(months[m].start, QStringLiteral("MMMM")));
    const QString key = run.start(header);

    const QList<ReportAccount> accounts = reportAccounts(connection, c.coy, c.linkCode);
    // The whole amount of each account's lines (less their GST when it is left out) per month.
    const QHash<QString, QList<sys::Money>> booked = bookedBySpan(
        connection, c.coy, c.excludeGst ? QStringLiteral("T.AMOUNT - T.GSTAMT") : QStringLiteral("T.AMOUNT"), months);
    // Numbering runs on across the sections, so LINENO does not repeat within the run.
    int lineNo = 1;
    for (const QString& section : ReportSections) {
        for (const ReportAccount& a : accounts) {
            if (a.rptCat != section)
                continue;
            // The list has Months entries even for an account without lines, which keeps the
            // indexing below in range.
            const QList<sys::Money> amounts = bookedFor(booked, c.coy, a.fullCode, Months);
            QVariantMap row{{QStringLiteral("KEYCODE"), key},
                            {QStringLiteral("LINENO"), lineNo++},
                            {QStringLiteral("ACCTCODE"), a.acctCode},
                            {QStringLiteral("ACCTKEY"), key + QLatin1Char('-') + a.acctCode},
                            {QStringLiteral("RPTCAT"), a.rptCat},
                            {QStringLiteral("COL0"), a.descr}};
            sys::Money total;
            for (int m = 0; m < Months; ++m) {
                row.insert(QStringLiteral("ACT%1").arg(m + 1), QVariant::fromValue(amounts[m]));
                total += amounts[m];
            }
            row.insert(QStringLiteral("TOTAL"), QVariant::fromValue(total));
            connection.insert(QStringLiteral("XTABACT1"), row);
        }
    }
    transaction.commit();
    return key;
}

report::Document actualsByMonthReport(db::Connection& connection, const ActualsByMonthChoice& choice)
{
    ReportRun run(connection, actualsByMonthTables());
    const QString key = writeActualsByMonth(connection, run, choice);
    // The layout reads the work rows by key, so it must be built before the run is finished.
    report::Document doc = TYTDActuals{key}.build(connection);
    run.finish();
    return doc;
}

} // namespace finreports
