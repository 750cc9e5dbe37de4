// The shared e-mail sender: one message with an optional attached document, sent through the
// SMTP server that the sender's domain chooses, with the password typed at each send.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/mail/MailSettings.h"
#include "platform/mail/SmtpSender.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace db {
class Connection;
class Table;
}

namespace shell {

// The server, port, TLS mode and log-in name for a sender's domain (lower case).
struct EmailServerChoice {
    QString host;
    int port = 25;
    mail::Security security = mail::Security::StartTls;
    QString loginName;
};
EmailServerChoice chooseEmailServer(const QString& domain, const QString& senderAddress, const QString& userName,
                                    const mail::MailSettings& settings);

// The standard body text file of a document type ("Invoice.txt" for "INV"), empty for "CONREM".
QString standardTextFileName(const QString& type);
// Where that file is read: the copy in the settings folder when there is one, else the one
// installed with the program. It is written to the settings folder.
QString standardTextReadPath(const QString& fileName);
QString standardTextWritePath(const QString& fileName);

class TEmailOrderForm : public ui::Form {
public:
    explicit TEmailOrderForm(QWidget* parent = nullptr);
    ~TEmailOrderForm() override;

    // Set by the caller before showing.
    int iCoyCode = 0;
    QString sEmailAddress;
    QString sFileLoc;
    QString sType;
    bool bUseStandText = false;
    QString sText;
    // Read back after the form closes.
    bool bSent = false;
    QString sNewAddr;

    // Controls
    QLineEdit* UserNameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QLineEdit* CCEdit = nullptr;
    QLineEdit* BCEdit = nullptr;
    QLineEdit* SubjectEdit = nullptr;
    QPlainTextEdit* BodyMemo = nullptr;
    QCheckBox* ReceiptCheck = nullptr;
    QCheckBox* RetainCheck = nullptr;
    QGroupBox* AttachmentsPanel = nullptr;
    QTreeWidget* AttachmentList = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QPushButton* SendBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    // Handlers
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    void FromEditChange();
    void BrowseBtnClick();
    void SendBtnClick();
    void ExitBtnClick();

    QStringList attachments() const { return attachments_; }
    QString senderDomain() const { return domain_; }

private:
    void addAttachment(const QString& file);
    void loadStandardText();
    bool saveStandardText();

    bool bMessageSent = false;
    QString domain_;
    QString textFile_;  // the type's standard text file name, empty when it has none
    QStringList attachments_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Table> control_;
};

} // namespace shell
