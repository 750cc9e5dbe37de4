// The one painter routine of reports, and what it draws on: a PDF file, a printer chosen by
// name or by its place in the printer list, or the default printer.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/report/Document.h"

class QPainter;
class QPrinter;

namespace report {

// Draws page `page` of `doc` with the page's top-left corner at the painter's origin; the
// painter's device resolution turns millimetres into device pixels.
void paintPage(QPainter& painter, const Document& doc, int page);

// Sets `printer` to the document's paper (full page, no margins of its own) and draws every
// page on it. Throws Error when the printer cannot be started.
void paintDocument(QPrinter& printer, const Document& doc);

// Writes the document as a PDF file without showing anything (for e-mail attachments).
// Throws Error when the document has no page or the file cannot be written.
void exportPdf(const Document& doc, const QString& path);

// What the printing system says of one printer: whether it knows it, what it is doing and the
// reasons it gives for its state (the system's keywords: "media-empty-error", "door-open-report",
// "offline-report" ...; none when all is well).
struct PrinterState {
    enum class Activity { Idle, Printing, Stopped };
    bool known = false;
    Activity activity = Activity::Idle;
    QStringList reasons;
};

// The printers documents go to: this computer's own, unless a test installed others
// (TestPrinters). Everything that prints or lists printers asks the installed printers.
class Printers {
public:
    virtual ~Printers() = default;

    static Printers& instance();
    // Installs `printers` (the caller keeps ownership); nullptr goes back to the computer's own.
    static void install(Printers* printers);

    // The printers as the system lists them.
    virtual QStringList names() = 0;
    // The default printer; empty when none is set up.
    virtual QString defaultName() = 0;
    // Prints the document on the printer named `printer`; throws Error when it cannot.
    virtual void print(const Document& doc, const QString& printer, int copies) = 0;
    // The state of the printer named `printer` (not known when the system has no such printer).
    virtual PrinterState state(const QString& printer) = 0;
};

// The printers a test sets up: `names` (none unless given), the one at `defaultIndex` the
// default (-1: no default), each document "printed" kept instead of going to paper, and also
// written as a PDF file when a folder is given. It installs itself on construction and puts the
// previous printers back when it goes.
class TestPrinters : public Printers {
public:
    struct Printed {
        QString printer;
        int copies = 1;
        Document doc;
        QString pdf;  // the job as a PDF file (writePdfsTo), else empty
    };

    explicit TestPrinters(QStringList names = {}, int defaultIndex = 0);
    ~TestPrinters() override;
    TestPrinters(const TestPrinters&) = delete;
    TestPrinters& operator=(const TestPrinters&) = delete;

    // From now on each job is also written to `folder` as "<printer> <n>.pdf", n counting that
    // printer's jobs from 1, so a test can read what each printer was sent.
    void writePdfsTo(const QString& folder) { pdfFolder_ = folder; }

    QList<Printed> printed;
    // The state each printer reports; a printer of `names` without one is idle, any other
    // printer is not known.
    QHash<QString, PrinterState> states;

    QStringList names() override { return names_; }
    QString defaultName() override { return names_.value(defaultIndex_); }
    void print(const Document& doc, const QString& printer, int copies) override;
    PrinterState state(const QString& printer) override;

private:
    Printers* previous_ = nullptr;
    QStringList names_;
    int defaultIndex_ = 0;
    QString pdfFolder_;
    QHash<QString, int> jobs_;  // jobs sent to each printer
};

// The printers of this computer, in the order the system lists them.
QStringList printerNames();
// Whether a default printer is set up.
bool hasDefaultPrinter();

// The application's current printer: the one a label chooser took, where its labels print (and
// the print button of their previews). Empty means the default printer.
QString currentPrinter();
void setCurrentPrinter(const QString& name);
// Makes the default printer the application's current printer again.
void useDefaultPrinter();

// Which printer a report goes to.
class PrinterChoice {
public:
    static PrinterChoice systemDefault() { return PrinterChoice(); }
    static PrinterChoice current();  // the application's current printer
    static PrinterChoice byName(const QString& name);
    static PrinterChoice byIndex(int index);  // place in printerNames(); -1: the default printer

    bool isSystemDefault() const { return name_.isEmpty() && index_ < 0; }

    // The printer's name; throws Error when no such printer is installed.
    QString resolve() const;

private:
    QString name_;
    int index_ = -1;
};

// Prints the document on the chosen printer at once, without a printer dialog. A document
// sent to the default printer of a computer that has none set up opens in a modal preview
// instead (beside the active window), from which it is saved as a PDF file or printed once a
// printer is set up: the document is never lost for want of a printer. A chosen printer that
// is not installed throws Error.
void print(const Document& doc, const PrinterChoice& printer = PrinterChoice::systemDefault(), int copies = 1);

} // namespace report
