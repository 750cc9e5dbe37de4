// The write-off ledger: the grid of the company's write-offs and the entry of one.
#include "debtors/WriteOffLedgerForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "debtors/WriteOffPosting.h"
#include "invoicing/InvoiceSrchForm.h"
#include "invoicing/Receivables.h"
#include "platform/db/GstLock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"

namespace debtors {

namespace {

// Keeps the company's write-offs in a grid and lets one at a time be added, edited or deleted
// through the entry boxes above it. RecordMode holds the browse, add or edit state and switches
// the widgets; RecordFlow runs the buttons through the hooks set in buildFlow(), which call
// saveEntry() and deleteWriteOff() for the postings and readRows() to show the result. The entry
// boxes are filled by showRow() or clearEntry(), and their change signals look up the customer and
// the invoice. bInvoiceFound, set by the invoice lookup, decides whether Save is available.
const QString kLongDate = QStringLiteral("dd MMMM yyyy");

} // namespace

// The order matters: the widgets come first, then mode_, which is given pointers to them, and last
// flow_, which is built on *mode_. The handlers connected on the way use mode_, so the invoice box
// and the grid must not be filled before mode_ exists.
TWriteOffLedgerForm::TWriteOffLedgerForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("WriteOffLedgerForm"))
{
    setWindowTitle(QStringLiteral("Direct entry to the Write Off Ledger"));
    setHelpContext(780);
    setCloseWarning(QStringLiteral("Cannot close - finish edits or cancel!"));

    auto* group = new QGroupBox(QStringLiteral("  Current Write off "), this);
    CustomerEdit = new ui::CodeBox(group);
    ui::fitToColumn(CustomerEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustPickBtn = new QToolButton(group);
    CustPickBtn->setText(QStringLiteral("..."));
    CustNameLabel = new QLabel(group);
    InvoiceEdit = new QLineEdit(group);
    ui::fitToColumn(InvoiceEdit, QStringLiteral("CBINVOICE"), QStringLiteral("INVOICENO"));
    InvPickBtn = new QToolButton(group);
    InvPickBtn->setText(QStringLiteral("..."));
    InvDescLabel = new QLabel(group);
    InvDescLabel->setWordWrap(true);
    AmountEdit = new ui::NumberBox(group);
    AmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DatePicker = new QDateEdit(group);
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DatePicker->setCalendarPopup(true);
    DescEdit = new QLineEdit(group);
    DescEdit->setMaxLength(51);
    GstLabel = new QLabel(group);
    WrittenOffLabel = new QLabel(group);
    WrittenOffLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // textChanged also fires when the code sets the text, unlike textEdited. showRow(),
    // clearEntry() and the invoice picker rely on this to get the customer name and the invoice
    // details looked up.
    connect(CustomerEdit, &QLineEdit::textChanged, this, [this] { CustomerEditChange(); });
    connect(InvoiceEdit, &QLineEdit::textChanged, this, [this] { InvoiceEditChange(); });
    connect(CustPickBtn, &QToolButton::clicked, this, [this] { CustPickBtnClick(); });
    connect(InvPickBtn, &QToolButton::clicked, this, [this] { InvPickBtnClick(); });

    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(QStringLiteral("Customer Code :"), group), 0, 0);
    g->addWidget(CustomerEdit, 0, 1);
    g->addWidget(CustPickBtn, 0, 2);
    g->addWidget(CustNameLabel, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Invoice :"), group), 1, 0);
    g->addWidget(InvoiceEdit, 1, 1);
    g->addWidget(InvPickBtn, 1, 2);
    // Spans rows 1 and 2, leaving room for the wrapped description beside both the invoice and the
    // amount.
    g->addWidget(InvDescLabel, 1, 3, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Amount :"), group), 2, 0);
    g->addWidget(AmountEdit, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Date :"), group), 3, 0);
    g->addWidget(DatePicker, 3, 1, 1, 2);
    g->addWidget(GstLabel, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Description :"), group), 4, 0);
    g->addWidget(DescEdit, 4, 1, 1, 3);
    g->addWidget(WrittenOffLabel, 5, 0, 1, 4);
    g->setColumnStretch(3, 1);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice"), 90},
                         {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 300, 200},
                         {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 90, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
                         {QStringLiteral("ENT_DATE"), QStringLiteral("Entry Date"), 130}});
    // Row changes are ignored while readRows() fills the grid, and during an add or edit, where
    // showing the row would overwrite what the user has typed.
    DBGrid1->setRowChanged([this](int) {
        if (browsing() && !filling_)
            showRow();
    });

    auto button = [this](const QString& text, void (TWriteOffLedgerForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        // In a dialog, Enter pressed in an entry box would otherwise click an auto-default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    ExitBtn = button(QStringLiteral("Exit"), &TWriteOffLedgerForm::ExitBtnClick);
    AddBtn = button(QStringLiteral("Add F2"), &TWriteOffLedgerForm::AddBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TWriteOffLedgerForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TWriteOffLedgerForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TWriteOffLedgerForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TWriteOffLedgerForm::DeleteBtnClick);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* status = new QHBoxLayout;
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    for (QLabel* l : {StatusPanel1, StatusPanel2}) {
        l->setFrameShape(QFrame::Panel);
        status->addWidget(l, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    layout->addLayout(status);

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = AddBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // Save has its own condition: outside browsing it also needs an invoice that was found. The
    // condition reads bInvoiceFound, so code that changes the flag has to call mode_->refresh()
    // for the button to follow.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && bInvoiceFound; });
    mode_->setBrowseWidgets({DBGrid1});
    mode_->setEntryWidgets({CustomerEdit, CustPickBtn, InvoiceEdit, InvPickBtn, AmountEdit, DatePicker, DescEdit});
    mode_->setFocusTargets(DBGrid1, CustomerEdit);
    mode_->setChanged([this](ui::RecordMode::State s) {
        StatusPanel1->setText(s == ui::RecordMode::Browse ? QStringLiteral("Browsing write offs")
                              : s == ui::RecordMode::Add  ? QStringLiteral("Adding write off")
                                                          : QStringLiteral("Editing write off"));
    });
    buildFlow();
    resize(820, 600);
}

// Supplies the form's part of each record action. The hooks that may refuse return false, after
// telling the user where there is something to explain; the save hook returns the id of the
// written row, or nothing. The hooks capture this and are held by flow_, a member of the same
// form.
void TWriteOffLedgerForm::buildFlow()
{
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .mayAdd = [this] { return bTablesOpen; },
        .startNew =
            [this] {
                clearEntry();
                CustomerEdit->setFocus();
            },
        .mayEdit =
            [this] {
                // With no current row there is nothing to edit, and no message is shown.
                if (currentId() == 0)
                    return false;
                // Both refusals are tested here so that the user hears of them before typing.
                // saveEntry() handles the same two outcomes again as Counted and JobWriteOff,
                // because the posting routine makes its own decision when the change is saved.
                if (db::gstLocked(DBGrid1->currentValue(QStringLiteral("GSTCALC"))))
                    return ui::refuse(
                        QStringLiteral("Cannot edit this write off. It has been included in a G.S.T. imputation run."));
                if (!DBGrid1->currentValue(QStringLiteral("CLIJOBNO")).toString().trimmed().isEmpty())
                    return ui::refuse(QStringLiteral("This is a job write off.  Please modify from Workshop Operations."));
                // The id is kept from the start of the edit, so the save goes to this write-off
                // without asking the grid for its current row again.
                editedId_ = currentId();
                return true;
            },
        .startEdit =
            [this] {
                // An edit keeps the write-off's customer: the code box and its picker are switched
                // off, and the focus starts at the invoice instead.
                CustomerEdit->setEnabled(false);
                CustPickBtn->setEnabled(false);
                InvoiceEdit->setFocus();
            },
        .check =
            [this] {
                // Refuses an empty box, text that gives no amount, zero and negative amounts. The
                // 00.00 that clearEntry() puts in the box is therefore refused too, until an
                // invoice proposes an amount or the user types one.
                const std::optional<sys::Money> amount = AmountEdit->money();
                return (!AmountEdit->text().trimmed().isEmpty() && amount && amount->isPositive())
                       || ui::refuse(QStringLiteral("Please enter a write amount greater than zero."));
            },
        .save = [this] { return saveEntry(); },
        .reread =
            [this](const QVariant& id, ui::RecordMode::State) {
                // The customer the form was opened for serves one saved entry. Once it is cleared,
                // the next clearEntry() starts with an empty customer box, and a later activation
                // browses instead of adding.
                sClientCode.clear();
                readRows(id.toLongLong());
            },
        .show = [this] { showRow(); },
        // A write off is deleted unasked.
        .mayDelete = [this] { return currentId() != 0; },
        .remove =
            [this] {
                // The write off after it is shown next; the one before when it was the last.
                const qint64 next = DBGrid1->recordId(DBGrid1->currentRow() + 1);
                try {
                    if (deleteWriteOff(connection(), iCoyCode, currentId()) == WriteOffDeletion::Counted)
                        return ui::refuse(QStringLiteral("Cannot delete this write off.  GST has been calculated."));
                } catch (const db::Error& err) {
                    ui::showWriteFailure(err, QStringLiteral("The write off could not be deleted.  Please try again."));
                    return false;
                }
                // The neighbour's id was taken before the delete, while the current row still
                // marked the place. With ids 11, 12 and 13 and 12 deleted, next is 13 and the grid
                // reopens there. With 13 deleted, next is 0, so readRows() opens at the first row
                // and selectLast() then moves to 12.
                readRows(next);
                if (next == 0)
                    DBGrid1->selectLast();
                return true;
            },
    });
}

// Defined here and not in the header, where RecordMode, RecordFlow and KeysetList are only
// declared: unique_ptr needs the complete types to delete them.
TWriteOffLedgerForm::~TWriteOffLedgerForm() = default;

bool TWriteOffLedgerForm::isEditing() const
{
    return mode_->changing();
}

bool TWriteOffLedgerForm::browsing() const
{
    return mode_->browsing();
}

void TWriteOffLedgerForm::FormActivate()
{
    // Activation can come again while an entry is open; rereading the rows and resetting the mode
    // would then lose the user's typing.
    if (mode_->changing())
        return;
    setBackgroundColour(ui::SeaGreenColour);
    try {
        // Reading the business name doubles as the test that the database can be read. Only when
        // it succeeds is bTablesOpen set, which the mayAdd hook requires.
        const QVariant name = connection().scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode});
        busName_ = name.toString().trimmed();
        bTablesOpen = true;
    } catch (const db::Error&) {
        bTablesOpen = false;
        ui::showFailure(QStringLiteral("Unable to open all tables!"));
        return;
    }
    setWindowTitle(QStringLiteral("Write offs maintenance for : ") + busName_);
    StatusPanel2->setText(QStringLiteral("Today is:  ") + sys::today().toString(kLongDate));
    readRows();
    mode_->setMode(ui::RecordMode::Browse);
    if (!sClientCode.isEmpty()) {
        // Adding has to start before the invoice number is set. AddBtnClick() leads to
        // clearEntry(), which fills in sClientCode and empties the invoice box; setting sInvoiceNo
        // afterwards fires InvoiceEditChange(), which proposes an amount only in add mode.
        AddBtnClick();
        if (!sInvoiceNo.isEmpty())
            InvoiceEdit->setText(sInvoiceNo);
        InvoiceEdit->setFocus();
    } else {
        // Needed explicitly, because the row change raised while readRows() was filling the grid
        // was ignored.
        showRow();
    }
}

// Taken down from the user to the used: the grid lets go of rows_, then rows_ is destroyed, and
// only then is the connection it reads closed.
void TWriteOffLedgerForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    rowsOn_ = nullptr;
    closeConnection();
}

// Opens the grid at the write-off with id keepId, or at the first one when keepId is 0. It does
// not refresh the entry boxes, since filling_ silences the row handler; a caller that wants them
// to match calls showRow() afterwards. A database error is shown here and not passed on, so
// filling_ is reset on that path as well.
void TWriteOffLedgerForm::readRows(qint64 keepId)
{
    filling_ = true;
    try {
        // The company's write offs by date and invoice, read a window at a time: showing them
        // again at the write off kept is a seek, whatever the number of write offs.
        if (!rows_ || rowsOn_ != &connection()) {
            // The list is tied to one connection, so it is rebuilt when there is none yet or
            // connection() now gives another object. The grid drops the old list before the
            // assignment below destroys it.
            DBGrid1->clearSource();
            rowsOn_ = &connection();
            rows_ = std::make_unique<db::KeysetList>(connection(), QStringLiteral("SELECT * FROM WRITEOFF"),
                                                     QStringLiteral("COYCODE = :sCoy"),
                                                     QStringList{QStringLiteral("ENT_DATE"), QStringLiteral("INVOICENO")},
                                                     db::identity(QStringLiteral("WRITEOFF")), false);
        }
        // Bound on each call, not just when the list is built, so a reused list follows the
        // present iCoyCode.
        rows_->bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
        // At the write off kept when it is still there, the first one otherwise.
        DBGrid1->setSource(rows_.get(), keepId == 0 ? QVariantList() : rows_->findRecordId(keepId));
    } catch (const db::Error& e) {
        // After a failure the list is dropped altogether. currentId() then answers 0, so edit and
        // delete find no row, and the next readRows() builds a new list.
        DBGrid1->clearSource();
        rows_.reset();
        rowsOn_ = nullptr;
        ui::showFailure(e.message());
    }
    filling_ = false;
}

// 0 stands for no current write-off: no list, an empty grid or no selected row. The edit and
// delete hooks and showRow() all test for it.
qint64 TWriteOffLedgerForm::currentId() const
{
    if (!rows_ || DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return 0;
    return DBGrid1->currentRecordId();
}

int TWriteOffLedgerForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TWriteOffLedgerForm::moveTo(int row)
{
    DBGrid1->setCurrentRow(row);  // no row there: the selection stays
}

// Copies the current row into the entry boxes, or clears them when there is none. Setting the
// customer and invoice also runs their lookups, which fill the name, the invoice description and
// the amount written off so far.
void TWriteOffLedgerForm::showRow()
{
    if (currentId() == 0) {
        clearEntry();
        mode_->refresh();
        return;
    }
    auto v = [this](const char* field) { return DBGrid1->currentValue(QLatin1String(field)); };
    CustomerEdit->setText(v("CLICODE").toString().trimmed());
    InvoiceEdit->setText(v("INVOICENO").toString().trimmed());
    // Set after the invoice, so the stored amount is what remains in the box whatever the invoice
    // lookup does.
    AmountEdit->setMoney(db::moneyValue(v("AMOUNT"), QStringLiteral("AMOUNT")));
    DatePicker->setDate(v("ENT_DATE").toDate());
    DescEdit->setText(v("NARRATIVE").toString().trimmed());
    GstLabel->setText(db::gstLocked(v("GSTCALC")) ? QStringLiteral("G.S.T. imputation  has been run.")
                                                : QStringLiteral("G.S.T. imputation has not been run."));
    mode_->refresh();
}

// Prepares the boxes for a new write-off, and also serves as the empty display when the grid has
// no rows. The customer starts as sClientCode, which is empty unless the form was opened for one
// customer.
void TWriteOffLedgerForm::clearEntry()
{
    CustomerEdit->setText(sClientCode);
    InvoiceEdit->clear();
    AmountEdit->setText(QStringLiteral("00.00"));
    DatePicker->setDate(sys::today());
    DescEdit->clear();
    // The labels and bInvoiceFound are reset directly as well, because clearing an invoice box
    // that is already empty emits no textChanged and InvoiceEditChange() would not run.
    InvDescLabel->clear();
    WrittenOffLabel->clear();
    GstLabel->clear();
    bInvoiceFound = false;
}

// Runs at each change of the text, so a half-typed code reads as not found until it is complete.
// The result only drives the name label; whether the customer is accepted is decided when saving,
// by the UnknownCustomer outcome.
void TWriteOffLedgerForm::CustomerEditChange()
{
    const QString code = CustomerEdit->text().trimmed();
    if (code.isEmpty()) {
        CustNameLabel->clear();
        return;
    }
    try {
        const QVariant name = connection().scalar(QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ?"),
                                                  {company::linkKey(code, iCoyCode)});
        CustNameLabel->setText(name.isValid() ? name.toString().trimmed() : QStringLiteral("Client code not found."));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Looks the invoice up at each change of its number. The flag and the red label are reset first,
// so an empty or unknown number leaves Save unavailable and no earlier invoice's figures on show.
// The refresh at the end passes the new flag on to the Save button.
void TWriteOffLedgerForm::InvoiceEditChange()
{
    const QString number = InvoiceEdit->text().trimmed();
    bInvoiceFound = false;
    WrittenOffLabel->clear();
    if (number.isEmpty()) {
        InvDescLabel->clear();
        mode_->refresh();
        return;
    }
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT CLICODE, DESC, INVAMOUNT FROM CBINVOICE WHERE COYCODE = :sCoy AND INVOICENO = :sInv"));
        q.bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
        q.bind(QStringLiteral("sInv"), number);
        q.open();
        if (q.eof()) {
            InvDescLabel->setText(QStringLiteral("Invoice not found."));
        } else {
            bInvoiceFound = true;
            const sys::Money billed = q.asMoney(QStringLiteral("INVAMOUNT"));
            InvDescLabel->setText(q.asString(QStringLiteral("DESC")).trimmed() + QStringLiteral(". ")
                                  + QStringLiteral("Total billed :") + QLatin1Char(' ') + billed.text());
            // The receivable is read for the customer on the invoice itself, not for the code
            // typed in the customer box. For an invoice of 500.00 whose receivable still has
            // 120.00 due, adding proposes 120.00; with no receivable it proposes the billed 500.00
            // and the label says that the invoice has not been billed. In an edit the amount in
            // the box is left alone.
            const QString customer = q.asString(QStringLiteral("CLICODE")).trimmed();
            const auto receivable = invoicing::readReceivable(connection(), iCoyCode, customer, number);
            // The proposal is what the invoice still owes: the most a write-off may take.
            if (mode_->adding())
                AmountEdit->setMoney(receivable ? receivable->due() : billed);
            WrittenOffLabel->setText(receivable ? QStringLiteral("Written off so far:  ") + receivable->wrOff.text()
                                                : QStringLiteral("Invoice has not been billed."));
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    mode_->refresh();
}

void TWriteOffLedgerForm::setEntryEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CustomerEdit, CustPickBtn, InvoiceEdit, InvPickBtn, AmountEdit,
                                                      DatePicker, DescEdit})
        w->setEnabled(enabled);
}

void TWriteOffLedgerForm::AddBtnClick()
{
    flow_->add();
}

void TWriteOffLedgerForm::EditBtnClick()
{
    flow_->edit();
}

void TWriteOffLedgerForm::SaveBtnClick()
{
    flow_->save();
}

// Gathers the boxes into a WriteOffEntry and posts it as a new write-off or as a change to
// editedId_. A thrown db::Error and a refusal both end in nullopt after a message.
std::optional<QVariant> TWriteOffLedgerForm::saveEntry()
{
    WriteOffEntry e;
    e.coyCode = iCoyCode;
    e.cliCode = CustomerEdit->text().trimmed();
    e.invoiceNo = InvoiceEdit->text().trimmed();
    // An amount that cannot be read becomes zero here; the check hook refuses such text with its
    // own message.
    e.amount = AmountEdit->money().value_or(sys::Money());
    e.date = DatePicker->date();
    e.narrative = DescEdit->text().left(50);
    WriteOffPosted posted;
    try {
        posted = mode_->adding() ? addWriteOff(connection(), e) : saveWriteOff(connection(), editedId_, e);
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, QStringLiteral("Save did not succeed. Try again or cancel."));
        return std::nullopt;
    }
    // Shows the reason and gives the empty result in one step, so each refusing case below is a
    // single return.
    const auto refused = [](const QString& text) -> std::optional<QVariant> {
        ui::refuse(text);
        return std::nullopt;
    };
    // There is no default case. An outcome added to WriteOffSave without a case here would drop
    // out of the switch and be reported as saved, with posted.id as the row to show.
    switch (posted.result) {
    case WriteOffSave::Saved:
        break;
    case WriteOffSave::NotPositive:
        return refused(QStringLiteral("Please enter a write amount greater than zero."));
    case WriteOffSave::OverLimit:
        return refused(QStringLiteral("Write off cannot exceed value of amount due. Please change amount."));
    case WriteOffSave::UnknownCustomer:
        return refused(QStringLiteral("Client code not found."));
    case WriteOffSave::UnknownInvoice:
        return refused(QStringLiteral("Invoice not found."));
    case WriteOffSave::NotBilled:
        return refused(QStringLiteral("Invoice has not been billed."));
    case WriteOffSave::Counted:
        return refused(QStringLiteral("Cannot edit this write off. It has been included in a G.S.T. imputation run."));
    case WriteOffSave::JobWriteOff:
        return refused(QStringLiteral("This is a job write off.  Please modify from Workshop Operations."));
    case WriteOffSave::Missing:
        return refused(QStringLiteral("Save did not succeed. Try again or cancel."));
    }
    return QVariant(posted.id);
}

void TWriteOffLedgerForm::CancelBtnClick()
{
    flow_->cancel();
}

void TWriteOffLedgerForm::DeleteBtnClick()
{
    flow_->remove();
}

void TWriteOffLedgerForm::ExitBtnClick()
{
    close();
}

// The customer can be chosen only while adding, in line with startEdit, which locks it for an
// edit.
void TWriteOffLedgerForm::CustPickBtnClick()
{
    if (!mode_->adding())
        return;
    company::pickCustomerCode(this, iCoyCode, CustomerEdit);
}

// The list also opens while browsing, but just to look: its select button is then disabled, and a
// selection is taken over only outside browsing.
void TWriteOffLedgerForm::InvPickBtnClick()
{
    invoicing::TInvoiceSrchForm list(this);
    list.iCoyCode = iCoyCode;
    list.sCliCode = CustomerEdit->text().trimmed();
    list.setWindowTitle(QStringLiteral("List/select invoices for: ") + CustNameLabel->text());
    list.SelectButton->setEnabled(!browsing());
    ui::showModal(list);
    if (list.bSelected && !browsing()) {
        // Setting the text fires InvoiceEditChange(), so a picked invoice gets the same lookup and
        // proposed amount as a typed one.
        InvoiceEdit->setText(list.sInvoiceNo);
        InvoiceEdit->setFocus();
    }
}

} // namespace debtors
