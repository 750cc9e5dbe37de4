// Actuals against budget.
#include "finreports/ActualsVsBudget.h"

#include <QHash>
#include <QLocale>

#include "company/CompanySettings.h"
#include "finreports/ActualsLayout.h"
#include "finreports/YTDActuals_Vs_Budgets_2mth.h"
#include "finreports/YTDBudget_Vs_ActualsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"

namespace finreports {

namespace {

// Compares what was booked per account with its budget, for one or two months and for the year to
// date. Journal sums for all spans are fetched once, whereas the budget is queried account by
// account through its budget link. Both are joined into a work row holding actual, budget,
// difference and remaining budget. The number of months picks the work table and later the
// matching layout, so the same choice must be used for writing and building.
struct Budgeted {
    bool found = false;
    sys::Money month[2];
    sys::Money year;
    sys::Money total;
};

// The account's budget: a month counts only a period that covers exactly that month; the year
// to date counts every period that lies wholly inside it.
Budgeted budgeted(db::Connection& connection, const QString& budgLink, const ActualsVsBudgetChoice& c,
                  const QList<DateSpan>& months)
{
    Budgeted b;
    if (budgLink.isEmpty())
        return b;
    // An account whose link has no row here counts as having no budget: found stays false, its
    // budget figures stay zero and the caller leaves the remainder at zero.
    const QVariant total = connection.scalar(QStringLiteral("SELECT TOTAMOUNT FROM CBBUDCNTR WHERE BUDGLINK = ?"), {budgLink});
    if (!total.isValid())
        return b;
    b.found = true;
    b.total = db::moneyValue(total, QStringLiteral("TOTAMOUNT"));
    db::Query q(connection);
    // The fixed order matters because the first matching period wins a month below.
    q.setSql(QStringLiteral("SELECT PERIOD_BEG, PERIOD_END, BAMOUNT, DAMOUNT FROM CBACCBUD WHERE BUDGLINK = ? ORDER BY ")
             + db::identity());
    q.bind(1, budgLink);
    q.open();
    bool matched[2] = {false, false};
    for (; !q.eof(); q.next()) {
        const QDate beg = q.asDate(QStringLiteral("PERIOD_BEG"));
        const QDate end = q.asDate(QStringLiteral("PERIOD_END"));
        const sys::Money amount = q.asMoney(QStringLiteral("BAMOUNT")) + q.asMoney(QStringLiteral("DAMOUNT"));
        for (int m = 0; m < months.size(); ++m) {
            // A period with a zero amount does not claim the month, so a later one for the same
            // dates still can. With two April periods of 100 and then 50 inside the year, the
            // month shows 100 and the year gets 150.
            if (!matched[m] && beg == months[m].start && end == months[m].end && !amount.isZero()) {
                b.month[m] = amount;
                matched[m] = true;
            }
        }
        // The validity tests are needed because an invalid QDate sorts before valid ones, so a
        // missing end date would pass the comparison with the year's end.
        if (beg.isValid() && end.isValid() && beg >= c.yearStart && end <= c.yearEnd)
            b.year += amount;
    }
    return b;
}

QString monthName(const QDate& day)
{
    return QLocale().toString(day, QStringLiteral("MMMM"));
}

} // namespace

// April still belongs to the year before: 20 April 2027 gives 1 April 2026, and 1 May 2027 gives 1
// April 2027.
QDate actualsVsBudgetYearStart(const QDate& today)
{
    return QDate(today.month() >= 5 ? today.year() : today.year() - 1, 4, 1);
}

// On 15 March 2027 the day 30 days back is 13 February, so the result is 1 February 2027. On 31
// May it is 1 May, the current month.
QDate actualsVsBudgetFirstMonth(const QDate& today)
{
    const QDate back = today.addDays(-30);
    return QDate(back.year(), back.month(), 1);
}

WorkTables actualsVsBudgetTables()
{
    return {QStringLiteral("CBRPTHDR"), {QStringLiteral("XTAB1MTH"), QStringLiteral("XTAB2MTH")}};
}

QString writeActualsVsBudget(db::Connection& connection, ReportRun& run, const ActualsVsBudgetChoice& c)
{
    // The list holds one or two spans, which is the limit set by the two-element month array in
    // Budgeted. The second month starts the day after the first ends and is whole even if the
    // first is not.
    QList<DateSpan> months{monthFrom(c.firstMonth)};
    if (c.months == 2)
        months.append(monthFrom(months[0].end.addDays(1)));
    const bool dept = !c.linkCode.trimmed().isEmpty();

    db::Transaction transaction(connection);
    QVariantMap header{
        {QStringLiteral("BUSNAME"),
         (dept ? QStringLiteral("Department - Business only Actuals vs Budget for:  ")
               : QStringLiteral("Company - Business only Actuals vs Budget for:  "))
             + reportBusinessName(connection, c.coy, c.linkCode)},
        {QStringLiteral("FROMTO"), QStringLiteral("From  %1 to %2").arg(sys::shortDateText(c.yearStart), sys::shortDateText(c.yearEnd))},
        {QStringLiteral("CURRENT"), QStringLiteral("Selected date ") + QLocale().toString(c.firstMonth, QStringLiteral("MMMM yyyy"))},
        {QStringLiteral("TODATE"), QStringLiteral("Y.T.D. Figures to ") + sys::shortDateText(c.yearEnd)}};
    for (int m = 0; m < months.size(); ++m)
        header.insert(QStringLiteral("COLHDR%1").arg(m + 1), monthName(months[m].start));
    const QString key = run.start(header);

    const QString table = c.months == 2 ? QStringLiteral("XTAB2MTH") : QStringLiteral("XTAB1MTH");
    const QList<ReportAccount> accounts = reportAccounts(connection, c.coy, c.linkCode);
    // The business share of each account's lines (less their GST when it is left out, and
    // always on a company registered for GST) in the report months and, last, in the year to
    // date.
    const QHash<QString, QList<sys::Money>> booked = bookedBySpan(
        connection, c.coy,
        c.excludeGst ? QStringLiteral("T.BUSAMT - T.GSTAMT")
                     : company::companySettings(connection, c.coy).budgetActualSql(QStringLiteral("T.BUSAMT"),
                                                                                   QStringLiteral("T.GSTAMT")),
        months + QList<DateSpan>{{c.yearStart, c.yearEnd}});
    for (int pass = 0; pass < ReportSections.size(); ++pass) {
        for (int i = 0; i < accounts.size(); ++i) {
            const ReportAccount& a = accounts[i];
            if (a.rptCat != ReportSections[pass] || a.whollyPrivate)
                continue;
            // The year was added as the last span, so it sits at index months.size(), after the
            // one or two months.
            const QList<sys::Money> actual = bookedFor(booked, c.coy, a.fullCode, months.size() + 1);
            const sys::Money actualYear = actual.at(months.size());
            const Budgeted budget = budgeted(connection, a.budgLink, c, months);
            // LINENO is built from the section and the account's place in the full list, so it
            // stays unique but has gaps where accounts are skipped. With 40 accounts, the third
            // one in the expenses pass gets 1 * 40 + 2 + 1 = 43.
            QVariantMap row{{QStringLiteral("KEYCODE"), key},
                            {QStringLiteral("LINENO"), pass * accounts.size() + i + 1},
                            {QStringLiteral("ACCTCODE"), a.acctCode},
                            {QStringLiteral("ACCTKEY"), key + QLatin1Char('-') + a.acctCode},
                            {QStringLiteral("RPTCAT"), a.rptCat},
                            {QStringLiteral("COL0"), a.descr}};
            // Differences are actual less budget, so 120 booked against 100 gives 20, whatever the
            // category.
            for (int m = 0; m < months.size(); ++m) {
                row.insert(QStringLiteral("ACT%1").arg(m + 1), QVariant::fromValue(actual.at(m)));
                row.insert(QStringLiteral("BUD%1").arg(m + 1), QVariant::fromValue(budget.month[m]));
                row.insert(QStringLiteral("DIFF%1").arg(m + 1), QVariant::fromValue(actual.at(m) - budget.month[m]));
            }
            row.insert(QStringLiteral("TACT"), QVariant::fromValue(actualYear));
            row.insert(QStringLiteral("TBUD"), QVariant::fromValue(budget.year));
            row.insert(QStringLiteral("TDIFF"), QVariant::fromValue(actualYear - budget.year));
            sys::Money remainder;
            // The remainder is the whole budget less the year's actuals, not less the year-to-date
            // budget. A total of 1000 with 1200 booked leaves -200, which is kept for other types
            // but becomes zero for an INC account.
            if (budget.found) {
                remainder = budget.total - actualYear;
                if (a.typeCode == QStringLiteral("INC") && remainder.isNegative())
                    remainder = sys::Money();
            }
            row.insert(QStringLiteral("REMAINDER"), QVariant::fromValue(remainder));
            connection.insert(table, row);
        }
    }
    transaction.commit();
    return key;
}

report::Document actualsVsBudgetReport(db::Connection& connection, const ActualsVsBudgetChoice& choice)
{
    ReportRun run(connection, actualsVsBudgetTables());
    const QString key = writeActualsVsBudget(connection, run, choice);
    // Each layout must match the table the rows were written to, and it has to be built before the
    // run is finished, while those rows still exist.
    report::Document doc = choice.months == 2 ? TYTDActuals_Vs_Budgets_2mth{key}.build(connection)
                                              : TYTDBudget_Vs_ActualsForm{key}.build(connection);
    run.finish();
    return doc;
}

} // namespace finreports
