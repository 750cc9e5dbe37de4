// TEmpJobCodeRptForm ("Generate Timesheet Report by project and  employee"): the timesheet
// entries of every staff member, or of one, by activity. Print and Exit close the dialog.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/StaffTimesheetReports.h"

namespace jobreports {

inline const QString InactiveStaffText = QStringLiteral(" is inactive.");

class TEmpJobCodeRptForm : public JobReportDialog {
public:
    explicit TEmpJobCodeRptForm(QWidget* parent = nullptr);

    bool bValidEmployee = false;
    ui::CodeChoice* Staff = nullptr;  // behind "&Select staff member"

    StaffTimesheetChoice choice() const { return {iCoyCode, Staff->code(), {}, period()}; }
    report::Document build() override;
    // Runs on every change of the staff code box.
    void StaffCodeChange();

protected:
    bool mayRun(Run) override;
    void resetOptions() override;
    QString layoutName() const override;
};

} // namespace jobreports
