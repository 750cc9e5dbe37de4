// The customer's invoice list: rows joined with their receivables, sorting by title.
#include "invoicing/ClientInvoiceListForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/LinkKeys.h"
#include "platform/db/RowById.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace invoicing {

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// The entries pair by position with the seven grid columns set below, so adding or moving a column
// means changing both lists. Name, the first column, carries the invoice date as its sort field,
// not FULLNAME; Description, Amount and Paid carry no field.
TClientInvoiceListForm::TClientInvoiceListForm(QWidget* parent)
    : OrderedListForm(parent, QStringLiteral("ClientInvoiceListForm"),
                      // Name, Invoice No., Description, Invoice Date, Amount, Due Date, Paid.
                      {{QStringLiteral("I.INVDATE")}, {QStringLiteral("I.INVOICENO")}, {{}, false},
                       {QStringLiteral("I.INVDATE")}, {{}, false}, {QStringLiteral("I.DUEDATE")}, {{}, false}})
{
    setHelpContext(1380);
    DBGrid1->setColumns({
        {QStringLiteral("FULLNAME"), QStringLiteral("Name"), 160},
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 120, 120},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 300, 300},
        {QStringLiteral("INVDATE"), QStringLiteral("Invoice Date"), 90},
        {QStringLiteral("INVAMOUNT"), QStringLiteral("Amount"), 80, 0, kRight, 2},
        {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 80, 80},
        {QStringLiteral("AMTPAID"), QStringLiteral("Paid"), 80, 0, kRight, 2},
    });
    // A double click calls the handler directly, so it has to test the button's enabled state
    // itself.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectButton);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    // In a dialog, Qt can let Enter press an auto-default button; this keeps Enter from closing
    // the list.
    CloseBtn->setAutoDefault(false);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(960, 480);
}

TClientInvoiceListForm::~TClientInvoiceListForm() = default;

// The caller must have set iCoyCode and sCliCode by now, since the query is bound from them here.
// The previous pick is cleared first, and startOrder comes before listByTitle because the latter
// reads descending().
void TClientInvoiceListForm::FormActivate()
{
    bSelected = false;
    CodeHolder.clear();
    startOrder(QStringLiteral("DESC"));
    listByTitle(QStringLiteral("I.INVDATE"));
    DBGrid1->setFocus();
}

void TClientInvoiceListForm::listByTitle(const QString& orderField)
{
    // The inner join leaves out an invoice with no DEBTORS row for the same client and invoice
    // link, and would repeat one that matched several. The left join keeps an invoice whose client
    // record is absent, with an empty name.
    openRows({.select = QStringLiteral("SELECT I.*, D.AMTPAID, C.FULLNAME FROM CBINVOICE I\n"
                                       "JOIN DEBTORS D ON D.CLIENTCOY = I.CLIENTCOY AND D.INVCLILNK = I.INVCLICOY\n"
                                       "LEFT JOIN CLIENTS C ON C.CLIENTCOY = I.CLIENTCOY"),
              .condition = QStringLiteral("I.COYCODE =:iCoyCode AND I.CLIENTCOY =:sClientCoy"),
              .values = {{QStringLiteral("iCoyCode"), QString::number(iCoyCode)},
                         {QStringLiteral("sClientCoy"), company::linkKey(sCliCode, iCoyCode)}},
              .keys = {orderField},
              .identity = db::identity(QStringLiteral("I")),
              .descending = descending()});
}

void TClientInvoiceListForm::SelectButtonClick()
{
    // With no rows there is no current invoice to read, so the user gets a message and nothing is
    // selected.
    if (!hasRows()) {
        ui::refuse(kNoInvoicesForClient);
        return;
    }
    // Trimming hands on the invoice number without surrounding blanks.
    selectCode(DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed());
}

void TClientInvoiceListForm::CloseBtnClick()
{
    cancelPick();
}

} // namespace invoicing
