// TStockTakeForm ("Carrying out stock take for:  "): the company's count sheet. The staff make
// the sheet from the stock file (all items or one stock line), enter each counted quantity,
// check the counts on the audit report, post them to the items ("Update stock", which empties
// the sheet) and value what is on hand afterwards. Also TStockTakeSelectionForm, the sheet
// builder.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace db {
class Connection;
class KeysetList;
}
namespace ui {
class DataGrid;
class NumberBox;
class RecordNavigator;
}

namespace stock {

class TStockTakeForm : public ui::DataForm {
public:
    explicit TStockTakeForm(QWidget* parent = nullptr);
    ~TStockTakeForm() override;

    int iCoyCode = 0;
    bool bBrowsing = true;
    bool bEditing = false;
    bool bTablesOpen = false;
    bool bHasBooks = false;

    bool isEditing() const override { return bEditing; }
    void FormActivate() override;
    void FormClose() override;

    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void LoadBtnClick();
    void AuditBtnClick();
    void UpdateBtnClick();
    void StockValueBtnClick();
    void ClearBtnClick();
    void ListSelectBtnClick();
    void ExitBtnClick();
    void CodeSearchEditChange();
    void DescSearchEditChange();

    // The sheet row shown (its stock code; empty on an empty sheet).
    QString currentCode() const;
    bool moveToCode(const QString& matCode);

    ui::DataGrid* StockGrid = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QLineEdit* CodeSearchEdit = nullptr;
    QLabel* DescSearchLabel = nullptr;
    QLineEdit* DescSearchEdit = nullptr;
    QGroupBox* ItemBox = nullptr;  // " Stock Item  "
    QLabel* BarCodeLabel = nullptr;
    QLabel* CodeLabel = nullptr;
    QLabel* DescCaption = nullptr;  // "Description :" or "Title :"
    QLabel* DescLabel = nullptr;
    QLabel* AuthorCaption = nullptr;
    QLabel* AuthorLabel = nullptr;
    QLabel* CountLabel = nullptr;  // "Number in stock :"
    ui::NumberBox* CountEdit = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* LoadBtn = nullptr;
    QPushButton* AuditBtn = nullptr;
    QPushButton* UpdateBtn = nullptr;
    QPushButton* StockValueBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* ListSelectBtn = nullptr;

private:
    void openSheet(const QString& keepCode);
    void showDetail();
    void setEditing(bool editing);
    bool searchAndMove(const QString& condition, const QString& parameter, const QString& text);

    std::unique_ptr<db::KeysetList> sheet_;
    QString busName_;
};

class TStockTakeSelectionForm : public ui::Form {
public:
    explicit TStockTakeSelectionForm(QWidget* parent = nullptr);

    int iCoyCode = 0;
    // The stock take form's connection (set by the opener).
    db::Connection* connection = nullptr;

    void FormActivate() override;
    void ChoiceClick();
    void LineEditChange();
    void LinePickBtnClick();
    void moveLine(int step);  // -2 first, -1 prior, 1 next, 2 last
    void CreateBtnClick();
    void ExitBtnClick();

    QRadioButton* AllRadio = nullptr;
    QRadioButton* ByLineRadio = nullptr;
    QGroupBox* LineBox = nullptr;  // "  Stock line selection  "
    QLineEdit* LineEdit = nullptr;
    QLabel* LineDescLabel = nullptr;
    QToolButton* LinePickBtn = nullptr;
    QPushButton* CreateBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    QStringList lineCodes_;
    int lineIndex_ = -1;
};

} // namespace stock
