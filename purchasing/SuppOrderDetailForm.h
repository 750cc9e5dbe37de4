// TSuppOrderDetailForm (caption "Adding order line for order: " or "Editing order line for
// order: " + number): one line of the order the stock order screen shows, added or edited. The
// code typed is looked up among the company's items (stock code, bar code, the supplier's own
// code); the total is the number ordered times the buy price, with GST added when asked; the
// save writes the line, the order's value and the item's stock in one step
// (purchasing::saveStockOrderLine), making a new item of a code that names none. The order
// screen gives it the order and its selected line (StockOrderContext).
#pragma once

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/Form.h"
#include "purchasing/StockOrders.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class NumberBox;
}

namespace purchasing {

class TSuppOrderDetailForm : public ui::Form {
public:
    explicit TSuppOrderDetailForm(QWidget* parent = nullptr);

    // Set by the opener.
    StockOrderContext order;
    QString sStatus;  // "ADD": a new line; "ED": the line order.lineId
    // Read back: a new line was saved.
    bool bAdded = false;
    // What the line held when the screen opened (0 for a new line).
    sys::Money dOldAmt;
    sys::Quantity dOldNoProv;
    sys::Quantity dOldNoOrd;
    bool bEOL = false;  // the item found is discontinued

    void FormActivate() override;
    void StockCodeEditChange();
    void PickBtnClick();
    void NoOrderedEditChange();
    void BuyPriceEditChange();
    void NoProvidedEditChange();
    void AddTaxCheckClick();
    void SaveBtnClick();
    void CancelBtnClick();

    // Looks the code up as typed; true when a line may be saved with it.
    bool LookupOrderItem();

    QLineEdit* StockCodeEdit = nullptr;     // "Stock Code :"
    QToolButton* PickBtn = nullptr;
    QLineEdit* BusCodeEdit = nullptr;       // "Supplier stock Code : "
    QLineEdit* DescEdit = nullptr;          // "Description :"
    ui::NumberBox* BuyPriceEdit = nullptr;  // "Buy price per unit :"
    ui::NumberBox* NoOrderedEdit = nullptr; // "Number Ordered :"
    QLineEdit* TotalEdit = nullptr;         // "Total :"
    QLabel* RetailLabel = nullptr;
    ui::NumberBox* RetailEdit = nullptr;    // "Retail price per unit : "
    QLineEdit* TotalProvEdit = nullptr;     // "Total provided :"
    ui::NumberBox* NoProvidedEdit = nullptr;  // "Number Provided :"
    QLineEdit* CurrentAmtEdit = nullptr;    // "Current amount :"
    QLabel* StockLevelLabel = nullptr;      // "Current stock level :"
    QCheckBox* AddTaxCheck = nullptr;       // "Add tax to buy price"
    QCheckBox* ZeroNegCheck = nullptr;      // "Zero negative stock level and add balance (if any)"
    QPushButton* SaveBtn = nullptr;         // "Save F2"
    QPushButton* CancelBtn = nullptr;       // "Cancel F5"

private:
    void workOutTotal();
    bool adding() const { return sStatus != QLatin1String("ED"); }

    bool activated_ = false;
    bool lookupOk_ = false;  // the code typed may be saved
    bool filling_ = false;
    sys::Money oldBuy_;  // the buy price an edited line was shown with
};

} // namespace purchasing
