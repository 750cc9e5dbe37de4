// TWIPRptForm ("Work-in-progress report - all customers for :  "): the work-in-progress report
// of every job card of the company, each job on a page of its own; entries up to a date, or
// between two.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/WipReports.h"

namespace jobreports {

class TWIPRptForm : public JobReportDialog {
public:
    explicit TWIPRptForm(QWidget* parent = nullptr);

    WipChoice choice() const { return {iCoyCode, {}, {}, period()}; }
    report::Document build() override { return TAllWIPReportForm::build(connection(), choice()); }

protected:
    report::PreviewOptions previewOptions() const override { return exportsOf(QStringLiteral("TAllWIPReportForm")); }
};

} // namespace jobreports
