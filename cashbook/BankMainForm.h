// TBankMainForm, "Maintain Bank": the banks (shared by every company), a company's bank accounts
// with their counters, default account and overdraft, and an account's opening balance, on three
// tabs, and the company's recurring bank entries with their schedules on the fourth. The buttons
// act on the tab shown. Every write is a routine of cashbook/BankRecords.h, the opening balance
// one of cashbook/BankPosting.h, a recurring entry one of cashbook/RecurringRun.h.
//
// Use:
//     cashbook::TBankMainForm banks(this);
//     banks.setWindowTitle(QStringLiteral("Setting up bank(s) and bank account(s)."));
//     banks.iCoyCode = iCoyCode;    // none (the wizard): the first company
//     banks.bLinkActive = true;
//     ui::showModal(banks);         // the opener re-reads CBBNKACT afterwards
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/ShownRecord.h"

class QCheckBox;
class QDateEdit;
class QObject;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace db {
class Query;
}
namespace ui {
class CodeBox;
class DataGrid;
class NumberBox;
class RecordMode;
class RecordNavigator;
}

namespace cashbook {

class TBankMainForm : public ui::DataForm {
public:
    explicit TBankMainForm(QWidget* parent = nullptr);
    ~TBankMainForm() override;

    // Set by the opener.
    int iCoyCode = -1;
    bool bLinkActive = false;
    // Working state.
    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bValidEntry = false;
    bool bTablesOpen = false;
    int iCoyNo = 0;  // the company in use

    enum Tab { BankTab = 0, AccountTab = 1, OpeningTab = 2, RecurringTab = 3 };
    QTabWidget* PageControl = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;

    // Bank tab
    ui::CodeBox* BankCodeEdit = nullptr;
    QLabel* BankCodeLabel = nullptr;  // "Duplicate bank Code."
    QLineEdit* BankNameEdit = nullptr;
    QLineEdit* BranchEdit = nullptr;
    QLineEdit* PostAddr1Edit = nullptr;
    QLineEdit* PostAddr2Edit = nullptr;
    QLineEdit* PostAddr3Edit = nullptr;
    QLineEdit* PostCodeEdit = nullptr;
    QLineEdit* PhyAddr1Edit = nullptr;
    QLineEdit* PhyAddr2Edit = nullptr;
    QLineEdit* PhyAddr3Edit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* FaxEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* ContactEdit = nullptr;
    QLabel* DefaultAccCaption = nullptr;
    QLabel* DefaultAccLabel = nullptr;
    ui::RecordNavigator* BankNavigator = nullptr;

    // Account tab
    ui::DataGrid* AccountGrid = nullptr;
    ui::RecordNavigator* AccountNavigator = nullptr;
    ui::CodeBox* AcctBankEdit = nullptr;
    QLabel* AcctBankNameLabel = nullptr;
    QToolButton* BankListBtn = nullptr;
    QLineEdit* AcctNoEdit = nullptr;
    QLineEdit* AcctDescEdit = nullptr;
    ui::NumberBox* LastChequeEdit = nullptr;
    ui::NumberBox* LastRefEdit = nullptr;
    QCheckBox* DefaultCheck = nullptr;
    QCheckBox* OverdraftCheck = nullptr;
    QLabel* OverdraftCaption = nullptr;
    ui::NumberBox* OverdraftEdit = nullptr;

    // Opening balances tab
    QLineEdit* OpenBankEdit = nullptr;
    QLineEdit* OpenAcctEdit = nullptr;
    QToolButton* OpenAcctListBtn = nullptr;
    QLabel* OpenDescLabel = nullptr;
    QLineEdit* StartDateEdit = nullptr;
    ui::NumberBox* StatementEdit = nullptr;
    QLineEdit* DepositsEdit = nullptr;
    QPushButton* DepositsBtn = nullptr;
    QLineEdit* ChequesEdit = nullptr;
    QPushButton* ChequesBtn = nullptr;
    QLabel* OpeningCaption = nullptr;
    QLineEdit* OpeningEdit = nullptr;
    QPushButton* UpdateOpeningBtn = nullptr;
    ui::RecordNavigator* OpeningNavigator = nullptr;
    sys::Money dExistingAmt;  // the account's balance when it was chosen on the tab
    bool bUpdated = false;    // an opening balance was saved during this showing

    // Recurring Transactions tab
    ui::DataGrid* RecurringGrid = nullptr;
    ui::RecordNavigator* RecurringNavigator = nullptr;
    QRadioButton* WithdrawalRadio = nullptr;  // "Type "
    QRadioButton* DepositRadio = nullptr;
    QLineEdit* RecDescrEdit = nullptr;
    QLineEdit* PurposeEdit = nullptr;
    QToolButton* PurposeListBtn = nullptr;
    QLabel* PurposeLabel = nullptr;
    QLineEdit* RecBankEdit = nullptr;
    QToolButton* RecBankListBtn = nullptr;
    QLabel* RecBankLabel = nullptr;
    ui::NumberBox* RecAmountEdit = nullptr;
    QLabel* WhoCaption = nullptr;  // "Supplier :" or "Client :"
    QLineEdit* WhoEdit = nullptr;
    QToolButton* WhoListBtn = nullptr;
    QLabel* WhoLabel = nullptr;
    QDateEdit* NextRunPicker = nullptr;
    QLabel* TaxCaption = nullptr;
    QLineEdit* TaxEdit = nullptr;
    QPushButton* ScheduleBtn = nullptr;
    QString sRecTranCode;  // TRANCODE of the definition shown
    int iRecCoyCode = 0;

    void PurposeListBtnClick();
    void RecBankListBtnClick();
    void WhoListBtnClick();
    void ScheduleBtnClick();
    // TRANLINK of the definition shown; empty for none.
    QString currentRecurring() const;

    void FormActivate() override;
    void FormClose() override;
    bool FormCloseQuery() override;
    bool isEditing() const override { return !bBrowsing; }

    void EditBtnClick();
    void NewBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    void ExitBtnClick();
    void BankListBtnClick();
    void BankCodeEditChange();
    void AcctBankEditChange();
    void AcctNoEditChange();
    void DefaultCheckClick();
    void OverdraftCheckClick();
    void PageControlChange();
    void OpenBankEditChange();
    void OpenAcctEditChange();
    void OpenAcctListBtnClick();
    void StatementEditChange();
    void DepositsBtnClick();
    void ChequesBtnClick();
    void UpdateOpeningBtnClick();
    // The account shown on the opening balances tab (its BANKLINK; empty for none).
    QString openingAccount() const { return openingLink_; }

    // The banks in code order, and the one shown (-1: none).
    int bankCount() const;
    int currentBank() const { return bankRow_; }
    void moveToBank(int row);
    QString currentAcctNo() const;

private:
    void buildLayout();
    QWidget* buildBankPage();
    QWidget* buildAccountPage();
    QWidget* buildOpeningPage();
    QWidget* buildRecurringPage();
    void readRecurring(const QString& keepLink = {});
    void showRecurring();
    void clearRecurring();
    void setRecurringBoxes(bool enabled);
    // The names beside the boxes, the tax and whether the entry can be saved; `typed` is the box
    // just typed in, whose name goes into "Descr :" while adding.
    void lookUpRecurring(const QObject* typed = nullptr);
    bool saveRecurring();
    void openSchedule(const QString& tranLink, bool newSchedule);
    void showOpening(const QString& bankLink);
    void recomputeOpening();
    void readBanks(const QString& keepCode = {});
    void readAccounts(const QString& keepAcctNo = {});
    void showBank();
    void showAccount();
    void clearBank();
    void clearAccount();
    void setMode(bool adding, bool editing);
    void setBankBoxes(bool enabled, bool withCode);
    void setAccountBoxes(bool enabled, bool withNumber);
    void refreshButtons();
    bool saveBank();
    bool saveAccount();

    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<db::Query> banks_;
    std::unique_ptr<db::Query> accounts_;
    std::unique_ptr<db::Query> recurring_;
    int bankRow_ = -1;
    QString openingLink_;
    bool filling_ = false;
    bool activated_ = false;
    // The stored bank and bank account shown, compared with them as stored when an edit is saved
    // (a payment moves the account's counters meanwhile).
    ui::ShownRecord shownBank_{QStringLiteral("bank"), QStringLiteral("CBBKHDR"),
                               {{QStringLiteral("NAME"), QStringLiteral("Name")},
                                {QStringLiteral("BRANCH"), QStringLiteral("Branch")},
                                {QStringLiteral("POST_ADDR1"), QStringLiteral("Postal address")},
                                {QStringLiteral("POST_ADDR2"), QStringLiteral("Postal address, line 2")},
                                {QStringLiteral("POST_ADDR3"), QStringLiteral("Postal address, line 3")},
                                {QStringLiteral("POSTCODE"), QStringLiteral("Post code")},
                                {QStringLiteral("PHY_ADDR1"), QStringLiteral("Physical address")},
                                {QStringLiteral("PHY_ADDR2"), QStringLiteral("Physical address, line 2")},
                                {QStringLiteral("PHY_ADDR3"), QStringLiteral("Physical address, line 3")},
                                {QStringLiteral("PHONENO"), QStringLiteral("Phone")},
                                {QStringLiteral("FAXNO"), QStringLiteral("Fax")},
                                {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
                                {QStringLiteral("CONTACT"), QStringLiteral("Contact")}}};
    ui::ShownRecord shownAccount_{QStringLiteral("bank account"), QStringLiteral("CBBNKACT"),
                                  {{QStringLiteral("BANKCODE"), QStringLiteral("Bank")},
                                   {QStringLiteral("DESC"), QStringLiteral("Description")},
                                   {QStringLiteral("LASTCHQ"), QStringLiteral("Last cheque no.")},
                                   {QStringLiteral("LASTREFNO"), QStringLiteral("Last transaction no.")},
                                   {QStringLiteral("DEFAULT"), QStringLiteral("Default account")},
                                   {QStringLiteral("ALLOWOD"), QStringLiteral("Overdraft allowed")},
                                   {QStringLiteral("ODAMOUNT"), QStringLiteral("Overdraft limit")}}};
};

} // namespace cashbook
