// The typed account pick list: the company's accounts, limited to income or expense accounts
// unless the type is "BOTH".
#pragma once

#include "platform/ui/PickList.h"

namespace company {

inline const QString NoAccountsForCompanyText = QStringLiteral("No accounts set up for this company");
inline const QString AccountTypeMismatchText =
    QStringLiteral("Account type does not match the required type. Eg Client invoice = income");

class TDeptAcctListForm : public ui::GridPickListForm {
public:
    explicit TDeptAcctListForm(QWidget* parent = nullptr);

    int& iCoycode = iCoyCode;  // the name its callers use
    QString sTypeCode = QStringLiteral("BOTH");
    QString sLinkCode;         // kept for callers; the list does not use it

    void SelectButtonClick() override;
    void NewButtonClick() override;
    void SelectBtnClick() { SelectButtonClick(); }
    void NewBtnClick() { NewButtonClick(); }

    QPushButton* SelectBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace company
