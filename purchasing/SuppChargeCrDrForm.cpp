// The notes maintenance of a supplier's charges.
#include "purchasing/SuppChargeCrDrForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/NoteEntryPanel.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/InvoiceListForm.h"
#include "purchasing/Payables.h"
#include "purchasing/RowSteps.h"

namespace purchasing {

namespace {

const QString kGstCalculated = QStringLiteral("G.S.T. calculated");
const QString kGstNotCalculated = QStringLiteral("G.S.T. not calculated");
const QString kNoAmount = QStringLiteral("Please enter a credit/debit amount!");
const QString kNotPositive = QStringLiteral("There must be a credit/debit amount greater than zero!");
const QString kSaveFailed = QStringLiteral("Save did not succeed! Try again.");
const QString kCannotDelete = QStringLiteral("Cannot delete this note.  G.S.T. has been calculated.");
const QColor kMoneyGreen(192, 220, 192);

// Marks the refusal of an edit when the charge has no note. The delete refusals reach their double
// beep another way, by adding one ui::beep() to the one ui::refuse() gives.
void doubleBeep()
{
    ui::beep();
    ui::beep();
}

} // namespace

// Builds the controls first, then mode_, then flow_, and that order matters. The button rules read
// entry_, the mode lists name controls that must already exist, and buildFlow() dereferences
// mode_. No data is read here; FormActivate does that once the caller has set the supplier.
TSuppChargeCrDrForm::TSuppChargeCrDrForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SuppChargeCrDrForm"))
{
    setHelpContext(570);
    setCloseWarning(QStringLiteral("Save or cancel to exit."));

    // The charge, read-only.
    auto readOnly = [this](bool amount = false) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (amount)
            e->setAlignment(Qt::AlignRight);
        return e;
    };
    ChargeDateEdit = readOnly();
    InvoiceNoEdit = readOnly();
    NarrativeEdit = readOnly();
    TotalEdit = readOnly(true);
    ChargeTaxEdit = readOnly(true);
    PaidEdit = readOnly(true);
    // The charge navigator hands on only a direction, and moveCharge finds the neighbouring charge
    // in the database. The note navigator further down works by position instead, because the
    // notes of the shown charge are held as a list of ids.
    ChargeNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveCharge(step); }));
    auto* chargeBox = new QGroupBox(this);
    auto* cg = new QGridLayout(chargeBox);
    cg->addWidget(new QLabel(QStringLiteral("Charge Date :"), chargeBox), 0, 0);
    cg->addWidget(ChargeDateEdit, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Invoice No. :"), chargeBox), 0, 2);
    cg->addWidget(InvoiceNoEdit, 0, 3);
    cg->addWidget(ChargeNavigator, 0, 4, 1, 2);
    cg->addWidget(new QLabel(QStringLiteral("Narrative : "), chargeBox), 1, 0);
    cg->addWidget(NarrativeEdit, 1, 1, 1, 5);
    cg->addWidget(new QLabel(QStringLiteral("Total  Charge: "), chargeBox), 2, 0);
    cg->addWidget(TotalEdit, 2, 1);
    cg->addWidget(new QLabel(QStringLiteral("Tax :"), chargeBox), 2, 2);
    cg->addWidget(ChargeTaxEdit, 2, 3);
    cg->addWidget(new QLabel(QStringLiteral("Paid :"), chargeBox), 2, 4);
    cg->addWidget(PaidEdit, 2, 5);
    cg->setColumnStretch(1, 1);
    cg->setColumnStretch(3, 1);

    LinesGrid = new ui::DataGrid(this);
    LinesGrid->setColumns({
        {QStringLiteral("LINENO"), QStringLiteral("Line No."), 60},
        {QStringLiteral("ACCTNO"), QStringLiteral("Ledger Account"), 100, 65},
        {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 250, 250},
        ui::GridColumn::money(QStringLiteral("TOT_AMT"), QStringLiteral("Amount"), 90),
    });
    LinesGrid->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return kMoneyGreen; });
    // The grid is wired up before mode_ exists, hence the null test. Outside browsing a row change
    // is ignored, so a note being entered keeps the account taken when its entry began and its
    // boxes are not overwritten. While browsing, another line brings a new account and returns to
    // the first note; the notes belong to the whole charge, so the list itself stays.
    LinesGrid->setRowChanged([this](int) {
        if (mode_ && mode_->browsing()) {
            takeLineAccount();
            moveNote(0);
        }
    });
    LinesGrid->setMinimumHeight(110);

    // The note.
    NotePanel = new QGroupBox(QStringLiteral(" Credits/debits."), this);
    entry_ = std::make_unique<company::NoteEntryPanel>(*this, NotePanel,
                                                       company::NoteGstWords{kGstCalculated, kGstNotCalculated});
    // Copies the panel's set of box pointers into the form's own base, so DatePicker, AmountEdit,
    // TaxEdit and the others name the panel's controls from here on. It must run before the layout
    // and the mode lists below use them.
    static_cast<company::NoteEntryBoxes&>(*this) = *entry_;
    entry_->onAmountTyped([this] { AmountEditChange(); });
    // Count and position are asked of entry_ at each call, so the navigator needs no notice when
    // readNotes() puts in another list.
    NoteNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Cursor{
        .count = [this] { return noteCount(); },
        .current = [this] { return entry_->current(); },
        .moveTo = [this](int index) { moveNote(index); }});
    auto button = [this](const QString& text, void (TSuppChargeCrDrForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        // In a Qt dialog an auto-default button can be pressed by Enter in an edit box. Turning
        // that off keeps Enter in a box from saving, cancelling or deleting.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    SaveBtn = button(QStringLiteral("Save F4"), &TSuppChargeCrDrForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TSuppChargeCrDrForm::CancelBtnClick);
    auto* ng = new QGridLayout(NotePanel);
    ng->addWidget(entry_->Kind, 0, 0, 1, 2);
    ng->addWidget(GstLabel, 0, 2, 1, 2);
    entry_->place(*ng, {{company::NoteBox::Date, 1, 0},
                        {company::NoteBox::Amount, 1, 2},
                        {company::NoteBox::Description, 2, 0},
                        {company::NoteBox::Tax, 2, 2}});
    auto* noteButtons = new QHBoxLayout;
    noteButtons->addWidget(NoteNavigator);
    noteButtons->addStretch();
    noteButtons->addWidget(SaveBtn);
    noteButtons->addWidget(CancelBtn);
    ng->addLayout(noteButtons, 3, 0, 1, 4);
    ng->setColumnStretch(1, 1);

    // Buttons, searches and the status bar.
    AddBtn = button(QStringLiteral("Add F2"), &TSuppChargeCrDrForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TSuppChargeCrDrForm::EditBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TSuppChargeCrDrForm::DeleteBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TSuppChargeCrDrForm::ExitBtnClick);
    auto* invSearch = new QGroupBox(QStringLiteral("  Search for Invoice Number  "), this);
    InvSearchEdit = new QLineEdit(invSearch);
    ui::fitToColumn(InvSearchEdit, QStringLiteral("CREDITORS"), QStringLiteral("INVOICENO"));
    InvListBtn = new QToolButton(invSearch);
    InvListBtn->setText(QStringLiteral("..."));
    InvListBtn->setToolTip(QStringLiteral("List the supplier's invoices"));
    InvSearchBtn = new QPushButton(QStringLiteral("Search"), invSearch);
    InvSearchBtn->setAutoDefault(false);
    InvSearchLabel = new QLabel(invSearch);
    connect(InvListBtn, &QToolButton::clicked, this, [this] { InvListBtnClick(); });
    connect(InvSearchBtn, &QPushButton::clicked, this, [this] { InvSearchBtnClick(); });
    auto* ig = new QGridLayout(invSearch);
    ig->addWidget(new QLabel(QStringLiteral("Invoice No. :"), invSearch), 0, 0);
    ig->addWidget(InvSearchEdit, 0, 1);
    ig->addWidget(InvListBtn, 0, 2);
    ig->addWidget(InvSearchBtn, 0, 3);
    ig->addWidget(InvSearchLabel, 1, 0, 1, 4);
    auto* dateSearch = new QGroupBox(QStringLiteral("  Search by Invoice Date  "), this);
    SearchDatePicker = ui::longDateEdit(dateSearch);
    DateSearchBtn = new QPushButton(QStringLiteral("Search"), dateSearch);
    DateSearchBtn->setAutoDefault(false);
    DateSearchLabel = new QLabel(dateSearch);
    connect(DateSearchBtn, &QPushButton::clicked, this, [this] { DateSearchBtnClick(); });
    auto* dg = new QGridLayout(dateSearch);
    dg->addWidget(new QLabel(QStringLiteral("Date :"), dateSearch), 0, 0);
    dg->addWidget(SearchDatePicker, 0, 1);
    dg->addWidget(DateSearchBtn, 0, 2);
    dg->addWidget(DateSearchLabel, 1, 0, 1, 3);
    auto* searches = new QHBoxLayout;
    searches->addWidget(invSearch, 1);
    searches->addWidget(dateSearch, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    StatusPanel = new QLabel(this);
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chargeBox);
    layout->addWidget(LinesGrid, 1);
    layout->addWidget(NotePanel);
    layout->addLayout(buttons);
    layout->addLayout(searches);
    layout->addWidget(StatusPanel);

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = AddBtn, .save = SaveBtn, .cancel = CancelBtn, .exit = ExitBtn});
    // entry_->current() is below 0 when no note is selected, so Edit and Delete are offered only
    // while browsing with a note on screen. The rules depend on that position, which is why
    // moveNote() ends with mode_->refresh().
    mode_->setButton(ui::RecordMode::EditButton, EditBtn,
                     [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && entry_->current() >= 0; });
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn,
                     [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && entry_->current() >= 0; });
    // A note always hangs on a charge through its key, so Add needs one on screen; chargeId_ is 0
    // when there is none.
    mode_->setRule(AddBtn, [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && chargeId_ != 0; });
    // These controls lead to another charge, line or note. They belong to browsing so that the
    // record under an unfinished entry cannot change. The controls in the next list belong to
    // entry.
    mode_->setBrowseWidgets({ChargeNavigator, LinesGrid, NoteNavigator, InvSearchBtn, SearchDatePicker, DateSearchBtn,
                             InvSearchEdit});
    mode_->setEntryWidgets({CreditRadio, DebitRadio, DatePicker, AmountEdit, TaxEdit, DescEdit});
    mode_->setFocusTargets(LinesGrid, DatePicker);
    mode_->setChanged([this](ui::RecordMode::State s) {
        StatusPanel->setText(s == ui::RecordMode::Add    ? QStringLiteral("Adding Cr/Dr Note.")
                             : s == ui::RecordMode::Edit ? QStringLiteral("Editing Cr/Dr Note.")
                                                         : QStringLiteral("Browsing Cr/Dr Notes."));
        NotePanel->setTitle(s == ui::RecordMode::Add    ? QStringLiteral(" Adding credits/debits.")
                            : s == ui::RecordMode::Edit ? QStringLiteral(" Editing credits/debits.")
                                                        : QStringLiteral(" Credits/debits."));
    });
    buildFlow();
    resize(820, 640);
}

// Supplies the steps that are particular to supplier notes; the button handlers only call add,
// edit, save, cancel or remove on flow_. The "may" hooks and check can stop an action, save and
// remove do the writing, and reread and show bring the screen back in line with the database.
void TSuppChargeCrDrForm::buildFlow()
{
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .mayAdd = [this] { return chargeId_ != 0; },
        .startNew =
            [this] {
                // The business share of the selected line's account is fixed at the start of the
                // entry. AmountEditChange() and saveEntry() both use it, so the proposed tax and
                // the saved business amount rest on the same percentage.
                takeLineAccount();
                entry_->clear();
                DatePicker->setFocus();
            },
        .mayEdit =
            [this] {
                if (entry_->current() < 0) {
                    doubleBeep();
                    ui::showMessage(QStringLiteral("No credits/debits to edit. Click 'Add' to create one."));
                    return false;
                }
                // A counted note, one whose G.S.T. has already been calculated, is not opened for
                // editing. This hook shows no message for it, unlike the delete hook.
                return !entry_->counted();
            },
        .startEdit =
            [this] {
                takeLineAccount();
                DatePicker->setFocus();
            },
        .check =
            [this] {
                // Only a positive number passes. An empty amount and 0 share one message, a
                // negative amount has its own, and text that is no number in either the amount or
                // the tax box gets the general one.
                switch (entry_->typed().fault) {
                case company::NoteFault::None:
                    return true;
                case company::NoteFault::NoAmount:
                case company::NoteFault::ZeroAmount:
                    return ui::refuse(kNoAmount);
                // Amounts are kept positive; the kind alone says credit or debit.
                case company::NoteFault::NegativeAmount:
                    return ui::refuse(kNotPositive);
                case company::NoteFault::AmountNotNumber:
                case company::NoteFault::TaxNotNumber:
                    return ui::refuse(ui::NotANumberPartText);
                }
                return true;
            },
        .save = [this] { return saveEntry(); },
        .reread =
            [this](const QVariant& id, ui::RecordMode::State) {
                const qint64 charge = chargeId_;
                showCharge(charge);
                // showCharge() has just gone to the first note, so this moves on to the one with
                // the given id. Looking it up by id works for a new note too, whose place in the
                // list was not known before. indexOf gives -1 if the id is not in the list, and
                // that goes on to entry_->moveTo().
                moveNote(int(entry_->notes().indexOf(id.toLongLong())));
            },
        .show = [this] { showNote(); },
        .mayDelete =
            [this] {
                if (entry_->current() < 0)
                    return false;
                if (!entry_->counted())
                    return true;
                ui::beep();  // with the refusal's own: the double beep of a counted note
                return ui::refuse(kCannotDelete);
            },
        .deleteQuestion = QStringLiteral("Confirm you wish to delete this note?"),
        .remove =
            [this] {
                // The position is kept because showCharge() reads a shorter list and goes back to
                // note 0. With three notes and position 1 deleted, the former third note is now at
                // position 1 and is shown. Deleting the last, position 2, passes 2 on for a list
                // that now holds two.
                const int was = entry_->current();
                try {
                    // The write checks for a counted note again, since the G.S.T. may have been
                    // calculated after the note was put on screen and mayDelete passed it. The
                    // user then gets the same refusal and the note stays.
                    if (deleteSupplierNote(connection(), entry_->notes().at(entry_->current())) == NoteDeletion::Counted) {
                        ui::beep();
                        return ui::refuse(kCannotDelete);
                    }
                } catch (const db::Error& err) {
                    ui::showWriteFailure(err, QStringLiteral("The note could not be deleted.  Please try again."));
                    return false;
                }
                // showCharge() sets chargeId_ to 0 at its start; passing the member is still right
                // because the id is taken by value.
                showCharge(chargeId_);
                moveNote(was);
                return true;
            },
    });
}

TSuppChargeCrDrForm::~TSuppChargeCrDrForm()
{
    // The grid is a child widget and is deleted by the base class, after lines_ has been destroyed
    // with this class's members. Taking the source away first keeps the grid from holding a query
    // that no longer exists.
    LinesGrid->clearSource();
}

bool TSuppChargeCrDrForm::bBrowsing() const
{
    return mode_->browsing();
}

bool TSuppChargeCrDrForm::bAdding() const
{
    return mode_->adding();
}

bool TSuppChargeCrDrForm::bEditing() const
{
    return mode_->editing();
}

bool TSuppChargeCrDrForm::isEditing() const
{
    return mode_->changing();
}

// Reads once per opening: bTablesOpen turns later activations away until FormClose clears it. If
// the company settings cannot be read the flag stays false, so the next activation tries again.
// The settings come before showCharge() because the tax box's visibility depends on bGSTEnabled.
void TSuppChargeCrDrForm::FormActivate()
{
    if (bTablesOpen)
        return;
    try {
        const auto company = company::companySettings(connection(), iCoyCode);
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
        bTablesOpen = true;
        mode_->setMode(ui::RecordMode::Browse);
        SearchDatePicker->setDate(sys::today());
        showCharge(supplierCharges(connection(), sSuppCoy)
                       .first());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Taken down from the user inwards: the grid lets go of the query, the query is destroyed, and
// only then is its connection closed. Clearing bTablesOpen lets the next FormActivate read
// everything afresh.
void TSuppChargeCrDrForm::FormClose()
{
    LinesGrid->clearSource();
    lines_.reset();
    closeConnection();
    bTablesOpen = false;
}

// Empties the screen first and fills it only if the row is found, so an id of 0 or a charge
// deleted meanwhile leaves empty boxes, no lines, no notes and chargeId_ at 0, which also bars
// Add. A db::Error is not caught here but goes to the caller.
void TSuppChargeCrDrForm::showCharge(qint64 id)
{
    chargeId_ = 0;
    chargeKey_.clear();
    for (QLineEdit* e : {ChargeDateEdit, InvoiceNoEdit, NarrativeEdit, TotalEdit, ChargeTaxEdit, PaidEdit})
        e->clear();
    LinesGrid->clearSource();
    lines_.reset();
    if (id != 0) {
        db::Query q(connection());
        db::openRow(q, QStringLiteral("CREDITORS"), id);
        if (!q.eof()) {
            chargeId_ = id;
            // This key, not the row id, ties the charge to its lines in CBCRDET and its notes in
            // CBNOTES, and saveEntry() writes it into the note.
            chargeKey_ = q.asString(QStringLiteral("INVSUPCOY")).trimmed();
            const auto charge = readCharge(connection(), chargeKey_);
            if (charge) {
                ChargeDateEdit->setText(QLocale().toString(charge->entryDate, QStringLiteral("d MMMM yyyy")));
                InvoiceNoEdit->setText(charge->invoiceNo);
                NarrativeEdit->setText(charge->description);
                TotalEdit->setText(charge->amount.text());
                ChargeTaxEdit->setText(charge->gst.text());
                PaidEdit->setText(charge->paid.text());
            }
            // The query is a member because the grid goes on using it after this method returns.
            // The old one was released above, after the grid had let go of it.
            lines_ = std::make_unique<db::Query>(connection());
            lines_->setSql(QStringLiteral("SELECT * FROM CBCRDET WHERE INVSUPCOY = :sKey ORDER BY LINENO"));
            lines_->bind(QStringLiteral("sKey"), chargeKey_);
            lines_->open();
            LinesGrid->setSource(lines_.get());
            LinesGrid->selectFirst();
        }
    }
    takeLineAccount();
    // Selecting the first line may already have run the row-changed handler while entry_ still
    // held the previous charge's notes. The new list therefore has to be read before the move to
    // its first note.
    readNotes();
    moveNote(0);
}

// Takes the private share, business percentage and G.S.T. flag from the account of the selected
// line. Without a line, an account code or a connection, the fields get the values of a default
// LineAccount, so nothing from the line before lingers.
void TSuppChargeCrDrForm::takeLineAccount()
{
    sAcctCode = LinesGrid->currentValue(QStringLiteral("ACCTNO")).toString().trimmed();
    LineAccount account;
    if (!sAcctCode.isEmpty() && hasConnection())
        account = lineAccount(connection(), iCoyCode, sAcctCode);
    bHasDomestic = account.privateShare;
    dBusPercent = account.businessPercent;
    bGSTApplies = account.gstApplies;
}

void TSuppChargeCrDrForm::readNotes()
{
    QList<qint64> notes;
    if (!chargeKey_.isEmpty()) {
        db::Query q(connection());
        // Both %1 markers are filled by the one arg() call with the row id column, which is
        // selected so that recordId() can be read and also sets a fixed order. Positions in this
        // list are what the navigator, the date search and the delete step count by.
        q.setSql(QStringLiteral("SELECT CRDR, %1 FROM CBNOTES WHERE INVCODECOY = :sKey AND SUPPCOY = :sSuppCoy ORDER BY %1")
                     .arg(db::identity()));
        q.bind(QStringLiteral("sKey"), chargeKey_);
        q.bind(QStringLiteral("sSuppCoy"), sSuppCoy.trimmed());
        q.open();
        for (; !q.eof(); q.next())
            notes.append(q.recordId());
    }
    // Also runs with an empty list when no charge is shown, so the ids of the previous charge
    // cannot be edited or deleted by mistake.
    entry_->setNotes(notes);
}

void TSuppChargeCrDrForm::moveCharge(int step)
{
    if (!mode_->browsing() || !bTablesOpen)
        return;
    try {
        showCharge(supplierCharges(connection(), sSuppCoy)
                       .step(chargeId_, step));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Every change of position goes through here: the tax box is shown only when both the company and
// the supplier are registered, the note is put in the boxes, and the refresh brings Edit and
// Delete into line with whether a note is selected.
void TSuppChargeCrDrForm::moveNote(int index)
{
    TaxEdit->setVisible(bGSTEnabled && bSuppReg);
    entry_->moveTo(index);
    mode_->refresh();
}

// Puts the current note back in the boxes by moving to the position it already has. Unlike
// moveNote() it leaves the mode alone.
void TSuppChargeCrDrForm::showNote()
{
    TaxEdit->setVisible(bGSTEnabled && bSuppReg);
    entry_->moveTo(entry_->current());
}

void TSuppChargeCrDrForm::AddBtnClick()
{
    flow_->add();
}

void TSuppChargeCrDrForm::EditBtnClick()
{
    flow_->edit();
}

// Proposes the tax while an amount is typed. Outside an entry it does nothing, so putting a stored
// note on screen cannot replace its stored tax. An empty, unreadable or zero amount also returns
// early and leaves the tax box as it was.
void TSuppChargeCrDrForm::AmountEditChange()
{
    if (!mode_->changing())
        return;
    const auto amount = entry_->typedAmount();
    if (!amount || amount->isZero())
        return;
    // Tax is worked out on the business share only. An amount of 200.00 on an account with 75
    // percent business use gives 150.00, and noteTax() gets that figure. Without a private share
    // the whole 200.00 counts.
    const sys::Money business = bHasDomestic ? amount->percent(dBusPercent) : *amount;
    dBusAmt = business;
    if (!bGSTEnabled || !bSuppReg)
        TaxEdit->setMoney({});
    else if (business.isPositive())
        TaxEdit->setMoney(noteTax(business, bGSTEnabled, bSuppReg, dGSTPercent));
}

void TSuppChargeCrDrForm::SaveBtnClick()
{
    flow_->save();
}

// Returns the id of the written note, by which the reread step can find it again, or nullopt after
// telling the user that nothing was saved. Faulty amounts are expected to have been stopped by the
// check hook.
std::optional<QVariant> TSuppChargeCrDrForm::saveEntry()
{
    const company::TypedNote typed = entry_->typed();
    SupplierNoteEntry e;
    e.chargeKey = chargeKey_;
    e.credit = typed.credit;
    e.amount = typed.amount;
    // Worked out again from the amount as it now stands rather than taken from dBusAmt, which
    // AmountEditChange() leaves untouched in some cases. An amount of 80.00 at 25 percent business
    // use saves 20.00.
    e.business = bHasDomestic ? typed.amount.percent(dBusPercent) : typed.amount;
    // The tax is taken from its box, so a figure typed over the proposed one is what gets saved.
    // Typing in the amount afterwards proposes a new tax over it.
    e.tax = typed.tax;
    e.date = DatePicker->date();
    e.description = DescEdit->text();
    NotePosted posted;
    try {
        posted = mode_->adding() ? addSupplierNote(connection(), e) : saveSupplierNote(connection(), entry_->notes().at(entry_->current()), e);
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, kSaveFailed);
        return std::nullopt;
    }
    // The write can also refuse without throwing. That counts as a failed save too, since there is
    // then no note to go back to.
    if (posted.result != NoteSave::Saved) {
        ui::refuse(kSaveFailed);
        return std::nullopt;
    }
    return QVariant(posted.id);
}

void TSuppChargeCrDrForm::CancelBtnClick()
{
    flow_->cancel();
}

void TSuppChargeCrDrForm::DeleteBtnClick()
{
    flow_->remove();
}

void TSuppChargeCrDrForm::ExitBtnClick()
{
    close();
}

// Looks only among the charges of this supplier. When nothing is found the charge on screen stays,
// and the label keeps the message in view after the dialog is gone.
void TSuppChargeCrDrForm::InvSearchBtnClick()
{
    const QString number = InvSearchEdit->text().trimmed();
    if (number.isEmpty())
        return void(ui::refuse(QStringLiteral("There is no invoice number to search for!")));
    try {
        const auto charge = findCharge(connection(), sSuppCoy, number);
        if (!charge) {
            InvSearchLabel->setText(QStringLiteral("Invoice not found!"));
            // refuse() returns a value; the cast to void drops it so that message and return fit
            // in one statement.
            return void(ui::refuse(QStringLiteral("Invoice not found!")));
        }
        InvSearchLabel->clear();
        showCharge(charge->id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppChargeCrDrForm::InvListBtnClick()
{
    TInvoiceListForm invoices(this);
    invoices.sSuppCoy = sSuppCoy;
    invoices.SelectButton->setEnabled(mode_->changing());
    ui::showModal(invoices);
    // The chosen number is only put in the search box; the charge on screen does not change until
    // Search is pressed. Leaving the list without a choice keeps what was typed.
    if (invoices.bSelected)
        InvSearchEdit->setText(invoices.CodeHolder);
}

// Searches the notes of the charge on screen, not the supplier's charges: each note's row is read
// in list order until its CRDR_DATE equals the wanted day. Of two notes with the same date the one
// with the lower row id is shown, and searching again finds the same one.
void TSuppChargeCrDrForm::DateSearchBtnClick()
{
    const QDate wanted = SearchDatePicker->date();
    try {
        for (int i = 0; i < entry_->noteCount(); ++i) {
            db::Query q(connection());
            db::openRow(q, QStringLiteral("CBNOTES"), entry_->notes().at(i));
            if (!q.eof() && q.asDate(QStringLiteral("CRDR_DATE")) == wanted) {
                DateSearchLabel->clear();
                return moveNote(i);
            }
        }
    } catch (const db::Error& e) {
        return void(ui::showFailure(e.message()));
    }
    DateSearchLabel->setText(QStringLiteral("No Invoice with this date!"));
    ui::refuse(QStringLiteral("No Invoice with this date!"));
}

void TSuppChargeCrDrForm::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the note being entered.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is accepted whether or not an entry is open and never reaches the base class, so
        // while browsing it does nothing, and during an entry it cancels the note without closing
        // the form.
        if (mode_->changing())
            CancelBtnClick();
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
