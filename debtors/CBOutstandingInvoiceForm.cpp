// The outstanding invoices report.
#include "debtors/CBOutstandingInvoiceForm.h"

#include "customers/CustomerLists.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"

namespace debtors {

// Prints one company's receivables that still carry a balance, with their sum at the foot. build()
// composes a single query from SQL pieces supplied by invoicing, hands it to a report and
// describes the page bands. Ages and the total are worked out by closures while the bands print.
// caption() gives the document its title and can also be called alone. Both methods read iCoyCode,
// so it must be set before either is called.
QString TCBOutstandingInvoiceForm::caption(db::Connection& connection) const
{
    return QStringLiteral("Outstanding invoices for : ")
           + customers::businessName(connection, iCoyCode);
}

report::Document TCBOutstandingInvoiceForm::build(db::Connection& connection) const
{
    const QString busName = customers::businessName(connection, iCoyCode);
    db::Query rows(connection);
    // Both invoicing pieces get the alias D, so the balance printed and the filter below speak of
    // the same DEBTORS row. MAX keeps the customer subselect to one value, so several CLIENTS rows
    // with one key cannot repeat an invoice.
    rows.add(QStringLiteral("SELECT D.*, ") + invoicing::outstandingSql(QStringLiteral("D")) + QStringLiteral(" AS OUTSTANDING,"));
    // The customer of the row's own key (code and company).
    rows.add(QStringLiteral(" (SELECT MAX(C.FULLNAME) FROM CLIENTS C WHERE C.CLIENTCOY = D.CLIENTCOY) AS CUSTNAME"));
    rows.add(QStringLiteral("FROM DEBTORS D"));
    rows.add(QStringLiteral("WHERE D.COYCODE =:sCoyCode"));
    rows.add(QStringLiteral("AND ") + invoicing::outstandingNotZeroSql(QStringLiteral("D")));
    rows.add(QStringLiteral("ORDER BY D.DUEDATE"));
    rows.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));

    // Read once, so that the ages all count to the same day even when a run passes midnight.
    const QDate today = sys::today();
    // Shared, because the detail closure that adds and the summary closure that reads are separate
    // objects held by the report; the sum is complete only after the last detail line.
    auto total = std::make_shared<sys::Money>();
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait);
    r.setTitle(caption(connection));
    r.setPrintWhenEmpty(true);
    r.setSource(rows);

    auto& page = r.pageHeader().setHeight(7);
    page.pageNumber(0, 0, 40, 5, QStringLiteral("Page :  %1"));
    page.label(QStringLiteral("Printed on : "), 130, 0, 24, 5);
    page.printDate(154, 0, 36, 5, QStringLiteral("d mmmm yyyy"));

    auto& title = r.title().setHeight(16);
    title.label(QStringLiteral("Outstanding invoice report"), 0, 0, 190, 7).size(13).bold().center();
    title.label(busName, 0, 8, 190, 6).center();

    struct Col {
        const char* title;
        double x, w;
        bool right;
    };
    const Col cols[] = {{"Date", 0, 24, false},      {"Days", 25, 12, true},    {"Invoice", 40, 20, false},
                        {"Customer", 62, 70, false}, {"Amount", 134, 26, true}, {"Outstanding", 162, 28, true}};
    auto& heads = r.columnHeader().setHeight(7);
    for (const Col& c : cols) {
        auto item = heads.label(QString::fromLatin1(c.title), c.x, 1, c.w, 5).bold();
        if (c.right)
            item.right();
    }
    auto& line = r.detail().setHeight(5);
    line.field(QStringLiteral("ENTRYDATE"), cols[0].x, 0, cols[0].w, 5).date(report::shortDatePattern());
    // The age runs from the entry date, not from the due date that sorts the rows: entered on 1
    // March and printed on 31 March gives 30.
    line.text([today](const db::Row& row) { return QVariant(row.asDate(QStringLiteral("ENTRYDATE")).daysTo(today)); },
              cols[1].x, 0, cols[1].w, 5)
        .right();
    line.field(QStringLiteral("INVOICENO"), cols[2].x, 0, cols[2].w, 5);
    line.field(QStringLiteral("CUSTNAME"), cols[3].x, 0, cols[3].w, 5).clip();
    line.field(QStringLiteral("AMOUNT"), cols[4].x, 0, cols[4].w, 5).mask(QStringLiteral("0.00")).right();
    line.field(QStringLiteral("OUTSTANDING"), cols[5].x, 0, cols[5].w, 5).mask(QStringLiteral("0.00")).right();
    line.onPrint([total](const db::Row& row) { *total += row.asMoney(QStringLiteral("OUTSTANDING")); });

    auto& summary = r.summary().setHeight(9);
    summary.line(134, 1, 190, 1).pen(0.3);
    summary.label(QStringLiteral("Total outstanding :"), 100, 2, 60, 5).bold().right();
    summary.text([total](const db::Row&) { return QVariant(total->toDouble()); }, cols[5].x, 2, cols[5].w, 5)
        .mask(QStringLiteral("0.00"))
        .right()
        .bold();
    return r.build();
}

} // namespace debtors
