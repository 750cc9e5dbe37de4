// Exports of a report document, made from its placed items: each band print becomes one line of
// one table (CSV, spreadsheet: the page and column headings once, no page footers), texts are laid
// out in character columns page by page (plain text, rich text), or every item keeps its
// millimetre place on its page (HTML).
#pragma once

#include <QString>

#include "platform/report/Document.h"

namespace report {

// The formats a preview offers in its save button.
enum class ExportFormat { Pdf = 1, Csv = 2, Text = 4, Xlsx = 8, Html = 16, Rtf = 32 };
using ExportFormats = int;  // ExportFormat values or'ed together
constexpr ExportFormats kAllFormats = int(ExportFormat::Pdf) | int(ExportFormat::Csv) | int(ExportFormat::Text)
                                      | int(ExportFormat::Xlsx) | int(ExportFormat::Html) | int(ExportFormat::Rtf);

// One line per band print, its texts left to right, separated by "," (quoted when needed); the
// headings of the first page only, no page footers.
// Throws Error when the file cannot be written.
void exportCsv(const Document& doc, const QString& path);

// The pages as plain text: texts in character columns by their place on the page, pages
// separated by a form feed.
void exportText(const Document& doc, const QString& path);

// A spreadsheet: one row per band print, one cell per text left to right, the lines as the CSV
// export chooses them; texts with a number mask go in as numbers with that format.
void exportXlsx(const Document& doc, const QString& path);

// A web page: each page a box of the paper's size, every item at its millimetre place
// (pictures and bar codes embedded as PNG images).
void exportHtml(const Document& doc, const QString& path);

// Rich text: the plain-text layout of the pages in a fixed-pitch font, a page break between pages.
void exportRtf(const Document& doc, const QString& path);

// Writes `doc` in `format` (PDF through the painter).
void exportTo(const Document& doc, ExportFormat format, const QString& path);

// The contents that exportCsv and exportText write (for tests and callers that mail them).
QString csvText(const Document& doc);
QString plainText(const Document& doc);
QString htmlText(const Document& doc);
QString rtfText(const Document& doc);

} // namespace report
