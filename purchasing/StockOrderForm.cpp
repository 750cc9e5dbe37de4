// The stock order screen: the company's supplier orders, their lines and every operation on
// them, each written through the stock-order routines.
#include "purchasing/StockOrderForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/CustomerCodes.h"
#include "invoicing/StockListForm.h"
#include "labels/SOChangePrinterForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/InvOrderForm.h"
#include "purchasing/OrderBatchForm.h"
#include "purchasing/OrderForm.h"
#include "purchasing/OrderFullForm.h"
#include "purchasing/OrderPickForm.h"
#include "purchasing/Payables.h"
#include "purchasing/RowSteps.h"
#include "purchasing/StockOrders.h"
#include "purchasing/SuppChargesForm.h"
#include "purchasing/SuppOrderDetailForm.h"
#include "purchasing/SupplierViewForm.h"
#include "stock/MaterialsForm.h"
#include "stock/StockRowColours.h"
#include "stock/StockSettings.h"

namespace purchasing {

namespace {

// Runs the screen for one company's supplier orders: it shows an order with its lines, takes entry
// of the header and opens further dialogs for lines, receipt, printing and invoicing. orderId_
// names the order on screen, 0 for none, and the enabling rules given to mode_ are worked out from
// it, the mode and a few flags. showOrderRow() is the common way back after an operation: it reads
// the order again, fills the boxes and has readLines() refill the grid. FormActivate() opens the
// data before any of this and FormClose() gives it up.
const QString kEmailFile = QStringLiteral("stockorder.pdf");

// Makes a box that displays a value without taking part in entry: it cannot be typed in, and
// neither Tab nor a click gives it the focus.
QLineEdit* shownBox(QWidget* parent, int width)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(width);
    return box;
}

} // namespace

TStockOrderForm::TStockOrderForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("StockOrderForm"))
{
    setHelpContext(390);
    setWindowTitle(kStockOrdersCaption);
    // With CustomizeWindowHint only the hints named here apply, so the title bar has no close
    // button and the user leaves by the Exit button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackgroundColour(ui::ThistleColour);
    setCloseWarning(QStringLiteral("Save or cancel to exit."));
    // The widgets must exist before the rules below are set, since those are handed the widget
    // pointers.
    buildLayout();

    using S = ui::RecordMode::State;
    // The rule shared by the actions that need an order on screen. It captures this and reads
    // orderId_ each time it is evaluated, so a change of orderId_ takes effect only at the next
    // refreshModes() or setMode().
    const auto browsingOrder = [this](S s) { return s == ui::RecordMode::Browse && orderId_ != 0; };
    mode_ = std::make_unique<ui::RecordMode>(this);
    // save and remove are left null here because both buttons get rules of their own just below.
    mode_->setButtons({.add = AddBtn, .edit = EditBtn, .save = nullptr, .cancel = CancelBtn, .remove = nullptr,
                       .exit = ExitBtn});
    // Save needs more than an entry mode: a supplier code that was not found keeps it off. An
    // empty code counts as found, so Save stays on and saveStockOrder() can answer NoSupplier,
    // which brings up the request to choose one.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn, [this](S s) { return s != ui::RecordMode::Browse && supplierFound_; });
    mode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, browsingOrder);
    mode_->setButton(ui::RecordMode::AddLineButton, AddLineBtn, browsingOrder);
    mode_->setButton(ui::RecordMode::EditLineButton, EditLineBtn, browsingOrder);
    mode_->setButton(ui::RecordMode::DeleteLineButton, DeleteLineBtn, browsingOrder);
    mode_->setBrowseWidgets({FindBtn, OrderNavigator, DetailsGrid, LinesNavigator});
    mode_->setRule(PrintBtn, browsingOrder);
    mode_->setRule(DetailsGroup, browsingOrder);
    // operationsOff_ closes the whole group, while the next two rules close single buttons within
    // it. In Qt a child of a disabled group stays disabled whatever its own rule says.
    mode_->setRule(OperationsGroup, [this, browsingOrder](S s) { return browsingOrder(s) && !operationsOff_; });
    mode_->setRule(InvoiceBtn, [this](S) { return !noAccounts_; });
    // Read at each refresh and not just now, so a caller can set bFromStockHub after constructing
    // the form.
    mode_->setRule(InventoryBtn, [this](S) { return !bFromStockHub; });
    // A closed order takes no more receipts. orderClosed_ is the stored state from showOrderRow(),
    // not the tick the user may have changed in ClosedCheck.
    mode_->setRule(FulfilmentGroup, [this, browsingOrder](S s) { return browsingOrder(s) && !orderClosed_; });
    mode_->setEntryWidgets({DescEdit, SuppCodeEdit, OrdDatePicker, ClientOrderCheck, PlacedCheck, ClosedCheck, ClientCodeEdit});
    mode_->setFocusTargets(DetailsGrid, DescEdit);
    resize(1010, 700);
}

// The grid reads through DetailsQu without owning it, so it is detached first. Child widgets are
// destroyed by the base class after this class's members, and without this step the grid would
// outlive the query it points to.
TStockOrderForm::~TStockOrderForm()
{
    DetailsGrid->clearSource();
    DetailsQu.reset();
}

void TStockOrderForm::buildLayout()
{
    // Makes a push button that calls a member function of this form. autoDefault is turned off
    // because in a dialog Enter would otherwise press a button while the user is still typing in a
    // box.
    auto button = [this](QWidget* parent, const QString& text, void (TStockOrderForm::*handler)(), const QString& hint = {}) {
        auto* b = new QPushButton(text, parent);
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto pick = [this](QWidget* parent, void (TStockOrderForm::*handler)()) {
        auto* b = new QToolButton(parent);
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto caption = [](const QString& text, QWidget* buddy, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setBuddy(buddy);
        return l;
    };

    OrderGroup = new QGroupBox(QStringLiteral("  Order  "), this);
    OrdNoEdit = shownBox(OrderGroup, 120);
    ui::fitToColumn(OrdNoEdit, QStringLiteral("STKORDER"), QStringLiteral("ORDERNO"));
    FindBtn = button(OrderGroup, QStringLiteral("Find"), &TStockOrderForm::FindBtnClick);
    OrderNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveOrder(step); }));
    OrderNavigator->setHints({QStringLiteral("First order"), QStringLiteral("Prior order"), QStringLiteral("Next order"),
                              QStringLiteral("Last order")});
    DescEdit = new QLineEdit(OrderGroup);
    ui::fitToColumn(DescEdit, QStringLiteral("STKORDER"), QStringLiteral("DESC"));
    // Lifts any limit on the width, so that the description can stretch across the grid column; it
    // stands after fitToColumn() so that it has the last word.
    DescEdit->setMaximumWidth(QWIDGETSIZE_MAX);
    SuppCodeEdit = new ui::CodeBox(OrderGroup);
    ui::fitToColumn(SuppCodeEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SuppPickBtn = pick(OrderGroup, &TStockOrderForm::SuppPickBtnClick);
    SuppLabel = new QLabel(OrderGroup);
    SuppLabel->setMinimumWidth(200);
    OrdDatePicker = ui::longDateEdit(OrderGroup);
    OrdValueEdit = shownBox(OrderGroup, 110);
    OrdValueEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InvoicedCheck = new QCheckBox(QStringLiteral("Invoice created"), OrderGroup);
    // Never open to the user: the tick reports what orderHasInvoice() found when the order was
    // shown.
    InvoicedCheck->setEnabled(false);
    ClientOrderCheck = new QCheckBox(QStringLiteral("Client order"), OrderGroup);
    PlacedCheck = new QCheckBox(QStringLiteral("Placed"), OrderGroup);
    ClosedCheck = new QCheckBox(QStringLiteral("Closed"), OrderGroup);
    ClientCodeEdit = new ui::CodeBox(OrderGroup);
    ui::fitToColumn(ClientCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    ClientCodeLabel = caption(QStringLiteral("Client Code :"), ClientCodeEdit, OrderGroup);
    ClientPickBtn = pick(OrderGroup, &TStockOrderForm::ClientPickBtnClick);
    ClientNameLabel = new QLabel(OrderGroup);
    // textChanged also fires when the program sets the text, so showing an order or picking a code
    // runs the same lookup as typing. It does not fire when the new text equals the old one.
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { SuppCodeEditChange(); });
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this] { ClientCodeEditChange(); });
    // clicked fires for the user's action but not for setChecked(). Showing an order therefore
    // does not move the focus, and the code that sets the tick calls showClientControls() itself.
    connect(ClientOrderCheck, &QCheckBox::clicked, this, [this] { ClientOrderCheckClick(); });

    auto* og = new QGridLayout(OrderGroup);
    og->addWidget(caption(QStringLiteral("Number :"), OrdNoEdit, OrderGroup), 0, 0);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(OrdNoEdit);
    numberRow->addWidget(FindBtn);
    numberRow->addWidget(OrderNavigator);
    numberRow->addStretch();
    numberRow->addWidget(caption(QStringLiteral("Order value:"), OrdValueEdit, OrderGroup));
    numberRow->addWidget(OrdValueEdit);
    og->addLayout(numberRow, 0, 1);
    og->addWidget(caption(QStringLiteral("Description :"), DescEdit, OrderGroup), 1, 0);
    og->addWidget(DescEdit, 1, 1);
    og->addWidget(caption(QStringLiteral("Supplier Code :"), SuppCodeEdit, OrderGroup), 2, 0);
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(SuppCodeEdit);
    supplierRow->addWidget(SuppPickBtn);
    supplierRow->addWidget(SuppLabel, 1);
    og->addLayout(supplierRow, 2, 1);
    og->addWidget(caption(QStringLiteral("Order Date :"), OrdDatePicker, OrderGroup), 3, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(OrdDatePicker);
    dateRow->addSpacing(12);
    for (QCheckBox* c : {InvoicedCheck, ClientOrderCheck, PlacedCheck, ClosedCheck})
        dateRow->addWidget(c);
    dateRow->addStretch();
    og->addLayout(dateRow, 3, 1);
    og->addWidget(ClientCodeLabel, 4, 0);
    auto* clientRow = new QHBoxLayout;
    clientRow->addWidget(ClientCodeEdit);
    clientRow->addWidget(ClientPickBtn);
    clientRow->addWidget(ClientNameLabel, 1);
    og->addLayout(clientRow, 4, 1);
    og->setColumnStretch(1, 1);

    DetailsGrid = new ui::DataGrid(this);
    DetailsGrid->setColumns({
        {QStringLiteral("STOCKNO"), QStringLiteral("Stock Code"), 110},
        {QStringLiteral("LINEDESC"), QStringLiteral("Description"), 340, 340},
        {QStringLiteral("LINEUNITS"), QStringLiteral("No. Ordered"), 90, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("ORDPROV"), QStringLiteral("No. Provided"), 90, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        ui::GridColumn::money(QStringLiteral("LINEAMT"), QStringLiteral("Amount"), 105),
    });
    // The callback ignores the row's values, so all lines get the same colour.
    DetailsGrid->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return stock::kMoneyGreen; });
    LinesNavigator = new ui::RecordNavigator(this, DetailsGrid);

    // Operations, details and fulfilment on the right.
    OperationsGroup = new QGroupBox(QStringLiteral("  Operations  "), this);
    ChargesBtn = button(OperationsGroup, QStringLiteral("Charges"), &TStockOrderForm::ChargesBtnClick,
                        QStringLiteral("Add/edit supplier charges"));
    PayBtn = button(OperationsGroup, QStringLiteral("Pay"), &TStockOrderForm::PayBtnClick,
                    QStringLiteral("Create/maintain payments for supplier invoices"));
    InvoiceBtn = button(OperationsGroup, QStringLiteral("Invoice"), &TStockOrderForm::InvoiceBtnClick,
                        QStringLiteral("Create a supplier invoice based on the current order"));
    EmailBtn = button(OperationsGroup, QStringLiteral("Email"), &TStockOrderForm::EmailBtnClick,
                      QStringLiteral("Email an existing order - create an Adobe acrobat file first"));
    InventoryBtn = button(OperationsGroup, QStringLiteral("Inventory"), &TStockOrderForm::InventoryBtnClick);
    LabelsBtn = button(OperationsGroup, QStringLiteral("Labels no barcodes"), &TStockOrderForm::LabelsBtnClick);
    LabelsBtn->setToolTip(QStringLiteral("Print non-bar code labels for all items provided."));
    BarLabelsBtn = button(OperationsGroup, QStringLiteral("Bar code labels"), &TStockOrderForm::BarLabelsBtnClick);
    BarLabelsBtn->setToolTip(QStringLiteral("Print bar code labels for all items provided."));
    auto* opg = new QGridLayout(OperationsGroup);
    const QList<QPushButton*> operations = {ChargesBtn, PayBtn, InvoiceBtn, EmailBtn, InventoryBtn, LabelsBtn, BarLabelsBtn};
    // The first five buttons go two to a row: index 3 lands in row 1, column 1, and index 4 in row
    // 2, column 0. The two label buttons, index 5 and 6, take rows 3 and 4 over both columns. A
    // button inserted earlier in the list shifts this split.
    for (int i = 0; i < operations.size(); ++i) {
        operations[i]->setAutoDefault(false);
        if (i < 5)
            opg->addWidget(operations[i], i / 2, i % 2);
        else
            opg->addWidget(operations[i], 3 + (i - 5), 0, 1, 2);
    }

    DetailsGroup = new QGroupBox(QStringLiteral("  Details  "), this);
    AddLineBtn = button(DetailsGroup, QStringLiteral("Add F10"), &TStockOrderForm::AddLineBtnClick);
    EditLineBtn = button(DetailsGroup, QStringLiteral("Edit F11"), &TStockOrderForm::EditLineBtnClick);
    DeleteLineBtn = button(DetailsGroup, QStringLiteral("Delete F12"), &TStockOrderForm::DeleteLineBtnClick);
    FromSalesBtn = button(DetailsGroup, QStringLiteral("From sales"), &TStockOrderForm::FromSalesBtnClick,
                          QStringLiteral("Load order from existing stock sales"));
    BatchBtn = button(DetailsGroup, QStringLiteral("Batch details"), &TStockOrderForm::BatchBtnClick);
    auto* dg = new QGridLayout(DetailsGroup);
    dg->addWidget(AddLineBtn, 0, 0);
    dg->addWidget(EditLineBtn, 0, 1);
    dg->addWidget(DeleteLineBtn, 1, 0);
    dg->addWidget(FromSalesBtn, 1, 1);
    dg->addWidget(BatchBtn, 2, 0, 1, 2);

    FulfilmentGroup = new QGroupBox(QStringLiteral("  Fullfillment  "), this);
    FulfilledBtn = button(FulfilmentGroup, QStringLiteral("Fullfilled"), &TStockOrderForm::FulfilledBtnClick,
                          QStringLiteral("Order completely fullfilled"));
    SelectedBtn = button(FulfilmentGroup, QStringLiteral("Selected"), &TStockOrderForm::SelectedBtnClick);
    auto* fg = new QHBoxLayout(FulfilmentGroup);
    fg->addWidget(FulfilledBtn);
    fg->addWidget(SelectedBtn);

    AddBtn = button(this, QStringLiteral("Add"), &TStockOrderForm::AddBtnClick);
    EditBtn = button(this, QStringLiteral("Edit"), &TStockOrderForm::EditBtnClick);
    CancelBtn = button(this, QStringLiteral("Cancel"), &TStockOrderForm::CancelBtnClick);
    SaveBtn = button(this, QStringLiteral("Save"), &TStockOrderForm::SaveBtnClick);
    DeleteBtn = button(this, QStringLiteral("Delete"), &TStockOrderForm::DeleteBtnClick);
    PrintBtn = button(this, QStringLiteral("Print"), &TStockOrderForm::PrintBtnClick,
                      QStringLiteral("Print currently displayed order"));
    ExitBtn = button(this, QStringLiteral("Exit"), &TStockOrderForm::ExitBtnClick);

    auto* right = new QVBoxLayout;
    right->addWidget(OperationsGroup);
    right->addWidget(DetailsGroup);
    right->addWidget(FulfilmentGroup);
    right->addStretch();
    auto* linesColumn = new QVBoxLayout;
    linesColumn->addWidget(DetailsGrid, 1);
    auto* linesNav = new QHBoxLayout;
    linesNav->addWidget(LinesNavigator);
    linesNav->addStretch();
    linesColumn->addLayout(linesNav);
    auto* middle = new QHBoxLayout;
    middle->addLayout(linesColumn, 1);
    middle->addLayout(right);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, CancelBtn, SaveBtn, DeleteBtn, PrintBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OrderGroup);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

// ---- Opening

bool TStockOrderForm::openTables()
{
    // Loads the company's settings that the rules and orderContext() rely on. On failure it
    // reports the error and returns false, and FormActivate() then shows no order.
    try {
        db::Connection& c = connection();
        const company::CompanySettings company = company::companySettings(c, iCoyCode);
        dGSTPercent = company.rate;
        bCoyGST = company.gstEnabled;
        bAddGST = !company.stockPricesExcludeTax;
        bClSh = stock::readStockModes(c, iCoyCode).clothing;
        // Without the table only the Invoice button is closed; the other operations stay open.
        noAccounts_ = !c.hasTable(QStringLiteral("CBACCDET"));
        // The && keeps the count from running when the table does not exist. With the table
        // present and 0 rows for the company the whole Operations group goes off; with 1 row or
        // more it is on, as it is without the table.
        operationsOff_ = !noAccounts_
            && c.scalar(QStringLiteral("SELECT COUNT(*) FROM CBACCDET WHERE COYCODE = ?"), {iCoyCode}).toInt() == 0;
        setWindowTitle(kStockOrdersCaption + company.name);
        return true;
    } catch (const db::Error& e) {
        // The screen stays closed on its data; the reason is said once.
        ui::showError(e.message());
        return false;
    }
}

void TStockOrderForm::FormActivate()
{
    // Activation can come more than once, and only the first successful one loads the screen. When
    // openTables() fails the flag stays false, so the next activation tries again.
    if (bTablesOpen)
        return;
    if (!openTables())
        return;
    bTablesOpen = true;
    setMode(ui::RecordMode::Browse);
    qint64 first = 0;
    try {
        // The order named by the caller comes first. If none was named or it is not found, first
        // is still 0 and the first order of the list is taken; with no orders at all 0 goes on to
        // showOrderRow(), which shows the empty form.
        if (!sStkOrder.trimmed().isEmpty())
            first = supplierOrderRow(connection(), iCoyCode, sSuppCode, sStkOrder);
        if (first == 0)
            first = supplierOrders(connection(), iCoyCode, sSuppCode).first();
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
    showOrderRow(first);
}

// ---- Showing an order

QString TStockOrderForm::shownOrder() const
{
    // Goes by orderId_ and not by the box: while an order is being added the box already holds the
    // new number, but no such row is stored yet, and the result is empty.
    return orderId_ != 0 ? OrdNoEdit->text().trimmed() : QString();
}

// Reads the stored row again rather than trusting the boxes, so that a refusal to edit or add
// lines is judged on the present state of the order. Nothing comes back either when no order is
// shown or when the read failed; in the second case the user has been told.
std::optional<StockOrder> TStockOrderForm::currentOrder()
{
    if (orderId_ == 0)
        return std::nullopt;
    try {
        return stockOrderById(connection(), orderId_);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return std::nullopt;
    }
}

// A number that is not found, or a failed read, leaves the order on screen as it was.
void TStockOrderForm::showOrder(const QString& orderNo)
{
    qint64 id = 0;
    try {
        id = supplierOrderRow(connection(), iCoyCode, sSuppCode, orderNo);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    if (id != 0)
        showOrderRow(id);
}

// Steps only while browsing, because showing another order would overwrite what is being typed. An
// answer of 0 means there is no order to go to, and the present one stays.
void TStockOrderForm::moveOrder(int step)
{
    if (!bBrowsing)
        return;
    try {
        const qint64 id = supplierOrders(connection(), iCoyCode, sSuppCode).step(orderId_, step);
        if (id != 0)
            showOrderRow(id);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
}

void TStockOrderForm::showEmptyOrder()
{
    // Set before the boxes are cleared: clearing the supplier code runs SuppCodeEditChange(),
    // which refreshes the rules, and these must already see that no order is shown.
    orderId_ = 0;
    orderClosed_ = false;
    bInvoiced = false;
    DescEdit->clear();
    SuppCodeEdit->clear();
    SuppLabel->clear();
    OrdDatePicker->setDate(sys::today());
    for (QCheckBox* c : {InvoicedCheck, ClientOrderCheck, PlacedCheck, ClosedCheck})
        c->setChecked(false);
    ClientCodeEdit->clear();
    OrdValueEdit->setText(sys::Money().text());
    // OrdNoEdit is not touched in this method, since AddBtnClick() has already put the new number
    // there; showOrderRow() clears it itself. The grid is detached before its query is freed.
    DetailsGrid->clearSource();
    DetailsQu.reset();
    DetailsGrid->setVisible(false);
    LinesNavigator->setVisible(false);
    BatchBtn->setVisible(false);
    showClientControls();
}

// Shows the order with this row id, or the empty form for 0, for a row that is gone and for a row
// of another company. A failed read returns early and leaves the screen as it was. keepLine is the
// id of the line to stand on afterwards; readLines() takes the first line when it cannot find it.
void TStockOrderForm::showOrderRow(qint64 id, qint64 keepLine)
{
    std::optional<StockOrder> order;
    try {
        if (id != 0)
            order = stockOrderById(connection(), id);
        if (order && order->coyCode != iCoyCode)
            order.reset();
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    if (!order) {
        shown_.clear();
        OrdNoEdit->clear();
        showEmptyOrder();
        refreshModes();
        return;
    }
    // Set before the boxes, because the lookups their signals start refresh the rules, and before
    // readLines(), which needs it to find the lines.
    orderId_ = order->id;
    try {
        // Notes the row as it stands now; SaveBtnClick() saves an edit through shown_, which is
        // how a change made at another workstation in the meantime is noticed.
        shown_.show(connection(), order->id);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        shown_.clear();
    }
    OrdNoEdit->setText(order->orderNo);
    DescEdit->setText(order->description);
    ClientCodeEdit->setText(order->cliCode);
    SuppCodeEdit->setText(order->suppCode);
    // An order without a valid date shows today's, and saving the edited order then stores that
    // date.
    OrdDatePicker->setDate(order->orderDate.isValid() ? order->orderDate : sys::today());
    PlacedCheck->setChecked(order->placed);
    ClosedCheck->setChecked(order->closed);
    // The tick is derived from the client code: an order with a code is shown as a client order,
    // one without is not.
    ClientOrderCheck->setChecked(!order->cliCode.isEmpty());
    orderClosed_ = order->closed;
    try {
        bInvoiced = orderHasInvoice(connection(), iCoyCode, order->orderNo);
    } catch (const db::Error&) {
        bInvoiced = false;
    }
    InvoicedCheck->setChecked(bInvoiced);
    OrdValueEdit->setText(order->amount.text());
    DetailsGrid->setVisible(true);
    LinesNavigator->setVisible(true);
    BatchBtn->setVisible(true);
    showClientControls();
    // Comes after OrdNoEdit has been filled, as the key of the lines is built from shownOrder().
    // The refresh comes last, once the order, its flags and its lines are in place.
    readLines(keepLine);
    refreshModes();
}

void TStockOrderForm::readLines(qint64 keepId)
{
    // The grid lets go of the old query before that query is freed. With no order shown the method
    // ends here and leaves the grid empty.
    DetailsGrid->clearSource();
    DetailsQu.reset();
    if (orderId_ == 0)
        return;
    try {
        DetailsQu = std::make_unique<db::Query>(connection());
        // Ordering by the identity column lists the lines as they were entered, which is why
        // AddLineBtnClick() can find a new line at the end.
        DetailsQu->setSql(QStringLiteral("SELECT * FROM ORDDETAIL WHERE ORDNOCOY =:sOrdNoCoy ORDER BY %1").arg(db::identity()));
        DetailsQu->bind(QStringLiteral("sOrdNoCoy"), orderKey(shownOrder(), iCoyCode));
        DetailsQu->open();
        DetailsGrid->setSource(DetailsQu.get());
        if (!DetailsGrid->isEmpty()) {
            // Row 0 is the fallback, used when no line was asked for or when the wanted one has
            // been deleted. The search ends at the first row with id 0, the mark for the end of
            // the rows.
            int row = 0;
            if (keepId != 0) {
                for (int r = 0; DetailsGrid->recordId(r) != 0; ++r)
                    if (DetailsGrid->recordId(r) == keepId) {
                        row = r;
                        break;
                    }
            }
            DetailsGrid->setCurrentRow(row);
        }
    } catch (const db::Error& e) {
        // The grid may already point to the new query when the error comes, so it is detached
        // again before the query is freed.
        DetailsGrid->clearSource();
        DetailsQu.reset();
        ui::showWriteFailure(e, e.message());
    }
}

// Without an open query the count is 0, so callers need no test of their own for a missing order
// or a failed read.
int TStockOrderForm::lineCount() const
{
    return DetailsQu && !DetailsGrid->isEmpty() ? DetailsGrid->rowCount() : 0;
}

// A row out of range is ignored. The ticket callback relies on this: with no lines left it asks
// for row 0 - 1 = -1, and nothing moves.
void TStockOrderForm::moveToLine(int row)
{
    if (row >= 0 && row < lineCount())
        DetailsGrid->setCurrentRow(row);
}

qint64 TStockOrderForm::currentLineId() const
{
    return DetailsQu && !DetailsGrid->isEmpty() ? DetailsGrid->currentRecordId() : 0;
}

// Gathers what the line, pick, batch, receipt and invoice dialogs need to know about the order. It
// is a snapshot taken when the dialog is opened: orderNo is empty without a shown order and lineId
// is 0 without a current line. The connection is only pointed to and must stay open while the
// dialog runs.
StockOrderContext TStockOrderForm::orderContext()
{
    return {.connection = &connection(),
            .coyCode = iCoyCode,
            .orderNo = shownOrder(),
            .suppCode = SuppCodeEdit->text().trimmed(),
            .lineId = currentLineId(),
            .addGst = bAddGST,
            .supplierGst = bGSTEnabled,
            .gstPercent = dGSTPercent,
            .sizes = bClSh};
}

// Shows the client's label, box, button and name only while the order is ticked as a client order.
// The casts give the list one common element type, which the braces need.
void TStockOrderForm::showClientControls()
{
    const bool shown = ClientOrderCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ClientCodeLabel), static_cast<QWidget*>(ClientCodeEdit),
                       static_cast<QWidget*>(ClientPickBtn), static_cast<QWidget*>(ClientNameLabel)})
        w->setVisible(shown);
}

void TStockOrderForm::refreshModes()
{
    mode_->refresh();
}

// The three flags mirror the state for the handlers. They are set before mode_ applies its rules,
// so code run by that call already sees the new mode.
void TStockOrderForm::setMode(int state)
{
    bAdding = state == ui::RecordMode::Add;
    bEditing = state == ui::RecordMode::Edit;
    bBrowsing = state == ui::RecordMode::Browse;
    mode_->setMode(ui::RecordMode::State(state));
}

// SuppLabel also carries the not-found text or an error message, so its text counts as a name only
// when supplierFound_ is set.
QString TStockOrderForm::supplierName() const
{
    return supplierFound_ ? SuppLabel->text() : QString();
}

// ---- Supplier and customer

void TStockOrderForm::SuppCodeEditChange()
{
    const QString code = SuppCodeEdit->text().trimmed();
    // An empty code keeps this value and so does not block Save. While a code is being typed an
    // incomplete one is usually unknown, which turns Save off until the text matches a supplier.
    supplierFound_ = true;
    bGSTEnabled = false;
    if (code.isEmpty()) {
        SuppLabel->clear();
    } else {
        try {
            const std::optional<Supplier> supplier = findSupplier(connection(), iCoyCode, code);
            supplierFound_ = supplier.has_value();
            SuppLabel->setText(supplier ? supplier->name : kSupplierNotFoundText);
            // Passed on as supplierGst in orderContext(). It was reset above, so an empty code, an
            // unknown supplier and a failed read all leave it false.
            bGSTEnabled = supplier && supplier->gstRegistered;
        } catch (const db::Error& e) {
            supplierFound_ = false;
            SuppLabel->setText(e.message());
        }
    }
    refreshModes();
}

// While browsing the list opens for looking only: BitBtn3 is hidden and a selection is not taken
// over. In an entry mode the code goes in by setText(), whose signal looks up the name.
void TStockOrderForm::SuppPickBtnClick()
{
    const bool choosing = bAdding || bEditing;
    TSupplierViewForm list(this);
    list.iCoyNo = iCoyCode;
    list.BitBtn3->setVisible(choosing);
    if (ui::showModal(list) == QDialog::Accepted && choosing && !list.sSelCode.isEmpty())
        SuppCodeEdit->setText(list.sSelCode);
}

void TStockOrderForm::ClientOrderCheckClick()
{
    showClientControls();
    if (ClientOrderCheck->isChecked() && (bAdding || bEditing))
        ClientCodeEdit->setFocus();
}

// Looks up the name at each change of the code. Unlike the supplier's lookup it sets no flag, so
// an unknown client shows its message here but does not turn Save off.
void TStockOrderForm::ClientCodeEditChange()
{
    const QString code = ClientCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        ClientNameLabel->clear();
        return;
    }
    try {
        const QVariant name = connection().scalar(
            QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ?"), {iCoyCode, code});
        ClientNameLabel->setText(name.isValid() ? name.toString().trimmed() : kClientNotFoundText);
    } catch (const db::Error& e) {
        ClientNameLabel->setText(e.message());
    }
}

void TStockOrderForm::ClientPickBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, ClientCodeEdit, bAdding || bEditing);
}

// ---- The order header

void TStockOrderForm::FindBtnClick()
{
    // A disabled button sends no click, so this test, repeated in the other handlers, is for calls
    // that come by another way; they then keep to the same mode rules.
    if (!FindBtn->isEnabled())
        return;
    invoicing::TStockListForm list(this);
    list.iCoyCode = iCoyCode;
    list.sListType = QStringLiteral("SUPP");
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    if (list.bSelected && !list.CodeHolder.trimmed().isEmpty())
        showOrder(list.CodeHolder);
}

void TStockOrderForm::AddBtnClick()
{
    if (!AddBtn->isEnabled())
        return;
    // The number is taken from the database before anything is typed. If that fails, the screen
    // stays on the present order and in browse mode.
    QString number;
    try {
        number = takeStockOrderNo(connection(), iCoyCode);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kOrderSaveFailedText);
        return;
    }
    // Must come before showEmptyOrder(), which sets orderId_ to 0; CancelBtnClick() needs the old
    // value to return to.
    shownBeforeAdd_ = orderId_;
    OrdNoEdit->setText(number);
    showEmptyOrder();
    // Set by hand because clearing a box that is already empty sends no signal, and
    // SuppCodeEditChange() would then not run.
    supplierFound_ = true;
    setMode(ui::RecordMode::Add);
}

void TStockOrderForm::EditBtnClick()
{
    if (!EditBtn->isEnabled())
        return;
    // The stored order decides, not the one on screen: it may have changed since it was shown, and
    // editOrderRefusal() returns an empty text when editing is allowed.
    const std::optional<StockOrder> order = currentOrder();
    if (!order) {
        ui::showMessage(kNothingToEditText);
        return;
    }
    if (const QString refusal = editOrderRefusal(*order); !refusal.isEmpty()) {
        ui::refuse(refusal);
        return;
    }
    setMode(ui::RecordMode::Edit);
}

void TStockOrderForm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    OrderHeaderEntry entry;
    entry.suppCode = SuppCodeEdit->text().trimmed();
    entry.description = DescEdit->text();
    entry.orderDate = OrdDatePicker->date();
    entry.clientOrder = ClientOrderCheck->isChecked();
    entry.cliCode = ClientCodeEdit->text().trimmed();
    entry.placed = PlacedCheck->isChecked();
    entry.closed = ClosedCheck->isChecked();
    const QString number = OrdNoEdit->text().trimmed();
    // Replaced when the save function runs; the tests further down look at this value and not at
    // exceptions.
    OrderSave result = OrderSave::Saved;
    try {
        const auto save = [&] { result = saveStockOrder(connection(), iCoyCode, number, entry, bAdding); };
        // A new order has no earlier row to compare with and is saved directly. An edit goes
        // through shown_, and when that returns false the form stays in edit mode.
        if (bAdding)
            save();
        else if (!shown_.save(connection(), save))
            return;  // changed at another workstation: the user was told, the form keeps what was typed
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kOrderSaveFailedText);
        return;
    }
    if (result == OrderSave::NoSupplier)
        ui::showMessage(kSelectSupplierText);
    else if (result == OrderSave::UnknownSupplier)
        ui::refuse(kSupplierNotFoundText);
    // On a refusal the mode is not changed, so the entry stays open for correction. A missing
    // supplier thus brings two messages: first the request to select one, then that the order was
    // not saved.
    if (result != OrderSave::Saved) {
        ui::showMessage(kOrderSaveFailedText);
        return;
    }
    setMode(ui::RecordMode::Browse);
    qint64 saved = 0;
    try {
        // Looks the order up by its number without the screen's sSuppCode, so it does not depend
        // on the supplier just entered being the one the screen was opened for.
        saved = supplierOrderRow(connection(), iCoyCode, {}, number);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
    showOrderRow(saved);
}

void TStockOrderForm::CancelBtnClick()
{
    if (!CancelBtn->isEnabled())
        return;
    // Noted before setMode(), which clears bAdding. After an edit orderId_ still names the order,
    // and reading it again replaces what was typed with the stored values.
    const bool wasAdding = bAdding;
    setMode(ui::RecordMode::Browse);
    // A new order given up shows again the order shown before it; its number stays used.
    showOrderRow(wasAdding ? shownBeforeAdd_ : orderId_);
}

void TStockOrderForm::DeleteBtnClick()
{
    if (!DeleteBtn->isEnabled() || orderId_ == 0)
        return;
    if (!ui::askYesNo(kDeleteOrderQuestion))
        return;
    const qint64 deleted = orderId_;
    try {
        const RowSteps orders = supplierOrders(connection(), iCoyCode, sSuppCode);
        // The neighbour is found while the order still exists, since a deleted row has no place in
        // the list to look from.
        const qint64 next = orders.beside(deleted);
        if (!deleteStockOrder(connection(), iCoyCode, shownOrder())) {
            ui::beep();
            ui::refuse(kOrderDeleteFailedText);
        }
        // When beside() gives back the deleted order itself there is no other to show, and 0
        // brings up the empty form.
        showOrderRow(next == deleted ? 0 : next);
    } catch (const db::Error& e) {
        ui::beep();
        ui::showWriteFailure(e, kOrderDeleteFailedText);
        showOrderRow(deleted);
    }
}

// ---- Lines

std::optional<StockOrder> TStockOrderForm::orderTakingLines()
{
    // The common gate before lines are added by hand or from sales: it returns the order as now
    // stored, or nothing once a message about a refusal or failed read has been shown.
    const std::optional<StockOrder> order = currentOrder();
    if (!order)
        return std::nullopt;
    if (const QString refusal = addLineRefusal(*order); !refusal.isEmpty()) {
        ui::refuse(refusal);
        return std::nullopt;
    }
    return order;
}

void TStockOrderForm::AddLineBtnClick()
{
    if (!AddLineBtn->isEnabled())
        return;
    const std::optional<StockOrder> order = orderTakingLines();
    if (!order)
        return;
    TSuppOrderDetailForm line(this);
    line.order = orderContext();
    line.sStatus = QStringLiteral("ADD");
    line.setWindowTitle(QStringLiteral("Adding order line for order: ") + order->orderNo);
    ui::showModal(line);
    if (line.bAdded) {
        // The whole order is read again and not just the grid, so the header's order value is
        // refreshed as well. This puts the grid on its first line, so selectLast() has to follow
        // to reach the new one.
        showOrderRow(orderId_);
        DetailsGrid->selectLast();
        BatchBtn->setVisible(true);
    }
}

void TStockOrderForm::EditLineBtnClick()
{
    if (!EditLineBtn->isEnabled())
        return;
    if (lineCount() == 0) {
        ui::refuse(kNoLinesToEditText);
        return;
    }
    // Kept before the dialog opens, because showOrderRow() rebuilds the grid and needs the id to
    // return to the same line. The reload happens whatever the dialog's outcome.
    const qint64 lineId = currentLineId();
    TSuppOrderDetailForm line(this);
    line.order = orderContext();
    line.sStatus = QStringLiteral("ED");
    line.setWindowTitle(QStringLiteral("Editing order line for order: ") + shownOrder());
    ui::showModal(line);
    showOrderRow(orderId_, lineId);
}

void TStockOrderForm::DeleteLineBtnClick()
{
    if (!DeleteLineBtn->isEnabled())
        return;
    if (lineCount() == 0) {
        ui::showMessage(kNothingToDeleteText);
        return;
    }
    try {
        // A placed order keeps its lines, and the method returns without a reload as nothing has
        // changed. The other outcomes, and a database error too, go on to read the order again.
        switch (deleteStockOrderLine(connection(), iCoyCode, shownOrder(), currentLineId())) {
        case OrderLineDeletion::Placed:
            ui::refuse(kDeleteLinePlacedText);
            return;
        case OrderLineDeletion::Deleted:
            break;
        default:
            ui::refuse(kOrderDeleteFailedText);
            break;
        }
    } catch (const db::Error& e) {
        ui::beep();
        ui::showWriteFailure(e, kOrderDeleteFailedText);
    }
    showOrderRow(orderId_);
}

void TStockOrderForm::FromSalesBtnClick()
{
    if (!FromSalesBtn->isEnabled() || orderId_ == 0)
        return;
    // The sales table need not exist in this database, so it is checked before a query is run on
    // it.
    if (!connection().hasTable(QStringLiteral("SALESDET"))) {
        ui::refuse(kNeedsTillbrookText);
        return;
    }
    const QString suppCode = SuppCodeEdit->text().trimmed();
    if (suppCode.isEmpty())
        return;
    // Only the gate is wanted here; the order itself is not used. It stands before the query so
    // that a refused order costs no search of the sales.
    if (!orderTakingLines())
        return;
    // Opened before the dialog is made, so that having no sales is answered by a message and not
    // an empty list. The open query is then moved into the dialog, which owns it from there.
    auto sales = std::make_unique<db::Query>(connection());
    try {
        openSupplierSales(*sales, iCoyCode, suppCode);
        if (sales->eof()) {
            ui::showMessage(kNoSalesText);
            return;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    TOrderPickForm pick(this);
    pick.order = orderContext();
    pick.sales = std::move(sales);
    pick.setWindowTitle(QStringLiteral("Order pick list for : ") + supplierName());
    pick.bUpDated = false;
    pick.SelectCurrentBtn->setEnabled(bAdding || bEditing);
    ui::showModal(pick);
    if (pick.bUpDated)
        showOrderRow(orderId_);
}

void TStockOrderForm::BatchBtnClick()
{
    if (!BatchBtn->isEnabled() || lineCount() == 0)
        return;
    // The line is remembered for the reload after the dialog; orderContext() hands the same line
    // to the dialog as lineId.
    const qint64 lineId = currentLineId();
    TOrderBatchForm batch(this);
    batch.order = orderContext();
    batch.setWindowTitle(QStringLiteral("Batch details for item: ")
                         + DetailsGrid->currentValue(QStringLiteral("LINEDESC")).toString().trimmed());
    ui::showModal(batch);
    showOrderRow(orderId_, lineId);
}

// ---- Receiving

void TStockOrderForm::FulfilledBtnClick()
{
    if (!FulfilledBtn->isEnabled() || orderId_ == 0)
        return;
    // The whole order is received in one go, so the user is asked first, and any answer but Yes
    // leaves it untouched.
    ui::beep();
    if (ui::confirm(kFulfilQuestion, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    try {
        const WholeReceipt receipt = receiveWholeOrder(connection(), iCoyCode, shownOrder());
        if (receipt.result != Receipt::Received)
            ui::refuse(kFulfilFailedText);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, kFulfilFailedText);
    }
    // Runs after a failure as well, so the screen shows the quantities and the closed state as
    // they are stored and not as they were expected.
    showOrderRow(orderId_);
}

void TStockOrderForm::SelectedBtnClick()
{
    if (!SelectedBtn->isEnabled() || orderId_ == 0)
        return;
    const qint64 lineId = currentLineId();
    TOrderFullForm fulfilment(this);
    fulfilment.order = orderContext();
    ui::showModal(fulfilment);
    // Without a run the dialog has received nothing, so the order is not read again and the grid
    // keeps its place.
    if (fulfilment.bRun)
        showOrderRow(orderId_, lineId);
}

// ---- Print, e-mail and the other screens

void TStockOrderForm::PrintBtnClick()
{
    if (!PrintBtn->isEnabled() || orderId_ == 0)
        return;
    // Only one preview of an order may be open; a second request is refused with a message.
    if (report::Preview::refuseIfOpen(kOrderCaption, kReportRunningText))
        return;
    try {
        TOrderForm order(connection());
        order.iCoyCode = iCoyCode;
        order.sOrdNum = shownOrder();
        order.caption = kOrderCaption;
        order.preview(this);
    } catch (const std::exception& e) {
        // Catches std::exception and not just db::Error, because building the report can fail for
        // reasons other than the database.
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TStockOrderForm::EmailBtnClick()
{
    if (!EmailBtn->isEnabled() || orderId_ == 0)
        return;
    // Per-user temporary documents: never the program's folder, which may be shared or read-only.
    const QString pdf = QDir(sys::documentsCacheFolder()).filePath(kEmailFile);
    const QString suppCode = SuppCodeEdit->text().trimmed();
    try {
        TOrderForm order(connection());
        order.iCoyCode = iCoyCode;
        order.sOrdNum = shownOrder();
        // The file is written before the dialog opens, since the dialog is given only its path. If
        // the export throws, no dialog appears.
        order.exportPdf(pdf);
        const std::optional<Supplier> supplier = findSupplier(connection(), iCoyCode, suppCode);
        mail::TEmailOrderForm sender(this);
        sender.iCoyCode = iCoyCode;
        sender.sEmailAddress = supplier ? supplier->email.trimmed() : QString();
        sender.sType = QStringLiteral("ORDER");
        sender.SubjectEdit->setText(QStringLiteral("Stock order."));
        sender.bUseStandText = true;
        sender.sFileLoc = pdf;
        sender.RetainCheck->setVisible(true);
        ui::showModal(sender);
        // A new address is stored with the supplier only when the dialog gives one back; a blank
        // one leaves the stored address alone.
        if (!sender.sNewAddr.trimmed().isEmpty())
            storeSupplierEmail(connection(), iCoyCode, suppCode, sender.sNewAddr);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    // Stands after the try block so that the file is removed after an error too. It must not come
    // sooner, as the dialog works with the file until it closes.
    QFile::remove(pdf);
}

void TStockOrderForm::ChargesBtnClick()
{
    if (!ChargesBtn->isEnabled())
        return;
    TSuppChargesForm charges(this);
    charges.iCoyCode = iCoyCode;
    charges.sSuppCode = SuppCodeEdit->text().trimmed();
    ui::showModal(charges);
    showOrderRow(orderId_);
}

void TStockOrderForm::PayBtnClick()
{
    ui::openScreen(QStringLiteral("Pay suppliers"), this, iCoyCode);
}

void TStockOrderForm::InvoiceBtnClick()
{
    if (!InvoiceBtn->isEnabled() || orderId_ == 0)
        return;
    // Uses the flag set when the order was last shown. The reload at the end of this method renews
    // it, so a second click after an invoice was created is refused.
    if (bInvoiced) {
        ui::refuse(kInvoiceExistsText);
        return;
    }
    std::optional<Supplier> supplier;
    try {
        supplier = findSupplier(connection(), iCoyCode, SuppCodeEdit->text().trimmed());
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    TInvOrderForm invoice(this);
    invoice.order = orderContext();
    // The next number is the supplier's last one plus 1: "41" gives 42. A blank or non-numeric
    // text converts to 0 and an unknown supplier counts as 0, so both start at 1.
    invoice.sNextTran = QString::number((supplier ? supplier->transactionNo.trimmed().toLongLong() : 0) + 1);
    invoice.setWindowTitle(QStringLiteral("Creating invoice for order :  ") + shownOrder());
    ui::showModal(invoice);
    showOrderRow(orderId_);
}

void TStockOrderForm::InventoryBtnClick()
{
    if (!InventoryBtn->isEnabled())
        return;
    // Through the opener every caller uses, so that the hub's satellites find it.
    stock::openStockHub(this, iCoyCode, true);
    showOrderRow(orderId_);
}

// The order's lines for its ticket choosers, read where they lie without moving the current line;
// once printed, the screen is given back on the order's last line.
static labels::OrderTicketContext ticketContext(TStockOrderForm& screen)
{
    labels::OrderTicketContext order;
    // An order without lines gives an empty context, with no printed callback set either.
    if (!screen.DetailsQu || !screen.DetailsQu->active() || screen.lineCount() == 0)
        return order;
    db::Query& lines = *screen.DetailsQu;
    const QStringList fields = lines.fieldNames();
    // The column positions are looked up once, as valueAt() works by index and the loop would
    // otherwise search the names for every line.
    const int stockNo = int(fields.indexOf(QStringLiteral("STOCKNO")));
    const int provided = int(fields.indexOf(QStringLiteral("ORDPROV")));
    // The quantity is the number provided, not the number ordered: a line of 10 ordered with 4
    // provided asks for 4 labels.
    for (int row = 0; lines.hasRowAt(row); ++row)
        order.lines.append({lines.valueAt(row, stockNo).toString(),
                            sys::Quantity::fromDouble(lines.valueAt(row, provided).toDouble())});
    // Holds the screen by reference, so it may be called only while the form exists. The line
    // count is taken when it runs, not now.
    order.printed = [&screen] { screen.moveToLine(screen.lineCount() - 1); };
    return order;
}

void TStockOrderForm::LabelsBtnClick()
{
    labels::openOrderPriceTickets(this, iCoyCode, ticketContext(*this));
}

void TStockOrderForm::BarLabelsBtnClick()
{
    labels::openOrderBarCodeTickets(this, iCoyCode, ticketContext(*this));
}

void TStockOrderForm::ExitBtnClick()
{
    close();
}

bool TStockOrderForm::FormCloseQuery()
{
    // An order preview still running blocks the close before the usual test for unsaved entry is
    // made.
    if (report::Preview::refuseIfOpen(kOrderCaption, kOrderStillRunningText))
        return false;
    return ui::DataForm::FormCloseQuery();
}

void TStockOrderForm::FormClose()
{
    // The order matters: the grid lets go of the query, the query is freed, and only then is the
    // connection it was using closed. Clearing bTablesOpen lets the next FormActivate() load
    // everything anew.
    DetailsGrid->clearSource();
    DetailsQu.reset();
    closeConnection();
    bTablesOpen = false;
}

} // namespace purchasing
