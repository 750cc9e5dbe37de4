// The customer order screen: orders of the company (or of one customer), their lines, prints,
// e-mail and the invoice. Every write goes through the customer-order routines.
#include "invoicing/ClientOrderForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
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
#include "company/LinkKeys.h"
#include "customers/NewClientForm.h"
#include "invoicing/CustomerOrders.h"
#include "invoicing/GenerateOrderInvoiceForm.h"
#include "invoicing/InvoicePrinting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/LinePricing.h"
#include "invoicing/StockListForm.h"
#include "layouts/ClientOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/RecordKeys.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/MaterialsForm.h"
#include "stock/StockItemList.h"
#include "stock/StockItems.h"

namespace invoicing {

namespace {

// Lets the user browse customer orders one at a time and change their header or lines in two
// separate edit modes. readOrders keeps a list of order numbers, and showOrder loads one of them,
// then its lines, then the panel for the current line. The header flags bAdding and bEditing and
// the panel's lineMode_ decide what is enabled, and updateButtons derives the widgets' state from
// them. Saves and deletions go to routines outside the form, after which the order is read again
// instead of being patched on screen. FormActivate must run first, since it fills the list.
const QString kAddingStatus = QStringLiteral("Adding stock order/details.");
const QString kEditingStatus = QStringLiteral("Editing stock order/details.");
const QString kBrowsingStatus = QStringLiteral("Browsing stock orders.");

// Read-only instead of disabled, so the user can still select and copy the text.
QLineEdit* readOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

// What a box holds; nullopt when it holds no number.
std::optional<sys::Money> typedMoney(const QLineEdit* box)
{
    return sys::parseMoney(box->text());
}

std::optional<sys::Quantity> typedQuantity(const QLineEdit* box)
{
    return sys::parseQuantity(box->text());
}

} // namespace

// Builds and wires the widgets but loads no order. That waits for FormActivate, because the opener
// sets sCliCode and sStkOrder after construction.
TClientOrderForm::TClientOrderForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("ClientOrderForm"))
{
    setHelpContext(1680);
    setBackgroundColour(ui::SeaGreenColour);
    setWindowTitle(QStringLiteral("Maintaining client stock orders for :  "));

    auto* order = new QGroupBox(QStringLiteral("  Order  "), this);
    NumberEdit = readOnlyBox(order);
    ui::fitToColumn(NumberEdit, QStringLiteral("STKORDER"), QStringLiteral("ORDERNO"));
    SearchBtn = new QPushButton(QStringLiteral("Search"), order);
    CustomerEdit = new ui::CodeBox(order);
    ui::fitToColumn(CustomerEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustomerPickBtn = new QToolButton(order);
    CustomerPickBtn->setText(QStringLiteral("..."));
    NewClientBtn = new QPushButton(QStringLiteral("Change"), order);
    CustomerNameLabel = new QLabel(order);
    // Four boxes, matching the four address fields that CustomerEditChange writes by index.
    // Changing the count here means changing that loop and its field list too.
    for (int i = 0; i < 4; ++i)
        AddressEdits.append(readOnlyBox(order));
    DescEdit = new QLineEdit(order);
    DescEdit->setMaxLength(200);
    DatePicker = new QDateEdit(order);
    DeliveryPicker = new QDateEdit(order);
    for (QDateEdit* d : {DatePicker, DeliveryPicker}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    }
    ValueEdit = readOnlyBox(order);
    ValueEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlacedCheck = new QCheckBox(QStringLiteral("Placed"), order);
    ClosedCheck = new QCheckBox(QStringLiteral("Closed"), order);
    InvoicedCheck = new QCheckBox(QStringLiteral("Invoiced "), order);
    // Display only: updateButtons leaves this box out when it enables the header fields. Its state
    // comes from orderInvoiced in showOrder, or from InvoiceBtnClick once an invoice has been
    // generated.
    InvoicedCheck->setEnabled(false);

    auto* orderGrid = new QGridLayout(order);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(NumberEdit);
    numberRow->addWidget(SearchBtn);
    numberRow->addStretch();
    orderGrid->addWidget(new QLabel(QStringLiteral("Number :"), order), 0, 0);
    orderGrid->addLayout(numberRow, 0, 1);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(CustomerEdit);
    customerRow->addWidget(CustomerPickBtn);
    customerRow->addWidget(NewClientBtn);
    customerRow->addWidget(CustomerNameLabel, 1);
    orderGrid->addWidget(new QLabel(QStringLiteral("Customer code :"), order), 1, 0);
    orderGrid->addLayout(customerRow, 1, 1);
    orderGrid->addWidget(new QLabel(QStringLiteral("Address :"), order), 2, 0, Qt::AlignTop);
    auto* address = new QVBoxLayout;
    address->setSpacing(0);
    for (QLineEdit* a : AddressEdits)
        address->addWidget(a);
    orderGrid->addLayout(address, 2, 1);
    orderGrid->addWidget(new QLabel(QStringLiteral("Description :"), order), 3, 0);
    orderGrid->addWidget(DescEdit, 3, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(DatePicker);
    dates->addWidget(new QLabel(QStringLiteral("Planned delivery :"), order));
    dates->addWidget(DeliveryPicker);
    dates->addWidget(new QLabel(QStringLiteral("Value:"), order));
    dates->addWidget(ValueEdit);
    orderGrid->addWidget(new QLabel(QStringLiteral("Date :"), order), 4, 0);
    orderGrid->addLayout(dates, 4, 1);
    auto* ticks = new QHBoxLayout;
    for (QCheckBox* c : {PlacedCheck, ClosedCheck, InvoicedCheck})
        ticks->addWidget(c);
    ticks->addStretch();
    orderGrid->addLayout(ticks, 5, 1);

    // The navigator works on positions in orders_, not on a database cursor. current_ is -1 after
    // clearHeader, and moveTo ignores a row outside the list, so stepping past either end does
    // nothing.
    Navigator = new ui::RecordNavigator(
        this, ui::RecordNavigator::Cursor{.count = [this] { return orderCount(); },
                                          .current = [this] { return current_; },
                                          .moveTo = [this](int row) {
                                              if (row >= 0 && row < orderCount())
                                                  showOrder(orders_.at(row));
                                          }});

    LinesGrid = new ui::DataGrid(this);
    // These names must be columns of ORDDETAIL, because the grid shows the query that showLines
    // opens on that table.
    LinesGrid->setColumns({
        {QStringLiteral("LINEDESC"), QStringLiteral("Description"), 340, 340},
        {QStringLiteral("LINEUNITS"), QStringLiteral("Ordered"), 80, 0, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("ORDPROV"), QStringLiteral("Provided"), 80, 0, Qt::AlignRight | Qt::AlignVCenter},
    });
    // Moving to another row refills the panel from it. While a line is being added or edited
    // showCurrentLine returns at once, so the typed values are not overwritten.
    LinesGrid->setRowChanged([this](int) { showCurrentLine(); });

    LinePanel = new QGroupBox(QStringLiteral("  Maintain details"), this);
    ItemCodeEdit = new QLineEdit(LinePanel);
    ui::fitToColumn(ItemCodeEdit, QStringLiteral("ORDDETAIL"), QStringLiteral("STOCKNO"));
    ItemPickBtn = new QToolButton(LinePanel);
    ItemPickBtn->setText(QStringLiteral("..."));
    LineDescEdit = new QLineEdit(LinePanel);
    // Qt applies this limit to text set from code as well, so a stock description longer than 50
    // characters is cut when ItemCodeEditChange copies it in.
    LineDescEdit->setMaxLength(50);
    QtyOrderedEdit = new ui::NumberBox(LinePanel);
    QtyProvidedEdit = new ui::NumberBox(LinePanel);
    QtyProvidedEdit->setToolTip(QStringLiteral("Enter new amount of items provided"));
    TotalEdit = readOnlyBox(LinePanel);
    CurrentAmountEdit = readOnlyBox(LinePanel);
    UnitPriceEdit = new ui::NumberBox(LinePanel);
    TotalProvidedEdit = readOnlyBox(LinePanel);
    LineSaveBtn = new QPushButton(QStringLiteral("Save"), LinePanel);
    LineCancelBtn = new QPushButton(QStringLiteral("Cancel"), LinePanel);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(ItemCodeEdit);
    itemRow->addWidget(ItemPickBtn);
    auto* lineForm = new QFormLayout(LinePanel);
    lineForm->addRow(QStringLiteral("Item code :"), itemRow);
    lineForm->addRow(QStringLiteral("Description :"), LineDescEdit);
    lineForm->addRow(QStringLiteral("Qty. Ordered :"), QtyOrderedEdit);
    lineForm->addRow(QStringLiteral("Qty. Provided :"), QtyProvidedEdit);
    lineForm->addRow(QStringLiteral("Total :"), TotalEdit);
    lineForm->addRow(QStringLiteral("Current amount :"), CurrentAmountEdit);
    lineForm->addRow(QStringLiteral("Price per unit : "), UnitPriceEdit);
    lineForm->addRow(QStringLiteral("Total provided :"), TotalProvidedEdit);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(LineSaveBtn);
    lineButtons->addWidget(LineCancelBtn);
    lineForm->addRow(lineButtons);

    // With auto-default on, Enter pressed in one of a dialog's edit boxes can click a button, so
    // it is switched off for the buttons made here.
    auto make = [this](const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        return b;
    };
    AddBtn = make(QStringLiteral("Add F2"));
    EditBtn = make(QStringLiteral("Edit F3"));
    SaveBtn = make(QStringLiteral("Save F4"));
    CancelBtn = make(QStringLiteral("Cancel F5"));
    DeleteBtn = make(QStringLiteral("Delete F6"));
    AddLineBtn = make(QStringLiteral("Add F10"));
    EditLineBtn = make(QStringLiteral("Edit F11"));
    DeleteLineBtn = make(QStringLiteral("Delete F12"));
    PrintA4Btn = make(QStringLiteral("Print A4"));
    Print80Btn = make(QStringLiteral("Print 80mm"));
    EmailBtn = make(QStringLiteral("Email"));
    InventoryBtn = make(QStringLiteral("Inventory"));
    InvoiceBtn = make(QStringLiteral("Invoice"));
    ExitBtn = make(QStringLiteral("Exit"));
    ui::bindRecordKeys(*this, {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, AddLineBtn, EditLineBtn, DeleteLineBtn});

    const std::pair<QAbstractButton*, void (TClientOrderForm::*)()> handlers[] = {
        {AddBtn, &TClientOrderForm::AddBtnClick},          {EditBtn, &TClientOrderForm::EditBtnClick},
        {SaveBtn, &TClientOrderForm::SaveBtnClick},        {CancelBtn, &TClientOrderForm::CancelBtnClick},
        {DeleteBtn, &TClientOrderForm::DeleteBtnClick},    {AddLineBtn, &TClientOrderForm::AddLineBtnClick},
        {EditLineBtn, &TClientOrderForm::EditLineBtnClick}, {DeleteLineBtn, &TClientOrderForm::DeleteLineBtnClick},
        {LineSaveBtn, &TClientOrderForm::LineSaveBtnClick}, {LineCancelBtn, &TClientOrderForm::LineCancelBtnClick},
        {PrintA4Btn, &TClientOrderForm::PrintA4BtnClick},  {Print80Btn, &TClientOrderForm::Print80BtnClick},
        {EmailBtn, &TClientOrderForm::EmailBtnClick},      {InventoryBtn, &TClientOrderForm::InventoryBtnClick},
        {InvoiceBtn, &TClientOrderForm::InvoiceBtnClick},  {SearchBtn, &TClientOrderForm::SearchBtnClick},
        {NewClientBtn, &TClientOrderForm::NewClientBtnClick}, {CustomerPickBtn, &TClientOrderForm::CustomerPickBtnClick},
        {ItemPickBtn, &TClientOrderForm::ItemPickBtnClick}, {ExitBtn, &TClientOrderForm::ExitBtnClick},
    };
    // The member pointer is copied into each lambda, because the handlers array is local to the
    // constructor and is gone by the time a button is clicked.
    for (const auto& [button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    // textChanged also fires when code calls setText, unlike textEdited. showOrder relies on this:
    // setting the customer code is what loads the name, address and closed state. It does not fire
    // when the new text equals the old, which NewClientBtnClick has to work around.
    connect(CustomerEdit, &QLineEdit::textChanged, this, [this] { CustomerEditChange(); });
    connect(ItemCodeEdit, &QLineEdit::textChanged, this, [this] { ItemCodeEditChange(); });
    connect(QtyOrderedEdit, &QLineEdit::textChanged, this, [this] { QtyOrderedEditChange(); });
    connect(QtyProvidedEdit, &QLineEdit::textChanged, this, [this] { QtyProvidedEditChange(); });

    auto* headerButtons = new QHBoxLayout;
    headerButtons->addWidget(Navigator);
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        headerButtons->addWidget(b);
    headerButtons->addStretch();
    auto* lineButtonsRow = new QHBoxLayout;
    for (QPushButton* b : {AddLineBtn, EditLineBtn, DeleteLineBtn})
        lineButtonsRow->addWidget(b);
    lineButtonsRow->addStretch();
    auto* otherButtons = new QHBoxLayout;
    for (QPushButton* b : {PrintA4Btn, Print80Btn, EmailBtn, InventoryBtn, InvoiceBtn})
        otherButtons->addWidget(b);
    otherButtons->addStretch();
    otherButtons->addWidget(ExitBtn);
    StatusPanel = new QLabel(this);
    StatusPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A new order has no lines to list yet: the grid's place stays, and with it the line
    // buttons under it and the status bar at the foot.
    ui::keepPlaceWhenHidden({LinesGrid});

    auto* middle = new QHBoxLayout;
    auto* linesColumn = new QVBoxLayout;
    linesColumn->addWidget(LinesGrid, 1);
    linesColumn->addLayout(lineButtonsRow);
    middle->addLayout(linesColumn, 3);
    middle->addWidget(LinePanel, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(order);
    layout->addLayout(headerButtons);
    layout->addLayout(middle, 1);
    layout->addLayout(otherButtons);
    layout->addWidget(StatusPanel);
    resize(1000, 720);
}

// The grid was given a plain pointer to the query in lines_. Members are destroyed before the base
// class deletes the child widgets, so without this the grid would outlive the query it points to.
TClientOrderForm::~TClientOrderForm()
{
    LinesGrid->clearSource();
}

void TClientOrderForm::FormActivate()
{
    // Activation can happen again whenever the window regains focus. Without this guard a later
    // one would reset the modes and reload the order in the middle of an edit.
    if (initialised_)
        return;
    initialised_ = true;
    bAdding = bEditing = false;
    bBrowsing = true;
    bInvoiced = bGSTEnabled = CBInst = false;
    dGSTPercent = {};
    try {
        const company::CompanySettings company = company::companySettings(connection(), coy());
        bGSTEnabled = company.gstEnabled;
        // Both switches also require gstEnabled, so when the company has GST off neither is set,
        // whatever its other tax settings hold.
        bGSTInclusive = company.gstEnabled && company.inclusive();
        bAddTax = company.gstEnabled && company.stockPricesExcludeTax;
        dGSTPercent = company.rate;
        setWindowTitle(QStringLiteral("Maintaining client stock orders for :  ") + company.name);
        bTablesOpen = true;
    } catch (const db::Error&) {
        bTablesOpen = false;
    }
    // Remembered for AddBtnClick, which keeps the customer for a new order when the opener chose
    // one and otherwise clears it.
    openerGaveCustomer_ = !sCliCode.trimmed().isEmpty();
    // Setting the text runs CustomerEditChange, so name and address appear even if this customer
    // has no orders yet and showOrder is not reached.
    if (openerGaveCustomer_)
        CustomerEdit->setText(sCliCode.trimmed());
    readOrders();
    // An order named by the opener wins over the first in the list. value(0) gives an empty string
    // for an empty list, where at(0) would be out of range. As the list is sorted by date, the
    // default is the oldest order.
    const QString first = !sStkOrder.trimmed().isEmpty() ? sStkOrder.trimmed() : orders_.value(0);
    if (first.isEmpty())
        clearHeader();
    else
        showOrder(first);
    dOldAmt = {};
    dOldNoProv = {};
    // Must come after the order is loaded: it ends in updateButtons, which clearHeader does not
    // call itself, and the line buttons depend on whether an order is shown.
    setLineMode(LineMode::Closed);
}

// Rebuilds the list of order numbers that the navigator and showOrder work from. It leaves
// current_ and the boxes alone, so callers follow it with showOrder or clearHeader. On failure the
// list keeps just the rows read before the error.
void TClientOrderForm::readOrders()
{
    orders_.clear();
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT * FROM STKORDER"));
        // With a customer given, the key built from customer code and company selects the rows, so
        // COYCODE needs no test of its own. Without one the list covers the whole company.
        if (!sCliCode.trimmed().isEmpty()) {
            q.add(QStringLiteral("WHERE CLIENTCOY =:sClientCoy"));
            q.bind(QStringLiteral("sClientCoy"), company::linkKey(sCliCode.trimmed(), coy()));
        } else {
            q.add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
            q.bind(QStringLiteral("sCoyCode"), QString::number(coy()));
        }
        // ORDERNO settles the sequence of orders with the same date, so positions in the list do
        // not shuffle between two reads.
        q.add(QStringLiteral("AND SUPPCODE =:sSuppCode ORDER BY ORDDATE, ORDERNO"));
        q.bind(QStringLiteral("sSuppCode"), QString());
        q.open();
        // Trimmed because showOrder looks a number up by exact comparison with a trimmed value;
        // padding from the column would make the lookup fail.
        for (; !q.eof(); q.next())
            orders_.append(q.asString(QStringLiteral("ORDERNO")).trimmed());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Taken from the number box, not from orders_ and current_. While an order is being added the two
// differ: the box holds the new number and current_ still points to the order shown before.
QString TClientOrderForm::shownOrder() const
{
    return NumberEdit->text().trimmed();
}

// The state with no order to show. The customer boxes are left as they are, so a customer given by
// the opener stays in place for the next Add.
void TClientOrderForm::clearHeader()
{
    current_ = -1;
    NumberEdit->clear();
    DescEdit->clear();
    DatePicker->setDate(sys::today());
    // Planned delivery defaults to 30 days after the order date, so 1 March gives 31 March.
    DeliveryPicker->setDate(sys::today().addDays(30));
    PlacedCheck->setChecked(false);
    ClosedCheck->setChecked(false);
    InvoicedCheck->setChecked(false);
    bInvoiced = false;
    ValueEdit->setText(sys::Money().text());
    // The grid lets go of the query before the query is destroyed. showCurrentLine then finds no
    // lines and empties the panel.
    LinesGrid->clearSource();
    lines_.reset();
    showCurrentLine();
}

// Loads one order from the database and makes it current. Save, delete, line changes and the
// search use it as well, so what is shown after a change is what was stored. A number that is not
// in orders_ is ignored, hence readOrders must run first after an order is added.
void TClientOrderForm::showOrder(const QString& orderNo)
{
    const int index = orders_.indexOf(orderNo.trimmed());
    if (index < 0)
        return;  // another kind of order, or one of another customer: not shown here
    current_ = index;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT * FROM STKORDER WHERE COYCODE = :sCoy AND ORDERNO = :sOrderNo AND SUPPCODE = ''"));
        q.bind(QStringLiteral("sCoy"), QString::number(coy()));
        q.bind(QStringLiteral("sOrderNo"), orderNo.trimmed());
        q.open();
        if (q.eof())
            return;
        NumberEdit->setText(orderNo.trimmed());
        DescEdit->setText(q.asString(QStringLiteral("DESC")));
        // When the code differs from the one shown, this runs CustomerEditChange, which reloads
        // name and address and sets bCustClosed before the buttons are refreshed below.
        CustomerEdit->setText(q.asString(QStringLiteral("CLICODE")).trimmed());
        DatePicker->setDate(q.asDate(QStringLiteral("ORDDATE")));
        DeliveryPicker->setDate(q.asDate(QStringLiteral("DUEDATE")));
        PlacedCheck->setChecked(q.asInt(QStringLiteral("SENT")) == 1);
        ClosedCheck->setChecked(q.asInt(QStringLiteral("STATUS")) == 1);
        // Asked of orderInvoiced instead of read from a column of the order row. InvoiceBtnClick
        // tests the flag to refuse a second invoice.
        bInvoiced = orderInvoiced(connection(), coy(), orderNo);
        InvoicedCheck->setChecked(bInvoiced);
        ValueEdit->setText(q.asMoney(QStringLiteral("ORDAMOUNT")).text());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    // Has to follow the setting of NumberEdit, because showLines builds its key from shownOrder().
    showLines();
    updateButtons();
}

// Opens the line query and keeps it open in lines_, since the grid reads from it and the edit and
// delete handlers take the record id of its current row.
void TClientOrderForm::showLines()
{
    // Detach first, then destroy: the grid must not be left pointing to a query that no longer
    // exists. The failure branch below keeps the same order.
    LinesGrid->clearSource();
    lines_.reset();
    try {
        lines_ = std::make_unique<db::Query>(connection());
        lines_->setSql(QStringLiteral("SELECT * FROM ORDDETAIL WHERE ORDNOCOY =:sOrdNoCoy ORDER BY ") + db::identity());
        // Lines are tied to their order by one key made from order number and company, so equal
        // numbers in two companies do not mix.
        lines_->bind(QStringLiteral("sOrdNoCoy"), orderLinkKey(shownOrder(), coy()));
        lines_->open();
        LinesGrid->setSource(lines_.get());
        if (!LinesGrid->isEmpty())
            LinesGrid->setCurrentRow(0);
    } catch (const db::Error& e) {
        LinesGrid->clearSource();
        lines_.reset();
        ui::showFailure(e.message());
    }
    // Runs after a failure too. lines_ is then null, so the panel is emptied instead of still
    // showing a line of the previous order.
    showCurrentLine();
}

// Copies the grid's current row into the panel. It does nothing while the panel is open, so code
// that closes the panel must set the mode to Closed before calling it.
void TClientOrderForm::showCurrentLine()
{
    if (lineMode_ != LineMode::Closed)
        return;
    const bool any = lines_ && !LinesGrid->isEmpty();
    auto value = [&](const char* field) { return any ? LinesGrid->currentValue(QLatin1String(field)) : QVariant(); };
    // ItemCodeEditChange would return anyway while the panel is closed; blocking the signal spares
    // the call. The two quantity boxes below are treated the same way.
    ItemCodeEdit->blockSignals(true);
    ItemCodeEdit->setText(value("STOCKNO").toString().trimmed());
    ItemCodeEdit->blockSignals(false);
    LineDescEdit->setText(value("LINEDESC").toString());
    sSuppCode = value("SUPPCODE").toString().trimmed();
    QtyOrderedEdit->blockSignals(true);
    QtyOrderedEdit->setText(quantityText(sys::Quantity::fromDouble(value("LINEUNITS").toDouble())));
    QtyOrderedEdit->blockSignals(false);
    TotalEdit->setText(db::moneyValue(value("LINEAMT"), QStringLiteral("LINEAMT")).text());
    TotalProvidedEdit->setText(quantityText(sys::Quantity::fromDouble(value("ORDPROV").toDouble())));
    UnitPriceEdit->setText(db::moneyValue(value("NETAMT"), QStringLiteral("NETAMT")).text());
    QtyProvidedEdit->blockSignals(true);
    // This box takes what is being provided now, so it starts at zero. What was provided before is
    // in TotalProvidedEdit: a line with 4 provided shows 4 there and 0 here.
    QtyProvidedEdit->setText(quantityText(sys::Quantity()));
    QtyProvidedEdit->blockSignals(false);
    CurrentAmountEdit->setText(sys::Money().text());
}

// Without an open query the answer is 0, so callers that get a higher count may use lines_ without
// testing it for null.
int TClientOrderForm::lineCount() const
{
    return lines_ ? LinesGrid->rowCount() : 0;
}

void TClientOrderForm::moveToLine(int row)
{
    if (row >= 0 && row < lineCount())
        LinesGrid->setCurrentRow(row);
}

// Sets the widgets from the mode flags alone, so it can be called at any time and must be called
// after a flag changes. There are three states: browsing, header being edited, and line panel
// open.
void TClientOrderForm::updateButtons()
{
    const bool header = bAdding || bEditing;
    const bool panel = lineMode_ != LineMode::Closed;
    const bool browsing = !header && !panel;
    // Both tests are needed: the number box can hold a number that is not in the list yet, and
    // current_ is -1 when no order is shown.
    const bool anyOrder = !shownOrder().isEmpty() && current_ >= 0;
    for (QPushButton* b : {AddBtn, EditBtn, DeleteBtn, PrintA4Btn, Print80Btn, EmailBtn, InvoiceBtn, ExitBtn})
        b->setEnabled(browsing);
    // Lines can be worked on only while browsing, so a new order must be saved before its first
    // line is added.
    for (QPushButton* b : {AddLineBtn, EditLineBtn, DeleteLineBtn})
        b->setEnabled(browsing && anyOrder);
    InventoryBtn->setEnabled(browsing && !bFromStockHub);
    // CustomerEditChange sets bCustClosed and then calls this method, so picking a closed customer
    // turns Save off during the edit, and picking an open one turns it on again.
    SaveBtn->setEnabled(header && !bCustClosed);
    CancelBtn->setEnabled(header);
    SearchBtn->setEnabled(browsing);
    Navigator->setEnabled(browsing);
    // Keeps the current row fixed while the panel is open. LineSaveBtnClick takes the record id
    // from that row, so moving it would save the edit to another line.
    LinesGrid->setEnabled(!panel);
    // During Add the grid still holds the lines of the order shown before, which do not belong to
    // the new number.
    LinesGrid->setVisible(!bAdding);
    for (QWidget* w : {static_cast<QWidget*>(DescEdit), static_cast<QWidget*>(DatePicker),
                       static_cast<QWidget*>(DeliveryPicker), static_cast<QWidget*>(PlacedCheck),
                       static_cast<QWidget*>(ClosedCheck)})
        w->setEnabled(header);
    CustomerEdit->setEnabled(header);
    CustomerPickBtn->setEnabled(!panel);
    NewClientBtn->setEnabled(!panel);
    NewClientBtn->setText(bAdding ? QStringLiteral("New") : QStringLiteral("Change"));
    // Disabling the panel disables the boxes in it. Enabling it does not bring back a child that
    // was disabled on its own, which is why the line handlers set LineSaveBtn separately.
    LinePanel->setEnabled(panel);
    StatusPanel->setText(bAdding || lineMode_ == LineMode::Adding ? kAddingStatus
                         : bEditing || lineMode_ == LineMode::Editing ? kEditingStatus
                                                                      : kBrowsingStatus);
}

// The one place here that assigns lineMode_, so that the buttons are refreshed with each change of
// mode.
void TClientOrderForm::setLineMode(LineMode mode)
{
    lineMode_ = mode;
    bTablesOpen = mode == LineMode::Closed;
    updateButtons();
}

// ---- Header

void TClientOrderForm::AddBtnClick()
{
    // Tested here as well as shown on the button, so a call that does not come from a click still
    // obeys the state set by updateButtons.
    if (!AddBtn->isEnabled())
        return;
    if (bCustClosed && !CustomerEdit->text().trimmed().isEmpty()) {
        ui::refuse(kOrderCustomerClosedAdd);
        return;
    }
    // The number is taken before a flag or box changes, so if that fails the form is still
    // browsing the same order.
    QString number;
    try {
        number = takeCustomerOrderNumber(connection(), coy());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    // current_ is left alone on purpose of the way back: CancelBtnClick uses it to return to the
    // order that was shown before.
    bAdding = true;
    bBrowsing = bEditing = false;
    NumberEdit->setText(number);
    // With a customer from the opener the list holds just that customer's orders, so the code
    // already shown is the right one. Otherwise the address boxes are cleared here, because
    // CustomerEditChange clears only the name when the code becomes empty.
    if (!openerGaveCustomer_) {
        CustomerEdit->clear();
        for (QLineEdit* a : AddressEdits)
            a->clear();
    }
    DescEdit->clear();
    DatePicker->setDate(sys::today());
    DeliveryPicker->setDate(sys::today().addDays(30));
    ClosedCheck->setChecked(false);
    PlacedCheck->setChecked(false);
    InvoicedCheck->setChecked(false);
    bInvoiced = false;
    ValueEdit->setText(sys::Money().text());
    // Must precede setFocus: the header boxes are disabled while browsing, and Qt does not give
    // the focus to a disabled widget.
    updateButtons();
    (openerGaveCustomer_ ? static_cast<QWidget*>(DescEdit) : CustomerEdit)->setFocus();
}

void TClientOrderForm::EditBtnClick()
{
    if (!EditBtn->isEnabled())
        return;
    if (orders_.isEmpty() || current_ < 0) {
        ui::showMessage(kOrderNothingToEdit);
        return;
    }
    // The box cannot be changed while browsing, so it still shows the stored state. A closed order
    // therefore cannot be reopened by way of Edit.
    if (ClosedCheck->isChecked()) {
        ui::refuse(kOrderClosedEdit);
        return;
    }
    bEditing = true;
    bBrowsing = bAdding = false;
    updateButtons();
    DescEdit->setFocus();
}

void TClientOrderForm::SaveBtnClick()
{
    // Header and lines are edited separately, so nothing is saved from here while the line panel
    // is open.
    if (!(bAdding || bEditing) || linePanelOpen())
        return;
    if (CustomerEdit->text().trimmed().isEmpty()) {
        ui::showMessage(kOrderSelectCustomer);
        ui::showMessage(kOrderSaveFailed);
        return;
    }
    OrderHeader header;
    header.cliCode = CustomerEdit->text().trimmed();
    header.description = DescEdit->text();
    header.orderDate = DatePicker->date();
    header.dueDate = DeliveryPicker->date();
    header.placed = PlacedCheck->isChecked();
    header.closed = ClosedCheck->isChecked();
    // Copied now, because the number is needed again after the list has been read anew.
    const QString number = shownOrder();
    try {
        // bAdding tells the routine whether the order is new. If it fails, the handler returns
        // with the flags unchanged, so the typed values stay and the user can try again.
        saveCustomerOrder(connection(), coy(), number, header, bAdding);
    } catch (const db::Error&) {
        ui::showMessage(kOrderSaveFailed);
        return;
    }
    bAdding = bEditing = false;
    bBrowsing = true;
    // The list is read first because showOrder accepts only numbers found in it, and a new order
    // is not there yet. Its position may also have moved if the date was changed.
    readOrders();
    showOrder(number);
    // showOrder returns early when the order is not in the list, for instance when its customer
    // was changed in a list limited to one customer. The buttons must leave edit mode even then.
    updateButtons();
}

void TClientOrderForm::CancelBtnClick()
{
    if (!(bAdding || bEditing) || linePanelOpen())
        return;
    bAdding = bEditing = false;
    bBrowsing = true;
    // Reading the order again discards the typed values. After a cancelled Add, current_ still
    // points to the earlier order; if there is none, the first in the list is shown, or the empty
    // header.
    if (current_ >= 0 && current_ < orders_.size())
        showOrder(orders_.at(current_));
    else if (!orders_.isEmpty())
        showOrder(orders_.first());
    else
        clearHeader();
    updateButtons();
}

void TClientOrderForm::DeleteBtnClick()
{
    if (!DeleteBtn->isEnabled() || current_ < 0)
        return;
    // The position is kept so that a neighbour can be shown once the deleted order has left the
    // list.
    const int at = current_;
    try {
        deleteCustomerOrder(connection(), coy(), shownOrder());
    } catch (const db::Error&) {
        ui::showMessage(kOrderDeleteFailed);
        return;
    }
    readOrders();
    // The position is limited to the new last index. With three orders, deleting index 2 leaves
    // two, and min(2, 1) shows index 1; deleting index 0 shows the order that moved up into its
    // place.
    if (orders_.isEmpty())
        clearHeader();
    else
        showOrder(orders_.at(std::min(at, int(orders_.size()) - 1)));
    updateButtons();
}

// ---- Lines

void TClientOrderForm::AddLineBtnClick()
{
    if (!AddLineBtn->isEnabled())
        return;
    if (bCustClosed) {
        ui::beep();
        ui::refuse(kOrderCustomerClosedLine);
        return;
    }
    // A placed order takes no new lines. EditLineBtnClick has no such test, so the lines it
    // already has can still be edited, for example to enter what was provided.
    if (PlacedCheck->isChecked()) {
        ui::refuse(kOrderPlaced);
        return;
    }
    // From here on the change handlers act on the panel's boxes, and showCurrentLine no longer
    // overwrites them. The quantity resets below are therefore done with signals blocked.
    setLineMode(LineMode::Adding);
    ItemCodeEdit->clear();
    LineDescEdit->clear();
    TotalEdit->setText(sys::Money().text());
    UnitPriceEdit->setText(sys::Money().text());
    TotalProvidedEdit->setText(quantityText(sys::Quantity()));
    QtyOrderedEdit->blockSignals(true);
    QtyOrderedEdit->setText(QStringLiteral("0"));
    QtyOrderedEdit->blockSignals(false);
    QtyProvidedEdit->blockSignals(true);
    QtyProvidedEdit->setText(QStringLiteral("0"));
    QtyProvidedEdit->blockSignals(false);
    CurrentAmountEdit->setText(QStringLiteral("0"));
    // A new line has no earlier amounts. dOldNoProv in particular must be zero, as
    // QtyProvidedEditChange adds the typed quantity to it.
    dBuyAmt = {};
    dOldAmt = {};
    dOldNoProv = {};
    // Stays off until ItemCodeEditChange sees a code or QtyOrderedEditChange works out a total.
    LineSaveBtn->setEnabled(false);
    ItemCodeEdit->setFocus();
}

void TClientOrderForm::EditLineBtnClick()
{
    if (!EditLineBtn->isEnabled())
        return;
    if (bCustClosed) {
        ui::refuse(kOrderCustomerClosedChange);
        return;
    }
    if (lineCount() == 0)
        return;
    setLineMode(LineMode::Editing);
    // Taken from the boxes that showCurrentLine filled from the current row, before the user can
    // change them. They are the starting values of this edit.
    dOldAmt = typedMoney(TotalEdit).value_or(sys::Money());
    dOldNoProv = typedQuantity(TotalProvidedEdit).value_or(sys::Quantity());
    // May still be off from an earlier Add that was cancelled, and opening the panel does not turn
    // it back on.
    LineSaveBtn->setEnabled(true);
    LineDescEdit->setFocus();
}

void TClientOrderForm::DeleteLineBtnClick()
{
    if (!DeleteLineBtn->isEnabled())
        return;
    if (lineCount() == 0) {
        ui::showMessage(kOrderNothingToDelete);
        return;
    }
    try {
        // lines_ cannot be null here, since lineCount returned more than zero. The record id is
        // that of the row selected in the grid.
        deleteOrderLine(connection(), coy(), shownOrder(), lines_->recordId());
    } catch (const db::Error&) {
        ui::showMessage(kOrderDeleteFailed);
        return;
    }
    // Reads the whole order again, not just the lines, so the value in the header is taken from
    // the database too.
    showOrder(shownOrder());
}

void TClientOrderForm::ItemCodeEditChange()
{
    if (lineMode_ == LineMode::Closed)
        return;
    // Runs at each change of the text, so the item is looked up while the code is still being
    // typed, and again when ItemPickBtnClick sets it.
    const QString code = ItemCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        LineSaveBtn->setEnabled(false);
        return;
    }
    try {
        // A known item supplies description, retail price and buying price. A discontinued one
        // brings a message but stays in the panel. An unknown code is not refused either: it gets
        // a standard description, and the line can still be saved.
        if (const std::optional<stock::StockItem> item = orderedItem(connection(), coy(), code)) {
            LineDescEdit->setText(item->desc);
            UnitPriceEdit->setText(item->retail.text());
            dBuyAmt = sys::Money::fromDouble(item->buy);
            if (!item->active)
                ui::refuse(kOrderDiscontinued);
        } else {
            LineDescEdit->setText(kOrderNewStockItem);
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    LineSaveBtn->setEnabled(true);
}

void TClientOrderForm::QtyOrderedEditChange()
{
    if (lineMode_ == LineMode::Closed)
        return;
    // A blank box counts as no value, just like text that is not a number. The total is the
    // product of the two, so Save is turned off when either is missing.
    const std::optional<sys::Quantity> qty =
        QtyOrderedEdit->text().trimmed().isEmpty() ? std::nullopt : typedQuantity(QtyOrderedEdit);
    const std::optional<sys::Money> price =
        UnitPriceEdit->text().trimmed().isEmpty() ? std::nullopt : typedMoney(UnitPriceEdit);
    if (!qty || !price) {
        ui::showMessage(kOrderEnterBoth);
        LineSaveBtn->setEnabled(false);
        return;
    }
    // For example, 2.5 ordered at 4.00 each gives a total of 10.00.
    if (qty->thousandths() > 0) {
        TotalEdit->setText(price->times(*qty).text());
        LineSaveBtn->setEnabled(true);
    }
}

void TClientOrderForm::QtyProvidedEditChange()
{
    if (lineMode_ == LineMode::Closed)
        return;
    const QString text = QtyProvidedEdit->text().trimmed();
    if (text.isEmpty()) {
        CurrentAmountEdit->setText(sys::Money().text());
        return;
    }
    const std::optional<sys::Quantity> provided = typedQuantity(QtyProvidedEdit);
    if (!provided || provided->isZero())
        return;
    // The sum starts from dOldNoProv, not from what the box shows, because this runs at each
    // keystroke. With 4 provided before, typing 12 gives 4 + 1 = 5 and then 4 + 12 = 16; adding to
    // the displayed total would give 17.
    TotalProvidedEdit->setText(quantityText(dOldNoProv + *provided));
    CurrentAmountEdit->setText(quantityText(dOldNoProv + *provided));
}

void TClientOrderForm::LineSaveBtnClick()
{
    if (lineMode_ == LineMode::Closed)
        return;
    // Text that is not a number becomes zero, so the test below refuses an unreadable total
    // together with a zero one.
    const sys::Money total = typedMoney(TotalEdit).value_or(sys::Money());
    if (TotalEdit->text().trimmed().isEmpty() || total.isZero()) {
        ui::showMessage(kOrderEnterRetail);
        return;
    }
    OrderLineEntry line;
    line.stockNo = ItemCodeEdit->text().trimmed();
    line.description = LineDescEdit->text();
    // Both the quantity provided now and the new total provided are handed over, as shown in the
    // panel.
    line.ordered = typedQuantity(QtyOrderedEdit).value_or(sys::Quantity());
    line.providedNow = typedQuantity(QtyProvidedEdit).value_or(sys::Quantity());
    line.total = total;
    line.unitPrice = typedMoney(UnitPriceEdit).value_or(sys::Money());
    line.totalProvided = typedQuantity(TotalProvidedEdit).value_or(sys::Quantity());
    // An id of 0 stands for a new line; an edited line passes the id of the grid's current row,
    // which cannot have moved while the panel was open.
    const qint64 id = lineMode_ == LineMode::Editing && lines_ ? lines_->recordId() : 0;
    try {
        saveOrderLine(connection(), coy(), shownOrder(), id, line);
    } catch (const db::Error&) {
        ui::showMessage(kOrderLineSaveFailed);
        return;
    }
    // The panel is closed before the order is loaded, because showCurrentLine ignores calls while
    // it is open. After a failed save this is not reached, so the entries stay.
    setLineMode(LineMode::Closed);
    dOldAmt = {};
    dOldNoProv = {};
    showOrder(shownOrder());
}

void TClientOrderForm::LineCancelBtnClick()
{
    // Closing comes first, or showCurrentLine would return without restoring the stored values.
    // The old amounts need no reset, since both Add and Edit set them when the panel opens.
    setLineMode(LineMode::Closed);
    showCurrentLine();
}

// ---- Customer

void TClientOrderForm::CustomerEditChange()
{
    // Runs whether the code was typed, picked or set by showOrder. bCustClosed is cleared first so
    // that the state of the previous customer does not carry over.
    const QString code = CustomerEdit->text().trimmed();
    bCustClosed = false;
    if (code.isEmpty()) {
        CustomerNameLabel->clear();
        updateButtons();
        return;
    }
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT * FROM CLIENTS WHERE COYCODE = :sCoy AND CLICODE = :sCliCode"));
        q.bind(QStringLiteral("sCoy"), QString::number(coy()));
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        if (q.eof()) {
            CustomerNameLabel->setText(kOrderClientNotFound);
        } else {
            const QString name = q.asString(QStringLiteral("FULLNAME")).trimmed();
            // A CANBILL of 0 marks the customer as closed. That turns Save off and makes the
            // handlers for adding an order and for adding or editing a line refuse.
            bCustClosed = q.asInt(QStringLiteral("CANBILL")) == 0;
            CustomerNameLabel->setText(bCustClosed ? name + QStringLiteral(" is closed.") : name);
            // The address is in a second table, found by the combined customer and company key
            // instead of two columns. A customer without a row there gets four empty boxes, not
            // the address of the one before.
            db::Query w(connection());
            w.setSql(QStringLiteral("SELECT * FROM CLIWIP WHERE CLIENTCOY = :sKey"));
            w.bind(QStringLiteral("sKey"), company::linkKey(code, coy()));
            w.open();
            const char* fields[] = {"POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE"};
            for (int i = 0; i < 4; ++i)
                AddressEdits[i]->setText(w.eof() ? QString() : w.asString(QLatin1String(fields[i])).trimmed());
        }
    } catch (const db::Error& e) {
        // Shown in the label instead of a dialog, which would interrupt the user at each change of
        // the text.
        CustomerNameLabel->setText(e.message());
    }
    updateButtons();
}

void TClientOrderForm::CustomerPickBtnClick()
{
    // The picker is given the box itself, so a code it writes there runs CustomerEditChange. The
    // last argument is true only while the header is being edited.
    company::pickCustomerCode(this, coy(), CustomerEdit, bAdding || bEditing);
}

void TClientOrderForm::NewClientBtnClick()
{
    customers::TNewClientForm entry(this);
    entry.iCoyCode = coy();
    // The button does two jobs, as its caption shows: during Add it enters a new customer,
    // otherwise it opens the one shown for editing.
    entry.bAdding = bAdding;
    entry.bEditing = !bAdding;
    entry.sCliCode = bAdding ? QString() : CustomerEdit->text().trimmed();
    ui::showModal(entry);
    if (entry.bSaved) {
        // Cleared first to force a change. After an edit the code is usually the same, and setting
        // equal text sends no signal, so the new name and address would not be loaded.
        CustomerEdit->clear();
        CustomerEdit->setText(entry.sCliCode.trimmed());
    }
}

void TClientOrderForm::ItemPickBtnClick()
{
    const bool choosing = lineMode_ != LineMode::Closed;
    stock::StockPick pick;
    try {
        pick = stock::pickStockItem(this, connection(), coy(), choosing);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    // Setting the code runs ItemCodeEditChange, which fills in the description and price.
    if (pick.selected && choosing)
        ItemCodeEdit->setText(pick.code);
}

// ---- Prints, e-mail, other screens

void TClientOrderForm::printOrder(bool receipt)
{
    // Just one preview may be open at a time, so a second print is refused before a layout is
    // created.
    if (report::Preview::refuseIfOpen(kOrderCaption, kOrderPreviewActive))
        return;
    try {
        std::unique_ptr<layouts::ClientOrderLayout> layout;
        if (receipt)
            layout = std::make_unique<layouts::TClientOrder80>(connection());
        else
            layout = std::make_unique<layouts::TClientOrder>(connection());
        layout->caption = kOrderCaption;
        layout->iCoyCode = coy();
        layout->sOrdNum = shownOrder();
        layout->sCliCode = CustomerEdit->text().trimmed();
        layout->preview(this);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TClientOrderForm::PrintA4BtnClick()
{
    printOrder(false);
}

void TClientOrderForm::Print80BtnClick()
{
    printOrder(true);
}

void TClientOrderForm::EmailBtnClick()
{
    if (shownOrder().isEmpty())
        return;
    DocumentEmailRequest request;
    request.coyCode = coy();
    request.cliCode = CustomerEdit->text().trimmed();
    request.fileName = QStringLiteral("order.pdf");
    request.subject = QStringLiteral("Order ") + shownOrder();
    try {
        // emailDocument supplies the path and calls back to have the PDF written to it. The layout
        // is created inside the callback and is the A4 one, as in PrintA4BtnClick.
        emailDocument(this, connection(), request, [this](const QString& pdf) {
            layouts::TClientOrder layout(connection());
            layout.iCoyCode = coy();
            layout.sOrdNum = shownOrder();
            layout.sCliCode = CustomerEdit->text().trimmed();
            layout.exportPdf(pdf);
            return true;
        });
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TClientOrderForm::InventoryBtnClick()
{
    // Through the opener every caller uses, so that the hub's satellites find it; from customer
    // orders the hub shows its sales options.
    stock::openStockHub(this, coy(), false);
    // Reads the order again after the hub call, so header and lines match the database.
    if (!shownOrder().isEmpty())
        showOrder(shownOrder());
}

void TClientOrderForm::InvoiceBtnClick()
{
    if (!InvoiceBtn->isEnabled() || shownOrder().isEmpty() || current_ < 0)
        return;
    if (bInvoiced) {
        ui::refuse(kOrderAlreadyInvoiced);
        return;
    }
    TGenerateOrderInvoiceForm dialog(this);
    dialog.sCliCode = CustomerEdit->text().trimmed();
    dialog.iCoyCode = coy();
    dialog.sOrdNum = shownOrder();
    dialog.setWindowTitle(QStringLiteral("Generate invoice from order : ") + shownOrder());
    ui::showModal(dialog);
    // Set directly, without reading the order again, so that another click on Invoice is refused
    // at once.
    if (dialog.bGenerated) {
        bInvoiced = true;
        InvoicedCheck->setChecked(true);
    }
}

void TClientOrderForm::SearchBtnClick()
{
    TStockListForm list(this);
    list.iCoyCode = coy();
    list.sListType = QStringLiteral("CLIENT");
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    // The choice goes through showOrder, so an order outside the list, such as one of another
    // customer when the opener gave one, leaves the screen as it was.
    if (list.bSelected && !list.CodeHolder.isEmpty())
        showOrder(list.CodeHolder);
}

void TClientOrderForm::ExitBtnClick()
{
    close();
}

bool TClientOrderForm::FormCloseQuery()
{
    // An open preview keeps the form from closing; otherwise the base class decides.
    if (report::Preview::refuseIfOpen(kOrderCaption, kOrderPreviewStillActive))
        return false;
    return ui::DataForm::FormCloseQuery();
}

void TClientOrderForm::FormClose()
{
    // Each step depends on the next: the grid points to the query and the query was opened on the
    // connection, so they are released in that order.
    LinesGrid->clearSource();
    lines_.reset();
    closeConnection();
}

} // namespace invoicing
