// The workshop company control form: views and edits the first company control record
// (identity, staff rate unit, customer codes, sales tax, billing, job budgets, backup on close,
// default item type).
#pragma once

#include "company/CompanyEditor.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace shell {

class TQORControlForm : public company::CompanyEditor {
public:
    explicit TQORControlForm(QWidget* parent = nullptr);  // FormCreate
    ~TQORControlForm() override;

    void FormActivate() override;

    void SaveBtnClick() override;
    void RegisteredClick();
    void BudgetEnableClick();
    void WarningsEnableClick();
    void EftposBtnClick();  // "Activate EFTPOS": the company's EFTPOS settings

    void LoadControls() override;

    // Controls of this editor beside the shared ones, named after what they hold.
    QSpinBox* NoMinutesSpin = nullptr;
    QSpinBox* PayDueDaySpin = nullptr;
    QCheckBox* BudgetEnableCheck = nullptr;
    QSpinBox* MinBudgetSpin = nullptr;
    QSpinBox* MaxBudgetSpin = nullptr;
    QCheckBox* WarningsCheck = nullptr;
    QSpinBox* WarnLevelSpin = nullptr;
    QComboBox* ItemTypeCombo = nullptr;
    QPushButton* EftposBtn = nullptr;

protected:
    // The boxes that follow the ticks: the code number, the tax boxes, the budget boxes.
    void modeChanged() override;

private:
    void buildLayout();
};

} // namespace shell
