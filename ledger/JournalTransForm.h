// TJournalTransForm, the journal screen and hub of the ledger: credit and debit adjustment lines
// entered against ledger accounts under a journal account, and posted into the cash journal
// once they balance; its large buttons open the journal accounts, the ledger control record, the
// asset register and the cash transactions.
//
// Use (the control panel's "Balance  sheet"):
//     ledger::TJournalTransForm form(this);
//     form.iCoyCode = 1;
//     ui::showModal(form);
#pragma once

#include <memory>

#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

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
class RecordMode;
class RecordNavigator;
}

namespace ledger {

inline const QString CouldNotOpenTablesText = QStringLiteral("Could not open all tables.  Failed on : ");
inline const QString JournalNotFoundText = QStringLiteral("Could not find this journal account code");
inline const QString AccountNotFoundText = QStringLiteral("Account code not found.");
inline const QString SelectValidAccountText = QStringLiteral("Please select a valid ledger account.");
inline const QString EnterAmountText = QStringLiteral("Please enter a journal amount.");
inline const QString JournalLineNotSavedText = QStringLiteral("Journal entry not saved.  Try again.");
inline const QString JournalLineNotDeletedText = QStringLiteral("Journal entry not deleted.  Try again.");
inline const QString NothingToEditText = QStringLiteral("Nothing to edit.");
inline const QString NothingToDeleteText = QStringLiteral("Nothing to delete.");
inline const QString ConfirmDeleteLineText = QStringLiteral("Confirm you wish to delete this journal entry?");
inline const QString ConfirmPostText = QStringLiteral("Confirm posting these adjustments?");
inline const QString PostAccountMissingText = QStringLiteral("Could not find the ledger account for that adjustment.");
inline const QString PostStoppedText =
    QStringLiteral("Ledger entries were not all created. Check and delete, then try again.");
inline const QString PostedText = QStringLiteral("Journal adjustments posted.");
inline const QString InBalanceText = QStringLiteral("Account is in balance.");
inline const QString NoEntriesText = QStringLiteral("No current journal entries.");
// The period box while the company's ledger control record gives no period.
inline const QString NoPeriodText = QStringLiteral("Not set: see \"Ledger control\".");

class TJournalTransForm : public ui::DataForm {
public:
    explicit TJournalTransForm(QWidget* parent = nullptr);  // FormCreate
    ~TJournalTransForm() override;

    int iCoyCode = 0;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    void CodeEditChange();
    void JournalListBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void PostBtnClick();
    void AcctEditChange();
    void AcctListBtnClick();
    void TypeClick();
    void CashTransBtnClick();
    void ReportsBtnClick();
    void AssetsBtnClick();
    void JournalsBtnClick();
    void ControlBtnClick();

    // The journal account
    QGroupBox* JournalGroup = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QToolButton* JournalListBtn = nullptr;
    ui::RecordNavigator* JournalNavigator = nullptr;
    QLabel* DescLabel = nullptr;
    QLabel* BalanceLabel = nullptr;
    QGroupBox* PeriodGroup = nullptr;
    QLabel* PeriodLabel = nullptr;
    // The lines
    ui::DataGrid* DBGrid1 = nullptr;
    ui::RecordNavigator* LinesNavigator = nullptr;
    QLabel* PostedCaption = nullptr;
    ui::DataGrid* PostedGrid = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* PostBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    // The entry panel
    QGroupBox* EntryPanel = nullptr;
    QRadioButton* CreditRadio = nullptr;
    QRadioButton* DebitRadio = nullptr;
    QLineEdit* AcctEdit = nullptr;
    QToolButton* AcctListBtn = nullptr;
    QLabel* AcctLabel = nullptr;
    QLineEdit* EntryDescEdit = nullptr;
    QDateEdit* DatePicker = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* StatusBar = nullptr;
    // The hub
    QPushButton* CashTransBtn = nullptr;
    QPushButton* ReportsBtn = nullptr;
    QPushButton* AssetsBtn = nullptr;
    QPushButton* JournalsBtn = nullptr;
    QPushButton* ControlBtn = nullptr;

    qint64 iNewJourNo = 0;
    sys::Money dCurrBal;
    sys::Money dOldAmt;
    bool bValidAcct = false;
    bool bBalanced = false;
    bool bTablesOpen = false;

    QString currentJournal() const { return sJCode; }

private:
    void openTables();
    void refresh();  // the account, period and lines read again
    bool selectJournal(const QString& code);  // step 2's look-up and lists
    void openLines();
    void showBalance();   // step 3
    void showLine();      // step 4
    void stepJournal(int step);
    void showPeriod();
    template <class Child>
    void openChild();

    std::unique_ptr<db::Query> unposted_;
    std::unique_ptr<db::Query> posted_;
    std::unique_ptr<ui::RecordMode> mode_;
    QString sJCode;      // the selected journal account
    QString sJDefDr;     // its default debit and credit ledger accounts
    QString sJDefCr;
    bool opened_ = false;
};

} // namespace ledger
