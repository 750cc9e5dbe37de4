// Maintenance of standard services and their items.
#include "jobs/SetServiceForm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "jobs/CodeTables.h"
#include "jobs/ListPOSServicesForm.h"
#include "jobs/StandardServices.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace jobs {

namespace {

// Maintains a company's standard services (QJSERVMENU) and the items of the selected one (QJMENU),
// shown in two grids and changed one row at a time. state_ decides which controls are enabled and
// which handlers act; setState is where it changes. Showing a service fills its boxes and reads
// its items. A successful save returns to browsing, reads the list again and selects the row
// worked on, while a refused save leaves the state and the typed text alone. iCoyCode has to be
// set before the form is activated, as the queries are opened then and released in FormClose.
const QString kWentWrong = QStringLiteral("Something went wrong. Cancel and try again.");

} // namespace

// Builds the controls and layouts and reads no data, because the company is not known until the
// caller sets iCoyCode. setState comes last: it touches widgets from all over the form, so they
// must exist by then.
TSetServiceForm::TSetServiceForm(QWidget* parent)
    : ui::DataForm(parent, QString(), ui::Placement::None)
{
    ServCodeEdit = new QLineEdit(this);
    // The limits of 30 and 250 characters are the widths of SERVICE and MENDESC in QJSERVMENU;
    // keep them in step.
    ServCodeEdit->setMaxLength(30);
    ServPickButton = new QToolButton(this);
    ServPickButton->setText(QStringLiteral("..."));
    MessageLabel = new QLabel(this);
    ServDescEdit = new QLineEdit(this);
    ServDescEdit->setMaxLength(250);
    ServiceGrid = new ui::DataGrid(this);
    ServiceGrid->setColumns({{.field = QStringLiteral("SERVICE"), .title = QStringLiteral("Service code"), .width = 140},
                             {.field = QStringLiteral("MENDESC"), .title = QStringLiteral("Description"), .width = 300}});
    // Follows the selection while browsing only: during an edit, showing a row would overwrite
    // what the user has typed.
    ServiceGrid->setRowChanged([this](int) {
        if (state_ == State::Browsing)
            showService();
    });
    NewServiceButton = new QPushButton(QStringLiteral("New service"), this);
    EditServiceButton = new QPushButton(QStringLiteral("Edit service"), this);
    SaveServiceButton = new QPushButton(QStringLiteral("Save"), this);
    CancelServiceButton = new QPushButton(QStringLiteral("Cancel"), this);
    DeleteServiceButton = new QPushButton(QStringLiteral("Delete"), this);
    BackButton = new QPushButton(QStringLiteral("Back"), this);
    // textChanged also fires when code sets the text. ServPickButtonClick relies on that to have a
    // picked code looked up, and the places that must not start a look-up block the signal.
    connect(ServCodeEdit, &QLineEdit::textChanged, this, [this] { ServCodeEditChange(); });
    connect(ServPickButton, &QToolButton::clicked, this, [this] { ServPickButtonClick(); });
    connect(NewServiceButton, &QPushButton::clicked, this, [this] { NewServiceButtonClick(); });
    connect(EditServiceButton, &QPushButton::clicked, this, [this] { EditServiceButtonClick(); });
    connect(SaveServiceButton, &QPushButton::clicked, this, [this] { SaveServiceButtonClick(); });
    connect(CancelServiceButton, &QPushButton::clicked, this, [this] { CancelServiceButtonClick(); });
    connect(DeleteServiceButton, &QPushButton::clicked, this, [this] { DeleteServiceButtonClick(); });
    connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });

    DetailsGroup = new QGroupBox(QStringLiteral("  Service details  "), this);
    ItemGrid = new ui::DataGrid(DetailsGroup);
    ItemGrid->setColumns({{.field = QStringLiteral("MENDESC"), .title = QStringLiteral("Description"), .width = 300},
                          {.field = QStringLiteral("MATCODE"), .title = QStringLiteral("Stock code"), .width = 120},
                          {.field = QStringLiteral("CURRENT"), .title = QStringLiteral("Quantity"), .width = 70}});
    ItemGrid->setRowChanged([this](int) {
        if (state_ == State::Browsing)
            showItem();
    });
    NewItemButton = new QPushButton(QStringLiteral("New description"), DetailsGroup);
    EditItemButton = new QPushButton(QStringLiteral("Edit description"), DetailsGroup);
    SaveItemButton = new QPushButton(QStringLiteral("Save"), DetailsGroup);
    CancelItemButton = new QPushButton(QStringLiteral("Cancel"), DetailsGroup);
    DeleteItemButton = new QPushButton(QStringLiteral("Delete"), DetailsGroup);
    connect(NewItemButton, &QPushButton::clicked, this, [this] { NewItemButtonClick(); });
    connect(EditItemButton, &QPushButton::clicked, this, [this] { EditItemButtonClick(); });
    connect(SaveItemButton, &QPushButton::clicked, this, [this] { SaveItemButtonClick(); });
    connect(CancelItemButton, &QPushButton::clicked, this, [this] { CancelItemButtonClick(); });
    connect(DeleteItemButton, &QPushButton::clicked, this, [this] { DeleteItemButtonClick(); });
    ItemPanel = new QGroupBox(QStringLiteral("  Maintain service description "), DetailsGroup);
    ItemDescEdit = new QLineEdit(ItemPanel);
    ItemDescEdit->setMaxLength(200);
    ItemStockCodeEdit = new ui::CodeBox(ItemPanel);
    ItemStockCodeEdit->setMaxLength(50);
    ItemQuantitySpin = new QSpinBox(ItemPanel);
    // Starting at 1 means that no item can be saved with a quantity of zero.
    ItemQuantitySpin->setRange(1, 9999);
    auto* itemForm = new QFormLayout(ItemPanel);
    itemForm->addRow(QStringLiteral("Description :"), ItemDescEdit);
    itemForm->addRow(QStringLiteral("Stock code :"), ItemStockCodeEdit);
    itemForm->addRow(QStringLiteral("Quantity :"), ItemQuantitySpin);

    auto* itemButtons = new QVBoxLayout;
    for (QPushButton* b : {NewItemButton, EditItemButton, SaveItemButton, CancelItemButton, DeleteItemButton})
        itemButtons->addWidget(b);
    itemButtons->addStretch();
    auto* itemTop = new QHBoxLayout;
    itemTop->addWidget(ItemGrid, 1);
    itemTop->addLayout(itemButtons);
    auto* details = new QVBoxLayout(DetailsGroup);
    details->addLayout(itemTop, 1);
    details->addWidget(ItemPanel);

    auto* code = new QHBoxLayout;
    code->addWidget(ServCodeEdit);
    code->addWidget(ServPickButton);
    code->addWidget(MessageLabel, 1);
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Service code :"), code);
    top->addRow(QStringLiteral("Description :"), ServDescEdit);
    auto* serviceButtons = new QHBoxLayout;
    for (QPushButton* b : {NewServiceButton, EditServiceButton, SaveServiceButton, CancelServiceButton,
                           DeleteServiceButton})
        serviceButtons->addWidget(b);
    serviceButtons->addStretch();
    serviceButtons->addWidget(BackButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ServiceGrid);
    layout->addLayout(serviceButtons);
    layout->addWidget(DetailsGroup, 1);
    resize(800, 680);
    setState(State::Browsing);
}

// Stands here, where db::Query is a complete type, as deleting the queries held by services_ and
// items_ requires.
TSetServiceForm::~TSetServiceForm() = default;

// Opens the data on the first activation and leaves it alone on later ones until FormClose.
void TSetServiceForm::FormActivate()
{
    // A pick list closing activates the form again; it keeps its state then.
    if (tablesOpen_)
        return;
    try {
        setWindowTitle(QStringLiteral("Maintain reasons settings for:  ") + controlRow(connection(), iCoyCode).busName);
        readServices(0);
        // Set only once the reads above have succeeded, so after a failure the next activation
        // tries again.
        tablesOpen_ = true;
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    setState(State::Browsing);
    showService();
}

// The order matters: the grids were given plain pointers to the queries, so they let go first,
// then the queries are destroyed, and the connection they ran on is closed last. Clearing
// tablesOpen_ lets the next activation read everything anew.
void TSetServiceForm::FormClose()
{
    ServiceGrid->clearSource();
    ItemGrid->clearSource();
    items_.reset();
    services_.reset();
    closeConnection();
    tablesOpen_ = false;
}

// Reads the services again and selects `row`, or the nearest there is: with 5 services, row 7
// becomes row 4. Ordering by identity puts a newly added service at the end, which
// SaveServiceButtonClick counts on.
void TSetServiceForm::readServices(int row)
{
    auto query = std::make_unique<db::Query>(connection());
    query->add(QStringLiteral("SELECT * FROM QJSERVMENU WHERE COYCODE = :iCoyCode ORDER BY ") + db::identity());
    query->bind(QStringLiteral("iCoyCode"), iCoyCode);
    query->open();
    // The grid is switched to the new query before the move below destroys the old one, so it is
    // not left pointing at a deleted query. If open() throws, neither is touched and the old list
    // stays.
    ServiceGrid->setSource(query.get());
    services_ = std::move(query);
    if (serviceCount() > 0)
        ServiceGrid->setCurrentRow(qBound(0, row, serviceCount() - 1));
}

// Reads the items of the service selected in the grid, selects the first and shows it. A caller
// that wants another row selected has to do so afterwards.
void TSetServiceForm::readItems()
{
    // Cleared first, so that a failed read leaves an empty grid and not the items of the service
    // shown before.
    ItemGrid->clearSource();
    auto query = std::make_unique<db::Query>(connection());
    query->add(QStringLiteral("SELECT * FROM QJMENU WHERE COYCODE = :iCoyCode AND SERVCODE = :sServCode ORDER BY ")
               + db::identity());
    query->bind(QStringLiteral("iCoyCode"), iCoyCode);
    query->bind(QStringLiteral("sServCode"), shownCode());
    query->open();
    ItemGrid->setSource(query.get());
    items_ = std::move(query);
    if (itemCount() > 0)
        ItemGrid->setCurrentRow(0);
    showItem();
}

// Taken from the selected grid row, not from ServCodeEdit, which holds a code not yet saved while
// a service is being added.
QString TSetServiceForm::shownCode() const
{
    return currentService() < 0 ? QString() : ServiceGrid->currentValue(QStringLiteral("SERVICE")).toString();
}

int TSetServiceForm::serviceCount() const
{
    return ServiceGrid->rowCount();
}

int TSetServiceForm::currentService() const
{
    return ServiceGrid->currentRow();
}

// A row out of range is ignored, and so is a move during an edit, which would lose the typed text.
void TSetServiceForm::moveToService(int row)
{
    if (state_ == State::Browsing && row >= 0 && row < serviceCount()) {
        ServiceGrid->setCurrentRow(row);
        showService();
    }
}

int TSetServiceForm::itemCount() const
{
    return ItemGrid->rowCount();
}

void TSetServiceForm::moveToItem(int row)
{
    if (state_ == State::Browsing && row >= 0 && row < itemCount()) {
        ItemGrid->setCurrentRow(row);
        showItem();
    }
}

// Fills the boxes from the selected service, or empties them when there is none, and reads its
// items. The handlers also use it to put the saved values back after a cancel.
void TSetServiceForm::showService()
{
    if (!hasConnection())
        return;
    // Filling the box from a row is not typing, so it must not set off the look-up of
    // ServCodeEditChange.
    const QSignalBlocker block(ServCodeEdit);
    if (currentService() < 0) {
        ServCodeEdit->clear();
        ServDescEdit->clear();
    } else {
        ServCodeEdit->setText(ServiceGrid->currentValue(QStringLiteral("SERVICE")).toString());
        ServDescEdit->setText(ServiceGrid->currentValue(QStringLiteral("MENDESC")).toString());
    }
    MessageLabel->clear();
    readItems();
}

// With no item selected, the boxes take the same values as for a new one: no text and a quantity
// of 1.
void TSetServiceForm::showItem()
{
    if (itemCount() == 0 || ItemGrid->currentRow() < 0) {
        ItemDescEdit->clear();
        ItemStockCodeEdit->clear();
        ItemQuantitySpin->setValue(1);
        return;
    }
    ItemDescEdit->setText(ItemGrid->currentValue(QStringLiteral("MENDESC")).toString());
    ItemStockCodeEdit->setText(ItemGrid->currentValue(QStringLiteral("MATCODE")).toString());
    // A stored quantity of 0, or one that is no number, shows as 1, the lowest the box takes.
    ItemQuantitySpin->setValue(qMax(1, ItemGrid->currentValue(QStringLiteral("CURRENT")).toInt()));
}

// The one place where the state changes and the controls are brought into line with it. A new
// state has to be worked into the conditions here and into the checks at the top of the handlers.
void TSetServiceForm::setState(State state)
{
    // Read before state_ is overwritten; it decides below which grid gets the focus.
    const bool wasItem = state_ == State::AddingItem || state_ == State::EditingItem;
    state_ = state;
    const bool browsing = state == State::Browsing;
    const bool addingService = state == State::AddingService;
    const bool editingService = state == State::EditingService;
    const bool item = state == State::AddingItem || state == State::EditingItem;
    ServCodeEdit->setEnabled(addingService);
    ServPickButton->setEnabled(addingService);
    ServDescEdit->setEnabled(addingService || editingService);
    for (QPushButton* b : {BackButton, NewServiceButton, EditServiceButton, DeleteServiceButton})
        b->setEnabled(browsing);
    // When adding, Save stays disabled until ServCodeEditChange finds the code among the reasons.
    // An existing service keeps its code, so its Save is available at once.
    SaveServiceButton->setEnabled(editingService);
    CancelServiceButton->setEnabled(addingService || editingService);
    // Locked during an edit, so that the selected row is still the one being edited when the save
    // reads its record id.
    ServiceGrid->setEnabled(browsing);
    // A service being added has no row yet that items could belong to, so their box is hidden.
    // While one is edited the box stays in view but is disabled.
    DetailsGroup->setVisible(!addingService);
    DetailsGroup->setEnabled(browsing || item);
    for (QPushButton* b : {NewItemButton, EditItemButton, DeleteItemButton})
        b->setEnabled(browsing);
    SaveItemButton->setEnabled(item);
    CancelItemButton->setEnabled(item);
    ItemPanel->setVisible(item);
    ItemGrid->setEnabled(browsing);
    // Back to browsing the focus goes to the grid just worked on, never on to a delete button,
    // which asks no question.
    if (browsing)
        (wasItem ? ItemGrid : ServiceGrid)->setFocus();
}

// ---- standard services ----

void TSetServiceForm::NewServiceButtonClick()
{
    if (state_ != State::Browsing || !hasConnection())
        return;
    // The state goes first because ServCodeEdit is disabled while browsing, and a disabled box
    // does not take the focus.
    setState(State::AddingService);
    const QSignalBlocker block(ServCodeEdit);
    ServCodeEdit->clear();
    ServDescEdit->clear();
    MessageLabel->clear();
    ServCodeEdit->setFocus();
}

void TSetServiceForm::EditServiceButtonClick()
{
    if (state_ != State::Browsing || currentService() < 0)
        return;
    // Only the description can be changed here: the code box stays disabled, and its text is what
    // the save passes on.
    setState(State::EditingService);
    ServDescEdit->setFocus();
}

void TSetServiceForm::CancelServiceButtonClick()
{
    if (state_ != State::AddingService && state_ != State::EditingService)
        return;
    // Nothing has been written at this point, so going back to browsing and showing the selected
    // row again undoes the edit.
    setState(State::Browsing);
    showService();
}

// Runs at every change of the code while a service is being added: typing "WASH" looks up "W",
// "WA", "WAS" and "WASH" in turn. Save is enabled only while the text is the code of one of the
// company's reasons of type POS.
void TSetServiceForm::ServCodeEditChange()
{
    if (state_ != State::AddingService || !hasConnection())
        return;
    const QString code = ServCodeEdit->text();
    if (code.isEmpty())
        return;
    db::Query reason(connection());
    reason.add(QStringLiteral("SELECT SERVDESCR FROM QJSERVICE"));
    reason.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND SERVTYPE =:sServType AND SERVCODE =:sServCode"));
    reason.bind(QStringLiteral("iCoyCode"), iCoyCode);
    reason.bind(QStringLiteral("sServType"), QStringLiteral("POS"));
    reason.bind(QStringLiteral("sServCode"), code);
    reason.open();
    if (reason.isEmpty()) {
        MessageLabel->setText(QStringLiteral("That reason has not been created."));
        SaveServiceButton->setEnabled(false);
    } else {
        MessageLabel->setText(reason.asString(QStringLiteral("SERVDESCR")));
        // The reason's description is a starting point that the user may change, but a later
        // change of the code to another known reason replaces it.
        ServDescEdit->setText(reason.asString(QStringLiteral("SERVDESCR")));
        SaveServiceButton->setEnabled(true);
    }
}

void TSetServiceForm::ServPickButtonClick()
{
    TListPOSServicesForm list(this);
    list.iCoyCode = iCoyCode;
    // Closing the list activates this form again; tablesOpen_ makes FormActivate return at once,
    // so the state is still AddingService below.
    ui::showModal(list);
    // An empty sServiceCode means there is nothing to take over. Setting the text starts the same
    // look-up as typing it.
    if (state_ == State::AddingService && !list.sServiceCode.isEmpty())
        ServCodeEdit->setText(list.sServiceCode);
}

void TSetServiceForm::SaveServiceButtonClick()
{
    if ((state_ != State::AddingService && state_ != State::EditingService) || !hasConnection())
        return;
    // The button's state carries the result of the look-up, so a save asked for other than by a
    // click is held to it as well.
    if (!SaveServiceButton->isEnabled())
        return;
    const QString code = ServCodeEdit->text();
    // Emptying the box leaves the Save button as it was, so an empty code is stopped here.
    if (code.isEmpty())
        return;
    // Both are noted before the state changes and the list is read again, since they are needed
    // afterwards.
    const bool adding = state_ == State::AddingService;
    const int row = currentService();
    try {
        // A record id of 0 stands for a service being added. On a false result or an error the
        // form stays in its state, so the user can correct the entry or cancel.
        if (!saveStandardService(connection(), iCoyCode, adding ? 0 : ServiceGrid->recordId(row), code,
                                 ServDescEdit->text())) {
            ui::refuse(kReasonHasItems);
            return;
        }
    } catch (const db::Error&) {
        ui::refuse(kWentWrong);
        return;
    }
    setState(State::Browsing);
    // When adding, the count from before the read is the index of the new row: 3 services have
    // rows 0 to 2, and the new one is row 3.
    readServices(adding ? serviceCount() : row);
    // Rows added elsewhere in the meantime would put the end of the list beyond the old count, so
    // the last row is selected by the new count.
    if (adding)
        ServiceGrid->setCurrentRow(serviceCount() - 1);
    showService();
}

void TSetServiceForm::DeleteServiceButtonClick()
{
    if (state_ != State::Browsing || !hasConnection())
        return;
    const int row = currentService();
    if (row < 0) {
        ui::refuse(QStringLiteral("No reason has been set up.  So nothing to delete."));
        return;
    }
    // Code and record id are taken while the grid still shows the row.
    const QString code = shownCode();
    const qint64 menuRowId = ServiceGrid->recordId(row);
    // The item list is released first, so that its query is not open while the delete runs.
    ItemGrid->clearSource();
    items_.reset();
    try {
        deleteStandardService(connection(), iCoyCode, menuRowId, code);
    } catch (const db::Error&) {
        ui::refuse(QStringLiteral("Could not delete the reason.  Was someone else accessing it?"));
    }
    // Done after a failed delete too, which brings the released items back. After a successful
    // one, the same row number selects the service that followed, or the new last one when the end
    // of the list was deleted.
    readServices(row);
    showService();
}

void TSetServiceForm::BackButtonClick()
{
    done(QDialog::Rejected);
}

// ---- items ----

void TSetServiceForm::NewItemButtonClick()
{
    if (state_ != State::Browsing || currentService() < 0)
        return;
    // setState has to come before the boxes are emptied and focused, as ItemPanel is hidden while
    // browsing.
    setState(State::AddingItem);
    ItemDescEdit->clear();
    ItemStockCodeEdit->clear();
    ItemQuantitySpin->setValue(1);
    ItemDescEdit->setFocus();
}

void TSetServiceForm::EditItemButtonClick()
{
    if (state_ != State::Browsing || itemCount() == 0)
        return;
    // The boxes need no filling here, because showItem already put the selected item in them while
    // browsing.
    setState(State::EditingItem);
    ItemDescEdit->setFocus();
}

void TSetServiceForm::CancelItemButtonClick()
{
    if (state_ != State::AddingItem && state_ != State::EditingItem)
        return;
    setState(State::Browsing);
    showItem();
}

void TSetServiceForm::SaveItemButtonClick()
{
    // items_ is empty until a service's items have been read, and then there is nothing to save
    // to.
    if ((state_ != State::AddingItem && state_ != State::EditingItem) || !items_)
        return;
    if (ItemDescEdit->text().isEmpty()) {
        ui::refuse(QStringLiteral("Please include a description."));
        return;
    }
    const QString stockCode = ui::normaliseCode(ItemStockCodeEdit->text());
    // The stock code is optional: an item may be a description alone. It is checked only where the
    // data has a MATERIALS table.
    if (!stockCode.isEmpty() && connection().hasTable(QStringLiteral("MATERIALS"))) {
        // Either the stock code or the bar code of one of the company's items will do. The code is
        // saved as entered, so a bar code is not turned into its stock code.
        const int found = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = ?"
                                                             " AND (MATCODE = ? OR BARCODE = ?)"),
                                              {iCoyCode, stockCode, stockCode})
                              .toInt();
        if (found == 0) {
            ui::refuse(QStringLiteral("Stock item not found."));
            return;
        }
    }
    const bool adding = state_ == State::AddingItem;
    const int row = ItemGrid->currentRow();
    try {
        // As with services, 0 stands for a new row. The item is tied to its service by both the
        // code and the MENUID of the selected service, which cannot change here because its grid
        // is disabled during the edit.
        saveServiceItem(connection(), iCoyCode, adding ? 0 : ItemGrid->recordId(row), ServCodeEdit->text(),
                        ServiceGrid->currentValue(QStringLiteral("MENUID")).toLongLong(),
                        {ItemDescEdit->text(), stockCode, ItemQuantitySpin->value()});
    } catch (const db::Error&) {
        ui::refuse(kWentWrong);
        return;
    }
    // Browsing comes back before the read, so that the item grid's row-change callback works again
    // when rows are selected.
    setState(State::Browsing);
    readItems();
    // readItems selected the first row. A new item is the last, as the order is by identity; an
    // edited one keeps its place, or takes the last row if the list has become shorter.
    if (itemCount() > 0)
        ItemGrid->setCurrentRow(adding ? itemCount() - 1 : qMin(row, itemCount() - 1));
    showItem();
}

void TSetServiceForm::DeleteItemButtonClick()
{
    if (state_ != State::Browsing)
        return;
    const int row = ItemGrid->currentRow();
    // Stays false when no item is selected, when the row is already gone and when the delete
    // fails, so the three share one message.
    bool deleted = false;
    if (items_ && row >= 0) {
        try {
            deleted = deleteServiceItem(connection(), ItemGrid->recordId(row));
        } catch (const db::Error&) {
            deleted = false;  // said below, as for a row that is gone
        }
    }
    if (!deleted) {
        ui::refuse(QStringLiteral("Could not delete the item.  Either there was no item or someone else is accessing it."));
        return;
    }
    readItems();
    // The item that moved up into the gap is selected, or the new last one: after deleting row 2
    // of 3 items, rows 0 and 1 remain and row 1 is taken.
    if (itemCount() > 0)
        ItemGrid->setCurrentRow(qMin(row, itemCount() - 1));
    showItem();
}

} // namespace jobs
