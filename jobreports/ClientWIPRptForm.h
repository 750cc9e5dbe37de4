// TClientWIPRptForm ("Enter dates for Client's W.I.P. Report"): the work-in-progress report of
// one job card, opened for the current job by quick entry's "W.I.P." and job billing's
// " WIP progress report"; entries up to a date, or between two.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/WipReports.h"

class QLabel;

namespace jobreports {

class TClientWIPRptForm : public JobReportDialog {
public:
    explicit TClientWIPRptForm(QWidget* parent = nullptr);

    // Set by the opener (the company code keeps this dialog's own spelling).
    int& iCoycode = iCoyCode;
    QString sJobNo;      // the job card's JOBNO
    QString sClientCoy;  // the customer's CLIENTCOY

    QLabel* CustomerNameLabel = nullptr;
    QLabel* JobLabel = nullptr;

    // What the layout is made from: the customer found by sClientCoy, the job, the dates.
    WipChoice choice();
    report::Document build() override;

protected:
    void resetOptions() override;
    report::PreviewOptions previewOptions() const override { return exportsOf(QStringLiteral("TClientWIPReportForm")); }
};

} // namespace jobreports
