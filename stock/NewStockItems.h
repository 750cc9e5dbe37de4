// TNewStockItems ("Change stock levels"): books newly arrived goods into stock at the counter.
// The user scans or types an item's code or bar code (looked up on Enter or on leaving the box),
// types the number received and presses Enter; the hub's grid follows the item and its quantity
// on hand rises. The hub gives it the connection and company, and the look-up that moves its grid.
#pragma once

#include "platform/ui/Form.h"
#include "stock/StockHubContext.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class NumberBox;
}

namespace stock {

inline const QString kItemNotFound = QStringLiteral("Could not find that item.");
inline const QString kReceiptNotSaved = QStringLiteral("The new items were not saved.  Try again.");

class TNewStockItems : public ui::Form {
public:
    explicit TNewStockItems(QWidget* parent = nullptr);

    // Set by the opener: the connection and company the receipts are booked in, and the look-up
    // of the item typed (followItem).
    StockHubContext context;

    void FormActivate() override;
    void ItemCodeEditExit();  // the box left, or Enter pressed in it
    void AcceptBtnClick();
    void ClearBtnClick();
    void BackBtnClick();

    bool itemChosen() const { return chosen_; }

    QLineEdit* ItemCodeEdit = nullptr;    // "Item code :"
    ui::NumberBox* NewItemsEdit = nullptr;  // "New items:"
    QLabel* DescLabel = nullptr;
    QPushButton* AcceptBtn = nullptr;     // "Accept <CR>"
    QPushButton* BackBtn = nullptr;
    QPushButton* ClearBtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setChosen(bool chosen);
    void readyForNext();
    bool chosen_ = false;
    QString chosenCode_;  // the stock code of the item chosen
    bool enterEndedCode_ = false;  // the Enter being handled ended a code in the code box
};

} // namespace stock
