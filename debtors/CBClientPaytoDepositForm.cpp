// Customer receipts to deposit: the receipts waiting for banking, their entry panel and lookups,
// and the receipts chosen into the deposit.
#include "debtors/CBClientPaytoDepositForm.h"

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
#include "cashbook/CashBook.h"
#include "cashbook/FormLook.h"
#include "company/LinkKeys.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/ClientInvoiceListForm.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/Receivables.h"
#include "platform/db/GstLock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/ContainsSearch.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Payables.h"
#include "purchasing/SupplierChargesForm.h"
#include "purchasing/SupplierViewForm.h"

namespace debtors {

using cashbook::coyText;
using cashbook::LedgerAccount;
using cashbook::NotBanked;

namespace {

const QString kCannotOpen = QStringLiteral("Unable to open all tables!");
const QString kCannotChangeClient = QStringLiteral("You cannot change a client.  Delete this entry and enter a new one.");
const QString kNoDebtorsRow =
    QStringLiteral("Could not find the debtors record for this invoice. Please edit and save it in Client Invoices.");
const QString kNeedInvoice = QStringLiteral("An invoice number is required.");
const QString kNothingToDelete = QStringLiteral("Nothing to delete.");
const QString kCannotDeleteCounted = QStringLiteral("Cannot delete. G.S.T. has been calculated.");
const QString kCannotDeleteDeposited = QStringLiteral("Cannot delete...has been deposited!");
const QString kConfirmDelete = QStringLiteral("Delete this payment?");
const QString kCompleteEdits = QStringLiteral("Complete edits, or Cancel!");
const QString kNoMatch = QStringLiteral("No payment for an invoice matching the entry.");
const QString kDeleteFailed = QStringLiteral("The payment could not be deleted.  Please try again.");
const QString kLongDate = QStringLiteral("d MMMM yyyy");
const QColor kChosenYellow(Qt::yellow);

// The pay methods in list order, as the deposit names them.
QStringList payMethodItems()
{
    QStringList items;
    for (const PayMethod& m : payMethods())
        items << m.caption;
    // CreditRedemption serves as an index here, so payMethods() must have an entry at that
    // position. That caption alone is replaced by this screen's own wording.
    items[CreditRedemption] = QStringLiteral("Credit draw down");
    return items;
}

} // namespace

// account_ starts as an empty LedgerAccount because accountLookup, proposeTax and clearEntry
// dereference it without a null check. The pointer is never reset; a new account is assigned into
// the same object.
TCBClientPaytoDepositForm::TCBClientPaytoDepositForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CBClientPaytoDepositForm"))
    , account_(std::make_unique<LedgerAccount>())
{
    cashbook::setAccountingHelp(this, 690);
    setCloseWarning(kCompleteEdits);
    buildLayout();
}

// The grid holds a plain pointer to the list in list_. Members are destroyed before the base class
// deletes the child widgets, so without this call the grid would outlive its source.
TCBClientPaytoDepositForm::~TCBClientPaytoDepositForm()
{
    DBGrid1->clearSource();
}

// Creates the widgets, then lays them out, then sets the mode rules and the record flow. The order
// matters: the layout and the mode rules use the widget pointers, and buildFlow dereferences
// mode_.
void TCBClientPaytoDepositForm::buildLayout()
{
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice no."), 120, 120},
                         {QStringLiteral("PAY_DATE"), QStringLiteral("Payment Date"), 100, 80},
                         ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount paid"), 95),
                         ui::GridColumn::money(QStringLiteral("INVAMOUNT"), QStringLiteral("Due amount"), 95),
                         {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 300, 300},
                         {QStringLiteral("PAYMETHOD"), QStringLiteral("Pay Method"), 80}});
    // Receipts chosen into the deposit are marked until the list is read again.
    DBGrid1->setRowColour([this](const QVariantMap& row) -> std::optional<QColor> {
        // chosen_ holds trimmed REF values, so the row's REF is trimmed before the comparison. The
        // set survives readRows and is emptied in FormActivate, while DEPOSITED comes from the row
        // itself.
        if (chosen_.contains(row.value(QStringLiteral("REF")).toString().trimmed()) || row.value(QStringLiteral("DEPOSITED")).toInt() == 1)
            return kChosenYellow;
        return cashbook::MoneyGreen;
    });
    // Moving through the list shows the receipt under the cursor. While readRows refills the grid,
    // filling_ is on and its cursor moves are ignored; during an add or edit the boxes must keep
    // what the user typed.
    DBGrid1->setRowChanged([this](int) {
        if (browsing() && !filling_)
            showReceipt();
    });

    auto button = [this](const QString& text, void (TCBClientPaytoDepositForm::*handler)()) {
        return cashbook::formButton(this, text, handler);
    };
    AddBtn = button(QStringLiteral("Add F2"), &TCBClientPaytoDepositForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TCBClientPaytoDepositForm::EditBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TCBClientPaytoDepositForm::DeleteBtnClick);
    DepositBtn = button(QStringLiteral("Deposit Alt + F2"), &TCBClientPaytoDepositForm::DepositBtnClick);
    FinishedBtn = button(QStringLiteral("Finished"), &TCBClientPaytoDepositForm::FinishedBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TCBClientPaytoDepositForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TCBClientPaytoDepositForm::CancelBtnClick);

    TotalPaymentsLabel = new QLabel(this);
    TotalDepositCaption = new QLabel(QStringLiteral("Total to Deposit : "), this);
    TotalDepositLabel = new QLabel(QStringLiteral("0.00"), this);
    SearchEdit = new QLineEdit(this);
    ui::fitToColumn(SearchEdit, QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"));
    SearchResultLabel = new QLabel(this);
    // textEdited fires for typing but not for setText, so a search starts from the user's input
    // alone.
    connect(SearchEdit, &QLineEdit::textEdited, this, [this] { SearchEditChange(); });

    // The entry panel.
    entry_ = new ReceiptEntryPanel({.title = QStringLiteral("  Maintain payments"),
                                    .customerText = QStringLiteral("Client Invoice"),
                                    .supplierText = QStringLiteral("Supplier Refund"),
                                    .amountText = QStringLiteral("Amount :"),
                                    .dueText = QStringLiteral("Amount Payable :"),
                                    .jobTitle = QStringLiteral("  Payment for job  "),
                                    .payMethods = payMethodItems()},
                                   this);
    // Copies the panel's set of box pointers into the base part of this form, so that PayerEdit,
    // InvoiceEdit, AmountEdit and the others name the panel's widgets. It must come before the
    // first use of those names below.
    static_cast<ReceiptEntryBoxes&>(*this) = *entry_;
    // These boxes go by other names in the panel, so the copy above does not set them and each is
    // assigned by hand.
    ClientRadio = entry_->CustomerRadio;
    PayerListBtn = entry_->PayerListBtn;
    PayableCaption = entry_->DueCaption;
    PayableEdit = entry_->DueEdit;
    AccountDescLabel = entry_->AccountLabel;
    NotesEdit = entry_->NarrativeEdit;
    // buttonClicked reports a click by the user. Choosing the kind from code, as when a receipt is
    // shown, does not run TypeGroupClick.
    connect(entry_->Kinds, &QButtonGroup::buttonClicked, this, [this] { TypeGroupClick(); });
    ui::fitToColumn(InvoiceEdit, QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"));
    InvoiceListBtn->setToolTip(QStringLiteral("View/Select existing invoices"));
    ui::fitToColumn(AccountEdit, QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"));
    AccountListBtn->setToolTip(QStringLiteral("View/Select from cash account list"));
    DeptLabel = new QLabel(EntryPanel);
    // Tab follows this screen's own order of the boxes.
    QWidget* chain[] = {SupplierRadio, PayerEdit, PayerListBtn, InvoiceEdit, InvoiceListBtn, PayableEdit, AmountEdit,
                        TaxEdit, DateEdit, PayMethodCombo, AccountEdit, AccountListBtn, NotesEdit, ZeroRatedCheck};
    // Each call links one neighbouring pair, so the 14 boxes need 13 calls, made from first to
    // last. A box added to the panel has to be put in the chain to get its place in the Tab order.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    cashbook::fitLookupLabels({PayerNameLabel, InvoiceDescLabel, AccountDescLabel, DeptLabel, JobNoLabel, JobDescLabel,
                     SearchResultLabel});

    // textChanged also fires when code sets the text. The pick lists rely on this to start the
    // lookup, and the handlers test filling_ to ignore the form's own filling of the boxes.
    connect(PayerEdit, &QLineEdit::textChanged, this, [this] { PayerEditChange(); });
    connect(PayerEdit, &QLineEdit::editingFinished, this, [this] { PayerEditExit(); });
    // editingFinished comes with Enter or when the box loses the focus, not with setText. The
    // invoice is therefore looked up once the number is complete and not at each keystroke.
    connect(InvoiceEdit, &QLineEdit::editingFinished, this, [this] { InvoiceEditExit(); });
    connect(AccountEdit, &QLineEdit::textChanged, this, [this] { AccountEditChange(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    connect(ZeroRatedCheck, &QCheckBox::clicked, this, [this] { ZeroRatedCheckClick(); });
    connect(PayerListBtn, &QToolButton::clicked, this, [this] { PayerListBtnClick(); });
    connect(InvoiceListBtn, &QToolButton::clicked, this, [this] { InvoiceListBtnClick(); });
    connect(AccountListBtn, &QToolButton::clicked, this, [this] { AccountListBtnClick(); });

    auto* entry = new QGridLayout(EntryPanel);
    auto label = [this](const QString& text) { return new QLabel(text, EntryPanel); };
    int r = 0;
    entry->addWidget(TypeGroup, r, 0, 2, 2);
    entry->addWidget(ZeroRatedCheck, r, 2, 1, 2);
    entry->addWidget(JobGroup, r, 4, 2, 2);
    // The two groups above span two grid rows, so the next free row is 2.
    r += 2;
    entry->addWidget(PayerCaption, r, 0);
    auto* payer = new QHBoxLayout;
    payer->addWidget(PayerEdit);
    payer->addWidget(PayerListBtn);
    entry->addLayout(payer, r, 1);
    entry->addWidget(PayerNameLabel, r, 2, 1, 4);
    ++r;
    entry->addWidget(InvoiceCaption, r, 0);
    auto* invoice = new QHBoxLayout;
    invoice->addWidget(InvoiceEdit);
    invoice->addWidget(InvoiceListBtn);
    entry->addLayout(invoice, r, 1);
    entry->addWidget(InvoiceDescLabel, r, 2, 1, 4);
    ++r;
    entry->addWidget(PayableCaption, r, 0);
    entry->addWidget(PayableEdit, r, 1);
    entry->addWidget(label(QStringLiteral("Ledger Account :")), r, 2);
    auto* acct = new QHBoxLayout;
    acct->addWidget(AccountEdit);
    acct->addWidget(AccountListBtn);
    acct->addWidget(AccountDescLabel, 1);
    entry->addLayout(acct, r, 3, 1, 3);
    ++r;
    entry->addWidget(AmountCaption, r, 0);
    entry->addWidget(AmountEdit, r, 1);
    entry->addWidget(label(QStringLiteral("For department :")), r, 2);
    entry->addWidget(DeptLabel, r, 3, 1, 3);
    ++r;
    entry->addWidget(TaxCaption, r, 0);
    entry->addWidget(TaxEdit, r, 1);
    entry->addWidget(label(QStringLiteral("Pay Method :")), r, 2);
    entry->addWidget(PayMethodCombo, r, 3);
    ++r;
    entry->addWidget(label(QStringLiteral("Date :")), r, 0);
    entry->addWidget(DateEdit, r, 1);
    entry->addWidget(label(QStringLiteral("Notes : ")), r, 2);
    entry->addWidget(NotesEdit, r, 3, 1, 3);
    ++r;
    auto* marks = new QHBoxLayout;
    marks->addWidget(GstLabel);
    marks->addStretch();
    marks->addWidget(SaveBtn);
    marks->addWidget(CancelBtn);
    entry->addLayout(marks, r, 0, 1, 6);
    entry->setColumnStretch(3, 1);
    entry->setColumnStretch(5, 1);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search for invoice :"), this));
    search->addWidget(SearchEdit);
    search->addWidget(SearchResultLabel, 1);
    search->addWidget(new QLabel(QStringLiteral("Total Payments :"), this));
    search->addWidget(TotalPaymentsLabel);
    search->addSpacing(16);
    search->addWidget(TotalDepositCaption);
    search->addWidget(TotalDepositLabel);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn, DepositBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    buttons->addWidget(help);
    buttons->addWidget(FinishedBtn);

    StatusBar1 = new QStatusBar(this);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    StatusBar1->addWidget(StatusPanel2, 1);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(search);
    layout->addLayout(buttons);
    layout->addWidget(EntryPanel);
    layout->addWidget(StatusBar1);

    // The button rules below read the flags bCrRed, bCanDelete, bPayerValid and bHasEntries. A
    // method that changes one of them has to be followed by refreshButtons, or the buttons keep
    // their earlier state.
    mode_ = std::make_unique<ui::RecordMode>(this);
    // The keys are the form's own (they do not look at the buttons): keyPressEvent.
    mode_->setFunctionKeys(false);
    auto browse = [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; };
    mode_->setButton(ui::RecordMode::AddButton, AddBtn, browse);
    // A credit draw down can be looked at here but not edited. The Delete and Finished rules below
    // exclude it in the same way.
    mode_->setButton(ui::RecordMode::EditButton, EditBtn,
                     [this, browse](ui::RecordMode::State s) { return browse(s) && !bCrRed; });
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn,
                     [this, browse](ui::RecordMode::State s) { return browse(s) && bCanDelete && !bCrRed; });
    // The button needs no more than a valid payer. The invoice, amount and account are tested by
    // the flow's check, which can tell the user what is missing.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bPayerValid; });
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, FinishedBtn,
                     [this, browse](ui::RecordMode::State s) { return browse(s) && !bCrRed; });
    mode_->setRule(DepositBtn, [this, browse](ui::RecordMode::State s) { return browse(s) && bHasEntries; });
    mode_->setBrowseWidgets({DBGrid1, SearchEdit});
    mode_->setFocusTargets(DBGrid1, PayerEdit);
    // The entry panel takes up room only during an add or edit. In Browse it is hidden, and the
    // grid, which has the stretch in the layout, gets the space.
    mode_->setChanged([this](ui::RecordMode::State s) {
        StatusPanel1->setText(ui::RecordMode::stateText(s));
        EntryPanel->setVisible(s != ui::RecordMode::Browse);
    });
    buildFlow();
    resize(1000, 720);
}

void TCBClientPaytoDepositForm::buildFlow()
{
    // The flow runs add, edit, save, cancel and delete through these hooks, and the button
    // handlers merely start it. Hooks is filled with designated initializers, which C++ requires
    // in the order of the struct's fields.
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .startNew =
            [this] {
                // The entry is emptied before the view is switched back from a credit draw down,
                // and the buttons are refreshed last, when the flags have their new values.
                clearEntry();
                setCreditRedemptionView(false);
                refreshButtons();
                PayerEdit->setFocus();
            },
        .mayEdit = [this] { return bHasEntries && !bGSTCalc && !bCrRed && !currentRef().isEmpty(); },
        .startEdit =
            [this] {
                // Remembers the receipt as it was before the edit. PayerEditChange restores
                // sOldClient, and saveEntry uses sOldSrchCode to name the receipt being replaced,
                // since its number changes with the save.
                fCurrentAmount = AmountEdit->money().value_or(sys::Money());
                sOldClient = PayerEdit->text().trimmed();
                sOldSrchCode = currentRef();
                // The payer and the kind of receipt cannot change in an edit. The leave hook
                // enables the three controls again, so a control added here must be added there
                // too.
                PayerEdit->setEnabled(false);
                PayerListBtn->setEnabled(false);
                TypeGroup->setEnabled(false);
                refreshButtons();
            },
        .check =
            [this] {
                // The first failing test ends the check, so the user gets one message at a time.
                // The tests on bPayerValid, bInvoiceValid and bAccountValid use the results of the
                // lookups and do not read the tables again.
                if (InvoiceEdit->text().trimmed().isEmpty())
                    return ui::refuse(kNeedInvoice);
                if (!bPayerValid)
                    return ui::refuse(kNeedClientText);
                if (const std::optional<QString> refusal = entry_->amountRefusal())
                    return ui::refuse(*refusal);
                // The same flag serves both kinds of receipt, so the text depends on the kind: an
                // invoice for a customer, a charge for a supplier refund.
                if (!bInvoiceValid)
                    return ui::refuse(isClientKind() ? kNoInvoiceText : kNoChargeText);
                if (!bAccountValid)
                    return ui::refuse(kNoAccountText);
                return true;
            },
        .save = [this] { return saveEntry(); },
        .leave =
            [this] {
                // Undoes the locking done in startEdit. After an add the three calls change
                // nothing, as the controls were not locked.
                PayerEdit->setEnabled(true);
                PayerListBtn->setEnabled(true);
                TypeGroup->setEnabled(true);
            },
        .reread =
            [this](const QVariant& ref, ui::RecordMode::State) {
                // A failure to read the list is reported here and goes no further, so it is not
                // taken for a failure of the step that asked for the reading.
                try {
                    readRows(ref.toString());
                } catch (const db::Error& error) {
                    ui::showFailure(error.message());
                }
            },
        .show = [this] { showReceipt(); },
        .mayDelete = [this] { return mayDelete(); },
        .deleteQuestion = kConfirmDelete,
        .remove = [this] { return deleteShown(); },
    });
}

// ---- Life cycle

void TCBClientPaytoDepositForm::FormActivate()
{
    if (activated_)
        return;  // back from a pick list: the entry stays
    // Set before the reading, so that an activation arriving while a failure message is open does
    // not start the load a second time.
    activated_ = true;
    try {
        // company_ is read first because the tax proposal and the payer pick list use it later.
        // Both reads share one failure path, which closes the form as rejected.
        company_ = company::companySettings(connection(), iCoyCode);
        readRows();
    } catch (const db::Error&) {
        ui::showFailure(kCannotOpen);
        done(QDialog::Rejected);
        return;
    }
    StatusPanel2->setText(sys::today().toString(kLongDate));
    // Each opening starts an empty deposit: the flag, both totals, the set of chosen receipts and
    // the list of their numbers are reset together, since they describe the same choice.
    bUpDated = false;
    dTotalGST = dTotalDeposit = sys::Money();
    chosen_.clear();
    sDepositRefs.clear();
    TotalDepositLabel->setText(QStringLiteral("0.00"));
    // The mode is set before the receipt is shown because the change handlers ask browsing() to
    // tell a shown receipt from one being entered.
    mode_->setMode(ui::RecordMode::Browse);
    showReceipt();
}

// The grid lets go of the list, the list is destroyed, and then the connection it was built on is
// closed. Resetting activated_ lets the next opening read everything afresh.
void TCBClientPaytoDepositForm::FormClose()
{
    DBGrid1->clearSource();
    list_.reset();
    closeConnection();
    activated_ = false;
}

bool TCBClientPaytoDepositForm::isEditing() const
{
    return mode_->changing();
}

bool TCBClientPaytoDepositForm::browsing() const
{
    return mode_->browsing();
}

bool TCBClientPaytoDepositForm::adding() const
{
    return mode_->adding();
}

bool TCBClientPaytoDepositForm::isClientKind() const
{
    return entry_->customerKind();
}

// ---- The list

void TCBClientPaytoDepositForm::readRows(const QString& keepRef)
{
    // Reads the receipts waiting for banking and puts the cursor on keepRef. With an empty
    // keepRef, or one no longer listed, the last row is selected. filling_ keeps these cursor
    // moves from showing a receipt, so callers show it themselves afterwards.
    filling_ = true;
    DBGrid1->clearSource();
    // The invoice's amount beside each customer receipt; a supplier refund has none.
    list_ = std::make_unique<db::KeysetList>(
        connection(),
        QStringLiteral("SELECT * FROM TRANJOU\n"
                       "LEFT JOIN (SELECT INVCLICOY AS INVKEY, INVAMOUNT FROM CBINVOICE) I\n"
                       "ON TRANJOU.PAYEE = 'C' AND I.INVKEY = TRANJOU.INVOICENO || '-' || TRANJOU.CLIENTCOY"),
        QStringLiteral("COYCODE =:sCoyCode AND BANKLINK =:sBankLink"), QStringLiteral("PAY_DATE"),
        db::identity(QStringLiteral("TRANJOU")), false);
    // The join above matches on a composed key: a customer receipt with INVOICENO 1001 and
    // CLIENTCOY X takes the INVAMOUNT of the row whose INVCLICOY is 1001-X. Being a left join, it
    // keeps a receipt without a match, with no due amount.
    list_->bind(QStringLiteral("sCoyCode"), coyText(iCoyCode));
    list_->bind(QStringLiteral("sBankLink"), NotBanked);
    DBGrid1->setSource(list_.get());
    // bHasEntries drives the Deposit rule, the Alt+F2 key and mayEdit, so it is set with each
    // reading of the list.
    bHasEntries = !DBGrid1->isEmpty();
    if (bHasEntries && (keepRef.isEmpty() || DBGrid1->findRow(QStringLiteral("REF"), keepRef) < 0))
        DBGrid1->selectLast();
    filling_ = false;
    recomputeTotal();
}

// The sum is taken by the database over all waiting receipts and does not depend on the rows held
// by the grid. Its condition has to stay the same as the one in readRows. COALESCE gives 0 when no
// receipt is waiting.
void TCBClientPaytoDepositForm::recomputeTotal()
{
    const QVariant total = connection().scalar(
        QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE COYCODE = ? AND BANKLINK = ?"),
        {coyText(iCoyCode), NotBanked});
    TotalPaymentsLabel->setText(sys::Money::fromDouble(total.toDouble()).text());
}

// Returns the number of the receipt under the cursor, trimmed, or an empty string when there is no
// list or no row. Callers treat the empty string as nothing selected. chosen_ and sDepositRefs
// hold numbers in this trimmed form.
QString TCBClientPaytoDepositForm::currentRef() const
{
    if (!list_ || DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return {};
    return DBGrid1->currentValue(QStringLiteral("REF")).toString().trimmed();
}

int TCBClientPaytoDepositForm::rowCount() const
{
    return DBGrid1->rowCount();
}

// A row outside the list is ignored and the cursor stays where it is.
void TCBClientPaytoDepositForm::moveTo(int row)
{
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

void TCBClientPaytoDepositForm::showDepositTotal()
{
    TotalDepositLabel->setText(dTotalDeposit.text());
}

// Adds up the chosen receipts again from the table, starting at zero. If receipts of 110.00 and
// 55.00 were chosen and the second is now 66.00, the total becomes 176.00. A number no longer
// found adds nothing.
void TCBClientPaytoDepositForm::recomputeDeposit()
{
    dTotalDeposit = dTotalGST = sys::Money();
    try {
        for (const QString& ref : sDepositRefs) {
            db::Query q(connection());
            q.setSql(QStringLiteral("SELECT AMOUNT, GSTAMT FROM TRANJOU WHERE COYCODE = :coy AND REF = :ref"));
            q.bind(QStringLiteral("coy"), coyText(iCoyCode));
            q.bind(QStringLiteral("ref"), ref);
            q.open();
            if (!q.eof()) {
                dTotalDeposit += q.asMoney(QStringLiteral("AMOUNT"));
                dTotalGST += q.asMoney(QStringLiteral("GSTAMT"));
            }
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    showDepositTotal();
}

// ---- Showing a receipt

void TCBClientPaytoDepositForm::showReceipt()
{
    // Fills the boxes from the current row, looks up the names and then sets the buttons. The two
    // GST flags get their values for an empty list first, so that nothing carries over from the
    // receipt shown before.
    bCanDelete = true;
    bGSTCalc = false;
    const QString ref = currentRef();
    if (ref.isEmpty()) {
        clearEntry();
        setCreditRedemptionView(false);
        refreshButtons();
        return;
    }
    auto v = [this](const char* field) { return DBGrid1->currentValue(QLatin1String(field)); };
    // With filling_ on, the change handlers neither look anything up nor propose a tax while the
    // boxes are filled one after another.
    filling_ = true;
    const int method = entry_->show(v);
    // bGSTCalc is the mark on the receipt itself, while bCanDelete below comes from its rows in
    // CBACTTR. mayDelete needs both to be clear of a GST return; mayEdit looks at the first.
    bGSTCalc = db::gstLocked(v("GSTCALC"));
    // The shown number counts as looked up already, so leaving the invoice box unchanged in an
    // edit does not replace the amount with the amount due.
    sLookedUpInvoice = InvoiceEdit->text().trimmed();
    GstLabel->setText(bGSTCalc ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
    filling_ = false;
    // Must come before accountLookup, which reads bCrRed to decide whether the tax boxes are
    // shown.
    setCreditRedemptionView(method == CreditRedemption);
    try {
        // Quiet lookups fill in the names and set the valid flags without asking or refusing
        // anything. An edit started from this receipt relies on those flags in its check.
        payerLookup(true);
        accountLookup();
        invoiceLookup(true);
        // Shown receipt: its own amount and tax stay in the boxes.
        filling_ = true;
        AmountEdit->setMoney(db::moneyValue(v("AMOUNT"), QStringLiteral("AMOUNT")));
        TaxEdit->setMoney(db::moneyValue(v("GSTAMT"), QStringLiteral("GSTAMT")));
        filling_ = false;
        // A receipt whose line a GST return counted stays.
        bCanDelete = !db::gstLockedRows(connection(), QStringLiteral("CBACTTR"), QStringLiteral("COYCODE = ? AND SRCHCODE = ?"),
                                        {coyText(iCoyCode), ref});
    } catch (const db::Error& e) {
        // The exception may have come while filling_ was on. Left on, it would silence the change
        // handlers for the rest of the session.
        filling_ = false;
        ui::showFailure(e.message());
    }
    refreshButtons();
}

// Empties the boxes together with everything the lookups derived from them, so no flag stays valid
// for a value that is gone. filling_ is a plain flag and not a counter: it is off on return even
// if the caller had set it.
void TCBClientPaytoDepositForm::clearEntry()
{
    filling_ = true;
    entry_->clear();
    DeptLabel->clear();
    sLookedUpInvoice.clear();
    bPayerValid = bInvoiceValid = bAccountValid = false;
    bHasJobs = false;
    sJobNo.clear();
    *account_ = LedgerAccount();
    filling_ = false;
}

// Switches between the normal view and that of a credit draw down, which has no tax and no part in
// the deposit. Switching off shows the tax boxes again; accountLookup, when it follows, may hide
// them for the account.
void TCBClientPaytoDepositForm::setCreditRedemptionView(bool on)
{
    bCrRed = on;
    entry_->setCreditRedemption(on);
    // The list names its type because the widgets are of different classes, from which a common
    // pointer type would not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{TaxCaption, TaxEdit, DeptLabel, TotalDepositCaption, TotalDepositLabel})
        w->setVisible(!on);
}

void TCBClientPaytoDepositForm::refreshButtons()
{
    mode_->refresh();
}

// ---- Lookups

bool TCBClientPaytoDepositForm::payerLookup(bool quiet)
{
    // Finds the payer's name and sets bPayerValid. quiet is true for a receipt being shown and
    // false for a code being entered. An empty box ends the lookup before anything is changed.
    const QString code = PayerEdit->text().trimmed();
    if (code.isEmpty())
        return false;
    bPayerValid = false;
    if (isClientKind()) {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT FULLNAME, CANBILL, OPEN FROM CLIENTS WHERE CLIENTCOY = :key"));
        q.bind(QStringLiteral("key"), company::linkKey(code, iCoyCode));
        q.open();
        if (q.eof()) {
            // Tells a wrong code from a company with no customers at all. In the second case a
            // typed entry is cleared; otherwise the name label says that the code was not found.
            const bool none = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = ?"),
                                                  {coyText(iCoyCode)}).toInt() == 0;
            if (none && !quiet)
                clearEntry();
            else
                PayerNameLabel->setText(kNotFoundText);
            return false;
        }
        // A receipt shown says whether its customer is still open; a customer typed in whether
        // it may still be billed.
        const QString name = q.asString(QStringLiteral("FULLNAME")).trimmed();
        // Each case reads its own column: OPEN equal to 0 marks a shown receipt's customer as
        // closed, and CANBILL other than 1 does so for a typed one. The result changes only the
        // label, and the payer is still valid.
        const bool closed = quiet ? q.asInt(QStringLiteral("OPEN")) == 0 : q.asInt(QStringLiteral("CANBILL")) != 1;
        PayerNameLabel->setText(closed ? name + QStringLiteral(" is closed.") : name);
    } else {
        const std::optional<purchasing::Supplier> supplier = purchasing::findSupplier(connection(), iCoyCode, code);
        if (!supplier) {
            PayerNameLabel->setText(kNotFoundText);
            return false;
        }
        PayerNameLabel->setText(supplier->name);
        // Jobs come with customer invoices. The flag is cleared for a supplier so that the job
        // group stays hidden and saveEntry sends no job number.
        bHasJobs = false;
        JobGroup->setVisible(false);
    }
    bPayerValid = true;
    return true;
}

bool TCBClientPaytoDepositForm::invoiceLookup(bool quiet)
{
    // Finds the invoice or supplier charge for the payer and number in the boxes and sets
    // bInvoiceValid. When quiet is true it fills in descriptions and the amount payable, but
    // leaves the amount, notes and zero-rated mark alone.
    const QString number = InvoiceEdit->text().trimmed();
    if (number.isEmpty())
        return false;
    const QString payer = PayerEdit->text().trimmed();
    bInvoiceValid = false;
    // An invoice number is looked up together with its payer, so without a payer there is nothing
    // to search for. InvoiceEditExit leaves the number open for a second try in this case.
    if (payer.isEmpty()) {
        if (!quiet)
            ui::refuse(kEnterPayerText);
        return false;
    }
    if (isClientKind()) {
        const std::optional<InvoiceFacts> facts = invoiceFacts(connection(), iCoyCode, payer, number);
        if (!facts) {
            InvoiceDescLabel->setText(kNoInvoiceText);
            return false;
        }
        bInvoiceValid = true;
        InvoiceDescLabel->setText(facts->description);
        // The narrative is proposed for a new receipt alone. In an edit the notes already saved
        // are kept, even when another invoice is chosen.
        if (adding() && !quiet)
            NotesEdit->setText(QStringLiteral("Payment for  ") + facts->description);
        // Set before the amount below, because a change of the amount proposes the tax and that
        // proposal reads this box.
        if (!quiet)
            ZeroRatedCheck->setChecked(facts->zeroRated);
        sJobNo = facts->jobNo;
        bHasJobs = !sJobNo.isEmpty();
        JobNoLabel->setText(facts->jobNo);
        JobDescLabel->setText(facts->jobDesc);
        JobGroup->setVisible(bHasJobs && isClientKind());
        // Read with the invoice, in the same statement.
        const std::optional<invoicing::Receivable>& receivable = facts->receivable;
        // The invoice exists but has no debtors record, so there is no amount due to show or
        // propose. The user is told, yet the invoice remains valid and the amount can be typed.
        if (!receivable) {
            if (!quiet)
                ui::refuse(kNoDebtorsRow);
            return true;
        }
        const sys::Money due = receivable->due();
        PayableEdit->setText(due.text());
        // For an entry in progress the amount due replaces the amount in the box. This happens in
        // an edit as well as an add, whereas the supplier branch below does it for an add alone.
        if (!quiet && !browsing()) {
            AmountEdit->setMoney(due);
            // Nothing is left to pay, so the user decides. Answering No empties the whole entry,
            // payer included, and clears the valid flags.
            if (due.isZero()) {
                ui::beep();
                if (!ui::askYesNo(QStringLiteral("Invoice ") + number + QStringLiteral(" is fully paid. Continue?"))) {
                    clearEntry();
                    return false;
                }
            }
        }
        return true;
    }
    // A charge is found by a key made of number, supplier and company, so a number that belongs to
    // another supplier is not found. During an add the message says just that.
    const std::optional<purchasing::Charge> charge =
        purchasing::readCharge(connection(), invoicing::invoiceLinkKey(number, payer, iCoyCode));
    if (!charge) {
        InvoiceDescLabel->setText(adding() ? kNotThisSuppliersText : kNoChargeText);
        if (adding() && !quiet)
            ui::beep();
        return false;
    }
    bInvoiceValid = true;
    InvoiceDescLabel->setText(charge->description);
    PayableEdit->setText(charge->due().text());
    if (adding() && !quiet)
        AmountEdit->setMoney(charge->due());
    return true;
}

bool TCBClientPaytoDepositForm::accountLookup()
{
    // Reads the ledger account into *account_, which proposeTax uses afterwards, and sets
    // bAccountValid. It also decides whether the tax boxes are shown, and through that whether a
    // tax is saved.
    const QString code = AccountEdit->text().trimmed();
    if (code.isEmpty())
        return false;
    bAccountValid = false;
    *account_ = cashbook::ledgerAccount(connection(), iCoyCode, code);
    if (!account_->found) {
        AccountDescLabel->setText(kNoAccountText);
        DeptLabel->clear();
        return false;
    }
    bAccountValid = true;
    DeptLabel->setText(account_->deptCode + QLatin1Char(' ') + account_->deptName);
    // The share in allocPer matters for domestic accounts alone. With 0 the plain description is
    // shown, with 30 the text ends in "30 percent is domestic.", and from 100 up the account
    // counts as wholly domestic.
    if (!account_->domestic || account_->allocPer <= 0)
        AccountDescLabel->setText(account_->description);
    else if (account_->allocPer >= 100)
        AccountDescLabel->setText(account_->description + QStringLiteral("is a domestic account."));
    else
        AccountDescLabel->setText(account_->description + QLatin1Char(' ') + QString::number(account_->allocPer)
                                  + QStringLiteral(" percent is domestic."));
    // Tax applies when some part of the account is business use and the receipt is no credit draw
    // down. saveEntry takes a hidden tax box to mean zero tax, so this visibility affects what is
    // saved.
    const bool taxed = account_->businessPercent() > 0 && !bCrRed;
    TaxCaption->setVisible(taxed);
    TaxEdit->setVisible(taxed);
    return true;
}

// Replaces the tax in the box with the one worked out from the amount, the account, the company
// settings and the zero-rated mark. Without a readable amount or a found account the box is left
// as it is.
void TCBClientPaytoDepositForm::proposeTax()
{
    const std::optional<sys::Money> amount = AmountEdit->money();
    if (!amount || !account_->found)
        return;
    TaxEdit->setMoney(cashbook::receiptTaxProposal(*amount, *account_, company_, ZeroRatedCheck->isChecked()));
}

void TCBClientPaytoDepositForm::PayerEditChange()
{
    if (filling_ || browsing())
        return;
    // The old code is put back with filling_ on; otherwise setText would call this handler again.
    // No lookup is needed, since the payer is the one already looked up.
    if (mode_->editing()) {
        // The receipt's payer stays; a different one is a new receipt.
        if (PayerEdit->text().trimmed() != sOldClient) {
            ui::refuse(kCannotChangeClient);
            filling_ = true;
            PayerEdit->setText(sOldClient);
            filling_ = false;
        }
        return;
    }
    try {
        // Runs at each change of the text, so bPayerValid follows the typing and the Save button
        // comes on as soon as the code is a known one.
        payerLookup(false);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    refreshButtons();
}

void TCBClientPaytoDepositForm::PayerEditExit()
{
    // An invoice number refused for want of a payer is looked up as the payer's once the payer
    // is known. One looked up already is left as it is, with whatever was typed since.
    if (filling_ || !adding() || !bPayerValid || bInvoiceValid || !sLookedUpInvoice.isEmpty()
        || InvoiceEdit->text().trimmed().isEmpty())
        return;
    // For example, 1001 typed before any payer is refused and sLookedUpInvoice stays empty. Once a
    // valid payer is in and its box is left, this call looks up 1001 for that payer.
    InvoiceEditExit();
}

void TCBClientPaytoDepositForm::InvoiceEditExit()
{
    // Leaving the box without changing the invoice changes nothing.
    if (filling_ || browsing() || InvoiceEdit->text().trimmed() == sLookedUpInvoice)
        return;
    // Noted before the lookup because a message box opened during it can take the focus and fire
    // editingFinished again. The second call then finds the number unchanged and returns.
    sLookedUpInvoice = InvoiceEdit->text().trimmed();
    // Refused for want of a payer: looked up as the payer's once the payer is in.
    if (PayerEdit->text().trimmed().isEmpty())
        sLookedUpInvoice.clear();
    try {
        invoiceLookup(false);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    refreshButtons();
}

// This handler has no test for browsing before the lookup, as describing an account is harmless to
// a shown receipt. The tax is proposed during an entry alone, and after the lookup, because it is
// worked out from *account_.
void TCBClientPaytoDepositForm::AccountEditChange()
{
    if (filling_)
        return;
    try {
        accountLookup();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    if (!browsing())
        proposeTax();
    refreshButtons();
}

void TCBClientPaytoDepositForm::AmountEditChange()
{
    // An emptied box is usually the start of typing a new amount, so the tax waits for the first
    // digits.
    if (filling_ || browsing() || AmountEdit->text().trimmed().isEmpty())
        return;
    proposeTax();
}

// Ticking the box sets the tax to zero at once. Unticking leaves the tax alone; the next change of
// amount or account proposes it again with the new mark.
void TCBClientPaytoDepositForm::ZeroRatedCheckClick()
{
    if (!browsing() && ZeroRatedCheck->isChecked())
        TaxEdit->setText(QStringLiteral("00.00"));
}

void TCBClientPaytoDepositForm::TypeGroupClick()
{
    JobGroup->setVisible(isClientKind() && bHasJobs);
    // The same code can stand for a customer or a supplier, so after a change of kind it is looked
    // up again in the other table. The new result decides whether Save is available.
    if (!browsing() && !PayerEdit->text().trimmed().isEmpty()) {
        try {
            payerLookup(false);
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    }
    refreshButtons();
}

// ---- Pick lists

void TCBClientPaytoDepositForm::PayerListBtnClick()
{
    // Setting the text fires textChanged, and PayerEditChange then does the lookup, so none is
    // made here. No choice leaves the box as it was.
    if (const std::optional<QString> code = pickPayer(this, iCoyCode, isClientKind(), !browsing(), company_.name))
        PayerEdit->setText(*code);
}

void TCBClientPaytoDepositForm::InvoiceListBtnClick()
{
    if (const std::optional<QString> number = pickInvoice(this, iCoyCode, isClientKind(), PayerEdit->text().trimmed(),
                                                          PayerNameLabel->text(), !browsing())) {
        // Unlike the payer and account boxes, this one is looked up on editingFinished, which
        // setText does not fire. The exit handler is therefore called directly.
        InvoiceEdit->setText(*number);
        InvoiceEditExit();
    }
}

void TCBClientPaytoDepositForm::AccountListBtnClick()
{
    // The chosen code reaches accountLookup and the tax proposal through AccountEditChange, just
    // as a typed one does.
    if (const std::optional<QString> code = company::chooseLedgerAccount(
            this, iCoyCode, {.tranType = QStringLiteral("INC"), .choosing = !browsing(), .addsAccounts = true}))
        AccountEdit->setText(*code);
}

// ---- Buttons

void TCBClientPaytoDepositForm::AddBtnClick()
{
    flow_->add();
}

void TCBClientPaytoDepositForm::EditBtnClick()
{
    flow_->edit();
}

void TCBClientPaytoDepositForm::SaveBtnClick()
{
    flow_->save();
}

// Writes the entry and returns the number it was saved under, or nullopt when nothing was saved
// and the user has been told why.
std::optional<QVariant> TCBClientPaytoDepositForm::saveEntry()
{
    ReceiptEntry e = entry_->entry(iCoyCode);
    // isHidden is true when the box itself was hidden, as accountLookup does for an untaxed
    // account. isVisible would also be false because of a hidden parent. Zero is saved then,
    // whatever the box still contains.
    e.tax = TaxEdit->isHidden() ? sys::Money() : TaxEdit->money().value_or(sys::Money());
    // sJobNo may remain from a customer invoice looked up earlier, so it is sent for a customer
    // receipt whose invoice has a job and left empty otherwise.
    e.jobNo = isClientKind() && bHasJobs ? sJobNo : QString();
    ReceiptPosted posted;
    try {
        // Every save, a new receipt or an edit, takes the payer's next receipt number.
        posted = adding() ? recordReceiptOnce(connection(), e)
                          : saveReceipt(connection(), iCoyCode, sOldSrchCode, e, EditNumbering::Renumber);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kReceiptSaveFailedText);
        return std::nullopt;
    }
    // Results that have a text of their own are handled first; any other result short of Saved
    // falls to the general message below.
    if (const std::optional<QString> refusal = receiptSaveRefusal(posted.result, isClientKind())) {
        ui::refuse(*refusal);
        return std::nullopt;
    }
    // A receipt gone, or what is owed changed (not asked for: this form does not send what it
    // showed as due).
    if (posted.result != ReceiptSave::Saved) {
        ui::refuse(kReceiptSaveFailedText);
        return std::nullopt;
    }
    // A receipt chosen for the deposit stays chosen under its new number, with its new amount.
    if (!adding() && chosen_.remove(sOldSrchCode)) {
        // chosen_ and sDepositRefs hold the same numbers, one for quick lookup and the other in
        // the order of choosing. Both must change together. Replacing in place keeps the receipt's
        // position, and indexOf finds it because the set contained it.
        chosen_.insert(posted.ref);
        sDepositRefs.replace(sDepositRefs.indexOf(sOldSrchCode), posted.ref);
        // Runs after the save, so the totals are read with the amounts just written.
        recomputeDeposit();
    }
    return QVariant(posted.ref);
}

void TCBClientPaytoDepositForm::CancelBtnClick()
{
    flow_->cancel();
}

void TCBClientPaytoDepositForm::DeleteBtnClick()
{
    flow_->remove();
}

bool TCBClientPaytoDepositForm::mayDelete()
{
    // Tests that need no question come first, so the user is not asked to confirm a deletion that
    // would be refused. Receipts chosen in this session count as deposited, although the table
    // does not show it yet.
    if (bCrRed)
        return false;
    const QString ref = currentRef();
    if (ref.isEmpty()) {
        ui::beep();
        ui::Dialogs::instance().message(ui::MessageKind::Warning, kNothingToDelete, ui::Buttons::Cancel);
        return false;
    }
    // Counted by a GST return, the receipt or its line: nothing to confirm.
    if (bGSTCalc || !bCanDelete)
        return ui::refuse(kCannotDeleteCounted);
    if (chosen_.contains(ref) || DBGrid1->currentValue(QStringLiteral("DEPOSITED")).toInt() == 1)
        return ui::refuse(kCannotDeleteDeposited);
    return true;
}

bool TCBClientPaytoDepositForm::deleteShown()
{
    // The next number is read before the deletion, while the row's position still holds. With A, B
    // and C listed, deleting B goes to C; deleting C finds no next row, and readRows selects the
    // last one, B.
    const QString ref = currentRef();
    // The receipt after it is shown next; the last one (the one before it) when there is none.
    const QString next = DBGrid1->value(DBGrid1->currentRow() + 1, QStringLiteral("REF")).toString().trimmed();
    try {
        // deleteReceipt makes its own tests, so a receipt deposited or counted since the list was
        // read is still refused. One that is missing is treated like a deleted one, as it is gone
        // either way.
        switch (deleteReceipt(connection(), iCoyCode, ref)) {
        case ReceiptDeletion::Deleted:
        case ReceiptDeletion::Missing:
            break;
        case ReceiptDeletion::Deposited:
            return ui::refuse(kCannotDeleteDeposited);
        case ReceiptDeletion::Counted:
            return ui::refuse(kCannotDeleteCounted);
        }
        readRows(next);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kDeleteFailed);
        return false;
    }
    return true;
}

// Adds the current receipt to the deposit being put together. Nothing is written to a table here:
// the choice lives in chosen_, sDepositRefs and the two totals.
void TCBClientPaytoDepositForm::DepositBtnClick()
{
    const QString ref = currentRef();
    if (!browsing() || ref.isEmpty() || bCrRed)
        return;
    // A receipt is deposited once.
    if (chosen_.contains(ref) || DBGrid1->currentValue(QStringLiteral("DEPOSITED")).toInt() == 1)
        return;
    chosen_.insert(ref);
    sDepositRefs.append(ref);
    // The totals grow by the figures in the row. Choosing 110.00 with 10.00 GST and then 55.00
    // with 5.00 GST gives 165.00 and 15.00. recomputeDeposit must arrive at the same sums.
    dTotalDeposit += db::moneyValue(DBGrid1->currentValue(QStringLiteral("AMOUNT")), QStringLiteral("AMOUNT"));
    dTotalGST += db::moneyValue(DBGrid1->currentValue(QStringLiteral("GSTAMT")), QStringLiteral("GSTAMT"));
    bUpDated = true;
    showDepositTotal();
    // The rows have not changed, so the grid has no cause to repaint. The update makes it ask for
    // the row colours again and show the chosen one in yellow.
    DBGrid1->viewport()->update();
    refreshButtons();
}

void TCBClientPaytoDepositForm::FinishedBtnClick()
{
    if (!browsing() || bCrRed)
        return;
    // bUpDated is set when a receipt is chosen for the deposit. Adding, editing or deleting
    // receipts without choosing one therefore closes the form as rejected.
    done(bUpDated ? QDialog::Accepted : QDialog::Rejected);
}

// Moves the list to the first receipt whose invoice number contains the typed text. Clearing the
// box removes the message and leaves the cursor where it is.
void TCBClientPaytoDepositForm::SearchEditChange()
{
    const QString text = SearchEdit->text().trimmed();
    if (text.isEmpty()) {
        SearchResultLabel->clear();
        return;
    }
    try {
        // Among the receipts listed: a match elsewhere could not be shown. The identity named:
        // the index's condition reads another table.
        db::Query q(connection());
        q.add(QStringLiteral("SELECT INVOICENO, ") + db::identity() + QStringLiteral(" FROM TRANJOU"));
        // The same condition as in readRows, so that a match found here is a receipt the grid can
        // show.
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND BANKLINK =:sBankLink"));
        db::addContainsSearch(q, connection(), QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"),
                              QStringLiteral("sInvoiceNo"), text);
        // Sorted by payment date and then by identity, so of several matches the one paid earliest
        // is taken, and the same text leads to the same receipt each time.
        q.add(QStringLiteral("ORDER BY PAY_DATE, %1 LIMIT 1").arg(db::identity()));
        q.bind(QStringLiteral("iCoyCode"), coyText(iCoyCode));
        q.bind(QStringLiteral("sBankLink"), NotBanked);
        q.open();
        if (q.eof()) {
            SearchResultLabel->setText(kNoMatch);
            return;
        }
        SearchResultLabel->clear();
        // The number is copied out before the query is closed, because the search in the grid
        // needs it afterwards.
        const QString number = q.asString(QStringLiteral("INVOICENO")).trimmed();
        q.close();
        // findRow moves the cursor as well as reporting the row; a negative result means the
        // number is not in the list, and the shown receipt stays.
        if (DBGrid1->findRow(QStringLiteral("INVOICENO"), number) >= 0)
            showReceipt();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TCBClientPaytoDepositForm::keyPressEvent(QKeyEvent* event)
{
    // The form's keys act whatever the buttons show, each with its own checks.
    const bool alt = event->modifiers() & Qt::AltModifier;
    // A key of this form counts as handled even when the current state gives it nothing to do. F2
    // during an edit, for instance, is swallowed and not passed on.
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_F2:
        // With Alt the key deposits, without it the key adds. When the list is empty, Alt+F2 does
        // nothing and does not fall through to an add.
        if (browsing() && alt) {
            if (bHasEntries)
                DepositBtnClick();
        } else if (browsing()) {
            AddBtnClick();
        }
        break;
    case Qt::Key_F3:
        if (browsing() && !bCrRed)
            EditBtnClick();
        break;
    case Qt::Key_F6:
        if (browsing() && !bCrRed)
            DeleteBtnClick();
        break;
    case Qt::Key_F4:
        // F4 works even while the Save button is disabled for want of a valid payer. The flow's
        // check then refuses and names the reason.
        if (!browsing())
            SaveBtnClick();
        break;
    case Qt::Key_F5:
        if (!browsing())
            CancelBtnClick();
        break;
    default:
        handled = false;
    }
    if (handled) {
        event->accept();
        return;
    }
    // Keys the form does not use go to the base class, which would otherwise never see them.
    ui::DataForm::keyPressEvent(event);
}

} // namespace debtors
