// The A4 label queue and its sheets.
#include "labels/A4Sheets.h"

#include <algorithm>
#include <optional>

#include <QFont>
#include <QHash>
#include <QSizeF>

#include "company/CompanySettings.h"
#include "labels/LabelItems.h"
#include "labels/LabelLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "platform/report/Report.h"
#include "stock/StockPricing.h"

namespace labels {

namespace {

// A label of the sheet: the item its queue row names, when there is one.
struct SheetItem {
    QString matCode;
    QString desc;
    QString barCode;
    sys::Money price;
};

// The field list, the filling of bands and the drawing loop in buildA4Sheet() all run over this
// count, and each position table below needs one entry per column.
constexpr int kAcross = 3;
constexpr double kBandHeight = 27.0;
constexpr double kColumns[kAcross] = {4.2, 76.2, 149.8};
constexpr double kPriceColumns[kAcross] = {34.9, 106.9, 180.2};
// The bar-code pictures of the three columns are not quite the same size.
constexpr QSizeF kBarSizes[kAcross] = {{27.8, 12.2}, {27.8, 11.9}, {26.7, 11.6}};
// The band's width inside the page's margins: the third column's description and price end
// there, not past the paper's edge, where a right-justified price would lose its last digits.
constexpr double kBandWidth = 220.0 - 15 - 7;

// Cuts a width so that a box starting at x ends no further right than the band. The third
// description, within(149.8, 59.5), gets 48.2; the first two columns keep 59.5. A start beyond the
// band would give a negative width.
double within(double x, double width)
{
    return std::min(width, kBandWidth - x);
}

// Columns count from 0 in the code and from 1 in field names, so column 2 gives MATCODE3. The row
// set and the drawn fields share this naming.
QString field(const char* name, int column)
{
    return QLatin1String(name) + QString::number(column + 1);
}

// A code that finds no item gives nullopt instead of an error, so the label keeps its place on the
// sheet as an empty one.
std::optional<SheetItem> lookUp(db::Connection& connection, const stock::StockPricing& pricing, int coyCode,
                                const QString& code)
{
    const std::unique_ptr<db::Query> item = stockItemRows(connection, coyCode, code, ItemCode::BarCodeThenStockCode);
    if (item->eof())
        return std::nullopt;
    return SheetItem{item->asString(QStringLiteral("MATCODE")), item->asString(QStringLiteral("MATDESC")),
                     item->asString(QStringLiteral("BARCODE")).trimmed(),
                     ticketPrice(pricing, *item, item->asMoney(QStringLiteral("MATPRICE")))};
}

} // namespace

void queueLabels(db::Connection& connection, int coyCode, const QString& code, int count)
{
    if (count < 1)
        return;
    db::Transaction transaction(connection);
    for (int i = 0; i < count; ++i)
        connection.insert(QStringLiteral("BARCODES"), {{QStringLiteral("COYCODE"), coyCode}, {QStringLiteral("BARCODE"), code}});
    transaction.commit();
}

A4Sheet buildA4Sheet(db::Connection& connection, int coyCode, bool barCodes)
{
    const stock::StockPricing pricing(company::companySettings(connection, coyCode));
    A4Sheet sheet;
    QStringList fields;
    // These four names set the order in which the label loop below must append its values; three
    // columns make twelve fields.
    for (int column = 0; column < kAcross; ++column)
        fields << field("MATCODE", column) << field("MATDESC", column) << field("MATPRICE", column) << field("BARCODE", column);
    report::RowSet bands(fields);

    db::Query queue(connection);
    queue.add(QStringLiteral("SELECT %1, BARCODE FROM BARCODES").arg(db::identity()));
    queue.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    queue.add(QStringLiteral("ORDER BY BARCODE, %1").arg(db::identity()));
    queue.bind(QStringLiteral("iCoyCode"), coyCode);
    queue.open();
    queue.readOnce();
    QStringList codes;
    for (; !queue.eof(); queue.next()) {
        // The row is recorded even when its code names no item, so its empty label leaves the
        // queue with the rest of the printed sheet.
        sheet.rows << queue.recordId();
        codes << queue.asString(QStringLiteral("BARCODE"));
    }
    queue.close();

    // One lookup per distinct code, as the same code may be queued many times. A failed lookup is
    // kept as nullopt, so an unknown code is not searched for again.
    QHash<QString, std::optional<SheetItem>> items;
    QVariantList band;
    // Pads the band with nulls to all twelve values, stores it and starts the next. Of four
    // labels, three fill one band and the fourth makes a second from four values and eight nulls.
    const auto endBand = [&] {
        while (band.size() < fields.size())
            band << QVariant();
        bands.add(band);
        band.clear();
    };
    for (const QString& code : codes) {
        if (!items.contains(code))
            items.insert(code, lookUp(connection, pricing, coyCode, code));
        if (const std::optional<SheetItem>& item = items.value(code))
            band << item->matCode << item->desc << item->price.toDouble() << item->barCode;
        else
            band << QVariant() << QVariant() << QVariant() << QVariant();
        if (band.size() == fields.size())
            endBand();
    }
    if (!band.isEmpty())
        endBand();

    report::Report layout;
    layout.setCustomPage(220.0, barCodes ? 323.0 : 297.0, {15, 7, 7, 0});
    layout.setTitle(QStringLiteral("Horizontal Labels"));
    layout.setSource(std::move(bands));
    report::Band& detail = layout.detail();
    detail.setHeight(kBandHeight);
    QFont codeFont(kLabelFont);
    codeFont.setPointSizeF(11);
    codeFont.setBold(true);
    QFont descFont(kLabelFont);
    descFont.setPointSizeF(barCodes ? 8 : 10);
    QFont priceFont(kLabelFont);
    priceFont.setPointSizeF(16);
    priceFont.setBold(true);
    QFont digits(kDigitsFont);
    digits.setPointSizeF(8);
    digits.setBold(true);
    for (int column = 0; column < kAcross; ++column) {
        const double x = kColumns[column];
        detail.field(field("MATCODE", column), x, column == 0 ? 1.1 : 1.6, 20.4, 5.0).font(codeFont);
        detail.field(field("MATDESC", column), x, 6.3, within(x, 59.5), barCodes ? 4.5 : 8.2).font(descFont).wrap(true, false);
        if (barCodes) {
            detail.barcode(field("BARCODE", column), x, 12.7, kBarSizes[column].width(), kBarSizes[column].height())
                .digitsFont(digits);
        }
        // The price box is placed by its right edge and keeps its full width. In the third column
        // the edge is 180.2 + 17.8 = 198.0, so the box starts at 169.2 instead of 180.2.
        const double priceRight = kPriceColumns[column] + within(kPriceColumns[column], 28.8);
        detail.field(field("MATPRICE", column), priceRight - 28.8, barCodes ? 16.7 : 16.1, 28.8, 7.9)
            .font(priceFont)
            .right()
            .mask(QStringLiteral("$0.00"));
    }
    sheet.doc = layout.build();
    return sheet;
}

bool takePrintedRows(db::Connection& connection, const QList<qint64>& rows)
{
    // A few hundred rows to a statement, all in one write: either the whole sheet leaves the
    // queue or none of it does.
    constexpr int kChunk = 500;
    db::Transaction transaction(connection);
    int removed = 0;
    // 1200 rows go in statements of 500, 500 and 200. An empty list runs no statement and still
    // returns true.
    for (int start = 0; start < rows.size(); start += kChunk) {
        const QList<qint64> chunk = rows.mid(start, kChunk);
        QStringList marks;
        QVariantList ids;
        for (qint64 id : chunk) {
            marks << QStringLiteral("?");
            ids << id;
        }
        removed += connection.remove(QStringLiteral("BARCODES"),
                                     QStringLiteral("%1 IN (%2)").arg(db::identity(), marks.join(QLatin1Char(','))), ids);
    }
    // The sum matches only when each id removed a row. An id already gone, or listed twice, makes
    // it fall short, and the earlier chunks are given up too.
    if (removed != rows.size())
        return false;  // the transaction rolls back
    transaction.commit();
    return true;
}

bool printSheetRows(db::Connection& connection, const QList<qint64>& rows, const std::function<void()>& print)
{
    // Opened before takePrintedRows(), so that the removal made there belongs to this transaction
    // and waits for the commit below.
    db::Transaction transaction(connection);
    if (!takePrintedRows(connection, rows))
        return false;
    // Comes after the removal, so rows already gone stop the print, and before the commit, so an
    // exception from print() skips it.
    print();
    transaction.commit();
    return true;
}

} // namespace labels
