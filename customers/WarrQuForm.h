// TWarrQuForm ("Actions management."): the customer actions of every customer of a company whose
// finish or due date falls in a date range, filtered by status and by id code or description,
// sorted by a column title; from the selected action it opens the customer, e-mails them, lists
// their job cards and raises a job card.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class BoldTitleHeader;
class DataGrid;
}

namespace customers {

enum class ActionSearch;

inline const QString kListAlreadyActive = QStringLiteral("The report is already active.  Reselect it.");

class TWarrQuForm : public ui::DataForm {
public:
    explicit TWarrQuForm(QWidget* parent = nullptr);
    ~TWarrQuForm() override;

    int iCoyCode = 0;
    QString sConCode;
    QString sSortOrder;
    bool bOnEnd = false;
    bool bIsWS = false;

    QLineEdit* IdSrchEdit = nullptr;    // "Search for id code : "
    QLineEdit* DescSrchEdit = nullptr;  // "Action :"
    QButtonGroup* StatusGroup = nullptr;  // 0 "All ", 1 "Open only", 2 "Closed only"
    QDateEdit* FromPicker = nullptr;
    QDateEdit* ToPicker = nullptr;
    QLabel* JobsHint = nullptr;
    QPushButton* JobCardBtn = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::BoldTitleHeader* TitleRow = nullptr;
    QPushButton* ContactActionsBtn = nullptr;
    QPushButton* PhoneListBtn = nullptr;
    QPushButton* RemindersBtn = nullptr;
    QPushButton* AddressesBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* CustomersBtn = nullptr;
    QPushButton* InvoicesBtn = nullptr;
    QPushButton* ActionsBtn = nullptr;
    QPushButton* BackBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void StatusGroupClick();
    void DatePickerChange();
    void IdSrchEditChange();
    void DescSrchEditChange();
    void DBGrid1TitleClick(int column);
    void DBGrid1DblClick();
    void JobCardBtnClick();
    void EmailBtnClick();
    void CustomersBtnClick();
    void InvoicesBtnClick();
    void ActionsBtnClick();
    void ContactActionsBtnClick();  // the contact reminders due
    void PhoneListBtnClick();       // the printed phone numbers
    void RemindersBtnClick();       // the printed reminder notices due today
    void AddressesBtnClick();       // the printed address list
    void BackBtnClick();

    int rowCount() const;
    QString currentValue(const QString& field) const;
    QString currentEmail() const { return sEmail_; }

private:
    void refresh(ActionSearch search, const QString& text, const QString& orderField);
    void refreshByStatus();
    void lookUpCurrent();
    int status() const;
    bool settingUp_ = false;
    QString sEmail_;
    std::unique_ptr<db::Query> actions_;
};

} // namespace customers
