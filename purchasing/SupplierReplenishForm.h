// TSupplierReplenishForm ("Selected supplier replenishment rules"): the replenishment rules of one
// supplier's items, set for the item chosen in the grid or for all of them at once.
//
// Use:
//     purchasing::TSupplierReplenishForm rules(this);
//     rules.iCoyNo = coy;
//     rules.sSuppCode = code;
//     rules.sSuppName = name;    // shown after "Setting replenishment rules for: "
//     ui::showModal(rules);
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class NumberBox;
class RecordNavigator;
}

namespace purchasing {

class TSupplierReplenishForm : public ui::DataForm {
public:
    explicit TSupplierReplenishForm(QWidget* parent = nullptr);
    ~TSupplierReplenishForm() override;

    // Set by the opener.
    int iCoyNo = 0;
    QString sSuppCode;
    QString sSuppName;
    // Kept by the screen: while set, moving in the grid shows the item's rules.
    bool bTablesOPen = false;

    void FormActivate() override;
    void FormClose() override;
    void SaveBtnClick();
    void CancelBtnClick();

    int itemCount() const;
    void moveToItem(int row);

    QLabel* RulesLabel = nullptr;
    ui::DataGrid* ItemsGrid = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QCheckBox* AutoCheck = nullptr;       // "Auto replenish on"
    ui::NumberBox* MinEdit = nullptr;     // "Minimum stock level :"
    ui::NumberBox* MaxEdit = nullptr;     // "Maximum order level :"
    QCheckBox* AllCheck = nullptr;        // "Apply to all items"
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void readItems(qint64 keepId = 0);
    void showRules();
    std::unique_ptr<db::Query> items_;
    bool activated_ = false;
};

} // namespace purchasing
