// The customer items hub.
#include "customers/CustItemsForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "customers/ItemActionsForm.h"
#include "customers/ItemsForm.h"
#include "customers/PMViewClientForm.h"
#include "customers/SelectedJobsForm.h"
#include "customers/ServiceHistoryForm.h"
#include "customers/ServiceItems.h"
#include "jobs/JobCards.h"
#include "jobs/POSServiceForm.h"
#include "jobs/SetServiceForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"

namespace customers {

namespace {

// Grid columns after the three fixed ones: ITEMID1 .. ITEMID4.
const QStringList kSortFields = {QStringLiteral("ITEMREGIO"), QStringLiteral("ITEMDESC"), QStringLiteral("CLICODE"),
                                 QStringLiteral("ITEMID1"),   QStringLiteral("ITEMID2"),  QStringLiteral("ITEMID3"),
                                 QStringLiteral("ITEMID4")};

// Lists a company's items by kind, active status and opening dates, and starts the dialogs that
// work on them. FormActivate does the set-up once per opening; after that each filter or title
// click goes through rebuildList, which reopens the shared items_ query and gives it back to the
// grid. Handlers that work on an item take it from the grid's current row, and those that may
// change the list rebuild it afterwards. Rows are found again by ITEMID, since a rebuild can move
// them.
void twoBeeps(const QString& text)
{
    ui::beep();
    ui::refuse(text);
}

} // namespace

// The signals are connected last, so the defaults set while the widgets are built do not run
// handlers on a half-built form.
TCustItemsForm::TCustItemsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CustItemsForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Customer items list."));

    ListTypeBox = new QComboBox(this);
    for (const ItemKind& kind : itemKinds())
        ListTypeBox->addItem(kind.listName, kind.code);
    // Adding the first entry makes a combo box select it; this undoes that, so no kind is chosen
    // until FormActivate knows the company's own.
    ListTypeBox->setCurrentIndex(-1);
    StartDatePicker = new QDateEdit(this);
    EndDatePicker = new QDateEdit(this);
    for (QDateEdit* picker : {StartDatePicker, EndDatePicker}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    }
    SearchLabel = new QLabel(QStringLiteral("Search by regio:"), this);
    RegioSrchEdit = new QLineEdit(this);
    DescSrchEdit = new QLineEdit(this);
    auto* statusBox = new QGroupBox(QStringLiteral("  Status  "), this);
    auto* statusLayout = new QHBoxLayout(statusBox);
    StatusGroup = new QButtonGroup(this);
    const QStringList statuses = {QStringLiteral("Active"), QStringLiteral("Inactive")};
    for (int i = 0; i < statuses.size(); ++i) {
        auto* radio = new QRadioButton(statuses.at(i), statusBox);
        // The button id is the position in the list, 0 for Active and 1 for Inactive, and
        // StatusGroupClick depends on it.
        StatusGroup->addButton(radio, i);
        statusLayout->addWidget(radio);
    }
    StatusGroup->button(0)->setChecked(true);

    DBGrid1 = new ui::DataGrid(this);
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    // The order is shared with kSortFields, which is indexed by column, and with applyKind, which
    // retitles columns 0 and 3 to 6. Moving a column means changing all three. The customer name
    // column sorts by CLICODE.
    DBGrid1->setColumns({
        {.field = QStringLiteral("ITEMREGIO"), .title = QStringLiteral("Rego No."), .width = 100, .minWidth = 100},
        {.field = QStringLiteral("ITEMDESC"), .title = QStringLiteral("Description"), .width = 250, .minWidth = 250},
        {.field = QStringLiteral("CUSTNAME"), .title = QStringLiteral("Customer name"), .width = 250, .minWidth = 250},
        {.field = QStringLiteral("ITEMID1"), .title = QStringLiteral("Vin No."), .width = 100},
        {.field = QStringLiteral("ITEMID2"), .title = QStringLiteral("Fuel type"), .width = 100},
        {.field = QStringLiteral("ITEMID3"), .title = QStringLiteral("WOF No."), .width = 100},
        {.field = QStringLiteral("ITEMID4"), .title = QStringLiteral("Year."), .width = 100},
    });

    const auto button = [this](const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    NewItemBtn = button(QStringLiteral("New item"), [this] { NewItemBtnClick(); });
    EditItemBtn = button(QStringLiteral("Edit item"), [this] { EditItemBtnClick(); });
    JobCardBtn = button(QStringLiteral("Create Job Card"), [this] { JobCardBtnClick(); });
    InvoiceBtn = button(QStringLiteral("New Invoice"), [this] { InvoiceBtnClick(); });
    NewCustomerBtn = button(QStringLiteral("New Customer"), [this] { NewCustomerBtnClick(); });
    ListJobsBtn = button(QStringLiteral("List jobs"), [this] { ListJobsBtnClick(); });
    HistoryBtn = button(QStringLiteral("Show service history"), [this] { HistoryBtnClick(); });
    ServicesBtn = button(QStringLiteral("Maintain services"), [this] { ServicesBtnClick(); });
    StandardServicesBtn = button(QStringLiteral("Standard services"), [this] { StandardServicesBtnClick(); });
    DeleteItemBtn = button(QStringLiteral("Delete item"), [this] { DeleteItemBtnClick(); });
    CloseBtn = button(QStringLiteral("Close"), [this] { CloseBtnClick(); });

    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("Select list type"), this), 0, 0);
    filters->addWidget(ListTypeBox, 1, 0);
    filters->addWidget(new QLabel(QStringLiteral("Opened between"), this), 0, 1);
    filters->addWidget(StartDatePicker, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("and :"), this), 0, 2);
    filters->addWidget(EndDatePicker, 1, 2);
    filters->addWidget(SearchLabel, 0, 3);
    filters->addWidget(RegioSrchEdit, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Search by description: "), this), 0, 4);
    filters->addWidget(DescSrchEdit, 1, 4);
    filters->addWidget(statusBox, 0, 5, 2, 1);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {NewItemBtn, EditItemBtn, JobCardBtn, InvoiceBtn, NewCustomerBtn, ListJobsBtn, HistoryBtn,
                           ServicesBtn, StandardServicesBtn, DeleteItemBtn})
        side->addWidget(b);
    side->addStretch();
    side->addWidget(CloseBtn);

    auto* centre = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(new QLabel(QStringLiteral("Double-click selected item to maintain actions"), this));
    gridColumn->addWidget(DBGrid1, 1);
    centre->addLayout(gridColumn, 1);
    centre->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(centre, 1);
    resize(1010, 640);

    // activated and idClicked fire only on the user's own choice, so code that sets the list type
    // or status must apply the effect itself. dateChanged and textChanged also fire when code sets
    // the value, hence the settingDates_ flag.
    connect(ListTypeBox, &QComboBox::activated, this, [this](int index) { ListTypeBoxChange(index); });
    connect(StatusGroup, &QButtonGroup::idClicked, this, [this](int id) { StatusGroupClick(id); });
    connect(StartDatePicker, &QDateEdit::dateChanged, this, [this] { DatePickerChange(); });
    connect(EndDatePicker, &QDateEdit::dateChanged, this, [this] { DatePickerChange(); });
    connect(RegioSrchEdit, &QLineEdit::textChanged, this, [this] { RegioSrchEditChange(); });
    connect(DescSrchEdit, &QLineEdit::textChanged, this, [this] { DescSrchEditChange(); });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

TCustItemsForm::~TCustItemsForm() = default;

// Activation can come more than once while the form is open; bTablesOpen keeps later ones from
// resetting the user's filters and rereading the list.
void TCustItemsForm::FormActivate()
{
    if (bTablesOpen)
        return;
    setBackgroundColour(ui::HubColour);
    try {
        connection();
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        bAutoNo = company.autoCustomerCodes;
        // A company without settings gets the first kind in the list.
        const int kind = company.found ? kindIndexForControlCode(company.itemType) : 0;
        items_ = std::make_unique<db::Query>(connection());
        // Set by hand along with the button, because checking a button from code does not run
        // StatusGroupClick.
        iItemActive = 1;
        StatusGroup->button(0)->setChecked(true);
        // Each setDate would otherwise run DatePickerChange, the first time with only one end of
        // the range set. If today is 10 March 2025, the range becomes 10 March 2024 to 10 March
        // 2025.
        settingDates_ = true;
        StartDatePicker->setDate(sys::today().addDays(-365));
        EndDatePicker->setDate(sys::today());
        settingDates_ = false;
        lastStart_ = StartDatePicker->date();
        lastEnd_ = EndDatePicker->date();
        ListTypeBox->setCurrentIndex(kind);
        // Must come before rebuildList, which filters on the sItemType set here.
        applyKind(kind);
        setWindowTitle(QStringLiteral("Customer items list."));
        rebuildList(QStringLiteral("ITEMREGIO"), true);
        // Set last, so that if connecting or reading the settings fails, the next activation tries
        // again. A failure in the list query does not count, as rebuildList reports it itself and
        // returns normally.
        bTablesOpen = true;
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TCustItemsForm::FormClose()
{
    // Taken down in order of dependence: the grid reads the query, and the query uses the
    // connection. Clearing bTablesOpen then lets the next activation set everything up afresh.
    DBGrid1->clearSource();
    items_.reset();
    closeConnection();
    bTablesOpen = false;
}

// Switches sItemType and the wording of the screen to another kind but does not reread the list;
// callers follow it with rebuildList. An index outside the list, such as -1, empties sItemType and
// leaves the titles as they were.
void TCustItemsForm::applyKind(int index)
{
    if (index < 0 || index >= itemKinds().size()) {
        sItemType.clear();
        return;
    }
    const ItemKind& kind = itemKinds().at(index);
    sItemType = kind.code;
    QList<ui::GridColumn> columns = DBGrid1->columns();
    columns[0].title = kind.gridTitles.at(0);
    // Titles 1 to 4 go to columns 3 to 6 (ITEMID1 to ITEMID4), so each kind needs five titles.
    // Description and customer name, columns 1 and 2, keep theirs.
    for (int i = 1; i <= 4; ++i)
        columns[2 + i].title = kind.gridTitles.at(i);
    DBGrid1->setColumns(columns);
    SearchLabel->setText(kind.searchLabel);
}

// Rereads the list with the filters now on the screen. The order field is remembered so that a
// later filter change keeps the same sort column. Does nothing until FormActivate has created the
// query.
void TCustItemsForm::rebuildList(const QString& orderField, bool descending, qint64 keepItem)
{
    if (!items_)
        return;
    orderField_ = orderField;
    try {
        // The grid is detached first because the query it reads from is about to be reopened. If
        // that fails, the grid stays without a source.
        DBGrid1->clearSource();
        ItemListFilter filter;
        filter.coyCode = iCoyCode;
        filter.from = StartDatePicker->date();
        filter.to = EndDatePicker->date();
        filter.active = iItemActive;
        filter.itemType = sItemType;
        filter.orderField = orderField;
        filter.descending = descending;
        openItemList(*items_, filter);
        DBGrid1->setSource(items_.get());
        // Row 0 is the fallback, or no row when the list is empty. A keepItem of 0 means there is
        // nothing to find again, and an item the filters now hide also leaves the first row
        // selected.
        int select = !DBGrid1->isEmpty() ? 0 : -1;
        if (keepItem != 0)
            for (int row = 0; row < DBGrid1->rowCount(); ++row)
                if (DBGrid1->value(row, QStringLiteral("ITEMID")).toLongLong() == keepItem)
                    select = row;
        if (select >= 0)
            DBGrid1->setCurrentRow(select);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TCustItemsForm::ListTypeBoxChange(int index)
{
    applyKind(index);
    // Anything other than ASC, an empty value included, counts as descending, in line with the
    // descending order the form opens with.
    rebuildList(orderField_, sSortOrder != QLatin1String("ASC"));
}

void TCustItemsForm::StatusGroupClick(int index)
{
    // Turns the button id into the stored flag: id 0 (Active) gives 1, id 1 (Inactive) gives 0.
    iItemActive = index == 0 ? 1 : 0;
    rebuildList(orderField_, sSortOrder != QLatin1String("ASC"));
}

void TCustItemsForm::DatePickerChange()
{
    if (settingDates_)
        return;
    // A reversed range is refused before the list is touched, so the rows shown stay. Equal dates
    // pass and give a range of one day.
    if (EndDatePicker->date() < StartDatePicker->date()) {
        twoBeeps(QStringLiteral("The 'Opened date' must be before the 'and' date."));
        return;
    }
    lastStart_ = StartDatePicker->date();
    lastEnd_ = EndDatePicker->date();
    rebuildList(orderField_, sSortOrder != QLatin1String("ASC"));
}

void TCustItemsForm::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= kSortFields.size())
        return;
    TitleRow->setBoldSection(column);
    // One direction is shared by all the columns and flips on every click, even on a different
    // title: if a click on the registration sorts descending, a click on the description next
    // sorts ascending.
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    rebuildList(kSortFields.at(column), sSortOrder == QLatin1String("DESC"));
}

// Selects the first row whose registration is exactly the given one, case included. When none is
// listed it returns false and leaves the selection alone.
bool TCustItemsForm::selectRegistration(const QString& regio)
{
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        if (DBGrid1->value(row, QStringLiteral("ITEMREGIO")).toString() == regio) {
            DBGrid1->setCurrentRow(row);
            return true;
        }
    return false;
}

// Looks up the typed text in the database, then selects the row with the registration found. The
// lookup is not given the date, status or kind filters, so it can find an item that is not in the
// list; the selection then stays put.
void TCustItemsForm::RegioSrchEditChange()
{
    // The box can change while no connection is open, and an emptied box should not move the
    // selection.
    if (!hasConnection() || RegioSrchEdit->text().isEmpty())
        return;
    try {
        const QString regio = findItemRegistration(connection(), iCoyCode, ItemSearch::Registration, RegioSrchEdit->text());
        if (!regio.isEmpty())
            selectRegistration(regio);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TCustItemsForm::DescSrchEditChange()
{
    if (!hasConnection() || DescSrchEdit->text().isEmpty())
        return;
    try {
        // Searches descriptions but gets a registration back, so the row is still picked by
        // registration. If several rows share it, the first is selected.
        const QString regio = findItemRegistration(connection(), iCoyCode, ItemSearch::Description, DescSrchEdit->text());
        if (!regio.isEmpty())
            selectRegistration(regio);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Copies the current row's values for a dialog, along with a pointer to this form's connection,
// which must stay open while the dialog uses it. Without a current row the id is 0 and the texts
// are empty, which is what a new item gets when the list is empty.
ServiceItemContext TCustItemsForm::itemContext()
{
    return {.connection = &connection(),
            .coyCode = iCoyCode,
            .itemId = currentItemId(),
            .cliCode = currentValue(QStringLiteral("CLICODE")),
            .regio = currentValue(QStringLiteral("ITEMREGIO")),
            .desc = currentValue(QStringLiteral("ITEMDESC"))};
}

qint64 TCustItemsForm::currentItemId() const
{
    // The 0 for no row is the same value rebuildList takes as no item to keep.
    return DBGrid1->currentRow() >= 0 ? DBGrid1->currentValue(QStringLiteral("ITEMID")).toLongLong() : 0;
}

QString TCustItemsForm::currentValue(const QString& field) const
{
    return DBGrid1->currentRow() >= 0 ? DBGrid1->currentValue(field).toString() : QString();
}

int TCustItemsForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TCustItemsForm::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty())
        return;
    // Noted before the dialog opens, so the same item can be selected again after the rebuild
    // wherever it lands.
    const qint64 item = currentItemId();
    TItemActionsForm form(this);
    form.item = itemContext();
    form.setWindowTitle(QStringLiteral("Actions for: ") + form.item.desc);
    ui::showModal(form);
    rebuildList(orderField_, sSortOrder != QLatin1String("ASC"), item);
}

void TCustItemsForm::NewItemBtnClick()
{
    TItemsForm form(this);
    form.sItemType = sItemType;
    form.item = itemContext();
    form.bEdit = false;
    ui::showModal(form);
    // Selects whichever id the dialog leaves in form.item. If it leaves the field alone, that is
    // the row that was current before.
    rebuildList(QStringLiteral("ITEMREGIO"), true, form.item.itemId);
}

void TCustItemsForm::EditItemBtnClick()
{
    if (DBGrid1->isEmpty()) {
        twoBeeps(QStringLiteral("No items to edit. Click 'New item' instead."));
        return;
    }
    const qint64 item = currentItemId();
    TItemsForm form(this);
    form.sItemType = sItemType;
    form.item = itemContext();
    form.bEdit = true;
    ui::showModal(form);
    // Goes back to descending registration order whatever column was sorted before, then finds the
    // edited item by its id.
    rebuildList(QStringLiteral("ITEMREGIO"), true, item);
}

// Creates a job card for the current item straight from its row, with no entry dialog; the user is
// asked only when the item already has one.
void TCustItemsForm::JobCardBtnClick()
{
    if (DBGrid1->isEmpty() || !hasConnection())
        return;
    const QString itemId = QString::number(currentItemId());
    const QString cliCode = currentValue(QStringLiteral("CLICODE"));
    try {
        // The question comes up only if a job card exists, because && stops at the first false.
        // Answering No ends the handler with nothing created.
        if (jobs::itemHasJobCard(connection(), iCoyCode, itemId)
            && !ui::askYesNo(QStringLiteral("This item already has a job set up. Do you want to create another?")))
            return;
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    jobs::NewJobCardRequest request;
    request.coyCode = iCoyCode;
    request.cliCode = cliCode;
    QString desc = currentValue(QStringLiteral("ITEMDESC"));
    // For the GEN kind the first three id fields are added to the description, each after a space
    // even when empty: Pump with A1, nothing and B2 becomes "Pump A1  B2", with two spaces before
    // B2.
    if (sItemType == QLatin1String("GEN"))
        for (const char* field : {"ITEMID1", "ITEMID2", "ITEMID3"})
            desc += QLatin1Char(' ') + currentValue(QLatin1String(field));
    request.description = desc;
    request.regioId = currentValue(QStringLiteral("ITEMREGIO"));
    request.itemId = itemId;
    const QDate itemDate = DBGrid1->currentValue(QStringLiteral("ITEMDATE")).toDate();
    const QDate today = sys::today();
    // The end date is never in the past. If today is 10 March, an item dated 5 March or without a
    // date gives 11 March, one dated 10 March keeps 10 March, and one dated 20 March keeps 20
    // March.
    request.endDate = !itemDate.isValid() || itemDate < today ? today.addDays(1) : itemDate;
    const jobs::NewJobCardResult result = jobs::createCustomerJobCard(connection(), request, today);
    switch (result.outcome) {
    case jobs::JobCardOutcome::ClientNotFound:
        twoBeeps(jobs::clientNotFoundText(cliCode));
        break;
    case jobs::JobCardOutcome::Failed:
        twoBeeps(jobs::kJobCardFailed);
        break;
    case jobs::JobCardOutcome::Created:
        // Success goes through the same message call as the refusals, but without the extra beep
        // of twoBeeps.
        ui::refuse(jobs::jobCardCreatedText(cliCode, result.suffix));
        break;
    }
}

void TCustItemsForm::InvoiceBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    const qint64 item = currentItemId();
    ui::ScreenContext invoice(this, iCoyCode);
    invoice.code = currentValue(QStringLiteral("CLICODE"));
    invoice.description = currentValue(QStringLiteral("ITEMDESC"));
    invoice.details = item;
    ui::openScreen(QStringLiteral("Customer item invoice"), invoice);
    // The list is not reread after the invoice screen, so this only puts the selection back on the
    // item the invoice was opened for.
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        if (DBGrid1->value(row, QStringLiteral("ITEMID")).toLongLong() == item)
            DBGrid1->setCurrentRow(row);
}

void TCustItemsForm::NewCustomerBtnClick()
{
    TPMViewClientForm form(this);
    form.iCoyCode = iCoyCode;
    // The numbering setting was read at activation, so a change made to it since then takes effect
    // only when this form is opened again.
    form.bAutoNo = bAutoNo;
    ui::showModal(form);
}

void TCustItemsForm::ListJobsBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    TSelectedJobsForm form(this);
    form.iCoyCode = iCoyCode;
    // Passes the customer's key and no item id, so the jobs are chosen by the customer of the
    // current row, not by the item.
    form.sClientCoy = currentValue(QStringLiteral("CLIENTCOY"));
    ui::showModal(form);
}

void TCustItemsForm::HistoryBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    TServiceHistoryForm form(this);
    form.item = itemContext();
    ui::showModal(form);
}

void TCustItemsForm::ServicesBtnClick()
{
    // Works on the company rather than on an item, so it needs no current row and opens on an
    // empty list too.
    jobs::TPOSServiceForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCustItemsForm::StandardServicesBtnClick()
{
    jobs::TSetServiceForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TCustItemsForm::DeleteItemBtnClick()
{
    if (DBGrid1->isEmpty() || !hasConnection())
        return;
    if (!ui::askYesNo(QStringLiteral("Confirm you wish to delete this item.")))
        return;
    if (!deleteItem(connection(), iCoyCode, currentItemId()))
        twoBeeps(kItemDeleteFailed);
    // Runs whether or not the deletion worked, so the grid shows what is really on file. No item
    // is kept, so the first row becomes current.
    rebuildList(QStringLiteral("ITEMREGIO"), true);
}

void TCustItemsForm::CloseBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace customers
