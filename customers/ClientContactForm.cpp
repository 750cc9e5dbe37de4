// TClientContactForm: the contact entry screen on the customer hub's current customer and contact.
#include "customers/ClientContactForm.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "customers/CustomerForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace customers {

// Fills the shared contact entry screen from the contact current in the customer hub and tells the
// hub once it is saved. The hooks other than prepare() reach the hub through customerHubOf(this)
// and use its result directly, so the form needs a hub to be found. Reading goes over the hub's
// connection, and afterSave() passes the saved code to refreshContacts().
TClientContactForm::TClientContactForm(QWidget* parent)
    : ContactEntryForm(parent, QStringLiteral("ContactForm"), QStringLiteral("Reminder date:"))
{
}

db::Connection& TClientContactForm::connection()
{
    return customerHubOf(this)->connection();
}

void TClientContactForm::prepare()
{
    bBrowsing = false;
}

void TClientContactForm::loadContact()
{
    // The contact is looked up by CLIENTCOY and CONTCODE together, so a code is matched only
    // within the one customer.
    db::Query query(connection());
    query.setSql(QStringLiteral("SELECT * FROM CONTACTS WHERE CLIENTCOY = :key AND CONTCODE = :code"));
    query.bind(QStringLiteral("key"), clientCoy());
    query.bind(QStringLiteral("code"), customerHubOf(this)->currentContactCode());
    query.open();
    // When no row matches, no box is touched here and each keeps what it held before the call.
    if (query.isEmpty())
        return;
    CodeEdit->setText(query.asString(QStringLiteral("CONTCODE")));
    FirstNameEdit->setText(query.asString(QStringLiteral("FIRSTNAME")));
    LastNameEdit->setText(query.asString(QStringLiteral("LASTNAME")));
    Home1Edit->setText(query.asString(QStringLiteral("HOMEADDR1")));
    Home2Edit->setText(query.asString(QStringLiteral("HOMEADDR2")));
    Home3Edit->setText(query.asString(QStringLiteral("HOMEADDR3")));
    Postal1Edit->setText(query.asString(QStringLiteral("POSTADDR1")));
    Postal2Edit->setText(query.asString(QStringLiteral("POSTADDR2")));
    Postal3Edit->setText(query.asString(QStringLiteral("POSTADDR3")));
    PostCodeEdit->setText(query.asString(QStringLiteral("POSTZONE")));
    MobileEdit->setText(query.asString(QStringLiteral("MOBILE")));
    // The column names do not follow the boxes: DDI fills the phone, POSITION the role and
    // BIRTHDAY the date captioned "Reminder date:".
    PhoneEdit->setText(query.asString(QStringLiteral("DDI")));
    EmailEdit->setText(query.asString(QStringLiteral("EMAIL")));
    RoleEdit->setText(query.asString(QStringLiteral("POSITION")));
    ReminderDate->setDate(query.asDate(QStringLiteral("BIRTHDAY")));
    NotesMemo->setPlainText(query.asString(QStringLiteral("NOTES")));
}

QString TClientContactForm::caption()
{
    return QStringLiteral("Contacts maintenance for : ") + customerHubOf(this)->currentFullName();
}

void TClientContactForm::afterSave(const QString& code)
{
    customerHubOf(this)->refreshContacts(code);
}

} // namespace customers
