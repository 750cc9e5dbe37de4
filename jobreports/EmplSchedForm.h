// TEmplSchedForm ("Employee/Vehicle report for"): the job cards planned to start in a period,
// of one staff member or of every one, with their bar codes, addresses and running totals.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/JobScheduleReports.h"

namespace jobreports {

class TEmplSchedForm : public JobReportDialog {
public:
    explicit TEmplSchedForm(QWidget* parent = nullptr);

    bool bValidClient = false;
    bool bCanProceed = false;
    bool bValidEmployee = false;
    ui::CodeChoice* Staff = nullptr;
    QCheckBox* SelectedJobCheck = nullptr;  // "Selected job"

    StaffScheduleChoice choice() const;
    report::Document build() override;

protected:
    QString layoutName() const override { return QStringLiteral("TEmpJobsStartEndReptForm"); }
};

} // namespace jobreports
