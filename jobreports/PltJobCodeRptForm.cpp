// The plant by activity report dialog.
#include "jobreports/PltJobCodeRptForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "jobs/PlantListForm.h"

namespace jobreports {

// Sets up the dialog's dates and plant choice, then lets Plant->selected() decide between the two
// activity layouts, for one plant item or for all.
TPltJobCodeRptForm::TPltJobCodeRptForm(QWidget* parent)
    : JobReportDialog(parent, QStringLiteral("TPltJobCodeRptForm"),
                      {.print = QStringLiteral("Print"), .preview = QStringLiteral("Pre&View"), .exit = QStringLiteral("E&xit"),
                       .printAndExitClose = true})
{
    addDates();
    Plant = addLookUp(jobs::plantCodes(), bValidPlant, QStringLiteral("by selected plant item"));
    Plant->CodeLabel->setText(QStringLiteral("Plant code"));
    // An emptied box changes nothing, its description line included.
    const std::function<void()> lookUp = Plant->changed;
    // The earlier handler was copied first because this assignment replaces it; the new one calls
    // the copy.
    Plant->changed = [this, lookUp] {
        if (!Plant->CodeBox->text().isEmpty())
            lookUp();
    };
    resize(500, 300);
}

void TPltJobCodeRptForm::resetOptions()
{
    Plant->SelectCheck->setChecked(false);
}

bool TPltJobCodeRptForm::mayRun(Run)
{
    // The code's validity counts only while a plant item is selected; the report for all items can
    // run regardless.
    return !Plant->selected() || bValidPlant;
}

QString TPltJobCodeRptForm::layoutName() const
{
    // Must test the same condition as build(), or the name would belong to the other document.
    return Plant->selected() ? QStringLiteral("TSelPltJobCodeForm") : QStringLiteral("TPlantJobCodeForm");
}

report::Document TPltJobCodeRptForm::build()
{
    return Plant->selected() ? TSelPltJobCodeForm::build(connection(), choice())
                             : TPlantJobCodeForm::build(connection(), choice());
}

} // namespace jobreports
