// The aged debtors report of one ageing run.
#include "debtors/AgedDebtReportForm.h"

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace debtors {

namespace {

// Prints the rows of one ageing run as an A4 landscape report: a line per customer, five amounts
// each, and a totals band at the end. The table of columns below drives the headings, the detail
// fields, the summing and the totals alike, so one entry there moves or adds a column in all four.
// Sums are built up while the detail lines print and are read back when the summary prints, so the
// summary depends on the details having gone first.
struct Column {
    const char* field;
    const char* title;
    double x;
};
// Amount columns, left to right, each 30 mm wide and right-aligned.
const Column kAmounts[] = {{"MTHTHREE", "90 Days +", 120}, {"MTHTWO", "60 days", 152}, {"MTHONE", "30 days", 184},
                           {"CURRENT", "Current", 216},     {"AMOUNTDUE", "Due", 248}};
// Neighbouring columns start 32 mm apart, so a width of 28 leaves a gap of 4. The last one ends at
// 248 + 28 = 276, just inside the 277 of the page.
constexpr double kAmountWidth = 28;
constexpr double kPageWidth = 277;  // A4 landscape within 10 mm margins

} // namespace

report::Document TAgedDebtReportForm::build(db::Connection& connection) const
{
    const QString busName = customers::businessName(connection, iCoyCode);
    db::Query rows(connection);
    rows.add(QStringLiteral("SELECT * FROM QORDEBT"));
    // The work table can hold several runs side by side; the key keeps the rows of other runs out
    // of the lines and the totals.
    rows.add(QStringLiteral("WHERE KEYCODE =:sKeyCode"));
    rows.add(QStringLiteral("ORDER BY CLIENTDESC"));
    rows.bind(QStringLiteral("sKeyCode"), sKeyCode);

    // One sum per entry of kAmounts, at the same index. The print callbacks hold this local array
    // by reference, so they may run only while this method is active; r.build() is called before
    // it returns.
    sys::Money totals[std::size(kAmounts)] = {};
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape);
    r.setTitle(QStringLiteral("Aged Debtors Report"));
    r.setSource(rows);

    auto& title = r.title().setHeight(24);
    title.line(0, 0, kPageWidth, 0).pen(0.5);
    title.label(QStringLiteral("Printed on :"), 0, 2, 25, 5);
    title.printDate(25, 2, 50, 5, QStringLiteral("dd mmmm yyyy"));
    title.label(busName, 60, 2, kPageWidth - 120, 6).size(12).bold().center();
    title.pageNumber(kPageWidth - 40, 2, 40, 5, QStringLiteral("Page : %1")).right();
    title.label(QStringLiteral("Aged Debtors Report - to  ") + report::formatDate(endDate, QStringLiteral("dd mmmm yyyy")),
                40, 10, kPageWidth - 80, 7)
        .size(13)
        .bold()
        .center();
    title.line(0, 21, kPageWidth, 21).pen(0.5);

    auto& heads = r.columnHeader().setHeight(7);
    heads.label(QStringLiteral("Customer"), 0, 1, 110, 5).bold();
    for (const Column& c : kAmounts)
        heads.label(QString::fromLatin1(c.title), c.x, 1, kAmountWidth, 5).bold().right();

    auto& line = r.detail().setHeight(5);
    // Ends at 118, 2 mm short of the first amount column at 120; a longer name is clipped, not
    // printed over the figures.
    line.field(QStringLiteral("CLIENTDESC"), 0, 0, 118, 5).clip();
    for (const Column& c : kAmounts)
        line.field(QString::fromLatin1(c.field), c.x, 0, kAmountWidth, 5).mask(QStringLiteral("0.00")).right();
    line.onPrint([&totals](const db::Row& row) {
        for (size_t i = 0; i < std::size(kAmounts); ++i)
            totals[i] += row.asMoney(QString::fromLatin1(kAmounts[i].field));
    });

    auto& summary = r.summary().setHeight(9);
    summary.line(0, 1, kPageWidth, 1).pen(0.3);
    summary.label(QStringLiteral("Totals"), 0, 2, 60, 5).bold();
    // The index is captured by value, since each callback needs its own column after the loop has
    // moved on. The sum stays in Money until here and becomes a double only for the mask.
    for (size_t i = 0; i < std::size(kAmounts); ++i)
        summary.text([&totals, i](const db::Row&) { return totals[i].toDouble(); }, kAmounts[i].x, 2, kAmountWidth, 5)
            .mask(QStringLiteral("0.00"))
            .right()
            .bold();
    summary.line(0, 8, kPageWidth, 8).pen(0.3);
    return r.build();
}

} // namespace debtors
