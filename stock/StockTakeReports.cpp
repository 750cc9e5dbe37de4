// The stock take reports.
#include "stock/StockTakeReports.h"

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"
#include "stock/StockPricing.h"

namespace stock {

namespace {

// Each function here runs one query, lays the result out in report bands with positions in
// millimetres, and returns the document that build() makes. The figures that are not plain columns
// live in local variables: a detail callback fills them as each row is printed, and later
// callbacks read them for the row's own cells or for the summary band. These callbacks capture the
// locals by reference, so they must all have run by the time build() returns. The summary is right
// only because it is printed after the last detail row.
const QString kMoney = QStringLiteral("0.00");

QString businessName(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).name;
}

} // namespace

report::Document stockTakeAuditDocument(db::Connection& connection, int coyCode, AuditChoice choice,
                                        const QDate& printedOn)
{
    const QString busName = businessName(connection, coyCode);
    const QString heading = choice == AuditChoice::Differences
                                ? QStringLiteral("Stock take audit report where inventory does not equal stock.")
                                : QStringLiteral("Stock take audit report - all entries.");
    // The query is handed to the report by reference further down, so it has to stay alive and
    // open until build() has read it.
    db::Query rows(connection);
    rows.add(QStringLiteral("SELECT * FROM STKTAKE"));
    rows.add(QStringLiteral("WHERE COYCODE  =:iCoyCode"));
    // The filter is part of the SQL, so the rows left out are missing from the totals too. An item
    // recorded as 10 and counted as 8 is listed, one with 10 and 10 is not. A null in either
    // column never satisfies <>, so such a row shows only in the full report.
    if (choice == AuditChoice::Differences)
        rows.add(QStringLiteral("AND STKAMOUNT <> NOITEMS"));
    rows.add(QStringLiteral("ORDER BY MATCODE"));
    rows.bind(QStringLiteral("iCoyCode"), coyCode);
    rows.open();

    // Both sums start at zero, which is what an empty sheet prints as 0.00 in the summary.
    double recorded = 0;
    double counted = 0;
    report::Report r;
    // A4 is 210 mm wide; 15 off each side leaves the 180 that the labels and rules below span.
    // Change the margins and those widths must change as well.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 12, 15, 12});
    r.setTitle(heading);
    r.setPrintDate(printedOn);
    r.setSource(rows);
    r.setPrintWhenEmpty(true);

    r.title().setHeight(16);
    r.title().label(busName, 0, 0, 180, 7).size(13).bold();
    r.title().label(heading, 0, 8, 180, 6).size(11).bold();
    r.columnHeader().setHeight(14);
    r.columnHeader().label(QStringLiteral("Page No."), 130, 0, 18, 5);
    r.columnHeader().pageNumber(148, 0, 12, 5);
    r.columnHeader().label(QStringLiteral("Printed on :"), 0, 0, 22, 5);
    r.columnHeader().printDate(22, 0, 40, 5, QStringLiteral("d mmmm yyyy"));
    r.columnHeader().label(QStringLiteral("Stock Code"), 0, 7, 38, 5).bold();
    // The two quantity columns are as wide as their bold titles, with a gap between them.
    r.columnHeader().label(QStringLiteral("Description"), 40, 7, 70, 5).bold();
    r.columnHeader().label(QStringLiteral("Inventory Total"), 112, 7, 32, 5).bold().right();
    r.columnHeader().label(QStringLiteral("Stock Take Total"), 146, 7, 34, 5).bold().right();
    r.columnHeader().line(0, 13, 180, 13).pen(0.2);

    r.detail().setHeight(5);
    r.detail().field(QStringLiteral("MATCODE"), 0, 0, 38, 5).clip();
    r.detail().field(QStringLiteral("MATDESC"), 40, 0, 70, 5).clip();
    // Same left edge and width as the headings, so the right-aligned figures end under their
    // titles: 112 + 32 = 144 and 146 + 34 = 180.
    r.detail().field(QStringLiteral("NOITEMS"), 112, 0, 32, 5).mask(kMoney).right();
    r.detail().field(QStringLiteral("STKAMOUNT"), 146, 0, 34, 5).mask(kMoney).right();
    // Adds up while printing instead of running a second query. Rows of 10 / 8 and 5 / 6 leave 15
    // recorded and 14 counted.
    r.detail().onPrint([&](const db::Row& row) {
        recorded += row.asDouble(QStringLiteral("NOITEMS"));
        counted += row.asDouble(QStringLiteral("STKAMOUNT"));
    });

    r.summary().setHeight(9);
    r.summary().line(0, 1, 180, 1).pen(0.2);
    r.summary().label(QStringLiteral("Totals :"), 40, 3, 40, 5).bold();
    // The callback takes a row but ignores it: it returns the running sum as it stands when the
    // summary is printed. A plain value passed here would still be zero.
    r.summary().text([&](const db::Row&) { return recorded; }, 112, 3, 32, 5).mask(kMoney).right().bold();
    r.summary().text([&](const db::Row&) { return counted; }, 146, 3, 34, 5).mask(kMoney).right().bold();
    return r.build();
}

report::Document stockValueDocument(db::Connection& connection, int coyCode, const QDate& printedOn)
{
    const company::CompanySettings company = company::companySettings(connection, coyCode);
    const QString busName = businessName(connection, coyCode);
    // The buy price is a stock price: with or without GST as the company's stock prices are.
    const StockPricing pricing(company);
    // The report owns its rows: it reads them once, a few at a time.
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM MATERIALS"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    rows->add(QStringLiteral("AND NOITEMS >:dNoItems"));
    rows->add(QStringLiteral("ORDER BY MATCODE"));
    // Bound values, with the quantity test strict: items at zero are left out, and so are negative
    // quantities, which therefore never reduce the total value.
    rows->bind(QStringLiteral("iCoyCode"), coyCode);
    rows->bind(QStringLiteral("dNoItems"), 0);
    rows->open();

    // The value of the row being printed, with and without GST, and their running totals.
    StockValue value;
    // Totals are kept in the same money type as the row values and become doubles only when a cell
    // is printed.
    StockValue total;
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape, {15, 12, 15, 12});
    const QString title = QStringLiteral("Stock value report. For:  ") + busName;
    r.setTitle(title);
    r.setPrintDate(printedOn);
    // Ownership passes to the report here, so the local pointer is empty afterwards and must not
    // be used again.
    r.setSource(std::move(rows));

    // The landscape counterpart of the other report's 180: 297 mm less 15 on each side.
    constexpr double width = 267;
    r.title().setHeight(10);
    r.title().label(title, 0, 1, width, 7).size(13).bold();
    r.columnHeader().setHeight(7);
    r.columnHeader().label(QStringLiteral("Stock Code"), 0, 0, 45, 5).bold();
    r.columnHeader().label(QStringLiteral("Description"), 47, 0, 120, 5).bold();
    r.columnHeader().label(QStringLiteral("In Stock"), 167, 0, 24, 5).bold().right();
    r.columnHeader().label(QStringLiteral("Value (incl G.S.T.)"), 193, 0, 36, 5).bold().right();
    r.columnHeader().label(QStringLiteral("Value (excl G.S.T.)"), 231, 0, 36, 5).bold().right();
    r.columnHeader().line(0, 6, width, 6).pen(0.2);

    r.detail().setHeight(5);
    // This has to run before the row's two value cells are filled, because they print whatever it
    // last left in value. The totals add up the same per-row amounts, so they agree with the
    // column above: 11.50 and 23.00 give 34.50.
    r.detail().onPrint([&](const db::Row& row) {
        value = stockValue(pricing, row.asMoney(QStringLiteral("MATBUY")), row.asQuantity(QStringLiteral("NOITEMS")));
        total.includingTax += value.includingTax;
        total.excludingTax += value.excludingTax;
    });
    r.detail().field(QStringLiteral("MATCODE"), 0, 0, 45, 5).clip();
    // Long descriptions wrap here instead of being cut. The column ends at 47 + 118 = 165, which
    // keeps it 2 mm clear of the quantity.
    r.detail().field(QStringLiteral("MATDESC"), 47, 0, 118, 5).wrap();
    r.detail().field(QStringLiteral("NOITEMS"), 167, 0, 24, 5).mask(kMoney).right();
    r.detail().text([&](const db::Row&) { return value.includingTax.toDouble(); }, 193, 0, 36, 5).mask(kMoney).right();
    r.detail().text([&](const db::Row&) { return value.excludingTax.toDouble(); }, 231, 0, 36, 5).mask(kMoney).right();

    r.summary().setHeight(9);
    r.summary().line(0, 1, width, 1).pen(0.2);
    r.summary().label(QStringLiteral("Total value :"), 120, 3, 45, 5).bold();
    r.summary().text([&](const db::Row&) { return total.includingTax.toDouble(); }, 193, 3, 36, 5).mask(kMoney).right().bold();
    r.summary().text([&](const db::Row&) { return total.excludingTax.toDouble(); }, 231, 3, 36, 5).mask(kMoney).right().bold();

    r.pageFooter().setHeight(7);
    r.pageFooter().label(QStringLiteral("Printed on : "), 0, 1, 24, 5);
    r.pageFooter().printDate(24, 1, 40, 5, QStringLiteral("d mmmm yyyy"));
    r.pageFooter().label(QStringLiteral("Page :"), 230, 1, 14, 5);
    r.pageFooter().pageNumber(244, 1, 23, 5);
    return r.build();
}

} // namespace stock
