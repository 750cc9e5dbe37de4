// The all-customers timesheet report dialog.
#include "jobreports/AllTimeSheetFm.h"

#include <QCheckBox>
#include <QLabel>

namespace jobreports {

// Offers the timesheet entries of a period for all customers or for one job card. SelectedJobCheck
// is read afresh by mayRun(), layoutName() and build(), so one tick changes all three together.
TAllTimeSheetFm::TAllTimeSheetFm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TAllTimeSheetFm"),
                      {.print = QStringLiteral("Print"), .preview = QStringLiteral("Pre&View"), .exit = QStringLiteral("E&xit")})
{
    addDates();
    SelectedJobCheck = new QCheckBox(QStringLiteral("Selected job"), this);
    addCustomerLookUp(bValidClient, bCanProceed, SelectedJobCheck);
    Customer->CodeLabel->setText(QStringLiteral("Customer code"));
    resize(560, 520);
}

// Both flags matter only when the box is ticked: a known customer with no job card is still turned
// down, for print and preview alike.
bool TAllTimeSheetFm::mayRun(Run)
{
    return !SelectedJobCheck->isChecked() || (bValidClient && bCanProceed);
}

QString TAllTimeSheetFm::layoutName() const
{
    return SelectedJobCheck->isChecked() ? QStringLiteral("TSelectedClientTSLedgerForm") : QStringLiteral("TAllTSEntriesReport");
}

report::Document TAllTimeSheetFm::build()
{
    return SelectedJobCheck->isChecked() ? TSelectedClientTSLedgerForm::build(connection(), choice())
                                         : TAllTSEntriesReport::build(connection(), choice());
}

} // namespace jobreports
