// TCBClientPaytoDepositForm, customer receipts to deposit: the company's receipts not yet banked,
// read a window at a time and opened on the last; receipts and supplier refunds recorded,
// changed and deleted on the spot through the debtors' receipt postings (debtors/
// ReceiptPosting.h: the receipt row, its cash-journal line, the totals it raises and the receipt
// number, each one write transaction); and receipts chosen into the opener's deposit. A choice
// is handed back, not written: the opener posts the chosen receipts with the deposit's amount
// and balance in one posting (cashbook/EntryDetails.h). It is a screen of the cash book that lives
// with the receipts it records: the debtors' routines stand on the cash book's rules, and the
// cash book opens this screen.
//
// Use (the bank form, on a deposit):
//     debtors::TCBClientPaytoDepositForm receipts(this);
//     receipts.setWindowTitle("Adding payments to deposit for : " + bank + "-" + acctNo);
//     receipts.iCoyCode = 1; receipts.sTranNum = "1000001"; receipts.sAcctNo = acctNo;
//     receipts.sBnkLinkNo = bankLink; receipts.sBnkTrnLnk = lines;
//     if (ui::showModal(receipts) == QDialog::Accepted)
//         change.receipts = receipts.sDepositRefs;   // total: receipts.dTotalDeposit, dTotalGST
#pragma once

#include <memory>
#include <optional>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "company/CompanySettings.h"
#include "debtors/ReceiptEntryPanel.h"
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

namespace company {
struct LedgerAccount;
}

namespace debtors {

class TCBClientPaytoDepositForm : public ui::DataForm, public ReceiptEntryBoxes {
public:
    explicit TCBClientPaytoDepositForm(QWidget* parent = nullptr);
    ~TCBClientPaytoDepositForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sTranNum;    // the deposit's number as typed on the opener
    QString sAcctNo;
    QString sBnkLinkNo;  // the account's BANKLINK
    QString sBnkTrnLnk;  // the deposit's line link, bank-acctno-ref-coy
    // Read back.
    sys::Money dTotalGST;
    sys::Money dTotalDeposit;
    QStringList sDepositRefs;  // the receipts chosen, to be posted with the deposit
    bool bUpDated = false;

    // Working state.
    bool bValidEntry = false;
    bool bCanDelete = true;
    bool bHasEntries = false;
    bool bGSTCalc = false;
    bool bCrRed = false;
    bool bHasJobs = false;

    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* TotalPaymentsLabel = nullptr;
    QLabel* TotalDepositLabel = nullptr;  // "Total to Deposit : " value, in two decimals
    QLabel* TotalDepositCaption = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QLabel* SearchResultLabel = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* DepositBtn = nullptr;
    QPushButton* FinishedBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    // The entry panel: the boxes named alike on both receipt screens are ReceiptEntryBoxes'.
    QRadioButton* ClientRadio = nullptr;
    QToolButton* PayerListBtn = nullptr;
    QLabel* PayableCaption = nullptr;
    QLineEdit* PayableEdit = nullptr;
    QLabel* AccountDescLabel = nullptr;
    QLabel* DeptLabel = nullptr;
    QLineEdit* NotesEdit = nullptr;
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
    void FinishedBtnClick();
    void PayerListBtnClick();
    void InvoiceListBtnClick();
    void AccountListBtnClick();
    void TypeGroupClick();
    void SearchEditChange();
    void PayerEditChange();
    void PayerEditExit();
    void InvoiceEditExit();
    void AccountEditChange();
    void AmountEditChange();
    void ZeroRatedCheckClick();

    bool browsing() const;
    bool adding() const;
    QString currentRef() const;
    int rowCount() const;
    void moveTo(int row);
    bool chosen(const QString& ref) const { return chosen_.contains(ref); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void buildFlow();
    // The save through the receipt posting: the saved receipt's REF, or nothing when refused
    // or failed (said).
    std::optional<QVariant> saveEntry();
    bool mayDelete();
    bool deleteShown();
    void readRows(const QString& keepRef = {});
    void showReceipt();
    void clearEntry();
    void setCreditRedemptionView(bool on);
    void recomputeTotal();
    void showDepositTotal();
    void recomputeDeposit();
    void refreshButtons();
    bool payerLookup(bool quiet);
    bool invoiceLookup(bool quiet);
    bool accountLookup();
    void proposeTax();
    bool isClientKind() const;

    ReceiptEntryPanel* entry_ = nullptr;
    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordFlow> flow_;
    std::unique_ptr<db::KeysetList> list_;
    std::unique_ptr<company::LedgerAccount> account_;
    company::CompanySettings company_;
    QSet<QString> chosen_;
    bool bPayerValid = false;
    bool bInvoiceValid = false;
    bool bAccountValid = false;
    QString sJobNo;
    QString sLookedUpInvoice;  // the invoice the boxes show the facts of
    QString sOldSrchCode;
    QString sOldClient;
    sys::Money fCurrentAmount;
    bool filling_ = false;
    bool activated_ = false;
};

} // namespace debtors
