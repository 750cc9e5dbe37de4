// TOrderProcessForm: one supplier's open lines on the customer orders not yet placed, merged
// into one new consolidated supplier order ("Run"). The run is purchasing/OrderConsolidation.h's.
//
// Use:
//     purchasing::TOrderProcessForm process(this);
//     process.iCoyCode = coy;
//     ui::showModal(process);
#pragma once

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace purchasing {

class TOrderProcessForm : public ui::DataForm {
public:
    explicit TOrderProcessForm(QWidget* parent = nullptr);

    // Set by the opener.
    int iCoyCode = 0;
    // The value of the lines the last run took.
    sys::Money dOrdAmount;

    void FormActivate() override;
    void SuppCodeEditChange();
    void SuppPickBtnClick();
    void RunBtnClick();
    void ExitBtnClick();

    QLineEdit* SuppCodeEdit = nullptr;  // "Supplier code :"
    QToolButton* SuppPickBtn = nullptr;
    QLabel* StatusLabel = nullptr;
    QLabel* ProgressLabel = nullptr;
    QPushButton* RunBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
};

} // namespace purchasing
