// TChqEntryForm, "Cheque Entry Form": the payments out of a company's bank accounts (cheques,
// electronic transfers, cash) to a registered supplier, a payee typed by hand, or back to a
// customer. The header is kept here; each line is entered in the line dialog; what lines post
// and what deleting takes back lives in cashbook/PaymentPosting.h. In opening-balance mode the
// form keeps the account's payment total and hands it back in `ChequeTotal`.
//
// Use:
//     cashbook::TChqEntryForm payments(this);
//     payments.sActCoy = "1";
//     payments.sRefNo = "101";     // optional: the payment to show first
//     ui::showModal(payments);
#pragma once

#include <memory>

#include <QString>

#include "cashbook/PaymentPosting.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class NumberBox;
class RecordNavigator;
}

namespace cashbook {

class TChqEntryForm : public ui::DataForm {
public:
    explicit TChqEntryForm(QWidget* parent = nullptr);
    ~TChqEntryForm() override;

    // Set by the opener.
    QString sActCoy;
    QString sRefNo;
    bool bExportTotal = false;
    QString sBankCode;
    QString sBankAcct;
    // Read back.
    bool bHdrSaved = false;
    sys::Money ChequeTotal;

    bool bBrowsing = true, bAddingHdr = false, bEditingHdr = false;
    bool bValidEntry = false;
    bool bReconciled = false;
    bool bSuppExists = false;
    bool bHasGST = true;
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    QString sGSTType;
    QString sSuppCode, sSuppCoy;
    bool bBankAlloc = false;
    int iBranch = 0;
    sys::Money fGrandTotal;

    QLineEdit* BankCodeEdit = nullptr;
    QLineEdit* AcctNoEdit = nullptr;
    QToolButton* AcctListBtn = nullptr;
    QLabel* AcctDescLabel = nullptr;
    QRadioButton* ChequeRadio = nullptr;
    QRadioButton* TransferRadio = nullptr;
    QRadioButton* CashRadio = nullptr;
    QLineEdit* ChequeNoEdit = nullptr;
    QLabel* NumberNote = nullptr;
    QToolButton* ChequeListBtn = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* SupplierCaption = nullptr;
    QLineEdit* SupplierEdit = nullptr;
    QToolButton* SupplierListBtn = nullptr;
    QLabel* SupplierLabel = nullptr;
    QLineEdit* AmountEdit = nullptr;
    QLineEdit* GSTEdit = nullptr;
    QLabel* Label18 = nullptr;
    QGroupBox* LinesGroup = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* HeaderNavigator = nullptr;
    ui::RecordNavigator* LineNavigator = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton *AddBtn = nullptr, *EditBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr, *DeleteBtn = nullptr;
    QPushButton *AddLineBtn = nullptr, *EditLineBtn = nullptr, *DeleteLineBtn = nullptr;
    QPushButton *ExitBtn = nullptr, *UpdateBalanceBtn = nullptr, *CancelOpeningBtn = nullptr;
    QPushButton *ReportBtn = nullptr, *ListInvoicesBtn = nullptr, *RefundBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    bool isEditing() const override { return bAddingHdr || bEditingHdr; }

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void AddLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void ExitBtnClick();
    void UpdateBalanceBtnClick();
    void ReportBtnClick();
    void ListInvoicesBtnClick();
    void RefundBtnClick();
    void AcctListBtnClick();
    void SupplierListBtnClick();
    void ChequeListBtnClick();
    void AcctNoEditChange();
    void ChequeNoEditChange();
    void SupplierEditChange();
    void TypeChange();

    // The payment shown (0: none).
    qint64 shownNumber() const { return shown_; }
    void showPayment(qint64 number);
    // Shows payment `number` when it is on file; whether it is.
    bool showsPayment(qint64 number);

private:
    void buildLayout();
    void setButtons();
    void clearForNew();
    void showLines();
    void stepHeader(int step);
    PaymentEntry entry() const;
    bool chequeChosen() const;
    QString bankLink() const;
    // Opening-balance mode leaves the balance to the opener only for payments of the account it
    // was opened for; every other payment moves its account's balance as always.
    bool forOpening(const Payment& p) const;
    PostingOptions options(const Payment& p) const;
    void showRefused(PaymentPosting result);
    // The line dialog on the payment shown: a new line, or the line under the cursor.
    void openLine(bool edit);

    qint64 shown_ = 0;
    QString chqBnkCoy_;
    std::optional<PaymentNumbers> reserved_;
    std::unique_ptr<db::Query> lines_;
    bool filling_ = false;
    bool activated_ = false;
    QString openingLink_;  // the opening-balance account (opening-balance mode)
};

} // namespace cashbook
