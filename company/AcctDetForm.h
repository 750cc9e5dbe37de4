// The account detail form: adds or edits exactly one ledger account of a company, for the
// department and ledger account settings form.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Connection;
}

namespace company {

struct AccountBoxes;

inline const QString EnterLedgerCodeText = QStringLiteral("You must enter a ledger code.");
inline const QString AccountSaveFailedText = QStringLiteral("Save did not succeed.  Try again.");

class TAcctDetForm : public ui::DataForm {
public:
    explicit TAcctDetForm(QWidget* parent = nullptr);
    ~TAcctDetForm() override;

    int iCoyCode = 0;
    QString sAction = QStringLiteral("ADD");  // "ADD" or "EDIT"
    QString sCode;                            // the account to edit

    void FormActivate() override;
    void FormClose() override;

    void SaveBtnClick();
    void CancelBtnClick();
    void EditBtnClick();
    void DeptEditChange();
    void DeptPickBtnClick();
    void CodePickBtnClick();

    std::unique_ptr<company::AccountBoxes> Boxes;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* EditBtn = nullptr;

private:
    bool editing() const { return sAction == QStringLiteral("EDIT"); }

    QString deptAtEdit_;
    bool editPressed_ = false;
    bool opened_ = false;
};

} // namespace company
