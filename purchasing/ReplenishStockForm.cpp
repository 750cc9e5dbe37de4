// The replenishment screen.
#include "purchasing/ReplenishStockForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/Payables.h"
#include "purchasing/Replenishment.h"
#include "purchasing/StkReplenishReport.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/StockOrders.h"
#include "purchasing/SupplierReplenishForm.h"
#include "purchasing/SupplierViewForm.h"
#include "stock/StockRowColours.h"

namespace purchasing {

// Lists one supplier's open orders and starts the run that puts that supplier's low items on an
// order. A change of the supplier box drives the screen: SuppCodeEditChange looks the code up,
// remembers a hit in lastFound_ and has ShowOpenOrders refill the grid from orders_.
// ReplenishBtnClick checks, asks about the open order, hands the work to replenishSupplier and
// then lists the orders again. While that call runs, setRunning holds bRunning true, which keeps
// the form from closing. The grid reads from orders_, so the code detaches the grid before it
// drops or replaces that query.
TReplenishStockForm::TReplenishStockForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ReplenishStockForm"))
{
    setHelpContext(1700);
    setWindowTitle(kReplenishCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackgroundColour(ui::WheatColour);

    SuppCodeEdit = new ui::CodeBox(this);
    ui::fitToColumn(SuppCodeEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    SuppPickBtn = new QToolButton(this);
    SuppPickBtn->setText(QStringLiteral("..."));
    SuppNameLabel = new QLabel(this);
    OrdersLabel = new QLabel(QStringLiteral("Current open orders"), this);
    OrdersGrid = new ui::DataGrid(this);
    OrdersGrid->setColumns({
        {QStringLiteral("ORDERNO"), QStringLiteral("Order"), 90},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 300, 200},
        ui::GridColumn::money(QStringLiteral("ORDAMOUNT"), QStringLiteral("Order value"), 100),
        {QStringLiteral("ORDDATE"), QStringLiteral("Date"), 180},
    });
    // The 3 is the position of ORDDATE in the column list above, counted from 0; a column put in
    // before it means changing this number too.
    ui::showLongDates(OrdersGrid, 3);
    OrdersGrid->setRowColour([](const QVariantMap&) -> std::optional<QColor> { return stock::kMoneyGreen; });
    auto button = [this](const QString& text, void (TReplenishStockForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        // In a dialog, Qt lets the Enter key press an auto-default button. With this off, Enter in
        // the supplier box does not start a replenishment run.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    ReplenishBtn = button(QStringLiteral("Replenish"), &TReplenishStockForm::ReplenishBtnClick);
    ReviewBtn = button(QStringLiteral("Review order"), &TReplenishStockForm::ReviewBtnClick);
    ReportBtn = button(QStringLiteral("Report"), &TReplenishStockForm::ReportBtnClick);
    RulesBtn = button(QStringLiteral("Set supplier rules"), &TReplenishStockForm::RulesBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TReplenishStockForm::ExitBtnClick);
    // QLineEdit sends textChanged for setText as well as for typing, so the supplier list and
    // FormActivate load a supplier simply by setting the text.
    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { SuppCodeEditChange(); });
    connect(SuppPickBtn, &QToolButton::clicked, this, [this] { SuppPickBtnClick(); });

    auto* supplierRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Supplier :"), this);
    caption->setBuddy(SuppCodeEdit);
    supplierRow->addWidget(caption);
    supplierRow->addWidget(SuppCodeEdit);
    supplierRow->addWidget(SuppPickBtn);
    supplierRow->addWidget(SuppNameLabel, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ReplenishBtn, ReviewBtn, ReportBtn, RulesBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(supplierRow);
    layout->addWidget(OrdersLabel);
    layout->addWidget(OrdersGrid, 1);
    layout->addLayout(buttons);
    resize(760, 460);
}

// Members are destroyed before the base class deletes the child widgets, so without this the grid
// would outlive the query it points at.
TReplenishStockForm::~TReplenishStockForm()
{
    OrdersGrid->clearSource();
    orders_.reset();
}

// Puts the business name in the title and chooses the supplier to start on: the one last found, or
// else the company's first by code. Setting the box does the loading through SuppCodeEditChange.
void TReplenishStockForm::FormActivate()
{
    bRunning = false;
    try {
        const QString busName = connection()
                                    .scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode})
                                    .toString()
                                    .trimmed();
        setWindowTitle(kReplenishCaption + busName);
        QString start = lastFound_;
        if (start.isEmpty())
            start = connection()
                        .scalar(QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE COYNO = ? ORDER BY SUPPCODE"), {iCoyCode})
                        .toString()
                        .trimmed();
        // Setting the same text would send no signal in any case, so a box that already holds the
        // starting code is left as it is.
        if (SuppCodeEdit->text() != start)
            SuppCodeEdit->setText(start);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// The running test comes first, so during a run the base class is not asked and the close is
// simply turned down.
bool TReplenishStockForm::FormCloseQuery()
{
    return !bRunning && ui::DataForm::FormCloseQuery();
}

void TReplenishStockForm::FormClose()
{
    OrdersGrid->clearSource();
    orders_.reset();
}

// Runs on every change of the box, so a half-typed code is looked up too and shows the not-found
// text until it matches. A company without suppliers gets no lookup at all.
void TReplenishStockForm::SuppCodeEditChange()
{
    const QString code = SuppCodeEdit->text();
    if (code.isEmpty()) {
        SuppNameLabel->clear();
        return;
    }
    try {
        if (!companyHasSuppliers(connection(), iCoyCode))
            return;
        const std::optional<Supplier> supplier = findSupplier(connection(), iCoyCode, code);
        if (!supplier) {
            SuppNameLabel->setText(kSupplierNotFoundText);
            return;
        }
        // Set on a hit only, and from the stored record. A later code that matches nothing leaves
        // it alone, so FormActivate goes back to the last real supplier.
        lastFound_ = supplier->code;
        SuppNameLabel->setText(supplier->name);
        ShowOpenOrders();
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
    }
}

void TReplenishStockForm::SuppPickBtnClick()
{
    TSupplierViewForm list(this);
    list.iCoyNo = iCoyCode;
    list.BitBtn3->setVisible(true);
    if (ui::showModal(list) == QDialog::Accepted && !list.sSelCode.isEmpty())
        SuppCodeEdit->setText(list.sSelCode);
}

// Opens a new query for the supplier in the box and gives the grid a plain pointer to it; orders_
// stays the owner. When the read fails, the grid and the query are both let go, so no half-opened
// list remains.
void TReplenishStockForm::ShowOpenOrders()
{
    // The grid has to release the old query before reset() destroys it.
    OrdersGrid->clearSource();
    orders_.reset();
    try {
        orders_ = std::make_unique<db::Query>(connection());
        openOpenOrders(*orders_, iCoyCode, SuppCodeEdit->text());
        OrdersGrid->setSource(orders_.get());
        if (!OrdersGrid->isEmpty())
            OrdersGrid->setCurrentRow(0);
    } catch (const db::Error& e) {
        OrdersGrid->clearSource();
        orders_.reset();
        ui::showWriteFailure(e, e.message());
    }
}

// Switches the screen into and out of a run. Qt keeps override cursors on a stack, so each call
// with true needs exactly one call with false, or the wait cursor stays.
void TReplenishStockForm::setRunning(bool running)
{
    bRunning = running;
    for (QPushButton* b : {ExitBtn, ReplenishBtn, ReviewBtn})
        b->setEnabled(!running);
    OrdersLabel->setText(running ? kGeneratingOrderText : kCurrentOpenOrdersText);
    if (running)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Works in three stages: checks that write nothing, the question about the open order, and the run
// itself. A failure or a No in the first two ends the click before anything is written.
void TReplenishStockForm::ReplenishBtnClick()
{
    if (!ReplenishBtn->isEnabled())
        return;
    const QString suppCode = SuppCodeEdit->text().trimmed();
    QString openOrder;
    try {
        if (!companyHasSuppliers(connection(), iCoyCode)) {
            ui::beep();
            ui::refuse(kNoSuppliersText);
            return;
        }
        if (itemsToReplenish(connection(), iCoyCode, suppCode).isEmpty()) {
            ui::refuse(kNothingToReplenishText);
            return;
        }
        openOrder = lastOpenOrder(connection(), iCoyCode, suppCode);
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    // The question appears only when the supplier has an open order. Answering No stops here and
    // does not start a new order; with no open order the run goes straight to creating one.
    if (!openOrder.isEmpty() && !ui::askYesNo(useOrderQuestion(openOrder)))
        return;
    dOrderTot = {};
    // Set before the run because the abort message names this order; a run that succeeds replaces
    // it with the number it really used.
    sOrdNo = openOrder;
    setRunning(true);
    ReplenishRun run;
    bool failed = false;
    try {
        // If this call throws, run keeps its default result of Done, which is why failure is
        // carried in its own flag. The choice of message below then falls to the abort text, since
        // the result is not UnknownSupplier.
        run = replenishSupplier(connection(), iCoyCode, suppCode, openOrder);
        failed = run.result != ReplenishResult::Done;
    } catch (const db::Error&) {
        failed = true;
    }
    // Reached after a database error as well, because the catch above swallows it. The buttons and
    // the cursor are back to normal before a message box opens.
    setRunning(false);
    if (failed) {
        // The run wrote nothing: no order, no line and no stock on order.
        ui::refuse(run.result == ReplenishResult::UnknownSupplier ? kSupplierNotFoundText : orderAbortedText(sOrdNo));
        return;
    }
    sOrdNo = run.orderNo;
    dOrderTot = run.added;
    ui::showMessage(orderCreatedText(sOrdNo));
    // The order is new or its value has risen, so the list is read again.
    ShowOpenOrders();
}

// Opens the order screen on the order selected in the grid, or with an empty order number when the
// grid has no rows.
void TReplenishStockForm::ReviewBtnClick()
{
    if (!ReviewBtn->isEnabled())
        return;
    try {
        if (!companyHasSuppliers(connection(), iCoyCode))
            return;
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    QString orderNo;
    if (orders_ && !OrdersGrid->isEmpty())
        orderNo = OrdersGrid->value(OrdersGrid->currentRow(), QStringLiteral("ORDERNO")).toString().trimmed();
    {
        // The inner block destroys the order screen before the list is read again; the orders may
        // have been changed there.
        TStockOrderForm orders(this);
        orders.iCoyCode = iCoyCode;
        orders.sSuppCode = SuppCodeEdit->text().trimmed();
        orders.sStkOrder = orderNo;
        orders.bFromStockHub = true;
        ui::showModal(orders);
    }
    ShowOpenOrders();
}

// Stops first if a preview is already open. Building and showing the report can fail in more ways
// than a database error, so the catch takes any std::exception.
void TReplenishStockForm::ReportBtnClick()
{
    if (report::Preview::refuseIfOpen(kReplenishReportCaption, report::PreviewAlreadyActiveText))
        return;
    try {
        if (!companyHasSuppliers(connection(), iCoyCode))
            return;
        TStkReplenishReport report(connection());
        report.iCoyCode = iCoyCode;
        report.preview(this);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TReplenishStockForm::RulesBtnClick()
{
    try {
        if (!companyHasSuppliers(connection(), iCoyCode)) {
            ui::beep();
            ui::refuse(kCreateSupplierText);
            return;
        }
    } catch (const db::Error& e) {
        ui::showWriteFailure(e, e.message());
        return;
    }
    TSupplierReplenishForm rules(this);
    rules.iCoyNo = iCoyCode;
    // The rules screen gets the code and the name just as they stand in the boxes at this moment.
    rules.sSuppCode = SuppCodeEdit->text();
    rules.sSuppName = SuppNameLabel->text();
    ui::showModal(rules);
}

// setRunning disables Exit, so a click handler called during a run does nothing.
void TReplenishStockForm::ExitBtnClick()
{
    if (ExitBtn->isEnabled())
        close();
}

} // namespace purchasing
