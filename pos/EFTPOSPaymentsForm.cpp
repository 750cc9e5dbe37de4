// The counter payments of invoices: the unpaid list, its searches, and the pay keys.
#include "pos/EFTPOSPaymentsForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "customers/CustomerRecords.h"
#include "company/CompanySettings.h"
#include "debtors/CoyUnpaidInvoiceListForm.h"
#include "debtors/DebtorGridColours.h"
#include "debtors/UnpaidInvoiceRows.h"
#include "invoicing/BillingForm.h"
#include "invoicing/Receivables.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "pos/CounterPayment.h"
#include "pos/TSPayForm.h"

namespace pos {

namespace {

// Lists the company's unpaid invoices, narrows them by due date, customer or invoice number, and
// takes payment for the current row. The searches each hand runRows a condition, its values and a
// sort column, and a search box that is emptied falls back to the due-date range. Both pay keys
// run payWith, which copies the row into selected_, reads the debt again, checks the posting,
// opens the tender and then posts. counterPayment, TakePayment and PostPayment all read selected_,
// so it must be filled before them. The income account they post to is loaded on activation.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// Matches any code containing the typed text, whatever its case. The ESCAPE clause makes a
// backslash take the special meaning off a % or _ in the pattern. Callers must bind the value
// under the name sCliCode.
const QString kCodeLike = QStringLiteral("UPPER(D.CLICODE) LIKE UPPER(:sCliCode) ESCAPE '\\'");

} // namespace

// The order fields passed to the base class go by position: seven entries for the seven grid
// columns set below, with an empty one where a title has no field to sort by. Adding or moving a
// column means changing this list, the columns and the colours together.
TEFTPOSPaymentsForm::TEFTPOSPaymentsForm(QWidget* parent)
    : OrderedListForm(parent, QStringLiteral("EFTPOSPaymentsForm"),
                      // Name, Invoice No., Narrative, Invoice Date, Date Due; the amounts are never bold.
                      {{QStringLiteral("D.CLICODE")}, {QStringLiteral("D.INVOICENO")}, {}, {QStringLiteral("D.ENTRYDATE")},
                       {QStringLiteral("D.DUEDATE")}, {{}, false}, {{}, false}})
{
    setWindowTitle(QStringLiteral("EFTPOS Payments"));
    setHelpContext(1380);

    DateEdit1 = new QDateEdit(this);
    DateEdit2 = new QDateEdit(this);
    for (QDateEdit* d : {DateEdit1, DateEdit2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(sys::shortDateFormat());
    }
    // dateChanged also fires when the program sets a date, so settingDates_ holds the handlers
    // back while setDueDates fills both boxes.
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] { if (!settingDates_) DateEdit1Change(); });
    connect(DateEdit2, &QDateEdit::dateChanged, this, [this] { if (!settingDates_) DateEdit2Change(); });
    CliCodeEdit = new QLineEdit(this);
    ClientListBtn = new QToolButton(this);
    ClientListBtn->setText(QStringLiteral("..."));
    ClientListBtn->setToolTip(QStringLiteral("List/Select clients"));
    CliNameEdit = new QLineEdit(this);
    InvNoEdit = new QLineEdit(this);
    ui::fitToColumn(CliCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    ui::fitToColumn(InvNoEdit, QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO"));
    // The code box listens to textChanged, which also fires for text set by the program, because
    // ClientListBtnClick hands this box to the customer picker and starts no search itself. The
    // name and invoice boxes use textEdited and react to the user's typing only.
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { CliCodeEditChange(); });
    connect(CliNameEdit, &QLineEdit::textEdited, this, [this] { CliNameEditChange(); });
    connect(InvNoEdit, &QLineEdit::textEdited, this, [this] { InvNoEditChange(); });
    connect(ClientListBtn, &QToolButton::clicked, this, [this] { ClientListBtnClick(); });

    DBGrid1->setColumns({
        {QStringLiteral("FULLNAME"), QStringLiteral("Name"), 200, 100},
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 100, 80},
        {QStringLiteral("INVDESC"), QStringLiteral("Narrative"), 250, 200},
        {QStringLiteral("ENTRYDATE"), QStringLiteral("Invoice Date"), 140, 0, kRight},
        {QStringLiteral("DUEDATE"), QStringLiteral("Date Due"), 140, 80, kRight},
        ui::GridColumn::money(QStringLiteral("OWED"), QStringLiteral(" Amount Due"), 100),
        ui::GridColumn::money(QStringLiteral("SETTLED"), QStringLiteral("Paid/Written off"), 100),
    });
    // One colour per column, in the order of the columns above.
    debtors::colourColumns(DBGrid1, {debtors::MoneyGreen, debtors::MoneyGreen, debtors::MoneyGreen, debtors::MoneyGreen,
                                     debtors::MoneyGreen, debtors::HighlightCell, debtors::HighlightCell});
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SelectButtonClick(); });

    PayEftposBtn = new QPushButton(QStringLiteral("Pay EFTPOS "), this);
    PayCashBtn = new QPushButton(QStringLiteral("Pay cash"), this);
    InvoicesBtn = new QPushButton(QStringLiteral("Invoices"), this);
    DisplayAllBtn = new QPushButton(QStringLiteral("Display All"), this);
    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectButton);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {PayEftposBtn, PayCashBtn, InvoicesBtn, DisplayAllBtn, CloseBtn})
        b->setAutoDefault(false);
    // Enter in a search box never pays or picks an invoice by accident.
    CloseBtn->setDefault(true);
    SelectButton->setDefault(false);
    connect(PayEftposBtn, &QPushButton::clicked, this, [this] { PayEftposBtnClick(); });
    connect(PayCashBtn, &QPushButton::clicked, this, [this] { PayCashBtnClick(); });
    connect(InvoicesBtn, &QPushButton::clicked, this, [this] { InvoicesBtnClick(); });
    connect(DisplayAllBtn, &QPushButton::clicked, this, [this] { DisplayAllBtnClick(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("Due from :"), this), 0, 0);
    search->addWidget(DateEdit1, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("to :"), this), 0, 2);
    search->addWidget(DateEdit2, 0, 3);
    search->addWidget(new QLabel(QStringLiteral("Invoice No. :"), this), 0, 4);
    search->addWidget(InvNoEdit, 0, 5);
    search->addWidget(new QLabel(QStringLiteral("Customer code :"), this), 1, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(CliCodeEdit, 1);
    code->addWidget(ClientListBtn);
    search->addLayout(code, 1, 1);
    search->addWidget(new QLabel(QStringLiteral("Customer name :"), this), 1, 2);
    search->addWidget(CliNameEdit, 1, 3, 1, 3);
    search->setColumnStretch(1, 1);
    search->setColumnStretch(3, 1);
    search->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PayEftposBtn, PayCashBtn, InvoicesBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {DisplayAllBtn, SelectButton, CloseBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 600);
}

TEFTPOSPaymentsForm::~TEFTPOSPaymentsForm() = default;

// The sort direction must be started before the list is opened, because listByDueDate reads it
// through descending(). If the company settings cannot be read, the failure is shown and the list
// is still opened.
void TEFTPOSPaymentsForm::FormActivate()
{
    try {
        const auto company = company::companySettings(connection(), companyCode(connection()));
        bGSTEnabled = company.gstEnabled;
        dGSTPercent = company.rate;
        sIncAcct = company.incomeAccount;
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    sJobNo.clear();
    startOrder(QStringLiteral("DESC"));
    // Opened on 10 March, the range runs from 9 to 17 March.
    setDueDates(sys::today().addDays(-1), sys::today().addDays(7));
    listByDueDate();
}

// Sets both ends of the range without a search. Unguarded, the first setDate could run
// DateEdit1Change, which sets the range itself and queries, before the second date is in place.
// The caller lists afterwards.
void TEFTPOSPaymentsForm::setDueDates(const QDate& from, const QDate& to)
{
    settingDates_ = true;
    DateEdit1->setDate(from);
    DateEdit2->setDate(to);
    settingDates_ = false;
}

// The one way all searches reach the grid. Typed text travels in `values`, under the placeholder
// names used in `condition` without their colon, and never in the condition itself. An empty
// condition with no values adds no narrowing to the unpaid rows.
void TEFTPOSPaymentsForm::runRows(const QString& condition, const QList<std::pair<QString, QVariant>>& values,
                                  const QString& keyField, bool descending)
{
    openRows(debtors::unpaidInvoiceRows(companyCode(connection()), keyField, descending, condition, values));
}

// BETWEEN includes both end dates, so equal dates list the invoices due on that one day.
void TEFTPOSPaymentsForm::listByDueDate()
{
    runRows(QStringLiteral("(D.DUEDATE BETWEEN :StartDate AND :EndDate)"),
            {{QStringLiteral("StartDate"), DateEdit1->date()}, {QStringLiteral("EndDate"), DateEdit2->date()}},
            QStringLiteral("D.CLICODE"), descending());
}

// Chooses the rows for a sort column. The customer column goes back to the due-date range. A date
// column (D.ENTRYDATE or D.DUEDATE) keeps to the customer when a code is typed. Everything else
// lists without a condition, so sorting by D.INVOICENO drops a typed code from the search.
void TEFTPOSPaymentsForm::listByTitle(const QString& orderField)
{
    if (orderField == QLatin1String("D.CLICODE"))
        return listByDueDate();
    const QString code = CliCodeEdit->text().trimmed();
    if (orderField.endsWith(QLatin1String("DATE")) && !code.isEmpty())
        runRows(kCodeLike, {{QStringLiteral("sCliCode"), db::containsPattern(code)}}, orderField, descending());
    else
        runRows({}, {}, orderField, descending());
}

// A new start always pulls the end along to seven days later: choosing 3 June gives 3 to 10 June,
// even if a longer range was set before.
void TEFTPOSPaymentsForm::DateEdit1Change()
{
    setDueDates(DateEdit1->date(), DateEdit1->date().addDays(7));
    listByDueDate();
}

void TEFTPOSPaymentsForm::DateEdit2Change()
{
    // An end before the start would match nothing, so it is replaced: with a start of 10 June,
    // choosing 5 June gives 17 June. An end equal to the start stands.
    if (DateEdit2->date() < DateEdit1->date())
        setDueDates(DateEdit1->date(), DateEdit1->date().addDays(7));
    listByDueDate();
}

// Runs at every change of the box. The lookup has three answers: no value leaves the list as it
// is, an empty code returns to the due-date range, and a code found lists by the typed text, so
// all customers whose code contains it appear and not just the one found.
void TEFTPOSPaymentsForm::CliCodeEditChange()
{
    const QString text = CliCodeEdit->text().trimmed();
    if (text.isEmpty())
        return listByDueDate();
    const auto found =
        debtors::searchedCustomer(connection(), companyCode(connection()), customers::CustomerSearch::Code, text);
    if (!found)
        return;
    if (found->isEmpty())
        return listByDueDate();
    runRows(kCodeLike, {{QStringLiteral("sCliCode"), db::containsPattern(text)}}, QStringLiteral("D.DUEDATE"), descending());
}

// Gives the lookup's three answers the same treatment as the code search, but lists by the code
// that was found and by equality, so the rows belong to that single customer code. The order is by
// due date and ignores the current sort direction.
void TEFTPOSPaymentsForm::CliNameEditChange()
{
    const QString text = CliNameEdit->text().trimmed();
    if (text.isEmpty())
        return listByDueDate();
    const auto code =
        debtors::searchedCustomer(connection(), companyCode(connection()), customers::CustomerSearch::LastName, text);
    if (!code)
        return;
    if (code->isEmpty())
        return listByDueDate();
    runRows(QStringLiteral("UPPER(D.CLICODE) = UPPER(:sCliCode)"), {{QStringLiteral("sCliCode"), *code}},
            QStringLiteral("D.DUEDATE"), false);
}

// The number must be a whole one that fits 64 bits: " 123 " is trimmed and searched as 123, while
// "12a" is refused and the list stays as it was.
void TEFTPOSPaymentsForm::InvNoEditChange()
{
    const QString text = InvNoEdit->text().trimmed();
    if (text.isEmpty())
        return listByDueDate();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok) {
        ui::refuse(QStringLiteral("'%1' is not a valid integer value.").arg(InvNoEdit->text()));
        return;
    }
    runRows(QStringLiteral("D.INVOICENO =:iInvNo"), {{QStringLiteral("iInvNo"), number}}, QStringLiteral("D.DUEDATE"),
            descending());
}

void TEFTPOSPaymentsForm::ClientListBtnClick()
{
    company::pickCustomerCode(this, companyCode(connection()), CliCodeEdit);
}

// Drops the due-date range and the other searches from the list but leaves the text in their
// boxes.
void TEFTPOSPaymentsForm::DisplayAllBtnClick()
{
    runRows({}, {}, QStringLiteral("D.CLICODE"), false);
}

void TEFTPOSPaymentsForm::InvoicesBtnClick()
{
    invoicing::TBillingForm form(this);
    form.iCoyCode = companyCode(connection());
    form.sClientCode.clear();
    form.sInvNum.clear();
    ui::showModal(form);
}

void TEFTPOSPaymentsForm::SelectButtonClick()
{
    if (!hasRows()) {
        ui::beep();
        return;
    }
    // Set before selectCode, so the customer's code is already in place when the pick is handed
    // over; the pick itself carries only the invoice number.
    sCliCode = DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    selectCode(QString::number(DBGrid1->currentValue(QStringLiteral("INVOICENO")).toLongLong()));
}

void TEFTPOSPaymentsForm::CloseBtnClick()
{
    cancelPick();
}

void TEFTPOSPaymentsForm::PayEftposBtnClick()
{
    payWith(QStringLiteral("EFTPOS"));
}

void TEFTPOSPaymentsForm::PayCashBtnClick()
{
    payWith(QStringLiteral("CASH"));
}

// All that can be refused beforehand is refused before the tender opens, since from then on money
// may have changed hands. The database errors of this first part are shown here; those of the
// posting are handled in PostPayment.
void TEFTPOSPaymentsForm::payWith(const QString& payType)
{
    const int coyCode = companyCode(connection());
    try {
        db::Query invoices(connection());
        invoices.add(QStringLiteral("SELECT INVOICENO FROM CBINVOICE WHERE COYCODE =:iCoyCode"));
        invoices.bind(QStringLiteral("iCoyCode"), QString::number(coyCode));
        invoices.open();
        // No invoice in the company, or none in the list to pay: nothing to take payment for.
        if (invoices.eof() || !hasRows()) {
            ui::refuse(NoInvoiceText);
            return;
        }
        const auto row = [this](const char* field) { return DBGrid1->currentValue(QString::fromLatin1(field)); };
        // Copied out of the grid once, so the tender and the posting work on this invoice whatever
        // the grid's current row becomes.
        selected_.payType = payType;
        selected_.cliCode = row("CLICODE").toString().trimmed();
        selected_.invoiceNo = QString::number(row("INVOICENO").toLongLong());
        selected_.jobNo = row("CLIJOBNO").toString().trimmed();
        sJobNo = selected_.jobNo;
        // What is owed is read again now: the list may be older than a payment taken at another
        // workstation since.
        const auto receivable = invoicing::readReceivable(connection(), coyCode, selected_.cliCode, selected_.invoiceNo);
        // Two figures are kept: `due` is what the tender asks for and what cash rounding starts
        // from, while `dueForReceipts` goes to the posting as the amount owed when the key was
        // pressed. Without a receivable both are zero, and the payment goes no further than the
        // test for a positive amount.
        selected_.due = receivable ? receivable->outstanding() : sys::Money();
        selected_.dueForReceipts = receivable ? receivable->due() : sys::Money();
        // The customer, the invoice and the income account the receipt needs are checked before
        // any money is taken.
        const PaymentResult ready = checkCounterPayment(connection(), counterPayment(sys::Money()));
        // Posted only means here that the checks passed; nothing has been written. They run with
        // an amount of zero because the amount is not among the things they look at.
        if (ready != PaymentResult::Posted) {
            ui::refuse(paymentRefusalText(ready));
            listByDueDate();
            return;
        }
        // The customer's row is keyed by code and company joined with a hyphen, as in SMITH-3 for
        // company 3.
        iPayRef = qint64(connection()
                             .scalar(QStringLiteral("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = ?"),
                                     {selected_.cliCode + QLatin1Char('-') + QString::number(coyCode)})
                             .toDouble());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    // Refuses a zero balance and a credit alike, and relists because the row shown may be out of
    // date.
    if (!selected_.due.isPositive()) {
        ui::refuse(QStringLiteral("Invoice %1 has nothing to pay.").arg(selected_.invoiceNo));
        listByDueDate();
        return;
    }
    const std::optional<sys::Money> amount = TakePayment(payType);
    // Cash of a few cents due may round to nothing: its rounding still settles the invoice.
    if (!amount || (amount->isZero() && counterPayment(*amount).rounding.isZero()))
        return;
    // With 0.04 due in cash the amount is 0.00 and the rounding 0.04, so the posting still runs; a
    // card payment of zero has no rounding and has already returned.
    PostPayment(*amount);
    listByDueDate();
}

// No value means the tender was not accepted, which differs from an accepted amount of zero. The
// tender is given the unrounded amount due; for cash the result is then rounded, 12.36 giving
// 12.40, and for a card it is the tender's dAmtPaid.
std::optional<sys::Money> TEFTPOSPaymentsForm::TakePayment(const QString& payType)
{
    TTSPayForm tender(this);
    tender.iCoyCode = companyCode(connection());
    tender.dTotal = selected_.due;
    tender.bIsRefund = false;
    tender.sPayType = payType;
    tender.sRefType = payType;
    tender.dCurrSlipNo = selected_.invoiceNo.toDouble();
    // Only a tender that closed accepted settles anything.
    const bool accepted = ui::showModal(tender) == QDialog::Accepted && tender.bAccept;
    if (!accepted)
        return std::nullopt;
    return amountSettled(payType == QLatin1String("CASH"), accepted, selected_.due, tender.dAmtPaid);
}

// Builds the payment from selected_ for the check, the rounding test and the posting alike. The
// rounding comes from the amount due and not from `amount`, so it is the same in all three. For
// 12.35 due in cash the amount is 12.30 and the rounding 0.05, together the full debt. A card
// payment keeps the default rounding.
CounterPayment TEFTPOSPaymentsForm::counterPayment(sys::Money amount)
{
    CounterPayment payment;
    payment.coyCode = companyCode(connection());
    payment.cliCode = selected_.cliCode;
    payment.invoiceNo = selected_.invoiceNo;
    payment.jobNo = selected_.jobNo;
    payment.incomeAccount = sIncAcct;
    payment.payDate = sys::today();
    payment.amount = amount;
    payment.cash = selected_.payType == QLatin1String("CASH");
    payment.dueWhenPressed = selected_.dueForReceipts;
    if (payment.cash)
        payment.rounding = cashRounding(selected_.due);
    return payment;
}

// The tender has been accepted by now, so a refusal here is more than a message: the text has to
// tell the operator what becomes of the money.
void TEFTPOSPaymentsForm::PostPayment(sys::Money amount)
{
    const CounterPayment payment = counterPayment(amount);
    try {
        const PaymentPosted posted = postCounterPayment(connection(), payment);
        // Handled apart from the other refusals because its explanation comes with the result, and
        // because the customer must get the money back: cash over the counter, a card payment as a
        // refund.
        if (posted.result == PaymentResult::PaidElsewhere) {
            ui::refuse(posted.paidElsewhere + QStringLiteral("  The payment of %1 was not posted: %2")
                                                  .arg(amount.text(), payment.cash
                                                                          ? QStringLiteral("give the customer the cash back.")
                                                                          : QStringLiteral("refund it to the customer's card.")));
            return;
        }
        if (posted.result != PaymentResult::Posted) {
            ui::refuse(paymentRefusalText(posted.result));
            return;
        }
        // Replaces the number read before the tender with the receipt number this payment actually
        // took.
        iPayRef = posted.number;
    } catch (const db::Error& e) {
        // An exception means nothing was written although the customer has paid, so the message
        // names the amount and the invoice for recording the receipt later.
        ui::showWriteFailure(e, QStringLiteral("The payment of %1 for invoice %2 could not be posted, and nothing of it "
                                               "was written.  Record it in Receipts once the data can be written again.")
                                    .arg(amount.text(), selected_.invoiceNo));
    }
}

} // namespace pos
