// Placing a financial statement's lines on pages.
#include "finreports/StatementPage.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QImage>

#include "platform/report/Report.h"
#include "platform/system/Display.h"

namespace finreports {

namespace {

// Turns a worked-out statement into positioned text, line and box items on A4 pages, measured in
// millimetres from the top left. statementDocument() walks the lines once with a running height y;
// its newPage step appends a page, writes the headers and sets y to the first free row. Each line
// takes one row of fixed height, and its texts are cut to the room they have, so nothing wraps and
// a page break depends on y alone.
constexpr double kLeft = 12;
constexpr double kRight = 198;
constexpr double kPageHeight = 297;
constexpr double kBottom = 284;
constexpr double kRowHeight = 5;
constexpr double kCodeWidth = 26;
const QColor kGrey(220, 220, 220);

// The text cut to fit `width` mm in `font`, so that a long description never runs into the
// amounts beside it.
QString fitted(const QString& text, const QFont& font, double width)
{
    // The metrics are taken on a device of 100 dots per millimetre, which is why the width is
    // multiplied by 100 below: a 92 mm caption may be 9200 dots wide. The two figures have to
    // change together.
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(100000);  // 100 dots per millimetre
    device.setDotsPerMeterY(100000);
    const QFontMetricsF metrics(font, &device);
    return metrics.elidedText(text, Qt::ElideRight, width * 100);
}

report::Item textItem(const QRectF& rect, const QString& text, report::BandKind band, Qt::Alignment align = Qt::AlignLeft)
{
    report::Item item;
    item.rect = rect;
    item.text = text;
    item.font = report::defaultFont(9);
    item.alignment = align | Qt::AlignVCenter;
    item.band = band;
    return item;
}

} // namespace

report::Document statementDocument(const Statement& statement, const StatementLayout& layout, const QDate& printed)
{
    report::Document doc;
    doc.pageSize = QSizeF(210, kPageHeight);
    doc.title = statement.reportTitle;
    // The title is set before this return, so an empty statement still gives a named document,
    // only without pages.
    if (statement.empty)
        return doc;

    double y = 0;
    int lineNo = 0;
    // Leaves y at the first row. Without rules and headings the first page starts its rows at 10 +
    // 8 + 7 + 6 + 2 = 33 mm and has room for 50 of them; a later page starts at 20 mm and takes
    // 52.
    const auto newPage = [&] {
        doc.pages.append(report::Page());
        report::Page& page = doc.pages.last();
        const double top = 10;
        page.items.append(textItem(QRectF(kLeft, top, 70, 5), QStringLiteral("Printed on :  ") + sys::shortDateText(printed),
                                   report::BandKind::PageHeader));
        if (layout.reportTitleInHeader)
            page.items.append(textItem(QRectF(kLeft + 70, top, 46, 5), statement.reportTitle, report::BandKind::PageHeader,
                                       Qt::AlignHCenter));
        page.items.append(textItem(QRectF(kRight - 40, top, 40, 5),
                                   QStringLiteral("Page No:  ") + QString::number(doc.pages.size()),
                                   report::BandKind::PageHeader, Qt::AlignRight));
        y = top + 8;
        // The title stands between two grey rules where the layout asks for them.
        const auto addRule = [&](report::Page& on) {
            if (!layout.titleRules)
                return;
            report::Item rule;
            rule.kind = report::ItemKind::Line;
            rule.rect = QRectF(kLeft, y, kRight - kLeft, 0);
            rule.color = Qt::gray;
            rule.penWidth = 0.6;
            rule.band = report::BandKind::Title;
            on.items.append(rule);
            y += 2;
        };
        // The title block belongs to the first page only, so y moves down by its height there and
        // nowhere else.
        if (doc.pages.size() == 1) {
            addRule(page);
            report::Item title = textItem(QRectF(kLeft, y, kRight - kLeft, 7), statement.title, report::BandKind::Title,
                                          Qt::AlignHCenter);
            title.font.setPointSizeF(12);
            title.font.setBold(true);
            title.font.setUnderline(layout.titleUnderlined);
            page.items.append(title);
            y += 7;
            page.items.append(textItem(QRectF(kLeft, y, kRight - kLeft, 5), statement.subtitle, report::BandKind::Title,
                                       Qt::AlignHCenter));
            y += 6;
            addRule(page);
        }
        bool headings = false;
        for (size_t c = 0; c < layout.headings.size(); ++c) {
            if (layout.headings[c].isEmpty())
                continue;
            // A heading shares the right edge and width of its column's amounts, so it needs a
            // column whose right edge is set.
            report::Item heading = textItem(QRectF(layout.columnRight[c] - layout.columnWidth, y, layout.columnWidth, 5),
                                            layout.headings[c], report::BandKind::ColumnHeader, Qt::AlignRight);
            heading.font.setBold(true);
            page.items.append(heading);
            headings = true;
        }
        if (headings)
            y += 6;
        y += 2;
    };
    newPage();

    for (const StatementLine& line : statement.lines) {
        // The test is made before the row is placed: a row may end exactly at kBottom but not
        // beyond it.
        if (y + kRowHeight > kBottom)
            newPage();
        // Fetched anew for each line, because newPage may have appended a page and the row belongs
        // on the last one.
        report::Page& page = doc.pages.last();
        // Counts on across pages, and the items of one row carry the same number.
        ++lineNo;
        if (line.band) {
            report::Item band;
            band.kind = report::ItemKind::Box;
            band.rect = QRectF(kLeft, y, kRight - kLeft, kRowHeight);
            band.fill = kGrey;
            band.penWidth = 0;
            band.line = lineNo;
            page.items.append(band);
        }
        // The caption runs up to the first amount the line prints.
        double captionEnd = kRight;
        // With a right edge of 160 and a width of 28 the caption ends at 160 - 28 - 2 = 130 mm.
        // After an account code it starts at 38 mm and so has 92 mm. A line without amounts lets
        // its caption run to the right margin.
        for (size_t c = 0; c < line.amounts.size(); ++c)
            if (!line.amounts[c].isEmpty() && layout.columnRight[c] > 0)
                captionEnd = std::min(captionEnd, layout.columnRight[c] - layout.columnWidth - 2);
        double x = kLeft;
        QFont font = report::defaultFont(9);
        font.setBold(line.bold);
        font.setItalic(line.italic);
        font.setUnderline(line.underline);
        if (!line.code.isEmpty()) {
            report::Item code = textItem(QRectF(x, y, kCodeWidth - 1, kRowHeight), fitted(line.code, font, kCodeWidth - 1),
                                         report::BandKind::Detail);
            code.font = font;
            code.line = lineNo;
            page.items.append(code);
            x += kCodeWidth;
        }
        if (!line.caption.isEmpty()) {
            report::Item caption = textItem(QRectF(x, y, captionEnd - x, kRowHeight), fitted(line.caption, font, captionEnd - x),
                                            report::BandKind::Detail);
            caption.font = font;
            caption.line = lineNo;
            page.items.append(caption);
        }
        for (size_t c = 0; c < line.amounts.size(); ++c) {
            // An amount in a column the layout does not use is left off the page without notice,
            // so a layout has to place each column its statement fills.
            if (line.amounts[c].isEmpty() || layout.columnRight[c] <= 0)
                continue;
            report::Item amount = textItem(QRectF(layout.columnRight[c] - layout.columnWidth, y, layout.columnWidth, kRowHeight),
                                           line.amounts[c], report::BandKind::Detail, Qt::AlignRight);
            amount.font.setBold(line.amountsBold);
            amount.font.setUnderline(line.amountsUnderline);
            amount.numberFormat = QStringLiteral("0.00");
            amount.line = lineNo;
            page.items.append(amount);
        }
        y += kRowHeight;
    }
    return doc;
}

} // namespace finreports
