// TPaymentsListForm: the company's receipts, filtered by a part of the customer code and sorted
// by a clicked title; "Select" gives the invoice number of the chosen receipt.
#pragma once

#include <QString>

#include "platform/ui/OrderedList.h"
#include "platform/ui/PickList.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace debtors {

inline const QString NoCustomerCodeMatchText = QStringLiteral("No customer code match.");

class TPaymentsListForm : public ui::OrderedListForm<ui::PickListForm> {
public:
    explicit TPaymentsListForm(QWidget* parent = nullptr);
    ~TPaymentsListForm() override;

    QString sCliCode;     // result: the chosen receipt's customer code
    QString& sSortORder = sSortOrder;  // the receipts screens' name for the direction

    QLineEdit* CodeEdit = nullptr;
    QToolButton* ClientListBtn = nullptr;
    QLabel* NameLabel = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* DisplayAllBtn = nullptr;

    void FormActivate() override;
    void CodeEditChange();
    void ClientListBtnClick();
    void DisplayAllBtnClick();
    void SelectButtonClick();
    void CloseBtnClick();

protected:
    // Keeps the customer code typed.
    void listByTitle(const QString& field) override;

private:
    void listBy(const QString& field, const QString& customerFilter);
};

} // namespace debtors
