// TStockOrderForm ("Maintaining stock orders for :  " + business): the supplier stock orders of
// one company, one at a time with its lines: entered, placed, closed, received into stock in
// whole or in part, printed, e-mailed, and handed to the supplier invoice and charges screens.
// Every write is a routine of purchasing/StockOrders.h. Its satellites (the order-line, sales,
// receipt, batch and invoice screens) are given the order shown and its selected line
// (StockOrderContext) when they open.
//
// Use:
//     purchasing::TStockOrderForm orders(this);
//     orders.iCoyCode = coy;
//     orders.sSuppCode = code;   // optional: only that supplier's orders
//     orders.sStkOrder = number; // optional: the order shown first
//     ui::showModal(orders);
#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/ShownRecord.h"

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
class RecordMode;
class RecordNavigator;
}

namespace purchasing {

struct StockOrder;
struct StockOrderContext;

// The screen's caption, followed by the business name.
inline const QString kStockOrdersCaption = QStringLiteral("Maintaining stock orders for :  ");

class TStockOrderForm : public ui::DataForm {
public:
    explicit TStockOrderForm(QWidget* parent = nullptr);
    ~TStockOrderForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sSuppCode;   // not empty: only this supplier's orders are listed
    QString sStkOrder;   // the order shown first; empty: the first order listed
    bool bFromStockHub = false;  // opened by the stock hub: "Inventory" stays unavailable
    // Kept by the screen.
    bool bAdding = false;
    bool bEditing = false;
    bool bBrowsing = true;
    bool bTablesOpen = false;
    bool bInvoiced = false;     // the order shown has a supplier invoice
    bool bCoyGST = false;       // the company charges and claims GST
    bool bAddGST = false;       // the company's stock prices include tax
    bool bGSTEnabled = false;   // the supplier shown is registered for GST
    sys::Percent dGSTPercent;   // the company's GST rate (0 with GST off)
    bool bClSh = false;         // items may have size or style entries

    // The lines of the order shown (a query the grid shows).
    std::unique_ptr<db::Query> DetailsQu;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool isEditing() const override { return bAdding || bEditing; }

    void FindBtnClick();
    void moveOrder(int step);  // -2 first, -1 prior, 1 next, 2 last
    void SuppPickBtnClick();
    void SuppCodeEditChange();
    void ClientOrderCheckClick();
    void ClientPickBtnClick();
    void ClientCodeEditChange();
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PrintBtnClick();
    void ExitBtnClick();
    void AddLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void FromSalesBtnClick();
    void BatchBtnClick();
    void ChargesBtnClick();
    void PayBtnClick();
    void InvoiceBtnClick();
    void EmailBtnClick();
    void InventoryBtnClick();
    void LabelsBtnClick();
    void BarLabelsBtnClick();
    void FulfilledBtnClick();
    void SelectedBtnClick();

    // The order shown: setting the number shows that order when it is listed, else leaves the
    // order shown as it is.
    void showOrder(const QString& orderNo);
    QString shownOrder() const;
    std::optional<StockOrder> currentOrder();
    // The lines of the order shown.
    int lineCount() const;
    void moveToLine(int row);
    qint64 currentLineId() const;
    // The order shown and its selected line as a satellite is given them.
    StockOrderContext orderContext();
    // Reads the lines again, keeping the line `keepId` current (the first when it is gone).
    void readLines(qint64 keepId = 0);

    // Order
    QGroupBox* OrderGroup = nullptr;
    QLineEdit* OrdNoEdit = nullptr;       // "Number :"
    QLineEdit* DescEdit = nullptr;        // "Description :"
    QLineEdit* SuppCodeEdit = nullptr;    // "Supplier Code :"
    QToolButton* SuppPickBtn = nullptr;
    QLabel* SuppLabel = nullptr;
    QDateEdit* OrdDatePicker = nullptr;   // "Order Date :"
    QLineEdit* OrdValueEdit = nullptr;    // "Order value:"
    QCheckBox* InvoicedCheck = nullptr;   // "Invoice created"
    QCheckBox* ClientOrderCheck = nullptr;  // "Client order"
    QCheckBox* PlacedCheck = nullptr;
    QCheckBox* ClosedCheck = nullptr;
    QLabel* ClientCodeLabel = nullptr;    // "Client Code :"
    QLineEdit* ClientCodeEdit = nullptr;
    QToolButton* ClientPickBtn = nullptr;
    QLabel* ClientNameLabel = nullptr;
    QPushButton* FindBtn = nullptr;
    ui::RecordNavigator* OrderNavigator = nullptr;
    // Lines
    ui::DataGrid* DetailsGrid = nullptr;
    ui::RecordNavigator* LinesNavigator = nullptr;
    // Buttons
    QPushButton* ExitBtn = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QGroupBox* OperationsGroup = nullptr;
    QPushButton* ChargesBtn = nullptr;
    QPushButton* PayBtn = nullptr;
    QPushButton* InvoiceBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* InventoryBtn = nullptr;
    QPushButton* LabelsBtn = nullptr;      // "Labels no barcodes"
    QPushButton* BarLabelsBtn = nullptr;   // "Bar code labels"
    QGroupBox* DetailsGroup = nullptr;
    QPushButton* AddLineBtn = nullptr;     // "Add F10"
    QPushButton* EditLineBtn = nullptr;    // "Edit F11"
    QPushButton* DeleteLineBtn = nullptr;  // "Delete F12"
    QPushButton* FromSalesBtn = nullptr;
    QPushButton* BatchBtn = nullptr;       // "Batch details"
    QGroupBox* FulfilmentGroup = nullptr;
    QPushButton* FulfilledBtn = nullptr;   // "Fullfilled"
    QPushButton* SelectedBtn = nullptr;

private:
    void buildLayout();
    void showOrderRow(qint64 id, qint64 keepLine = 0);
    void showEmptyOrder();
    void showClientControls();
    void refreshModes();
    void setMode(int state);
    bool openTables();
    QString supplierName() const;
    // The order shown when it may take new lines; otherwise says why not (nullopt).
    std::optional<StockOrder> orderTakingLines();

    std::unique_ptr<ui::RecordMode> mode_;
    qint64 orderId_ = 0;        // the order shown; 0 for none
    qint64 shownBeforeAdd_ = 0; // the order shown when "Add" was pressed
    bool supplierFound_ = true; // the typed supplier code names a supplier (or is empty)
    bool orderClosed_ = false;
    bool operationsOff_ = false;  // the company keeps ledger accounts but has none
    bool noAccounts_ = false;     // the ledger accounts module is absent
    // The stored order shown, compared with the order as stored when an edit is saved.
    ui::ShownRecord shown_{QStringLiteral("stock order"), QStringLiteral("STKORDER"),
                           {{QStringLiteral("DESC"), QStringLiteral("Description")},
                            {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier")},
                            {QStringLiteral("ORDDATE"), QStringLiteral("Order date")},
                            {QStringLiteral("SENT"), QStringLiteral("Placed")},
                            {QStringLiteral("STATUS"), QStringLiteral("Closed")},
                            {QStringLiteral("CLICODE"), QStringLiteral("Customer")}}};
};

} // namespace purchasing
