// Maintenance of a company's booking reasons.
#include "jobs/POSServiceForm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "jobs/CodeTables.h"
#include "jobs/StandardServices.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"

namespace jobs {

namespace {

// Lets the user browse, add, edit and delete a company's QJSERVICE rows of type POS. setMode
// switches between browsing, adding and editing and passes the state on to mode_, which applies
// the button and entry rules registered in the constructor. showReason copies the current grid row
// into the entry boxes, and runs again after a save, a deletion or a cancel. Duplicate codes and
// reasons in use are checked first against the list as read, then by the functions that write to
// the database.
const QString kDuplicate = QStringLiteral("Duplicated reason code.  Please enter a unique code.");
const QString kHasStandardService =
    QStringLiteral("Can only edit here. Select 'Standard service' on bookings form to delete.");

} // namespace

TPOSServiceForm::TPOSServiceForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("POSServiceForm"))
{
    setHelpContext(80);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{.field = QStringLiteral("SERVCODE"), .title = QStringLiteral("Service code"), .width = 140},
                         {.field = QStringLiteral("SERVDESCR"), .title = QStringLiteral("Description"), .width = 360}});
    // A row change while adding or editing must not overwrite what has been typed, so the boxes
    // follow the grid only when browsing.
    DBGrid1->setRowChanged([this](int) {
        if (bBrowsing)
            showReason();
    });

    EntryPanel = new QGroupBox(QStringLiteral("  Maintain services "), this);
    CodeEdit = new QLineEdit(EntryPanel);
    CodeEdit->setMaxLength(30);
    DescEdit = new QLineEdit(EntryPanel);
    DescEdit->setMaxLength(250);
    HasMenuCheckBox = new QCheckBox(QStringLiteral("Has standard service set up."), EntryPanel);
    // For display only: the tick mirrors HASMENU of the current row, and DeleteButtonClick reads
    // it to refuse a deletion.
    HasMenuCheckBox->setEnabled(false);
    auto* entry = new QFormLayout(EntryPanel);
    entry->addRow(QStringLiteral("Code:"), CodeEdit);
    entry->addRow(QStringLiteral("Description :"), DescEdit);
    entry->addRow(QString(), HasMenuCheckBox);
    // Qt emits this signal on Enter as well as when the box loses focus, so either one checks the
    // code.
    connect(CodeEdit, &QLineEdit::editingFinished, this, [this] { CodeEditExit(); });

    auto* nav = new QHBoxLayout;
    // Moves go through moveTo, which keeps the form's own state in step with the row.
    nav->addWidget(new ui::RecordNavigator(this, {.count = [this] { return rowCount(); },
                                                    .current = [this] { return currentRow(); },
                                                    .moveTo = [this](int row) { moveTo(row); }}));
    nav->addStretch();

    BackButton = new ui::TouchButton(QStringLiteral("Back"), this);
    AddButton = new ui::TouchButton(QStringLiteral("Add F2"), this);
    EditButton = new ui::TouchButton(QStringLiteral("Edit F3"), this);
    SaveButton = new ui::TouchButton(QStringLiteral("Save F4"), this);
    CancelButton = new ui::TouchButton(QStringLiteral("Cancel F5"), this);
    DeleteButton = new ui::TouchButton(QStringLiteral("Delete F6"), this);
    connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    // Six touch buttons in a row fit a 1024 x 768 screen only a little narrower than usual.
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BackButton, AddButton, EditButton, SaveButton, CancelButton, DeleteButton}) {
        b->setMinimumWidth(130);
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(nav);
    layout->addWidget(EntryPanel);
    layout->addLayout(buttons);
    resize(760, 560);

    using State = ui::RecordMode::State;
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = AddButton, .edit = EditButton, .cancel = CancelButton, .remove = DeleteButton,
                       .exit = BackButton});
    // A new code enables Save only once the code box has been left with a code not yet listed.
    mode_->setButton(ui::RecordMode::SaveAction, SaveButton,
                     [this](State s) { return s == ui::RecordMode::Edit || (s == ui::RecordMode::Add && codeAccepted_); });
    // The code can be entered only for a new reason; an edit reaches the description but keeps the
    // code.
    mode_->setRule(CodeEdit, [](State s) { return s == ui::RecordMode::Add; });
    mode_->addEntryWidget(DescEdit);
    mode_->addBrowseWidget(DBGrid1);
    mode_->setFocusTargets(DBGrid1, CodeEdit);
    mode_->setChanged([this](State s) { EntryPanel->setVisible(s != ui::RecordMode::Browse); });
    // Comes last because setMode works through mode_, whose buttons, rules and change callback
    // have to be registered by then.
    setMode(true, false, false);
}

TPOSServiceForm::~TPOSServiceForm() = default;

void TPOSServiceForm::FormShow()
{
    try {
        // The company row and the list are read under one handler, so if the company cannot be
        // read the list is not read either.
        setWindowTitle(QStringLiteral("Maintain booking reasons for : ") + controlRow(connection(), iCoyCode).busName);
        readReasons(QString());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Runs after a failed read too, so the form still opens in browsing mode, with empty boxes if
    // there is no row.
    setMode(true, false, false);
    showReason();
}

void TPOSServiceForm::FormClose()
{
    // The grid gives up its source before the query is destroyed, and the connection is closed
    // last.
    DBGrid1->clearSource();
    reasons_.reset();
    closeConnection();
}

void TPOSServiceForm::readReasons(const QString& currentCode)
{
    if (!hasConnection())
        return;
    // Opened as a local object first, so a failing read leaves the grid and reasons_ on the list
    // they had.
    auto query = std::make_unique<db::Query>(connection());
    query->add(QStringLiteral("SELECT * FROM QJSERVICE"));
    query->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    query->add(QStringLiteral("AND SERVTYPE =:sServType"));
    query->add(QStringLiteral("ORDER BY ") + db::identity());  // in the order they were set up
    query->bind(QStringLiteral("iCoyCode"), iCoyCode);
    query->bind(QStringLiteral("sServType"), QStringLiteral("POS"));
    query->open();
    DBGrid1->setSource(query.get());
    reasons_ = std::move(query);
    // Starts from the first row and moves to currentCode if it is listed. With codes A, B and C,
    // asking for B gives row 1, an empty or unlisted code gives row 0, and an empty list gives -1,
    // which selects nothing.
    int row = !DBGrid1->isEmpty() ? 0 : -1;
    for (int r = 0; r < rowCount() && !currentCode.isEmpty(); ++r)
        if (DBGrid1->value(r, QStringLiteral("SERVCODE")).toString() == currentCode)
            row = r;
    if (row >= 0)
        DBGrid1->setCurrentRow(row);
}

int TPOSServiceForm::rowCount() const
{
    return DBGrid1->rowCount();
}

int TPOSServiceForm::currentRow() const
{
    return DBGrid1->currentRow();
}

void TPOSServiceForm::moveTo(int row)
{
    // Moves are ignored while adding or editing, and so are rows outside the list, so the record
    // being edited stays the current one.
    if (bBrowsing && row >= 0 && row < rowCount()) {
        DBGrid1->setCurrentRow(row);
        showReason();
    }
}

void TPOSServiceForm::showReason()
{
    const int row = currentRow();
    // With no current row the boxes are emptied, so that they do not go on showing a reason that
    // has been deleted.
    if (row < 0) {
        CodeEdit->clear();
        DescEdit->clear();
        HasMenuCheckBox->setChecked(false);
        HasMenuCheckBox->setVisible(false);
        return;
    }
    CodeEdit->setText(DBGrid1->value(row, QStringLiteral("SERVCODE")).toString());
    DescEdit->setText(DBGrid1->value(row, QStringLiteral("SERVDESCR")).toString());
    // Only the value 1 counts as having a standard service; a null reads as 0.
    const bool hasMenu = DBGrid1->value(row, QStringLiteral("HASMENU")).toInt() == 1;
    HasMenuCheckBox->setChecked(hasMenu);
    HasMenuCheckBox->setVisible(hasMenu);
}

void TPOSServiceForm::setMode(bool browsing, bool adding, bool editing)
{
    bBrowsing = browsing;
    bAdding = adding;
    bEditing = editing;
    // Must be reset before mode_ is told of the change, because the rule for Save reads it. Each
    // new reason thus starts with Save disabled.
    if (adding)
        codeAccepted_ = false;
    // Back to browsing the focus goes to the grid, never on to "Delete", which asks no question.
    mode_->setMode(browsing ? ui::RecordMode::Browse : adding ? ui::RecordMode::Add : ui::RecordMode::Edit);
}

void TPOSServiceForm::keyPressEvent(QKeyEvent* event)
{
    // Plain F4 is taken here because Save may still be disabled while a new code is being typed.
    // Other keys, and F4 with a modifier, go to the base class.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        FormKeyDown(Qt::Key_F4);
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

void TPOSServiceForm::FormKeyDown(int key)
{
    // F4 saves a new reason before its code box is left, as staff type code, description, F4;
    // the save checks the code itself.
    if (key == Qt::Key_F4 && bAdding) {
        SaveButtonClick();
        return;
    }
    pressFunctionKey(key);
}

void TPOSServiceForm::AddButtonClick()
{
    if (!bBrowsing)
        return;
    // Leaves browsing before the boxes are cleared, so a row change can no longer fill them again.
    setMode(false, true, false);
    CodeEdit->clear();
    DescEdit->clear();
    HasMenuCheckBox->setChecked(false);
    HasMenuCheckBox->setVisible(false);
    CodeEdit->setFocus();
}

void TPOSServiceForm::EditButtonClick()
{
    // An edit needs a current row, since the save takes the record id from it.
    if (!bBrowsing || currentRow() < 0)
        return;
    setMode(false, false, true);
    DescEdit->setFocus();
}

void TPOSServiceForm::CancelButtonClick()
{
    if (bBrowsing)
        return;
    setMode(true, false, false);
    // Puts the stored values of the current row back in place of the discarded typing.
    showReason();
}

bool TPOSServiceForm::codeListed(const QString& code) const
{
    // The comparison is exact, including case and blanks, and covers only the rows last read.
    for (int r = 0; r < rowCount(); ++r)
        if (DBGrid1->value(r, QStringLiteral("SERVCODE")).toString() == code)
            return true;
    return false;
}

void TPOSServiceForm::CodeEditExit()
{
    if (!bAdding)
        return;
    const QString code = CodeEdit->text();
    // An empty code is not accepted but brings no message either, so the user can leave the box
    // without having typed anything.
    codeAccepted_ = !code.isEmpty() && !codeListed(code);
    // The rule for Save depends on codeAccepted_, so it has to be evaluated again after the
    // change.
    mode_->refresh();
    if (!code.isEmpty() && !codeAccepted_) {
        ui::refuse(kDuplicate);
        CodeEdit->setFocus();
    }
}

void TPOSServiceForm::SaveButtonClick()
{
    // reasons_ stays empty until a read has succeeded; without a list there is nothing to check a
    // code against or to edit.
    if (bBrowsing || !reasons_)
        return;
    const QString code = CodeEdit->text();
    if (code.isEmpty()) {
        ui::refuse(QStringLiteral("Please include a reason code."));
        return;
    }
    if (DescEdit->text().isEmpty()) {
        ui::refuse(QStringLiteral("Please include a description for the reason."));
        return;
    }
    // The code may have been changed since its check.
    if (bAdding && codeListed(code)) {
        ui::refuse(kDuplicate);
        return;
    }
    try {
        // Record id 0 stands for a new reason, and an edit passes the id of the current row. On a
        // refusal or an error the form stays in its mode with the typed text, so the user can
        // correct it and save again.
        if (!saveBookingReason(connection(), iCoyCode, bAdding ? 0 : DBGrid1->recordId(currentRow()), code,
                               DescEdit->text())) {
            // Added on another workstation since the list was read.
            ui::refuse(kDuplicate);
            return;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, QStringLiteral("Something went wrong. The record was not saved."));
        return;
    }
    setMode(true, false, false);
    // Reading with the saved code selects that reason again, wherever it stands in the list.
    readReasons(code);
    showReason();
}

void TPOSServiceForm::DeleteButtonClick()
{
    if (!bBrowsing)
        return;
    // The tick dates from when the list was read, so deleteBookingReason can still refuse after
    // this test has passed.
    if (currentRow() >= 0 && HasMenuCheckBox->isChecked()) {
        ui::refuse(kHasStandardService);
        return;
    }
    deleteCurrent();
}

void TPOSServiceForm::deleteCurrent()
{
    const int row = currentRow();
    if (row < 0 || !reasons_)
        return;
    try {
        if (!deleteBookingReason(connection(), DBGrid1->recordId(row))) {
            // Given a standard service on another workstation since the list was read.
            ui::refuse(kHasStandardService);
            return;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, QStringLiteral("Deletion did not succeed.  Is someone else accessing this table?"));
        return;
    }
    readReasons(QString());
    // The read selects the first row, so the old position is restored, limited to the new last
    // row. Deleting row 1 of three selects the reason that followed it; deleting row 2 gives
    // qMin(2, 1), the new last row.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(qMin(row, rowCount() - 1));
    showReason();
}

void TPOSServiceForm::BackButtonClick()
{
    // The result is the same whether or not anything was changed, so a caller cannot tell from it
    // if its own list is out of date.
    done(QDialog::Rejected);
}

} // namespace jobs
