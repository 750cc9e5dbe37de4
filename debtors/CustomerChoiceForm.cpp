// One customer of a company at a time: code box, pick list and navigator.
#include "debtors/CustomerChoiceForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "customers/ClientListForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

namespace {

// Keeps one customer of a company on show, with the code box's text as the shared state. By
// default the navigator and the pick list both end in showCustomerCode, which sets that text; the
// box's textChanged signal then runs customerCodeChanged, where a derived form can do its lookup.
// Places are numbers in code order, worked out by a fresh query at each step. makeCustomerChoice
// has to run before anything touches the box, and iCoyCode has to be set before customers are
// read, since the queries filter on it.
int customerCount(db::Connection& connection, int coyCode)
{
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = ?"), {QString::number(coyCode)})
        .toInt();
}

// The place of `cliCode` among the company's customers; -1 for an empty code.
int customerPlace(db::Connection& connection, int coyCode, const QString& cliCode)
{
    if (cliCode.trimmed().isEmpty())
        return -1;
    // The place is the number of smaller codes. With ABC, DEF and XYZ on file, DEF gets 1, the
    // OFFSET at which customerAt finds it again. A code not on file gets the place where it would
    // stand: EEE gives 2.
    return connection
        .scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = ? AND CLICODE < ?"),
                {QString::number(coyCode), cliCode.trimmed()})
        .toInt();
}

// The code at `row` in code order; empty past the end.
QString customerAt(db::Connection& connection, int coyCode, int row)
{
    db::Query q(connection);
    // The order has to agree with the comparison in customerPlace, or a place would lead to a
    // different customer.
    q.setSql(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :sCoy ORDER BY CLICODE LIMIT 1 OFFSET :iRow"));
    q.bind(QStringLiteral("sCoy"), QString::number(coyCode));
    q.bind(QStringLiteral("iRow"), row);
    q.open();
    return q.eof() ? QString() : q.asString(QStringLiteral("CLICODE")).trimmed();
}

} // namespace

CustomerChoiceForm::CustomerChoiceForm(QWidget* parent, const QString& section, ui::Placement placement)
    : ui::DataForm(parent, section, placement)
{
}

void CustomerChoiceForm::makeCustomerChoice(QWidget* parent, CodeBoxKind kind)
{
    CustomerCodeBox = kind == CodeBoxKind::Capitals ? new ui::CodeBox(parent) : new QLineEdit(parent);
    ui::fitToColumn(CustomerCodeBox, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustomerNameLine = new QLabel(parent);
    CustomerListButton = new QToolButton(parent);
    CustomerListButton->setText(QStringLiteral("..."));
    CustomerListButton->setToolTip(QStringLiteral("List/Select clients"));
    // The callbacks read iCoyCode and the connection when they run, so the company may be set
    // after the controls are made. While the customers are not readable they report a count of 0
    // and place -1, and a move does nothing.
    CustomerNavigator = new ui::RecordNavigator(
        parent, ui::RecordNavigator::Cursor{
                  .count = [this] { return customersReadable() ? customerCount(connection(), iCoyCode) : 0; },
                  .current = [this] { return customersReadable() ? customerPlace(connection(), iCoyCode, customerShown()) : -1; },
                  .moveTo = [this](int row) {
                      const QString code = customersReadable() ? customerAt(connection(), iCoyCode, row) : QString();
                      if (!code.isEmpty())
                          showCustomerCode(code);
                  }});
    // Qt emits textChanged for setText as well as for typing, so a step or a pick also arrives
    // here; setting the text already in the box emits nothing.
    connect(CustomerCodeBox, &QLineEdit::textChanged, this, [this] { customerCodeChanged(); });
    connect(CustomerListButton, &QToolButton::clicked, this, [this] { chooseFromList(); });
}

QVariantMap CustomerChoiceForm::findCustomer(const QString& code)
{
    QVariantMap row;
    if (code.trimmed().isEmpty())
        return row;
    db::Query q(connection());
    q.add(QStringLiteral("SELECT C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL, C.OPEN, W.EMAILID"));
    // The LEFT JOIN keeps a customer without a CLIWIP row, with a null EMAILID; an inner join
    // would make that customer look absent.
    q.add(QStringLiteral("FROM CLIENTS C LEFT JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY"));
    q.add(QStringLiteral("WHERE C.COYCODE = :sCoy AND C.CLICODE = :sCode"));
    q.bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
    q.bind(QStringLiteral("sCode"), code.trimmed());
    q.open();
    if (!q.eof())
        for (const QString& field : q.fieldNames())
            row.insert(field.toUpper(), q.value(field));
    return row;
}

QVariantMap CustomerChoiceForm::showFoundCustomer(const QString& notFoundText)
{
    const QVariantMap customer = findCustomer(CustomerCodeBox->text());
    // An empty map, not an empty name, means not found: a customer on file with a blank FULLNAME
    // leaves the line blank.
    CustomerNameLine->setText(customer.isEmpty() ? notFoundText
                                                 : customer.value(QStringLiteral("FULLNAME")).toString().trimmed());
    return customer;
}

QString CustomerChoiceForm::firstCustomer()
{
    return customerAt(connection(), iCoyCode, 0);
}

QString CustomerChoiceForm::companyName()
{
    return connection()
        .scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode})
        .toString()
        .trimmed();
}

QString CustomerChoiceForm::currentCustomerCode()
{
    const QString shown = customerShown().trimmed();
    // A code in the box is returned even when it is not on file; the first customer stands in only
    // for an empty box.
    if (!shown.isEmpty() || !customersReadable())
        return shown;
    return firstCustomer();
}

QString CustomerChoiceForm::pickCustomer()
{
    customers::TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setVisible(true);
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    // CodeHolder counts only with bSelected set, so leaving the list without a choice gives an
    // empty code and chooseFromList changes nothing.
    return list.bSelected ? list.CodeHolder.trimmed() : QString();
}

void CustomerChoiceForm::chooseFromList()
{
    const QString code = pickCustomer();
    if (!code.isEmpty())
        showCustomerCode(code);
}

QString CustomerChoiceForm::customerShown() const
{
    return CustomerCodeBox->text().trimmed();
}

void CustomerChoiceForm::showCustomerCode(const QString& code)
{
    CustomerCodeBox->setText(code);
}

} // namespace debtors
