// The selected overheads report dialog.
#include "jobreports/SelOverheadForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "jobs/EmpListForm.h"
#include "jobs/OverheadListForm.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace jobreports {

// Sets up a report on one overhead code, narrowed to one staff member when the staff box is
// ticked. Both code boxes get their own changed handler, lookUp(), which keeps the flags that
// mayRun() checks. The tick also picks the layout in layoutName() and build(), which must agree.
TSelOverheadForm::TSelOverheadForm(QWidget* parent) : JobReportDialog(parent, QStringLiteral("TSelOverheadForm"))
{
    addDates();
    Overhead = addLookUp(jobs::overheadCodes(), bValidOverhead);
    Overhead->changed = [this] { lookUp(Overhead, bValidOverhead); };
    Staff = addLookUp(jobs::staffCodes(), bValidEmployee, QStringLiteral("&Select staff member"));
    Staff->CodeLabel->setText(QStringLiteral("Staff code"));
    Staff->changed = [this] { lookUp(Staff, bValidEmployee); };
    // The staff member has no navigator here; its box takes input only while it shows.
    Staff->ticked = [this] {
        Staff->Navigator->hide();
        Staff->CodeBox->setEnabled(Staff->SelectCheck->isChecked());
    };
    Staff->Navigator->hide();
    resize(520, 320);
}

void TSelOverheadForm::lookUp(ui::CodeChoice* choice, bool& valid)
{
    // Cleared first, so an empty box, a missing connection or a database error leaves the flag
    // false and mayRun() refuses.
    valid = false;
    if (choice->CodeBox->text().isEmpty()) {
        choice->NameLabel->setText(QStringLiteral(" "));
        return;
    }
    if (!hasConnection())
        return;
    try {
        valid = !choice->showFound(NotFoundText).isEmpty();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSelOverheadForm::resetOptions()
{
    Staff->SelectCheck->setChecked(false);
    // Run by hand because setChecked() signals no change when the box was already clear, and the
    // navigator must still be hidden and the code box disabled.
    Staff->ticked();
}

// An unticked staff box lets the report run whatever bValidEmployee holds.
bool TSelOverheadForm::mayRun(Run)
{
    return bValidOverhead && (!Staff->selected() || bValidEmployee);
}

OverheadChoice TSelOverheadForm::choice() const
{
    OverheadChoice c;
    c.iCoyCode = iCoyCode;
    c.sOhCode = Overhead->code();
    c.sEmpCode = Staff->code();
    c.overheadDesc = Overhead->NameLabel->text();
    c.staffName = Staff->NameLabel->text();
    c.period = period();
    return c;
}

QString TSelOverheadForm::layoutName() const
{
    return Staff->selected() ? QStringLiteral("TOverheadReportFm") : QStringLiteral("TAllOverheadRptFm");
}

report::Document TSelOverheadForm::build()
{
    return Staff->selected() ? TOverheadReportFm::build(connection(), choice())
                             : TAllOverheadRptFm::build(connection(), choice());
}

} // namespace jobreports
