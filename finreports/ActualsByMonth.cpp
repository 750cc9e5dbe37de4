// Actuals by month.
#include "finreports/ActualsByMonth.h"

#include <array>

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

constexpr int Months = 12;

struct Range {
    QDate start, end;
};

std::array<Range, Months> monthRanges(const QDate& start)
{
    std::array<Range, Months> months;
    QDate from = start;
    for (Range& m : months) {
        m = {from, QDate(from.year(), from.month(), from.daysInMonth())};
        from = m.end.addDays(1);
    }
    return months;
}

using MonthAmounts = std::array<sys::Money, Months>;

// The whole amount of each account's lines (less their GST when it is left out) per month, in
// one pass over the company's lines of the twelve months. A whole-company account has the same
// full code in every company, so the lines are the company's own.
QHash<QString, MonthAmounts> bookedAmounts(db::Connection& connection, const ActualsByMonthChoice& c,
                                           const std::array<Range, Months>& months)
{
    const QString amount = c.excludeGst ? QStringLiteral("T.AMOUNT - T.GSTAMT") : QStringLiteral("T.AMOUNT");
    QString sql = QStringLiteral("SELECT T.FULLCODE");
    QVariantList values;
    for (const Range& m : months) {
        sql += QStringLiteral(", SUM(CASE WHEN T.TRANDATE BETWEEN ? AND ? THEN %1 ELSE 0 END)").arg(amount);
        values << m.start << m.end;
    }
    sql += QStringLiteral(" FROM CBACTTR T WHERE T.COYCODE = ? AND T.TRANDATE BETWEEN ? AND ? GROUP BY T.FULLCODE");
    values << QString::number(c.coy) << months.front().start << months.back().end;
    db::Query q(connection);
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values.at(i));
    q.open();
    QHash<QString, MonthAmounts> booked;
    const QStringList fields = q.fieldNames();
    for (; !q.eof(); q.next()) {
        MonthAmounts a;
        for (int m = 0; m < Months; ++m)
            a[m] = q.asMoney(fields.at(1 + m));
        booked.insert(q.asString(fields.at(0)).trimmed(), a);
    }
    return booked;
}

} // namespace

WorkTables actualsByMonthTables()
{
    return {QStringLiteral("CBHDRACT"), {QStringLiteral("XTABACT1")}};
}

QDate actualsByMonthStart(const QDate& today)
{
    const QDate back = today.addDays(-30);
    return QDate(back.month() >= 4 ? back.year() : back.year() - 1, 4, 1);
}

QString writeActualsByMonth(db::Connection& connection, ReportRun& run, const ActualsByMonthChoice& c)
{
    const std::array<Range, Months> months = monthRanges(c.start);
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
    const QHash<QString, MonthAmounts> booked = bookedAmounts(connection, c, months);
    int lineNo = 1;
    for (const QString& section : ReportSections) {
        for (const ReportAccount& a : accounts) {
            if (a.rptCat != section)
                continue;
            const MonthAmounts amounts = booked.value(a.fullCode);
            QVariantMap row{{QStringLiteral("KEYCODE"), key},
                            {QStringLiteral("LINENO"), lineNo++},
                            {QStringLiteral("ACCTCODE"), a.acctCode},
                            {QStringLiteral("ACCTKEY"), key + QLatin1Char('-') + a.acctCode},
                            {QStringLiteral("RPTCAT"), a.rptCat},
                            {QStringLiteral("COL0"), a.descr}};
            sys::Money total;
            for (int m = 0; m < Months; ++m) {
                row.insert(QStringLiteral("ACT%1").arg(m + 1), amounts[m].toDouble());
                total += amounts[m];
            }
            row.insert(QStringLiteral("TOTAL"), total.toDouble());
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
    report::Document doc = TYTDActuals{key}.build(connection);
    run.finish();
    return doc;
}

} // namespace finreports
