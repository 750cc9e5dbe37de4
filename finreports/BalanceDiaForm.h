// The balance sheet's choices: the period whose end the sheet stands at (its start splits the
// cash and bank figures and bounds the period's result), from the start of the financial year
// to today whenever the dialog comes back into focus.
#pragma once

#include "platform/report/ReportDialog.h"

class QWidget;

namespace finreports {

class TBalanceDiaForm : public report::ReportDialog {
public:
    explicit TBalanceDiaForm(QWidget* parent = nullptr);

    report::Document build() override;

protected:
    void resetChoices() override;
};

} // namespace finreports
