// Plain text as a print job.
#include "platform/report/TextJob.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringList>

namespace report {

namespace {

constexpr double kPageWidth = 210.0;   // mm: A4
constexpr double kPageHeight = 297.0;
constexpr double kMargin = 10.0;
constexpr double kLineHeight = 4.2;    // mm per line at 9 points

QString withoutTrailingBlanks(QString line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    return line;
}

} // namespace

Document plainTextDocument(const QString& text, const QString& title)
{
    Document doc;
    doc.pageSize = QSizeF(kPageWidth, kPageHeight);
    doc.title = title;
    if (text.isEmpty())
        return doc;
    // CR LF stands first in the pattern so that the pair counts as one break; with CR tried first,
    // each pair would leave a blank line behind it.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line starts no new one

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    // (297 - 2 x 10) / 4.2 is 65.95, cut to 65, so the last line of a full page stays above the
    // bottom margin.
    const int perPage = int((kPageHeight - 2 * kMargin) / kLineHeight);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n % perPage == 0)
            doc.pages.append(Page());
        Item item;
        item.kind = ItemKind::Text;
        item.rect = QRectF(kMargin, kMargin + double(n % perPage) * kLineHeight, kPageWidth - 2 * kMargin, kLineHeight);
        item.text = withoutTrailingBlanks(lines.at(n));
        item.font = font;
        // Counts through the whole text, while the position on the page starts again at 0 on each
        // page.
        item.line = int(n);
        doc.pages.last().items.append(item);
    }
    return doc;
}

void printPlainText(const QString& text, const QString& title, const PrinterChoice& printer)
{
    print(plainTextDocument(text, title), printer);
}

} // namespace report
