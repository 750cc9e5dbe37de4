// The plant ledger report dialog.
#include "jobreports/AllPltLedgerFm.h"

#include <QCheckBox>
#include <QLabel>

namespace jobreports {

// Offers the plant ledger of a period for all jobs or for one job card. SelectJobCheck switches
// the check in mayRun(), the layout name and the report built, so the three must stay in step.
TAllPltLedgerFm::TAllPltLedgerFm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TAllPltLedgerFm"),
                      {.print = QStringLiteral("Print"), .preview = QStringLiteral("Pre&View"), .exit = QStringLiteral("E&xit")})
{
    addDates();
    SelectJobCheck = new QCheckBox(QStringLiteral("Select job"), this);
    addCustomerLookUp(bValidClient, bCanProceed, SelectJobCheck, {.billingColumn = false});
    Customer->CodeLabel->setText(QStringLiteral("Customer code :"));
    resize(560, 520);
}

// The same rule holds for printing and preview, so the kind of run is ignored. An unticked box
// passes whatever the customer fields hold.
bool TAllPltLedgerFm::mayRun(Run)
{
    return !SelectJobCheck->isChecked() || (bValidClient && bCanProceed);
}

QString TAllPltLedgerFm::layoutName() const
{
    return SelectJobCheck->isChecked() ? QStringLiteral("TSelectedClientPltLedgerForm") : QStringLiteral("TAllPltEntriesReport");
}

report::Document TAllPltLedgerFm::build()
{
    return SelectJobCheck->isChecked() ? TSelectedClientPltLedgerForm::build(connection(), choice())
                                       : TAllPltEntriesReport::build(connection(), choice());
}

} // namespace jobreports
