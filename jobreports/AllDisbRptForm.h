// TAllDisbRptForm ("Generate a report of all materials ledger entries"): every materials
// entry of a period by job and stock item, or one job card's.
#pragma once

#include "jobreports/JobReportDialog.h"
#include "jobreports/MaterialsReports.h"

namespace jobreports {

inline const QString TablesNotOpenText = QStringLiteral("Cannot open the required tables.");

class TAllDisbRptForm : public JobReportDialog {
public:
    explicit TAllDisbRptForm(QWidget* parent = nullptr);

    bool bValidClient = false;
    bool bCanProceed = false;
    bool bTablesOpen = false;  // the tables the dialog needs are open
    QCheckBox* SelectJobCheck = nullptr;  // "Select job card"

    MaterialsChoice choice() const { return {iCoyCode, selectedJobNo(), {}, period()}; }
    report::Document build() override;
    // A data folder without the customers' or the job cards' tables: the dialog says so and closes.
    void FormActivate() override;

protected:
    bool mayRun(Run how) override;
    QString layoutName() const override;
};

} // namespace jobreports
