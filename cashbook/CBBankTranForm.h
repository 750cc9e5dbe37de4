// TCBBankTranForm, the bank transactions of one company that are not payments: deposits,
// withdrawals, transfers between two of its accounts, interest and fees, on one bank account at a
// time. The form gathers the boxes; what a save or a deletion writes is cashbook/BankPosting.h,
// what the details dialogs post is cashbook/EntryDetails.h. Payment rows are listed too and
// handed to payment entry. In opening-balance mode only deposits of the account named by the
// opener are entered, no balance moves, and "UpDate Balance" hands back the account's
// transaction total in `TranTotal`.
//
// Use:
//     cashbook::TCBBankTranForm bank(this);
//     bank.sActCoy = "1"; bank.bLinkActive = true;
//     ui::showModal(bank);
// Opening-balance mode: bank.bExportTotal = true; bank.BankCodeEdit->setText(code);
// bank.AcctNoEdit->setText(acctNo); ui::showModal(bank); total = bank.TranTotal;
#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "cashbook/BankPosting.h"
#include "cashbook/CashBook.h"
#include "cashbook/EntryDetails.h"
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
class QToolButton;

namespace db {
class KeysetList;
}
namespace ui {
class CodeBox;
class DataGrid;
class NumberBox;
class RecordNavigator;
}

namespace cashbook {

inline const QString CannotFindBankCodeText = QStringLiteral("Cannot find this bank code");
inline const QString OneBankAccountText = QStringLiteral("Only one bank account set up. Nothing to transfer to!");
inline const QString NothingToEditText = QStringLiteral("Nothing to edit.");
inline const QString SelectWithdrawalText = QStringLiteral("You must also select the 'Withdrawal' button!");
inline const QString JournalMissingText = QStringLiteral("Cannot find journal entry..edit and save to create!");
inline const QString DetailsNotSavedText = QStringLiteral("Transaction details not saved!");
inline const QString KeepJournalText = QStringLiteral("Could not delete existing journal entry.");
inline const QString RefInUseText = QStringLiteral("This transaction number is in use.. enter another.");
inline const QString MustSaveOrCancelText = QStringLiteral("Must save or cancel before exiting!");
inline const QString CancelOrSaveText = QStringLiteral("Please cancel or save before exiting!");

class TCBBankTranForm : public ui::DataForm {
public:
    explicit TCBBankTranForm(QWidget* parent = nullptr);
    ~TCBBankTranForm() override;

    // Set by the opener.
    QString sActCoy;
    bool bExportTotal = false;
    bool bLinkActive = false;
    // Read back in opening-balance mode.
    sys::Money TranTotal;

    // Working state.
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bPayment = false;        // the shown row is a payment's
    bool bJournalFound = false;   // the shown entry's journal line was found
    bool bPartnerLocked = false;  // a transfer whose partner is reconciled or not found
    bool bGSTEnabled = false;
    sys::Percent dGSTPercent;
    QString sBusName;
    sys::Money dTranTotal;        // the sum of the account's rows, payments apart

    // The current account
    QLineEdit* BankCodeEdit = nullptr;
    QLineEdit* AcctNoEdit = nullptr;
    QToolButton* AcctListBtn = nullptr;
    QLabel* AcctDescLabel = nullptr;
    QLineEdit* OpenBalEdit = nullptr;
    QLineEdit* CurrBalEdit = nullptr;
    QLineEdit* ODAmountEdit = nullptr;
    ui::RecordNavigator* AccountNavigator = nullptr;
    // The list
    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* TranNavigator = nullptr;
    // The entry panel
    QGroupBox* EntryPanel = nullptr;
    QGroupBox* TypeGroup = nullptr;
    QRadioButton* DepositRadio = nullptr;
    QRadioButton* WithdrawalRadio = nullptr;
    QRadioButton* TransferRadio = nullptr;
    QRadioButton* InterestRadio = nullptr;
    QRadioButton* FeesRadio = nullptr;
    QLineEdit* RefEdit = nullptr;
    QDateEdit* DateEdit = nullptr;
    QLabel* PurposeCaption = nullptr;
    ui::CodeBox* PurposeEdit = nullptr;
    QToolButton* PurposeListBtn = nullptr;
    QLabel* PurposeDescLabel = nullptr;
    QLabel* DeptLabel = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QLabel* TaxCaption = nullptr;
    ui::NumberBox* TaxEdit = nullptr;
    QLineEdit* NarrativeEdit = nullptr;
    QLabel* SourceCaption = nullptr;
    QComboBox* SourceCombo = nullptr;
    QCheckBox* HasDetailsCheck = nullptr;
    QCheckBox* ZeroRatedCheck = nullptr;
    QCheckBox* ReconciledCheck = nullptr;
    QWidget* DestPanel = nullptr;
    QLabel* DestCaption = nullptr;
    QLineEdit* DestBankEdit = nullptr;
    QLineEdit* DestAcctEdit = nullptr;
    QToolButton* DestListBtn = nullptr;
    QLabel* DestDescLabel = nullptr;
    QLineEdit* DestOpenEdit = nullptr;
    QLineEdit* DestCurrEdit = nullptr;
    QLineEdit* DestODEdit = nullptr;
    // Commands
    QPushButton *AddBtn = nullptr, *EditBtn = nullptr, *DeleteBtn = nullptr, *SaveBtn = nullptr,
                *CancelBtn = nullptr, *ExitBtn = nullptr;
    QPushButton *DetailsBtn = nullptr, *ReceiptsBtn = nullptr, *MiscTransBtn = nullptr;
    QPushButton *TransactionsBtn = nullptr, *StatementBtn = nullptr, *ViewTransBtn = nullptr;
    QPushButton *UpdateBalanceBtn = nullptr, *CancelUpdateBtn = nullptr;
    QLabel* TotalCaption = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    bool isEditing() const override { return !bBrowsing; }

    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void DetailsBtnClick();
    void ReceiptsBtnClick();
    void MiscTransBtnClick();
    void TransactionsBtnClick();
    void StatementBtnClick();
    void ViewTransBtnClick();
    void UpdateBalanceBtnClick();
    void CancelUpdateBtnClick();
    void AcctListBtnClick();
    void PurposeListBtnClick();
    void DestListBtnClick();
    void BankCodeEditChange();
    void AcctNoEditChange();
    void TypeGroupClick();
    void PurposeEditChange();
    void AmountEditChange();
    void RefEditChange();
    void DestAcctEditChange();
    void SourceComboChange();
    void HasDetailsCheckClick();
    void ZeroRatedCheckClick();
    void TitleClick(int column);

    BankEntryType entryType() const;
    bool validEntry() const;
    // The account shown (its BANKLINK; empty for none).
    QString bankLink() const { return account_ ? account_->bankLink : QString(); }
    // The list's rows and its current row; moving to a row shows its transaction.
    int rowCount() const;
    void moveTo(int row);
    // Shows the account's transaction `ref`; whether it is listed.
    bool showsTransaction(qint64 ref);
    qint64 shownRef() const { return shown_ ? shown_->ref : 0; }
    QString sortField() const { return sortField_; }
    bool sortDescending() const { return descending_; }

private:
    // The shown bank row.
    struct Shown {
        qint64 ref = 0;
        QString tranType;
        sys::Money amount;
        bool details = false;
        bool reconciled = false;
        QString linkCode, purpose, bnkTrnLnk;
        QString destBank, destAcct, sourceBank, sourceAcct;
    };

    void buildLayout();
    bool chooseAccount(const QString& bankCode, const QString& acctNo);
    void showAccount();
    void readList(qint64 keepRef = 0);
    void showTransaction();
    void clearEntry();
    void applyLayout();
    void setMode(bool adding, bool editing);
    void refreshControls();
    void recomputeTotal();
    void lookupDestination(bool quiet);
    void openPayments(const QString& ref);
    BankEntry gatheredEntry() const;
    NewEntry detailsHeader() const;
    // Posts a details change of the entry in the boxes, asking the overdraft question first.
    bool postDetails(EntryChange change);
    bool turningToDetails() const { return bEditing && shown_ && !shown_->details; }
    void finishDetails();
    QString linkCode() const;
    int branch() const;
    qint64 refNumber() const;

    std::unique_ptr<db::KeysetList> rows_;
    std::optional<BankAccountRow> account_;
    std::optional<BankAccountRow> dest_;
    std::optional<Shown> shown_;
    std::unique_ptr<LedgerAccount> purpose_;
    QString sortField_ = QStringLiteral("TRANDATE");
    bool descending_ = true;
    bool purposeOk_ = false, refOk_ = false, destOk_ = false;
    sys::Money prevAmount_;
    QString prevKey_, prevSource_;
    bool filling_ = false;
    // While adding: whether the user chose the source, and the source a deposit starts with.
    bool sourceChosen_ = false;
    QString depositSource_;
    bool activated_ = false;
};

} // namespace cashbook
