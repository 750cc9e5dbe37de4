// The overhead report layouts.
#include "jobreports/OverheadReports.h"

#include "jobreports/LedgerLayout.h"

namespace jobreports {

namespace {

// The columns of the overhead layouts (A4 portrait).
constexpr double kDateX = 62, kDateW = 28;
// Dates end at 62 + 28 = 90, units at 112 and cost at 139, which leaves a gap before the
// description at 142.
constexpr double kUnitsX = 92, kUnitsW = 20;
constexpr double kCostX = 114, kCostW = 25;
// The description has no width of its own: it takes what is left of the page. On a page width of
// 190 that would be 190 - 142 = 48.
constexpr double kDescX = 142;

// Used for the row fields, the footer sums and the list of summed columns, so the three cannot
// name different columns.
const QString kUnits = QStringLiteral("UNITS");
const QString kCost = QStringLiteral("COSTAMT");

// Uses the same positions and alignment as rowCells(), so titles and values line up. A column
// added to one has to be added to the other.
QList<Cell> columnTitles(double width)
{
    return {label(QStringLiteral("Entry Date"), kDateX, kDateW).bold(), label(QStringLiteral("Units"), kUnitsX, kUnitsW).bold().right(),
            label(QStringLiteral("Cost"), kCostX, kCostW).bold().right(),
            label(QStringLiteral("Description"), kDescX, width - kDescX).bold()};
}

// The units mask can be replaced by the caller; the cost is shown with AmountMask in each layout.
QList<Cell> rowCells(double width, const QString& unitsMask = AmountMask)
{
    return {field(QStringLiteral("ENTRYDATE"), kDateX, kDateW).dated(ShortDate),
            field(kUnits, kUnitsX, kUnitsW).masked(unitsMask).right(), field(kCost, kCostX, kCostW).masked(AmountMask).right(),
            field(QStringLiteral("DESCR"), kDescX, width - kDescX)};
}

// A footer: its caption, then the group's units and cost.
QList<Cell> totals(const QString& caption, const QString& unitsMask = AmountMask)
{
    // The caption ends at 92 - 1 = 91, right before the units. The units sum can be given a mask
    // to suit that of the rows, while the cost sum keeps its default look.
    return {label(caption, 0, kUnitsX - 1).bold().right(), sum(kUnits, kUnitsX, kUnitsW).masked(unitsMask),
            sum(kCost, kCostX, kCostW)};
}

// Both columns that totals() prints have to be listed here, as the four layouts share that footer
// and this list.
const QList<Summed> kSums = {{kUnits, false}, {kCost}};

// The company's name, the title and the period, centred.
QList<Cell> companyTitleLines(double width, const QString& title, const QString& period)
{
    // The numbers given to onLine() set the lines apart: the company at the top, the title at 1.5
    // and the period at 2.6.
    return {companyName(0, width).size(11).bold().centre(), label(title, 0, width).bold().centre().onLine(1.5),
            label(period, 0, width).centre().onLine(2.6)};
}

// Serves the two reports on all overheads, which read the same rows and differ in sorting,
// grouping, title and layout name. byOverhead has to switch all of these together, above all the
// ORDER BY and the groups.
report::Document buildAll(db::Connection& connection, const OverheadChoice& c, bool byOverhead)
{
    const QString layout = byOverhead ? QStringLiteral("TByOverheadsForm") : QStringLiteral("TAllOverheadsForm");
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    // Overhead time is kept in TSLEDGER with the overhead code in JOBNO. The join to OHCODE is
    // what leaves out entries for ordinary jobs, and it supplies the description. The join to
    // TIMCODE supplies the name and leaves out entries of employees not on file. The last line
    // sorts by the outer group, the inner group and the date.
    d.statement = {QStringLiteral("SELECT T.JOBNO, T.EMPCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.DESCR, E.EMPFULLNA, "
                                  "O.OHDESC FROM TSLEDGER T, TIMCODE E, OHCODE O"), QStringLiteral("WHERE T.COYCODE =:iCoyCode"),
                   QStringLiteral("AND O.COYCODE = T.COYCODE"), QStringLiteral("AND T.JOBNO = O.OHCODE"),
                   QStringLiteral("AND E.COYCODE = O.COYCODE"), QStringLiteral("AND E.EMPCODE = T.EMPCODE"),
                   QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                   byOverhead ? QStringLiteral("ORDER BY T.JOBNO, T.EMPCODE, T.ENTRYDATE")
                              : QStringLiteral("ORDER BY T.EMPCODE, T.JOBNO, T.ENTRYDATE")};
    d.parameters = periodParameters(c.period);
    d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page No:"), false,
                                   byOverhead ? QStringLiteral("ByOvhRpt") : QStringLiteral("AllOvhRpt"));
    d.title = companyTitleLines(width,
                         byOverhead ? QStringLiteral("Overhead Ledger Report - Employees by Overhead")
                                    : QStringLiteral("Overhead Ledger Report - Overheads by Employee"),
                         periodText(c.period, QStringLiteral("From : "), QStringLiteral("To : "), ShortDate));
    d.columnHeader = columnTitles(width);
    // Four group descriptions are prepared and two are used. An outer heading starts at the left
    // edge on its own line; an inner one is indented by 6 and has a caption before the code.
    const GroupLines staffOuter{QStringLiteral("EMPCODE"),
                                {codeAndName(QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA"), 0, width).bold().onLine(0.2)},
                                totals(QStringLiteral("Total this Employee"))};
    // The caption takes 22 from position 6, so the code and name start at 28 and get the rest of
    // the width.
    const GroupLines overheadInner{QStringLiteral("JOBNO"),
                                   {label(QStringLiteral("Overhead : "), 6, 22).bold(),
                                    codeAndName(QStringLiteral("JOBNO"), QStringLiteral("OHDESC"), 28, width - 28).bold()},
                                   totals(QStringLiteral("Total this Overhead"))};
    const GroupLines overheadOuter{QStringLiteral("JOBNO"),
                                   {codeAndName(QStringLiteral("JOBNO"), QStringLiteral("OHDESC"), 0, width).bold().onLine(0.2)},
                                   totals(QStringLiteral("Total this Overhead"))};
    const GroupLines staffInner{QStringLiteral("EMPCODE"),
                                {label(QStringLiteral("Employee :"), 6, 22).bold(),
                                 codeAndName(QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA"), 28, width - 28).bold()},
                                totals(QStringLiteral("Total this Employee"))};
    // The outer group comes first and has to be the first column of the ORDER BY. With T.EMPCODE
    // leading, grouping by JOBNO on the outside would break one overhead into a group per
    // employee.
    d.groups = byOverhead ? QList<GroupLines>{overheadOuter, staffInner} : QList<GroupLines>{staffOuter, overheadInner};
    d.row = rowCells(width);
    d.sums = kSums;
    return buildLedger(connection, c.iCoyCode, d);
}

} // namespace

// Passes false for byOverhead: employees on the outside, with the overheads each one worked on
// inside.
report::Document TAllOverheadsForm::build(db::Connection& connection, const OverheadChoice& choice)
{
    return buildAll(connection, choice, false);
}

// Passes true for byOverhead: overheads on the outside, with their employees inside.
report::Document TByOverheadsForm::build(db::Connection& connection, const OverheadChoice& choice)
{
    return buildAll(connection, choice, true);
}

// Lists the entries of one employee on one overhead. Overhead and staff names in the title come
// with the choice, not from the rows.
report::Document TOverheadReportFm::build(db::Connection& connection, const OverheadChoice& c)
{
    const QString layout = QStringLiteral("TOverheadReportFm");
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    // Both codes are fixed by parameters, so TIMCODE is not joined. OHCODE is joined for the code
    // and description in the group heading.
    d.statement = {QStringLiteral("SELECT T.JOBNO, T.EMPCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.DESCR, O.OHCODE, "
                                  "O.OHDESC FROM TSLEDGER T,OHCODE O"), QStringLiteral("WHERE T.COYCODE =:iCoyCode"),
                   QStringLiteral("AND T.JOBNO = :OhCode"), QStringLiteral("AND T.EMPCODE = :EmpCode"),
                   QStringLiteral("AND O.COYCODE = T.COYCODE"), QStringLiteral("AND O.OHCODE = T.JOBNO"),
                   QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                   QStringLiteral("ORDER BY T.CLICODE,T.EMPCODE,T.ENTRYDATE")};
    // The dates come first and the two codes are added to the same map, trimmed, under the names
    // the statement uses.
    d.parameters = periodParameters(c.period);
    d.parameters.insert(QStringLiteral("OhCode"), c.sOhCode.trimmed());
    d.parameters.insert(QStringLiteral("EmpCode"), c.sEmpCode.trimmed());
    // The heading is printed once, on the first page: the company, the page, the print date, the
    // title and the range.
    d.title = {companyName(40, width - 80).size(11).bold().centre(),
               label(QStringLiteral("Printed on :"), 0, 20).size(8),
               printDate(20, 25).size(8),
               label(QStringLiteral("Page :"), width - 30, 14).size(8).right(),
               pageNumber(width - 15, 15).size(8).right(),
               label(QStringLiteral("Overhead Ledger Report for - ") + c.overheadDesc + QLatin1Char(' ') + c.staffName, 0,
                     width)
                   .bold()
                   .underline()
                   .centre()
                   .onLine(1.5),
               label(QStringLiteral("OvhdRpt"), width - 30, 30).size(6).right().onLine(2.6),
               label(periodText(c.period, QStringLiteral("From "), QStringLiteral("For the period to "), LongDate2), 0,
                     width)
                   .centre()
                   .onLine(2.6)};
    d.columnHeader = columnTitles(width);
    // One group is enough, since the statement allows a single overhead and a single employee. Its
    // footer is therefore the total of the whole report, which is why no summary is set.
    d.groups = {{QStringLiteral("JOBNO"),
                 {label(QStringLiteral("Overhead :"), 0, 22).bold().onLine(0.2),
                  codeAndName(QStringLiteral("OHCODE"), QStringLiteral("OHDESC"), 22, width - 22).bold().onLine(0.2)},
                 totals(QStringLiteral("Totals : "), QStringLiteral("##0.00"))}};
    // Units have masks of their own in this layout, one for the rows and another for the totals
    // above; the cost stays with AmountMask.
    d.row = rowCells(width, QStringLiteral("#00.00"));
    d.sums = kSums;
    return buildLedger(connection, c.iCoyCode, d);
}

// Lists one overhead with its entries by employee, each with a subtotal.
report::Document TAllOverheadRptFm::build(db::Connection& connection, const OverheadChoice& c)
{
    const QString layout = QStringLiteral("TAllOverheadRptFm");
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    // OHCODE is not joined here, so the rows carry no description of the overhead. The join to
    // TIMCODE gives the employee names and limits the list to employees on file.
    d.statement = {QStringLiteral("SELECT T.JOBNO, T.EMPCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.DESCR, E.EMPFULLNA "
                                  "FROM TSLEDGER T, TIMCODE E"),
                   QStringLiteral("WHERE T.COYCODE =:iCoyCode"),
                   QStringLiteral("AND T.JOBNO = :OhCode"), QStringLiteral("AND E.COYCODE = T.COYCODE"),
                   QStringLiteral("AND E.EMPCODE = T.EMPCODE"),
                   QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                   QStringLiteral("ORDER BY T.EMPCODE, T.ENTRYDATE")};
    d.parameters = periodParameters(c.period);
    d.parameters.insert(QStringLiteral("OhCode"), c.sOhCode.trimmed());
    d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on:"), QStringLiteral("Page :"), false);
    d.title = companyTitleLines(width, QStringLiteral("Overhead Ledger Report - Selected Overhead"),
                         periodText(c.period, QStringLiteral("From : "), QStringLiteral("To : "), LongDate2));
    d.columnHeader = columnTitles(width);
    // A copy for the callback in the heading below, which then does not depend on the choice
    // passed in by reference.
    const QString desc = c.overheadDesc;
    // JOBNO has a single value in these rows, so the outer group spans the report and its footer
    // is the overall total. The inner group follows T.EMPCODE, the first column of the ORDER BY.
    // For entries costing 40 and 60 by one employee and 25 by another, the footers give 100, 25
    // and then 125.
    d.groups = {{QStringLiteral("JOBNO"),
                 {value([desc](const db::Row& r) { return QVariant(r.asString(QStringLiteral("JOBNO")).trimmed() + QLatin1Char(' ') + desc); },
                        0, width)
                      .bold()
                      .onLine(0.2)},
                 totals(QStringLiteral("Total this overhead"))},
                {QStringLiteral("EMPCODE"),
                 {codeAndName(QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA"), 6, width - 6)},
                 totals(QStringLiteral("Total this Employee"))}};
    d.row = rowCells(width);
    d.sums = kSums;
    return buildLedger(connection, c.iCoyCode, d);
}

} // namespace jobreports
