// The staff member's timesheet report dialog.
#include "jobreports/SelEmplRptForm.h"

#include <QCheckBox>
#include <QLabel>

#include "jobs/EmpListForm.h"

namespace jobreports {

// Sets up a report on one staff member's timesheet entries, where the tick in SelectedJobCheck
// steers the rest. When it is set, mayRun() also asks for a valid customer, and layoutName() and
// build() switch from the all-jobs layout to the one-job layout. The look-ups are given the bValid
// flags that mayRun() reads.
TSelEmplRptForm::TSelEmplRptForm(QWidget* parent) : JobReportDialog(parent, QStringLiteral("TSelEmplRptForm"))
{
    addDates();
    Staff = addLookUp(jobs::staffCodes(), bValidEmployee);
    Staff->CodeLabel->setText(QStringLiteral("Staff member :"));
    SelectedJobCheck = new QCheckBox(QStringLiteral("Selected job card"), this);
    addCustomerLookUp(bValidClient, bCanProceed, SelectedJobCheck);
    Customer->CodeLabel->setText(QStringLiteral("Customer :"));
    resize(560, 560);
}

bool TSelEmplRptForm::mayRun(Run)
{
    return bValidEmployee && (!SelectedJobCheck->isChecked() || bValidClient);
}

QString TSelEmplRptForm::layoutName() const
{
    return SelectedJobCheck->isChecked() ? QStringLiteral("TSelClientandEmployeeRptFm")
                                         : QStringLiteral("TSelectedEmployeeallClientFm");
}

// Tests the same tick as layoutName(); the two must agree, or the document would not belong to the
// layout named.
report::Document TSelEmplRptForm::build()
{
    return SelectedJobCheck->isChecked() ? TSelClientandEmployeeRptFm::build(connection(), choice())
                                         : TSelectedEmployeeallClientFm::build(connection(), choice());
}

} // namespace jobreports
