// The supplier charges screen: supplier, charge header and lines, each entered through the
// payables routines.
#include "purchasing/SuppChargesForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/CrDrNotesListForm.h"
#include "purchasing/Payables.h"
#include "purchasing/RowSteps.h"
#include "purchasing/SuppCrDrForm.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SuppRptDiaForm.h"
#include "purchasing/SupplierViewForm.h"
#include "company/DeptViewForm.h"
#include "company/LedgerAccounts.h"

namespace purchasing {

namespace {

// The messages from here to kIncomeAccount are shown by the line entry methods below. kNotPositive
// and kLineNotSaved serve twice, once for checks or failures on the form itself and once through
// lineRefusal for results that come back from the payables routines.
const QString kBlankAmount = QStringLiteral("A blank field is not a valid line amount!");
const QString kNotPositive = QStringLiteral("Must include a line total greater than zero!");
const QString kLineNotSaved = QStringLiteral("The line was not saved.  Please try again.");
const QString kNotForDepartment = QStringLiteral("This account code is not for the selected department.");
const QString kIncomeAccount = QStringLiteral("This is an income account.  Enter another.");
const QString kZero = QStringLiteral("00.00");

// These boxes take neither typing nor focus, so Tab passes them by. Their text comes from
// showCharge and clearHeader.
QLineEdit* shownAmount(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(90);
    return e;
}

// The starting text is set here, before buildLayout connects the change handlers. Those handlers
// read lineMode_, which does not exist until the constructor has finished with buildLayout, so
// text set after the connection but before then would reach a null pointer.
ui::NumberBox* amountBox(QWidget* parent)
{
    auto* e = new ui::NumberBox(parent);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(90);
    e->setText(QStringLiteral("0.00"));
    return e;
}

// LineSaveBtnClick calls this only when the result is not Saved. A result without its own text
// falls to the general "not saved" message, so a new LineSave value still tells the user
// something.
QString lineRefusal(LineSave result)
{
    switch (result) {
    case LineSave::Locked: return GstLockedAddText;
    case LineSave::NoAccount: return QStringLiteral("Account not found!");
    case LineSave::IncomeAccount: return kIncomeAccount;
    case LineSave::NotPositive: return kNotPositive;
    case LineSave::Paid: return LinePaidEditText;
    default: return kLineNotSaved;
    }
}

} // namespace

// The order matters: buildLayout creates the widgets, the two record modes then take pointers to
// them, and the line mode takes a reference to the header mode, which must already exist. No data
// is read here; FormActivate does that once the caller has set the public fields.
TSuppChargesForm::TSuppChargesForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SuppChargesForm"))
{
    setHelpContext(550);
    setWindowTitle(QStringLiteral("Supplier Charges Maintenance"));
    setCloseWarning(QStringLiteral("Save or cancel to exit."));
    buildLayout();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // The timer is only prepared here. FormActivate starts it and FormClose stops it.
    connect(Timer1, &QTimer::timeout, this, [this] { TimerTick(); });

    hdrMode_ = std::make_unique<ui::RecordMode>(this);
    using S = ui::RecordMode::State;
    // The rules given to both modes are functions that read supplierId_, chargeId_, the grid and
    // the validity flags at the moment they run. Changing one of those values does not itself move
    // a button, so code that changes them must refresh the mode afterwards.
    hdrMode_->setButton(ui::RecordMode::AddButton, AddBtn, [this](S s) { return s == ui::RecordMode::Browse && supplierId_ != 0; });
    hdrMode_->setButton(ui::RecordMode::EditButton, EditBtn, [this](S s) { return s == ui::RecordMode::Browse && chargeId_ != 0; });
    // A new charge can be saved only once bValidEntry says the invoice number is not blank. An
    // edit needs no such test, because the invoice box is closed by its own rule in that state.
    hdrMode_->setButton(ui::RecordMode::SaveButton, SaveBtn, [this](S s) {
        return s == ui::RecordMode::Edit || (s == ui::RecordMode::Add && bValidEntry);
    });
    hdrMode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    hdrMode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, [this](S s) { return s == ui::RecordMode::Browse && chargeId_ != 0; });
    hdrMode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    hdrMode_->setBrowseWidgets({SupplierNavigator, ViewSelectBtn, SuppSearchGroup, InvSearchGroup, ChargeNavigator, ListNotesBtn});
    // The box stays open while browsing because typing a number there looks up the charge. It is
    // closed during an edit because the charge's key is built from the invoice number (see
    // chargeKey in FormActivate) and the update is addressed by the key already shown.
    hdrMode_->setRule(InvoiceEdit, [](S s) { return s != ui::RecordMode::Edit; });
    // The list may be opened in every state, but InvListBtnClick acts on a choice only while
    // browsing.
    hdrMode_->setRule(InvListBtn, [](S) { return true; });
    hdrMode_->setEntryWidgets({DescEdit, DeptEdit, DeptListBtn, ChargedDate, DueDate});
    // A note starts from the account of the current line, so a charge without lines offers no
    // notes.
    hdrMode_->setRule(CrDrBtn, [this](S s) { return s == ui::RecordMode::Browse && chargeId_ != 0 && !LinesGrid->isEmpty(); });
    hdrMode_->setFocusTargets(LinesGrid, InvoiceEdit);

    lineMode_ = std::make_unique<ui::RecordMode>(this, *hdrMode_);
    lineMode_->setButton(ui::RecordMode::AddLineButton, NewLineBtn, [this](S s) { return s == ui::RecordMode::Browse && chargeId_ != 0; });
    lineMode_->setButton(ui::RecordMode::EditLineButton, EditLineBtn,
                         [this](S s) { return s == ui::RecordMode::Browse && chargeId_ != 0 && !LinesGrid->isEmpty(); });
    lineMode_->setButton(ui::RecordMode::DeleteLineButton, DeleteLineBtn,
                         [this](S s) { return s == ui::RecordMode::Browse && chargeId_ != 0; });
    // The line's own Save and Cancel have no function keys: while a line is entered none acts.
    lineMode_->setRule(LineSaveBtn, [this](S s) { return s != ui::RecordMode::Browse && bValidAcct; });
    lineMode_->setRule(LineCancelBtn, [](S s) { return s != ui::RecordMode::Browse; });
    lineMode_->setEntryWidgets({AccountEdit, AcctListBtn, NarrativeEdit, UnitsEdit, LineChargeEdit, AddTaxCheck, AmountEdit, TaxEdit});
    lineMode_->setFocusTargets(LinesGrid, AccountEdit);
    // Both modes report to the same method, since the status text and the enabled panels depend on
    // the two together.
    hdrMode_->setChanged([this](S) { showStatus(); });
    lineMode_->setChanged([this](S) { showStatus(); });
    // Whole on a 1024 x 768 screen under a title bar, with room for a desktop's panel: the
    // lists give what the boxes need.
    resize(1000, 690);
}

TSuppChargesForm::~TSuppChargesForm()
{
    // The grid holds a plain pointer to the query owned by lines_. Members are destroyed before
    // the base class deletes the child widgets, so without this the grid would outlive the query
    // it points to.
    LinesGrid->clearSource();
}

// Builds the widgets and layouts only, with no database access. The small builders below parent
// their widgets to the form; adding them to a layout then moves them under the group box that owns
// the layout, so disabling a group also disables its captions and buttons.
void TSuppChargesForm::buildLayout()
{
    auto caption = [this](const QString& text, QWidget* buddy = nullptr) {
        auto* l = new QLabel(text, this);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    // The handler is a member function without arguments, called through its pointer. Auto-default
    // is turned off because in a Qt dialog Enter in an edit box would otherwise press one of these
    // buttons, for example starting a deletion while a number is being typed.
    auto button = [this](const QString& text, void (TSuppChargesForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto listButton = [this](const QString& hint, void (TSuppChargesForm::*handler)()) {
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };

    // The supplier and the two searches.
    auto* supplierBox = new QGroupBox(this);
    SuppCodeLabel = new QLabel(supplierBox);
    SuppNameLabel = new QLabel(supplierBox);
    SuppNameLabel->setMinimumWidth(150);
    SupplierNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveSupplier(step); }));
    ViewSelectBtn = button(QStringLiteral("View/Select"), &TSuppChargesForm::ViewSelectBtnClick);
    ViewSelectBtn->setToolTip(QStringLiteral("To view, or select, an existing supplier"));
    auto* sg = new QGridLayout(supplierBox);
    sg->addWidget(caption(QStringLiteral("Supplier Code :")), 0, 0);
    sg->addWidget(SuppCodeLabel, 0, 1);
    sg->addWidget(SupplierNavigator, 0, 2);
    sg->addWidget(caption(QStringLiteral("Name : ")), 1, 0);
    sg->addWidget(SuppNameLabel, 1, 1);
    sg->addWidget(ViewSelectBtn, 1, 2);
    sg->setColumnStretch(1, 1);

    SuppSearchGroup = new QGroupBox(QStringLiteral("  Search for Supplier  "), this);
    SuppSearchEdit = new QLineEdit(SuppSearchGroup);
    ui::fitToColumn(SuppSearchEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SuppSearchEdit->setMinimumWidth(80);
    SuppSearchEdit->setToolTip(QStringLiteral("Enter a supplier code and press the 'Search' button"));
    SuppSearchBtn = button(QStringLiteral("Search"), &TSuppChargesForm::SuppSearchBtnClick);
    SuppSearchLabel = new QLabel(SuppSearchGroup);
    auto* ssg = new QGridLayout(SuppSearchGroup);
    ssg->addWidget(caption(QStringLiteral("Code :"), SuppSearchEdit), 0, 0);
    ssg->addWidget(SuppSearchEdit, 0, 1);
    ssg->addWidget(SuppSearchBtn, 0, 2);
    ssg->addWidget(SuppSearchLabel, 1, 0, 1, 3);

    InvSearchGroup = new QGroupBox(QStringLiteral("  Search for Invoice Number  "), this);
    InvSearchEdit = new QLineEdit(InvSearchGroup);
    ui::fitToColumn(InvSearchEdit, QStringLiteral("CREDITORS"), QStringLiteral("INVOICENO"));
    InvSearchEdit->setMinimumWidth(90);
    InvSearchBtn = button(QStringLiteral("Search"), &TSuppChargesForm::InvSearchBtnClick);
    InvSearchLabel = new QLabel(InvSearchGroup);
    auto* isg = new QGridLayout(InvSearchGroup);
    isg->addWidget(caption(QStringLiteral("Invoice No. :"), InvSearchEdit), 0, 0);
    isg->addWidget(InvSearchEdit, 0, 1);
    isg->addWidget(InvSearchBtn, 0, 2);
    isg->addWidget(InvSearchLabel, 1, 0, 1, 3);

    auto* top = new QHBoxLayout;
    top->addWidget(supplierBox, 2);
    top->addWidget(SuppSearchGroup, 1);
    top->addWidget(InvSearchGroup, 1);

    // The charge header.
    HeaderPanel = new QGroupBox(this);
    InvoiceEdit = new QLineEdit(HeaderPanel);
    ui::fitToColumn(InvoiceEdit, QStringLiteral("CREDITORS"), QStringLiteral("INVOICENO"));
    // textChanged also fires when the program sets the text, not only when the user types. That is
    // why the code that fills boxes raises filling_ first and the handlers return at once while it
    // is set. The same holds for the department, account and amount boxes below.
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { InvoiceEditChange(); });
    InvListBtn = listButton(QStringLiteral("List the supplier's charges"), &TSuppChargesForm::InvListBtnClick);
    DescEdit = new QLineEdit(HeaderPanel);
    ui::fitToColumn(DescEdit, QStringLiteral("CREDITORS"), QStringLiteral("DESC"));
    DeptEdit = new QLineEdit(HeaderPanel);
    ui::fitToColumn(DeptEdit, QStringLiteral("CBCOY"), QStringLiteral("DEPTCODE"));
    DeptEdit->setMaximumWidth(110);
    connect(DeptEdit, &QLineEdit::textChanged, this, [this] { DeptEditChange(); });
    DeptListBtn = listButton(QStringLiteral("List the departments"), &TSuppChargesForm::DeptListBtnClick);
    DeptLabel = new QLabel(HeaderPanel);
    ChargedDate = ui::longDateEdit(HeaderPanel);
    DueDate = ui::longDateEdit(HeaderPanel);
    ToPayEdit = shownAmount(HeaderPanel);
    HdrTaxEdit = shownAmount(HeaderPanel);
    PaidEdit = shownAmount(HeaderPanel);
    DebitsEdit = shownAmount(HeaderPanel);
    CreditsEdit = shownAmount(HeaderPanel);
    ChargeNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveCharge(step); }));
    AddBtn = button(QStringLiteral("Add F2"), &TSuppChargesForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TSuppChargesForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TSuppChargesForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TSuppChargesForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TSuppChargesForm::DeleteBtnClick);
    GstLabel = new QLabel(HeaderPanel);
    GstLabel->setMinimumWidth(170);
    GstLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* hg = new QGridLayout(HeaderPanel);
    auto* invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(InvoiceEdit);
    invoiceRow->addWidget(InvListBtn);
    hg->addWidget(caption(QStringLiteral("Invoice Ref :"), InvoiceEdit), 0, 0);
    hg->addLayout(invoiceRow, 0, 1);
    hg->addWidget(caption(QStringLiteral("Charged :"), ChargedDate), 0, 2);
    hg->addWidget(ChargedDate, 0, 3);
    hg->addWidget(caption(QStringLiteral("To pay :")), 0, 4);
    hg->addWidget(ToPayEdit, 0, 5);
    hg->addWidget(caption(QStringLiteral("Tax :")), 0, 6);
    hg->addWidget(HdrTaxEdit, 0, 7);
    hg->addWidget(caption(QStringLiteral("Description :"), DescEdit), 1, 0);
    hg->addWidget(DescEdit, 1, 1);
    hg->addWidget(caption(QStringLiteral("Due Date :"), DueDate), 1, 2);
    hg->addWidget(DueDate, 1, 3);
    hg->addWidget(caption(QStringLiteral("Total Paid :")), 1, 4);
    hg->addWidget(PaidEdit, 1, 5);
    auto* deptRow = new QHBoxLayout;
    deptRow->addWidget(DeptEdit);
    deptRow->addWidget(DeptListBtn);
    deptRow->addWidget(DeptLabel, 1);
    hg->addWidget(caption(QStringLiteral("Department :"), DeptEdit), 2, 0);
    hg->addLayout(deptRow, 2, 1, 1, 3);
    hg->addWidget(caption(QStringLiteral("Debits :")), 2, 4);
    hg->addWidget(DebitsEdit, 2, 5);
    hg->addWidget(caption(QStringLiteral("Credits :")), 2, 6);
    hg->addWidget(CreditsEdit, 2, 7);
    auto* headerButtons = new QHBoxLayout;
    headerButtons->addWidget(ChargeNavigator);
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        headerButtons->addWidget(b);
    headerButtons->addStretch();
    headerButtons->addWidget(GstLabel);
    hg->addLayout(headerButtons, 3, 0, 1, 8);
    hg->setColumnStretch(1, 1);

    // The lines.
    LinesGrid = new ui::DataGrid(this);
    LinesGrid->setColumns({
        {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 400, 250},
        ui::GridColumn::money(QStringLiteral("TOT_AMT"), QStringLiteral("Amount"), 100),
        ui::GridColumn::money(QStringLiteral("GSTAMT"), QStringLiteral("Tax"), 90),
    });
    // While readLines fills the grid the current row may move several times. Those moves are
    // ignored, and readLines calls showLine once itself when the right row has been chosen.
    LinesGrid->setRowChanged([this](int) {
        if (!filling_)
            showLine();
    });
    NewLineBtn = button(QStringLiteral("New F10"), &TSuppChargesForm::NewLineBtnClick);
    EditLineBtn = button(QStringLiteral("Edit F11"), &TSuppChargesForm::EditLineBtnClick);
    DeleteLineBtn = button(QStringLiteral("Delete F12"), &TSuppChargesForm::DeleteLineBtnClick);
    for (QPushButton* b : {NewLineBtn, EditLineBtn, DeleteLineBtn})
        b->setFixedWidth(90);
    auto* lineButtons = new QVBoxLayout;
    lineButtons->addWidget(NewLineBtn);
    lineButtons->addWidget(EditLineBtn);
    lineButtons->addWidget(DeleteLineBtn);
    lineButtons->addStretch();
    auto* linesRow = new QHBoxLayout;
    linesRow->addWidget(LinesGrid, 1);
    linesRow->addStretch();  // keeps the buttons at the side while the grid is hidden
    linesRow->addLayout(lineButtons);

    // The line being entered.
    LinePanel = new QGroupBox(QStringLiteral("   Maintain details"), this);
    // The number is never typed: it comes from the stored line, or from nextChargeLineNo for a new
    // one.
    LineNoEdit = new QLineEdit(LinePanel);
    LineNoEdit->setReadOnly(true);
    LineNoEdit->setFocusPolicy(Qt::NoFocus);
    LineNoEdit->setMaximumWidth(60);
    AccountEdit = new QLineEdit(LinePanel);
    ui::fitToColumn(AccountEdit, QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"));
    AccountEdit->setMaximumWidth(130);
    connect(AccountEdit, &QLineEdit::textChanged, this, [this] { AccountEditChange(); });
    AcctListBtn = listButton(QStringLiteral("List the ledger accounts"), &TSuppChargesForm::AcctListBtnClick);
    AccountLabel = new QLabel(LinePanel);
    AcctDeptLabel = new QLabel(LinePanel);
    NarrativeEdit = new QLineEdit(LinePanel);
    ui::fitToColumn(NarrativeEdit, QStringLiteral("CBCRDET"), QStringLiteral("NARRATIVE"));
    UnitsEdit = amountBox(LinePanel);
    LineChargeCaption = new QLabel(QStringLiteral("Line  Charge: "), LinePanel);
    LineChargeEdit = amountBox(LinePanel);
    LineChargeEdit->setToolTip(QStringLiteral("Enter the total amount charged"));
    AddTaxCheck = new QCheckBox(QStringLiteral("Add tax"), LinePanel);
    AmountCaption = new QLabel(QStringLiteral("Amount :"), LinePanel);
    AmountEdit = amountBox(LinePanel);
    TaxCaption = new QLabel(QStringLiteral("Tax :"), LinePanel);
    TaxEdit = amountBox(LinePanel);
    // The amounts form a chain: the line charge sets the amount, and the amount sets the tax.
    // TaxEdit has no handler, so a tax typed over by hand stays until the amount, the account or
    // the tick box changes again.
    connect(LineChargeEdit, &QLineEdit::textChanged, this, [this] { LineChargeEditChange(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    // clicked is used rather than toggled because it fires only for the user. The code that
    // unticks the box in clearLineBoxes and showAmountBoxes therefore does not recalculate the
    // tax.
    connect(AddTaxCheck, &QCheckBox::clicked, this, [this] { AddTaxCheckClick(); });
    LineSaveBtn = button(QStringLiteral("Save"), &TSuppChargesForm::LineSaveBtnClick);
    LineCancelBtn = button(QStringLiteral("Cancel"), &TSuppChargesForm::LineCancelBtnClick);
    auto* lg = new QGridLayout(LinePanel);
    lg->addWidget(caption(QStringLiteral("Line No.")), 0, 0);
    lg->addWidget(LineNoEdit, 0, 1);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(caption(QStringLiteral("Ledger account :"), AccountEdit));
    accountRow->addWidget(AccountEdit);
    accountRow->addWidget(AcctListBtn);
    accountRow->addWidget(AccountLabel, 1);
    accountRow->addWidget(AcctDeptLabel, 1);
    lg->addLayout(accountRow, 0, 2, 1, 8);
    lg->addWidget(caption(QStringLiteral("Narrative : "), NarrativeEdit), 1, 0);
    lg->addWidget(NarrativeEdit, 1, 1, 1, 9);
    lg->addWidget(caption(QStringLiteral("No. of Units : "), UnitsEdit), 2, 0);
    lg->addWidget(UnitsEdit, 2, 1);
    lg->addWidget(LineChargeCaption, 2, 2);
    lg->addWidget(LineChargeEdit, 2, 3);
    lg->addWidget(AddTaxCheck, 2, 4);
    lg->addWidget(AmountCaption, 2, 5);
    lg->addWidget(AmountEdit, 2, 6);
    lg->addWidget(TaxCaption, 2, 7);
    lg->addWidget(TaxEdit, 2, 8);
    auto* lineEntryButtons = new QHBoxLayout;
    lineEntryButtons->addWidget(LineSaveBtn);
    lineEntryButtons->addWidget(LineCancelBtn);
    lg->addLayout(lineEntryButtons, 2, 9);
    LineChargeCaption->setBuddy(LineChargeEdit);
    AmountCaption->setBuddy(AmountEdit);
    TaxCaption->setBuddy(TaxEdit);
    // showStatus shows the panel while a line is being added or edited and hides it again
    // afterwards.
    LinePanel->setVisible(false);

    // The buttons and the status bar.
    ExitBtn = button(QStringLiteral("Exit"), &TSuppChargesForm::ExitBtnClick);
    CrDrBtn = button(QStringLiteral("Credits/Debits"), &TSuppChargesForm::CrDrBtnClick);
    CrDrBtn->setToolTip(QStringLiteral("Enter credit/debit notes."));
    ListNotesBtn = button(QStringLiteral("List Notes"), &TSuppChargesForm::ListNotesBtnClick);
    ListNotesBtn->setToolTip(QStringLiteral("Display/Print a list of all Credit/Debit notes for current supplier"));
    // This button is made by hand because the helper above takes only member functions of the
    // form, and this one calls a free function with the company code.
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    PrintBtn->setAutoDefault(false);
    PrintBtn->setToolTip(QStringLiteral("View/Print supplier charges by date due."));
    connect(PrintBtn, &QPushButton::clicked, this, [this] { openPayablesReports(iCoyCode, this); });
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {CrDrBtn, ListNotesBtn, PrintBtn})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(ExitBtn);
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    auto* status = new QHBoxLayout;
    for (QLabel* panel : {StatusPanel1, StatusPanel2}) {
        panel->setFixedWidth(150);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->addWidget(panel);
    }
    StatusPanel1->setFixedWidth(180);
    status->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(HeaderPanel);
    layout->addLayout(linesRow, 1);
    layout->addWidget(LinePanel);
    layout->addLayout(bottom);
    layout->addLayout(status);

    // Long names and descriptions are cut at the label's edge, never widen the screen.
    for (QLabel* label : {SuppNameLabel, SuppSearchLabel, InvSearchLabel, DeptLabel, AccountLabel, AcctDeptLabel}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // A larger minimum set earlier is kept: SuppNameLabel was given 150 and stays at 150,
        // while a label with no minimum of its own goes from 0 to 120.
        label->setMinimumWidth(std::max(label->minimumWidth(), 120));
    }

    const QList<QWidget*> order{InvoiceEdit, InvListBtn, DescEdit, DeptEdit, DeptListBtn, ChargedDate, DueDate,
                                AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, LinesGrid, NewLineBtn, EditLineBtn,
                                DeleteLineBtn, AccountEdit, AcctListBtn, NarrativeEdit, UnitsEdit, LineChargeEdit,
                                AddTaxCheck, AmountEdit, TaxEdit, LineSaveBtn, LineCancelBtn, CrDrBtn, ListNotesBtn,
                                PrintBtn, ExitBtn, SuppSearchEdit, SuppSearchBtn, InvSearchEdit, InvSearchBtn,
                                ViewSelectBtn};
    // Each call links one widget to the one before it, so the list is the Tab order from start to
    // end. Put a new control into the list at the place where Tab should reach it.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// ---- Modes

bool TSuppChargesForm::bBrowsing() const
{
    // True only when neither the header nor a line is being entered. Moving, searching, deleting
    // and starting a new entry all test this first, so that an open entry is not replaced by
    // another record.
    return hdrMode_->browsing() && lineMode_->browsing();
}

// This and bEditing speak of the line only. For the charge header use bAddingHdr and bEditingHdr.
bool TSuppChargesForm::bAdding() const
{
    return lineMode_->adding();
}

bool TSuppChargesForm::bEditing() const
{
    return lineMode_->editing();
}

bool TSuppChargesForm::bAddingHdr() const
{
    return hdrMode_->adding();
}

bool TSuppChargesForm::bEditingHdr() const
{
    return hdrMode_->editing();
}

bool TSuppChargesForm::isEditing() const
{
    // Entry of either kind counts, so a half-typed line is reported to the base form just as a
    // half-typed header is.
    return !bBrowsing();
}

// Needed after the supplier, the charge or the number of lines changes while the modes themselves
// stay the same, because the button rules read those values only when a mode is refreshed.
void TSuppChargesForm::refreshModes()
{
    hdrMode_->refresh();
    lineMode_->refresh();
}

void TSuppChargesForm::showStatus()
{
    // Both modes are read below, so nothing is done until both exist.
    if (!hdrMode_ || !lineMode_)
        return;
    QString text = QStringLiteral("Browsing supplier invoices.");
    if (hdrMode_->adding())
        text = QStringLiteral("Adding charge.");
    else if (hdrMode_->editing())
        text = QStringLiteral("Editing charge.");
    else if (lineMode_->adding())
        text = QStringLiteral("Adding invoice details.");
    else if (lineMode_->editing())
        text = QStringLiteral("Editing invoice details.");
    StatusPanel1->setText(text);
    // The grid scrolls during header entry (its lines' accounts are checked against the
    // department), never while a line is entered.
    LinesGrid->setEnabled(lineMode_->browsing());
    LinePanel->setVisible(lineMode_->changing());
    // The header's own buttons and the charge navigator sit in this panel, so disabling it also
    // stops the user from moving to another charge while a line belongs to the one shown.
    HeaderPanel->setEnabled(lineMode_->browsing());
}

// Several methods stop the timer before a modal window opens and start it again after it closes.
// Keep the two calls paired, or the date in the status bar stops being renewed.
void TSuppChargesForm::setTimerRunning(bool running)
{
    if (running)
        Timer1->start();
    else
        Timer1->stop();
}

void TSuppChargesForm::TimerTick()
{
    // The date is asked for afresh at each tick, so a form left open past midnight moves to the
    // new day.
    StatusPanel2->setText(QLocale().toString(sys::today(), QStringLiteral("d MMMM yyyy")));
}

// ---- Activation

void TSuppChargesForm::FormActivate()
{
    // Only the first activation loads data; coming back to an open form must not throw away the
    // record or entry on screen. FormClose resets the flag so that the next opening loads again.
    if (bTablesOpen)
        return;
    try {
        // The company settings must be read before a supplier is shown, since showSupplier
        // combines bGSTEnabled with the supplier's registration. bTablesOpen must also be set by
        // then, because showCharge finds no charge while it is false.
        const auto company = company::companySettings(connection(), iCoyCode);
        sBusName = company.name;
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
        bTablesOpen = true;
        // A copy is taken because showSupplier overwrites sSuppCode, and the charge's key below
        // still needs the code the caller asked for.
        const QString wanted = sSuppCode.trimmed();
        if (!wanted.isEmpty()) {
            // A code that names no supplier shows none: nothing can be entered until one is chosen.
            const auto supplier = findSupplier(connection(), iCoyCode, wanted);
            showSupplier(supplier);
            if (supplier && !sInvoiceNo.trimmed().isEmpty()) {
                // The flag keeps InvoiceEditChange from starting its own search on this text. The
                // charge is read directly by its key instead, made from the invoice number, the
                // supplier code and the company code.
                filling_ = true;
                InvoiceEdit->setText(sInvoiceNo.trimmed());
                filling_ = false;
                const auto charge = readCharge(connection(), chargeKey(sInvoiceNo, wanted, iCoyCode));
                if (charge)
                    showCharge(charge->id);
            }
        } else {
            // Without a wanted supplier the company's first one is shown. An id of 0 is accepted
            // by showSupplier and leaves the form with no supplier.
            showSupplier(companySuppliers(connection(), iCoyCode).first());
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    setWindowTitle(QStringLiteral("Supplier charges maintenance for : ") + sBusName);
    TimerTick();
    setTimerRunning(true);
    // This stands outside the try block, so the form settles in the browse state even after a
    // failed read. The button rules then see supplierId_ and chargeId_ as they were left.
    hdrMode_->setMode(ui::RecordMode::Browse);
}

void TSuppChargesForm::FormClose()
{
    // The order is from user to source: the timer stops, the grid lets go of the query, the query
    // is destroyed, and only then is the connection closed.
    setTimerRunning(false);
    LinesGrid->clearSource();
    lines_.reset();
    closeConnection();
    bTablesOpen = false;
}

// ---- Supplier

void TSuppChargesForm::showSupplier(qint64 id)
{
    // An id of 0 becomes an empty supplier, which the other overload shows as none.
    showSupplier(id ? supplierById(connection(), id) : std::nullopt);
}

void TSuppChargesForm::showSupplier(const std::optional<Supplier>& supplier)
{
    // A supplier of another company is treated as no supplier at all. The ids and keys are then
    // emptied together, so no later method can work with half of an old supplier.
    const bool ours = supplier && supplier->coyCode == iCoyCode;
    supplierId_ = ours ? supplier->id : 0;
    sSuppCode = ours ? supplier->code : QString();
    sSuppCoy = ours ? supplier->key : QString();
    sSupTrNo = ours ? supplier->transactionNo : QString();
    supplierRegistered_ = ours && supplier->gstRegistered;
    // Both must hold: the supplier is registered and the company has the tax switched on.
    bHasGST = supplierRegistered_ && bGSTEnabled;
    SuppCodeLabel->setText(sSuppCode);
    SuppNameLabel->setText(!ours ? QString()
                           : supplier->gstRegistered ? supplier->name
                                                     : supplier->name + QStringLiteral(" Not G.S.T. registered."));
    // This comes last because showCharge compares the charge's supplier key with sSuppCoy, which
    // must already be that of the new supplier.
    showCharge(ours ? supplierCharges(connection(), sSuppCoy).first()
                    : 0);
}

void TSuppChargesForm::moveSupplier(int step)
{
    if (!bBrowsing() || !bTablesOpen)
        return;
    try {
        const qint64 id = companySuppliers(connection(), iCoyCode)
                              .step(supplierId_, step);
        // A step that yields 0 leaves the present supplier on screen.
        if (id != 0)
            showSupplier(id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::ViewSelectBtnClick()
{
    setTimerRunning(false);
    const QString chosen = pickSupplierCode(this, iCoyCode, QStringLiteral("View/select Suppliers for : ") + sBusName);
    setTimerRunning(true);
    // An empty code leaves the supplier and charge as they were.
    if (chosen.isEmpty())
        return;
    try {
        const auto supplier = supplierByKey(connection(), supplierKey(iCoyCode, chosen));
        if (supplier)
            showSupplier(supplier);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::SuppSearchBtnClick()
{
    const QString code = SuppSearchEdit->text().trimmed();
    if (code.isEmpty() || !bBrowsing())
        return;
    try {
        const auto supplier = findSupplier(connection(), iCoyCode, code);
        if (!supplier) {
            // The text remains until a later search finds a supplier, and the supplier on screen
            // is not changed by a failed search.
            SuppSearchLabel->setText(QStringLiteral("Not found!"));
            return;
        }
        SuppSearchLabel->clear();
        showSupplier(supplier);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// ---- Charge header

void TSuppChargesForm::clearHeader()
{
    // Empties the header for a new charge or when there is none to show. chargeId_ is deliberately
    // untouched: AddBtnClick calls this and CancelBtnClick later uses the kept id to bring the
    // former charge back. filling_ keeps the cleared boxes from running their handlers.
    filling_ = true;
    InvoiceEdit->clear();
    DescEdit->clear();
    DeptEdit->clear();
    DeptLabel->clear();
    sDeptLink.clear();
    ChargedDate->setDate(sys::today());
    // A new charge is proposed as due 20 days after today, so one begun on 1 March starts with 21
    // March. The user may change both dates before saving.
    DueDate->setDate(sys::today().addDays(20));
    for (QLineEdit* e : {ToPayEdit, PaidEdit, DebitsEdit, CreditsEdit})
        e->setText(kZero);
    HdrTaxEdit->setText(QStringLiteral("0.00"));
    GstLabel->clear();
    bGSTCalc = false;
    invoiceShown_.clear();
    filling_ = false;
}

void TSuppChargesForm::showCharge(qint64 id)
{
    // The one way a charge reaches the screen: it reads the header afresh, reads the lines and
    // refreshes the buttons. Callers use it after each save or deletion so that the totals shown
    // are the stored ones.
    const auto charge = id && bTablesOpen ? chargeById(connection(), id) : std::nullopt;
    // A charge that cannot be read, or that belongs to another supplier, counts as none. chargeId_
    // is 0 exactly when chargeKey_ is emptied here, and other methods test only the id before
    // using the key.
    chargeId_ = charge && charge->suppKey == sSuppCoy ? charge->id : 0;
    chargeKey_ = chargeId_ ? charge->key : QString();
    if (!chargeId_) {
        clearHeader();
        LinesGrid->setVisible(false);
        // With no charge set this only drops the old query and empties the line boxes.
        readLines(0);
        refreshModes();
        return;
    }
    filling_ = true;
    InvoiceEdit->setText(charge->invoiceNo);
    invoiceShown_ = charge->invoiceNo;
    DescEdit->setText(charge->description);
    ChargedDate->setDate(charge->entryDate);
    DueDate->setDate(charge->dueDate);
    sDeptLink = charge->deptLink;
    ToPayEdit->setText(charge->amount.text());
    HdrTaxEdit->setText(charge->gst.text());
    PaidEdit->setText(charge->paid.text());
    DebitsEdit->setText(charge->debits.text());
    CreditsEdit->setText(charge->credits.text());
    // bGSTCalc is the lock flag of the charge. While it is set, the header cannot be edited here
    // and lines cannot be added, edited or deleted; each of those methods tests it before
    // starting.
    bGSTCalc = charge->locked;
    GstLabel->setText(bGSTCalc ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
    const auto department = sDeptLink.isEmpty() ? std::nullopt : company::departmentByLink(connection(), iCoyCode, sDeptLink);
    DeptEdit->setText(department ? department->deptCode : QString());
    DeptLabel->setText(department ? QStringLiteral("Invoice is for department  ") + department->name
                                  : QStringLiteral("Company level invoice."));
    filling_ = false;
    // AddBtnClick and the branch for no charge hide the grid, so it has to be shown again here.
    LinesGrid->setVisible(true);
    readLines(0);
    refreshModes();
}

void TSuppChargesForm::moveCharge(int step)
{
    // The supplier's key is needed as well, since the charges to step through are those stored
    // under it.
    if (!bBrowsing() || !bTablesOpen || sSuppCoy.isEmpty())
        return;
    try {
        showCharge(supplierCharges(connection(), sSuppCoy)
                       .step(chargeId_, step));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::InvSearchBtnClick()
{
    const QString number = InvSearchEdit->text().trimmed();
    if (number.isEmpty() || !bBrowsing())
        return;
    try {
        // The search covers only the supplier on screen, whose key is passed with the number. An
        // invoice of another supplier needs that supplier to be chosen first.
        const auto charge = findCharge(connection(), sSuppCoy, number);
        if (!charge) {
            InvSearchLabel->setText(QStringLiteral("Cannot find this invoice!"));
            return;
        }
        InvSearchLabel->clear();
        showCharge(charge->id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::InvoiceEditChange()
{
    // The box has two uses. While a charge is added its text only decides whether Save is open;
    // while browsing it is a search that shows the charge as soon as the typed number finds one.
    if (filling_ || !bTablesOpen)
        return;
    if (hdrMode_->adding()) {
        bValidEntry = !InvoiceEdit->text().trimmed().isEmpty();
        hdrMode_->refresh();
        return;
    }
    if (!bBrowsing())
        return;
    try {
        const auto charge = findCharge(connection(), sSuppCoy, InvoiceEdit->text());
        // A charge already on screen is not read again. Setting the box's text in showCharge moves
        // the cursor to the end, so its place is remembered and put back, letting the user go on
        // typing in the middle of a number.
        if (charge && charge->id != chargeId_) {
            const int cursor = InvoiceEdit->cursorPosition();
            showCharge(charge->id);
            InvoiceEdit->setCursorPosition(cursor);
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::InvListBtnClick()
{
    TSupplierChargesForm charges(this);
    charges.iCoyCode = iCoyCode;
    charges.sSuppCoy = sSuppCoy;
    charges.BitBtn1->setVisible(hdrMode_->browsing());
    // Three things must hold before the form moves: the list was accepted, it returned a key, and
    // nothing is being entered. During entry the list therefore serves for looking only.
    if (ui::showModal(charges) != QDialog::Accepted || charges.sInvSupCoy.isEmpty() || !bBrowsing())
        return;
    try {
        const auto charge = readCharge(connection(), charges.sInvSupCoy);
        if (charge && charge->suppKey == sSuppCoy)
            showCharge(charge->id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::DeptEditChange()
{
    // Loading a charge sets this box too, and showCharge then writes its own label. The lookup is
    // for codes entered while the header is open.
    if (filling_ || !hdrMode_->changing())
        return;
    const QString code = DeptEdit->text().trimmed();
    if (code.isEmpty()) {
        // SaveBtnClick stores sDeptLink, not the text of the box, so the link must be kept in step
        // with each change. An empty link stands for a charge on all departments.
        sDeptLink.clear();
        DeptLabel->setText(QStringLiteral("All departments."));
        return;
    }
    try {
        const auto department = company::findDepartment(connection(), iCoyCode, code);
        sDeptLink = department ? department->linkCode : QString();
        DeptLabel->setText(department ? QStringLiteral("Invoice is for department :  ") + department->name
                                      : QStringLiteral("Department not found."));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::DeptListBtnClick()
{
    company::TDeptViewForm departments(this);
    departments.iCoyCode = iCoyCode;
    departments.bSelected = false;
    departments.CodeHolder.clear();
    departments.SelectBtn->setEnabled(hdrMode_->changing());
    setTimerRunning(false);
    ui::showModal(departments);
    setTimerRunning(true);
    if (departments.bSelected && hdrMode_->changing())
        DeptEdit->setText(departments.CodeHolder);
}

void TSuppChargesForm::AddBtnClick()
{
    if (!bBrowsing())
        return;
    if (supplierId_ == 0)
        return void(ui::refuse(NoChargeSupplierText));
    clearHeader();
    // clearHeader leaves the department label blank, so the meaning of an empty department is
    // written after it.
    DeptLabel->setText(QStringLiteral("All departments."));
    LinesGrid->setVisible(false);
    // The flag must be lowered before the mode changes, because the Save rule reads it.
    // clearHeader emptied the invoice box silently, so InvoiceEditChange did not lower it.
    bValidEntry = false;
    hdrMode_->setMode(ui::RecordMode::Add);
    InvoiceEdit->setFocus();
}

void TSuppChargesForm::EditBtnClick()
{
    // The button's rule does not look at the lock, so a press on a locked charge ends here without
    // opening the header.
    if (!bBrowsing() || chargeId_ == 0 || bGSTCalc)
        return;
    hdrMode_->setMode(ui::RecordMode::Edit);
    DescEdit->setFocus();
}

void TSuppChargesForm::SaveBtnClick()
{
    // The button's state is tested as well as the mode, so the rule that a new charge needs an
    // invoice number also holds if this method is reached by another way than a click.
    if (!hdrMode_->changing() || !SaveBtn->isEnabled())
        return;
    ChargeHeader h;
    h.coyCode = iCoyCode;
    h.suppCode = sSuppCode;
    h.invoiceNo = InvoiceEdit->text();
    h.description = DescEdit->text();
    h.entryDate = ChargedDate->date();
    h.dueDate = DueDate->date();
    h.deptLink = sDeptLink;
    ChargeSaved saved;
    try {
        // A new charge gets its key from addCharge. A changed one is addressed by the key on
        // screen and keeps it, and both paths then reload the charge by saved.key.
        if (hdrMode_->adding()) {
            saved = addCharge(connection(), h);
        } else {
            saved.result = updateCharge(connection(), chargeKey_, h);
            saved.key = chargeKey_;
        }
    } catch (const db::Error& e) {
        // The method leaves without changing the mode, so what was typed stays open for another
        // try. The refusals below do the same.
        ui::showWriteFailure(e, ChargeSaveFailedText);
        return;
    }
    switch (saved.result) {
    case ChargeSave::Saved:
        break;
    case ChargeSave::Duplicate:
        return void(ui::refuse(DuplicateInvoiceText));
    case ChargeSave::NoSupplier:
        return void(ui::refuse(NoChargeSupplierText));
    case ChargeSave::Locked:
        return void(ui::refuse(GstLockedEditText));
    default:
        return void(ui::refuse(ChargeSaveFailedText));
    }
    // Only some results carry a transaction number. It is kept because CrDrBtnClick hands sSupTrNo
    // to the note form; an empty one must not wipe the number already held.
    if (!saved.transactionNo.isEmpty())
        sSupTrNo = saved.transactionNo;
    // The entry is closed first and the charge then read back, so the screen shows what was
    // stored, not what was typed.
    hdrMode_->setMode(ui::RecordMode::Browse);
    try {
        const auto charge = readCharge(connection(), saved.key);
        showCharge(charge ? charge->id : 0);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargesForm::CancelBtnClick()
{
    if (!hdrMode_->changing())
        return;
    // The browse state is set before the reload, so the refresh in showCharge judges the buttons
    // as for browsing. After a cancelled Add, chargeId_ still names the charge that was on screen
    // before it.
    hdrMode_->setMode(ui::RecordMode::Browse);
    showCharge(chargeId_);
}

void TSuppChargesForm::DeleteBtnClick()
{
    if (!bBrowsing() || chargeId_ == 0)
        return;
    try {
        // The checks come before the question, so the user is not asked to confirm a deletion that
        // would be refused. deleteCharge gives its own result afterwards, and anything but Deleted
        // leaves the charge on screen.
        switch (checkChargeDeletion(connection(), chargeKey_)) {
        case ChargeDeletion::Deleted: break;
        case ChargeDeletion::Locked: return void(ui::refuse(GstLockedDeleteText));
        case ChargeDeletion::Paid: return void(ui::refuse(ChargePaidText));
        case ChargeDeletion::HasNotes: return void(ui::refuse(ChargeHasNotesText));
        case ChargeDeletion::Missing: return void(ui::refuse(ChargeDeleteFailedText));
        }
        if (ui::confirm(QStringLiteral("Confirm you wish to delete this invoice."), ui::Buttons::YesNo) != ui::Answer::Yes)
            return;
        const qint64 deleted = chargeId_;
        if (deleteCharge(connection(), chargeKey_) != ChargeDeletion::Deleted)
            return void(ui::refuse(ChargeDeleteFailedText));
        // The deleted charge's id serves as the place in the supplier's list from which the next
        // charge to show is found.
        showCharge(supplierCharges(connection(), sSuppCoy).beside(deleted));
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, ChargeDeleteFailedText);
    }
}

// ---- Lines

void TSuppChargesForm::readLines(qint64 selectId)
{
    // Rereads the lines of the current charge and selects the one with the given id; 0, or an id
    // that is no longer there, selects the first. The flag holds back showLine while rows are
    // moving. The grid must release the old query before it is destroyed.
    filling_ = true;
    LinesGrid->clearSource();
    lines_.reset();
    if (chargeId_ != 0) {
        lines_ = std::make_unique<db::Query>(connection());
        lines_->setSql(QStringLiteral("SELECT * FROM CBCRDET WHERE INVSUPCOY = :sKey ORDER BY LINENO"));
        lines_->bind(QStringLiteral("sKey"), chargeKey_);
        lines_->open();
        LinesGrid->setSource(lines_.get());
        bool found = false;
        // With selectId 0 the loop ends at once. Otherwise it walks from row 0 until the id
        // matches or no row is left.
        for (int row = 0; selectId != 0 && lines_->hasRowAt(row); ++row) {
            if (lines_->recordIdAt(row) == selectId) {
                LinesGrid->setCurrentRow(row);
                found = true;
                break;
            }
        }
        if (!found)
            LinesGrid->selectFirst();
    }
    filling_ = false;
    // The one call for the whole fill. It also runs when there is no charge, and then empties the
    // boxes.
    showLine();
}

QString TSuppChargesForm::amountOf(const char* field) const
{
    // Gives the field of the grid's current row as money text, so a row must be current; showLine
    // checks that before calling it.
    return db::moneyValue(LinesGrid->currentValue(QLatin1String(field))).text();
}

void TSuppChargesForm::clearLineBoxes()
{
    filling_ = true;
    LineNoEdit->clear();
    AccountEdit->clear();
    AccountLabel->clear();
    AcctDeptLabel->clear();
    NarrativeEdit->clear();
    for (QLineEdit* e : {static_cast<QLineEdit*>(UnitsEdit), static_cast<QLineEdit*>(LineChargeEdit),
                         static_cast<QLineEdit*>(AmountEdit), static_cast<QLineEdit*>(TaxEdit)})
        e->setText(kZero);
    AddTaxCheck->setChecked(false);
    // With the account emptied the line cannot be saved until a valid expense account has been
    // found again.
    bValidAcct = false;
    filling_ = false;
}

void TSuppChargesForm::showLine()
{
    InvSearchLabel->clear();
    if (chargeId_ == 0 || LinesGrid->isEmpty() || LinesGrid->currentRow() < 0) {
        clearLineBoxes();
        refreshModes();
        return;
    }
    // Fills the boxes from the current row without their handlers, so stored amounts and tax
    // appear as saved and are not calculated again. The account is then looked up once by the
    // direct call below.
    filling_ = true;
    LineNoEdit->setText(LinesGrid->currentValue(QStringLiteral("LINENO")).toString());
    AccountEdit->setText(LinesGrid->currentValue(QStringLiteral("ACCTNO")).toString().trimmed());
    NarrativeEdit->setText(LinesGrid->currentValue(QStringLiteral("NARRATIVE")).toString());
    AmountEdit->setText(amountOf("BUS_AMT"));
    LineChargeEdit->setText(amountOf("TOT_AMT"));
    TaxEdit->setText(amountOf("GSTAMT"));
    UnitsEdit->setText(sys::Quantity::fromDouble(LinesGrid->currentValue(QStringLiteral("UNITS")).toDouble()).text(2));
    filling_ = false;
    // This sets the labels, the percentages and sLinkCode for the line. During header entry it may
    // also warn that the line's account is not for the chosen department.
    AccountEditChange();
    refreshModes();
}

void TSuppChargesForm::showAmountBoxes()
{
    // Which boxes show depends on the account. Without a private share there is only the amount,
    // plus tax if it applies. At 60 percent business the line charge and the amount both show,
    // with tax if it applies. At 0 percent business only the line charge remains.
    const bool business = fBusAlloc != 0;
    LineChargeCaption->setVisible(bHasDomestic);
    LineChargeEdit->setVisible(bHasDomestic);
    AmountCaption->setVisible(!bHasDomestic || business);
    AmountEdit->setVisible(!bHasDomestic || business);
    const bool tax = bHasDomestic ? business && bGSTApplies : bGSTApplies;
    TaxCaption->setVisible(tax);
    TaxEdit->setVisible(tax);
    // "Add tax" is offered only while a line on an account without a private share is entered.
    const bool offerAddTax = lineMode_->changing() && accountFound_ && !bHasDomestic;
    AddTaxCheck->setVisible(offerAddTax);
    if (!offerAddTax)
        AddTaxCheck->setChecked(false);
}

void TSuppChargesForm::applyAccount(const LineAccount& account, bool announce)
{
    // Carries a lookup's result into the fields that steer the line. An account that was not found
    // counts as 100 percent business, without tax, and cannot be saved. With announce false
    // neither the narrative is filled in nor the department warning given.
    bHasDomestic = account.found && account.privateShare;
    fBusAlloc = account.found ? account.businessPercent.toDouble() : 100;
    bGSTApplies = account.found && account.gstApplies;
    sLinkCode = account.found ? account.lineLinkCode(iCoyCode) : QString();
    // An income account is found and described, but it is not valid here, so the Save button stays
    // closed.
    bValidAcct = account.found && account.expense;
    accountFound_ = account.found;
    // This decides whether tax is calculated and weighs the company, the supplier and the account
    // together. bGSTApplies looks at the account alone and decides only whether the tax box is
    // shown.
    lineGstApplies_ = gstAppliesToLine(bGSTEnabled, supplierRegistered_, account);
    if (AccountEdit->text().trimmed().isEmpty()) {
        AccountLabel->clear();
        AcctDeptLabel->clear();
    } else if (!account.found) {
        AccountLabel->setText(QStringLiteral("Account not found!"));
        AcctDeptLabel->clear();
    } else {
        if (!account.expense)
            AccountLabel->setText(account.description + QLatin1Char(' ') + kIncomeAccount);
        else if (account.privateShare)
            AccountLabel->setText(account.description + QLatin1Char(' ') + account.privatePercent.text()
                                  + QStringLiteral(" percent is domestic."));
        else
            AccountLabel->setText(account.description);
        if (bValidAcct)
            AcctDeptLabel->setText(account.companyLevel() ? QStringLiteral("Account is at company level.")
                                                          : QStringLiteral("Account belongs to department : ")
                                                                + account.deptCode + QLatin1Char(' ') + account.deptName);
        else
            AcctDeptLabel->clear();
        // Only a new line takes the account's description as its narrative, replacing what is
        // there. When a stored line is edited its own wording is left alone.
        if (bValidAcct && lineMode_->adding() && announce)
            NarrativeEdit->setText(account.description);
    }
    showAmountBoxes();
    // This is a warning only: it neither changes the department nor stops the header from being
    // saved.
    if (announce && hdrMode_->changing() && !sDeptLink.isEmpty() && account.found && account.linkCode != sDeptLink)
        ui::showWarning(kNotForDepartment);
}

void TSuppChargesForm::AccountEditChange()
{
    if (filling_ || !bTablesOpen)
        return;
    LineAccount account;
    try {
        account = lineAccount(connection(), iCoyCode, AccountEdit->text());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // After a failed read the empty account declared above is applied, so the flags of the
    // previous account do not linger behind a changed code.
    applyAccount(account, true);
    // An account chosen during entry decides the amounts already typed.
    if (lineMode_->changing())
        AmountEditChange();
    // The Save rule depends on bValidAcct, which has just been set.
    lineMode_->refresh();
}

void TSuppChargesForm::AcctListBtnClick()
{
    setTimerRunning(false);
    // An account can be taken from the list only while a line is being entered; otherwise the list
    // is for viewing. After a choice the focus moves on to the narrative.
    const bool chosen = company::pickLedgerAccount(
        this, iCoyCode, AccountEdit,
        {.tranType = QStringLiteral("EXP"), .choosing = lineMode_->changing(), .addsAccounts = true});
    setTimerRunning(true);
    if (chosen)
        NarrativeEdit->setFocus();
}

void TSuppChargesForm::LineChargeEditChange()
{
    // Only accounts with a private share have a charge box of their own. For the others the amount
    // is the whole charge and AmountEditChange copies it the other way.
    if (filling_ || !lineMode_->changing() || !bHasDomestic)
        return;
    const auto charge = LineChargeEdit->money();
    if (LineChargeEdit->text().trimmed().isEmpty() || !charge || charge->isZero())
        return;
    // businessShare takes an account, so a bare one is built with just the share and the
    // percentage kept by applyAccount. This avoids another lookup at each keystroke. The new
    // amount then runs AmountEditChange, which renews the tax.
    LineAccount account;
    account.privateShare = true;
    account.businessPercent = sys::Percent::fromDouble(fBusAlloc);
    AmountEdit->setMoney(businessShare(*charge, account));
}

void TSuppChargesForm::AmountEditChange()
{
    if (filling_ || !lineMode_->changing())
        return;
    const auto business = AmountEdit->money();
    // A blank, unreadable or zero amount is normal halfway through typing, so the other boxes keep
    // their values. LineSaveBtnClick makes the real checks.
    if (AmountEdit->text().trimmed().isEmpty() || !business || business->isZero())
        return;
    if (!bHasDomestic) {
        // Without a private share the line charge equals the amount, so 50.00 typed as the amount
        // also becomes the hidden line charge. The flag keeps this copy from starting the chain
        // again.
        filling_ = true;
        LineChargeEdit->setMoney(*business);
        filling_ = false;
    }
    // The calculated tax is a proposal: the save takes whatever stands in the box, so a figure
    // typed over it is the one stored.
    TaxEdit->setMoney(lineTax(*business, AddTaxCheck->isChecked(), lineGstApplies_, dGSTPercent));
}

void TSuppChargesForm::AddTaxCheckClick()
{
    AmountEditChange();
}

void TSuppChargesForm::NewLineBtnClick()
{
    if (!bBrowsing() || chargeId_ == 0)
        return;
    // Unlike the header's Edit, a locked charge is answered with a message, since the button
    // itself stays open.
    if (bGSTCalc)
        return void(ui::refuse(GstLockedAddText));
    try {
        // The number is read before anything on screen changes, so a failed read leaves the form
        // browsing with the current line intact.
        iLineNo = nextChargeLineNo(connection(), chargeKey_);
    } catch (const db::Error& e) {
        return void(ui::showFailure(e.message()));
    }
    clearLineBoxes();
    LineNoEdit->setText(QString::number(iLineNo));
    lineMode_->setMode(ui::RecordMode::Add);
    // This must follow setMode, because showAmountBoxes asks whether a line is being entered. The
    // empty account resets what the previously shown line left in the share, tax and link fields,
    // and false keeps it quiet.
    applyAccount({}, false);
    AccountEdit->setFocus();
}

void TSuppChargesForm::EditLineBtnClick()
{
    if (!bBrowsing() || chargeId_ == 0)
        return;
    if (bGSTCalc)
        return void(ui::refuse(GstLockedEditText));
    if (LinesGrid->isEmpty())
        return;
    // The totals move by the difference from what is stored, read again when the line is saved;
    // these are what was shown when the edit began.
    dOldTotal = (bHasDomestic ? LineChargeEdit : AmountEdit)->money().value_or(sys::Money());
    dOldGST = TaxEdit->money().value_or(sys::Money());
    dOldBusAmt = AmountEdit->money().value_or(sys::Money());
    iLineNo = LineNoEdit->text().toInt();
    lineMode_->setMode(ui::RecordMode::Edit);
    // The boxes were last arranged while browsing. They are arranged again now that the mode has
    // changed, so that "Add tax" is offered where the account allows it.
    showAmountBoxes();
    AccountEdit->setFocus();
}

void TSuppChargesForm::LineSaveBtnClick()
{
    if (!lineMode_->changing() || !LineSaveBtn->isEnabled())
        return;
    // The checks go from the plainest mistake onwards, each with its own message: a blank box,
    // then text that is not a number, then an amount of 0.00 or less. Any refusal leaves the entry
    // open.
    if (AmountEdit->text().trimmed().isEmpty())
        return void(ui::refuse(kBlankAmount));
    const auto business = AmountEdit->money();
    if (!business)
        return void(ui::refuse(ui::NotANumberPartText));
    if (!business->isPositive())
        return void(ui::refuse(kNotPositive));
    const auto tax = TaxEdit->money();
    const auto charge = LineChargeEdit->money();
    const auto units = UnitsEdit->quantity();
    if (!tax || !charge || !units)
        return void(ui::refuse(ui::NotANumberPartText));
    ChargeLineEntry e;
    e.account = AccountEdit->text();
    e.narrative = NarrativeEdit->text();
    e.units = *units;
    // For an account with a private share the whole charge and its business part are stored apart.
    // Otherwise both are the amount.
    e.lineCharge = bHasDomestic ? *charge : *business;
    e.business = *business;
    e.tax = *tax;
    // The tick counts only if the box was offered for this account.
    e.addTax = AddTaxCheck->isVisible() && AddTaxCheck->isChecked();
    LineSaved saved;
    try {
        saved = lineMode_->adding() ? addChargeLine(connection(), chargeKey_, e)
                                    : updateChargeLine(connection(), chargeKey_, LinesGrid->currentRecordId(), e);
    } catch (const db::Error& err) {
        // The entry stays open, and the user is told why nothing was saved.
        ui::showWriteFailure(err, kLineNotSaved);
        return;
    }
    if (saved.result != LineSave::Saved)
        return void(ui::refuse(lineRefusal(saved.result)));
    // The mode must be back to browsing before the reload. If the form were still adding, the
    // account lookup in showLine would overwrite the stored narrative with the account's
    // description, and the amounts would be calculated again.
    lineMode_->setMode(ui::RecordMode::Browse);
    AddTaxCheck->setVisible(false);
    try {
        // showCharge renews the header's totals but selects the first line, so the lines are read
        // once more with the saved id to return to the line just entered.
        showCharge(chargeId_);
        readLines(saved.id);
    } catch (const db::Error& err) {
        ui::showFailure(err.message());
    }
}

void TSuppChargesForm::LineCancelBtnClick()
{
    if (!lineMode_->changing())
        return;
    // Setting the mode first keeps showLine from treating the stored values as new entry. The
    // boxes are then filled again from the grid's current row, or emptied if there is none.
    lineMode_->setMode(ui::RecordMode::Browse);
    AddTaxCheck->setVisible(false);
    showLine();
}

void TSuppChargesForm::DeleteLineBtnClick()
{
    if (!bBrowsing() || chargeId_ == 0)
        return;
    if (bGSTCalc)
        return void(ui::refuse(GstLockedDeleteText));
    if (LinesGrid->isEmpty())
        return;
    // The position is remembered now because showCharge below reads the lines again and selects
    // the first.
    const int row = LinesGrid->currentRow();
    try {
        const LineDeletion result = deleteChargeLine(connection(), chargeKey_, LinesGrid->currentRecordId());
        if (result == LineDeletion::Locked)
            return void(ui::refuse(GstLockedDeleteText));
        if (result == LineDeletion::Paid)
            return void(ui::refuse(LinePaidDeleteText));
        showCharge(chargeId_);
        // The line that took the deleted one's place, or the new last line.
        int next = row;
        // With rows 0 to 4, deleting row 2 leaves a row 2, the former row 3, and it is selected.
        // Deleting row 4 leaves no row 4, so the loop steps back to 3. At 0 nothing is left to do,
        // as the first line is already selected.
        while (next > 0 && lines_ && !lines_->hasRowAt(next))
            --next;
        if (next > 0)
            LinesGrid->setCurrentRow(next);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, QStringLiteral("The line could not be deleted.  Please try again."));
    }
}

// ---- Others

void TSuppChargesForm::CrDrBtnClick()
{
    if (!bBrowsing() || chargeId_ == 0 || LinesGrid->isEmpty())
        return;
    TSuppCrDrForm note(this);
    note.sSuppCoy = sSuppCoy;
    note.sSupTrNo = sSupTrNo;
    // The link code comes from the account of the current line, set by applyAccount. If it is
    // empty the company code stands in for it.
    note.sLinkCode = sLinkCode.isEmpty() ? QString::number(iCoyCode) : sLinkCode;
    note.iCoyCode = iCoyCode;
    note.sAcctCode = AccountEdit->text().trimmed();
    // The amount is read back from the box on screen; text that is not money counts as zero.
    note.dSuppCharge = sys::parseMoney(ToPayEdit->text()).value_or(sys::Money());
    note.sInvSupCoy = chargeKey_;
    note.setWindowTitle(QStringLiteral("Enter credit/debit note from : ") + SuppNameLabel->text());
    setTimerRunning(false);
    // Accepting the window is not enough: a note of zero counts as nothing saved and the charge is
    // not read again.
    const bool saved = ui::showModal(note) == QDialog::Accepted && !note.dCreditAmt.isZero();
    setTimerRunning(true);
    // The note moved the charge's totals as it was saved: show them.
    if (saved)
        showCharge(chargeId_);
}

void TSuppChargesForm::ListNotesBtnClick()
{
    TCrDrNotesListForm notes(this);
    notes.iCoyCode = iCoyCode;
    ui::showModal(notes);
}

void TSuppChargesForm::ExitBtnClick()
{
    // While something is being entered the button does nothing; the entry has to be saved or
    // cancelled first.
    if (bBrowsing())
        close();
}

void TSuppChargesForm::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the line or charge being entered.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The line is tested first, so Escape closes the innermost entry, restoring the stored
        // line and leaving the charge on screen.
        if (lineMode_->changing())
            LineCancelBtnClick();
        else if (hdrMode_->changing())
            CancelBtnClick();
        // Escape is used up even when nothing is being entered. A Qt dialog closes on Escape by
        // default, and passing the key on could let it close the form.
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
