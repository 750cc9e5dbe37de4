// The staff timesheet dialog.
#include "jobs/TSLedgerRptForm.h"

#include <QDateEdit>
#include <QLabel>

#include "jobs/TSDirectForm.h"
#include "jobs/TimesheetReports.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

namespace jobs {

TTSLedgerRptForm::TTSLedgerRptForm(QWidget* parent)
    : TimesheetReportDialog(parent, {.section = QStringLiteral("TSLedgerRptForm"),
                                     .title = QStringLiteral("Generate staff  timesheet"), .helpContext = 262,
                                     .colour = ui::WheatColour, .daysBack = 14, .printText = QStringLiteral("&Print"),
                                     .fromText = QStringLiteral("From"), .toText = QStringLiteral("To"),
                                     .exports = int(report::ExportFormat::Csv) | int(report::ExportFormat::Xlsx)
                                         | int(report::ExportFormat::Pdf)})
{
    EmpNameLabel = new QLabel(this);
    layOut(EmpNameLabel);
}

TTSLedgerRptForm::~TTSLedgerRptForm() = default;

void TTSLedgerRptForm::FormShow()
{
    EmpNameLabel->setText(TSDirectForm ? TSDirectForm->employeeName() : QString());
}

report::Document TTSLedgerRptForm::build()
{
    return buildStaffTimesheet(connection(), iCoyCode, TSDirectForm ? TSDirectForm->employeeCode() : QString(),
                               TSDirectForm ? TSDirectForm->employeeName() : QString(), FromDatePicker->date(),
                               ToDatePicker->date());
}

} // namespace jobs
