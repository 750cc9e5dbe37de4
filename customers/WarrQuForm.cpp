// The actions centre.
#include "customers/WarrQuForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "company/LinkKeys.h"
#include "customers/ClientAddressForm.h"
#include "customers/ClientPhoneForm.h"
#include "customers/ClientReminderForm.h"
#include "customers/CustomerActions.h"
#include "customers/CustomerForm.h"
#include "customers/CustomerLists.h"
#include "customers/CustomerRecords.h"
#include "customers/ReminderForm.h"
#include "customers/SelectedJobsForm.h"
#include "customers/WarrantyForm.h"
#include "invoicing/BillingForm.h"
#include "jobs/JobCards.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace customers {

namespace {

// Lists a company's actions in a grid and opens related screens for the customer of the selected
// row. FormActivate prepares the connection, the query and the default dates; after that each
// filter, search or sort ends in refresh, which rebuilds the filter and reopens the one query
// behind the grid. A row change looks up that customer's email address for the email button.
// Several buttons need a selected row, while the company lists need only the company. The grid
// reads from the query and the query from the connection, so FormClose lets go of them in that
// order.
const QColor kMoneyGreen(192, 220, 192);
const QColor kSkyBlue(166, 202, 240);
const QColor kSilver(192, 192, 192);

// One company list at a time: they all preview under the same caption.
template <class List>
void previewCompanyList(int coyCode, QWidget* parent)
{
    // The shared caption identifies an open preview, so a second list is refused before it is
    // built.
    if (report::Preview::refuseIfOpen(kListPreviewCaption, kListAlreadyActive))
        return;
    List list;
    // The list classes take the company as text. A class used with this template needs an iCoyCode
    // string and a Preview(parent) method.
    list.iCoyCode = QString::number(coyCode);
    list.Preview(parent);
}

// Column backgrounds by what they hold (customer, dates from, dates due), dates as "d mmm yyyy".
class ActionColumnsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Only text of exactly this shape is treated as a date: "05/03/2024" is shown as "5 Mar
        // 2024". Other values keep the standard display. Only the display changes, not the value
        // in the grid.
        const QDate date = QDate::fromString(value.toString(), QStringLiteral("dd/MM/yyyy"));
        if (date.isValid())
            return QLocale(QLocale::English).toString(date, QStringLiteral("d MMM yyyy"));
        return QStyledItemDelegate::displayText(value, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it fills the option from the model and could overwrite
        // a brush set earlier.
        QStyledItemDelegate::initStyleOption(option, index);
        const int column = index.column();
        // The numbers follow the order given to setColumns: 3 and 4 are the start date and time, 5
        // and 6 the due date and time. Columns 0, 1, 2 and 7 fall through to green. Moving a
        // column means changing these numbers too.
        option->backgroundBrush = column == 3 || column == 4 ? kSkyBlue : column == 5 || column == 6 ? kSilver : kMoneyGreen;
    }
};

const QString kReportCaption = QStringLiteral("Registrations report");

} // namespace

TWarrQuForm::TWarrQuForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("WarrQuForm"))
{
    setHelpContext(1750);
    setWindowTitle(QStringLiteral("Actions management."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    IdSrchEdit = new QLineEdit(this);
    DescSrchEdit = new QLineEdit(this);
    auto* statusBox = new QGroupBox(QStringLiteral(" Status  "), this);
    auto* statusLayout = new QHBoxLayout(statusBox);
    StatusGroup = new QButtonGroup(this);
    const QStringList statuses = {QStringLiteral("All "), QStringLiteral("Open only"), QStringLiteral("Closed only")};
    // The button id is the position in this list, and refresh casts it straight to ActionStatus,
    // so the order of the captions must match that enum.
    for (int i = 0; i < statuses.size(); ++i) {
        auto* radio = new QRadioButton(statuses.at(i), statusBox);
        StatusGroup->addButton(radio, i);
        statusLayout->addWidget(radio);
    }
    StatusGroup->button(0)->setChecked(true);
    FromPicker = new QDateEdit(this);
    ToPicker = new QDateEdit(this);
    for (QDateEdit* picker : {FromPicker, ToPicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    }
    JobsHint = new QLabel(QStringLiteral("Double-click/tap to list jobs of the current customer"), this);
    JobCardBtn = new QPushButton(QStringLiteral("Create job card from selected action"), this);

    DBGrid1 = new ui::DataGrid(this);
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    // Positions matter here: ActionColumnsDelegate colours by column number and DBGrid1TitleClick
    // chooses the sort field by it.
    DBGrid1->setColumns({
        {.field = QStringLiteral("FULLNAME"), .title = QStringLiteral("Name"), .width = 160},
        {.field = QStringLiteral("CONDESC"), .title = QStringLiteral("Action"), .width = 300, .minWidth = 300},
        {.field = QStringLiteral("KEYCODE"), .title = QStringLiteral("Id Code"), .width = 100, .minWidth = 100},
        {.field = QStringLiteral("OPENDATE"), .title = QStringLiteral("From"), .width = 95},
        {.field = QStringLiteral("BEGINACT"), .title = QStringLiteral(" Start time"), .width = 75},
        {.field = QStringLiteral("CONDATE"), .title = QStringLiteral("Expires/Due "), .width = 95},
        {.field = QStringLiteral("FINACT"), .title = QStringLiteral("Time"), .width = 70,
         .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.field = QStringLiteral("PAID"), .title = QStringLiteral("Payment"), .width = 75,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    DBGrid1->setItemDelegate(new ActionColumnsDelegate(DBGrid1));
    // Keeps the stored email address in line with the selected row.
    DBGrid1->setRowChanged([this](int) { lookUpCurrent(); });

    const auto button = [this](const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    ContactActionsBtn = button(QStringLiteral("Contact's actions"), [this] { ContactActionsBtnClick(); });
    PhoneListBtn = button(QStringLiteral("Phone list"), [this] { PhoneListBtnClick(); });
    RemindersBtn = button(QStringLiteral("Reminders"), [this] { RemindersBtnClick(); });
    AddressesBtn = button(QStringLiteral("Contact addresses"), [this] { AddressesBtnClick(); });
    EmailBtn = button(QStringLiteral("Email"), [this] { EmailBtnClick(); });
    CustomersBtn = button(QStringLiteral("Customers"), [this] { CustomersBtnClick(); });
    InvoicesBtn = button(QStringLiteral("Invoices"), [this] { InvoicesBtnClick(); });
    ActionsBtn = button(QStringLiteral("Actions"), [this] { ActionsBtnClick(); });
    BackBtn = button(QStringLiteral("Back"), [this] { BackBtnClick(); });
    connect(JobCardBtn, &QPushButton::clicked, this, [this] { JobCardBtnClick(); });

    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Search for id code : "), this), 0, 0);
    filters->addWidget(IdSrchEdit, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Action :"), this), 1, 0);
    filters->addWidget(DescSrchEdit, 1, 1);
    filters->addWidget(statusBox, 0, 2, 2, 1);
    filters->addWidget(new QLabel(QStringLiteral("Actions between :"), this), 0, 3);
    filters->addWidget(FromPicker, 0, 4);
    filters->addWidget(new QLabel(QStringLiteral("and :"), this), 1, 3);
    filters->addWidget(ToPicker, 1, 4);
    filters->setColumnStretch(1, 1);

    auto* navigation = new QHBoxLayout;
    navigation->addWidget(new ui::RecordNavigator(this, DBGrid1));
    navigation->addSpacing(12);
    navigation->addWidget(JobsHint);
    navigation->addStretch();
    navigation->addWidget(JobCardBtn);

    auto* panel = new QHBoxLayout;
    for (QPushButton* b : {ContactActionsBtn, PhoneListBtn, RemindersBtn, AddressesBtn, EmailBtn, CustomersBtn,
                           InvoicesBtn, ActionsBtn})
        panel->addWidget(b);
    panel->addStretch();
    panel->addWidget(BackBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(navigation);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(panel);
    resize(1010, 600);

    // idClicked comes from a user's click and not from setChecked, so resetting the status in
    // FormActivate reads nothing. dateChanged also fires for dates set by code, which is why
    // settingUp_ exists.
    connect(StatusGroup, &QButtonGroup::idClicked, this, [this] { StatusGroupClick(); });
    connect(FromPicker, &QDateEdit::dateChanged, this, [this] { DatePickerChange(); });
    connect(ToPicker, &QDateEdit::dateChanged, this, [this] { DatePickerChange(); });
    connect(IdSrchEdit, &QLineEdit::textChanged, this, [this] { IdSrchEditChange(); });
    connect(DescSrchEdit, &QLineEdit::textChanged, this, [this] { DescSrchEditChange(); });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

// Defined here, where db::Query is a complete type for the unique_ptr to destroy.
TWarrQuForm::~TWarrQuForm() = default;

int TWarrQuForm::status() const
{
    // checkedId is -1 when no button is checked; that is read as 0, the "All" choice.
    return std::max(0, StatusGroup->checkedId());
}

void TWarrQuForm::FormActivate()
{
    bOnEnd = false;
    try {
        // Asked for inside the try so that a failed connection is reported and activation stops
        // before the query is made. With no query, refresh returns at once.
        connection();
        // The presence of this table decides whether the job features are offered. The button and
        // the hint are hidden without it, and the handlers for job cards and double-clicks test
        // the same flag.
        bIsWS = connection().hasTable(QStringLiteral("Timcode.dbf"));
        if (bIsWS)
            setBackgroundColour(ui::HubColour);
        JobCardBtn->setVisible(bIsWS);
        JobsHint->setVisible(bIsWS);
        actions_ = std::make_unique<db::Query>(connection());
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // Each setDate can fire dateChanged. Without the flag, the list could be read up to twice
    // more, and each read would flip bOnEnd and with it the sort field.
    settingUp_ = true;
    // The default span runs from yesterday to a week ahead: on 10 May it is 9 May to 17 May.
    FromPicker->setDate(sys::today().addDays(-1));
    ToPicker->setDate(sys::today().addDays(7));
    StatusGroup->button(0)->setChecked(true);
    settingUp_ = false;
    refresh(ActionSearch::None, QString(), QStringLiteral("OPENDATE"));
    sSortOrder = QStringLiteral("DESC");
    setWindowTitle(QStringLiteral("Actions management."));
}

void TWarrQuForm::FormClose()
{
    // The grid must drop the query before it is destroyed, and the query must go before its
    // connection closes.
    DBGrid1->clearSource();
    actions_.reset();
    closeConnection();
}

// The single path by which the list is read. It takes the status and dates from the controls,
// while the caller supplies the search and the sort field, so a search typed earlier applies only
// if the caller passes it again.
void TWarrQuForm::refresh(ActionSearch search, const QString& text, const QString& orderField)
{
    if (!actions_)
        return;
    ActionListFilter filter;
    filter.coyCode = iCoyCode;
    filter.conCode = sConCode;
    filter.search = search;
    filter.text = text.trimmed();
    filter.status = static_cast<ActionStatus>(status());
    filter.from = FromPicker->date();
    filter.to = ToPicker->date();
    filter.orderField = orderField;
    filter.descending = sSortOrder == QLatin1String("DESC");
    try {
        // Detached first, because reopening the query would change the rows under a grid still
        // showing them. After an error the grid stays without a source.
        DBGrid1->clearSource();
        openActionList(*actions_, filter);
        DBGrid1->setSource(actions_.get());
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Called even when the list is empty or the read failed, so the address of a row no longer
    // shown is cleared.
    lookUpCurrent();
}

// Changes the sort field at each call. After activation bOnEnd is false, so the first call sorts
// by OPENDATE, the second by CONDATE, and so on. It passes no search text, so the list is no
// longer narrowed by what the search boxes hold.
void TWarrQuForm::refreshByStatus()
{
    bOnEnd = !bOnEnd;
    refresh(ActionSearch::None, QString(), bOnEnd ? QStringLiteral("OPENDATE") : QStringLiteral("CONDATE"));
}

void TWarrQuForm::lookUpCurrent()
{
    // Cleared before the early return, so that without a row or a connection no earlier customer's
    // address remains.
    sEmail_.clear();
    if (!hasConnection() || DBGrid1->currentRow() < 0)
        return;
    try {
        // CLIENTCOY holds customer and company in one key, so linkKey has to build the value from
        // both.
        sEmail_ = connection()
                      .scalar(QStringLiteral("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = ?"),
                               {company::linkKey(currentValue(QStringLiteral("CLICODE")), iCoyCode)})
                      .toString();
    } catch (const db::Error&) {
        // Failure is silent because this runs at each row change, where a message would interrupt
        // browsing. The address is then simply empty.
        sEmail_.clear();
    }
}

void TWarrQuForm::StatusGroupClick()
{
    refreshByStatus();
}

void TWarrQuForm::DatePickerChange()
{
    if (!settingUp_)
        refreshByStatus();
}

// Reads the list again at each keystroke. The two search boxes do not combine: typing in one
// searches by that box alone.
void TWarrQuForm::IdSrchEditChange()
{
    refresh(ActionSearch::IdCode, IdSrchEdit->text(), QStringLiteral("CONDATE"));
}

void TWarrQuForm::DescSrchEditChange()
{
    refresh(ActionSearch::Description, DescSrchEdit->text(), QStringLiteral("CONDATE"));
}

void TWarrQuForm::DBGrid1TitleClick(int column)
{
    // The direction flips before the list is read, so the read already uses the new one: DESC
    // becomes ASC, and a value other than DESC becomes DESC.
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // Columns 0, 2 and 4 get a bold title; the others pass -1.
    TitleRow->setBoldSection(column == 0 || column == 2 || column == 4 ? column : -1);
    switch (column) {
    // Columns 0 to 2 keep the id code search and change only the field sorted by. The name column
    // sorts by customer code, not by the name displayed.
    case 0:
        refresh(ActionSearch::IdCode, IdSrchEdit->text(), QStringLiteral("CLICODE"));
        break;
    case 1:
        refresh(ActionSearch::IdCode, IdSrchEdit->text(), QStringLiteral("CONDESC"));
        break;
    case 2:
        refresh(ActionSearch::IdCode, IdSrchEdit->text(), QStringLiteral("KEYCODE"));
        break;
    // Clicking the start time title alternates between the two date fields through
    // refreshByStatus, and drops the search.
    case 4:
        refreshByStatus();
        break;
    default:
        break;
    }
}

int TWarrQuForm::rowCount() const
{
    return DBGrid1->rowCount();
}

// Gives an empty string when no row is selected, so callers that need a real customer test the
// grid first.
QString TWarrQuForm::currentValue(const QString& field) const
{
    return DBGrid1->currentRow() >= 0 ? DBGrid1->currentValue(field).toString() : QString();
}

void TWarrQuForm::DBGrid1DblClick()
{
    // Double-click is limited like the hint beside the grid, which is hidden when bIsWS is false.
    if (!bIsWS || DBGrid1->isEmpty())
        return;
    TSelectedJobsForm form(this);
    form.iCoyCode = iCoyCode;
    form.sClientCoy = currentValue(QStringLiteral("CLIENTCOY"));
    ui::showModal(form);
}

// Turns the selected action into a job card: its description, id code and due date become the
// card's. The customer code is kept in a local because both the request and the message need it.
void TWarrQuForm::JobCardBtnClick()
{
    if (!bIsWS || DBGrid1->isEmpty() || !hasConnection())
        return;
    const QString cliCode = currentValue(QStringLiteral("CLICODE"));
    jobs::NewJobCardRequest request;
    request.coyCode = iCoyCode;
    request.cliCode = cliCode;
    request.description = currentValue(QStringLiteral("CONDESC"));
    request.regioId = currentValue(QStringLiteral("KEYCODE"));
    request.endDate = DBGrid1->currentValue(QStringLiteral("CONDATE")).toDate();
    const jobs::NewJobCardResult result = jobs::createCustomerJobCard(connection(), request);
    // Each outcome gets a message, and only the two failures beep as well. The new number in the
    // success text comes from the result's suffix.
    switch (result.outcome) {
    case jobs::JobCardOutcome::ClientNotFound:
        ui::beep();
        ui::refuse(jobs::clientNotFoundText(cliCode));
        break;
    case jobs::JobCardOutcome::Failed:
        ui::beep();
        ui::refuse(jobs::kJobCardFailed);
        break;
    case jobs::JobCardOutcome::Created:
        ui::refuse(jobs::jobCardCreatedText(cliCode, result.suffix));
        break;
    }
}

void TWarrQuForm::EmailBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    // Kept before the dialog opens, so that a new address is stored for the customer the email was
    // for, whatever row is current afterwards.
    const QString cliCode = currentValue(QStringLiteral("CLICODE"));
    // Looked up again because the address may have changed since the row was selected, for
    // instance through the customer screen or an earlier email.
    lookUpCurrent();
    mail::TEmailOrderForm form(this);
    form.iCoyCode = iCoyCode;
    form.sEmailAddress = sEmail_;
    form.sFileLoc.clear();
    form.sType.clear();
    form.RetainCheck->setVisible(true);
    // With id code AB12 the subject reads "Reminder notice:AB12".
    form.SubjectEdit->setText(QStringLiteral("Reminder notice:") + currentValue(QStringLiteral("KEYCODE")));
    form.bUseStandText = true;
    ui::showModal(form);
    // An empty sNewAddr means there is no address to store. The connection is tested again because
    // the dialog ran in between.
    if (form.sNewAddr.isEmpty() || !hasConnection())
        return;
    try {
        customers::setEmailAddress(connection(), company::linkKey(cliCode, iCoyCode), form.sNewAddr);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrQuForm::CustomersBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    TCustomerForm form(this);
    form.bFromJob = false;
    form.bFromClList = false;
    // The company and code are set before showModal, so the form has them when it is activated.
    // The invoice and action buttons follow the same order.
    form.sCliCode = currentValue(QStringLiteral("CLICODE"));
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TWarrQuForm::InvoicesBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    invoicing::TBillingForm form(this);
    form.iCoyCode = iCoyCode;
    form.sClientCode = currentValue(QStringLiteral("CLICODE"));
    // No invoice number is handed over, only the customer.
    form.sInvNum.clear();
    ui::showModal(form);
}

void TWarrQuForm::ActionsBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    TWarrantyForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = currentValue(QStringLiteral("CLICODE"));
    ui::showModal(form);
}

// Needs no selected row, because it passes on the company and no customer.
void TWarrQuForm::ContactActionsBtnClick()
{
    TReminderForm reminders(this);
    reminders.iCoyCode = iCoyCode;
    reminders.setWindowTitle(kReminderCaption);
    ui::showModal(reminders);
}

void TWarrQuForm::PhoneListBtnClick()
{
    previewCompanyList<TClientReminderForm>(iCoyCode, this);
}

void TWarrQuForm::RemindersBtnClick()
{
    previewCompanyList<TClientPhoneForm>(iCoyCode, this);
}

// Covers the whole company, so it also works when the grid is empty.
void TWarrQuForm::AddressesBtnClick()
{
    previewCompanyList<TClientAddressForm>(iCoyCode, this);
}

void TWarrQuForm::BackBtnClick()
{
    // Nothing is edited on this screen, so it can close without asking about unsaved changes.
    done(QDialog::Accepted);
}

} // namespace customers
