// The preview window: caption, no minimise button, the open-preview guard, save and print.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QToolBar>

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "support/ScreenFit.h"
#include "support/TestFolders.h"

namespace {

// Drives the report preview through scripted dialogs: previews are opened, paged, saved, printed
// and closed, and the results are read back from window state, grabbed pixels, written files and
// the dialog log. Most tests share one small two-page document and create the scripted dialogs
// before any window, because beeps, messages, file choices and modal forms are answered there.
// Non-modal previews come from the static show call and are deleted later through the event loop,
// so they are held in guarded pointers. Tests that press the buttons directly build the window on
// the stack instead.
report::Document twoPages()
{
    report::RowSet rows({"NAME"});
    rows.add({"First"});
    rows.add({"Second"});
    report::Report r;
    // The height of 50 less margins of 5 above and below leaves 40, exactly one detail band of 40,
    // so the two rows make two pages.
    r.setCustomPage(100, 50, {5, 5, 5, 5});
    r.detail().setHeight(40).field("NAME", 0, 0, 50, 6);
    r.setSource(rows);
    return r.build();
}

const QString kRefusal = QStringLiteral("The preview is already active.  Reselect it.");

TEST(ReportPreview, OpenPreviewRefusesASecondRunByCaption)
{
    ui::ScriptedDialogs dialogs;
    const QString caption = QStringLiteral("Work in progress");
    EXPECT_FALSE(report::Preview::isOpen(caption));
    // With no preview open under the caption the guard lets the run go on and stays silent, which
    // the beep count confirms.
    EXPECT_FALSE(report::Preview::refuseIfOpen(caption, kRefusal));
    EXPECT_EQ(dialogs.beeps(), 0);

    QPointer<report::PreviewWindow> window = report::Preview::show(twoPages(), caption);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), caption);
    // The default options give a maximised window that can be restored but not minimised.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->document().pageCount(), 2);

    // A second run with the same caption is refused; another caption is not.
    EXPECT_TRUE(report::Preview::refuseIfOpen(caption, kRefusal));
    // One refusal logs two beeps and then the text passed in, in that order.
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kRefusal}));
    EXPECT_FALSE(report::Preview::refuseIfOpen(QStringLiteral("Work in progress 2"), kRefusal));
    // The caption has to match as a whole: neither a longer caption nor a leading part of the open
    // one counts as open.
    EXPECT_FALSE(report::Preview::refuseIfOpen(QStringLiteral("Work"), kRefusal));

    // Closing the preview frees the caption.
    window->close();
    // The caption is free as soon as the window is closed, before the window object itself has
    // been deleted.
    EXPECT_FALSE(report::Preview::isOpen(caption));
    EXPECT_FALSE(report::Preview::refuseIfOpen(caption, kRefusal));
    // Deferred deletions are delivered explicitly, because no event loop is running here to do it.
    // Only after this does the guarded pointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Still the three entries of the one refusal: the calls that returned false added nothing to
    // the log.
    EXPECT_EQ(dialogs.log().size(), 3);
}

TEST(ReportPreview, OpensAtTheTopOfTheFirstPage)
{
    ui::ScriptedDialogs dialogs;
    report::RowSet rows({"NAME"});
    rows.add({"Title line"});
    report::Report r;
    r.setCustomPage(210, 297, {10, 10, 10, 10});  // a page taller than the window is wide
    r.detail().setHeight(10).field("NAME", 0, 0, 80, 6);
    r.setSource(rows);
    QPointer<report::PreviewWindow> window = report::Preview::show(r.build(), QStringLiteral("Phone list"));
    ASSERT_TRUE(window);
    // Showing the window queues layout and resize work that can move the scroll position, so
    // several rounds of events run before the position is read.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(window->isAtTop());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The preview draws the page the reader turns to, and only that page's items.
TEST(ReportPreview, DrawsThePageInView)
{
    ui::ScriptedDialogs dialogs;
    report::RowSet rows({"COLOUR"});
    rows.add({"red"});
    rows.add({"blue"});
    report::Report r;
    r.setCustomPage(50, 100, {0, 0, 0, 0});  // a page as tall as the window shows it
    r.detail().setHeight(100);
    r.detail().box(0, 0, 50, 100).pen(0).fill(QColor(200, 0, 0)).stretch();
    // The main band prints for the red row only. The blue row gets its page from the sub-detail
    // below, so each page carries one colour from a different band.
    r.detail().printWhen([](const db::Row& row) { return row.asString("COLOUR") == "red"; });
    // The sub-detail's source is made from the current main row: empty for red, one row for blue.
    // The result is two pages, red first and then blue.
    auto& blue = r.subDetail([](const db::Row& row) {
        report::RowSet one({"COLOUR"});
        if (row.asString("COLOUR") == "blue")
            one.add({"blue"});
        return report::Source(one);
    });
    blue.detail().setHeight(100).box(0, 0, 50, 100).pen(0).fill(QColor(0, 0, 200));
    r.setSource(rows);
    report::PreviewOptions fit;
    fit.zoom = report::PreviewOptions::Zoom::FitPage;
    QPointer<report::PreviewWindow> window = report::Preview::show(r.build(), QStringLiteral("Colours"), fit);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->document().pageCount(), 2);
    QCoreApplication::processEvents();
    auto* view = window->findChild<QAbstractScrollArea*>();
    ASSERT_NE(view, nullptr);
    // Grabs what the viewport really paints and samples one pixel, halfway across and 40 pixels
    // down. As each page is filled edge to edge with its colour, that pixel tells which page is
    // drawn.
    const auto middle = [view] {
        const QImage shown = view->viewport()->grab().toImage();
        return shown.pixelColor(shown.width() / 2, 40);
    };
    EXPECT_EQ(middle(), QColor(200, 0, 0));
    window->showPage(2);
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_EQ(middle(), QColor(0, 0, 200));
    // Turning back must repaint page 1 as well, so that nothing of page 2 stays in the viewport.
    window->showPage(1);
    EXPECT_EQ(middle(), QColor(200, 0, 0));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ReportPreview, ZoomedToFitAndModalPreviews)
{
    ui::ScriptedDialogs dialogs;
    report::PreviewOptions fit;
    fit.zoom = report::PreviewOptions::Zoom::FitPage;
    QPointer<report::PreviewWindow> window = report::Preview::show(twoPages(), QStringLiteral("Label"), fit);
    ASSERT_TRUE(window);
    // A preview fitted to the whole page keeps a normal window size, unlike the default one, which
    // opens maximised.
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->currentPage(), 1);
    window->showPage(2);
    EXPECT_EQ(window->currentPage(), 2);
    // Page 9 of 2 does not exist; the request leaves the preview on its last page.
    window->showPage(9);
    EXPECT_EQ(window->currentPage(), 2);
    window->close();

    // A modal preview returns when closed: the window goes through the modal-form service.
    int pagesSeen = 0;
    QString captionSeen;
    // The handler takes the place of the user in the modal window: it gets the live preview,
    // records what it shows and returns the result the form closes with.
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        pagesSeen = preview.document().pageCount();
        captionSeen = preview.windowTitle();
        return int(QDialog::Rejected);
    });
    report::PreviewOptions modal;
    modal.modal = true;
    // By the time a modal show returns, the preview is finished with, so the caller gets a null
    // pointer and not a window to hold on to.
    EXPECT_EQ(report::Preview::show(twoPages(), QStringLiteral("GST reprint"), modal), nullptr);
    EXPECT_EQ(pagesSeen, 2);
    EXPECT_EQ(captionSeen, QStringLiteral("GST reprint"));
}

// A preview that shows the whole page (the GST return) opens as a window that a 1024 x 768
// screen shows whole, with every command of its tool bar in view: none behind the overflow
// arrow.
TEST(ReportPreview, AWholePagePreviewShowsEveryCommandAndFitsASmallScreen)
{
    ui::ScriptedDialogs dialogs;
    report::PreviewOptions fit;
    fit.zoom = report::PreviewOptions::Zoom::FitPage;
    QPointer<report::PreviewWindow> window = report::Preview::show(twoPages(), QStringLiteral("GST101A"), fit);
    ASSERT_TRUE(window);
    // The tool bar lays itself out while events are processed; the size and the visibility of the
    // buttons mean nothing before that.
    QCoreApplication::processEvents();
    testing_support::expectOpensWholeOnASmallScreen(*window, QStringLiteral("whole-page preview"));
    testing_support::savePicture(*window, "ZRC_SCREENSHOTS", QStringLiteral("whole-page-preview.png"));
    auto* bar = window->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* action : bar->actions()) {
        // Separators are no commands, so they are left out of the check.
        if (action->isSeparator())
            continue;
        QWidget* shown = bar->widgetForAction(action);
        ASSERT_NE(shown, nullptr) << action->text().toStdString();
        // QToolBar hides the widgets of actions that do not fit and moves them behind its
        // extension button, so a visible widget means the command is in view.
        EXPECT_TRUE(shown->isVisible()) << action->text().toStdString();
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ReportPreview, SaveOffersTheLayoutsFormatsWithPdfFirst)
{
    testing_support::TempFolders folders;
    ui::ScriptedDialogs dialogs;
    report::PreviewOptions options;
    // The formats are combined as bit flags. CSV is named first here, yet the filter below lists
    // PDF first: the order does not follow the way the options were written.
    options.exports = int(report::ExportFormat::Csv) | int(report::ExportFormat::Pdf);
    report::PreviewWindow window(twoPages(), QStringLiteral("Timesheet"), options);
    EXPECT_EQ(window.saveFilter(), QStringLiteral("PDF files (*.pdf);;CSV files (*.csv)"));

    // Each case pairs the path typed in the chooser with the path that must exist afterwards; "c",
    // for example, must come out as "c.pdf".
    struct Case {
        QString chosen;
        QString written;  // empty: refused
    } cases[] = {
        {folders.path("a.csv"), folders.path("a.csv")},
        {folders.path("b.pdf"), folders.path("b.pdf")},
        {folders.path("c"), folders.path("c.pdf")},  // no extension: PDF
        {folders.path("d.txt"), QString()},         // not offered by this layout
        {QString(), QString()},                     // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // Drops the messages and answers of the case before, so that the counts below belong to
        // this case alone.
        dialogs.clear();
        dialogs.answerFile(c.chosen);
        window.SaveBtnClick();
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(QFile::exists(c.written));
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();
        } else {
            EXPECT_FALSE(QFile::exists(c.chosen));
            // A cancelled chooser ends without a word, while an extension the layout does not
            // offer gives exactly one message.
            EXPECT_EQ(dialogs.texts().size(), c.chosen.isEmpty() ? 0 : 1);
        }
    }
    QFile csv(folders.path("a.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The CSV holds one line per row, each ended by CR LF, the last one included, and no line of
    // column names.
    EXPECT_EQ(csv.readAll(), QByteArray("First\r\nSecond\r\n"));
    QFile pdf(folders.path("c.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with this signature, so the name without an extension got PDF content and
    // not merely a ".pdf" ending.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}

// A file chooser that closes hands the focus back to a window; the preview comes to the front
// again after saving, so its "Close" is the one at hand and not hidden behind its opener.
TEST(ReportPreview, ThePreviewStaysInFrontAfterSaving)
{
    // Scripted dialogs whose file chooser first activates another window, and only then gives the
    // scripted answer. This recreates the loss of focus that a real chooser can cause.
    struct ChooserThatHandsBack : ui::ScriptedDialogs {
        QWidget* opener = nullptr;
        QString saveFileName(const QString& caption, const QString& file, const QString& filter) override
        {
            opener->activateWindow();
            // The change of active window takes effect through events, so they are processed
            // before the chooser returns.
            QCoreApplication::processEvents();
            return ScriptedDialogs::saveFileName(caption, file, filter);
        }
    };
    testing_support::TempFolders folders;
    ChooserThatHandsBack dialogs;
    QWidget opener;
    opener.show();
    QCoreApplication::processEvents();
    // Must be set before the save: the override uses the pointer without testing it.
    dialogs.opener = &opener;
    report::PreviewWindow window(twoPages(), QStringLiteral("Stock take audit"), report::PreviewOptions());
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    // The preview has to be active before the save, or the last check would say nothing about its
    // coming back to the front.
    ASSERT_EQ(QApplication::activeWindow(), &window);
    dialogs.answerFile(folders.path("audit.pdf"));
    window.SaveBtnClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(folders.path("audit.pdf")));
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

// Escape closes the preview as its "Close" does.
TEST(ReportPreview, EscapeClosesThePreview)
{
    ui::ScriptedDialogs dialogs;
    report::PreviewWindow window(twoPages(), QStringLiteral("Stock value"), report::PreviewOptions());
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    // Keys go to the widget with the focus, as they would from a keyboard. A key press that widget
    // does not accept travels up its parents to the window; without a focus widget the window gets
    // it directly.
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the window can be checked straight after.
    QApplication::sendEvent(focused, &escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST(ReportPreview, PrintingOnAMissingPrinterShowsWhy)
{
    ui::ScriptedDialogs dialogs;
    report::PreviewOptions options;
    options.printer = report::PrinterChoice::byName(QStringLiteral("Label printer that is not there"));
    report::PreviewWindow window(twoPages(), QStringLiteral("Label"), options);
    window.PrintBtnClick();
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The message has to name the printer asked for, so that the user can tell which one is
    // missing.
    EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("Label printer that is not there")));
}

// Print sent to the default printer of a computer without a printer: the document opens in a
// modal preview, whose own Print says why it cannot and offers the save as a PDF file. With a
// printer the document goes straight to it; a chosen printer that is missing is still an error.
TEST(ReportPreview, WithoutAPrinterPrintShowsThePreviewToSaveFrom)
{
    ui::ScriptedDialogs dialogs;
    testing_support::TempFolders folders;
    const QString pdf = folders.path("saved.pdf");
    report::Document doc = twoPages();
    // The title matters here: it becomes the caption of the preview that opens in place of
    // printing.
    doc.title = QStringLiteral("Credit note");
    {
        // The fake printers are confined to this block, so the set without any printer below
        // starts after they are gone.
        report::TestPrinters office({"Office laser", "Label printer"});
        report::print(doc, report::PrinterChoice::systemDefault(), 2);
        ASSERT_EQ(office.printed.size(), 1);
        // The default printer resolves to the first of the fake names, and the number of copies is
        // passed on unchanged.
        EXPECT_EQ(office.printed.first().printer, "Office laser");
        EXPECT_EQ(office.printed.first().copies, 2);
        EXPECT_TRUE(dialogs.formsShown().isEmpty());
    }
    report::TestPrinters none;
    EXPECT_FALSE(report::hasDefaultPrinter());
    EXPECT_TRUE(report::printerNames().isEmpty());
    QStringList shown;
    QString caption;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        caption = preview.windowTitle();
        // The file answer has to be ready before Print is pressed, because the save is offered
        // inside that call.
        dialogs.answerFile(pdf);
        preview.PrintBtnClick();
        return int(QDialog::Rejected);
    });
    report::print(doc);
    EXPECT_EQ(shown, QStringList({"First", "Second"}));
    EXPECT_EQ(caption, "Credit note");
    // The message appears once, from the Print pressed inside the preview; opening the preview in
    // place of printing adds none.
    EXPECT_EQ(dialogs.texts(), QStringList({report::NoPrinterText}));
    QFile saved(pdf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.read(5).startsWith("%PDF-"));
    EXPECT_TRUE(none.printed.isEmpty());
    // Only the default choice falls back to a preview. A printer asked for by name or by index
    // throws when it is not there, and index 0 is already out of range in an empty list.
    EXPECT_THROW(report::print(doc, report::PrinterChoice::byName(QStringLiteral("Label printer"))), report::Error);
    EXPECT_THROW(report::print(doc, report::PrinterChoice::byIndex(0)), report::Error);
}

} // namespace
