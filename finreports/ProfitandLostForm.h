// The profit and loss choices: a date range, then either the revenue statement (the whole
// company or one department, with or without GST, all entries or the taxable ones) or the
// income statement of the whole company. The dates and the department go back to their
// defaults whenever the dialog comes back into focus; the other options keep their state.
#pragma once

#include "platform/report/ReportDialog.h"

class QCheckBox;
class QWidget;

namespace finreports {

class TProfitandLostForm : public report::ReportDialog {
public:
    explicit TProfitandLostForm(QWidget* parent = nullptr);

    ui::CodeChoice* Dept = nullptr;  // behind "&Report for Specific Department"
    QCheckBox* ExclGSTCheck = nullptr;
    QCheckBox* TaxableCheck = nullptr;
    QCheckBox* IncomeCheck = nullptr;

    bool bValidDept = false;
    QString sLinkCode;

    report::Document build() override;

protected:
    void resetChoices() override;

private:
    void deptChanged();
};

} // namespace finreports
