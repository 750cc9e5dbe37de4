// The first-run set-up wizard: the licence terms, then the company record, departments and
// ledger accounts, and banks, each step reached only when the one before produced rows.
#pragma once

#include <memory>

#include "platform/ui/DataForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Connection;
}

namespace shell {

// The caption of bank maintenance opened for setting up.
inline const QString BankSetupCaption = QStringLiteral("Setting up bank(s) and bank account(s).");
inline const QString NoCompanyCreatedText = QStringLiteral("No Company created!");
inline const QString NoAccountsCreatedText = QStringLiteral("No ledger accounts created!");
inline const QString LicenseMissingText =
    QStringLiteral("The licence terms (License.txt) were not found in the data folder.");

class TCBWizardForm : public ui::DataForm {
public:
    enum Page { CompanyPage = 0, AccountsPage = 1, BankPage = 2, LicensePage = 3 };

    explicit TCBWizardForm(QWidget* parent = nullptr);
    ~TCBWizardForm() override;

    bool bAgree = false;  // read back by the control panel
    int iPageNum = 0;

    void FormActivate() override;
    void FormClose() override;

    void AgreeBtnClick();
    void CompanyBtnClick();
    void DeptBtnClick();
    void BankBtnClick();
    void FinishBtnClick();
    void CancelBtnClick();

    QTabWidget* PageControl = nullptr;
    QPlainTextEdit* LicenseMemo = nullptr;
    QPushButton* CompanyBtn = nullptr;
    QPushButton* DeptBtn = nullptr;
    QPushButton* BankBtn = nullptr;
    QPushButton* FinishBtn = nullptr;
    QPushButton* AgreeBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void buildLayout();
    void runStep();
    int firstCompany();

    bool opened_ = false;
};

} // namespace shell
