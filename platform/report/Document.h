// A produced report: pages of items at absolute positions in millimetres from the page's
// top-left corner. The painter draws it on the preview, a printer or a PDF file, and the
// exports read it; nothing else of a report survives its build.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

enum class ItemKind { Text, Line, Box, Image, Barcode };

// Which band put an item on the page; exports use it to tell lines apart.
enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetailHeader,
    SubDetail,
    SubDetailFooter,
    GroupFooter,
    Summary,
    PageFooter,
};

struct Item {
    ItemKind kind = ItemKind::Text;
    QRectF rect;  // mm; for a line, from top-left to bottom-right (a zero width or height is straight)
    QString text;  // text as printed; the code of a bar code
    QVariant value;  // the raw value behind a text (numbers go to spreadsheets as numbers)
    QString numberFormat;  // the mask of a number text
    QString datePattern;   // the pattern of a date text (its value is then the QDate)
    QFont font;
    QColor color = Qt::black;
    QColor fill;  // boxes: fill colour (invalid: not filled)
    double penWidth = 0.2;  // lines and box borders, mm (0: no border)
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    int rotation = 0;  // 0, or 270: text running down the page, tops of the letters to the right
    bool showDigits = true;  // bar codes: digits below the bars
    bool quietZones = true;  // bar codes: the blank margins either side of the bars
    QImage image;
    BandKind band = BandKind::Detail;
    int line = 0;  // running number of the band print that placed the item
};

struct Page {
    QList<Item> items;
};

struct Document {
    QSizeF pageSize;  // mm, as the paper lies (landscape: wider than high)
    QString title;
    QList<Page> pages;
    QStringList warnings;  // items left out, e.g. bar codes that are not valid EAN-13 codes

    int pageCount() const { return int(pages.size()); }
    // The texts of a page (or of every page with -1) in the order they were placed.
    QStringList texts(int page = -1) const;
    // Every text item of a page (or of all pages) that a band of `kind` placed.
    QStringList texts(BandKind kind, int page = -1) const;
};

} // namespace report
