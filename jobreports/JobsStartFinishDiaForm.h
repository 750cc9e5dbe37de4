// TJobsStartFinishDiaForm ("Produce jobs schedule."): the company's job cards planned to finish
// between two dates, with their bar codes and what was invoiced and paid on each.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/JobScheduleReports.h"

namespace jobreports {

class TJobsStartFinishDiaForm : public JobReportDialog {
public:
    explicit TJobsStartFinishDiaForm(QWidget* parent = nullptr);

    JobDatesChoice choice() const;
    report::Document build() override;

protected:
    QString layoutName() const override { return QStringLiteral("TJobsStartEndReptForm"); }
};

} // namespace jobreports
