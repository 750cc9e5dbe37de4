// The reminder e-mail of a due service.
#include "customers/ReminderEmailForm.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Prepares a reminder letter for one customer and chooses the mail server it goes out through.
// FormActivate reads the company and the customer from the database and fills the fields inherited
// from mail::EmailForm. At sending, server() takes the domain from the sender's address and
// reminderServer turns it into host, port and security. The purpose, item and date texts must be
// set before activation, as they are pasted into the letter unchanged.
QString reminderDateText(const QDate& date)
{
    // The fixed locale keeps day and month names English whatever the system language; the quotes
    // make "of" literal text rather than format letters.
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("dddd d 'of' MMMM yyyy"));
}

mail::Server reminderServer(const QString& domain, const QString& userName, const mail::MailSettings& settings)
{
    mail::Server server;
    server.userName = userName;
    server.caFile = settings.caFile;
    // An unset provider or web-mail domain is skipped, so an empty sender domain can't match it.
    // The comparison is case-sensitive.
    if (!settings.providerDomain.isEmpty() && domain == settings.providerDomain) {
        server.host = QStringLiteral("send.") + domain;
        server.port = 465;
        server.security = mail::Security::ImplicitTls;
    } else if (!settings.webMailDomain.isEmpty() && domain == settings.webMailDomain) {
        server.host = QStringLiteral("SMTP.") + domain;
        server.port = 587;
        server.security = mail::Security::StartTls;
    } else {
        server.host = QStringLiteral("SMTP.") + domain;
        server.port = 25;
        server.security = mail::Security::StartTls;
    }
    return server;
}

TReminderEmailForm::TReminderEmailForm(QWidget* parent) : mail::EmailForm(parent) {}

TReminderEmailForm::~TReminderEmailForm() = default;

void TReminderEmailForm::FormActivate()
{
    bSent = false;
    bMessageSent = false;
    try {
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        const QString busName = company.name;
        const QString phone = company.phone;
        setWindowTitle(QStringLiteral("Sending emails for : ") + busName);
        // Without a signature name the sender field keeps what it already holds.
        if (!company.signatureName.isEmpty())
            FromEdit->setText(company.signatureName);

        db::Query client(connection());
        // The left join still finds a customer who has no CLIWIP row; the letter is then written
        // and the recipient left for the user to type.
        client.setSql(QStringLiteral("SELECT C.FULLNAME, W.EMAILID FROM CLIENTS C LEFT JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY"
                                     " WHERE C.COYCODE = :coy AND C.CLICODE = :code"));
        // COYCODE is a text column in CLIENTS, so the number is bound as text.
        client.bind(QStringLiteral("coy"), QString::number(iCoyCode));
        client.bind(QStringLiteral("code"), sCliCode);
        client.open();
        if (!client.eof()) {
            // With purpose "annual check", item "boiler" and date "Monday 5 of March 2018", the
            // middle lines read "This is to let you know that the annual check for your" and
            // "boiler is due on Monday 5 of March 2018 .".
            const QStringList lines = {
                QStringLiteral("Dear ") + client.asString(QStringLiteral("FULLNAME")),
                QStringLiteral(" "),
                QStringLiteral("This is to let you know that the ") + sPurpose + QLatin1Char(' ') + QStringLiteral("for your"),
                sItemDesc + QLatin1Char(' ') + QStringLiteral("is due on") + QLatin1Char(' ') + sDate + QStringLiteral(" ."),
                QStringLiteral(" "),
                QStringLiteral("Please contact us on ") + phone + QLatin1Char(' ') + QStringLiteral("to confirm."),
                QStringLiteral(" "),
                QStringLiteral("Thank you"),
                busName,
            };
            BodyMemo->setPlainText(lines.join(QLatin1Char('\n')));
            const QString email = client.asString(QStringLiteral("EMAILID"));
            if (!email.isEmpty())
                ToEdit->setText(email);
        }
        // Set even when the customer was not found, in which case body and recipient stay
        // untouched.
        SubjectEdit->setText(QStringLiteral("Reminder notice from ") + busName);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    PasswordEdit->setFocus();
}

mail::Server TReminderEmailForm::server(const QString& from, const QString& userName) const
{
    const qsizetype at = from.indexOf(u'@');
    const QString domain = at >= 0 ? mail::bareAddress(from).section(u'@', 1).toLower() : QString();
    return reminderServer(domain, userName, mail::readMailSettings());
}

void TReminderEmailForm::sendFailed(const mail::SendResult& result)
{
    // A failed connection shows just its error text; other failures keep the base form's handling.
    if (result.failure == mail::Failure::NoConnection)
        ui::showError(result.error);
    else
        mail::EmailForm::sendFailed(result);
}

} // namespace customers
