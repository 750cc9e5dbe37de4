// The ledger account form: browses all accounts of one company and adds or edits one at a time.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class RecordMode;
}

namespace company {

struct AccountBoxes;

inline const QString DepartmentCodeNotFoundText = QStringLiteral("Department code not found.");
inline const QString SaveOrCancelText = QStringLiteral("Save or cancel before exiting!");

class TCBCashAccountForm : public ui::DataForm {
public:
    enum class Mode { Browsing, Adding, Editing };

    explicit TCBCashAccountForm(QWidget* parent = nullptr);
    ~TCBCashAccountForm() override;

    int iCoyCode = 0;
    bool bNewAcct = false;  // read back: at least one new account was saved

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool isEditing() const override { return mode_ != Mode::Browsing; }
    Mode mode() const { return mode_; }

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void CodeEditChange();
    void DeptEditChange();
    void CodePickBtnClick();
    void DeptPickBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    std::unique_ptr<AccountBoxes> Boxes;
    QLabel* DuplicateLabel = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

private:
    void setMode(Mode mode);
    void readAccounts(const QString& selectCode = {});
    void loadCurrent();

    std::unique_ptr<db::Query> query_;
    std::unique_ptr<ui::RecordMode> record_;
    Mode mode_ = Mode::Browsing;
    bool codeAccepted_ = false;  // a new account's code is typed and not taken
    QString deptAtEdit_;
    bool opened_ = false;
};

} // namespace company
