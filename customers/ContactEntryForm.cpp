// The contact entry screen.
#include "customers/ContactEntryForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/LinkKeys.h"
#include "customers/CustomerRecords.h"
#include "customers/EditEvents.h"
#include "customers/EntryRows.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Lets the user add or change one contact of a customer. FormActivate calls prepare, then clears
// the fields for a new contact or loads the existing one, depending on bAppending. While a new
// code is typed, CodeEditChange reports whether it is taken, and leaving the box tidies the code
// and enables Save. SaveBtnClick gathers the fields through entries, leaves checking and writing
// to SaveContact, and on success calls afterSave before closing. F2 and F5 do the same as the Save
// and Cancel buttons.
ContactEntryForm::ContactEntryForm(QWidget* parent, const QString& section, const QString& reminderLabel)
    : ui::DataForm(parent, section)
{
    setHelpContext(580);
    CodeEdit = new ui::CodeBox;
    ui::fitToColumn(CodeEdit, QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE"));
    DuplicateLabel = new QLabel;
    FirstNameEdit = entryBox(16);
    LastNameEdit = entryBox(26);
    RoleEdit = entryBox(101);
    MobileEdit = entryBox(19);
    EmailEdit = entryBox(41);
    ReminderDate = new QDateEdit;
    ReminderDate->setCalendarPopup(true);
    NotesMemo = new QPlainTextEdit;
    NotesMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* grid = new QGridLayout;
    EntryRows rows(grid);
    rows.add(QStringLiteral("Code [*]"), CodeEdit);
    rows.addField(DuplicateLabel);
    rows.add(QStringLiteral("First Name and initials"), FirstNameEdit);
    rows.add(QStringLiteral("Last [*]"), LastNameEdit);
    rows.add(QStringLiteral("Role :"), RoleEdit);
    // Takes the addresses of the member pointers and fills them in, so the address, post code and
    // phone boxes do not exist before this call.
    addAddressRows(rows, {QStringLiteral("Physical Address"), QStringLiteral("P&ostal Address"), QStringLiteral("Pho&ne "),
                          {&Home1Edit, &Home2Edit, &Home3Edit}, {&Postal1Edit, &Postal2Edit, &Postal3Edit},
                          &PostCodeEdit, &PhoneEdit});
    rows.add(QStringLiteral("Mobile :"), MobileEdit);
    rows.add(QStringLiteral("E-Ma&il"), EmailEdit);
    rows.add(reminderLabel, ReminderDate);
    rows.add(QStringLiteral("No&tes"), NotesMemo);
    grid->setColumnStretch(1, 1);

    SaveBtn = new QPushButton(QStringLiteral("Save F2"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"));
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 620);

    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    onExit(CodeEdit, [this] { CodeEditExit(); });
}

// The customer and company codes joined into one key, within which a contact code has to be
// unique.
QString ContactEntryForm::clientCoy() const
{
    return company::linkKey(sCliCode, iCoyCode);
}

// Sets the whole screen up anew at each activation. If prepare fails, the form closes itself at
// once.
void ContactEntryForm::FormActivate()
{
    try {
        prepare();
    } catch (const db::Error& error) {
        ui::showError(error.message());
        reject();
        return;
    }
    if (bAppending) {
        // Keeps the clearing of CodeEdit from running CodeEditChange, which would report an empty
        // code as invalid before anything is typed.
        const QSignalBlocker block(CodeEdit);
        // This search also reaches the line edit inside ReminderDate, so the date has to be set
        // after the clearing.
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            edit->clear();
        NotesMemo->clear();
        DuplicateLabel->clear();
        ReminderDate->setDate(sys::today());
        bValidEntry = false;
    } else {
        const QSignalBlocker block(CodeEdit);
        try {
            loadContact();
        } catch (const db::Error& error) {
            ui::showError(error.message());
        }
        DuplicateLabel->clear();
        bValidEntry = true;
    }
    // Enables everything first; the lines below then switch off what must stay closed. Run later,
    // this loop would undo them.
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);
    // The code identifies a stored contact, so it can be entered only for a new one.
    CodeEdit->setEnabled(bAppending);
    if (bAppending)
        CodeEdit->setFocus();
    DuplicateLabel->setVisible(true);
    CancelBtn->setEnabled(true);
    SaveBtn->setEnabled(bValidEntry);
    setWindowTitle(caption());
}

// Gives a hint only and does not block saving; SaveContact reports a duplicate itself. An empty or
// blank text shows "Invalid", a code found under this customer "Duplicate contact code".
void ContactEntryForm::CodeEditChange()
{
    if (!bAppending)
        return;
    const QString typed = CodeEdit->text();
    bool found = false;
    if (!typed.isEmpty()) {
        try {
            found = contactCodeExists(connection(), clientCoy(), typed);
        } catch (const db::Error&) {
            found = false;
        }
    }
    if (found)
        DuplicateLabel->setText(QStringLiteral("Duplicate contact code"));
    else if (!typed.trimmed().isEmpty())
        DuplicateLabel->setText(QStringLiteral("Unique code"));
    else
        DuplicateLabel->setText(QStringLiteral("Invalid"));
}

// An empty code changes nothing, so for a new contact Save stays disabled until a code has been
// entered and left.
void ContactEntryForm::CodeEditExit()
{
    if (CodeEdit->text().trimmed().isEmpty())
        return;
    // If tidying alters the text, textChanged fires again and the label is worked out for the code
    // in its final form.
    CodeEdit->setText(ui::normaliseCode(CodeEdit->text()));
    LastNameEdit->setEnabled(true);
    SaveBtn->setEnabled(true);
}

// Copies the fields as they stand, without trimming or tidying the code.
ContactEntries ContactEntryForm::entries() const
{
    ContactEntries e;
    e.code = CodeEdit->text();
    e.firstName = FirstNameEdit->text();
    e.lastName = LastNameEdit->text();
    e.role = RoleEdit->text();
    e.home1 = Home1Edit->text();
    e.home2 = Home2Edit->text();
    e.home3 = Home3Edit->text();
    e.postal1 = Postal1Edit->text();
    e.postal2 = Postal2Edit->text();
    e.postal3 = Postal3Edit->text();
    e.postZone = PostCodeEdit->text();
    e.phone = PhoneEdit->text();
    e.mobile = MobileEdit->text();
    e.email = EmailEdit->text();
    e.reminderDate = ReminderDate->date();
    e.notes = NotesMemo->toPlainText();
    return e;
}

// Each result other than Saved returns with the form open and the entries kept, so the user can
// correct them and try again.
void ContactEntryForm::SaveBtnClick()
{
    const ContactEntries e = entries();
    switch (SaveContact(connection(), bAppending, e, iCoyCode, sCliCode)) {
    case ContactSaveResult::Saved:
        break;
    case ContactSaveResult::CodeRequired:
        ui::showWarning(kContactCodeRequired);
        return;
    case ContactSaveResult::LastNameRequired:
        ui::showMessage(kContactLastNameRequired);
        return;
    case ContactSaveResult::DuplicateCode:
        ui::refuse(kDuplicateContactCode);
        return;
    case ContactSaveResult::WriteFailed:
        return;
    }
    // The code is tidied again because F2 can save while the cursor is still in CodeEdit, before
    // CodeEditExit has run. afterSave comes before accept, while the form is still open.
    afterSave(ui::normaliseCode(e.code));
    accept();
}

void ContactEntryForm::CancelBtnClick()
{
    reject();
}

// Returns true when the key was used, which tells keyPressEvent not to pass it on. F2 calls
// SaveBtnClick directly, whether or not the button is enabled.
bool ContactEntryForm::FormKeyDown(int key)
{
    if (key == Qt::Key_F2) {
        SaveBtnClick();
        return true;
    }
    if (key == Qt::Key_F5) {
        CancelBtnClick();
        return true;
    }
    return false;
}

void ContactEntryForm::keyPressEvent(QKeyEvent* event)
{
    // Only the bare keys count; F2 with Shift, for example, goes on to the base class.
    if (event->modifiers() == Qt::NoModifier && FormKeyDown(event->key())) {
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

} // namespace customers
