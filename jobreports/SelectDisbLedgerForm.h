// TSelectDisbLedgerForm ("Generate selected disbursement ledger reports"): one stock item's
// materials entries on every job, or on one job card.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/MaterialsReports.h"

namespace jobreports {

class TSelectDisbLedgerForm : public JobReportDialog {
public:
    explicit TSelectDisbLedgerForm(QWidget* parent = nullptr);

    bool bValidClient = false;
    bool bCanProceed = false;
    bool bValidDisCode = false;
    ui::CodeChoice* Stock = nullptr;
    QCheckBox* SelectJobCheck = nullptr;  // "Select job card"

    MaterialsChoice choice() const { return {iCoyCode, selectedJobNo(), Stock->code(), period()}; }
    report::Document build() override;

protected:
    // All jobs need a stock item found, one job card a customer found.
    bool mayRun(Run) override;
    QString layoutName() const override;
};

} // namespace jobreports
