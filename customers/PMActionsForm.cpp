// A new due service of a service item.
#include "customers/PMActionsForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerActions.h"
#include "jobs/ListPOSServicesForm.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace customers {

namespace {

// Takes a service code and a due date and stores them as an action of the service item held in
// item. The code comes from a modal services list, and SaveBtnClick checks it before passing an
// entry to insertItemAction on the item's connection. Save closes the form only once the write has
// succeeded, and bUpdated then tells the opener that an action was added.
void refuse(const QString& text)
{
    ui::beep();
    ui::refuse(text);
}

} // namespace

TPMActionsForm::TPMActionsForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("PMActionsForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("New action"));
    setBackgroundColour(ui::HubColour);
    ActionEdit = new QLineEdit(this);
    PickBtn = new QPushButton(QStringLiteral("..."), this);
    DatePicker = new QDateEdit(this);
    DatePicker->setCalendarPopup(true);
    DatePicker->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Action :"), this), 0, 0);
    grid->addWidget(ActionEdit, 0, 1);
    grid->addWidget(PickBtn, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date :"), this), 1, 0);
    grid->addWidget(DatePicker, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(420, 130);
    connect(PickBtn, &QPushButton::clicked, this, [this] { PickBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

// Once per showing: the form is activated again when the services list closes, and the
// service picked there must stay in the box.
void TPMActionsForm::FormShow()
{
    // Cleared so that a showing that ends in Cancel does not report the action saved in an earlier
    // one.
    bUpdated = false;
    ActionEdit->clear();
    // Proposes a date one week ahead: on 3 March the box starts at 10 March.
    DatePicker->setDate(sys::today().addDays(7));
}

void TPMActionsForm::PickBtnClick()
{
    jobs::TListPOSServicesForm list(this);
    list.iCoyCode = item.coyCode;
    ui::showModal(list);
    // The list is a local object, so its choice can still be read after it closes. An empty code
    // means nothing was chosen, and the box then keeps what it had.
    if (!list.sServiceCode.isEmpty()) {
        ActionEdit->setText(list.sServiceCode);
        bValidAction = true;
    }
}

void TPMActionsForm::SaveBtnClick()
{
    // Tested before bValidAction so that an empty box gets its own message.
    if (ActionEdit->text().isEmpty()) {
        refuse(QStringLiteral("Please select an action for this item."));
        return;
    }
    if (!bValidAction) {
        refuse(QStringLiteral("Please select an action from the list."));
        return;
    }
    // The pointer is dereferenced below; without a connection nothing is written and the form
    // stays open.
    if (!item.connection)
        return;
    ItemActionEntry entry;
    entry.coyCode = item.coyCode;
    entry.cliCode = item.cliCode;
    entry.itemId = item.itemId;
    entry.action = ActionEdit->text();
    entry.due = DatePicker->date();
    try {
        insertItemAction(*item.connection, entry);
    } catch (const db::Error&) {
        // The form stays open with its entries, so the user can press Save again; bUpdated is
        // still false.
        refuse(QStringLiteral("An error has occurred.  Could not save the action!"));
        return;
    }
    // Set before done(), which ends the showing and returns control to the opener.
    bUpdated = true;
    done(QDialog::Accepted);
}

void TPMActionsForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace customers
