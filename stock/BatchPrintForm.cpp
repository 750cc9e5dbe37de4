// The expiring batches dialog.
#include "stock/BatchPrintForm.h"

#include "stock/StockReports.h"

namespace stock {

// Asks for a range of expiry days and hands it, with the company, to batchExpiryReport, whose
// document the base dialog previews or prints.
TBatchPrintForm::TBatchPrintForm(QWidget* parent)
    : report::ReportDialog(parent, {.title = QStringLiteral("Select batches to print"), .colour = ui::WheatColour,
                                .previewCaption = kBatchReportCaption, .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"), .exitText = QStringLiteral("Exit"),
                                .keepChoices = true})
{
    addDateRange({.fromText = QStringLiteral("Expires between : "), .toText = QStringLiteral("and :"), .daysBack = 0,
                  .daysAhead = 30});
    // Dates is used after addDateRange has run, and build() reads both days through these two
    // pointers, so they must be set before a report is asked for.
    StartDate = Dates->FromPicker;
    StopDate = Dates->ToPicker;
    resize(420, 180);
}

report::Document TBatchPrintForm::build()
{
    return batchExpiryReport(connection(), iCoyCode, StartDate->date(), StopDate->date());
}

} // namespace stock
