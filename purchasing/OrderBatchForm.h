// TOrderBatchForm (caption "Batch details for item: " + the line's description): the batch
// identifier and the manufacture and expiry dates of the line selected on the stock order
// screen, which gives it the order and the line.
#pragma once

#include "platform/ui/Form.h"
#include "purchasing/StockOrders.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace purchasing {

class TOrderBatchForm : public ui::Form {
public:
    explicit TOrderBatchForm(QWidget* parent = nullptr);

    // Set by the opener: the line is order.lineId.
    StockOrderContext order;
    // The screen may close (a batch was saved, or the line already had one).
    bool bOk = false;

    void FormActivate() override;
    void BatchEditChange();
    void SaveBtnClick();
    void CancelBtnClick();

    QLineEdit* BatchEdit = nullptr;       // "Batch number :"
    QDateEdit* MadeDate = nullptr;        // "Manufactured date :"
    QDateEdit* ExpiryDate = nullptr;      // "Expiration date :"
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace purchasing
