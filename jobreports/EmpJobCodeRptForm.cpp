// The timesheet by activity report dialog.
#include "jobreports/EmpJobCodeRptForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "jobs/EmpListForm.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace jobreports {

// Offers a period and an optional staff member, and builds the activity report for that one person
// or for the whole staff. StaffCodeChange() checks the typed code and records the outcome in
// bValidEmployee, which mayRun() consults. The tick box behind Staff->selected() then decides both
// the layout's name and the class that builds it.
TEmpJobCodeRptForm::TEmpJobCodeRptForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TEmpJobCodeRptForm"),
                      {.print = QStringLiteral("Print"), .preview = QStringLiteral("Pre&View"), .exit = QStringLiteral("E&xit"),
                       .printAndExitClose = true})
{
    addDates();
    Staff = addLookUp(jobs::staffCodes(), bValidEmployee, QStringLiteral("&Select staff member"));
    Staff->CodeLabel->setText(QStringLiteral("&Staff code"));
    Staff->changed = [this] { StaffCodeChange(); };
    resize(500, 300);
}

void TEmpJobCodeRptForm::StaffCodeChange()
{
    // An emptied box changes nothing.
    if (Staff->CodeBox->text().isEmpty() || !hasConnection())
        return;
    // Cleared before the search, so an unknown code or a database error leaves the code refused.
    bValidEmployee = false;
    try {
        const QVariantMap found = Staff->find(Staff->code());
        if (found.isEmpty()) {
            Staff->NameLabel->setText(NotFoundText);
            return;
        }
        // An inactive staff member can still be reported on.
        const QString name = found.value(QStringLiteral("EMPFULLNA")).toString().trimmed();
        // A null ACTIVE counts as 0, so the name then gets the inactive text as well.
        Staff->NameLabel->setText(found.value(QStringLiteral("ACTIVE")).toInt() != 0 ? name : name + InactiveStaffText);
        bValidEmployee = true;
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TEmpJobCodeRptForm::resetOptions()
{
    Staff->SelectCheck->setChecked(false);
}

bool TEmpJobCodeRptForm::mayRun(Run)
{
    // Without the tick the code plays no part in the decision, so a wrong one left in the box
    // doesn't stop the report.
    return !Staff->selected() || bValidEmployee;
}

QString TEmpJobCodeRptForm::layoutName() const
{
    // Has to make the same choice as build(), or the name would belong to the other layout.
    return Staff->selected() ? QStringLiteral("TSelEmpJobCodeForm") : QStringLiteral("TEmployeeJobCodeForm");
}

report::Document TEmpJobCodeRptForm::build()
{
    return Staff->selected() ? TSelEmpJobCodeForm::build(connection(), choice())
                             : TEmployeeJobCodeForm::build(connection(), choice());
}

} // namespace jobreports
