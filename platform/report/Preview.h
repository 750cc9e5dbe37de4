// The preview window of reports and labels: the pages as they will print, with print, save
// (export) and zoom; and the guard that refuses a second run of a report whose preview is open.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/report/Document.h"
#include "platform/report/Export.h"
#include "platform/report/Output.h"
#include "platform/ui/Form.h"

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace report {

class PageView;

// The preview's print button on a computer without a printer: the save follows.
inline const QString NoPrinterText =
    QStringLiteral("No printer is set up on this computer.  Save the report as a PDF file instead.");

struct PreviewOptions {
    enum class Zoom { Maximised, FitPage, MaximisedWholePage };
    // Maximised window showing the page's width, a window with the whole page in view, or a
    // maximised window with the whole page in view (labels).
    Zoom zoom = Zoom::Maximised;
    bool modal = false;           // modal previews return when closed
    ExportFormats exports = kAllFormats;  // what the save button offers; PDF is proposed first
    std::optional<PrinterChoice> printer;  // where the print button prints (default printer otherwise)
    // What must hold around the print button's print (labels taken off a queue only once they
    // printed): it calls `print` to send the pages, or refuses by throwing Error, whose message
    // the preview shows.
    std::function<void(const std::function<void()>& print)> aroundPrint;
    // A save as PDF goes through `aroundPrint` too: the pages saved as PDF count as printed.
    bool pdfIsPrint = false;
    // Asked when the window is about to close: false keeps it open.
    std::function<bool()> closeQuery;
};

// A preview window. It has no minimise button, deletes itself when closed when shown
// modeless, and carries the caption by which openers find it.
class PreviewWindow : public ui::Form {
public:
    PreviewWindow(Document doc, const QString& caption, const PreviewOptions& options, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const Document& document() const { return doc_; }
    const PreviewOptions& options() const { return options_; }
    int currentPage() const;  // 1-based
    void showPage(int page);  // 1-based
    // Whether the top of the pages is in view (as it is when the preview opens).
    bool isAtTop() const;

    // The save button: asks for a file (PDF proposed) and writes the chosen format.
    void SaveBtnClick();
    // The print button: prints every page on the chosen printer; without a default printer it
    // says so and offers the save.
    void PrintBtnClick();
    // Writes one export format; shows the error and returns false when it fails.
    bool saveAs(const QString& path);
    // The save dialog's filter, PDF first, limited to the offered formats.
    QString saveFilter() const;

    bool FormCloseQuery() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePageLabel();
    void keepFirstPageAtTop();
    bool readerMoved_ = false;
    Document doc_;
    PreviewOptions options_;
    PageView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

class Preview {
public:
    // Opens a preview of `doc` captioned `caption`. Modeless (returns the open window) unless
    // the options ask for modal, then returns after the window closed (nullptr). Pass the
    // opening form as `parent`: forms are shown modally, and only their own windows stay usable
    // beside them; the preview closes with its opener.
    static PreviewWindow* show(Document doc, const QString& caption, const PreviewOptions& options = {},
                               QWidget* parent = nullptr);
    // Whether a window of the application carrying `caption` is open.
    static bool isOpen(const QString& caption);
    // When a window captioned `caption` is open: two beeps and `message`, and true (refused).
    static bool refuseIfOpen(const QString& caption, const QString& message);
};

} // namespace report
