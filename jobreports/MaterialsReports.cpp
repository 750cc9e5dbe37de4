// The materials ledger report layouts.
#include "jobreports/MaterialsReports.h"

#include "jobreports/LedgerLayout.h"

namespace jobreports {

namespace {

// The columns of the materials layouts (A4 portrait).
constexpr double kDateX = 68, kDateW = 34;
// The columns follow each other with gaps of 2: units end at 104 + 18 = 122, cost at 146, charge
// at 170 and the billed mark at 190. Widening one means moving those to its right.
constexpr double kUnitsX = 104, kUnitsW = 18;
constexpr double kCostX = 124, kCostW = 22;
constexpr double kChargeX = 148, kChargeW = 22;
constexpr double kBilledX = 172, kBilledW = 18;

// These two names serve the row fields, the group sums and the list of summed columns alike, so
// the statements have to return the columns under exactly these names.
const QString kCost = QStringLiteral("MATCOST");
const QString kCharge = QStringLiteral("MATCHARGE");

// What tells the four layouts apart.
struct Variant {
    // Also passed to pageWidth(), so the name settles the width used for the headings.
    QString layout;
    QString reportTitle;
    // Has to return the job number, stock code, date, cost, charge and billed columns, and
    // MATUNITS when the units column is on. Its ORDER BY has to bring the rows of a group
    // together, in the order set by itemFirst.
    QStringList statement;
    QVariantMap parameters;  // besides the company and the dates
    QList<Cell> pageHeader;
    QString title;
    bool titleUnderlined = true;
    QString periodDates = ShortDate;
    bool units = true;          // a units column
    QString unitsMask;          // empty: as stored
    QString rowDates = ShortDate;
    bool itemFirst = false;     // grouped by stock item, then job
    bool jobJoined = false;     // the job's description from the joined job card
    QList<Cell> itemHeading;
    QList<Cell> jobHeading;
    // A footer list may stay empty: the layout for one item on one job fills this one and leaves
    // jobFooter alone.
    QList<Cell> itemFooter;
    QList<Cell> jobFooter;
    QList<Cell> summary;
};

// A footer: its caption, then the group's cost and charge.
QList<Cell> totals(const Cell& caption)
{
    // Takes the caption as a finished cell, so the caller decides whether it is bold or
    // underlined; the two sums keep their own style.
    return {caption, sum(kCost, kCostX, kCostW), sum(kCharge, kChargeX, kChargeW)};
}

Cell caption(const QString& text)
{
    // Right-aligned up to 124 - 1 = 123, which sets the caption directly before the cost sum.
    return label(text, 0, kCostX - 1).right();
}

// Turns a Variant into a LedgerDescription and has the ledger built from it. The four public
// build() methods only fill in a Variant; columns, sums and grouping are put together here, so a
// change in this function reaches all four reports.
report::Document buildMaterials(db::Connection& connection, const MaterialsChoice& c, Variant v)
{
    LedgerDescription d(v.layout);
    const double width = pageWidth(v.layout);
    d.reportTitle = v.reportTitle;
    d.statement = v.statement;
    d.parameters = v.parameters;
    // Adds the dates to the parameters of the layout. The company code is not among them; it goes
    // to buildLedger() as an argument of its own.
    d.parameters.insert(periodParameters(c.period));
    d.pageHeader = v.pageHeader;
    d.title = titleLines(width, v.title, periodText(c.period, QStringLiteral("From : "), QStringLiteral("To : "), v.periodDates),
                         v.titleUnderlined);
    // The billed column gets no title here, though its value is printed in each row.
    d.columnHeader = {label(QStringLiteral("Entry Date"), kDateX, kDateW).bold(),
                      label(QStringLiteral("Cost"), kCostX, kCostW).bold().right(),
                      label(QStringLiteral("Charge"), kChargeX, kChargeW).bold().right()};
    d.row = {field(QStringLiteral("MATDATE"), kDateX, kDateW).dated(v.rowDates),
             field(kCost, kCostX, kCostW).masked(AmountMask).right(),
             field(kCharge, kChargeX, kChargeW).masked(AmountMask).right(),
             billed(QStringLiteral("MATBILLED"), kBilledX, kBilledW)};
    // The units title and field are added together or not at all, so a title never stands over an
    // empty column. Both carry their own position, so being appended last does not place them at
    // the right.
    if (v.units) {
        d.columnHeader << label(QStringLiteral("Units"), kUnitsX, kUnitsW).bold().right();
        d.row << field(QStringLiteral("MATUNITS"), kUnitsX, kUnitsW).masked(v.unitsMask).right();
    }
    // Rows are grouped by the job number on the ledger entry and by its stock code. Both groups
    // are made for each layout; a list left empty in the Variant just gives that group no cells
    // there.
    const GroupLines job{QStringLiteral("CLIJOBNO"), v.jobHeading, v.jobFooter};
    const GroupLines item{QStringLiteral("MATCODE"), v.itemHeading, v.itemFooter};
    // The outer group comes first. It has to agree with the ORDER BY of the statement: with job
    // outside and item inside, rows sorted by item first would split a job into several groups.
    d.groups = v.itemFirst ? QList<GroupLines>{item, job} : QList<GroupLines>{job, item};
    d.summary = v.summary;
    d.sums = {{kCost}, {kCharge}};
    return buildLedger(connection, c.iCoyCode, d);
}

// A job heading: the job number and its description (looked up, or of the joined job card).
QList<Cell> jobHeading(const Describe& desc, double x, double width, bool bold)
{
    // The number takes 40 from x and the description starts at x + 41. For a heading indented by
    // 6, the number ends at 46 and the text begins at 47 and runs to the page width.
    const Cell number = field(QStringLiteral("CLIJOBNO"), x, 40).onLine(0.2);
    // The look-up is captured by value because the cell calls it later, for the row being printed,
    // when this function has already returned.
    const Cell text = value([desc](const db::Row& r) { return QVariant(desc(r)); }, x + 41, width - x - 41).onLine(0.2);
    return bold ? QList<Cell>{number.bold(), text.bold()} : QList<Cell>{number, text};
}

// Gives one cell with the stock code and its name, from x to the right edge. It returns a list
// because that is what a group heading is made of.
QList<Cell> itemHeading(double x, double width, bool bold)
{
    const Cell c = codeAndName(QStringLiteral("MATCODE"), QStringLiteral("MATDESC"), x, width - x);
    return {bold ? c.bold() : c};
}

} // namespace

// Lists the whole period with no item or job chosen, so the statement has no parameters beyond
// company and dates.
report::Document TAllDisbReportForm::build(db::Connection& connection, const MaterialsChoice& c)
{
    Variant v;
    v.layout = QStringLiteral("TAllDisbReportForm");
    v.reportTitle = QStringLiteral("Materials Ledger Audit");
    const double width = pageWidth(v.layout);
    // The company is bound twice, as sCoyCode for MATLEDG and as iCoyCode for MATERIALS. Sorting
    // by job, item and date matches the default grouping of job outside and item inside.
    v.statement = {QStringLiteral("SELECT L.CLIJOBNO, L.MATCODE, L.MATDATE, L.MATUNITS, L.MATCOST, L.MATCHARGE, "
                                  "L.MATBILLED, M.MATDESC FROM MATLEDG L, MATERIALS M"),
                   QStringLiteral("WHERE L.COYCODE =:sCoyCode"),
                   QStringLiteral("AND M.COYCODE =:iCoyCode"), QStringLiteral("AND L.MATCODE = M.MATCODE"),
                   QStringLiteral("AND (L.MATDATE BETWEEN :StartDate AND :EndDate)"),
                   QStringLiteral("ORDER BY  L.CLIJOBNO, L.MATCODE, L.MATDATE")};
    v.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page No:"));
    v.title = QStringLiteral("Materials Ledger (all Codes)  Report ");
    // The statement does not join the job cards, so the description is looked up by the job number
    // of the row.
    v.jobHeading = jobHeading(jobDescription(connection, c.iCoyCode, QStringLiteral("CLIJOBNO")), 0, width, true);
    // Indented by 6 and not bold, to set the items below the bold job heading.
    v.itemHeading = itemHeading(6, width, false);
    v.itemFooter = totals(caption(QStringLiteral("Total this item")));
    v.jobFooter = totals(caption(QStringLiteral("Total this job :")).bold().underline());
    // The only one of the four layouts with totals for the whole run; the others stop at their
    // group footers.
    v.summary = totals(caption(QStringLiteral("Total material items : ")).bold());
    return buildMaterials(connection, c, v);
}

report::Document TSelClientDisbLedgerFm::build(db::Connection& connection, const MaterialsChoice& c)
{
    Variant v;
    v.layout = QStringLiteral("TSelClientDisbLedgerFm");
    const double width = pageWidth(v.layout);
    // The job's rows are found by the job card's link, not by the job number they carry.
    v.statement = {QStringLiteral("SELECT L.CLIJOBNO, L.MATCODE, L.MATDATE, L.MATUNITS, L.MATCOST, L.MATCHARGE, "
                                  "L.MATBILLED, M.MATDESC, J.JOBNO, J.DESC FROM MATLEDG L, MATERIALS M, CLIJOBS J"),
                   QStringLiteral("WHERE J.COYCODE =:sCoyCode"),
                   QStringLiteral("AND J.JOBNO =:sJobNo"), QStringLiteral("AND L.LNKCLIJOB = J.CLIJOBLINK"),
                   QStringLiteral("AND M.COYCODE =:iCoyCode"), QStringLiteral("AND M.MATCODE = L.MATCODE"),
                   QStringLiteral("AND (L.MATDATE BETWEEN :StartDate AND :EndDate)"), QStringLiteral("ORDER BY L.MATCODE, L.MATDATE")};
    // The key is the parameter name without its colon. The job number is trimmed before it is
    // compared with the job card.
    v.parameters = {{QStringLiteral("sJobNo"), c.sJobNo.trimmed()}};
    v.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page No:   "));
    v.title = QStringLiteral("Materials Ledger Report - selected client's job");
    v.periodDates = LongDate;
    // Units are masked like the amounts here, while the other layouts with a units column print
    // them as stored.
    v.unitsMask = AmountMask;
    v.rowDates = LongDate;
    // Number and description come from the joined job card, so no look-up is needed for this
    // heading.
    v.jobHeading = {codeAndName(QStringLiteral("JOBNO"), QStringLiteral("DESC"), 0, width).bold().onLine(0.2)};
    v.itemHeading = itemHeading(6, width, false);
    v.itemFooter = totals(caption(QStringLiteral("Total this item")));
    v.jobFooter = totals(caption(QStringLiteral("Total this job :")).bold());
    return buildMaterials(connection, c, v);
}

report::Document TDisLedgerReportFm::build(db::Connection& connection, const MaterialsChoice& c)
{
    Variant v;
    v.layout = QStringLiteral("TDisLedgerReportFm");
    const double width = pageWidth(v.layout);
    // MatCode appears twice, once for the ledger entry and once for the stock item, and one value
    // serves both. With that code and the job number fixed, just the date still varies from row to
    // row.
    v.statement = {QStringLiteral("SELECT D.CLIJOBNO, D.MATCODE, D.MATDATE, D.MATUNITS, D.MATCOST, D.MATCHARGE, "
                                  "D.MATBILLED, O.MATDESC FROM MATLEDG D, MATERIALS O"),
                   QStringLiteral("WHERE D.COYCODE =:sCoyCode"),
                   QStringLiteral("AND D.MATCODE = :MatCode"), QStringLiteral("AND D.CLIJOBNO = :sJobNo"),
                   QStringLiteral("AND O.COYCODE =:iCoyCode"), QStringLiteral("AND O.MATCODE =:MatCode"),
                   QStringLiteral("AND (D.MATDATE BETWEEN :StartDate AND :EndDate)"),
                   QStringLiteral("ORDER BY D.CLIJOBNO, D.MATCODE, D.MATDATE")};
    v.parameters = {{QStringLiteral("MatCode"), c.sMatCode.trimmed()}, {QStringLiteral("sJobNo"), c.sJobNo.trimmed()}};
    v.pageHeader = printedOnHeader(width, QStringLiteral("Printed on : "), QStringLiteral("Page No.: "));
    v.title = QStringLiteral("Materials Ledger Report - Selected item and project");
    v.jobHeading = jobHeading(jobDescription(connection, c.iCoyCode, QStringLiteral("CLIJOBNO")), 0, width, false);
    v.itemHeading = itemHeading(6, width, true);
    // One item on one job makes both groups cover the same rows. A single footer therefore gives
    // the total, and a job footer would repeat it.
    v.itemFooter = totals(caption(QStringLiteral("Total ")));
    return buildMaterials(connection, c, v);
}

report::Document TAllDisLedgerRptFm::build(db::Connection& connection, const MaterialsChoice& c)
{
    Variant v;
    v.layout = QStringLiteral("TAllDisLedgerRptFm");
    const double width = pageWidth(v.layout);
    // Sorted by item before job, unlike the other layouts, because itemFirst is set below. The two
    // have to change together.
    v.statement = {QStringLiteral("SELECT M.CLIJOBNO, M.MATCODE, M.MATDATE, M.MATUNITS, M.MATCOST, M.MATCHARGE, "
                                  "M.MATBILLED, C.MATDESC FROM MATLEDG M, MATERIALS C"),
                   QStringLiteral("WHERE M.COYCODE =:sCoyCode"),
                   QStringLiteral("AND M.MATCODE = :sMatCode"), QStringLiteral("AND C.COYCODE =:iCoyCode"),
                   QStringLiteral("AND C.MATCODE = M.MATCODE"),
                   QStringLiteral("AND (M.MATDATE BETWEEN :StartDate AND :EndDate)"),
                   QStringLiteral("ORDER BY M.MATCODE, M.CLIJOBNO, M.MATDATE")};
    v.parameters = {{QStringLiteral("sMatCode"), c.sMatCode.trimmed()}};
    v.pageHeader = printedOnHeader(width, QStringLiteral("Printed on:"), QStringLiteral("Page :"));
    v.title = QStringLiteral("Materials Ledger Report - selected Item, all clients");
    v.titleUnderlined = false;
    // Drops both the title and the field of the units column; the other columns keep their places.
    v.units = false;
    v.rowDates = LongDate;
    v.itemFirst = true;
    // Item and job swap roles here: the item heading is bold at the left edge and the job heading
    // is indented by 6.
    v.itemHeading = itemHeading(0, width, true);
    v.jobHeading = jobHeading(jobDescription(connection, c.iCoyCode, QStringLiteral("CLIJOBNO")), 6, width, false);
    v.jobFooter = totals(caption(QStringLiteral("Total this job")));
    v.itemFooter = totals(caption(QStringLiteral("Total this stock item :")).bold());
    return buildMaterials(connection, c, v);
}

} // namespace jobreports
