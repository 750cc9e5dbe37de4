// The reminder e-mail of a due service.
#include "customers/ReminderEmailForm.h"

#include <exception>

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace customers {

namespace {

const QString kSection = QStringLiteral("EmailOrderForm");
const QString kNameKey = QStringLiteral("Name");

} // namespace

QString reminderDateText(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("dddd d 'of' MMMM yyyy"));
}

mail::Server reminderServer(const QString& domain, const QString& userName, const mail::MailSettings& settings)
{
    mail::Server server;
    server.userName = userName;
    server.caFile = settings.caFile;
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

TReminderEmailForm::TReminderEmailForm(QWidget* parent)
    : ui::Form(parent, kSection)
{
    setHelpContext(1590);
    setWindowTitle(QStringLiteral("Sending emails for : "));
    UserNameEdit = new QLineEdit(this);
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    ToEdit = new QLineEdit(this);
    FromEdit = new QLineEdit(this);
    CCEdit = new QLineEdit(this);
    BCEdit = new QLineEdit(this);
    SubjectEdit = new QLineEdit(this);
    ReceiptCheck = new QCheckBox(QStringLiteral("Request receipt"), this);
    BodyMemo = new QPlainTextEdit(this);
    AttachmentsPanel = new QGroupBox(QStringLiteral("Attachments "), this);
    AttachmentList = new QListWidget(AttachmentsPanel);
    BrowseBtn = new QPushButton(QStringLiteral("Browse"), AttachmentsPanel);
    SendBtn = new QPushButton(QStringLiteral("Send message"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {SendBtn, ExitBtn, BrowseBtn})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    const auto row = [&](int r, const QString& caption, QWidget* box) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(box, r, 1);
    };
    row(0, QStringLiteral("Your user name :"), UserNameEdit);
    row(1, QStringLiteral("Password :"), PasswordEdit);
    row(2, QStringLiteral("To :"), ToEdit);
    row(3, QStringLiteral("From :"), FromEdit);
    row(4, QStringLiteral("CC :"), CCEdit);
    row(5, QStringLiteral("BC :"), BCEdit);
    row(6, QStringLiteral("Subject :"), SubjectEdit);
    auto* panel = new QHBoxLayout(AttachmentsPanel);
    panel->addWidget(AttachmentList, 1);
    panel->addWidget(BrowseBtn, 0, Qt::AlignTop);
    AttachmentsPanel->setMaximumHeight(110);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ReceiptCheck);
    buttons->addStretch();
    buttons->addWidget(SendBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(BodyMemo, 1);
    layout->addWidget(AttachmentsPanel);
    layout->addLayout(buttons);
    resize(620, 560);

    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    connect(SendBtn, &QPushButton::clicked, this, [this] { SendBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TReminderEmailForm::~TReminderEmailForm() = default;

void TReminderEmailForm::FormShow()
{
    UserNameEdit->setText(ini::IniFile(sys::cashIniPath()).readString(kSection, kNameKey));
}

void TReminderEmailForm::FormActivate()
{
    bSent = false;
    bMessageSent = false;
    try {
        db::Connection connection(QStringLiteral("ZRC"));
        db::Query control(connection);
        control.setSql(QStringLiteral("SELECT BUSNAME, SIGNAME, PHONENO FROM CBCNTRL WHERE COYCODE = :coy"));
        control.bind(QStringLiteral("coy"), iCoyCode);
        control.open();
        const QString busName = control.eof() ? QString() : control.asString(QStringLiteral("BUSNAME"));
        const QString phone = control.eof() ? QString() : control.asString(QStringLiteral("PHONENO"));
        setWindowTitle(QStringLiteral("Sending emails for : ") + busName);
        if (!control.eof() && !control.asString(QStringLiteral("SIGNAME")).isEmpty())
            FromEdit->setText(control.asString(QStringLiteral("SIGNAME")));

        db::Query client(connection);
        client.setSql(QStringLiteral("SELECT C.FULLNAME, W.EMAILID FROM CLIENTS C LEFT JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY"
                                     " WHERE C.COYCODE = :coy AND C.CLICODE = :code"));
        client.bind(QStringLiteral("coy"), QString::number(iCoyCode));
        client.bind(QStringLiteral("code"), sCliCode);
        client.open();
        if (!client.eof()) {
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
        SubjectEdit->setText(QStringLiteral("Reminder notice from ") + busName);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    PasswordEdit->setFocus();
}

void TReminderEmailForm::BrowseBtnClick()
{
    const QString file = ui::Dialogs::instance().openFileName(QStringLiteral("Attach a file"), QString(), QString());
    if (file.isEmpty())
        return;
    attachments_.append(file);
    AttachmentList->addItem(QFileInfo(file).fileName());
}

void TReminderEmailForm::SendBtnClick()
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
    for (const auto& check : checks)
        if (check.box->text().isEmpty()) {
            ui::beep();
            ui::showMessage(QString::fromUtf8(check.text));
            return;
        }
    const QString from = FromEdit->text().trimmed();
    const qsizetype at = from.indexOf(u'@');
    const QString domain = at >= 0 ? mail::bareAddress(from).section(u'@', 1).toLower() : QString();
    const mail::Server server = reminderServer(domain, UserNameEdit->text(), mail::readMailSettings());

    mail::Message message;
    message.from = from;
    message.to = mail::parseAddressList(ToEdit->text());
    message.cc = mail::parseAddressList(CCEdit->text());
    message.bcc = mail::parseAddressList(BCEdit->text());
    message.subject = SubjectEdit->text();
    message.body = BodyMemo->toPlainText();
    message.attachments = attachments_;
    message.requestReceipt = ReceiptCheck->isChecked();

    SendBtn->setEnabled(false);
    mail::SendResult result;
    try {
        result = mail::SmtpSender(server).send(message, PasswordEdit->text());
    } catch (const std::exception& e) {
        SendBtn->setEnabled(true);
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    SendBtn->setEnabled(true);
    if (!result.sent) {
        if (result.failure == mail::Failure::NoConnection)
            ui::showError(result.error);
        else
            ui::showMessage(QStringLiteral("Could not send message.") + u'\n' + result.error);
        return;
    }
    bMessageSent = true;
    ui::showMessage(QStringLiteral("Message sent successfully."));
    bSent = true;
    done(QDialog::Accepted);
}

void TReminderEmailForm::ExitBtnClick()
{
    if (bMessageSent || ui::askYesNo(QStringLiteral("You did not send the message. Close anyway?")))
        done(QDialog::Rejected);
}

void TReminderEmailForm::FormClose()
{
    ini::IniFile file(sys::cashIniPath());
    file.writeString(kSection, kNameKey, UserNameEdit->text());
    try {
        file.save();
    } catch (const std::exception&) {
        // The user name is a convenience; the form closes all the same.
    }
}

} // namespace customers
