// The write-off report layouts.
#include "debtors/WriteOffReports.h"

#include <memory>

#include "debtors/ReportRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace debtors {

namespace {

// The first day any write-off can carry when no from date is chosen.
const QDate kEarliest(1900, 1, 1);

// Reads the company's CBCNTRL row as values by field name; the page headings take BUSNAME from it.
QVariantMap company(db::Connection& connection, int coyCode)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    return firstRowValues(q);
}

// The company's write-offs with their customer's name. Rows of a customer of the same code in
// another company are not this company's.
std::unique_ptr<db::Query> writeOffRows(db::Connection& connection, const WriteOffReportChoice& c, const QString& order)
{
    // Held on the heap because the caller passes ownership to the report, which needs the open
    // query after this function has returned.
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT W.CLICODE, W.CLIJOBNO, W.INVOICENO, W.NARRATIVE, W.ENT_DATE, W.AMOUNT, W.CLIENTCOY, "
                          "C.FULLNAME"));
    // This is an inner join, so a write-off whose customer is not on file appears neither in the
    // lines nor in the totals.
    q->add(QStringLiteral("FROM WRITEOFF W, CLIENTS C"));
    q->add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    q->add(QStringLiteral("AND W.COYCODE = C.COYCODE"));
    q->add(QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY"));
    // The condition and its binding further down must be made under the same test, or a parameter
    // would be bound that the SQL lacks, or the reverse. A code of blanks counts as no code.
    if (!c.sCliCode.trimmed().isEmpty())
        q->add(QStringLiteral("AND C.CLICODE = :CliCode"));
    // BETWEEN takes in both ends: from 1 March to 31 March includes rows dated on either day. A
    // row with a null date is never selected.
    q->add(QStringLiteral("AND (W.ENT_DATE BETWEEN :StartDate AND :EndDate)"));
    // The order is joined into the SQL as text, so it must be fixed text from the builders and not
    // user input. Each one passed starts with W.CLICODE, which keeps a customer's rows together
    // for the CLICODE group.
    q->add(QStringLiteral("ORDER BY ") + order);
    q->bind(QStringLiteral("iCoyCode"), QString::number(c.iCoyCode));
    if (!c.sCliCode.trimmed().isEmpty())
        q->bind(QStringLiteral("CliCode"), c.sCliCode.trimmed());
    // A null from date becomes kEarliest, since a null in BETWEEN would select nothing. The end
    // date is bound as it is, so the caller has to choose one.
    q->bind(QStringLiteral("StartDate"), c.from.isValid() ? c.from : kEarliest);
    q->bind(QStringLiteral("EndDate"), c.to);
    q->open();
    return q;
}

// The running totals of a report: the customer's, cleared after its footer, and the report's.
struct Totals {
    sys::Money customer;
    sys::Money all;
};

// The handlers share ownership of the totals because they run as rows are printed, not when they
// are set up here. For lines of 10 and 20 for one customer and 5 for the next, the footers show 30
// and 5 and the report's total is 35.
void countLines(report::Report& r, report::Group& customer, const std::shared_ptr<Totals>& totals)
{
    r.detail().onPrint([totals](const db::Row& row) {
        totals->customer += row.asMoney(QStringLiteral("AMOUNT"));
        totals->all += row.asMoney(QStringLiteral("AMOUNT"));
    });
    // Cleared after the footer has printed, because the footer's own text still reads the
    // customer's total while printing.
    customer.footer().afterPrint([totals](const db::Row&) { totals->customer = sys::Money(); });
}

// The job reports' two layouts differ only in their words and masks.
struct JobLayout {
    QString order;
    QString title;
    QString narrativeTitle;
    QString datePattern;
    QString amountMask;
    QString totalLabel;
    QString totalMask;
    bool totalBold = false;
    QString summaryLabel;  // empty: no summary
};

// Lays out the report band by band: page header, title, column heads, customer group, lines and an
// optional summary. The wording and masks come from `l` and the rows from writeOffRows. Nothing is
// added up in this function itself; countLines attaches the handlers that do so.
report::Document jobLayout(db::Connection& connection, const WriteOffReportChoice& c, const JobLayout& l)
{
    const QVariantMap coy = company(connection, c.iCoyCode);
    report::Report r;
    // A4 is 210 mm wide, and side margins of 15 mm leave the 180 that the centred headings and the
    // rule span.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 12, 15, 12});
    r.setTitle(WriteOffsCaption);
    r.setSource(writeOffRows(connection, c, l.order));
    auto& header = r.pageHeader().setHeight(12);
    header.label(fieldText(coy, "BUSNAME"), 0, 0, 180, 6).size(12).bold().center();
    header.label(QStringLiteral("Printed on : "), 0, 6, 22, 5);
    header.printDate(22, 6, 40, 5, report::shortDatePattern());
    header.pageNumber(130, 6, 50, 5, QStringLiteral("Page No. : %1")).right();
    // Without a from date only the end is printed, so the kEarliest used in the query never shows
    // on paper.
    const QString dates = c.from.isValid()
                              ? QStringLiteral("From : ") + report::shortDate(c.from) + QStringLiteral(" to ") + report::shortDate(c.to)
                              : QStringLiteral("To : ") + report::shortDate(c.to);
    auto& t = r.title().setHeight(16);
    t.label(l.title, 0, 1, 180, 7).size(13).bold().underline().center();
    t.label(dates, 0, 9, 180, 5).center();
    auto& columns = r.columnHeader().setHeight(8);
    columns.label(QStringLiteral("Job card"), 0, 1, 30, 5).bold();
    columns.label(l.narrativeTitle, 32, 1, 90, 5).bold();
    columns.label(QStringLiteral("Entry Date"), 124, 1, 28, 5).bold();
    columns.label(QStringLiteral("Amount"), 152, 1, 28, 5).bold().right();
    columns.line(0, 7, 180, 7);

    auto totals = std::make_shared<Totals>();
    auto& customer = r.group(QStringLiteral("CLICODE"));
    customer.header().setHeight(7).field(QStringLiteral("CLICODE"), 0, 1, 30, 5).bold();
    customer.header().field(QStringLiteral("FULLNAME"), 32, 1, 120, 5).bold();
    auto& line = r.detail().setHeight(5);
    // The lines use the same left edges and widths as the column heads, so a column moved in one
    // band must move in the other. The last one ends at 152 + 28 = 180, the full width.
    line.field(QStringLiteral("CLIJOBNO"), 0, 0, 30, 5);
    line.field(QStringLiteral("NARRATIVE"), 32, 0, 90, 5).clip();
    line.field(QStringLiteral("ENT_DATE"), 124, 0, 28, 5).date(l.datePattern);
    line.field(QStringLiteral("AMOUNT"), 152, 0, 28, 5).mask(l.amountMask).right();
    customer.footer().setHeight(8).label(l.totalLabel, 100, 1, 50, 5).bold(l.totalBold);
    // The total is given as a function because it is known only once the customer's lines have
    // printed; a plain label would fix its text now. The mask is copied in, so the function does
    // not depend on `l`.
    customer.footer()
        .text([totals, mask = l.totalMask](const db::Row&) { return report::formatNumber(totals->customer.toDouble(), mask); }, 152, 1,
              28, 5)
        .bold(l.totalBold)
        .underline()
        .right();
    countLines(r, customer, totals);
    // A layout without a summary label prints no report total; for a single customer the footer
    // already shows the same sum.
    if (!l.summaryLabel.isEmpty()) {
        r.summary().setHeight(10).label(l.summaryLabel, 100, 3, 50, 5).bold();
        r.summary()
            .text([totals](const db::Row&) { return report::formatNumber(totals->all.toDouble(), QStringLiteral("0.00")); }, 152, 3, 28, 5)
            .bold()
            .right();
    }
    return r.build();
}

} // namespace

// The choice is passed on unchanged, so the caller must leave the customer code empty: a code
// would narrow the rows while the title still speaks of all clients.
report::Document TAllWriteOffsJCReport::build(db::Connection& connection, const WriteOffReportChoice& c)
{
    return jobLayout(connection, c,
                     {.order = QStringLiteral("W.CLICODE, W.CLIJOBNO, W.ENT_DATE"),
                      .title = QStringLiteral("Write Offs Ledger (all Clients)  Report "),
                      .narrativeTitle = QStringLiteral("Narrative"),
                      .datePattern = QStringLiteral("d mmm yyyy"),
                      .amountMask = QStringLiteral("#0.00"),
                      .totalLabel = QStringLiteral("Total this client"),
                      .totalMask = QStringLiteral("#0.00"),
                      .summaryLabel = QStringLiteral("Total Write Offs : ")});
}

// The customer code has to be set by the caller. With an empty one writeOffRows takes every
// customer, and this layout has no summary to add them up.
report::Document TSelWriteOffsReportForm::build(db::Connection& connection, const WriteOffReportChoice& c)
{
    return jobLayout(connection, c,
                     {.order = QStringLiteral("W.CLICODE, W.ENT_DATE"),
                      .title = QStringLiteral("Write Offs Ledger Selected Client "),
                      .narrativeTitle = QStringLiteral("Description"),
                      .datePattern = report::shortDatePattern(),
                      .amountMask = QStringLiteral("0.00"),
                      .totalLabel = QStringLiteral("Total :"),
                      .totalMask = QStringLiteral("00.00"),
                      .totalBold = true});
}

// Serves both all customers and one, with the invoice number where the job layouts show the job
// card. Its columns and headings differ from theirs, so it sets its own bands, but it shares
// writeOffRows and countLines with them.
report::Document TAllWriteOffsReport::build(db::Connection& connection, const WriteOffReportChoice& c)
{
    const QVariantMap coy = company(connection, c.iCoyCode);
    auto rows = writeOffRows(connection, c, QStringLiteral("W.CLICODE, W.ENT_DATE"));
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 12, 15, 12});
    r.setTitle(WriteOffsCaption);
    // Ownership of the query goes to the report here; `rows` is null afterwards and must not be
    // used.
    r.setSource(std::move(rows));
    auto& header = r.pageHeader().setHeight(8);
    header.label(QStringLiteral("Printed on :"), 0, 0, 22, 5);
    header.printDate(22, 0, 30, 5, report::shortDatePattern());
    header.label(fieldText(coy, "BUSNAME"), 40, 0, 100, 6).size(12).center();
    header.pageNumber(140, 0, 40, 5, QStringLiteral("Page No: %1")).right();
    auto& t = r.title().setHeight(16);
    // Uses the same trimmed test as writeOffRows, so the title and the rows agree even for a code
    // made of blanks.
    t.label(c.sCliCode.trimmed().isEmpty() ? QStringLiteral("Write offs Ledger (all clients) report.")
                                           : QStringLiteral("Write offs report for selected client."),
            0, 1, 180, 7)
        .size(13)
        .bold()
        .underline()
        .center();
    t.label(QStringLiteral("Between : ") + report::shortDate(c.from) + QLatin1Char(' ') + QStringLiteral(" and ") + report::shortDate(c.to), 0, 9,
            180, 5)
        .center();
    auto& columns = r.columnHeader().setHeight(8);
    columns.label(QStringLiteral("Amount"), 122, 1, 28, 5).bold().right();
    columns.label(QStringLiteral("Date"), 154, 1, 26, 5).bold();
    columns.line(0, 7, 180, 7);

    auto totals = std::make_shared<Totals>();
    auto& customer = r.group(QStringLiteral("CLICODE"));
    customer.header().setHeight(7).field(QStringLiteral("CLICODE"), 0, 1, 30, 5).bold();
    customer.header().field(QStringLiteral("FULLNAME"), 32, 1, 120, 5).bold();
    auto& line = r.detail().setHeight(5);
    line.field(QStringLiteral("INVOICENO"), 0, 0, 25, 5);
    line.field(QStringLiteral("NARRATIVE"), 27, 0, 93, 5).clip();
    // The amount, its column head, the customer's total and the report's total all start at 122
    // and are 28 wide, so the figures line up at the right edge of 150.
    line.field(QStringLiteral("AMOUNT"), 122, 0, 28, 5).mask(QStringLiteral("0.00")).right();
    line.field(QStringLiteral("ENT_DATE"), 154, 0, 26, 5).date(QStringLiteral("d mmmm yyyy"));
    customer.footer().setHeight(8).label(QStringLiteral("Total this client"), 70, 1, 50, 5);
    customer.footer()
        .text([totals](const db::Row&) { return report::formatNumber(totals->customer.toDouble(), QStringLiteral("0.00")); }, 122, 1, 28, 5)
        .right();
    countLines(r, customer, totals);
    // Printed for one customer too, where it repeats the sum of that customer's footer.
    r.summary().setHeight(10).label(QStringLiteral("Total bad debts written off : "), 50, 3, 70, 5).bold();
    r.summary()
        .text([totals](const db::Row&) { return report::formatNumber(totals->all.toDouble(), QStringLiteral("0.00")); }, 122, 3, 28, 5)
        .bold()
        .right();
    return r.build();
}

// Tests the two tables that writeOffRows joins; CBCNTRL, which company() reads, is not part of the
// test.
bool hasWriteOffTables(db::Connection& connection)
{
    return connection.hasTable(QStringLiteral("WRITEOFF")) && connection.hasTable(QStringLiteral("CLIENTS"));
}

} // namespace debtors
