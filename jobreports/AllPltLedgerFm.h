// TAllPltLedgerFm ("Generate Plant Reports for all Clients and all plant items"): every plant
// entry of a period by job, activity and plant item, or one job card's.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/PlantReports.h"

namespace jobreports {

class TAllPltLedgerFm : public JobReportDialog {
public:
    explicit TAllPltLedgerFm(QWidget* parent = nullptr);

    bool bValidClient = false;
    bool bCanProceed = false;
    QCheckBox* SelectJobCheck = nullptr;  // "Select job"

    PlantChoice choice() const { return {iCoyCode, selectedJobNo(), {}, period()}; }
    report::Document build() override;

protected:
    // One job card's report needs a customer on file with a job card; otherwise nothing is made.
    bool mayRun(Run) override;
    QString layoutName() const override;
};

} // namespace jobreports
