// The manager's job balances layouts.
#include "jobreports/ManagerReports.h"

#include <memory>

#include "jobreports/BalanceLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace jobreports {

namespace {

// The columns of the detailed layout's rows.
constexpr double kDateX = 95, kDateW = 36;
// Used by the timesheet section alone, the one with two money columns. It ends at 132 + 28 = 160,
// which leaves a gap of 2 before the amount column.
constexpr double kCostX = 132, kCostW = 28;
// Shared by the titles, the rows and the footer sum, so a section's total prints under the figures
// it adds up.
constexpr double kAmountX = 162, kAmountW = 28;
// Height of a printed row and of a title line. The header and footer heights in addSection() have
// to leave room for it.
constexpr double kLineH = 4.6;
constexpr double kPoints = 9;
// Mask for the money in the rows of five sections; the plant ledger rows use AmountMask instead,
// and the footers use SumMask.
const QString kRowMask = QStringLiteral("#0.00");

// Fills in what both layouts have in common. Each build() then adds its own layout name, captions
// and figures, and the detailed one its sections as well, before passing the setup to
// buildBalanceLayout().
BalanceLayoutSetup managerSetup(const ManagerChoice& c)
{
    BalanceLayoutSetup s;
    s.periodTo = QStringLiteral("The period to : ");
    // Picks the job cards by the staff code stored on the card itself. JOBNO has to stay in the
    // column list because addSection() reads it from the job row to bind its own statements.
    s.jobs = {QStringLiteral("SELECT JOBNO, DESC FROM CLIJOBS"), QStringLiteral("WHERE COYCODE =:sCoyCode"),
              QStringLiteral("AND EMPCODE =:sCode"), QStringLiteral("ORDER BY JOBNO")};
    s.code = c.sEmpCode;
    s.headingCaption = QStringLiteral("Client");
    s.summaryHeading = QStringLiteral("Total Balances  :");
    s.taxes = Taxes::Included;
    return s;
}

// "Client jobs of ", the staff member's code, a blank and name, then `ending`.
QString managerTitle(db::Connection& connection, const ManagerChoice& c, const QString& ending)
{
    // Finds the full name in TIMCODE by staff code, within the chosen company.
    RowLookUp staff(connection, c.iCoyCode, QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE"),
                    QStringLiteral("EMPFULLNA"));
    // Trimmed once, so that the title and the name look-up use the same text.
    const QString code = c.sEmpCode.trimmed();
    return QStringLiteral("Client jobs of ") + code + QLatin1Char(' ') + staff.find(code) + ending;
}

// One section of the detailed layout: a bold underlined heading with its column titles, the
// job's rows of the period, and a footer with their sum, restarting for each job.
struct Section {
    QString heading;
    QList<std::tuple<QString, double, double, bool>> titles;  // text, x, width, right-aligned
    // One statement, held as separate lines. It has to return sumField and the columns that the
    // row callback prints, and it is run with the job number and the two dates of the period.
    QStringList sql;
    // Name of the result column without its table alias: the write-off statement selects W.AMOUNT
    // but gives AMOUNT here.
    QString sumField;
    QString footerCaption;
    // Called once, while the section is being set up, to place the fields on the row band. It is
    // not called for each ledger entry.
    std::function<void(report::Band&)> row;
};

// Adds one ledger section below the job. Three moments matter: the source callback clears the
// total and runs the query for a job, onPrint adds each row to the total, and the footer reads it
// afterwards. The callbacks work on the same total, so clearing must come before the rows and
// reading after them.
void addSection(JobLayout& l, const ReportPeriod& period, const Section& s)
{
    // The query and the total are held by shared pointers because the callbacks below go on using
    // them after this function has returned. Capturing the pointers by value keeps both objects
    // alive for as long as a callback exists.
    auto q = std::make_shared<JobQuery>(l.connection, l.coyCode, s.sql);
    auto total = std::make_shared<sys::Money>();
    // Called with a job row. The total is cleared first, so a footer covers one job: if the first
    // job has entries of 100 and 50 and the next has one of 30, the footers show 150 and 30, not
    // 150 and 180.
    report::SubDetail& section = l.r.subDetail([q, total, period](const db::Row& job) {
        *total = {};
        // The job number is trimmed so that padding in the stored value does not get into the
        // comparison. The same two dates are bound for each job.
        q->run({{QStringLiteral("sJobNo"), job.value(QStringLiteral("JOBNO")).toString().trimmed()},
                {QStringLiteral("StartDate"), period.start()},
                {QStringLiteral("EndDate"), period.to}});
        return report::Source(q->query());
    });
    report::Band& header = section.header();
    // Room for the heading, which runs from 1 to 6, and the titles under it, which end at 6 + 4.6
    // = 10.6.
    header.setHeight(11);
    header.label(s.heading, 0, 1, 120, 5).bold().underline().size(kPoints + 1);
    for (const auto& [text, x, w, right] : s.titles) {
        report::TextItem t = header.label(text, x, 6, w, kLineH).underline().size(kPoints);
        if (right)
            t.right();
    }
    report::Band& rows = section.detail();
    rows.setHeight(kLineH);
    // Adds in sys::Money as the rows print; the change to double waits until the footer shows the
    // result. The field name is copied into the callback because the Section passed in is a
    // temporary of the caller.
    rows.onPrint([total, field = s.sumField](const db::Row& r) { *total += r.asMoney(field); });
    s.row(rows);
    report::Band& footer = section.footer();
    footer.setHeight(kLineH + 3);
    // Right-aligned over a width of 162 - 2 = 160, so the caption ends just short of the sum.
    footer.label(s.footerCaption, 0, 1, kAmountX - 2, kLineH).bold().underline().right().size(kPoints);
    // Given as a function, not as a value, because the total is still zero while the layout is
    // being set up. It has to be read when the footer prints.
    footer.text([total](const db::Row&) { return total->toDouble(); }, kAmountX, 1, kAmountW, kLineH)
        .mask(SumMask)
        .bold()
        .underline()
        .right()
        .size(kPoints);
}

// Adds the six ledgers in the order in which they print under a job. Each call hands over titles,
// statement, sum column, footer caption and row layout; the titles and the row fields have to use
// the same column positions. TManIncomeForm1 installs this function as the sections of its setup.
void detailedSections(JobLayout& l, const ReportPeriod& period)
{
    // The company check is built per table, since some tables are compared with the company as
    // text and others as an integer. This one, without an alias, serves DEBTORS and TRANJOU.
    const QString textCompany = companyCheck(QStringLiteral("COYCODE"), CompanyAs::Text);
    // The placeholder %1 takes the date column: for ENTRYDATE it becomes (ENTRYDATE BETWEEN
    // :StartDate AND :EndDate). BETWEEN includes both end dates. The timesheet and plant
    // statements write their condition out instead.
    const QString dates = QStringLiteral("(%1 BETWEEN :StartDate AND :EndDate)");
    addSection(l, period,
               {QStringLiteral("Billing Details"),
                {{QStringLiteral("Invoice No."), 0, 40, false},
                 {QStringLiteral("Date"), kDateX, kDateW, false},
                 {QStringLiteral("Amount "), kAmountX, kAmountW, true}},
                {QStringLiteral("SELECT INVOICENO, ENTRYDATE, AMOUNT FROM DEBTORS"), QStringLiteral("WHERE ") + textCompany,
                 QStringLiteral("AND CLIJOBNO =:sJobNo"), QStringLiteral("AND ") + dates.arg(QStringLiteral("ENTRYDATE")),
                 QStringLiteral("ORDER BY ENTRYDATE")},
                QStringLiteral("AMOUNT"),
                QStringLiteral("Total billed :"),
                [](report::Band& b) {
                    b.field(QStringLiteral("INVOICENO"), 0, 0, 40, kLineH).size(kPoints);
                    b.field(QStringLiteral("ENTRYDATE"), kDateX, 0, kDateW, kLineH).date(RowDate).size(kPoints);
                    b.field(QStringLiteral("AMOUNT"), kAmountX, 0, kAmountW, kLineH).mask(kRowMask).right().size(kPoints);
                }});
    // Receipts are chosen by their own PAY_DATE. A payment made in the period is therefore listed
    // even when the invoice it settles is dated before the period.
    addSection(l, period,
               {QStringLiteral("Payment Details "),
                {{QStringLiteral("Invoice No."), 0, 40, false},
                 {QStringLiteral("Pay Date"), kDateX, kDateW, false},
                 {QStringLiteral("Amount paid"), kAmountX, kAmountW, true}},
                {QStringLiteral("SELECT INVOICENO, PAY_DATE, AMOUNT FROM TRANJOU"), QStringLiteral("WHERE ") + textCompany,
                 QStringLiteral("AND CLIJOBNO =:sJobNo"), QStringLiteral("AND ") + dates.arg(QStringLiteral("PAY_DATE")),
                 QStringLiteral("ORDER BY PAY_DATE")},
                QStringLiteral("AMOUNT"),
                QStringLiteral("Total Paid :"),
                [](report::Band& b) {
                    b.field(QStringLiteral("INVOICENO"), 0, 0, 40, kLineH).size(kPoints);
                    b.field(QStringLiteral("PAY_DATE"), kDateX, 0, kDateW, kLineH).date(RowDate).size(kPoints);
                    b.field(QStringLiteral("AMOUNT"), kAmountX, 0, kAmountW, kLineH).mask(kRowMask).right().size(kPoints);
                }});
    // Write-offs show just a date and an amount, so the left part of the row stays empty. The
    // alias W is used throughout the statement, including the company check.
    addSection(l, period,
               {QStringLiteral("Write Off Details "),
                {{QStringLiteral("Entry Date"), kDateX, kDateW, false}, {QStringLiteral("Amount"), kAmountX, kAmountW, true}},
                {QStringLiteral("SELECT W.ENT_DATE, W.AMOUNT  FROM WRITEOFF W"),
                 QStringLiteral("WHERE ") + companyCheck(QStringLiteral("W.COYCODE"), CompanyAs::Text),
                 QStringLiteral("AND W.CLIJOBNO =:sJobNo"), QStringLiteral("AND ") + dates.arg(QStringLiteral("W.ENT_DATE")),
                 QStringLiteral("ORDER BY W.ENT_DATE")},
                QStringLiteral("AMOUNT"),
                QStringLiteral("Total Written off :"),
                [](report::Band& b) {
                    b.field(QStringLiteral("ENT_DATE"), kDateX, 0, kDateW, kLineH).date(RowDate).size(kPoints);
                    b.field(QStringLiteral("AMOUNT"), kAmountX, 0, kAmountW, kLineH).mask(kRowMask).right().size(kPoints);
                }});
    // The join to TIMCODE limits the list to entries whose employee is on file in that company.
    // Cost and charge both print on the row, but only the charge is added up, as the one sum
    // column is CHARAMT.
    addSection(l, period,
               {QStringLiteral("Timesheet Details"),
                {{QStringLiteral("Employee"), 0, 40, false},
                 {QStringLiteral("Entry Date"), kDateX, kDateW, false},
                 {QStringLiteral("Cost"), kCostX, kCostW, true},
                 {QStringLiteral("Charge"), kAmountX, kAmountW, true}},
                {QStringLiteral("SELECT T.EMPCODE, T.ENTRYDATE, T.COSTAMT, T.CHARAMT FROM TSLEDGER T, TIMCODE E "),
                 QStringLiteral("WHERE ") + companyCheck(QStringLiteral("T.COYCODE"), CompanyAs::Integer),
                 QStringLiteral("AND T.JOBNO =:sJobno"),
                 QStringLiteral("AND ") + companyCheck(QStringLiteral("E.COYCODE"), CompanyAs::Integer),
                 QStringLiteral("AND E.EMPCODE = T.EMPCODE"),
                 QStringLiteral("AND (T.ENTRYDATE BETWEEN :StartDate AND :Enddate)"),
                 QStringLiteral("ORDER BY T.EMPCODE, T.ENTRYDATE")},
                QStringLiteral("CHARAMT"),
                QStringLiteral("Total timesheet charges  :"),
                [](report::Band& b) {
                    // Clipped so that a long code stays inside its 40 wide column.
                    b.field(QStringLiteral("EMPCODE"), 0, 0, 40, kLineH).size(kPoints).clip();
                    b.field(QStringLiteral("ENTRYDATE"), kDateX, 0, kDateW, kLineH).date(RowDate).size(kPoints);
                    b.field(QStringLiteral("COSTAMT"), kCostX, 0, kCostW, kLineH).mask(kRowMask).right().size(kPoints);
                    b.field(QStringLiteral("CHARAMT"), kAmountX, 0, kAmountW, kLineH).mask(kRowMask).right().size(kPoints);
                }});
    // The two tables take different company checks: MATLEDG as text, MATERIALS as an integer. The
    // join supplies the description, and an entry whose stock code has no MATERIALS row in the
    // company drops out of the list and of its total.
    addSection(l, period,
               {QStringLiteral("Materials details"),
                {{QStringLiteral("Entry Date"), kDateX, kDateW, false}, {QStringLiteral("Charge"), kAmountX, kAmountW, true}},
                {QStringLiteral("SELECT L.MATCODE, M.MATDESC, L.MATDATE, L.MATCHARGE FROM MATLEDG L, MATERIALS M"),
                 QStringLiteral("WHERE ") + companyCheck(QStringLiteral("L.COYCODE"), CompanyAs::Text),
                 QStringLiteral("AND L.CLIJOBNO =:sJobNo"),
                 QStringLiteral("AND ") + companyCheck(QStringLiteral("M.COYCODE"), CompanyAs::Integer),
                 QStringLiteral("AND M.MATCODE = L.MATCODE"), QStringLiteral("AND ") + dates.arg(QStringLiteral("L.MATDATE")),
                 QStringLiteral("ORDER BY L.MATCODE, L.MATDATE")},
                QStringLiteral("MATCHARGE"),
                QStringLiteral("Materials Total :"),
                [](report::Band& b) {
                    // Code and description are joined into one text, both trimmed so that padding
                    // leaves no gap between them. It is clipped at 95 - 2 = 93, before the date
                    // column. These two columns have no title above them.
                    b.text([](const db::Row& r) {
                        return r.asString(QStringLiteral("MATCODE")).trimmed() + QLatin1Char(' ')
                               + r.asString(QStringLiteral("MATDESC")).trimmed();
                    },
                           0, 0, kDateX - 2, kLineH)
                        .size(kPoints)
                        .clip();
                    b.field(QStringLiteral("MATDATE"), kDateX, 0, kDateW, kLineH).date(RowDate).size(kPoints);
                    b.field(QStringLiteral("MATCHARGE"), kAmountX, 0, kAmountW, kLineH).mask(kRowMask).right().size(kPoints);
                }});
    // Plant entries carry their own description, so no second table is joined. The order is by
    // plant code and then date, as with the materials.
    addSection(l, period,
               {QStringLiteral("Plant ledger details"),
                {{QStringLiteral("Entry date"), kDateX, kDateW, false}, {QStringLiteral("Charge"), kAmountX, kAmountW, true}},
                {QStringLiteral("SELECT P.PLTCODE, P.DESCR, P.ENTRYDATE, P.CHARAMT FROM PLTLEDGER P"),
                 QStringLiteral("WHERE ") + companyCheck(QStringLiteral("P.COYCODE"), CompanyAs::Integer),
                 QStringLiteral("AND P.JOBNO =:sJobno"),
                 QStringLiteral("AND (P.ENTRYDATE BETWEEN :StartDate AND :Enddate)"),
                 QStringLiteral("ORDER BY P.PLTCODE, P.ENTRYDATE")},
                QStringLiteral("CHARAMT"),
                QStringLiteral("Plant ledger total :"),
                [](report::Band& b) {
                    b.field(QStringLiteral("PLTCODE"), 0, 0, 30, kLineH).size(kPoints).clip();
                    // Starts at 31, after the 30 wide code, and is 95 - 33 = 62 wide. It therefore
                    // ends at 93, 2 before the date.
                    b.field(QStringLiteral("DESCR"), 31, 0, kDateX - 33, kLineH).size(kPoints).clip();
                    // Dates and amounts in this section use LongDate2 and AmountMask, where the
                    // other five use RowDate and kRowMask.
                    b.field(QStringLiteral("ENTRYDATE"), kDateX, 0, kDateW, kLineH).date(LongDate2).size(kPoints);
                    b.field(QStringLiteral("CHARAMT"), kAmountX, 0, kAmountW, kLineH).mask(AmountMask).right().size(kPoints);
                }});
}

} // namespace

// Builds the summary layout: the shared setup plus captions and a function for the figures, with
// no ledger sections.
report::Document TManAllClientBalanceForm::build(db::Connection& connection, const ManagerChoice& choice)
{
    BalanceLayoutSetup s = managerSetup(choice);
    s.layout = QStringLiteral("TManAllClientBalanceForm");
    s.tag = QStringLiteral("RespCl3R");
    s.blockHeading = QStringLiteral("Job balances :");
    // Five captions, in the same order as the five values that the figures function returns. A
    // caption moved here has to be moved there too, and in summaryCaptions.
    s.blockCaptions = {QStringLiteral("Work in Progress - unbilled : "), QStringLiteral("Margin (Charge - Cost) :"),
                       QStringLiteral("Total Balance :"), QStringLiteral("Total billed :"),
                       QStringLiteral("Client Balance :")};
    // Set by this layout alone; the detailed one lists the receipts in a section of their own.
    s.paidCaption = QStringLiteral("Total paid by client: ");
    s.summaryCaptions = {QStringLiteral("Work in Progress - unbilled :"), QStringLiteral("Margin (Charge - Cost) :"),
                         QStringLiteral("Total Balance :"), QStringLiteral("Total billed :"),
                         QStringLiteral("Client Balance :")};
    s.summaryPaidCaption = QStringLiteral("Total paid :");
    s.summaryBold = true;
    // Turns the sums of a job into its five balances. The last one takes both receipts and
    // write-offs from the invoices: with 1000 invoiced, 600 paid and 100 written off it gives 1000
    // - 700 = 300.
    s.figures = [](const JobSums& j) {
        return JobBalances{workInProgress(j), margin(j), chargesLessWriteOffs(j), j.invoiced - j.paid,
                           j.invoiced - (j.paid + j.writtenOff)};
    };
    return buildBalanceLayout(connection, choice.iCoyCode, choice.period,
                              managerTitle(connection, choice, QStringLiteral(".  Summary Report.")), s);
}

// Builds the detailed layout from the same setup and job list as the summary; what differs is the
// captions, the figures and the sections added below.
report::Document TManIncomeForm1::build(db::Connection& connection, const ManagerChoice& choice)
{
    BalanceLayoutSetup s = managerSetup(choice);
    s.layout = QStringLiteral("TManIncomeForm1");
    s.tag = QStringLiteral("RespCli1R");
    s.blockHeading = QStringLiteral("Client Balances :");
    s.blockCaptions = {QStringLiteral("Work in Progress : "), QStringLiteral("Charge - Cost :"),
                       QStringLiteral("Total Balance :"), QStringLiteral("Total Due :"), QStringLiteral("Project Balance :")};
    s.summaryCaptions = {QStringLiteral("Work in Progress :"), QStringLiteral("Charge - Cost :"),
                         QStringLiteral("Total Balance :"), QStringLiteral("Total Due :"), QStringLiteral("Job Balance :")};
    s.figures = [](const JobSums& j) {
        // Worked out once and returned under two captions, so Total Due and the project balance
        // show the same amount. With 500 invoiced, 200 paid and 50 written off, both are 250.
        const sys::Money due = j.invoiced - (j.paid + j.writtenOff);
        return JobBalances{workInProgress(j), margin(j), chargesLessWriteOffs(j), due, due};
    };
    // This hook is what makes the layout a detailed one; the summary leaves it unset.
    s.sections = detailedSections;
    return buildBalanceLayout(connection, choice.iCoyCode, choice.period,
                              managerTitle(connection, choice, QStringLiteral("  Detailed Report.")), s);
}

} // namespace jobreports
