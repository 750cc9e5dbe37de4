// TWorkTypeDiaForm ("Generate Clients' Work Type Report"): the balances of the job cards of one
// work type for a period.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/WorkTypeReport.h"

namespace jobreports {

class TWorkTypeDiaForm : public JobReportDialog {
public:
    explicit TWorkTypeDiaForm(QWidget* parent = nullptr);

    bool bValidWT = false;
    ui::CodeChoice* WorkType = nullptr;

    WorkTypeChoice choice() const { return {iCoyCode, WorkType->code(), period()}; }
    report::Document build() override { return TWTReport1Form::build(connection(), choice()); }

protected:
    // A work type not on file makes nothing; its name line already says so.
    bool mayRun(Run) override { return bValidWT; }
    report::PreviewOptions previewOptions() const override { return exportsOf(QStringLiteral("TWTReport1Form")); }
};

} // namespace jobreports
