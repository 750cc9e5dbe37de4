// TCoyChequeListForm: the payments of a company (all accounts, one account or one payee) in date
// order (those of one day in the order they were entered), read a window at a time, one of which
// is handed back by its number. The opener sets `iCoyCode` (and `sAcctNo` or
// `sSuppCode`), may disable "Select", and reads `sNoHolder` after the OK result ("0" when the
// list was empty).
//
// Use:
//     cashbook::TCoyChequeListForm list(this);
//     list.iCoyCode = 1;
//     if (ui::showModal(list) == QDialog::Accepted) showPayment(list.sNoHolder.toLongLong());
#pragma once

#include <QString>

#include "platform/ui/PickList.h"

class QLineEdit;
class QPushButton;

namespace cashbook {

class TCoyChequeListForm : public ui::GridPickListForm {
public:
    explicit TCoyChequeListForm(QWidget* parent = nullptr);

    QString sAcctNo;
    QString sSuppCode;
    QString sNoHolder;

    QLineEdit* NumberEdit = nullptr;
    QPushButton* GoToButton = nullptr;

    void FormActivate() override;
    void SelectButtonClick() override;
    void GoToButtonClick();

protected:
    std::unique_ptr<db::KeysetList> openList(db::Connection& connection) override;
};

} // namespace cashbook
