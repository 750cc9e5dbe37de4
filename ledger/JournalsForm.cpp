// The journal accounts screen.
#include "ledger/JournalsForm.h"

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
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenLayout.h"

namespace ledger {

// Lists one company's journal accounts in a grid and lets the user add, change or delete them
// through the boxes above it. FormActivate opens the list; openAccounts reads it into a query that
// the grid shows, and showAccount copies the current row into the boxes. Saves and deletes go
// through saveJournalAccount and deleteJournalAccount, after which the list is read again. Two
// flags tie this together: bTablesOpen mutes the grid's row callback while the list or the boxes
// are being filled, and bAcctOk, set by defaultChanged, holds Save back until the default accounts
// are accepted.
TJournalsForm::TJournalsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("JournalsForm"))
{
    setActivation(ui::Activation::WindowReturn);
    cashbook::setAccountingHelp(this, 1660);
    setCloseWarning(QStringLiteral("To exit complete the entry, or cancel."));

    AccountGroup = new QGroupBox(QStringLiteral("  Journal Account  "), this);
    CodeEdit = new ui::CodeBox(AccountGroup);
    ui::fitToColumn(CodeEdit, QStringLiteral("CBJOURNAL"), QStringLiteral("JCODE"));
    DescEdit = new QLineEdit(AccountGroup);
    ui::fitToColumn(DescEdit, QStringLiteral("CBJOURNAL"), QStringLiteral("JDESC"));
    DescEdit->setMaximumWidth(420);
    BalanceLabel = new QLabel(AccountGroup);
    DrEdit = new QLineEdit(AccountGroup);
    ui::fitToColumn(DrEdit, QStringLiteral("CBJOURNAL"), QStringLiteral("JDEFDRLNK"));
    DrListBtn = cashbook::pickListButton(AccountGroup, QStringLiteral("Ledger accounts"));
    DrLabel = new QLabel(AccountGroup);
    CrEdit = new QLineEdit(AccountGroup);
    ui::fitToColumn(CrEdit, QStringLiteral("CBJOURNAL"), QStringLiteral("JDEFCRLNK"));
    CrListBtn = cashbook::pickListButton(AccountGroup, QStringLiteral("Ledger accounts"));
    CrLabel = new QLabel(AccountGroup);
    cashbook::fitLookupLabels({DrLabel, CrLabel, BalanceLabel});
    auto* boxes = new QGridLayout(AccountGroup);
    boxes->addWidget(cashbook::captionFor(QStringLiteral("&Code :"), CodeEdit, AccountGroup), 0, 0);
    boxes->addLayout(cashbook::widgetRow({CodeEdit}), 0, 1);
    boxes->addWidget(cashbook::captionFor(QStringLiteral("&Description :"), DescEdit, AccountGroup), 1, 0);
    boxes->addWidget(DescEdit, 1, 1);
    boxes->addWidget(BalanceLabel, 2, 1);
    boxes->addWidget(cashbook::captionFor(QStringLiteral("Default D&r acct  :"), DrEdit, AccountGroup), 3, 0);
    boxes->addLayout(labelRow(DrEdit, DrListBtn, DrLabel), 3, 1);
    boxes->addWidget(cashbook::captionFor(QStringLiteral("Default C&r acct :"), CrEdit, AccountGroup), 4, 0);
    boxes->addLayout(labelRow(CrEdit, CrListBtn, CrLabel), 4, 1);
    boxes->setColumnStretch(1, 1);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("JCODE"), QStringLiteral("Code"), 70, 70},
                         {QStringLiteral("JDESC"), QStringLiteral("Description"), 350, 350},
                         {QStringLiteral("JDEFDRLNK"), QStringLiteral("Default Dr Acct"), 100, 50},
                         {QStringLiteral("JDEFCRLNK"), QStringLiteral("Default Cr Acct"), 100, 50},
                         ui::GridColumn::money(QStringLiteral("JCURRBAL"), QStringLiteral("Current Bal."), 100)});
    // A row change refills the boxes while browsing; in New or Edit that would overwrite what the
    // user is typing. bTablesOpen is tested first because it is false until the form is activated,
    // when mode_ may not exist yet.
    DBGrid1->setRowChanged([this](int) {
        if (bTablesOpen && mode_->browsing())
            showAccount();
    });
    Navigator = new ui::RecordNavigator(this, DBGrid1, QStringLiteral("journal account"));

    NewBtn = cashbook::formButton(this, QStringLiteral("New "), &TJournalsForm::NewBtnClick);
    EditBtn = cashbook::formButton(this, QStringLiteral("Edit"), &TJournalsForm::EditBtnClick);
    SaveBtn = cashbook::formButton(this, QStringLiteral("Save"), &TJournalsForm::SaveBtnClick);
    CancelBtn = cashbook::formButton(this, QStringLiteral("Cancel"), &TJournalsForm::CancelBtnClick);
    DeleteBtn = cashbook::formButton(this, QStringLiteral("Delete"), &TJournalsForm::DeleteBtnClick);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // Keeps Enter in a box from pressing Exit when the form runs as a dialog.
    ExitBtn->setAutoDefault(false);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(DrListBtn, &QToolButton::clicked, this, [this] { DrListBtnClick(); });
    connect(CrListBtn, &QToolButton::clicked, this, [this] { CrListBtnClick(); });
    connect(DrEdit, &QLineEdit::textChanged, this, [this] { DrEditChange(); });
    connect(CrEdit, &QLineEdit::textChanged, this, [this] { CrEditChange(); });

    // The text handlers connected above use mode_, so it has to exist before the text of DrEdit or
    // CrEdit changes.
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // This rule reads bAcctOk, so code that changes the flag has to follow with mode_->refresh()
    // or a mode change for the button to show it.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bAcctOk; });
    // The code identifies the account when it is saved and is part of the link its lines carry
    // ("ADJ" in company 1 gives "ADJ-1"), so it is open for typing while adding and not in Edit.
    mode_->setRule(CodeEdit, [](ui::RecordMode::State s) { return s == ui::RecordMode::Add; });
    mode_->setRule(AccountGroup, [](ui::RecordMode::State s) { return s != ui::RecordMode::Browse; });
    mode_->setBrowseWidgets({DBGrid1, Navigator});
    mode_->setFocusTargets(DBGrid1, nullptr);
    setEscapeButton(ExitBtn);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    buttons->addStretch(1);
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, ExitBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AccountGroup);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(860, 560);
    // Tab goes from box to box; the account look-ups are reached after them.
    ui::tabInScreenOrder(this);
}

TJournalsForm::~TJournalsForm()
{
    // The grid holds a plain pointer to the query. accounts_ is destroyed with the members, before
    // the base class deletes the child widgets, so the grid has to let go of it first.
    DBGrid1->clearSource();
}

bool TJournalsForm::isEditing() const
{
    return mode_->changing();
}

// Can run more than once while the form is up; bTablesOpen makes the later calls do nothing until
// FormClose resets it. If the first read fails the flag stays false, and the next activation tries
// again.
void TJournalsForm::FormActivate()
{
    if (bTablesOpen)
        return;
    try {
        setWindowTitle(QStringLiteral("Journal accounts maintenance for:  ")
                       + company::companySettings(connection(), iCoyCode).name);
        mode_->setMode(ui::RecordMode::Browse);
        openAccounts({});
        bTablesOpen = true;
        // Called by hand because the row callback was muted while openAccounts placed the cursor.
        showAccount();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TJournalsForm::FormClose()
{
    // The order matters: the grid lets go of the query, then the query goes, then the connection
    // it was made on.
    DBGrid1->clearSource();
    accounts_.reset();
    closeConnection();
    bTablesOpen = false;
}

// Leaves the boxes as they are: row changes are muted here, so the callers follow with
// showAccount. A db::Error passes to the caller.
void TJournalsForm::openAccounts(const QString& code)
{
    const bool open = bTablesOpen;
    bTablesOpen = false;
    // Assigning accounts_ below destroys the old query, which the grid must no longer point to.
    DBGrid1->clearSource();
    accounts_ = std::make_unique<db::Query>(connection());
    accounts_->setSql(QStringLiteral("SELECT * FROM CBJOURNAL WHERE COYCODE = :iCoyCode ORDER BY JCODE"));
    accounts_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    accounts_->open();
    DBGrid1->setSource(accounts_.get());
    // An empty `code`, or one no longer in the list, falls back to the first row.
    if (code.isEmpty() || DBGrid1->findRow(QStringLiteral("JCODE"), code) < 0)
        DBGrid1->selectFirst();
    bTablesOpen = open;
}

// Fills the boxes from the grid's current row, or empties them when there is none. Setting DrEdit
// and CrEdit fires their change handlers; while browsing these look up descriptions but ask
// nothing.
void TJournalsForm::showAccount()
{
    const bool open = bTablesOpen;
    bTablesOpen = false;
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0) {
        for (QLineEdit* box : {CodeEdit, DescEdit, DrEdit, CrEdit})
            box->clear();
        for (QLabel* label : {BalanceLabel, DrLabel, CrLabel})
            label->clear();
    } else {
        const auto value = [this](const char* field) { return DBGrid1->currentValue(QString::fromLatin1(field)); };
        CodeEdit->setText(value("JCODE").toString().trimmed());
        DescEdit->setText(value("JDESC").toString());
        DrLabel->clear();
        CrLabel->clear();
        DrEdit->setText(value("JDEFDRLNK").toString().trimmed());
        CrEdit->setText(value("JDEFCRLNK").toString().trimmed());
        const sys::Money balance = db::moneyValue(value("JCURRBAL"), QStringLiteral("JCURRBAL"));
        BalanceLabel->setText(balance.isZero()
                                  ? QStringLiteral("Current balance is zero.  All journal adjustments have been posted.")
                                  : QStringLiteral("Current balance is: ") + balance.text() + QStringLiteral(".")
                                        + QStringLiteral("There are entries to post."));
    }
    bTablesOpen = open;
    mode_->refresh();
}

// Runs at each change of the text, so typing "400" looks up "4", "40" and "400". Text that is
// empty or names no ledger account returns early and leaves bAcctOk as it was. Once the account is
// found, its type is compared with that of the other default account.
void TJournalsForm::defaultChanged(bool debit)
{
    QLineEdit* box = debit ? DrEdit : CrEdit;
    QLineEdit* other = debit ? CrEdit : DrEdit;
    if (box->text().trimmed().isEmpty())
        return;
    try {
        const cashbook::LedgerAccount account = cashbook::ledgerAccount(connection(), iCoyCode, box->text());
        if (!account.found)
            return;
        (debit ? DrLabel : CrLabel)->setText(account.description);
        // The types matter only in New and Edit, and only when there is a second account to
        // compare with.
        if (!mode_->changing() || other->text().trimmed().isEmpty())
            return;
        const cashbook::LedgerAccount otherAccount = cashbook::ledgerAccount(connection(), iCoyCode, other->text());
        // A second account that is not in the ledger raises no question. When both are found and
        // their types differ, the user's answer becomes bAcctOk: No keeps Save off until a later
        // change settles it.
        if (otherAccount.found && otherAccount.typeCode != account.typeCode) {
            ui::beep();
            bAcctOk = ui::askYesNo(debit ? DebitTypeDiffersText : CreditTypeDiffersText);
        } else {
            // Also lifts an earlier No, once the accounts agree.
            bAcctOk = true;
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    mode_->refresh();
}

void TJournalsForm::DrEditChange()
{
    defaultChanged(true);
}

void TJournalsForm::CrEditChange()
{
    defaultChanged(false);
}

// A code the pick list puts into DrEdit fires textChanged, so it goes through the same check as a
// typed one.
void TJournalsForm::DrListBtnClick()
{
    company::pickLedgerAccount(this, iCoyCode, DrEdit);
}

void TJournalsForm::CrListBtnClick()
{
    company::pickLedgerAccount(this, iCoyCode, CrEdit);
}

void TJournalsForm::NewBtnClick()
{
    // A new account starts unaccepted: Save opens once both default boxes are filled and the one
    // changed last names a ledger account. With "400" as debit and the credit box still empty,
    // defaultChanged returns before it touches the flag.
    bAcctOk = false;
    mode_->setMode(ui::RecordMode::Add);
    for (QLineEdit* box : {CodeEdit, DescEdit, DrEdit, CrEdit})
        box->clear();
    for (QLabel* label : {BalanceLabel, DrLabel, CrLabel})
        label->clear();
    mode_->refresh();
    CodeEdit->setFocus();
}

void TJournalsForm::EditBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    // The stored pair counts as accepted, so a changed description can be saved without the
    // question about types.
    bAcctOk = true;
    mode_->setMode(ui::RecordMode::Edit);
}

void TJournalsForm::CancelBtnClick()
{
    // Browse comes first, so that showAccount can put the stored accounts back without
    // defaultChanged asking about their types.
    mode_->setMode(ui::RecordMode::Browse);
    showAccount();
}

void TJournalsForm::SaveBtnClick()
{
    // Filled by position: code, description, debit, credit. All four are strings, so a swapped
    // pair would still compile. The refusals below return with the mode unchanged, leaving the
    // typed text in place to be corrected.
    const JournalAccount account{CodeEdit->text(), DescEdit->text(), DrEdit->text(), CrEdit->text()};
    switch (saveJournalAccount(connection(), iCoyCode, account, mode_->adding())) {
    case AccountSave::NoCode:
        ui::refuse(NoJournalCodeText);
        return;
    case AccountSave::Duplicate:
        ui::refuse(DuplicateJournalCodeText);
        return;
    case AccountSave::NotSaved:
        ui::showFailure(JournalAccountNotSavedText);
        return;
    case AccountSave::Saved:
        break;
    }
    mode_->setMode(ui::RecordMode::Browse);
    try {
        openAccounts(account.code.trimmed());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    showAccount();
}

void TJournalsForm::DeleteBtnClick()
{
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    if (!ui::askYesNo(ConfirmDeleteJournalAccountText))
        return;
    // Row and code are taken before the list is read again, which moves to the first row. Deleting
    // row 1 of 4 leaves its follower at row 1; deleting row 3 leaves three rows, and min(3, 2)
    // picks row 2, the new last one.
    const int row = DBGrid1->currentRow();
    const QString code = DBGrid1->currentValue(QStringLiteral("JCODE")).toString().trimmed();
    const AccountDelete result = deleteJournalAccount(connection(), iCoyCode, code);
    // Posted lines count too, so an account with a balance of zero can still be refused.
    if (result == AccountDelete::HasLines) {
        ui::refuse(JournalAccountHasLinesText);
        return;
    }
    if (result == AccountDelete::NotDeleted) {
        ui::showFailure(JournalAccountNotDeletedText);
        return;
    }
    try {
        openAccounts({});
        // The account that followed the deleted one.
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(std::min(row, DBGrid1->rowCount() - 1));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // When the only account was deleted there is no row to select, and this call empties the
    // boxes.
    showAccount();
}

} // namespace ledger
