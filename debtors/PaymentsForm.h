// TPaymentsForm, "Maintain customer receipts": the company's receipts listed, added, edited and
// deleted one by one; customer payments against their invoices and supplier refunds against a
// supplier's charges. The postings are those of debtors/ReceiptPosting.h.
#pragma once

#include <memory>

#include <QString>
#include <QVariant>

#include "company/CompanySettings.h"
#include "debtors/ReceiptEntryPanel.h"
#include "debtors/ReceiptPosting.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;

namespace db {
class KeysetList;
}
namespace ui {
class CodeBox;
class DataGrid;
class NumberBox;
class RecordFlow;
class RecordMode;
}

namespace debtors {

class TPaymentsForm : public ui::DataForm, public ReceiptEntryBoxes {
public:
    explicit TPaymentsForm(QWidget* parent = nullptr);
    ~TPaymentsForm() override;

    int iCoyCode = 0;

    // Grid and browsing
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* DepositBtn = nullptr;
    QPushButton* ReceiptBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* NewAccountBtn = nullptr;
    QPushButton* UnpaidListBtn = nullptr;
    QPushButton* CustomerListBtn = nullptr;
    QPushButton* PaymentsByClientBtn = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QLabel* SearchResultLabel = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* DepositedLegend = nullptr;  // "Deposited " on yellow, while the list has rows
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

    // Entry panel: the boxes named alike on both receipt screens are ReceiptEntryBoxes'.
    QRadioButton* CustomerRadio = nullptr;
    QToolButton* FindPayerBtn = nullptr;
    QLabel* AmountDueCaption = nullptr;
    QLineEdit* AmountDueEdit = nullptr;
    QLabel* AccountNoteLabel = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QLabel* DepositLabel = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void DepositBtnClick();
    void ReceiptBtnClick();
    void ExitBtnClick();
    void NewAccountBtnClick();
    void UnpaidListBtnClick();
    void CustomerListBtnClick();
    void PaymentsByClientBtnClick();
    void FindPayerBtnClick();
    void InvoiceListBtnClick();
    void AccountListBtnClick();
    void TypeGroupClick();
    void PayMethodComboChange();
    void SearchEditChange();
    // The lookups that run when a box is left (or filled by a list).
    void PayerEditExit();
    void InvoiceEditExit();
    void AccountEditExit();
    void AmountEditChange();

    // For tests and the satellite forms.
    bool browsing() const;
    bool adding() const;
    bool validEntry() const;
    QString currentRef() const;  // REF of the shown receipt; empty when none
    int rowCount() const;  // reads every receipt: for short lists and tests
    void moveTo(int row);
    sys::Money grandTotal() const { return fGrandTotal; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void buildFlow();
    // The list at the receipt `keepRef` when it is still there, the first one otherwise; a
    // receipt whose list keys and identity are known (`id` not 0) is read from by one seek.
    void readRows(const QString& keepRef = {}, const QVariantList& keys = {}, qint64 id = 0);
    void showReceipt();
    void clearEntry();
    void setEntryEnabled(bool enabled);
    void refreshButtons();
    void recomputeTotal();
    void setCreditRedemptionView(bool on);
    bool payerLookup(bool quiet);
    bool invoiceLookup(bool quiet);
    bool accountLookup(bool quiet);
    void proposeTax();
    // Runs the lookup of every box typed into and not yet left.
    void runPendingLookups();
    // The tax box counts only for an account that carries GST on a business share.
    bool taxApplies() const;
    void showTaxBox();
    ReceiptEntry gatherEntry() const;
    // The save through the receipt posting: the saved receipt's REF, or nothing when refused
    // or failed (said).
    std::optional<QVariant> saveEntry();
    bool mayDelete();
    bool deleteShown();
    bool isCustomerKind() const;
    QString busName() const;

    ReceiptEntryPanel* entry_ = nullptr;
    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    std::unique_ptr<db::KeysetList> rows_;
    const db::Connection* rowsOn_ = nullptr;  // the connection rows_ reads
    bool bTablesOpen = false;
    bool bCanEdit = true;
    bool bCanEditRec = true;
    bool bCanDelete = true;
    bool bCashTranExists = false;
    bool bCrRed = false;
    bool bDeposited = false;
    bool bForJob = false;
    bool bPayerValid = false;
    bool bInvoiceValid = false;
    bool bAccountValid = false;
    bool filling_ = false;
    int receiptsShown_ = 0;  // counts showReceipt(): whether a move of the list showed one
    company::CompanySettings company_;
    std::optional<AccountFacts> account_;
    // While a customer's receipt is shown: what its lookups find, read together beforehand.
    const CustomerReceiptFacts* shownFacts_ = nullptr;
    std::optional<sys::Money> shownDue_;  // the amount due the invoice lookup showed
    // The list's keys (PAY_DATE, REF) and identity of the receipt a save just added, which the
    // list is read from again. Empty after an edit.
    QVariantList addedKeys_;
    qint64 addedId_ = 0;
    // What the receipt a save just added stands on, as its posting left it on file, and the
    // codes it was read by: shown without reading it again.
    std::optional<CustomerReceiptFacts> addedFacts_;
    QStringList addedFactsCodes_;  // payer, invoice, account, REF
    QString sJobNo;
    QString sBusCode;
    QString sBusName;
    sys::Money fGrandTotal;
    QString sOldSrchCode;
    qint64 iPayRef = 0;
};

} // namespace debtors
