// TSelEmplRptForm ("Generate Selected Employee and Client Timesheet reports"): one staff
// member's timesheet entries on every job card, or on one job card, with hours.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/StaffTimesheetReports.h"

namespace jobreports {

class TSelEmplRptForm : public JobReportDialog {
public:
    explicit TSelEmplRptForm(QWidget* parent = nullptr);

    bool bValidEmployee = false;
    bool bValidClient = false;
    bool bCanProceed = false;
    ui::CodeChoice* Staff = nullptr;
    QCheckBox* SelectedJobCheck = nullptr;  // "Selected job card"

    StaffTimesheetChoice choice() const { return {iCoyCode, Staff->code(), selectedJobNo(), period()}; }
    report::Document build() override;

protected:
    // A staff member on file, and for one job card a customer on file; otherwise nothing is made.
    bool mayRun(Run) override;
    QString layoutName() const override;
};

} // namespace jobreports
