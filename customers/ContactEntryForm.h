// The contact entry screen shared by the customer hub's contact form and the new-contact form of
// the contact pick list: the boxes, the live duplicate check of the code, and saving.
#pragma once

#include <QString>

#include "customers/ContactRecords.h"
#include "platform/ui/DataForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace customers {

class ContactEntryForm : public ui::DataForm {
public:
    int iCoyCode = 0;
    QString sCliCode;
    bool bAppending = false;
    bool bEditing = false;
    bool bValidEntry = false;

    void FormActivate() override;
    // F2 saves (whether or not "Save F2" is enabled) and F5 leaves without saving.
    bool FormKeyDown(int key);

    void SaveBtnClick();
    void CancelBtnClick();
    void CodeEditChange();
    void CodeEditExit();

    QLineEdit* CodeEdit = nullptr;
    QLabel* DuplicateLabel = nullptr;
    QLineEdit* FirstNameEdit = nullptr;
    QLineEdit* LastNameEdit = nullptr;
    QLineEdit* RoleEdit = nullptr;
    QLineEdit* Home1Edit = nullptr;
    QLineEdit* Home2Edit = nullptr;
    QLineEdit* Home3Edit = nullptr;
    QLineEdit* Postal1Edit = nullptr;
    QLineEdit* Postal2Edit = nullptr;
    QLineEdit* Postal3Edit = nullptr;
    QLineEdit* PostCodeEdit = nullptr;
    QLineEdit* PhoneEdit = nullptr;
    QLineEdit* MobileEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QDateEdit* ReminderDate = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    ContactEntryForm(QWidget* parent, const QString& section, const QString& reminderLabel);

    // The connection the contact is written through: the opener's, or the form's own
    // (DataForm::connection()).
    virtual db::Connection& connection() = 0;
    // Called first on every activation.
    virtual void prepare() {}
    // Fills the boxes with the contact being edited.
    virtual void loadContact() {}
    virtual QString caption() = 0;
    // After a successful save, before the form closes.
    virtual void afterSave(const QString& code) { (void)code; }

    void keyPressEvent(QKeyEvent* event) override;
    ContactEntries entries() const;
    QString clientCoy() const;
};

} // namespace customers
