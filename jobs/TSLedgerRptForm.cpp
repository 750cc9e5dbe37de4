// The staff timesheet dialog.
#include "jobs/TSLedgerRptForm.h"

#include <QDateEdit>
#include <QLabel>

#include "jobs/TimesheetReports.h"
#include "platform/report/Export.h"

namespace jobs {

// Sets up the dialog that reports one staff member's timesheet over a date range. The opener fills
// sEmpCode and sEmpName after construction; FormShow() then puts the name on the label, and
// build() passes both, with the company and the dates, to the report builder.
TTSLedgerRptForm::TTSLedgerRptForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("TSLedgerRptForm"), .placement = ui::Placement::Position,
                                .title = QStringLiteral("Generate staff  timesheet"), .helpContext = 262,
                                .colour = ui::WheatColour, .previewCaption = TimesheetCaption,
                                .stillActiveText = TimesheetStillActive,
                                .preview = {.exports = int(report::ExportFormat::Csv) | int(report::ExportFormat::Xlsx)
                                                | int(report::ExportFormat::Pdf)}})
{
    EmpNameLabel = new QLabel(this);
    addRow(EmpNameLabel);
    addDateRange({.fromText = QStringLiteral("From"), .toText = QStringLiteral("To"), .daysBack = 14});
    FromDatePicker = Dates->FromPicker;
    ToDatePicker = Dates->ToPicker;
    resize(420, 170);
}

TTSLedgerRptForm::~TTSLedgerRptForm() = default;

void TTSLedgerRptForm::FormShow()
{
    // The name is still empty while the constructor runs, so the label is filled here. A later
    // change to sEmpName would reach the report but not the label until FormShow() runs again.
    EmpNameLabel->setText(sEmpName);
}

report::Document TTSLedgerRptForm::build()
{
    return buildStaffTimesheet(connection(), iCoyCode, sEmpCode, sEmpName, Dates->from(), Dates->to());
}

} // namespace jobs
