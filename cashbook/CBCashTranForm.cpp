// The non-bank cash entries of a company: listed, entered, and paying supplier charges.
#include "cashbook/CBCashTranForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/CashBook.h"
#include "cashbook/CashEntries.h"
#include "cashbook/CashLinePanel.h"
#include "cashbook/FormLook.h"
#include "company/AcctsListForm.h"
#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"

namespace cashbook {

namespace {

// Lists a company's cash lines that are not banked, customer receipts aside, and lets the user
// add, change or delete them, optionally against a supplier's charge. A RecordMode holds the
// browse, add or edit state and rules the controls, while a RecordFlow runs the hooks set in
// buildFlow. readLines fills the grid, showLine copies the current line into the boxes, and an
// account lookup decides bValidEntry, on which saving depends. filling_ is raised while code fills
// boxes or moves rows, so that handlers do not take it for the user's work. The company must be
// set before activation.
const QString kCaption = QStringLiteral("Cash transaction (non-bank) maintenance for: ");
const QString kNoLineToEdit = QStringLiteral("No record to edit... click Add.");
const QString kCannotEditLocked = QStringLiteral("Cannot edit... sales imputation has been run.");
const QString kCannotDeleteLocked = QStringLiteral("Cannot delete... sales imputation has been run.");
const QString kConfirmDelete = QStringLiteral("Confirm deletion of this entry?");
const QString kDeleteFailed = QStringLiteral("Unable to delete this entry!");
const QString kCompanyLevel = QStringLiteral("Company level account.");
const QString kNotRegistered = QStringLiteral("is not registered for sales tax.");
const QString kMustSaveOrCancel = QStringLiteral("Must save or cancel before exiting!");
const QString kGstCalculated = QStringLiteral("Sales tax calculated.");
const QString kGstNotCalculated = QStringLiteral("Sales tax not calculated.");
const QString kMisc = QStringLiteral("Misc ");
const QString kSupplierPayment = QStringLiteral("Supplier payment");
const QString kLongDate = QStringLiteral("d MMMM yyyy");

QString statusText(ui::RecordMode::State state)
{
    switch (state) {
    case ui::RecordMode::Add:
        return QStringLiteral("Creating new transaction.");
    case ui::RecordMode::Edit:
        return QStringLiteral("Editing transaction.");
    case ui::RecordMode::Browse:
        break;
    }
    return QStringLiteral("Browsing transactions.");
}

// What the account label says of a domestic account's private share.
QString accountText(const LedgerAccount& account)
{
    if (!account.domestic)
        return account.description;
    // A fully private account gets its own wording. A share of 40 on an account described as
    // "Phone" falls through to the last line and reads "Phone 40 percent is domestic."
    if (account.allocPer == 100)
        return account.description + QStringLiteral(" is a domestic account.");
    return account.description + QLatin1Char(' ') + QString::number(account.allocPer) + QStringLiteral(" percent is domestic.");
}

} // namespace

// account_ gets an object at once because entryGstOn, proposeTax and clearEntry dereference it
// without a null test. NotCash keeps Edit and Delete disabled until showLine has judged a line.
TCBCashTranForm::TCBCashTranForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBCashTranForm"))
    , account_(std::make_unique<LedgerAccount>())
    , shownState_(CashEntryState::NotCash)
{
    setAccountingHelp(this, 420);
    setWindowTitle(kCaption);
    buildLayout();
}

// The grid is a child widget and is destroyed after the members, so it must let go of rows_ before
// that list is freed.
TCBCashTranForm::~TCBCashTranForm()
{
    DBGrid1->clearSource();
}

// Order matters here: the widgets come first, then mode_, which rules them, then supplier_, which
// takes several of them, and buildFlow last, because the flow is built on mode_.
void TCBCashTranForm::buildLayout()
{
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("ACCTCODE"), QStringLiteral("Ledger account"), 110, 50},
                         {QStringLiteral("DESC"), QStringLiteral("Narrative"), 300, 250},
                         ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 90),
                         {QStringLiteral("TRANDATE"), QStringLiteral("Entry Date"), 130, 0,
                          Qt::AlignLeft | Qt::AlignVCenter, -1, QStringLiteral("dd MMMM yyyy")}});
    // Rows also move while readLines and deleteShown work. Without the filling_ test each such
    // step would read a line from the database and refill the boxes.
    DBGrid1->setRowChanged([this](int) {
        if (browsing() && !filling_)
            showLine();
    });

    auto button = [this](const QString& text, void (TCBCashTranForm::*handler)()) { return formButton(this, text, handler); };
    AddBtn = button(QStringLiteral("Add F2"), &TCBCashTranForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TCBCashTranForm::EditBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TCBCashTranForm::DeleteBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TCBCashTranForm::ExitBtnClick);

    EntryPanel = new QGroupBox(QStringLiteral(" Maintain cash transactions"), this);
    DetailsGroup = new QGroupBox(QStringLiteral(" Transaction Details "), EntryPanel);
    QWidget* d = DetailsGroup;
    NumberEdit = new QLineEdit(d);
    NumberEdit->setReadOnly(true);
    NumberEdit->setFocusPolicy(Qt::NoFocus);
    NumberEdit->setMaximumWidth(110);
    TypeGroup = new QGroupBox(QStringLiteral("  Type  "), d);
    MiscRadio = new QRadioButton(kMisc, TypeGroup);
    SupplierRadio = new QRadioButton(kSupplierPayment, TypeGroup);
    MiscRadio->setChecked(true);
    auto* types = new QButtonGroup(TypeGroup);
    types->addButton(MiscRadio);
    types->addButton(SupplierRadio);
    auto* typeLayout = new QHBoxLayout(TypeGroup);
    typeLayout->addWidget(MiscRadio);
    typeLayout->addWidget(SupplierRadio);
    SupplierEdit = new ui::CodeBox(d);
    ui::fitToColumn(SupplierEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SupplierListBtn = pickListButton(d, QStringLiteral("View/select Suppliers"));
    SupplierNameLabel = new QLabel(d);
    InvoiceEdit = new QLineEdit(d);
    ui::fitToColumn(InvoiceEdit, QStringLiteral("CREDITORS"), QStringLiteral("INVOICENO"));
    InvoiceListBtn = pickListButton(d, QStringLiteral("Select the supplier's charges for payment"));
    InvoiceDescLabel = new QLabel(d);
    AccountEdit = new ui::CodeBox(d);
    ui::fitToColumn(AccountEdit, QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"));
    AccountListBtn = pickListButton(d, QStringLiteral("View/select from account list"));
    AccountDescLabel = new QLabel(d);
    DeptLabel = new QLabel(d);
    NarrativeEdit = new QLineEdit(d);
    ui::fitToColumn(NarrativeEdit, QStringLiteral("CBACTTR"), QStringLiteral("DESC"));
    DateEdit = new QDateEdit(d);
    DateEdit->setDisplayFormat(kLongDate);
    DateEdit->setCalendarPopup(true);
    ZeroRatedCheck = new QCheckBox(QStringLiteral("Zero rated"), d);
    AmountEdit = new ui::NumberBox(d);
    AmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TaxEdit = new ui::NumberBox(d);
    TaxEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit* box : {static_cast<QLineEdit*>(AmountEdit), static_cast<QLineEdit*>(TaxEdit)})
        box->setMaximumWidth(130);
    GstLabel = new QLabel(d);
    fitLookupLabels({SupplierNameLabel, InvoiceDescLabel, AccountDescLabel, DeptLabel});
    SaveBtn = button(QStringLiteral("Save F4"), &TCBCashTranForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TCBCashTranForm::CancelBtnClick);
    StatusPanel = new QLabel(this);
    StatusPanel->setFrameShape(QFrame::Panel);
    StatusPanel->setFrameShadow(QFrame::Sunken);

    // buttonClicked answers the user's clicks and not setChecked, so showLine and clearEntry can
    // set the type without running TypeGroupClick.
    connect(types, &QButtonGroup::buttonClicked, this, [this] { TypeGroupClick(); });
    // textChanged also fires when code sets the text. The pick list relies on this to get its code
    // looked up, and it is why code that fills the boxes raises filling_ first.
    connect(AccountEdit, &QLineEdit::textChanged, this, [this] { AccountEditChange(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    connect(ZeroRatedCheck, &QCheckBox::clicked, this, [this] { ZeroRatedCheckClick(); });
    connect(SupplierEdit, &QLineEdit::textChanged, this, [this] { SupplierEditChange(); });
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { InvoiceEditChange(); });
    connect(AccountListBtn, &QToolButton::clicked, this, [this] { AccountListBtnClick(); });
    connect(SupplierListBtn, &QToolButton::clicked, this, [this] { SupplierListBtnClick(); });
    connect(InvoiceListBtn, &QToolButton::clicked, this, [this] { InvoiceListBtnClick(); });

    auto* grid = new QGridLayout(DetailsGroup);
    int r = 0;
    auto caption = [d](const QString& text, QWidget* buddy) { return captionFor(text, buddy, d); };
    grid->addWidget(caption(QStringLiteral("Number : "), NumberEdit), r, 0);
    grid->addWidget(NumberEdit, r, 1);
    grid->addWidget(TypeGroup, r, 2);
    ++r;
    // This caption and the invoice one are kept as members, unlike most others here, because
    // supplier_ receives them among its rows.
    SupplierCaption = caption(QStringLiteral("Supplier :"), SupplierEdit);
    grid->addWidget(SupplierCaption, r, 0);
    grid->addLayout(widgetRow({SupplierEdit, SupplierListBtn}, false), r, 1);
    grid->addWidget(SupplierNameLabel, r, 2);
    ++r;
    InvoiceCaption = caption(QStringLiteral("Invoice :"), InvoiceEdit);
    grid->addWidget(InvoiceCaption, r, 0);
    grid->addLayout(widgetRow({InvoiceEdit, InvoiceListBtn}, false), r, 1);
    grid->addWidget(InvoiceDescLabel, r, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("Account :"), AccountEdit), r, 0);
    grid->addLayout(widgetRow({AccountEdit, AccountListBtn}, false), r, 1);
    grid->addWidget(AccountDescLabel, r, 2);
    ++r;
    grid->addWidget(new QLabel(QStringLiteral("Dept :"), d), r, 0);
    grid->addWidget(DeptLabel, r, 1, 1, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("Narrative :"), NarrativeEdit), r, 0);
    grid->addWidget(NarrativeEdit, r, 1, 1, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("Date :"), DateEdit), r, 0);
    grid->addLayout(widgetRow({DateEdit, ZeroRatedCheck}), r, 1, 1, 2);
    ++r;
    TaxCaption = caption(QStringLiteral("Tax :"), TaxEdit);
    grid->addWidget(caption(QStringLiteral("Amount : "), AmountEdit), r, 0);
    grid->addLayout(widgetRow({AmountEdit, TaxCaption, TaxEdit, GstLabel}), r, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* panel = new QVBoxLayout(EntryPanel);
    panel->addWidget(DetailsGroup);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(SaveBtn);
    saveRow->addWidget(CancelBtn);
    panel->addLayout(saveRow);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    layout->addWidget(EntryPanel);
    layout->addWidget(StatusPanel);

    mode_ = std::make_unique<ui::RecordMode>(this);
    // The domestic part of another posting follows that posting: it is neither edited nor
    // deleted here.
    auto changeable = [this](ui::RecordMode::State s) {
        // Locked lines count as changeable here so that the buttons stay enabled and a click can
        // explain the refusal through mayEdit or mayDelete. NotCash and the remaining states
        // simply disable them.
        return s == ui::RecordMode::Browse && currentLineId() != 0
            && (shownState_ == CashEntryState::Open || shownState_ == CashEntryState::Locked);
    };
    mode_->setButton(ui::RecordMode::AddButton, AddBtn);
    mode_->setButton(ui::RecordMode::EditButton, EditBtn, changeable);
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, changeable);
    // The rule reads bValidEntry when the mode is refreshed, so code that changes the flag must
    // see that mode_->refresh() follows. accountLookup does not do so itself; its callers do.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bValidEntry; });
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    // The answer depends on the department of the account entered, so this box can open or close
    // while an entry is being typed.
    mode_->setRule(TaxEdit, [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && entryGstOn(); });
    mode_->setBrowseWidgets({DBGrid1});
    mode_->setEntryWidgets({EntryPanel});
    mode_->setFocusTargets(DBGrid1, AccountEdit);
    mode_->setChanged([this](ui::RecordMode::State s) {
        EntryPanel->setVisible(s != ui::RecordMode::Browse);
        StatusPanel->setText(statusText(s));
    });
    supplier_ = std::make_unique<CashLineSupplier>(
        *this,
        CashLineSupplierBoxes{.supplierPayment = SupplierRadio, .supplier = SupplierEdit, .supplierName = SupplierNameLabel,
                              .invoice = InvoiceEdit, .invoiceDesc = InvoiceDescLabel, .account = AccountEdit,
                              .amount = AmountEdit, .tax = TaxEdit,
                              .rows = {SupplierCaption, SupplierEdit, SupplierListBtn, SupplierNameLabel, InvoiceCaption,
                                       InvoiceEdit, InvoiceListBtn, InvoiceDescLabel}},
        filling_, kNotRegistered);
    // Matches the Misc button checked above. clearEntry sets the same pair together, and the two
    // must stay in step.
    supplier_->showRows(false);
    buildFlow();
    resize(860, 700);
}

// The button handlers do no work of their own; they call flow_, which calls these hooks. mayEdit
// and mayDelete can stop an action by returning false, and an empty result from save means that
// nothing was stored. The hooks capture this, so the flow must not outlive the form.
void TCBCashTranForm::buildFlow()
{
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .startNew =
            [this] {
                // The error is caught inside, so filling_ is lowered again even when no number
                // could be read. The box then keeps its former text.
                filling_ = true;
                try {
                    // The number is for display: the boxes handed to saveEnteredCashLine do not
                    // include NumberEdit.
                    NumberEdit->setText(QString::number(offeredCashEntryNumber(connection(), iCoyCode)));
                } catch (const db::Error& e) {
                    ui::showFailure(e.message());
                }
                // With lines in the list, the date of the line shown last stays as the proposal
                // for the new entry. Today is used just when there is no such line.
                if (DBGrid1->isEmpty())
                    DateEdit->setDate(sys::today());
                clearEntry();
                AmountEdit->setText(QStringLiteral("00.00"));
                TaxEdit->setText(QStringLiteral("00.00"));
                ZeroRatedCheck->setChecked(false);
                filling_ = false;
                // clearEntry has set bValidEntry to false, and this refresh makes Save follow. It
                // becomes available once an account is found.
                mode_->refresh();
                AccountEdit->setFocus();
            },
        .mayEdit =
            [this] {
                if (currentLineId() == 0)
                    return ui::refuse(kNoLineToEdit);
                if (shownState_ == CashEntryState::Locked)
                    return ui::refuse(kCannotEditLocked);
                return true;
            },
        .startEdit =
            [this] {
                // Save is offered at once, before anything is changed. An account code that is
                // then not found withdraws it through accountLookup.
                bValidEntry = true;
                mode_->refresh();
                NarrativeEdit->setFocus();
            },
        .check = [this] { return bValidEntry; },
        .save =
            [this]() -> std::optional<QVariant> {
                const bool adding = mode_->adding();
                const std::optional<qint64> saved = saveEnteredCashLine(
                    {AccountEdit, DateEdit, NarrativeEdit, AmountEdit, TaxEdit, ZeroRatedCheck, SupplierRadio, SupplierEdit,
                     InvoiceEdit},
                    iCoyCode, bGSTEnabled,
                    [&](const CashLineEntry& e) {
                        // An edit is written to the grid's current line, so the current row must
                        // not move between Edit and Save. The id returned here travels through the
                        // save hook to reread, which selects that line again.
                        const CashEntrySaved s =
                            adding ? addCashEntry(connection(), e) : saveCashEntry(connection(), currentLineId(), e);
                        return CashLinePosted{s.result, s.id};
                    },
                    kCannotEditLocked);
                if (!saved)
                    return std::nullopt;
                return QVariant(*saved);
            },
        .reread =
            [this](const QVariant& id, ui::RecordMode::State) {
                try {
                    readLines(id.toLongLong());
                } catch (const db::Error& error) {
                    ui::showFailure(error.message());
                }
            },
        .show = [this] { showLine(); },
        .mayDelete =
            [this] {
                // Without a current line the answer is a silent no. The refusal message is reached
                // just for a locked line, because the test before it ends the expression for the
                // others.
                return currentLineId() != 0 &&
                       (shownState_ != CashEntryState::Locked || ui::refuse(kCannotDeleteLocked));
            },
        .deleteQuestion = kConfirmDelete,
        .remove = [this] { return deleteShown(); },
    });
}

// ---- Life cycle

void TCBCashTranForm::FormActivate()
{
    if (activated_)
        return;  // back from a pick list: the entry in progress stays
    activated_ = true;
    try {
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        sBusName = company.name;
        supplier_->setCompany(iCoyCode);
        // The tax switch and rate are read once for each opening and serve entryGstOn and
        // proposeTax until the form closes.
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
        setWindowTitle(kCaption + sBusName);
        // Visibility follows the company alone. Whether the account's department records tax is
        // settled for each entry by the rule on TaxEdit.
        TaxCaption->setVisible(bGSTEnabled);
        TaxEdit->setVisible(bGSTEnabled);
        readLines();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Browse must be set before showLine, whose account lookup would otherwise replace the stored
    // narrative with the account's description. Both calls also run after a failure: if the
    // settings could not be read there is no list, currentLineId gives 0 and the entry shows
    // zeros.
    mode_->setMode(ui::RecordMode::Browse);
    showLine();
}

void TCBCashTranForm::FormClose()
{
    // The grid releases the list before the list is destroyed, and the list goes before its
    // connection is closed.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
    // Lets the next showing read the company and its lines afresh instead of returning early from
    // FormActivate.
    activated_ = false;
}

bool TCBCashTranForm::isEditing() const
{
    return mode_->changing();
}

bool TCBCashTranForm::browsing() const
{
    return mode_->browsing();
}

// A new entry is saved or cancelled first; an edit in progress is dropped with the form.
bool TCBCashTranForm::FormCloseQuery()
{
    if (mode_->adding())
        return ui::refuse(kMustSaveOrCancel);
    return true;
}

// ---- The list

void TCBCashTranForm::readLines(qint64 keepId)
{
    // Selecting rows below must not trigger showLine, so the caller has to show the line
    // afterwards. The grid is detached first because assigning rows_ destroys the list it still
    // points to.
    filling_ = true;
    DBGrid1->clearSource();
    // The company's lines not banked, customer receipts aside, in the order they were entered.
    rows_ = std::make_unique<db::KeysetList>(connection(), QStringLiteral("SELECT * FROM CBACTTR"),
                                             QStringLiteral("COYCODE = :coy AND BNKLINKNO = :link AND REASON <> :pay"),
                                             QStringLiteral("COYCODE"), db::identity(), false);
    rows_->bind(QStringLiteral("coy"), coyText(iCoyCode));
    rows_->bind(QStringLiteral("link"), NotBanked);
    rows_->bind(QStringLiteral("pay"), reason::Receipt);
    DBGrid1->setSource(rows_.get());
    // findRecordId also moves to the row it finds, so a kept line needs no further step. With
    // keepId 0, or an id no longer listed, the last row is taken, which is the latest entry.
    if (!DBGrid1->isEmpty() && (keepId == 0 || DBGrid1->findRecordId(keepId) < 0))
        DBGrid1->selectLast();
    filling_ = false;
}

qint64 TCBCashTranForm::currentLineId() const
{
    // 0 stands for "no line" throughout the form. rows_ is null before the first reading and after
    // FormClose, so it is tested before the grid is asked.
    if (!rows_ || DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return 0;
    return DBGrid1->currentRecordId();
}

// Call this with filling_ raised, since clearing the account box fires its change handler. Number,
// date, amounts and the zero-rated tick are left alone; startNew and showLine deal with those as
// each needs.
void TCBCashTranForm::clearEntry()
{
    // The casts give the list a single pointer type; with code boxes and plain edits mixed, the
    // loop would not compile.
    for (QLineEdit* e : {static_cast<QLineEdit*>(AccountEdit), NarrativeEdit, static_cast<QLineEdit*>(SupplierEdit), InvoiceEdit})
        e->clear();
    for (QLabel* l : {AccountDescLabel, DeptLabel, GstLabel, SupplierNameLabel, InvoiceDescLabel})
        l->clear();
    MiscRadio->setChecked(true);
    supplier_->showRows(false);
    *account_ = LedgerAccount();
    bValidEntry = false;
    supplier_->forget();
}

void TCBCashTranForm::showLine()
{
    // The line is read again from the database rather than taken from the grid. A failed read
    // leaves line empty, and the form then shows the same zeros as for an empty list.
    const qint64 id = currentLineId();
    std::optional<CashLine> line;
    try {
        if (id != 0)
            line = readCashLine(connection(), iCoyCode, id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    filling_ = true;
    clearEntry();
    // The buttons' rules read this state, so both ways out of the method end with
    // mode_->refresh().
    shownState_ = line ? cashEntryState(*line) : CashEntryState::NotCash;
    if (!line) {
        NumberEdit->setText(QStringLiteral("0"));
        AmountEdit->setText(QStringLiteral("0.00"));
        TaxEdit->setText(QStringLiteral("0.00"));
        ZeroRatedCheck->setChecked(false);
        filling_ = false;
        mode_->refresh();
        return;
    }
    AccountEdit->setText(line->account);
    NumberEdit->setText(QString::number(cashEntryNumber(*line)));
    DateEdit->setDate(line->date);
    NarrativeEdit->setText(line->narrative);
    AmountEdit->setMoney(line->amount);
    TaxEdit->setMoney(line->gst);
    ZeroRatedCheck->setChecked(line->zeroRated);
    // The type is not read from a field of its own: a line with a supplier code is a supplier
    // payment, and one without is Misc.
    const bool supplier = !line->suppCode.isEmpty();
    (supplier ? SupplierRadio : MiscRadio)->setChecked(true);
    supplier_->showRows(supplier);
    SupplierEdit->setText(line->suppCode);
    InvoiceEdit->setText(line->invoiceNo());
    GstLabel->setText(line->gstLocked ? kGstCalculated : kGstNotCalculated);
    filling_ = false;
    // The account box was filled with filling_ raised, so its handler did nothing. The lookup runs
    // once here, when the boxes are complete, and without proposing a new tax over the stored one.
    accountLookup();
    // Both lookups are called by hand for the same reason, the supplier before the charge that
    // belongs to it.
    if (supplier) {
        SupplierEditChange();
        InvoiceEditChange();
    }
    mode_->refresh();
}

// ---- Lookups

bool TCBCashTranForm::accountLookup()
{
    const QString code = AccountEdit->text().trimmed();
    if (code.isEmpty())
        return false;
    try {
        *account_ = ledgerAccount(connection(), iCoyCode, code);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return false;
    }
    // The object has been replaced by one marked not found, so the department of an earlier
    // account no longer counts in entryGstOn.
    if (!account_->found) {
        AccountDescLabel->setText(NoAccountText);
        DeptLabel->clear();
        bValidEntry = false;
        return false;
    }
    DeptLabel->setText(account_->companyLevel() ? kCompanyLevel : account_->deptCode + QLatin1Char(' ') + account_->deptName);
    // While adding or editing, a found account puts its description in place of the narrative,
    // including one already typed. Browsing keeps the narrative that was stored.
    if (!browsing())
        NarrativeEdit->setText(account_->description);
    AccountDescLabel->setText(accountText(*account_));
    // The flag rests on the account alone; amounts, supplier and invoice are not judged here.
    bValidEntry = true;
    return true;
}

// GST is judged for the entry on screen: the company records it and so does the department of
// its account.
bool TCBCashTranForm::entryGstOn() const
{
    // Until an account is found the company's setting decides by itself. With the company on, a
    // found account whose department has deptGst false turns tax off; with the company off, the
    // department makes no difference.
    return bGSTEnabled && (!account_->found || account_->deptGst);
}

void TCBCashTranForm::proposeTax()
{
    // A line being browsed keeps its stored tax, and for a supplier that is not registered nothing
    // is proposed, so the tax box stays as it is.
    if (browsing() || !supplier_->registered())
        return;
    proposeLineTax(AmountEdit, TaxEdit, *account_, bGSTEnabled, dGSTPercent);
}

void TCBCashTranForm::AccountEditChange()
{
    if (filling_)
        return;
    // The lookup comes first because proposeTax works with the account it finds. The refresh comes
    // last because Save and the tax box both depend on the result.
    accountLookup();
    proposeTax();
    mode_->refresh();
}

void TCBCashTranForm::AmountEditChange()
{
    // No refresh is needed: the amount affects neither bValidEntry nor the account that rules the
    // tax box.
    if (!filling_)
        proposeTax();
}

void TCBCashTranForm::ZeroRatedCheckClick()
{
    // The signal also comes when the tick is removed, hence the test. No handler listens to the
    // tax box, so writing to it starts no further calculation.
    if (!browsing() && ZeroRatedCheck->isChecked())
        TaxEdit->setText(QStringLiteral("00.00"));
}

void TCBCashTranForm::TypeGroupClick()
{
    supplier_->typeChanged();
}

void TCBCashTranForm::SupplierEditChange()
{
    // Runs both from the box's signal and from showLine; the mode is passed so that supplier_ can
    // tell showing a line from entering one.
    supplier_->supplierChanged(browsing());
}

void TCBCashTranForm::InvoiceEditChange()
{
    supplier_->invoiceChanged(browsing());
}

// ---- Pick lists

void TCBCashTranForm::AccountListBtnClick()
{
    // Setting the text fires AccountEditChange, so a picked code is looked up and taxed just like
    // a typed one. Closing the list without a choice leaves the box untouched.
    if (const auto code = company::chooseLedgerAccount(this, iCoyCode, {.choosing = !browsing()}))
        AccountEdit->setText(*code);
}

void TCBCashTranForm::SupplierListBtnClick()
{
    supplier_->pickSupplier(sBusName, browsing());
}

void TCBCashTranForm::InvoiceListBtnClick()
{
    supplier_->pickCharge(QStringLiteral("Select ") + supplier_->name() + QStringLiteral(" charges for payment."), browsing());
}

// ---- Buttons

void TCBCashTranForm::AddBtnClick()
{
    flow_->add();
}

void TCBCashTranForm::EditBtnClick()
{
    flow_->edit();
}

void TCBCashTranForm::SaveBtnClick()
{
    flow_->save();
}

void TCBCashTranForm::CancelBtnClick()
{
    flow_->cancel();
}

void TCBCashTranForm::DeleteBtnClick()
{
    flow_->remove();
}

bool TCBCashTranForm::deleteShown()
{
    const qint64 id = currentLineId();
    // The next line is shown after it (the one before when it was the last).
    filling_ = true;
    DBGrid1->selectNext();
    if (DBGrid1->currentRecordId() == id)
        DBGrid1->selectPrior();
    // Still standing on the same id after both moves means that there is no other line, and 0 is
    // what readLines takes for no preference.
    const qint64 next = DBGrid1->currentRecordId() == id ? 0 : DBGrid1->currentRecordId();
    // Returns to the line itself, so that a refused deletion leaves the grid on the entry still
    // shown in the boxes.
    DBGrid1->findRecordId(id);
    filling_ = false;
    try {
        // Locked can come back although mayDelete let the line through: that test used the state
        // judged when the line was shown, and the line may have changed since.
        switch (deleteCashEntry(connection(), iCoyCode, id)) {
        case CashLineDeletion::Deleted:
            break;
        case CashLineDeletion::Locked:
            return ui::refuse(kCannotDeleteLocked);
        default:
            return ui::refuse(kDeleteFailed);
        }
        readLines(next);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kDeleteFailed);
        return false;
    }
    return true;
}

void TCBCashTranForm::ExitBtnClick()
{
    // Does nothing while an entry is being added or edited; the user has to save or cancel first.
    if (browsing())
        done(QDialog::Accepted);
}

void openCashTransactions(QWidget* parent, int coyCode)
{
    // The form lives for this call alone. The company is set before showing because FormActivate
    // reads the settings and lines with it.
    TCBCashTranForm form(parent);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace cashbook
