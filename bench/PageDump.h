// A report's pages written out item by item, every property of every item, for comparing the
// pages two builds make byte for byte.
#pragma once

#include <QFile>
#include <QString>

#include "platform/report/Document.h"

namespace bench {

// Turns a laid-out report into UTF-8 text, replacing whatever the file held. A header with page
// size and title comes first, then the warnings, then each page's number, counted from 1, followed
// by one record per item with its fields joined by '|'. The fields keep a fixed order, so a
// difference between two dumps points to one property. An image is reduced to a hash of its pixel
// bytes, or 0 when it is null, and an unset fill becomes "-".
inline void dumpPages(const report::Document& doc, const QString& path)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Seventeen significant digits tell any two different doubles apart, so even a last-bit change
    // in a coordinate shows: 0.1 is written as 0.10000000000000001.
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    out.write(QStringLiteral("%1 x %2 %3\n").arg(number(doc.pageSize.width()), number(doc.pageSize.height()), doc.title).toUtf8());
    for (const QString& warning : doc.warnings)
        out.write(QStringLiteral("warning %1\n").arg(warning).toUtf8());
    for (int p = 0; p < doc.pageCount(); ++p) {
        out.write(QStringLiteral("page %1\n").arg(p + 1).toUtf8());
        for (const report::Item& item : doc.pages[p].items) {
            const QStringList fields{
                QString::number(int(item.kind)), number(item.rect.x()), number(item.rect.y()), number(item.rect.width()),
                number(item.rect.height()), item.text, QString::fromLatin1(item.value.typeName()), item.value.toString(),
                item.numberFormat, item.datePattern, item.font.toString(), item.color.name(QColor::HexArgb),
                item.fill.isValid() ? item.fill.name(QColor::HexArgb) : QStringLiteral("-"), number(item.penWidth),
                QString::number(int(item.alignment)), QString::number(int(item.wordWrap)), QString::number(item.rotation),
                QString::number(int(item.showDigits)), QString::number(int(item.quietZones)),
                QString::number(item.image.cacheKey() ? qHash(QByteArray(reinterpret_cast<const char*>(item.image.constBits()), item.image.sizeInBytes())) : 0),
                QString::number(int(item.band)), QString::number(item.line)};
            out.write(fields.join(QLatin1Char('|')).toUtf8() + '\n');
        }
    }
}

} // namespace bench
