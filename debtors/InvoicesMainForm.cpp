// The invoice list.
#include "debtors/InvoicesMainForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "customers/CustomerLists.h"
#include "debtors/CBOutstandingInvoiceForm.h"
#include "debtors/DebtorGridColours.h"
#include "debtors/InvoicePaymentForm.h"
#include "debtors/StatementOpeners.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {

// Shows a company's invoices joined to their receivables, filtered by four status buttons, and
// starts a payment or a customer statement from the current row. Activation, a status click and
// the return from a payment all end in listByTitle, which builds the condition for the checked
// status and hands it to openRows with the order field. The checked radio button is the one record
// of the status, so it has to be set before listByTitle runs. The payment dialog gets copies of
// the row's fields, and the list is read again after it closes.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// The entries go by column position: seven here, seven in setColumns and seven colours further
// down, so a column added or moved has to change in all three places. Only the entries that name a
// field (invoice, due date, customer) give an order to sort by.
TInvoicesMainForm::TInvoicesMainForm(QWidget* parent)
    : OrderedListForm(parent, QStringLiteral("InvoicesMainForm"),
                      // Invoice, Description (never bold), Date due, Amt. billed, Amt. Paid, Customer,
                      // Job card/Order No.
                      {{QStringLiteral("I.INVOICENO")}, {{}, false}, {QStringLiteral("I.DUEDATE")}, {}, {},
                       {QStringLiteral("I.CLICODE")}, {}})
{
    setHelpContext(630);
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint
                                     | Qt::WindowMinMaxButtonsHint));
    StatusGroup = new QGroupBox(QStringLiteral(" Status "), this);
    StatusButtons = new QButtonGroup(this);
    auto* statusRow = new QHBoxLayout(StatusGroup);
    const char* const captions[] = {"All", "Unpaid", "Paid", "Written off"};
    for (int i = 0; i < 4; ++i) {
        StatusRadio[i] = new QRadioButton(QString::fromLatin1(captions[i]), StatusGroup);
        // The button's id is its index and the index is the Status value, so the captions must
        // stay in the enum's order: "Paid" is index 2, and status() turns id 2 back into Paid.
        StatusButtons->addButton(StatusRadio[i], i);
        statusRow->addWidget(StatusRadio[i]);
    }
    // idClicked comes from clicks only, so FormActivate and QuickPayBtnClick can check a button in
    // code without causing a second reading of the list.
    connect(StatusButtons, &QButtonGroup::idClicked, this, [this](int id) { StatusClick(id); });

    DBGrid1->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice"), 70},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 250},
        {QStringLiteral("DUEDATE"), QStringLiteral("Date due"), 120},
        {QStringLiteral("INVAMOUNT"), QStringLiteral("Amt. billed"), 80, 0, kRight, 2},
        {QStringLiteral("AMTPAID"), QStringLiteral("Amt. Paid"), 80, 0, kRight, 2},
        {QStringLiteral("FULLNAME"), QStringLiteral("Customer"), 120},
        {QStringLiteral("CLIJOBNO"), QStringLiteral("Job card/Order No."), 120},
    });
    colourColumns(DBGrid1, {MoneyGreen, MoneyGreen, CellYellow, HighlightCell, HighlightCell, MoneyGreen, MoneyGreen},
                  {2});

    QuickPayBtn = new QPushButton(QStringLiteral("Quick Pay"), this);
    QuickPayBtn->setToolTip(QStringLiteral("Pay the selected invoice"));
    StatementBtn = new QPushButton(QStringLiteral("Statement"), this);
    StatementBtn->setToolTip(QStringLiteral("Print statement for a selected client."));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // With autoDefault on, Enter in a dialog could press one of these buttons.
    for (QPushButton* b : {QuickPayBtn, StatementBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(QuickPayBtn, &QPushButton::clicked, this, [this] { QuickPayBtnClick(); });
    connect(StatementBtn, &QPushButton::clicked, this, [this] { StatementBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(StatusGroup);
    top->addStretch();
    top->addWidget(QuickPayBtn);
    top->addWidget(StatementBtn);
    top->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    resize(960, 560);
}

TInvoicesMainForm::~TInvoicesMainForm() = default;

TInvoicesMainForm::Status TInvoicesMainForm::status() const
{
    // checkedId is -1 when no button is checked; that reads as All, so no status filter applies.
    const int id = StatusButtons->checkedId();
    return id < 0 ? All : Status(id);
}

void TInvoicesMainForm::FormActivate()
{
    setBackgroundColour(ui::SeaGreenColour);
    StatusRadio[All]->setChecked(true);
    startOrder(QStringLiteral("DESC"));
    try {
        setWindowTitle(QStringLiteral("Invoices list for : ")
                       + customers::businessName(connection(), iCoyCode));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        // Without the company's name the list is not read either, as the same connection has just
        // failed.
        return;
    }
    listByTitle(QStringLiteral("I.DUEDATE"));
}

void TInvoicesMainForm::listByTitle(const QString& orderField)
{
    // The join to DEBTORS is an inner one, so an invoice without a receivable appears under no
    // status, while the LEFT JOIN keeps an invoice whose customer is missing and leaves the name
    // empty. The value sCoyCode is given once and serves both places that name it.
    QString condition = QStringLiteral("I.COYCODE =:sCoyCode AND D.COYCODE =:sCoyCode");
    switch (status()) {
    case All:
        break;
    case Unpaid:
        condition += QStringLiteral(" AND ") + invoicing::notWrittenOffInFullSql(QStringLiteral("D"))
            + QStringLiteral(" AND ") + invoicing::outstandingAboveZeroSql(QStringLiteral("D"));
        break;
    case Paid:
        condition += QStringLiteral(" AND ") + invoicing::notWrittenOffInFullSql(QStringLiteral("D"))
            + QStringLiteral(" AND ") + invoicing::outstandingZeroSql(QStringLiteral("D"));
        break;
    case WrittenOff:
        condition += QStringLiteral(" AND ") + invoicing::writtenOffInFullSql(QStringLiteral("D"));
        break;
    }
    // The customer's name by a join on its key, so the rows are read in the order of the
    // company's invoice index whatever the planner knows of the tables. Invoices equal in the
    // order (due on one day) keep the order they were entered in (the other way round in a
    // descending list), on every reading and on both engines.
    openRows({.select = QStringLiteral("SELECT I.*, D.AMTPAID, D.WROFF, D.AMOUNT, C.FULLNAME FROM CBINVOICE I\n"
                                       "JOIN DEBTORS D ON D.INVCLILNK = I.INVCLICOY\n"
                                       "LEFT JOIN CLIENTS C ON C.COYCODE = I.COYCODE AND C.CLICODE = I.CLICODE"),
              .condition = condition,
              .values = {{QStringLiteral("sCoyCode"), QString::number(iCoyCode)}},
              .keys = {orderField},
              .identity = db::identity(QStringLiteral("I")),
              .descending = descending()});
}

// The argument goes unused because the clicked button is already checked and listByTitle asks
// status(). A status click also drops the order of a clicked title and returns to the due date.
void TInvoicesMainForm::StatusClick(int)
{
    listByTitle(QStringLiteral("I.DUEDATE"));
}

void TInvoicesMainForm::QuickPayBtnClick()
{
    // Both refusals sound twice, as the counter staff know them.
    if (status() != Unpaid) {
        ui::beep();
        return void(ui::refuse(ClickUnpaidOnlyText));
    }
    if (!hasRows()) {
        ui::beep();
        return void(ui::refuse(NoInvoiceToPayText));
    }
    TInvoicePaymentForm pay(this);
    pay.iCoyCode = iCoyCode;
    // Copied before the dialog opens, because showing it activates this form again and rereads the
    // list, after which the current row may be another invoice.
    pay.sInvoiceNo = DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed();
    pay.sClientCode = DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    pay.sDesc = DBGrid1->currentValue(QStringLiteral("DESC")).toString().trimmed();
    pay.sCliJobCoy = DBGrid1->currentValue(QStringLiteral("CLIJOBCOY")).toString().trimmed();
    ui::showModal(pay);
    // showModal ran FormActivate (all invoices); the payer looks at the unpaid ones again.
    StatusRadio[Unpaid]->setChecked(true);
    listByTitle(QStringLiteral("I.DUEDATE"));
}

void TInvoicesMainForm::StatementBtnClick()
{
    // With no rows there is no current customer: an empty code is passed and the statement dialog
    // is opened all the same.
    const QString cliCode = DBGrid1->isEmpty() ? QString() : DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    openCustomerStatementDialog(iCoyCode, cliCode, this);
}

void TInvoicesMainForm::ExitBtnClick()
{
    close();
}

} // namespace debtors
