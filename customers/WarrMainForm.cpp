// Maintaining the actions of one customer.
#include "customers/WarrMainForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerActions.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockItemList.h"

namespace customers {

namespace {

// Keeps one query over a customer's actions and copies its current row into the entry boxes. The
// opener fills in the customer context first; the first activation then reads the list and shows
// the requested action. From there the form is either browsing or entering: New and Edit leave
// browsing, while Cancel and a successful Save return to it. Saving and deleting read the list
// again, because the boxes are filled from the query's rows and not from what was typed. Rows are
// counted from 0 here and from 1 in the query.
const QString kNoon = QStringLiteral("12:00:00");

} // namespace

TWarrMainForm::TWarrMainForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("WarrMainForm"), ui::Placement::None)
{
    setHelpContext(1740);
    // These flags ask for a title bar without a close button, so leaving goes through Back, which
    // does nothing during entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ActionGroup = new QGroupBox(QStringLiteral("  Maintain actions  "), this);
    StockCodeEdit = new QLineEdit(ActionGroup);
    StockPickBtn = new QPushButton(QStringLiteral("..."), ActionGroup);
    ReasonEdit = new QLineEdit(ActionGroup);
    KeyCodeEdit = new QLineEdit(ActionGroup);
    ActCodeEdit = new QLineEdit(ActionGroup);
    RegIdEdit = new QLineEdit(ActionGroup);
    StartsPicker = new QDateEdit(ActionGroup);
    FinishesPicker = new QDateEdit(ActionGroup);
    for (QDateEdit* picker : {StartsPicker, FinishesPicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    }
    StartTimeEdit = new QLineEdit(ActionGroup);
    FinishTimeEdit = new QLineEdit(ActionGroup);
    // The mask keeps the colons in place, so the text has the same shape as kNoon.
    for (QLineEdit* time : {StartTimeEdit, FinishTimeEdit})
        time->setInputMask(QStringLiteral("00:00:00"));
    PaymentEdit = new ui::NumberBox(ActionGroup);
    ClosedCheck = new QCheckBox(QStringLiteral("Closed"), ActionGroup);

    auto* grid = new QGridLayout(ActionGroup);
    int row = 0;
    // Captures the row counter by reference and moves it on after each line. The nine calls below
    // fill rows 0 to 8, which leaves row 9 for the Closed box.
    const auto addRow = [&](const QString& caption, QWidget* box, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(caption, ActionGroup), row, 0);
        grid->addWidget(box, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Stock Code (optional) :"), StockCodeEdit, StockPickBtn);
    addRow(QStringLiteral("Reason :"), ReasonEdit);
    addRow(QStringLiteral("Main Id/Serial No/Regio No.:"), KeyCodeEdit);
    addRow(QStringLiteral("Alternate Ids :"), ActCodeEdit, RegIdEdit);
    addRow(QStringLiteral("Starts :"), StartsPicker);
    addRow(QStringLiteral("Finishes :"), FinishesPicker);
    addRow(QStringLiteral("Start time (24hr) :"), StartTimeEdit);
    addRow(QStringLiteral("Finish time (24hr) :"), FinishTimeEdit);
    addRow(QStringLiteral("Payment :"), PaymentEdit);
    grid->addWidget(ClosedCheck, row, 1);

    // Passing the form as context ends the connection with the form, so a handler cannot run on a
    // destroyed one.
    const auto button = [this](const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    BackBtn = button(QStringLiteral("Back"), [this] { BackBtnClick(); });
    NewBtn = button(QStringLiteral("New F2"), [this] { NewBtnClick(); });
    EditBtn = button(QStringLiteral("Edit F3"), [this] { EditBtnClick(); });
    SaveBtn = button(QStringLiteral("Save F4"), [this] { SaveBtnClick(); });
    CancelBtn = button(QStringLiteral("Cancel F5"), [this] { CancelBtnClick(); });
    DeleteBtn = button(QStringLiteral("Delete F6"), [this] { DeleteBtnClick(); });
    // The navigator holds no position of its own here: it asks these callbacks for the count and
    // the 0-based row, and moves the query through moveToAction. The moved callback then refills
    // the boxes.
    Navigator = new ui::RecordNavigator(
        this, {.count = [this] { return actionCount(); },
               .current = [this] { return currentAction(); },
               .moveTo = [this](int row) { moveToAction(row); }});
    Navigator->setMoved([this] { loadCurrent(); });

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn,
                       .exit = BackBtn});
    mode_->setBrowseWidgets({Navigator});
    mode_->setEntryWidgets({ActionGroup});
    mode_->setFocusTargets(NewBtn, StockCodeEdit);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    buttons->addStretch();
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, BackBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ActionGroup, 1);
    layout->addLayout(buttons);
    resize(720, 440);

    // This fires for changes made by code as well as by typing, so loadCurrent blocks it and
    // StockCodeEditChange ignores empty text and browsing.
    connect(StockCodeEdit, &QLineEdit::textChanged, this, [this] { StockCodeEditChange(); });
    connect(StockPickBtn, &QPushButton::clicked, this, [this] { StockPickBtnClick(); });
}

// Defined here because the unique_ptr members need the complete RecordMode and Query types, which
// the header only declares.
TWarrMainForm::~TWarrMainForm() = default;

// Gives 0 before the first read and when the query is not open, so callers need no check of their
// own for a missing query.
int TWarrMainForm::actionCount()
{
    return actions_ && actions_->active() ? actions_->recordCount() : 0;
}

int TWarrMainForm::currentAction() const
{
    // recNo counts from 1 and rows here from 0, so the third record gives 2. With no query, a
    // closed one or an empty list the answer is -1.
    return actions_ && actions_->active() && !actions_->isEmpty() ? actions_->recNo() - 1 : -1;
}

void TWarrMainForm::moveToAction(int row)
{
    // A row outside the list is ignored, which makes row 0 on an empty list harmless. Adding 1
    // turns the row back into the query's record number.
    if (row >= 0 && row < actionCount())
        actions_->moveTo(row + 1);
}

qint64 TWarrMainForm::currentActionId() const
{
    // 0 stands for no action, the same value SaveBtnClick passes for a new one.
    return currentAction() >= 0 ? actions_->recordId() : 0;
}

void TWarrMainForm::readActions(qint64 selectId)
{
    if (!customer.connection)
        return;
    try {
        // The query is made once and then reused, so it stays bound to the connection the opener
        // had set at the first read.
        if (!actions_)
            actions_ = std::make_unique<db::Query>(*customer.connection);
        openCustomerActions(*actions_, customer.coyCode, customer.cliCode);
        // Row 0 is the fallback, used when no action was asked for or when the wanted id is no
        // longer in the list. For example, if the id is found at row 3, moveToAction(3) goes to
        // record 4.
        int select = 0;
        for (int row = 0; selectId != 0 && actions_->hasRowAt(row); ++row)
            if (actions_->recordIdAt(row) == selectId)
                select = row;
        moveToAction(select);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrMainForm::FormActivate()
{
    setWindowTitle(QStringLiteral("Maintaining actions for : ") + customer.fullName);
    // Back from the stock list while adding or editing: keep the action being entered.
    if (!bBrowsing)
        return;
    // Only the first activation reads the list. Later ones, such as a return from another window,
    // keep the position the user had reached instead of jumping back to the opener's action.
    if (!opened_) {
        opened_ = true;
        readActions(customer.actionId);
    }
    // The mode is set before the boxes are filled, so their change handlers already see browsing.
    setMode(true, false, false);
    loadCurrent();
}

// Keeps the three public flags and the RecordMode helper in step; change the mode through here and
// not by setting a flag. If both browsing and adding are false, the helper is put into Edit.
void TWarrMainForm::setMode(bool browsing, bool adding, bool editing)
{
    bBrowsing = browsing;
    bAdding = adding;
    bEditing = editing;
    // Back to browsing the focus goes to "New", never on to "Delete".
    mode_->setMode(browsing ? ui::RecordMode::Browse : adding ? ui::RecordMode::Add : ui::RecordMode::Edit);
}

// Used both to start a new action and to blank the boxes when the customer has none. The default
// span is 30 days: an action begun on 1 June is due on 1 July.
void TWarrMainForm::clearForNew()
{
    for (QLineEdit* box : {StockCodeEdit, ReasonEdit, KeyCodeEdit, ActCodeEdit, RegIdEdit})
        box->clear();
    StartsPicker->setDate(sys::today());
    FinishesPicker->setDate(sys::today().addDays(30));
    StartTimeEdit->setText(kNoon);
    FinishTimeEdit->setText(kNoon);
    PaymentEdit->setText(QStringLiteral("0.00"));
    ClosedCheck->setChecked(false);
}

// Copies the query's current row into the boxes, so it also discards unsaved typing. Callers
// position the query first.
void TWarrMainForm::loadCurrent()
{
    if (actionCount() == 0) {
        clearForNew();
        return;
    }
    const db::Query& action = *actions_;
    const auto text = [&action](const char* field) { return action.value(QLatin1String(field)).toString(); };
    // Blocked so that showing a stored code does not run the stock lookup, which would replace the
    // reason and could report a discontinued item.
    StockCodeEdit->blockSignals(true);
    StockCodeEdit->setText(text("MATCODE"));
    StockCodeEdit->blockSignals(false);
    ReasonEdit->setText(text("CONDESC"));
    KeyCodeEdit->setText(text("KEYCODE"));
    ActCodeEdit->setText(text("ACTCODE"));
    RegIdEdit->setText(text("REGIDCOY"));
    StartsPicker->setDate(action.value(QStringLiteral("OPENDATE")).toDate());
    FinishesPicker->setDate(action.value(QStringLiteral("CONDATE")).toDate());
    PaymentEdit->setText(db::moneyValue(action.value(QStringLiteral("PAID")), QStringLiteral("PAID")).text());
    StartTimeEdit->setText(text("BEGINACT"));
    // A missing finish time is shown as noon, and saving the action then stores that noon. The
    // start time has no such default.
    FinishTimeEdit->setText(text("FINACT").isEmpty() ? kNoon : text("FINACT"));
    // A null CLOSED converts to 0, so the action shows as open.
    ClosedCheck->setChecked(action.value(QStringLiteral("CLOSED")).toInt() == 1);
}

// Works only while browsing, because a move would refill the boxes and lose the entry. Steps other
// than the four listed do nothing.
void TWarrMainForm::moveAction(int step)
{
    if (!bBrowsing)
        return;
    switch (step) {
    case -2: Navigator->first(); break;
    case -1: Navigator->prior(); break;
    case 1: Navigator->next(); break;
    case 2: Navigator->last(); break;
    }
}

void TWarrMainForm::NewBtnClick()
{
    if (!bBrowsing)
        return;
    // Entry mode comes first. Clearing the stock code still starts no lookup, because the handler
    // returns on empty text.
    setMode(false, true, false);
    clearForNew();
}

void TWarrMainForm::EditBtnClick()
{
    if (!bBrowsing)
        return;
    if (actionCount() == 0) {
        ui::refuse(QStringLiteral("No actions to edit."));
        return;
    }
    setMode(false, false, true);
}

// Checks the entry, writes it, then reads the list again and selects the saved action. On a
// refusal or an error it returns while still in entry mode, so the typed values stay for another
// try.
void TWarrMainForm::SaveBtnClick()
{
    if (bBrowsing || !customer.connection)
        return;
    if (ReasonEdit->text().trimmed().isEmpty()) {
        ui::beep();
        ui::refuse(kActionNeedsReason);
        return;
    }
    const std::optional<sys::Money> paid = PaymentEdit->money();
    qint64 saved = 0;
    try {
        // Thrown inside the try so that an unreadable payment ends in the same update message as a
        // database error, before anything is written.
        if (!paid)
            throw db::Error(QStringLiteral("The payment is not a number."));
        const CustomerAction action{.coyCode = customer.coyCode,
                                   .cliCode = customer.cliCode,
                                   .matCode = StockCodeEdit->text().trimmed(),
                                   .description = ReasonEdit->text(),
                                   .keyCode = KeyCodeEdit->text(),
                                   .actCode = ActCodeEdit->text(),
                                   .regId = RegIdEdit->text(),
                                   .opens = StartsPicker->date(),
                                   .due = FinishesPicker->date(),
                                   .begins = StartTimeEdit->text(),
                                   .finishes = FinishTimeEdit->text(),
                                   .closed = ClosedCheck->isChecked(),
                                   .paid = *paid};
        // An id of 0 asks for a new action; otherwise the row shown is rewritten. The returned id
        // lets readActions find the action wherever it now sorts.
        saved = saveCustomerAction(*customer.connection, action, bAdding ? 0 : currentActionId());
    } catch (const db::Error&) {
        ui::showMessage(kActionUpdateFailed);
        return;
    }
    readActions(saved);
    setMode(true, false, false);
    loadCurrent();
}

void TWarrMainForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    // Nothing was written and the query was not moved, so loading its current row brings back the
    // values from before the entry.
    setMode(true, false, false);
    loadCurrent();
}

void TWarrMainForm::DeleteBtnClick()
{
    if (!bBrowsing || actionCount() == 0 || !customer.connection)
        return;
    // Noted before the delete, because the list is read again afterwards and the old position
    // would be lost.
    const int at = currentAction();
    try {
        deleteCustomerAction(*customer.connection, currentActionId());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    readActions(0);
    // The row that moved up into the gap is shown, or the new last row. Deleting row 4 of five
    // leaves four rows, and min(4, 3) selects row 3.
    if (actionCount() > 0)
        moveToAction(std::min(at, actionCount() - 1));
    loadCurrent();
}

void TWarrMainForm::BackBtnClick()
{
    if (bBrowsing)
        done(QDialog::Accepted);
}

// Looks up the code at each change while adding or editing. An unknown code, such as one half
// typed, leaves the reason alone; a known one overwrites it with the item's description. A
// discontinued item is reported but its code stays in the box.
void TWarrMainForm::StockCodeEditChange()
{
    const QString code = StockCodeEdit->text();
    if (code.isEmpty() || bBrowsing || !customer.connection)
        return;
    try {
        db::Query item(*customer.connection);
        item.setSql(QStringLiteral("SELECT MATDESC, MATACTIVE FROM MATERIALS WHERE COYCODE = :coy AND MATCODE = :code"));
        item.bind(QStringLiteral("coy"), customer.coyCode);
        item.bind(QStringLiteral("code"), code);
        item.open();
        if (item.eof())
            return;
        ReasonEdit->setText(item.asString(QStringLiteral("MATDESC")));
        if (item.asInt(QStringLiteral("MATACTIVE")) == 0) {
            ui::refuse(QStringLiteral("This item has been discontinued!"));
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrMainForm::StockPickBtnClick()
{
    if (!customer.connection)
        return;
    try {
        const stock::StockPick pick = stock::pickStockItem(this, *customer.connection, customer.coyCode, !bBrowsing);
        // The list can be opened while browsing, but a pick is taken over only during entry.
        // Setting the text triggers StockCodeEditChange, which fills in the reason.
        if (pick.selected && !bBrowsing)
            StockCodeEdit->setText(pick.code);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

} // namespace customers
