// The e-mail composer that every sending form shares: the user name (remembered in ZRCCash.ini),
// the password typed at each send, from, to, copies, subject, body, attachments and the receipt
// request, the checks before sending, the send itself and the closing question. A form derived
// from it fills the boxes and chooses the server for the sender's address.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/mail/SmtpSender.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace mail {

class EmailForm : public ui::DataForm {
public:
    explicit EmailForm(QWidget* parent = nullptr);
    ~EmailForm() override;

    // Read back after the form closes.
    bool bSent = false;

    QLineEdit* UserNameEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QLineEdit* CCEdit = nullptr;
    QLineEdit* BCEdit = nullptr;
    QLineEdit* SubjectEdit = nullptr;
    QPlainTextEdit* BodyMemo = nullptr;
    QCheckBox* ReceiptCheck = nullptr;
    QGroupBox* AttachmentsPanel = nullptr;
    QTreeWidget* AttachmentList = nullptr;  // file name and type of each attachment
    QPushButton* BrowseBtn = nullptr;
    QPushButton* SendBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormShow() override;
    void FormClose() override;
    void BrowseBtnClick();
    void SendBtnClick();
    void ExitBtnClick();

    QStringList attachments() const { return attachments_; }

protected:
    // The server for the sender's address `from` and the typed user name.
    virtual Server server(const QString& from, const QString& userName) const = 0;
    // After a message went: the form's own steps, before "Message sent successfully.".
    virtual void messageSent() {}
    // A message that did not go: "Could not send message." and the server's answer.
    virtual void sendFailed(const SendResult& result);

    void addAttachment(const QString& file);
    // The row of ticks under the body, for a form that adds its own.
    QHBoxLayout* tickRow() const { return ticks_; }
    // Sent since the form was last activated (no closing question then).
    bool bMessageSent = false;

private:
    QStringList attachments_;
    QHBoxLayout* ticks_ = nullptr;
};

} // namespace mail
