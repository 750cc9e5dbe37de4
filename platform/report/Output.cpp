// Painting a report document onto a PDF file or a printer, and the printers it goes to.
#include "platform/report/Output.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/barcode/Ean13.h"
#include "platform/report/Preview.h"
#include "platform/report/PrinterStates.h"
#include "platform/report/Report.h"

namespace report {

namespace {

// Draws a document's items through one painter routine and takes the pages to a PDF file or a
// printer. exportPdf() and paintDocument() both set the paper with pageLayout() before painting
// starts, then call paintPage() page by page. print() turns a PrinterChoice into a name and hands
// the document to the Printers object that is installed, or opens a preview when the default
// printer is wanted and none is set up. The installed printers and the application's printer name
// are plain variables shared by these functions, with no locking.
QPageLayout pageLayout(const Document& doc)
{
    const QSizeF size = doc.pageSize;
    const bool landscape = size.width() > size.height();
    // The sheet is described upright and the orientation carries the turn: a page of 297 x 210
    // becomes a 210 x 297 sheet marked Landscape.
    const QSizeF portrait(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// The font a text is drawn in: its own, drawn letter by letter, so that the page (and the text a
// PDF carries) holds the letters written, never a ligature glyph that stands for two or three.
QFont plainLetters(const QFont& font)
{
    QFont plain = font;
    // Adds to the strategy flags the font already has, so its other rendering preferences survive.
    plain.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return plain;
}

// Takes one of three ways: text turned by 270, text that wraps or holds line breaks, and a single
// line. The single line is neither wrapped nor cut to its box, and it hangs from the top whatever
// vertical alignment the item asks for.
void drawText(QPainter& painter, const Item& item, const QRectF& box)
{
    // Neighbouring texts mostly share font and colour; setting them again costs the PDF engine.
    const QFont font = plainLetters(item.font);
    if (painter.font() != font)
        painter.setFont(font);
    // Style and width are compared as well as colour, because a box without a border leaves
    // Qt::NoPen behind, under which text would not show.
    if (painter.pen().color() != item.color || painter.pen().style() != Qt::SolidLine || painter.pen().widthF() != 0)
        painter.setPen(QPen(item.color, 0));
    if (item.rotation == 270) {
        // The text hangs from the top edge of its box and runs down the page, the tops of the
        // letters to the right: left-justified text starts there, right-justified text ends there.
        const bool rightJustified = item.alignment & Qt::AlignRight;
        // Just one end of the run has to lie on the anchor; the other is put far away so that the
        // rectangle does not cut the text.
        const double length = 1e5;
        const double height = QFontMetricsF(painter.font(), painter.device()).height() * 2;
        painter.save();
        painter.translate(rightJustified ? box.right() : box.left(), box.top());
        // After the turn, x runs down the page and y runs to the left, so the letter tops lie on
        // the box edge chosen above. Right-justified text therefore takes negative x, which is
        // above the anchor.
        painter.rotate(90);
        const QRectF run = rightJustified ? QRectF(-length, 0, length, height) : QRectF(0, 0, length, height);
        painter.drawText(run, int(rightJustified ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, item.text);
        painter.restore();
        return;
    }
    if (item.wordWrap || item.text.contains(QLatin1Char('\n'))) {
        painter.drawText(box, int(item.alignment) | Qt::TextWordWrap, item.text);
        return;
    }
    // One line: placed on its baseline directly, which spares a text layout per item.
    const QFontMetricsF metrics(painter.font(), painter.device());
    // With a box from 100 to 300 and a text 50 wide, x is 100 for left, 250 for right and 175 for
    // centred text.
    double x = box.left();
    if (item.alignment & Qt::AlignRight)
        x = box.right() - metrics.horizontalAdvance(item.text);
    else if (item.alignment & Qt::AlignHCenter)
        x = box.center().x() - metrics.horizontalAdvance(item.text) / 2;
    painter.drawText(QPointF(x, box.top() + metrics.ascent()), item.text);
}

} // namespace

// Items are drawn in list order, so a later one covers an earlier one. `page` counts from 0 and
// must exist. Pen and font stay as the last item left them, which is why drawText() compares
// before it sets them.
void paintPage(QPainter& painter, const Document& doc, int page)
{
    // At 600 dots per inch this is about 23.6, so 10 mm become 236 dots. The horizontal resolution
    // serves both directions.
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    for (const Item& item : doc.pages.at(page).items) {
        const QRectF box = toDevice(item.rect);
        switch (item.kind) {
        case ItemKind::Text:
            drawText(painter, item, box);
            break;
        case ItemKind::Line:
            // A thin line is raised to one device unit: 0.01 mm at 600 dots per inch would be a
            // quarter of a dot.
            painter.setPen(QPen(item.color, std::max(item.penWidth * dotsPerMm, 1.0)));
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case ItemKind::Box:
            // Width 0 has to mean no border here, whereas a QPen of width 0 would draw a hairline.
            if (item.penWidth > 0)
                painter.setPen(QPen(item.color, item.penWidth * dotsPerMm));
            else
                painter.setPen(Qt::NoPen);
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(box);
            painter.setBrush(Qt::NoBrush);
            break;
        case ItemKind::Image:
            painter.drawImage(box, item.image);
            break;
        case ItemKind::Barcode: {
            barcode::DrawOptions options;
            options.digitsFont = item.font;
            options.showDigits = item.showDigits;
            options.topToBottom = item.rotation == 270;
            options.quietZones = item.quietZones;
            try {
                barcode::drawEan13(painter, box, item.text, options);
            } catch (const barcode::Error&) {
                // The engine only places valid codes; nothing is drawn for anything else.
            }
            break;
        }
        }
    }
}

void paintDocument(QPrinter& printer, const Document& doc)
{
    printer.setFullPage(true);
    // The paper must be set before the painter begins, since begin() already opens the first page
    // with it.
    printer.setPageLayout(pageLayout(doc));
    if (!doc.title.isEmpty())
        printer.setDocName(doc.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("The printer \"%1\" could not be started.").arg(printer.printerName()));
    for (int page = 0; page < doc.pageCount(); ++page) {
        // begin() has opened page one, so a new page is asked for from the second on; otherwise a
        // blank sheet would come first.
        if (page > 0)
            printer.newPage();
        paintPage(painter, doc, page);
    }
    painter.end();
}

void exportPdf(const Document& doc, const QString& path)
{
    if (doc.pageCount() == 0)
        throw Error(QStringLiteral("The report has no pages to write."));
    // An earlier file at this path goes first, so that the check at the end does not take old
    // content for this output.
    QFile::remove(path);
    {
        // Painter and writer end with this block, in that order, so the file is closed before its
        // size is looked at below.
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageLayout(pageLayout(doc));
        writer.setTitle(doc.title);
        writer.setCreator(QCoreApplication::applicationName());
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
        for (int page = 0; page < doc.pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            paintPage(painter, doc, page);
        }
        if (!painter.end())
            throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
    }
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        throw Error(QStringLiteral("The file \"%1\" could not be written.").arg(path));
}

namespace {

// The computer's own printers.
class SystemPrinters : public Printers {
public:
    QStringList names() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultName() override { return QPrinterInfo::defaultPrinterName(); }
    void print(const Document& doc, const QString& name, int copies) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(name);
        printer.setCopyCount(std::max(1, copies));
        paintDocument(printer, doc);
    }
    PrinterState state(const QString& name) override { return systemPrinterState(name); }
};

// Not owned; null stands for the computer's own printers.
Printers* installedPrinters = nullptr;

} // namespace

Printers& Printers::instance()
{
    static SystemPrinters system;
    return installedPrinters ? *installedPrinters : system;
}

void Printers::install(Printers* printers)
{
    installedPrinters = printers;
}

// Instances nest: each remembers the printers it replaced, so they have to be destroyed in reverse
// order of construction. previous_ is taken before install() overwrites the pointer.
TestPrinters::TestPrinters(QStringList names, int defaultIndex)
    : previous_(installedPrinters), names_(std::move(names)), defaultIndex_(defaultIndex)
{
    install(this);
}

TestPrinters::~TestPrinters()
{
    if (installedPrinters == this)
        install(previous_);
}

void TestPrinters::print(const Document& doc, const QString& printer, int copies)
{
    QString pdf;
    // Jobs count even while no folder is set, so the first file written may carry a number above
    // 1.
    const int jobs = ++jobs_[printer];
    if (!pdfFolder_.isEmpty()) {
        QString name = printer;
        for (QChar bad : QStringLiteral("/\\:*?\"<>|"))
            name.replace(bad, QLatin1Char('_'));
        pdf = QDir(pdfFolder_).filePath(QStringLiteral("%1 %2.pdf").arg(name).arg(jobs));
        // When this throws, the job is not added to `printed`, though its number is used up.
        exportPdf(doc, pdf);
    }
    printed.append({printer, copies, doc, pdf});
}

PrinterState TestPrinters::state(const QString& printer)
{
    if (states.contains(printer))
        return states.value(printer);
    PrinterState idle;
    idle.known = names_.contains(printer);
    return idle;
}

QStringList printerNames()
{
    return Printers::instance().names();
}

bool hasDefaultPrinter()
{
    return !Printers::instance().defaultName().isEmpty();
}

namespace {

QString applicationPrinter;

} // namespace

QString currentPrinter()
{
    return applicationPrinter;
}

void setCurrentPrinter(const QString& name)
{
    applicationPrinter = name;
}

void useDefaultPrinter()
{
    // Stores the name the default has now. A later change of the system default is not followed,
    // and current() then yields a choice by name; with no default the name is empty and current()
    // yields the system default.
    applicationPrinter = Printers::instance().defaultName();
}

PrinterChoice PrinterChoice::current()
{
    return applicationPrinter.isEmpty() ? systemDefault() : byName(applicationPrinter);
}

PrinterChoice PrinterChoice::byName(const QString& name)
{
    PrinterChoice choice;
    choice.name_ = name;
    return choice;
}

PrinterChoice PrinterChoice::byIndex(int index)
{
    PrinterChoice choice;
    choice.index_ = index;
    return choice;
}

// The index goes before the name, and the name before the default; an empty name or a negative
// index falls through. With two printers, indexes 0 and 1 are valid and 2 throws.
QString PrinterChoice::resolve() const
{
    const QStringList names = printerNames();
    if (index_ >= 0) {
        if (index_ >= names.size())
            throw Error(QStringLiteral("There is no printer number %1; %2 printers are installed.").arg(index_).arg(names.size()));
        return names.at(index_);
    }
    if (!name_.isEmpty()) {
        if (!names.contains(name_))
            throw Error(QStringLiteral("The printer \"%1\" is not installed.").arg(name_));
        return name_;
    }
    const QString name = Printers::instance().defaultName();
    if (name.isEmpty())
        throw Error(QStringLiteral("No default printer set."));
    return name;
}

void print(const Document& doc, const PrinterChoice& choice, int copies)
{
    if (doc.pageCount() == 0)
        return;  // nothing to print, as a report without rows prints no page
    // Only the default printer leads to the preview; a chosen printer that is missing goes on to
    // resolve(), which throws.
    if (choice.isSystemDefault() && !hasDefaultPrinter()) {
        PreviewOptions options;
        options.modal = true;
        const QString caption = doc.title.isEmpty() ? QStringLiteral("Print preview") : doc.title;
        Preview::show(doc, caption, options, QApplication::activeWindow());
        return;
    }
    Printers::instance().print(doc, choice.resolve(), copies);
}

} // namespace report
