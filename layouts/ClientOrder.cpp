// The customer order prints, A4 and 80 mm, on one design.
#include "layouts/ClientOrder.h"

#include <QLocale>

#include "layouts/DocumentHeader.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace layouts {

// Prints one customer order, reading company, customer, order and lines from the database and
// laying them out as a report for A4 or an 80 mm receipt. The caller fills the public fields
// first; build() then does all the reading and layout, and preview() and exportPdf() each call it
// afresh, so they show the data as it is at that moment. The connection is held by reference and
// must outlive this object.
ClientOrderLayout::ClientOrderLayout(db::Connection& connection, bool receipt)
    : connection_(connection), receipt_(receipt)
{
}

// Collects the heading texts with three short queries, each closed off in its own block, then
// gives the lines query to the report as its row source. A heading query that finds nothing leaves
// its texts empty rather than stopping the print.
report::Document ClientOrderLayout::build()
{
    const QString coy = QString::number(iCoyCode);
    struct Heading {
        QStringList company;
        QString busName, fullName, orderNo;
        QStringList address;
        QDate orderDate;
    } h;
    {
        db::Query q(connection_);
        q.setSql(QStringLiteral("SELECT * FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.open();
        if (!q.eof()) {
            h.busName = q.asString(QStringLiteral("BUSNAME")).trimmed();
            for (const char* f : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "COYDESC"})
                h.company.append(q.asString(QLatin1String(f)).trimmed());
        }
    }
    {
        db::Query q(connection_);
        q.setSql(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W WHERE C.COYCODE =:iCoyCode AND C.CLICODE = :CliCode "
                                "AND W.CLIENTCOY = C.CLIENTCOY"));
        q.bind(QStringLiteral("iCoyCode"), coy);
        q.bind(QStringLiteral("CliCode"), sCliCode.trimmed());
        q.open();
        if (!q.eof()) {
            h.fullName = q.asString(QStringLiteral("FULLNAME")).trimmed();
            // Takes the address from the current row, so it has to be called while the query
            // stands on the customer.
            h.address = customerAddress(q);
        }
    }
    {
        db::Query q(connection_);
        q.setSql(QStringLiteral("SELECT * FROM STKORDER WHERE COYCODE =:sCoyCode AND ORDERNO =:sOrderNo"));
        q.bind(QStringLiteral("sCoyCode"), coy);
        q.bind(QStringLiteral("sOrderNo"), sOrdNum.trimmed());
        q.open();
        if (!q.eof()) {
            h.orderNo = q.asString(QStringLiteral("ORDERNO")).trimmed();
            h.orderDate = q.asDate(QStringLiteral("ORDDATE"));
        }
    }
    // On the heap because the report takes ownership of the query below and reads the rows from
    // it.
    auto lines = std::make_unique<db::Query>(connection_);
    lines->setSql(QStringLiteral("SELECT * FROM ORDDETAIL D WHERE D.ORDNOCOY =:sOrdNoCoy ORDER BY ") + db::identity(QStringLiteral("D")));
    // Order lines are keyed by order number and company joined with a dash: order 1001 of company
    // 2 is looked up as "1001-2".
    lines->bind(QStringLiteral("sOrdNoCoy"), sOrdNum.trimmed() + QLatin1Char('-') + coy);
    lines->open();

    report::Report r;
    // All widths follow from the paper: A4 leaves 210 - 2 x 10 = 190 mm between its margins, while
    // the receipt has no page margins and keeps 2 mm free on each side by itself, 2 + 76 + 2 = 80.
    const double width = receipt_ ? 76 : 190;
    const double x0 = receipt_ ? 2 : 0;
    if (receipt_)
        r.setCustomPage(80, 297.1, {0, 0, 0, 0});
    else
        r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(QStringLiteral("Customer order ") + h.orderNo);
    r.setSource(std::move(lines));
    // Without this an order that has no lines would lose its headings and its zero total.
    r.setPrintWhenEmpty(true);

    // Heading and customer block, once.
    report::Band& title = r.title();
    // `y` is the running top of the next label. Rows that are skipped must not advance it, or gaps
    // would appear in the heading.
    double y = 0;
    title.label(QStringLiteral("Customer order"), x0, y, width, 8).size(receipt_ ? 12 : 16).bold();
    y += 9;
    title.label(h.busName, x0, y, width, 5).bold();
    y += 5;
    for (const QString& line : h.company) {
        if (line.isEmpty())
            continue;
        title.label(line, x0, y, width, 5).wrap();
        y += 5;
    }
    y += 3;
    title.label(QStringLiteral("For :"), x0, y, 15, 5).bold();
    title.label(h.fullName, x0 + 16, y, width - 16, 5).wrap();
    y += 5;
    // The receipt leaves out the customer's address to save paper length.
    if (!receipt_) {
        for (const QString& line : h.address) {
            if (line.isEmpty())
                continue;
            title.label(line, x0 + 16, y, width - 16, 5);
            y += 5;
        }
    }
    title.label(QStringLiteral("Customer Code : ") + sCliCode.trimmed(), x0, y, width, 5);
    y += 5;
    title.label(QStringLiteral("Order No. :") + QLatin1Char(' ') + h.orderNo, x0, y, width, 5);
    y += 5;
    title.label(QStringLiteral("Order date :") + QLatin1Char(' ') + QLocale::c().toString(h.orderDate, QStringLiteral("dd MMMM yyyy")),
                x0, y, width, 5);
    y += 7;
    // Set last, as the height depends on the lines printed. Four company lines and four address
    // lines give 79 mm on A4; the receipt with four company lines needs 59 mm.
    title.setHeight(y);

    report::Band& heads = r.columnHeader();
    heads.setHeight(6);
    report::Band& detail = r.detail();
    // Heading and field positions are paired and must be changed together. The amount ends at the
    // print width in both forms: 58 + 18 = 76 and 162 + 28 = 190.
    if (receipt_) {
        heads.label(QStringLiteral("Description"), x0, 0, 44, 5).bold();
        heads.label(QStringLiteral("Qty."), x0 + 45, 0, 12, 5).bold().right();
        heads.label(QStringLiteral("Amount"), x0 + 58, 0, 18, 5).bold().right();
        detail.setHeight(5);
        detail.field(QStringLiteral("LINEDESC"), x0, 0, 44, 5).wrap();
        detail.field(QStringLiteral("LINEUNITS"), x0 + 45, 0, 12, 5).mask(QStringLiteral("0.##")).right();
        detail.field(QStringLiteral("LINEAMT"), x0 + 58, 0, 18, 5).mask(QStringLiteral("0.00")).right();
    } else {
        heads.label(QStringLiteral("Code"), 0, 0, 35, 5).bold();
        heads.label(QStringLiteral("Description"), 37, 0, 100, 5).bold();
        heads.label(QStringLiteral("Quantity"), 138, 0, 22, 5).bold().right();
        heads.label(QStringLiteral("Amount"), 162, 0, 28, 5).bold().right();
        heads.line(0, 5.5, 190, 5.5).pen(0.2);
        detail.setHeight(5);
        detail.field(QStringLiteral("STOCKNO"), 0, 0, 35, 5).clip();
        detail.field(QStringLiteral("LINEDESC"), 37, 0, 100, 5).wrap();
        detail.field(QStringLiteral("LINEUNITS"), 138, 0, 22, 5).mask(QStringLiteral("0.##")).right();
        detail.field(QStringLiteral("LINEAMT"), 162, 0, 28, 5).mask(QStringLiteral("0.00")).right();
    }
    // Both callbacks share this sum: each printed detail row adds its amount and the summary,
    // which comes after the rows, shows the result. It is kept as Money and turned into a double
    // only for display. A new one is made per build, so a second print starts from zero.
    auto total = std::make_shared<sys::Money>();
    detail.onPrint([total](const db::Row& row) { *total += row.asMoney(QStringLiteral("LINEAMT")); });
    report::Band& summary = r.summary();
    summary.setHeight(8);
    summary.line(x0, 1, x0 + width, 1).pen(0.2);
    summary.label(QStringLiteral("Total order"), x0, 2, width / 2, 5).bold();
    summary.text([total](const db::Row&) { return QVariant(total->toDouble()); }, x0 + width / 2, 2, width / 2, 5)
        .mask(QStringLiteral("0.00"))
        .right()
        .bold();
    return r.build();
}

void ClientOrderLayout::preview(QWidget* owner)
{
    // The receipt opens fitted to the page and can be saved as PDF only; the A4 form opens
    // maximised with five formats.
    report::PreviewOptions options;
    options.zoom = receipt_ ? report::PreviewOptions::Zoom::FitPage : report::PreviewOptions::Zoom::Maximised;
    options.exports = receipt_ ? int(report::ExportFormat::Pdf)
                               : int(report::ExportFormat::Text) | int(report::ExportFormat::Csv)
                                     | int(report::ExportFormat::Pdf) | int(report::ExportFormat::Xlsx)
                                     | int(report::ExportFormat::Html);
    report::Preview::show(build(), caption, options, owner);
}

void ClientOrderLayout::exportPdf(const QString& path)
{
    report::exportPdf(build(), path);
}

} // namespace layouts
