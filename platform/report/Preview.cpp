// The report preview window and the open-preview guard.
#include "platform/report/Preview.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace report {

namespace {

// Shows a document in a scrolling window from which it can be printed or saved, and finds out
// whether a window with a given caption is open. PreviewWindow owns the document; PageView refers
// to it and draws, through paintPage(), the sheets that meet the area to repaint. Page buttons go
// through showPage() to the scroll bar, whose changes refresh the page label, while zooming and
// resizing go through relayout(), which works out the scroll ranges again. The format table,
// filtered by the permitted export bits, serves the save dialog, the proposed name and saveAs().
struct FormatInfo {
    ExportFormat format;
    const char* filter;
    const char* suffix;
};

// PDF first: the save dialog proposes it.
const FormatInfo kFormats[] = {
    {ExportFormat::Pdf, "PDF files (*.pdf)", "pdf"},
    {ExportFormat::Csv, "CSV files (*.csv)", "csv"},
    {ExportFormat::Text, "Text files (*.txt)", "txt"},
    {ExportFormat::Xlsx, "Excel files (*.xlsx)", "xlsx"},
    {ExportFormat::Html, "HTML files (*.html)", "html"},
    {ExportFormat::Rtf, "Rich text files (*.rtf)", "rtf"},
};

} // namespace

// The pages of a document one below the other, each drawn only while it is in view: a preview
// of thousands of pages holds nothing but the document itself.
class PageView : public QAbstractScrollArea {
public:
    PageView(const Document& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc)
    {
        setBackgroundRole(QPalette::Dark);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        verticalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setSingleStep(20);
    }

    // 1-based: the page at the top of the view.
    int currentPage() const
    {
        if (doc_.pageCount() == 0)
            return 0;
        // The bar cannot always bring a late page to the top. With 3 pages, a stride of 1000 and a
        // view 1500 high it stops at 1512, which computes to page 2 although page 3 was asked for.
        // The requested page therefore counts until the bar moves.
        if (requested_ > 0 && verticalScrollBar()->value() == requestedAt_)
            return requested_;
        // With a stride of 1000, a bar at 2500 gives int(2.5) + 1, page 3.
        const int page = int(double(verticalScrollBar()->value()) / pageStride()) + 1;
        return std::clamp(page, 1, doc_.pageCount());
    }

    void setCurrentPage(int page)
    {
        if (doc_.pageCount() == 0)
            return;
        page = std::clamp(page, 1, doc_.pageCount());
        verticalScrollBar()->setValue(int(std::lround(double(page - 1) * pageStride())));
        requested_ = page;
        // Read back from the bar, which may have held the value to its range.
        requestedAt_ = verticalScrollBar()->value();
        viewport()->update();
    }

    void fitInView() { setFit(Fit::WholePage); }
    void fitToWidth() { setFit(Fit::Width); }
    void zoomIn() { setZoom(zoom_ * 1.25); }
    void zoomOut() { setZoom(zoom_ / 1.25); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        relayout();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        const QSizeF page = pagePixels();
        const double stride = pageStride();
        // A sheet narrower than the view is centred, a wider one starts after the gap: in a view
        // of 1000, a page of 600 starts at 200 and one of 1200 at 12, less the horizontal scroll.
        const double left = std::max(double(kGap), (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
        const double scroll = verticalScrollBar()->value();
        const QRect dirty = event->rect();
        // Starts at the first sheet that can reach the dirty area instead of walking the whole
        // document. With a stride of 1012 and a scroll of 2100, 2088 / 1012 gives index 2, whose
        // top lies at -64.
        for (int index = std::max(0, int((scroll + dirty.top() - kGap) / stride)); index < doc_.pageCount(); ++index) {
            const double top = kGap + index * stride - scroll;
            if (top > dirty.bottom())
                break;
            const QRectF sheet(left, top, page.width(), page.height());
            painter.fillRect(sheet, Qt::white);
            painter.save();
            // Set before the translation, as `sheet` is in view coordinates; it keeps items that
            // overrun the paper out of the gaps.
            painter.setClipRect(sheet);
            painter.translate(sheet.topLeft());
            // paintPage() turns millimetres into screen dots by itself, so just the zoom is added
            // here.
            painter.scale(zoom_, zoom_);
            paintPage(painter, doc_, index);
            painter.restore();
        }
    }

private:
    enum class Fit { None, Width, WholePage };
    static constexpr int kGap = 12;

    // Has to be the factor paintPage() takes from its device, or the drawing would not match the
    // white sheet.
    double dotsPerMm() const { return viewport()->logicalDpiX() / 25.4; }
    QSizeF pagePixels() const { return doc_.pageSize * dotsPerMm() * zoom_; }
    // From the top of one sheet to the top of the next. The floor keeps the divisor positive even
    // when an invalid paper size gives a negative height.
    double pageStride() const { return std::max(1.0, pagePixels().height() + kGap); }

    void setFit(Fit fit)
    {
        fit_ = fit;
        relayout();
    }

    void setZoom(double zoom)
    {
        // Zooming by hand ends the fit; otherwise the next resize would undo it.
        fit_ = Fit::None;
        // Read before the zoom changes, because the page is worked out from the stride, which
        // depends on the zoom.
        const int page = currentPage();
        zoom_ = std::clamp(zoom, 0.05, 10.0);
        relayout(page);
    }

    // Sets the zoom the fit asks for and the scroll ranges, keeping `page` (the current one
    // unless given) where it was: at the top of the view.
    void relayout(int page = 0)
    {
        if (page == 0)
            page = currentPage();
        // Taken, like the page, before the ranges change: a shrinking range can move the bar by
        // itself.
        const bool atTop = verticalScrollBar()->value() == 0;
        const QSizeF paper = doc_.pageSize * dotsPerMm();
        if (fit_ != Fit::None && paper.width() > 0 && paper.height() > 0) {
            // Leaves one gap on either side. A view 824 wide with paper of 800 dots gives 1; if
            // the height allows just 0.5, the whole-page fit takes 0.5.
            const double width = (viewport()->width() - 2.0 * kGap) / paper.width();
            const double whole = (viewport()->height() - 2.0 * kGap) / paper.height();
            zoom_ = std::max(0.05, fit_ == Fit::Width ? width : std::min(width, whole));
        }
        const QSizeF size = pagePixels();
        // Scroll bars count in int, so a long document at a high zoom is held below the point
        // where the conversion would overflow.
        const double height = std::min(doc_.pageCount() * pageStride() + kGap, double(INT_MAX / 2));
        verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(height)) - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
        horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(size.width())) + 2 * kGap - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        // Puts the top of the page back at the top of the view; an offset within the page is not
        // kept. A bar at 0 is left there.
        if (!atTop && page > 0)
            setCurrentPage(page);
        viewport()->update();
    }

    // Refers to the window's document, which must outlive this view.
    const Document& doc_;
    double zoom_ = 1;
    Fit fit_ = Fit::Width;
    int requested_ = 0;
    // No bar value can equal -1, as the range starts at 0.
    int requestedAt_ = -1;
};

PreviewWindow::PreviewWindow(Document doc, const QString& caption, const PreviewOptions& options, QWidget* parent)
    : ui::Form(parent, QString(), ui::Placement::None), doc_(std::move(doc)), options_(options)
{
    setWindowTitle(caption);
    // Previews never offer a minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    // A tool bar keeps every command reachable on a narrow screen (its overflow arrow).
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* print = bar->addAction(tr("&Print"));
    QAction* save = bar->addAction(tr("&Save"));
    bar->addSeparator();
    QAction* first = bar->addAction(tr("First"));
    QAction* prior = bar->addAction(tr("Prior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setAlignment(Qt::AlignCenter);
    // Room for four-digit page numbers, so the buttons beside the label do not shift while paging.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(tr("Page %1 of %2").arg(9999).arg(9999)) + 8);
    bar->addWidget(pageLabel_);
    QAction* next = bar->addAction(tr("Next"));
    QAction* last = bar->addAction(tr("Last"));
    bar->addSeparator();
    QAction* fit = bar->addAction(tr("Whole page"));
    QAction* width = bar->addAction(tr("Page width"));
    QAction* zoomIn = bar->addAction(tr("Zoom in"));
    QAction* zoomOut = bar->addAction(tr("Zoom out"));
    bar->addSeparator();
    QAction* close = bar->addAction(tr("&Close"));
    layout->addWidget(bar);

    // Given the member, not the parameter, which has been moved from by now.
    view_ = new PageView(doc_, this);
    layout->addWidget(view_, 1);
    QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });
    // Until the reader moves, the preview stays at the top of page 1 as it is laid out again.
    view_->installEventFilter(this);
    // setValue() does not send this signal, so the window's own scrolling does not count as the
    // reader's.
    QObject::connect(view_->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { readerMoved_ = true; });
    view_->viewport()->installEventFilter(this);

    print->setEnabled(doc_.pageCount() > 0);
    save->setEnabled(doc_.pageCount() > 0 && options_.exports != 0);
    QObject::connect(print, &QAction::triggered, this, [this] { PrintBtnClick(); });
    QObject::connect(save, &QAction::triggered, this, [this] { SaveBtnClick(); });
    QObject::connect(first, &QAction::triggered, this, [this] { showPage(1); });
    QObject::connect(prior, &QAction::triggered, this, [this] { showPage(currentPage() - 1); });
    QObject::connect(next, &QAction::triggered, this, [this] { showPage(currentPage() + 1); });
    QObject::connect(last, &QAction::triggered, this, [this] { showPage(doc_.pageCount()); });
    QObject::connect(fit, &QAction::triggered, view_, [this] { view_->fitInView(); });
    QObject::connect(width, &QAction::triggered, view_, [this] { view_->fitToWidth(); });
    QObject::connect(zoomIn, &QAction::triggered, view_, [this] { view_->zoomIn(); });
    QObject::connect(zoomOut, &QAction::triggered, view_, [this] { view_->zoomOut(); });
    QObject::connect(close, &QAction::triggered, this, &QWidget::close);

    if (options_.zoom == PreviewOptions::Zoom::FitPage) {
        // Wide enough for every command of the tool bar (none behind its overflow arrow), as
        // tall as a 1024 x 768 screen leaves under a title bar; opening, the window keeps to
        // its screen (ui::Form).
        resize(std::max(layout->sizeHint().width(), 640), 680);
        view_->fitInView();
    } else if (options_.zoom == PreviewOptions::Zoom::MaximisedWholePage) {
        view_->fitInView();
    } else {
        view_->fitToWidth();
    }
    updatePageLabel();
}

PreviewWindow::~PreviewWindow()
{
    // The view refers to doc_, and left to the base class it would be deleted after that member is
    // gone.
    delete view_;
    view_ = nullptr;
    // A long report's pages were freed with the document: give that memory back to the system,
    // which the allocator would otherwise keep for the program until it ends.
    doc_ = Document();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int PreviewWindow::currentPage() const
{
    return view_->currentPage();
}

// Watches the view and its viewport and passes events on. The filter runs before the watched
// widget handles the event, so the scroll is put off until the event loop comes round, when the
// new layout stands; with `this` as context the call lapses if the window is destroyed first.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        QTimer::singleShot(0, this, [this] { keepFirstPageAtTop(); });
    return ui::Form::eventFilter(watched, event);
}

void PreviewWindow::keepFirstPageAtTop()
{
    if (readerMoved_ || !view_)
        return;
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->minimum());
}

bool PreviewWindow::isAtTop() const
{
    return view_->verticalScrollBar()->value() == view_->verticalScrollBar()->minimum();
}

// The buttons pass page numbers unchecked: Prior on page 1 asks for 0 and is held at 1, Next on
// the last page stays there.
void PreviewWindow::showPage(int page)
{
    if (doc_.pageCount() == 0)
        return;
    readerMoved_ = true;
    view_->setCurrentPage(std::clamp(page, 1, doc_.pageCount()));
    // The bar's signal comes before the view has noted the requested page, and does not come at
    // all when the bar stays put, so the label is set again here.
    updatePageLabel();
}

void PreviewWindow::updatePageLabel()
{
    pageLabel_->setText(tr("Page %1 of %2").arg(doc_.pageCount() ? view_->currentPage() : 0).arg(doc_.pageCount()));
}

// The permitted formats in table order, joined by the separator Qt's file dialogs expect: "PDF
// files (*.pdf);;CSV files (*.csv)".
QString PreviewWindow::saveFilter() const
{
    QStringList filters;
    for (const FormatInfo& info : kFormats)
        if (options_.exports & int(info.format))
            filters << QString::fromLatin1(info.filter);
    return filters.join(QStringLiteral(";;"));
}

// The suffix of the name decides the format, whatever filter was picked in the dialog, and its
// case does not matter: "sales.CSV" is written as CSV. A suffix that is unknown or not permitted
// is refused with a message.
bool PreviewWindow::saveAs(const QString& chosen)
{
    QString path = chosen;
    QString suffix = QFileInfo(path).suffix().toLower();
    const FormatInfo* match = nullptr;
    for (const FormatInfo& info : kFormats)
        if ((options_.exports & int(info.format)) && suffix == QLatin1String(info.suffix))
            match = &info;
    // A bare "sales" becomes "sales.pdf" where PDF is permitted, while "sales.v2" has a suffix and
    // is refused.
    if (!match && suffix.isEmpty() && (options_.exports & int(ExportFormat::Pdf))) {
        match = &kFormats[0];
        path += QStringLiteral(".pdf");
    }
    if (!match) {
        ui::showError(tr("This report can be saved as %1 only.").arg(saveFilter().replace(QStringLiteral(";;"), QStringLiteral(", "))));
        return false;
    }
    try {
        // Captures local variables by reference, so aroundPrint has to run it before returning.
        const auto save = [&] { exportTo(doc_, match->format, path); };
        if (match->format == ExportFormat::Pdf && options_.pdfIsPrint && options_.aroundPrint)
            options_.aroundPrint(save);
        else
            save();
    } catch (const Error& error) {
        ui::showError(error.message());
        return false;
    }
    return true;
}

bool PreviewWindow::FormCloseQuery()
{
    // The caller's question is asked only once the form itself agrees to close; without one the
    // form decides alone.
    return ui::Form::FormCloseQuery() && (!options_.closeQuery || options_.closeQuery());
}

void PreviewWindow::SaveBtnClick()
{
    // Checked again although the button is disabled in these cases, because PrintBtnClick() also
    // comes here.
    if (doc_.pageCount() == 0 || options_.exports == 0)
        return;
    QString proposed = windowTitle().trimmed();
    if (proposed.isEmpty())
        proposed = QStringLiteral("report");
    for (QChar bad : QStringLiteral("/\\:*?\"<>|"))
        proposed.replace(bad, QLatin1Char('_'));
    // The first permitted format in table order gives the suffix: with CSV and HTML permitted,
    // "Sales 1/2" is proposed as "Sales 1_2.csv".
    for (const FormatInfo& info : kFormats)
        if (options_.exports & int(info.format)) {
            proposed += QLatin1Char('.') + QLatin1String(info.suffix);
            break;
        }
    const QString path = ui::Dialogs::instance().saveFileName(tr("Save report"), proposed, saveFilter());
    if (!path.isEmpty())
        saveAs(path);
    // The preview stays in front of its opener, so its "Close" is at hand.
    raise();
    activateWindow();
}

void PreviewWindow::PrintBtnClick()
{
    const PrinterChoice printer = options_.printer.value_or(PrinterChoice::systemDefault());
    // Settled here, since print() would answer a missing default printer with another modal
    // preview; saving is offered in its place.
    if (printer.isSystemDefault() && !hasDefaultPrinter()) {
        ui::showWarning(NoPrinterText);
        SaveBtnClick();
        return;
    }
    try {
        const auto send = [this, &printer] { print(doc_, printer); };
        if (options_.aroundPrint)
            options_.aroundPrint(send);
        else
            send();
    } catch (const Error& error) {
        ui::showError(error.message());
    }
}

// A modal preview returns after it has closed and gives nullptr. Otherwise the window is returned
// while open and deletes itself on closing, so the caller must not delete it or rely on the
// pointer after that.
PreviewWindow* Preview::show(Document doc, const QString& caption, const PreviewOptions& options, QWidget* parent)
{
    auto* window = new PreviewWindow(std::move(doc), caption, options, parent);
    const bool maximised = options.zoom != PreviewOptions::Zoom::FitPage;
    // A desktop may open the window at its own size rather than maximised (or give it back that
    // size later): that size fills the screen the opener is on, title bar and foot on it.
    if (maximised)
        window->setGeometry(ui::roomOnScreen(*window, parent ? parent->screen() : nullptr));
    if (options.modal) {
        if (maximised)
            window->setWindowState(Qt::WindowMaximized);
        ui::showModal(*window);
        // The modal window does not carry WA_DeleteOnClose, so it is deleted here, once.
        delete window;
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (maximised)
        window->showMaximized();
    else
        window->show();
    return window;
}

// Compares the exact title of visible top-level windows, so a window of another kind with the same
// title counts too.
bool Preview::isOpen(const QString& caption)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible() && window->windowTitle() == caption)
            return true;
    return false;
}

// Returns true when the message was shown, and the caller should then not open a second preview.
bool Preview::refuseIfOpen(const QString& caption, const QString& message)
{
    if (!isOpen(caption))
        return false;
    ui::beep();
    ui::beep();
    ui::showWarning(message);
    return true;
}

} // namespace report
