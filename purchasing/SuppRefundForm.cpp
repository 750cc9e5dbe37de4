// The refunds screen of the supplier control centre.
#include "purchasing/SuppRefundForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
#include "purchasing/InvoiceListForm.h"
#include "purchasing/Payables.h"
#include "purchasing/SupplierRefunds.h"
#include "purchasing/SupplierViewForm.h"

namespace purchasing {

namespace {

// Keeps the list and the entry boxes of one supplier's refunds in step, and writes what is added,
// changed or deleted. FormActivate reads the company's settings and shows the first supplier. From
// there ShowSupplier sets the supplier's key, readRefunds fills the grid by it, and ShowRefund
// copies the current row into the boxes and checks its invoice and account. New and Edit leave
// Browse; Save and Cancel go back to it and show the grid's row again. The steps share bValidAcct
// and bValidInvoice, which must be settled before changeMode works out Save, and filling_, which
// marks changes the code makes itself.
const QColor kSkyBlue(166, 202, 240);

// The pay methods as the list shows them, with the code a refund keeps.
const QList<std::pair<QString, QString>> kPayMethods = {
    {QStringLiteral("Cash"), QStringLiteral("CSH")},          {QStringLiteral("Cheque"), QStringLiteral("CHQ")},
    {QStringLiteral("Credit Card"), QStringLiteral("CC")},    {QStringLiteral("Direct Credit"), QStringLiteral("DC")},
    {QStringLiteral("Direct Debit"), QStringLiteral("DD")},   {QStringLiteral("Electronic Funds"), QStringLiteral("EF")},
};

QToolButton* listButton(QWidget* parent, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setToolTip(tip);
    return b;
}

} // namespace

// Builds the controls and joins them to their handlers. Suppliers and refunds wait for
// FormActivate, because the opener sets iCoyCode after the form is constructed.
TSuppRefundForm::TSuppRefundForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SuppRefundForm"))
{
    setHelpContext(560);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(216, 191, 216));
    setPalette(back);
    setAutoFillBackground(true);

    auto button = [this](const QString& text, void (TSuppRefundForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        // With auto-default off, Enter in an entry box does not press one of these buttons by
        // accident.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };

    // The supplier and the search.
    SupplierLabel = new QLabel(this);
    SupplierNavigator =
        new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveSupplier(step); }));
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(SupplierLabel, 1);
    supplierRow->addWidget(SupplierNavigator);
    auto* search = new QGroupBox(QStringLiteral("  Search by Supplier Code   "), this);
    CodeEdit = new QLineEdit(search);
    ui::fitToColumn(CodeEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SuppListBtn = listButton(search, QStringLiteral("List the suppliers"));
    SearchBtn = new QPushButton(QStringLiteral("Search"), search);
    SearchBtn->setAutoDefault(false);
    SearchLabel = new QLabel(search);
    connect(SuppListBtn, &QToolButton::clicked, this, [this] { SuppListBtnClick(); });
    connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
    auto* sg = new QHBoxLayout(search);
    sg->addWidget(new QLabel(QStringLiteral("Code :"), search));
    sg->addWidget(CodeEdit);
    sg->addWidget(SuppListBtn);
    sg->addWidget(SearchBtn);
    sg->addWidget(SearchLabel, 1);

    // The refund.
    auto* entry = new QGroupBox(this);
    InvoiceEdit = new QLineEdit(entry);
    ui::fitToColumn(InvoiceEdit, QStringLiteral("TRANJOU"), QStringLiteral("INVOICENO"));
    InvListBtn = listButton(entry, QStringLiteral("List the supplier's invoices"));
    InvoiceLabel = new QLabel(entry);
    AcctEdit = new QLineEdit(entry);
    ui::fitToColumn(AcctEdit, QStringLiteral("TRANJOU"), QStringLiteral("ACCTCODE"));
    AcctListBtn = listButton(entry, QStringLiteral("List the ledger accounts"));
    AcctLabel = new QLabel(entry);
    DeptLabel = new QLabel(entry);
    AmountEdit = new ui::NumberBox(entry);
    AmountEdit->setAlignment(Qt::AlignRight);
    TaxLabel = new QLabel(QStringLiteral("Tax :"), entry);
    TaxEdit = new ui::NumberBox(entry);
    TaxEdit->setAlignment(Qt::AlignRight);
    DatePicker = ui::longDateEdit(entry);
    PayMethodBox = new QComboBox(entry);
    QStringList methods;
    for (const auto& [name, code] : kPayMethods)
        methods << name;
    // The box has an order of its own, so ShowRefund and SaveBtnClick match a pay method by its
    // name and not by its place in kPayMethods.
    methods.sort();
    PayMethodBox->addItems(methods);
    DescEdit = new QLineEdit(entry);
    DescEdit->setMaxLength(101);
    connect(InvListBtn, &QToolButton::clicked, this, [this] { InvListBtnClick(); });
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
    // textChanged fires for text set by code as well as for typing, so a number or account put in
    // from a list is checked just like one typed. The two checks do not look at filling_;
    // AmountEditChange does.
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { CheckInvoiceNo(); });
    connect(AcctEdit, &QLineEdit::textChanged, this, [this] { CheckLedgerAccount(); });
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { AmountEditChange(); });
    auto* eg = new QGridLayout(entry);
    auto* dateLabel = new QLabel(QStringLiteral("&Date :"), entry);
    dateLabel->setBuddy(DatePicker);
    eg->addWidget(new QLabel(QStringLiteral("Invoice Number : "), entry), 0, 0);
    eg->addWidget(InvoiceEdit, 0, 1);
    eg->addWidget(InvListBtn, 0, 2);
    eg->addWidget(InvoiceLabel, 0, 3, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Ledger Account :"), entry), 1, 0);
    eg->addWidget(AcctEdit, 1, 1);
    eg->addWidget(AcctListBtn, 1, 2);
    eg->addWidget(AcctLabel, 1, 3, 1, 3);
    eg->addWidget(DeptLabel, 2, 3, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Refund Amount :"), entry), 3, 0);
    eg->addWidget(AmountEdit, 3, 1);
    eg->addWidget(TaxLabel, 3, 3);
    eg->addWidget(TaxEdit, 3, 4);
    eg->addWidget(dateLabel, 4, 0);
    eg->addWidget(DatePicker, 4, 1, 1, 2);
    eg->addWidget(new QLabel(QStringLiteral("Pay Method :"), entry), 4, 3);
    eg->addWidget(PayMethodBox, 4, 4);
    eg->addWidget(new QLabel(QStringLiteral("Descr :"), entry), 5, 0);
    eg->addWidget(DescEdit, 5, 1, 1, 5);
    eg->setColumnStretch(5, 1);
    // The box being typed in stands out.
    entry->setStyleSheet(QStringLiteral("QLineEdit:focus { background: rgb(166, 202, 240); }"));

    // The supplier's refunds.
    RefundGrid = new ui::DataGrid(this);
    RefundGrid->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 75, 75},
        {QStringLiteral("ACCTCODE"), QStringLiteral("Cash Account"), 75, 75},
        {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 230, 230},
        {QStringLiteral("PAY_DATE"), QStringLiteral("Date Paid"), 85},
        ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 80),
        ui::GridColumn::money(QStringLiteral("GSTAMT"), QStringLiteral("Tax"), 70),
        {QStringLiteral("PAYMETHOD"), QStringLiteral("Payment Method"), 100},
    });
    // The grid can report a row while mode_ is still unmade, hence the null test. During an entry
    // the row is ignored, as showing it would overwrite what has been typed, and while readRefunds
    // is filling the grid its caller shows the row once afterwards.
    RefundGrid->setRowChanged([this](int) {
        if (mode_ && mode_->browsing() && !filling_)
            ShowRefund();
    });
    RefundGrid->setMinimumHeight(140);
    // Every other refund sky blue, so a long list reads across.
    QPalette rows = RefundGrid->palette();
    rows.setColor(QPalette::AlternateBase, kSkyBlue);
    RefundGrid->setPalette(rows);
    RefundGrid->setAlternatingRowColors(true);
    // Stepping stops during an entry for the same reason that the grid's row changes are ignored:
    // the boxes then hold the user's typing and not the grid's row.
    RefundNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) {
        if (!mode_->browsing())
            return;
        ui::RecordNavigator::stepGrid(RefundGrid, step);
    }));

    NewBtn = button(QStringLiteral("New"), &TSuppRefundForm::NewBtnClick);
    EditBtn = button(QStringLiteral("Edit"), &TSuppRefundForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save"), &TSuppRefundForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel"), &TSuppRefundForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete"), &TSuppRefundForm::DeleteBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TSuppRefundForm::ExitBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RefundNavigator);
    buttons->addStretch();
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, ExitBtn})
        buttons->addWidget(b);
    buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));

    // Long names and descriptions are cut at the screen's edge rather than widening it.
    for (QLabel* l : {SupplierLabel, SearchLabel, InvoiceLabel, AcctLabel, DeptLabel})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(supplierRow);
    layout->addWidget(search);
    layout->addWidget(entry);
    layout->addWidget(RefundGrid, 1);
    layout->addLayout(buttons);

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // Save has a rule of its own: being in Add or Edit is not enough, since saveReady_ must also
    // say that the invoice and the account were found. The rule reads saveReady_ when the buttons
    // are worked out, so that flag has to be set before setMode or refresh is called.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && saveReady_; });
    // The invoice and account list buttons are in neither this list nor the next. Both lists can
    // be opened while browsing, and their handlers then turn choosing off.
    mode_->setBrowseWidgets({SupplierNavigator, CodeEdit, SuppListBtn, SearchBtn, RefundGrid, RefundNavigator});
    mode_->setEntryWidgets({InvoiceEdit, AcctEdit, AmountEdit, TaxEdit, DatePicker, PayMethodBox, DescEdit});
    mode_->setFocusTargets(RefundGrid, InvoiceEdit);
    resize(900, 640);
}

TSuppRefundForm::~TSuppRefundForm()
{
    // The grid reads from refunds_, and members are destroyed before the base class deletes the
    // child widgets. Without this the grid would outlive its query and still point at it.
    RefundGrid->clearSource();
}

bool TSuppRefundForm::bBrowsing() const
{
    return mode_->browsing();
}

bool TSuppRefundForm::bAdding() const
{
    return mode_->adding();
}

bool TSuppRefundForm::bEditing() const
{
    return mode_->editing();
}

// Answers from changing(), the same test that AmountEditChange, the list buttons and the Save rule
// use, whereas bEditing asks editing().
bool TSuppRefundForm::isEditing() const
{
    return mode_->changing();
}

// Loads once for each opening: bTablesOpen turns later activations away until FormClose clears it.
// If the company's settings cannot be read the flag is still false, so the next activation tries
// again.
void TSuppRefundForm::FormActivate()
{
    if (bTablesOpen)
        return;
    try {
        const auto company = company::companySettings(connection(), iCoyCode);
        sBusName = company.name;
        sGSTType = company.gstBasis;
        bCompanyGst = company.gstEnabled;
        // Holds the company's setting just until ShowSupplier finds a supplier and puts that
        // supplier's registration here. bCompanyGst keeps the company's own setting, and
        // AmountEditChange needs both.
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.gstEnabled ? company.rate : sys::Percent();
        setWindowTitle(QStringLiteral("Maintain refunds for : ") + sBusName);
        // Set before the first supplier is shown, because CheckInvoiceNo and CheckLedgerAccount
        // return at once while it is false and the first refund would appear without its labels.
        bTablesOpen = true;
        changeMode(ui::RecordMode::Browse);
        ShowSupplier(companySuppliers(connection(), iCoyCode).first());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Moves the screen to another mode. The caller must have the two valid flags right beforehand:
// NewBtnClick clears them so that Save starts off, while EditBtnClick relies on the checks made
// when the refund was shown, so Save can be ready at once.
void TSuppRefundForm::changeMode(int state)
{
    // Worked out ahead of setMode so that the Save button's rule sees the value for the new mode
    // and not the one before.
    saveReady_ = state != ui::RecordMode::Browse && bValidAcct && bValidInvoice;
    mode_->setMode(ui::RecordMode::State(state));
}

// The order matters: the grid lets go of the query, the query is destroyed, and then the
// connection it runs on is closed. Clearing bTablesOpen lets FormActivate load afresh.
void TSuppRefundForm::FormClose()
{
    RefundGrid->clearSource();
    refunds_.reset();
    closeConnection();
    bTablesOpen = false;
}

// Steps from supplierId_ through the company's suppliers, which are read again at each step. It
// does nothing during an entry, since the new supplier's refund would replace the values being
// typed.
void TSuppRefundForm::moveSupplier(int step)
{
    if (!mode_->browsing() || !bTablesOpen)
        return;
    try {
        ShowSupplier(companySuppliers(connection(), iCoyCode).step(supplierId_, step));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Makes a supplier the current one and lists its refunds. An id of 0, or one that is not found,
// leaves no current supplier: the key and code are emptied, the grid has no rows and the boxes are
// cleared. Database errors pass to the caller, and each caller here catches them.
void TSuppRefundForm::ShowSupplier(qint64 id)
{
    const auto supplier = id != 0 ? supplierById(connection(), id) : std::nullopt;
    if (!supplier) {
        supplierId_ = 0;
        sSuppCoy.clear();
        sSuppCode.clear();
        SupplierLabel->clear();
    } else {
        supplierId_ = supplier->id;
        sSuppCoy = supplier->key;
        sSuppCode = supplier->code;
        // From here on this is the supplier's registration, in place of the company's setting from
        // FormActivate.
        bGSTEnabled = supplier->gstRegistered;
        SupplierLabel->setText(QStringLiteral("Supplier Code : ") + sSuppCode + QStringLiteral(" Name : ") +
                               supplier->name);
    }
    readRefunds();
    ShowRefund();
}

// Reads the current supplier's refunds into the grid and picks a row: the one whose id is select,
// or the first when select is 0 or is not in the list. It does not fill the entry boxes, so
// callers follow it with ShowRefund.
void TSuppRefundForm::readRefunds(qint64 select)
{
    filling_ = true;
    // The next line destroys the old query, so the grid has to let go of it first.
    RefundGrid->clearSource();
    refunds_ = std::make_unique<db::Query>(connection());
    refunds_->setSql(QStringLiteral("SELECT * FROM TRANJOU WHERE SUPPCOY = :sSuppCoy ORDER BY %1").arg(db::identity()));
    refunds_->bind(QStringLiteral("sSuppCoy"), sSuppCoy.isEmpty() ? QStringLiteral("\x01") : sSuppCoy);
    refunds_->open();
    RefundGrid->setSource(refunds_.get());
    if (select == 0 || RefundGrid->findRecordId(select) < 0)
        RefundGrid->selectFirst();
    filling_ = false;
}

// Puts the boxes at the values a new refund starts from: zero amounts, today's date and no pay
// method. Emptying the invoice and account boxes sets off their checks, but these return on an
// empty code, so both valid flags stay as they were.
void TSuppRefundForm::clearEntry()
{
    filling_ = true;
    InvoiceEdit->clear();
    AcctEdit->clear();
    InvoiceLabel->clear();
    AcctLabel->clear();
    DeptLabel->clear();
    AmountEdit->setText(QStringLiteral("00.00"));
    TaxEdit->setText(QStringLiteral("00.00"));
    DatePicker->setDate(sys::today());
    DescEdit->clear();
    PayMethodBox->setCurrentIndex(-1);
    filling_ = false;
}

// Copies the grid's current row into the boxes, or clears them when there is no row. filling_
// stops AmountEditChange from putting a proposed tax over the stored one.
void TSuppRefundForm::ShowRefund()
{
    if (RefundGrid->isEmpty() || RefundGrid->currentRow() < 0) {
        clearEntry();
        mode_->refresh();
        return;
    }
    auto value = [this](const char* field) { return RefundGrid->currentValue(QString::fromLatin1(field)); };
    filling_ = true;
    InvoiceEdit->setText(value("INVOICENO").toString().trimmed());
    AcctEdit->setText(value("ACCTCODE").toString().trimmed());
    AmountEdit->setMoney(db::moneyValue(value("AMOUNT"), QStringLiteral("AMOUNT")));
    DatePicker->setDate(value("PAY_DATE").toDate());
    TaxEdit->setMoney(db::moneyValue(value("GSTAMT"), QStringLiteral("GSTAMT")));
    DescEdit->setText(value("NARRATIVE").toString());
    const QString method = value("PAYMETHOD").toString().trimmed();
    for (const auto& [name, code] : kPayMethods)
        if (code == method)
            PayMethodBox->setCurrentText(name);
    filling_ = false;
    // The labels and the account's department always belong to the refund on show.
    CheckInvoiceNo();
    CheckLedgerAccount();
}

// Looks the number up among the current supplier's charges as each character changes, and sets
// bValidInvoice and the label from the result. With no supplier the number counts as not found,
// without a query.
void TSuppRefundForm::CheckInvoiceNo()
{
    const QString number = InvoiceEdit->text().trimmed();
    if (number.isEmpty() || !bTablesOpen)
        return;
    try {
        const auto charge = sSuppCoy.isEmpty() ? std::nullopt : findCharge(connection(), sSuppCoy, number);
        bValidInvoice = charge.has_value();
        InvoiceLabel->setText(charge ? QStringLiteral("Invoice is for ") + charge->description +
                                           QStringLiteral(" amount is ") + charge->amount.text()
                                     : QStringLiteral("Cannot find invoice...view list."));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Looks the account up in the company's ledger and sets bValidAcct, the labels and whether tax is
// shown. It ends by working out saveReady_ again and refreshing the buttons, so finding an account
// can turn Save on while the user is still typing.
void TSuppRefundForm::CheckLedgerAccount()
{
    const QString code = AcctEdit->text().trimmed();
    if (code.isEmpty() || !bTablesOpen)
        return;
    try {
        const LineAccount account = lineAccount(connection(), iCoyCode, code);
        bValidAcct = account.found;
        if (account.found) {
            AcctLabel->setText(account.description);
            DeptLabel->setText(account.deptCode.isEmpty() ? QString()
                                                          : account.deptCode + QLatin1Char(' ') + account.deptName);
            // The tax is asked for only when some of the account is the business's.
            const bool business = account.businessPercent > sys::Percent();
            TaxLabel->setVisible(business);
            TaxEdit->setVisible(business);
        } else {
            AcctLabel->setText(QStringLiteral("Cannot find this account!"));
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Needs changing() as well, because ShowRefund runs this check while browsing, when Save must
    // stay off even for a valid refund.
    saveReady_ = mode_->changing() && bValidAcct && bValidInvoice;
    mode_->refresh();
}

// Proposes the tax while the amount is typed. Each further change to the amount replaces the tax,
// including one typed by hand, so a different tax has to be entered after the amount. A blank,
// unreadable or zero amount leaves the tax as it is.
void TSuppRefundForm::AmountEditChange()
{
    if (filling_ || !mode_->changing())
        return;
    const auto amount = AmountEdit->money();
    if (AmountEdit->text().trimmed().isEmpty() || !amount || amount->isZero())
        return;
    // GST is proposed only when the company has it on and the supplier is registered.
    if (refundHasGst(bCompanyGst, bGSTEnabled))
        TaxEdit->setMoney(proposedRefundTax(*amount, true, dGSTPercent));
}

// Shows the supplier whose code was typed. A blank code is answered as not found without a query,
// and when nothing is found the supplier on show stays.
void TSuppRefundForm::SearchBtnClick()
{
    const QString code = CodeEdit->text().trimmed();
    try {
        const auto supplier = code.isEmpty() ? std::nullopt : findSupplier(connection(), iCoyCode, code);
        if (!supplier) {
            SearchLabel->setText(QStringLiteral("Code not found."));
            return;
        }
        SearchLabel->clear();
        ShowSupplier(supplier->id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSuppRefundForm::SuppListBtnClick()
{
    TSupplierViewForm suppliers(this);
    suppliers.iCoyNo = iCoyCode;
    suppliers.BitBtn3->setVisible(true);
    suppliers.setWindowTitle(QStringLiteral("View Suppliers for : ") + sBusName);
    ui::showModal(suppliers);
    if (suppliers.sSelCode.isEmpty())
        return;
    try {
        // The list gives back a code, while ShowSupplier needs an id, so the code is looked up
        // again within this company.
        if (const auto supplier = findSupplier(connection(), iCoyCode, suppliers.sSelCode.trimmed()))
            ShowSupplier(supplier->id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Opens the current supplier's invoices, with choosing allowed just during an entry. Setting the
// chosen number in InvoiceEdit runs CheckInvoiceNo through textChanged, so nothing more is needed
// here.
void TSuppRefundForm::InvListBtnClick()
{
    TInvoiceListForm invoices(this);
    invoices.sSuppCoy = sSuppCoy;
    invoices.SelectButton->setEnabled(mode_->changing());
    ui::showModal(invoices);
    if (invoices.bSelected && mode_->changing())
        InvoiceEdit->setText(invoices.CodeHolder);
}

void TSuppRefundForm::AcctListBtnClick()
{
    // The list may be browsed at any time, but an account may be chosen only during an entry. A
    // code put into AcctEdit is then checked by CheckLedgerAccount through textChanged.
    company::pickLedgerAccount(this, iCoyCode, AcctEdit,
                               {.tranType = QStringLiteral("INC"), .choosing = mode_->changing(), .addsAccounts = true});
}

void TSuppRefundForm::NewBtnClick()
{
    if (!mode_->browsing())
        return;
    // Cleared before changeMode, which reads both flags; left over from the refund last shown,
    // they could turn Save on for an empty entry.
    bValidAcct = false;
    bValidInvoice = false;
    editedId_ = 0;
    clearEntry();
    changeMode(ui::RecordMode::Add);
    InvoiceEdit->setFocus();
}

void TSuppRefundForm::EditBtnClick()
{
    // With no refund on show there is nothing to edit.
    if (!mode_->browsing() || RefundGrid->isEmpty() || RefundGrid->currentRecordId() == 0)
        return;
    try {
        // Asked of the database at the time of the click and before the mode changes, so a counted
        // refund is refused without the screen leaving Browse.
        if (refundCounted(connection(), RefundGrid->currentRecordId()))
            return void(ui::refuse(RefundCountedEditText));
    } catch (const db::Error& e) {
        return void(ui::showFailure(e.message()));
    }
    // Kept for the whole edit: SaveBtnClick updates this id and selects it again afterwards.
    editedId_ = RefundGrid->currentRecordId();
    sOldSrchCode = RefundGrid->currentValue(QStringLiteral("REF")).toString().trimmed();
    changeMode(ui::RecordMode::Edit);
    InvoiceEdit->setFocus();
}

// Checks the amount and tax, gathers the boxes into a RefundEntry, then adds or updates by the
// mode. An early return keeps the mode and the typed values, so the user can correct them and
// press Save again.
void TSuppRefundForm::SaveBtnClick()
{
    if (mode_->browsing())
        return;
    // Tested ahead of money() so that an empty box gets the message about a missing amount and not
    // the one about text that is no number.
    if (AmountEdit->text().trimmed().isEmpty())
        return void(ui::refuse(RefundAmountMissingText));
    const auto amount = AmountEdit->money();
    if (!amount)
        return void(ui::refuse(ui::NotANumberPartText));
    if (amount->isZero())
        return;
    // A blank tax box means no tax. Wrapping the zero in an optional gives both cases one type, so
    // the test below fails only for text that cannot be read as money.
    const auto tax = TaxEdit->text().trimmed().isEmpty() ? std::optional<sys::Money>(sys::Money()) : TaxEdit->money();
    if (!tax)
        return void(ui::refuse(ui::NotANumberPartText));
    RefundEntry e;
    e.invoiceNo = InvoiceEdit->text();
    e.account = AcctEdit->text();
    e.amount = *amount;
    e.tax = *tax;
    e.date = DatePicker->date();
    e.narrative = DescEdit->text();
    for (const auto& [name, code] : kPayMethods)
        if (PayMethodBox->currentIndex() >= 0 && name == PayMethodBox->currentText())
            e.payMethod = code;
    // Right for an edit; adding replaces it with the new row's id. Either way it is the row
    // readRefunds selects.
    qint64 saved = editedId_;
    // A refusal or a failure is said; the change is undone whole and the screen stays in its mode.
    try {
        if (mode_->adding()) {
            const RefundSaved added = addRefund(connection(), iCoyCode, sSuppCoy, e);
            if (added.result != RefundSave::Saved)
                return void(ui::refuse(refundRefusalText(added.result)));
            saved = added.id;
        } else if (const RefundSave result = updateRefund(connection(), iCoyCode, editedId_, e); result != RefundSave::Saved) {
            return void(ui::refuse(refundRefusalText(result)));
        }
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, RefundSaveFailedText);
        return;
    }
    // Back to Browse before the list is read and shown, so that the checks in ShowRefund work Save
    // out as off.
    changeMode(ui::RecordMode::Browse);
    readRefunds(saved);
    ShowRefund();
}

// Drops the entry by filling the boxes from the grid's row again. The grid is not read again,
// since nothing is written before Save; after New, the refund that was selected before comes back.
void TSuppRefundForm::CancelBtnClick()
{
    if (mode_->browsing())
        return;
    changeMode(ui::RecordMode::Browse);
    ShowRefund();
}

// Deletes the selected refund after a question. Whether it is counted is tested before asking, and
// deleteRefund can still answer Counted, which covers a refund counted while the question was
// open.
void TSuppRefundForm::DeleteBtnClick()
{
    if (!mode_->browsing() || RefundGrid->isEmpty())
        return;
    const qint64 id = RefundGrid->currentRecordId();
    if (id == 0)
        return;
    try {
        if (refundCounted(connection(), id))
            return void(ui::refuse(RefundCountedDeleteText));
    } catch (const db::Error& e) {
        return void(ui::showFailure(e.message()));
    }
    if (ui::confirm(QStringLiteral("Confirm you wish to delete this refund."), ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // Starts as a result other than Deleted, so success is reported by deleteRefund and not
    // assumed.
    RefundDeletion result = RefundDeletion::Missing;
    try {
        result = deleteRefund(connection(), iCoyCode, id);
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, RefundDeleteFailedText);
        return;
    }
    if (result == RefundDeletion::Counted) {
        ui::refuse(RefundCountedDeleteText);
    } else if (result == RefundDeletion::Deposited) {
        ui::refuse(RefundDepositedText);
    } else if (result != RefundDeletion::Deleted) {
        ui::showMessage(RefundDeleteFailedText);
    }
    // Read again after a refusal too, so that the list shows what the database now holds. With no
    // id to return to, the first refund is selected.
    readRefunds();
    ShowRefund();
}

void TSuppRefundForm::ExitBtnClick()
{
    close();
}

// Escape backs out one level at a time: during an entry it cancels the entry, otherwise it closes
// the screen. Returning here keeps the base class from handling the same key again; Escape with a
// modifier goes on to it like other keys.
void TSuppRefundForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (mode_->changing())
            CancelBtnClick();
        else
            close();
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
