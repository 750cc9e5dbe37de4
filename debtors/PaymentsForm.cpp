// The receipts form: the grid of the company's receipts, the entry panel and its lookups.
#include "debtors/PaymentsForm.h"

#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "debtors/BankPaymentForm.h"
#include "debtors/CoyUnpaidInvoiceListForm.h"
#include "debtors/PaymentReceipt.h"
#include "debtors/PaymentsListForm.h"
#include "invoicing/ClientInvoiceListForm.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeptTotal.h"
#include "platform/db/ContainsSearch.h"
#include "platform/db/LikePattern.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/ui/RecordFlow.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/ChargeBalance.h"
#include "purchasing/Payables.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"
#include "company/CBCashAccountForm.h"

namespace debtors {

namespace {

// Lists a company's receipts and lets the operator add, edit, delete, deposit and print them.
// RecordFlow drives adding, editing, saving and deleting through the hooks set in buildFlow, while
// RecordMode's rules decide which buttons are enabled. Moving in the grid calls showReceipt, which
// fills the entry panel and runs the payer, invoice and account lookups; these set the flags that
// Save and the buttons depend on. While filling_ is set, changes made by code are not taken for
// the operator's. A save leaves the new receipt's keys and facts behind for the next reread and
// showing.
const QString kLongDate = QStringLiteral("d MMMM yyyy");
const QColor kMoneyGreen(192, 220, 192);
const QColor kDepositedYellow(Qt::yellow);
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

const QString kCannotOpen = QStringLiteral("Unable to open all tables!  Something wrong with connection?");
const QString kNoDebtorsRow =
    QStringLiteral("Could not find a debtors record for this invoice. Edit it in Client Billing to create.");
const QString kNotThisClients = QStringLiteral("Invoice does not belong to this client.");
const QString kNothingToEdit = QStringLiteral("No payments to edit!");
const QString kNothingToDelete = QStringLiteral("Nothing to delete.");
const QString kDeposited = QStringLiteral("Cannot delete this record. It has been deposited.");
// Off the payments basis a receipt's cash-journal line is marked for G.S.T. when it is recorded,
// so its receipt is never deleted: the user is told so rather than met by a key that does nothing.
const QString kGstAccounted = QStringLiteral("Cannot delete this record. Its G.S.T. has been accounted for.");
const QString kRedemption = QStringLiteral("Redemption drawn down must be done in Tillbrook.");
const QString kCompleteEdits = QStringLiteral("Complete edits, or Cancel!");
const QString kNoMatch = QStringLiteral("No payment for an invoice matching the entry.");
// How many of the list's first receipts the invoice search walks in its index before the
// trigram index answers: a number that a receipt in every few months holds is nearly always
// among them, and the walk stays under a millisecond.
constexpr int kReceiptsWalked = 2000;

// A supplier charge's amount due as the receipts form shows it: every cent, without trailing
// zeros ("80", "12345.67").
QString plainAmount(sys::Money amount)
{
    // "80.00" loses its zeros and then its point, giving "80"; "12.50" gives "12.5". The test for
    // a point comes first, because a text such as "100" would otherwise shrink to "1".
    QString text = amount.text();
    const QChar point = sys::decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}

} // namespace

TPaymentsForm::TPaymentsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("PaymentsForm"))
{
    setWindowTitle(QStringLiteral("Maintain customer receipts"));
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    setCloseWarning(kCompleteEdits);
    buildLayout();
}

TPaymentsForm::~TPaymentsForm()
{
}

// Makes the controls, then the mode with its rules, and calls buildFlow near the end because the
// flow is built on mode_. Nothing here may call browsing(), adding() or refreshButtons() before
// mode_ exists, as they go through that pointer.
void TPaymentsForm::buildLayout()
{
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("PAYERNAME"), QStringLiteral("Name"), 180},
        // The narrative and the invoice number give way first, so every column, "Pay Method"
        // too, stays in view on a 1024 x 768 screen.
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice no."), 100, 80},
        {QStringLiteral("PAY_DATE"), QStringLiteral("Payment Date"), 105, 80},
        {QStringLiteral("AMOUNT"), QStringLiteral("Amount paid"), 95, 0, kRight, 2},
        {QStringLiteral("INVAMOUNT"), QStringLiteral("Due amount"), 95, 0, kRight, 2},
        {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 200, 120},
        {QStringLiteral("PAYMETHOD"), QStringLiteral("Pay Method"), 90},
    });
    // Only a DEPOSITED of 1 gives yellow. A missing value reads as 0, so such a row is green.
    DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        return row.value(QStringLiteral("DEPOSITED")).toInt() == 1 ? kDepositedYellow : kMoneyGreen;
    });
    // Two cases are held back. While readRows fills the grid, a row change must not show receipts
    // along the way; and while adding or editing, the panel holds the operator's entry, which a
    // move in the grid must not overwrite.
    DBGrid1->setRowChanged([this](int) {
        if (browsing() && !filling_)
            showReceipt();
    });

    // The handler is a pointer to a member function, so each button ends in a named method that
    // other code can call as well, as keyPressEvent does with SaveBtnClick and DepositBtnClick.
    auto button = [this](const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    AddBtn = button(QStringLiteral("Add F2"), &TPaymentsForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TPaymentsForm::EditBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TPaymentsForm::DeleteBtnClick);
    DepositBtn = button(QStringLiteral("Deposit Alt + F2"), &TPaymentsForm::DepositBtnClick);
    DepositBtn->setToolTip(QStringLiteral("Deposit payment"));
    ReceiptBtn = button(QStringLiteral("Receipt"), &TPaymentsForm::ReceiptBtnClick);
    ReceiptBtn->setToolTip(QStringLiteral("Print a receipt for the current payment"));
    ExitBtn = button(QStringLiteral("Exit"), &TPaymentsForm::ExitBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TPaymentsForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TPaymentsForm::CancelBtnClick);

    auto touch = [this](const QString& text, auto handler) {
        auto* b = new ui::TouchButton(text, this);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    NewAccountBtn = touch(QStringLiteral("New account"), &TPaymentsForm::NewAccountBtnClick);
    UnpaidListBtn = touch(QStringLiteral("Unpaid invoice  list"), &TPaymentsForm::UnpaidListBtnClick);
    CustomerListBtn = touch(QStringLiteral("Customer list"), &TPaymentsForm::CustomerListBtnClick);
    PaymentsByClientBtn = touch(QStringLiteral("Payments by  customer"), &TPaymentsForm::PaymentsByClientBtnClick);

    SearchEdit = new QLineEdit(this);
    SearchResultLabel = new QLabel(this);
    // textEdited fires for what the user types and not for setText, so the search runs at each
    // change the user makes and never for a text set by code.
    connect(SearchEdit, &QLineEdit::textEdited, this, [this] { SearchEditChange(); });
    TotalLabel = new QLabel(this);

    // The entry panel.
    QStringList methods;
    // The captions go into the combo in this order. PayMethodComboChange compares the combo's
    // index with CreditRedemption, so the position of a caption carries meaning.
    for (const PayMethod& m : payMethods())
        methods << m.caption;
    entry_ = new ReceiptEntryPanel({.title = QStringLiteral("  Maintain payment "),
                                    .customerText = QStringLiteral("Customer payment"),
                                    .supplierText = QStringLiteral("Supplier refund"),
                                    .amountText = QStringLiteral("Amount  :"),
                                    .dueText = QStringLiteral("Amount Due :"),
                                    .jobTitle = QStringLiteral("  Payment is for job   "),
                                    .payMethods = methods},
                                   this);
    // Copies the panel's control pointers into this form's own base part, so that controls such as
    // PayerEdit and AmountEdit can be named here without going through entry_. It has to come
    // before any use of them.
    static_cast<ReceiptEntryBoxes&>(*this) = *entry_;
    CustomerRadio = entry_->CustomerRadio;
    FindPayerBtn = entry_->PayerListBtn;
    AmountDueCaption = entry_->DueCaption;
    AmountDueEdit = entry_->DueEdit;
    AccountNoteLabel = entry_->AccountLabel;
    NarrativeEdit = entry_->NarrativeEdit;
    connect(entry_->Kinds, &QButtonGroup::buttonClicked, this, [this] { TypeGroupClick(); });
    FindPayerBtn->setToolTip(QStringLiteral("Find payee - client or supplier"));
    InvoiceEdit->setMaxLength(20);
    AmountDueEdit->setStyleSheet(QStringLiteral("background-color: yellow"));
    AccountEdit->setMaxLength(15);
    // The starting texts are set before textChanged is connected below. AmountEditChange asks
    // browsing(), which needs mode_, and mode_ is made only further down in this method.
    AmountEdit->setText(QStringLiteral("0.00"));
    TaxEdit->setText(QStringLiteral("0.00"));
    DepositLabel = new QLabel(EntryPanel);

    // editingFinished comes on Enter and when the box loses the focus. The three exit handlers
    // therefore begin by leaving when the form is filling the panel or only browsing.
    connect(PayerEdit, &QLineEdit::editingFinished, this, [this] { PayerEditExit(); });
    connect(InvoiceEdit, &QLineEdit::editingFinished, this, [this] { InvoiceEditExit(); });
    connect(AccountEdit, &QLineEdit::editingFinished, this, [this] { AccountEditExit(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    // The tax box decides no button (Save waits on the payer, invoice, account and amount alone):
    // a change of it refreshes none.
    connect(FindPayerBtn, &QToolButton::clicked, this, [this] { FindPayerBtnClick(); });
    connect(InvoiceListBtn, &QToolButton::clicked, this, [this] { InvoiceListBtnClick(); });
    connect(AccountListBtn, &QToolButton::clicked, this, [this] { AccountListBtnClick(); });
    connect(PayMethodCombo, &QComboBox::activated, this, [this] { PayMethodComboChange(); });

    auto* entry = new QGridLayout(EntryPanel);
    int r = 0;
    entry->addWidget(TypeGroup, r, 0, 2, 2);
    entry->addWidget(ZeroRatedCheck, r, 2, 1, 2);
    entry->addWidget(JobGroup, r, 4, 2, 2);
    r += 2;
    entry->addWidget(PayerCaption, r, 0);
    entry->addWidget(PayerEdit, r, 1);
    entry->addWidget(FindPayerBtn, r, 2);
    entry->addWidget(PayerNameLabel, r, 3, 1, 3);
    ++r;
    entry->addWidget(InvoiceCaption, r, 0);
    entry->addWidget(InvoiceEdit, r, 1);
    entry->addWidget(InvoiceListBtn, r, 2);
    entry->addWidget(InvoiceDescLabel, r, 3, 1, 3);
    ++r;
    entry->addWidget(AmountDueCaption, r, 0);
    entry->addWidget(AmountDueEdit, r, 1);
    entry->addWidget(new QLabel(QStringLiteral("Account :"), EntryPanel), r, 3);
    auto* acct = new QHBoxLayout;
    acct->addWidget(AccountEdit);
    acct->addWidget(AccountListBtn);
    acct->addWidget(AccountNoteLabel, 1);
    entry->addLayout(acct, r, 4, 1, 2);
    ++r;
    entry->addWidget(new QLabel(QStringLiteral("Date :"), EntryPanel), r, 0);
    entry->addWidget(DateEdit, r, 1, 1, 2);
    entry->addWidget(AmountCaption, r, 3);
    entry->addWidget(AmountEdit, r, 4);
    ++r;
    entry->addWidget(new QLabel(QStringLiteral("Pay Method :"), EntryPanel), r, 0);
    entry->addWidget(PayMethodCombo, r, 1, 1, 2);
    entry->addWidget(TaxCaption, r, 3);
    entry->addWidget(TaxEdit, r, 4);
    ++r;
    entry->addWidget(new QLabel(QStringLiteral("Narrative :"), EntryPanel), r, 0);
    entry->addWidget(NarrativeEdit, r, 1, 1, 5);
    ++r;
    auto* marks = new QHBoxLayout;
    marks->addWidget(DepositLabel);
    marks->addWidget(GstLabel);
    marks->addStretch();
    marks->addWidget(SaveBtn);
    marks->addWidget(CancelBtn);
    entry->addLayout(marks, r, 0, 1, 6);
    entry->setColumnStretch(3, 1);
    entry->setColumnStretch(5, 2);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {NewAccountBtn, UnpaidListBtn, CustomerListBtn, PaymentsByClientBtn})
        bar->addWidget(b);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn, DepositBtn, ReceiptBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    DepositedLegend = new QLabel(QStringLiteral("Deposited "), this);
    DepositedLegend->setStyleSheet(QStringLiteral("background-color: yellow"));
    ui::keepPlaceWhenHidden({DepositedLegend});
    buttons->addWidget(DepositedLegend);
    buttons->addWidget(ExitBtn);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search for invoice :"), this));
    search->addWidget(SearchEdit);
    search->addWidget(SearchResultLabel, 1);
    search->addWidget(new QLabel(QStringLiteral("Total Payments :"), this));
    search->addWidget(TotalLabel);
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    search->addWidget(help);

    StatusBar1 = new QStatusBar(this);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    StatusBar1->addWidget(StatusPanel2, 1);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(search);
    layout->addLayout(buttons);
    layout->addWidget(EntryPanel);
    layout->addWidget(StatusBar1);

    mode_ = std::make_unique<ui::RecordMode>(this);
    // bCanEdit is part of the rule shared by Add, Edit and Delete. payerLookup clears it for a
    // closed customer, so these three go off together while such a customer's receipt is shown.
    auto browse = [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && bCanEdit; };
    mode_->setButton(ui::RecordMode::AddButton, AddBtn, browse);
    mode_->setButton(ui::RecordMode::EditButton, EditBtn,
                     [this, browse](ui::RecordMode::State s) { return browse(s) && !bCrRed && !currentRef().isEmpty(); });
    // Delete asks for more than Edit: bCanDelete must hold as well, and showReceipt clears that
    // once the receipt's journal line has been counted. A credit redemption and an empty list rule
    // out both buttons.
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, [this, browse](ui::RecordMode::State s) {
        return browse(s) && bCanDelete && !bCrRed && !currentRef().isEmpty();
    });
    // Save depends on validEntry, which reads the three lookup flags and the amount. Code that
    // changes one of them has to end in refreshButtons, or the button shows the old answer.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && validEntry(); });
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    // This rule does not ask bCanEdit, so a receipt of a closed customer can still be deposited.
    // bDeposited keeps a receipt from being deposited twice.
    mode_->setRule(DepositBtn, [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Browse && !bDeposited && !bCrRed && !currentRef().isEmpty();
    });
    mode_->setRule(ReceiptBtn, [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; });
    for (QPushButton* b : {NewAccountBtn, UnpaidListBtn, CustomerListBtn})
        mode_->setRule(b, [](ui::RecordMode::State s) { return s != ui::RecordMode::Edit; });
    mode_->setRule(PaymentsByClientBtn, [](ui::RecordMode::State s) { return s != ui::RecordMode::Edit; });
    mode_->setBrowseWidgets({DBGrid1, SearchEdit});
    mode_->setFocusTargets(DBGrid1, PayerEdit);
    mode_->setChanged([this](ui::RecordMode::State s) {
        StatusPanel1->setText(ui::RecordMode::stateText(s));
        // A new receipt's panel shows empty: cleared while hidden, it is laid out once, without
        // the receipt it leaves.
        if (s == ui::RecordMode::Add && EntryPanel->isHidden())
            clearEntry();
        EntryPanel->setVisible(s != ui::RecordMode::Browse);
    });
    buildFlow();
    resize(1000, 720);
}

void TPaymentsForm::buildFlow()
{
    // The flow calls back into the form at each step, and a hook that answers false stops the
    // step. mayAdd asks the Add button's own state, so an add started in another way meets the
    // same rule as a click, and it also needs the company to have been read by FormActivate.
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .mayAdd = [this] { return bTablesOpen && AddBtn->isEnabled(); },
        .startNew =
            [this] {
                // The entry was cleared as the panel showed.
                // The company's default income account is proposed; without one, the note says
                // Save waits for an account.
                AccountEdit->setText(proposedReceiptAccount({}, company_));
                // Quiet, so that a missing default account causes no beep and no tax is proposed
                // before there is an amount.
                accountLookup(true);
                setCreditRedemptionView(false);
                setEntryEnabled(true);
                PayerEdit->setFocus();
                refreshButtons();
            },
        .mayEdit = [this] { return !currentRef().isEmpty() || ui::refuse(kNothingToEdit); },
        .startEdit =
            [this] {
                // Kept from the start of the edit: saveEntry gives it to saveReceipt to name the
                // receipt being changed, and proposeTax gives it to savedReceiptTax.
                sOldSrchCode = currentRef();
                // Everything is switched on first and the exceptions are switched off after it;
                // the other way round they would be lost. An edit never changes the payer or the
                // kind, and when bCanEditRec is false the amount, tax and date are fixed too.
                setEntryEnabled(true);
                PayerEdit->setEnabled(false);
                TypeGroup->setEnabled(false);
                FindPayerBtn->setEnabled(false);
                if (!bCanEditRec) {
                    for (QWidget* w : std::initializer_list<QWidget*>{AmountEdit, TaxEdit, DateEdit})
                        w->setEnabled(false);
                }
                refreshButtons();
            },
        .check =
            [this] {
                // Has to run before the flags are tested: for a box typed into and not yet left,
                // they still describe its earlier text.
                runPendingLookups();
                // Every part of the entry is checked, not only the one looked up last.
                if (!bPayerValid)
                    return ui::refuse(kNeedClientText);
                if (!bInvoiceValid)
                    return ui::refuse(isCustomerKind() ? kNoInvoiceText : kNoChargeText);
                if (!bAccountValid)
                    return ui::refuse(kNoAccountText);
                if (const std::optional<QString> refusal = entry_->amountRefusal())
                    return ui::refuse(*refusal);
                return true;
            },
        .save = [this] { return saveEntry(); },
        .leave = [this] { setEntryEnabled(false); },
        .reread =
            [this](const QVariant& ref, ui::RecordMode::State) {
                // A receipt just added is not in the window the list shows: the window is read
                // again from it, it first, by one seek, and the rows before it by another.
                readRows(ref.toString(), addedKeys_, addedId_);
                // Used for one reread only. With addedId_ back at 0, the reread after an edit
                // finds its row by REF instead of by the keys of a receipt added earlier.
                addedKeys_.clear();
                addedId_ = 0;
                // Read again (one look-up): receipts other desks saved meanwhile count too.
                recomputeTotal();
            },
        .show = [this] { showReceipt(); },
        .mayDelete = [this] { return mayDelete(); },
        .deleteQuestion = QStringLiteral("Delete this entry?"),
        .remove = [this] { return deleteShown(); },
    });
}

// ---- Life cycle

void TPaymentsForm::FormActivate()
{
    if (mode_->changing())
        return;  // back from a list while adding or editing: the entry stays
    setBackgroundColour(ui::SeaGreenColour);
    try {
        db::Query company(connection());
        company.setSql(QStringLiteral("SELECT BUSCODE, BUSNAME FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
        company.bind(QStringLiteral("iCoyCode"), iCoyCode);
        company.open();
        // A company without a row gives a blank code and name and is no failure. Only a database
        // error clears bTablesOpen, which ends the activation here and later keeps mayAdd from
        // starting an entry.
        sBusCode = company.eof() ? QString() : company.asString(QStringLiteral("BUSCODE")).trimmed();
        sBusName = company.eof() ? QString() : company.asString(QStringLiteral("BUSNAME")).trimmed();
        company_ = company::companySettings(connection(), iCoyCode);
        bTablesOpen = true;
    } catch (const db::Error&) {
        bTablesOpen = false;
    }
    if (!bTablesOpen) {
        ui::showFailure(kCannotOpen);
        return;
    }
    setWindowTitle(QStringLiteral("Customer payments for :  ") + sBusCode + QLatin1Char(' ') + sBusName);
    // currentRef() is read before the list is opened again, so coming back to the form keeps the
    // same receipt. On the first activation there is no list yet, the reference is empty and the
    // first row is taken.
    readRows(currentRef());
    recomputeTotal();
    StatusPanel2->setText(sys::today().toString(kLongDate));
    // Browse is set before showReceipt because the lookups act differently while adding:
    // invoiceLookup would then write its own narrative and amount over those of the receipt shown.
    mode_->setMode(ui::RecordMode::Browse);
    setEntryEnabled(false);
    showReceipt();
}

void TPaymentsForm::FormClose()
{
    // The grid reads through a plain pointer to rows_, and rows_ reads through the connection, so
    // they are let go in that order.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

bool TPaymentsForm::isEditing() const
{
    return mode_->changing();
}

bool TPaymentsForm::browsing() const
{
    return mode_->browsing();
}

bool TPaymentsForm::adding() const
{
    return mode_->adding();
}

bool TPaymentsForm::isCustomerKind() const
{
    return entry_->customerKind();
}

QString TPaymentsForm::busName() const
{
    return sBusName;
}

// ---- Rows

void TPaymentsForm::readRows(const QString& keepRef, const QVariantList& keys, qint64 id)
{
    // A database error is caught below, so the flag is also cleared after a failed read. An early
    // return added in between would leave it set, and from then on row changes and typing would be
    // ignored.
    filling_ = true;
    try {
        // The company's receipts by date and reference, read a window at a time: showing them
        // again after a save, at the receipt saved, costs the same at any number of receipts.
        // The list is made once and shown again at the receipt: one reset of the grid.
        if (!rows_ || rowsOn_ != &connection()) {
            // The list is tied to the connection it was made with, so another connection means a
            // new list. The grid lets go of the old list first, because assigning to rows_
            // destroys it.
            DBGrid1->clearSource();
            rowsOn_ = &connection();
            // A customer's receipt finds its invoice by a joined key: INVOICENO 1001 with
            // CLIENTCOY C5 looks for INVCLICOY 1001-C5. A supplier refund is left out of that
            // join, so it has no INVAMOUNT and its "Due amount" stays empty. The left join keeps
            // receipts whose invoice is not found.
            rows_ = std::make_unique<db::KeysetList>(
                connection(),
                // A supplier refund shows its supplier's name, never that of a customer with the same code.
                // The fields the grid and the entry panel show, and the row's keys: no more.
                QStringLiteral("SELECT T.PAYEE, T.CLICODE, T.INVOICENO, T.REF, T.ACCTCODE, T.NARRATIVE, T.PAY_DATE, T.AMOUNT,\n"
                               "T.GSTAMT, T.ZERORATED, T.PAYMETHOD, T.DEPOSITED, ")
                    + db::identity(QStringLiteral("T"))
                    // The payer's name looked up for the row: the server plans that in half the
                    // time a join of four tables takes, and it plans each of the list's reads
                    // afresh for their first few runs.
                    + QStringLiteral(",\nCASE WHEN T.PAYEE = 'C' THEN (SELECT C.FULLNAME FROM CLIENTS C WHERE C.CLIENTCOY = T.CLIENTCOY LIMIT 1)\n"
                               "WHEN T.PAYEE <> 'C' THEN (SELECT S.BUSNAME FROM CBSUPP S WHERE S.COYNO = :iCoyNo AND S.SUPPCODE = T.CLICODE LIMIT 1)\n"
                               "END AS PAYERNAME, I.INVAMOUNT FROM TRANJOU T\n"
                               "LEFT JOIN CBINVOICE I ON T.PAYEE = 'C' AND I.INVCLICOY = T.INVOICENO || '-' || T.CLIENTCOY"),
                QStringLiteral("T.COYCODE = :iCoyCode"), QStringList{QStringLiteral("T.PAY_DATE"), QStringLiteral("T.REF")},
                db::identity(QStringLiteral("T")), false);
        }
        // Bound at each reading, as the same list is used again. The company goes in twice, as a
        // number for the suppliers' COYNO and as text for the receipts' COYCODE.
        rows_->bind(QStringLiteral("iCoyNo"), iCoyCode);
        rows_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        // At the receipt shown before when it is still there, the first one otherwise.
        if (id != 0)
            DBGrid1->setSourceAt(rows_.get(), keys, id);
        else
            DBGrid1->setSource(rows_.get(), keepRef.isEmpty() ? QVariantList() : rows_->findRow(QStringLiteral("REF"), keepRef));
    } catch (const db::Error& e) {
        // The grid is emptied before the list it points to is destroyed. currentRef() then answers
        // empty, which switches off the buttons that need a receipt at their next refresh.
        DBGrid1->clearSource();
        rows_.reset();
        ui::showFailure(e.message());
    }
    filling_ = false;
}

void TPaymentsForm::recomputeTotal()
{
    try {
        // The total every writer of the receipts keeps: one look-up however many receipts there are.
        const db::KeptSum kept =
            db::keptTotal(connection(), QStringLiteral("TRANJOU"), QStringLiteral("AMOUNT"), QString::number(iCoyCode));
        // No receipt left: the label keeps what it showed.
        fGrandTotal = sys::Money::fromCents(kept.cents);
        if (kept.rows == 0)
            return;
        TotalLabel->setText(fGrandTotal.text());
    } catch (const db::Error&) {
        // Unreadable: the total last shown stands; the list says what is wrong.
    }
}

QString TPaymentsForm::currentRef() const
{
    // No list, no rows and no current row all give the same empty text, which the callers read as
    // "no receipt shown".
    if (!rows_ || DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return {};
    return DBGrid1->currentValue(QStringLiteral("REF")).toString().trimmed();
}

int TPaymentsForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TPaymentsForm::moveTo(int row)
{
    // A row outside the list is ignored: with 5 receipts, 0 to 4 move the grid and -1 or 5 do
    // nothing.
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

// ---- Showing a receipt

void TPaymentsForm::showReceipt()
{
    // Counts the showings. SearchEditChange compares the count before and after its move to learn
    // whether the move has already shown the receipt.
    ++receiptsShown_;
    // The flags start out allowing everything and are then narrowed: payerLookup clears bCanEdit
    // for a closed customer, and the receipt's state clears bCanEditRec and bCanDelete. Without
    // this reset a limit of the receipt shown before would carry over to this one.
    bCanEdit = true;
    bCanEditRec = true;
    bCanDelete = true;
    bCashTranExists = false;
    bDeposited = false;
    const QString ref = currentRef();
    // The legend of the yellow rows shows while there are rows to explain.
    DepositedLegend->setVisible(!ref.isEmpty());
    if (ref.isEmpty()) {
        clearEntry();
        setCreditRedemptionView(false);
        refreshButtons();
        return;
    }
    auto v = [this](const char* field) { return DBGrid1->currentValue(QLatin1String(field)); };
    // Held until the lookups are done. Without it, putting the amount into its box would run
    // AmountEditChange and refresh the buttons while half of the panel still belongs to the
    // receipt before.
    filling_ = true;
    // Dropped first, so that the tax box is not decided by the account of the receipt shown before
    // when this one's account is not found.
    account_.reset();
    const int method = entry_->show(v);
    // A customer's receipt: its customer, invoice, account and state are read together, as they
    // stand on file now, and its lookups show what was read.
    std::optional<CustomerReceiptFacts> facts;
    // Payer, invoice, account and reference, in the order in which saveEntry fills
    // addedFactsCodes_. The list both drives the read below and decides whether the facts kept by
    // a save belong to this receipt.
    const QStringList codes{ui::normaliseCode(PayerEdit->text()), InvoiceEdit->text().trimmed(),
                            ui::normaliseCode(AccountEdit->text()), ref};
    // The exchange empties addedFacts_ whether they fit or not, so what a save left behind serves
    // one showing at most. Coming back to the receipt later reads the file again.
    std::optional<CustomerReceiptFacts> added = std::exchange(addedFacts_, std::nullopt);
    if (isCustomerKind() && added && codes == addedFactsCodes_) {
        // The receipt just added, shown from what its posting left on file.
        facts = std::move(added);
    } else if (isCustomerKind()) {
        try {
            facts = customerReceiptFacts(connection(), iCoyCode, codes.at(0), codes.at(1), codes.at(2), ref);
        } catch (const db::Error& e) {
            // Unread: nothing of the receipt shown before stays beside this one.
            bPayerValid = bInvoiceValid = bAccountValid = false;
            bForJob = false;
            sJobNo.clear();
            PayerNameLabel->clear();
            InvoiceDescLabel->clear();
            AccountNoteLabel->clear();
            setCreditRedemptionView(method == CreditRedemption);
            filling_ = false;
            ui::showFailure(e.message());
            refreshButtons();
            return;
        }
    }
    // Points into the local variable, so it is set back to null as soon as the three lookups are
    // done. While it is set they take their answers from it and run no query of their own. For a
    // supplier refund it stays null and they ask the database.
    shownFacts_ = facts ? &*facts : nullptr;
    payerLookup(true);
    invoiceLookup(true);
    accountLookup(true);
    shownFacts_ = nullptr;
    setCreditRedemptionView(method == CreditRedemption);
    filling_ = false;

    try {
        const ReceiptState state = facts ? facts->state : receiptState(connection(), iCoyCode, ref);
        // A locked receipt can still be opened for editing, but startEdit then fixes its amount,
        // tax and date, and mayDelete refuses it. A counted journal line blocks the deletion
        // alone.
        bCanEditRec = !state.locked();
        bDeposited = state.deposited;
        bCashTranExists = state.lineExists;
        bCanDelete = !state.lineCounted;
        if (state.deposited) {
            DepositLabel->setText(QStringLiteral("Deposited"));
        } else {
            DepositLabel->setText(QStringLiteral("Not deposited"));
            GstLabel->setText(state.counted ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    refreshButtons();
}

void TPaymentsForm::clearEntry()
{
    // Runs for an empty list, for a new entry and when the operator declines a fully paid invoice.
    // filling_ keeps the emptied boxes from acting as typing, and the validity flags fall with the
    // boxes, so Save cannot rest on entries that are gone.
    filling_ = true;
    entry_->clear();
    DepositLabel->clear();
    bPayerValid = bInvoiceValid = bAccountValid = false;
    bForJob = false;
    sJobNo.clear();
    account_.reset();
    // Forgotten with the invoice: gatherEntry would otherwise send what an earlier invoice owed
    // along with the next new receipt.
    shownDue_.reset();
    showTaxBox();
    filling_ = false;
}

void TPaymentsForm::setCreditRedemptionView(bool on)
{
    // Set before showTaxBox below, since taxApplies reads it: a credit redemption shows no tax
    // box, whatever its account says.
    bCrRed = on;
    entry_->setCreditRedemption(on);
    for (QWidget* w : std::initializer_list<QWidget*>{GstLabel, AccountNoteLabel, DepositLabel})
        w->setVisible(!on);
    showTaxBox();
}

bool TPaymentsForm::taxApplies() const
{
    // Tax needs a found account that bears G.S.T. and has a business share above zero. gatherEntry
    // uses the same test, so the text left in a hidden tax box is not saved; the receipt then goes
    // out with a tax of zero.
    return !bCrRed && account_ && account_->gstApplies && account_->businessPercent() > 0;
}

void TPaymentsForm::showTaxBox()
{
    TaxCaption->setVisible(taxApplies());
    TaxEdit->setVisible(taxApplies());
}

void TPaymentsForm::setEntryEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{TypeGroup, ZeroRatedCheck, PayerEdit, FindPayerBtn, InvoiceEdit,
                                                      InvoiceListBtn, AccountEdit, AccountListBtn, DateEdit, AmountEdit,
                                                      TaxEdit, PayMethodCombo, NarrativeEdit})
        w->setEnabled(enabled);
}

void TPaymentsForm::refreshButtons()
{
    mode_->refresh();
    // Tells why Delete is off when the counted journal line is the reason. In the other cases the
    // tip is emptied, so it does not linger from another receipt.
    DeleteBtn->setToolTip(browsing() && !bCanDelete && !currentRef().isEmpty() ? kGstAccounted : QString());
    JobGroup->setVisible(isCustomerKind() && bForJob);
}

bool TPaymentsForm::validEntry() const
{
    // money() gives no value for text that is not an amount, and that fails here like a zero: 0.00
    // keeps Save off, 0.01 lets it on. The check hook asks amountRefusal as well before anything
    // is saved.
    const std::optional<sys::Money> amount = AmountEdit->money();
    return bPayerValid && bInvoiceValid && bAccountValid && amount && !amount->isZero();
}

// ---- Lookups

bool TPaymentsForm::payerLookup(bool quiet)
{
    // The code is written back only when normalising changed it, because setText moves the cursor
    // to the end and clears the box's modified mark.
    const QString code = ui::normaliseCode(PayerEdit->text());
    if (code != PayerEdit->text())
        PayerEdit->setText(code);
    // The flag falls before the read, so a blank code, an unknown code and a failed read all leave
    // the payer invalid. Only a row found sets it again.
    bPayerValid = false;
    bCanEdit = true;
    PayerNameLabel->clear();
    if (code.isEmpty())
        return false;
    try {
        if (isCustomerKind()) {
            const std::optional<CustomerFacts> customer =
                shownFacts_ ? shownFacts_->customer : customerFacts(connection(), iCoyCode, code);
            if (!customer) {
                PayerNameLabel->setText(kNotFoundText);
                if (!quiet)
                    ui::beep();
                return false;
            }
            bPayerValid = true;
            iPayRef = customer->payRef;
            const QString name = customer->name;
            // A closed customer is still a valid payer, so receipts already on file show the name.
            // What changes is that bCanEdit falls and the entry boxes are switched off, including
            // while a new receipt is being entered.
            if (!customer->canBill) {
                PayerNameLabel->setText(name + QLatin1Char(' ') + QStringLiteral("is closed."));
                bCanEdit = false;
                setEntryEnabled(false);
            } else {
                PayerNameLabel->setText(name);
            }
        } else {
            // Suppliers are read directly, as the facts gathered by showReceipt cover customers'
            // receipts only. There is no test for a closed supplier here.
            db::Query q(connection());
            q.setSql(QStringLiteral("SELECT BUSNAME FROM CBSUPP WHERE COYNO = :iCoyNo AND SUPPCODE = :sCode"));
            q.bind(QStringLiteral("iCoyNo"), iCoyCode);
            q.bind(QStringLiteral("sCode"), code);
            q.open();
            if (q.eof()) {
                PayerNameLabel->setText(kNotFoundText);
                if (!quiet)
                    ui::beep();
                return false;
            }
            bPayerValid = true;
            PayerNameLabel->setText(q.asString(QStringLiteral("BUSNAME")).trimmed());
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    return bPayerValid;
}

bool TPaymentsForm::invoiceLookup(bool quiet)
{
    const QString number = InvoiceEdit->text().trimmed();
    if (number.isEmpty())
        return false;
    const QString payer = PayerEdit->text().trimmed();
    if (payer.isEmpty()) {
        // Not an invoice of anyone yet: looked up again once the payer is entered.
        bInvoiceValid = false;
        if (adding())
            ui::refuse(kEnterPayerText);
        return false;
    }
    bInvoiceValid = false;
    bForJob = false;
    sJobNo.clear();
    InvoiceDescLabel->clear();
    // An invoice not found owes nothing here: what another invoice owed does not stay beside it.
    const auto showNoDue = [this] {
        shownDue_.reset();
        AmountDueEdit->setText(sys::Money().text());
    };
    try {
        if (isCustomerKind()) {
            const auto invoice = shownFacts_ ? shownFacts_->invoice : invoiceFacts(connection(), iCoyCode, payer, number);
            if (!invoice) {
                InvoiceDescLabel->setText(adding() ? kNotThisClients : kNoInvoiceText);
                showNoDue();
                if (!quiet)
                    ui::beep();
                refreshButtons();
                return false;
            }
            bInvoiceValid = true;
            InvoiceDescLabel->setText(invoice->description);
            // Only a new receipt takes its narrative and zero rating from the invoice. When a
            // receipt on file is shown or edited, the values it was saved with stay.
            if (adding()) {
                NarrativeEdit->setText(QStringLiteral("Payment for  ") + invoice->description);
                ZeroRatedCheck->setChecked(invoice->zeroRated);
            }
            if (!invoice->jobNo.isEmpty()) {
                bForJob = true;
                sJobNo = invoice->jobNo;
                JobNoLabel->setText(QStringLiteral("Job card : ") + invoice->jobNo);
                JobDescLabel->setText(invoice->jobDesc);
            }
            // Read with the invoice, in the same statement.
            const std::optional<invoicing::Receivable>& receivable = invoice->receivable;
            // Remembered for the save: gatherEntry sends it along with a new receipt as the amount
            // the operator saw, and the save can answer OwedChanged when that no longer holds.
            // Without a receivable there is nothing to compare.
            shownDue_ = receivable ? std::optional(receivable->due()) : std::nullopt;
            if (!receivable) {
                AmountDueEdit->setText(sys::Money().text());
                if (!quiet)
                    ui::refuse(kNoDebtorsRow);
            } else {
                const sys::Money due = receivable->due();
                AmountDueEdit->setText(due.text());
                if (adding()) {
                    // Proposes paying all that is owed: 115.00 due puts 115.00 in the amount box.
                    // Changing that text also runs AmountEditChange, so the tax for it is proposed
                    // without a call here, provided an account has been found.
                    AmountEdit->setMoney(due);
                    // Nothing owed is a question and not a refusal. A yes keeps the entry with an
                    // amount of zero, which validEntry does not accept until it is changed; any
                    // other answer clears the whole entry, payer included.
                    if (!quiet && due.isZero()) {
                        ui::beep();
                        if (ui::confirm(QStringLiteral("Invoice ") + number + QStringLiteral(" is fully paid. Continue?"),
                                        ui::Buttons::YesNo)
                            != ui::Answer::Yes) {
                            clearEntry();
                            refreshButtons();
                            return false;
                        }
                    }
                }
            }
        } else {
            db::Query q(connection());
            q.setSql(QStringLiteral("SELECT DESC, AMOUNT, AMTPAID, TOTCREDIT, TOTDEBIT FROM CREDITORS WHERE INVSUPCOY = :sKey"));
            // One joined key of charge number, supplier and company names the charge. Its balance
            // is worked out by chargeBalanceOf, which fetches the columns it needs by name from
            // this row, so the query has to go on selecting them.
            q.bind(QStringLiteral("sKey"), invoicing::invoiceLinkKey(number, payer, iCoyCode));
            q.open();
            if (q.eof()) {
                InvoiceDescLabel->setText(adding() ? kNotThisSuppliersText : kNoChargeText);
                showNoDue();
                if (!quiet)
                    ui::beep();
                refreshButtons();
                return false;
            }
            bInvoiceValid = true;
            InvoiceDescLabel->setText(q.asString(QStringLiteral("DESC")).trimmed());
            const sys::Money due = purchasing::chargeBalanceOf([&q](const QString& name) { return q.value(name); }).due();
            AmountDueEdit->setText(plainAmount(due));
            if (adding())
                AmountEdit->setText(plainAmount(due));
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    refreshButtons();
    return bInvoiceValid;
}

bool TPaymentsForm::accountLookup(bool quiet)
{
    const QString code = ui::normaliseCode(AccountEdit->text());
    if (code != AccountEdit->text())
        AccountEdit->setText(code);
    if (code.isEmpty()) {
        // The prompt to choose an account appears only while adding or editing; a receipt on file
        // without an account shows no such prompt.
        if (!browsing())
            AccountNoteLabel->setText(ChooseAccountText);
        return false;
    }
    bAccountValid = false;
    try {
        const auto facts = shownFacts_ ? shownFacts_->account : accountFacts(connection(), iCoyCode, code);
        if (!facts) {
            AccountNoteLabel->setText(kNoAccountText);
            if (!quiet)
                ui::beep();
            refreshButtons();
            return false;
        }
        // Stored before showTaxBox and proposeTax are called, as both decide by account_.
        account_ = facts;
        bAccountValid = true;
        AccountNoteLabel->setText(facts->note());
        showTaxBox();
        // Quiet lookups, made to show a receipt or to start an entry, leave the tax alone. A
        // receipt on file therefore shows the tax it was saved with and not a fresh proposal.
        if (!quiet && !browsing())
            proposeTax();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    refreshButtons();
    return bAccountValid;
}

void TPaymentsForm::proposeTax()
{
    // While the amount cannot be read or no account has been found, the tax box is left as it is,
    // so a half-typed amount does not wipe it.
    const std::optional<sys::Money> amount = AmountEdit->money();
    if (!amount || !account_)
        return;
    if (ZeroRatedCheck->isChecked() || !account_->gstApplies) {
        TaxEdit->setText(QStringLiteral("00.00"));
        return;
    }
    const sys::Money proposed = taxProposal(*amount, *account_, company_, false);
    // A supplier refund, or an entry whose invoice is not yet valid, takes the plain proposal:
    // there is no customer invoice for the receipt to settle.
    if (!isCustomerKind() || !bInvoiceValid)
        return TaxEdit->setMoney(proposed);
    // The tax shown is the one the receipt is saved with, also when it settles its invoice.
    ReceiptEntry e = gatherEntry();
    // gatherEntry has taken the tax still standing in the box, so the new proposal replaces it
    // before savedReceiptTax is asked. An empty reference stands for a new receipt, the old
    // reference for the one being edited. If that read fails the plain proposal is shown without a
    // message, as this runs at each change of the amount.
    e.tax = proposed;
    try {
        TaxEdit->setMoney(savedReceiptTax(connection(), e, adding() ? QString() : sOldSrchCode));
    } catch (const db::Error&) {
        TaxEdit->setMoney(proposed);
    }
}

void TPaymentsForm::PayerEditExit()
{
    if (filling_ || browsing())
        return;
    // The box counts as looked up from here on, so runPendingLookups does not repeat the lookup,
    // with its beep, at the save.
    PayerEdit->setModified(false);
    // An invoice number typed before the payer is looked up as the payer's once the payer is known.
    if (payerLookup(false) && !bInvoiceValid && !InvoiceEdit->text().trimmed().isEmpty())
        invoiceLookup(false);
    refreshButtons();
}

void TPaymentsForm::InvoiceEditExit()
{
    if (filling_ || browsing())
        return;
    InvoiceEdit->setModified(false);
    invoiceLookup(false);
}

void TPaymentsForm::AccountEditExit()
{
    if (filling_ || browsing())
        return;
    AccountEdit->setModified(false);
    accountLookup(false);
}

void TPaymentsForm::runPendingLookups()
{
    // A box typed into and not left yet has not been looked up: it is, as leaving it would.
    if (PayerEdit->isModified())
        PayerEditExit();
    // The payer is dealt with before the invoice, because an invoice number can only be looked up
    // as that payer's.
    if (InvoiceEdit->isModified())
        InvoiceEditExit();
    if (AccountEdit->isModified())
        AccountEditExit();
}

void TPaymentsForm::AmountEditChange()
{
    if (filling_)
        return;
    // Each change of the amount proposes the tax anew, so a tax typed by hand is replaced if the
    // amount is altered after it. While browsing no tax is proposed.
    if (!browsing())
        proposeTax();
    refreshButtons();
}

// ---- Buttons

void TPaymentsForm::AddBtnClick()
{
    flow_->add();
}

void TPaymentsForm::EditBtnClick()
{
    flow_->edit();
}

ReceiptEntry TPaymentsForm::gatherEntry() const
{
    // The panel gives the plain fields, and the form adds what depends on its lookups. The tax is
    // zero when its box does not apply or cannot be read, a job goes with customers' receipts
    // only, and the amount owed is sent only for a new customer receipt, so an edit carries none
    // to compare.
    ReceiptEntry e = entry_->entry(iCoyCode);
    e.tax = taxApplies() ? TaxEdit->money().value_or(sys::Money()) : sys::Money();
    e.jobNo = bForJob && isCustomerKind() ? sJobNo : QString();
    if (adding() && isCustomerKind())
        e.dueWhenShown = shownDue_;
    return e;
}

void TPaymentsForm::SaveBtnClick()
{
    flow_->save();
}

std::optional<QVariant> TPaymentsForm::saveEntry()
{
    const ReceiptEntry entry = gatherEntry();
    ReceiptPosted posted;
    try {
        // A new receipt and an edit part here: the edit names its receipt by the reference kept
        // when it began. An empty return value tells the flow that nothing was saved, and each
        // failing way out gives the reason first.
        posted = adding() ? recordReceiptOnce(connection(), entry) : saveReceipt(connection(), iCoyCode, sOldSrchCode, entry);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kReceiptSaveFailedText);
        return std::nullopt;
    }
    if (const std::optional<QString> refusal = receiptSaveRefusal(posted.result, isCustomerKind())) {
        ui::refuse(*refusal);
        return std::nullopt;
    }
    switch (posted.result) {
    case ReceiptSave::Missing:
        ui::refuse(kNothingToEdit);
        return std::nullopt;
    case ReceiptSave::OwedChanged:
        // Another desk got there first: what is owed now is shown, and recorded only when the
        // operator still wants it.
        shownDue_ = posted.owedNow;
        AmountDueEdit->setText(posted.owedNow.text());
        ui::beep();
        // Say 100.00 was shown and 40.00 is owed now: 40.00 stands in the box and in shownDue_, so
        // after a yes the second save sends 40.00 as the amount seen and is not stopped for the
        // same change again. That second run goes through the whole flow and finishes by itself,
        // which is why this one returns empty after either answer.
        if (ui::askYesNoDefaultNo(recordAnywayQuestion(entry.invoiceNo, posted, entry.amount)))
            flow_->save();
        return std::nullopt;
    default:
        break;
    }
    if (adding() && entry.payer == Payer::Customer)
        iPayRef = posted.number;
    // Left for the reread hook. Payment date and reference are the list's two sort keys, in its
    // order, so the list can open directly at the new receipt. After an edit they are empty and
    // the row is found by its reference.
    addedKeys_ = adding() ? QVariantList{entry.payDate, posted.ref} : QVariantList();
    addedId_ = adding() ? posted.id : 0;
    addedFacts_ = adding() ? posted.stored : std::nullopt;
    // The same four codes in the same order as showReceipt builds them. If one differs, the kept
    // facts are passed over and the receipt is read from file.
    addedFactsCodes_ = QStringList{entry.payerCode.trimmed(), entry.invoiceNo, entry.account.trimmed(), posted.ref};
    return QVariant(posted.ref);
}

void TPaymentsForm::CancelBtnClick()
{
    flow_->cancel();
}

void TPaymentsForm::DeleteBtnClick()
{
    flow_->remove();
}

bool TPaymentsForm::mayDelete()
{
    // The reasons are tried in turn and the first that fits is the one given. A credit redemption
    // is turned down without a message.
    if (currentRef().isEmpty()) {
        ui::beep();
        ui::confirm(kNothingToDelete, ui::Buttons::Cancel);
        return false;
    }
    if (!bCanEditRec)
        return ui::refuse(kDeposited);
    if (bCrRed)
        return false;
    if (!bCanDelete)
        return ui::refuse(kGstAccounted);
    return true;
}

bool TPaymentsForm::deleteShown()
{
    const QString ref = currentRef();
    // The receipt after it is shown next; the one before when it was the last.
    const QString next = DBGrid1->value(DBGrid1->currentRow() + 1, QStringLiteral("REF")).toString().trimmed();
    try {
        // The flags set when the receipt was shown can be out of date by now, so the answer of
        // deleteReceipt counts: Deposited and Counted are refused with the same texts as in
        // mayDelete. Missing is handled like Deleted, as the receipt is gone either way and the
        // list has to be read again.
        switch (deleteReceipt(connection(), iCoyCode, ref)) {
        case ReceiptDeletion::Deleted:
        case ReceiptDeletion::Missing:
            break;
        case ReceiptDeletion::Deposited:
            return ui::refuse(kDeposited);
        case ReceiptDeletion::Counted:
            return ui::refuse(kGstAccounted);
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, QStringLiteral("The payment could not be deleted.  Please try again."));
        return false;
    }
    // After the last receipt is deleted there is no next one, and an empty reference opens the
    // list at its first row. The move to the last row then corrects that: with 5 receipts,
    // deleting the fifth ends on the fourth.
    readRows(next);
    if (next.isEmpty())
        DBGrid1->selectLast();
    // Read again rather than moved by the amount: receipts other desks saved meanwhile count too.
    recomputeTotal();
    return true;
}

void TPaymentsForm::DepositBtnClick()
{
    const QString ref = currentRef();
    // The conditions of the button's rule are asked again here, so that a call made without the
    // button cannot open the deposit form for a receipt already deposited or for a redemption.
    if (!browsing() || ref.isEmpty() || bDeposited || bCrRed)
        return;
    TBankPaymentForm form(this);
    form.setWindowTitle(QStringLiteral("Banking payment : "));
    form.iCoyCode = iCoyCode;
    form.sSrchCode = ref;
    ui::showModal(form);
    // Only a deposit that was made changes the row. readRows holds back the grid's own showing, so
    // the receipt has to be shown here for its new state to reach the panel and the buttons.
    if (form.bBanked) {
        readRows(ref);
        showReceipt();
    }
}

void TPaymentsForm::ReceiptBtnClick()
{
    // Asked by caption: PaymentsCaption is also the one TPaymentReceipt::preview opens its window
    // under, so the two must stay the same for an open preview to be noticed.
    if (report::Preview::refuseIfOpen(PaymentsCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    if (!browsing() || currentRef().isEmpty())
        return;
    // While browsing, the panel's boxes hold the receipt shown, so payer and invoice are taken
    // from there and the reference from the grid. All four fields have to be set before the
    // preview is built.
    TPaymentReceipt receipt;
    receipt.iCoyCode = QString::number(iCoyCode);
    receipt.sCliCode = PayerEdit->text().trimmed();
    receipt.sInvNum = InvoiceEdit->text().trimmed();
    receipt.sRef = currentRef();
    try {
        receipt.preview(connection(), this);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    } catch (const report::Error& e) {
        ui::showFailure(e.message());
    }
}

void TPaymentsForm::ExitBtnClick()
{
    // An open receipt preview keeps the form from closing, with a message; a new entry in progress
    // keeps it open without one here.
    if (report::Preview::refuseIfOpen(PaymentsCaption, QStringLiteral("The preview is still active.  Close it.")))
        return;
    if (adding())
        return;
    close();
}

void TPaymentsForm::NewAccountBtnClick()
{
    company::TCBCashAccountForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TPaymentsForm::UnpaidListBtnClick()
{
    TCoyUnpaidInvoiceListForm list(this);
    list.iCoyCode = iCoyCode;
    list.setWindowTitle(QStringLiteral("Unpaid Invoices for :  ") + busName());
    // The list can be looked through at other times too, but choosing from it makes sense only
    // while a new receipt is being entered.
    list.SelectButton->setEnabled(adding());
    ui::showModal(list);
    if (list.result() == QDialog::Accepted && list.bSelected && adding()) {
        // The payer comes from the list only when none was entered, and before the invoice, whose
        // lookup needs it. A payer already entered stays, and invoiceLookup then reports an
        // invoice that is not that payer's.
        if (PayerEdit->text().trimmed().isEmpty()) {
            PayerEdit->setText(list.sCliCode);
            payerLookup(false);
        }
        InvoiceEdit->setText(list.CodeHolder);
        invoiceLookup(false);
    }
}

void TPaymentsForm::CustomerListBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, false);
}

void TPaymentsForm::PaymentsByClientBtnClick()
{
    TPaymentsListForm list(this);
    list.iCoyCode = iCoyCode;
    list.setWindowTitle(QStringLiteral("Payments by client for :  ") + busName());
    list.SelectButton->setEnabled(adding());
    ui::showModal(list);
    // Only the invoice number is taken over from this list. If no payer has been entered yet,
    // invoiceLookup refuses it and asks for the payer.
    if (list.bSelected && adding()) {
        InvoiceEdit->setText(list.CodeHolder);
        invoiceLookup(false);
    }
}

void TPaymentsForm::FindPayerBtnClick()
{
    // The kind decides between customers and suppliers, and the list is told whether a choice is
    // wanted, which it is not while browsing. When nothing comes back, the entry stays as it was.
    if (const std::optional<QString> code = pickPayer(this, iCoyCode, isCustomerKind(), !browsing(), busName())) {
        PayerEdit->setText(*code);
        payerLookup(false);
        refreshButtons();
    }
}

void TPaymentsForm::InvoiceListBtnClick()
{
    if (const std::optional<QString> number = pickInvoice(this, iCoyCode, isCustomerKind(), PayerEdit->text().trimmed(),
                                                          PayerNameLabel->text(), !browsing())) {
        InvoiceEdit->setText(*number);
        invoiceLookup(false);
    }
}

void TPaymentsForm::AccountListBtnClick()
{
    if (const std::optional<QString> code = company::chooseLedgerAccount(
            this, iCoyCode, {.tranType = QStringLiteral("INC"), .choosing = !browsing(), .addsAccounts = true})) {
        AccountEdit->setText(*code);
        accountLookup(false);
    }
}

void TPaymentsForm::TypeGroupClick()
{
    InvoiceListBtn->setEnabled(!browsing());
    refreshButtons();
}

void TPaymentsForm::PayMethodComboChange()
{
    // activated comes only from the user's own choice, so setting the index back does not call
    // this again, and showing a redemption already on file is not refused. The combo falls back to
    // its first method.
    if (adding() && PayMethodCombo->currentIndex() == CreditRedemption) {
        ui::refuse(kRedemption);
        PayMethodCombo->setCurrentIndex(0);
    }
}

void TPaymentsForm::SearchEditChange()
{
    const QString text = SearchEdit->text().trimmed();
    if (text.isEmpty()) {
        SearchResultLabel->clear();
        return;
    }
    try {
        // A number that most receipts hold (its first digits) is found among the list's first rows.
        qint64 found = db::firstAmongFirstRows(connection(), QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"), text,
                                               QStringLiteral("COYCODE =:iCoyCode"),
                                               {QStringLiteral("PAY_DATE"), QStringLiteral("REF"), db::identity()},
                                               {{QStringLiteral("iCoyCode"), QString::number(iCoyCode)}});
        // The found receipt's keys in the list's order, when the search read them: the list is
        // then read from it by one seek, the receipt with it.
        QVariantList keys;
        // Zero means that the quick look at the first rows named no receipt, not that there is
        // none; only the query below can settle that.
        if (found == 0) {
            const QString order = QStringLiteral("PAY_DATE, REF, ") + db::identity();
            db::Query q(connection());
            const bool walk = db::walksFirstRows(connection(), QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"), text);
            if (walk) {
                // Text like the numbers most receipts hold: the list's first receipts are walked in
                // its index, which carries the invoice number, without reading a receipt, and the
                // trigram index answers only when none of them holds the text. The walk's first
                // match is the list's first match, so either part answers the same receipt; the
                // walk is tried only when the index says some receipt holds the text.
                q.add(QStringLiteral("SELECT INVOICENO, %1 FROM (SELECT INVOICENO, %1 FROM (SELECT INVOICENO, %1 FROM TRANJOU")
                          .arg(order));
                // The limit stands inside the walk, before the text is compared, so at most 2000
                // of the company's receipts are gone through however few of them match.
                q.add(QStringLiteral("WHERE COYCODE =:iCoyCode ORDER BY %1 LIMIT %2) W").arg(order).arg(kReceiptsWalked));
                q.add(QStringLiteral("WHERE UPPER(INVOICENO) LIKE UPPER(:sWalked) ESCAPE '\\'"));
                q.add(QStringLiteral("AND EXISTS (SELECT 1 FROM TRANJOU WHERE COYCODE =:iCoyCode"));
                db::addContainsSearch(q, connection(), QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"),
                                      QStringLiteral("sHeld"), text);
                q.add(QStringLiteral(") ORDER BY %1 LIMIT 1) A").arg(order));
                q.add(QStringLiteral("UNION ALL SELECT INVOICENO, %1 FROM (SELECT INVOICENO, %1 FROM TRANJOU").arg(order));
                q.bind(QStringLiteral("sWalked"), db::containsPattern(text));
            } else {
                // The identity named: the index's condition reads another table.
                q.add(QStringLiteral("SELECT INVOICENO, %1 FROM TRANJOU").arg(order));
            }
            q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
            db::addContainsSearch(q, connection(), QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"),
                                  QStringLiteral("sInvoiceNo"), text);
            // The first match alone: the server then stops at it instead of reading a screenful.
            q.add(QStringLiteral("ORDER BY %1 LIMIT 1").arg(order) + (walk ? QStringLiteral(") S LIMIT 1") : QString()));
            // The company is named up to three times in the statement, in the walk, in its EXISTS
            // test and in the search proper; this one named value serves them all.
            q.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
            q.open();
            // Without a match the grid stays on its receipt and only the label beside the search
            // box tells the user.
            if (q.eof()) {
                SearchResultLabel->setText(kNoMatch);
                return;
            }
            found = q.recordId();
            // Given in the order of the list's sort keys, payment date and then reference, because
            // findRecordAt uses them to place the list. When the quick look found the receipt they
            // stay empty, and findRecordId goes by the id alone.
            keys = {q.value(QStringLiteral("PAY_DATE")), q.value(QStringLiteral("REF"))};
        }
        SearchResultLabel->clear();
        // The first receipt of that invoice in the list's order is the one the search found; the
        // list's move to it shows it, unless it was the row shown already.
        const int shown = receiptsShown_;
        const int row = keys.isEmpty() ? DBGrid1->findRecordId(found) : DBGrid1->findRecordAt(keys, found);
        if (row >= 0 && receiptsShown_ == shown)
            showReceipt();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TPaymentsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && (event->modifiers() & Qt::AltModifier)) {
        // Alt+F2 banks the shown receipt; it never starts an Add.
        if (browsing() && DepositBtn->isEnabled())
            DepositBtnClick();
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::NoModifier) {
        // F4 saves with the box being typed in looked up first, and says why when it cannot.
        if (event->key() == Qt::Key_F4 && !browsing()) {
            // Goes to the save without asking whether the button is enabled. With an incomplete
            // entry the check hook then runs and names the part that is lacking, which a disabled
            // button could not do.
            event->accept();
            SaveBtnClick();
            return;
        }
        // F6 on a receipt that cannot be deleted says why.
        if (event->key() == Qt::Key_F6 && browsing() && bTablesOpen && bCanEdit && !bCrRed && !bCanDelete
            && !currentRef().isEmpty()) {
            event->accept();
            ui::refuse(kGstAccounted);
            return;
        }
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace debtors
