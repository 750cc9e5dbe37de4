// TReminderEmailForm: a reminder letter to a customer that one service of an item is due, sent
// by SMTP through the server the sender's domain chooses, always over TLS with the server's
// certificate verified; the password is typed at each send.
#pragma once

#include <QDate>
#include <QString>

#include "platform/mail/EmailForm.h"
#include "platform/mail/MailSettings.h"

namespace customers {

// "Monday 5 of March 2018": the due date as the letter writes it.
QString reminderDateText(const QDate& date);

// The server for a sender's domain (lower case): "SMTP." + domain with STARTTLS on port 25,
// the web-mail domain on port 587 with STARTTLS, the internet provider's "send." + domain with
// TLS from the first byte on port 465.
mail::Server reminderServer(const QString& domain, const QString& userName, const mail::MailSettings& settings);

class TReminderEmailForm : public mail::EmailForm {
public:
    explicit TReminderEmailForm(QWidget* parent = nullptr);
    ~TReminderEmailForm() override;

    int iCoyCode = 0;
    QString sCliCode;
    QString sPurpose;
    QString sItemDesc;
    QString sDate;

    void FormActivate() override;

protected:
    mail::Server server(const QString& from, const QString& userName) const override;
    void sendFailed(const mail::SendResult& result) override;
};

} // namespace customers
