// The package and combo editors share one screen: the component rows of the stock hub's current
// item in a grid, and a box to add, change or remove one. They work on the hub's connection and
// exist only inside the hub. TPackageItemsForm and TComboItemsForm differ in captions, the price
// they keep for a component and their checks.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/Form.h"
#include "stock/PackageComponents.h"
#include "stock/StockHubContext.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Query;
}

namespace ui {
class DataGrid;
class NumberBox;
class RecordMode;
}

namespace stock {

class ComponentItemsForm : public ui::Form {
public:
    ~ComponentItemsForm() override;

    // Set by the hub: the parent item, its company and the connection.
    StockHubContext context;
    // Read back by the hub.
    bool bHasComponents = false;
    bool bModified = false;

    QGroupBox* EditorBox = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QPushButton* CodePickBtn = nullptr;
    QLineEdit* DescEdit = nullptr;
    ui::NumberBox* UnitsEdit = nullptr;
    ui::NumberBox* RetailEdit = nullptr;
    ui::NumberBox* TradeEdit = nullptr;  // "Trade price:" or "Combo price:"
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* AddBtn = nullptr;       // "Add to package" / "Add to combo"
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;    // "Cancel "
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void CodePickBtnClick();
    void CodeEditChange();
    void UnitsEditChange();

    int componentCount() const;

protected:
    ComponentItemsForm(QWidget* parent, ComponentKind kind, const QString& section);

private:
    void acceptCode(bool accepted);
    void readRows();
    void showRow();
    bool refuse(const QString& text, int beeps);

    ComponentKind kind_;
    std::unique_ptr<ui::RecordMode> mode_;
    bool codeAccepted_ = false;  // the typed code names an item that may be a component
    bool activated_ = false;
    bool showing_ = false;
    sys::Money unitRetail_ = sys::Money::whole(1);
    sys::Money unitTrade_ = sys::Money::whole(1);
    ComponentEntry shown_;
    std::unique_ptr<db::Query> rows_;
};

} // namespace stock
