// The recurring-invoice set-up screen: the definitions of a company, their customer and
// template invoice checked as they are typed, and the schedule form of each.
#include "invoicing/CBRecInvoiceForm.h"

#include <QDateEdit>
#include <QFormLayout>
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
#include "invoicing/InvoiceRecords.h"
#include "invoicing/InvoiceSrchForm.h"
#include "invoicing/RecInvDetForm.h"
#include "invoicing/RecurringInvoices.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/system/Money.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"

namespace invoicing {

namespace {

// Keeps a company's recurring-invoice definitions: a grid over one open query of CBINVRECTR, and
// boxes that show the current row or take an entry. The caller sets iCoyCode first; FormActivate
// then reads the list through queryDefinitions, and showCurrent copies the current row into the
// boxes. The change handlers look up the customer and invoice and set bValidClient and
// bValidInvoice, without which SaveBtnClick refuses. After a save, delete or schedule the query is
// run again and a row chosen by record id or position. The grid reads rows_ through a plain
// pointer, so its source is cleared before the query goes.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kLongDate = QStringLiteral("d MMMM yyyy");

QToolButton* pickButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

TCBRecInvoiceForm::TCBRecInvoiceForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("CBRecInvoiceForm"))
{
    setHelpContext(1770);
    setBackgroundColour(ui::SeaGreenColour);
    setCloseWarning(kRecurringSaveOrCancel);

    DetailsGroup = new QGroupBox(QStringLiteral("  Recurring invoice details  "), this);
    ClientEdit = new ui::CodeBox(DetailsGroup);
    ui::fitToColumn(ClientEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    ClientBtn = pickButton(DetailsGroup);
    ClientNameLabel = new QLabel(DetailsGroup);
    InvoiceEdit = new QLineEdit(DetailsGroup);
    ui::fitToColumn(InvoiceEdit, QStringLiteral("CBINVRECTR"), QStringLiteral("LASTINVNO"));
    InvoiceBtn = pickButton(DetailsGroup);
    DescEdit = new QLineEdit(DetailsGroup);
    DescEdit->setMaxLength(250);
    AmountEdit = new ui::NumberBox(DetailsGroup);
    // Amount and tax cannot be typed: InvoiceEditChange fills them from the invoice found, and
    // SaveBtnClick parses the shown text back into money.
    AmountEdit->setReadOnly(true);
    AmountEdit->setAlignment(kRight);
    TaxEdit = new ui::NumberBox(DetailsGroup);
    TaxEdit->setReadOnly(true);
    TaxEdit->setAlignment(kRight);
    NextRunPicker = new QDateEdit(DetailsGroup);
    DuePicker = new QDateEdit(DetailsGroup);
    for (QDateEdit* d : {NextRunPicker, DuePicker}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(kLongDate);
    }
    OrderEdit = new QLineEdit(DetailsGroup);
    OrderEdit->setMaxLength(30);

    auto* clientRow = new QHBoxLayout;
    clientRow->addWidget(ClientEdit);
    clientRow->addWidget(ClientBtn);
    clientRow->addWidget(ClientNameLabel, 1);
    auto* invoiceRow = new QHBoxLayout;
    invoiceRow->addWidget(InvoiceEdit);
    invoiceRow->addWidget(InvoiceBtn);
    invoiceRow->addStretch();
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(AmountEdit);
    amountRow->addWidget(new QLabel(QStringLiteral("Tax :"), DetailsGroup));
    amountRow->addWidget(TaxEdit);
    amountRow->addStretch();
    auto* form = new QFormLayout(DetailsGroup);
    form->addRow(QStringLiteral("Customer code :"), clientRow);
    form->addRow(QStringLiteral("Last invoice :"), invoiceRow);
    form->addRow(QStringLiteral("Description :"), DescEdit);
    form->addRow(QStringLiteral("Amount :"), amountRow);
    form->addRow(QStringLiteral("Next run date :"), NextRunPicker);
    form->addRow(QStringLiteral("Next payment due date :"), DuePicker);
    form->addRow(QStringLiteral("Purchase order (if any):"), OrderEdit);

    DBGrid1 = new ui::DataGrid(this);
    // The field names must be columns of the query in queryDefinitions. It selects the whole row,
    // so a further column of CBINVRECTR can be listed here without touching the SQL.
    DBGrid1->setColumns({
        {QStringLiteral("LASTINVNO"), QStringLiteral("Last invoice"), 100},
        {QStringLiteral("DESCR"), QStringLiteral("Description (included on each invoice)"), 320, 240},
        {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 90, 0, kRight, 2},
        {QStringLiteral("NEXTRUN"), QStringLiteral("Next run date"), 140},
    });
    // The 3 is the zero-based place of NEXTRUN in the list above (LASTINVNO 0, DESCR 1, AMOUNT 2);
    // it must change if a column is put in before it.
    ui::showLongDates(DBGrid1, 3);
    DBGrid1->setRowChanged([this](int) { showCurrent(); });

    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    AddBtn = new QPushButton(QStringLiteral("Add"), this);
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    ScheduleBtn = new QPushButton(QStringLiteral("Schedule"), this);
    auto* buttons = new QHBoxLayout;
    auto* navigator = new ui::RecordNavigator(this, DBGrid1);
    buttons->addWidget(navigator);
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, ScheduleBtn}) {
        // In a dialog, Enter presses an auto-default button, so without this a key press in one of
        // the boxes could set off an action.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    ExitBtn->setAutoDefault(false);
    buttons->addWidget(ExitBtn);

    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ScheduleBtn, &QPushButton::clicked, this, [this] { ScheduleBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(ClientBtn, &QToolButton::clicked, this, [this] { ClientBtnClick(); });
    connect(InvoiceBtn, &QToolButton::clicked, this, [this] { InvoiceBtnClick(); });
    // textChanged fires for text set by code as well as for typing, so showCurrent and AddBtnClick
    // set off these two handlers too. InvoiceEditChange tells the cases apart by bAdding and
    // showing_.
    connect(ClientEdit, &QLineEdit::textChanged, this, [this] { ClientEditChange(); });
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { InvoiceEditChange(); });

    // Made after the widgets, because it is handed their pointers.
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = AddBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn,
                       .exit = ExitBtn});
    mode_->setButton(ui::RecordMode::ExitAction, ScheduleBtn);
    mode_->setBrowseWidgets({DBGrid1, navigator});
    mode_->setEntryWidgets({DetailsGroup});
    // Edit and Delete act on the recurring invoice the list shows.
    mode_->setRecordInView([this] { return rows_ && !DBGrid1->isEmpty(); });
    mode_->setFocusTargets(DBGrid1, nullptr);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DetailsGroup);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(900, 600);
}

TCBRecInvoiceForm::~TCBRecInvoiceForm()
{
    // rows_ is a member and is destroyed before the base class deletes the child widgets, so the
    // grid must let go of the query here or it would outlive what it points to.
    DBGrid1->clearSource();
}

// Does its work on the first activation and returns on later ones, such as coming back from the
// schedule form. Failing to read the company's name costs only the window title: the message is
// shown and the list is still read.
void TCBRecInvoiceForm::FormActivate()
{
    if (initialised_)
        return;
    initialised_ = true;
    try {
        setWindowTitle(QStringLiteral("Setting up recurring invoices for:  ")
                       + company::companySettings(connection(), iCoyCode).name);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    setMode(false, false);
    bValidClient = bValidInvoice = true;
    queryDefinitions();
}

// Reads the list again and makes the row with record id select current. With select 0, or an id no
// longer in the list, the first row is taken. On a database error the form is left with an empty
// grid and no query.
void TCBRecInvoiceForm::queryDefinitions(qint64 select)
{
    // The grid lets go of the old query before it is destroyed; the catch block below keeps the
    // same order.
    DBGrid1->clearSource();
    rows_.reset();
    try {
        rows_ = std::make_unique<db::Query>(connection());
        rows_->setSql(QStringLiteral("SELECT * FROM CBINVRECTR WHERE COYNO =:iCoyCode ORDER BY NEXTRUN, DESCR"));
        rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        rows_->open();
        DBGrid1->setSource(rows_.get());
    } catch (const db::Error& e) {
        DBGrid1->clearSource();
        rows_.reset();
        ui::showFailure(e.message());
    }
    if (rows_ && !DBGrid1->isEmpty()) {
        int row = 0;
        if (select != 0) {
            // recordId() speaks for the query's current row, so the grid is moved down row by row
            // until the id matches. If the id sits on row 3, the loop stops there and row becomes
            // 3.
            for (int r = 0; r < DBGrid1->rowCount(); ++r) {
                DBGrid1->setCurrentRow(r);
                if (rows_->recordId() == select) {
                    row = r;
                    break;
                }
            }
        }
        DBGrid1->setCurrentRow(row);
    }
    // Called even when no row was selected, since an empty list must blank the boxes.
    showCurrent();
    mode_->refresh();
}

// Copies the current row into the boxes, or blanks them when there is none. It returns during an
// add or edit so that a move in the grid cannot overwrite what has been typed; callers leaving
// those modes must therefore call setMode first.
void TCBRecInvoiceForm::showCurrent()
{
    if (bAdding || bEditing)
        return;
    showing_ = true;
    if (!rows_ || DBGrid1->isEmpty()) {
        ClientEdit->clear();
        InvoiceEdit->clear();
        DescEdit->clear();
        OrderEdit->clear();
        ClientNameLabel->clear();
        AmountEdit->setText(sys::Money().text());
        TaxEdit->setText(sys::Money().text());
        // Starting dates for an empty list, the same as AddBtnClick gives: tomorrow, and twenty
        // days from today. On 1 March they are 2 March and 21 March.
        NextRunPicker->setDate(sys::today().addDays(1));
        DuePicker->setDate(sys::today().addDays(20));
    } else {
        // Setting the code runs ClientEditChange, which finds the customer's name for the label;
        // the name is not stored in the boxes' row.
        ClientEdit->setText(DBGrid1->currentValue(QStringLiteral("WHO")).toString().trimmed());
        InvoiceEdit->setText(DBGrid1->currentValue(QStringLiteral("LASTINVNO")).toString().trimmed());
        DescEdit->setText(DBGrid1->currentValue(QStringLiteral("DESCR")).toString());
        AmountEdit->setText(db::moneyValue(DBGrid1->currentValue(QStringLiteral("AMOUNT")), QStringLiteral("AMOUNT")).text());
        TaxEdit->setText(db::moneyValue(DBGrid1->currentValue(QStringLiteral("GSTAMT")), QStringLiteral("GSTAMT")).text());
        OrderEdit->setText(DBGrid1->currentValue(QStringLiteral("TRANLINK")).toString());
        NextRunPicker->setDate(DBGrid1->currentValue(QStringLiteral("NEXTRUN")).toDate());
        // RUNDATE holds the payment due date, not the run date, which is NEXTRUN. SaveBtnClick
        // writes the pair back the same way round.
        DuePicker->setDate(DBGrid1->currentValue(QStringLiteral("RUNDATE")).toDate());
    }
    showing_ = false;
}

// The one place that changes the three mode flags, so that they agree with each other and with
// mode_. The customer can be chosen only while adding; an edit keeps the customer the definition
// was made for.
void TCBRecInvoiceForm::setMode(bool adding, bool editing)
{
    bAdding = adding;
    bEditing = editing;
    bBrowsing = !adding && !editing;
    ClientBtn->setVisible(adding);
    InvoiceBtn->setVisible(adding);
    ClientEdit->setEnabled(adding);
    mode_->setMode(adding ? ui::RecordMode::Add : editing ? ui::RecordMode::Edit : ui::RecordMode::Browse);
    // Repeated after mode_ has switched the entry widgets, so that the customer box ends up as
    // this form wants it. Focus comes last because a disabled box cannot take it.
    ClientEdit->setEnabled(adding);
    if (adding)
        ClientEdit->setFocus();
    else if (editing)
        InvoiceEdit->setFocus();
}

// Enters add mode before clearing the boxes, so that showCurrent cannot refill them from the
// grid's row. showing_ keeps the invoice look-up quiet meanwhile.
void TCBRecInvoiceForm::AddBtnClick()
{
    setMode(true, false);
    bValidClient = bValidInvoice = false;
    showing_ = true;
    ClientEdit->clear();
    InvoiceEdit->clear();
    DescEdit->clear();
    OrderEdit->clear();
    ClientNameLabel->clear();
    NextRunPicker->setDate(sys::today().addDays(1));
    DuePicker->setDate(sys::today().addDays(20));
    AmountEdit->setText(sys::Money().text());
    TaxEdit->setText(sys::Money().text());
    showing_ = false;
    // Set once more after the change handlers have run: a new entry starts unchecked, and Save
    // refuses it until both look-ups succeed.
    bValidClient = bValidInvoice = false;
}

// The stored customer and invoice count as already checked, so both flags start true. The invoice
// look-up runs only while adding, which leaves the stored description and amounts alone here.
void TCBRecInvoiceForm::EditBtnClick()
{
    if (!rows_ || DBGrid1->isEmpty())
        return;
    setMode(false, true);
    bValidClient = bValidInvoice = true;
}

// Looks the code up at each change of the text, so a half-typed code shows the not-found message
// until it is complete. It also runs when showCurrent sets the box.
void TCBRecInvoiceForm::ClientEditChange()
{
    const QString code = ClientEdit->text().trimmed();
    if (code.isEmpty()) {
        ClientNameLabel->clear();
        bValidClient = false;
        return;
    }
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT * FROM CLIENTS WHERE COYCODE =:iCoyCode AND CLICODE =:sCliCode"));
        // The company code is bound as text for CLIENTS, whereas CBINVRECTR is asked with the
        // number itself.
        q.bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        q.bind(QStringLiteral("sCliCode"), code);
        q.open();
        if (q.eof()) {
            ClientNameLabel->setText(kRecurringClientNotFound);
            bValidClient = false;
        } else {
            // Kept for InvoiceBtnClick, which lists this customer's invoices and names the
            // customer in its title.
            validatedClient_ = q.asString(QStringLiteral("CLICODE")).trimmed();
            validatedName_ = q.asString(QStringLiteral("FULLNAME")).trimmed();
            ClientNameLabel->setText(validatedName_);
            bValidClient = true;
        }
    } catch (const db::Error& e) {
        bValidClient = false;
        // The error goes to the label instead of a message box, which would otherwise interrupt
        // the typing at each key.
        ClientNameLabel->setText(e.message());
    }
    // The invoice chosen must be the customer's now shown.
    if (!InvoiceEdit->text().trimmed().isEmpty())
        InvoiceEditChange();
}

// Fills the description, amount, tax and perhaps the order number from the customer's invoice. For
// invoice 1052 the texts 1, 10 and 105 are looked up on the way; each that is not on file puts the
// not-found text in the description, and the full number replaces it.
void TCBRecInvoiceForm::InvoiceEditChange()
{
    if (!bAdding || showing_)
        return;
    const QString number = InvoiceEdit->text().trimmed();
    if (number.isEmpty()) {
        bValidInvoice = false;
        return;
    }
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT * FROM CBINVOICE WHERE CLIENTCOY =:sClientCoy AND INVOICENO =:sInvoiceNo"));
        // CBINVOICE knows its customer by the key that linkKey makes from customer code and
        // company, so the same number under another customer's key is not accepted.
        q.bind(QStringLiteral("sClientCoy"), company::linkKey(ClientEdit->text().trimmed(), iCoyCode));
        q.bind(QStringLiteral("sInvoiceNo"), number);
        q.open();
        if (q.eof()) {
            DescEdit->setText(kRecurringInvoiceNotFound);
            bValidInvoice = false;
            return;
        }
        DescEdit->setText(q.asString(QStringLiteral("DESC")));
        AmountEdit->setText(q.asMoney(QStringLiteral("INVAMOUNT")).text());
        TaxEdit->setText(q.asMoney(QStringLiteral("INVGST")).text());
        bValidInvoice = true;
        // CLIJOBNO is taken as the order number only when CLIJOBCOY is blank; otherwise the order
        // box keeps its text.
        if (q.asString(QStringLiteral("CLIJOBCOY")).trimmed().isEmpty())
            OrderEdit->setText(q.asString(QStringLiteral("CLIJOBNO")));
    } catch (const db::Error& e) {
        DescEdit->setText(kRecurringInvoiceNotFound);
        bValidInvoice = false;
    }
}

void TCBRecInvoiceForm::ClientBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, ClientEdit);
}

void TCBRecInvoiceForm::InvoiceBtnClick()
{
    TInvoiceSrchForm list(this);
    list.iCoyCode = iCoyCode;
    list.sCliCode = validatedClient_;
    list.setWindowTitle(QStringLiteral("List/select invoices for: ") + validatedName_);
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    if (list.bSelected && !list.sInvoiceNo.trimmed().isEmpty()) {
        InvoiceEdit->setText(list.sInvoiceNo.trimmed());
        // setText gives no signal when the text is unchanged, so picking the same invoice again
        // needs this call to fetch its details afresh.
        InvoiceEditChange();
    }
}

// Checks, writes, then reads the list again with the saved definition current. A refusal or failed
// write returns before setMode, so the entry stays in the boxes to be corrected or saved again.
void TCBRecInvoiceForm::SaveBtnClick()
{
    if (!bAdding && !bEditing)
        return;
    // The invoice is checked again against the customer as the boxes stand now.
    if (bAdding && bValidInvoice) {
        try {
            bValidInvoice = isCustomersInvoice(connection(), iCoyCode, ClientEdit->text(), InvoiceEdit->text());
        } catch (const db::Error&) {
            // A check that could not be made counts as failed, so nothing is added on an
            // unconfirmed invoice.
            bValidInvoice = false;
        }
    }
    if (!bValidClient || !bValidInvoice) {
        ui::beep();
        if (!bValidClient)
            ui::showMessage(kRecurringBadClient);
        if (!bValidInvoice)
            ui::showMessage(kRecurringBadInvoice);
        return;
    }
    RecurringEntry entry;
    entry.cliCode = ClientEdit->text().trimmed();
    entry.invoiceNo = InvoiceEdit->text().trimmed();
    entry.descr = DescEdit->text();
    // Text that does not parse as money is saved as zero.
    entry.amount = sys::parseMoney(AmountEdit->text()).value_or(sys::Money());
    entry.gst = sys::parseMoney(TaxEdit->text()).value_or(sys::Money());
    entry.nextRun = NextRunPicker->date();
    entry.runDate = DuePicker->date();
    entry.tranLink = OrderEdit->text();
    // While editing, this is the definition to change; while adding, it is replaced by the id of
    // the new record.
    qint64 id = currentId();
    const bool added = bAdding;
    try {
        if (added)
            id = addRecurringDefinition(connection(), iCoyCode, entry);
        else
            changeRecurringDefinition(connection(), id, entry);
    } catch (const db::Error&) {
        ui::refuse(kRecurringSaveFailed);
        return;
    }
    // Entry mode has to end before the query is run, or showCurrent would skip filling the boxes.
    // That clears bAdding, hence the copy in added.
    setMode(false, false);
    queryDefinitions(id);
    if (added) {
        // The new definition is the current row by now, and openSchedule takes its id from there.
        // The second query picks up what the schedule form may have changed.
        openSchedule(true);
        queryDefinitions(id);
    }
}

// Leaves entry mode first, since showCurrent would otherwise return and leave the abandoned text
// in the boxes.
void TCBRecInvoiceForm::CancelBtnClick()
{
    setMode(false, false);
    bValidClient = bValidInvoice = true;
    showCurrent();
}

void TCBRecInvoiceForm::DeleteBtnClick()
{
    if (!rows_ || DBGrid1->isEmpty())
        return;
    if (ui::confirm(kRecurringConfirmDelete, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    const int row = DBGrid1->currentRow();
    try {
        deleteRecurringDefinition(connection(), currentId());
    } catch (const db::Error&) {
        ui::refuse(kRecurringDeleteFailed);
        return;
    }
    queryDefinitions();
    // Stays at the same position, which now holds the following definition. Deleting row 1 of five
    // gives min(1, 3) = 1; deleting the last, row 4, gives min(4, 3) = 3.
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(std::min(row, DBGrid1->rowCount() - 1));
    showCurrent();
}

void TCBRecInvoiceForm::ScheduleBtnClick()
{
    if (!rows_ || DBGrid1->isEmpty()) {
        ui::refuse(kRecurringNoneSetUp);
        return;
    }
    // Taken before the schedule form opens, so that the same definition can be found again even if
    // a changed run date moves it in the list.
    const qint64 id = currentId();
    openSchedule(false);
    queryDefinitions(id);
}

// Works on the grid's current row and takes the title from the description box, so both must
// already show the definition meant.
void TCBRecInvoiceForm::openSchedule(bool newSchedule)
{
    TRecInvDetForm schedule(this);
    schedule.bNewSched = newSchedule;
    schedule.iDefinitionId = currentId();
    schedule.setWindowTitle((newSchedule ? QStringLiteral("Create schedule for recurring invoice : ")
                                         : QStringLiteral("Edit recurring invoice schedule : "))
                            + DescEdit->text());
    ui::showModal(schedule);
}

void TCBRecInvoiceForm::ExitBtnClick()
{
    close();
}

// Undone in order of dependence: the grid's source, then the query, then the connection the query
// runs on.
void TCBRecInvoiceForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

int TCBRecInvoiceForm::rowCount() const
{
    return rows_ ? DBGrid1->rowCount() : 0;
}

// A row outside the list is ignored. During an add or edit the grid moves but the boxes keep the
// entry.
void TCBRecInvoiceForm::moveTo(int row)
{
    if (row >= 0 && row < rowCount()) {
        DBGrid1->setCurrentRow(row);
        showCurrent();
    }
}

// Gives 0 when there is no current record, the value queryDefinitions takes to mean that no row is
// asked for.
qint64 TCBRecInvoiceForm::currentId() const
{
    return rows_ && !DBGrid1->isEmpty() ? rows_->recordId() : 0;
}

} // namespace invoicing
