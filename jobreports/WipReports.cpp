// The work-in-progress report layouts.
#include "jobreports/WipReports.h"

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"

namespace jobreports {

namespace {

// Where the columns of a section's lines stand, in mm from the left margin.
constexpr double kTextX = 0, kTextW = 62;
// The columns fill 190 mm with 1 mm between neighbours: 63 + 34 = 97, then 98; 98 + 20 = 118, then
// 119; and so on to 164 + 26 = 190. The titles and section headings use the same 190, so a change
// here affects them too.
constexpr double kDateX = 63, kDateW = 34;
constexpr double kStatusX = 98, kStatusW = 20;
constexpr double kUnitsX = 119, kUnitsW = 18;
constexpr double kCostX = 138, kCostW = 25;
constexpr double kChargeX = 164, kChargeW = 26;
// The height of one line; the section footers are sized as multiples of it plus 2 mm.
constexpr double kLineH = 4.6;
constexpr double kRowPoints = 9;

// What tells the all-jobs layout from the one-job layout.
struct Variant {
    QString layout;
    // Decides the master statement, the report's title, the table aliases of the plant statement,
    // and whether the closing figures go in a footer after each job or in one summary.
    bool allJobs = false;
    QString periodDates;           // the pattern of the period line's dates
    QString yetToBill;
    QString labourLeftTitle;       // over the text column of the labour section
    bool statusTitles = true;      // "Status" over the labour and plant rows
    QString labourGroupTotal;      // before the activity's sums; empty: the sums alone
    QString labourTotal;
    bool plantDescription = true;  // the plant rows show their DESCR
    QString plantUnitsMask;        // empty: as stored
    QString plantGroupTotal;
    QString plantTotal;
    bool materialsJoined = true;   // grouped on the stock table's code, with its description
    QString materialsGroupTotal;   // empty: the charge sum alone, as stored
    QString closingBalance;
    QString writeOffsTitle;
    bool writeOffsNet = false;     // write-offs less their GST
    QString invoicesTitle;
    QString notesTitle;
    QString balanceCaption;
};

// Only the values that differ from Variant's defaults are set. Left alone, the status titles, the
// plant description and the joined materials stay on, write-offs stay as entered, and the labour
// section has no title over its text column.
Variant oneJob()
{
    Variant v;
    v.layout = QStringLiteral("TClientWIPReportForm");
    v.periodDates = LongDate;
    v.yetToBill = QStringLiteral("Total yet to bill :");
    v.labourGroupTotal = QStringLiteral("Labour  total :");
    v.labourTotal = QStringLiteral("Timesheet charges total  :");
    v.plantUnitsMask = AmountMask;
    v.plantGroupTotal = QStringLiteral("Item totals :");
    v.plantTotal = QStringLiteral("Plant ledger totals :");
    v.materialsGroupTotal = QStringLiteral("Item total :");
    v.closingBalance = QStringLiteral("Closing Balance :");
    v.writeOffsTitle = QStringLiteral("Written off");
    v.invoicesTitle = QStringLiteral("Invoiced to Date");
    v.notesTitle = QStringLiteral("Credits/Debits");
    v.balanceCaption = QStringLiteral("Client's Balance :");
    return v;
}

// The group captions and the plant units mask are left empty on purpose of the tests further on:
// labour and plant groups then show their sums without a caption, plant units print as stored, and
// a materials group shows its charge alone.
Variant allJobs()
{
    Variant v;
    v.layout = QStringLiteral("TAllWIPReportForm");
    v.allJobs = true;
    v.periodDates = LongDate2;
    v.yetToBill = QStringLiteral("Total yet to bill");
    v.labourLeftTitle = QStringLiteral("Labour units ");
    v.statusTitles = false;
    v.labourTotal = QStringLiteral("Timesheet Total  :");
    v.plantDescription = false;
    v.plantTotal = QStringLiteral("Plant ledger total :");
    v.materialsJoined = false;
    v.closingBalance = QStringLiteral("Ledgers closing balance :");
    v.writeOffsTitle = QStringLiteral("Write Offs");
    v.writeOffsNet = true;
    v.invoicesTitle = QStringLiteral("Billed to Date");
    v.notesTitle = QStringLiteral("Credit/Debit notes");
    v.balanceCaption = QStringLiteral("Client's Job Balance :");
    return v;
}

// The running totals of the job being printed; each job starts from zero.
struct Totals {
    // Labour, plant and materials add to it and write-offs take from it, in that order. What a
    // footer shows therefore depends on how many sections have been read by then.
    sys::Money ledgBal;     // ledger charges printed less the write-offs printed
    sys::Money totBilled;   // invoices without GST
    sys::Money totPaid;     // receipts without GST
    sys::Money totCred;     // credit notes less debit notes, without GST
    sys::Money pltLedgTot;  // plant charges
    // Reset by section() each time a section's lines are fetched for a job, so it holds the
    // current section's sum and must be printed before the next section is read.
    sys::Money section;     // the sum the footer of the section being printed shows
    sys::Money sectionTax;  // the GST of that sum, where the footer shows it net
};

// Sums are kept in Money and turned into a double only here, when a cell hands its figure to the
// mask.
QVariant money(sys::Money m)
{
    return m.toDouble();
}

// A section of rows with a text, a date and an amount (write-offs, invoices, notes, receipts).
struct AmountSection {
    // Describes one section to amountSection(), which does the querying and printing. The
    // statement must select the columns named by `text` and `date`, and those the `amount`
    // function reads.
    QString title;
    QStringList sql;
    QString text;
    QString date;
    bool typeColumn = false;  // "Credit"/"Debit" from CRDR
    // The amount a row shows, and what it does to the job's running totals.
    std::function<sys::Money(const db::Row&)> amount;
    // Called once for each row as it is read, after `amount`. `amount` itself is called again when
    // the row prints, so it should depend on the row alone and leave changes of the totals to this
    // function.
    std::function<void(Totals&, sys::Money, const db::Row&)> count;
    // The figure of the section's footer.
    std::function<sys::Money(const Totals&)> footer;
};

// Builds one report. The methods called by build() set up bands and register callbacks; the
// figures come later, when the report is laid out and those callbacks read rows and update `t`.
// The callbacks hold `this`, so the object has to outlive the layout.
class WipLayout {
public:
    WipLayout(db::Connection& connection, const WipChoice& choice, const Variant& v)
        : l(connection, choice.iCoyCode, v.layout), c(choice), v(v)
    {
    }

    report::Document build();

private:
    void title();
    void jobBand();
    void jobSummary(report::Band& band);
    // A section under the job: its heading and column titles, its lines (read by `lines` for
    // the job's link), its footer.
    report::SubDetail& section(const QString& heading, const std::function<void(report::Band&)>& titles,
                               std::function<report::RowSet(const QString& link)> lines);
    // Serves every section's statement. The link changes with each job while the dates stay the
    // same; the lower date comes from start(), as a period may have no from date of its own.
    QVariantMap periodParameters(const QString& link) const
    {
        return {{QStringLiteral("sCliJobLink"), link},
                {QStringLiteral("StartDate"), c.period.start()},
                {QStringLiteral("EndDate"), c.period.to}};
    }
    void labour();
    void plant();
    void materials();
    void amountSection(const AmountSection& a);
    void writeOffs();
    void invoices();
    void notes();
    void receipts();

    JobLayout l;
    // A copy, like the variant below, so the callbacks can read both without depending on the
    // caller's objects.
    const WipChoice c;
    const Variant v;
    // Shared by all the callbacks: the job band clears it, the sections add to it while their rows
    // are read, and the footers and closing figures print from it.
    Totals t;
    // What the job still has to bill, whatever the dates.
    std::unique_ptr<JobQuery> unbilledLabour_;
    // Created in jobBand() and kept as members because the job band runs the three queries again
    // for each job.
    std::unique_ptr<JobQuery> unbilledMaterials_;
    std::unique_ptr<JobQuery> unbilledPlant_;
};

void WipLayout::title()
{
    const double width = 190;
    report::Band& title = l.r.title();
    // A period with a from date prints both dates, otherwise the end date alone. The date pattern
    // comes from the variant, since the two layouts write dates differently.
    const QString period = c.period.hasFrom()
                               ? QStringLiteral("Entries between : ") + report::formatDate(c.period.from, v.periodDates)
                                     + QStringLiteral(" and ") + report::formatDate(c.period.to, v.periodDates)
                               : QStringLiteral("Entries to : ") + report::formatDate(c.period.to, v.periodDates);
    if (!v.allJobs) {
        title.setHeight(24);
        title.label(QStringLiteral("Client's Job Progress Report"), 0, 1, width, 8).size(14).bold().underline().center();
        title.label(l.busName, 0, 10, width, 6).size(12).bold().center();
        title.label(period, 0, 16, width, 6).center();
    } else {
        title.setHeight(25);
        title.label(QStringLiteral("Client's Work In Progress"), 0, 1, width, 8).size(14).bold().center();
        title.label(period, 0, 9, width, 6).center();
        // The company's name in a band of its own beneath the title, once.
        title.label(l.busName, 0, 17, width, 6).size(12).bold().underline().center();
    }
}

// Prints the customer and job card lines that open each job, together with the amount still to
// bill. It also starts the job's running totals, so it has to be printed before the job's sections
// are read.
void WipLayout::jobBand()
{
    unbilledLabour_ = std::make_unique<JobQuery>(l.connection, c.iCoyCode, QStringList
                    {QStringLiteral("SELECT SUM(CHARAMT) FROM TSLEDGER"),
                     QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Integer),
                     QStringLiteral("AND LNKCLIJOB = :sCliJobLink"), QStringLiteral("AND BILLED =:iBilled")});
    // The company code is compared as text here but as an integer for TSLEDGER and PLTLEDGER; keep
    // each table's own form when changing these conditions.
    unbilledMaterials_ = std::make_unique<JobQuery>(l.connection, c.iCoyCode, QStringList
                       {QStringLiteral("SELECT SUM(MATCHARGE) FROM MATLEDG"),
                        QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Text),
                        QStringLiteral("AND LNKCLIJOB = :sCliJobLink"), QStringLiteral("AND MATBILLED = :iBilled ")});
    unbilledPlant_ = std::make_unique<JobQuery>(l.connection, c.iCoyCode, QStringList
                   {QStringLiteral("SELECT SUM(CHARAMT) FROM PLTLEDGER"),
                    QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Integer),
                    QStringLiteral("AND LNKCLIJOB = :sCliJobLink"), QStringLiteral("AND BILLED =:iBilled")});
    // Written by the onPrint callback and read by the cell that shows it. Both run after this
    // method has returned, so they share ownership of the value rather than refer to a local
    // variable.
    auto yetToBill = std::make_shared<sys::Money>();

    report::Band& job = l.r.detail();
    job.setHeight(17);
    job.onPrint([this, yetToBill](const db::Row& row) {
        // Each job starts from zero.
        t = Totals();
        // One set of parameters does for all three queries. For a job with 300 of unbilled labour,
        // 120 of materials and 80 of plant, the band shows 500.
        const QVariantMap p{{QStringLiteral("sCliJobLink"), row.value(QStringLiteral("CLIJOBLINK"))},
                            {QStringLiteral("iBilled"), 0}};
        *yetToBill = unbilledLabour_->sum(p) + unbilledMaterials_->sum(p) + unbilledPlant_->sum(p);
    });
    job.label(QStringLiteral("Client : "), 0, 0, 20, 5).bold();
    job.field(QStringLiteral("FULLNAME"), 20, 0, 170, 5).clip();
    job.label(QStringLiteral("Job card :"), 0, 5, 20, 5).bold();
    job.field(QStringLiteral("JOBNO"), 20, 5, 42, 5).clip();
    job.field(QStringLiteral("DESC"), 63, 5, 127, 5).clip();
    job.label(v.yetToBill, 0, 10, 36, 5).bold();
    job.text([yetToBill](const db::Row&) { return money(*yetToBill); }, 36, 10, 26, 5).mask(AmountMask).right();
    job.label(QStringLiteral("Current Estimate/Quote :"), 98, 10, 50, 5).bold();
    job.field(QStringLiteral("BUDGET"), 150, 10, 26, 5).mask(AmountMask).right();
}

// Adds the closing figures to the band it is given. They are complete only once all the sections
// of the job have been read, which is why build() passes a band that follows them.
void WipLayout::jobSummary(report::Band& band)
{
    band.setHeight(18);
    const QString withheld = QStringLiteral("WITHHELD");
    band.label(QStringLiteral("Billing C/Fwd :"), 98, 2, 65, 5).bold().right();
    // Comes straight from the job's master row and enters neither of the figures below it.
    band.field(withheld, kChargeX, 2, kChargeW, 5).mask(AmountMask).bold().right();
    band.label(QStringLiteral("Total Due : "), 98, 7, 65, 5).bold().right();
    // Invoices less credits and receipts: 1000 billed, 100 credited and 600 paid leave 300 due. A
    // job with more debit than credit notes has a negative totCred, which raises the amount due.
    band.text([this](const db::Row&) { return money(t.totBilled - (t.totCred + t.totPaid)); }, kChargeX, 7, kChargeW, 5)
        .mask(AmountMask)
        .bold()
        .right();
    band.label(v.balanceCaption, 98, 12, 65, 5).bold().right();
    band.text(
            [this](const db::Row&) {
                // With a ledger balance, the figure is work not yet invoiced: 1500 in the ledgers
                // less 1000 billed gives 500, and receipts do not count. When the ledger balance
                // is zero, it is the amount due instead: 1000 - (600 + 100) = 300.
                return money(!t.ledgBal.isZero() ? t.ledgBal - t.totBilled : t.totBilled - (t.totPaid + t.totCred));
            },
            kChargeX, 12, kChargeW, 5)
        .mask(AmountMask)
        .bold()
        .right();
}

// Sets up what the sections have in common and returns the sub-detail so that the caller can add
// its lines and footer. The `lines` function is kept and called once per job with that job's link.
report::SubDetail& WipLayout::section(const QString& heading, const std::function<void(report::Band&)>& titles,
                                      std::function<report::RowSet(const QString& link)> lines)
{
    // The sums are cleared before the lines are read, since reading them is what adds to the sums.
    // Clearing afterwards would wipe the section's figure before its footer printed.
    report::SubDetail& s = l.r.subDetail([this, lines = std::move(lines)](const db::Row& job) {
        t.section = {};
        t.sectionTax = {};
        return report::Source(lines(job.value(QStringLiteral("CLIJOBLINK")).toString().trimmed()));
    });
    report::Band& header = s.header();
    // Room for two lines: the heading ends at 6.5 mm, and the column titles run from 7 to 11.6.
    header.setHeight(12);
    header.label(JobLayout::sectionTitle(heading), 0, 1.5, 190, 5).bold().center();
    titles(header);
    s.detail().setHeight(kLineH);
    // A total placed 1 mm down ends at 5.6 of the 6.6 mm; a section that prints a second total
    // line sets a greater height itself.
    s.footer().setHeight(kLineH + 2);
    return s;
}

// A group heading's code and the code's description.
report::ValueFn groupTitle(const QString& codeField)
{
    // GROUPDESC is not selected by any of the sections' statements: it is the text returned by the
    // description function that each grouped section gives to readLines.
    return [codeField](const db::Row& r) {
        return QVariant(r.asString(codeField).trimmed() + QStringLiteral("   ") + r.asString(QStringLiteral("GROUPDESC")));
    };
}

// A row's date, or the text a group's footer shows in the date's column.
report::ValueFn dateOrLabel(const QString& dateField, const QString& footerText)
{
    // Lets one cell serve two kinds of line: a detail row shows its date, a group footer shows its
    // caption. An empty caption leaves the footer's sums standing alone.
    return [dateField, footerText](const db::Row& r) {
        return lineOf(r) == Line::Footer ? QVariant(footerText) : r.value(dateField);
    };
}

// Column titles at the columns of the section's lines, underlined.
void columnTitle(report::Band& band, const QString& text, double x, double w, bool right = false)
{
    // The item returned by label() still refers to the one in the band, so aligning it here
    // changes what is printed.
    report::TextItem item = band.label(text, x, 7, w, 4.6).underline().size(kRowPoints);
    if (right)
        item.right();
}

// Prints the job's time by activity, with sums for each activity and a total of the charges. Its
// charges are the first to enter the ledger balance.
void WipLayout::labour()
{
    // TIMCODE is joined through EMPCOY, so a labour row without a matching staff record is neither
    // printed nor counted in the totals. The company is checked on TSLEDGER only; the join carries
    // it over to the staff record.
    auto q = std::make_shared<JobQuery>(
        l.connection, c.iCoyCode,
        QStringList{QStringLiteral("SELECT T.JOBCODE, T.EMPCODE, T.ENTRYDATE, T.UNITS, T.COSTAMT, T.CHARAMT, T.BILLED, "
                                   "E.EMPFULLNA"),
                    QStringLiteral("FROM TSLEDGER T, TIMCODE E"),
                    QStringLiteral("WHERE ") + companyCheck(QStringLiteral("T.COYCODE"), CompanyAs::Integer),
                    QStringLiteral("AND T.LNKCLIJOB =:sCliJobLink"), QStringLiteral("AND E.EMPCOY = T.EMPCOY"),
                    QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :EndDate)"),
                    QStringLiteral("ORDER BY T.JOBCODE, T.EMPCODE,T.ENTRYDATE")});
    // Looked up rather than joined, so a row whose activity is not on file stays in the section
    // and in its totals. It is shared because the callback that uses it outlives this method.
    auto activity = std::make_shared<RowLookUp>(l.connection, c.iCoyCode, QStringLiteral("JOBCODE"),
                                                QStringLiteral("JOBCODE"), QStringLiteral("JOBDESC"));
    report::SubDetail& s = section(
        QStringLiteral("Timesheet Ledger Entries"),
        [this](report::Band& b) {
            if (!v.labourLeftTitle.isEmpty())
                b.label(v.labourLeftTitle, kTextX, 7, kTextW, 4.6).bold().size(kRowPoints);
            columnTitle(b, QStringLiteral("Entry Date"), kDateX, kDateW);
            if (v.statusTitles)
                columnTitle(b, QStringLiteral("Status"), kStatusX, kStatusW);
            columnTitle(b, QStringLiteral("Units"), kUnitsX, kUnitsW, true);
            columnTitle(b, QStringLiteral("Cost"), kCostX, kCostW, true);
            columnTitle(b, QStringLiteral("Charge"), kChargeX, kChargeW, true);
        },
        [this, q, activity](const QString& link) {
            // The same query object is run again for each job with that job's link, so its rows
            // have to be read before the next run.
            q->run(periodParameters(link));
            // Groups on JOBCODE, which works because the statement sorts by it first. The two
            // money columns and the units are listed apart, and all three are summed for the
            // group's footer.
            return readLines(q->query(),
                             {QStringLiteral("JOBCODE"), {QStringLiteral("COSTAMT"), QStringLiteral("CHARAMT")},
                              {QStringLiteral("UNITS")},
                              [activity](const db::Row& first) { return activity->find(first.value(QStringLiteral("JOBCODE"))); }},
                             [this](const db::Row& row) {
                                 // Two totals take the same charge: the ledger balance carries on
                                 // into the later sections, while the section sum starts again
                                 // with the next one.
                                 t.ledgBal += row.asMoney(QStringLiteral("CHARAMT"));
                                 t.section += row.asMoney(QStringLiteral("CHARAMT"));
                             });
        });
    // One detail band draws headings, rows and group footers. Each item names the kinds of line it
    // appears on, so items for different kinds may stand at the same place.
    LineBand lines(s.detail());
    lines.label({Line::Heading}, QStringLiteral("Activity :"), kTextX, 0, 20, kLineH).bold().size(kRowPoints);
    lines.text({Line::Heading}, groupTitle(QStringLiteral("JOBCODE")), 21, 0, 169, kLineH).bold().size(kRowPoints).clip();
    lines.field({Line::Row}, QStringLiteral("EMPFULLNA"), kTextX, 0, kTextW, kLineH).size(kRowPoints).clip();
    // The cell is 50 mm wide, more than the date column, to leave room for the footer's caption.
    // It ends at 113, before the units at 119; on a row the short date leaves the status column at
    // 98 clear.
    lines.text({Line::Row, Line::Footer}, dateOrLabel(QStringLiteral("ENTRYDATE"), v.labourGroupTotal), kDateX, 0, 50,
               kLineH)
        .date(RowDate)
        .size(kRowPoints);
    lines.text({Line::Row}, [](const db::Row& r) { return billedText(r.value(QStringLiteral("BILLED"))); }, kStatusX, 0,
               kStatusW, kLineH)
        .size(kRowPoints);
    const LineBand::Lines amounts{Line::Row, Line::Footer};
    // The group's sums carry the names of the columns they add up, so the same fields print both
    // the row's amounts and the footer's.
    lines.field(amounts, QStringLiteral("UNITS"), kUnitsX, 0, kUnitsW, kLineH).mask(AmountMask).right().size(kRowPoints);
    lines.field(amounts, QStringLiteral("COSTAMT"), kCostX, 0, kCostW, kLineH).mask(AmountMask).right().size(kRowPoints);
    lines.field(amounts, QStringLiteral("CHARAMT"), kChargeX, 0, kChargeW, kLineH).mask(AmountMask).right().size(kRowPoints);
    s.footer().label(v.labourTotal, kTextX, 1, kChargeX - 1, kLineH).bold().right().size(kRowPoints);
    // Read through a function because the sum is still zero while the band is being set up; it is
    // known only when the footer prints.
    s.footer().text([this](const db::Row&) { return money(t.section); }, kChargeX, 1, kChargeW, kLineH)
        .mask(AmountMask)
        .bold()
        .right()
        .size(kRowPoints);
}

// Prints the job's plant charges by plant item. It keeps its own total, pltLedgTot, in place of
// the section sum the other ledgers use.
void WipLayout::plant()
{
    // The aliases trade places between the layouts: P is the ledger for all jobs but the plant
    // item for one job. Conditions should go through col() and `items`, as a literal P. would mean
    // a different table in each.
    const QString ledger = v.allJobs ? QStringLiteral("P") : QStringLiteral("L");
    const QString items = v.allJobs ? QStringLiteral("C") : QStringLiteral("P");
    const auto col = [&](const char* field) { return ledger + QLatin1Char('.') + QLatin1String(field); };
    // All nine markers are filled by one call. For one job this gives L.JOBCODE and so on, ending
    // in P.PLTDESC. The rows sort by activity before plant item, while the groups are on PLTCODE:
    // items A and B under one activity and A under the next come out as A, B, A.
    auto q = std::make_shared<JobQuery>(
        l.connection, c.iCoyCode,
        QStringList{QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9.PLTDESC")
                        .arg(col("JOBCODE"), col("PLTCODE"), col("ENTRYDATE"), col("UNITS"), col("COSTAMT"),
                             col("CHARAMT"), col("BILLED"), col("DESCR"), items),
                    v.allJobs ? QStringLiteral("FROM PLTLEDGER P, YUXPLANT C") : QStringLiteral("FROM PLTLEDGER L, YUXPlant P"),
                    QStringLiteral("WHERE ") + companyCheck(col("COYCODE"), CompanyAs::Integer),
                    QStringLiteral("AND %1 =:sCliJobLink").arg(col("LNKCLIJOB")),
                    QStringLiteral("AND %1.COYCODE =:iCoyCode").arg(items),
                    QStringLiteral("AND %1.PLTCODE = %2").arg(items, col("PLTCODE")),
                    QStringLiteral("AND (%1 BETWEEN :StartDate AND :EndDate)").arg(col("ENTRYDATE")),
                    QStringLiteral("ORDER BY %1, %2,%3").arg(col("JOBCODE"), col("PLTCODE"), col("ENTRYDATE"))});
    report::SubDetail& s = section(
        QStringLiteral("Plant ledger entries"),
        [this](report::Band& b) {
            columnTitle(b, QStringLiteral("Entry date"), kDateX, kDateW);
            if (v.statusTitles)
                columnTitle(b, QStringLiteral("Status"), kStatusX, kStatusW);
            columnTitle(b, QStringLiteral("Units"), kUnitsX, kUnitsW, true);
            columnTitle(b, QStringLiteral("Cost"), kCostX, kCostW, true);
            columnTitle(b, QStringLiteral("Charge"), kChargeX, kChargeW, true);
        },
        [this, q](const QString& link) {
            q->run(periodParameters(link));
            // No column is listed for summing besides the two amounts, which is why the units
            // further down are printed on rows alone.
            return readLines(q->query(),
                             {QStringLiteral("PLTCODE"), {QStringLiteral("COSTAMT"), QStringLiteral("CHARAMT")}, {},
                              [](const db::Row& first) { return first.asString(QStringLiteral("PLTDESC")).trimmed(); }},
                             [this](const db::Row& row) {
                                 // Each charge goes both to the ledger balance and to the plant
                                 // total that the footer prints.
                                 const sys::Money charge = row.asMoney(QStringLiteral("CHARAMT"));
                                 t.ledgBal += charge;
                                 t.pltLedgTot += charge;
                             });
        });
    LineBand lines(s.detail());
    lines.label({Line::Heading}, QStringLiteral("Plant item :"), kTextX, 0, 22, kLineH).bold().size(kRowPoints);
    lines.text({Line::Heading}, groupTitle(QStringLiteral("PLTCODE")), 23, 0, 167, kLineH).bold().size(kRowPoints).clip();
    if (v.plantDescription)
        lines.field({Line::Row}, QStringLiteral("DESCR"), kTextX, 0, kTextW, kLineH).size(kRowPoints).clip();
    lines.text({Line::Row, Line::Footer}, dateOrLabel(QStringLiteral("ENTRYDATE"), v.plantGroupTotal), kDateX, 0, 50,
               kLineH)
        .date(LongDate2)
        .size(kRowPoints);
    lines.text({Line::Row}, [](const db::Row& r) { return billedText(r.value(QStringLiteral("BILLED"))); }, kStatusX, 0,
               kStatusW, kLineH)
        .size(kRowPoints);
    report::TextItem units =
        lines.field({Line::Row}, QStringLiteral("UNITS"), kUnitsX, 0, kUnitsW, kLineH).right().size(kRowPoints);
    // The item is kept in a variable so that a mask is applied only where the variant has one.
    if (!v.plantUnitsMask.isEmpty())
        units.mask(v.plantUnitsMask);
    const LineBand::Lines amounts{Line::Row, Line::Footer};
    lines.field(amounts, QStringLiteral("COSTAMT"), kCostX, 0, kCostW, kLineH).mask(AmountMask).right().size(kRowPoints);
    lines.field(amounts, QStringLiteral("CHARAMT"), kChargeX, 0, kChargeW, kLineH).mask(AmountMask).right().size(kRowPoints);
    s.footer().label(v.plantTotal, kTextX, 1, kChargeX - 1, kLineH).bold().right().size(kRowPoints);
    s.footer().text([this](const db::Row&) { return money(t.pltLedgTot); }, kChargeX, 1, kChargeW, kLineH)
        .mask(AmountMask)
        .bold()
        .right()
        .size(kRowPoints);
    // For all jobs the total is cleared as soon as its footer has printed. The clearing is limited
    // to this figure: the ledger balance must go on to the materials section.
    if (v.allJobs)
        s.footer().afterPrint([this](const db::Row&) { t.pltLedgTot = {}; });
}

// Prints the job's materials by code and closes the three ledgers: its footer shows the materials
// total and, beneath it, the balance of labour, plant and materials together.
void WipLayout::materials()
{
    QStringList sql;
    // The join leaves out ledger rows whose material is not in the stock table, and their charges
    // with them. The other statement reads the ledger alone, so such rows are printed and counted
    // there.
    if (v.materialsJoined) {
        sql = {QStringLiteral("SELECT L.MATCODE, L.MATDATE, L.MATUNITS, L.MATCOST, L.MATCHARGE, L.MATBILLED, M.MATDESC"),
               QStringLiteral("FROM MATLEDG L, MATERIALS M"),
               QStringLiteral("WHERE ") + companyCheck(QStringLiteral("L.COYCODE"), CompanyAs::Text),
               QStringLiteral("AND L.LNKCLIJOB =:sCliJobLink"),
               QStringLiteral("AND ") + companyCheck(QStringLiteral("M.COYCODE"), CompanyAs::Integer),
               QStringLiteral("AND M.MATCODE = L.MATCODE"),
               QStringLiteral("AND (L.MATDATE BETWEEN :StartDate AND :EndDate)"),
               QStringLiteral("ORDER BY L.MATCODE, L.MATDATE")};
    } else {
        sql = {QStringLiteral("SELECT MATCODE, MATDATE, MATUNITS, MATCOST, MATCHARGE, MATBILLED FROM MATLEDG"),
               QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Text),
               QStringLiteral("AND LNKCLIJOB =:sCliJobLink"),
               QStringLiteral("AND (MATDATE BETWEEN :StartDate AND :EndDate)"), QStringLiteral("ORDER BY MATCODE, MATDATE")};
    }
    auto q = std::make_shared<JobQuery>(l.connection, c.iCoyCode, sql);
    // Stays null when the statement is joined; the description function further down uses that to
    // tell where the text comes from.
    std::shared_ptr<RowLookUp> stock;
    if (!v.materialsJoined)
        stock = std::make_shared<RowLookUp>(l.connection, c.iCoyCode, QStringLiteral("MATERIALS"),
                                            QStringLiteral("MATCODE"), QStringLiteral("MATDESC"));
    report::SubDetail& s = section(
        QStringLiteral("Materials Ledger Entries"),
        [](report::Band& b) {
            columnTitle(b, QStringLiteral("Entry date"), kDateX, kDateW);
            columnTitle(b, QStringLiteral("Units"), kUnitsX, kUnitsW, true);
            columnTitle(b, QStringLiteral("Cost"), kCostX, kCostW, true);
            columnTitle(b, QStringLiteral("Charge"), kChargeX, kChargeW, true);
        },
        [this, q, stock](const QString& link) {
            q->run(periodParameters(link));
            return readLines(q->query(),
                             {QStringLiteral("MATCODE"), {QStringLiteral("MATCOST"), QStringLiteral("MATCHARGE")}, {},
                              [stock](const db::Row& first) {
                                  // Called with the first row of a group. Without the lookup, the
                                  // row itself carries MATDESC from the join.
                                  return stock ? stock->find(first.value(QStringLiteral("MATCODE")))
                                               : first.asString(QStringLiteral("MATDESC")).trimmed();
                              }},
                             [this](const db::Row& row) {
                                 // After these rows the ledger balance is complete apart from the
                                 // write-offs, which come in a later section.
                                 t.ledgBal += row.asMoney(QStringLiteral("MATCHARGE"));
                                 t.section += row.asMoney(QStringLiteral("MATCHARGE"));
                             });
        });
    LineBand lines(s.detail());
    lines.label({Line::Heading}, QStringLiteral("Materials Code :"), kTextX, 0, 30, kLineH).bold().size(kRowPoints);
    lines.text({Line::Heading}, groupTitle(QStringLiteral("MATCODE")), 31, 0, 159, kLineH).bold().size(kRowPoints).clip();
    lines.text({Line::Row, Line::Footer}, dateOrLabel(QStringLiteral("MATDATE"), v.materialsGroupTotal), kDateX, 0, 50,
               kLineH)
        .date(RowDate)
        .size(kRowPoints);
    lines.text({Line::Row}, [](const db::Row& r) { return billedText(r.value(QStringLiteral("MATBILLED"))); }, kStatusX, 0,
               kStatusW, kLineH)
        .size(kRowPoints);
    lines.field({Line::Row}, QStringLiteral("MATUNITS"), kUnitsX, 0, kUnitsW, kLineH).mask(AmountMask).right().size(kRowPoints);
    lines.field({Line::Row}, QStringLiteral("MATCOST"), kCostX, 0, kCostW, kLineH).mask(AmountMask).right().size(kRowPoints);
    lines.field({Line::Row}, QStringLiteral("MATCHARGE"), kChargeX, 0, kChargeW, kLineH).mask(AmountMask).right().size(kRowPoints);
    // A variant with a caption shows cost and charge beside it. The other shows the charge alone
    // and gives it no mask.
    if (!v.materialsGroupTotal.isEmpty()) {
        lines.field({Line::Footer}, QStringLiteral("MATCOST"), kCostX, 0, kCostW, kLineH)
            .mask(QStringLiteral("#,0.00"))
            .right()
            .size(kRowPoints);
        lines.field({Line::Footer}, QStringLiteral("MATCHARGE"), kChargeX, 0, kChargeW, kLineH)
            .mask(AmountMask)
            .right()
            .size(kRowPoints);
    } else {
        lines.field({Line::Footer}, QStringLiteral("MATCHARGE"), kChargeX, 0, kChargeW, kLineH).right().size(kRowPoints);
    }
    // Replaces the height set by section(), because two lines are printed: 2 x 4.6 + 2 = 11.2 mm,
    // with the second line starting at 5.6.
    s.footer().setHeight(2 * kLineH + 2);
    s.footer().label(QStringLiteral("Materials Ledger Total :"), kTextX, 1, kChargeX - 1, kLineH).bold().right().size(kRowPoints);
    s.footer().text([this](const db::Row&) { return money(t.section); }, kChargeX, 1, kChargeW, kLineH)
        .mask(AmountMask)
        .bold()
        .right()
        .size(kRowPoints);
    s.footer().label(v.closingBalance, kTextX, 1 + kLineH, kChargeX - 1, kLineH).bold().right().size(kRowPoints);
    // Relies on the order of the sections: with labour 300, plant 80 and materials 120 it shows
    // 500. A write-off of 50 is not yet taken off here, only in the closing figures after it.
    s.footer().text([this](const db::Row&) { return money(t.ledgBal); }, kChargeX, 1 + kLineH, kChargeW, kLineH)
        .mask(AmountMask)
        .bold()
        .right()
        .size(kRowPoints);
}

// Prints a section of plain rows with one amount each. What differs between write-offs, invoices,
// notes and receipts comes in through the AmountSection, so a new section of this kind needs only
// a description.
void WipLayout::amountSection(const AmountSection& a)
{
    auto q = std::make_shared<JobQuery>(l.connection, c.iCoyCode, a.sql);
    // Copied out of `a` for the header's callback; the callbacks that need the whole description
    // capture a copy of it, because `a` refers to a temporary of the caller.
    const bool typed = a.typeColumn;
    report::SubDetail& s = section(
        a.title,
        [typed](report::Band& b) {
            columnTitle(b, QStringLiteral("Date"), kDateX, kDateW);
            if (typed)
                columnTitle(b, QStringLiteral("Type"), kStatusX, kStatusW);
            columnTitle(b, QStringLiteral("Amount"), kChargeX, kChargeW, true);
        },
        [this, q, a](const QString& link) {
            q->run(periodParameters(link));
            // An empty grouping is passed, so the section has plain rows without headings or group
            // totals, and the items below are set for rows only.
            return readLines(q->query(), {}, [this, a](const db::Row& row) {
                const sys::Money m = a.amount(row);
                // The section sum takes the amount as it stands, whatever its direction; a section
                // where direction matters deals with it in `count` and picks its own footer
                // figure.
                t.section += m;
                a.count(t, m, row);
            });
        });
    LineBand lines(s.detail());
    lines.field({Line::Row}, a.text, kTextX, 0, kTextW, kLineH).size(kRowPoints).clip();
    lines.field({Line::Row}, a.date, kDateX, 0, kDateW, kLineH).date(RowDate).size(kRowPoints);
    if (typed)
        lines.text({Line::Row}, [](const db::Row& r) { return noteTypeText(r.value(QStringLiteral("CRDR"))); }, kStatusX,
                   0, kStatusW, kLineH)
            .size(kRowPoints);
    // Works the amount out again from the row, so the printed figure and the counted one come from
    // the same function.
    lines.text({Line::Row}, [a](const db::Row& r) { return money(a.amount(r)); }, kChargeX, 0, kChargeW, kLineH)
        .mask(AmountMask)
        .right()
        .size(kRowPoints);
    s.footer().text([this, a](const db::Row&) { return money(a.footer(t)); }, kChargeX, 1, kChargeW, kLineH)
        .mask(AmountMask)
        .bold()
        .right()
        .size(kRowPoints);
}

// An AMOUNT of 110 with a GSTAMT of 10 gives 100. The statement has to select GSTAMT along with
// the amount.
sys::Money net(const db::Row& r, const char* amount)
{
    return r.asMoney(QLatin1String(amount)) - r.asMoney(QStringLiteral("GSTAMT"));
}

// The footer figure for sections whose rows all count in the same direction.
sys::Money sectionSum(const Totals& t)
{
    return t.section;
}

// Write-offs reduce the ledger balance, not the amount billed. They follow the materials section,
// so the closing balance printed there is before write-offs and the client's balance at the end is
// after them.
void WipLayout::writeOffs()
{
    // The one-job layout shows write-offs as entered, the all-jobs layout without their GST.
    const bool withoutTax = v.writeOffsNet;
    amountSection({v.writeOffsTitle,
                   {QStringLiteral("SELECT NARRATIVE, ENT_DATE, AMOUNT, GSTAMT FROM WRITEOFF"),
                    QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Text),
                    QStringLiteral("AND CLIJOBLINK = :sCliJobLink"),
                    QStringLiteral("AND (ENT_DATE BETWEEN  :StartDate AND :EndDate)"), QStringLiteral("ORDER BY ENT_DATE")},
                   QStringLiteral("NARRATIVE"),
                   QStringLiteral("ENT_DATE"),
                   false,
                   [withoutTax](const db::Row& r) {
                       // The choice affects more than the printed row: the same amount is summed
                       // for the footer and taken off the ledger balance.
                       return withoutTax ? net(r, "AMOUNT") : r.asMoney(QStringLiteral("AMOUNT"));
                   },
                   [](Totals& t, sys::Money m, const db::Row&) { t.ledgBal -= m; },
                   sectionSum});
}

void WipLayout::invoices()
{
    // MINUSGST is taken as it stands, with no GST subtracted. Its sum, totBilled, is what both the
    // amount due and the client's balance are worked out from.
    amountSection({v.invoicesTitle,
                   {QStringLiteral("SELECT INVOICENO, ENTRYDATE, MINUSGST FROM DEBTORS"),
                    QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Text),
                    QStringLiteral("AND CLIJOBLINK = :sCliJobLink"),
                    QStringLiteral("AND(ENTRYDATE BETWEEN :StartDate AND :EndDate)"), QStringLiteral("ORDER BY ENTRYDATE")},
                   QStringLiteral("INVOICENO"),
                   QStringLiteral("ENTRYDATE"),
                   false,
                   [](const db::Row& r) { return r.asMoney(QStringLiteral("MINUSGST")); },
                   [](Totals& t, sys::Money m, const db::Row&) { t.totBilled += m; },
                   sectionSum});
}

void WipLayout::notes()
{
    // The credit and debit note form writes no job on a note, only the invoice it was written
    // against (INVCODECOY, the receivable's INVCLILNK): a job's notes are those of its invoices.
    amountSection({v.notesTitle,
                   {QStringLiteral("SELECT N.DESC, N.CRDR_DATE, N.CRDR, N.CRDRAMOUNT, N.GSTAMT FROM CBNOTES N, DEBTORS D"),
                    QStringLiteral("WHERE ") + companyCheck(QStringLiteral("N.COYCODE"), CompanyAs::Text),
                    QStringLiteral("AND D.CLIJOBLINK =:sCliJobLink"), QStringLiteral("AND N.INVCODECOY = D.INVCLILNK"),
                    QStringLiteral("AND (N.CRDR_DATE BETWEEN :StartDate AND :EndDate)"),
                    QStringLiteral("ORDER BY N.CRDR_DATE")},
                   QStringLiteral("DESC"),
                   QStringLiteral("CRDR_DATE"),
                   true,
                   [](const db::Row& r) { return net(r, "CRDRAMOUNT"); },
                   [](Totals& t, sys::Money m, const db::Row& r) {
                       // Whatever is not a credit counts as a debit. A credit of 100 and a debit
                       // of 30 leave totCred at 70, and the footer shows that; the section sum
                       // would be 130, as it adds both.
                       if (noteTypeText(r.value(QStringLiteral("CRDR"))) == QLatin1String("Credit"))
                           t.totCred += m;
                       else
                           t.totCred -= m;
                   },
                   [](const Totals& t) { return t.totCred; }});
}

void WipLayout::receipts()
{
    // Receipts count without their GST, as the invoices do, in both layouts.
    amountSection({QStringLiteral("Payments"),
                   {QStringLiteral("SELECT NARRATIVE, PAY_DATE, AMOUNT, GSTAMT FROM TRANJOU"),
                    QStringLiteral("WHERE ") + companyCheck(QStringLiteral("COYCODE"), CompanyAs::Text),
                    QStringLiteral("AND CLIJOBLINK = :sCliJobLink"),
                    QStringLiteral("AND(PAY_DATE BETWEEN :StartDate AND :EndDate)"), QStringLiteral("ORDER BY PAY_DATE")},
                   QStringLiteral("NARRATIVE"),
                   QStringLiteral("PAY_DATE"),
                   false,
                   [](const db::Row& r) { return net(r, "AMOUNT"); },
                   [](Totals& t, sys::Money m, const db::Row&) { t.totPaid += m; },
                   sectionSum});
}

// Sets up the report and then lays it out. The order of the section calls is part of the
// arithmetic, not just of the look: the materials footer prints a balance built up by labour and
// plant, and write-offs must come after it.
report::Document WipLayout::build()
{
    l.printedOnHeader(false);
    title();
    // One row per job card. CLIJOBLINK ties each section's rows to the job, while BUDGET and
    // WITHHELD are printed directly from this row.
    QStringList master{QStringLiteral("SELECT C.FULLNAME, C.CLICODE, C.CLIENTCOY, J.JOBNO, J.DESC, J.CLIJOBLINK, "
                                      "J.BUDGET, J.WITHHELD"),
                       QStringLiteral("FROM CLIENTS C, CLIJOBS J"), QStringLiteral("WHERE C.COYCODE =:sCoyCode"),
                       QStringLiteral("AND J.CLIENTCOY = C.CLIENTCOY")};
    QVariantMap parameters;
    // The one-job report needs the customer code and the job number together, both without
    // surrounding spaces.
    if (!v.allJobs) {
        master << QStringLiteral("AND C.CLICODE = :Clicode") << QStringLiteral("AND J.JOBNO =:sJobNo");
        parameters = {{QStringLiteral("Clicode"), c.sCliCode.trimmed()}, {QStringLiteral("sJobNo"), c.sJobNo.trimmed()}};
    } else {
        // Keeps each customer's job cards together, in order of job number.
        master << QStringLiteral("ORDER BY C.CLIENTCOY, J.JOBNO");
    }
    l.r.setSource(openStatement(l.connection, c.iCoyCode, master, parameters));
    jobBand();
    labour();
    plant();
    materials();
    writeOffs();
    invoices();
    notes();
    receipts();
    if (v.allJobs) {
        // Grouping on the job's link gives each job a footer of its own for the closing figures,
        // after its sections and before the page break.
        report::Group& job = l.r.group(QStringLiteral("CLIJOBLINK"));
        job.pageBreakAfter(1);
        jobSummary(job.footer());
    } else {
        // With a single job the end of the report is the end of the job, so no group is needed.
        jobSummary(l.r.summary());
    }
    return l.build();
}

} // namespace

// The WipLayout is a temporary that lasts until build() has returned, so the callbacks, which hold
// a pointer to it, have to do their work within that call.
report::Document TClientWIPReportForm::build(db::Connection& connection, const WipChoice& choice)
{
    return WipLayout(connection, choice, oneJob()).build();
}

// The customer code and job number in the choice are not read for this layout; company and period
// alone select the rows.
report::Document TAllWIPReportForm::build(db::Connection& connection, const WipChoice& choice)
{
    return WipLayout(connection, choice, allJobs()).build();
}

} // namespace jobreports
