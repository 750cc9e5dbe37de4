// TPaymentsListForm: the company's receipts, filtered by a part of the customer code and sorted
// by a clicked title; "Select" gives the invoice number of the chosen receipt.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/PickList.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace debtors {

inline const QString NoCustomerCodeMatchText = QStringLiteral("No customer code match.");

class TPaymentsListForm : public ui::PickListForm {
public:
    explicit TPaymentsListForm(QWidget* parent = nullptr);
    ~TPaymentsListForm() override;

    QString sCliCode;     // result: the chosen receipt's customer code
    QString sSortORder;   // "DESC" or "ASC": the direction of the next list

    QLineEdit* CodeEdit = nullptr;
    QToolButton* ClientListBtn = nullptr;
    QLabel* NameLabel = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* DisplayAllBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void CodeEditChange();
    void ClientListBtnClick();
    void DBGrid1TitleClick(int column);
    void DisplayAllBtnClick();
    void SelectButtonClick();
    void CloseBtnClick();

    int rowCount() const;
    void moveTo(int row);

private:
    void listBy(const QString& field, const QString& customerFilter);

    std::unique_ptr<db::Query> rows_;
};

} // namespace debtors
