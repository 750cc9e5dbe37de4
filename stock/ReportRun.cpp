// Running a stock report from its dialog.
#include "stock/ReportRun.h"

#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"

namespace stock {

// Runs a report's build function with progress and error handling around it, then sends the
// finished document to a preview or a printer. Failures of the handled kinds become messages here,
// so a caller of buildReport only has to test for an empty result before going on to
// previewOrPrint.
std::optional<report::Document> buildReport(QWidget* parent, int rows,
                                            const std::function<report::Document(const RowProgress&)>& build)
{
    try {
        // The build function receives an empty callback here and must test it before calling it.
        if (rows <= 0)
            return build({});
        ui::ProgressDialog progress(QStringLiteral("Preparing the report..."), parent);
        // A few hundred updates of the window are plenty; one per row would cost more than the row.
        const int every = qMax(1, rows / 200);
        int done = 0;
        return build([&] {
            ++done;
            // With 1000 rows the window is updated at rows 5, 10, 15 and so on, and the rows
            // between simply continue. With 50 rows the division gives 0, which qMax raises to 1,
            // so the remainder never divides by zero.
            return done % every != 0 || progress.carryOn(done, rows);
        });
    } catch (const ReportCancelled&) {
        return std::nullopt;
    } catch (const db::Error& e) {
        ui::showError(e.message());
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
    return std::nullopt;
}

void previewOrPrint(QWidget* parent, report::Document doc, const QString& caption, bool preview,
                    const report::PreviewOptions& options, const report::PrinterChoice& printer)
{
    try {
        if (preview) {
            // A printer already set in the options wins over the `printer` argument.
            report::PreviewOptions withPrinter = options;
            if (!withPrinter.printer)
                withPrinter.printer = printer;
            report::Preview::show(std::move(doc), caption, withPrinter, parent);
        } else {
            report::print(doc, printer);
        }
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

report::PrinterChoice printerAt(int index)
{
    return index < 0 ? report::PrinterChoice::systemDefault() : report::PrinterChoice::byIndex(index);
}

} // namespace stock
