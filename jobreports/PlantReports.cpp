// The plant ledger report layouts.
#include "jobreports/PlantReports.h"

#include "jobreports/LedgerLayout.h"

namespace jobreports {

namespace {

// Builds the plant ledger reports by filling a LedgerDescription and handing it to buildLedger.
// The public build methods only pass a layout name or a flag to one of two shared builders:
// buildLedgerLayout for the layouts by job, activity and plant item, buildActivityLayout for those
// with units totals by activity. Both set the statement, its parameters, the titles, the columns,
// the sums and the groups. The groups are nested in the order in which the statement sorts its
// rows, leaving aside a code that the WHERE clause fixes, so ORDER BY and the group list must be
// changed together.
const QString kUnits = QStringLiteral("UNITS");
const QString kCost = QStringLiteral("COSTAMT");
const QString kCharge = QStringLiteral("CHARAMT");

// The columns of the layouts by job, activity and plant item.
constexpr double kDateX = 84, kDateW = 30;
// Each column starts 2 after the end of the one before it: the date ends at 84 + 30 = 114, so
// units start at 116, end at 136, and cost starts at 138. Widening one means moving all those to
// its right.
constexpr double kUnitsX = 116, kUnitsW = 20;
constexpr double kCostX = 138, kCostW = 26;
constexpr double kChargeX = 166, kChargeW = 26;
constexpr double kBilledX = 194, kBilledW = 20;
// Has no width of its own: the description takes what is left of the page, width - 216, so the
// page must be wider than that.
constexpr double kDescX = 216;

// Holds the FROM list as well as the columns. A statement that starts with it must tie both C and
// J to P in its WHERE clause, or each ledger entry would be repeated for unrelated plant items and
// activities.
const QString kActivityColumns = QStringLiteral("SELECT P.JOBNO, P.JOBCODE, P.PLTCODE, P.ENTRYDATE, P.UNITS, P.COSTAMT, P.CHARAMT, "
                                                "P.BILLED, P.DESCR, C.PLTDESC, J.JOBDESC FROM PLTLEDGER P, YUXPLANT C, JOBCODE J");

// A footer for the layouts of buildLedgerLayout. Styles put on the caption beforehand, such as
// bold, apply to the caption alone and not to the two sums.
QList<Cell> totals(const Cell& caption)
{
    return {caption, sum(kCost, kCostX, kCostW), sum(kCharge, kChargeX, kChargeW)};
}

Cell caption(const QString& text)
{
    // Right-aligned and ending at 137, just before the cost sum at 138. It runs across the date
    // and units columns, so a units total would not fit beside it in these footers.
    return label(text, 0, kCostX - 1).right();
}

// The plant item's description: of the joined plant row, else looked up.
Describe plantName(db::Connection& connection, int coyCode)
{
    // Needed by buildLedgerLayout, since none of its statements joins YUXPLANT or selects PLTDESC.
    return lookUp(connection, coyCode, QStringLiteral("PLTCODE"), QStringLiteral("YUXPLANT"), QStringLiteral("PLTCODE"),
                  QStringLiteral("PLTDESC"));
}

// Reads a description the statement has already fetched, so it costs no query, but the field must
// be in the SELECT list.
Describe joined(const QString& field)
{
    // The field name is captured by value because the returned function is called after this one
    // has ended; a reference would dangle. Trimming drops the padding of fixed-width columns.
    return [field](const db::Row& r) { return r.asString(field).trimmed(); };
}

// The statement of the layouts over one plant item (of one job card when `oneJob`).
QStringList plantItemStatement(bool oneJob)
{
    // The activity table is joined, so an entry whose JOBCODE has no row there for the company is
    // left out. The plant table is not joined, which is why PLTDESC is not selected.
    QStringList s = {QStringLiteral("SELECT P.JOBNO, P.JOBCODE, P.PLTCODE, P.ENTRYDATE, P.UNITS, P.COSTAMT, P.CHARAMT, "
                                    "P.BILLED, P.DESCR, J.JOBDESC FROM PLTLEDGER P, JOBCODE J"),
                     QStringLiteral("WHERE P.COYCODE =:iCoyCode"),
                     QStringLiteral("AND P.PLTCODE = :sPltCode")};
    // Adds the :sJobNo placeholder, so the caller must insert that parameter in just this case.
    if (oneJob)
        s << QStringLiteral("AND P.JOBNO = :sJobNo");
    // J is limited to the company as well as P. Without that, an activity code used by two
    // companies would match twice and its entries would be printed and summed twice. BETWEEN
    // includes both the start and the end date.
    s << QStringLiteral("AND J.COYCODE =:iCoyCode") << QStringLiteral("AND P.JOBCODE = J.JOBCODE")
      << QStringLiteral("AND (P.ENTRYDATE BETWEEN :StartDate AND :EndDate)")
      << (oneJob ? QStringLiteral("ORDER BY P.JOBNO, P.JOBCODE, P.ENTRYDATE")
                 : QStringLiteral("ORDER BY P.JOBNO, P.JOBCODE,P.ENTRYDATE"));
    return s;
}

// The layouts by job, activity and plant item.
report::Document buildLedgerLayout(db::Connection& connection, const PlantChoice& c, const QString& layout)
{
    // The layout name picks the variant. The four names passed in by the build methods each make
    // exactly one of these flags true; the last else branch serves both layouts for one plant
    // item.
    const bool all = layout == QLatin1String("TAllPltEntriesReport");
    const bool oneProject = layout == QLatin1String("TSelectedClientPltLedgerForm");
    const bool plantAllJobs = layout == QLatin1String("TSelectedPlantallClientFm");
    const bool plantOneJob = layout == QLatin1String("TSelClientandPlantRptFm");
    // Only the layouts for one plant item show a units column.
    const bool units = plantAllJobs || plantOneJob;
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    QString title;
    QString period;
    if (all) {
        // The one statement without a join: an entry is listed even if its activity code is
        // unknown, and the descriptions have to be looked up.
        d.statement = {QStringLiteral("SELECT P.JOBNO, P.JOBCODE, P.PLTCODE, P.ENTRYDATE, P.UNITS, P.COSTAMT, P.CHARAMT, "
                                      "P.BILLED, P.DESCR FROM PLTLEDGER P"), QStringLiteral("WHERE P.COYCODE =:iCoyCode"),
                       QStringLiteral("AND (P.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY P.JOBNO,P.JOBCODE,P.PLTCODE,P.ENTRYDATE")};
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page No:"));
        title = QStringLiteral("Plant Ledger Report - all plant charges.");
        period = periodText(c.period, QStringLiteral("Plant Ledger entries from : "), QStringLiteral("Plant ledger entries to : "),
                            LongDate);
    } else if (oneProject) {
        // JOBNO is missing from the ORDER BY because the WHERE clause fixes it to one job, so the
        // sort can start at the activity.
        d.statement = {QStringLiteral("SELECT P.JOBNO, P.JOBCODE, P.PLTCODE, P.ENTRYDATE, P.UNITS, P.COSTAMT, P.CHARAMT, "
                                      "P.BILLED, P.DESCR, J.JOBDESC FROM PLTLEDGER P,JOBCODE J"),
                       QStringLiteral("WHERE P.COYCODE =:iCoyCode"),
                       QStringLiteral("AND P.JOBNO =:sJobNo"), QStringLiteral("AND J.COYCODE =:iCoyCode"),
                       QStringLiteral("AND J.JOBCODE = P.JOBCODE"),
                       QStringLiteral("AND (P.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY P.JOBCODE,P.PLTCODE,P.ENTRYDATE")};
        // Trimmed so that blanks around the job number taken from the grid do not spoil the
        // comparison.
        d.parameters.insert(QStringLiteral("sJobNo"), c.sJobNo.trimmed());
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page "), true,
                                       QStringLiteral("SelPltCLi"));
        title = QStringLiteral("Plant Ledger Report - selected project, all plant charges");
        period = periodText(c.period, QStringLiteral("From : "), QStringLiteral("To : "), ShortDate);
    } else {
        d.statement = plantItemStatement(plantOneJob);
        d.parameters.insert(QStringLiteral("sPltCode"), c.sPltCode.trimmed());
        // Inserted under the same flag that made plantItemStatement add the condition, so that
        // placeholder and parameter come and go together.
        if (plantOneJob)
            d.parameters.insert(QStringLiteral("sJobNo"), c.sJobNo.trimmed());
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page :"));
        title = plantOneJob ? QStringLiteral("Plant Ledger Report - selected plant item , and job")
                            : QStringLiteral("Plant charges ledger Report - selected plant item, all jobs");
        period = periodText(c.period, QStringLiteral("Entries from : "), QStringLiteral("Entries to : "), LongDate);
    }
    // Adds the period's dates to the parameters inserted above, which are kept. Every statement
    // here needs StartDate and EndDate.
    d.parameters.insert(periodParameters(c.period));
    d.title = titleLines(width, title, period, true);
    if (all)
        d.title << label(QStringLiteral("AllPltRpt"), width - 30, 30).size(7).right().onLine(1.5);

    // The headings reuse the positions and widths of the row cells below, so both lists must
    // change together to stay aligned. The billed column has no heading.
    d.columnHeader = {label(QStringLiteral("Entry Date"), kDateX, kDateW).bold(),
                      label(QStringLiteral("Cost"), kCostX, kCostW).bold().right(),
                      label(QStringLiteral("Charge"), kChargeX, kChargeW).bold().right(),
                      label(QStringLiteral("Description"), kDescX, width - kDescX).bold()};
    d.row = {field(QStringLiteral("ENTRYDATE"), kDateX, kDateW).dated(all ? QStringLiteral("dd mmm yyyy") : RowDate),
             field(kCost, kCostX, kCostW).masked(AmountMask).right(),
             field(kCharge, kChargeX, kChargeW).masked(AmountMask).right(),
             billed(QStringLiteral("BILLED"), kBilledX, kBilledW),
             field(QStringLiteral("DESCR"), kDescX, width - kDescX)};
    // Appended after the description although units print left of cost: the place on the page
    // comes from the x position, not from the order in the list.
    if (units) {
        d.columnHeader << label(QStringLiteral("Units"), kUnitsX, kUnitsW).bold().right();
        d.row << field(kUnits, kUnitsX, kUnitsW).masked(AmountMask).right();
    }
    // The same two fields that totals() prints. Units are not summed in these layouts, not even
    // where their column is shown.
    d.sums = {{kCost}, {kCharge}};

    // The statement for all entries does not select JOBDESC, so the name is looked up by code; the
    // other three join it and read it from the row. JOBCODE is the name of both a table and a
    // column.
    const Describe activity = all ? lookUp(connection, c.iCoyCode, QStringLiteral("JOBCODE"), QStringLiteral("JOBCODE"),
                                           QStringLiteral("JOBCODE"), QStringLiteral("JOBDESC"))
                                  : joined(QStringLiteral("JOBDESC"));
    // Used only by the layouts for one plant item, where it heads the outermost group. The other
    // branch builds its own narrower, indented plant heading.
    const Cell plantHeading = codeAndLookUp(QStringLiteral("PLTCODE"), plantName(connection, c.iCoyCode), 0, width).bold();
    if (all || oneProject) {
        const Cell activityHeading = codeAndLookUp(QStringLiteral("JOBCODE"), activity, 6, width - 6).bold();
        // Outermost group first, each level indented 6 further: job at 0, activity at 6, plant
        // item at 12. The plant heading is kDateX - 13 = 71 wide and so ends at 83, just before
        // the date column at 84. Its empty last list means that plant items get no totals here.
        d.groups = {
            {QStringLiteral("JOBNO"),
             {codeAndLookUp(QStringLiteral("JOBNO"), jobDescription(connection, c.iCoyCode), 0, width).bold().onLine(0.2)},
             totals(oneProject ? caption(QStringLiteral("Total this project :")).bold() : caption(QStringLiteral("Total this job")))},
            {QStringLiteral("JOBCODE"), {all ? activityHeading.underline() : activityHeading},
             totals(caption(QStringLiteral("Total this activity")))},
            {QStringLiteral("PLTCODE"),
             {codeAndLookUp(QStringLiteral("PLTCODE"), plantName(connection, c.iCoyCode), 12, kDateX - 13).bold()},
             {}},
        };
    } else {
        // The plant item is the same on every row, so its group spans the whole report. With one
        // job as well, the plant total would equal the job total, so that footer is left empty.
        d.groups = {
            {QStringLiteral("PLTCODE"), {(plantOneJob ? plantHeading.underline() : plantHeading).onLine(0.2)},
             plantOneJob ? QList<Cell>{} : totals(caption(QStringLiteral("Total this plant item :")).bold())},
            {QStringLiteral("JOBNO"),
             {codeAndLookUp(QStringLiteral("JOBNO"), jobDescription(connection, c.iCoyCode), 6, width - 6).bold()},
             totals(caption(plantOneJob ? QStringLiteral("Totals this job :") : QStringLiteral("Total this job :")).bold())},
            {QStringLiteral("JOBCODE"), {codeAndLookUp(QStringLiteral("JOBCODE"), activity, 12, width - 12)},
             plantOneJob ? totals(caption(QStringLiteral("Totals this activity ")).bold())
                         : totals(caption(QStringLiteral("Total this activity")))},
        };
    }
    // Only this layout covers several jobs and several plant items at once. In the others an outer
    // group already spans every row, and its footer, or that of the single job, gives the overall
    // total.
    if (all)
        d.summary = totals(caption(QStringLiteral("Total Plant ledger entries this period : ")).bold().underline());
    // The statements also use :iCoyCode, which is not among the parameters inserted above; the
    // company goes to buildLedger as its own argument.
    return buildLedger(connection, c.iCoyCode, d);
}

// The columns of the layouts by activity, which print the job and the description on each line.
constexpr double kActJobX = 0, kActJobW = 40;
// The same spacing rule as in the other column set: job ends at 40 and date starts at 42, date
// ends at 78 and units start at 80, up to the description at 176.
constexpr double kActDateX = 42, kActDateW = 36;
constexpr double kActUnitsX = 80, kActUnitsW = 20;
constexpr double kActCostX = 102, kActCostW = 24;
constexpr double kActChargeX = 128, kActChargeW = 24;
constexpr double kActBilledX = 154, kActBilledW = 20;
constexpr double kActDescX = 176;

// Builds both layouts with units totals. The flag decides the statement and also which group is
// outermost: the plant item if one is selected, otherwise the activity.
report::Document buildActivityLayout(db::Connection& connection, const PlantChoice& c, bool onePlant)
{
    const QString layout = onePlant ? QStringLiteral("TSelPltJobCodeForm") : QStringLiteral("TPlantJobCodeForm");
    LedgerDescription d(layout);
    const double width = pageWidth(layout);
    if (onePlant) {
        // The plant code is tested on C and reaches the ledger through P.PLTCODE = C.PLTCODE. An
        // entry must have both a plant row and an activity row of the company to be printed.
        d.statement = {kActivityColumns,
                       QStringLiteral("WHERE C.COYCODE =:iCoyCode"), QStringLiteral("AND C.PLTCODE =:sPltCode"),
                       QStringLiteral("AND P.COYCODE =:iCoyCode"), QStringLiteral("AND P.PLTCODE = C.PLTCODE"),
                       QStringLiteral("AND J.COYCODE =:iCoyCode"), QStringLiteral("AND J.JOBCODE = P.JOBCODE"),
                       QStringLiteral("AND (P.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY P.PLTCODE, P.JOBCODE, P.ENTRYDATE")};
        d.parameters.insert(QStringLiteral("sPltCode"), c.sPltCode.trimmed());
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page No:"));
    } else {
        // Activities and plant items both of the company: each entry prints once.
        d.statement = {kActivityColumns,
                       QStringLiteral("WHERE P.COYCODE =:iCoyCode "), QStringLiteral("AND J.JOBCODE = P.JOBCODE"),
                       QStringLiteral("AND J.COYCODE =:iCoyCode"), QStringLiteral("AND C.COYCODE = P.COYCODE"),
                       QStringLiteral("AND P.PLTCODE = C.PLTCODE"),
                       QStringLiteral("AND (P.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                       QStringLiteral("ORDER BY  P.JOBCODE,P.PLTCODE,P.ENTRYDATE")};
        d.pageHeader = printedOnHeader(width, QStringLiteral("Printed on :"), QStringLiteral("Page :"));
    }
    d.parameters.insert(periodParameters(c.period));
    d.title = titleLines(width,
                         onePlant ? QStringLiteral("Plant Ledger Report - selected plant item by activity")
                                  : QStringLiteral("Plant Ledger Report - all plant items by activity"),
                         periodText(c.period, QStringLiteral("From : "), QStringLiteral("To : "), ShortDate), true);
    d.columnHeader = {label(QStringLiteral("Entry Date"), kActDateX, kActDateW).bold(),
                      label(QStringLiteral("Units"), kActUnitsX, kActUnitsW).bold().right(),
                      label(QStringLiteral("Cost"), kActCostX, kActCostW).bold().right(),
                      label(QStringLiteral("Charge"), kActChargeX, kActChargeW).bold().right()};
    // Unlike in buildLedgerLayout, units are summed too, because every footer made by the lambda
    // below prints them.
    d.sums = {{kUnits, false}, {kCost}, {kCharge}};
    // A footer: its caption and code where it has one, then the group's units, cost and charge.
    const auto totals = [](QList<Cell> cells) {
        // The list is passed by value, so the sums are appended to the footer's own copy. Inside
        // this function the name hides the two-sum totals() above.
        return cells << sum(kUnits, kActUnitsX, kActUnitsW) << sum(kCost, kActCostX, kActCostW)
                     << sum(kCharge, kActChargeX, kActChargeW);
    };
    // Starts at 28, where the indented caption of the inner group ends (6 + 22). Both names come
    // from the joined rows, so this builder does no lookups.
    const Cell activityName = codeAndName(QStringLiteral("JOBCODE"), QStringLiteral("JOBDESC"), 28, width - 28);
    // Hides the plantName() function above: in this function the name means a finished cell, not a
    // lookup.
    const Cell plantName = codeAndName(QStringLiteral("PLTCODE"), QStringLiteral("PLTDESC"), 28, width - 28);
    if (onePlant) {
        // The activity caption stops at 41 to leave the date column, from 42 to 78, free for the
        // code. The plant item's caption needs no such gap and runs to 79, just before the units
        // sum.
        d.groups = {
            {QStringLiteral("PLTCODE"),
             {label(QStringLiteral("Plant item :"), 0, 26).bold().underline().onLine(0.2), plantName.bold().onLine(0.2)},
             totals({label(QStringLiteral("Total for plant item : "), 0, kActUnitsX - 1).bold().right()})},
            {QStringLiteral("JOBCODE"), {label(QStringLiteral("Activity :"), 6, 22), activityName},
             totals({label(QStringLiteral("Total for activity "), 0, kActDateX - 1).right(),
                     field(QStringLiteral("JOBCODE"), kActDateX, kActDateW)})},
        };
    } else {
        // The nesting is the reverse of the branch above, in line with this statement's ORDER BY
        // of activity before plant item.
        d.groups = {
            {QStringLiteral("JOBCODE"),
             {label(QStringLiteral("Activity :"), 0, 26).bold().underline().onLine(0.2), activityName.bold().onLine(0.2)},
             totals({label(QStringLiteral("Total for activity"), 0, kActDateX - 1).bold().right(),
                     field(QStringLiteral("JOBCODE"), kActDateX, kActDateW).bold()})},
            {QStringLiteral("PLTCODE"), {label(QStringLiteral("Plant item"), 6, 22), plantName},
             totals({label(QStringLiteral("Total plant item : "), 0, kActDateX - 1).right(),
                     field(QStringLiteral("PLTCODE"), kActDateX, kActDateW)})},
        };
        // Needed only here: with one plant item selected, the footer of its group is already the
        // total of the report.
        d.summary = totals({label(QStringLiteral("Total Plant entries this period : "), 0, kActUnitsX - 1).bold().underline().right()});
    }
    d.row = {field(QStringLiteral("JOBNO"), kActJobX, kActJobW),
             field(QStringLiteral("ENTRYDATE"), kActDateX, kActDateW).dated(LongDate2),
             field(kUnits, kActUnitsX, kActUnitsW).masked(QStringLiteral("#0.00")).right(),
             field(kCost, kActCostX, kActCostW).masked(AmountMask).right(),
             field(kCharge, kActChargeX, kActChargeW).masked(AmountMask).right(),
             billed(QStringLiteral("BILLED"), kActBilledX, kActBilledW),
             field(QStringLiteral("DESCR"), kActDescX, width - kActDescX)};
    return buildLedger(connection, c.iCoyCode, d);
}

} // namespace

// Uses only the company and the period of the choice; its job number and plant code are ignored.
report::Document TAllPltEntriesReport::build(db::Connection& connection, const PlantChoice& choice)
{
    return buildLedgerLayout(connection, choice, QStringLiteral("TAllPltEntriesReport"));
}

// Needs sJobNo in the choice and ignores sPltCode.
report::Document TSelectedClientPltLedgerForm::build(db::Connection& connection, const PlantChoice& choice)
{
    return buildLedgerLayout(connection, choice, QStringLiteral("TSelectedClientPltLedgerForm"));
}

// Needs sPltCode in the choice and ignores sJobNo.
report::Document TSelectedPlantallClientFm::build(db::Connection& connection, const PlantChoice& choice)
{
    return buildLedgerLayout(connection, choice, QStringLiteral("TSelectedPlantallClientFm"));
}

// Needs both sJobNo and sPltCode, and prints only entries that match the two.
report::Document TSelClientandPlantRptFm::build(db::Connection& connection, const PlantChoice& choice)
{
    return buildLedgerLayout(connection, choice, QStringLiteral("TSelClientandPlantRptFm"));
}

// Ignores the job number and plant code of the choice.
report::Document TPlantJobCodeForm::build(db::Connection& connection, const PlantChoice& choice)
{
    return buildActivityLayout(connection, choice, false);
}

// Needs sPltCode; the job number is ignored, so entries of any job are included.
report::Document TSelPltJobCodeForm::build(db::Connection& connection, const PlantChoice& choice)
{
    return buildActivityLayout(connection, choice, true);
}

} // namespace jobreports
