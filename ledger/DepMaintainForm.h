// The asset register of a company, one asset at a time: its settings edited, its sale recorded
// by picking the asset-sale line from the cash journal (or undone), an asset deleted with its
// depreciation rows, and the entry of an asset bought in an earlier year. It works on the
// company's asset table of the depreciation control screen that opens it, whose current row is
// the asset shown, through that screen's connection.
#pragma once

#include <memory>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"
#include "ledger/MethodBox.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace db {
class Connection;
class Query;
class Table;
}

namespace ui {
class DataGrid;
class NumberBox;
class RecordMode;
class RecordNavigator;
}

namespace ledger {

// What the register works on, lent by its opener for as long as the register is shown: the
// opener's connection and its cursor over the company's assets (DEPITEM in COYCODE order).
struct AssetTable {
    db::Connection& connection;
    db::Table& items;
};

class TDepMaintainForm : public ui::Form {
public:
    TDepMaintainForm(AssetTable assets, QWidget* parent = nullptr);  // FormCreate
    ~TDepMaintainForm() override;

    int iCoyCode = 0;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void NewBtnClick();
    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();
    void DisposedCheckClick();
    void InvCheckClick();
    void InvListBtnClick();
    // The navigator over the assets: -2 first, -1 prior, 1 next, 2 last.
    void moveAsset(int step);

    QGroupBox* AssetGroup = nullptr;
    QLineEdit* DescEdit = nullptr;
    QLabel* PriceLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QRadioButton* StraightLineRadio = nullptr;
    QRadioButton* DimValueRadio = nullptr;
    ui::NumberBox* RateEdit = nullptr;
    QCheckBox* InvCheck = nullptr;
    QLabel* InvCaption = nullptr;
    QLineEdit* InvEdit = nullptr;
    QToolButton* InvListBtn = nullptr;
    ui::NumberBox* ValueEdit = nullptr;
    ui::NumberBox* DomesticEdit = nullptr;
    QCheckBox* DisposedCheck = nullptr;
    QLabel* DisPriceCaption = nullptr;
    QLabel* DisPriceLabel = nullptr;
    QLabel* DisDateCaption = nullptr;
    QLabel* DisDateLabel = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QGroupBox* ScheduleGroup = nullptr;
    ui::DataGrid* ScheduleGrid = nullptr;
    ui::RecordNavigator* ScheduleNavigator = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    bool bEditing = false;
    bool bBrowsing = true;
    bool bDisChanged = false;
    QString sSrchCode;

private:
    MethodBox method_;
    void showAsset();  // the current asset of the table, or empty boxes when there is none
    void showCurrentAsset();  // the same; throws db::Error
    void showDisposal(bool shown);
    void setMode(bool editing);
    bool hasAsset() const;

    db::Connection& connection_;
    db::Table& items_;
    std::unique_ptr<db::Query> schedule_;
    std::unique_ptr<ui::RecordMode> mode_;
    bool depreciated_ = false;  // the shown asset has depreciation rows
    sys::Money salePrice_;      // the sale line picked in this edit
    QDate saleDate_;
};

} // namespace ledger
