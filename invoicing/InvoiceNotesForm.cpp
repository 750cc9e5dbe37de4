// Maintenance of the standard note lines.
#include "invoicing/InvoiceNotesForm.h"

#include <algorithm>
#include <exception>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/InvoiceNotes.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

namespace {

// Maintains one kind of note line for one company through a grid and a single edit box. The opener
// sets iCoyCode and sType before FormActivate, which picks the title and loads the grid. mode_
// decides which controls are live: the grid and its buttons while browsing, the edit box with Save
// and Cancel otherwise. Writes go through saveInvoiceNote and deleteInvoiceNote, after which
// readNotes runs the query afresh. tablesOpen_ keeps row changes in the grid from refilling the
// edit box during a reload or an edit.
constexpr int kNoteWidth = 250;

} // namespace

TInvoiceNotesForm::TInvoiceNotesForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("InvoiceNotesForm"))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(615);
    sType.clear();
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{.field = QStringLiteral("NOTE"), .title = QStringLiteral("Note"), .width = 600, .minWidth = 200}});
    DBGrid1->setRowChanged([this](int) {
        if (tablesOpen_)
            showCurrentNote();
    });
    NotePanel = new QGroupBox(QStringLiteral("  Active Note  "), this);
    NoteEdit = new QLineEdit(NotePanel);
    NoteEdit->setMaxLength(kNoteWidth);
    auto* noteLayout = new QFormLayout(NotePanel);
    noteLayout->addRow(QStringLiteral("Line :"), NoteEdit);

    ExitBtn = new ui::TouchButton(QStringLiteral("Exit"), this);
    AddBtn = new ui::TouchButton(QStringLiteral("Add F2"), this);
    EditBtn = new ui::TouchButton(QStringLiteral("Edit F3"), this);
    SaveBtn = new ui::TouchButton(QStringLiteral("Save F4"), this);
    CancelBtn = new ui::TouchButton(QStringLiteral("Cancel F5"), this);
    DeleteBtn = new ui::TouchButton(QStringLiteral("Delete F6"), this);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    setFunctionKeyButton(Qt::Key_F2, AddBtn);
    setFunctionKeyButton(Qt::Key_F3, EditBtn);
    setFunctionKeyButton(Qt::Key_F4, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    setFunctionKeyButton(Qt::Key_F6, DeleteBtn);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ExitBtn, AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}) {
        // Push buttons in a dialog are auto-default, so Enter in the edit box would click one of
        // them if this stayed on.
        b->setAutoDefault(false);
        // Six touch buttons of the usual width make a row wider than a 1024 x 768 screen.
        b->setMinimumWidth(150);
        buttons->addWidget(b);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(DBGrid1, 1);
    outer->addWidget(NotePanel);
    outer->addLayout(buttons);
    resize(760, 460);
}

TInvoiceNotesForm::~TInvoiceNotesForm() = default;

int TInvoiceNotesForm::rowCount() const
{
    return DBGrid1->rowCount();
}

// Each activation starts in browsing mode and asks for the grid's present row number again. A
// failed read is reported, and the edit box and buttons are still set to match.
void TInvoiceNotesForm::FormActivate()
{
    mode_ = Mode::Browsing;
    if (sType.isEmpty()) {
        setBackgroundColour(ui::SeaGreenColour);
        setWindowTitle(QStringLiteral("Maintain invoice notes."));
    } else if (sType == QLatin1String("JOB")) {
        setBackgroundColour(ui::HubColour);
        setWindowTitle(QStringLiteral("Notes for job cards."));
    } else if (sType == QLatin1String("QUOTE")) {
        setBackgroundColour(ui::SeaGreenColour);
        setWindowTitle(QStringLiteral("Notes for quotes/estimates."));
    }
    try {
        readNotes(DBGrid1->currentRow());
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    showCurrentNote();
    controlStates();
}

// Selects row `row` of the fresh list, held within its bounds: with 4 lines, 7 becomes 3 and -1
// becomes 0. If the query throws, tablesOpen_ stays false and the grid has no source, so row
// changes are ignored.
void TInvoiceNotesForm::readNotes(int row)
{
    tablesOpen_ = false;
    // The grid lets go first because it was given a raw pointer to the query that notes_ owns, and
    // replacing notes_ destroys that query.
    DBGrid1->clearSource();
    auto query = std::make_unique<db::Query>(connection());
    query->add(QStringLiteral("SELECT * FROM INVNOTES"));
    query->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    query->add(QStringLiteral("AND DEPTCODE =:sCode"));
    query->bind(QStringLiteral("iCoyCode"), iCoyCode);
    query->bind(QStringLiteral("sCode"), sType);
    query->open();
    DBGrid1->setSource(query.get());
    notes_ = std::move(query);
    // An empty list would make the upper bound -1, and std::clamp requires a low bound that is not
    // above the high one.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(std::clamp(row, 0, rowCount() - 1));
    tablesOpen_ = true;
}

void TInvoiceNotesForm::FormClose()
{
    // The grid lets go of the query before the query is destroyed, and the connection the query
    // ran on closes last.
    tablesOpen_ = false;
    DBGrid1->clearSource();
    notes_.reset();
    closeConnection();
}

void TInvoiceNotesForm::showCurrentNote()
{
    const int row = DBGrid1->currentRow();
    NoteEdit->setText(row < 0 ? QString() : DBGrid1->value(row, QStringLiteral("NOTE")).toString());
}

void TInvoiceNotesForm::controlStates()
{
    const bool browsing = mode_ == Mode::Browsing;
    DBGrid1->setEnabled(browsing);
    for (QPushButton* b : {ExitBtn, AddBtn, EditBtn, DeleteBtn})
        b->setEnabled(browsing);
    NotePanel->setEnabled(!browsing);
    SaveBtn->setEnabled(!browsing);
    CancelBtn->setEnabled(!browsing);
}

void TInvoiceNotesForm::AddBtnClick()
{
    mode_ = Mode::Adding;
    // From here row changes are ignored, so the typed text stays in the box until Save or Cancel.
    tablesOpen_ = false;
    controlStates();
    NoteEdit->clear();
    NoteEdit->setFocus();
}

void TInvoiceNotesForm::EditBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    mode_ = Mode::Editing;
    tablesOpen_ = false;
    controlStates();
    NoteEdit->setFocus();
}

// A failed save leaves mode_ and the typed text alone, so the user can press Save again or cancel.
// A db::Error and a line that has gone both end in the same message.
void TInvoiceNotesForm::SaveBtnClick()
{
    if (NoteEdit->text().isEmpty()) {
        ui::showMessage(NeedNoteText);
        return;
    }
    int row = DBGrid1->currentRow();
    qint64 saved = 0;
    try {
        // The line being edited, which may be gone; a new one only when adding.
        const qint64 recordId = mode_ == Mode::Adding ? 0 : DBGrid1->recordId(row);
        if (mode_ == Mode::Adding || recordId != 0)
            saved = saveInvoiceNote(connection(), iCoyCode, sType, recordId, NoteEdit->text());
    } catch (const db::Error&) {
        saved = 0;
    }
    if (saved == 0) {
        ui::showMessage(NoteSaveFailedText);
        return;
    }
    // This is still the old count: with 4 lines on show it asks for row 4, the fifth row of the
    // reloaded list.
    if (mode_ == Mode::Adding)
        row = rowCount();
    mode_ = Mode::Browsing;
    try {
        readNotes(row);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    showCurrentNote();
    controlStates();
}

void TInvoiceNotesForm::CancelBtnClick()
{
    // Nothing was written, so turning the guard back on and copying the selected line into the box
    // is enough; no query runs.
    mode_ = Mode::Browsing;
    tablesOpen_ = true;
    showCurrentNote();
    controlStates();
}

void TInvoiceNotesForm::DeleteBtnClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || DBGrid1->isEmpty()) {
        ui::showMessage(NothingToDeleteText);
        return;
    }
    try {
        deleteInvoiceNote(connection(), iCoyCode, DBGrid1->recordId(row));
        // The same row number is asked for again; when the last row was the one deleted, the clamp
        // in readNotes moves the selection up by one.
        readNotes(row);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    showCurrentNote();
}

void TInvoiceNotesForm::ExitBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace invoicing
