// The customer operations hub: the customer shown, its lists and summary, and the buttons
// that open the other areas' screens on it.
#include "invoicing/BillClientForm.h"

#include <algorithm>
#include <functional>

#include <QApplication>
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
#include "customers/CustomerForm.h"
#include "customers/CustomerRecords.h"
#include "customers/ExportCustomers.h"
#include "customers/ImportCustomerForm.h"
#include "company/LinkKeys.h"
#include "customers/OpsViewClientForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/ClientOrderForm.h"
#include "invoicing/InvoiceNotesForm.h"
#include "invoicing/Receivables.h"
#include "invoicing/ScreenDetails.h"
#include "jobs/QORJobsForm.h"
#include "layouts/ClientInvoice.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/report/Report.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "labels/MailChangePrinterForm.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace invoicing {

namespace {

// Runs the customer hub as a chain of refreshes that starts at the code box. A changed code
// positions the customer table, showCustomer copies that row's keys into shownCode_ and
// clientCoy_, the lists and the summary are read by clientCoy_, and the selected invoice decides
// which detail lines are loaded. The navigator and the searches enter the chain by setting the
// code text. The buttons hand the customer or invoice to other screens, and a new activation
// rereads the customer. FormActivate has to open the tables first, and FormClose releases them.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Expects a query that yields one value. The callers wrap SUM in COALESCE, so a customer without
// rows gives 0 and not NULL.
sys::Money sum(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    return db::moneyValue(connection.scalar(sql, values));
}

// Without focus the box is skipped by the Tab key; computeSummary fills it.
QLineEdit* figureBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(80);
    box->setMaximumWidth(100);
    return box;
}

// Adding the grid to the box's layout makes it a child of the box, although it was created on the
// form. The stretch of 1 gives the grid the spare height, while the row below keeps its own.
QGroupBox* gridBox(const QString& title, ui::DataGrid* grid, QWidget* parent, QLayout* below = nullptr)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(grid, 1);
    if (below)
        layout->addLayout(below);
    return box;
}

} // namespace

// Each total has a query of its own on the same key, since joining the tables would count an
// amount once for each matching row. In the receipts query COALESCE keeps rows whose PAYMETHOD or
// PAYEE is NULL: NULL <> 'CRDD' is not true in SQL, so such a receipt would otherwise drop out of
// the sum. A db::Error passes to the caller.
CustomerSummary customerSummary(db::Connection& connection, const QString& clientCoy)
{
    CustomerSummary s;
    const QVariantList key{clientCoy};
    // Credit and debit notes keep their amounts in the same column and differ only in CRDR, so
    // each kind is summed separately.
    s.credits = sum(connection,
                    QStringLiteral("SELECT COALESCE(SUM(CRDRAMOUNT), 0) FROM CBNOTES WHERE CLIENTCOY = ? AND CRDR = 'CR'"),
                    key);
    s.debits = sum(connection,
                   QStringLiteral("SELECT COALESCE(SUM(CRDRAMOUNT), 0) FROM CBNOTES WHERE CLIENTCOY = ? AND CRDR = 'DR'"),
                   key);
    s.invoiced = sum(connection, QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) FROM DEBTORS WHERE CLIENTCOY = ?"), key);
    s.refunds = sum(connection, QStringLiteral("SELECT COALESCE(SUM(REFUND), 0) FROM DEBTORS WHERE CLIENTCOY = ?"), key);
    // A receipt paid by credit note is already counted among the credits.
    s.paid = sum(connection,
                 QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE CLIENTCOY = ? "
                                "AND COALESCE(PAYMETHOD, '') <> 'CRDD' AND COALESCE(PAYEE, '') <> 'S'"),
                 key);
    s.writtenOff = sum(connection, QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) FROM WRITEOFF WHERE CLIENTCOY = ?"),
                       key);
    return s;
}

// Only the widgets are made here; the tables wait for FormActivate, which needs iCoyCode.
TBillClientForm::TBillClientForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("BillClientForm"))
{
    setWindowTitle(QStringLiteral("Client operations"));
    setHelpContext(600);
    setBackgroundColour(ui::SeaGreenColour);
    buildLayout();
}

// The members that own the table and the queries are destroyed here, where db::Table and db::Query
// are complete types, as deleting through a unique_ptr requires.
TBillClientForm::~TBillClientForm()
{
}

// Connects the signals before there is data: customers_ and the list queries are still null at
// this point, and handlers such as CodeEditChange and the invoice navigator test for that.
void TBillClientForm::buildLayout()
{
    const auto button = [this](const QString& caption, void (TBillClientForm::*handler)()) {
        auto* b = new QPushButton(caption, this);
        // A push button in a dialog is auto-default unless told otherwise, and Enter in the code
        // box would then press one.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        if (handler)
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    // Hands the four step buttons back through `buttons`, so that the form can reach them, and
    // passes each step to `move`.
    const auto navigator = [this](QList<QToolButton*>& buttons, QHBoxLayout* row, std::function<void(int)> move) {
        auto* steps = new ui::RecordNavigator(this, ui::RecordNavigator::Step(std::move(move)));
        buttons = {steps->FirstButton, steps->PriorButton, steps->NextButton, steps->LastButton};
        row->addWidget(steps);
    };

    // " Current customer  "
    auto* current = new QGroupBox(QStringLiteral(" Current customer  "), this);
    CodeEdit = new QLineEdit(current);
    ui::fitToColumn(CodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CodeEdit->setMaximumWidth(110);
    PickBtn = button(QStringLiteral("..."), &TBillClientForm::PickBtnClick);
    PickBtn->setToolTip(QStringLiteral("Select from client list"));
    PickBtn->setMaximumWidth(30);
    ViewBtn = button(QStringLiteral("View"), &TBillClientForm::ViewBtnClick);
    ChangeBtn = button(QStringLiteral("Change"), &TBillClientForm::ChangeBtnClick);
    NameLabel = new QLabel(current);
    QFont bold = NameLabel->font();
    bold.setBold(true);
    NameLabel->setFont(bold);
    StatusLabel = new QLabel(current);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Code :"), current));
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(PickBtn);
    navigator(CustomerNavigator, codeRow, [this](int step) { moveCustomer(step); });
    codeRow->addStretch();
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(ViewBtn);
    viewRow->addWidget(ChangeBtn);
    viewRow->addStretch();
    auto* currentLayout = new QVBoxLayout(current);
    currentLayout->addLayout(codeRow);
    currentLayout->addWidget(NameLabel);
    currentLayout->addWidget(StatusLabel);
    currentLayout->addLayout(viewRow);
    // textChanged also fires when the program sets the text, which is how the navigator, the
    // searches and FormActivate load a customer. The search boxes use textEdited instead, so only
    // typing starts a search.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });

    // "  Search for Customer  "
    auto* search = new QGroupBox(QStringLiteral("  Search for Customer  "), this);
    CodeSearchEdit = new QLineEdit(search);
    ui::fitToColumn(CodeSearchEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    LNameSearchEdit = new QLineEdit(search);
    SearchLabel = new QLabel(search);
    auto* searchLayout = new QGridLayout(search);
    searchLayout->addWidget(new QLabel(QStringLiteral("Code :"), search), 0, 0);
    searchLayout->addWidget(CodeSearchEdit, 0, 1);
    searchLayout->addWidget(new QLabel(QStringLiteral("Last name :"), search), 1, 0);
    searchLayout->addWidget(LNameSearchEdit, 1, 1);
    searchLayout->addWidget(SearchLabel, 2, 0, 1, 2);
    connect(CodeSearchEdit, &QLineEdit::textEdited, this, [this] { CodeSearchEditChange(); });
    connect(LNameSearchEdit, &QLineEdit::textEdited, this, [this] { LNameSearchEditChange(); });

    // "  Billing summary for current customer  "
    SummaryGroup = new QGroupBox(QStringLiteral("  Billing summary for current customer  "), this);
    auto* summaryLayout = new QGridLayout(SummaryGroup);
    // Each entry holds the address of a member pointer, so one loop can create the boxes and store
    // them in their members.
    const QList<std::pair<QString, QLineEdit**>> figures = {
        {QStringLiteral("Invoiced"), &InvoicedEdit}, {QStringLiteral("Paid"), &PaidEdit},
        {QStringLiteral("Written off"), &WrittenOffEdit}, {QStringLiteral("Balance"), &BalanceEdit},
        {QStringLiteral("Credits "), &CreditsEdit}, {QStringLiteral("Debits"), &DebitsEdit},
        {QStringLiteral("Refunds"), &RefundsEdit}};
    for (int i = 0; i < figures.size(); ++i) {
        *figures[i].second = figureBox(SummaryGroup);
        // Four figures go in each pair of columns: Balance, index 3, lands in row 3, columns 0 and
        // 1; Debits, index 5, in row 1, columns 2 and 3.
        summaryLayout->addWidget(new QLabel(figures[i].first, SummaryGroup), i % 4, (i / 4) * 2);
        summaryLayout->addWidget(*figures[i].second, i % 4, (i / 4) * 2 + 1);
    }
    BalanceEdit->setFont(bold);

    // The lists.
    const auto grid = [this](const QList<ui::GridColumn>& columns) {
        auto* g = new ui::DataGrid(this);
        g->setColumns(columns);
        g->setMinimumHeight(90);
        return g;
    };
    DebtorsGrid = grid({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 95},
                        {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 80},
                        {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 75, 0, kRight, 2},
                        {QStringLiteral("AMTPAID"), QStringLiteral("Paid"), 75, 0, kRight, 2},
                        {QStringLiteral("REFUND"), QStringLiteral("Refund"), 65, 0, kRight, 2},
                        {QStringLiteral("TOTCREDIT"), QStringLiteral("Credit"), 65, 0, kRight, 2}});
    PaymentsGrid = grid({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 95},
                         {QStringLiteral("PAY_DATE"), QStringLiteral("Payment Date"), 95},
                         {QStringLiteral("AMOUNT"), QStringLiteral("Paid"), 80, 0, kRight, 2},
                         {QStringLiteral("GSTAMT"), QStringLiteral("Tax"), 70, 0, kRight, 2}});
    // Handlers also read fields that have no column, such as INVCLICOY here and INVCLILNK in the
    // receivables, so the queries behind the lists have to keep selecting them.
    InvoicesGrid = grid({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 95},
                         {QStringLiteral("DESC"), QStringLiteral("Description"), 150, 100},
                         {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 80},
                         {QStringLiteral("INVAMOUNT"), QStringLiteral("Amount"), 75, 0, kRight, 2},
                         {QStringLiteral("INVDATE"), QStringLiteral("Date"), 80}});
    LinesGrid = grid({{QStringLiteral("LINEDESC"), QStringLiteral("Item description"), 190, 120},
                      {QStringLiteral("STOCKNO"), QStringLiteral("Item Code"), 80},
                      {QStringLiteral("NETAMT"), QStringLiteral("Amount"), 75, 0, kRight, 2},
                      {QStringLiteral("LINEDISC"), QStringLiteral("Discount"), 65, 0, kRight, 2}});
    WriteOffsGrid = grid({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 95},
                          {QStringLiteral("NARRATIVE"), QStringLiteral("Description"), 150, 100},
                          {QStringLiteral("ENT_DATE"), QStringLiteral("Entry Date"), 80},
                          {QStringLiteral("AMOUNT"), QStringLiteral("Written Off"), 80, 0, kRight, 2}});
    OrdersGrid = grid({{QStringLiteral("ORDERNO"), QStringLiteral("Order"), 70},
                       {QStringLiteral("DESC"), QStringLiteral("Description"), 140, 90},
                       {QStringLiteral("ORDDATE"), QStringLiteral("Date"), 120},
                       {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier Code"), 105}});
    // The column number counts from zero and means ORDDATE; it has to follow when the columns
    // above are reordered.
    ui::showLongDates(OrdersGrid, 2);
    connect(OrdersGrid, &QAbstractItemView::doubleClicked, this, [this] { OrdersGridDblClick(); });
    // The row number is ignored because InvoiceRowChanged asks the grid for its current row
    // itself.
    InvoicesGrid->setRowChanged([this](int) { InvoiceRowChanged(); });

    auto* invoiceNav = new QHBoxLayout;
    navigator(InvoiceNavigator, invoiceNav, [this](int step) {
        // On an empty list `last` would be -1, and std::clamp requires a lower bound that is not
        // above the upper one.
        if (!invoices_ || InvoicesGrid->isEmpty())
            return;
        const int last = InvoicesGrid->rowCount() - 1;
        // A step of -2 goes to the first row and 2 to the last; others are added to the current
        // row and kept in range. With five rows, a step of 1 from row 4 gives 5, which is held at
        // 4.
        const int row = step == -2 ? 0 : step == 2 ? last : std::clamp(InvoicesGrid->currentRow() + step, 0, last);
        InvoicesGrid->setCurrentRow(row);
        // Called here as well as from the row callback, so a step that stays on the same row still
        // rereads the detail lines.
        InvoiceRowChanged();
    });
    invoiceNav->addStretch();

    auto* lists = new QGridLayout;
    // The receivables and the invoices themselves are two lists: each says which it is.
    lists->addWidget(gridBox(QStringLiteral("Receivables"), DebtorsGrid, this), 0, 0);
    lists->addWidget(gridBox(QStringLiteral("Payments made"), PaymentsGrid, this), 0, 1);
    lists->addWidget(gridBox(QStringLiteral("Invoices"), InvoicesGrid, this, invoiceNav), 1, 0);
    lists->addWidget(gridBox(QStringLiteral("Selected invoice details"), LinesGrid, this), 1, 1);
    lists->addWidget(gridBox(QStringLiteral("Invoice write offs"), WriteOffsGrid, this), 2, 0);
    lists->addWidget(gridBox(QStringLiteral("Stock Orders"), OrdersGrid, this), 2, 1);

    // The buttons. Those whose screens belong to the receipts, credit notes, write-offs,
    // customer orders and labels stay off until those areas are in the program.
    ExitBtn = button(QStringLiteral("Exit customer operations"), &TBillClientForm::ExitBtnClick);
    MaintainCustomersBtn = button(QStringLiteral("Maintain customers"), &TBillClientForm::MaintainCustomersBtnClick);
    MaintainInvoicesBtn = button(QStringLiteral("Maintain invoices"), &TBillClientForm::MaintainInvoicesBtnClick);
    EnterPaymentsBtn = button(QStringLiteral("Enter client payments"), &TBillClientForm::EnterPaymentsBtnClick);
    PayInvoiceBtn = button(QStringLiteral("Pay selected invoice"), &TBillClientForm::PayInvoiceBtnClick);
    QuotesBtn = button(QStringLiteral("Quotes/Estimates"), &TBillClientForm::QuotesBtnClick);
    CustomerOrdersBtn = button(QStringLiteral("Customer orders"), &TBillClientForm::CustomerOrdersBtnClick);
    CreditsDebitsBtn = button(QStringLiteral("Credits/debits"), &TBillClientForm::CreditsDebitsBtnClick);
    WriteOffBtn = button(QStringLiteral("Write off selected invoice"), &TBillClientForm::WriteOffBtnClick);
    MailingLabelsBtn = button(QStringLiteral("Mailing labels"), &TBillClientForm::MailingLabelsBtnClick);
    PrintInvoiceBtn = button(QStringLiteral("Print selected invoice"), &TBillClientForm::PrintInvoiceBtnClick);
    InvoiceNotesBtn = button(QStringLiteral("Invoice notes"), &TBillClientForm::InvoiceNotesBtnClick);
    ImportCustomersBtn = button(QStringLiteral("Import customers"), &TBillClientForm::ImportCustomersBtnClick);
    ExportCustomersBtn = button(QStringLiteral("Export customers"), &TBillClientForm::ExportCustomersBtnClick);
    EmailCustomerBtn = button(QStringLiteral("Email customer"), &TBillClientForm::EmailCustomerBtnClick);
    MaintainJobsBtn = button(QStringLiteral("Maintain jobs"), &TBillClientForm::MaintainJobsBtnClick);
    JobQuotesBtn = button(QStringLiteral("Jobs quotes/estimates"), &TBillClientForm::JobQuotesBtnClick);

    auto* buttons = new QGridLayout;
    // The fourteen buttons fill two rows of six and the first two cells of the third. The jobs
    // panel and the exit button take the other four cells, so one more button here would land on
    // the jobs panel.
    const QList<QPushButton*> order = {MaintainCustomersBtn, MaintainInvoicesBtn, QuotesBtn,       PrintInvoiceBtn,
                                       InvoiceNotesBtn,      EmailCustomerBtn,    EnterPaymentsBtn, PayInvoiceBtn,
                                       CreditsDebitsBtn,     WriteOffBtn,         CustomerOrdersBtn, MailingLabelsBtn,
                                       ImportCustomersBtn,   ExportCustomersBtn};
    for (int i = 0; i < order.size(); ++i)
        buttons->addWidget(order[i], i / 6, i % 6);
    // The two job buttons share a panel so that openTables can show or hide them together,
    // depending on whether the job table exists.
    JobsPanel = new QWidget(this);
    auto* jobs = new QHBoxLayout(JobsPanel);
    jobs->setContentsMargins(0, 0, 0, 0);
    jobs->addWidget(MaintainJobsBtn);
    jobs->addWidget(JobQuotesBtn);
    buttons->addWidget(JobsPanel, 2, 2, 1, 2);
    buttons->addWidget(ExitBtn, 2, 4, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(current, 3);
    top->addWidget(search, 2);
    top->addWidget(SummaryGroup, 3);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(top);
    outer->addLayout(lists, 1);
    outer->addLayout(buttons);
    resize(1010, 720);
}

// ---- Life cycle

void TBillClientForm::FormShow()
{
    // searchCustomers tests this flag, so typing in the search boxes does nothing until
    // FormActivate has opened the tables.
    bTablesOpen = false;
}

void TBillClientForm::FormActivate()
{
    // Cleared on each activation, so that a failed opening leaves the searches off.
    bTablesOpen = false;
    setBackgroundColour(ui::SeaGreenColour);
    if (!openTables()) {
        ui::showFailure(kUnableToOpenTables);
        done(QDialog::Rejected);
        return;
    }
    bTablesOpen = true;
    readCompany();
    // The customer list's current row is shown. The hub is activated again whenever a form it
    // opened closes: that form may have invoiced, paid, credited or ordered for the customer,
    // so the same customer is read afresh, with the selected invoice kept.
    const QString code = customers_->isEmpty() ? QString() : customers_->asString(QStringLiteral("CLICODE")).trimmed();
    // Without customers showCustomer only prints its message and empties the lists. A new code is
    // put in the box, whose textChanged loads the customer. When the box already holds that code,
    // setText would emit nothing, so the reread is called directly.
    if (customers_->isEmpty())
        showCustomer();
    else if (CodeEdit->text() != code)
        CodeEdit->setText(code);
    else
        rereadCustomer();
    for (QWidget* w : std::initializer_list<QWidget*>{DebtorsGrid, PaymentsGrid, InvoicesGrid, LinesGrid, OrdersGrid,
                                                     SummaryGroup})
        w->setVisible(true);
}

bool TBillClientForm::openTables()
{
    // A db::Error becomes a false result; FormActivate then shows the message and closes the form.
    try {
        db::Connection& c = connection();
        // The pointer is null on the first activation and again after FormClose, so a hub shown
        // again gets a new table; activations in between only refresh the one it has.
        if (!customers_) {
            customers_ = std::make_unique<db::Table>(c, QStringLiteral("CLIENTS"));
            // Lookups through this index give the company first and then the customer code. A
            // range with the company as both bounds therefore limits the table to this company's
            // customers, and emptiness and navigation are judged within that range.
            customers_->setIndexName(QStringLiteral("COYCLICODE"));
            customers_->open();
            customers_->setRange({QString::number(iCoyCode)}, {QString::number(iCoyCode)});
            customers_->first();
        } else {
            customers_->refresh();
        }
        const company::CompanySettings company = company::companySettings(c, iCoyCode);
        bAutoNo = company.autoCustomerCodes;
        setWindowTitle(QStringLiteral("Customer operations for: ") + company.name);
        JobsPanel->setVisible(c.hasTable(QStringLiteral("Timcode.dbf")));
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

void TBillClientForm::readCompany()
{
    try {
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        // When the company is not found, the name and GST values read earlier stay as they are.
        if (!company.found)
            return;
        // The name goes into the captions of the customer and export screens and into the subject
        // of an e-mail.
        sBusName = company.name;
        bGSTInclusive = company.inclusive();
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Windows are recognised by their exact caption, so a window can be found only if it was opened
// under the caption tested here. Hidden windows and this form itself do not count.
bool TBillClientForm::windowOpen(const QString& caption) const
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->windowTitle() == caption)
            return true;
    return false;
}

bool TBillClientForm::FormCloseQuery()
{
    // FormClose closes the connection, so the hub stays open as long as an invoice preview is on
    // screen.
    if (windowOpen(kClientInvoiceCaption)) {
        ui::beep();
        ui::refuse(kClientInvoiceRunning);
        return false;
    }
    return true;
}

void TBillClientForm::FormClose()
{
    // The grids hold plain pointers to the queries, so they have to let go before the queries are
    // destroyed below.
    for (ui::DataGrid* g : {DebtorsGrid, PaymentsGrid, InvoicesGrid, LinesGrid, WriteOffsGrid, OrdersGrid})
        g->clearSource();
    debtors_.reset();
    payments_.reset();
    invoices_.reset();
    lines_.reset();
    writeOffs_.reset();
    orders_.reset();
    customers_.reset();
    // Comes after the queries and the customer table, which were opened on this connection, are
    // gone.
    closeConnection();
    bTablesOpen = false;
}

// ---- The customer shown

bool TBillClientForm::hasCustomers()
{
    // Tells whether the company has customers, not whether the typed code exists; that is kept in
    // bValidClient.
    return customers_ && !customers_->isEmpty();
}

// Runs on each change of the text, so typing ABC looks up A, AB and ABC in turn. A code that is
// not found changes only the name label and bValidClient; shownCode_, clientCoy_ and the lists
// stay with the last customer found.
void TBillClientForm::CodeEditChange()
{
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty()) {
        bValidClient = false;
        return;
    }
    if (!customers_)
        return;
    if (!customers_->findKey({QString::number(iCoyCode), code})) {
        NameLabel->setText(kCodeNotFound);
        bValidClient = false;
        return;
    }
    showCustomer();
    bValidClient = true;
}

// Shows the row on which customers_ stands, so callers have to position the table first.
void TBillClientForm::showCustomer()
{
    if (!hasCustomers()) {
        StatusLabel->setText(kNoClientsSetUp);
        shownCode_.clear();
        // Emptied before the lists are reopened, so that they do not reload the customer shown
        // earlier and computeSummary skips its queries.
        clientCoy_.clear();
        summary_ = {};
        openCustomerLists();
        return;
    }
    const QString name = customers_->asString(QStringLiteral("FULLNAME")).trimmed();
    NameLabel->setText(customers_->asInt(QStringLiteral("CANBILL")) == 1 ? name : name + QStringLiteral(" is closed."));
    StatusLabel->clear();
    // Both keys are kept apart from the table's position: shownCode_ finds the customer again
    // after a refresh, and clientCoy_ links it to its invoices, payments and orders. They have to
    // be set before openCustomerLists, which selects by clientCoy_.
    shownCode_ = customers_->asString(QStringLiteral("CLICODE")).trimmed();
    clientCoy_ = customers_->asString(QStringLiteral("CLIENTCOY")).trimmed();
    openCustomerLists();
    try {
        const QString phone = connection()
                                  .scalar(QStringLiteral("SELECT PHONENUM FROM CLIWIP WHERE CLIENTCOY = ?"), {clientCoy_})
                                  .toString()
                                  .trimmed();
        if (!phone.isEmpty())
            StatusLabel->setText(QStringLiteral("Phone No.: ") + phone);
    } catch (const db::Error&) {
        // The phone number is only shown; without it the status line stays empty.
    }
}

void TBillClientForm::rereadCustomer()
{
    // Copied first, because CodeEditChange reloads the lists, which makes the first invoice
    // current and overwrites sInvCliCoy.
    const QString invoice = sInvCliCoy;
    CodeEditChange();
    // With no earlier selection, or when the invoice is no longer in the list, the first row
    // chosen by openCustomerLists stays current.
    if (invoice.isEmpty() || !invoices_)
        return;
    // Back on the invoice that was selected, when it is still there.
    for (int row = 0; row < InvoicesGrid->rowCount(); ++row)
        if (InvoicesGrid->value(row, QStringLiteral("INVCLICOY")).toString().trimmed() == invoice) {
            InvoicesGrid->setCurrentRow(row);
            InvoiceRowChanged();
            break;
        }
}

// The five lists differ only in table and condition, so one loop opens them all, ordered by
// db::identity(). The detail lines are not among them, because they depend on the selected
// invoice; they follow at the end of computeSummary.
void TBillClientForm::openCustomerLists()
{
    struct List {
        // Points to the member that owns the query, so that the loop can replace it.
        std::unique_ptr<db::Query>* query;
        ui::DataGrid* grid;
        // The table and the condition become part of the SQL text, so they have to be literals
        // written here; the customer's key is bound as a parameter.
        const char* table;
        // Placed directly after the parameter name, so a condition has to begin with a space, or
        // :sClientCoy would run into AND.
        const char* condition;
    };
    const List lists[] = {
        {&debtors_, DebtorsGrid, "DEBTORS", ""},
        // A supplier refund shares the customer's key shape; it is not the customer's payment.
        {&payments_, PaymentsGrid, "TRANJOU", " AND COALESCE(PAYEE, '') <> 'S'"},
        {&invoices_, InvoicesGrid, "CBINVOICE", ""},
        {&writeOffs_, WriteOffsGrid, "WRITEOFF", ""},
        {&orders_, OrdersGrid, "STKORDER", ""},
    };
    try {
        for (const List& list : lists) {
            // The grid lets go of the old query before the next statement destroys it.
            list.grid->clearSource();
            *list.query = std::make_unique<db::Query>(connection());
            (*list.query)->setSql(QStringLiteral("SELECT * FROM %1 WHERE CLIENTCOY = :sClientCoy%2 ORDER BY %3")
                                      .arg(QLatin1String(list.table), QLatin1String(list.condition),
                                           db::identity()));
            (*list.query)->bind(QStringLiteral("sClientCoy"), clientCoy_);
            (*list.query)->open();
            list.grid->setSource(list.query->get());
            // A current row from the start gives the pay, write-off and print buttons a selection
            // before the user clicks in a list.
            if (!list.grid->isEmpty())
                list.grid->setCurrentRow(0);
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    computeSummary();
}

void TBillClientForm::computeSummary()
{
    try {
        // Without a customer key no query is run and the summary stays empty.
        summary_ = clientCoy_.isEmpty() ? CustomerSummary{} : customerSummary(connection(), clientCoy_);
    } catch (const db::Error& e) {
        // An empty summary replaces the failed one, so the previous customer's figures do not
        // remain beside the new name.
        summary_ = {};
        ui::showError(e.message());
    }
    InvoicedEdit->setText(summary_.invoiced.text());
    PaidEdit->setText(summary_.paid.text());
    WrittenOffEdit->setText(summary_.writtenOff.text());
    BalanceEdit->setText(summary_.balance().text());
    CreditsEdit->setText(summary_.credits.text());
    DebitsEdit->setText(summary_.debits.text());
    RefundsEdit->setText(summary_.refunds.text());
    // The lists were reloaded just before, so the selected invoice and its lines are worked out
    // again as the last link of the chain.
    InvoiceRowChanged();
}

void TBillClientForm::InvoiceRowChanged()
{
    // INVCLICOY ties an invoice to its INVDETAIL rows. Without an invoice the key is emptied, and
    // openInvoiceLines then leaves the details blank.
    sInvCliCoy = invoices_ && !InvoicesGrid->isEmpty()
                     ? InvoicesGrid->currentValue(QStringLiteral("INVCLICOY")).toString().trimmed()
                     : QString();
    openInvoiceLines();
}

void TBillClientForm::openInvoiceLines()
{
    // The grid is cleared before the query is destroyed because it points to it.
    LinesGrid->clearSource();
    lines_.reset();
    if (sInvCliCoy.isEmpty())
        return;
    try {
        lines_ = std::make_unique<db::Query>(connection());
        lines_->setSql(QStringLiteral("SELECT * FROM INVDETAIL WHERE INVCLICOY = :sInvCliCoy ORDER BY INVLINENUM"));
        lines_->bind(QStringLiteral("sInvCliCoy"), sInvCliCoy);
        lines_->open();
        LinesGrid->setSource(lines_.get());
    } catch (const db::Error& e) {
        // A query that failed to open is dropped, so that lines_ does not hold on to it.
        lines_.reset();
        ui::showError(e.message());
    }
}

void TBillClientForm::moveCustomer(int step)
{
    // The table moves first and the code box follows; CodeEditChange then finds the same row again
    // by its code.
    if (!customers_ || !ui::RecordNavigator::stepTable(*customers_, step))
        return;
    const QString code = customers_->asString(QStringLiteral("CLICODE")).trimmed();
    // The same customer again is read afresh: the navigator is also the way to bring the
    // lists up to date.
    if (CodeEdit->text() == code)
        CodeEditChange();
    else
        CodeEdit->setText(code);
}

// Shows the first customer whose field contains the typed text. The condition has to begin with
// WHERE, since the company test is joined to it with AND, and `parameter` has to name the
// placeholder used in it. With the last-name condition, typing "mit" finds Smith, as both sides
// are compared in upper case.
void TBillClientForm::searchCustomers(const QString& condition, const QString& parameter, const QString& order,
                                      const QString& typed)
{
    if (!bTablesOpen)
        return;
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT CLICODE FROM CLIENTS C"));
        q.add(condition);
        q.add(QStringLiteral("AND C.COYCODE =:iCoyCode"));
        q.add(order);
        q.bind(parameter, db::containsPattern(typed.trimmed(), db::Wildcards::Typed));
        q.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        q.open();
        // Without a match the current customer and the search label stay as they are.
        if (q.eof())
            return;
        // Only the first row is used, so the ORDER BY passed in decides which of several matches
        // is shown.
        const QString code = q.asString(QStringLiteral("CLICODE")).trimmed();
        // The match comes from a separate query, while the display reads customers_, so the code
        // is looked up there before the box changes.
        if (!customers_->findKey({QString::number(iCoyCode), code})) {
            SearchLabel->setText(kCodeNotFound);
            return;
        }
        SearchLabel->clear();
        // A match that is already in the box emits no textChanged, so typing more letters of the
        // same name does not reload the lists.
        CodeEdit->setText(code);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TBillClientForm::CodeSearchEditChange()
{
    // The doubled backslash is a single one in the SQL, declared as the escape character of the
    // pattern.
    searchCustomers(QStringLiteral("WHERE UPPER(C.CLICODE) LIKE UPPER(:sCliCode) ESCAPE '\\'"),
                    QStringLiteral("sCliCode"), QStringLiteral("ORDER BY C.CLICODE"), CodeSearchEdit->text());
}

void TBillClientForm::LNameSearchEditChange()
{
    // Customers with the same last name are ordered by code, so of two Smiths with codes S01 and
    // S02 the first is shown.
    searchCustomers(QStringLiteral("WHERE UPPER(C.LNAME) LIKE UPPER(:sLName) ESCAPE '\\'"), QStringLiteral("sLName"),
                    QStringLiteral("ORDER BY C.LNAME, C.CLICODE"), LNameSearchEdit->text());
}

// ---- Buttons

void TBillClientForm::ExitBtnClick()
{
    done(QDialog::Accepted);
}

void TBillClientForm::MaintainCustomersBtnClick()
{
    customers::TCustomerForm form(this);
    form.setWindowTitle(QStringLiteral("Maintain Customers for : ") + sBusName);
    form.iCoyCode = iCoyCode;
    // A blank box leaves the form's own starting code untouched.
    if (!CodeEdit->text().trimmed().isEmpty())
        form.sCliCode = CodeEdit->text().trimmed();
    ui::showModal(form);
    // Customers may have been added or changed in the form, so the table is reread and put back on
    // the customer shown before; showCustomer displays whichever row it stands on.
    if (customers_) {
        customers_->refresh();
        if (!shownCode_.isEmpty())
            customers_->findKey({QString::number(iCoyCode), shownCode_});
    }
    showCustomer();
}

void TBillClientForm::MaintainInvoicesBtnClick()
{
    TBillingForm form(this);
    form.iCoyCode = iCoyCode;
    form.sClientCode = CodeEdit->text().trimmed();
    form.sInvNum.clear();
    // Hidden so that this button cannot be used while the form is open over the hub.
    form.CustomerOpsBtn->hide();
    ui::showModal(form);
}

void TBillClientForm::EnterPaymentsBtnClick()
{
    // The screen is asked for by name, so the text has to match the name under which it is
    // registered.
    ui::openScreen(QStringLiteral("Invoice payments"), this, iCoyCode);
}

void TBillClientForm::PayInvoiceBtnClick()
{
    // The check shows its own refusal, so nothing needs to be said here.
    if (!mayPaySelectedInvoice())
        return;
    ui::ScreenContext payment(this, iCoyCode);
    // The invoice to pay is the current row of the receivables, not of the invoices list, which
    // serves printing. Going through toLongLong gives the number without decimals: 1042.0 becomes
    // "1042".
    payment.details = CustomerInvoice{CodeEdit->text().trimmed(), NameLabel->text(),
                                      QString::number(DebtorsGrid->currentValue(QStringLiteral("INVOICENO")).toLongLong())};
    ui::openScreen(QStringLiteral("Pay invoice"), payment);
}

void TBillClientForm::WriteOffBtnClick()
{
    if (!mayWriteOffSelectedInvoice())
        return;
    ui::ScreenContext writeOff(this, iCoyCode);
    // As with a payment, the invoice is taken from the receivables list.
    writeOff.details = CustomerInvoice{CodeEdit->text().trimmed(), NameLabel->text(),
                                       QString::number(DebtorsGrid->currentValue(QStringLiteral("INVOICENO")).toLongLong())};
    ui::openScreen(QStringLiteral("Write off invoice"), writeOff);
}

void TBillClientForm::CreditsDebitsBtnClick()
{
    if (!mayEnterCreditOrDebit())
        return;
    const QString invoiceNo = QString::number(DebtorsGrid->currentValue(QStringLiteral("INVOICENO")).toLongLong());
    ui::ScreenContext notes(this, iCoyCode);
    CustomerInvoice invoice{CodeEdit->text().trimmed(), NameLabel->text(), invoiceNo,
                            DebtorsGrid->currentValue(QStringLiteral("INVCLILNK")).toString().trimmed()};
    try {
        // The GST settings are read at this moment and not taken from the values readCompany
        // stored. If that fails the screen is not opened, so it does not start with GST values
        // that were never filled in.
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        invoice.gstEnabled = company.gstEnabled;
        invoice.gstRate = company.rate;
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    notes.details = invoice;
    ui::openScreen(QStringLiteral("Credit and debit notes"), notes);
}

void TBillClientForm::QuotesBtnClick()
{
    ui::ScreenContext quote(this, iCoyCode);
    quote.code = CodeEdit->text().trimmed();
    ui::openScreen(QStringLiteral("Customer quick quote"), quote);
}

void TBillClientForm::CustomerOrdersBtnClick()
{
    TClientOrderForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = CodeEdit->text().trimmed();
    ui::showModal(form);
}

void TBillClientForm::MailingLabelsBtnClick()
{
    labels::openMailingLabels(this, iCoyCode, CodeEdit->text().trimmed(), NameLabel->text());
}

void TBillClientForm::OrdersGridDblClick()
{
    ui::ScreenContext order(this, iCoyCode);
    // A double click on an empty list passes an empty order number.
    order.code = orders_ && !OrdersGrid->isEmpty() ? OrdersGrid->currentValue(QStringLiteral("ORDERNO")).toString().trimmed()
                                                   : QString();
    ui::openScreen(QStringLiteral("Supplier order by number"), order);
}

void TBillClientForm::PrintInvoiceBtnClick()
{
    // Only one invoice preview is allowed at a time.
    if (windowOpen(kClientInvoiceCaption)) {
        ui::beep();
        ui::refuse(layouts::ReportRunningText);
        return;
    }
    // Printing goes by the invoices list, so a row selected in the receivables has no effect on
    // it.
    if (!invoices_ || InvoicesGrid->isEmpty()) {
        ui::refuse(kNoInvoicesToPrint);
        return;
    }
    layouts::TClientInvoice layout;
    layout.iCoyCode = iCoyCode;
    layout.sInvoiceNo = InvoicesGrid->currentValue(QStringLiteral("INVOICENO")).toString().trimmed();
    layout.sCliCode = CodeEdit->text().trimmed();
    // windowOpen looks for this caption, both here and when the hub is closed; a different one
    // would go unnoticed by both checks.
    layout.caption = kClientInvoiceCaption;
    try {
        // Database and report failures arrive as two separate exception types, and each needs its
        // own handler.
        layout.preview(this);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    } catch (const report::Error& e) {
        ui::showFailure(QString::fromUtf8(e.what()));
    }
}

void TBillClientForm::InvoiceNotesBtnClick()
{
    TInvoiceNotesForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TBillClientForm::ImportCustomersBtnClick()
{
    customers::TImportCustomerForm form(this);
    form.iCoyCode = iCoyCode;
    // Once the form has closed the table is refreshed, so that imported codes can be looked up in
    // the code box.
    ui::showModal(form);
    if (customers_)
        customers_->refresh();
}

void TBillClientForm::ExportCustomersBtnClick()
{
    customers::TExportCustomers form(this);
    form.setWindowTitle(QStringLiteral("Exporting customers of ") + sBusName);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TBillClientForm::MaintainJobsBtnClick()
{
    jobs::TQORJobsForm form(this);
    form.bFromClient = true;
    form.iCoyCode = iCoyCode;
    form.sCliCode = CodeEdit->text().trimmed();
    ui::showModal(form);
}

void TBillClientForm::JobQuotesBtnClick()
{
    ui::openScreen(QStringLiteral("Job quotes"), this, iCoyCode);
}

void TBillClientForm::ViewBtnClick()
{
    // The form opens on shownCode_, the last customer found, even while the box holds an
    // unfinished or unknown code.
    if (!hasCustomers()) {
        ui::refuse(kNoCustomerToView);
        return;
    }
    customers::TOpsViewClientForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = shownCode_;
    // The three flags make up one choice of mode: browsing here, editing in ChangeBtnClick.
    form.bAdding = false;
    form.bEditing = false;
    form.bBrowsing = true;
    ui::showModal(form);
}

void TBillClientForm::ChangeBtnClick()
{
    if (!hasCustomers()) {
        ui::refuse(kNoCustomerToChange);
        return;
    }
    customers::TOpsViewClientForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = shownCode_;
    form.bAdding = false;
    form.bEditing = true;
    form.bBrowsing = false;
    ui::showModal(form);
    // When nothing was saved the display is left alone.
    if (!form.bSaved)
        return;
    // The customer is shown afresh, under the code it was saved with.
    customers_->refresh();
    // The code itself may have been changed in the form; a blank one falls back to the customer
    // shown before.
    const QString code = form.sCliCode.trimmed().isEmpty() ? shownCode_ : form.sCliCode.trimmed();
    // Clearing the box first makes the next setText emit textChanged even when the code is the
    // same as before. The empty text in between only sets bValidClient to false and leaves the
    // display alone.
    CodeEdit->clear();
    CodeEdit->setText(code);
}

void TBillClientForm::EmailCustomerBtnClick()
{
    // Both are needed: the box can hold text while no customer has been shown yet, and the address
    // is looked up by clientCoy_.
    if (CodeEdit->text().trimmed().isEmpty() || clientCoy_.isEmpty())
        return;
    mail::TEmailOrderForm form(this);
    form.iCoyCode = iCoyCode;
    form.sEmailAddress =
        connection().scalar(QStringLiteral("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = ?"), {clientCoy_}).toString().trimmed();
    form.sType.clear();
    form.sFileLoc.clear();
    form.sText.clear();
    form.bUseStandText = true;
    form.SubjectEdit->setText(QStringLiteral("From - ") + sBusName);
    ui::showModal(form);
    // An empty sNewAddr leaves the stored address as it is.
    if (form.sNewAddr.isEmpty())
        return;
    try {
        customers::setEmailAddress(connection(), clientCoy_, form.sNewAddr);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TBillClientForm::PickBtnClick()
{
    // The picker receives the code box itself; a code put there loads the customer through
    // textChanged.
    company::pickCustomerCode(this, iCoyCode, CodeEdit);
}

// ---- Refusals of the receipt, credit-note and write-off screens

namespace {

// receivableOf asks for fields by name and the lambda answers from the grid's current row, so
// callers have to make sure first that the list is not empty.
bool fullyPaid(const ui::DataGrid& debtors)
{
    return invoicing::receivableOf([&debtors](const QString& field) { return debtors.currentValue(field); }).paidInFull();
}

} // namespace

bool TBillClientForm::mayPaySelectedInvoice()
{
    // Comes before the test for full payment, which reads the current row.
    if (!debtors_ || DebtorsGrid->isEmpty())
        return ui::refuse(kNoInvoiceToPay);
    if (fullyPaid(*DebtorsGrid))
        return ui::refuse(kInvoiceFullyPaid);
    return true;
}

bool TBillClientForm::mayEnterCreditOrDebit()
{
    // False while the box is empty or its code is unknown, so a note cannot be entered for a
    // customer that merely remains on display.
    if (!bValidClient)
        return ui::refuse(kDisplayValidClient);
    if (!debtors_ || DebtorsGrid->isEmpty())
        return ui::refuse(kNoInvoicesForNote);
    // A fully paid invoice gives false with no message of its own.
    return !fullyPaid(*DebtorsGrid);
}

bool TBillClientForm::mayWriteOffSelectedInvoice()
{
    // The tests run from the customer to the list to the selected row, so the refusal names the
    // first thing that is lacking.
    if (CodeEdit->text().trimmed().isEmpty())
        return ui::refuse(kNoCustomersToWriteOff);
    if (!debtors_ || DebtorsGrid->isEmpty())
        return ui::refuse(kNoInvoiceToWriteOff);
    if (fullyPaid(*DebtorsGrid))
        return ui::refuse(kWriteOffFullyPaid);
    return true;
}

} // namespace invoicing
