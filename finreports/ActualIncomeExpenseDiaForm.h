// The choices of the actuals by month report: the start of the reporting period (twelve months
// from there), GST in or out, the whole company or one department.
#pragma once

#include "finreports/ActualsDialog.h"

namespace finreports {

struct ActualsByMonthChoice;

class TActualIncomeExpenseDiaForm : public ActualsDialog {
public:
    explicit TActualIncomeExpenseDiaForm(QWidget* parent = nullptr);

    // The report the choices ask for.
    ActualsByMonthChoice choice() const;
    report::Document build() override;

protected:
    void resetChoices() override;
};

} // namespace finreports
