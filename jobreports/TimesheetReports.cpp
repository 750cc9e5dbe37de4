// The timesheet report layouts by customer and job.
#include "jobreports/TimesheetReports.h"

#include "company/CompanySettings.h"
#include "jobreports/LedgerLayout.h"
#include "platform/report/Format.h"

namespace jobreports {

namespace {

// What tells the customer's all-entries layout from its unbilled layout.
struct ClientVariant {
    // The layout's name goes to both LedgerDescription and pageWidth; the width found from it
    // decides how much room the description column gets.
    QString layout;
    // When set, buildClient adds the BILLED condition, leaves out the billed column and moves the
    // description left into its place.
    bool unbilled = false;
    // Ends in a space because the job number or customer code is appended straight after it.
    QString titleStart;
    QString printedOn;
    QString pageWords;
    QString activityTitle;
    QString jobTotal;
    QString hours;
    // Stands in for `hours` on the closing summary, so a report of one job card does not print it.
    QString totalHours;
};

// Hours and the columns of the customer layouts (A4 landscape).
constexpr double kEmpX = 0, kEmpW = 34;
// Each column up to the charge begins 1 mm after the one before it ends: 0 + 34 = 34, so dates
// start at 35; 35 + 28 = 63, so activities start at 64. A wider column means moving those after
// it.
constexpr double kDateX = 35, kDateW = 28;
constexpr double kActX = 64, kActW = 24;
constexpr double kUnitsX = 89, kUnitsW = 20;
constexpr double kChargeX = 110, kChargeW = 26;
constexpr double kBilledX = 140, kBilledW = 20;
// Used on the total lines, which print no billed or description cell, so the hours can share that
// space: the caption runs from 140 to 164 and the figure from there to 184.
constexpr double kHoursCaptionX = 140, kHoursCaptionW = 24;
constexpr double kHoursX = 164, kHoursW = 20;

// Fills a LedgerDescription for either customer layout and hands it to buildLedger. The statement
// and its parameters grow side by side, so a condition that is added or renamed needs the same
// change in d.parameters.
report::Document buildClient(db::Connection& connection, const ClientTimesheetChoice& c, const ClientVariant& v)
{
    const int minutes = company::companySettings(connection, c.iCoyCode).minutesPerChargeUnit;
    LedgerDescription d(v.layout);
    const double width = pageWidth(v.layout);
    d.statement = {QStringLiteral("SELECT JOBNO, EMPCODE, JOBCODE, ENTRYDATE, UNITS, CHARAMT, BILLED, DESCR FROM TSLEDGER "),
                   QStringLiteral("WHERE COYCODE =:iCoyCode")};
    // A job report is selected by job number alone; the customer code then plays no part in the
    // statement or the title.
    if (c.byJob) {
        d.statement << QStringLiteral("AND JOBNO =:sJobNo");
        d.parameters.insert(QStringLiteral("sJobNo"), c.sJobNo.trimmed());
    } else {
        d.statement << QStringLiteral("AND CLICODE =:sCliCode");
        d.parameters.insert(QStringLiteral("sCliCode"), c.sCliCode.trimmed());
    }
    if (v.unbilled) {
        d.statement << QStringLiteral("AND BILLED =:iBill");
        d.parameters.insert(QStringLiteral("iBill"), 0);
    }
    d.statement << QStringLiteral("AND (ENTRYDATE BETWEEN :StartDate AND :Enddate)")
                << QStringLiteral("ORDER BY EMPCODE, ENTRYDATE");
    // This insert merges the dates into the map, so the job or customer parameter set above is
    // kept.
    d.parameters.insert(periodParameters({c.from, c.to}));

    const QString title = v.titleStart
                          + (c.byJob ? c.sJobNo.trimmed() + QLatin1Char(' ') + c.jobDesc.trimmed()
                                     : c.sCliCode + QLatin1Char(' ') + c.customerName);
    // Equal dates give the shorter wording: 1 to 31 March names both dates, 31 to 31 March just
    // the last. The statement still uses both, so the second case covers that single day.
    const QString period = c.from != c.to ? QStringLiteral("For the period from ") + report::shortDate(c.from)
                                                + QStringLiteral(" to ") + report::shortDate(c.to)
                                          : QStringLiteral("For the period ending ") + report::shortDate(c.to);
    d.pageHeader = printedOnHeader(width, v.printedOn, v.pageWords);
    d.title = titleLines(width, title, period);
    // 140 without the billed column, otherwise 140 + 20 + 1 = 161; the description then takes what
    // is left of the page width.
    const double descX = v.unbilled ? kBilledX : kBilledX + kBilledW + 1;
    d.columnHeader = {label(QStringLiteral("Employee/Vehicle"), kEmpX, kEmpW).bold(),
                      label(QStringLiteral("Entry Date"), kDateX, kDateW).bold(),
                      label(v.activityTitle, kActX, kActW).bold(),
                      label(QStringLiteral("Units"), kUnitsX, kUnitsW).bold().right(),
                      label(QStringLiteral("Charge"), kChargeX, kChargeW).bold().right(),
                      label(QStringLiteral("Description"), descX, width - descX).bold()};
    // HOURS is not a column of the statement: the figure that the total lines print under that
    // name comes from labourHoursSum, which is given the company's minutes per charge unit.
    d.sums = {{QStringLiteral("UNITS"), false}, {QStringLiteral("CHARAMT")}, labourHoursSum(minutes)};
    const auto totals = [&](const QString& caption, const QString& hours) {
        return QList<Cell>{label(caption, kEmpX, kUnitsX - 1).bold().right(),
                           sum(QStringLiteral("UNITS"), kUnitsX, kUnitsW).bold(),
                           sum(QStringLiteral("CHARAMT"), kChargeX, kChargeW).bold(),
                           label(hours, kHoursCaptionX, kHoursCaptionW).bold(),
                           sum(QStringLiteral("HOURS"), kHoursX, kHoursW).bold()};
    };
    // The description function is created in the capture, so the cell owns it and can still call
    // it after buildClient has returned.
    d.groups = {{QStringLiteral("JOBNO"),
                 {field(QStringLiteral("JOBNO"), 0, 40).bold().onLine(0.2),
                  value([desc = jobDescription(connection, c.iCoyCode)](const db::Row& r) { return QVariant(desc(r)); }, 41,
                        width - 41)
                      .bold()
                      .onLine(0.2)},
                 totals(v.jobTotal, v.hours)}};
    d.row = {field(QStringLiteral("EMPCODE"), kEmpX, kEmpW),
             field(QStringLiteral("ENTRYDATE"), kDateX, kDateW).dated(RowDate),
             field(QStringLiteral("JOBCODE"), kActX, kActW),
             field(QStringLiteral("UNITS"), kUnitsX, kUnitsW).masked(AmountMask).right(),
             field(QStringLiteral("CHARAMT"), kChargeX, kChargeW).masked(AmountMask).right(),
             field(QStringLiteral("DESCR"), descX, width - descX).wrap()};
    if (!v.unbilled)
        d.row << billed(QStringLiteral("BILLED"), kBilledX, kBilledW);
    // A report of one job card has no summary.
    if (!c.byJob)
        d.summary = totals(QStringLiteral("Totals :"), v.totalHours);
    // The statement's :iCoyCode is not in d.parameters; the company code is passed to buildLedger
    // as an argument of its own.
    return buildLedger(connection, c.iCoyCode, d);
}

// The columns of the all-customers layouts (Letter landscape).
constexpr double kTsDateX = 84, kTsDateW = 30;
// Nothing in the rows stands left of 84: that space holds the staff member's heading, which is
// indented 12 mm and ends at 83.
constexpr double kTsCostX = 116, kTsCostW = 26;
constexpr double kTsChargeX = 144, kTsChargeW = 26;
constexpr double kTsBilledX = 173, kTsBilledW = 20;
constexpr double kTsDescX = 195;

// Builds both layouts that group by job card, activity and staff member. They differ in statement,
// titles and source of the activity's description, but share columns, sums and groups, so a column
// used below must be selected by both statements.
report::Document buildAll(db::Connection& connection, const AllTimesheetChoice& c, bool oneJob)
{
    const QString layout = oneJob ? QStringLiteral("TSelectedClientTSLedgerForm") : QStringLiteral("TAllTSEntriesReport");
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    if (oneJob) {
        d.statement = {QStringLiteral("SELECT T.JOBNO, T.EMPCODE, T.JOBCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.CHARAMT, "
                                      "T.BILLED, T.DESCR, J.JOBDESC FROM TSLEDGER T,JOBCODE J"),
                       QStringLiteral("WHERE T.COYCODE =:iCoyCode"),
                       QStringLiteral("AND T.JOBNO =:sJobNo"), QStringLiteral("AND J.COYCODE =:iCoyCode"),
                       QStringLiteral("AND J.JOBCODE = T.JOBCODE"),
                       QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY T.JOBCODE,T.EMPCODE,T.ENTRYDATE")};
        d.parameters.insert(QStringLiteral("sJobNo"), c.sJobNo.trimmed());
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page "), true,
                                       QStringLiteral("SelTSCli"));
        d.title = titleLines(width, QStringLiteral("Timesheet Ledger Report - selected job, all employee entries"),
                             periodText(c.period, QStringLiteral("From : "), QStringLiteral("To : "), ShortDate));
    } else {
        // Only the rows of customers' job cards: overhead time carries no customer.
        d.statement = {QStringLiteral("SELECT T.JOBNO, T.EMPCODE, T.JOBCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.CHARAMT, "
                                      "T.BILLED, T.DESCR FROM TSLEDGER T"), QStringLiteral("WHERE T.COYCODE =:iCoyCode"),
                       QStringLiteral("AND T.CLICODE <>:sNullStr"),
                       QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY T.JOBNO,T.JOBCODE,T.EMPCODE,T.ENTRYDATE")};
        // A row whose CLICODE is NULL is left out as well, whatever is bound here, because SQL's
        // <> does not hold for NULL.
        d.parameters.insert(QStringLiteral("sNullStr"), QString(""));
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page No:"));
        d.title = titleLines(width, QStringLiteral("Timesheet Ledger Report - all entries and jobs"),
                             periodText(c.period, QStringLiteral("Entries from : "), QStringLiteral("Entries to : "), LongDate));
        // Has to follow the assignment of d.title, which would otherwise discard it.
        d.title << label(QStringLiteral("AllTSRpt"), width - 30, 30).size(7).right().onLine(1.5);
    }
    d.parameters.insert(periodParameters(c.period));
    d.columnHeader = {label(QStringLiteral("Entry Date"), kTsDateX, kTsDateW).bold(),
                      label(QStringLiteral("Cost"), kTsCostX, kTsCostW).bold().right(),
                      label(QStringLiteral("Charge"), kTsChargeX, kTsChargeW).bold().right(),
                      label(QStringLiteral("Description"), kTsDescX, width - kTsDescX).bold()};
    d.sums = {{QStringLiteral("COSTAMT")}, {QStringLiteral("CHARAMT")}};
    // `bold` affects the caption alone; the two sums look the same on activity, job and summary
    // lines.
    const auto totals = [](const QString& caption, bool bold = false) {
        const Cell captionCell = label(caption, 0, kTsCostX - 1).right();
        return QList<Cell>{bold ? captionCell.bold() : captionCell, sum(QStringLiteral("COSTAMT"), kTsCostX, kTsCostW),
                           sum(QStringLiteral("CHARAMT"), kTsChargeX, kTsChargeW)};
    };
    // The one-job statement joins the activity and brings JOBDESC with each row. The other
    // statement has no join, so its rows do not depend on the activity being on file, and the
    // description is looked up by code.
    const Describe activity = oneJob ? Describe([](const db::Row& r) { return r.asString(QStringLiteral("JOBDESC")).trimmed(); })
                                     : lookUp(connection, c.iCoyCode, QStringLiteral("JOBCODE"), QStringLiteral("JOBCODE"),
                                              QStringLiteral("JOBCODE"), QStringLiteral("JOBDESC"));
    // The nesting follows the ORDER BY: job card, activity, staff member. The one-job statement
    // can omit JOBNO from its order because all its rows share one. Changing the order of either
    // without the other would split groups. The staff group has no footer cells, so it prints no
    // total.
    d.groups = {
        {QStringLiteral("JOBNO"),
         {codeAndLookUp(QStringLiteral("JOBNO"), jobDescription(connection, c.iCoyCode), 0, width).bold().onLine(0.2)},
         totals(oneJob ? QStringLiteral("Total this job :") : QStringLiteral("Total this job"), true)},
        {QStringLiteral("JOBCODE"), {codeAndLookUp(QStringLiteral("JOBCODE"), activity, 6, width - 6).bold()},
         totals(QStringLiteral("Total this activity"))},
        {QStringLiteral("EMPCODE"),
         {codeAndLookUp(QStringLiteral("EMPCODE"),
                        lookUp(connection, c.iCoyCode, QStringLiteral("EMPCODE"), QStringLiteral("TIMCODE"),
                               QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA")),
                        12, kTsDateX - 13)},
         {}},
    };
    d.row = {field(QStringLiteral("ENTRYDATE"), kTsDateX, kTsDateW).dated(oneJob ? RowDate : QStringLiteral("dd mmm yyyy")),
             field(QStringLiteral("COSTAMT"), kTsCostX, kTsCostW).masked(AmountMask).right(),
             field(QStringLiteral("CHARAMT"), kTsChargeX, kTsChargeW).masked(AmountMask).right(),
             billed(QStringLiteral("BILLED"), kTsBilledX, kTsBilledW),
             field(QStringLiteral("DESCR"), kTsDescX, width - kTsDescX)};
    // With one job card the job's own total already covers the whole report.
    if (!oneJob)
        d.summary = totals(QStringLiteral("Total Timesheet Entries this period : "), true);
    return buildLedger(connection, c.iCoyCode, d);
}

} // namespace

report::Document TCliTSAllRptFm::build(db::Connection& connection, const ClientTimesheetChoice& choice)
{
    // The values are matched to ClientVariant's fields by position, so a field added there must be
    // added at the same place in both lists.
    return buildClient(connection, choice,
                       {QStringLiteral("TCliTSAllRptFm"), false, QStringLiteral("Timesheet Report (All entries) for : "),
                        QStringLiteral("Printed on :"), QStringLiteral("Page :"), QStringLiteral("Activity Code"),
                        QStringLiteral("Totals this job :"), QStringLiteral("Hours :"), QStringLiteral("Total Hours :")});
}

report::Document TClientTSUnbilledRptFm::build(db::Connection& connection, const ClientTimesheetChoice& choice)
{
    return buildClient(connection, choice,
                       {QStringLiteral("TClientTSUnbilledRptFm"), true,
                        QStringLiteral("Timesheet Report (Unbilled entries) for : "), QStringLiteral("Printed on : "),
                        QStringLiteral("Page No. : "), QStringLiteral("Activity code"), QStringLiteral("Totals  this job :"),
                        QStringLiteral("Hours : "), QStringLiteral("Hours : ")});
}

report::Document TAllTSEntriesReport::build(db::Connection& connection, const AllTimesheetChoice& choice)
{
    return buildAll(connection, choice, false);
}

report::Document TSelectedClientTSLedgerForm::build(db::Connection& connection, const AllTimesheetChoice& choice)
{
    return buildAll(connection, choice, true);
}

} // namespace jobreports
