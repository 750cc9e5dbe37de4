// The stock lists and reports.
#include "stock/StockReports.h"

#include <memory>

#include <QHash>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace stock {

namespace {

// Two decimals, used for prices and also for some quantities, such as the totals of items in stock
// and the numbers to order.
const QString kPriceMask = QStringLiteral("0.00");

// Usable width of A4 landscape with 10 mm margins.
constexpr double kWide = 277;

// An invalid date leaves the report's own print date untouched, so a caller with no particular
// date can pass QDate().
void setPrintDate(report::Report& r, const QDate& printedOn)
{
    if (printedOn.isValid())
        r.setPrintDate(printedOn);
}

// The page number is placed from the right edge, so `width` must be the usable width of the page.
// At 277 the label starts at 247 and the number fills 261 to 277; at 190 they start at 160 and
// 174.
void pageHeader(report::Report& r, double width, const QString& printedOn = QStringLiteral("Printed on : "),
                const QString& page = QStringLiteral("Page :"))
{
    r.pageHeader().setHeight(7);
    r.pageHeader().label(printedOn, 0, 0, 24, 5);
    r.pageHeader().printDate(24, 0, 50, 5, QStringLiteral("d mmmm yyyy"));
    r.pageHeader().label(page, width - 30, 0, 14, 5);
    r.pageHeader().pageNumber(width - 16, 0, 16, 5);
}

void title(report::Report& r, const QString& text, double width)
{
    r.title().setHeight(11);
    r.title().label(text, 0, 1, width, 8).size(13).bold();
}

// Stops the build when the progress window was cancelled.
void watchProgress(report::Band& band, const RowProgress& progress)
{
    if (!progress)
        return;
    // The hook keeps its own copy of `progress`, since the band prints after this function has
    // returned. It is asked for each detail row printed, and the first false leaves the build by
    // exception, so whoever builds the document has to catch report::Cancelled.
    band.onPrint([progress](const db::Row&) {
        if (!progress())
            throw report::Cancelled{};
    });
}

QString businessName(db::Connection& connection, int coyCode)
{
    return company::companySettings(connection, coyCode).name;
}

bool clothing(StockListLayout layout)
{
    return layout == StockListLayout::ClothingGroups || layout == StockListLayout::ClothingNoGrouping;
}

bool grouped(StockListLayout layout)
{
    return layout == StockListLayout::LinesAndGroups || layout == StockListLayout::ClothingGroups;
}

// Goes with bindStockList: both test the same condition, so :iMatActive is bound exactly when it
// is in the text. Change one and the other must follow. The text starts with a space because
// callers append it straight after a table name.
QString stockListWhere(StockListLayout layout, bool noDiscontinued)
{
    QString where = QStringLiteral(" WHERE COYCODE =:iCoyCode");
    if (noDiscontinued && layoutHonoursNoDiscontinued(layout))
        where += QStringLiteral(" AND MATACTIVE =:iMatActive");
    return where;
}

// Binds the parameters that stockListWhere put in for the same arguments; call both with the same
// layout and switch.
void bindStockList(db::Query& q, int coyCode, StockListLayout layout, bool noDiscontinued)
{
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    if (noDiscontinued && layoutHonoursNoDiscontinued(layout))
        q.bind(QStringLiteral("iMatActive"), 1);
}

} // namespace

// Export wins over the other two choices: with exportAsText set, grouping and clothing mode make
// no difference. Otherwise the two flags pick one of four printed layouts, for example grouping
// without clothing gives LinesAndGroups.
StockListLayout stockListLayout(bool exportAsText, bool byLinesAndGroups, bool clothingMode)
{
    if (exportAsText)
        return StockListLayout::Export;
    if (byLinesAndGroups)
        return clothingMode ? StockListLayout::ClothingGroups : StockListLayout::LinesAndGroups;
    return clothingMode ? StockListLayout::ClothingNoGrouping : StockListLayout::NoGrouping;
}

// The grouped layouts ignore the switch and list discontinued items as well; the ungrouped ones
// and the export leave them out when asked. The WHERE clause, its bindings and the count go by
// this answer, and stockListReport applies the same rule to its totals.
bool layoutHonoursNoDiscontinued(StockListLayout layout)
{
    return !grouped(layout);
}

// Values are worked out by the database as on hand times price, over items with stock above 0 that
// are not marked NONSTOCK. An item with 3 on hand bought at 2.50 adds 3 to the items and 7.50 to
// the buy value; one with -2 on hand adds nothing. The printed list has no such limit, so its rows
// need not add up to these totals.
StockListTotals stockListTotals(db::Connection& connection, int coyCode, bool activeOnly)
{
    db::Query q(connection);
    // A missing price counts as 0, so the item still adds to the number of items and to the values
    // whose price it does have.
    q.add(QStringLiteral("SELECT SUM(NOITEMS) AS TOTITEMS, SUM(NOITEMS * COALESCE(MATBUY, 0)) AS TOTBUY,"));
    q.add(QStringLiteral("SUM(NOITEMS * COALESCE(MATCOST, 0)) AS TOTTRADE,"));
    q.add(QStringLiteral("SUM(NOITEMS * COALESCE(MATPRICE, 0)) AS TOTRETAIL FROM MATERIALS"));
    // An item whose NONSTOCK was never filled in counts as stock. One with no NOITEMS at all drops
    // out, since a comparison with NULL is not true.
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND COALESCE(NONSTOCK, 0) = 0 AND NOITEMS > 0"));
    if (activeOnly)
        q.add(QStringLiteral("AND MATACTIVE =:iMatActive"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    if (activeOnly)
        q.bind(QStringLiteral("iMatActive"), 1);
    // A SUM without GROUP BY gives exactly one row even when no item matches, so there is no test
    // for the end of the data.
    q.open();
    StockListTotals totals;
    totals.items = q.asDouble(QStringLiteral("TOTITEMS"));
    totals.buyValue = q.asMoney(QStringLiteral("TOTBUY"));
    totals.tradeValue = q.asMoney(QStringLiteral("TOTTRADE"));
    totals.retailValue = q.asMoney(QStringLiteral("TOTRETAIL"));
    return totals;
}

// Uses the same condition and bindings as stockListReport, so for the same arguments it counts the
// rows that report prints, and can serve as the end value for its progress.
int stockListCount(db::Connection& connection, int coyCode, StockListLayout layout, bool noDiscontinued)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM MATERIALS") + stockListWhere(layout, noDiscontinued));
    bindStockList(q, coyCode, layout, noDiscontinued);
    q.open();
    return int(q.value(0).toLongLong());
}

// Builds one query and one page layout for all five layouts. The export leaves early with bare
// rows; the other four share headings, columns and totals, and differ by two switches, grouped and
// clothing. Nothing is printed here: the document comes from r.build() at the end.
report::Document stockListReport(db::Connection& connection, int coyCode, StockListLayout layout, bool noDiscontinued,
                                 const QDate& printedOn, const RowProgress& progress)
{
    // On the heap because the report takes the query over through setSource and reads from it
    // later; everything has to be added and bound before that hand-over.
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM MATERIALS") + stockListWhere(layout, noDiscontinued));
    // Groups break where the value changes from one row to the next, so the rows must come sorted
    // by line and then group. In any other order the same header would print several times.
    if (grouped(layout))
        rows->add(QStringLiteral("ORDER BY STKLINE, STKGROUP, MATCODE"));
    else if (layout == StockListLayout::Export)
        rows->add(QStringLiteral("ORDER BY STKLINE, MATCODE"));
    else
        rows->add(QStringLiteral("ORDER BY MATCODE"));
    bindStockList(*rows, coyCode, layout, noDiscontinued);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape, {10, 10, 10, 10});
    r.setTitle(kStockReportCaption);
    setPrintDate(r, printedOn);
    r.setSource(std::move(rows));
    watchProgress(r.detail(), progress);

    // The export has only detail rows: no title, headings, groups or totals that would end up
    // between the data. It returns before the totals are queried.
    if (layout == StockListLayout::Export) {
        r.detail().setHeight(5);
        // Texts whole: this layout is for the comma-separated export, where nothing is cut.
        r.detail().field(QStringLiteral("STKLINE"), 0, 0, 30, 5);
        r.detail().field(QStringLiteral("MATCODE"), 32, 0, 40, 5);
        r.detail().field(QStringLiteral("MATDESC"), 74, 0, 130, 5);
        r.detail().field(QStringLiteral("NOITEMS"), 206, 0, 20, 5).right();
        r.detail().field(QStringLiteral("MATCOST"), 228, 0, 24, 5).mask(kPriceMask).right();
        r.detail().field(QStringLiteral("MATPRICE"), 253, 0, 24, 5).mask(kPriceMask).right();
        return r.build();
    }

    const bool isClothing = clothing(layout);
    const bool isGrouped = grouped(layout);
    // Follows the rows: a grouped layout lists discontinued items whatever the switch says, so its
    // totals must include them too. With noDiscontinued true, LinesAndGroups asks for all items
    // and NoGrouping for active ones only.
    const StockListTotals totals = stockListTotals(connection, coyCode, noDiscontinued && !isGrouped);
    // A company without matching items still gets a page with title, headings and totals.
    r.setPrintWhenEmpty(true);
    pageHeader(r, kWide);
    title(r, QStringLiteral("Stock report for : ") + businessName(connection, coyCode), kWide);

    // Column places: code, description, [line, group,] on hand, buy, trade, retail.
    struct Column {
        double x;
        double w;
    };
    const Column code{0, 36};
    // Without the line and group columns the description may run up to the on hand column, 38 +
    // 133 = 171. With them it ends at 115, 2 mm before the line column.
    const Column desc = isGrouped ? Column{38, 133} : Column{38, 77};
    const Column line{117, 26};
    const Column group{145, 26};
    const Column onHand{171, 28};
    const Column buy{201, 24};
    const Column trade{227, 24};
    const Column retail{253, 24};

    auto& heads = r.columnHeader();
    heads.setHeight(7);
    heads.label(QStringLiteral("Code "), code.x, 0, code.w, 5).bold();
    heads.label(QStringLiteral("Description "), desc.x, 0, desc.w, 5).bold();
    if (!isGrouped) {
        heads.label(QStringLiteral("Line"), line.x, 0, line.w, 5).bold();
        heads.label(QStringLiteral("Group"), group.x, 0, group.w, 5).bold();
    }
    heads.label(QStringLiteral("Items in Stock"), onHand.x, 0, onHand.w, 5).bold().right().size(9);
    // Only the caption changes with clothing; the column shows MATBUY either way.
    heads.label(isClothing ? QStringLiteral("Cost Price") : QStringLiteral("Buy Price"), buy.x, 0, buy.w, 5)
        .bold().right().size(9);
    heads.label(QStringLiteral("Trade Price"), trade.x, 0, trade.w, 5).bold().right().size(9);
    heads.label(QStringLiteral("Retail Price"), retail.x, 0, retail.w, 5).bold().right().size(9);
    heads.line(0, 6, kWide, 6).pen(0.2);

    // The line and group codes move from columns into headers of their own, each with its
    // description.
    if (isGrouped) {
        // Descriptions read once per line and group, when their header first prints.
        auto lines = std::make_shared<QHash<QString, QString>>();
        // Shared pointers because the header callbacks below are kept in the report and outlive
        // this block. The callbacks hold the connection by reference, so it must stay open for as
        // long as they can be called.
        auto groups = std::make_shared<QHash<QString, QString>>();
        // Carries the line code from the line header to the group header, which needs it for its
        // own lookup. This relies on the line header being worked out before the headers of its
        // groups.
        auto lastLine = std::make_shared<QString>();
        auto& lineGroup = r.group(QStringLiteral("STKLINE"));
        lineGroup.header().setHeight(7);
        lineGroup.header().label(isClothing ? QStringLiteral("Line :") : QStringLiteral("Stock Line :"), 0, 1, 24, 5).bold();
        lineGroup.header().field(QStringLiteral("STKLINE"), 24, 1, 36, 5).bold();
        lineGroup.header().text([&connection, coyCode, lines, lastLine](const db::Row& row) -> QVariant {
            const QString lineCode = row.asString(QStringLiteral("STKLINE")).trimmed();
            *lastLine = lineCode;
            // Tests for the key rather than for a text, so a line without a description is
            // remembered as empty and not queried again at its next header.
            if (!lines->contains(lineCode))
                lines->insert(lineCode, connection.scalar(QStringLiteral("SELECT STKDESC FROM STKLINE "
                                                                         "WHERE COYCODE =:iCoyCode AND CNTRLCODE =:sCntrlCode"),
                                                          {coyCode, lineCode}).toString().trimmed());
            return lines->value(lineCode);
        }, 62, 1, 150, 5).bold().clip();
        // Added after the line group and so nested inside it, in the same order as the sort.
        auto& groupGroup = r.group(QStringLiteral("STKGROUP"));
        groupGroup.header().setHeight(6);
        groupGroup.header().label(isClothing ? QStringLiteral("Group :") : QStringLiteral("Stock Group :"), 6, 0, 24, 5).italic();
        groupGroup.header().field(QStringLiteral("STKGROUP"), 30, 0, 36, 5).italic();
        groupGroup.header().text([&connection, coyCode, groups, lastLine](const db::Row& row) -> QVariant {
            const QString groupCode = row.asString(QStringLiteral("STKGROUP")).trimmed();
            // A group code is looked up within its line, so the same code under two lines can have
            // two descriptions. The line break keeps the parts apart: line "A" with group "BC" and
            // line "AB" with group "C" would otherwise share one key.
            const QString key = *lastLine + QLatin1Char('\n') + groupCode;
            if (!groups->contains(key))
                groups->insert(key, connection.scalar(QStringLiteral("SELECT GRPDESC FROM STCKGRP WHERE COYCODE =:iCoyCode "
                                                                     "AND CNTRLCODE =:sCntrlCode AND STKGRP =:sStkGrp"),
                                                      {coyCode, *lastLine, groupCode}).toString().trimmed());
            return groups->value(key);
        }, 68, 0, 150, 5).italic().clip();
    }

    auto& item = r.detail();
    // Clothing items take a second row of 5 mm for size, brand and colour.
    item.setHeight(isClothing ? 10 : 5);
    item.field(QStringLiteral("MATCODE"), code.x, 0, code.w, 5).clip();
    item.field(QStringLiteral("MATDESC"), desc.x, 0, desc.w, 5).clip();
    if (!isGrouped) {
        item.field(QStringLiteral("STKLINE"), line.x, 0, line.w, 5).clip();
        item.field(QStringLiteral("STKGROUP"), group.x, 0, group.w, 5).clip();
    }
    // Printed without a mask, unlike the prices, so the figure is not forced to two decimals here.
    item.field(QStringLiteral("NOITEMS"), onHand.x, 0, onHand.w, 5).right();
    item.field(QStringLiteral("MATBUY"), buy.x, 0, buy.w, 5).mask(kPriceMask).right();
    item.field(QStringLiteral("MATCOST"), trade.x, 0, trade.w, 5).mask(kPriceMask).right();
    item.field(QStringLiteral("MATPRICE"), retail.x, 0, retail.w, 5).mask(kPriceMask).right();
    if (isClothing) {
        struct Pair {
            const char* caption;
            const char* field;
        };
        // In clothing layouts the item's PUBLISHER, AUTHOR and EDITION columns are printed as
        // brand, size and colour. The grouped layout starts with the brand, the ungrouped one with
        // the size.
        const QList<Pair> second = isGrouped
            ? QList<Pair>{{"Brand :", "PUBLISHER"}, {"Size :", "AUTHOR"}, {"Colour :", "EDITION"}}
            : QList<Pair>{{"Size :", "AUTHOR"}, {"Brand : ", "PUBLISHER"}, {"Colour :", "EDITION"}};
        // Each pair takes 16 mm of caption and 44 mm of value plus a 2 mm gap, so the three start
        // at 38, 100 and 162 and the last ends at 222, well inside the 277 mm page.
        double x = desc.x;
        for (const Pair& p : second) {
            item.label(QLatin1String(p.caption), x, 5, 16, 5).size(8);
            item.field(QLatin1String(p.field), x + 16, 5, 44, 5).size(8).clip();
            x += 62;
        }
    }

    // The totals are those queried before the build, not sums of the rows printed, and the
    // callbacks hold their own copy.
    auto& sum = r.summary();
    sum.setHeight(10);
    sum.line(0, 1, kWide, 1).pen(0.2);
    sum.label(QStringLiteral("Totals :"), desc.x, 3, 30, 5).bold();
    // Each total starts 6 mm left of its column and is 6 mm wider, which gives room for larger
    // figures while the right edges stay in line: 165 + 34 and 171 + 28 both end at 199.
    sum.text([totals](const db::Row&) { return totals.items; }, onHand.x - 6, 3, onHand.w + 6, 5).mask(kPriceMask).right().bold();
    sum.text([totals](const db::Row&) { return totals.buyValue.toDouble(); }, buy.x - 6, 3, buy.w + 6, 5).mask(kPriceMask).right().bold();
    sum.text([totals](const db::Row&) { return totals.tradeValue.toDouble(); }, trade.x - 6, 3, trade.w + 6, 5).mask(kPriceMask).right().bold();
    sum.text([totals](const db::Row&) { return totals.retailValue.toDouble(); }, retail.x - 6, 3, retail.w + 6, 5).mask(kPriceMask).right().bold();
    return r.build();
}

// Tells whether the company has any item filed under this supplier. Quantities are not looked at,
// so a supplier whose items are all at 0 on hand still gives true.
bool supplierHasStock(db::Connection& connection, int coyCode, const QString& suppCode)
{
    db::Query q(connection);
    q.add(QStringLiteral("SELECT SUPPCODE FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sSuppCode"), suppCode.trimmed());
    q.open();
    return !q.eof();
}

// One query on the supplier's items serves all the layouts. Books has its own columns and sort
// order, the others share the code and price columns, and Details adds the size or style entries
// below each item. The title is the supplier's name alone.
report::Document supplierStockReport(db::Connection& connection, int coyCode, const QString& suppCode,
                                     SupplierLayout layout, std::optional<double> minimumOnHand,
                                     const QDate& printedOn, const RowProgress& progress)
{
    const QString code = suppCode.trimmed();
    const QString supplierName = connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBSUPP WHERE COYNO =:iCoyCode "
                                                                  "AND SUPPCODE =:sSuppCode"),
                                                   {coyCode, code}).toString().trimmed();
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM MATERIALS"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    rows->add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
    // The limit itself is included: a minimum of 1 keeps an item with 1 on hand and drops one with
    // 0. Without a minimum everything is listed, figures below 0 too. The binding further down
    // repeats this test, as the parameter exists only then.
    if (minimumOnHand)
        rows->add(QStringLiteral("AND NOITEMS >=:iNoItems"));
    // Books are sorted by author because that is their first column, the others by code for the
    // same reason.
    rows->add(layout == SupplierLayout::Books ? QStringLiteral("ORDER BY AUTHOR") : QStringLiteral("ORDER BY MATCODE"));
    rows->bind(QStringLiteral("iCoyCode"), coyCode);
    rows->bind(QStringLiteral("sSuppCode"), code);
    if (minimumOnHand)
        rows->bind(QStringLiteral("iNoItems"), *minimumOnHand);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Landscape, {10, 10, 10, 10});
    r.setTitle(layout == SupplierLayout::Details ? kSupplierStockCaption : kStockAuditCaption);
    setPrintDate(r, printedOn);
    r.setSource(std::move(rows));
    // A supplier with no matching items still gets a page with its name and the headings.
    r.setPrintWhenEmpty(true);
    if (layout == SupplierLayout::Books)
        pageHeader(r, kWide, QStringLiteral("Printed on :"), QStringLiteral("Page : "));
    else
        pageHeader(r, kWide);
    title(r, supplierName, kWide);
    watchProgress(r.detail(), progress);

    auto& heads = r.columnHeader();
    heads.setHeight(7);
    auto& item = r.detail();
    item.setHeight(5);
    if (layout == SupplierLayout::Books) {
        heads.label(QStringLiteral("Author"), 0, 0, 70, 5).bold();
        heads.label(QStringLiteral("Title"), 72, 0, 120, 5).bold();
        heads.label(QStringLiteral("Buy price "), 194, 0, 26, 5).bold().right();
        heads.label(QStringLiteral("R.R.P."), 222, 0, 26, 5).bold().right();
        heads.label(QStringLiteral("In stock"), 250, 0, 27, 5).bold().right();
        item.field(QStringLiteral("AUTHOR"), 0, 0, 70, 5).clip();
        item.field(QStringLiteral("MATDESC"), 72, 0, 120, 5).clip();
        item.field(QStringLiteral("MATBUY"), 194, 0, 26, 5).mask(kPriceMask).right();
        item.field(QStringLiteral("MATPRICE"), 222, 0, 26, 5).mask(kPriceMask).right();
        // No decimals for the quantity in stock, in this layout and the one below, whereas the
        // style rows of Details show two.
        item.field(QStringLiteral("NOITEMS"), 250, 0, 27, 5).mask(QStringLiteral("0")).right();
    } else {
        heads.label(QStringLiteral("Code"), 0, 0, 40, 5).bold();
        heads.label(QStringLiteral("Description"), 42, 0, 120, 5).bold();
        heads.label(QStringLiteral("Buy Price"), 164, 0, 26, 5).bold().right();
        heads.label(QStringLiteral("Trade Price"), 192, 0, 26, 5).bold().right();
        heads.label(QStringLiteral("Retail Price"), 220, 0, 28, 5).bold().right();
        heads.label(QStringLiteral("In stock"), 250, 0, 27, 5).bold().right();
        item.field(QStringLiteral("MATCODE"), 0, 0, 40, 5).clip();
        item.field(QStringLiteral("MATDESC"), 42, 0, 120, 5).clip();
        item.field(QStringLiteral("MATBUY"), 164, 0, 26, 5).mask(kPriceMask).right();
        item.field(QStringLiteral("MATCOST"), 192, 0, 26, 5).mask(kPriceMask).right();
        item.field(QStringLiteral("MATPRICE"), 220, 0, 28, 5).mask(kPriceMask).right();
        item.field(QStringLiteral("NOITEMS"), 250, 0, 27, 5).mask(QStringLiteral("0")).right();
    }
    heads.line(0, 6, kWide, 6).pen(0.2);

    // Each item row is followed by its own entries from STKITEMS, fetched by a query made for that
    // item. The callback is kept by the report and uses the connection by reference, so the
    // connection must outlive the report's build.
    if (layout == SupplierLayout::Details) {
        auto& styles = r.subDetail([&connection, coyCode](const db::Row& master) -> report::Source {
            auto q = std::make_unique<db::Query>(connection);
            q->add(QStringLiteral("SELECT * FROM STKITEMS"));
            q->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
            q->add(QStringLiteral("AND STKCODE =:sMatCode"));
            q->add(QStringLiteral("AND EDITION =:sClSh"));
            q->add(QStringLiteral("ORDER BY ") + db::identity());
            q->bind(QStringLiteral("iCoyCode"), coyCode);
            // Only the item's own entries marked CLSH in EDITION are wanted; other STKITEMS rows
            // with the same code are left out. An item without such entries prints just its own
            // row.
            q->bind(QStringLiteral("sMatCode"), master.asString(QStringLiteral("MATCODE")).trimmed());
            q->bind(QStringLiteral("sClSh"), QStringLiteral("CLSH"));
            return report::Source(std::move(q));
        });
        // The fields stand under the item's columns, so description, buy price, retail price and
        // stock line up at 42, 164, 220 and 250. Nothing is printed in the trade price column at
        // 192, and the bar code is set in by 6 mm to show that the row belongs to the item above.
        auto& style = styles.detail();
        style.setHeight(5);
        style.field(QStringLiteral("BARCODE"), 6, 0, 34, 5).size(8).clip();
        style.field(QStringLiteral("ITEMDESC"), 42, 0, 120, 5).size(8).clip();
        style.field(QStringLiteral("ITEMBUY"), 164, 0, 26, 5).size(8).mask(kPriceMask).right();
        style.field(QStringLiteral("ITEMPRICE"), 220, 0, 28, 5).size(8).mask(kPriceMask).right();
        style.field(QStringLiteral("ITEMSTKD"), 250, 0, 27, 5).size(8).mask(kPriceMask).right();
    }
    return r.build();
}

// Lists the items whose on hand has come down to their warning level. The selection is the same
// for both printers; only page and columns differ.
report::Document reorderReport(db::Connection& connection, int coyCode, bool receiptPrinter, bool noDiscontinued,
                               const QDate& printedOn)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM MATERIALS"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // A warning level of 0 means the item is not watched, so it stays off the list even when its
    // stock is below 0.
    rows->add(QStringLiteral("AND ITEMWARN <>:dWarnAmt"));
    // Reaching the level is enough: with a level of 5, an item with 5 on hand is listed and one
    // with 6 is not.
    rows->add(QStringLiteral("AND ITEMWARN >= NOITEMS"));
    if (noDiscontinued)
        rows->add(QStringLiteral("AND MATACTIVE =:iMatActive"));
    rows->add(QStringLiteral("ORDER BY MATCODE"));
    rows->bind(QStringLiteral("iCoyCode"), coyCode);
    rows->bind(QStringLiteral("dWarnAmt"), 0.0);
    if (noDiscontinued)
        rows->bind(QStringLiteral("iMatActive"), 1);

    report::Report r;
    r.setTitle(kReorderCaption);
    setPrintDate(r, printedOn);
    r.setSource(std::move(rows));
    r.setPrintWhenEmpty(true);
    const QString heading = QStringLiteral("Stock report for : ") + businessName(connection, coyCode);
    // The receipt layout has room for three columns only, so the code and the items in stock are
    // left out.
    if (receiptPrinter) {
        r.setCustomPage(80, 297, {2, 2, 2, 10});
        // The 80 mm page less 2 mm on each side. The columns use it up exactly, 40 + 18 + 18 = 76,
        // so widening one means narrowing another.
        constexpr double width = 76;
        r.pageHeader().setHeight(5);
        r.pageHeader().label(QStringLiteral("Printed on : "), 0, 0, 20, 4).size(7);
        r.pageHeader().printDate(20, 0, 40, 4, QStringLiteral("d mmmm yyyy")).size(7);
        r.title().setHeight(12);
        // Wraps because the heading holds the company's name and may not fit one line at this
        // width.
        r.title().label(heading, 0, 1, width, 10).size(9).bold().wrap();
        r.columnHeader().setHeight(5);
        r.columnHeader().label(QStringLiteral("Description "), 0, 0, 40, 4).size(7).bold();
        r.columnHeader().label(QStringLiteral("Order price"), 40, 0, 18, 4).size(7).bold().right();
        r.columnHeader().label(QStringLiteral("To Order"), 58, 0, 18, 4).size(7).bold().right();
        r.columnHeader().line(0, 4.5, width, 4.5).pen(0.2);
        r.detail().setHeight(4);
        r.detail().field(QStringLiteral("MATDESC"), 0, 0, 40, 4).size(7).clip();
        r.detail().field(QStringLiteral("MATBUY"), 40, 0, 18, 4).size(7).mask(kPriceMask).right();
        // The number to order is the item's stored TOTAL_ORD; it is not worked out here from the
        // warning level and the stock.
        r.detail().field(QStringLiteral("TOTAL_ORD"), 58, 0, 18, 4).size(7).mask(kPriceMask).right();
        return r.build();
    }
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    // Portrait A4 is 210 mm wide, less the two 10 mm margins.
    constexpr double width = 190;
    pageHeader(r, width);
    title(r, heading, width);
    auto& heads = r.columnHeader();
    heads.setHeight(7);
    heads.label(QStringLiteral("Code "), 0, 0, 36, 5).bold();
    heads.label(QStringLiteral("Description "), 38, 0, 78, 5).bold();
    heads.label(QStringLiteral("Items in Stock"), 116, 0, 26, 5).bold().right().size(9);
    heads.label(QStringLiteral("Order price"), 144, 0, 22, 5).bold().right().size(9);
    heads.label(QStringLiteral("To Order"), 168, 0, 22, 5).bold().right().size(9);
    heads.line(0, 6, width, 6).pen(0.2);
    r.detail().setHeight(5);
    r.detail().field(QStringLiteral("MATCODE"), 0, 0, 36, 5).clip();
    r.detail().field(QStringLiteral("MATDESC"), 38, 0, 76, 5).clip();
    r.detail().field(QStringLiteral("NOITEMS"), 116, 0, 26, 5).right();
    r.detail().field(QStringLiteral("MATBUY"), 144, 0, 22, 5).mask(kPriceMask).right();
    r.detail().field(QStringLiteral("TOTAL_ORD"), 168, 0, 22, 5).mask(kPriceMask).right();
    return r.build();
}

// Reads the batches from the order lines, not from the items, so a stock code appears once for
// each order line whose expiry date falls in the period. Unlike the other printed reports here it
// does not ask to be printed when empty, and it takes no print date.
report::Document batchExpiryReport(db::Connection& connection, int coyCode, const QDate& start, const QDate& stop)
{
    auto rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM ORDDETAIL"));
    rows->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // BETWEEN includes both bounds. A start later than the stop matches nothing, and lines without
    // an expiry date are left out.
    rows->add(QStringLiteral("AND (EXPDATE BETWEEN :dtStart AND :dtStop)"));
    rows->add(QStringLiteral("ORDER BY EXPDATE"));
    rows->bind(QStringLiteral("iCoyCode"), coyCode);
    rows->bind(QStringLiteral("dtStart"), start);
    rows->bind(QStringLiteral("dtStop"), stop);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(QStringLiteral("Stock item expiry report - by batch"));
    r.setSource(std::move(rows));
    constexpr double width = 190;
    // The title gives both dates in the short pattern, while the rows below write the month out.
    const QString pattern = report::shortDatePattern();
    title(r, QStringLiteral("Batches expiring between ") + report::formatDate(start, pattern) + QStringLiteral(" and ")
                 + QStringLiteral(" ") + report::formatDate(stop, pattern),
          width);
    auto& heads = r.columnHeader();
    heads.setHeight(7);
    heads.label(QStringLiteral("Order #"), 0, 0, 40, 5).bold();
    heads.label(QStringLiteral("Batch No."), 42, 0, 50, 5).bold();
    heads.label(QStringLiteral("Expires on"), 94, 0, 44, 5).bold();
    heads.label(QStringLiteral("Stock Code"), 140, 0, 50, 5).bold();
    heads.line(0, 6, width, 6).pen(0.2);
    r.detail().setHeight(5);
    r.detail().field(QStringLiteral("ORDNUM"), 0, 0, 40, 5).clip();
    r.detail().field(QStringLiteral("BATCHID"), 42, 0, 50, 5).clip();
    r.detail().field(QStringLiteral("EXPDATE"), 94, 0, 44, 5).date(QStringLiteral("dd mmmm yyyy"));
    r.detail().field(QStringLiteral("STOCKNO"), 140, 0, 50, 5).clip();
    r.pageFooter().setHeight(6);
    // The page number is in the footer here, since this report does without the shared page
    // header.
    r.pageFooter().pageNumber(150, 0, 40, 5, QStringLiteral("Page # %1")).right();
    return r.build();
}

} // namespace stock
