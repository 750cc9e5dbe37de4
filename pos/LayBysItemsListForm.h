// TLayBysItemsListForm: every lay-by line of a company with its customer, item, amounts and
// dates, searchable by description; choosing a line hands its stock code back to the stock
// screen. The opener sets iCoyCode, shows it modally and reads bSelected and CodeHolder.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QLineEdit;
class QPushButton;

namespace db {
class KeysetList;
}

namespace ui {
class DataGrid;
class RecordNavigator;
}

namespace pos {

inline const QString DiscontinuedQuestionText = QStringLiteral("Item has been discontinued. Select anyway?");

class TLayBysItemsListForm : public ui::DataForm {
public:
    explicit TLayBysItemsListForm(QWidget* parent = nullptr);
    ~TLayBysItemsListForm() override;

    int iCoyCode = 0;
    bool bSelected = false;
    QString CodeHolder;
    bool bEOL = false;  // the chosen item is discontinued

    QLineEdit* SearchEdit = nullptr;  // "Search description : "
    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* DBNavigator1 = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void SearchEditChange();
    void SelectBtnClick();

private:
    void list(const QString& search);

    bool opened_ = false;
    std::unique_ptr<db::KeysetList> lines_;
};

} // namespace pos
