// TAllOverheadForm ("Generate a report of all overheads"): every staff member's overhead time
// in a period, by staff member or by overhead.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/OverheadReports.h"

class QRadioButton;

namespace jobreports {

class TAllOverheadForm : public JobReportDialog {
public:
    explicit TAllOverheadForm(QWidget* parent = nullptr);

    QRadioButton* ByStaffRadio = nullptr;     // "  Report Grouping  ": "Overheads by staff"
    QRadioButton* StaffCostRadio = nullptr;   // and "Staff overhead cost"

    OverheadChoice choice() const;
    report::Document build() override;

protected:
    void resetOptions() override;
    QString layoutName() const override;
};

} // namespace jobreports
