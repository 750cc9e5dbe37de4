// The ledger account pick list: the company's accounts, re-sorted by clicking the titles,
// with "New Acct." to add one.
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

inline const QString NoLedgerAccountsText = QStringLiteral("No ledger accounts set up.");

class TAcctsListForm : public ui::PickListForm {
public:
    explicit TAcctsListForm(QWidget* parent = nullptr);
    ~TAcctsListForm() override;

    QString sTranType;  // "INC", "EXP" or "BOTH"; the list shows every account whatever it says

    void FormActivate() override;
    void FormClose() override;

    void SelectBtnClick();
    void NewBtnClick();
    void TitleClick(int column);

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* SelectBtn = nullptr;  // callers that only show accounts disable it
    QPushButton* NewBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    bool descending() const { return descending_; }

private:
    void readRows(const QString& orderField);

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Query> query_;
    bool descending_ = true;
    bool selectWanted_ = true;
    bool activated_ = false;
};

} // namespace shell
