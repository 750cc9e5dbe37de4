// The staff schedule dialog.
#include "jobreports/EmplSchedForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "jobs/EmpListForm.h"
#include "platform/db/Connection.h"

namespace jobreports {

TEmplSchedForm::TEmplSchedForm(QWidget* parent) : JobReportDialog(parent, QStringLiteral("TEmplSchedForm"))
{
    addDates();
    Staff = addLookUp(jobs::staffCodes(), bValidEmployee);
    Staff->CodeLabel->setText(QStringLiteral("Staff member :"));
    SelectedJobCheck = new QCheckBox(QStringLiteral("Selected job"), this);
    addCustomerLookUp(bValidClient, bCanProceed, SelectedJobCheck);
    Customer->CodeLabel->setText(QStringLiteral("Customer :"));
    resize(560, 560);
}

StaffScheduleChoice TEmplSchedForm::choice() const
{
    StaffScheduleChoice c;
    c.iCoyCode = iCoyCode;
    // The staff code as typed: an empty box gives every staff member's jobs.
    c.sEmpCode = Staff->CodeBox->text();
    c.jobSelected = SelectedJobCheck->isChecked();
    c.sJobNo = c.jobSelected ? selectedJobNo() : QString();
    // Without "Enter 'From' &date" the period starts on 1 January 1900, as in the ledger reports.
    c.period = period();
    return c;
}

report::Document TEmplSchedForm::build()
{
    return TEmpJobsStartEndReptForm::build(connection().path(), choice());
}

} // namespace jobreports
