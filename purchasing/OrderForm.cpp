// The printed stock order.
#include "purchasing/OrderForm.h"

#include <QFont>
#include <QLocale>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "purchasing/Payables.h"
#include "purchasing/StockOrders.h"
#include "stock/StockSettings.h"

namespace purchasing {

namespace {

// The order is designed in Arial at a font height of 13 pixels (10 points); its title at 16.
QFont orderFont(double points = 10)
{
    // Sizes are in points: at 96 dots per inch, 10 points are about 13 pixels and the title's 12
    // points are 16.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

// The column name is placed into the SQL text because a name cannot be bound as a parameter;
// callers pass fixed names, while the code itself is bound. `found` tells a missing item from one
// whose BUSCODE is empty, as both return an empty string.
QString busCodeWhere(db::Connection& connection, int coyCode, const char* field, const QString& code, bool* found)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT BUSCODE FROM MATERIALS WHERE COYCODE =:iCoyCode AND %1 =:sMatCode")
                 .arg(QLatin1String(field)));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sMatCode"), code);
    q.open();
    *found = !q.eof();
    return q.eof() ? QString() : q.asString(QStringLiteral("BUSCODE")).trimmed();
}

} // namespace

// Looks the code up twice, and `found` ends up holding the answer of the second search, by bar
// code. If the stock code leads to "X1" and the bar code to "X9", "X9" is printed. A consolidated
// order's line may already hold the supplier's code; when no item goes by it, it is printed
// unchanged.
QString supplierCodeOfLine(db::Connection& connection, int coyCode, const QString& stockNo)
{
    const QString code = stockNo.trimmed();
    bool found = false;
    QString busCode = busCodeWhere(connection, coyCode, "MATCODE", code, &found);
    const QString byBarCode = busCodeWhere(connection, coyCode, "BARCODE", code, &found);
    if (found)
        busCode = byBarCode;
    return busCode.isEmpty() ? code : busCode;
}

TOrderForm::TOrderForm(db::Connection& connection) : caption(kOrderCaption), connection_(connection)
{
}

// Reads everything first, each query in its own block, then lays out the bands from the values. A
// missing company, order or supplier row leaves its texts empty and does not stop the print. The
// order must be read before the supplier, because it gives the supplier code.
report::Document TOrderForm::build()
{
    const QString orderNo = sOrdNum.trimmed();
    QString busName;
    QStringList company;
    {
        db::Query q(connection_);
        q.setSql(QStringLiteral("SELECT * FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.open();
        if (!q.eof()) {
            busName = q.asString(QStringLiteral("BUSNAME")).trimmed();
            // Empty address lines are kept, so a company that is found takes four rows with its
            // name.
            for (const char* f : {"ADDRESS1", "ADDRESS2", "ADDRESS3"})
                company.append(q.asString(QLatin1String(f)).trimmed());
        }
    }
    QString suppCode;
    QDate orderDate;
    {
        db::Query q(connection_);
        q.setSql(QStringLiteral("SELECT * FROM STKORDER WHERE COYCODE =:sCoyCode AND ORDERNO =:sOrderNo"));
        q.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
        q.bind(QStringLiteral("sOrderNo"), orderNo);
        q.open();
        if (!q.eof()) {
            suppCode = q.asString(QStringLiteral("SUPPCODE")).trimmed();
            orderDate = q.asDate(QStringLiteral("ORDDATE"));
        }
    }
    QString suppName;
    QStringList postal;
    QString postCode;
    {
        db::Query q(connection_);
        q.setSql(QStringLiteral("SELECT * FROM CBSUPP WHERE SUPPCOY =:sSuppCoy"));
        q.bind(QStringLiteral("sSuppCoy"), supplierKey(iCoyCode, suppCode));
        q.open();
        if (!q.eof()) {
            suppName = q.asString(QStringLiteral("BUSNAME")).trimmed();
            for (const char* f : {"POST_ADDR1", "POST_ADDR2", "POST_ADDR3"})
                postal.append(q.asString(QLatin1String(f)).trimmed());
            postCode = q.asString(QStringLiteral("POSTCODE")).trimmed();
        }
    }
    const QString customerNumber = stock::customerNumberAt(connection_, iCoyCode, suppCode);

    // The detail band finds its values by these names, so a renamed column must be changed in both
    // places.
    report::RowSet rows({QStringLiteral("CODE"), QStringLiteral("LINEDESC"), QStringLiteral("LINEUNITS")});
    {
        db::Query q(connection_);
        q.setSql(QStringLiteral("SELECT STOCKNO, LINEDESC, LINEUNITS FROM ORDDETAIL WHERE ORDNOCOY =:sOrdNoCoy ORDER BY %1")
                     .arg(db::identity()));
        q.bind(QStringLiteral("sOrdNoCoy"), orderKey(orderNo, iCoyCode));
        q.open();
        for (; !q.eof(); q.next())
            rows.add({supplierCodeOfLine(connection_, iCoyCode, q.asString(QStringLiteral("STOCKNO"))),
                      q.asString(QStringLiteral("LINEDESC")), q.asDouble(QStringLiteral("LINEUNITS"))});
    }

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {10, 10, 10, 10});
    r.setTitle(QStringLiteral("Stock order ") + orderNo);
    r.setSource(std::move(rows));
    r.setPrintWhenEmpty(true);
    // The A4 width of 210 mm less the two side margins of 10.
    const double width = 190;
    // The C locale gives English month names whatever the user's settings; an order without a
    // valid date prints a blank.
    const QString dateText = orderDate.isValid() ? QLocale::c().toString(orderDate, QStringLiteral("dd MMMM yyyy")) : QString();

    report::Band& title = r.title();
    title.label(QStringLiteral("Stock Order"), 0, 0, width, 8).font(orderFont(12)).bold().center();
    // `left` and `right` are not horizontal positions: each is the height at which the next row of
    // its column goes. They run separately because the columns differ in length.
    double left = 10;
    title.label(QStringLiteral("For :"), 0, left, 14, 5).font(orderFont());
    for (const QString& line : QStringList{busName} + company) {
        title.label(line, 15, left, 95, 5).font(orderFont()).clip();
        left += 5;
    }
    const struct {
        const char* caption;
        QString value;
    } facts[] = {{"Customer Code : ", customerNumber}, {"Order No. :", orderNo}, {"Order date :", dateText}};
    double right = 10;
    for (const auto& fact : facts) {
        title.label(QLatin1String(fact.caption), 115, right, 35, 5).font(orderFont());
        title.label(fact.value, 150, right, 40, 5).font(orderFont()).right().clip();
        right += 5;
    }
    // The rule goes below the longer column. Four rows on the left end at 30 and three on the
    // right at 25, so it is drawn at 32 and the supplier starts at 36.
    const double ruleAt = std::max(left, right) + 2;
    title.line(0, ruleAt, width, ruleAt).pen(0.8).color(Qt::gray);
    double y = ruleAt + 4;
    title.label(QStringLiteral("Supplier :"), 0, y, 18, 5).font(orderFont());
    title.label(suppName, 20, y, 120, 5).font(orderFont()).clip();
    for (int i = 0; i < postal.size(); ++i) {
        y += 5;
        title.label(postal.at(i), 20, y, 95, 5).font(orderFont()).clip();
        // The postcode stands beside the third address line, just past its box, which ends at 115.
        // A supplier that is found has three lines even if some are empty, so this is reached;
        // without a supplier the loop does not run.
        if (i == 2)
            title.label(postCode, 117, y, 25, 5).font(orderFont());
    }
    // `y` is the top of the last row, so this covers its height of 5 and a gap of 4. With three
    // address lines it is 51 + 9 = 60.
    title.setHeight(y + 9);

    // The headings use the same positions and widths as the detail fields below, ending at 164 +
    // 26 = 190; move both together.
    report::Band& heads = r.columnHeader();
    heads.setHeight(7);
    heads.label(QStringLiteral("Code"), 0, 0, 40, 5).font(orderFont()).bold();
    heads.label(QStringLiteral("Description"), 42, 0, 120, 5).font(orderFont()).bold();
    heads.label(QStringLiteral("Quantity"), 164, 0, 26, 5).font(orderFont()).bold().right();
    heads.line(0, 6, width, 6).pen(0.2);

    report::Band& detail = r.detail();
    detail.setHeight(5);
    detail.field(QStringLiteral("CODE"), 0, 0, 40, 5).font(orderFont()).clip();
    detail.field(QStringLiteral("LINEDESC"), 42, 0, 120, 5).font(orderFont()).wrap();
    detail.field(QStringLiteral("LINEUNITS"), 164, 0, 26, 5).font(orderFont()).mask(QStringLiteral("0.##")).right();

    // The summary band follows the last line, so its rule closes the table wherever the lines end.
    report::Band& closing = r.summary();
    closing.setHeight(4);
    closing.line(0, 1, width, 1).pen(0.2);
    return r.build();
}

// The order is read again on each call, here and in exportPdf, so a file made after a preview can
// show later changes.
void TOrderForm::preview(QWidget* owner)
{
    report::Preview::show(build(), caption, {}, owner);
}

void TOrderForm::exportPdf(const QString& path)
{
    report::exportPdf(build(), path);
}

} // namespace purchasing
