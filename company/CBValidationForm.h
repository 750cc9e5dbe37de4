// The department and ledger account settings form: the company's departments one at a time
// on one page, its chart of accounts with add, edit, delete, budgets and the audit list on
// the other.
#pragma once

#include <memory>

#include <QList>
#include <QVariantMap>

#include "platform/ui/DataForm.h"

// Declares a form that shows one department at a time on its first page and the company's accounts
// on its second. Two kinds of state sit side by side: departments_ with current_ for the
// department shown, and accounts_ with orderField_ and descending_ for the grid. mode_ tells
// whether a department is being added or edited, and record_ turns that into enabled or disabled
// controls. The widget pointers are null until the constructor has run buildLayout.
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace db {
class Connection;
class Query;
}

namespace ui {
class DataGrid;
class RecordMode;
class RecordNavigator;
}

namespace company {

inline const QString EnterDepartmentCodeText = QStringLiteral("Please enter a department code.");
inline const QString DuplicateDepartmentText = QStringLiteral("Duplicate department code!");
inline const QString NothingToEditText = QStringLiteral("Nothing to edit...click New to add.");
inline const QString ConfirmDeletionText = QStringLiteral("Please confirm deletion.");
inline const QString AuditActiveText = QStringLiteral("The audit preview is already active.  Reselect it.");
inline const QString AuditStillActiveText = QStringLiteral("The audit preview is still active.  Close it.");

class TCBValidationForm : public ui::DataForm {
public:
    // The values are tab indexes, so they must match the order in which buildLayout adds the
    // pages.
    enum Page { DepartmentsPage = 0, AccountsPage = 1 };
    // Concerns departments only; accounts are added and edited in their own modal form while this
    // stays at Browsing.
    enum class Mode { Browsing, Adding, Editing };

    explicit TCBValidationForm(QWidget* parent = nullptr);  // FormCreate
    ~TCBValidationForm() override;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    // True while adding as well as while editing.
    bool isEditing() const override { return mode_ != Mode::Browsing; }
    Mode mode() const { return mode_; }

    void ExitBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void AuditBtnClick();
    void BudgetsBtnClick();
    void DeptCodeChange();
    void ManLNameExit();
    void TitleClick(int column);

    // The department shown on the first page (an empty map when the company has none).
    QVariantMap currentDepartment() const;
    // Accepts an index out of range and moves it to the nearest department; with none, current_
    // becomes -1.
    void showDepartment(int index);
    int departmentCount() const { return int(departments_.size()); }
    bool descending() const { return descending_; }

    // Set by the constructor to the lowest company code, or left at 0 when there is no company.
    int iCoyCode = 0;
    QString sBusName;

    QTabWidget* PageControl = nullptr;
    QLineEdit* DeptCodeEdit = nullptr;
    QLineEdit* DeptNameEdit = nullptr;
    QLineEdit* ManFNameEdit = nullptr;
    QLineEdit* ManInitEdit = nullptr;
    QLineEdit* ManLNameEdit = nullptr;
    QLineEdit* CoyDescEdit = nullptr;
    QLineEdit* PostAddr1Edit = nullptr;
    QLineEdit* PostAddr2Edit = nullptr;
    QLineEdit* PostAddr3Edit = nullptr;
    QLineEdit* PostZoneEdit = nullptr;
    QLineEdit* Address1Edit = nullptr;
    QLineEdit* Address2Edit = nullptr;
    QLineEdit* Address3Edit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* FaxEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* MobileEdit = nullptr;
    QLineEdit* SigNameEdit = nullptr;
    ui::RecordNavigator* DeptNavigator = nullptr;
    ui::DataGrid* AccountGrid = nullptr;
    QWidget* AccountNavigator = nullptr;
    QPushButton* ExitBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* BudgetsBtn = nullptr;
    QPushButton* AuditBtn = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

private:
    void buildLayout();
    QList<QLineEdit*> departmentBoxes() const;
    void readDepartments();
    void readAccounts();
    void setMode(Mode mode);
    void updateStatus();
    void clearDepartmentBoxes();

    // The grid holds a plain pointer to this query, so clear the grid's source before replacing or
    // resetting it.
    std::unique_ptr<db::Query> accounts_;
    // One map per department, keyed by upper-case column name.
    QList<QVariantMap> departments_;
    // Index into departments_; -1 when there is none to show.
    int current_ = -1;
    Mode mode_ = Mode::Browsing;
    // Flipped by TitleClick before sorting, so true makes the next click ascending.
    bool descending_ = true;
    QString orderField_ = QStringLiteral("ACCTCODE");
    // Set by setMode; the rule for the code box consults it only while browsing.
    bool codeBoxEnabled_ = true;
    bool codeAccepted_ = false;  // the code typed for a new department is not taken
    std::unique_ptr<ui::RecordMode> record_;
    bool showing_ = false;
};

} // namespace company
