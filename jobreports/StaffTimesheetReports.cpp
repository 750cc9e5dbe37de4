// The timesheet report layouts by staff member and activity.
#include "jobreports/StaffTimesheetReports.h"

#include "company/CompanySettings.h"
#include "jobreports/LedgerLayout.h"

namespace jobreports {

namespace {

// The columns of the staff layouts (A4 landscape).
constexpr double kDateX = 60, kDateW = 30;
// X is a column's left edge and W its width. Units run from 92 to 112, which leaves 2 before Cost
// at 114; widening a column means moving those to its right.
constexpr double kUnitsX = 92, kUnitsW = 20;
constexpr double kCostX = 114, kCostW = 25;
constexpr double kChargeX = 141, kChargeW = 25;
constexpr double kBilledX = 168, kBilledW = 20;
// Shares its left edge with Billed, which is printed in the rows while this caption is printed in
// the footers, so the two do not meet on a line. It ends at 168 + 14 = 182, where the hours begin.
constexpr double kHoursCaptionX = 168, kHoursCaptionW = 14;
constexpr double kHoursX = 182, kHoursW = 20;
// Has no width of its own: the description takes what is left of the page, width - 206.
constexpr double kDescX = 206;

// The staff member's code is printed from the staff row, under the name a joined statement gives
// a repeated column.
const QString kActivityColumns = QStringLiteral(
    "SELECT T.JOBCODE, T.EMPCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.CHARAMT, T.BILLED, E.EMPCODE AS EMPCODE_1, "
    "E.EMPFULLNA, J.JOBDESC FROM TSLEDGER T, TIMCODE E, JOBCODE J");

// Each line starts with AND, so these must follow a WHERE, and they count on the aliases T and J.
// BETWEEN takes in both the start and the end date.
const QStringList kStatementEnd = {QStringLiteral("AND J.COYCODE =:iCoyCode"), QStringLiteral("AND T.JOBCODE = J.JOBCODE"),
                                   QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)")};

// Fills one LedgerDescription for both staff layouts and hands it to buildLedger(). The staff
// member is a condition in either case; oneJob adds the job condition and changes the titles, the
// group headings and the footers.
report::Document buildStaff(db::Connection& connection, const StaffTimesheetChoice& c, bool oneJob)
{
    // Feeds labourHoursSum() below, which supplies the hours shown in the footers.
    const int minutes = company::companySettings(connection, c.iCoyCode).minutesPerChargeUnit;
    const QString layout = oneJob ? QStringLiteral("TSelClientandEmployeeRptFm") : QStringLiteral("TSelectedEmployeeallClientFm");
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    // The value for :iCoyCode is not among the parameters inserted below; the company code goes to
    // buildLedger() as an argument of its own.
    d.statement = {QStringLiteral("SELECT T.JOBNO, T.EMPCODE, T.JOBCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.CHARAMT, "
                                  "T.BILLED, T.DESCR, J.JOBDESC FROM TSLEDGER T, JOBCODE J"),
                   QStringLiteral("WHERE T.COYCODE =:iCoyCode"),
                   QStringLiteral("AND T.EMPCODE = :sEmpCode")};
    // Has to come before kStatementEnd, as ORDER BY must close the statement. The value for
    // :sJobNo is inserted under the same test, so placeholder and value come and go together.
    if (oneJob)
        d.statement << QStringLiteral("AND T.JOBNO = :sJobNo");
    // The sort follows the nesting of the groups, job and then activity; otherwise a group could
    // break off and start again with split totals. The staff code needs no place in it, since the
    // WHERE allows just one.
    d.statement << kStatementEnd
                << (oneJob ? QStringLiteral("ORDER BY T.JOBNO, T.JOBCODE, T.ENTRYDATE")
                           : QStringLiteral("ORDER BY T.JOBNO, T.JOBCODE,T.ENTRYDATE"));
    // This assignment replaces the whole map, so it must stand before the inserts.
    d.parameters = periodParameters(c.period);
    d.parameters.insert(QStringLiteral("sEmpCode"), c.sEmpCode.trimmed());
    if (oneJob)
        d.parameters.insert(QStringLiteral("sJobNo"), c.sJobNo.trimmed());

    d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page :"));
    d.title = titleLines(width,
                         oneJob ? QStringLiteral("Timesheet Ledger Report - selected employee , and job")
                                : QStringLiteral("Timesheet ledger Report - selected employee, all jobs"),
                         periodText(c.period, QStringLiteral("Entries from : "), QStringLiteral("Entries to : "), LongDate));
    d.columnHeader = {label(QStringLiteral("Entry Date"), kDateX, kDateW).bold(),
                      label(QStringLiteral("Units"), kUnitsX, kUnitsW).bold().right(),
                      label(QStringLiteral("Cost"), kCostX, kCostW).bold().right(),
                      label(QStringLiteral("Charge"), kChargeX, kChargeW).bold().right(),
                      label(QStringLiteral("Description"), kDescX, width - kDescX).bold()};
    // The footers ask for these sums by name, so a column totalled there must be listed here.
    // Units are printed in the rows but not totalled; the footers give hours instead.
    d.sums = {{QStringLiteral("COSTAMT")}, {QStringLiteral("CHARAMT")}, labourHoursSum(minutes)};
    // A footer: its caption, the group's cost and charge, and where given the hours.
    const auto totals = [](const QString& caption, const QString& hoursCaption, bool hours, bool bold = false) {
        // Right-aligned in a cell 113 wide, so the caption ends 1 short of the cost at 114.
        const Cell captionCell = label(caption, 0, kCostX - 1).right();
        QList<Cell> cells{bold ? captionCell.bold() : captionCell, sum(QStringLiteral("COSTAMT"), kCostX, kCostW),
                          sum(QStringLiteral("CHARAMT"), kChargeX, kChargeW)};
        // Caption and hours are switched separately: the one-job layout's job footer prints its
        // hours without a caption.
        if (!hoursCaption.isEmpty())
            cells << label(hoursCaption, kHoursCaptionX, kHoursCaptionW);
        if (hours)
            cells << sum(QStringLiteral("HOURS"), kHoursX, kHoursW);
        return cells;
    };
    // The statement does not select EMPFULLNA, so the name has to come from a look-up in TIMCODE.
    const Cell staff = codeAndLookUp(QStringLiteral("EMPCODE"),
                                     lookUp(connection, c.iCoyCode, QStringLiteral("EMPCODE"), QStringLiteral("TIMCODE"),
                                            QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA")),
                                     0, width)
                           .bold()
                           .onLine(0.2);
    const Cell job = codeAndLookUp(QStringLiteral("JOBNO"), jobDescription(connection, c.iCoyCode), 4, width - 4);
    // JOBDESC is joined into the statement, so no look-up is needed. Jobs are indented by 4 and
    // activities by 8, and the widths shrink by the same amount to stay on the page.
    const Cell activity = codeAndName(QStringLiteral("JOBCODE"), QStringLiteral("JOBDESC"), 8, width - 8);
    // Groups are listed from the outermost in. With one job the staff group has no footer, because
    // the job's totals already cover every row.
    if (oneJob) {
        // The activity's hours start again at each activity; the job's footer shows them all.
        d.groups = {{QStringLiteral("EMPCODE"), {staff.underline()}, {}},
                    {QStringLiteral("JOBNO"), {job}, totals(QStringLiteral("Totals this job :"), {}, true, true)},
                    {QStringLiteral("JOBCODE"), {activity},
                     totals(QStringLiteral("Totals this activity "), QStringLiteral("Hours :"), true, true)}};
    } else {
        // Here the activity footer shows cost and charge only; hours appear at job and staff
        // level.
        d.groups = {{QStringLiteral("EMPCODE"), {staff}, totals(QStringLiteral("Total this employee :"), {}, true, true)},
                    {QStringLiteral("JOBNO"), {job.bold()}, totals(QStringLiteral("Total this job :"), QStringLiteral("Hours "), true, true)},
                    {QStringLiteral("JOBCODE"), {activity}, totals(QStringLiteral("Total this activity"), {}, false)}};
    }
    // The cells reuse the heading's positions and widths, so figures line up under their captions.
    // Billed has no heading above it.
    d.row = {field(QStringLiteral("ENTRYDATE"), kDateX, kDateW).dated(RowDate),
             field(QStringLiteral("UNITS"), kUnitsX, kUnitsW).masked(AmountMask).right(),
             field(QStringLiteral("COSTAMT"), kCostX, kCostW).masked(AmountMask).right(),
             field(QStringLiteral("CHARAMT"), kChargeX, kChargeW).masked(AmountMask).right(),
             billed(QStringLiteral("BILLED"), kBilledX, kBilledW),
             field(QStringLiteral("DESCR"), kDescX, width - kDescX)};
    return buildLedger(connection, c.iCoyCode, d);
}

// The columns of the activity layouts.
constexpr double kActDateX = 72, kActDateW = 30;
// These layouts print no description, so the columns start further right and are slightly wider:
// Units run from 104 to 126, Cost from 128 to 154.
constexpr double kActUnitsX = 104, kActUnitsW = 22;
constexpr double kActCostX = 128, kActCostW = 26;
constexpr double kActChargeX = 156, kActChargeW = 26;
constexpr double kActBilledX = 185, kActBilledW = 22;

// Both activity layouts show the same columns but nest the groups in opposite ways: activities
// within the person for one staff member, people within the activity for all. Statement order,
// groups and captions must change together.
report::Document buildActivity(db::Connection& connection, const StaffTimesheetChoice& c, bool oneStaff)
{
    const QString layout = oneStaff ? QStringLiteral("TSelEmpJobCodeForm") : QStringLiteral("TEmployeeJobCodeForm");
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    if (oneStaff) {
        // Each table is tied to the company separately. Staff and activity codes are matched by
        // code, so without this the same code in another company would join too and repeat
        // timesheet rows.
        d.statement = {kActivityColumns,
                       QStringLiteral("WHERE E.COYCODE =:iCoyCode"), QStringLiteral("AND E.EMPCODE =:EmpCode"),
                       QStringLiteral("AND T.COYCODE =:iCoyCode"), QStringLiteral("AND T.EMPCODE = E.EMPCODE"),
                       QStringLiteral("AND J.COYCODE =:iCoyCode"), QStringLiteral("AND J.JOBCODE = T.JOBCODE"),
                       QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY T.EMPCODE, T.JOBCODE, T.ENTRYDATE")};
        // The placeholder is EmpCode here, not sEmpCode as in buildStaff(); the name must match
        // the statement above.
        d.parameters.insert(QStringLiteral("EmpCode"), c.sEmpCode.trimmed());
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page No:"));
    } else {
        // Sorted by activity before staff member, the reverse of the branch above, because the
        // activity is the outer group here.
        d.statement = {kActivityColumns,
                       QStringLiteral("WHERE T.COYCODE =:iCoyCode "), QStringLiteral("AND J.JOBCODE = T.JOBCODE"),
                       QStringLiteral("AND J.COYCODE =:iCoyCode"), QStringLiteral("AND E.COYCODE = T.COYCODE"),
                       QStringLiteral("AND T.EMPCODE = E.EMPCODE"),
                       QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY  T.JOBCODE,T.EMPCODE,T.ENTRYDATE")};
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page :"));
        d.pageFooter = {label(QStringLiteral("EmpJCRp1"), width - 40, 40).size(7).right()};
    }
    // Merges the period into the map instead of assigning it, which would lose the EmpCode
    // inserted above.
    d.parameters.insert(periodParameters(c.period));
    d.title = titleLines(width,
                         oneStaff ? QStringLiteral("Timesheet Ledger Report - selected employee by activity")
                                  : QStringLiteral("Timesheet Ledger Report - all Employees by activity"),
                         periodText(c.period, QStringLiteral("From : "), QStringLiteral("To : "), ShortDate));
    d.columnHeader = {label(QStringLiteral("Entry Date"), kActDateX, kActDateW).bold(),
                      label(QStringLiteral("Units"), kActUnitsX, kActUnitsW).bold().right(),
                      label(QStringLiteral("Cost"), kActCostX, kActCostW).bold().right(),
                      label(QStringLiteral("Charge"), kActChargeX, kActChargeW).bold().right()};
    // Units are totalled as they stand, not turned into hours, so the company's minutes per unit
    // are not needed here.
    d.sums = {{QStringLiteral("UNITS"), false}, {QStringLiteral("COSTAMT")}, {QStringLiteral("CHARAMT")}};
    // Takes the caption cells by value and appends the three totals, so every footer lines up
    // whatever its caption is made of.
    const auto sums = [](QList<Cell> cells) {
        return cells << sum(QStringLiteral("UNITS"), kActUnitsX, kActUnitsW)
                     << sum(QStringLiteral("COSTAMT"), kActCostX, kActCostW)
                     << sum(QStringLiteral("CHARAMT"), kActChargeX, kActChargeW);
    };
    // For the layout where the activity is the outer group, hence the bold type and the line; the
    // other layout builds a plainer, indented heading.
    const QList<Cell> activityHeading = {label(QStringLiteral("Activity :"), 0, 20).bold().onLine(0.2),
                                         codeAndName(QStringLiteral("JOBCODE"), QStringLiteral("JOBDESC"), 20, width - 20)
                                             .bold()
                                             .onLine(0.2)};
    if (oneStaff) {
        // The footer captions all end at 103, 1 short of the units at 104: the employee's runs
        // from 0 for 103, the activity's from 25 for 104 - 26 = 78.
        d.groups = {
            {QStringLiteral("EMPCODE"),
             {label(QStringLiteral("Employee :"), 0, 22).bold().onLine(0.2),
              codeAndName(QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA"), 22, width - 22).bold().onLine(0.2)},
             sums({label(QStringLiteral("Total for Employee : "), 0, kActUnitsX - 1).bold().right()})},
            {QStringLiteral("JOBCODE"),
             {label(QStringLiteral("Activity :"), 8, 20), codeAndName(QStringLiteral("JOBCODE"), QStringLiteral("JOBDESC"), 28,
                                                                      width - 28)},
             sums({field(QStringLiteral("JOBCODE"), 8, 16), label(QStringLiteral("Total for activity "), 25, kActUnitsX - 26)})},
        };
    } else {
        // EMPCODE_1 is the code from the staff row. The join makes it equal to T.EMPCODE, so
        // grouping on one and printing the other gives the same person.
        d.groups = {
            {QStringLiteral("JOBCODE"), activityHeading,
             sums({field(QStringLiteral("JOBCODE"), 0, 16).bold(),
                   label(QStringLiteral("Total for activity"), 17, kActUnitsX - 18).bold()})},
            {QStringLiteral("EMPCODE"),
             {label(QStringLiteral("Employee"), 8, 20),
              codeAndName(QStringLiteral("EMPCODE_1"), QStringLiteral("EMPFULLNA"), 28, width - 28)},
             sums({label(QStringLiteral("Total Employee : "), 8, 30), field(QStringLiteral("EMPCODE_1"), 38, kActUnitsX - 39)})},
        };
        // A grand total is added only for all staff; for one person the outer group's footer
        // already totals every row.
        d.summary = sums({label(QStringLiteral("Total Timesheet Entries this period : "), 0, kActUnitsX - 1).bold().right()});
    }
    d.row = {field(QStringLiteral("ENTRYDATE"), kActDateX, kActDateW).dated(ShortDate),
             field(QStringLiteral("UNITS"), kActUnitsX, kActUnitsW).masked(AmountMask).right(),
             field(QStringLiteral("COSTAMT"), kActCostX, kActCostW).masked(AmountMask).right(),
             field(QStringLiteral("CHARAMT"), kActChargeX, kActChargeW).masked(AmountMask).right(),
             billed(QStringLiteral("BILLED"), kActBilledX, kActBilledW)};
    return buildLedger(connection, c.iCoyCode, d);
}

} // namespace

// With false, the job number in the choice is neither put in the statement nor read.
report::Document TSelectedEmployeeallClientFm::build(db::Connection& connection, const StaffTimesheetChoice& choice)
{
    return buildStaff(connection, choice, false);
}

// The job number must be filled in: an empty one is still sent as a condition and does not widen
// the report to all jobs.
report::Document TSelClientandEmployeeRptFm::build(db::Connection& connection, const StaffTimesheetChoice& choice)
{
    return buildStaff(connection, choice, true);
}

// Uses only the company and period of the choice; a staff code or job number in it has no effect.
report::Document TEmployeeJobCodeForm::build(db::Connection& connection, const StaffTimesheetChoice& choice)
{
    return buildActivity(connection, choice, false);
}

// Needs the staff code as well as the company and period; the job number is ignored here too.
report::Document TSelEmpJobCodeForm::build(db::Connection& connection, const StaffTimesheetChoice& choice)
{
    return buildActivity(connection, choice, true);
}

} // namespace jobreports
