// The all-overheads report dialog.
#include "jobreports/AllOverheadForm.h"

#include <QRadioButton>

namespace jobreports {

// Offers the overheads of a period in one of two groupings. ByStaffRadio alone decides:
// layoutName() and build() both test it, and must keep pairing the same report with the same
// state.
TAllOverheadForm::TAllOverheadForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TAllOverheadForm"),
                      {.print = QStringLiteral("Print"), .preview = QStringLiteral("Preview"), .exit = QStringLiteral("E&xit")})
{
    addDates();
    addRadioPair(QStringLiteral("  Report Grouping  "), ByStaffRadio, QStringLiteral("Overheads by staff"), StaffCostRadio,
                 QStringLiteral("Staff overhead cost"));
    resize(480, 260);
}

void TAllOverheadForm::resetOptions()
{
    ByStaffRadio->setChecked(true);
}

// Sets company and period only; the grouping is not part of the choice, since it selects which
// report class receives it.
OverheadChoice TAllOverheadForm::choice() const
{
    OverheadChoice c;
    c.iCoyCode = iCoyCode;
    c.period = period();
    return c;
}

QString TAllOverheadForm::layoutName() const
{
    return ByStaffRadio->isChecked() ? QStringLiteral("TAllOverheadsForm") : QStringLiteral("TByOverheadsForm");
}

report::Document TAllOverheadForm::build()
{
    return ByStaffRadio->isChecked() ? TAllOverheadsForm::build(connection(), choice())
                                     : TByOverheadsForm::build(connection(), choice());
}

} // namespace jobreports
