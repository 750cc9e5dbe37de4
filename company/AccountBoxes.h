// The boxes shared by the two ledger account forms: type, code, description, department with
// its name label, and the "Active", GST and "Profit and loss account" ticks; loading an account
// into them, the department look-up and the entry they hold for saving.
#pragma once

#include <optional>

#include <QString>

#include "company/LedgerAccounts.h"
#include "platform/ui/ShownRecord.h"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace db {
class Connection;
}

namespace company {

inline const QString CompanyLevelAccountText = QStringLiteral("Company level account.");
inline const QString DepartmentNotFoundText = QStringLiteral("Could not find that department/division!");

struct AccountBoxes {
    // `gstCaption`: "Apply G.S.T." or "Apply sales tax"; `deptCaption` labels the department box.
    AccountBoxes(QWidget* parent, QFormLayout* layout, const QString& gstCaption, const QString& deptCaption,
                 const QString& affectsTaxHint);

    QGroupBox* TypeGroup = nullptr;
    QRadioButton* IncomeRadio = nullptr;
    QRadioButton* ExpenseRadio = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QToolButton* CodePickBtn = nullptr;
    QLineEdit* DescrEdit = nullptr;
    QLineEdit* DeptEdit = nullptr;
    QToolButton* DeptPickBtn = nullptr;
    QLabel* DeptLabel = nullptr;
    QCheckBox* ActiveCheck = nullptr;
    QCheckBox* GstCheck = nullptr;
    QCheckBox* AffectsTaxCheck = nullptr;

    // The account's department while the boxes are edited (none: company level).
    std::optional<Department> department;
    // The stored account last loaded, compared with the account as stored when an edit is saved.
    ui::ShownRecord shown{QStringLiteral("ledger account"), QStringLiteral("CBACCDET"),
                          {{QStringLiteral("TYPECODE"), QStringLiteral("Type")},
                           {QStringLiteral("DESCR"), QStringLiteral("Description")},
                           {QStringLiteral("LINKCODE"), QStringLiteral("Department")},
                           {QStringLiteral("FULLCODE"), QStringLiteral("Full code")},
                           {QStringLiteral("ACTACTIVE"), QStringLiteral("Active")},
                           {QStringLiteral("GSTAPPLIES"), QStringLiteral("GST applies")},
                           {QStringLiteral("INCLPL"), QStringLiteral("Profit and loss account")}}};

    // Loads the company's account `code` into the boxes (and `shown`); false when there is none.
    bool load(db::Connection& connection, int coyCode, const QString& code);
    // Looks the typed department up; a blank box makes the account company-level.
    void lookUpDepartment(db::Connection& connection, int coyCode, const QString& notFoundText);
    // Sets the department box without reacting to the change.
    void setDepartmentText(const QString& text);
    bool settingDepartment() const { return settingDepartment_; }

    AccountEntry entry() const;
    void setEnabled(bool enabled);

private:
    bool settingDepartment_ = false;
};

} // namespace company
