// The shared e-mail sender form: the message, the server chosen by the sender's domain, the
// standard body texts and the remembered user name.
#include "shell/EmailOrderForm.h"

#include <exception>

#include <QCheckBox>
#include <QDir>
#include <QFile>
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
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace shell {

namespace {

// Composes one message, sends it by SMTP and keeps standard body texts and the user name for next
// time. FormShow restores the name, and FormActivate fills the sender, the recipient, the body and
// the attachment from what the caller set. FromEditChange derives domain_ from the sender's
// address, and SendBtnClick passes it to chooseEmailServer to find host, port and login. FormClose
// writes the standard text and the name back, whether or not a message went out.
const QString kSection = QStringLiteral("EmailOrderForm");
const QString kNameKey = QStringLiteral("Name");
// Ten seconds, in milliseconds, for reaching the server.
constexpr int kConnectTimeoutMs = 10000;

} // namespace

// The cases are tried in order and the first match wins. Port 465 is encrypted from the start,
// while 587 and 25 begin in plain text and are upgraded by STARTTLS. With no setting matching,
// "example.com" gives the host "SMTP.example.com" on port 25.
EmailServerChoice chooseEmailServer(const QString& domain, const QString& senderAddress, const QString& userName,
                                    const mail::MailSettings& settings)
{
    // An unset provider domain is skipped, since otherwise it would equal an empty sender domain.
    if (!settings.providerDomain.isEmpty() && domain == settings.providerDomain)
        return {QStringLiteral("send.") + domain, 465, mail::Security::ImplicitTls, userName};
    if (!settings.webMailDomain.isEmpty() && domain == settings.webMailDomain)
        return {settings.webMailHost, 465, mail::Security::ImplicitTls, userName};
    // These services are given the full sender address as the login, where the other cases use the
    // name typed by the user.
    if (!domain.isEmpty() && settings.consumerMailDomains.contains(domain))
        return {settings.consumerMailHost, 587, mail::Security::StartTls, senderAddress};
    return {QStringLiteral("SMTP.") + domain, 25, mail::Security::StartTls, userName};
}

// An empty result, as for "CONREM", means that the type has no standard text, and loading and
// saving are then skipped. A type not listed here shares Message.txt.
QString standardTextFileName(const QString& type)
{
    if (type == QLatin1String("INV"))
        return QStringLiteral("Invoice.txt");
    if (type == QLatin1String("STATE"))
        return QStringLiteral("Statement.txt");
    if (type == QLatin1String("QUOTE"))
        return QStringLiteral("Quotes.txt");
    if (type == QLatin1String("ORDER"))
        return QStringLiteral("Orders.txt");
    if (type == QLatin1String("CONREM"))
        return {};
    return QStringLiteral("Message.txt");
}

QString standardTextWritePath(const QString& fileName)
{
    return QDir(sys::settingsFolder()).filePath(fileName);
}

// The user's own copy comes before the installed one. If neither exists, the own path is returned
// although there is no file yet, and loadStandardText creates it there. Saving goes to the own
// path too, so the installed text stays as delivered.
QString standardTextReadPath(const QString& fileName)
{
    const QString own = standardTextWritePath(fileName);
    if (QFileInfo::exists(own))
        return own;
    const QString installed = QDir(sys::programFilesFolder()).filePath(fileName);
    return QFileInfo::exists(installed) ? installed : own;
}

TEmailOrderForm::TEmailOrderForm(QWidget* parent) : ui::Form(parent, kSection)
{
    setHelpContext(1590);
    setWindowTitle(QStringLiteral("Sending emails for : "));

    UserNameEdit = new QLineEdit(this);
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, shown in place of what is typed.
    PasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    FromEdit = new QLineEdit(this);
    ToEdit = new QLineEdit(this);
    CCEdit = new QLineEdit(this);
    BCEdit = new QLineEdit(this);
    SubjectEdit = new QLineEdit(this);
    BodyMemo = new QPlainTextEdit(this);
    BodyMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReceiptCheck = new QCheckBox(QStringLiteral("Request receipt"), this);
    RetainCheck = new QCheckBox(QStringLiteral("Retain message"), this);
    RetainCheck->setVisible(false);  // callers that offer it make it visible
    AttachmentsPanel = new QGroupBox(QStringLiteral("Attachments "), this);
    AttachmentList = new QTreeWidget(AttachmentsPanel);
    AttachmentList->setColumnCount(2);
    AttachmentList->setHeaderHidden(true);
    AttachmentList->setRootIsDecorated(false);
    AttachmentList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    AttachmentList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    BrowseBtn = new QPushButton(QStringLiteral("Browse"), AttachmentsPanel);
    SendBtn = new QPushButton(QStringLiteral("Send message"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    // Keeps Enter in an address or subject box from sending the message or closing the form.
    SendBtn->setAutoDefault(false);
    ExitBtn->setAutoDefault(false);
    BrowseBtn->setAutoDefault(false);

    auto* grid = new QGridLayout;
    auto row = [&](int r, const QString& caption, QWidget* box) {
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

    auto* ticks = new QHBoxLayout;
    ticks->addWidget(ReceiptCheck);
    ticks->addWidget(RetainCheck);
    ticks->addStretch();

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
    layout->addWidget(BodyMemo, 1);
    layout->addLayout(ticks);
    layout->addWidget(AttachmentsPanel);
    layout->addLayout(buttons);
    resize(620, 560);

    // textChanged also fires for setText, so the sender that FormActivate fills in sets domain_
    // just as typing does.
    connect(FromEdit, &QLineEdit::textChanged, this, [this] { FromEditChange(); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(SendBtn, &QPushButton::clicked, this, [this] { SendBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TEmailOrderForm::~TEmailOrderForm() = default;

// The name was stored by FormClose under the same section and key. The password is never written
// there and has to be typed for a new form.
void TEmailOrderForm::FormShow()
{
    UserNameEdit->setText(ini::IniFile(sys::cashIniPath()).readString(kSection, kNameKey));
}

void TEmailOrderForm::FormActivate()
{
    bMessageSent = false;
    try {
        // Connection and table are opened once and kept for later activations until FormClose
        // releases them.
        if (!connection_) {
            connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
            control_ = std::make_unique<db::Table>(*connection_, QStringLiteral("CBCNTRL"));
            control_->open();
        }
        // findKey searches the current index, so COYCODE has to be chosen first. For an unknown
        // company the title and the sender stay as they are.
        control_->setIndexName(QStringLiteral("COYCODE"));
        if (control_->findKey({iCoyCode})) {
            setWindowTitle(QStringLiteral("Sending emails for : ") + control_->asString(QStringLiteral("BUSNAME")));
            const QString signature = control_->asString(QStringLiteral("SIGNAME"));
            // A company without a signature address leaves alone what is already in the From box.
            if (!signature.isEmpty())
                FromEdit->setText(signature);
        }
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    if (!sEmailAddress.isEmpty())
        ToEdit->setText(sEmailAddress);
    PasswordEdit->setFocus();
    textFile_ = standardTextFileName(sType);
    // The standard text takes precedence over sText. Ticking Retain along with it means that
    // changes to the body are written back after sending and on closing.
    if (bUseStandText) {
        loadStandardText();
        RetainCheck->setChecked(true);
    } else if (!sText.isEmpty()) {
        BodyMemo->setPlainText(sText);
    }
    sNewAddr.clear();
    // Activation can happen more than once; without the contains test the caller's file would be
    // attached again.
    if (!sFileLoc.isEmpty() && !attachments_.contains(sFileLoc))
        addAttachment(sFileLoc);
}

// Puts the standard text for this type into the body. The body keeps its content when the type has
// no text file or the file does not exist yet, but is already cleared when an existing file cannot
// be opened.
void TEmailOrderForm::loadStandardText()
{
    if (textFile_.isEmpty())
        return;
    const QString path = standardTextReadPath(textFile_);
    if (!QFileInfo::exists(path)) {
        // Opening for writing creates an empty file, and the read path shows that there was none
        // to overwrite.
        QFile created(standardTextWritePath(textFile_));
        (void)created.open(QIODevice::WriteOnly);
        return;
    }
    BodyMemo->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::beep();
        ui::showMessage(QStringLiteral("Could not open the message text file!"));
        return;
    }
    QString text = ini::decodeText(file.readAll());
    // Windows line ends are reduced to "\n", the form in which the body is split again when saved.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One break is removed to match the one that saveStandardText adds: "Hello\n" is shown as
    // "Hello" and saved as "Hello\n". Otherwise the text would gain an empty line with every load
    // and save.
    if (text.endsWith(u'\n'))
        text.chop(1);  // the last line's break, written with every line
    BodyMemo->setPlainText(text);
}

// Callers check first that textFile_ is not empty. An empty body still counts as one line, so the
// file then holds a single line break.
bool TEmailOrderForm::saveStandardText()
{
    // QSaveFile writes to a temporary file and replaces the old text on commit, so a failed save
    // leaves the previous text intact.
    QSaveFile file(standardTextWritePath(textFile_));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : BodyMemo->toPlainText().split(u'\n'))
        file.write((line + u'\n').toUtf8());
    return file.commit();
}

// Enables Send once something follows the "@", and switches it off for an empty box.
void TEmailOrderForm::FromEditChange()
{
    const QString from = FromEdit->text();
    if (from.isEmpty()) {
        SendBtn->setEnabled(false);
        return;
    }
    const qsizetype at = from.indexOf(u'@');
    if (at >= 0 && at < from.size() - 1) {
        domain_ = from.mid(at + 1).toLower();
        SendBtn->setEnabled(true);
    }
}

// Appends without looking for duplicates, then rebuilds the whole display from attachments_, which
// is also the list that is sent. The items belong to AttachmentList, and clear() deletes the old
// ones.
void TEmailOrderForm::addAttachment(const QString& file)
{
    attachments_.append(file);
    AttachmentList->clear();
    const QMimeDatabase types;
    for (const QString& path : attachments_) {
        auto* item = new QTreeWidgetItem(AttachmentList);
        item->setText(0, QFileInfo(path).fileName());
        // The second column shows the type name, such as "application/pdf".
        item->setText(1, types.mimeTypeForFile(path).name());
        item->setToolTip(0, path);
    }
}

void TEmailOrderForm::BrowseBtnClick()
{
    const QString file = ui::Dialogs::instance().openFileName(QStringLiteral("Attach a file"), QString(), QString());
    // An empty name means that no file was chosen.
    if (!file.isEmpty())
        addAttachment(file);
}

// Checks the boxes, picks the server, sends, and closes the form on success. After a failure the
// form stays open with its content, so the user can correct it and try again.
void TEmailOrderForm::SendBtnClick()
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
    // Stops at the first empty box, so the user gets one message at a time, in the order of the
    // table above.
    for (const auto& check : checks)
        if (check.box->text().isEmpty()) {
            ui::beep();
            ui::showMessage(QString::fromUtf8(check.text));
            return;
        }

    // Read for every attempt, so changed mail settings apply without opening the form again.
    const mail::MailSettings settings = mail::readMailSettings();
    const QString from = FromEdit->text().trimmed();
    const EmailServerChoice choice = chooseEmailServer(domain_, mail::bareAddress(from), UserNameEdit->text(), settings);
    mail::Server server;
    server.host = choice.host;
    server.port = choice.port;
    server.security = choice.security;
    server.userName = choice.loginName;
    server.caFile = settings.caFile;
    server.connectTimeoutMs = kConnectTimeoutMs;

    mail::Message message;
    message.from = from;
    message.to = mail::parseAddressList(ToEdit->text());
    message.cc = mail::parseAddressList(CCEdit->text());
    message.bcc = mail::parseAddressList(BCEdit->text());
    message.subject = SubjectEdit->text();
    message.body = BodyMemo->toPlainText();
    message.attachments = attachments_;
    message.requestReceipt = ReceiptCheck->isChecked();

    // Keeps a second click from starting another send while this one runs. Both the exception path
    // and the normal path must switch it on again.
    SendBtn->setEnabled(false);
    mail::SendResult result;
    try {
        // Failure comes back in two ways: as an exception, or as a result with `sent` false and
        // the reason in `error`. Both leave bMessageSent false.
        result = mail::SmtpSender(server).send(message, PasswordEdit->text());
    } catch (const std::exception& e) {
        SendBtn->setEnabled(true);
        bMessageSent = false;
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    SendBtn->setEnabled(true);
    bMessageSent = result.sent;
    if (!result.sent) {
        ui::showMessage(QStringLiteral("Could not send message.") + u'\n' + result.error);
        return;
    }

    if (RetainCheck->isChecked() && !textFile_.isEmpty())
        saveStandardText();  // a failure is reported when the form closes and tries again
    ui::showMessage(QStringLiteral("Message sent successfully."));
    // Filled just when the caller supplied no address, so that the caller can tell an address
    // typed here from its own.
    if (sEmailAddress.isEmpty())
        sNewAddr = ToEdit->text();
    bSent = true;
    done(QDialog::Accepted);
}

// Asks before an unsent message is lost. The form is rejected even after a sent one; acceptance
// comes from SendBtnClick.
void TEmailOrderForm::ExitBtnClick()
{
    if (bMessageSent || ui::askYesNo(QStringLiteral("You did not send the message. Close anyway?")))
        done(QDialog::Rejected);
}

void TEmailOrderForm::FormClose()
{
    // The table was built on the connection and has to go first.
    control_.reset();
    connection_.reset();
    // The order of the tests matters: without a file name or the tick nothing is written, and a
    // beep and message follow just when a wanted save failed.
    if (!textFile_.isEmpty() && RetainCheck->isChecked() && !saveStandardText()) {
        ui::beep();
        ui::showMessage(QStringLiteral("Could not write standard message text!"));
    }
    ini::IniFile file(sys::cashIniPath());
    file.writeString(kSection, kNameKey, UserNameEdit->text());
    try {
        file.save();
    } catch (const std::exception&) {
        // The user name is a convenience; the form closes all the same.
    }
}

} // namespace shell
