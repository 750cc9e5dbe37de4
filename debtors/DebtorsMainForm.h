// TDebtorsMainForm, the outstanding debtors view: the company's receivables that are still owed,
// by due date, with the buttons to the outstanding invoices report, the aged debtors report, the
// aged debtors list and the overdue statement.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class KeysetList;
}
namespace ui {
class DataGrid;
}

namespace debtors {

class TDebtorsMainForm : public ui::DataForm {
public:
    explicit TDebtorsMainForm(QWidget* parent = nullptr);
    ~TDebtorsMainForm() override;

    int iCoyCode = 0;

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* OutstandingBtn = nullptr;
    QPushButton* AgedDebtorsBtn = nullptr;
    QPushButton* StatementsBtn = nullptr;
    QPushButton* OverDueBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void OutstandingBtnClick();
    void AgedDebtorsBtnClick();
    void StatementsBtnClick();
    void OverDueBtnClick();
    void ExitBtnClick();

    // The list as shown: its rows (all of them read: for short lists and tests) and a move to one.
    int rowCount() const;
    void moveTo(int row);

private:
    std::unique_ptr<db::KeysetList> rows_;
};

} // namespace debtors
