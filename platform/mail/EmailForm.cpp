// The shared e-mail composer.
#include "platform/mail/EmailForm.h"

#include <exception>

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace mail {

namespace {

// Every sending form keeps the user name under the section of the shared sender.
const QString kSection = QStringLiteral("EmailOrderForm");
// FormShow() reads this key and FormClose() writes it, so the name left in the box at one closing
// is offered at the next showing.
const QString kNameKey = QStringLiteral("Name");

} // namespace

// Creates the boxes first, then the layouts that place them, and connects the buttons last.
// Everything is parented to the form or to AttachmentsPanel, so Qt deletes the widgets with the
// form.
EmailForm::EmailForm(QWidget* parent) : ui::DataForm(parent, kSection)
{
    setHelpContext(1590);
    setWindowTitle(QStringLiteral("Sending emails for : "));

    UserNameEdit = new QLineEdit(this);
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    FromEdit = new QLineEdit(this);
    ToEdit = new QLineEdit(this);
    CCEdit = new QLineEdit(this);
    BCEdit = new QLineEdit(this);
    SubjectEdit = new QLineEdit(this);
    BodyMemo = new QPlainTextEdit(this);
    BodyMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReceiptCheck = new QCheckBox(QStringLiteral("Request receipt"), this);
    AttachmentsPanel = new QGroupBox(QStringLiteral("Attachments "), this);
    AttachmentList = new QTreeWidget(AttachmentsPanel);
    AttachmentList->setColumnCount(2);
    AttachmentList->setHeaderHidden(true);
    AttachmentList->setRootIsDecorated(false);
    // The file name takes the spare width, while the type column stays as wide as its text.
    AttachmentList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    AttachmentList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    BrowseBtn = new QPushButton(QStringLiteral("Browse"), AttachmentsPanel);
    SendBtn = new QPushButton(QStringLiteral("Send message"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in an address
    // box could then press one of them.
    for (QPushButton* b : {SendBtn, ExitBtn, BrowseBtn})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    const auto row = [&](int r, const QString& caption, QWidget* box) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(box, r, 1);
    };
    row(0, QStringLiteral("Your user name :"), UserNameEdit);
    row(1, QStringLiteral("Password :"), PasswordEdit);
    row(2, QStringLiteral("From :"), FromEdit);
    row(3, QStringLiteral("To :"), ToEdit);
    row(4, QStringLiteral("CC :"), CCEdit);
    row(5, QStringLiteral("BC :"), BCEdit);
    row(6, QStringLiteral("Subject :"), SubjectEdit);

    ticks_ = new QHBoxLayout;
    ticks_->addWidget(ReceiptCheck);
    ticks_->addStretch();

    auto* panel = new QHBoxLayout(AttachmentsPanel);
    panel->addWidget(AttachmentList, 1);
    panel->addWidget(BrowseBtn, 0, Qt::AlignTop);
    AttachmentsPanel->setMaximumHeight(120);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SendBtn);
    buttons->addWidget(ExitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The body alone has a stretch factor, so it takes the extra height when the form grows.
    layout->addWidget(BodyMemo, 1);
    layout->addLayout(ticks_);
    layout->addWidget(AttachmentsPanel);
    layout->addLayout(buttons);
    resize(620, 560);

    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(SendBtn, &QPushButton::clicked, this, [this] { SendBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

EmailForm::~EmailForm() = default;

void EmailForm::FormShow()
{
    // A missing file or key reads as empty text, which leaves the box blank.
    UserNameEdit->setText(ini::IniFile(sys::cashIniPath()).readString(kSection, kNameKey));
}

void EmailForm::addAttachment(const QString& file)
{
    // attachments_ is the list that gets sent; the tree only displays it and is rebuilt from it on
    // each call. A path added twice appears as two rows.
    attachments_.append(file);
    AttachmentList->clear();
    const QMimeDatabase types;
    for (const QString& path : attachments_) {
        auto* item = new QTreeWidgetItem(AttachmentList);
        item->setText(0, QFileInfo(path).fileName());
        item->setText(1, types.mimeTypeForFile(path).name());
        // The row shows the bare file name, so the full path here tells apart files of the same
        // name from different folders.
        item->setToolTip(0, path);
    }
}

void EmailForm::BrowseBtnClick()
{
    const QString file = ui::Dialogs::instance().openFileName(QStringLiteral("Attach a file"), QString(), QString());
    // An empty name means that no file was chosen.
    if (!file.isEmpty())
        addAttachment(file);
}

void EmailForm::SendBtnClick()
{
    const struct {
        QLineEdit* box;
        const char* text;
    } checks[] = {
        {PasswordEdit, "Please enter your password."},
        {FromEdit, "Please enter your email address."},
        {ToEdit, "Please enter the destination address."},
        {UserNameEdit, "Please enter your user name for this account."},
    };
    // The first empty box in table order ends the attempt: with both password and destination
    // missing, only the password is asked for. CC, BC, subject and body may stay empty.
    for (const auto& check : checks) {
        if (check.box->text().isEmpty()) {
            ui::refuse(QString::fromUtf8(check.text));
            return;
        }
    }

    // The trimmed address serves both as the message's sender and as the argument that server()
    // gets along with the user name.
    const QString from = FromEdit->text().trimmed();
    Message message;
    message.from = from;
    message.to = parseAddressList(ToEdit->text());
    message.cc = parseAddressList(CCEdit->text());
    message.bcc = parseAddressList(BCEdit->text());
    message.subject = SubjectEdit->text();
    message.body = BodyMemo->toPlainText();
    message.attachments = attachments_;
    message.requestReceipt = ReceiptCheck->isChecked();

    // Disabled during the attempt so that a second click cannot start another; both outcomes
    // enable it again before a message box opens.
    SendBtn->setEnabled(false);
    SendResult result;
    try {
        // Failure arrives in two ways: an exception is shown here directly, while a result with
        // sent false goes through sendFailed(). Either way the form stays open with its text,
        // ready for another try.
        result = SmtpSender(server(from, UserNameEdit->text())).send(message, PasswordEdit->text());
    } catch (const std::exception& e) {
        SendBtn->setEnabled(true);
        bMessageSent = false;
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    SendBtn->setEnabled(true);
    // Holds the outcome of the latest attempt, which ExitBtnClick() consults.
    bMessageSent = result.sent;
    if (!result.sent) {
        sendFailed(result);
        return;
    }
    // Runs while the form is still open, before the confirmation appears and bSent is set.
    messageSent();
    ui::showMessage(QStringLiteral("Message sent successfully."));
    bSent = true;
    done(QDialog::Accepted);
}

void EmailForm::sendFailed(const SendResult& result)
{
    ui::showMessage(QStringLiteral("Could not send message.") + u'\n' + result.error);
}

void EmailForm::ExitBtnClick()
{
    // The question is asked only when bMessageSent is false; answering no keeps the form open.
    if (bMessageSent || ui::askYesNo(QStringLiteral("You did not send the message. Close anyway?")))
        done(QDialog::Rejected);
}

void EmailForm::FormClose()
{
    // Read afresh because save() writes back every section it holds: a copy kept since FormShow()
    // would undo changes made to other keys meanwhile.
    ini::IniFile file(sys::cashIniPath());
    file.writeString(kSection, kNameKey, UserNameEdit->text());
    try {
        file.save();
    } catch (const std::exception&) {
        // The user name is a convenience; the form closes all the same.
    }
}

} // namespace mail
