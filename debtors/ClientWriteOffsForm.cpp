// The job write-offs screen and its entry dialog.
#include "debtors/ClientWriteOffsForm.h"

#include <algorithm>
#include <utility>

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "debtors/WriteOffPosting.h"
#include "platform/db/GstLock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/CodeChoice.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"

namespace debtors {

namespace {

// Shows one customer's invoices, payments, job write-offs and job cards in four grids with billing
// totals, and adds, edits and deletes write-offs made against job invoices. FormActivate checks
// the tables and chooses a customer; showCustomer turns the code into cliCode_, sClientCoy and
// fullName_; readCustomer reruns the four grid queries and the totals from those keys. New and
// Edit fill the entry dialog and pass it to post, which rereads the customer once the posting is
// saved, as a delete does. iCoyCode has to be set before activation, because the customer lookups
// filter on it.
QString writeOffSaveText(WriteOffSave result)
{
    switch (result) {
    case WriteOffSave::Saved:
        // Saved has no text to show; post asks for a text when the result is something else.
        return {};
    case WriteOffSave::NotPositive:
        return QStringLiteral("A write off amount must be entered!");
    case WriteOffSave::OverLimit:
        return QStringLiteral("Write off cannot exceed value of amount due. Please change amount.");
    case WriteOffSave::UnknownCustomer:
        return QStringLiteral("Cannot find this client.");
    case WriteOffSave::UnknownInvoice:
        return QStringLiteral("Invoice not found.");
    case WriteOffSave::NotBilled:
        return QStringLiteral("Invoice has not been billed.");
    case WriteOffSave::Counted:
        return QStringLiteral("Cannot edit this write off.  It has been included in a G.S.T. imputation run!");
    // Both results share the closing message below, so the user is told that the row is gone in
    // either case.
    case WriteOffSave::JobWriteOff:
    case WriteOffSave::Missing:
        break;
    }
    return QStringLiteral("The write off is no longer on file.");
}

} // namespace

// Only builds and wires the controls. The opener sets the title, customer, amount, date and
// narrative before showing the dialog and reads them back after it is accepted.
TPrNewWriteOffForm::TPrNewWriteOffForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("PrNewWriteOffForm"))
{
    setWindowTitle(QStringLiteral("Enter new write off"));
    setHelpContext(790);
    CustCodeLabel = new QLabel(this);
    NameLabel = new QLabel(this);
    NameLabel->setWordWrap(true);
    WriteOffEdit = new ui::NumberBox(this);
    WriteOffEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The starting 0.00 does not pass the test in OKBtnClick, so an amount has to be set by the
    // opener or typed by the user.
    WriteOffEdit->setText(QStringLiteral("0.00"));
    EntryDatePicker = new QDateEdit(this);
    EntryDatePicker->setCalendarPopup(true);
    EntryDatePicker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    EntryDatePicker->setDate(sys::today());
    NarrativeEdit = new QLineEdit(this);
    // The limit also cuts text set by code. The opener's "Writing off : " takes 14 of the 50
    // characters and leaves 36 for the invoice number.
    NarrativeEdit->setMaxLength(50);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    // Enter acts as OK, and so goes through the amount check rather than accepting directly.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Customer Code "), this), 0, 0);
    g->addWidget(CustCodeLabel, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    g->addWidget(NameLabel, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Write Off Amount"), this), 2, 0);
    g->addWidget(WriteOffEdit, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Entry Date"), this), 3, 0);
    g->addWidget(EntryDatePicker, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Narrative"), this), 4, 0);
    g->addWidget(NarrativeEdit, 4, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    g->addLayout(buttons, 5, 0, 1, 3);
    g->setColumnStretch(2, 1);
    resize(520, 230);
}

// Checks just the lower bound: 0.00 is refused and 0.01 passes. The upper bound, what the invoice
// still owes, is left to the posting, which answers OverLimit.
void TPrNewWriteOffForm::OKBtnClick()
{
    const std::optional<sys::Money> amount = WriteOffEdit->money();
    // The order matters: amount is dereferenced after the test that it holds a value. Blank text,
    // text that gives no amount, and zero or less are all refused with one message.
    if (WriteOffEdit->text().trimmed().isEmpty() || !amount || !amount->isPositive()) {
        ui::refuse(QStringLiteral("A write off amount must be entered!"));
        // Ending as rejected makes showModal return something other than Accepted, so the openers
        // skip post. The entry is not kept for correction; the user has to open the dialog again.
        reject();
        return;
    }
    accept();
}

// Builds the screen without touching the database. The grids stay without a source until
// FormActivate has picked a customer.
TClientWriteOffsForm::TClientWriteOffsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClientWriteOffsForm"), ui::Placement::Position)
{
    setWindowTitle(QStringLiteral("Enter Client Write Offs"));
    setHelpContext(790);

    auto* customer = new QGroupBox(QStringLiteral(" Customer    "), this);
    // The company code is handed over as a function, not a number, because iCoyCode is still 0
    // while the constructor runs and is set by the opener afterwards.
    customer_ = std::make_unique<ui::CodeChoice>(*this, [this] { return iCoyCode; }, company::customerCodes(),
                                                 ui::CodeChoice::BoxKind::Capitals);
    // Routes a customer chosen through the picker into showCustomer, the same path as a typed
    // code, so the keys, name and grids change together.
    customer_->show = [this](const QString& code) { showCustomer(code); };
    // The box, button, name label and navigator belong to customer_; these members are plain
    // pointers to them, used for layout and by callers.
    CustomerEdit = customer_->CodeBox;
    // Room for twelve capital W's, a wide letter, so a code of up to twelve characters stays
    // visible in full.
    CustomerEdit->setFixedWidth(CustomerEdit->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('W'))));
    CustPickBtn = customer_->ListButton;
    CustNameLabel = customer_->NameLabel;
    CustNavigator = customer_->Navigator;
    customer_->CodeLabel->hide();
    // Qt sends editingFinished on Enter and on loss of focus even when nothing was typed.
    // Comparing with cliCode_ keeps tabbing through the box from rerunning all the queries; after
    // a failed lookup the text still differs, so leaving the box tries again.
    connect(CustomerEdit, &QLineEdit::editingFinished, this, [this] {
        if (CustomerEdit->text().trimmed() != cliCode_)
            showCustomer(CustomerEdit->text());
    });
    auto* c = new QHBoxLayout(customer);
    c->addWidget(CustomerEdit);
    c->addWidget(CustPickBtn);
    c->addWidget(CustNavigator);
    c->addWidget(CustNameLabel, 1);

    const auto money = Qt::AlignRight | Qt::AlignVCenter;
    DebtorsGrid = new ui::DataGrid(this);
    DebtorsGrid->setColumns({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 95},
                             {QStringLiteral("ENTRYDATE"), QStringLiteral("Billing Date"), 90},
                             {QStringLiteral("AMOUNT"), QStringLiteral("Billed"), 80, 0, money, 2},
                             {QStringLiteral("AMTPAID"), QStringLiteral("Paid"), 80, 0, money, 2},
                             {QStringLiteral("CLIJOBNO"), QStringLiteral("Job card"), 90, 60}});
    PaymentsGrid = new ui::DataGrid(this);
    PaymentsGrid->setColumns({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice"), 80},
                              {QStringLiteral("PAY_DATE"), QStringLiteral("Payment Date"), 90, 60},
                              {QStringLiteral("AMOUNT"), QStringLiteral("Paid"), 80, 0, money, 2}});
    WriteOffsGrid = new ui::DataGrid(this);
    WriteOffsGrid->setColumns({{QStringLiteral("INVOICENO"), QStringLiteral("Invoice"), 80},
                               {QStringLiteral("ENT_DATE"), QStringLiteral("Entry Date"), 90, 60},
                               {QStringLiteral("AMOUNT"), QStringLiteral("Written Off"), 80, 0, money, 2}});
    JobsGrid = new ui::DataGrid(this);
    JobsGrid->setColumns({{QStringLiteral("JOBNO"), QStringLiteral("Job card"), 90},
                          {QStringLiteral("DESC"), QStringLiteral("Description"), 200, 120},
                          {QStringLiteral("TOTALBILL"), QStringLiteral("Total billed"), 90, 0, money, 2},
                          {QStringLiteral("TOTALWROFF"), QStringLiteral("Total written off"), 125, 0, money, 2}});
    connect(PaymentsGrid, &QAbstractItemView::doubleClicked, this, [this] { EditBtnClick(); });

    auto* summary = new QGroupBox(QStringLiteral("Billing Summary"), this);
    auto* s = new QGridLayout(summary);
    int row = 0;
    // Each pair holds a caption and the address of the label member to fill, so the loop can
    // create the label and store it in the form. Both widgets go on the same line before row moves
    // on: Billed lands on row 0 and Balance on row 3.
    for (auto [caption, label] : {std::pair{"Billed", &BilledLabel}, std::pair{"Paid", &PaidLabel},
                                  std::pair{"Written off", &WrittenOffLabel}, std::pair{"Balance", &BalanceLabel}}) {
        *label = new QLabel(summary);
        (*label)->setAlignment(money);
        s->addWidget(new QLabel(QLatin1String(caption), summary), row, 0);
        s->addWidget(*label, row++, 1);
    }

    // Makes the action buttons alike and binds each to a member function. Auto-default is off
    // because in a Qt dialog Enter may press an auto-default button, which would start an action
    // while a customer code is being entered.
    auto button = [this](const QString& text, const QString& hint, void (TClientWriteOffsForm::*handler)()) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    ExitBtn = button(QStringLiteral("Exit"), {}, &TClientWriteOffsForm::ExitBtnClick);
    EditBtn = button(QStringLiteral("Edit"), QStringLiteral("Edit currently selected write off"),
                     &TClientWriteOffsForm::EditBtnClick);
    NewBtn = button(QStringLiteral("New"), QStringLiteral("Write off currently selected invoice"),
                    &TClientWriteOffsForm::NewBtnClick);
    DeleteBtn = button(QStringLiteral("Delete"), QStringLiteral("Delete currently selected write off."),
                       &TClientWriteOffsForm::DeleteBtnClick);

    // The returned layout has no parent yet; adding it to the grids layout gives it one, which
    // then owns it.
    auto titled = [this](const QString& title, QWidget* grid) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(title, this));
        box->addWidget(grid, 1);
        return box;
    };
    auto* grids = new QGridLayout;
    grids->addLayout(titled(QStringLiteral("Debtors Ledger (select a job invoice)"), DebtorsGrid), 0, 0);
    grids->addLayout(titled(QStringLiteral("Payments Ledger"), PaymentsGrid), 0, 1);
    grids->addLayout(titled(QStringLiteral("Job Write Offs"), WriteOffsGrid), 1, 1);
    grids->addWidget(JobsGrid, 1, 0);
    // The left column, with invoices and job cards, takes three fifths of the spare width, and the
    // right column two fifths.
    grids->setColumnStretch(0, 3);
    grids->setColumnStretch(1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(summary);
    side->addStretch();
    for (QPushButton* b : {NewBtn, EditBtn, DeleteBtn, ExitBtn})
        side->addWidget(b);
    auto* body = new QHBoxLayout;
    body->addLayout(grids, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customer);
    layout->addLayout(body, 1);
    resize(1000, 700);
}

// Defined here rather than in the header because the unique_ptr members point to types that are
// only forward declared there, and deleting them needs the full definitions.
TClientWriteOffsForm::~TClientWriteOffsForm() = default;

// The first activation starts at the lowest customer code of the company. Later ones come back to
// cliCode_ and reread it, so rows changed elsewhere show up.
void TClientWriteOffsForm::FormActivate()
{
    setBackgroundColour(ui::SeaGreenColour);
    try {
        // A missing table is thrown as a database error so that it ends in the same handler as a
        // failed query: one message, then the form closes.
        for (const char* table : {"CBCNTRL", "CLIENTS", "CLIJOBS", "DEBTORS", "TRANJOU", "WRITEOFF"})
            if (!connection().hasTable(QLatin1String(table)))
                throw db::Error(QStringLiteral("missing table"));
        const QVariant name = connection().scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode});
        setWindowTitle(QStringLiteral("Write offs maintenance by selected Invoice for : ") + name.toString().trimmed());
        QString code = cliCode_;
        // bTablesOpen is false until an activation has got through its checks, so it marks the
        // first pass. FormClose leaves it and cliCode_ alone. With no customers MIN gives null,
        // the code becomes empty, and showCustomer answers that the client cannot be found.
        if (!bTablesOpen)
            code = connection()
                       .scalar(QStringLiteral("SELECT MIN(CLICODE) FROM CLIENTS WHERE COYCODE = ?"), {QString::number(iCoyCode)})
                       .toString()
                       .trimmed();
        // Set before showCustomer, which handles its own database errors. A failure while loading
        // a customer is therefore reported there and leaves the form open; the handler below
        // covers the table checks and the two lookups above.
        bTablesOpen = true;
        showCustomer(code);
    } catch (const db::Error&) {
        // Clears the flag before closing, so New, Edit and Delete refuse and a later activation
        // looks up the first customer again.
        bTablesOpen = false;
        ui::showFailure(QStringLiteral("Unable to open all tables!"));
        close();
    }
}

// Takes the screen down in dependency order: the grids let go of their queries, the queries are
// destroyed, and then the connection they were opened on is closed.
void TClientWriteOffsForm::FormClose()
{
    // The grids were given raw pointers to the queries owned below, so they have to be detached
    // before those are reset, or they would point at deleted objects.
    for (ui::DataGrid* g : {DebtorsGrid, PaymentsGrid, WriteOffsGrid, JobsGrid})
        g->clearSource();
    debtors_.reset();
    payments_.reset();
    writeOffs_.reset();
    jobs_.reset();
    closeConnection();
}

// The three customer fields change together, and only after a row is found. An unknown code
// replaces the name label's text but leaves the previous customer's keys, grids and totals in
// place.
void TClientWriteOffsForm::showCustomer(const QString& code)
{
    const QString wanted = code.trimmed();
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT CLICODE, CLIENTCOY, FULLNAME FROM CLIENTS WHERE COYCODE = :sCoy AND CLICODE = :sCli"));
        q.bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
        q.bind(QStringLiteral("sCli"), wanted);
        q.open();
        // A blank code counts as not found, even if the query should return a row for it.
        if (q.eof() || wanted.isEmpty()) {
            CustNameLabel->setText(QStringLiteral("Cannot find this client."));
            return;
        }
        // Takes the code as stored instead of as typed. Writing it back to the box below makes the
        // box equal cliCode_, so leaving the box does not load the customer a second time.
        cliCode_ = q.asString(QStringLiteral("CLICODE")).trimmed();
        // This key selects the invoices, payments and job cards. Write-offs are selected by
        // company and customer code instead, so both sets of keys must belong to the same
        // customer.
        sClientCoy = q.asString(QStringLiteral("CLIENTCOY")).trimmed();
        fullName_ = q.asString(QStringLiteral("FULLNAME")).trimmed();
        CustomerEdit->setText(cliCode_);
        CustNameLabel->setText(fullName_);
        readCustomer();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Reruns everything shown for the current customer. It lets database errors pass to its caller, so
// each caller needs its own handler.
void TClientWriteOffsForm::readCustomer()
{
    // Both positions are read before the grids are cleared, since clearing drops the rows they
    // refer to. They are row positions, not record ids, so the same position may hold another
    // record after the reread.
    const int invoiceRow = DebtorsGrid->currentRow();
    const int writeOffRow = WriteOffsGrid->currentRow();
    // Replaces one grid's query and restores a row. The kept position is clamped to the new rows:
    // with 3 rows, 5 becomes 2 and -1 becomes 0. An empty grid is skipped, because the upper bound
    // would then be -1, below the lower bound, which std::clamp does not allow.
    auto open = [this](ui::DataGrid* grid, std::unique_ptr<db::Query>& query, const QStringList& sql,
                       const QList<QPair<QString, QVariant>>& values, int keepRow) {
        // Detach first: assigning the new query on the next line deletes the old one that the grid
        // still refers to.
        grid->clearSource();
        query = std::make_unique<db::Query>(connection());
        for (const QString& line : sql)
            query->add(line);
        for (const auto& [name, value] : values)
            query->bind(name, value);
        query->open();
        grid->setSource(query.get());
        if (!grid->isEmpty())
            grid->setCurrentRow(std::clamp(keepRow, 0, grid->rowCount() - 1));
    };
    open(DebtorsGrid, debtors_,
         {QStringLiteral("SELECT * FROM DEBTORS WHERE CLIENTCOY = :sClientCoy"), QStringLiteral("ORDER BY INVOICENO")},
         {{QStringLiteral("sClientCoy"), sClientCoy}}, invoiceRow);
    // Supplier refunds carry a key of the same shape; they are no customer's receipts.
    open(PaymentsGrid, payments_,
         {QStringLiteral("SELECT * FROM TRANJOU WHERE CLIENTCOY = :sClientCoy AND PAYEE = 'C'"),
          QStringLiteral("ORDER BY PAY_DATE, REF")},
         {{QStringLiteral("sClientCoy"), sClientCoy}}, -1);
    // Uses the same three conditions as the written-off sum in readSummary, so the total matches
    // the rows listed here. A change to one needs the same change in the other.
    open(WriteOffsGrid, writeOffs_,
         {QStringLiteral("SELECT * FROM WRITEOFF"), QStringLiteral("WHERE COYCODE =:iCoyCode"),
          QStringLiteral("AND CLICODE =:sCliCode"), QStringLiteral("AND CLIJOBNO <>:sNullJob"),
          QStringLiteral("ORDER BY ENT_DATE, INVOICENO")},
         {{QStringLiteral("iCoyCode"), QString::number(iCoyCode)},
          {QStringLiteral("sCliCode"), cliCode_},
          {QStringLiteral("sNullJob"), QString()}},
         writeOffRow);
    // Passing -1 puts the selection on the first row; the job cards, like the payments, do not
    // keep their position.
    open(JobsGrid, jobs_, {QStringLiteral("SELECT * FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy"), QStringLiteral("ORDER BY JOBNO")},
         {{QStringLiteral("sClientCoy"), sClientCoy}}, -1);
    readSummary();
}

// Adds up in the database with the same filters as the grids. Balance is billed less written off
// less paid: 1,000.00 billed, 100.00 written off and 600.00 paid leave 300.00. It goes below zero
// when payments and write-offs exceed the billing.
void TClientWriteOffsForm::readSummary()
{
    auto sum = [this](const QString& sql, const QVariantList& values) {
        return db::moneyValue(connection().scalar(sql, values));
    };
    // SUM over no rows gives null, so COALESCE turns a customer without invoices into zero; the
    // other two sums do the same.
    const sys::Money billed = sum(QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) FROM DEBTORS WHERE CLIENTCOY = ?"),
                                  {sClientCoy});
    // Payments are limited to PAYEE 'C' as in the payments grid; without that, supplier refunds
    // under a key of the same shape would lower the balance.
    const sys::Money paid = sum(
        QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE CLIENTCOY = ? AND PAYEE = 'C'"), {sClientCoy});
    const sys::Money writtenOff = sum(QStringLiteral("SELECT COALESCE(SUM(AMOUNT), 0) FROM WRITEOFF WHERE COYCODE = ? "
                                                 "AND CLICODE = ? AND CLIJOBNO <> ?"),
                                  {QString::number(iCoyCode), cliCode_, QString()});
    BilledLabel->setText(sys::currencyText(billed));
    PaidLabel->setText(sys::currencyText(paid));
    WrittenOffLabel->setText(sys::currencyText(writtenOff));
    BalanceLabel->setText(sys::currencyText(billed - writtenOff - paid));
}

// Showing the chosen customer is left to the show callback set in the constructor.
void TClientWriteOffsForm::CustPickBtnClick()
{
    customer_->chooseFromList();
}

// Writes off the invoice selected in the debtors grid; the row selected among the write-offs plays
// no part.
void TClientWriteOffsForm::NewBtnClick()
{
    // cliCode_ is empty until a customer has been found, and a current row below 0 means that no
    // invoice is selected.
    if (!bTablesOpen || cliCode_.isEmpty() || DebtorsGrid->isEmpty() || DebtorsGrid->currentRow() < 0) {
        ui::refuse(QStringLiteral("No invoices to apply write offs to."));
        return;
    }
    // The job number comes from the invoice and is passed on to the posting, so an invoice without
    // one is turned away before the dialog opens.
    const QString jobNo = DebtorsGrid->currentValue(QStringLiteral("CLIJOBNO")).toString().trimmed();
    if (jobNo.isEmpty()) {
        ui::refuse(QStringLiteral("This invoice is not for a job.  Carry out write off from Client operations."));
        return;
    }
    // Copied out of the grid now, because post rereads the grids and the text is needed again
    // afterwards to find the new row.
    const QString invoiceNo = DebtorsGrid->currentValue(QStringLiteral("INVOICENO")).toString().trimmed();
    TPrNewWriteOffForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Adding new write off.  For job card  ") + jobNo);
    dialog.CustCodeLabel->setText(cliCode_);
    dialog.NameLabel->setText(fullName_ + QStringLiteral(".  Writing off Invoice ") + invoiceNo);
    dialog.EntryDatePicker->setDate(sys::today());
    // The proposal is what the invoice still owes: the most a write-off may take.
    try {
        // When no limit comes back the proposal is zero, which OK refuses unless the user types an
        // amount. A database error ends the action before the dialog is shown.
        dialog.WriteOffEdit->setMoney(writeOffLimit(connection(), iCoyCode, cliCode_, invoiceNo).value_or(sys::Money()));
    } catch (const db::Error& err) {
        ui::showFailure(err.message());
        return;
    }
    dialog.NarrativeEdit->setText(QStringLiteral("Writing off : ") + invoiceNo);
    if (ui::showModal(dialog) != QDialog::Accepted)
        return;
    // The id 0 asks post for a new row. The reread puts the selection back at its old position, so
    // after a successful save it is moved to a write-off of this invoice.
    if (post(dialog, invoiceNo, jobNo, 0))
        WriteOffsGrid->findRow(QStringLiteral("INVOICENO"), invoiceNo);
}

// Works on the selected write-off and takes the row's id, job and invoice before the dialog opens,
// so the posting targets the row that was shown.
void TClientWriteOffsForm::EditBtnClick()
{
    if (!bTablesOpen || DebtorsGrid->isEmpty() || WriteOffsGrid->isEmpty() || WriteOffsGrid->currentRow() < 0) {
        ui::refuse(QStringLiteral("Either there are no write offs to edit or there are no billed invoices.  Click add."));
        return;
    }
    // Refuses before any typing is done. The flag is as old as the last reread, so the save may
    // still answer Counted if a run has taken the row since.
    if (db::gstLocked(WriteOffsGrid->currentValue(QStringLiteral("GSTCALC")))) {
        ui::refuse(QStringLiteral("Cannot edit this write off.  It has been included in a G.S.T. imputation run!"));
        return;
    }
    if (DebtorsGrid->currentValue(QStringLiteral("CLIJOBNO")).toString().trimmed().isEmpty()) {
        ui::refuse(QStringLiteral("This invoice is not for a job.  Carry out write off from Client operations."));
        return;
    }
    const qint64 id = WriteOffsGrid->currentRecordId();
    // The write-off stays on its own invoice and job card: its amount is measured against, and
    // moved on, what it was written off.
    const QString jobNo = WriteOffsGrid->currentValue(QStringLiteral("CLIJOBNO")).toString().trimmed();
    const QString invoiceNo = WriteOffsGrid->currentValue(QStringLiteral("INVOICENO")).toString().trimmed();
    TPrNewWriteOffForm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Editing existing write off. For job card  ") + jobNo);
    dialog.CustCodeLabel->setText(cliCode_);
    dialog.NameLabel->setText(fullName_ + QStringLiteral(". Editing write off for job card ") + jobNo);
    dialog.EntryDatePicker->setDate(WriteOffsGrid->currentValue(QStringLiteral("ENT_DATE")).toDate());
    dialog.WriteOffEdit->setMoney(db::moneyValue(WriteOffsGrid->currentValue(QStringLiteral("AMOUNT")), QStringLiteral("AMOUNT")));
    dialog.NarrativeEdit->setText(WriteOffsGrid->currentValue(QStringLiteral("NARRATIVE")).toString().trimmed());
    // The row's own id makes post update it. Afterwards the selection is restored by position, and
    // since the list is ordered by entry date, a changed date can move the record to another row.
    if (ui::showModal(dialog) == QDialog::Accepted)
        post(dialog, invoiceNo, jobNo, id);
}

// Copies the dialog's values and the current customer into one entry, then adds or saves according
// to id. It gives true once the row is written and the screen reread, which NewBtnClick relies on
// before it looks for the new row.
bool TClientWriteOffsForm::post(const TPrNewWriteOffForm& dialog, const QString& invoiceNo, const QString& jobNo, qint64 id)
{
    WriteOffEntry e;
    e.coyCode = iCoyCode;
    e.cliCode = cliCode_;
    e.invoiceNo = invoiceNo;
    // An accepted dialog has already shown a positive amount; the zero fallback covers an empty
    // result, which the posting can turn down as NotPositive.
    e.amount = dialog.WriteOffEdit->money().value_or(sys::Money());
    e.date = dialog.EntryDatePicker->date();
    e.narrative = dialog.NarrativeEdit->text();
    e.jobNo = jobNo;
    try {
        const WriteOffPosted posted = id == 0 ? addWriteOff(connection(), e) : saveWriteOff(connection(), id, e, true);
        // Refusals by the posting rules come back as a result with its own text, whereas database
        // failures are thrown and handled below.
        if (posted.result != WriteOffSave::Saved)
            return ui::refuse(writeOffSaveText(posted.result));
        // Needed because the grids and totals still hold what was read before the posting.
        readCustomer();
        return true;
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, QStringLiteral("The write off was not saved.  Please try again."));
        return false;
    }
}

// Deletes the selected write-off by its record id, checking the G.S.T. lock on the loaded row
// first and again through the deletion's result.
void TClientWriteOffsForm::DeleteBtnClick()
{
    if (!bTablesOpen || WriteOffsGrid->isEmpty() || WriteOffsGrid->currentRow() < 0) {
        ui::refuse(QStringLiteral("No write offs to delete."));
        return;
    }
    const QString counted = QStringLiteral("Cannot delete this write off. It has been included in a G.S.T. imputation run.");
    if (db::gstLocked(WriteOffsGrid->currentValue(QStringLiteral("GSTCALC")))) {
        ui::refuse(counted);
        return;
    }
    try {
        // Counted here means the row was taken into a run after the grid was read. With other
        // results the screen is reread, so a row that is no longer on file drops out of the grid.
        if (deleteWriteOff(connection(), iCoyCode, WriteOffsGrid->currentRecordId()) == WriteOffDeletion::Counted) {
            ui::refuse(counted);
            return;
        }
        // Deleting the last of 4 rows, position 3, leaves 3 rows, and the clamp in readCustomer
        // selects position 2.
        readCustomer();
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, QStringLiteral("The write off could not be deleted.  Please try again."));
    }
}

void TClientWriteOffsForm::ExitBtnClick()
{
    close();
}

} // namespace debtors
