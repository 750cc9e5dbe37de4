// TReminderEmailForm: a reminder letter to a customer that one service of an item is due, sent
// by SMTP through the server the sender's domain chooses, always over TLS with the server's
// certificate verified; the password is typed at each send.
#pragma once

#include <memory>

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/mail/MailSettings.h"
#include "platform/mail/SmtpSender.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace customers {

// "Monday 5 of March 2018": the due date as the letter writes it.
QString reminderDateText(const QDate& date);

// The server for a sender's domain (lower case): "SMTP." + domain with STARTTLS on port 25,
// the web-mail domain on port 587 with STARTTLS, the internet provider's "send." + domain with
// TLS from the first byte on port 465.
mail::Server reminderServer(const QString& domain, const QString& userName, const mail::MailSettings& settings);

class TReminderEmailForm : public ui::Form {
public:
    explicit TReminderEmailForm(QWidget* parent = nullptr);
    ~TReminderEmailForm() override;

    int iCoyCode = 0;
    QString sCliCode;
    QString sPurpose;
    QString sItemDesc;
    QString sDate;
    bool bSent = false;

    QLineEdit* UserNameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QLineEdit* FromEdit = nullptr;
    QLineEdit* CCEdit = nullptr;
    QLineEdit* BCEdit = nullptr;
    QLineEdit* SubjectEdit = nullptr;
    QCheckBox* ReceiptCheck = nullptr;
    QPlainTextEdit* BodyMemo = nullptr;
    QGroupBox* AttachmentsPanel = nullptr;
    QListWidget* AttachmentList = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QPushButton* SendBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    void BrowseBtnClick();
    void SendBtnClick();
    void ExitBtnClick();

    QStringList attachments() const { return attachments_; }

private:
    bool bMessageSent = false;
    QStringList attachments_;
};

} // namespace customers
