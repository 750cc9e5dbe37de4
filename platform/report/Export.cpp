// CSV, plain-text and spreadsheet exports of a report document.
#include "platform/report/Export.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QSaveFile>

#include <xlsxwriter.h>

#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace report {

namespace {

constexpr double kMmPerChar = 2.54;  // ten characters to the inch

// The text items of one band print, left to right.
using Line = QList<const Item*>;

QList<Line> linesOf(const Document& doc)
{
    QList<Line> lines;
    for (const Page& page : doc.pages) {
        int current = -1;
        for (const Item& item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            if (item.line != current || lines.isEmpty()) {
                lines.append(Line());
                current = item.line;
            }
            lines.last().append(&item);
        }
    }
    for (Line& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
    return lines;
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

void writeFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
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

QByteArray sheetName(const QString& title)
{
    QString name = title;
    for (QChar bad : QStringLiteral("[]:*?/\\"))
        name.remove(bad);
    name = name.trimmed().left(31);
    return (name.isEmpty() ? QStringLiteral("Report") : name).toUtf8();
}

} // namespace

QString csvText(const Document& doc)
{
    QString out;
    for (const Line& line : linesOf(doc)) {
        QStringList fields;
        for (const Item* item : line)
            fields << csvField(item->text);
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return out;
}

QString plainText(const Document& doc)
{
    QString out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            out += QLatin1Char('\f');
        // Rows of text by their place on the page, top to bottom.
        QList<const Item*> items;
        for (const Item& item : doc.pages.at(p).items)
            if (item.kind == ItemKind::Text && !item.text.isEmpty())
                items.append(&item);
        std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->rect.top() < b->rect.top(); });
        // Texts whose tops lie within 1.5 mm of a row's first text share its row.
        QList<QList<const Item*>> rows;
        double top = -1000;
        for (const Item* item : items) {
            if (rows.isEmpty() || item->rect.top() - top >= 1.5) {
                rows.append(QList<const Item*>());
                top = item->rect.top();
            }
            rows.last().append(item);
        }
        for (auto& r : rows)
            std::stable_sort(r.begin(), r.end(), [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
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
    }
    return out;
}

void exportCsv(const Document& doc, const QString& path)
{
    writeFile(path, csvText(doc));
}

void exportText(const Document& doc, const QString& path)
{
    writeFile(path, plainText(doc));
}

void exportXlsx(const Document& doc, const QString& path)
{
    QFile::remove(path);
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName(doc.title).constData());
    QHash<QString, lxw_format*> formats;
    int row = 0;
    for (const Line& line : linesOf(doc)) {
        int column = 0;
        for (const Item* item : line) {
            bool isNumber = false;
            const double number = item->value.toDouble(&isNumber);
            if (!item->numberFormat.isEmpty() && isNumber && std::isfinite(number)) {
                lxw_format*& format = formats[item->numberFormat];
                if (!format) {
                    format = workbook_add_format(workbook);
                    format_set_num_format(format, spreadsheetFormat(item->numberFormat).toUtf8().constData());
                }
                worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), number, format);
            } else if (!item->text.isEmpty()) {
                worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), item->text.toUtf8().constData(), nullptr);
            }
            ++column;
        }
        ++row;
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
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
    }
}

} // namespace report
