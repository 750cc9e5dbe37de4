// The customer hub: the company's customer list with search and sort, the selected customer's
// contacts and picture, and the buttons and keys that add, change, view and delete them.
#include "customers/CustomerForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/LinkKeys.h"
#include "customers/ClientContactForm.h"
#include "customers/ClientListForm.h"
#include "customers/ClientLoyaltyForm.h"
#include "customers/ContactRecords.h"
#include "customers/CustomerImageForm.h"
#include "customers/CustomerRecords.h"
#include "customers/ViewClients.h"
#include "jobs/QORJobsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenLayout.h"

namespace customers {

// Runs the customer hub: a grid of one company's customers with the selected customer's contacts
// beneath. FormActivate opens it through openHub, which reads the list with runListQuery and then
// has synchronise bring the closed flag, picture, delete button and contacts into line with the
// current row. Handlers that edit or delete a customer read the list again and synchronise once
// more. bTablesOpen tells whether opening is complete, and synchronise does nothing before that.
// The grids read from list_ and contacts_, which need the form's connection, so closing releases
// them in that order.
TCustomerForm* CustomerForm = nullptr;

namespace {

// Unselected rows of open customers.
const QColor MoneyGreen(192, 220, 192);

// The values are the positions of the columns passed to DBGrid1->setColumns, because a header
// click reports a column number. Reordering the columns there means reordering these too, or
// DBGrid1TitleClick sorts by the wrong field.
enum CustomerColumn { CodeColumn, NameColumn, PhoneColumn, EmailColumn };

const QString CodeKey = QStringLiteral("CLICODE");
const QString NameKey = QStringLiteral("FULLNAME");

// Anything but "ASC" counts as descending, so an sSortOrder that is still empty gives true, the
// direction the hub opens with.
bool descending(const QString& direction)
{
    return direction != QLatin1String("ASC");
}

} // namespace

TCustomerForm::TCustomerForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CustomerForm"))
{
    setWindowTitle(QStringLiteral("Customer maintenance."));
    setHelpContext(580);
    setBackgroundColour(ui::HubColour);

    DBGrid1 = new ui::DataGrid;
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns({
        {QStringLiteral("CLICODE"), QStringLiteral("Code"), 100},
        {QStringLiteral("FULLNAME"), QStringLiteral("Name"), 250, 250},
        {QStringLiteral("SPHONE"), QStringLiteral("Phone #"), 120, 120},
        {QStringLiteral("SEMAIL"), QStringLiteral("Email "), 200},
    });
    // A null or missing CANBILL converts to 0 and so takes the closed colour, in agreement with
    // the test for bCustClosed in synchronise.
    DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        return row.value(QStringLiteral("CANBILL")).toInt() == 1 ? MoneyGreen : ui::ClosedRowColour;
    });
    DBGrid1->setRowChanged([this](int) { synchronise(); });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // A click synchronises as well as a row change, so clicking the row that is already current
    // reads its contacts and picture again.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { synchronise(); });

    DBGrid2 = new ui::DataGrid;
    DBGrid2->setColumns({
        {QStringLiteral("FIRSTNAME"), QStringLiteral("First Name"), 64, 64},
        {QStringLiteral("LASTNAME"), QStringLiteral("Last Name"), 64, 64},
        {QStringLiteral("DDI"), QStringLiteral("Direct dial"), 90},
        {QStringLiteral("EMAIL"), QStringLiteral("Email address"), 150},
        {QStringLiteral("POSITION"), QStringLiteral("Role"), 90},
        {QStringLiteral("POSTADDR1"), QStringLiteral("Postal address"), 130},
        {QStringLiteral("POSTADDR2"), QStringLiteral("Suburb"), 90},
        {QStringLiteral("POSTADDR3"), QStringLiteral("City"), 90},
    });
    DBGrid2->horizontalHeader()->setSortIndicatorShown(false);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { DBGrid2DblClick(); });

    CodeSrchEdit = new QLineEdit;
    ui::fitToColumn(CodeSrchEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    NameSrchEdit = new QLineEdit;
    // The search runs at each change of the text, so a keystroke costs one query unless it leaves
    // the box empty.
    connect(CodeSrchEdit, &QLineEdit::textChanged, this, [this] { CodeSrchEditChange(); });
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this] { NameSrchEditChange(); });
    auto* search = new QGroupBox(QStringLiteral("  Search  customers "));
    auto* searchLayout = new QGridLayout(search);
    auto* codeLabel = new QLabel(QStringLiteral("Code"));
    codeLabel->setBuddy(CodeSrchEdit);
    auto* nameLabel = new QLabel(QStringLiteral("Last/company Name"));
    nameLabel->setBuddy(NameSrchEdit);
    searchLayout->addWidget(codeLabel, 0, 0);
    searchLayout->addWidget(CodeSrchEdit, 1, 0);
    searchLayout->addWidget(nameLabel, 0, 1);
    searchLayout->addWidget(NameSrchEdit, 1, 1);

    PictureBox = new ui::PictureFrame(QSize(180, 150));
    PictureBox->hide();
    ClosedLabel = new QLabel(QStringLiteral("Customer is closed"));
    ClosedLabel->setAutoFillBackground(true);
    QPalette yellow = ClosedLabel->palette();
    yellow.setColor(QPalette::Window, ui::ClosedRowColour);
    ClosedLabel->setPalette(yellow);
    ui::keepPlaceWhenHidden({ClosedLabel});

    const auto button = [this](const QString& caption, void (TCustomerForm::*handler)()) {
        auto* b = new QPushButton(caption);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    AddBtn = button(QStringLiteral("Add F2"), &TCustomerForm::AddBtnClick);
    ViewBtn = button(QStringLiteral("View details"), &TCustomerForm::ViewBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TCustomerForm::DeleteBtnClick);
    JobsBtn = button(QStringLiteral("Jobs F7"), &TCustomerForm::JobsBtnClick);
    ListBtn = button(QStringLiteral("Customer List"), &TCustomerForm::ListBtnClick);
    AddContactBtn = button(QStringLiteral("Add F10"), &TCustomerForm::AddContactBtnClick);
    // Wired by hand because its handler takes a bool: a default argument is not part of a
    // function's type, so it does not fit the helper above. False marks a mouse click; F12 passes
    // true.
    DeleteContactBtn = new QPushButton(QStringLiteral("Delete F12"));
    connect(DeleteContactBtn, &QPushButton::clicked, this, [this] { DeleteContactBtnClick(false); });
    LoyaltyBtn = button(QStringLiteral("Sales/Loyalty"), &TCustomerForm::LoyaltyBtnClick);
    PhotoBtn = button(QStringLiteral("Photo"), &TCustomerForm::PhotoBtnClick);
    ExitBtn = button(QStringLiteral("Exit"), &TCustomerForm::ExitBtnClick);

    auto* customerButtons = new QVBoxLayout;
    for (QPushButton* b : {AddBtn, ViewBtn, DeleteBtn, JobsBtn, ListBtn, LoyaltyBtn, PhotoBtn})
        customerButtons->addWidget(b);
    customerButtons->addStretch();
    customerButtons->addWidget(PictureBox);
    customerButtons->addWidget(ExitBtn);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(search);
    left->addWidget(DBGrid1, 1);
    left->addWidget(ClosedLabel, 0, Qt::AlignLeft);
    top->addLayout(left, 1);
    top->addLayout(customerButtons);

    auto* contacts = new QGroupBox(QStringLiteral("Contacts"));
    auto* contactLayout = new QHBoxLayout(contacts);
    contactLayout->addWidget(DBGrid2, 1);
    auto* contactButtons = new QVBoxLayout;
    contactButtons->addWidget(AddContactBtn);
    contactButtons->addWidget(DeleteContactBtn);
    contactButtons->addStretch();
    contactLayout->addLayout(contactButtons);

    // Installing this layout makes the form the parent of the widgets gathered so far. They were
    // created without one, and from here on they are deleted with the form.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addWidget(contacts, 2);
    resize(1000, 700);
}

TCustomerForm::~TCustomerForm()
{
    // Another hub may have become the global since this one was shown, and that pointer must
    // survive. Without the reset, customerHubOf could hand out a destroyed form.
    if (CustomerForm == this)
        CustomerForm = nullptr;
}

TCustomerForm* customerHubOf(const QWidget* satellite)
{
    // The parent wins over the global, so a form opened from one hub stays with it even if another
    // has been shown since. A null satellite, or a parent of another type, falls through to the
    // global, which may itself be null.
    if (auto* hub = dynamic_cast<TCustomerForm*>(satellite ? satellite->parentWidget() : nullptr))
        return hub;
    return CustomerForm;
}

void TCustomerForm::FormShow()
{
    // The add and edit form and the contact form reach the hub through the global.
    CustomerForm = this;
}

void TCustomerForm::FormActivate()
{
    // Activation can come again when a modal form closes over the hub, and the list must not be
    // rebuilt then. When openHub throws, the flag is still false, so the next activation tries
    // again.
    if (bTablesOpen)
        return;
    try {
        openHub();
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TCustomerForm::openHub()
{
    // This word and the flag given to runListQuery below must agree. DBGrid1TitleClick flips the
    // word, so the first click on a sortable title turns the opening order to ascending.
    sSortOrder = QStringLiteral("DESC");
    bAutoNo = false;
    bCustClosed = false;
    connection();
    TitleRow->setBoldSection(-1);
    runListQuery(CodeKey, true);
    if (!sCliCode.isEmpty()) {
        // The synchronise inside selectCustomer returns at once here, because bTablesOpen is still
        // false; the call at the end fills in the details. A code that is not listed falls back to
        // the first row.
        if (!selectCustomer(sCliCode))
            DBGrid1->setCurrentRow(0);
        // Used once only, so that the rebuild after adding a customer does not jump back to the
        // opener's choice.
        sCliCode.clear();
    }
    bHasJobs = connection().hasTable(QStringLiteral("Timcode.dbf"));
    bHasLoyalty = connection().hasTable(QStringLiteral("CBLoyalty.dbf"));
    JobsBtn->setVisible(bHasJobs);
    LoyaltyBtn->setVisible(bHasLoyalty);
    ListBtn->setEnabled(!bFromClList);
    bAutoNo = usesAutomaticCodes(connection(), iCoyCode);
    setWindowTitle(QStringLiteral("Customer maintenance."));
    // Must precede synchronise, which does nothing while this is false. bHasJobs has to be known
    // by then too, since synchronise consults it before looking in the job ledgers.
    bTablesOpen = true;
    synchronise();
}

void TCustomerForm::FormClose()
{
    // The grids let go of their sources before those are destroyed, and the queries go before the
    // connection they run on. Clearing the flag makes the next activation open the hub afresh.
    DBGrid1->clearSource();
    DBGrid2->clearSource();
    list_.reset();
    contacts_.reset();
    closeConnection();
    bTablesOpen = false;
}

void TCustomerForm::runListQuery(const QString& keyField, bool descending)
{
    // The list is read a screenful at a time around the selected customer, so that opening it
    // at any customer of a long list costs the same as at the first.
    const QString code = currentCode();
    // Built apart from list_, so that a db::Error thrown here or in bind leaves the grid on its
    // present list. The left join keeps customers that have no CLIWIP row, with phone and e-mail
    // null, and the name WIPKEY avoids a second CLIENTCOY among the selected columns.
    auto list = std::make_unique<db::KeysetList>(
        connection(),
        // The customer's phone and e-mail, looked up in its CLIWIP row.
        QStringLiteral("SELECT * FROM CLIENTS\n"
                       "LEFT JOIN (SELECT CLIENTCOY AS WIPKEY, PHONENUM AS SPHONE, EMAILID AS SEMAIL FROM CLIWIP) W\n"
                       "ON WIPKEY = CLIENTS.CLIENTCOY"),
        QStringLiteral("COYCODE =:iCoyCode"), keyField, db::identity(QStringLiteral("CLIENTS")), descending);
    list->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    // The grid moves to the new list before the assignment below destroys the one it was reading.
    DBGrid1->setSource(list.get());
    list_ = std::move(list);
    // The result is not checked: after a deletion the old code is gone, and the grid stays on
    // whatever row the new source gave it.
    if (!code.isEmpty())
        DBGrid1->findRow(CodeKey, code);
}

QString TCustomerForm::currentCode() const
{
    return DBGrid1->currentValue(QStringLiteral("CLICODE")).toString();
}

QString TCustomerForm::currentFullName() const
{
    return DBGrid1->currentValue(QStringLiteral("FULLNAME")).toString();
}

QString TCustomerForm::currentContactCode() const
{
    return DBGrid2->currentValue(QStringLiteral("CONTCODE")).toString();
}

bool TCustomerForm::selectCustomer(const QString& code)
{
    if (DBGrid1->findRow(QStringLiteral("CLICODE"), code) < 0)
        return false;
    // Called directly rather than left to the row-change handler, since finding the row that is
    // already current need not change it.
    synchronise();
    return true;
}

void TCustomerForm::refreshContacts(const QString& selectContact)
{
    if (!hasConnection())
        return;
    try {
        contacts_ = std::make_unique<db::Query>(connection());
        contacts_->add(QStringLiteral("SELECT * FROM CONTACTS WHERE CLIENTCOY = :sClientCoy ORDER BY CONTCODE"));
        // Contacts are tied to their customer by CLIENTCOY, which is built from the customer code
        // and the company number together, not by the code alone.
        contacts_->bind(QStringLiteral("sClientCoy"), company::linkKey(currentCode(), iCoyCode));
        contacts_->open();
        DBGrid2->setSource(contacts_.get());
        if (!selectContact.isEmpty())
            DBGrid2->findRow(QStringLiteral("CONTCODE"), selectContact);
    } catch (const db::Error& error) {
        // Emptying the grid keeps one customer's contacts from standing beside another customer
        // when the read fails.
        DBGrid2->clearSource();
        ui::showError(error.message());
    }
}

void TCustomerForm::synchronise()
{
    if (!bTablesOpen || !hasConnection())
        return;
    const QString code = currentCode();
    const QString key = company::linkKey(code, iCoyCode);
    // With no customer selected the missing CANBILL would convert to 0 and read as closed, hence
    // the test of the code first. JobsBtnClick hands this flag to the job form.
    bCustClosed = !code.isEmpty() && DBGrid1->currentValue(QStringLiteral("CANBILL")).toInt() == 0;
    // The legend of the yellow rows shows while there are rows to explain.
    ClosedLabel->setVisible(!code.isEmpty());

    const QString photo = DBGrid1->currentValue(QStringLiteral("PHOTOLOC")).toString();
    QPixmap picture;
    // A file that exists but cannot be read as an image fails at load, and the frame is then
    // hidden just as for a customer with no picture.
    if (!photo.isEmpty() && QFileInfo::exists(photo) && picture.load(photo)) {
        PictureBox->setPicture(picture);
        PictureBox->show();
    } else {
        PictureBox->setPicture({});
        PictureBox->hide();
    }

    bThere_are_other_systems = false;
    if (bHasJobs && !code.isEmpty()) {
        try {
            // One row in one ledger settles the question, so the loop stops at the first hit: a
            // match in MatLedg.dbf leaves PltLedger.dbf unread. A ledger table that is absent is
            // passed over, not queried.
            for (const char* ledger : {"TSLedger.dbf", "MatLedg.dbf", "PltLedger.dbf"}) {
                if (!connection().hasTable(QLatin1String(ledger)))
                    continue;
                // A table name cannot be a bound parameter, so it goes into the text from the
                // fixed names above, while the customer key is bound. Any valid result means that
                // a row was found.
                if (connection().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE CLIENTCOY = ? LIMIT 1")
                                            .arg(db::Schema::normalName(QLatin1String(ledger))),
                                        {key}).isValid()) {
                    bThere_are_other_systems = true;
                    break;
                }
            }
        } catch (const db::Error&) {
            bThere_are_other_systems = false;
        }
    }
    // A customer with job-ledger rows is deleted only with F6, after the delete's own guard.
    DeleteBtn->setVisible(!bThere_are_other_systems);
    DeleteBtn->setEnabled(!bThere_are_other_systems);

    refreshContacts();
}

bool TCustomerForm::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_F2:
        AddBtnClick();
        return true;
    case Qt::Key_F6:
        DeleteBtnClick();
        return true;
    case Qt::Key_F10:
        AddContactBtnClick();
        return true;
    case Qt::Key_F12:
        DeleteContactBtnClick(true);
        return true;
    default:
        return false;
    }
}

void TCustomerForm::keyPressEvent(QKeyEvent* event)
{
    // Only unmodified keys are taken, so Shift+F2, for example, goes on to the base form together
    // with the keys FormKeyDown declines.
    if (event->modifiers() == Qt::NoModifier && FormKeyDown(event->key())) {
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

// Callers set exactly one of the three modes. The form lives on the stack, so bSaved has to be
// copied out before it goes; `saved` may be null when the caller has no use for the answer.
void TCustomerForm::openEntryForm(bool adding, bool editing, bool browsing, bool* saved)
{
    TViewClients entry(this);
    entry.bAdding = adding;
    entry.bEditing = editing;
    entry.bBrowsing = browsing;
    ui::showModal(entry);
    if (saved)
        *saved = entry.bSaved;
}

void TCustomerForm::AddBtnClick()
{
    // The activation that follows the add form rebuilds the list as at opening.
    bTablesOpen = false;
    bool saved = false;
    openEntryForm(true, false, false, &saved);
    // The flag is already true if an activation rebuilt the list while the add form was closing.
    // Otherwise the rebuild is started by hand, so that it is not done twice.
    if (!bTablesOpen)
        FormActivate();
    if (saved && !DBGrid1->isEmpty()) {
        DBGrid1->selectLast();
        synchronise();
    }
}

void TCustomerForm::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty()) {
        ui::refuse(QStringLiteral("Please add a customer before attempting to edit any."));
        return;
    }
    bool saved = false;
    openEntryForm(false, true, false, &saved);
    if (!saved)
        return;
    try {
        // The rows in the list were read before the edit, so they are read again to show it;
        // runListQuery looks up the same customer by code.
        runListQuery(CodeKey, descending(sSortOrder));
        synchronise();
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TCustomerForm::ViewBtnClick()
{
    if (DBGrid1->isEmpty()) {
        ui::refuse(QStringLiteral("No customer to view."));
        return;
    }
    openEntryForm(false, false, true, nullptr);
}

void TCustomerForm::DeleteBtnClick()
{
    const QString code = currentCode();
    if (code.isEmpty() || !hasConnection())
        return;
    bool busy = false;
    QString refusal;
    // DeleteCustomer calls this back with the customer's name, so the question is asked from
    // inside the delete. `busy` records that the hourglass was set, which happens only after a
    // yes.
    const DeleteOutcome outcome = DeleteCustomer(connection(), code, iCoyCode, [&busy](const QString& fullName) {
        if (!ui::askYesNo(kConfirmDeletion + fullName))
            return false;
        // The hourglass while the rows go and the tables are packed.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busy = true;
        return true;
    }, &refusal);
    // Override cursors stack, so a restore is due only when one was set. It comes before the
    // messages below, which would otherwise appear under an hourglass.
    if (busy)
        QApplication::restoreOverrideCursor();
    // Only Deleted leaves the switch and reaches the re-read below. The other outcomes return with
    // the list untouched, silently when the user answered no.
    switch (outcome) {
    case DeleteOutcome::Deleted:
        ui::showMessage(kCustomerDeleted);
        break;
    case DeleteOutcome::HasUnbilledWorkOrDeposits:
        ui::refuse(kCannotDelete);
        return;
    case DeleteOutcome::GstLocked:
        ui::refuse(refusal);
        return;
    case DeleteOutcome::NotConfirmed:
        return;
    case DeleteOutcome::Failed:
        ui::showMessage(kDeleteFailed);
        return;
    }
    try {
        runListQuery(CodeKey, descending(sSortOrder));
        synchronise();
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TCustomerForm::JobsBtnClick()
{
    if (DBGrid1->isEmpty())
        return;
    // The job card form refuses new cards for a closed customer.
    jobs::TQORJobsForm form(this);
    form.bFromClient = true;
    form.iCoyCode = iCoyCode;
    form.sCliCode = currentCode();
    form.bCustClosed = bCustClosed;
    ui::showModal(form);
}

void TCustomerForm::ListBtnClick()
{
    TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    list.BitBtn1->setEnabled(false);
    list.SelectButton->setVisible(true);
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    // Closing the list without a choice leaves the current customer selected, and so does choosing
    // one that is not in the hub's list.
    if (list.bSelected && !list.CodeHolder.isEmpty())
        selectCustomer(list.CodeHolder);
}

void TCustomerForm::AddContactBtnClick()
{
    TClientContactForm contact(this);
    contact.sCliCode = currentCode();
    contact.iCoyCode = iCoyCode;
    contact.bAppending = true;
    contact.bEditing = false;
    ui::showModal(contact);
}

void TCustomerForm::DBGrid2DblClick()
{
    if (DBGrid2->isEmpty()) {
        ui::beep();
        ui::refuse(QStringLiteral("No contacts to edit.  Click Add."));
        return;
    }
    TClientContactForm contact(this);
    contact.sCliCode = currentCode();
    contact.iCoyCode = iCoyCode;
    // The two flags are opposites, reversed from AddContactBtnClick. The contact itself is not
    // passed in here; the hub offers it through currentContactCode.
    contact.bAppending = false;
    contact.bEditing = true;
    ui::showModal(contact);
}

void TCustomerForm::DeleteContactBtnClick(bool fromKey)
{
    if (DBGrid2->isEmpty()) {
        // Only the key sounds: a click on the button is answered by the message alone.
        if (fromKey)
            ui::refuse(QStringLiteral("No contact to delete."));
        else
            ui::showMessage(QStringLiteral("No contact to delete."));
        return;
    }
    try {
        customers::deleteContact(connection(), company::linkKey(currentCode(), iCoyCode), currentContactCode());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    // Runs after a failed delete too, so that the grid shows what the table really holds.
    refreshContacts();
}

void TCustomerForm::LoyaltyBtnClick()
{
    // A code of blanks counts as no customer, but the code is handed on untrimmed.
    if (currentCode().trimmed().isEmpty())
        return;
    TClientLoyaltyForm loyalty(this);
    loyalty.iCoyCode = iCoyCode;
    loyalty.sCliCode = currentCode();
    loyalty.setWindowTitle(QStringLiteral("Regular customer arrangements for :  ") + currentFullName());
    ui::showModal(loyalty);
}

void TCustomerForm::PhotoBtnClick()
{
    // The photo form stores the picture path; the hub shows it once the list is next re-queried.
    if (DBGrid1->isEmpty())
        return;
    editCustomerPhoto(this, company::linkKey(currentCode(), iCoyCode));
}

void TCustomerForm::ExitBtnClick()
{
    reject();
}

void TCustomerForm::DBGrid1TitleClick(int column)
{
    const bool sortable = column == CodeColumn || column == NameColumn;
    TitleRow->setBoldSection(sortable ? column : -1);
    // Both sortable titles share one direction: from DESC at opening, a click on Code gives ASC,
    // and a click on Name after that gives DESC.
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (!sortable || !hasConnection())
        return;
    try {
        runListQuery(column == CodeColumn ? CodeKey : NameKey, descending(sSortOrder));
        synchronise();
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TCustomerForm::searchCodes(const QString& sql, const QString& parameter, const QString& text)
{
    // Emptying a search box leaves the selection where it is.
    if (text.isEmpty() || !hasConnection())
        return;
    try {
        db::Query query(connection());
        query.setSql(sql);
        query.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        // `parameter` has to be the placeholder's name in `sql` without its colon, as in sCliCode
        // for :sCliCode.
        query.bind(parameter, db::containsPattern(text, db::Wildcards::Typed));
        query.open();
        // A search moves the selection to the first row returned and does not filter the list.
        // With no match the current customer stays selected.
        if (!query.isEmpty())
            selectCustomer(query.asString(QStringLiteral("CLICODE")));
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TCustomerForm::CodeSrchEditChange()
{
    // UPPER on both sides makes the search ignore case, so smi is compared as SMI. The doubled
    // backslash is a single one in the SQL, where it names the escape character.
    searchCodes(QStringLiteral("SELECT CLICODE FROM CLIENTS\n"
                               "WHERE COYCODE =:iCoyCode\n"
                               "AND UPPER(CLICODE) LIKE UPPER(:sCliCode) ESCAPE '\\'"),
                QStringLiteral("sCliCode"), CodeSrchEdit->text());
}

void TCustomerForm::NameSrchEditChange()
{
    // The name decides the match, but the customer is then selected by CLICODE, so this works
    // whichever column the list is sorted on.
    searchCodes(QStringLiteral("SELECT CLICODE, FULLNAME FROM CLIENTS\n"
                               "WHERE COYCODE =:iCoyCode\n"
                               "AND UPPER(FULLNAME) LIKE UPPER(:sLName) ESCAPE '\\'"),
                QStringLiteral("sLName"), NameSrchEdit->text());
}

} // namespace customers
