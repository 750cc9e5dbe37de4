// The replenishment report.
#include "purchasing/StkReplenishReport.h"

#include <QMap>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Row.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Money.h"
#include "purchasing/Replenishment.h"

namespace purchasing {

// Reads the materials to be reordered into memory, pricing each one and adding it to its
// supplier's total and the grand total, and then lays the rows out as a document grouped by
// supplier. The figures are therefore known before the first band is set up, and the bands look up
// totals and names by the row's trimmed supplier code. preview() builds the document and shows it;
// iCoyCode must be set before either call. The connection is held by reference and must outlive
// the object.
TStkReplenishReport::TStkReplenishReport(db::Connection& connection) : connection_(connection)
{
}

report::Document TStkReplenishReport::build()
{
    db::Query q(connection_);
    q.add(QStringLiteral("SELECT * FROM MATERIALS"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("AND AUTOLOAD =:iAutoload"));
    // An item at its minimum counts as low: with ITEMWARN 5 a stock of 5 or 4 qualifies and 6 does
    // not. The later test against 0 leaves out items without a minimum, even when their stock is 0
    // too.
    q.add(QStringLiteral("AND ITEMWARN >= NOITEMS"));
    q.add(QStringLiteral("AND SUPPCODE <>:sSuppCode"));
    q.add(QStringLiteral("AND ITEMWARN <>:dTotOrd"));
    q.add(QStringLiteral("AND MATACTIVE =:iActive"));
    // The supplier group breaks when SUPPCODE changes, so the rows of one supplier have to arrive
    // together.
    q.add(QStringLiteral("ORDER BY SUPPCODE, MATCODE"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("iAutoload"), 1);
    q.bind(QStringLiteral("sSuppCode"), QString());
    q.bind(QStringLiteral("dTotOrd"), 0);
    q.bind(QStringLiteral("iActive"), 1);
    q.open();
    // The costs are summed in cents as the rows are read, so each total is the sum of the
    // figures printed above it.
    report::RowSet rows({QStringLiteral("SUPPCODE"), QStringLiteral("MATCODE"), QStringLiteral("MATDESC"),
                         QStringLiteral("MATBUY"), QStringLiteral("TOTAL_ORD"), QStringLiteral("COST")});
    QMap<QString, sys::Money> supplierTotals;
    sys::Money total;
    for (; !q.eof(); q.next()) {
        // Trimmed once here, because the same text serves as map key and as the row's SUPPCODE;
        // the band callbacks find nothing if the two differ.
        const QString supplier = q.asString(QStringLiteral("SUPPCODE")).trimmed();
        const sys::Money buy = q.asMoney(QStringLiteral("MATBUY"));
        const sys::Quantity units = q.asQuantity(QStringLiteral("TOTAL_ORD"));
        const sys::Money cost = buy.times(units);
        // The first item of a supplier creates its entry. At a price of 2.50 and 12 units an item
        // adds 30.00 here and to the grand total.
        supplierTotals[supplier] += cost;
        total += cost;
        rows.add({supplier, q.asString(QStringLiteral("MATCODE")).trimmed(), q.asString(QStringLiteral("MATDESC")),
                  buy.toDouble(), units.toDouble(), cost.toDouble()});
    }
    QMap<QString, QString> names;
    // One lookup for each supplier, not for each item; a code without a CBSUPP row gets an empty
    // name.
    for (auto it = supplierTotals.cbegin(); it != supplierTotals.cend(); ++it)
        names.insert(it.key(), connection_
                                   .scalar(QStringLiteral("SELECT BUSNAME FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"),
                                           {iCoyCode, it.key()})
                                   .toString()
                                   .trimmed());

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(kReplenishReportCaption);
    r.setSource(std::move(rows));
    r.setPrintWhenEmpty(true);
    const double width = 190;
    report::Band& title = r.title();
    title.setHeight(14);
    title.label(QStringLiteral("Stock replenishment report : Where stock level is less than, or equal to, defined "
                               "minimum stocking level."),
                0, 0, width, 12)
        .size(11).bold().wrap();

    report::Group& supplier = r.group(QStringLiteral("SUPPCODE"));
    report::Band& head = supplier.header();
    head.setHeight(14);
    head.label(QStringLiteral("Supplier : "), 0, 2, 20, 5).bold();
    // The map is captured by value, so the callback does not depend on a local of build().
    head.text([names](const db::Row& row) {
        const QString code = row.asString(QStringLiteral("SUPPCODE"));
        return QVariant(code + QStringLiteral("  ") + names.value(code));
    }, 21, 2, 160, 5).bold().clip();
    // The x and w values repeat those of the detail fields below; move a column in both places or
    // its heading no longer stands over it.
    const struct {
        const char* caption;
        double x, w;
        bool right;
    } heads[] = {{"Stock code", 0, 30, false}, {"Description", 31, 67, false}, {"Buy price", 99, 22, true},
                 {"Default order no.", 127, 32, true}, {"Default cost", 160, 30, true}};
    for (const auto& h : heads) {
        auto item = head.label(QLatin1String(h.caption), h.x, 8, h.w, 5).bold();
        if (h.right)
            item.right();
    }
    head.line(0, 13, width, 13).pen(0.2);

    report::Band& detail = r.detail();
    detail.setHeight(5);
    detail.field(QStringLiteral("MATCODE"), 0, 0, 30, 5).clip();
    detail.field(QStringLiteral("MATDESC"), 31, 0, 67, 5).wrap();
    detail.field(QStringLiteral("MATBUY"), 99, 0, 22, 5).mask(QStringLiteral("0.00")).right();
    detail.field(QStringLiteral("TOTAL_ORD"), 127, 0, 32, 5).mask(QStringLiteral("0.00")).right();
    detail.field(QStringLiteral("COST"), 160, 0, 30, 5).mask(QStringLiteral("0.00")).right();

    report::Band& foot = supplier.footer();
    foot.setHeight(8);
    foot.label(QStringLiteral("Default total order value for this supplier:"), 40, 1, 118, 5).right();
    foot.text([supplierTotals](const db::Row& row) {
        return QVariant(supplierTotals.value(row.asString(QStringLiteral("SUPPCODE"))).text());
    }, 160, 1, 30, 5).right().bold();

    report::Band& summary = r.summary();
    summary.setHeight(10);
    summary.line(0, 1, width, 1).pen(0.3);
    summary.label(QStringLiteral("Total default order value to replenish all items : "), 20, 3, 138, 5).right().bold();
    summary.label(total.text(), 160, 3, 30, 5).right().bold();
    return r.build();
}

void TStkReplenishReport::preview(QWidget* owner)
{
    // build() is evaluated first, so when it throws no preview opens and the error reaches the
    // caller.
    report::Preview::show(build(), kReplenishReportCaption, {}, owner);
}

} // namespace purchasing
