// The typed account pick list: the company's accounts, limited to income or expense accounts
// unless the type is "BOTH".
#pragma once

#include <memory>

#include "platform/ui/PickList.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
}

namespace shell {

inline const QString NoAccountsForCompanyText = QStringLiteral("No accounts set up for this company");
inline const QString AccountTypeMismatchText =
    QStringLiteral("Account type does not match the required type. Eg Client invoice = income");

class TDeptAcctListForm : public ui::PickListForm {
public:
    explicit TDeptAcctListForm(QWidget* parent = nullptr);
    ~TDeptAcctListForm() override;

    int& iCoycode = iCoyCode;  // the name its callers use
    QString sTypeCode = QStringLiteral("BOTH");
    QString sLinkCode;         // kept for callers; the list does not use it

    void FormActivate() override;
    void FormClose() override;

    void SelectBtnClick();
    void NewBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* SelectBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Query> query_;
    bool selectWanted_ = true;
    bool activated_ = false;
};

} // namespace shell
