// The ledger account pick list: the company's accounts, re-sorted by clicking the titles,
// with "New Acct." to add one.
#pragma once

#include "platform/ui/PickList.h"

namespace shell {

inline const QString NoLedgerAccountsText = QStringLiteral("No ledger accounts set up.");

class TAcctsListForm : public ui::GridPickListForm {
public:
    explicit TAcctsListForm(QWidget* parent = nullptr);

    QString sTranType;  // "INC", "EXP" or "BOTH"; the list shows every account whatever it says

    void FormActivate() override;
    void NewButtonClick() override;
    void SelectBtnClick() { SelectButtonClick(); }
    void NewBtnClick() { NewButtonClick(); }
    void TitleClick(int column);

    QPushButton* SelectBtn = nullptr;  // callers that only show accounts disable it
    QPushButton* NewBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    bool descending() const { return descending_; }

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;

private:
    QString orderField_ = QStringLiteral("ACCTCODE");
    bool descending_ = true;
};

} // namespace shell
