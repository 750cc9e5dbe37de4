// Whether the texts of a built report stay within their boxes: a text wider than its box runs
// into the next column or off the page when printed. Wrapped texts are measured as wrapped.
#pragma once

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QStringList>

#include "platform/report/Document.h"
#include "platform/report/Output.h"

namespace testing_support {

// The texts of the document's pages, placed by one of `bands`, that are wider than their box.
inline QStringList textsWiderThanTheirBox(const report::Document& doc, const QList<report::BandKind>& bands)
{
    QImage device(10, 10, QImage::Format_RGB32);
    device.setDotsPerMeterX(100000);  // 100 dots per millimetre
    device.setDotsPerMeterY(100000);
    QStringList wide;
    for (const report::Page& page : doc.pages) {
        for (const report::Item& item : page.items) {
            if (item.kind != report::ItemKind::Text || item.text.isEmpty() || !bands.contains(item.band))
                continue;
            const QFontMetricsF metrics(item.font, &device);
            const QRectF painted = metrics.boundingRect(QRectF(0, 0, item.rect.width() * 100, 1e6),
                                                        int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0),
                                                        item.text);
            if (painted.width() / 100 > item.rect.width() + 0.01 || item.rect.right() > doc.pageSize.width())
                wide << item.text;
        }
    }
    return wide;
}

// With the environment variable `folderVariable` naming a folder, the document is written there
// as the PDF `name` for a look.
inline void savePdf(const report::Document& doc, const char* folderVariable, const QString& name)
{
    const QString folder = qEnvironmentVariable(folderVariable);
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    report::exportPdf(doc, QDir(folder).filePath(name));
}

} // namespace testing_support
