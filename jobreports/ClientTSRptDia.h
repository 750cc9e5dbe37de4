// TClientTSRptDia ("Generate Client Timesheet Reports"): one customer's timesheet entries, of
// all its job cards or of one, all entries or only the unbilled ones, with hours.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/TimesheetReports.h"

class QRadioButton;

namespace jobreports {

class TClientTSRptDia : public JobReportDialog {
public:
    explicit TClientTSRptDia(QWidget* parent = nullptr);

    QRadioButton* AllRadio = nullptr;       // " Entries ": "All "
    QRadioButton* UnbilledRadio = nullptr;  // and "Unbilled only"
    QRadioButton* AllJobsRadio = nullptr;   // " Coverage ": "All customer jobs"
    QRadioButton* ByJobRadio = nullptr;     // and "By selected job"

    ClientTimesheetChoice choice() const;
    report::Document build() override;

protected:
    void resetOptions() override;
    // Print and Preview are there while the current customer has a job card.
    void customerLookedUp() override;
    QString layoutName() const override;

private:
    bool validClient_ = false;
    bool hasJobs_ = false;
};

} // namespace jobreports
