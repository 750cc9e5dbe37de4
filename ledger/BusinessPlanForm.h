// The business plan's choices: the budgets' status, the date range, the company or one
// department, the private accounts and a summary.
#pragma once

#include "ledger/BusinessPlan.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;

namespace ledger {

class TBusinessPlanForm : public report::ReportDialog {
public:
    explicit TBusinessPlanForm(QWidget* parent = nullptr);

    QGroupBox* TypeGroup = nullptr;
    QRadioButton* ActiveRadio = nullptr;
    QRadioButton* TrialRadio = nullptr;
    QRadioButton* InactiveRadio = nullptr;
    QDateEdit* BegDate = nullptr;
    QDateEdit* EndDate = nullptr;
    ui::CodeChoice* Dept = nullptr;  // behind "By department"
    QCheckBox* AllAcctsCheck = nullptr;
    QCheckBox* SummaryCheck = nullptr;

    QString sLinkCode;
    bool bValidDept = false;

    BusinessPlanChoice choice() const;
    report::Document build() override;

protected:
    bool mayRun(Run) override;
    void resetChoices() override;

private:
    void deptChanged();
};

} // namespace ledger
