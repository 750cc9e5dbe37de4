// The shared e-mail sender: one message with an optional attached document, sent through the
// SMTP server that the sender's domain chooses, with the password typed at each send.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/mail/EmailForm.h"
#include "platform/mail/MailSettings.h"
#include "platform/mail/SmtpSender.h"

class QCheckBox;

namespace db {
class Connection;
class Table;
}

namespace mail {

// The server, port, TLS mode and log-in name for a sender's domain (lower case).
struct EmailServerChoice {
    QString host;
    int port = 25;
    Security security = Security::StartTls;
    QString loginName;
};
EmailServerChoice chooseEmailServer(const QString& domain, const QString& senderAddress, const QString& userName,
                                    const MailSettings& settings);

// The standard body text file of a document type ("Invoice.txt" for "INV"), empty for "CONREM".
QString standardTextFileName(const QString& type);
// Where that file is read: the copy in the settings folder when there is one, else the one
// installed with the program. It is written to the settings folder.
QString standardTextReadPath(const QString& fileName);
QString standardTextWritePath(const QString& fileName);

// The shared e-mail sender that the areas open: a document attached, the standard body text
// of its type, and the address typed for a customer who had none handed back in `sNewAddr`.
class TEmailOrderForm : public EmailForm {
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
    QString sNewAddr;

    QCheckBox* RetainCheck = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void FromEditChange();

    QString senderDomain() const { return domain_; }

protected:
    Server server(const QString& from, const QString& userName) const override;
    void messageSent() override;

private:
    void loadStandardText();
    bool saveStandardText();

    QString domain_;
    QString textFile_;  // the type's standard text file name, empty when it has none
    std::unique_ptr<db::Table> control_;
};

} // namespace mail
