// TChqDetailsForm, one line of a payment: the ledger account charged, the amount and its tax, a
// narrative, and the supplier charge or customer invoice the line pays. It checks the account,
// works out the tax, warns of a probable duplicate payment and posts the line through the
// payment posting (cashbook/PaymentPosting.h), asking the overdraft question first. The payment
// form sets the fields below, shows it modally and reads `bSaved`.
//
// Use:
//     cashbook::TChqDetailsForm line(this);
//     line.tEditState = "ADD"; line.iCoyCode = 1; line.iTranNum = 101; ...
//     ui::showModal(line);
//     if (line.bSaved) showPayment();
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class CodeBox;
class NumberBox;
}

namespace cashbook {

class TChqDetailsForm : public ui::DataForm {
public:
    explicit TChqDetailsForm(QWidget* parent = nullptr);

    // Set by the payment form.
    QString tEditState = QStringLiteral("ADD");  // "ADD" or "EDIT"
    int iCoyCode = 0;
    qint64 iTranNum = 0;      // the payment
    qint64 iLineId = 0;       // the line being edited
    QString sStartAccount;    // a new line starts on the account of the line under the cursor
    sys::Money dOldTotal;     // the payment's Amount box
    bool bRefund = false;     // the payee is a customer
    QString sPayee;           // the payee box
    QString sPayeeLabel;      // what the payment form shows beside it
    QString sSuppCode;        // the supplier's code, "MISC" for a miscellaneous payee
    bool bSuppExists = false;
    bool bGSTEnabled = false;
    bool bHasGST = false;
    sys::Percent dGSTPercent;
    bool bReconciled = false;
    bool bBankAlloc = false;  // the paying account belongs to a department
    int iBankBranch = 0;
    QString sBankAcct;        // the paying account number
    QDate dPayDate;
    bool bOpeningBalance = false;
    // Read back.
    bool bSaved = false;

    ui::CodeBox* PurposeEdit = nullptr;
    QToolButton* PurposeListBtn = nullptr;
    QLabel* PurposeDescLabel = nullptr;
    QLabel* DeptName = nullptr;
    ui::NumberBox* DetAmtEdit = nullptr;
    ui::NumberBox* DetGSTEdit = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QLineEdit* InvoiceNoEdit = nullptr;
    QToolButton* InvoiceBtn = nullptr;
    QLabel* InvoiceLabel = nullptr;
    QPushButton* SaveDetBtn = nullptr;
    QPushButton* CancelDetBtn = nullptr;

    QString sInvSupLine;
    bool bValidEntry = false;
    bool bGSTApplies = false;
    int dBusPercent = 100;

    void FormActivate() override;
    void PurposeEditChange();
    void DetAmtEditChange();
    void PurposeListBtnClick();
    void InvoiceBtnClick();
    void SaveDetBtnClick();
    void CancelDetBtnClick();

private:
    void setTaxBoxes();
    bool lineGst_ = false;   // GST on for the line's department
    bool loading_ = false;
    bool activated_ = false;
};

} // namespace cashbook
