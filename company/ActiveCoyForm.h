// The active company dialog: finds a company by its business code, says whether it has bank
// accounts, and returns its company code.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class RecordNavigator;
}

namespace db {
class Connection;
}

namespace company {

inline const QString NoBankAccountsText = QStringLiteral("This company has no bank account(s)!");
inline const QString CompanyNotFoundText = QStringLiteral("Not found.");

class TActiveCoyForm : public ui::DataForm {
public:
    explicit TActiveCoyForm(QWidget* parent = nullptr);
    ~TActiveCoyForm() override;

    bool bLinkActive = false;
    int iCoyCode = 0;
    QString sNameString;
    bool bLinkChanged = false;
    bool bAcctExists = false;

    void FormActivate() override;
    void FormClose() override;

    void CodeEditChange();
    void ViewBtnClick();
    void ChangeBtnClick();
    void CancelBtnClick();
    void FirstBtnClick();
    void PriorBtnClick();
    void NextBtnClick();
    void LastBtnClick();

    QLineEdit* CodeEdit = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* ResultLabel = nullptr;
    QPushButton* ViewBtn = nullptr;
    ui::RecordNavigator* Navigator = nullptr;  // steps through the companies
    QPushButton* ChangeBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void moveTo(int index);

    QList<QPair<QString, int>> companies_;  // BUSCODE and COYCODE in BUSCODE order
    int current_ = -1;
    bool opened_ = false;
};

} // namespace company
