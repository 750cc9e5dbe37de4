// The workshop control centre.
#include "shell/QORCoyOpsForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Format.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Folders.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"
#include "shell/QORControlForm.h"
#include "shell/WorkshopSummary.h"

namespace shell {

namespace {

// Shows one company's workshop: its customers, the job cards of the selected customer, and ledger
// and customer totals for a date range, beside buttons that open the other workshop screens.
// FormShow restores the start date, while FormActivate opens the tables if needed, reloads the
// customers, sets the end date to today and recomputes the totals. Changing the customer row
// reloads the job cards, and changing a date recomputes the totals. The grids read from queries
// the form owns, so a grid is detached before its query goes. FormClose saves the start date and
// releases queries and connection.
const QString Section = QStringLiteral("QORCoyOpsForm");
// Stands in each total until a sum succeeds, so it also remains if the first query fails.
const QString BeforeFirstSum = QStringLiteral("00.00");

// The captions are also the keys under which summary_ finds the value labels. CalculateSummary
// addresses them by position, 0 to 6, so reordering this list means reordering the assignments
// there.
const QStringList LedgerCaptions = {
    QStringLiteral("Staff charges :"), QStringLiteral("Staff @ cost  :"), QStringLiteral("Overheads :"),
    QStringLiteral("Materials charges :"), QStringLiteral("Materials @ cost :"), QStringLiteral("Plant charges :"),
    QStringLiteral("Plant @ cost :"),
};
// Shares summary_ with the ledger captions, so no caption may occur in both lists: the second
// insert would replace the first label. CalculateCustomerTotals uses positions 0 to 5, and the odd
// spacing is part of the key.
const QStringList CustomerCaptions = {
    QStringLiteral("Total invoiced :"), QStringLiteral("Paid :"), QStringLiteral("Outstanding :"),
    QStringLiteral("Written off :"), QStringLiteral("Credits : "), QStringLiteral("Debits :"),
};

QString longDate(const QDate& date)
{
    // The pattern follows report::formatDate, not Qt, where a lower-case m stands for minutes. It
    // should not be passed to QDate::toString.
    return report::formatDate(date, QStringLiteral("d mmmm yyyy"));
}

} // namespace

// Gets the saved start date from the cash ini file. Missing, blank or unreadable text gives the
// fallback, so the caller gets the date it supplied instead of an invalid one.
QDate readBeginDate(const QDate& fallback)
{
    const QString text = ini::IniFile(sys::cashIniPath()).readString(Section, QStringLiteral("BegDate")).trimmed();
    if (text.isEmpty())
        return fallback;
    // The short date format is tried first because writeBeginDate saves in it. Text such as
    // 2024-04-03, if it does not fit that format, is still read by the ISO attempt below.
    QDate date = QLocale().toDate(text, sys::shortDateFormat());
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date : fallback;
}

// Saves under the section and key that readBeginDate looks up, so the two must change together.
// FormClose expects that this may throw and catches it.
void writeBeginDate(const QDate& date)
{
    ini::IniFile file(sys::cashIniPath());
    file.writeString(Section, QStringLiteral("BegDate"), sys::shortDateText(date));
    file.save();
}

// Section serves twice: as the name given to the base class and as the ini section of the start
// date. Changing it would lose the saved date.
TQORCoyOpsForm::TQORCoyOpsForm(QWidget* parent)
    : ui::DataForm(parent, Section, ui::Placement::PositionAndState)
{
    setHelpContext(20);
    setBackgroundColour(ui::HubColour);
    buildLayout();
}

TQORCoyOpsForm::~TQORCoyOpsForm() = default;

// Builds the form in code: the main area on the left, a column of screen buttons on the right. It
// only creates and connects; company data arrives with FormActivate.
void TQORCoyOpsForm::buildLayout()
{
    resize(1000, 720);
    auto* outer = new QHBoxLayout(this);
    auto* main = new QVBoxLayout;

    // The business name and description take the whole width above the date range: beside it
    // they were cut to a few characters.
    auto* top = new QVBoxLayout;
    auto* business = new QGroupBox(QStringLiteral("  Your business  "), this);
    auto* businessLayout = new QVBoxLayout(business);
    BusNameEdit = new QLineEdit(business);
    CoyDescEdit = new QLineEdit(business);
    for (QLineEdit* box : {BusNameEdit, CoyDescEdit}) {
        // For display only: FormActivate fills both boxes from the company settings, and nothing
        // in this form saves them.
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        businessLayout->addWidget(box);
    }
    top->addWidget(business);
    auto* range = new QGroupBox(QStringLiteral("  Date Range for Charges and Recoveries Calculation  "), this);
    auto* rangeLayout = new QHBoxLayout(range);
    StartDatePicker = new QDateEdit(range);
    EndDatePicker = new QDateEdit(range);
    for (QDateEdit* picker : {StartDatePicker, EndDatePicker}) {
        picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
        picker->setCalendarPopup(true);
    }
    rangeLayout->addWidget(new QLabel(QStringLiteral("Transactions between :"), range));
    rangeLayout->addWidget(StartDatePicker);
    rangeLayout->addWidget(new QLabel(QStringLiteral("and :"), range));
    rangeLayout->addWidget(EndDatePicker);
    top->addWidget(range);
    main->addLayout(top);

    RangeLabel = new QLabel(this);
    main->addWidget(RangeLabel);
    auto* summary = new QGridLayout;
    int row = 0;
    // The seven ledger totals take rows 0 to 6 of the first two grid columns. The customer heading
    // takes row 0 of the next two and its six totals rows 1 to 6, so both blocks end on the same
    // row.
    for (const QString& caption : LedgerCaptions) {
        summary->addWidget(new QLabel(caption, this), row, 0);
        auto* value = new QLabel(BeforeFirstSum, this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summary->addWidget(value, row++, 1);
        summary_.insert(caption, value);
    }
    auto* heading = new QLabel(QStringLiteral("Customer totals :"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    summary->addWidget(heading, 0, 2, 1, 2);
    row = 1;
    for (const QString& caption : CustomerCaptions) {
        summary->addWidget(new QLabel(caption, this), row, 2);
        auto* value = new QLabel(BeforeFirstSum, this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summary->addWidget(value, row++, 3);
        summary_.insert(caption, value);
    }
    main->addLayout(summary);

    // Makes a button that calls a member function of this form and records it under its caption.
    // As buttons_ is keyed by caption, two buttons with the same caption would leave only the
    // later one to be found there.
    auto makeButton = [this](const QString& caption, void (TQORCoyOpsForm::*handler)()) {
        auto* b = new QPushButton(caption, this);
        // Keeps Enter, pressed in a date box for instance, from setting off one of the screen
        // buttons.
        b->setAutoDefault(false);
        // Forms of areas that are not part of the program yet stay visible and disabled.
        b->setEnabled(handler != nullptr);
        if (handler)
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons_.insert(caption, b);
        captions_ << caption;
        return b;
    };

    auto* customers = new QGroupBox(QStringLiteral("  Customers  "), this);
    auto* customersLayout = new QVBoxLayout(customers);
    CustomerGrid = new ui::DataGrid(customers);
    CustomerGrid->setColumns({{QStringLiteral("CLICODE"), QStringLiteral("Code"), 80},
                              {QStringLiteral("FULLNAME"), QStringLiteral("Name"), 150, 150},
                              {QStringLiteral("ADDRESS1"), QStringLiteral("Address"), 154, 154},
                              {QStringLiteral("EMAILID"), QStringLiteral("Email"), 150}});
    customersLayout->addWidget(CustomerGrid);
    auto* customerButtons = new QHBoxLayout;
    customerButtons->addWidget(makeButton(QStringLiteral("Jobs timetable"), &TQORCoyOpsForm::JobsTimetableBtnClick));
    customerButtons->addWidget(makeButton(QStringLiteral("Staff jobs"), &TQORCoyOpsForm::StaffJobsBtnClick));
    customerButtons->addStretch();
    customersLayout->addLayout(customerButtons);
    main->addWidget(customers, 3);

    JobGrid = new ui::DataGrid(this);
    JobGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job card"), 80, 64},
                         {QStringLiteral("DESC"), QStringLiteral("Description"), 200, 64},
                         {QStringLiteral("CONTACT"), QStringLiteral("Contact person"), 120, 64},
                         {QStringLiteral("WORKTYPE"), QStringLiteral("Job Type"), 90}});
    main->addWidget(JobGrid, 2);
    auto* jobButtons = new QHBoxLayout;
    jobButtons->addWidget(makeButton(QStringLiteral("Jobs label"), &TQORCoyOpsForm::JobsLabelBtnClick));
    jobButtons->addWidget(makeButton(QStringLiteral("Job sheet"), &TQORCoyOpsForm::JobSheetBtnClick));
    jobButtons->addStretch();
    main->addLayout(jobButtons);

    auto* status = new QHBoxLayout;
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    StatusPanel1->setFrameShape(QFrame::Panel);
    StatusPanel2->setFrameShape(QFrame::Panel);
    status->addWidget(StatusPanel1, 1);
    status->addWidget(StatusPanel2, 1);
    main->addLayout(status);
    outer->addLayout(main, 1);

    auto* column = new QVBoxLayout;
    // The order here is the order of the buttons down the column. A new screen needs a caption and
    // a handler in this list.
    const QList<QPair<QString, void (TQORCoyOpsForm::*)()>> side = {
        {QStringLiteral("Customer maintenance"), &TQORCoyOpsForm::CustomerMaintenanceBtnClick},
        {QStringLiteral("Maintain jobs"), &TQORCoyOpsForm::MaintainJobsBtnClick},
        {QStringLiteral("Job card quotes/estimates"), &TQORCoyOpsForm::QuotesBtnClick},
        {QStringLiteral("Ledgers - job card entry"), &TQORCoyOpsForm::LedgersBtnClick},
        {QStringLiteral("Bill customers from ledgers"), &TQORCoyOpsForm::BillFromLedgersBtnClick},
        {QStringLiteral("Maintain invoices"), &TQORCoyOpsForm::MaintainInvoicesBtnClick},
        {QStringLiteral("Maintain customer receipts"), &TQORCoyOpsForm::MaintainReceiptsBtnClick},
        {QStringLiteral("Job writeoffs"), &TQORCoyOpsForm::JobWriteOffsBtnClick},
        {QStringLiteral("Staff timesheets"), &TQORCoyOpsForm::StaffTimesheetsBtnClick},
        {QStringLiteral("Job reports"), &TQORCoyOpsForm::JobReportsBtnClick},
        {QStringLiteral("Job Control"), &TQORCoyOpsForm::JobControlBtnClick},
        {QStringLiteral("Customer items management"), &TQORCoyOpsForm::CustomerItemsBtnClick},
    };
    for (const auto& [caption, handler] : side)
        column->addWidget(makeButton(caption, handler));
    // These two are kept in members because FormActivate shows or hides them.
    WorkshopSettingsBtn = makeButton(QStringLiteral("Workshop settings"), &TQORCoyOpsForm::WorkshopSettingsBtnClick);
    WorkshopControlBtn = makeButton(QStringLiteral("Workshop control"), &TQORCoyOpsForm::WorkshopControlBtnClick);
    for (QPushButton* b : {WorkshopSettingsBtn, WorkshopControlBtn,
                           makeButton(QStringLiteral("Exit Workshop operations"), &TQORCoyOpsForm::ExitBtnClick)})
        column->addWidget(b);
    column->addStretch();
    outer->addLayout(column);

    // Connected last, when the labels and grids that the handlers write to exist. Dates set by
    // code also emit dateChanged, which is what settingDates_ is for.
    connect(StartDatePicker, &QDateEdit::dateChanged, this, [this] { DateChange(); });
    connect(EndDatePicker, &QDateEdit::dateChanged, this, [this] { DateChange(); });
    CustomerGrid->setRowChanged([this](int) { CustomerRowChange(); });
}

// Restores the start date only; the end date is set at each activation. The flag stops DateChange
// from summing against an end date that is not set yet.
void TQORCoyOpsForm::FormShow()
{
    settingDates_ = true;
    // Without a saved date the range starts 365 days back, which is not always the same calendar
    // day: from 15 March 2024 it gives 16 March 2023, because 29 February lies between.
    StartDatePicker->setDate(readBeginDate(sys::today().addDays(-365)));
    settingDates_ = false;
}

// Checks that the tables are there before the form relies on them. A missing table is thrown as
// db::Error, so it takes the same way out as a failed connection or customer query: the connection
// is closed and the result is false.
bool TQORCoyOpsForm::openTables()
{
    try {
        connection();
        for (const char* table : {"CBCNTRL", "TRANJOU", "DEBTORS", "TSLEDGER", "MATLEDG", "WRITEOFF", "CLIENTS",
                                  "CLIJOBS", "CBNOTES", "PLTLEDGER"})
            if (!connection().hasTable(QLatin1String(table)))
                throw db::Error(QStringLiteral("missing table"));
        openCustomers();
    } catch (const db::Error&) {
        closeConnection();
        return false;
    }
    return true;
}

// Loads the company's customers and selects the first, so an earlier selection is not kept. It
// does not catch db::Error: openTables turns that into a failed opening, FormActivate into a
// message.
void TQORCoyOpsForm::openCustomers()
{
    // The grid holds a plain pointer to the query, and the next line destroys the old query, so
    // the grid has to let go first.
    CustomerGrid->clearSource();
    customers_ = std::make_unique<db::Query>(connection());
    customers_->add(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP W"));
    customers_->add(QStringLiteral("WHERE C.COYCODE =:iCoyCode"));
    customers_->add(QStringLiteral("AND W.CLIENTCOY = C.CLIENTCOY"));
    customers_->add(QStringLiteral("ORDER BY C.CLICODE"));
    customers_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    customers_->open();
    CustomerGrid->setSource(customers_.get());
    if (!CustomerGrid->isEmpty())
        CustomerGrid->setCurrentRow(0);
    // Called directly so that the job cards also follow when the list is empty and no row was
    // selected; the old cards are then cleared.
    CustomerRowChange();
}

// Runs on each activation, including the return from another screen, so that changes made there
// show up here. The tables are checked only while bTablesOpen is false, but the company details,
// customers and totals are read again each time.
void TQORCoyOpsForm::FormActivate()
{
    if (!bTablesOpen) {
        if (!openTables()) {
            // Stays false, so another activation would try the tables again. The form closes
            // itself with Rejected, and the return keeps the rest from running without a
            // connection.
            bTablesOpen = false;
            ui::beep();
            ui::showError(QStringLiteral("Unable to open all tables!"), ui::Buttons::Cancel);
            done(QDialog::Rejected);
            return;
        }
        bTablesOpen = true;
    }
    // The workstation edition has its own settings and control forms.
    for (QPushButton* b : {WorkshopSettingsBtn, WorkshopControlBtn})
        b->setVisible(!bFrmWkshp);
    setBackgroundColour(ui::HubColour);
    try {
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        const QString busName = company.name;
        BusNameEdit->setText(busName);
        CoyDescEdit->setText(company.description);
        setWindowTitle(QStringLiteral("Quillfens Workshop Control Centre : ") + busName);
        openCustomers();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Every activation puts the end date back to today. With the flag set, DateChange stays out
    // and the totals are computed once, by the call at the end, instead of twice.
    settingDates_ = true;
    EndDatePicker->setDate(sys::today());
    settingDates_ = false;
    StatusPanel2->setText(report::formatDate(sys::today(), QStringLiteral("dd mmmm yyyy")));
    setRangeText(QStringLiteral("Transactions summary between :  "));
    CalculateSummary();
}

// Saves the start date, then takes things down in order of dependence: the grids let go of the
// queries, the queries are destroyed, and the connection they were made on closes last.
void TQORCoyOpsForm::FormClose()
{
    try {
        writeBeginDate(StartDatePicker->date());
    } catch (const std::exception&) {
        // The placement file could not be written; the next visit starts a year back.
    }
    CustomerGrid->clearSource();
    JobGrid->clearSource();
    customers_.reset();
    jobs_.reset();
    closeConnection();
}

void TQORCoyOpsForm::setRangeText(const QString& lead)
{
    RangeLabel->setText(lead + longDate(StartDatePicker->date()) + QStringLiteral(" and ")
                        + longDate(EndDatePicker->date()));
}

// The caption must be one that buildLayout put in summary_; an unknown one would yield a null
// label, which is dereferenced here.
void TQORCoyOpsForm::setSummaryValue(const QString& caption, sys::Money value)
{
    summary_.value(caption)->setText(value.text());
}

void TQORCoyOpsForm::DateChange()
{
    // Ignores dates set by code and changes made while no connection is open.
    if (settingDates_ || !hasConnection())
        return;
    // The end must be later than the start. With both on 10 May nothing is recomputed, and the
    // label and totals go on showing the previous range together.
    if (EndDatePicker->date() <= StartDatePicker->date())
        return;
    setRangeText(QStringLiteral("Summary between :  "));
    CalculateSummary();
}

// Recomputes all totals for the chosen range; the customer totals follow from the call at the end,
// so callers need only this method.
void TQORCoyOpsForm::CalculateSummary()
{
    if (!hasConnection())
        return;
    try {
        // The whole summary is fetched before the first label changes, so a database error leaves
        // the old ledger figures complete and never a mix of two ranges. The customer totals are
        // still tried after such an error.
        const LedgerSummary s = ledgerSummary(connection(), iCoyCode, StartDatePicker->date(), EndDatePicker->date());
        setSummaryValue(LedgerCaptions[0], s.staffCharges);
        setSummaryValue(LedgerCaptions[1], s.staffCost);
        setSummaryValue(LedgerCaptions[2], s.overheads);
        setSummaryValue(LedgerCaptions[3], s.materialsCharges);
        setSummaryValue(LedgerCaptions[4], s.materialsCost);
        setSummaryValue(LedgerCaptions[5], s.plantCharges);
        setSummaryValue(LedgerCaptions[6], s.plantCost);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    CalculateCustomerTotals();
}

void TQORCoyOpsForm::CalculateCustomerTotals()
{
    if (!hasConnection())
        return;
    try {
        // Works like the ledger part: fetched whole, then spread over the labels, with a failure
        // reported and the old figures kept.
        const CustomerTotals t = customerTotals(connection(), iCoyCode, StartDatePicker->date(), EndDatePicker->date());
        setSummaryValue(CustomerCaptions[0], t.invoiced);
        setSummaryValue(CustomerCaptions[1], t.paid);
        setSummaryValue(CustomerCaptions[2], t.outstanding);
        setSummaryValue(CustomerCaptions[3], t.writtenOff);
        setSummaryValue(CustomerCaptions[4], t.credits);
        setSummaryValue(CustomerCaptions[5], t.debits);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Shows the job cards of the selected customer. The old cards are dropped first, so with no row,
// an unknown customer or a failed query the grid never shows another customer's jobs.
void TQORCoyOpsForm::CustomerRowChange()
{
    if (!hasConnection())
        return;
    // The grid must release the query before reset() destroys it.
    JobGrid->clearSource();
    jobs_.reset();
    if (CustomerGrid->currentRow() < 0)
        return;
    const QString clientCoy = CustomerGrid->currentValue(QStringLiteral("CLIENTCOY")).toString().trimmed();
    try {
        // Looks the customer up again, since the row on show may have been deleted since the list
        // was read. If it is gone, the job grid stays empty.
        const bool known = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE CLIENTCOY = ?"),
                                               {clientCoy}).toInt() > 0;
        if (!known)
            return;
        jobs_ = std::make_unique<db::Query>(connection());
        // Every row selected has the same CLIENTCOY, so in effect db::identity() decides the order
        // of the cards.
        jobs_->setSql(QStringLiteral("SELECT * FROM CLIJOBS WHERE CLIENTCOY = :clientCoy ORDER BY CLIENTCOY, ") + db::identity());
        jobs_->bind(QStringLiteral("clientCoy"), clientCoy);
        jobs_->open();
        JobGrid->setSource(jobs_.get());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TQORCoyOpsForm::CustomerMaintenanceBtnClick()
{
    ui::openScreen(QStringLiteral("Customers"), this, iCoyCode);
    // Activation after the form closes reopens the customers and the job cards follow.
}

// The centre's screens are opened for its company; activation afterwards reopens the customers and
// recomputes the summary, which covers what each one may have changed.

void TQORCoyOpsForm::QuotesBtnClick()
{
    ui::openScreen(QStringLiteral("Job quotes"), this, iCoyCode);
}

void TQORCoyOpsForm::MaintainJobsBtnClick()
{
    ui::openScreen(QStringLiteral("Maintain jobs"), this, iCoyCode);
}

void TQORCoyOpsForm::LedgersBtnClick()
{
    ui::openScreen(QStringLiteral("Ledger entries"), this, iCoyCode);
}

void TQORCoyOpsForm::BillFromLedgersBtnClick()
{
    ui::openScreen(QStringLiteral("Jobs progress"), this, iCoyCode);
}

void TQORCoyOpsForm::MaintainInvoicesBtnClick()
{
    ui::ScreenContext context(this, iCoyCode);
    // Passes on the selected customer's code along with the company.
    context.code = CustomerGrid->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    ui::openScreen(QStringLiteral("Customer invoices"), context);
}

void TQORCoyOpsForm::MaintainReceiptsBtnClick()
{
    ui::openScreen(QStringLiteral("Invoice payments"), this, iCoyCode);
}

void TQORCoyOpsForm::JobWriteOffsBtnClick()
{
    ui::ScreenContext context(this, iCoyCode);
    context.caption = QStringLiteral("Maintain Client write offs for :  ") + BusNameEdit->text().trimmed();
    ui::openScreen(QStringLiteral("Write-offs"), context);
    // Sums again at once for the current dates, as write-offs are among the totals shown.
    CalculateSummary();
}

void TQORCoyOpsForm::StaffTimesheetsBtnClick()
{
    ui::openScreen(QStringLiteral("Staff timesheets"), this, iCoyCode);
}

void TQORCoyOpsForm::JobsLabelBtnClick()
{
    // A label belongs to one job card, so without any cards the button does nothing.
    if (JobGrid->isEmpty())
        return;
    ui::ScreenContext context(this, iCoyCode);
    context.code = JobGrid->currentValue(QStringLiteral("JOBNO")).toString().trimmed();
    ui::openScreen(QStringLiteral("Job label"), context);
}

void TQORCoyOpsForm::JobSheetBtnClick()
{
    ui::ScreenContext context(this, iCoyCode);
    // This screen is given the customer's code, where the label screen gets a job number.
    context.code = CustomerGrid->currentValue(QStringLiteral("CLICODE")).toString();
    ui::openScreen(QStringLiteral("Job sheet"), context);
}

void TQORCoyOpsForm::JobReportsBtnClick()
{
    ui::openScreen(QStringLiteral("Job reports"), this, iCoyCode);
}

void TQORCoyOpsForm::JobsTimetableBtnClick()
{
    ui::openScreen(QStringLiteral("Jobs timetable"), this, iCoyCode);
}

void TQORCoyOpsForm::StaffJobsBtnClick()
{
    ui::openScreen(QStringLiteral("Staff jobs"), this, iCoyCode);
}

void TQORCoyOpsForm::JobControlBtnClick()
{
    ui::openScreen(QStringLiteral("Jobs control"), this, iCoyCode);
}

void TQORCoyOpsForm::CustomerItemsBtnClick()
{
    ui::openScreen(QStringLiteral("Customer items"), this, iCoyCode);
}

void TQORCoyOpsForm::WorkshopSettingsBtnClick()
{
    ui::openScreen(QStringLiteral("Workshop settings"), this, iCoyCode);
}

void TQORCoyOpsForm::WorkshopControlBtnClick()
{
    // Built directly instead of through openScreen. It can live on the stack because showModal
    // returns only after it closes, and it is destroyed before its parent.
    TQORControlForm form(this);
    ui::showModal(form);
}

void TQORCoyOpsForm::ExitBtnClick()
{
    // Closes with Accepted, unlike the Rejected that FormActivate gives when the tables cannot be
    // opened.
    done(QDialog::Accepted);
}

} // namespace shell
