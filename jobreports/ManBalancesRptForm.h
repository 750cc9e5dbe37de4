// TManBalancesRptForm ("Generate Manager's Client Balances Report"): the manager's job balances
// of one staff member's job cards for a period, as a summary or in detail.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/ManagerReports.h"

class QRadioButton;

namespace jobreports {

inline const QString StaffCodeRequiredText = QStringLiteral("A valid staff code is required");

class TManBalancesRptForm : public JobReportDialog {
public:
    explicit TManBalancesRptForm(QWidget* parent = nullptr);

    bool bValidEmployee = false;
    ui::CodeChoice* Staff = nullptr;
    QRadioButton* SummaryRadio = nullptr;  // " Contents ": "Summary"
    QRadioButton* DetailedRadio = nullptr;  // and "Detailed"

    ManagerChoice choice() const { return {iCoyCode, Staff->code(), period()}; }
    bool detailed() const;
    report::Document build() override;

protected:
    bool mayRun(Run) override;
    void resetOptions() override;
    report::PreviewOptions previewOptions() const override;
};

} // namespace jobreports
