// The unpaid invoice picker: receivables whose outstanding balance is not zero.
#include "debtors/CoyUnpaidInvoiceListForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "customers/CustomerRecords.h"
#include "debtors/UnpaidInvoiceRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {

// Lists a company's unpaid invoices and hands the chosen invoice number and its customer code back
// to the opener. Searches by invoice number, customer code or name, a change of order, and Display
// All lead to runRows, which builds the row query and gives it to the base list form. The sort
// direction lives in the base form and is read back through descending(), except where a list sets
// its own. FormActivate sets the starting direction and loads the first list.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// The seven title entries passed to the base stand in the same order as the seven grid columns set
// below, so adding or moving a column means changing both. The Name entry orders by customer code,
// and Narrative has no order field.
TCoyUnpaidInvoiceListForm::TCoyUnpaidInvoiceListForm(QWidget* parent)
    : OrderedListForm(parent, QStringLiteral("CoyUnpaidInvoiceListForm"),
                      // Name, Invoice No., Narrative, Invoice Date, Date Due; the amounts are never bold.
                      {{QStringLiteral("D.CLICODE")}, {QStringLiteral("D.INVOICENO")}, {}, {QStringLiteral("D.ENTRYDATE")},
                       {QStringLiteral("D.DUEDATE")}, {{}, false}, {{}, false}})
{
    setHelpContext(1380);
    // Takes the close and help buttons off the title bar; the form's own Close button ends the
    // pick through cancelPick.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));

    InvSrchEdit = new QLineEdit(this);
    CodeEdit = new QLineEdit(this);
    ClientListBtn = new QToolButton(this);
    ClientListBtn->setText(QStringLiteral("..."));
    ClientListBtn->setToolTip(QStringLiteral("List/Select clients"));
    NameEdit = new QLineEdit(this);
    connect(InvSrchEdit, &QLineEdit::textEdited, this, [this] { InvSrchEditChange(); });
    // textChanged, unlike the textEdited of the other two boxes, also fires when code sets the
    // text, so a customer code put in from the client list starts the search just as typing does.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(NameEdit, &QLineEdit::textEdited, this, [this] { NameEditChange(); });
    connect(ClientListBtn, &QToolButton::clicked, this, [this] { ClientListBtnClick(); });

    DBGrid1->setColumns({
        {QStringLiteral("FULLNAME"), QStringLiteral("Name"), 250, 100},
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 100, 80},
        {QStringLiteral("INVDESC"), QStringLiteral("Narrative"), 300, 200},
        {QStringLiteral("ENTRYDATE"), QStringLiteral("Invoice Date"), 140},
        {QStringLiteral("DUEDATE"), QStringLiteral("Date Due"), 140, 80},
        {QStringLiteral("OWED"), QStringLiteral(" Amount Due"), 100, 0, kRight, 2},
        {QStringLiteral("SETTLED"), QStringLiteral("Paid/Written off"), 100, 0, kRight, 2},
    });
    // A double click calls the handler directly and would get past a disabled Select button, hence
    // the test.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectButton);
    DisplayAllBtn = new QPushButton(QStringLiteral("Display All"), this);
    DisplayAllBtn->setAutoDefault(false);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    // "Close" is the default button: Enter in a search box never picks an invoice by accident.
    CloseBtn->setDefault(true);
    SelectButton->setDefault(false);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(DisplayAllBtn, &QPushButton::clicked, this, [this] { DisplayAllBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search for invoice no.:"), this));
    search->addWidget(InvSrchEdit);
    auto* group = new QGroupBox(QStringLiteral("   Select by Customer  "), this);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("Code :"), group));
    groupLayout->addWidget(CodeEdit);
    groupLayout->addWidget(ClientListBtn);
    groupLayout->addWidget(new QLabel(QStringLiteral("Last/company name :"), group));
    groupLayout->addWidget(NameEdit, 1);
    search->addWidget(group, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(DisplayAllBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 520);
}

TCoyUnpaidInvoiceListForm::~TCoyUnpaidInvoiceListForm() = default;

// Forgets an earlier pick and starts with the full list, highest customer code first. The DESC
// start order and the true passed to runRows have to agree.
void TCoyUnpaidInvoiceListForm::FormActivate()
{
    bSelected = false;
    startOrder(QStringLiteral("DESC"));
    runRows({}, {}, QStringLiteral("D.CLICODE"), true);
    DBGrid1->setFocus();
}

// The single way to the rows. A search condition must name its parameter :search, since the value
// is bound under that name; with an empty condition nothing is bound, as the query then has no
// such parameter.
void TCoyUnpaidInvoiceListForm::runRows(const QString& search, const QVariant& value, const QString& keyField,
                                        bool descending)
{
    openRows(unpaidInvoiceRows(companyCode(connection()), keyField, descending, search,
                               search.isEmpty() ? QList<std::pair<QString, QVariant>>{}
                                                : QList<std::pair<QString, QVariant>>{{QStringLiteral("search"), value}}));
}

// Used when a search box is emptied or no customer matches. It keeps the current direction,
// whereas Display All goes back to ascending.
void TCoyUnpaidInvoiceListForm::listAll()
{
    runRows({}, {}, QStringLiteral("D.CLICODE"), descending());
}

// Runs on each edit and matches the whole number, so typing 123 looks up invoices 1, 12 and 123 in
// turn.
void TCoyUnpaidInvoiceListForm::InvSrchEditChange()
{
    const QString text = InvSrchEdit->text().trimmed();
    if (text.isEmpty())
        return listAll();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Text such as 12a, or a number too large for 64 bits, is refused and the rows already listed
    // stay.
    if (!ok) {
        ui::refuse(QStringLiteral("'%1' is not a valid integer value.").arg(InvSrchEdit->text()));
        return;
    }
    runRows(QStringLiteral("D.INVOICENO =:search"), number, QStringLiteral("D.DUEDATE"), descending());
}

// First asks whether any customer matches, then lists by pattern. An unknown code thus brings back
// the full list instead of an empty one.
void TCoyUnpaidInvoiceListForm::CodeEditChange()
{
    const QString text = CodeEdit->text().trimmed();
    if (text.isEmpty())
        return listAll();
    const auto found =
        debtors::searchedCustomer(connection(), companyCode(connection()), customers::CustomerSearch::Code, text);
    // No value means the lookup failed and its message was shown, so the list stays as it is; an
    // empty value means no customer matched.
    if (!found)
        return;
    if (found->isEmpty())
        return listAll();
    // The pattern is made from the typed text, not from the customer found, so invoices of several
    // customers can be listed together. The ESCAPE clause makes a backslash the escape character
    // within the pattern.
    runRows(QStringLiteral("UPPER(D.CLICODE) LIKE UPPER(:search) ESCAPE '\\'"), db::containsPattern(text),
            QStringLiteral("D.DUEDATE"), descending());
}

// Narrows to one customer: the name is turned into the first matching code, and the rows are
// matched on that code exactly.
void TCoyUnpaidInvoiceListForm::NameEditChange()
{
    const QString text = NameEdit->text().trimmed();
    if (text.isEmpty())
        return listAll();
    const auto code =
        debtors::searchedCustomer(connection(), companyCode(connection()), customers::CustomerSearch::LastName, text);
    if (!code)
        return;
    if (code->isEmpty())
        return listAll();
    // Passing false lists the earliest due date first, whatever the current direction.
    runRows(QStringLiteral("UPPER(D.CLICODE) = UPPER(:search)"), *code, QStringLiteral("D.DUEDATE"), false);
}

// Needs no search call here: a code written into CodeEdit fires its textChanged signal, which runs
// CodeEditChange.
void TCoyUnpaidInvoiceListForm::ClientListBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, CodeEdit);
}

// Ordering by D.ENTRYDATE or D.DUEDATE keeps the customer code filter, because both end in DATE.
// Ordering by D.CLICODE or D.INVOICENO lists the whole company even when a code is entered.
void TCoyUnpaidInvoiceListForm::listByTitle(const QString& orderField)
{
    const QString code = CodeEdit->text().trimmed();
    if (orderField.endsWith(QLatin1String("DATE")) && !code.isEmpty())
        runRows(QStringLiteral("UPPER(D.CLICODE) LIKE UPPER(:search) ESCAPE '\\'"), db::containsPattern(code),
                orderField, descending());
    else
        runRows({}, {}, orderField, descending());
}

// Leaves the search boxes filled, so a code still in CodeEdit applies again when a date title is
// chosen.
void TCoyUnpaidInvoiceListForm::DisplayAllBtnClick()
{
    runRows({}, {}, QStringLiteral("D.CLICODE"), false);
}

void TCoyUnpaidInvoiceListForm::SelectButtonClick()
{
    // An empty list picks nothing: the opener gets no invoice number to put in its entry.
    if (!hasRows()) {
        ui::beep();
        return;
    }
    // Filled before selectCode is called, so the customer code is in place when the opener
    // receives the invoice number.
    sCliCode = DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    // Going through a 64-bit integer gives plain digits with no decimals or padding.
    selectCode(QString::number(DBGrid1->currentValue(QStringLiteral("INVOICENO")).toLongLong()));
}

void TCoyUnpaidInvoiceListForm::CloseBtnClick()
{
    cancelPick();
}

// Gives three answers: no value when the database failed, an empty text when no customer matched,
// otherwise the code. The error is caught here because the callers run inside Qt signal handlers,
// which exceptions must not leave.
std::optional<QString> searchedCustomer(db::Connection& connection, int coyCode, customers::CustomerSearch search,
                                        const QString& text)
{
    try {
        return customers::firstCustomerContaining(connection, coyCode, search, text);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return std::nullopt;
    }
}

} // namespace debtors
