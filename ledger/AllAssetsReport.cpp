// The depreciation schedule's layout.
#include "ledger/AllAssetsReport.h"

#include "ledger/DepreciationSchedule.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace ledger {

namespace {

// Lays out the depreciation schedule as a report. depreciationSchedule() works out the figures,
// scheduleRows() flattens the assets and their depreciation rows into one row set, and the bands
// defined in build() print from it. The asset's own values are repeated on each of its rows, so
// the group headers and footer can read them from whichever row they stand on, while the detail
// band prints the last columns. Positions count from the margins: A4 is 210 wide, and 10 off each
// side leaves the 190 that the full-width lines use.
const QString DateMask = QStringLiteral("d mmmm yyyy");
const QString AmountMask = QStringLiteral("0.00");
// Serves as the height of the purchase and sale band and as the room the description band asks for
// below itself, so the two stay in step when it changes.
const double DetailsHeight = 28;  // an asset's purchase, sale and the heading of its rows

// One row per depreciation row, and one for an asset without any, so that every asset prints
// its band and its total.
report::RowSet scheduleRows(const Schedule& schedule)
{
    // The names stand in the order of the values added below: eight for the asset, then five for
    // the depreciation row. A new column needs its value at the same place in both add calls.
    report::RowSet rows({QStringLiteral("SRCHCODE"), QStringLiteral("ITEMDESC"), QStringLiteral("PUR_DATE"),
                         QStringLiteral("PUR_PRICE"), QStringLiteral("DIS_DATE"), QStringLiteral("DIS_PRICE"),
                         QStringLiteral("GLDISPOSAL"), QStringLiteral("TOTAL"), QStringLiteral("HASROW"),
                         QStringLiteral("PER_BEG"), QStringLiteral("PER_END"), QStringLiteral("DEP_AMOUNT"),
                         QStringLiteral("CUR_VALUE")});
    for (const ScheduleAsset& a : schedule.assets) {
        const QVariantList asset = {a.code,
                                    a.description,
                                    a.purchased,
                                    a.price.toDouble(),
                                    a.disposedOn,
                                    a.salePrice.toDouble(),
                                    a.gainOrLoss.toDouble(),
                                    a.total.toDouble()};
        // An asset with three depreciation rows gives three rows here; one without any gives a
        // single row with HASROW false and blank dates, and the loop after it adds nothing.
        if (a.lines.empty())
            rows.add(asset + QVariantList{false, QDate(), QDate(), 0.0, 0.0});
        for (const ScheduleLine& line : a.lines)
            rows.add(asset + QVariantList{true, line.begin, line.end, line.amount.toDouble(), line.value.toDouble()});
    }
    return rows;
}

} // namespace

report::Document TAllAssetsReport::build(db::Connection& connection)
{
    const Schedule schedule = depreciationSchedule(connection, {iCoyCode, sYearSelected, sAssetCode});
    sBegDate = report::formatDate(schedule.yearBegin, DateMask);
    sEndDate = report::formatDate(schedule.yearEnd, DateMask);
    dTotDep = schedule.total;

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(AllAssetsReportCaption);
    r.setPrintWhenEmpty(true);
    r.setSource(scheduleRows(schedule));

    auto& title = r.title().setHeight(20);
    title.label(QStringLiteral("Depreciation schedule for:  ") + schedule.busName, 0, 0, 190, 8).size(14).bold().center();
    // A code made only of spaces counts as no code for this heading.
    title.label(sAssetCode.trimmed().isEmpty() ? QStringLiteral("All assets") : QStringLiteral("Selected asset."), 0, 10,
                190, 6)
        .center();

    // The description may run to several lines: it has a band of its own, which grows with it,
    // above the purchase and sale, both printed on each change of asset.
    auto& described = r.group(QStringLiteral("SRCHCODE")).header().setHeight(8).keepWithNext(DetailsHeight);
    described.line(0, 1, 190, 1);
    described.label(QStringLiteral("Asset"), 0, 3, 20, 5).bold();
    described.field(QStringLiteral("ITEMDESC"), 20, 3, 170, 5).wrap();
    // A second group on the same key, inside the first: its header prints below the description,
    // and its footer carries the asset's total.
    report::Group& perAsset = r.group(QStringLiteral("SRCHCODE"));
    auto& asset = perAsset.header().setHeight(DetailsHeight);
    // Dates on the left, amounts on the right.
    const auto date = [&asset](const QString& caption, const QString& field, double y) {
        asset.label(caption, 0, y, 30, 5).bold();
        asset.field(field, 30, y, 50, 5).date(DateMask);
    };
    // The caption runs from 100 to 152 and the amount from 152 to 190, so the amounts line up on
    // the right edge of the print area.
    const auto amount = [&asset](const QString& caption, const QString& field, double y) {
        asset.label(caption, 100, y, 52, 5).bold();
        asset.field(field, 152, y, 38, 5).mask(AmountMask).right();
    };
    date(QStringLiteral("Purchased :"), QStringLiteral("PUR_DATE"), 1);
    amount(QStringLiteral("Purchase price :"), QStringLiteral("PUR_PRICE"), 1);
    date(QStringLiteral("Disposed of :"), QStringLiteral("DIS_DATE"), 7);
    amount(QStringLiteral("Disposal price :"), QStringLiteral("DIS_PRICE"), 7);
    amount(QStringLiteral("Gain/Loss on disposal :"), QStringLiteral("GLDISPOSAL"), 13);
    // These four headings have the same left edges and widths as the fields of the detail band
    // (10, 55, 98 and 145), so a column has to be moved in both places.
    asset.label(QStringLiteral("Year begins"), 10, 21, 40, 5).bold().underline();
    asset.label(QStringLiteral("Year ends"), 55, 21, 40, 5).bold().underline();
    asset.label(QStringLiteral("Depreciation amount"), 98, 21, 42, 5).bold().underline().right();
    asset.label(QStringLiteral("Adjusted tax value"), 145, 21, 40, 5).bold().underline().right();

    auto& line = r.detail().setHeight(5);
    line.printWhen([](const db::Row& row) { return row.asBool(QStringLiteral("HASROW")); });
    line.field(QStringLiteral("PER_BEG"), 10, 0, 40, 5).date(DateMask);
    line.field(QStringLiteral("PER_END"), 55, 0, 40, 5).date(DateMask);
    line.field(QStringLiteral("DEP_AMOUNT"), 98, 0, 42, 5).mask(AmountMask).right();
    line.field(QStringLiteral("CUR_VALUE"), 145, 0, 40, 5).mask(AmountMask).right();

    auto& assetTotal = perAsset.footer().setHeight(10);
    assetTotal.line(110, 1, 140, 1);
    assetTotal.label(QStringLiteral("Total depreciation for this asset :"), 30, 2, 68, 5).bold().right();
    // The total comes ready from the schedule and is not added up from the printed rows; it stands
    // at 98 to 140, under the depreciation amounts.
    assetTotal.field(QStringLiteral("TOTAL"), 98, 2, 42, 5).mask(AmountMask).right().bold();

    auto& summary = r.summary().setHeight(12);
    summary.line(0, 2, 190, 2);
    summary.label(QStringLiteral("Total Depreciation : "), 30, 4, 68, 6).bold().right();
    // The function below keeps its own copy of the total, so it does not depend on how long the
    // local schedule lives. It ignores the row it is given, as the grand total is no column of the
    // row set.
    const sys::Money total = schedule.total;
    summary.text([total](const db::Row&) -> QVariant { return total.toDouble(); }, 98, 4, 42, 6).mask(AmountMask).right().bold();

    auto& footer = r.pageFooter().setHeight(8);
    footer.label(QStringLiteral("Printed on : "), 0, 2, 25, 5);
    footer.printDate(25, 2, 50, 5, DateMask);
    footer.label(QStringLiteral("Page :"), 150, 2, 28, 5).right();
    footer.pageNumber(178, 2, 12, 5).right();
    return r.build();
}

} // namespace ledger
