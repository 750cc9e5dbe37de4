// TBillInvoicePaymentForm: records one customer receipt for an invoice its opener chose,
// proposing the amount due, the GST in it and the income account used last (LastAcct.ini).
#pragma once

#include <optional>

#include <QString>

#include "company/CompanySettings.h"
#include "debtors/ReceiptPosting.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class CodeBox;
class NumberBox;
}

namespace debtors {

// The last income account of the invoice payment dialogs: "LastAcct.ini" of the data folder,
// section "CBInvPay", key "Account".
QString lastReceiptAccount(const QString& dataFolder);
void rememberReceiptAccount(const QString& dataFolder, const QString& account);

class TBillInvoicePaymentForm : public ui::DataForm {
public:
    explicit TBillInvoicePaymentForm(QWidget* parent = nullptr);

    int iCoyCode = 0;
    QString sInvoiceNo;
    QString sClientCode;
    QString sClientName;
    bool bUpdated = false;  // a receipt was saved

    ui::NumberBox* AmountEdit = nullptr;
    QDateEdit* DateEdit = nullptr;
    QLineEdit* NotesEdit = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QComboBox* PayMethodCombo = nullptr;
    QLineEdit* AmountDueEdit = nullptr;
    ui::CodeBox* AccountEdit = nullptr;
    QToolButton* AccountListBtn = nullptr;
    QLabel* AccountDescLabel = nullptr;
    QLabel* ForLabel = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void SaveBtnClick();
    void CancelBtnClick();
    void AccountListBtnClick();
    void AccountEditChange();
    void AmountEditChange();

protected:
    // The sister dialog of the invoices view takes the narrative and the job card from the view's
    // row and leaves the tax as proposed when the amount changes.
    bool recomputeTax_ = true;
    bool bForJob = false;
    QString sCliJobNo;

private:
    // Shows the tax the payment of `amount` is saved with (SettlementGst.h): the GST inside it,
    // none on a zero-rated invoice, the GST the invoice has left when the payment settles it.
    void proposeTax(sys::Money amount);

    bool bValidEntry = false;
    bool opened_ = false;
    sys::Money dAmtDue;
    company::CompanySettings company_;
};

} // namespace debtors
