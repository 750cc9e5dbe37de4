// TSelPltRptForm ("Generate selected plant item and client plant ledger reports"): one plant
// item's entries on every job, or on one job card.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/PlantReports.h"

namespace jobreports {

class TSelPltRptForm : public JobReportDialog {
public:
    explicit TSelPltRptForm(QWidget* parent = nullptr);

    bool bValidPlant = false;
    bool bValidClient = false;
    bool bCanProceed = false;
    ui::CodeChoice* Plant = nullptr;
    QCheckBox* SelectJobCheck = nullptr;  // "Select job card"

    PlantChoice choice() const { return {iCoyCode, selectedJobNo(), Plant->code(), period()}; }
    report::Document build() override;

protected:
    // A plant item on file, and for one job card a customer on file; otherwise nothing is made.
    bool mayRun(Run) override;
    QString layoutName() const override;
};

} // namespace jobreports
