// The manager's job balances dialog.
#include "jobreports/ManBalancesRptForm.h"

#include <QRadioButton>

#include "jobs/EmpListForm.h"
#include "jobs/WorkTypeForm.h"
#include "platform/ui/Dialogs.h"

namespace jobreports {

// Collects a staff code, a date range and a choice of summary or detail, and turns them into one
// of two reports. detailed() decides both which document build() makes and which name
// previewOptions() passes on. A set bValidEmployee lets a run through; otherwise mayRun() leaves
// the answer to ui::refuse().
TManBalancesRptForm::TManBalancesRptForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TManBalancesRptForm"))
{
    Staff = addLookUp(jobs::staffCodes(), bValidEmployee);
    addDates();
    addRadioPair(QStringLiteral(" Contents "), SummaryRadio, QStringLiteral("Summary"), DetailedRadio,
                 QStringLiteral("Detailed"));
    SummaryRadio->setChecked(true);
    resize(520, 300);
}

bool TManBalancesRptForm::detailed() const
{
    return DetailedRadio->isChecked();
}

bool TManBalancesRptForm::mayRun(Run)
{
    return bValidEmployee || ui::refuse(StaffCodeRequiredText);
}

void TManBalancesRptForm::resetOptions()
{
    SummaryRadio->setChecked(true);
}

report::Document TManBalancesRptForm::build()
{
    return detailed() ? TManIncomeForm1::build(connection(), choice())
                      : TManAllClientBalanceForm::build(connection(), choice());
}

report::PreviewOptions TManBalancesRptForm::previewOptions() const
{
    // Must name the same layout that build() picks for the current radio button.
    return exportsOf(detailed() ? QStringLiteral("TManIncomeForm1") : QStringLiteral("TManAllClientBalanceForm"));
}

} // namespace jobreports
