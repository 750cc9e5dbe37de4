// TAcctSelForm, "View/Select Bank Account": the bank accounts of a company. The opener sets
// `sCoyCode` (and `bUseBankLink`), may disable "Select" to show the accounts only, and reads
// back `bSelected`, the account number in `CodeHolder` and its bank in `sBankCode` (with
// `bUseBankLink` the account's key BANKLINK in `CodeHolder`).
//
// Use:
//     cashbook::TAcctSelForm list(this);
//     list.sCoyCode = QString::number(iCoyCode);
//     if (ui::showModal(list) == QDialog::Accepted) { bank = list.sBankCode; acct = list.CodeHolder; }
#pragma once

#include "platform/ui/PickList.h"

namespace cashbook {

class TAcctSelForm : public ui::GridPickListForm {
public:
    explicit TAcctSelForm(QWidget* parent = nullptr);

    QString sCoyCode;  // the company, as text
    bool bUseBankLink = false;
    QString sBankCode;

    void FormActivate() override;
    void SelectButtonClick() override;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace cashbook
