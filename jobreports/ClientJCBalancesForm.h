// TClientJCBalancesForm ("Generate customer's ledger balances report"): the job ledger balances
// of every customer's job cards up to a date.
#pragma once

#include "jobreports/JobBalancesReport.h"
#include "jobreports/JobReportDialog.h"

namespace jobreports {

class TClientJCBalancesForm : public JobReportDialog {
public:
    explicit TClientJCBalancesForm(QWidget* parent = nullptr);

    BalancesChoice choice() const { return {iCoyCode, period().to}; }
    report::Document build() override { return TCliJobBalancesReport::build(connection(), choice()); }

protected:
    report::PreviewOptions previewOptions() const override { return exportsOf(QStringLiteral("TCliJobBalancesReport")); }
};

} // namespace jobreports
