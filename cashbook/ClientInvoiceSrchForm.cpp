// The customer invoice search of a refund.
#include "cashbook/ClientInvoiceSrchForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashbook/FormLook.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/LongDateDelegate.h"

namespace cashbook {

// Lists the invoices of one customer, lets the user jump to one by number or by date, and passes
// the chosen number back to the opener. The constructor hands the columns to the base pick list
// and adds a search panel to its button row. openRows builds the query from sClientCoy, so the
// opener has to set that before the form is shown. The two searches only move the current row;
// sInvoiceNo is filled by SelectButtonClick alone, and FormActivate empties it at each activation.
TClientInvoiceSrchForm::TClientInvoiceSrchForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("ClientInvoiceSrchForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 110},
                                                {QStringLiteral("DESC"), QStringLiteral("Description"), 220, 120},
                                                {QStringLiteral("INVDATE"), QStringLiteral("Invoice Date"), 130},
                                                {QStringLiteral("DUEDATE"), QStringLiteral("Date due"), 90},
                                                ui::GridColumn::money(QStringLiteral("INVAMOUNT"), QStringLiteral("Amount"), 90)},
                                    .codeField = QStringLiteral("INVOICENO")})
{
    setWindowTitle(QStringLiteral("Select Invoice"));
    setAccountingHelp(this, 1330);
    // Column indexes count from 0, so 2 is INVDATE; reordering the columns above means changing
    // this number too.
    ui::showLongDates(DBGrid1, 2);
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* numberCaption = new QLabel(QStringLiteral("Invoice Number :"), panel);
    NumberEdit = new QLineEdit(panel);
    NumberEdit->setMaxLength(25);
    numberCaption->setBuddy(NumberEdit);
    NumberButton = new QPushButton(QStringLiteral("Number"), panel);
    auto* dateCaption = new QLabel(QStringLiteral("Invoice date :"), panel);
    DateEdit = new QDateEdit(panel);
    DateEdit->setCalendarPopup(true);
    dateCaption->setBuddy(DateEdit);
    DateButton = new QPushButton(QStringLiteral("Date"), panel);
    for (QWidget* w : std::initializer_list<QWidget*>{numberCaption, NumberEdit, NumberButton, dateCaption, DateEdit, DateButton})
        row->addWidget(w);
    // Neither search button may become the dialog's default on focus, as Enter is kept for closing
    // or selecting.
    for (QPushButton* b : {NumberButton, DateButton})
        b->setAutoDefault(false);
    ButtonRow->insertWidget(1, panel);
    connect(NumberButton, &QPushButton::clicked, this, [this] { NumberButtonClick(); });
    connect(DateButton, &QPushButton::clicked, this, [this] { DateButtonClick(); });
    SelectButton->setDefault(false);
    SelectButton->setAutoDefault(false);
    ExitButton->setAutoDefault(true);
    ExitButton->setDefault(true);
    resize(900, 400);
}

void TClientInvoiceSrchForm::FormActivate()
{
    // Cleared first, so a number chosen on an earlier showing cannot be read back after this one
    // is closed without a choice.
    sInvoiceNo.clear();
    GridPickListForm::FormActivate();
    DateEdit->setDate(sys::today());
}

std::unique_ptr<db::Query> TClientInvoiceSrchForm::openRows(db::Connection& connection)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("SELECT * FROM CBINVOICE WHERE CLIENTCOY =:sClientCoy ORDER BY INVDATE, INVOICENO"));
    q->bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
    q->open();
    return q;
}

void TClientInvoiceSrchForm::NumberButtonClick()
{
    const QString number = NumberEdit->text().trimmed();
    if (number.isEmpty())
        return;
    // The search covers the rows already in the grid and runs no new query; a negative result
    // means no match and leaves the current row as it was.
    const int row = DBGrid1->findRow(QStringLiteral("INVOICENO"), number);
    if (row >= 0)
        moveTo(row);
}

void TClientInvoiceSrchForm::DateButtonClick()
{
    const int row = DBGrid1->findRow(QStringLiteral("INVDATE"), DateEdit->date());
    if (row >= 0)
        moveTo(row);
}

void TClientInvoiceSrchForm::SelectButtonClick()
{
    if (currentRow() < 0)
        return;
    sInvoiceNo = DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed();
    selectCode(sInvoiceNo);
}

void TClientInvoiceSrchForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Shift+Enter or
    // Ctrl+Enter still goes to the base class. Enter typed in NumberEdit closes the form rather
    // than starting the search.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (focusWidget() == SelectButton && SelectButton->isEnabled())
            SelectButton->click();
        else
            ExitBtnClick();
        event->accept();
        return;
    }
    ui::GridPickListForm::keyPressEvent(event);
}

} // namespace cashbook
