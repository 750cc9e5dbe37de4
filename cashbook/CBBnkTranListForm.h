// TCBBnkTranListForm, the bank transactions of one account to look through and pick from: "Go
// to" finds a transaction by its number, "Select" hands its number back in `sNoHolder`.
//
// Use (the bank transactions screen):
//     cashbook::TCBBnkTranListForm list(this);
//     list.iCoyCode = "1"; list.sBnkLink = bankLink; list.sAcctName = description;
//     if (ui::showModal(list) == QDialog::Accepted) show(list.sNoHolder.toLongLong());
#pragma once

#include <QString>

#include "platform/ui/PickList.h"

class QLineEdit;
class QPushButton;

namespace cashbook {

inline const QString TransactionHelpFile = QStringLiteral("VXHelp40.chm");

class TCBBnkTranListForm : public ui::GridPickListForm {
public:
    explicit TCBBnkTranListForm(QWidget* parent = nullptr);

    // Set by the opener.
    QString iCoyCode;   // the company, as text
    QString sBnkLink;   // the account's BANKLINK
    QString sAcctName;  // shown in the caption
    // Read back: the chosen transaction's number ("0" when the list was empty).
    QString sNoHolder;

    QLineEdit* NumberEdit = nullptr;
    QPushButton* GoToBtn = nullptr;

    void FormActivate() override;
    void SelectButtonClick() override;
    void GoToBtnClick();

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace cashbook
