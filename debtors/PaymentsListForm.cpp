// The payments list: receipts by customer code, invoice number or payment date.
#include "debtors/PaymentsListForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

// Lists a company's TRANJOU receipts in a grid and hands back the invoice number of the chosen
// one. Activation, typing, a title click and "Display All" all refill the grid through listBy,
// which builds the query from one sort field and an optional customer filter. Typing also looks in
// CLIENTS, to show the first matching name, or to drop the filter when no code matches. The code
// box is the shared state: activation and title clicks read the filter from it again, while
// "Display All" passes it by.
TPaymentsListForm::TPaymentsListForm(QWidget* parent)
    : OrderedListForm(parent, QStringLiteral("PaymentsListForm"),
                      // Customer code, Invoice No., Narrative, Payment date; "Payment" is never bold.
                      {{QStringLiteral("CLICODE")}, {QStringLiteral("INVOICENO")}, {}, {QStringLiteral("PAY_DATE")},
                       {{}, false}})
{
    CodeEdit = new QLineEdit(this);
    ClientListBtn = new QToolButton(this);
    ClientListBtn->setText(QStringLiteral("..."));
    ClientListBtn->setToolTip(QStringLiteral("List/Select clients"));
    NameLabel = new QLabel(this);
    // textChanged, unlike textEdited, also fires when the program sets the text, so a code put in
    // the box by other code refilters the list just as typing does.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(ClientListBtn, &QToolButton::clicked, this, [this] { ClientListBtnClick(); });

    DBGrid1->setColumns({
        {QStringLiteral("CLICODE"), QStringLiteral("Customer code"), 110},
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 100},
        {QStringLiteral("NARRATIVE"), QStringLiteral("Narrative"), 300, 200},
        {QStringLiteral("PAY_DATE"), QStringLiteral("Payment date"), 100},
        {QStringLiteral("AMOUNT"), QStringLiteral("Payment"), 90, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
    });

    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectButton);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    DisplayAllBtn = new QPushButton(QStringLiteral("Display All"), this);
    // Inside a dialog Qt lets Enter press an auto-default button, so these two are taken out and
    // Enter in the code box cannot close the form or drop the filter.
    for (QPushButton* b : {CloseBtn, DisplayAllBtn})
        b->setAutoDefault(false);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(DisplayAllBtn, &QPushButton::clicked, this, [this] { DisplayAllBtnClick(); });

    auto* group = new QGroupBox(QStringLiteral("   Select by Customer   "), this);
    auto* g = new QHBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("Customer code :"), group));
    g->addWidget(CodeEdit);
    g->addWidget(ClientListBtn);
    g->addWidget(NameLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    buttons->addWidget(DisplayAllBtn);
    buttons->addWidget(SelectButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(820, 480);
}

TPaymentsListForm::~TPaymentsListForm() = default;

void TPaymentsListForm::FormActivate()
{
    bSelected = false;
    // The direction comes before the list, because listBy reads descending() while it builds its
    // query.
    startOrder(QStringLiteral("DESC"));
    listBy(QStringLiteral("CLICODE"), CodeEdit->text().trimmed());
}

// The company condition is always there; the customer condition is added only for a filter that is
// not empty, so an empty one lists every receipt of the company. The table's identity goes along
// with the sort key because customer codes and dates repeat between receipts and do not fix an
// order by themselves.
void TPaymentsListForm::listBy(const QString& field, const QString& customerFilter)
{
    ui::ListRows rows{.select = QStringLiteral("SELECT * FROM TRANJOU"),
                      .condition = QStringLiteral("COYCODE =:iCoyCode"),
                      .values = {{QStringLiteral("iCoyCode"), QString::number(companyCode(connection()))}},
                      // The order is one of three fixed fields, never typed text.
                      .keys = {field},
                      .identity = db::identity(QStringLiteral("TRANJOU")),
                      .descending = descending()};
    if (!customerFilter.isEmpty()) {
        // Both sides are upper-cased, so "ab" also finds "AB1". The ESCAPE clause makes the
        // backslash the escape character of the pattern, and it must agree with what
        // containsPattern writes.
        rows.condition += QStringLiteral(" AND UPPER(CLICODE) LIKE UPPER(:sCliCode) ESCAPE '\\'");
        rows.values.append({QStringLiteral("sCliCode"), db::containsPattern(customerFilter)});
    }
    openRows(rows);
}

// The list is filtered by the text typed, not by the customer found: with customers AB1 and AB2,
// typing "AB" shows one name but the receipts of both. An empty box or a text without a match
// lists all receipts by invoice number.
void TPaymentsListForm::CodeEditChange()
{
    const QString text = CodeEdit->text().trimmed();
    if (text.isEmpty()) {
        NameLabel->clear();
        return listBy(QStringLiteral("INVOICENO"), {});
    }
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT * FROM CLIENTS"));
        q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        q.add(QStringLiteral("AND UPPER(CLICODE) LIKE UPPER(:sCliCode) ESCAPE '\\'"));
        // The sort direction decides whose name appears when several codes match, since only the
        // first row is read: of AB1 and AB2, a descending order shows the name of AB2.
        q.add(QStringLiteral("ORDER BY CLICODE ") + direction());
        q.bind(QStringLiteral("iCoyCode"), QString::number(companyCode(connection())));
        q.bind(QStringLiteral("sCliCode"), db::containsPattern(text));
        q.open();
        if (q.eof()) {
            NameLabel->setText(NoCustomerCodeMatchText);
            return listBy(QStringLiteral("INVOICENO"), {});
        }
        NameLabel->setText(q.asString(QStringLiteral("FULLNAME")).trimmed());
    } catch (const db::Error& e) {
        // After a failed lookup the list is not asked for again, so the grid keeps the rows it
        // had.
        ui::showFailure(e.message());
        return;
    }
    listBy(QStringLiteral("CLICODE"), text);
}

void TPaymentsListForm::ClientListBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, CodeEdit);
}

void TPaymentsListForm::listByTitle(const QString& field)
{
    listBy(field, CodeEdit->text().trimmed());
}

// The typed code stays in the box, so a title click after this filters by it again.
void TPaymentsListForm::DisplayAllBtnClick()
{
    listBy(QStringLiteral("PAY_DATE"), {});
}

void TPaymentsListForm::SelectButtonClick()
{
    if (!hasRows()) {
        ui::beep();
        return;
    }
    // Stored ahead of selectCode, so the customer code is already in place whatever that call sets
    // off.
    sCliCode = DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    selectCode(DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed());
}

void TPaymentsListForm::CloseBtnClick()
{
    cancelPick();
}

} // namespace debtors
