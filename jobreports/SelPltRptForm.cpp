// The selected plant item report dialog.
#include "jobreports/SelPltRptForm.h"

#include <QCheckBox>
#include <QLabel>

#include "jobs/PlantListForm.h"

namespace jobreports {

// Sets up a report on one plant item's entries, for every job or, with SelectJobCheck ticked, for
// one job card. The tick makes mayRun() ask for a valid customer as well as the plant item. It
// also chooses the layout in both layoutName() and build(), so a change to one must be made in the
// other.
TSelPltRptForm::TSelPltRptForm(QWidget* parent) : JobReportDialog(parent, QStringLiteral("TSelPltRptForm"))
{
    addDates();
    Plant = addLookUp(jobs::plantCodes(), bValidPlant);
    SelectJobCheck = new QCheckBox(QStringLiteral("Select job card"), this);
    addCustomerLookUp(bValidClient, bCanProceed, SelectJobCheck, {.billingColumn = false});
    Customer->CodeLabel->setText(QStringLiteral("Customer code :"));
    resize(560, 560);
}

bool TSelPltRptForm::mayRun(Run)
{
    return bValidPlant && (!SelectJobCheck->isChecked() || bValidClient);
}

QString TSelPltRptForm::layoutName() const
{
    return SelectJobCheck->isChecked() ? QStringLiteral("TSelClientandPlantRptFm") : QStringLiteral("TSelectedPlantallClientFm");
}

report::Document TSelPltRptForm::build()
{
    return SelectJobCheck->isChecked() ? TSelClientandPlantRptFm::build(connection(), choice())
                                       : TSelectedPlantallClientFm::build(connection(), choice());
}

} // namespace jobreports
