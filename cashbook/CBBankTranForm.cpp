// The bank transactions screen.
#include "cashbook/CBBankTranForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/AcctSelForm.h"
#include "company/AcctsListForm.h"
#include "cashbook/BankRecords.h"
#include "cashbook/BankStatementDiaForm.h"
#include "cashbook/CBDetailedTransAuditDiaForm.h"
#include "cashbook/CBBnkTranListForm.h"
#include "cashbook/CBCshTrnForm.h"
#include "cashbook/ChqEntryForm.h"
#include "cashbook/DepositDetailsForm.h"
#include "cashbook/FormLook.h"
#include "cashbook/ReceiptBanking.h"
#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace cashbook {

namespace {

// Runs the bank transactions screen: a current account, the list of its transactions and an entry
// panel for one of them. chooseAccount sets account_, readList fills the list, and showTransaction
// loads the selected row into the panel and shown_. setMode moves the form between browsing,
// adding and editing; after a posting the account and the list are read again. filling_ marks
// changes made by the code itself, so that the handlers which test it hold back. With bExportTotal
// set, the form takes deposits not on the statement and hands their total back in TranTotal.
const QString kBrowsing = QStringLiteral("Browsing transactions.");
const QString kCreating = QStringLiteral("Creating new transaction.");
const QString kEditing = QStringLiteral("Editing transaction.");
const QString kEmptyAmount = QStringLiteral("00.00");

// A box for display alone: read-only and without focus, so the tab key passes it by.
QLineEdit* balanceBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaximumWidth(100);
    return box;
}

} // namespace

TCBBankTranForm::TCBBankTranForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBBankTranForm"))
{
    setAccountingHelp(this, 440);
    setCloseWarning(MustSaveOrCancelText);
    // Has to exist before buildLayout connects the handlers, because PurposeEditChange, clearEntry
    // and others use purpose_ without testing the pointer. Later resets assign a fresh
    // LedgerAccount to it and keep the object.
    purpose_ = std::make_unique<LedgerAccount>();
    buildLayout();
}

TCBBankTranForm::~TCBBankTranForm()
{
    // The grid works on the plain pointer that readList took from rows_. As a child widget it
    // outlives that member, so it has to let go of the list first.
    DBGrid1->clearSource();
}

// Creates the widgets, lays them out and connects the edit signals last. Filling the combo and the
// boxes would otherwise run handlers that query the database before the company and the account
// are known.
void TCBBankTranForm::buildLayout()
{
    const auto caption = captionFor;
    auto row = [](std::initializer_list<QWidget*> widgets, bool stretch = true) { return widgetRow(widgets, stretch); };

    // The current account.
    auto* accountGroup = new QGroupBox(QStringLiteral("  Current bank account "), this);
    BankCodeEdit = new QLineEdit(accountGroup);
    ui::fitToColumn(BankCodeEdit, QStringLiteral("CBBNKACT"), QStringLiteral("BANKCODE"));
    AcctNoEdit = new QLineEdit(accountGroup);
    ui::fitToColumn(AcctNoEdit, QStringLiteral("CBBNKACT"), QStringLiteral("ACCTNO"));
    AcctListBtn = pickListButton(accountGroup, QStringLiteral("View/select from bank account list"));
    AcctDescLabel = new QLabel(accountGroup);
    OpenBalEdit = balanceBox(accountGroup);
    CurrBalEdit = balanceBox(accountGroup);
    ODAmountEdit = balanceBox(accountGroup);
    AccountNavigator = new ui::RecordNavigator(
        accountGroup, ui::RecordNavigator::Step([this](int step) {
            // Stepping is held to browsing, so an open entry cannot land in another account, and
            // to the normal mode, because in export mode the account stays as it was on opening.
            if (!bBrowsing || bExportTotal)
                return;
            // With no account to step to, the result is empty and the form stays where it is.
            if (const auto next = steppedAccount(bankAccounts(connection(), sActCoy.toInt()), bankLink(), step))
                chooseAccount(next->bankCode, next->acctNo);
        }),
        QStringLiteral("Move through the bank accounts"));
    auto* accountGrid = new QGridLayout(accountGroup);
    accountGrid->addWidget(caption(QStringLiteral("Bank :"), BankCodeEdit, accountGroup), 0, 0);
    accountGrid->addLayout(row({BankCodeEdit, AccountNavigator}), 0, 1);
    accountGrid->addWidget(caption(QStringLiteral("Bank Acct  :"), AcctNoEdit, accountGroup), 1, 0);
    accountGrid->addLayout(row({AcctNoEdit, AcctListBtn, AcctDescLabel}, false), 1, 1);
    accountGrid->addLayout(row({caption(QStringLiteral("Opening Balance :"), OpenBalEdit, accountGroup), OpenBalEdit,
                                caption(QStringLiteral("Current Balance :"), CurrBalEdit, accountGroup), CurrBalEdit,
                                caption(QStringLiteral("Overdraft :"), ODAmountEdit, accountGroup), ODAmountEdit}),
                           2, 0, 1, 2);
    accountGrid->setColumnStretch(1, 1);

    // The list.
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("TRANDATE"), QStringLiteral("Trans Date"), 90},
                         {QStringLiteral("REASON"), QStringLiteral("Narrative"), 300, 200},
                         {QStringLiteral("PURPOSE"), QStringLiteral("Ledger account"), 100},
                         ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 90),
                         {QStringLiteral("SOURCE"), QStringLiteral("Trans type"), 90}});
    DBGrid1->setTitleClicked([this](int column) { TitleClick(column); });
    DBGrid1->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    // readList sets filling_ while it places the selection and then calls showTransaction itself.
    // Without the test the panel would be loaded a second time, from a list still being set up.
    DBGrid1->setRowChanged([this](int) {
        if (bBrowsing && !filling_)
            showTransaction();
    });
    TranNavigator = new ui::RecordNavigator(this, DBGrid1, QStringLiteral("Move through the transactions"));

    // The entry panel.
    EntryPanel = new QGroupBox(QStringLiteral("  Maintain transaction"), this);
    TypeGroup = new QGroupBox(QStringLiteral(" Type "), EntryPanel);
    DepositRadio = new QRadioButton(QStringLiteral("Deposit"), TypeGroup);
    WithdrawalRadio = new QRadioButton(QStringLiteral("Withdrawal"), TypeGroup);
    TransferRadio = new QRadioButton(QStringLiteral("Transfer"), TypeGroup);
    InterestRadio = new QRadioButton(QStringLiteral("Interest"), TypeGroup);
    FeesRadio = new QRadioButton(QStringLiteral("Fees/Debits"), TypeGroup);
    auto* types = new QVBoxLayout(TypeGroup);
    // The group gives one signal for the five buttons. The handler asks entryType which button is
    // checked and does not use the id.
    auto* typeButtons = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton* r : {DepositRadio, WithdrawalRadio, TransferRadio, InterestRadio, FeesRadio}) {
        types->addWidget(r);
        typeButtons->addButton(r, id++);
    }
    DepositRadio->setChecked(true);
    RefEdit = new QLineEdit(EntryPanel);
    // Up to ten digits, or none at all. The largest number, 9999999999, fits the qint64 of
    // refNumber and is still exact as the double bound for TRANNUM.
    RefEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), RefEdit));
    RefEdit->setMaximumWidth(100);
    DateEdit = new QDateEdit(EntryPanel);
    DateEdit->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DateEdit->setCalendarPopup(true);
    // With no transaction shown the box is blank, as the other boxes are: it rests on its
    // earliest date, which shows as a blank.
    DateEdit->setSpecialValueText(QStringLiteral(" "));
    PurposeEdit = new ui::CodeBox(EntryPanel);
    ui::fitToColumn(PurposeEdit, QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"));
    PurposeListBtn = pickListButton(EntryPanel, QStringLiteral("View/select from account list"));
    PurposeDescLabel = new QLabel(EntryPanel);
    DeptLabel = new QLabel(EntryPanel);
    AmountEdit = new ui::NumberBox(EntryPanel);
    AmountEdit->setMaximumWidth(110);
    TaxEdit = new ui::NumberBox(EntryPanel);
    TaxEdit->setMaximumWidth(110);
    NarrativeEdit = new QLineEdit(EntryPanel);
    ui::fitToColumn(NarrativeEdit, QStringLiteral("CBBNKTR"), QStringLiteral("REASON"));
    NarrativeEdit->setMinimumWidth(300);
    NarrativeEdit->setMaximumWidth(420);
    SourceCombo = new QComboBox(EntryPanel);
    // TypeGroupClick, HasDetailsCheckClick and AddBtnClick choose Misc, Interest, Fees and Details
    // by their text, and a combo without editing can select only what is in its list, so these
    // entries have to stay.
    SourceCombo->addItems({source::Eftpos, source::CreditCard, source::Cash, source::Transfer, source::Cheque,
                           source::Misc, source::Atm, source::Fees, source::Interest, source::Recurring,
                           source::Details});
    SourceCombo->setToolTip(QStringLiteral("Select to enable reporting on transaction sources"));
    HasDetailsCheck = new QCheckBox(QStringLiteral("Has details"), EntryPanel);
    HasDetailsCheck->setToolTip(QStringLiteral("Check this if the transaction is for multiple journal accounts"));
    ZeroRatedCheck = new QCheckBox(QStringLiteral("Zero Rated"), EntryPanel);
    ReconciledCheck = new QCheckBox(QStringLiteral("Reconciled"), EntryPanel);
    // Shown for information: the mark comes from the stored row. refreshControls reads it from
    // this box to lock the amount, the tax and the zero rating.
    ReconciledCheck->setEnabled(false);
    DestPanel = new QWidget(EntryPanel);
    DestCaption = new QLabel(QStringLiteral("To Account  :"), DestPanel);
    DestBankEdit = new QLineEdit(DestPanel);
    ui::fitToColumn(DestBankEdit, QStringLiteral("CBBNKACT"), QStringLiteral("BANKCODE"));
    DestAcctEdit = new QLineEdit(DestPanel);
    ui::fitToColumn(DestAcctEdit, QStringLiteral("CBBNKACT"), QStringLiteral("ACCTNO"));
    DestCaption->setBuddy(DestBankEdit);
    DestListBtn = pickListButton(DestPanel, QStringLiteral("View/select from bank account list"));
    DestDescLabel = new QLabel(DestPanel);
    DestOpenEdit = balanceBox(DestPanel);
    DestCurrEdit = balanceBox(DestPanel);
    DestODEdit = balanceBox(DestPanel);
    auto* dest = new QGridLayout(DestPanel);
    dest->setContentsMargins(0, 0, 0, 0);
    dest->addWidget(DestCaption, 0, 0);
    dest->addLayout(row({DestBankEdit, DestAcctEdit, DestListBtn, DestDescLabel}, false), 0, 1);
    dest->addLayout(row({caption(QStringLiteral("Opening balance :"), DestOpenEdit, DestPanel), DestOpenEdit,
                         caption(QStringLiteral("Current Balance :"), DestCurrEdit, DestPanel), DestCurrEdit,
                         caption(QStringLiteral("Overdraft :"), DestODEdit, DestPanel), DestODEdit}),
                    1, 1);
    dest->setColumnStretch(1, 1);

    PurposeCaption = caption(QStringLiteral("Purpose :"), PurposeEdit, EntryPanel);
    TaxCaption = caption(QStringLiteral("Tax :"), TaxEdit, EntryPanel);
    SourceCaption = caption(QStringLiteral("Source :"), SourceCombo, EntryPanel);
    auto* panel = new QGridLayout(EntryPanel);
    panel->addWidget(TypeGroup, 0, 0, 5, 1);
    panel->addWidget(caption(QStringLiteral("Ref. No. :"), RefEdit, EntryPanel), 0, 1);
    panel->addLayout(row({RefEdit, caption(QStringLiteral("Date :"), DateEdit, EntryPanel), DateEdit,
                          ReconciledCheck}),
                     0, 2);
    panel->addWidget(PurposeCaption, 1, 1);
    panel->addLayout(row({PurposeEdit, PurposeListBtn, PurposeDescLabel}, false), 1, 2);
    panel->addWidget(DeptLabel, 2, 2);
    panel->addWidget(caption(QStringLiteral("Amount : "), AmountEdit, EntryPanel), 3, 1);
    panel->addLayout(row({AmountEdit, TaxCaption, TaxEdit, ZeroRatedCheck, HasDetailsCheck}), 3, 2);
    panel->addWidget(caption(QStringLiteral("Narrative :"), NarrativeEdit, EntryPanel), 4, 1);
    panel->addLayout(row({NarrativeEdit, SourceCaption, SourceCombo}), 4, 2);
    panel->addWidget(DestPanel, 5, 0, 1, 3);
    panel->setColumnStretch(2, 1);

    // Commands.
    auto button = [this](const QString& text, void (TCBBankTranForm::*handler)()) { return formButton(this, text, handler); };
    AddBtn = button(QStringLiteral("Add F2"), &TCBBankTranForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TCBBankTranForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TCBBankTranForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TCBBankTranForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TCBBankTranForm::DeleteBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TCBBankTranForm::ExitBtnClick);
    DetailsBtn = button(QStringLiteral("Details"), &TCBBankTranForm::DetailsBtnClick);
    ReceiptsBtn = button(QStringLiteral("Customer receipts"), &TCBBankTranForm::ReceiptsBtnClick);
    MiscTransBtn = button(QStringLiteral("Misc trans"), &TCBBankTranForm::MiscTransBtnClick);
    TransactionsBtn = button(QStringLiteral("Transactions"), &TCBBankTranForm::TransactionsBtnClick);
    StatementBtn = button(QStringLiteral("Statement"), &TCBBankTranForm::StatementBtnClick);
    ViewTransBtn = button(QStringLiteral("View/select transactions"), &TCBBankTranForm::ViewTransBtnClick);
    UpdateBalanceBtn = button(QStringLiteral("UpDate Balance"), &TCBBankTranForm::UpdateBalanceBtnClick);
    CancelUpdateBtn = button(QStringLiteral("Cancel update"), &TCBBankTranForm::CancelUpdateBtnClick);
    const std::pair<int, QPushButton*> keys[] = {{Qt::Key_F2, AddBtn},
                                                 {Qt::Key_F3, EditBtn},
                                                 {Qt::Key_F4, SaveBtn},
                                                 {Qt::Key_F5, CancelBtn},
                                                 {Qt::Key_F6, DeleteBtn}};
    for (const auto& [key, b] : keys)
        setFunctionKeyButton(key, b);
    setEscapeButton(CancelBtn);
    TotalCaption = new QLabel(QStringLiteral("Transaction total :"), this);
    TotalLabel = new QLabel(this);
    StatusPanel1 = new QLabel(kBrowsing, this);
    StatusPanel2 = new QLabel(sys::today().toString(QStringLiteral("dd MMMM yyyy")), this);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(TranNavigator);
    for (QWidget* w : std::initializer_list<QWidget*>{ViewTransBtn, TransactionsBtn, StatementBtn})
        listRow->addWidget(w);
    listRow->addStretch();
    listRow->addWidget(TotalCaption);
    listRow->addWidget(TotalLabel);
    auto* commands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, DetailsBtn,
                                                      ReceiptsBtn, MiscTransBtn})
        commands->addWidget(w);
    commands->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{UpdateBalanceBtn, CancelUpdateBtn, ExitBtn})
        commands->addWidget(w);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPanel1, 1);
    status->addWidget(StatusPanel2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(accountGroup);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(listRow);
    layout->addWidget(EntryPanel);
    layout->addLayout(commands);
    layout->addLayout(status);
    fitLookupLabels({AcctDescLabel, PurposeDescLabel, DeptLabel, DestDescLabel});
    // Code boxes as wide as their codes.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{BankCodeEdit, AcctNoEdit, DestBankEdit, DestAcctEdit, PurposeEdit})
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::min(box->maxLength(), 16) + 12);
    // What only some types and modes show starts hidden, so the first showing is not widened by
    // buttons that the activation then hides.
    for (QWidget* w : std::initializer_list<QWidget*>{DetailsBtn, MiscTransBtn, ReceiptsBtn, UpdateBalanceBtn,
                                                      CancelUpdateBtn, TotalCaption, TotalLabel, DestPanel})
        w->setVisible(false);
    // Whole on a 1024 x 768 screen under a title bar, with room for a desktop's panel: the
    // lists give what the boxes need.
    resize(1000, 690);

    // setChecked emits neither idClicked nor clicked, so code that sets a radio button or a check
    // box has to call applyLayout and refreshControls itself. textChanged does fire when code sets
    // a text, and that is where filling_ is needed.
    connect(typeButtons, &QButtonGroup::idClicked, this, [this] { TypeGroupClick(); });
    connect(BankCodeEdit, &QLineEdit::textChanged, this, [this] { BankCodeEditChange(); });
    connect(AcctNoEdit, &QLineEdit::textChanged, this, [this] { AcctNoEditChange(); });
    // A number left that names no account of the company puts the current account back.
    connect(AcctNoEdit, &QLineEdit::editingFinished, this, [this] {
        if (!filling_ && bBrowsing && account_ && AcctNoEdit->text().trimmed() != account_->acctNo)
            chooseAccount(account_->bankCode, account_->acctNo);
    });
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
    connect(PurposeListBtn, &QToolButton::clicked, this, [this] { PurposeListBtnClick(); });
    connect(DestListBtn, &QToolButton::clicked, this, [this] { DestListBtnClick(); });
    connect(PurposeEdit, &QLineEdit::textChanged, this, [this] { PurposeEditChange(); });
    // textEdited, unlike textChanged, is silent when code sets the amount, so loading a saved row
    // does not replace its tax with a fresh proposal.
    connect(AmountEdit, &QLineEdit::textEdited, this, [this] { AmountEditChange(); });
    connect(RefEdit, &QLineEdit::textChanged, this, [this] { RefEditChange(); });
    // Both boxes lead to the same lookup, because bank code and account number together make the
    // key.
    connect(DestAcctEdit, &QLineEdit::textChanged, this, [this] { DestAcctEditChange(); });
    connect(DestBankEdit, &QLineEdit::textChanged, this, [this] { DestAcctEditChange(); });
    connect(SourceCombo, &QComboBox::currentTextChanged, this, [this] { SourceComboChange(); });
    connect(HasDetailsCheck, &QCheckBox::clicked, this, [this] { HasDetailsCheckClick(); });
    connect(ZeroRatedCheck, &QCheckBox::clicked, this, [this] { ZeroRatedCheckClick(); });
}

// ---- Opening and the current account

void TCBBankTranForm::FormActivate()
{
    if (activated_)
        return;  // back from a list or a dialog: what is shown stays
    // The first activation does the set-up. Mode and company settings come before the account,
    // because chooseAccount ends in applyLayout and refreshControls, which read bBrowsing and
    // bGSTEnabled.
    activated_ = true;
    bBrowsing = true;
    bAdding = bEditing = false;
    const int coy = sActCoy.toInt();
    const company::CompanySettings company = company::companySettings(connection(), coy);
    sBusName = company.name;
    bGSTEnabled = company.gstEnabled;
    dGSTPercent = company.rate;
    if (bExportTotal) {
        DepositRadio->setChecked(true);
        TypeGroup->setVisible(false);
        EntryPanel->setTitle(QStringLiteral("Enter deposits not on statement."));
        setWindowTitle(QStringLiteral(" Entering deposits not on statement for : ") + sBusName);
    } else {
        setWindowTitle(QStringLiteral(" Bank Transaction maintenance for : ") + sBusName);
    }
    TotalCaption->setVisible(bExportTotal);
    TotalLabel->setVisible(bExportTotal);
    UpdateBalanceBtn->setVisible(bExportTotal);
    CancelUpdateBtn->setVisible(bExportTotal);
    // In export mode the form is left through the two update buttons, so the ordinary way out is
    // hidden. In the normal mode nothing is shown here: applyLayout decides on the panel and on
    // the receipts and misc buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{ExitBtn, CancelBtn, DestPanel, ReceiptsBtn, MiscTransBtn})
        if (bExportTotal)
            w->setVisible(false);

    QString bank = BankCodeEdit->text().trimmed();
    QString acct = AcctNoEdit->text().trimmed();
    // In export mode an account number already in the box stands, so the opener can fix the
    // account; a blank one falls back to the default as in the normal mode.
    if (!bExportTotal || acct.isEmpty()) {
        // The company's default account, else its first.
        const QList<BankAccount> accounts = bankAccounts(connection(), coy);
        const QString fallback = accounts.isEmpty() ? QString() : accounts.first().acctNo;
        bank = accounts.isEmpty() ? QString() : accounts.first().bankCode;
        acct = fallback;
        // The loop runs to the end, so of several accounts marked as default the last is taken. A
        // company without accounts leaves both texts empty, and chooseAccount then shows blank
        // boxes and no list.
        for (const BankAccount& a : accounts) {
            const auto row = bankAccountByKey(connection(), a.bankLink);
            if (row && row->isDefault) {
                bank = a.bankCode;
                acct = a.acctNo;
            }
        }
    }
    chooseAccount(bank, acct);
    setMode(false, false);
}

// The order counts: the grid drops its source, then the list is freed, then the connection that
// the list reads from is closed.
void TCBBankTranForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

// An open entry blocks the closing, so a handler that means to close has to go back to browsing
// first, as CancelUpdateBtnClick does.
bool TCBBankTranForm::FormCloseQuery()
{
    if (bBrowsing)
        return true;
    ui::showError(bAdding && !bExportTotal ? MustSaveOrCancelText : CancelOrSaveText);
    return false;
}

// Makes an account current and refreshes boxes, balances and list. With a blank number, an unknown
// account or one of another company account_ stays as it was, and the boxes return to the former
// account. The editingFinished handler does the same job on purpose by passing the current account
// again.
bool TCBBankTranForm::chooseAccount(const QString& bankCode, const QString& acctNo)
{
    const std::optional<BankAccountRow> found =
        acctNo.trimmed().isEmpty() ? std::nullopt
                                   : bankAccountByKey(connection(), accountKey(sActCoy.toInt(), bankCode.trimmed(), acctNo.trimmed()));
    if (found && found->coyCode == coyText(sActCoy.toInt()))
        account_ = found;
    // Setting the texts emits textChanged. Without filling_, AcctNoEditChange would find the
    // account and call this method a second time.
    filling_ = true;
    BankCodeEdit->setText(account_ ? account_->bankCode : QString());
    AcctNoEdit->setText(account_ ? account_->acctNo : QString());
    filling_ = false;
    showAccount();
    readList();
    return found.has_value();
}

void TCBBankTranForm::showAccount()
{
    // Read again by its key, because a posting or payment entry may have changed the balances
    // since account_ was filled. If the account is gone, account_ becomes empty and the boxes show
    // zero.
    if (account_)
        account_ = bankAccountByKey(connection(), account_->bankLink);
    AcctDescLabel->setText(account_ ? account_->description : QString());
    OpenBalEdit->setText(account_ ? account_->openingBalance.text() : sys::Money().text());
    CurrBalEdit->setText(account_ ? account_->currentBalance.text() : sys::Money().text());
    ODAmountEdit->setText(account_ ? account_->overdraftLimit.text() : sys::Money().text());
    recomputeTotal();
}

void TCBBankTranForm::recomputeTotal()
{
    // The payments' rows are counted by payment entry's total: each outstanding item once.
    dTranTotal = account_ ? entriesTotal(connection(), account_->bankLink) : sys::Money();
    TotalLabel->setText(dTranTotal.text());
}

void TCBBankTranForm::BankCodeEditChange()
{
    const QString code = BankCodeEdit->text().trimmed();
    if (filling_ || code.isEmpty())
        return;
    // This warns about an unknown bank and moves nothing; the form changes account when the number
    // box completes a key.
    if (!bankExists(connection(), code))
        ui::refuse(CannotFindBankCodeText);
}

void TCBBankTranForm::AcctNoEditChange()
{
    if (filling_ || AcctNoEdit->text().trimmed().isEmpty() || !bBrowsing)
        return;
    // The number is looked up together with the bank code in the other box, so the same digits can
    // lead to different accounts at different banks.
    const QString link = accountKey(sActCoy.toInt(), BankCodeEdit->text().trimmed(), AcctNoEdit->text().trimmed());
    const auto found = bankAccountByKey(connection(), link);
    if (!found || found->coyCode != coyText(sActCoy.toInt()))
        return;  // typing goes on: only a whole account number moves the form
    chooseAccount(found->bankCode, found->acctNo);
}

void TCBBankTranForm::AcctListBtnClick()
{
    TAcctSelForm list(this);
    list.sCoyCode = sActCoy;
    // The mode is tested again after the dialog, on the same condition under which refreshControls
    // enables the button.
    if (ui::showModal(list) != QDialog::Accepted || !bBrowsing || bExportTotal)
        return;
    chooseAccount(list.sBankCode, list.CodeHolder);
}

// ---- The list

void TCBBankTranForm::readList(qint64 keepRef)
{
    // Rebuilds the list for the current account and sort order, then selects keepRef, or the first
    // row when keepRef is 0 or not found. filling_ stays set until the selection is settled, so
    // that showTransaction runs once, at the end.
    filling_ = true;
    // The grid lets go of the old list before the next line frees it.
    DBGrid1->clearSource();
    rows_.reset();
    if (account_) {
        // Filtered by the account's key: two accounts with one number at different banks keep
        // their own lists.
        rows_ = std::make_unique<db::KeysetList>(connection(), QStringLiteral("SELECT * FROM CBBNKTR"),
                                                 QStringLiteral("COYCODE = :coy AND BANKLINK = :link"), sortField_,
                                                 db::identity(), descending_);
        rows_->bind(QStringLiteral("coy"), sActCoy.toInt());
        rows_->bind(QStringLiteral("link"), account_->bankLink);
        DBGrid1->setSource(rows_.get());
    }
    int at = -1;
    if (keepRef && rows_)
        at = DBGrid1->findRow(QStringLiteral("TRANNUM"), double(keepRef));
    // Reached without a wanted number or when its row is missing, for example after a delete. On
    // an empty list nothing is selected and showTransaction leaves the panel blank.
    if (at < 0 && rows_ && !DBGrid1->isEmpty()) {
        DBGrid1->selectFirst();
        at = DBGrid1->currentRow();
    } else if (at >= 0) {
        DBGrid1->setCurrentRow(at);
    }
    filling_ = false;
    showTransaction();
}

int TCBBankTranForm::rowCount() const
{
    return rows_ ? DBGrid1->rowCount() : 0;
}

void TCBBankTranForm::moveTo(int row)
{
    DBGrid1->setCurrentRow(row);
}

// Selects the transaction in the list and returns true. When the current account's list does not
// hold it, the selection stays and the answer is false, which openPayments uses to fall back on
// another row.
bool TCBBankTranForm::showsTransaction(qint64 ref)
{
    if (!rows_)
        return false;
    const int at = DBGrid1->findRow(QStringLiteral("TRANNUM"), double(ref));
    if (at < 0)
        return false;
    DBGrid1->setCurrentRow(at);
    // Called outright, because choosing the row that is already current need not report a change,
    // and the grid's handler does nothing outside browsing.
    showTransaction();
    return true;
}

void TCBBankTranForm::TitleClick(int column)
{
    // Sort fields by grid column, so the order has to match the columns given to DBGrid1. The
    // empty entry is the amount, on which the list is not sorted.
    static const QStringList fields{QStringLiteral("TRANDATE"), QStringLiteral("REASON"), QStringLiteral("PURPOSE"),
                                    QString(), QStringLiteral("SOURCE")};
    if (column < 0 || column >= fields.size() || fields[column].isEmpty() || !bBrowsing)
        return;
    // The direction turns at each accepted click, also when the click is on another column.
    // readList gets no number here, so the new order starts at its first row.
    descending_ = !descending_;
    sortField_ = fields[column];
    DBGrid1->setBoldTitle(column);
    readList();
}

// Loads the selected row into the entry panel and shown_, or leaves both empty when there is none.
// The list supplies just the number; the row is read afresh by company, account link and number.
// filling_ holds back the handlers that test it, but PurposeEditChange still does its lookup, and
// the amount further down depends on that.
void TCBBankTranForm::showTransaction()
{
    shown_.reset();
    // bPayment has to go before clearEntry: emptying PurposeEdit runs PurposeEditChange, which
    // returns at once while bPayment is set and would leave purposeOk_ from the former row.
    bPayment = bJournalFound = bPartnerLocked = false;
    filling_ = true;
    clearEntry();
    const qint64 ref = rows_ && DBGrid1->currentRow() >= 0 ? qint64(DBGrid1->currentValue(QStringLiteral("TRANNUM")).toDouble()) : 0;
    if (ref && account_) {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT * FROM CBBNKTR WHERE COYCODE = :coy AND BANKLINK = :link AND TRANNUM = :ref"));
        q.bind(QStringLiteral("coy"), sActCoy.toInt());
        q.bind(QStringLiteral("link"), account_->bankLink);
        q.bind(QStringLiteral("ref"), double(ref));
        q.open();
        if (!q.eof()) {
            Shown s;
            s.ref = ref;
            s.tranType = q.asString(QStringLiteral("TRANTYPE")).trimmed();
            s.amount = q.asMoney(QStringLiteral("AMOUNT"));
            s.details = q.asInt(QStringLiteral("CSHACCDET")) != 0;
            s.reconciled = reconciled(int(q.asInt(QStringLiteral("RECONCILED"))));
            s.linkCode = q.asString(QStringLiteral("LINKCODE")).trimmed();
            s.purpose = q.asString(QStringLiteral("PURPOSE")).trimmed();
            s.bnkTrnLnk = q.asString(QStringLiteral("BNKTRNLNK")).trimmed();
            s.destBank = q.asString(QStringLiteral("DESTBANK")).trimmed();
            s.destAcct = q.asString(QStringLiteral("DESTACCT")).trimmed();
            s.sourceBank = q.asString(QStringLiteral("SOURCEBANK")).trimmed();
            s.sourceAcct = q.asString(QStringLiteral("SOURCEACCT")).trimmed();
            ReconciledCheck->setChecked(s.reconciled);
            RefEdit->setText(QString::number(ref));
            DateEdit->setDate(q.asDate(QStringLiteral("TRANDATE")));
            NarrativeEdit->setText(q.asString(QStringLiteral("REASON")).trimmed());
            const QString source = q.asString(QStringLiteral("SOURCE")).trimmed();
            shown_ = s;
            // Set before the purpose is filled in, since a payment's purpose is neither shown nor
            // looked up on this form.
            bPayment = s.tranType == bankType::Cheque;
            const BankEntryType type = bankEntryType(s.tranType);
            // Indexed by the value of BankEntryType, so the buttons have to stand in the order of
            // that enum.
            QRadioButton* radios[] = {DepositRadio, WithdrawalRadio, TransferRadio, InterestRadio, FeesRadio};
            radios[int(type)]->setChecked(true);
            if (type == BankEntryType::Transfer) {
                // A row with a destination account is the sending side of a transfer, so the panel
                // names the receiver. On a row without one it names the account the money came
                // from.
                const bool sending = !s.destAcct.isEmpty();
                DestCaption->setText(sending ? QStringLiteral("To :") : QStringLiteral("From :"));
                DestBankEdit->setText(sending ? s.destBank : s.sourceBank);
                DestAcctEdit->setText(sending ? s.destAcct : s.sourceAcct);
                lookupDestination(true);
                // Locked until shown otherwise: the transfer may be edited from the sending side
                // alone, and only when the receiver's own row exists and is not reconciled. That
                // row is found by its TRANREF, so transfer 57 to account 1234 is looked for as
                // "57-1234".
                bPartnerLocked = true;
                if (sending && dest_) {
                    const QVariant partner = connection().scalar(
                        QStringLiteral("SELECT RECONCILED FROM CBBNKTR WHERE BANKLINK = ? AND TRANREF = ?"),
                        {dest_->bankLink, QString::number(ref) + QLatin1Char('-') + dest_->acctNo});
                    bPartnerLocked = !partner.isValid() || reconciled(partner.toInt());
                }
            }
            // Changing the text runs PurposeEditChange despite filling_ and so fills purpose_.
            // This has to come before the journal line is read, or `business` would be decided on
            // an empty account.
            if (!bPayment)
                PurposeEdit->setText(s.purpose);
            HasDetailsCheck->setChecked(s.details);
            if (!bPayment && !s.details && type != BankEntryType::Transfer) {
                // The entry's single journal line.
                db::Query line(connection());
                line.setSql(QStringLiteral("SELECT AMOUNT, BUSAMT, GSTAMT FROM CBACTTR WHERE ") + entryLineCondition());
                // Bound by position, so the order has to follow the condition's parameters:
                // company, search code, account number.
                line.bind(1, sActCoy);
                line.bind(2, entrySearchCode(s.linkCode, s.purpose, ref));
                line.bind(3, account_->acctNo);
                line.open();
                if (!line.eof()) {
                    bJournalFound = true;
                    // With a business share the boxes show BUSAMT and GSTAMT, otherwise the whole
                    // AMOUNT and no tax. A line with AMOUNT -110, BUSAMT -100 and GSTAMT 10 shows
                    // 100 and 10 for a business account, the direction being given by the type.
                    const bool business = purpose_->found && purpose_->businessPercent() != 0;
                    AmountEdit->setMoney((business ? line.asMoney(QStringLiteral("BUSAMT"))
                                                   : line.asMoney(QStringLiteral("AMOUNT")))
                                             .abs());
                    TaxEdit->setMoney(business ? line.asMoney(QStringLiteral("GSTAMT")) : sys::Money());
                } else if (connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBACTTR")).toInt() == 0) {
                    bJournalFound = true;
                } else {
                    filling_ = false;
                    ui::showMessage(JournalMissingText);
                    filling_ = true;
                }
            }
            // Without a journal line, as for payments, transfers and entries with details, the
            // amount is that of the bank row, shown without its sign: -75 becomes 75.
            if (!bJournalFound)
                AmountEdit->setMoney(s.amount.abs());
            if (type != BankEntryType::Transfer)
                SourceCombo->setCurrentText(source);
        }
    }
    filling_ = false;
    // Both calls read the buttons, check boxes and flags set above, so they come last.
    applyLayout();
    refreshControls();
}

// Empties the panel and the lookups behind it but leaves type and source alone. Callers set
// filling_ first, or the cleared boxes would run their handlers as if the user had typed.
void TCBBankTranForm::clearEntry()
{
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{RefEdit, PurposeEdit, NarrativeEdit, DestBankEdit, DestAcctEdit})
        box->clear();
    DateEdit->setDate(DateEdit->minimumDate());
    PurposeDescLabel->clear();
    DeptLabel->clear();
    DestDescLabel->clear();
    AmountEdit->setText(kEmptyAmount);
    TaxEdit->setText(kEmptyAmount);
    for (QLineEdit* box : {DestOpenEdit, DestCurrEdit, DestODEdit})
        box->setText(kEmptyAmount);
    HasDetailsCheck->setChecked(false);
    ZeroRatedCheck->setChecked(false);
    ReconciledCheck->setChecked(false);
    *purpose_ = LedgerAccount();
    dest_.reset();
    DestCaption->setText(QStringLiteral("To Account  :"));
}

BankEntryType TCBBankTranForm::entryType() const
{
    if (WithdrawalRadio->isChecked())
        return BankEntryType::Withdrawal;
    if (TransferRadio->isChecked())
        return BankEntryType::Transfer;
    if (InterestRadio->isChecked())
        return BankEntryType::Interest;
    if (FeesRadio->isChecked())
        return BankEntryType::Fees;
    // What remains when none of the other buttons is checked.
    return BankEntryType::Deposit;
}

// ---- The layout of each type and the fields' enabling

void TCBBankTranForm::applyLayout()
{
    // Decides what is shown for the type; whether it can be used is left to refreshControls. A
    // transfer shows the other account in place of purpose and source. Details hide purpose and
    // tax, which then belong to the lines, and bring up the buttons that lead to those lines. A
    // payment shows neither purpose nor tax nor the details box.
    const BankEntryType type = entryType();
    const bool details = HasDetailsCheck->isChecked();
    const bool transfer = type == BankEntryType::Transfer;
    const bool plain = type == BankEntryType::Deposit || type == BankEntryType::Withdrawal;
    const bool purposeShown = !transfer && !bPayment && !details;
    for (QWidget* w : std::initializer_list<QWidget*>{PurposeCaption, PurposeEdit, PurposeListBtn, PurposeDescLabel})
        w->setVisible(purposeShown);
    const bool taxShown = plain && !bPayment && !details && bGSTEnabled;
    TaxCaption->setVisible(taxShown);
    TaxEdit->setVisible(taxShown);
    HasDetailsCheck->setVisible(plain && !bPayment);
    ZeroRatedCheck->setVisible(!transfer && !bPayment && !details);
    SourceCaption->setVisible(!transfer);
    SourceCombo->setVisible(!transfer);
    DestPanel->setVisible(transfer && !bExportTotal);
    DetailsBtn->setVisible(details && plain);
    MiscTransBtn->setVisible(details && plain && !bExportTotal);
    ReceiptsBtn->setVisible(details && type == BankEntryType::Deposit && !bExportTotal);
}

// Callers pass at most one true, so that one of the three modes holds at a time. The method
// changes flags, status text and enabling; the contents of the panel are the caller's task.
void TCBBankTranForm::setMode(bool adding, bool editing)
{
    bAdding = adding;
    bEditing = editing;
    bBrowsing = !adding && !editing;
    StatusPanel1->setText(adding ? kCreating : editing ? kEditing : kBrowsing);
    refreshControls();
}

// Decides whether Save is open, from flags that the edit handlers keep. The number counts while
// adding, because editing cannot change it. A transfer needs its other account; details and
// payments need no purpose here; other entries need one that PurposeEditChange accepted.
bool TCBBankTranForm::validEntry() const
{
    if (!refOk_ && bAdding)
        return false;
    if (entryType() == BankEntryType::Transfer)
        return destOk_;
    return HasDetailsCheck->isChecked() || bPayment || purposeOk_;
}

// Works out the enabling afresh from the mode, the check boxes and the shown row. It keeps no
// state of its own, so it can be repeated freely, and it has to be called after a change to what
// it reads.
void TCBBankTranForm::refreshControls()
{
    const bool open = !bBrowsing;
    const bool details = HasDetailsCheck->isChecked();
    const bool reconciledRow = ReconciledCheck->isChecked();
    EntryPanel->setEnabled(true);
    // The type is chosen while adding and stays fixed afterwards; in export mode the entries start
    // as deposits and the choice is closed.
    TypeGroup->setEnabled(bAdding && !bExportTotal);
    // Interest and fees get their source from TypeGroupClick, so the user cannot pick another for
    // them.
    SourceCombo->setEnabled((bAdding || (bEditing && !bPayment)) && entryType() != BankEntryType::Interest
                            && entryType() != BankEntryType::Fees);
    RefEdit->setReadOnly(!bAdding);
    for (QWidget* w : std::initializer_list<QWidget*>{PurposeEdit, PurposeListBtn, NarrativeEdit, DateEdit})
        w->setEnabled(open);
    // The receiving account of a saved transfer stays as saved.
    for (QWidget* w : std::initializer_list<QWidget*>{DestBankEdit, DestAcctEdit, DestListBtn})
        w->setEnabled(bAdding);
    // Once ticked, the box is disabled, so an entry turns to details in one direction. Cancel
    // brings back the saved state.
    HasDetailsCheck->setEnabled(open && !details);
    // With details the money is in the lines, so no amount is typed here. A reconciled row keeps
    // its amount, zero rating and tax, while date, purpose and narrative stay open to editing.
    AmountEdit->setEnabled(open && !details && !reconciledRow);
    ZeroRatedCheck->setEnabled(open && !reconciledRow);
    TaxEdit->setEnabled(open && !reconciledRow);
    ViewTransBtn->setEnabled(bBrowsing);
    AddBtn->setEnabled(bBrowsing && account_.has_value());
    // Edit and Delete act on the transaction shown: on an empty list they can do nothing.
    EditBtn->setEnabled(bBrowsing && shown_.has_value());
    DeleteBtn->setEnabled(bBrowsing && shown_.has_value());
    ExitBtn->setEnabled(bBrowsing);
    TransactionsBtn->setEnabled(bBrowsing);
    UpdateBalanceBtn->setEnabled(bBrowsing);
    // Save follows validEntry, which is why the handlers that change its flags finish with a call
    // to this method.
    SaveBtn->setEnabled(open && validEntry());
    CancelBtn->setEnabled(open);
    DetailsBtn->setEnabled(bBrowsing);
    MiscTransBtn->setEnabled(open);
    ReceiptsBtn->setEnabled(open);
    for (QWidget* w : std::initializer_list<QWidget*>{BankCodeEdit, AcctNoEdit, AcctListBtn, AccountNavigator})
        w->setEnabled(bBrowsing && !bExportTotal);
    TranNavigator->setEnabled(bBrowsing);
    DBGrid1->setEnabled(bBrowsing);
}

// ---- Entering

void TCBBankTranForm::TypeGroupClick()
{
    if (filling_)
        return;
    const BankEntryType type = entryType();
    if (type == BankEntryType::Transfer && bAdding) {
        // With one account there is nowhere to transfer to. Setting Deposit by code emits no
        // idClicked, so layout and enabling are brought up to date here.
        if (bankAccounts(connection(), sActCoy.toInt()).size() == 1) {
            ui::refuse(OneBankAccountText);
            DepositRadio->setChecked(true);
            applyLayout();
            refreshControls();
            return;
        }
        // A transfer has neither purpose nor details. applyLayout merely hides those boxes, and
        // gatheredEntry would still pick up what was left in them.
        PurposeEdit->clear();
        HasDetailsCheck->setChecked(false);
        DestCaption->setText(QStringLiteral("To Account :"));
        DestAcctEdit->setFocus();
    }
    // A new deposit or withdrawal proposes a source of its kind until the user chooses one: a
    // withdrawal is no card takings ("EFTPOS"), and its source names it in the ledger's lines.
    if (bAdding && !sourceChosen_ && (type == BankEntryType::Deposit || type == BankEntryType::Withdrawal)) {
        // filling_ keeps SourceComboChange from taking the proposal for the user's own choice,
        // which would set sourceChosen_ and end the proposing.
        filling_ = true;
        SourceCombo->setCurrentText(type == BankEntryType::Withdrawal ? source::Misc : depositSource_);
        filling_ = false;
    }
    if (bAdding && (type == BankEntryType::Interest || type == BankEntryType::Fees)) {
        filling_ = true;
        SourceCombo->setCurrentText(type == BankEntryType::Interest ? source::Interest : source::Fees);
        filling_ = false;
        NarrativeEdit->setText(type == BankEntryType::Interest ? QStringLiteral("Interest.") : QStringLiteral("Bank fees."));
    }
    // Whether an income or an expense account is allowed depends on the type, so the same purpose
    // has to be judged again.
    if (bAdding && type != BankEntryType::Transfer)
        PurposeEditChange();
    applyLayout();
    refreshControls();
}

// Looks the code up and sets purpose_, purposeOk_ and the two labels. purposeOk_ starts false,
// turns true when the account is found, and is taken back by the branch rule or by an account of
// the wrong kind for the type. The method does not return on filling_, because showTransaction
// needs the lookup; the narrative, the type rule and the tax proposal are left out then.
void TCBBankTranForm::PurposeEditChange()
{
    if (bPayment)
        return;
    const QString code = PurposeEdit->text().trimmed();
    purposeOk_ = false;
    *purpose_ = LedgerAccount();
    DeptLabel->clear();
    if (code.isEmpty()) {
        PurposeDescLabel->clear();
        refreshControls();
        return;
    }
    *purpose_ = ledgerAccount(connection(), sActCoy.toInt(), code);
    if (!purpose_->found) {
        PurposeDescLabel->setText(QStringLiteral("Cannot find account!"));
        refreshControls();
        return;
    }
    purposeOk_ = true;
    DeptLabel->setText(purpose_->companyLevel() ? QStringLiteral("Company level account.")
                                                : QStringLiteral("Account belongs to : ") + purpose_->deptName);
    // For an account Rent with allocPer 40 the label reads "Rent 40 percent is domestic."; 100
    // gives the wording "is wholly domestic."
    if (purpose_->domestic)
        PurposeDescLabel->setText(purpose_->allocPer == 100
                                      ? purpose_->description + QStringLiteral(" is wholly domestic.")
                                      : purpose_->description + QLatin1Char(' ') + QString::number(purpose_->allocPer)
                                          + QStringLiteral(" percent is domestic."));
    else
        PurposeDescLabel->setText(purpose_->description);
    if (account_ && !bBrowsing) {
        db::Query bank(connection());
        bank.setSql(QStringLiteral("SELECT BRALLOC, BRANCH FROM CBBNKACT WHERE BANKLINK = :link"));
        bank.bind(QStringLiteral("link"), account_->bankLink);
        bank.open();
        // BRALLOC 1 ties the bank account to its branch, so a purpose of another branch is turned
        // down: BRANCH "2" against a purpose of branch 3 shows BranchText and keeps Save closed.
        if (bank.asInt(QStringLiteral("BRALLOC")) == 1
            && bank.asString(QStringLiteral("BRANCH")).trimmed().toInt() != purpose_->branch) {
            DeptLabel->setText(BranchText);
            purposeOk_ = false;
        }
    }
    if (!bBrowsing && !filling_) {
        // The account's description replaces the narrative whenever a valid purpose is entered,
        // including a text typed before. A narrative of the user's own therefore has to be typed
        // after the purpose.
        NarrativeEdit->setText(purpose_->description);
        const BankEntryType type = entryType();
        if (type == BankEntryType::Deposit && purpose_->expense()) {
            DeptLabel->setText(QStringLiteral("Journal account for a deposit must be income."));
            purposeOk_ = false;
        } else if (type == BankEntryType::Withdrawal && purpose_->income()) {
            DeptLabel->setText(QStringLiteral("Journal account for a withdrawal must be expense."));
            purposeOk_ = false;
        }
        // The tax proposal rests on the purpose as well as on the amount, so a new purpose calls
        // for a new one.
        AmountEditChange();
    }
    refreshControls();
}

// Proposes the tax of a deposit or withdrawal from the purpose and the amount; a text that is no
// amount counts as zero. For a zero-rated entry it returns without touching the tax, which
// ZeroRatedCheckClick has already set to nothing.
void TCBBankTranForm::AmountEditChange()
{
    if (bBrowsing || filling_)
        return;
    const BankEntryType type = entryType();
    if (type != BankEntryType::Deposit && type != BankEntryType::Withdrawal)
        return;
    const sys::Money amount = AmountEdit->money().value_or(sys::Money());
    if (ZeroRatedCheck->isChecked())
        return;
    TaxEdit->setMoney(bankTaxProposal(connection(), sActCoy.toInt(), PurposeEdit->text(), amount));
}

// Taking the tick away goes through AmountEditChange, so a deposit or withdrawal gets the proposed
// tax back, not a figure typed before the tick.
void TCBBankTranForm::ZeroRatedCheckClick()
{
    if (ZeroRatedCheck->isChecked())
        TaxEdit->setText(kEmptyAmount);
    else
        AmountEditChange();
}

// While adding, the number must be above zero and not yet used in this account; an empty box reads
// as 0 and fails. A clash is told in DeptLabel, which other messages share, so the label is
// cleared only if it still holds RefInUseText.
void TCBBankTranForm::RefEditChange()
{
    if (!bAdding || filling_)
        return;
    const qint64 ref = refNumber();
    refOk_ = ref > 0;
    if (refOk_ && account_
        && connection()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM CBBNKTR WHERE COYCODE = ? AND BANKLINK = ? AND TRANNUM = ?"),
                           {sActCoy.toInt(), account_->bankLink, double(ref)})
                   .toInt()
            > 0) {
        ui::beep();
        DeptLabel->setText(RefInUseText);
        refOk_ = false;
    } else if (DeptLabel->text() == RefInUseText) {
        DeptLabel->clear();
    }
    refreshControls();
}

// Finds the other account of a transfer and sets dest_ and destOk_. Both are reset first, so an
// early return leaves the destination not accepted. The current account and accounts of other
// companies are turned down. quiet is for showing a saved row, where a message about the
// destination would be out of place.
void TCBBankTranForm::lookupDestination(bool quiet)
{
    dest_.reset();
    destOk_ = false;
    const QString acct = DestAcctEdit->text().trimmed();
    if (acct.isEmpty()) {
        DestDescLabel->clear();
        return;
    }
    if (account_ && acct == account_->acctNo && DestBankEdit->text().trimmed() == account_->bankCode) {
        if (!quiet)
            ui::refuse(SameDestinationText);
        return;
    }
    dest_ = bankAccountByKey(connection(), accountKey(sActCoy.toInt(), DestBankEdit->text().trimmed(), acct));
    if (!dest_ || dest_->coyCode != coyText(sActCoy.toInt())) {
        // The lookup may have found an account of another company. dest_ is emptied so that
        // has_value means a usable account, which is how EditBtnClick reads it.
        dest_.reset();
        DestDescLabel->setText(QStringLiteral("No such account, or cannot use it!"));
        for (QLineEdit* box : {DestOpenEdit, DestCurrEdit, DestODEdit})
            box->setText(kEmptyAmount);
        return;
    }
    destOk_ = true;
    DestDescLabel->setText(dest_->description);
    DestOpenEdit->setText(db::moneyValue(connection()
                                                     .scalar(QStringLiteral("SELECT OPENBAL FROM CBBNKACT WHERE BANKLINK = ?"),
                                                             {dest_->bankLink}))
                              .text());
    DestCurrEdit->setText(dest_->currentBalance.text());
    DestODEdit->setText(dest_->overdraftLimit.text());
}

void TCBBankTranForm::DestAcctEditChange()
{
    if (filling_ || !bAdding)
        return;
    lookupDestination(false);
    // The narrative follows the destination while it is typed: bank NB and account 1234 give
    // "Transfer to: NB 1234". An empty account number leaves it alone.
    if (DestAcctEdit->text().trimmed().size() > 0)
        NarrativeEdit->setText(QStringLiteral("Transfer to: ") + DestBankEdit->text().trimmed() + QLatin1Char(' ')
                               + DestAcctEdit->text().trimmed());
    refreshControls();
}

void TCBBankTranForm::DestListBtnClick()
{
    TAcctSelForm list(this);
    list.sCoyCode = sActCoy;
    if (list.SelectButton)
        list.SelectButton->setEnabled(bAdding);
    if (ui::showModal(list) != QDialog::Accepted || !bAdding)
        return;
    // The bank is set quietly first, so that setting the number starts one lookup on the complete
    // pair. Without filling_ the new bank would first be looked up with the old number.
    filling_ = true;
    DestBankEdit->setText(list.sBankCode);
    filling_ = false;
    DestAcctEdit->setText(list.CodeHolder);
}

void TCBBankTranForm::PurposeListBtnClick()
{
    // Deposits and interest choose from INC accounts and the other types from EXP, in line with
    // the income and expense rule in PurposeEditChange.
    const BankEntryType type = entryType();
    const QString tranType = type == BankEntryType::Deposit || type == BankEntryType::Interest ? QStringLiteral("INC")
                                                                                               : QStringLiteral("EXP");
    if (!company::pickLedgerAccount(this, sActCoy.toInt(), PurposeEdit, {.tranType = tranType, .choosing = !bBrowsing}))
        return;
    if (!PurposeEdit->text().isEmpty())
        NarrativeEdit->setFocus();
}

void TCBBankTranForm::SourceComboChange()
{
    // A choice made by hand ends the proposals of TypeGroupClick for this entry; AddBtnClick
    // starts them again.
    if (!filling_ && bAdding)
        sourceChosen_ = true;
    if (filling_ || !bAdding || SourceCombo->currentText() != source::Cheque)
        return;
    if (entryType() != BankEntryType::Withdrawal) {
        ui::refuse(SelectWithdrawalText);
        return;
    }
    // A cheque is a payment: payment entry takes it from here.
    setMode(false, false);
    // The empty reference names no payment, since this one is still to be entered; EditBtnClick
    // passes the number of an existing one.
    openPayments(QString());
}

void TCBBankTranForm::HasDetailsCheckClick()
{
    if (bBrowsing)
        return;
    if (HasDetailsCheck->isChecked()) {
        // Set under filling_, so the source does not count as the user's choice. While adding, the
        // narrative is emptied too, as it may hold the description of a purpose that no longer
        // applies.
        filling_ = true;
        SourceCombo->setCurrentText(source::Details);
        filling_ = false;
        if (bAdding)
            NarrativeEdit->clear();
    }
    applyLayout();
    refreshControls();
}

// ---- Commands

qint64 TCBBankTranForm::refNumber() const
{
    return RefEdit->text().trimmed().toLongLong();
}

// Without a purpose, as for an entry that starts with details, the company's own code stands in;
// branch gives 0 in the same case.
QString TCBBankTranForm::linkCode() const
{
    return purpose_->found ? purpose_->linkCode : coyText(sActCoy.toInt());
}

int TCBBankTranForm::branch() const
{
    return purpose_->found ? purpose_->branch : 0;
}

void TCBBankTranForm::AddBtnClick()
{
    if (!bBrowsing || !account_)
        return;
    qint64 ref = 0;
    // The number is fetched before the form is touched, so a database error leaves the shown
    // transaction as it was.
    try {
        ref = proposeEntryNumber(connection(), account_->bankLink);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    filling_ = true;
    shown_.reset();
    bPayment = false;
    const QString keepSource = SourceCombo->currentText();
    clearEntry();
    DepositRadio->setChecked(true);
    RefEdit->setText(QString::number(ref));
    DateEdit->setDate(sys::today());
    // Cheque would send the entry on to payment entry, so Misc takes its place; other sources
    // carry over from the last transaction. depositSource_ keeps the result for TypeGroupClick,
    // which proposes it again when the user goes from Withdrawal back to Deposit.
    SourceCombo->setCurrentText(keepSource == source::Cheque ? source::Misc : keepSource);
    depositSource_ = SourceCombo->currentText();
    sourceChosen_ = false;
    filling_ = false;
    // Set by hand, because RefEditChange held back while the proposed number was put in the box.
    // Purpose and destination are still empty, so Save stays closed until one of them is accepted
    // or details are chosen.
    refOk_ = true;
    purposeOk_ = destOk_ = false;
    setMode(true, false);
    applyLayout();
    refreshControls();
    PurposeEdit->setFocus();
}

void TCBBankTranForm::EditBtnClick()
{
    if (!bBrowsing)
        return;
    if (!shown_) {
        ui::refuse(NothingToEditText);
        return;
    }
    // A locked transfer is not edited at all and a payment is edited in its own form, so both are
    // dealt with before the mode changes.
    if (bankEntryType(shown_->tranType) == BankEntryType::Transfer && bPartnerLocked) {
        ui::refuse(TransferLockedText);
        return;
    }
    if (bPayment) {
        openPayments(QString::number(shown_->ref));
        return;
    }
    prevAmount_ = shown_->amount.abs();
    // The search code of the journal line as it stands now, kept because the purpose may change
    // during the edit. postDetails uses it to name the line that the details replace.
    prevKey_ = entrySearchCode(shown_->linkCode, shown_->purpose, shown_->ref);
    prevSource_ = SourceCombo->currentText();
    // An edit starts from what the row already has: its number needs no test, and purpose and
    // destination count as good when their lookups found an account.
    refOk_ = true;
    purposeOk_ = purpose_->found;
    destOk_ = dest_.has_value();
    setMode(false, true);
    applyLayout();
    refreshControls();
    NarrativeEdit->setFocus();
}

BankEntry TCBBankTranForm::gatheredEntry() const
{
    BankEntry e;
    e.type = entryType();
    e.ref = refNumber();
    e.date = DateEdit->date();
    e.purpose = PurposeEdit->text().trimmed();
    // The amount goes out without a sign and the type gives the direction. A text that is no
    // amount counts as zero, here and for the tax.
    e.amount = AmountEdit->money().value_or(sys::Money()).abs();
    e.tax = TaxEdit->money().value_or(sys::Money());
    e.narrative = NarrativeEdit->text();
    e.source = SourceCombo->currentText();
    e.zeroRated = ZeroRatedCheck->isChecked();
    e.hasDetails = HasDetailsCheck->isChecked();
    e.destBank = DestBankEdit->text().trimmed();
    e.destAcct = DestAcctEdit->text().trimmed();
    return e;
}

// Checks the entry, asks about a likely double, posts it and returns to browsing on the saved row.
// The refusals return with the mode unchanged, so what was typed stays open for correction.
void TCBBankTranForm::SaveBtnClick()
{
    if (bBrowsing || !validEntry() || !account_)
        return;
    const BankEntry e = gatheredEntry();
    const bool transfer = e.type == BankEntryType::Transfer;
    if (transfer && e.destAcct.isEmpty()) {
        ui::refuse(DestinationText);
        return;
    }
    if (!transfer) {
        // An edit starts with purposeOk_ taken from the lookup alone, so the rule on income and
        // expense accounts has to be tested here as well.
        if (!e.hasDetails
            && (e.purpose.isEmpty() || !purpose_->found || (e.type == BankEntryType::Deposit && purpose_->expense())
                || (e.type == BankEntryType::Withdrawal && purpose_->income()))) {
            ui::refuse(InvalidPurposeText);
            return;
        }
        if (e.source.trimmed().isEmpty()) {
            ui::refuse(NoSourceText);
            return;
        }
    }
    if (bAdding && !transfer) {
        // Stored amounts carry a sign, so the typed one is signed by its type before the
        // comparison: a withdrawal of 50 is looked for as -50. This is for new entries, and No
        // leaves the entry open.
        const auto twin = matchingEntry(connection(), sActCoy.toInt(), account_->bankLink, signedAmount(e.type, e.amount), e.date);
        if (twin && !ui::askYesNo(matchingEntryText(*twin)))
            return;
    }
    // An edit names the entry it replaces by the number in shown_; an empty value marks a new
    // entry.
    const std::optional<qint64> previous = bEditing ? std::optional(shown_->ref) : std::nullopt;
    BankPostOptions options{.openingBalance = bExportTotal};
    try {
        BankPosted saved = saveBankEntry(connection(), sActCoy.toInt(), account_->bankLink, e, previous, options);
        // The first call may come back with a question in place of a result. On Yes the same entry
        // goes out again with overdraftAccepted set; on No it stays open on the form.
        if (saved.result == BankPosting::Question) {
            ui::beep();
            if (!ui::askYesNo(saved.question)) {
                ui::refuse(NotSavedText);
                return;
            }
            options.overdraftAccepted = true;
            saved = saveBankEntry(connection(), sActCoy.toInt(), account_->bankLink, e, previous, options);
        }
        if (saved.result != BankPosting::Saved) {
            // The reason says what was refused: once, with nothing after it.
            ui::refuse(bankPostingText(saved.result));
            return;
        }
    } catch (const db::Error& err) {
        ui::showFailure(NotSavedText + QLatin1Char('\n') + err.message());
        return;
    }
    setMode(false, false);
    // Balances and total are read again, and the list is rebuilt with the saved number selected.
    showAccount();
    readList(e.ref);
}

void TCBBankTranForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    setMode(false, false);
    // Reads the list's selected row from the database again, which undoes what was typed. After a
    // cancelled Add this brings back the transaction shown before, as the list kept its selection
    // meanwhile.
    showTransaction();
}

void TCBBankTranForm::DeleteBtnClick()
{
    if (!bBrowsing || !shown_ || !account_)
        return;
    const BankPostOptions first{.openingBalance = bExportTotal};
    try {
        BankPosted deleted = deleteBankEntry(connection(), sActCoy.toInt(), account_->bankLink, shown_->ref, first);
        // Works as in SaveBtnClick: Yes repeats the call with overdraftAccepted set. On No the
        // entry is still there and the form is unchanged, so nothing is read again.
        if (deleted.result == BankPosting::Question) {
            ui::beep();
            if (!ui::askYesNo(deleted.question))
                return;
            deleted = deleteBankEntry(connection(), sActCoy.toInt(), account_->bankLink, shown_->ref,
                                      {.openingBalance = bExportTotal, .overdraftAccepted = true});
        }
        if (deleted.result != BankPosting::Saved) {
            ui::refuse(bankPostingText(deleted.result));
            return;
        }
    } catch (const db::Error& err) {
        ui::showError(err.message());
        return;
    }
    showAccount();
    // No number is passed, as the deleted row is gone; the first row of the list is shown.
    readList();
}

void TCBBankTranForm::ExitBtnClick()
{
    if (bBrowsing)
        close();
}

void TCBBankTranForm::UpdateBalanceBtnClick()
{
    if (!bExportTotal || !bBrowsing)
        return;
    // The total is worked out afresh at the moment it is handed over, and TranTotal carries it out
    // of the form.
    recomputeTotal();
    TranTotal = dTranTotal;
    close();
}

void TCBBankTranForm::CancelUpdateBtnClick()
{
    if (!bExportTotal)
        return;
    // Drops an entry still open, since FormCloseQuery lets the form close only while browsing.
    // TranTotal is emptied so that no figure from this form is handed back.
    setMode(false, false);
    TranTotal = {};
    close();
}

// ---- Payment entry

void TCBBankTranForm::openPayments(const QString& ref)
{
    // Payment entry may change this account's rows and balances, so the list is released before it
    // opens and the account is loaded again afterwards. Bank, number and shown transaction are
    // noted first, to find the way back.
    const QString bank = BankCodeEdit->text();
    const QString acct = AcctNoEdit->text();
    const qint64 keep = shownRef();
    DBGrid1->clearSource();
    rows_.reset();
    savePlacement();
    {
        TChqEntryForm payments(this);
        payments.sActCoy = sActCoy;
        payments.bExportTotal = false;
        payments.sRefNo = ref;
        ui::showModal(payments);
    }
    // Emptied first, because chooseAccount keeps the former account_ when its lookup finds
    // nothing. After this reset a vanished account shows as blank boxes.
    account_.reset();
    chooseAccount(bank, acct);
    // When the noted transaction is gone or there was none, the last row is shown in place of the
    // first one that readList selected.
    if (!showsTransaction(keep) && rows_ && !DBGrid1->isEmpty()) {
        DBGrid1->selectLast();
        showTransaction();
    }
}

// ---- Entries with details

NewEntry TCBBankTranForm::detailsHeader() const
{
    // No amount is passed here: the money is in the lines or receipts that the EntryChange holds.
    return {.deposit = entryType() == BankEntryType::Deposit,
            .date = DateEdit->date(),
            .narrative = NarrativeEdit->text(),
            .linkCode = linkCode(),
            .branch = branch(),
            .purpose = PurposeEdit->text().trimmed()};
}

// Posts the chosen lines or receipts to the entry named in the number box and returns true once
// they are posted. change is a copy, so what is added to it here does not reach the caller. A
// question is put to the user and answered by a second call, as in SaveBtnClick.
bool TCBBankTranForm::postDetails(EntryChange change)
{
    // An entry that had a single journal line gives that line up when it turns to details, or the
    // ledger would hold the amount twice. prevKey_ names the line from before the edit, and an
    // account with a split has its split line named as well.
    if (turningToDetails()) {
        change.replacesLine = prevKey_;
        if (purpose_->found && purpose_->hasSplit())
            change.replacesSplit = splitLink(shown_->linkCode, purpose_->domAcct, QString::number(shown_->ref));
    }
    change.openingBalance = bExportTotal;
    const EntryKey key{sActCoy.toInt(), account_->bankLink, refNumber()};
    const NewEntry header = detailsHeader();
    try {
        EntryPosted posted = postEntryChange(connection(), key, change, header);
        if (posted.result == EntryPosting::Question) {
            ui::beep();
            if (!ui::askYesNo(posted.question)) {
                ui::refuse(DetailsNotSavedText);
                return false;
            }
            posted = postEntryChange(connection(), key, change, header, true);
        }
        // Here the lock stops the old journal line from being replaced, so KeepJournalText goes in
        // front of the reason. Other refusals are told by their reason alone.
        if (posted.result == EntryPosting::Locked && turningToDetails()) {
            ui::refuse(KeepJournalText + QLatin1Char(' ') + refusalText(posted.result));
            return false;
        }
        if (posted.result != EntryPosting::Posted) {
            ui::refuse(refusalText(posted.result));
            return false;
        }
    } catch (const db::Error& err) {
        ui::showFailure(DetailsNotSavedText + QLatin1Char('\n') + err.message());
        return false;
    }
    return true;
}

// Ends the entry whether the details were posted, refused or given up: the form goes back to
// browsing and shows what the database holds. If the number was not saved, readList falls back on
// the first row.
void TCBBankTranForm::finishDetails()
{
    const qint64 ref = refNumber();
    setMode(false, false);
    showAccount();
    readList(ref);
}

void TCBBankTranForm::MiscTransBtnClick()
{
    if (bBrowsing || !HasDetailsCheck->isChecked() || !account_)
        return;
    const qint64 ref = refNumber();
    const bool deposit = entryType() == BankEntryType::Deposit;
    // Built from bank, account and number, so the details can be tied to an entry that may not be
    // saved yet. lineLink below adds the company to it.
    const QString entry = entryLink(account_->bankCode, account_->acctNo, ref);
    TCBCshTrnForm details(this);
    details.setWindowTitle((deposit ? QStringLiteral("Miscellaneous transaction details (deposit) for: ")
                                    : QStringLiteral("Miscellaneous transaction details (withdrawal) for: "))
                           + sBusName + QStringLiteral(" Bank a/c : ") + account_->bankCode + QLatin1Char('-')
                           + account_->acctNo);
    details.sActCoy = sActCoy;
    details.iTranNum = details.iRefNo = ref;
    details.sBankAcct = account_->acctNo;
    details.sLinkCode = linkCode();
    details.iBranch = branch();
    // The total starts from the saved amount when the edited entry already has details. A new
    // entry, or one whose single line is about to be replaced, starts from zero.
    details.dCurrTot = bEditing && shown_ && shown_->details ? shown_->amount : sys::Money();
    details.sTranType = deposit ? bankType::Deposit : bankType::Withdrawal;
    details.sBankLink = entry;
    details.sBnkTrnLnk = lineLink(entry, sActCoy.toInt());
    details.bGSTEnabled = bGSTEnabled;
    details.dGSTPercent = dGSTPercent;
    ui::showModal(details);
    // Without chosen lines nothing is posted, but finishDetails still ends the entry.
    if (details.bSelected && !details.SelectedLines.isEmpty()) {
        EntryChange change;
        change.lines = details.SelectedLines;
        postDetails(change);
    }
    finishDetails();
}

void TCBBankTranForm::ReceiptsBtnClick()
{
    if (bBrowsing || !HasDetailsCheck->isChecked() || entryType() != BankEntryType::Deposit || !account_)
        return;
    const qint64 ref = refNumber();
    const QString entry = entryLink(account_->bankCode, account_->acctNo, ref);
    // The receipts screen is opened by its registered name, so the data travels in the context:
    // the deposit's number and links go in with an empty list, and the chosen receipts are read
    // back from the same context.
    ui::ScreenContext receipts(this, sActCoy.toInt());
    receipts.details = DepositReceipts{QString::number(ref), account_->bankCode, account_->acctNo, account_->bankLink,
                                       lineLink(entry, sActCoy.toInt()), {}};
    // Stays off while the receipts screen is open; finishDetails sets it anew through
    // refreshControls.
    CancelBtn->setEnabled(false);
    ui::openScreen(QStringLiteral("Receipts into deposit"), receipts);
    const QStringList chosen = ui::detailsOf<DepositReceipts>(receipts).chosen;
    // Both are needed: a screen left without finishing, or finished with nothing chosen, posts
    // nothing.
    if (receipts.done && !chosen.isEmpty()) {
        EntryChange change;
        change.receipts = chosen;
        postDetails(change);
    }
    finishDetails();
}

void TCBBankTranForm::DetailsBtnClick()
{
    // The button is enabled for the whole of browsing, so the tests for a shown transaction with
    // details are made here.
    if (!bBrowsing || !shown_ || !shown_->details || !account_)
        return;
    TDepositDetailsForm details(this);
    details.setWindowTitle(QStringLiteral("Details for : ") + account_->description + QLatin1Char(' ')
                           + QStringLiteral("Transaction no : ") + QString::number(shown_->ref));
    details.iCoyCode = sActCoy.toInt();
    details.sBnkTrnLnk = shown_->bnkTrnLnk;
    details.sBnkLinkNo = account_->bankLink;
    details.bReconciled = ReconciledCheck->isChecked();
    details.bGSTEnabled = bGSTEnabled;
    details.bOpeningBalance = bExportTotal;
    ui::showModal(details);
    const qint64 ref = shown_->ref;
    // An entry whose lines have all been removed is not to stay behind empty. A zero amount alone
    // does not prove that, since lines of 20 and -20 also come to zero, so the remaining lines are
    // counted before the delete.
    if (!details.bReconciled && (details.bRemoved || details.bNewAmt) && details.dTranAmt.isZero()) {
        // Every line taken out: the entry, now empty, goes.
        const EntryTotals left = entryTotals(connection(), sActCoy.toInt(), lineLink(shown_->bnkTrnLnk, sActCoy.toInt()));
        if (left.lines == 0) {
            try {
                // overdraftAccepted is passed at once, so the overdraft question is not put for an
                // entry that the user has already emptied.
                const BankPosted deleted = deleteBankEntry(connection(), sActCoy.toInt(), account_->bankLink, ref,
                                                           {.openingBalance = bExportTotal, .overdraftAccepted = true});
                if (deleted.result != BankPosting::Saved)
                    ui::refuse(bankPostingText(deleted.result));
            } catch (const db::Error& err) {
                ui::showError(err.message());
            }
        }
    }
    showAccount();
    // If the entry was deleted above, its number is not found and the list shows its first row.
    readList(ref);
}

// ---- Lists and reports

void TCBBankTranForm::ViewTransBtnClick()
{
    if (!account_)
        return;
    TCBBnkTranListForm list(this);
    list.iCoyCode = sActCoy;
    list.sBnkLink = account_->bankLink;
    list.sAcctName = account_->description;
    if (list.SelectButton)
        list.SelectButton->setEnabled(bBrowsing);
    if (ui::showModal(list) != QDialog::Accepted || !bBrowsing)
        return;
    // An empty or unreadable number gives 0, and the shown transaction then stays.
    const qint64 ref = list.sNoHolder.toLongLong();
    if (ref)
        showsTransaction(ref);
}

void TCBBankTranForm::TransactionsBtnClick()
{
    if (!account_ || !bBrowsing)
        return;
    TCBDetailedTransAuditDiaForm audit(this);
    // For bank NB, account 1234 and the description Main this reads "NB-1234 : Main".
    audit.sBankDesc = account_->bankCode + QLatin1Char('-') + account_->acctNo + QStringLiteral(" : ")
        + AcctDescLabel->text();
    audit.sBankLink = account_->bankLink;
    audit.sBankAcct = account_->acctNo;
    audit.iCoyCode = sActCoy.toInt();
    ui::showModal(audit);
}

void TCBBankTranForm::StatementBtnClick()
{
    TBankStatementDiaForm statement(this);
    // The dialog gets the company and not the account shown here; the account is chosen in the
    // dialog.
    statement.iCoyCode = sActCoy.toInt();
    ui::showModal(statement);
}

} // namespace cashbook
