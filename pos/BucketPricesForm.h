// TBucketPricesForm ("Maintain multi-item discounts"): the company's multi-item discount sets,
// one at a time through the navigator, with the set's number of units and discounted price and
// the grid of its member items. The opener sets iCoyCode and shows it modally.
#pragma once

#include <memory>

#include <QList>

#include "platform/ui/DataForm.h"
#include "pos/DiscountSets.h"

class QLabel;
class QPushButton;
class QWidget;

namespace db {
class Query;
}

namespace ui {
class DataGrid;
class NumberBox;
class RecordMode;
class RecordNavigator;
}

namespace pos {

class TBucketPricesForm : public ui::DataForm {
public:
    explicit TBucketPricesForm(QWidget* parent = nullptr);
    ~TBucketPricesForm() override;

    int iCoyCode = 0;

    QWidget* Panel1 = nullptr;
    ui::NumberBox* edNum = nullptr;
    ui::NumberBox* edPrice = nullptr;
    ui::RecordNavigator* DBNavigator1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* NewBtn = nullptr;       // "New price discount"
    QPushButton* EditBtn = nullptr;      // "Change discount settings"
    QPushButton* SaveBtn = nullptr;      // "Save discount"
    QPushButton* CancelBtn = nullptr;    // "Cancel changes"
    QPushButton* DeleteBtn = nullptr;    // "Remove discount"
    QPushButton* SelectBtn = nullptr;    // "Select stock item"
    QPushButton* RemoveItemBtn = nullptr;  // "Remove item"
    QPushButton* ExitBtn = nullptr;      // "Exit"

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void SelectBtnClick();
    void RemoveItemBtnClick();

    // The set shown (none: a bucket code of 0).
    DiscountSet currentSet() const;
    int setCount() const { return int(sets_.size()); }
    void moveToSet(int index);

private:
    void reloadSets(int bucketCode);
    void showCurrentSet();
    void openMembers();

    bool bTablesOpen = false;
    QList<DiscountSet> sets_;
    int current_ = -1;
    std::unique_ptr<db::Query> members_;
    std::unique_ptr<ui::RecordMode> mode_;
};

} // namespace pos
