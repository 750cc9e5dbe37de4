// The choices of the actuals against budget report: the financial year to date, the first report
// month and one or two months, GST in or out, the whole company or one department.
#pragma once

#include "finreports/ActualsDialog.h"

class QSpinBox;

namespace finreports {

struct ActualsVsBudgetChoice;

class TIncomeExpenseDiaForm : public ActualsDialog {
public:
    explicit TIncomeExpenseDiaForm(QWidget* parent = nullptr);

    QDateEdit* FromDatePicker = nullptr;
    QSpinBox* SpinEdit1 = nullptr;

    // The report the choices ask for.
    ActualsVsBudgetChoice choice() const;
    report::Document build() override;

protected:
    void resetChoices() override;
};

} // namespace finreports
