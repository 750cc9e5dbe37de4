// TBankStatementDiaForm, the bank statement report's dialog: a bank account of the company (typed,
// picked from the list or stepped to with the navigator) and a period, proposed from 1 April of
// the current financial year to 1 May. The opener sets `iCoyCode`.
//
// Use:
//     cashbook::TBankStatementDiaForm dialog(this);
//     dialog.iCoyCode = 1;
//     ui::showModal(dialog);
#pragma once

#include <QList>

#include "cashbook/BankRecords.h"
#include "platform/report/ReportDialog.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class RecordNavigator;
}

namespace cashbook {

inline const QString NoSuchBankAccountText = QStringLiteral("Cannot find this bank account!");

class TBankStatementDiaForm : public report::ReportDialog {
public:
    explicit TBankStatementDiaForm(QWidget* parent = nullptr);

    QLineEdit* AcctNoEdit = nullptr;
    QToolButton* AcctListBtn = nullptr;
    QLabel* AcctDescLabel = nullptr;
    QLineEdit* BankCodeEdit = nullptr;
    ui::RecordNavigator* AccountNavigator = nullptr;

    report::Document build() override;
    void AcctNoEditChange();
    void AcctListBtnClick();

protected:
    void resetChoices() override;

private:
    void showAccount(int index);

    QList<BankAccount> accounts_;
    int current_ = -1;
    bool filling_ = false;
};

} // namespace cashbook
