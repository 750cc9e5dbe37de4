// The timesheet audit dialog.
#include "jobs/TSLedgerAuditForm.h"

#include <QDateEdit>

#include "jobs/TimesheetReports.h"
#include "platform/report/Export.h"

namespace jobs {

// Sets up a date range dialog and turns the chosen range into the timesheet audit of one company.
// The constructor gives the base dialog its fixed settings and adds the range, and build() makes
// the document from the dates held at the moment it is called. This class does not set iCoyCode,
// so it must hold the company before build() runs.
TTSLedgerAuditForm::TTSLedgerAuditForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("TSLedgerAuditForm"), .placement = ui::Placement::Position,
                                .title = QStringLiteral("Generate Timesheet Ledger Audit "), .helpContext = 1230,
                                .colour = ui::HubColour, .previewCaption = TimesheetCaption,
                                .stillActiveText = TimesheetStillActive,
                                // The audit dialog closes even while its preview is open.
                                .leaveWhilePreviewOpen = true,
                                .preview = {.exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Xlsx)},
                                .printText = QStringLiteral("Print"), .closeAfterPrint = true})
{
    addDateRange({.fromText = QStringLiteral("&Entries between"), .toText = QStringLiteral("&And"), .daysBack = 7});
    // These are second pointers to the pickers in Dates. build() reads through Dates, so pointing
    // them elsewhere would not change the range reported.
    FromDatePicker = Dates->FromPicker;
    ToDatePicker = Dates->ToPicker;
    resize(420, 170);
}

TTSLedgerAuditForm::~TTSLedgerAuditForm() = default;

report::Document TTSLedgerAuditForm::build()
{
    return buildTimesheetAudit(connection(), iCoyCode, Dates->from(), Dates->to());
}

} // namespace jobs
