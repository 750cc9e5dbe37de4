// TTSLedgerRptForm ("Generate staff  timesheet"): prints or previews the timesheet of the staff
// member shown on the timesheet screen over a date range.
#pragma once

#include "jobs/TimesheetReportDialog.h"

namespace jobs {

class TTSLedgerRptForm : public TimesheetReportDialog {
public:
    explicit TTSLedgerRptForm(QWidget* parent = nullptr);
    ~TTSLedgerRptForm() override;

    QLabel* EmpNameLabel = nullptr;

    void FormShow() override;
    report::Document build() override;
};

} // namespace jobs
