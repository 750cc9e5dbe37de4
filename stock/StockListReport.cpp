// The print of a stock pick list.
#include "stock/StockListReport.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace stock {

// Lays out the list as an A4 report and returns the finished document. The detail band prints a
// line for each row of the query, and its onPrint callback adds that row to two running totals,
// which the summary band prints at the end. The callbacks hold references to those local totals,
// so build() has to finish with them before the function returns.
report::Document stockListDocument(db::Query& rows, const QDate& printedOn)
{
    double totalItems = 0;
    qint64 valueMilliCents = 0;  // thousandths of a unit x cents: the value exactly, rounded once at the end
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 12, 15, 12});
    r.setTitle(QStringLiteral("List of items from selection list."));
    r.setPrintDate(printedOn);
    r.setSource(rows);
    // An empty list still gives a document, with its headings and zero totals.
    r.setPrintWhenEmpty(true);

    r.pageHeader().setHeight(7);
    r.pageHeader().label(QStringLiteral("Printed on : "), 0, 0, 22, 5);
    r.pageHeader().printDate(22, 0, 40, 5, QStringLiteral("d mmmm yyyy"));
    r.pageHeader().label(QStringLiteral("Page :"), 150, 0, 14, 5);
    r.pageHeader().pageNumber(164, 0, 16, 5);
    r.title().setHeight(10);
    r.title().label(QStringLiteral("List of items from selection list."), 0, 1, 180, 7).size(13).bold();
    r.columnHeader().setHeight(7);
    r.columnHeader().label(QStringLiteral("Code "), 0, 0, 40, 5).bold();
    r.columnHeader().label(QStringLiteral("Description "), 42, 0, 90, 5).bold();
    r.columnHeader().label(QStringLiteral("Items in Stock"), 132, 0, 24, 5).bold().right();
    r.columnHeader().label(QStringLiteral("Retail Price"), 158, 0, 22, 5).bold().right();
    r.columnHeader().line(0, 6, 180, 6).pen(0.2);

    r.detail().setHeight(5);
    r.detail().field(QStringLiteral("MATCODE"), 0, 0, 40, 5);
    r.detail().field(QStringLiteral("MATDESC"), 42, 0, 88, 5);
    r.detail().field(QStringLiteral("NOITEMS"), 132, 0, 24, 5).mask(QStringLiteral("0.00")).right();
    r.detail().field(QStringLiteral("MATPRICE"), 158, 0, 22, 5).mask(QStringLiteral("0.00")).right();
    r.detail().onPrint([&](const db::Row& row) {
        const double onHand = row.asDouble(QStringLiteral("NOITEMS"));
        const sys::Money price = row.asMoney(QStringLiteral("MATPRICE"));
        // A negative level prints on its own line but does not reduce the total: levels of 5, -2
        // and 3 add up to 8.
        if (onHand > 0)
            totalItems += onHand;
        // For example, 1.5 items at 2.50 add 1500 x 250 = 375000. The summary scales that by
        // 1/1000 to 375 cents and prints 3.75.
        if (onHand > 0 && !price.isZero() && row.asInt(QStringLiteral("NONSTOCK")) == 0)
            valueMilliCents += sys::Quantity::fromDouble(onHand).thousandths() * price.cents();
    });

    r.summary().setHeight(9);
    r.summary().line(0, 1, 180, 1).pen(0.2);
    r.summary().label(QStringLiteral("Totals :"), 42, 3, 40, 5).bold();
    r.summary().text([&](const db::Row&) { return totalItems; }, 132, 3, 24, 5).mask(QStringLiteral("0.00")).right();
    r.summary().text([&](const db::Row&) { return sys::Money::fromCents(valueMilliCents).scaled(1, 1000).toDouble(); }, 150, 3, 30, 5).mask(QStringLiteral("0.00")).right();
    return r.build();
}

} // namespace stock
