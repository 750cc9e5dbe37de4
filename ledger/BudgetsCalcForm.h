// The budget screen: one ledger account of the company at a time with its figures, its budgets
// and the periods of the chosen budget; budgets are created, their description and status
// edited, deleted, and single period amounts changed here.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "ledger/Budgets.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

// Pointers to these widget types need only a declaration here, so files that include this header
// don't pull in the Qt widget headers. Code that calls into a widget must include its full header.
class QButtonGroup;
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
class CodeBox;
class DataGrid;
class NumberBox;
class RecordMode;
class RecordNavigator;
}

namespace ledger {

// Being inline, each of these texts is one object shared by all the source files that include the
// header; a plain const would give each file its own copy.
inline const QString NoAccountsText = QStringLiteral("No accounts set up!");
inline const QString NoHistoryText = QStringLiteral("No transaction history ... use Set Amount or Manual Entry.");
inline const QString ActualsMonthlyText = QStringLiteral("Actual figures can only be calculated if the period is monthly.");
inline const QString NoAccountsHistoryText =
    QStringLiteral("There is no accounts history - select manual entry, or set amount.");
inline const QString ConfirmActualsText = QStringLiteral("Confirm the budget equals this year's actuals.");
inline const QString SecondSplitText = QStringLiteral("You must enter a percent for the second split!");
inline const QString PercentAmountText = QStringLiteral("You must enter a percent amount!");
inline const QString UnableToSaveText = QStringLiteral("Unable to save budget - try again!");
inline const QString UnableToGenerateText = QStringLiteral("Unable to generate budget details....delete and try again.");
// The limit it states is per account: two accounts may each have an active budget, but one account
// may not have two.
inline const QString OneActiveText =
    QStringLiteral("There can only be one active budget for each account..make it a trial or inactivate it.");
inline const QString CodeInUseText = QStringLiteral("This code is already in use.. cannot use again!");
inline const QString NoCurrentYearText = QStringLiteral("There are no current year transactions to use.");
inline const QString InactiveAccountText = QStringLiteral("Current account is inactive..proceed anyway?");
inline const QString CannotEditText = QStringLiteral("Cannot edit.  No budget set up.");
inline const QString CouldNotDeleteText = QStringLiteral("Could not delete budget details...someone may be using it!");

// The screen works on three levels: the account, its budgets, and the periods of the chosen
// budget. Accounts are held as a list of codes, while budgets and periods each have a query and a
// record mode of their own. Editing a period amount is therefore a separate mode from editing the
// budget, with its own edit, save and cancel buttons. The unique_ptr members make the form
// impossible to copy.
class TBudgetsCalcForm : public ui::DataForm {
public:
    explicit TBudgetsCalcForm(QWidget* parent = nullptr);  // FormCreate
    // Must be defined in the source file, where db::Query and ui::RecordMode are complete types.
    // Defaulting it here would make unique_ptr try to delete types that are only declared, which
    // does not compile.
    ~TBudgetsCalcForm() override;

    void FormActivate() override;
    void FormClose() override;
    bool isEditing() const override;

    // The class has no Q_OBJECT macro, so these handlers are ordinary methods. Connect them by
    // member pointer or lambda; a string-based SLOT() connection would not find them.
    void ExitBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void RenewBtnClick();
    void PrintBtnClick();
    void BusPlanBtnClick();
    void AcctListBtnClick();
    void DetEditBtnClick();
    void DetSaveBtnClick();
    void DetCancelBtnClick();
    void StatusGroupClick();
    void CriteriaGroupClick();
    void CurrYrCheckClick();
    void CodeEditChange();
    void StartDateChange();
    void Split1StartChange();

    // The company's accounts and the one shown.
    int accountCount() const { return int(accountCodes_.size()); }
    int currentAccount() const { return accountIndex_; }
    void showAccount(int index);
    // Returns a reference to the form's own record, not a copy. A caller that needs the values
    // after another account has been shown must copy them first.
    const BudgetAccount& account() const { return account_; }
    const AccountStatistics& statistics() const { return statistics_; }
    QString modeText() const;

    int iCoyCode = 0;
    // The form starts out browsing. These are independent flags that the compiler does not tie
    // together, so a change of mode has to update them as a group.
    bool bAdding = false, bEditing = false, bEditDet = false, bBrowsing = true;
    bool bValidEntry = false;
    bool bCanEdit = false, bCanEditDet = false;
    bool bHasDomestic = false;
    sys::Percent dBusPercent = sys::Percent::whole(100);
    bool bHasHistory = false;
    bool bWasActive = false;
    QString sLinkCode;
    QString sBudgCode;
    // A double counts whole numbers exactly only up to 9007199254740992 (2 to the power 53);
    // adding 1 to that value leaves it unchanged.
    double iLastBudNo = 0;
    sys::Money dTotalBudget, dTotalBusBudget;

    // Account statistics
    QGroupBox* StatsGroup = nullptr;
    // Every widget pointer in this class starts as null, so code that can run before the layout is
    // built must not follow one.
    QLabel* AcctCodeLabel = nullptr;
    QLabel* AcctDescLabel = nullptr;
    QLabel* AcctStatusLabel = nullptr;
    QLabel* AcctTypeLabel = nullptr;
    QLabel* DeptLabel = nullptr;
    // A QDateEdit always holds some valid date and ignores an invalid one, so a missing date can't
    // be shown by clearing the box.
    QDateEdit* PrevFromDate = nullptr;
    QDateEdit* PrevToDate = nullptr;
    QDateEdit* CurrFromDate = nullptr;
    QDateEdit* CurrToDate = nullptr;
    QLabel* TranTotalLabel = nullptr;
    QLabel* MonthAvgToDateLabel = nullptr;
    QLabel* PrevTotalLabel = nullptr;
    QLabel* PrevMonthAvgLabel = nullptr;
    QPushButton* RenewBtn = nullptr;
    ui::RecordNavigator* AcctNavigator = nullptr;
    QToolButton* AcctListBtn = nullptr;

    // Budgets
    QGroupBox* BudgetGroup = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QLineEdit* DescEdit = nullptr;
    QDateEdit* StartDate = nullptr;
    QDateEdit* FinishDate = nullptr;
    QLabel* TotalCaption = nullptr;
    QLabel* TotalLabel = nullptr;
    ui::DataGrid* BudgetGrid = nullptr;
    ui::RecordNavigator* BudgetNavigator = nullptr;

    // Creation panel
    QGroupBox* StatusGroup = nullptr;
    // A QButtonGroup draws nothing; the group box is the visible frame. Its checkedId() is -1
    // while no button is checked, so allow for that before turning the id into a choice.
    QButtonGroup* StatusButtons = nullptr;
    QGroupBox* CriteriaGroup = nullptr;
    QButtonGroup* CriteriaButtons = nullptr;
    QGroupBox* PeriodGroup = nullptr;
    QButtonGroup* PeriodButtons = nullptr;
    QGroupBox* BasisGroup = nullptr;
    QButtonGroup* BasisButtons = nullptr;
    QLabel* AmountLabel = nullptr;
    ui::NumberBox* AmountEdit = nullptr;
    QLabel* Percent2Label = nullptr;
    ui::NumberBox* Percent2Edit = nullptr;
    QWidget* SplitPanel = nullptr;
    QDateEdit* Split1Start = nullptr;
    QDateEdit* Split1End = nullptr;
    QDateEdit* Split2Start = nullptr;
    QDateEdit* Split2End = nullptr;
    QCheckBox* CurrYrCheck = nullptr;

    // Periods
    QGroupBox* DetailsGroup = nullptr;
    ui::DataGrid* PeriodGrid = nullptr;
    ui::RecordNavigator* PeriodNavigator = nullptr;
    QDateEdit* PeriodFromDate = nullptr;
    QDateEdit* PeriodToDate = nullptr;
    ui::NumberBox* PeriodAmountEdit = nullptr;
    QPushButton* DetEditBtn = nullptr;
    QPushButton* DetSaveBtn = nullptr;
    QPushButton* DetCancelBtn = nullptr;

    QPushButton* ExitBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* BusPlanBtn = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

private:
    void buildLayout();
    QWidget* buildCreationPanel();
    void readAccounts();
    void computeStatistics();
    void historyTest();
    void showBudgets();
    void showBudget();
    void showPeriod();
    void setDefaults();
    void criterionChanged(bool byUser);
    void applyMode();
    void setCriterion(Criterion criterion);
    Criterion criterion() const;
    int periodChoice() const;
    QChar statusChoice() const;
    bool saveNewBudget();
    bool saveEditedBudget();
    void backToBrowsing();

    std::unique_ptr<db::Query> budgets_;
    std::unique_ptr<db::Query> periods_;
    // Members are destroyed in reverse order of declaration, so both record modes go before the
    // two queries above. Keep this order if a mode refers to a query.
    std::unique_ptr<ui::RecordMode> mode_;
    std::unique_ptr<ui::RecordMode> periodMode_;
    // Holds copies of the codes, so accounts added or removed in the database show up only once
    // the list is filled again.
    QStringList accountCodes_;  // FULLCODE of the company's accounts, in account-code order
    // A position in accountCodes_, with -1 for no account, since 0 is already the first one. With
    // three codes the valid positions are 0 to 2.
    int accountIndex_ = -1;
    BudgetAccount account_;
    AccountStatistics statistics_;
    bool activeRefused_ = false;
    bool activated_ = false;
    // Qt emits textChanged and dateChanged for values set from code as well as for typed ones,
    // hence the need for a flag. It must return to false on every way out of the filling, or later
    // edits by the user would be ignored too.
    bool showing_ = false;  // filling boxes from a stored budget: no change handlers
};

} // namespace ledger
