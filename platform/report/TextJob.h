// A plain text printed as it stands (a terminal's receipt, a log): one job of fixed-pitch
// lines, as many pages as the lines need, on the chosen printer (the default one unless told).
#pragma once

#include <QString>

#include "platform/report/Document.h"
#include "platform/report/Output.h"

namespace report {

// The document of `text`: one fixed-pitch text item per line, line breaks of any kind
// (CR LF, LF, CR) ending a line, trailing blanks kept out; nothing when the text is empty.
Document plainTextDocument(const QString& text, const QString& title = {});

// Prints `text` as one job (nothing for an empty text). Throws Error as report::print does.
void printPlainText(const QString& text, const QString& title = {},
                    const PrinterChoice& printer = PrinterChoice::systemDefault());

} // namespace report
