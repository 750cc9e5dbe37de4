// TPltJobCodeRptForm ("Generate plant ledger report by plant item and activity"): every plant
// entry by activity and plant item, or one plant item's by activity, with units totals. Print
// and Exit close the dialog.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/PlantReports.h"

namespace jobreports {

class TPltJobCodeRptForm : public JobReportDialog {
public:
    explicit TPltJobCodeRptForm(QWidget* parent = nullptr);

    bool bValidPlant = false;
    ui::CodeChoice* Plant = nullptr;  // behind "by selected plant item"

    PlantChoice choice() const { return {iCoyCode, {}, Plant->code(), period()}; }
    report::Document build() override;

protected:
    bool mayRun(Run) override;
    void resetOptions() override;
    QString layoutName() const override;
};

} // namespace jobreports
