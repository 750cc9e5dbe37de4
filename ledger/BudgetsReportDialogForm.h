// The budget and actuals report's choices: the budgets by status or one account's budgets, for
// the whole company or one department.
#pragma once

#include "ledger/BudgetReport.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace ledger {

// The company's departments, chosen by their code.
ui::CodeTable budgetDepartments(const QString& caption);

class TBudgetsReportDialogForm : public report::ReportDialog {
public:
    explicit TBudgetsReportDialogForm(QWidget* parent = nullptr);

    QGroupBox* ReportTypeGroup = nullptr;
    QRadioButton* ActiveRadio = nullptr;
    QRadioButton* TrialRadio = nullptr;
    QRadioButton* InactiveRadio = nullptr;
    QRadioButton* AllRadio = nullptr;
    QCheckBox* SingleCheck = nullptr;
    ui::CodeChoice* Budget = nullptr;
    QLabel* StatusLabel = nullptr;
    QCheckBox* DeptCheck = nullptr;
    ui::CodeChoice* Dept = nullptr;

    bool bValidCode = false;
    QString sFullCode;
    bool bValidDept = false;
    QString sLinkCode;

    // The report the choices ask for.
    BudgetReportChoice choice() const;
    report::Document build() override;

protected:
    bool mayRun(Run) override;
    void resetChoices() override;

private:
    void budgetChanged();
    void deptChanged();
};

} // namespace ledger
