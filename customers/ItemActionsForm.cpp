// The due services of a service item.
#include "customers/ItemActionsForm.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerActions.h"
#include "customers/PMActionsForm.h"
#include "customers/ReminderEmailForm.h"
#include "platform/db/Connection.h"
#include "platform/db/RowById.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Lists the PMITEMHIST rows of one service item and lets the user add, delete or send a reminder
// for them. The opener fills in item; rebuildList runs the query held in actions_ and lends it to
// the grid, and it is called again after each change so that the list follows the table. A new
// action is also inserted as a customer action, and a reminder that was sent is marked on its row.
// The grid must let go of the query before the query is destroyed.
TItemActionsForm::TItemActionsForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("ItemActionsForm"), ui::Placement::None)
{
    setBackgroundColour(ui::HubColour);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {.field = QStringLiteral("ITEMACTION"), .title = QStringLiteral("Action"), .width = 300, .minWidth = 200},
        {.field = QStringLiteral("ITEMDATE"), .title = QStringLiteral("Date"), .width = 110},
        {.field = QStringLiteral("REMINDED"), .title = QStringLiteral("Reminder"), .width = 90},
    });
    const auto button = [this](const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    NewActionBtn = button(QStringLiteral("New action"), [this] { NewActionBtnClick(); });
    DeleteActionBtn = button(QStringLiteral("Delete action"), [this] { DeleteActionBtnClick(); });
    EmailBtn = button(QStringLiteral("Email reminder"), [this] { EmailBtnClick(); });
    CloseBtn = button(QStringLiteral("Close"), [this] { CloseBtnClick(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {NewActionBtn, DeleteActionBtn, EmailBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(600, 380);
}

TItemActionsForm::~TItemActionsForm() = default;

void TItemActionsForm::FormActivate()
{
    rebuildList();
}

void TItemActionsForm::FormClose()
{
    DBGrid1->clearSource();
    actions_.reset();
}

void TItemActionsForm::rebuildList()
{
    if (!item.connection)
        return;
    try {
        // The grid still points at the old query, which the assignment below destroys, so it is
        // detached first.
        DBGrid1->clearSource();
        actions_ = std::make_unique<db::Query>(*item.connection);
        // An ITEMREMIND of 1 reads as 'Sent'; anything else, NULL included, falls through to 'Not
        // sent'.
        actions_->add(QStringLiteral("SELECT *, CASE WHEN ITEMREMIND = 1 THEN 'Sent' ELSE 'Not sent' END AS REMINDED"
                                     " FROM PMITEMHIST"));
        actions_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        actions_->add(QStringLiteral("AND ITEMID =:iItemId"));
        // Rows come in order of entry, so the newest is last. NewActionBtnClick relies on this to
        // find the action just added.
        actions_->add(QStringLiteral("ORDER BY ") + db::identity());
        actions_->bind(QStringLiteral("iCoyCode"), item.coyCode);
        actions_->bind(QStringLiteral("iItemId"), item.itemId);
        actions_->open();
        DBGrid1->setSource(actions_.get());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TItemActionsForm::NewActionBtnClick()
{
    TPMActionsForm form(this);
    form.item = item;
    form.bAdding = true;
    form.bEditing = false;
    ui::showModal(form);
    // The list is read again before the last row is used below; otherwise that row would be the
    // newest one from before the dialog.
    rebuildList();
    if (!form.bUpdated || !item.connection || DBGrid1->isEmpty())
        return;
    // With five rows the last index is 4. The action and its date are copied from this row, so the
    // customer's action matches what is stored in the table.
    const int last = DBGrid1->rowCount() - 1;
    DBGrid1->setCurrentRow(last);
    ItemActionEntry entry;
    entry.coyCode = item.coyCode;
    entry.cliCode = item.cliCode;
    entry.itemDesc = item.desc;
    entry.itemRegio = item.regio;
    entry.itemId = item.itemId;
    entry.action = DBGrid1->value(last, QStringLiteral("ITEMACTION")).toString();
    entry.due = DBGrid1->value(last, QStringLiteral("ITEMDATE")).toDate();
    try {
        insertItemCustomerAction(*item.connection, entry);
    } catch (const db::Error&) {
        // The new service is already in the list by now, so this failure concerns only the
        // customer's copy of it.
        ui::showError(QStringLiteral("Error occurred while updating contacts actions."));
    }
}

void TItemActionsForm::DeleteActionBtnClick()
{
    if (DBGrid1->isEmpty() || !actions_)
        return;
    ui::beep();
    if (!ui::askYesNo(QStringLiteral("Please confirm you wish to delete this action")))
        return;
    try {
        deleteItemAction(*item.connection, DBGrid1->currentRecordId());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Runs after a failed delete as well, so the grid shows what the table really holds.
    rebuildList();
}

void TItemActionsForm::EmailBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    // Row and record id are taken before the dialog opens: the id so that the mark goes to the
    // action the message was about, the row because rebuilding the list replaces the query and
    // with it the current position.
    const int row = DBGrid1->currentRow();
    const qint64 actionId = DBGrid1->currentRecordId();
    TReminderEmailForm form(this);
    form.iCoyCode = item.coyCode;
    form.sPurpose = DBGrid1->currentValue(QStringLiteral("ITEMACTION")).toString();
    // The customer code is read from the action's own row, while the item description below comes
    // from the item.
    form.sCliCode = DBGrid1->currentValue(QStringLiteral("CLICODE")).toString();
    form.sDate = reminderDateText(DBGrid1->currentValue(QStringLiteral("ITEMDATE")).toDate());
    form.sItemDesc = item.desc;
    ui::showModal(form);
    if (!form.bSent)
        return;
    try {
        markItemActionReminded(*item.connection, actionId);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    rebuildList();
    // The number of rows may have changed with the rebuild, so row 3 is selected again only if
    // there are at least four rows.
    if (row >= 0 && row < DBGrid1->rowCount())
        DBGrid1->setCurrentRow(row);
}

void TItemActionsForm::CloseBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace customers
