// TAllTimeSheetFm ("Generate Timesheet Reports for all Clients and all Employees"): every
// customer's timesheet entries by job card, activity and staff member, or one job card's.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/TimesheetReports.h"

namespace jobreports {

class TAllTimeSheetFm : public JobReportDialog {
public:
    explicit TAllTimeSheetFm(QWidget* parent = nullptr);

    bool bValidClient = false;
    bool bCanProceed = false;
    QCheckBox* SelectedJobCheck = nullptr;  // "Selected job"

    AllTimesheetChoice choice() const { return {iCoyCode, selectedJobNo(), period()}; }
    report::Document build() override;

protected:
    // One job card's report needs a customer on file with a job card; otherwise nothing is made.
    bool mayRun(Run) override;
    QString layoutName() const override;
};

} // namespace jobreports
