// The invoice search list: rows by customer, sorting by title, finding by number and date.
#include "invoicing/InvoiceSrchForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/LinkKeys.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordNavigator.h"

namespace invoicing {

namespace {

// Lists the invoices of one customer, or of a whole company when no customer is set, and hands
// back the one picked. iCoyCode and sCliCode must be set before FormActivate runs, as it clears
// the last pick and loads the rows through listByTitle. The Number and Date buttons look for a row
// in the loaded list and do not narrow it. SelectButtonClick leaves the pick in sInvoiceNo and
// sClientCode, while Close goes through cancelPick.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kLongDate = QStringLiteral("d MMMM yyyy");

} // namespace

// The entries passed to the base form follow the grid's columns by position, and those with no
// field and false are the titles that do not sort. Moving or adding a column means changing this
// list, setColumns and the indexes given to showLongDates together.
TInvoiceSrchForm::TInvoiceSrchForm(QWidget* parent)
    : OrderedListForm(parent, QStringLiteral("InvoiceSrchForm"),
                      // Invoice No., Description, Entry date, Due Date, Amount, Client Code, Job card.
                      {{QStringLiteral("INVOICENO")}, {{}, false}, {QStringLiteral("INVDATE")},
                       {QStringLiteral("DUEDATE")}, {{}, false}, {{}, false}, {{}, false}})
{
    setHelpContext(1330);
    setBackgroundColour(ui::SeaGreenColour);
    DBGrid1->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 100},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 260, 200},
        {QStringLiteral("INVDATE"), QStringLiteral("Entry date"), 130},
        {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 130},
        {QStringLiteral("INVAMOUNT"), QStringLiteral("Amount"), 90, 0, kRight, 2},
        {QStringLiteral("CLICODE"), QStringLiteral("Client Code"), 100},
        {QStringLiteral("CLIJOBNO"), QStringLiteral("Job card"), 100},
    });
    // Columns count from 0, so 2 is the entry date and 3 the due date.
    ui::showLongDates(DBGrid1, 2);
    ui::showLongDates(DBGrid1, 3);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click is a shortcut for Select and obeys the same enabled state.
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    NumberEdit = new QLineEdit(this);
    NumberEdit->setMaxLength(20);
    NumberBtn = new QPushButton(QStringLiteral("Number"), this);
    // Keeps Enter in a dialog from pressing this button by default; Date and Close are set the
    // same way, Select is not.
    NumberBtn->setAutoDefault(false);
    DatePicker = new QDateEdit(this);
    DatePicker->setCalendarPopup(true);
    DatePicker->setDisplayFormat(kLongDate);
    DateBtn = new QPushButton(QStringLiteral("Date"), this);
    DateBtn->setAutoDefault(false);
    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectButton);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setAutoDefault(false);
    connect(NumberBtn, &QPushButton::clicked, this, [this] { NumberBtnClick(); });
    connect(DateBtn, &QPushButton::clicked, this, [this] { DateBtnClick(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* search = new QHBoxLayout;
    auto* numberLabel = new QLabel(QStringLiteral("Invoice Number :"), this);
    numberLabel->setBuddy(NumberEdit);
    auto* dateLabel = new QLabel(QStringLiteral("Invoice date :"), this);
    dateLabel->setBuddy(DatePicker);
    search->addWidget(numberLabel);
    search->addWidget(NumberEdit);
    search->addWidget(NumberBtn);
    search->addSpacing(24);
    search->addWidget(dateLabel);
    search->addWidget(DatePicker);
    search->addWidget(DateBtn);
    search->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(960, 480);
}

TInvoiceSrchForm::~TInvoiceSrchForm() = default;

void TInvoiceSrchForm::FormActivate()
{
    // The form can be activated again, so the earlier pick is wiped first; otherwise closing
    // without a choice would leave the old invoice in the fields.
    bSelected = false;
    sInvoiceNo.clear();
    sClientCode.clear();
    // Comes before listByTitle, which asks descending() for the direction of the rows.
    startOrder({});
    listByTitle(QStringLiteral("INVOICENO"));
    DatePicker->setDate(sys::today());
    DBGrid1->setFocus();
}

void TInvoiceSrchForm::listByTitle(const QString& orderField)
{
    // A code of blanks counts as no customer. The condition and its bound value both branch on
    // this flag and must agree, since the name bound has to be the one in the condition: with
    // SMI01 in company 1 the rows are those whose CLIENTCOY is "SMI01-1", with no code those whose
    // COYCODE is "1".
    const bool company = sCliCode.trimmed().isEmpty();
    openRows({.select = QStringLiteral("SELECT * FROM CBINVOICE"),
              .condition = company ? QStringLiteral("COYCODE =:iCoyCode") : QStringLiteral("CLIENTCOY =:sClientCoy"),
              .values = {company ? std::pair{QStringLiteral("iCoyCode"), QVariant(QString::number(iCoyCode))}
                                 : std::pair{QStringLiteral("sClientCoy"), QVariant(company::linkKey(sCliCode, iCoyCode))}},
              .keys = {orderField},
              .identity = db::identity(QStringLiteral("CBINVOICE")),
              .descending = descending()});
}

void TInvoiceSrchForm::NumberBtnClick()
{
    const QString number = NumberEdit->text().trimmed();
    // An empty box or an empty list makes the click do nothing.
    if (!number.isEmpty() && hasRows())
        DBGrid1->findRow(QStringLiteral("INVOICENO"), number);
}

void TInvoiceSrchForm::DateBtnClick()
{
    // The date box needs no check for empty input, as a QDateEdit holds a date; the value is
    // passed as a QDate, not as the long text displayed.
    if (hasRows())
        DBGrid1->findRow(QStringLiteral("INVDATE"), DatePicker->date());
}

// Both fields are filled before selectCode is called, so they are ready if that call ends the
// form. With no rows they are emptied and selectCode gets an empty string. The customer code is
// returned too because a company-wide list mixes customers.
void TInvoiceSrchForm::SelectButtonClick()
{
    const bool any = hasRows();
    sInvoiceNo = any ? DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed() : QString();
    sClientCode = any ? DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed() : QString();
    selectCode(sInvoiceNo);
}

void TInvoiceSrchForm::CloseBtnClick()
{
    cancelPick();
}

} // namespace invoicing
