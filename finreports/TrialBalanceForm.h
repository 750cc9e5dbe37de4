// The trial balance's choices: the period, from the start of the financial year to today
// whenever the dialog comes back into focus. The result of the years before the period is
// worked out on each run and carried into the statement's opening balance.
#pragma once

#include "platform/report/ReportDialog.h"
#include "platform/system/Money.h"

class QWidget;

namespace finreports {

class TTrialBalanceForm : public report::ReportDialog {
public:
    explicit TTrialBalanceForm(QWidget* parent = nullptr);

    QString sLoanCode;   // the company's loans account, empty when none
    sys::Money dPLCFwd;  // the result carried forward by the last run

    report::Document build() override;

protected:
    void resetChoices() override;
};

} // namespace finreports
