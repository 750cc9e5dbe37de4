// The one painter routine of reports, and what it draws on: a PDF file, a printer chosen by
// name or by its place in the printer list, or the default printer.
#pragma once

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

// The printers of this computer, in the order the system lists them.
QStringList printerNames();

// Which printer a report goes to.
class PrinterChoice {
public:
    static PrinterChoice systemDefault() { return PrinterChoice(); }
    static PrinterChoice byName(const QString& name);
    static PrinterChoice byIndex(int index);  // place in printerNames()

    // The printer's name; throws Error when no such printer is installed.
    QString resolve() const;

private:
    QString name_;
    int index_ = -1;
};

// Prints the document on the chosen printer at once, without a printer dialog.
void print(const Document& doc, const PrinterChoice& printer = PrinterChoice::systemDefault(), int copies = 1);

} // namespace report
