// Running a stock report from its dialog: the build under a progress window, its errors shown,
// then the preview or the print.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/report/Document.h"
#include "platform/report/Preview.h"
#include "stock/StockReports.h"

class QWidget;

namespace stock {

// Builds a report over `rows` rows under a progress window (none when rows is 0). Returns
// nothing when the user cancelled or the build failed (its message shown).
std::optional<report::Document> buildReport(QWidget* parent, int rows,
                                            const std::function<report::Document(const RowProgress&)>& build);

// Shows the document in a preview captioned `caption`, or prints it on `printer`; a failed
// print says why.
void previewOrPrint(QWidget* parent, report::Document doc, const QString& caption, bool preview,
                    const report::PreviewOptions& options = {},
                    const report::PrinterChoice& printer = report::PrinterChoice::systemDefault());

// The printer of a printer index (-1 or none: the default printer).
report::PrinterChoice printerAt(int index);

} // namespace stock
