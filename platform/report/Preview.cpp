// The report preview window and the open-preview guard.
#include "platform/report/Preview.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTimer>
#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

namespace report {

namespace {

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

PreviewWindow::PreviewWindow(Document doc, const QString& caption, const PreviewOptions& options, QWidget* parent)
    : ui::Form(parent, QString(), ui::Placement::None), doc_(std::move(doc)), options_(options)
{
    setWindowTitle(caption);
    // Previews never offer a minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    printer_ = new QPrinter(QPrinter::HighResolution);
    printer_->setFullPage(true);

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

    view_ = new QPrintPreviewWidget(printer_, this);
    layout->addWidget(view_, 1);
    QObject::connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (doc_.pageCount() > 0)
            paintDocument(*printer, doc_);
    });
    QObject::connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] {
        updatePageLabel();
        keepFirstPageAtTop();
    });
    // The view centres its scene whenever it is laid out or zoomed, which shows the middle of
    // the first page; until the reader moves, the preview stays at the top of page 1.
    view_->installEventFilter(this);
    if (auto* pages = view_->findChild<QGraphicsView*>()) {
        QObject::connect(pages->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { readerMoved_ = true; });
        pages->viewport()->installEventFilter(this);
    }

    print->setEnabled(doc_.pageCount() > 0);
    save->setEnabled(doc_.pageCount() > 0 && options_.exports != 0);
    QObject::connect(print, &QAction::triggered, this, [this] { PrintBtnClick(); });
    QObject::connect(save, &QAction::triggered, this, [this] { SaveBtnClick(); });
    QObject::connect(first, &QAction::triggered, this, [this] { showPage(1); });
    QObject::connect(prior, &QAction::triggered, this, [this] { showPage(currentPage() - 1); });
    QObject::connect(next, &QAction::triggered, this, [this] { showPage(currentPage() + 1); });
    QObject::connect(last, &QAction::triggered, this, [this] { showPage(doc_.pageCount()); });
    QObject::connect(fit, &QAction::triggered, view_, &QPrintPreviewWidget::fitInView);
    QObject::connect(width, &QAction::triggered, view_, &QPrintPreviewWidget::fitToWidth);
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
    delete view_;
    view_ = nullptr;
    delete printer_;
}

int PreviewWindow::currentPage() const
{
    return view_->currentPage();
}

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
    if (auto* pages = view_->findChild<QGraphicsView*>())
        pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->minimum());
}

bool PreviewWindow::isAtTop() const
{
    const auto* pages = view_->findChild<QGraphicsView*>();
    return pages && pages->verticalScrollBar()->value() == pages->verticalScrollBar()->minimum();
}

void PreviewWindow::showPage(int page)
{
    if (doc_.pageCount() == 0)
        return;
    readerMoved_ = true;
    view_->setCurrentPage(std::clamp(page, 1, doc_.pageCount()));
    updatePageLabel();
}

void PreviewWindow::updatePageLabel()
{
    pageLabel_->setText(tr("Page %1 of %2").arg(doc_.pageCount() ? view_->currentPage() : 0).arg(doc_.pageCount()));
}

QString PreviewWindow::saveFilter() const
{
    QStringList filters;
    for (const FormatInfo& info : kFormats)
        if (options_.exports & int(info.format))
            filters << QString::fromLatin1(info.filter);
    return filters.join(QStringLiteral(";;"));
}

bool PreviewWindow::saveAs(const QString& chosen)
{
    QString path = chosen;
    QString suffix = QFileInfo(path).suffix().toLower();
    const FormatInfo* match = nullptr;
    for (const FormatInfo& info : kFormats)
        if ((options_.exports & int(info.format)) && suffix == QLatin1String(info.suffix))
            match = &info;
    if (!match && suffix.isEmpty() && (options_.exports & int(ExportFormat::Pdf))) {
        match = &kFormats[0];
        path += QStringLiteral(".pdf");
    }
    if (!match) {
        ui::showError(tr("This report can be saved as %1 only.").arg(saveFilter().replace(QStringLiteral(";;"), QStringLiteral(", "))));
        return false;
    }
    try {
        exportTo(doc_, match->format, path);
    } catch (const Error& error) {
        ui::showError(error.message());
        return false;
    }
    return true;
}

void PreviewWindow::SaveBtnClick()
{
    if (doc_.pageCount() == 0 || options_.exports == 0)
        return;
    QString proposed = windowTitle().trimmed();
    if (proposed.isEmpty())
        proposed = QStringLiteral("report");
    for (QChar bad : QStringLiteral("/\\:*?\"<>|"))
        proposed.replace(bad, QLatin1Char('_'));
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

PreviewWindow* Preview::show(Document doc, const QString& caption, const PreviewOptions& options, QWidget* parent)
{
    auto* window = new PreviewWindow(std::move(doc), caption, options, parent);
    const bool maximised = options.zoom != PreviewOptions::Zoom::FitPage;
    if (options.modal) {
        if (maximised)
            window->setWindowState(Qt::WindowMaximized);
        ui::showModal(*window);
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

bool Preview::isOpen(const QString& caption)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible() && window->windowTitle() == caption)
            return true;
    return false;
}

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
