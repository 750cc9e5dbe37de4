// TClientOrderForm ("Maintaining client stock orders for :  " + business): the stock orders
// customers place with the business, their lines with what has been provided so far, the
// prints, the e-mail, and the invoice made from an order.
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class NumberBox;
class RecordNavigator;
}

namespace invoicing {

class TClientOrderForm : public ui::DataForm {
public:
    explicit TClientOrderForm(QWidget* parent = nullptr);
    ~TClientOrderForm() override;

    bool bAdding = false;
    bool bBrowsing = true;
    bool bEditing = false;
    bool bTablesOpen = false;
    bool bInvoiced = false;
    bool bCustClosed = false;
    sys::Money dOldAmt;
    sys::Quantity dOldNoProv;
    sys::Money dBuyAmt;
    int iCoyCode = 0;  // set by the opener
    bool CBInst = false;
    bool bGSTEnabled = false;
    bool bGSTInclusive = false;
    bool bAddTax = false;
    sys::Percent dGSTPercent;
    QString sStkOrder;  // set by the opener: the order to show first
    QString sCliCode;   // set by the opener: empty lists every customer's orders
    QString sSuppCode;
    // Set by the stock hub, which opens this form from itself: "Inventory" stays disabled.
    bool bFromStockHub = false;

    // Order
    QLineEdit* NumberEdit = nullptr;       // "Number :"
    QPushButton* SearchBtn = nullptr;      // "Search"
    QLineEdit* CustomerEdit = nullptr;     // "Customer code :"
    QToolButton* CustomerPickBtn = nullptr;
    QPushButton* NewClientBtn = nullptr;   // "New" / "Change"
    QLabel* CustomerNameLabel = nullptr;
    QList<QLineEdit*> AddressEdits;        // "Address :"
    QLineEdit* DescEdit = nullptr;         // "Description :"
    QDateEdit* DatePicker = nullptr;       // "Date :"
    QDateEdit* DeliveryPicker = nullptr;   // "Planned delivery :"
    QLineEdit* ValueEdit = nullptr;        // "Value:"
    QCheckBox* PlacedCheck = nullptr;
    QCheckBox* ClosedCheck = nullptr;
    QCheckBox* InvoicedCheck = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    // Lines
    ui::DataGrid* LinesGrid = nullptr;
    QGroupBox* LinePanel = nullptr;        // "  Maintain details"
    QLineEdit* ItemCodeEdit = nullptr;     // "Item code :"
    QToolButton* ItemPickBtn = nullptr;
    QLineEdit* LineDescEdit = nullptr;     // "Description :"
    ui::NumberBox* QtyOrderedEdit = nullptr;   // "Qty. Ordered :"
    ui::NumberBox* QtyProvidedEdit = nullptr;  // "Qty. Provided :"
    QLineEdit* TotalEdit = nullptr;            // "Total :"
    QLineEdit* CurrentAmountEdit = nullptr;    // "Current amount :"
    ui::NumberBox* UnitPriceEdit = nullptr;    // "Price per unit : "
    QLineEdit* TotalProvidedEdit = nullptr;    // "Total provided :"
    QPushButton* LineSaveBtn = nullptr;
    QPushButton* LineCancelBtn = nullptr;
    // Buttons
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* AddLineBtn = nullptr;
    QPushButton* EditLineBtn = nullptr;
    QPushButton* DeleteLineBtn = nullptr;
    QPushButton* PrintA4Btn = nullptr;
    QPushButton* Print80Btn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* InventoryBtn = nullptr;
    QPushButton* InvoiceBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QLabel* StatusPanel = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool isEditing() const override { return bAdding || bEditing; }

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void AddLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void LineSaveBtnClick();
    void LineCancelBtnClick();
    void PrintA4BtnClick();
    void Print80BtnClick();
    void EmailBtnClick();
    void InventoryBtnClick();
    void InvoiceBtnClick();
    void SearchBtnClick();
    void NewClientBtnClick();
    void CustomerPickBtnClick();
    void ItemPickBtnClick();
    void ExitBtnClick();
    void CustomerEditChange();
    void ItemCodeEditChange();
    void QtyOrderedEditChange();
    void QtyProvidedEditChange();

    // The orders listed and the one shown.
    int orderCount() const { return int(orders_.size()); }
    void showOrder(const QString& orderNo);
    QString shownOrder() const;
    bool linePanelOpen() const { return lineMode_ != LineMode::Closed; }
    int lineCount() const;
    void moveToLine(int row);

private:
    enum class LineMode { Closed, Adding, Editing };
    void readOrders();
    void showLines();
    void showCurrentLine();
    void clearHeader();
    void updateButtons();
    void setLineMode(LineMode mode);
    void printOrder(bool receipt);
    int coy() const { return iCoyCode; }

    QStringList orders_;
    int current_ = -1;
    std::unique_ptr<db::Query> lines_;
    LineMode lineMode_ = LineMode::Closed;
    bool initialised_ = false;
    bool openerGaveCustomer_ = false;
};

} // namespace invoicing
