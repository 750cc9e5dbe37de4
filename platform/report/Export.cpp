// CSV, plain-text and spreadsheet exports of a report document.
#include "platform/report/Export.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include "platform/barcode/Ean13.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/system/Folders.h"

namespace report {

namespace {

constexpr double kMmPerChar = 2.54;  // ten characters to the inch

// The text items of one band print, left to right.
using Line = QList<Item>;

// The band prints of one page (a band print never runs over two pages).
QList<Line> linesOf(const Page& page)
{
    QList<Line> lines;
    int current = -1;
    for (const Item& item : page.items) {
        if (item.kind != ItemKind::Text)
            continue;
        if (item.line != current || lines.isEmpty()) {
            lines.append(Line());
            current = item.line;
        }
        lines.last().append(item);
    }
    for (Line& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const Item& a, const Item& b) { return a.rect.left() < b.rect.left(); });
    return lines;
}

// The band prints of a data export (CSV, spreadsheet), page after page: one table whose heading
// comes once. The page header and column header are taken from the first page that prints them
// and left out on every later page; page footers (print date, page number) are never rows.
class TableLines {
public:
    QList<Line> of(const Page& page)
    {
        QList<Line> lines = linesOf(page);
        bool pageHeader = false;
        bool columnHeader = false;
        lines.removeIf([&](const Line& line) {
            switch (line.first().band) {
            case BandKind::PageFooter:
                return true;
            case BandKind::PageHeader:
                pageHeader = true;
                return pageHeaderDone_;
            case BandKind::ColumnHeader:
                columnHeader = true;
                return columnHeaderDone_;
            default:
                return false;
            }
        });
        pageHeaderDone_ = pageHeaderDone_ || pageHeader;
        columnHeaderDone_ = columnHeaderDone_ || columnHeader;
        return lines;
    }

private:
    bool pageHeaderDone_ = false;
    bool columnHeaderDone_ = false;
};

// Where an export's text goes: a string, or a file written a piece at a time, so that a long
// report is never held whole a second time.
class Sink {
public:
    explicit Sink(QString& text) : text_(&text) {}
    explicit Sink(QSaveFile& file) : file_(&file) {}

    Sink& operator<<(const QString& piece)
    {
        if (text_) {
            *text_ += piece;
        } else {
            pending_ += piece;
            if (pending_.size() >= 64 * 1024)
                flush();
        }
        return *this;
    }

    // False once the file refused a write.
    bool flush()
    {
        if (file_ && !pending_.isEmpty()) {
            ok_ = ok_ && file_->write(pending_.toUtf8()) >= 0;
            pending_.clear();
        }
        return ok_;
    }

private:
    QString* text_ = nullptr;
    QSaveFile* file_ = nullptr;
    QString pending_;
    bool ok_ = true;
};

// Writes what `write` puts in a sink to `path`, replacing the file only when all of it was written.
template <typename Write>
void writeStreamed(const QString& path, Write write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
    Sink sink(file);
    write(sink);
    if (!sink.flush() || !file.commit())
        throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
}

QString csvField(const QString& text)
{
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        QString quoted = text;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return text;
}

// A report mask as a spreadsheet number format: grouping becomes "#,##0", the rest stays.
QString spreadsheetFormat(const QString& mask)
{
    QStringList out;
    for (QString section : mask.split(QLatin1Char(';'))) {
        const int point = section.indexOf(QLatin1Char('.'));
        const QString integer = point >= 0 ? section.left(point) : section;
        if (integer.contains(QLatin1Char(','))) {
            int first = -1;
            int last = -1;
            for (int i = 0; i < integer.size(); ++i)
                if (QStringLiteral("#0,").contains(integer.at(i))) {
                    if (first < 0)
                        first = i;
                    last = i;
                }
            const QString digits = integer.mid(first, last - first + 1);
            section.replace(first, last - first + 1, digits.contains(QLatin1Char('0')) ? QStringLiteral("#,##0") : QStringLiteral("#,###"));
        }
        out << section;
    }
    return out.join(QLatin1Char(';'));
}

// A report's date pattern as a spreadsheet date format: the letters are the same (d, m, y, in
// runs); a run of five d's stands for the workstation's short date.
QString spreadsheetDateFormat(const QString& pattern)
{
    QString out = pattern;
    out.replace(QRegularExpression(QStringLiteral("[dD]{5,}")), shortDatePattern());
    for (QChar& c : out)
        if (c == QLatin1Char('D') || c == QLatin1Char('M') || c == QLatin1Char('Y'))
            c = c.toLower();
    return out;
}

// A sheet name without blanks or apostrophes at either end (spreadsheet programs refuse an
// apostrophe there).
QString trimmedSheetName(QString name)
{
    for (;;) {
        const QString trimmed = name.trimmed();
        qsizetype first = 0;
        qsizetype end = trimmed.size();
        while (first < end && trimmed.at(first) == u'\'')
            ++first;
        while (end > first && trimmed.at(end - 1) == u'\'')
            --end;
        if (first == 0 && end == trimmed.size())
            return trimmed;
        name = trimmed.sliced(first, end - first);
    }
}

// The name of a workbook's `number`th sheet: the report's title as a sheet name may be, which
// spreadsheet programs hold to: none of []:*?/\ , no apostrophe first or last, at most 31
// characters, not empty and not "History" (a name they keep for themselves). The second and
// later sheets are numbered.
QByteArray sheetName(const QString& title, int number)
{
    QString name = title;
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        name.remove(bad);
    const QString suffix = number > 1 ? QStringLiteral(" (%1)").arg(number) : QString();
    name = trimmedSheetName(name);
    if (name.isEmpty())
        name = QStringLiteral("Report");
    if (name.size() > 31 - suffix.size()) {
        name.truncate(31 - suffix.size());
        if (name.back().isHighSurrogate())
            name.chop(1);  // never half a character
        name = trimmedSheetName(name);
    }
    name += suffix;
    if (name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0)
        name += QStringLiteral(" report");
    return name.toUtf8();
}

QString mm(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

QString cssColour(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

QString pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// A bar code as a picture of 10 pixels to the millimetre.
QImage barcodePicture(const Item& item)
{
    const bool turned = item.rotation == 270;
    const QSize size(int(item.rect.width() * 10), int(item.rect.height() * 10));
    barcode::DrawOptions options;
    options.digitsFont = item.font;
    options.showDigits = item.showDigits;
    options.topToBottom = turned;
    options.quietZones = item.quietZones;
    try {
        return barcode::ean13Image(item.text, size, options);
    } catch (const barcode::Error&) {
        return QImage();
    }
}

QString htmlItem(const Item& item)
{
    const QString place = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                              .arg(mm(item.rect.left()), mm(item.rect.top()), mm(std::abs(item.rect.width())), mm(std::abs(item.rect.height())));
    switch (item.kind) {
    case ItemKind::Text: {
        QString style = place;
        style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                     .arg(item.font.family())
                     .arg(item.font.pointSizeF())
                     .arg(cssColour(item.color));
        if (item.font.bold())
            style += QStringLiteral("font-weight:bold;");
        if (item.font.italic())
            style += QStringLiteral("font-style:italic;");
        if (item.font.underline())
            style += QStringLiteral("text-decoration:underline;");
        if (item.alignment & Qt::AlignRight)
            style += QStringLiteral("text-align:right;");
        else if (item.alignment & Qt::AlignHCenter)
            style += QStringLiteral("text-align:center;");
        style += item.wordWrap ? QStringLiteral("white-space:pre-wrap;") : QStringLiteral("white-space:pre;");
        if (item.rotation == 270) {
            // Hangs from the top edge of its box and runs down the page.
            const bool right = item.alignment & Qt::AlignRight;
            style = QStringLiteral("left:%1;top:%2;white-space:pre;font-family:'%3';font-size:%4pt;color:%5;%6"
                                   "transform-origin:0 0;transform:rotate(90deg)%7;")
                        .arg(mm(right ? item.rect.right() : item.rect.left()), mm(item.rect.top()), item.font.family())
                        .arg(item.font.pointSizeF())
                        .arg(cssColour(item.color), item.font.bold() ? QStringLiteral("font-weight:bold;") : QString(),
                             right ? QStringLiteral(" translateX(-100%)") : QString());
        }
        return QStringLiteral("<div style=\"%1\">%2</div>").arg(style, item.text.toHtmlEscaped());
    }
    case ItemKind::Line: {
        const QPointF a = item.rect.topLeft();
        const QPointF b = item.rect.bottomRight();
        const double width = std::max(item.penWidth, 0.1);
        if (a.y() == b.y())
            return QStringLiteral("<div style=\"left:%1;top:%2;width:%3;border-top:%4 solid %5;\"></div>")
                .arg(mm(std::min(a.x(), b.x())), mm(a.y()), mm(std::abs(b.x() - a.x())), mm(width), cssColour(item.color));
        if (a.x() == b.x())
            return QStringLiteral("<div style=\"left:%1;top:%2;height:%3;border-left:%4 solid %5;\"></div>")
                .arg(mm(a.x()), mm(std::min(a.y(), b.y())), mm(std::abs(b.y() - a.y())), mm(width), cssColour(item.color));
        return QString();  // slanted rules do not occur on the system's forms
    }
    case ItemKind::Box: {
        QString style = place;
        if (item.penWidth > 0)
            style += QStringLiteral("border:%1 solid %2;box-sizing:border-box;").arg(mm(item.penWidth), cssColour(item.color));
        if (item.fill.isValid())
            style += QStringLiteral("background:%1;").arg(cssColour(item.fill));
        return QStringLiteral("<div style=\"%1\"></div>").arg(style);
    }
    case ItemKind::Image:
        return QStringLiteral("<img style=\"%1\" src=\"%2\" alt=\"\">").arg(place, pngData(item.image));
    case ItemKind::Barcode: {
        const QImage picture = barcodePicture(item);
        if (picture.isNull())
            return QString();
        return QStringLiteral("<img style=\"%1\" src=\"%2\" alt=\"%3\">").arg(place, pngData(picture), item.text.toHtmlEscaped());
    }
    }
    return QString();
}

QString rtfEscaped(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (c.unicode() > 127)
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        else
            out += c;
    }
    return out;
}

} // namespace

namespace {

void writeHtml(const Document& doc, Sink& out)
{
    out << QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                          "body { background: #808080; margin: 0; padding: 5mm; }\n"
                          ".page { position: relative; overflow: hidden; background: white; margin: 0 auto 5mm auto; "
                          "width: %2; height: %3; page-break-after: always; }\n"
                          ".page > * { position: absolute; margin: 0; }\n"
                          "</style>\n</head>\n<body>\n")
               .arg(doc.title.toHtmlEscaped(), mm(doc.pageSize.width()), mm(doc.pageSize.height()));
    for (const Page& page : doc.pages) {
        out << QStringLiteral("<div class=\"page\">\n");
        for (const Item& item : page.items) {
            const QString html = htmlItem(item);
            if (!html.isEmpty())
                out << html + QLatin1Char('\n');
        }
        out << QStringLiteral("</div>\n");
    }
    out << QStringLiteral("</body>\n</html>\n");
}

// One page as plain text: rows of text by their place on the page, top to bottom.
QString plainPage(const Page& page)
{
    QList<Item> items;
    for (const Item& item : page.items)
        if (item.kind == ItemKind::Text && !item.text.isEmpty())
            items.append(item);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rect.top() < b.rect.top(); });
    // Texts whose tops lie within 1.5 mm of a row's first text share its row.
    QList<QList<const Item*>> rows;
    double top = -1000;
    for (const Item& item : items) {
        if (rows.isEmpty() || item.rect.top() - top >= 1.5) {
            rows.append(QList<const Item*>());
            top = item.rect.top();
        }
        rows.last().append(&item);
    }
    for (auto& r : rows)
        std::stable_sort(r.begin(), r.end(), [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
    QString out;
    for (const auto& r : rows) {
        QString row;
        for (const Item* item : r) {
            const QString text = item->text.simplified();
            int column = int(std::lround(item->rect.left() / kMmPerChar));
            if (item->alignment & Qt::AlignRight)
                column = int(std::lround(item->rect.right() / kMmPerChar)) - int(text.size());
            else if (item->alignment & Qt::AlignHCenter)
                column = int(std::lround(item->rect.center().x() / kMmPerChar)) - int(text.size()) / 2;
            column = std::max(column, 0);
            if (column <= row.size() && !row.isEmpty())
                column = int(row.size()) + 1;
            row = row.leftJustified(column, QLatin1Char(' ')) + text;
        }
        out += row + QStringLiteral("\r\n");
    }
    return out;
}

void writePlain(const Document& doc, Sink& out)
{
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            out << QStringLiteral("\f");
        out << plainPage(doc.pages.at(p));
    }
}

void writeRtf(const Document& doc, Sink& out)
{
    out << QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern DejaVu Sans Mono;}}\\f0\\fs16\n");
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            out << QStringLiteral("\\page\n");
        const QStringList rows = plainPage(doc.pages.at(p)).split(QStringLiteral("\r\n"));
        for (int r = 0; r < rows.size(); ++r) {
            if (r == rows.size() - 1 && rows.at(r).isEmpty())
                break;
            out << rtfEscaped(rows.at(r)) + QStringLiteral("\\par\n");
        }
    }
    out << QStringLiteral("}\n");
}

void writeCsv(const Document& doc, Sink& out)
{
    TableLines table;
    for (const Page& page : doc.pages)
        for (const Line& line : table.of(page)) {
            QStringList fields;
            for (const Item& item : line)
                fields << csvField(item.text);
            out << fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
}

// The whole of what `write` makes, as one string.
template <typename Write>
QString textOf(const Document& doc, Write write)
{
    QString text;
    Sink sink(text);
    write(doc, sink);
    return text;
}

} // namespace

QString htmlText(const Document& doc)
{
    return textOf(doc, writeHtml);
}

QString rtfText(const Document& doc)
{
    return textOf(doc, writeRtf);
}

QString csvText(const Document& doc)
{
    return textOf(doc, writeCsv);
}

QString plainText(const Document& doc)
{
    return textOf(doc, writePlain);
}

void exportHtml(const Document& doc, const QString& path)
{
    writeStreamed(path, [&doc](Sink& sink) { writeHtml(doc, sink); });
}

void exportRtf(const Document& doc, const QString& path)
{
    writeStreamed(path, [&doc](Sink& sink) { writeRtf(doc, sink); });
}

void exportCsv(const Document& doc, const QString& path)
{
    writeStreamed(path, [&doc](Sink& sink) { writeCsv(doc, sink); });
}

void exportText(const Document& doc, const QString& path)
{
    writeStreamed(path, [&doc](Sink& sink) { writePlain(doc, sink); });
}

void exportXlsx(const Document& doc, const QString& path)
{
    // Each row goes to the sheet's temporary file as soon as the next one starts (the rows are
    // written strictly in order), so a long report is never held whole a second time; texts are
    // then stored in their cells rather than in a shared table. The temporary files live in the
    // per-user cache folder and are gone once the workbook is closed. The workbook itself is
    // written under a temporary name beside the target and replaces it only once it is whole, so
    // a failed export leaves the file that was there.
    const auto failed = [&path] { return Error(QStringLiteral("The file \"%1\" could not be written.").arg(path)); };
    // The library would fall back on the system's temporary folder.
    const QFileInfo cache(sys::documentsCacheFolder());
    if (!cache.isDir() || !cache.isWritable())
        throw Error(QStringLiteral("The folder \"%1\" for temporary files cannot be written.").arg(cache.filePath()));
    QByteArray tmpdir = QFile::encodeName(cache.filePath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    const QFileInfo target(path);
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!partial.open())
        throw failed();
    partial.close();
    // The finished file keeps the old one's permissions, or the usual ones of a new file.
    partial.setPermissions(target.exists() ? target.permissions()
                                           : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther);
    const QByteArray file = QFile::encodeName(partial.fileName());
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        throw failed();
    // A sheet holds LXW_ROW_MAX rows; the lines of a longer report go on in a next sheet.
    lxw_worksheet* sheet = nullptr;
    int sheets = 0;
    const auto nextSheet = [&] {
        sheet = workbook_add_worksheet(workbook, sheetName(doc.title, ++sheets).constData());
        if (!sheet) {
            // Freed unwritten: closing a workbook whose sheet could not be made writes a broken file.
            lxw_workbook_free(workbook);
            throw failed();
        }
    };
    nextSheet();
    QHash<QString, lxw_format*> formats;
    lxw_row_t row = 0;
    TableLines table;
    for (const Page& page : doc.pages) {
        for (const Line& line : table.of(page)) {
            if (row == LXW_ROW_MAX) {
                nextSheet();
                row = 0;
            }
            int column = 0;
            for (const Item& item : line) {
                bool isNumber = false;
                const double number = item.value.toDouble(&isNumber);
                const QDate date = item.datePattern.isEmpty() ? QDate() : item.value.toDate();
                if (date.isValid()) {
                    lxw_format*& format = formats[QStringLiteral("date:") + item.datePattern];
                    if (!format) {
                        format = workbook_add_format(workbook);
                        format_set_num_format(format, spreadsheetDateFormat(item.datePattern).toUtf8().constData());
                    }
                    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
                    worksheet_write_datetime(sheet, row, lxw_col_t(column), &when, format);
                } else if (!item.numberFormat.isEmpty() && isNumber && std::isfinite(number)) {
                    lxw_format*& format = formats[item.numberFormat];
                    if (!format) {
                        format = workbook_add_format(workbook);
                        format_set_num_format(format, spreadsheetFormat(item.numberFormat).toUtf8().constData());
                    }
                    worksheet_write_number(sheet, row, lxw_col_t(column), number, format);
                } else if (!item.text.isEmpty()) {
                    worksheet_write_string(sheet, row, lxw_col_t(column), item.text.toUtf8().constData(), nullptr);
                }
                ++column;
            }
            ++row;
        }
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw failed();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(file.toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), error);
    if (error)
        throw failed();
    partial.setAutoRemove(false);
}

void exportTo(const Document& doc, ExportFormat format, const QString& path)
{
    switch (format) {
    case ExportFormat::Pdf:
        exportPdf(doc, path);
        break;
    case ExportFormat::Csv:
        exportCsv(doc, path);
        break;
    case ExportFormat::Text:
        exportText(doc, path);
        break;
    case ExportFormat::Xlsx:
        exportXlsx(doc, path);
        break;
    case ExportFormat::Html:
        exportHtml(doc, path);
        break;
    case ExportFormat::Rtf:
        exportRtf(doc, path);
        break;
    }
}

} // namespace report
