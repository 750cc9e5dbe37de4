// TAcctSelForm: the bank account pick list of a company. "Select" gives the account number in
// CodeHolder and its bank in sBankCode (with bUseBankLink the account's key in CodeHolder).
#pragma once

#include "platform/ui/PickList.h"

namespace cashbook {

class TAcctSelForm : public ui::GridPickListForm {
public:
    explicit TAcctSelForm(QWidget* parent = nullptr);

    bool bUseBankLink = false;
    QString sCoyCode;  // the company, as text
    QString sBankCode;

    void SelectButtonClick() override;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace cashbook
