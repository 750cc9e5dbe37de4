// The ledger control record screen.
#include "ledger/Journal_Control_Form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/CashBook.h"
#include "cashbook/FormLook.h"
#include "company/AcctsListForm.h"
#include "company/CompanySettings.h"
#include "ledger/AccountBox.h"
#include "ledger/Journals.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordMode.h"

namespace ledger {

// Shows one company's ledger control values and lets the user create or change them. Activation
// fetches the company name and then calls loadRecord, which returns the screen to Browse and
// offers New or Edit depending on whether a record exists. New and Edit switch the RecordMode that
// governs the entry group, while Cancel and a successful Save both go back through loadRecord, so
// the boxes again follow the database. The account boxes look up their descriptions through their
// change signals, both when typed in and when loaded. iCoyCode must be set before activation,
// because the loading, lookups and saving depend on it.
TJournal_Control_Form::~TJournal_Control_Form() = default;

TJournal_Control_Form::TJournal_Control_Form(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("Journal_Control_Form"))
{
    cashbook::setAccountingHelp(this, 1650);
    setActivation(ui::Activation::WindowReturn);
    setCloseWarning(QStringLiteral("Save or cancel to exit."));

    SetupGroup = new QGroupBox(QStringLiteral("  Control set up  "), this);
    DescEdit = new QLineEdit(SetupGroup);
    ui::fitToColumn(DescEdit, QStringLiteral("CBJOUCNTR"), QStringLiteral("JDESC"));
    DescEdit->setMaximumWidth(460);
    LoanEdit = new QLineEdit(SetupGroup);
    // The loan and tax boxes take their sizes from CBDEPCNTR because that is the table their codes
    // are saved in; only the description, dates and year go to CBJOUCNTR.
    ui::fitToColumn(LoanEdit, QStringLiteral("CBDEPCNTR"), QStringLiteral("CAPCODE3"));
    LoanListBtn = cashbook::pickListButton(SetupGroup, QStringLiteral("Income ledger accounts"));
    LoanLabel = new QLabel(SetupGroup);
    TaxEdit = new QLineEdit(SetupGroup);
    ui::fitToColumn(TaxEdit, QStringLiteral("CBDEPCNTR"), QStringLiteral("CAPCODE4"));
    TaxListBtn = cashbook::pickListButton(SetupGroup, QStringLiteral("Expense ledger accounts"));
    TaxLabel = new QLabel(SetupGroup);
    cashbook::fitLookupLabels({LoanLabel, TaxLabel});

    auto* period = new QGroupBox(QStringLiteral("  Current Period  "), SetupGroup);
    BegDatePicker = ui::longDateEdit(period);
    EndDatePicker = ui::longDateEdit(period);
    YearCombo = new QComboBox(period);
    // Editable, so that setCurrentText in loadRecord can show a year that is not in the list. The
    // list runs from 2000/2001 to 2020/2021, and a box that was not editable would ignore any
    // other text.
    YearCombo->setEditable(true);
    for (int y = 2000; y <= 2020; ++y)
        YearCombo->addItem(QStringLiteral("%1/%2").arg(y).arg(y + 1));
    auto* periodGrid = new QGridLayout(period);
    periodGrid->addWidget(cashbook::captionFor(QStringLiteral("&Beginning date "), BegDatePicker, period), 0, 0);
    periodGrid->addWidget(BegDatePicker, 1, 0);
    periodGrid->addWidget(cashbook::captionFor(QStringLiteral("&Last date "), EndDatePicker, period), 0, 1);
    periodGrid->addWidget(EndDatePicker, 1, 1);
    periodGrid->addWidget(cashbook::captionFor(QStringLiteral("Current &year"), YearCombo, period), 0, 2);
    periodGrid->addWidget(YearCombo, 1, 2);
    periodGrid->setColumnStretch(3, 1);

    auto* setup = new QGridLayout(SetupGroup);
    setup->addWidget(cashbook::captionFor(QStringLiteral("&Description"), DescEdit, SetupGroup), 0, 0);
    setup->addWidget(DescEdit, 0, 1);
    setup->addWidget(cashbook::captionFor(QStringLiteral("L&oan account :"), LoanEdit, SetupGroup), 1, 0);
    setup->addLayout(labelRow(LoanEdit, LoanListBtn, LoanLabel), 1, 1);
    setup->addWidget(cashbook::captionFor(QStringLiteral("&Prepaid tax account :"), TaxEdit, SetupGroup), 2, 0);
    setup->addLayout(labelRow(TaxEdit, TaxListBtn, TaxLabel), 2, 1);
    setup->addWidget(period, 3, 0, 1, 2);
    setup->setColumnStretch(1, 1);

    NewBtn = cashbook::formButton(this, QStringLiteral("New"), &TJournal_Control_Form::NewBtnClick);
    EditBtn = cashbook::formButton(this, QStringLiteral("Edit"), &TJournal_Control_Form::EditBtnClick);
    SaveBtn = cashbook::formButton(this, QStringLiteral("Save"), &TJournal_Control_Form::SaveBtnClick);
    CancelBtn = cashbook::formButton(this, QStringLiteral("Cancel"), &TJournal_Control_Form::CancelBtnClick);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setAutoDefault(false);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(LoanListBtn, &QToolButton::clicked, this, [this] { LoanListBtnClick(); });
    connect(TaxListBtn, &QToolButton::clicked, this, [this] { TaxListBtnClick(); });
    // Connected before any record is loaded, so that setText in loadRecord also runs the lookup
    // and fills the description label.
    connect(LoanEdit, &QLineEdit::textChanged, this, [this] { LoanEditChange(); });
    connect(TaxEdit, &QLineEdit::textChanged, this, [this] { TaxEditChange(); });

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .exit = ExitBtn});
    // The period box and the entry fields are children of SetupGroup, so this one rule covers them
    // all.
    mode_->setRule(SetupGroup, [](ui::RecordMode::State s) { return s != ui::RecordMode::Browse; });
    mode_->setFocusTargets(ExitBtn, DescEdit);
    setEscapeButton(ExitBtn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SetupGroup);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(760, 360);
}

// Answers from the RecordMode, not from bNew and bEditing, so a mode change is what makes the form
// count as being edited.
bool TJournal_Control_Form::isEditing() const
{
    return mode_->changing();
}

void TJournal_Control_Form::FormActivate()
{
    // Activation can come again while the form is open. Loading a second time would return the
    // screen to Browse and overwrite what the user is typing.
    if (opened_)
        return;
    // Set before the load is tried, so a failed load shows its message once and is not repeated
    // until FormClose resets the flag.
    opened_ = true;
    try {
        // Read before loadRecord, which puts the name in the window title.
        busName_ = company::companySettings(connection(), iCoyCode).name;
        bNew = false;
        bEditing = false;
        loadRecord();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TJournal_Control_Form::FormClose()
{
    closeConnection();
    opened_ = false;
}

void TJournal_Control_Form::loadRecord()
{
    // Browse has to come before the boxes are filled. Filling them runs accountChanged, which
    // warns about the kind of account only while the mode is a changing one.
    mode_->setMode(ui::RecordMode::Browse);
    const std::optional<ControlRecord> record = controlRecord(connection(), iCoyCode);
    // Only one of the two buttons is offered: New without a record, Edit with one.
    NewBtn->setVisible(!record);
    EditBtn->setVisible(record.has_value());
    if (!record) {
        const QDate today = sys::today();
        DescEdit->clear();
        BegDatePicker->setDate(today);
        // These are proposals that reach the database only through Save. Opened on 1 March 2025,
        // the screen proposes 1 March 2025 to 1 March 2026 and the year 2025/2026.
        EndDatePicker->setDate(today.addDays(365));
        YearCombo->setCurrentText(QStringLiteral("%1/%2").arg(today.year()).arg(today.year() + 1));
        setWindowTitle(NoLedgerControlText);
        for (QLineEdit* box : {LoanEdit, TaxEdit})
            box->clear();
        // Cleared explicitly, because clearing a box that is already empty sends no change signal
        // and would leave its label alone.
        for (QLabel* label : {LoanLabel, TaxLabel})
            label->clear();
        return;
    }
    setWindowTitle(QStringLiteral("Maintaining ledger control for : ") + busName_);
    DescEdit->setText(record->description);
    BegDatePicker->setDate(record->begin);
    EndDatePicker->setDate(record->end);
    YearCombo->setCurrentText(record->year);
    LoanEdit->setText(record->loan);
    TaxEdit->setText(record->prepaidTax);
}

// Serves both account boxes; loan selects which kind of account draws a warning. An empty box
// clears the label, an unknown code puts a message in it, and a known code shows the account's
// description.
void TJournal_Control_Form::accountChanged(QLineEdit* box, QLabel* label, bool loan)
{
    if (box->text().trimmed().isEmpty()) {
        label->clear();
        return;
    }
    try {
        const cashbook::LedgerAccount account = cashbook::ledgerAccount(connection(), iCoyCode, box->text());
        if (!account.found) {
            label->setText(CodeNotFoundText);
            return;
        }
        // The kind is checked only while adding or editing, so a stored code of the other kind
        // loads without a message. After a warning the label keeps its previous text, because the
        // method returns before setting it.
        if (mode_->changing() && loan && account.expense()) {
            ui::showWarning(LoanMustBeIncomeText);
            return;
        }
        if (mode_->changing() && !loan && account.income()) {
            ui::showWarning(PrepaidTaxMustBeExpenseText);
            return;
        }
        label->setText(account.description);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TJournal_Control_Form::LoanEditChange()
{
    accountChanged(LoanEdit, LoanLabel, true);
}

void TJournal_Control_Form::TaxEditChange()
{
    accountChanged(TaxEdit, TaxLabel, false);
}

void TJournal_Control_Form::LoanListBtnClick()
{
    company::pickLedgerAccount(this, iCoyCode, LoanEdit, {.tranType = QStringLiteral("INC")});
}

void TJournal_Control_Form::TaxListBtnClick()
{
    company::pickLedgerAccount(this, iCoyCode, TaxEdit, {.tranType = QStringLiteral("EXP")});
}

// Keeps the dates and year that loadRecord proposed and adds a description built from the company
// name.
void TJournal_Control_Form::NewBtnClick()
{
    bNew = true;
    mode_->setMode(ui::RecordMode::Add);
    DescEdit->setText(QStringLiteral("Journal control for :  ") + busName_);
}

void TJournal_Control_Form::EditBtnClick()
{
    bEditing = true;
    mode_->setMode(ui::RecordMode::Edit);
}

// Typed changes are dropped by reading the record again, or by going back to the proposed values
// when there is none.
void TJournal_Control_Form::CancelBtnClick()
{
    bNew = false;
    bEditing = false;
    loadRecord();
}

void TJournal_Control_Form::SaveBtnClick()
{
    // The values are matched to the fields of ControlRecord by position, so their order here must
    // follow the order in that structure.
    const ControlRecord record{DescEdit->text(),     BegDatePicker->date(), EndDatePicker->date(),
                               YearCombo->currentText(), LoanEdit->text(),  TaxEdit->text()};
    try {
        // bNew is not passed on: saveControlRecord looks in the tables itself to choose between
        // insert and update.
        saveControlRecord(connection(), iCoyCode, record, busName_);
    } catch (const db::Error&) {
        ui::showFailure(LedgerControlNotSavedText);
        // Leaves before the mode changes, so the typed values stay in the boxes for another try.
        return;
    }
    bNew = false;
    bEditing = false;
    loadRecord();
}

} // namespace ledger
