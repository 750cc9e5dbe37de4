// The line editor of the deposit details.
#include "cashbook/CBCshEditForm.h"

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

#include "cashbook/CashLinePanel.h"
#include "cashbook/CashBook.h"
#include "cashbook/CashLines.h"
#include "cashbook/EntryDetails.h"
#include "cashbook/FormLook.h"
#include "company/AcctsListForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"

namespace cashbook {

namespace {

// Shows one cash line of a bank entry and lets its fields be changed, while the writing itself is
// left to the routine in entry.post. FormActivate reads the line into line_ and showLine copies it
// to the boxes; the buttons then go through RecordFlow, whose hooks decide whether an edit may
// start, which boxes open and how a save is posted. bValidEntry, set by the account lookup, gates
// Save, and filling_ mutes the change handlers while code fills the boxes. The opener sets entry,
// iCoyCode, bReconciled and bGSTEnabled before activation.
const QString kSaveFailed = QStringLiteral("Unable to save... try again.");
const QString kNoAccount = QStringLiteral("Cannot find account!");
const QString kSaveOrCancel = QStringLiteral("Cannot exit, save or cancel first!");
const QString kMustSaveOrCancel = QStringLiteral("Must save or cancel before exiting!");

} // namespace

// line_ and account_ start as blank objects, not null, because the lookup and the hooks
// dereference them without a test.
TCBCshEditForm::TCBCshEditForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBCshEditForm"))
    , line_(std::make_unique<CashLine>())
    , account_(std::make_unique<LedgerAccount>())
{
    setAccountingHelp(this, 480);
    buildLayout();
}

// Defined here, where the classes held by unique_ptr are complete; the header declares them
// forward, and unique_ptr needs the full type to delete its object.
TCBCshEditForm::~TCBCshEditForm() = default;

void TCBCshEditForm::buildLayout()
{
    DetailsPanel = new QGroupBox(QStringLiteral(" Transaction Details "), this);
    PurposeEdit = new ui::CodeBox(DetailsPanel);
    ui::fitToColumn(PurposeEdit, QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"));
    PurposeListBtn = new QToolButton(DetailsPanel);
    PurposeListBtn->setText(QStringLiteral("..."));
    PurposeListBtn->setToolTip(QStringLiteral("View/select from account list"));
    PurposeDescLabel = new QLabel(DetailsPanel);
    AmountEdit = new ui::NumberBox(DetailsPanel);
    AmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TaxEdit = new ui::NumberBox(DetailsPanel);
    TaxEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NarrativeEdit = new QLineEdit(DetailsPanel);
    ui::fitToColumn(NarrativeEdit, QStringLiteral("CBACTTR"), QStringLiteral("DESC"));
    DateEdit = new QDateEdit(DetailsPanel);
    DateEdit->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DateEdit->setCalendarPopup(true);
    LineNoLabel = new QLabel(DetailsPanel);
    ZeroRatedCheck = new QCheckBox(QStringLiteral("Zero rated"), DetailsPanel);
    GstLabel = new QLabel(DetailsPanel);
    fitLookupLabels({PurposeDescLabel});
    // textChanged also fires when code sets the text, so these two handlers test filling_. The
    // check box uses clicked, which Qt emits for a user's click and not for setChecked, so showing
    // a zero rated line does not touch its tax.
    connect(PurposeEdit, &QLineEdit::textChanged, this, [this] { PurposeEditChange(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    connect(ZeroRatedCheck, &QCheckBox::clicked, this, [this] { ZeroRatedCheckClick(); });
    connect(PurposeListBtn, &QToolButton::clicked, this, [this] { PurposeListBtnClick(); });

    auto* panel = new QGridLayout(DetailsPanel);
    auto label = [this](const QString& text) { return new QLabel(text, DetailsPanel); };
    auto* purpose = new QHBoxLayout;
    purpose->addWidget(PurposeEdit);
    purpose->addWidget(PurposeListBtn);
    purpose->addWidget(PurposeDescLabel, 1);
    panel->addWidget(label(QStringLiteral("Purpose :")), 0, 0);
    panel->addLayout(purpose, 0, 1, 1, 3);
    panel->addWidget(label(QStringLiteral("Amount : ")), 1, 0);
    panel->addWidget(AmountEdit, 1, 1);
    panel->addWidget(label(QStringLiteral("Tax: ")), 1, 2);
    panel->addWidget(TaxEdit, 1, 3);
    panel->addWidget(label(QStringLiteral("Narrative :")), 2, 0);
    panel->addWidget(NarrativeEdit, 2, 1, 1, 3);
    panel->addWidget(label(QStringLiteral("Date :")), 3, 0);
    panel->addWidget(DateEdit, 3, 1);
    panel->addWidget(ZeroRatedCheck, 3, 2, 1, 2);
    panel->addWidget(label(QStringLiteral("Line No. : ")), 4, 0);
    panel->addWidget(LineNoLabel, 4, 1);
    panel->addWidget(GstLabel, 4, 2, 1, 2);
    panel->setColumnStretch(1, 1);
    panel->setColumnStretch(3, 1);

    auto button = [this](const QString& text, void (TCBCshEditForm::*handler)()) { return formButton(this, text, handler); };
    EditBtn = button(QStringLiteral("Edit F2"), &TCBCshEditForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TCBCshEditForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TCBCshEditForm::CancelBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TCBCshEditForm::ExitBtnClick);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {EditBtn, SaveBtn, CancelBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DetailsPanel);
    layout->addLayout(buttons);

    mode_ = std::make_unique<ui::RecordMode>(this);
    // This editor starts editing with F2 (the key that adds elsewhere).
    mode_->setButton(ui::RecordMode::AddButton, EditBtn);
    // Save needs a known account as well as an edit in progress. The rule reads bValidEntry, so
    // PurposeEditChange refreshes the mode after each lookup to let the button follow.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bValidEntry; });
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    mode_->setEntryWidgets({DetailsPanel});
    mode_->setFocusTargets(EditBtn, PurposeEdit);
    buildFlow();
    resize(620, 300);
}

void TCBCshEditForm::buildFlow()
{
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .mayEdit =
            [this] {
                // Id 0 marks the blank CashLine that stands in when no line was read, so there is
                // nothing to edit.
                if (line_->id == 0)
                    return false;
                // A receipt's amount and account belong to the receipt.
                return line_->reason != reason::Receipt || ui::refuse(ReceiptLineText);
            },
        .startEdit =
            [this] {
                // A line a GST return counted keeps its account, date and amounts; a reconciled
                // entry its amounts.
                const bool amounts = !bReconciled && !bGstLocked;
                // Example: on a reconciled entry whose line is not GST locked, account and date
                // open while amount, tax and zero rated stay shut. A GST-locked line shuts all six
                // controls set here, which is why the focus then goes to the narrative.
                PurposeEdit->setEnabled(!bGstLocked);
                PurposeListBtn->setEnabled(!bGstLocked);
                DateEdit->setEnabled(!bGstLocked);
                AmountEdit->setEnabled(amounts);
                TaxEdit->setEnabled(amounts);
                ZeroRatedCheck->setEnabled(amounts);
                (bGstLocked ? static_cast<QWidget*>(NarrativeEdit) : PurposeEdit)->setFocus();
            },
        .check = [this] { return editing() && bValidEntry && entry.post; },
        .save = [this] { return saveEdit(); },
        .reread =
            [this](const QVariant&, ui::RecordMode::State) {
                // Reads the stored line back, so the boxes show what the database holds and not
                // what was typed. A line that is gone becomes the blank one; on a database error
                // line_ keeps its earlier content.
                try {
                    *line_ = readCashLine(connection(), iCoyCode, line_->id).value_or(CashLine());
                } catch (const db::Error& e) {
                    ui::showFailure(e.message());
                }
            },
        .show = [this] { showLine(); },
    });
}

// ---- Life cycle

void TCBCshEditForm::FormActivate()
{
    if (activated_)
        return;  // back from the account list: the edit in progress stays
    activated_ = true;
    try {
        const qint64 id = entry.lineId;
        const std::optional<CashLine> line = readCashLine(connection(), iCoyCode, id);
        *line_ = line.value_or(CashLine());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Browse comes first because the lookup inside showLine rewrites the narrative box during an
    // edit. showLine must run before the test below, which needs the bGstLocked it sets and the
    // account_ it loads.
    mode_->setMode(ui::RecordMode::Browse);
    showLine();
    // The tax of a cash line is shown as worked out from its amount.
    if (bGSTEnabled && line_->reason == reason::Cash && !bGstLocked) {
        filling_ = true;
        proposeTax();
        filling_ = false;
    }
}

void TCBCshEditForm::FormClose()
{
    closeConnection();
    activated_ = false;
}

bool TCBCshEditForm::isEditing() const
{
    return mode_->changing();
}

bool TCBCshEditForm::editing() const
{
    return mode_->editing();
}

bool TCBCshEditForm::FormCloseQuery()
{
    if (mode_->changing())
        return ui::refuse(kMustSaveOrCancel);
    return true;
}

// ---- The line

void TCBCshEditForm::showLine()
{
    // The handlers are muted while the boxes are filled, so the account lookup is called by hand.
    // The narrative is set after it, because during an edit the lookup puts the account's
    // description there and the stored text has to win.
    filling_ = true;
    PurposeEdit->setText(line_->account);
    purposeLookup();
    LineNoLabel->setText(QString::number(line_->lineNo));
    DateEdit->setDate(line_->date);
    NarrativeEdit->setText(line_->narrative);
    AmountEdit->setMoney(line_->amount);
    TaxEdit->setMoney(line_->gst);
    ZeroRatedCheck->setChecked(line_->zeroRated);
    bGstLocked = line_->gstLocked;
    GstLabel->setText(bGstLocked ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
    filling_ = false;
    amountChanged_ = false;
}

bool TCBCshEditForm::purposeLookup()
{
    const QString code = PurposeEdit->text().trimmed();
    if (code.isEmpty())
        return false;
    try {
        *account_ = ledgerAccount(connection(), iCoyCode, code);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return false;
    }
    if (!account_->found) {
        PurposeDescLabel->setText(kNoAccount);
        bValidEntry = false;
        return false;
    }
    // During an edit the account's description replaces the narrative, typed text included; while
    // browsing the stored narrative is left alone.
    if (editing())
        NarrativeEdit->setText(account_->description);
    PurposeDescLabel->setText(account_->description);
    bValidEntry = true;
    return true;
}

void TCBCshEditForm::proposeTax()
{
    proposeLineTax(AmountEdit, TaxEdit, *account_, bGSTEnabled, entry.gstPercent);
}

void TCBCshEditForm::PurposeEditChange()
{
    if (filling_)
        return;
    purposeLookup();
    mode_->refresh();
}

// amountChanged_ notes that the user touched the amount; saveEdit still compares the values before
// it reports a change. The tax is proposed anew from the amount as it now stands.
void TCBCshEditForm::AmountEditChange()
{
    if (filling_ || !editing())
        return;
    amountChanged_ = true;
    proposeTax();
}

void TCBCshEditForm::ZeroRatedCheckClick()
{
    if (editing() && ZeroRatedCheck->isChecked())
        TaxEdit->setText(QStringLiteral("00.00"));
}

void TCBCshEditForm::PurposeListBtnClick()
{
    // When nothing is chosen the box stays as it is. setText fires textChanged, so a chosen code
    // goes through the same lookup as a typed one.
    if (const auto code = company::chooseLedgerAccount(this, iCoyCode, {.choosing = editing()}))
        PurposeEdit->setText(*code);
}

// ---- Buttons

void TCBCshEditForm::EditBtnClick()
{
    flow_->edit();
}

void TCBCshEditForm::SaveBtnClick()
{
    flow_->save();
}

std::optional<QVariant> TCBCshEditForm::saveEdit()
{
    LineEdit edit;
    edit.lineId = line_->id;
    edit.account = PurposeEdit->text().trimmed();
    edit.date = DateEdit->date();
    edit.narrative = NarrativeEdit->text();
    // A box without a readable amount gives an empty optional and becomes zero, which the test
    // below refuses. A tax box without one is posted as zero.
    edit.amount = AmountEdit->money().value_or(sys::Money());
    edit.tax = TaxEdit->money().value_or(sys::Money());
    edit.zeroRated = ZeroRatedCheck->isChecked();
    edit.gstEnabled = bGSTEnabled;
    if (!edit.amount.isPositive()) {
        ui::refuse(NoAmountText);
        return std::nullopt;
    }
    EntryChange change;
    change.edit = edit;
    try {
        if (!entry.post(change))
            return std::nullopt;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kSaveFailed);
        return std::nullopt;
    }
    // line_ still holds the amount from before the edit. With 50.00 stored, typing 60.00 and then
    // 50.00 again sets amountChanged_ but leaves bAmtChanged alone, while saving 60.00 sets it. A
    // later save does not clear it, so the opener still learns of the earlier change.
    if (amountChanged_ && edit.amount != line_->amount)
        bAmtChanged = true;
    return QVariant(line_->id);
}

void TCBCshEditForm::CancelBtnClick()
{
    flow_->cancel();
}

void TCBCshEditForm::ExitBtnClick()
{
    // Tested before close() so that the Exit button gives its own message; FormCloseQuery applies
    // the same rule.
    if (mode_->changing()) {
        ui::refuse(kSaveOrCancel);
        return;
    }
    close();
}

} // namespace cashbook
