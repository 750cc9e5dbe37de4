// The timesheet audit dialog.
#include "jobs/TSLedgerAuditForm.h"

#include <QDateEdit>

#include "jobs/TimesheetReports.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

namespace jobs {

TTSLedgerAuditForm::TTSLedgerAuditForm(QWidget* parent)
    : TimesheetReportDialog(parent, {.section = QStringLiteral("TSLedgerAuditForm"),
                                     .title = QStringLiteral("Generate Timesheet Ledger Audit "), .helpContext = 1230,
                                     .colour = ui::HubColour, .daysBack = 7, .printText = QStringLiteral("Print"),
                                     .fromText = QStringLiteral("&Entries between"), .toText = QStringLiteral("&And"),
                                     .exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Xlsx),
                                     // The audit dialog closes even while its preview is open.
                                     .closeAfterPrint = true, .exitWhilePreviewOpen = true})
{
    layOut(nullptr);
}

TTSLedgerAuditForm::~TTSLedgerAuditForm() = default;

report::Document TTSLedgerAuditForm::build()
{
    return buildTimesheetAudit(connection(), iCoyCode, FromDatePicker->date(), ToDatePicker->date());
}

} // namespace jobs
