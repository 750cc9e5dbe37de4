// The aged debtors report of one ageing run.
#include "debtors/AgedDebtReportForm.h"

#include <vector>

#include "customers/CustomerLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"

namespace debtors {

namespace {

struct Column {
    const char* field;
    const char* title;
};
// Amount columns, oldest first, each 32 mm apart and right-aligned; "Due" stays last.
const Column kAmounts[] = {{"MTHTHREE", "90 Days +"}, {"MTHTWO", "60 days"}, {"MTHONE", "30 days"},
                           {"CURRENT", "Current"},     {"AMOUNTDUE", "Due"}};
constexpr size_t kBuckets = 4;
constexpr double kFirstAmountX = 120;
constexpr double kAmountStep = 32;
constexpr double kAmountWidth = 28;
constexpr double kPageWidth = 277;  // A4 landscape within 10 mm margins

} // namespace

report::Document TAgedDebtReportForm::build(db::Connection& connection) const
{
    return agedRunReport(connection, iCoyCode, sKeyCode, endDate, QStringLiteral("Aged Debtors Report"),
                         QStringLiteral("Aged Debtors Report - to  "), AgedColumns::OldestFirst);
}

report::Document agedRunReport(db::Connection& connection, int coyCode, const QString& runKey, const QDate& endDate,
                               const QString& title, const QString& heading, AgedColumns order)
{
    // The columns in print order, each at its place.
    std::vector<std::pair<Column, double>> columns;
    for (size_t i = 0; i < std::size(kAmounts); ++i) {
        const size_t from = order == AgedColumns::CurrentFirst && i < kBuckets ? kBuckets - 1 - i : i;
        columns.emplace_back(kAmounts[from], kFirstAmountX + kAmountStep * double(i));
    }
    const QString busName = customers::businessName(connection, coyCode);
    db::Query rows(connection);
    rows.add(QStringLiteral("SELECT * FROM QORDEBT"));
    rows.add(QStringLiteral("WHERE KEYCODE =:sKeyCode"));
    rows.add(QStringLiteral("ORDER BY CLIENTDESC"));
    rows.bind(QStringLiteral("sKeyCode"), runKey);

    sys::Money totals[std::size(kAmounts)] = {};
    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape);
    r.setTitle(title);
    r.setSource(rows);

    auto& top = r.title().setHeight(24);
    top.line(0, 0, kPageWidth, 0).pen(0.5);
    top.label(QStringLiteral("Printed on :"), 0, 2, 25, 5);
    top.printDate(25, 2, 50, 5, QStringLiteral("dd mmmm yyyy"));
    top.label(busName, 60, 2, kPageWidth - 120, 6).size(12).bold().center();
    top.pageNumber(kPageWidth - 40, 2, 40, 5, QStringLiteral("Page : %1")).right();
    top.label(heading + report::formatDate(endDate, QStringLiteral("dd mmmm yyyy")),
                40, 10, kPageWidth - 80, 7)
        .size(13)
        .bold()
        .center();
    top.line(0, 21, kPageWidth, 21).pen(0.5);

    auto& heads = r.columnHeader().setHeight(7);
    heads.label(QStringLiteral("Customer"), 0, 1, 110, 5).bold();
    for (const auto& [c, x] : columns)
        heads.label(QString::fromLatin1(c.title), x, 1, kAmountWidth, 5).bold().right();

    auto& line = r.detail().setHeight(5);
    line.field(QStringLiteral("CLIENTDESC"), 0, 0, 118, 5).clip();
    for (const auto& [c, x] : columns)
        line.field(QString::fromLatin1(c.field), x, 0, kAmountWidth, 5).mask(QStringLiteral("0.00")).right();
    line.onPrint([&totals, &columns](const db::Row& row) {
        for (size_t i = 0; i < columns.size(); ++i)
            totals[i] += row.asMoney(QString::fromLatin1(columns[i].first.field));
    });

    auto& summary = r.summary().setHeight(9);
    summary.line(0, 1, kPageWidth, 1).pen(0.3);
    summary.label(QStringLiteral("Totals"), 0, 2, 60, 5).bold();
    for (size_t i = 0; i < columns.size(); ++i)
        summary.text([&totals, i](const db::Row&) { return totals[i].toDouble(); }, columns[i].second, 2, kAmountWidth, 5)
            .mask(QStringLiteral("0.00"))
            .right()
            .bold();
    summary.line(0, 8, kPageWidth, 8).pen(0.3);
    return r.build();
}

} // namespace debtors
