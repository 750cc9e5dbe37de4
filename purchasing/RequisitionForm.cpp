// The requisition screen: requisitions and their lines, each written through the requisition
// routines.
#include "purchasing/RequisitionForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportDialog.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Requisition.h"
#include "purchasing/RequisitionListForm.h"
#include "purchasing/Requisitions.h"
#include "purchasing/RequisitionsDiaForm.h"
#include "purchasing/RowSteps.h"
#include "purchasing/StockOrders.h"
#include "stock/StockItemList.h"

namespace purchasing {

// Runs the requisition screen as a small set of modes: browsing, adding or editing a requisition,
// and adding or editing a line. setState is where a mode turns buttons and panels on or off, and
// it also looks at reqId_ and itemFound_, so these are set before it is called. While browsing, a
// new text in the number box makes ReqNoEditChange find the requisition and showRequisition fill
// the boxes and the lines. Saving, cancelling and deleting go back through showRequisition or
// showCurrentLine, so the screen shows what is stored. The grid reads from lines_, which must be
// detached before it is dropped.
TRequisitionForm::TRequisitionForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("RequisitionForm"))
{
    setHelpContext(390);
    setWindowTitle(kMaintainingRequisitionsCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackgroundColour(ui::WheatColour);
    setCloseWarning(QStringLiteral("Save or cancel to exit."));
    // Creates the buttons that the function keys below are tied to, so it has to come first.
    buildLayout();
    setFunctionKeyButton(Qt::Key_F2, AddBtn);
    setFunctionKeyButton(Qt::Key_F3, EditBtn);
    setFunctionKeyButton(Qt::Key_F4, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    setFunctionKeyButton(Qt::Key_F6, DeleteBtn);
    setFunctionKeyButton(Qt::Key_F10, AddLineBtn);
    setFunctionKeyButton(Qt::Key_F11, EditLineBtn);
    setFunctionKeyButton(Qt::Key_F12, DeleteLineBtn);
    resize(900, 640);
}

// The grid is a child widget and is deleted after the members, so it must let go of the query
// before lines_ is destroyed.
TRequisitionForm::~TRequisitionForm()
{
    LinesGrid->clearSource();
    lines_.reset();
}

void TRequisitionForm::buildLayout()
{
    // Makes a button and ties its click to a member function. Most handlers test their own
    // button's enabled state again, so a direct call in the wrong mode does nothing.
    auto button = [this](QWidget* parent, const QString& text, void (TRequisitionForm::*handler)(), const QString& hint = {}) {
        auto* b = new QPushButton(text, parent);
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto caption = [](const QString& text, QWidget* buddy, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setBuddy(buddy);
        return l;
    };

    RequisitionGroup = new QGroupBox(QStringLiteral("  Requisition  "), this);
    ReqNoEdit = new QLineEdit(this);
    // The number is never typed here: it comes from the counter, the search list or the navigator,
    // and the code sets it.
    ReqNoEdit->setReadOnly(true);
    ReqNoEdit->setFocusPolicy(Qt::NoFocus);
    ui::fitToColumn(ReqNoEdit, QStringLiteral("CBREQUISITION"), QStringLiteral("REQNO"));
    ReqNoEdit->setMaximumWidth(160);
    SearchBtn = button(this, QStringLiteral("Search"), &TRequisitionForm::SearchBtnClick,
                       QStringLiteral("List, and select, existing requisitions"));
    Navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveRequisition(step); }));
    ReasonEdit = new QLineEdit(RequisitionGroup);
    ui::fitToColumn(ReasonEdit, QStringLiteral("CBREQUISITION"), QStringLiteral("REASON"));
    // Lifts the limit on the width so that the box can fill the stretched column of the grid
    // layout.
    ReasonEdit->setMaximumWidth(QWIDGETSIZE_MAX);
    ReqDatePicker = ui::longDateEdit(RequisitionGroup);
    WhoForEdit = new QLineEdit(RequisitionGroup);
    ui::fitToColumn(WhoForEdit, QStringLiteral("CBREQUISITION"), QStringLiteral("WHOFOR"));
    DrawDownCheck = new QCheckBox(QStringLiteral("Draw down stock"), RequisitionGroup);
    // textChanged also fires for setText, which makes this the common way to load a requisition.
    // It does not fire when the text stays the same, and places that need a refresh then call
    // showRequisition themselves.
    connect(ReqNoEdit, &QLineEdit::textChanged, this, [this] { ReqNoEditChange(); });

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(caption(QStringLiteral("Number :"), ReqNoEdit, this));
    numberRow->addWidget(ReqNoEdit);
    numberRow->addWidget(SearchBtn);
    numberRow->addWidget(Navigator);
    numberRow->addStretch();
    auto* rg = new QGridLayout(RequisitionGroup);
    rg->addWidget(caption(QStringLiteral("Reason :"), ReasonEdit, RequisitionGroup), 0, 0);
    rg->addWidget(ReasonEdit, 0, 1);
    rg->addWidget(caption(QStringLiteral("Date :"), ReqDatePicker, RequisitionGroup), 1, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(ReqDatePicker);
    dateRow->addStretch();
    rg->addLayout(dateRow, 1, 1);
    rg->addWidget(caption(QStringLiteral("Who by : "), WhoForEdit, RequisitionGroup), 2, 0);
    auto* whoRow = new QHBoxLayout;
    whoRow->addWidget(WhoForEdit);
    whoRow->addSpacing(16);
    whoRow->addWidget(DrawDownCheck);
    whoRow->addStretch();
    rg->addLayout(whoRow, 2, 1);
    rg->setColumnStretch(1, 1);

    LinesGrid = new ui::DataGrid(this);
    LinesGrid->setColumns({
        {QStringLiteral("MATCODE"), QStringLiteral("Item Code"), 150},
        {QStringLiteral("MATDESC"), QStringLiteral("Description"), 360, 200},
        {QStringLiteral("QUANTITY"), QStringLiteral("Quantity"), 100, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
    });
    LinesGrid->setAlternatingRowColors(true);
    QPalette stripes = LinesGrid->palette();
    stripes.setColor(QPalette::AlternateBase, ui::FocusedEditColour);
    LinesGrid->setPalette(stripes);
    LinesGrid->setRowChanged([this](int) {
        // Outside browsing the boxes hold what the user is typing, and a row change must not
        // overwrite it. Before the first activation there is nothing to show.
        if (state_ == Browse && bTablesOpen)
            showCurrentLine();
    });
    AddLineBtn = button(this, QStringLiteral("Add F10"), &TRequisitionForm::AddLineBtnClick);
    EditLineBtn = button(this, QStringLiteral("Edit F11"), &TRequisitionForm::EditLineBtnClick);
    DeleteLineBtn = button(this, QStringLiteral("Delete F12"), &TRequisitionForm::DeleteLineBtnClick);

    LinePanel = new QGroupBox(this);
    DetailsGroup = new QGroupBox(QStringLiteral("  Details  "), LinePanel);
    StockCodeEdit = new ui::CodeBox(DetailsGroup);
    ui::fitToColumn(StockCodeEdit, QStringLiteral("CBREQDET"), QStringLiteral("MATCODE"));
    StockListBtn = new QToolButton(DetailsGroup);
    StockListBtn->setText(QStringLiteral("..."));
    connect(StockListBtn, &QToolButton::clicked, this, [this] { StockListBtnClick(); });
    connect(StockCodeEdit, &QLineEdit::textChanged, this, [this] { StockCodeEditChange(); });
    DescLabel = new QLabel(DetailsGroup);
    DescLabel->setMinimumWidth(300);
    QuantityEdit = new ui::NumberBox(DetailsGroup);
    QuantityEdit->setMaximumWidth(100);
    SaveLineBtn = button(DetailsGroup, QStringLiteral("Save"), &TRequisitionForm::SaveLineBtnClick);
    CancelLineBtn = button(DetailsGroup, QStringLiteral("Cancel"), &TRequisitionForm::CancelLineBtnClick);
    auto* dg = new QGridLayout(DetailsGroup);
    dg->addWidget(caption(QStringLiteral("Stock Code :"), StockCodeEdit, DetailsGroup), 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(StockCodeEdit);
    codeRow->addWidget(StockListBtn);
    codeRow->addStretch();
    dg->addLayout(codeRow, 0, 1);
    dg->addWidget(new QLabel(QStringLiteral("Description :"), DetailsGroup), 1, 0);
    dg->addWidget(DescLabel, 1, 1);
    dg->addWidget(caption(QStringLiteral("Quantity"), QuantityEdit, DetailsGroup), 2, 0);
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(QuantityEdit);
    quantityRow->addStretch();
    quantityRow->addWidget(SaveLineBtn);
    quantityRow->addWidget(CancelLineBtn);
    dg->addLayout(quantityRow, 2, 1);
    dg->setColumnStretch(1, 1);
    auto* lp = new QVBoxLayout(LinePanel);
    lp->addWidget(DetailsGroup);
    // Stays hidden until setState enters one of the line modes.
    LinePanel->setVisible(false);

    AddBtn = button(this, QStringLiteral("Add F2"), &TRequisitionForm::AddBtnClick);
    EditBtn = button(this, QStringLiteral("Edit F3"), &TRequisitionForm::EditBtnClick);
    SaveBtn = button(this, QStringLiteral("Save F4"), &TRequisitionForm::SaveBtnClick);
    CancelBtn = button(this, QStringLiteral("Cancel F5"), &TRequisitionForm::CancelBtnClick);
    DeleteBtn = button(this, QStringLiteral("Delete F6"), &TRequisitionForm::DeleteBtnClick);
    PrintBtn = button(this, QStringLiteral("Print"), &TRequisitionForm::PrintBtnClick,
                      QStringLiteral("Print currently displayed requisition"));
    ReportBtn = button(this, QStringLiteral("Report"), &TRequisitionForm::ReportBtnClick,
                       QStringLiteral("Report of requisitions between selected dates"));
    ExitBtn = button(this, QStringLiteral("Exit"), &TRequisitionForm::ExitBtnClick);

    auto* lineButtons = new QHBoxLayout;
    for (QPushButton* b : {AddLineBtn, EditLineBtn, DeleteLineBtn})
        lineButtons->addWidget(b);
    lineButtons->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, PrintBtn, ReportBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numberRow);
    layout->addWidget(RequisitionGroup);
    layout->addLayout(buttons);
    layout->addWidget(LinesGrid, 1);
    layout->addLayout(lineButtons);
    layout->addWidget(LinePanel);
    setTabOrder(ReasonEdit, ReqDatePicker);
    setTabOrder(ReqDatePicker, WhoForEdit);
    setTabOrder(WhoForEdit, DrawDownCheck);
    setTabOrder(StockCodeEdit, StockListBtn);
    setTabOrder(StockListBtn, QuantityEdit);
    setTabOrder(QuantityEdit, SaveLineBtn);
    setTabOrder(SaveLineBtn, CancelLineBtn);
}

// ---- Modes

void TRequisitionForm::setState(State state)
{
    // Sets the mode and derives everything else from it. Calling it with the current mode is
    // useful too: showRequisition does so to bring the buttons in line with a changed reqId_. In
    // LineAdd, for example, bAdding is true, the line panel shows, and Exit and Report are off.
    state_ = state;
    bBrowsing = state == Browse;
    bAdding = state == RequisitionAdd || state == LineAdd;
    bEditing = state == RequisitionEdit || state == LineEdit;
    const bool browse = state == Browse;
    const bool entering = state == RequisitionAdd || state == RequisitionEdit;
    const bool line = state == LineAdd || state == LineEdit;
    for (QWidget* w : {static_cast<QWidget*>(SearchBtn), static_cast<QWidget*>(AddBtn),
                       static_cast<QWidget*>(Navigator)})
        w->setEnabled(browse);
    // Unlike Delete and Print, Edit stays on when there is no requisition; its handler then tells
    // the user there is nothing to edit.
    EditBtn->setEnabled(browse);
    DeleteBtn->setEnabled(browse && reqId_ != 0);
    PrintBtn->setEnabled(browse && reqId_ != 0);
    SaveBtn->setEnabled(entering);
    CancelBtn->setEnabled(entering);
    RequisitionGroup->setEnabled(entering);
    // Lines belong to a requisition: none are offered while the company has none.
    LinesGrid->setEnabled(browse);
    for (QPushButton* b : {AddLineBtn, EditLineBtn, DeleteLineBtn})
        b->setEnabled(browse && reqId_ != 0);
    // A line can be saved only once its code names a known item. StockCodeEditChange applies the
    // same rule each time the code changes, so the two have to agree.
    SaveLineBtn->setEnabled(line && itemFound_);
    CancelLineBtn->setEnabled(line);
    ExitBtn->setEnabled(!line);
    ReportBtn->setEnabled(!line);
    LinePanel->setVisible(line);
    LinePanel->setTitle(state == LineAdd ? kAddingRequisitionLineText : kEditingRequisitionLineText);
}

// ---- Opening and showing

void TRequisitionForm::FormActivate()
{
    // The form can be activated again, for instance when a dialog over it closes. The first
    // activation has done the loading, and repeating it would throw away the current position.
    if (bTablesOpen)
        return;
    try {
        const QString busName = connection()
                                    .scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode})
                                    .toString()
                                    .trimmed();
        setWindowTitle(kMaintainingRequisitionsCaption + busName);
        // Both the flag and the mode are set before the number goes into the box, because
        // ReqNoEditChange ignores changes until the tables are open and the form is browsing.
        bTablesOpen = true;
        setState(Browse);
        QString first = sStkOrder.trimmed();
        // Starts on the requisition the opener asked for; when none was given or it does not
        // exist, on the company's first.
        if (first.isEmpty() || !readRequisition(connection(), iCoyCode, first)) {
            const std::optional<Requisition> r =
                requisitionById(connection(), companyRequisitions(connection(), iCoyCode).first());
            first = r ? r->reqNo : QString();
        }
        ReqNoEdit->setText(first);
        // With no requisition the box stays empty and sends no signal, so the blank screen has to
        // be drawn by a direct call.
        if (first.isEmpty())
            showRequisition();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Loads the requisition whose number is in the box. A number that is not found leaves the current
// one on screen.
void TRequisitionForm::ReqNoEditChange()
{
    const QString number = ReqNoEdit->text().trimmed();
    // In the add mode the box is given a fresh number that has no record yet, so changes outside
    // browsing are not looked up.
    if (number.isEmpty() || state_ != Browse || !bTablesOpen)
        return;
    try {
        if (const std::optional<Requisition> r = readRequisition(connection(), iCoyCode, number)) {
            reqId_ = r->id;
            showRequisition();
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
}

// Shows the requisition in reqId_, or the company's first if that one is gone or none was set.
// With no requisition at all it empties the screen. A read error leaves the screen as it was.
void TRequisitionForm::showRequisition()
{
    std::optional<Requisition> r;
    try {
        if (reqId_ != 0)
            r = requisitionById(connection(), reqId_);
        if (!r)
            r = requisitionById(connection(), companyRequisitions(connection(), iCoyCode).first());
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    if (!r) {
        reqId_ = 0;
        // The signal is held back because ReqNoEditChange would call this method again from inside
        // itself.
        ReqNoEdit->blockSignals(true);
        ReqNoEdit->clear();
        ReqNoEdit->blockSignals(false);
        clearEntry();
        readLines();
        setState(state_);
        return;
    }
    reqId_ = r->id;
    // The number must be right before readLines runs, as the key for the lines is made from the
    // text of this box.
    if (ReqNoEdit->text().trimmed() != r->reqNo) {
        ReqNoEdit->blockSignals(true);
        ReqNoEdit->setText(r->reqNo);
        ReqNoEdit->blockSignals(false);
    }
    WhoForEdit->setText(r->whoFor);
    ReasonEdit->setText(r->reason);
    // A record without a valid date shows today's, and saving an edit then stores the date shown.
    ReqDatePicker->setDate(r->date.isValid() ? r->date : sys::today());
    DrawDownCheck->setChecked(r->drawDown);
    // clearEntry hides the grid, so it has to be made visible again here.
    LinesGrid->setVisible(true);
    readLines();
    showCurrentLine();
    // The mode has not changed, but reqId_ may have, and Delete, Print and the line buttons depend
    // on it.
    setState(state_);
}

// Blanks the entry boxes for a new requisition or an empty company. The focus moves only if the
// box is enabled, so AddBtnClick must switch the mode before calling this.
void TRequisitionForm::clearEntry()
{
    WhoForEdit->clear();
    ReasonEdit->clear();
    ReqDatePicker->setDate(sys::today());
    DrawDownCheck->setChecked(false);
    LinesGrid->setVisible(false);
    LinePanel->setVisible(false);
    DescLabel->clear();
    if (WhoForEdit->isEnabled())
        WhoForEdit->setFocus();
}

// Reads the lines again in the order they were entered. keepId names the line to stay on; without
// one, or when it is not found, the first line becomes current.
void TRequisitionForm::readLines(qint64 keepId)
{
    // The grid must stop using the old query before it is destroyed. With no requisition the
    // method ends here, leaving the grid without a source.
    LinesGrid->clearSource();
    lines_.reset();
    if (reqId_ == 0)
        return;
    try {
        lines_ = std::make_unique<db::Query>(connection());
        // arg() fills both places marked %1, so the row's identity is selected and is also what
        // the lines are sorted by. The grid needs it to tell which record a row stands for.
        lines_->setSql(QStringLiteral("SELECT %1, D.MATCODE, M.MATDESC, D.QUANTITY FROM CBREQDET D "
                                      "LEFT JOIN MATERIALS M ON M.COYCODE = ? AND M.MATCODE = D.MATCODE "
                                      "WHERE D.REQNOCOY = ? ORDER BY %1")
                           .arg(db::identity(QStringLiteral("D"))));
        lines_->bind(1, iCoyCode);
        lines_->bind(2, requisitionKey(ReqNoEdit->text(), iCoyCode));
        lines_->open();
        LinesGrid->setSource(lines_.get());
        if (!LinesGrid->isEmpty() && (keepId == 0 || LinesGrid->findRecordId(keepId) < 0))
            LinesGrid->setCurrentRow(0);
    } catch (const db::Error& e) {
        LinesGrid->clearSource();
        lines_.reset();
        ui::showWriteFailure(e, e.message());
    }
}

// lines_ is tested first, since there is no query while no requisition is shown or after a failed
// read.
int TRequisitionForm::lineCount() const
{
    return lines_ && !LinesGrid->isEmpty() ? LinesGrid->rowCount() : 0;
}

// A row outside the range is ignored: with 3 lines, rows 0 to 2 are accepted.
void TRequisitionForm::moveToLine(int row)
{
    if (row >= 0 && row < lineCount())
        LinesGrid->setCurrentRow(row);
}

// Returns 0 when there is no current line; the callers use that as "nothing selected", and saving
// takes 0 to mean a new line.
qint64 TRequisitionForm::currentLineId() const
{
    return lines_ && !LinesGrid->isEmpty() ? LinesGrid->currentRecordId() : 0;
}

// Copies the grid's current row into the line boxes, or empties them when there is none. The
// description is not set here: changing the code sets off StockCodeEditChange, which looks the
// item up.
void TRequisitionForm::showCurrentLine()
{
    if (currentLineId() == 0) {
        StockCodeEdit->clear();
        DescLabel->clear();
        QuantityEdit->clear();
        return;
    }
    const int row = LinesGrid->currentRow();
    StockCodeEdit->setText(LinesGrid->value(row, QStringLiteral("MATCODE")).toString().trimmed());
    QuantityEdit->setText(sys::numberText(LinesGrid->value(row, QStringLiteral("QUANTITY")).toDouble(), 2));
}

// ---- Requisitions

void TRequisitionForm::moveRequisition(int step)
{
    // Finds the neighbouring requisition and puts its number into the box, which does the loading.
    // An id of 0 means there is nowhere to go, and the screen stays where it is.
    if (state_ != Browse)
        return;
    try {
        const qint64 id = companyRequisitions(connection(), iCoyCode).step(reqId_, step);
        if (const std::optional<Requisition> r = id != 0 ? requisitionById(connection(), id) : std::nullopt)
            ReqNoEdit->setText(r->reqNo);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
}

// Choosing the requisition already on screen leaves the text unchanged, so nothing is read again.
void TRequisitionForm::SearchBtnClick()
{
    if (!SearchBtn->isEnabled())
        return;
    TRequisitionListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    if (list.bSelected)
        ReqNoEdit->setText(list.CodeHolder.trimmed());
}

// Takes the number from the counter before the mode changes, so a failure there leaves the form
// browsing. No record is written until Save.
void TRequisitionForm::AddBtnClick()
{
    if (!AddBtn->isEnabled())
        return;
    QString number;
    try {
        number = takeRequisitionNo(connection(), iCoyCode);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    // The mode comes first for two reasons: the new number must not be looked up, and clearEntry
    // can only focus a box that is enabled. reqId_ still holds the earlier requisition, which is
    // where Cancel returns to.
    setState(RequisitionAdd);
    ReqNoEdit->setText(number);
    clearEntry();
}

void TRequisitionForm::EditBtnClick()
{
    if (!EditBtn->isEnabled())
        return;
    if (reqId_ == 0) {
        ui::refuse(kNothingToEditText);
        return;
    }
    setState(RequisitionEdit);
    WhoForEdit->setFocus();
}

// Writes the boxes as a new or a changed requisition, depending on the mode. On a refusal or an
// error the form stays in that mode with the entry intact, so the user can try again.
void TRequisitionForm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    const RequisitionEntry entry{WhoForEdit->text(), ReasonEdit->text(), ReqDatePicker->date(), DrawDownCheck->isChecked()};
    RequisitionSave result = RequisitionSave::Missing;
    try {
        result = saveRequisition(connection(), iCoyCode, ReqNoEdit->text(), entry, state_ == RequisitionAdd);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kRequisitionSaveFailedText);
        return;
    }
    if (result != RequisitionSave::Saved) {
        ui::refuse(kRequisitionSaveFailedText);
        return;
    }
    try {
        // A new requisition's id is not known until it is stored, so it is read back by number;
        // otherwise showRequisition would go back to the one shown before.
        if (const std::optional<Requisition> r = readRequisition(connection(), iCoyCode, ReqNoEdit->text()))
            reqId_ = r->id;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
    setState(Browse);
    showRequisition();
}

void TRequisitionForm::CancelBtnClick()
{
    if (!CancelBtn->isEnabled())
        return;
    // A number taken by "Add" stays used: the counter never gives one back.
    setState(Browse);
    showRequisition();
}

// Deletes the requisition on screen and moves to a neighbour.
void TRequisitionForm::DeleteBtnClick()
{
    if (!DeleteBtn->isEnabled() || reqId_ == 0)
        return;
    qint64 next = 0;
    try {
        // The neighbour has to be found first, while the requisition still has its place in the
        // list.
        next = companyRequisitions(connection(), iCoyCode).beside(reqId_);
        if (!deleteRequisition(connection(), iCoyCode, ReqNoEdit->text())) {
            ui::refuse(kRequisitionDeleteFailedText);
            return;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kRequisitionDeleteFailedText);
        return;
    }
    // Getting the same id back means there was no other requisition. With 0, showRequisition looks
    // for a first one and, finding none, empties the screen.
    reqId_ = next == reqId_ ? 0 : next;
    showRequisition();
}

// Prints from the database by number, so it is offered only while browsing, when the boxes match
// the stored record.
void TRequisitionForm::PrintBtnClick()
{
    if (!PrintBtn->isEnabled() || reqId_ == 0)
        return;
    if (report::Preview::refuseIfOpen(kRequisitionCaption, report::PreviewAlreadyActiveText))
        return;
    try {
        TRequisition requisition(connection());
        requisition.iCoyCode = iCoyCode;
        requisition.caption = kRequisitionCaption;
        requisition.sReqNum = ReqNoEdit->text();
        requisition.preview(this);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TRequisitionForm::ReportBtnClick()
{
    if (!ReportBtn->isEnabled())
        return;
    TRequisitionsDiaForm dialog(this);
    dialog.iCoyCode = iCoyCode;
    ui::showModal(dialog);
}

void TRequisitionForm::ExitBtnClick()
{
    close();
}

// ---- Lines

void TRequisitionForm::AddLineBtnClick()
{
    // itemFound_ is cleared before the mode changes, because setState reads it to decide whether
    // the line can be saved; a value left from the last line would switch Save on with an empty
    // code.
    if (!AddLineBtn->isEnabled())
        return;
    itemFound_ = false;
    setState(LineAdd);
    StockCodeEdit->clear();
    DescLabel->clear();
    QuantityEdit->setText(QStringLiteral("0"));
    StockCodeEdit->setFocus();
}

// Edits the current line in the boxes that showCurrentLine has already filled.
void TRequisitionForm::EditLineBtnClick()
{
    if (!EditLineBtn->isEnabled())
        return;
    if (currentLineId() == 0) {
        ui::refuse(kNothingToEditText);
        return;
    }
    dOldAmt = QuantityEdit->quantity().value_or(sys::Quantity());
    setState(LineEdit);
    // The code in the box has not changed, so no signal comes; the direct call looks the item up
    // again and sets Save to match.
    StockCodeEditChange();
    QuantityEdit->setFocus();
}

// Takes the line's id from the grid. The requisition is shown again after a failure too, so the
// list matches what is stored.
void TRequisitionForm::DeleteLineBtnClick()
{
    if (!DeleteLineBtn->isEnabled())
        return;
    const qint64 id = currentLineId();
    if (id == 0) {
        ui::refuse(kNothingToDeleteText);
        return;
    }
    try {
        if (!deleteRequisitionLine(connection(), iCoyCode, ReqNoEdit->text(), id))
            ui::refuse(kRequisitionDetailsDeleteFailedText);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kRequisitionDetailsDeleteFailedText);
    }
    showRequisition();
}

// Saves the line under the requisition in the number box. Text that is not a number is refused
// here, before anything is sent to the database.
void TRequisitionForm::SaveLineBtnClick()
{
    if (!SaveLineBtn->isEnabled())
        return;
    const std::optional<sys::Quantity> quantity = QuantityEdit->quantity();
    if (!quantity) {
        ui::refuse(kRequisitionLineSaveFailedText);
        return;
    }
    // The mode decides: an added line goes in with id 0 even though the grid still has a current
    // row, which would otherwise be overwritten.
    const qint64 lineId = state_ == LineEdit ? currentLineId() : 0;
    RequisitionLineSaved saved;
    try {
        saved = saveRequisitionLine(connection(), iCoyCode, ReqNoEdit->text(), lineId,
                                    {StockCodeEdit->text(), *quantity});
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kRequisitionLineSaveFailedText);
        return;
    }
    if (saved.result != RequisitionLineResult::Saved) {
        ui::refuse(kRequisitionLineSaveFailedText);
        return;
    }
    setState(Browse);
    // Passing the saved line's id keeps the grid on that line, new or edited, after the list is
    // read again.
    readLines(saved.id);
    showCurrentLine();
}

// Nothing was written, so going back to browsing and copying the grid's row into the boxes is
// enough to undo the entry.
void TRequisitionForm::CancelLineBtnClick()
{
    if (!CancelLineBtn->isEnabled())
        return;
    setState(Browse);
    showCurrentLine();
}

// Runs while typing and also when showCurrentLine fills the box. It keeps itemFound_, the
// description and the Save button in step with the code.
void TRequisitionForm::StockCodeEditChange()
{
    const QString code = StockCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        itemFound_ = false;
        SaveLineBtn->setEnabled(false);
        return;
    }
    std::optional<RequisitionItem> item;
    try {
        item = findRequisitionItem(connection(), iCoyCode, code);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
    // After a failed read the item is still empty, so the code counts as not found and the line
    // cannot be saved.
    itemFound_ = item.has_value();
    SaveLineBtn->setEnabled((state_ == LineAdd || state_ == LineEdit) && itemFound_);
    if (!item) {
        DescLabel->setText(kRequisitionItemNotFoundText);
        return;
    }
    DescLabel->setText(item->desc);
    // The item may still be taken; the staff are told it is no longer stocked.
    if (!item->active)
        ui::refuse(kDiscontinuedText);
}

// Passes on whether a line is being entered. The chosen code goes into the box, and
// StockCodeEditChange then does the lookup as if it had been typed.
void TRequisitionForm::StockListBtnClick()
{
    try {
        const stock::StockPick pick =
            stock::pickStockItem(this, connection(), iCoyCode, state_ == LineAdd || state_ == LineEdit);
        if (pick.selected)
            StockCodeEdit->setText(pick.code);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
}

} // namespace purchasing
