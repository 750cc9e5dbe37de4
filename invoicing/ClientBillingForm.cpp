// The manual billing form: job progress and billing of one company's job cards.
#include "invoicing/ClientBillingForm.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/CustomerCodes.h"
#include "invoicing/BillingForm.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/JobBilling.h"
#include "invoicing/SetBillingForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/ScreenDetails.h"
#include "jobs/WipLedgers.h"
#include "jobs/YUXQuickEntryForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/CodeChoice.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace invoicing {

namespace {

// Shows what has been invoiced, paid, written off and charged on a customer's job cards, and opens
// the forms that bill or change them. Control runs down a chain: a change of the customer code
// calls SelectCustomer, which lists the jobs through openCustomerJobs; ShowJob then takes the
// current job's link, and openJobRows and RefreshJobSummary read the six grids and the totals by
// that link. Handlers that open another form remember the job number and run the lower part of the
// chain again afterwards. bTablesOpen mutes the job list's row callback and decides whether
// FormActivate reads afresh.
const QString kUnableToOpen = QStringLiteral("Unable to open all tables!");

QLabel* amountLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(80);
    return l;
}

// The columns name fields of the query later given to the grid, so a field renamed in the SQL must
// be renamed where the grid is made.
ui::DataGrid* grid(QWidget* parent, const QList<ui::GridColumn>& columns)
{
    auto* g = new ui::DataGrid(parent);
    g->setColumns(columns);
    return g;
}

// A right-aligned column, 80 wide, shown with two decimals.
ui::GridColumn money(const char* field, const char* title)
{
    return {QString::fromLatin1(field), QString::fromLatin1(title), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2};
}

ui::GridColumn text(const char* field, const char* title, int width, int minWidth = 0)
{
    return {QString::fromLatin1(field), QString::fromLatin1(title), width, minWidth};
}

// Adding inner to the layout makes the box its parent. Hiding inner therefore leaves the titled
// frame in place, which is what showJobWidgets does with the grids.
QWidget* titled(const QString& title, QWidget* inner, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(inner);
    return box;
}

} // namespace

TClientBillingForm::TClientBillingForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("ClientBillingForm"))
{
    setWindowTitle(QStringLiteral("Client's Manual Billing"));
    setHelpContext(560);
    auto* root = new QVBoxLayout(this);

    // Customer and its job cards.
    auto* top = new QHBoxLayout;
    auto* customer = new QGroupBox(QStringLiteral("Customer"), this);
    auto* cg = new QGridLayout(customer);
    ClientCodeEdit = new QLineEdit(customer);
    ui::fitToColumn(ClientCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    // Wide enough for twelve of the letter W in the box's own font, so the width follows the font
    // in use.
    ClientCodeEdit->setFixedWidth(ClientCodeEdit->fontMetrics().horizontalAdvance(QString(12, u'W')));
    SpeedButton1 = new QToolButton(customer);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Select a customer"));
    ClientFullNameLabel = new QLabel(customer);
    QFont bold = ClientFullNameLabel->font();
    bold.setBold(true);
    ClientFullNameLabel->setFont(bold);
    // The navigator walks the company's customers in code order, a seek a step; it keeps no query
    // open, so that what other forms and workstations write shows at the next step.
    ClientDBNavigator = new ui::RecordNavigator(customer, ui::RecordNavigator::Step([this](int step) { stepCustomer(step); }));
    cg->addWidget(new QLabel(QStringLiteral("Code :"), customer), 0, 0);
    cg->addWidget(ClientCodeEdit, 0, 1);
    cg->addWidget(SpeedButton1, 0, 2);
    cg->addWidget(ClientDBNavigator, 0, 3);
    cg->addWidget(ClientFullNameLabel, 1, 0, 1, 4);
    Label19 = new QLabel(customer);
    Label20 = new QLabel(customer);
    Label21 = new QLabel(customer);
    Label22 = new QLabel(customer);
    cg->addWidget(Label19, 2, 0, 1, 2);
    cg->addWidget(Label20, 2, 2, 1, 2);
    cg->addWidget(Label21, 3, 0, 1, 4);
    cg->addWidget(Label22, 4, 0, 1, 4);
    BudgetLabel = new QLabel(customer);
    BudgetWarningLabel = new QLabel(customer);
    cg->addWidget(BudgetLabel, 5, 0, 1, 2);
    cg->addWidget(BudgetWarningLabel, 5, 2, 1, 2);
    top->addWidget(customer);
    DBGrid1 = grid(this, {text("JOBNO", "Job card", 90), text("DESC", "Description", 160, 100)});
    top->addWidget(titled(QStringLiteral("Job cards"), DBGrid1, this), 1);

    // Progress summary.
    WIPGroupBox = new QGroupBox(QStringLiteral("  Progress summary  "), this);
    auto* wg = new QGridLayout(WIPGroupBox);
    int row = 0;
    // Pairs each caption with the address of the member that is to hold its label, so the loop
    // both creates the labels and lays them out. A further figure needs one more pair here and a
    // line in RefreshJobSummary.
    for (auto [caption, label] : {std::pair{"Invoiced total :", &InvoicedLabel}, {"Paid", &PaidLabel},
                                  {"Written off", &WrittenOffLabel}, {"Credits", &CreditsLabel},
                                  {"Debits", &DebitsLabel}, {"Balance", &BalanceLabel}}) {
        *label = amountLabel(WIPGroupBox);
        wg->addWidget(new QLabel(QString::fromLatin1(caption), WIPGroupBox), row, 0);
        wg->addWidget(*label, row++, 1);
    }
    top->addWidget(WIPGroupBox);
    root->addLayout(top);

    // Invoices, receipts and write-offs.
    auto* money3 = new QHBoxLayout;
    DebtorsGrid = grid(this, {text("INVOICENO", "Invoice No.", 90), text("DUEDATE", "Date due", 80),
                              money("AMOUNT", "Amount")});
    PaymentsGrid = grid(this, {text("PAY_DATE", "Payment Date", 100), money("AMOUNT", "Paid"),
                               text("NARRATIVE", "Narrative", 100, 60)});
    WriteOffsGrid = grid(this, {text("INVOICENO", "Invoice", 60), text("ENT_DATE", "Entry Date", 80),
                                money("AMOUNT", "Written Off"), text("NARRATIVE", "Narrative", 100, 60)});
    money3->addWidget(titled(QStringLiteral("Invoices"), DebtorsGrid, this));
    money3->addWidget(titled(QStringLiteral("Payments made"), PaymentsGrid, this));
    money3->addWidget(titled(QStringLiteral("Write Offs"), WriteOffsGrid, this));
    root->addLayout(money3, 1);

    // Ledgers and their totals.
    auto* ledgers = new QHBoxLayout;
    auto* tabs = new QTabWidget(this);
    // sEmployee here, and sDisCodeDesc and sDisburse in the next two grids, are not table columns
    // but names given to joined descriptions in openJobRows.
    TSLedgerGrid = grid(this, {text("EMPCODE", "Employee Code", 105), text("sEmployee", "Full Name", 120, 60),
                               text("JOBCODE", "Work Type", 60), text("ENTRYDATE", "Date", 80),
                               {QStringLiteral("UNITS"), QStringLiteral("Units"), 50, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                               money("CHARAMT", "Charged")});
    DisbursementGrid = grid(this, {text("MATCODE", "Code", 90), text("sDisCodeDesc", "Description", 160, 60),
                                   text("MATDATE", "Entry Date", 80), money("MATCHARGE", "Cost")});
    DBGrid2 = grid(this, {text("PLTCODE", "Plant", 80), text("sDisburse", "Plant description", 140, 60),
                          text("JOBCODE", "Activity", 60), text("ENTRYDATE", "Date", 80),
                          {QStringLiteral("UNITS"), QStringLiteral("Units"), 50, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                          money("CHARAMT", "Charge")});
    tabs->addTab(TSLedgerGrid, QStringLiteral("Timesheet Ledger"));
    tabs->addTab(DisbursementGrid, QStringLiteral("Materials Ledger "));
    tabs->addTab(DBGrid2, QStringLiteral("Plant ledger"));
    ledgers->addWidget(tabs, 1);
    LedgerGroup = new QGroupBox(QStringLiteral("  Ledgers  "), this);
    auto* lg = new QGridLayout(LedgerGroup);
    const char* heads[] = {"", "Labour", "Materials", "Plant"};
    for (int c = 1; c < 4; ++c)
        lg->addWidget(new QLabel(QString::fromLatin1(heads[c]), LedgerGroup), 0, c, Qt::AlignRight);
    // Rows follow the captions in rows[], columns the order Labour, Materials, Plant. The heading
    // row and caption column shift the places by one: cells[2][1], MatBilled, lands at grid row 3,
    // column 2, beside "Billed" and under "Materials".
    QLabel** cells[4][3] = {{&LabourCost, &MatCost, &PltCost},
                            {&LabourCharge, &MatCharge, &PltCharge},
                            {&LabourBilled, &MatBilled, &PltBilled},
                            {&LabourCFwd, &MatCFwd, &PltCFwd}};
    const char* rows[] = {"@ Cost", "@ Charge", "Billed", "C/Fwd"};
    for (int r = 0; r < 4; ++r) {
        lg->addWidget(new QLabel(QString::fromLatin1(rows[r]), LedgerGroup), r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            *cells[r][c] = amountLabel(LedgerGroup);
            lg->addWidget(*cells[r][c], r + 1, c + 1);
        }
    }
    BillingCFwd = amountLabel(LedgerGroup);
    lg->addWidget(new QLabel(QStringLiteral("Billing C/FWD"), LedgerGroup), 5, 0);
    lg->addWidget(BillingCFwd, 5, 3);
    ledgers->addWidget(LedgerGroup);
    root->addLayout(ledgers, 1);

    auto* buttons = new QHBoxLayout;
    // Adds a button to the row at once, so the order of the calls below is the order on screen.
    // The handler is a member pointer copied into the connection, which outlives this local
    // helper; a null one leaves the button unconnected.
    const auto button = [&](const QString& caption, void (TClientBillingForm::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        if (handler)
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
        return b;
    };
    AdvSmoothButton1 = button(QStringLiteral("Back"), &TClientBillingForm::AdvSmoothButton1Click);
    AdvSmoothButton2 = button(QStringLiteral("Jobs"), &TClientBillingForm::AdvSmoothButton2Click);
    AdvSmoothButton3 = button(QStringLiteral("Maintain Invoices"), &TClientBillingForm::AdvSmoothButton3Click);
    AdvSmoothButton4 = button(QStringLiteral("Maintain payments"), &TClientBillingForm::AdvSmoothButton4Click);
    AdvSmoothButton5 = button(QStringLiteral("Ledger entries"), &TClientBillingForm::AdvSmoothButton5Click);
    buttons->addStretch();
    BitBtn4 = button(QStringLiteral(" WIP progress report"), &TClientBillingForm::BitBtn4Click);
    BitBtn3 = button(QStringLiteral("Bill job (ledgers)"), &TClientBillingForm::BitBtn3Click);
    root->addLayout(buttons);

    // Connected once the widgets exist, because the handler reaches nearly the whole form. It also
    // fires for text set by code, which is how a step of the navigator selects a customer.
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this] { ClientCodeEditChange(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    // ShowJob is reached through a handler that checks bTablesOpen, so row changes while the
    // tables count as closed read nothing.
    DBGrid1->setRowChanged([this](int) { ClientJobsTableAfterScroll(); });
    resize(1000, 720);
}

TClientBillingForm::~TClientBillingForm()
{
}

// Reads the company's settings once per connection. A company without a row in CBCNTRL is treated
// as a failure to open, and FormActivate then closes the form.
void TClientBillingForm::openTables()
{
    db::Query control(connection());
    control.setSql(QStringLiteral("SELECT WARNON, WARNLEVEL FROM CBCNTRL WHERE COYCODE = :iCoyCode"));
    control.bind(QStringLiteral("iCoyCode"), iCoyCode);
    control.open();
    if (control.eof())
        throw db::Error(kUnableToOpen);
    const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
    setWindowTitle(QStringLiteral("Client jobs progress for ") + company.name);
    // The warning level counts only when WARNON is 1. Otherwise the percentage is zero, and
    // RefreshJobSummary takes zero to mean that the budget labels are hidden.
    iBudgetPercent = control.asInt(QStringLiteral("WARNON")) == 1 ? sys::Percent::fromDouble(control.asDouble(QStringLiteral("WARNLEVEL")))
                                                             : sys::Percent();
    bGSTEnabled = company.gstEnabled;
    dGSTPercent = company.rate;
}

// Runs in full on the first activation, and on one that comes while BillJob or
// AdvSmoothButton5Click has cleared bTablesOpen around its form. Other activations return at the
// guard.
void TClientBillingForm::FormActivate()
{
    if (bTablesOpen)
        return;
    // With a connection already there, the company's settings have been read and are kept.
    if (!hasConnection()) {
        try {
            openTables();
        } catch (const db::Error&) {
            ui::beep();
            ui::showError(kUnableToOpen);
            // bTablesOpen is still false at this point, so a form that could not open is not taken
            // for a working one.
            reject();
            return;
        }
    }
    // Set before the customer is selected, or the job list's row callback would be ignored.
    bTablesOpen = true;
    clearJobLabels();
    // Back from billing or the ledgers: the same customer and job again, read afresh.
    const QString current = ClientCodeEdit->text().trimmed();
    // Must be read before releaseRows, which destroys the query that currentJobNo reads.
    const QString job = currentJobNo();
    // Every row is read afresh: the child form may have billed, invoiced or charged the job.
    releaseRows();
    if (!current.isEmpty()) {
        SelectCustomer();
        if (!job.isEmpty())
            selectJob(job);
    } else {
        // With no code in the box the first customer in code order is put there, and the change of
        // text does the rest.
        stepCustomer(ui::RecordNavigator::FirstStep);
    }
}

// The flag goes first so that emptying the job grid cannot start a new read through its row
// callback. Then grids, queries and connection are released in that order, each before what it
// depends on.
void TClientBillingForm::FormClose()
{
    bTablesOpen = false;
    for (ui::DataGrid* g : {DBGrid1, DebtorsGrid, PaymentsGrid, WriteOffsGrid, TSLedgerGrid, DisbursementGrid, DBGrid2})
        g->clearSource();
    jobs_.reset();
    debtors_.reset();
    payments_.reset();
    writeOffs_.reset();
    labour_.reset();
    materials_.reset();
    plant_.reset();
    closeConnection();
}

// Moves the code box to another customer; the look-up itself follows from the box's change signal.
void TClientBillingForm::stepCustomer(int step)
{
    if (!hasConnection())
        return;
    try {
        // From a code that is no customer's, a step but the last goes to the first customer.
        const int from = customerFound_ || step == ui::RecordNavigator::LastStep ? step : int(ui::RecordNavigator::FirstStep);
        // An empty answer means there is no code to go to, and the box and the customer shown stay
        // as they are.
        const QString code = ui::steppedCode(connection(), company::customerCodes(), iCoyCode, ClientCodeEdit->text().trimmed(), from);
        if (!code.isEmpty())
            ClientCodeEdit->setText(code);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Detaches the seven grids before their queries are destroyed, since a grid holds a plain pointer
// to its query.
void TClientBillingForm::releaseRows()
{
    for (ui::DataGrid* g : {DBGrid1, DebtorsGrid, PaymentsGrid, WriteOffsGrid, TSLedgerGrid, DisbursementGrid, DBGrid2})
        g->clearSource();
    for (auto* rows : {&jobs_, &debtors_, &payments_, &writeOffs_, &labour_, &materials_, &plant_})
        rows->reset();
}

void TClientBillingForm::clearJobLabels()
{
    for (QLabel* l : {Label19, Label20, Label21, Label22})
        l->clear();
}

// DBGrid1 is not among these widgets: the list of job cards stays visible even when there is no
// job to show.
void TClientBillingForm::showJobWidgets(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{DebtorsGrid, PaymentsGrid, WriteOffsGrid, TSLedgerGrid,
                                                      DisbursementGrid, DBGrid2, WIPGroupBox, LedgerGroup})
        w->setVisible(shown);
}

void TClientBillingForm::ClientCodeEditChange()
{
    SelectCustomer();
}

// Finds the customer for the code in the box, then lists the jobs and shows the first. It runs at
// each change of the text, so "Not found." appears while a code is half typed. An empty box
// returns early and leaves the last customer on screen.
void TClientBillingForm::SelectCustomer()
{
    const QString code = ClientCodeEdit->text().trimmed();
    if (code.isEmpty() || !hasConnection())
        return;
    // Cleared before the query, so that a database error ends in the same state as an unknown code
    // instead of keeping the previous customer's link.
    customerFound_ = false;
    clientCoy_.clear();
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT FULLNAME, CANBILL, CLIENTCOY FROM CLIENTS WHERE COYCODE = :sCoyCode AND CLICODE = :sCliCode"));
        q.bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        if (!q.eof()) {
            customerFound_ = true;
            clientCoy_ = q.asString(QStringLiteral("CLIENTCOY")).trimmed();
            // A CANBILL other than 1 marks the customer closed. The jobs can still be looked at;
            // BitBtn3Click is where billing is refused.
            bCustClosed = q.asInt(QStringLiteral("CANBILL")) != 1;
            const QString name = q.asString(QStringLiteral("FULLNAME")).trimmed();
            ClientFullNameLabel->setText(bCustClosed ? name + QStringLiteral(" ") + QStringLiteral("is closed.") : name);
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    if (!customerFound_) {
        ClientFullNameLabel->setText(QStringLiteral("Not found."));
        showJobWidgets(false);
        BitBtn3->setEnabled(false);
        BitBtn4->setEnabled(false);
    } else {
        showJobWidgets(true);
        BitBtn3->setEnabled(true);
        BitBtn4->setEnabled(true);
    }
    // Run for an unknown customer too, so that the former customer's jobs leave the list.
    openCustomerJobs();
    // Needed besides the row callback, which need not come when the list is empty. It has the last
    // word on the buttons and widgets switched above: a customer without job cards ends with them
    // off.
    ShowJob();
}

// Lists the customer's job cards by number and goes to the first. Callers that want another job
// follow with selectJob.
void TClientBillingForm::openCustomerJobs()
{
    DBGrid1->clearSource();
    jobs_.reset();
    if (!hasConnection())
        return;
    try {
        auto q = std::make_unique<db::Query>(connection());
        q->setSql(QStringLiteral("SELECT JOBNO, DESC, CLIJOBLINK FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy ORDER BY JOBNO"));
        q->bind(QStringLiteral("sClientCoy"), customerFound_ ? clientCoy_ : QString());
        q->open();
        DBGrid1->setSource(q.get());
        // jobs_ takes the query over before row 0 is selected, because that move can call ShowJob,
        // which treats an empty jobs_ as no job. Moving the unique_ptr leaves the query at the
        // address the grid was given.
        jobs_ = std::move(q);
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Empty when there is no list or no current row. Callers read it before they release or reopen the
// list, to find the job again afterwards.
QString TClientBillingForm::currentJobNo() const
{
    if (!jobs_ || DBGrid1->currentRow() < 0)
        return {};
    return DBGrid1->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
}

// Returns whether the job is in the list. ShowJob is called either way: if the job was already on
// the current row there is no row change to report, yet its figures may be out of date.
bool TClientBillingForm::selectJob(const QString& jobNo)
{
    const bool found = DBGrid1->findRow(QStringLiteral("JOBNO"), jobNo) >= 0;
    ShowJob();
    return found;
}

// Ignores row changes while the form is closing or while billing or ledger entry has the tables
// marked as closed.
void TClientBillingForm::ClientJobsTableAfterScroll()
{
    if (bTablesOpen)
        ShowJob();
}

// Takes cliJobLink_ and jobDesc_ from the current row and brings the rest of the screen into line.
// The link is the key for the rows and totals below, so it is cleared first and a stale one cannot
// be used.
void TClientBillingForm::ShowJob()
{
    cliJobLink_.clear();
    jobDesc_.clear();
    if (jobs_ && DBGrid1->currentRow() >= 0) {
        cliJobLink_ = DBGrid1->currentValue(QStringLiteral("CLIJOBLINK")).toString().trimmed();
        jobDesc_ = DBGrid1->currentValue(QStringLiteral("DESC")).toString().trimmed();
    }
    const bool job = customerFound_ && !cliJobLink_.isEmpty();
    for (QPushButton* b : {BitBtn3, BitBtn4, AdvSmoothButton5, AdvSmoothButton3, AdvSmoothButton4})
        b->setEnabled(job);
    // Stays enabled without a job, so that the job card form can be reached for a customer who has
    // none yet.
    AdvSmoothButton2->setEnabled(true);
    showJobWidgets(job);
    if (!job) {
        clearJobLabels();
        for (ui::DataGrid* g : {DebtorsGrid, PaymentsGrid, WriteOffsGrid, TSLedgerGrid, DisbursementGrid, DBGrid2})
            g->clearSource();
        return;
    }
    openJobRows();
    RefreshJobSummary();
}

// Opens the six detail grids for the current job. The first three tables hold the job's link in
// CLIJOBLINK, the three ledgers in LNKCLIJOB.
void TClientBillingForm::openJobRows()
{
    // Replaces one query and its grid's source. The error is caught in here, so a query that fails
    // leaves its own grid empty while the others still open.
    const auto open = [this](std::unique_ptr<db::Query>& rows, ui::DataGrid* g, const QString& sql) {
        g->clearSource();
        rows.reset();
        try {
            auto q = std::make_unique<db::Query>(connection());
            q->setSql(sql);
            q->bind(QStringLiteral("sLink"), cliJobLink_);
            // Only the three ledger queries join a code table and so have the :iCoy parameter; the
            // first three are bound with the link alone.
            if (sql.contains(QStringLiteral(":iCoy")))
                q->bind(QStringLiteral("iCoy"), iCoyCode);
            q->open();
            g->setSource(q.get());
            rows = std::move(q);
            if (!g->isEmpty())
                g->setCurrentRow(0);
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
    };
    open(debtors_, DebtorsGrid,
         QStringLiteral("SELECT INVOICENO, DUEDATE, AMOUNT FROM DEBTORS WHERE CLIJOBLINK = :sLink ORDER BY INVOICENO"));
    open(payments_, PaymentsGrid,
         QStringLiteral("SELECT PAY_DATE, AMOUNT, NARRATIVE FROM TRANJOU WHERE CLIJOBLINK = :sLink ORDER BY PAY_DATE"));
    open(writeOffs_, WriteOffsGrid,
         QStringLiteral("SELECT INVOICENO, ENT_DATE, AMOUNT, NARRATIVE FROM WRITEOFF WHERE CLIJOBLINK = :sLink "
                        "ORDER BY ENT_DATE"));
    // The names of the calculated columns: empty when the code is no longer on file.
    open(labour_, TSLedgerGrid,
         QStringLiteral("SELECT L.EMPCODE, COALESCE(E.EMPFULLNA, '') AS sEmployee, L.JOBCODE, L.ENTRYDATE, L.UNITS, "
                        "L.CHARAMT FROM TSLEDGER L LEFT JOIN TIMCODE E ON E.COYCODE = :iCoy AND E.EMPCODE = L.EMPCODE "
                        "WHERE L.LNKCLIJOB = :sLink ORDER BY L.ENTRYDATE, L.EMPCODE"));
    // As in the other two ledgers, the company test stands in the ON clause. In the WHERE clause
    // it would drop the ledger rows whose code has no match, and the grid would no longer agree
    // with the totals.
    open(materials_, DisbursementGrid,
         QStringLiteral("SELECT L.MATCODE, COALESCE(M.MATDESC, '') AS sDisCodeDesc, L.MATDATE, L.MATCHARGE FROM MATLEDG L "
                        "LEFT JOIN MATERIALS M ON M.COYCODE = :iCoy AND M.MATCODE = L.MATCODE "
                        "WHERE L.LNKCLIJOB = :sLink ORDER BY L.MATDATE, L.MATCODE"));
    open(plant_, DBGrid2,
         QStringLiteral("SELECT L.PLTCODE, COALESCE(P.PLTDESC, '') AS sDisburse, L.JOBCODE, L.ENTRYDATE, L.UNITS, "
                        "L.CHARAMT FROM PLTLEDGER L LEFT JOIN YUXPLANT P ON P.COYCODE = :iCoy AND P.PLTCODE = L.PLTCODE "
                        "WHERE L.LNKCLIJOB = :sLink ORDER BY L.ENTRYDATE, L.PLTCODE"));
}

// Reads the totals from the database instead of adding up the grids, so it does not depend on
// openJobRows having succeeded. One try block covers the whole: an error part of the way leaves
// the later labels as they were.
void TClientBillingForm::RefreshJobSummary()
{
    if (!hasConnection() || cliJobLink_.isEmpty())
        return;
    try {
        db::Connection& c = connection();
        // With no values given, the job's link is bound to the single question mark. SUM over no
        // rows gives NULL in SQL, so the result goes through db::moneyValue.
        const auto sum = [&](const QString& sql, const QVariantList& values = {}) {
            return db::moneyValue(c.scalar(sql, values.isEmpty() ? QVariantList{cliJobLink_} : values));
        };
        const sys::Money invoiced = sum(QStringLiteral("SELECT SUM(AMOUNT) FROM DEBTORS WHERE CLIJOBLINK = ?"));
        const sys::Money paid = sum(QStringLiteral("SELECT SUM(AMOUNT) FROM TRANJOU WHERE CLIJOBLINK = ?"));
        const sys::Money writtenOff = sum(QStringLiteral("SELECT SUM(AMOUNT) FROM WRITEOFF WHERE CLIJOBLINK = ?"));
        db::Query job(c);
        job.setSql(QStringLiteral("SELECT JOBNO, CLIENTCOY, WITHHELD, BUDGET, PRIORITY, BAYNO, STARTDATE, ENDDATE "
                                  "FROM CLIJOBS WHERE CLIJOBLINK = :sLink"));
        job.bind(QStringLiteral("sLink"), cliJobLink_);
        job.open();
        // CBNOTES is searched by job number and customer key, not by the job's link, so both are
        // read from the job card first.
        const QString jobNo = job.asString(QStringLiteral("JOBNO")).trimmed();
        const QString clientCoy = job.asString(QStringLiteral("CLIENTCOY")).trimmed();
        const auto notes = [&](const QString& crDr) {
            db::Query q(c);
            q.add(QStringLiteral("SELECT SUM(CRDRAMOUNT) FROM CBNOTES"));
            q.add(QStringLiteral("WHERE CLIJOBNO =:sCliJobNo"));
            q.add(QStringLiteral("AND CLIENTCOY =:sClientCoy"));
            q.add(QStringLiteral("AND CRDR =:sCrDr"));
            q.bind(QStringLiteral("sCliJobNo"), jobNo);
            q.bind(QStringLiteral("sClientCoy"), clientCoy);
            q.bind(QStringLiteral("sCrDr"), crDr);
            q.open();
            return db::moneyValue(q.value(0));
        };
        const sys::Money credits = notes(QStringLiteral("CR"));
        const sys::Money debits = notes(QStringLiteral("DR"));
        const auto show = [](QLabel* l, sys::Money amount) { l->setText(amount.text()); };
        // Hands the amount back unchanged: the ledger figures below are shown just as
        // jobLedgerTotals returns them.
        const auto stored = [](sys::Money amount) { return amount; };
        show(InvoicedLabel, invoiced);
        show(PaidLabel, paid);
        show(WrittenOffLabel, writtenOff);
        show(CreditsLabel, credits);
        show(DebitsLabel, debits);
        // Invoices and debit notes raise the balance; write-offs, credit notes and payments lower
        // it. With 1000 invoiced, 50 debits, 100 written off, 20 credits and 600 paid: 50 + 1000 -
        // 100 - (20 + 600) = 330.
        show(BalanceLabel, debits + invoiced - writtenOff - (credits + paid));

        // Charge is the sum of what is billed and what is not: 300 billed and 200 unbilled show as
        // 500 at charge, 300 billed and 200 carried forward. The cost figures are not in these
        // totals and are summed separately.
        const jobs::JobLedgerTotals totals = jobs::jobLedgerTotals(c, cliJobLink_);
        show(LabourCost, sum(QStringLiteral("SELECT SUM(COSTAMT) FROM TSLEDGER WHERE LNKCLIJOB = ?")));
        show(LabourCharge, stored(totals.labour.billed) + stored(totals.labour.unbilled));
        show(MatCost, sum(QStringLiteral("SELECT SUM(MATCOST) FROM MATLEDG WHERE LNKCLIJOB = ?")));
        show(MatCharge, stored(totals.materials.billed) + stored(totals.materials.unbilled));
        show(PltCost, sum(QStringLiteral("SELECT SUM(COSTAMT) FROM PLTLEDGER WHERE LNKCLIJOB = ?")));
        show(PltCharge, stored(totals.plant.billed) + stored(totals.plant.unbilled));
        show(LabourBilled, stored(totals.labour.billed));
        show(LabourCFwd, stored(totals.labour.unbilled));
        show(MatBilled, stored(totals.materials.billed));
        show(MatCFwd, stored(totals.materials.unbilled));
        show(PltBilled, stored(totals.plant.billed));
        show(PltCFwd, stored(totals.plant.unbilled));
        AmtWithHeld = job.asMoney(QStringLiteral("WITHHELD"));
        show(BillingCFwd, AmtWithHeld);

        const sys::Money budget = job.asMoney(QStringLiteral("BUDGET"));
        BudgetLabel->setVisible(!iBudgetPercent.isZero());
        BudgetWarningLabel->setVisible(!iBudgetPercent.isZero());
        if (!iBudgetPercent.isZero()) {
            // The budget is measured against the charge value of labour, materials and plant,
            // billed or not, and not against their cost.
            const sys::Money charged = stored(totals.labour.billed) + stored(totals.labour.unbilled)
                                       + stored(totals.materials.billed) + stored(totals.materials.unbilled)
                                       + stored(totals.plant.billed) + stored(totals.plant.unbilled);
            // The share of the budget used, as a percentage compared with the warning level.
            const double used = budget.isZero() ? 0 : double(charged.cents()) * 100 / double(budget.cents());
            // The warning starts at the level itself. With 850.00 charged on a budget of 1000.00,
            // 85000 * 100 / 85000 cents would be 100, but against 100000 cents it is 85, which
            // warns at a level of 80. A zero budget counts as 0 used, avoiding the division.
            BudgetLabel->setText(QStringLiteral("Budget is  ") + budget.text());
            BudgetWarningLabel->setText(used >= iBudgetPercent.toDouble() ? QStringLiteral("Warning!") : QStringLiteral("Within budget."));
        }

        QFont font = Label19->font();
        switch (job.asInt(QStringLiteral("PRIORITY"))) {
        case 0:
            // Bold has to be switched off as well as on, because the label may still carry it from
            // a high-priority job shown before.
            font.setBold(false);
            Label19->setText(QStringLiteral("Low priority"));
            Label19->setStyleSheet(QStringLiteral("color: green"));
            break;
        case 1:
            font.setBold(false);
            Label19->setText(QStringLiteral("Medium priority"));
            Label19->setStyleSheet(QStringLiteral("color: blue"));
            break;
        case 2:
            font.setBold(true);
            Label19->setText(QStringLiteral("High priority"));
            Label19->setStyleSheet(QStringLiteral("color: red"));
            break;
        default:
            break;
        }
        Label19->setFont(font);
        const int bay = job.asInt(QStringLiteral("BAYNO"));
        // A bay number of 0 means that no bay has been given.
        Label20->setText(bay != 0 ? QStringLiteral("At bay no. ") + QString::number(bay) : QStringLiteral("Bay not set."));
        const QDate start = job.asDate(QStringLiteral("STARTDATE"));
        // The start date decides both lines: without a valid one, ENDDATE is not looked at.
        if (start.isValid()) {
            Label21->setText(report::formatDate(start, QStringLiteral("\"Job start: \" dddd, mmmm d, yyyy")));
            Label22->setText(report::formatDate(job.asDate(QStringLiteral("ENDDATE")),
                                                QStringLiteral("\"Planned finish: \" dddd, mmmm d, yyyy")));
        } else {
            Label21->setText(QStringLiteral("Start date not set"));
            Label22->setText(QStringLiteral("Finish date not set."));
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TClientBillingForm::SpeedButton1Click()
{
    company::pickCustomerCode(this, iCoyCode, ClientCodeEdit);
}

void TClientBillingForm::BitBtn3Click()
{
    // bCustClosed was set when the customer was selected, so the test uses the CANBILL read at
    // that time.
    if (bCustClosed) {
        ui::refuse(QStringLiteral("You cannot bill a closed customer."));
        return;
    }
    BillJob();
}

void TClientBillingForm::BitBtn4Click()
{
    // The report is given the customer's key with the job number, as a job number is looked up
    // under its customer.
    const QString jobNo = currentJobNo();
    if (!customerFound_ || jobNo.isEmpty())
        return;
    ui::ScreenContext report(this, iCoyCode);
    report.details = jobs::ClientJobCard{clientCoy_, jobNo};
    ui::openScreen(QStringLiteral("Job WIP report"), report);
}

// Works out what there is to bill, opens the billing form for it, then shows the same job with its
// new figures.
void TClientBillingForm::BillJob()
{
    if (!hasConnection() || cliJobLink_.isEmpty())
        return;
    const QString jobNo = currentJobNo();
    try {
        // Both amounts are read now and not taken from the labels, which show the job as it was
        // when last refreshed.
        AmtWithHeld = carriedAmounts(connection(), cliJobLink_).withheld;
        ToBill = amountToBill(connection(), cliJobLink_);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // Only an exact zero stops here; a negative total goes on to the billing form.
    if (ToBill.isZero()) {
        ui::Dialogs::instance().message(ui::MessageKind::Warning, QStringLiteral("No ledger entries to bill!"),
                                        ui::Buttons::Cancel);
        return;
    }
    // While the billing form is up, row changes are ignored and an activation of this form would
    // read everything again.
    bTablesOpen = false;
    {
        TSetBillingForm billing(this);
        billing.setWindowTitle(QStringLiteral("Billing job card : ") + jobNo + QStringLiteral(" ") + jobDesc_);
        billing.iCoyCode = iCoyCode;
        billing.sClientCoy = clientCoy_;
        billing.sJobNo = jobNo;
        billing.dToBill = ToBill;
        billing.bFrmQEnt = false;
        ui::showModal(billing);
    }
    // Set again before the list is reopened, so that row changes count once more. The block above
    // has already destroyed the billing form.
    bTablesOpen = true;
    // Drops the detail queries as well as the job list, so no grid goes on showing rows read
    // before the billing.
    releaseRows();
    openCustomerJobs();
    selectJob(jobNo);
}

void TClientBillingForm::AdvSmoothButton1Click()
{
    close();
}

void TClientBillingForm::AdvSmoothButton2Click()
{
    jobs::TQORJobsForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = ClientCodeEdit->text().trimmed();
    form.sDesc.clear();
    form.bFromClient = false;
    ui::showModal(form);
    // Without bJobOk the list is left as it is. With it, the list is read again and the job card
    // the form names is selected.
    if (form.bJobOk) {
        const QString job = form.sNewJobCard;
        openCustomerJobs();
        selectJob(job);
    }
}

void TClientBillingForm::AdvSmoothButton3Click()
{
    // Noted before the form opens, because openCustomerJobs goes back to the first row and
    // selectJob needs the number to return.
    const QString job = currentJobNo();
    {
        TBillingForm form(this);
        form.iCoyCode = iCoyCode;
        form.sClientCode = ClientCodeEdit->text().trimmed();
        ui::showModal(form);
    }
    // The job list is read again and selectJob then calls ShowJob, which reopens the invoices and
    // totals that may have changed.
    openCustomerJobs();
    selectJob(job);
}

void TClientBillingForm::AdvSmoothButton4Click()
{
    // Same pattern as for invoices: remember the job, open the payments screen, then read the
    // list, rows and totals again.
    const QString job = currentJobNo();
    ui::openScreen(QStringLiteral("Invoice payments"), this, iCoyCode);
    openCustomerJobs();
    selectJob(job);
}

void TClientBillingForm::AdvSmoothButton5Click()
{
    const QString job = currentJobNo();
    // Cleared for the time the ledger entry form is open, as in BillJob, and set again before the
    // jobs are listed so that row changes are followed.
    bTablesOpen = false;
    {
        jobs::TYUXQuickEntryForm form(this);
        form.iCoyCode = iCoyCode;
        ui::showModal(form);
    }
    bTablesOpen = true;
    openCustomerJobs();
    selectJob(job);
}

} // namespace invoicing
