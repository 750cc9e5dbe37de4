// TStockItemsForm ("Operating on details of:  "): the details or styles of one stock item (sizes,
// colours, single numbered units), each with its own bar code, prices and stock level, with
// their total; and TEditItemsForm, the dialog that adds or changes one detail.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"
#include "stock/StockDetails.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
class NumberBox;
}

namespace stock {

class TEditItemsForm : public ui::Form {
public:
    explicit TEditItemsForm(QWidget* parent = nullptr);
    QLineEdit* DescEdit = nullptr;         // "Description :"
    ui::NumberBox* RetailEdit = nullptr;   // "Retail Price : "
    ui::NumberBox* BuyEdit = nullptr;      // "Buy Price :"
    QLineEdit* BarCodeEdit = nullptr;      // "Bar code  :"
    QDateEdit* PurchasedEdit = nullptr;    // "Purchased :"
    ui::NumberBox* LevelEdit = nullptr;    // "Stock level :"
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    DetailEntries entries() const;
};

class TStockItemsForm : public ui::DataForm {
public:
    explicit TStockItemsForm(QWidget* parent = nullptr);
    ~TStockItemsForm() override;

    int iCoyCode = 0;
    QString sMatCode;
    QString sDesc;
    // Read back: the total stock of the details.
    double dNoOfItems = 0;

    void FormActivate() override;
    void FormClose() override;
    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void SoldBtnClick();
    void ReturnBtnClick();
    void PrintLabelsBtnClick();
    void ExitBtnClick();

    int rowCount() const;
    void moveTo(int row);

    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* TotalLabel = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ReturnBtn = nullptr;
    QPushButton* PrintLabelsBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* SoldBtn = nullptr;  // kept hidden

private:
    DetailParent parent() const;
    void openDetails();
    void showTotal();
    void followCurrentRow();
    bool runDialog(bool adding);

    std::unique_ptr<db::Query> details_;
    int rowsCounted_ = 0;
    bool changed_ = false;
};

} // namespace stock
