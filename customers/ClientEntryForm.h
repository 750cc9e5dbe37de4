// The one screen on which a single customer is added, changed or looked at. The forms that open
// it from different places (the customer hub, the quick-add form of other areas, the customer
// operations hub, the invoice form, the service-items hub) derive from it and say whose tables
// they write and how new codes are checked.
#pragma once

#include <QString>

#include "customers/CustomerRecords.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/ShownRecord.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace db {
class Connection;
}

namespace customers {

// What differs between the forms built on the screen.
struct ClientEntryVariant {
    QString section;                 // section of ZRCCash.ini
    bool stateBoxIsOpen = false;     // "Open" (ticked = open) instead of "Closed" (ticked = closed)
    QString middleLabel = QStringLiteral("Middle");
    QString altPhoneLabel = QStringLiteral("Alt. phone :");
    QString mobileLabel = QStringLiteral("Mobile :");
    bool showLegend = false;         // "[*] is compulsory"
    bool codeShownWhenEditing = false;  // shown locked instead of hidden
    DuplicateScope scope = DuplicateScope::Company;
};

class ClientEntryForm : public ui::DataForm {
public:
    // The mode: exactly one is set by the opener.
    bool bAdding = false;
    bool bEditing = false;
    bool bBrowsing = false;
    bool bSaved = false;
    bool bValidEntry = false;

    void FormActivate() override;

    void Button1Click();  // "Save"
    void Button2Click();  // "Cancel"
    void Button3Click();  // "Close"
    void ClientCodeEditChange();
    void ClientCodeEditExit();
    void FirstNameEditExit();

    // The screen
    QLineEdit* ClientCodeEdit = nullptr;
    QLabel* CodeLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* MiddleEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QLineEdit* Address1Edit = nullptr;
    QLineEdit* Address2Edit = nullptr;
    QLineEdit* Address3Edit = nullptr;
    QLineEdit* Postal1Edit = nullptr;
    QLineEdit* Postal2Edit = nullptr;
    QLineEdit* Postal3Edit = nullptr;
    QLineEdit* PostCodeEdit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* AltPhoneEdit = nullptr;
    QLineEdit* MobileEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* LastJobEdit = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QCheckBox* StateBox = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QWidget* EntryPanel = nullptr;

protected:
    ClientEntryForm(QWidget* parent, const ClientEntryVariant& variant);

    // The connection whose tables the form writes: the opener's, or the form's own
    // (DataForm::connection()).
    virtual db::Connection& connection() = 0;
    // The company of the customer written; in edit and view mode, of the customer shown.
    virtual int companyCode() const = 0;
    // The company whose control row numbers new customers.
    virtual int numberingCompany() const { return companyCode(); }
    virtual bool automaticCodes() const = 0;
    // The code of the customer to load in edit and view mode.
    virtual QString customerCode() const = 0;
    // After a successful save, before the form closes.
    virtual void afterSave() {}
    // Called first on every activation (a form with its own connection opens it here).
    virtual void prepare() {}

    void loadCustomer();
    CustomerEntries entries() const;
    void clearBoxes();
    void setStateBox(bool open);

    ClientEntryVariant variant_;
    // The stored customer and address rows shown, compared with them as stored when an edit is
    // saved (a job card numbers on from the customer's last job meanwhile).
    ui::ShownRecord shownClient_{QStringLiteral("customer"), QStringLiteral("CLIENTS"),
                                 {{QStringLiteral("FNAME"), QStringLiteral("First name")},
                                  {QStringLiteral("INITIALS"), QStringLiteral("Middle")},
                                  {QStringLiteral("LNAME"), QStringLiteral("Last name")},
                                  {QStringLiteral("LASTJOBNO"), QStringLiteral("Last job no.")},
                                  {QStringLiteral("CANBILL"), QStringLiteral("Open")}}};
    ui::ShownRecord shownAddress_{QStringLiteral("customer"), QStringLiteral("CLIWIP"),
                                  {{QStringLiteral("ADDRESS1"), QStringLiteral("Address")},
                                   {QStringLiteral("ADDRESS2"), QStringLiteral("Address, line 2")},
                                   {QStringLiteral("ADDRESS3"), QStringLiteral("Address, line 3")},
                                   {QStringLiteral("POSTADDR1"), QStringLiteral("Postal address")},
                                   {QStringLiteral("POSTADDR2"), QStringLiteral("Postal address, line 2")},
                                   {QStringLiteral("POSTADDR3"), QStringLiteral("Postal address, line 3")},
                                   {QStringLiteral("POSTZONE"), QStringLiteral("Post code")},
                                   {QStringLiteral("PHONENUM"), QStringLiteral("Phone")},
                                   {QStringLiteral("FAXNUM"), QStringLiteral("Alt. phone")},
                                   {QStringLiteral("DESCR"), QStringLiteral("Mobile")},
                                   {QStringLiteral("EMAILID"), QStringLiteral("E-mail")},
                                   {QStringLiteral("NOTES"), QStringLiteral("Notes")}}};
};

} // namespace customers
