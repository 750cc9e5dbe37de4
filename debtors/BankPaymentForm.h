// TBankPaymentForm: banks the receipt shown in the receipts form on its own, into a bank account
// chosen by the navigator or the bank account list.
#pragma once

#include <QList>
#include <QString>

#include "cashbook/ReceiptBanking.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace debtors {

class TBankPaymentForm : public ui::DataForm {
public:
    explicit TBankPaymentForm(QWidget* parent = nullptr);

    int iCoyCode = 0;
    QString sSrchCode;     // the receipt's REF
    bool bBanked = false;  // read back: the receipt was banked

    QLineEdit* BankCodeEdit = nullptr;
    QLineEdit* AcctNoEdit = nullptr;
    QToolButton* AcctListBtn = nullptr;
    QLabel* AcctDescLabel = nullptr;
    QToolButton* FirstBtn = nullptr;
    QToolButton* PriorBtn = nullptr;
    QToolButton* NextBtn = nullptr;
    QToolButton* LastBtn = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QPushButton* DepositBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void DepositBtnClick();
    void CancelBtnClick();
    void AcctListBtnClick();
    void moveAccount(int index);
    int accountIndex() const { return current_; }

private:
    void showAccount();

    QList<cashbook::BankAccount> accounts_;
    int current_ = -1;
    bool activated_ = false;
};

} // namespace debtors
