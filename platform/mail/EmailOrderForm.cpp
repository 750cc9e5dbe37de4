// The shared e-mail sender form: the server chosen by the sender's domain and the standard
// body texts.
#include "platform/mail/EmailOrderForm.h"

#include <exception>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ini/CodePage.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace mail {

namespace {

// Prepares the composer for one company and one document, picks the SMTP server from the sender's
// domain, and keeps a standard body text per document type on disk. FormActivate looks up the
// company and fills the boxes; setting the From box fires FromEditChange, which stores the domain
// that server() uses at send time. The text file name found there is shared by loadStandardText,
// messageSent and FormClose. Saves go to the settings folder alone, so an installed text is hidden
// by the saved copy, not overwritten.
constexpr int kConnectTimeoutMs = 10000;

} // namespace

// The tests run in order, so a domain named in two settings takes the first match. Matching is
// exact, hence the lower-case domain. With the default settings "outlook.com" gives
// smtp-mail.outlook.com on port 587, while "example.org" matches nothing and gives
// SMTP.example.org on port 25.
EmailServerChoice chooseEmailServer(const QString& domain, const QString& senderAddress, const QString& userName,
                                    const MailSettings& settings)
{
    // Without the isEmpty test an unset provider, which is the default, would match an empty
    // domain.
    if (!settings.providerDomain.isEmpty() && domain == settings.providerDomain)
        return {QStringLiteral("send.") + domain, 465, Security::ImplicitTls, userName};
    if (!settings.webMailDomain.isEmpty() && domain == settings.webMailDomain)
        return {settings.webMailHost, 465, Security::ImplicitTls, userName};
    // Here the log-in name is the whole sender address; the other branches use the typed user
    // name.
    if (!domain.isEmpty() && settings.consumerMailDomains.contains(domain))
        return {settings.consumerMailHost, 587, Security::StartTls, senderAddress};
    return {QStringLiteral("SMTP.") + domain, 25, Security::StartTls, userName};
}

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
    // An empty name switches off both loading and saving of a standard text, whereas an unknown
    // type shares Message.txt.
    if (type == QLatin1String("CONREM"))
        return {};
    return QStringLiteral("Message.txt");
}

QString standardTextWritePath(const QString& fileName)
{
    return QDir(sys::settingsFolder()).filePath(fileName);
}

QString standardTextReadPath(const QString& fileName)
{
    const QString own = standardTextWritePath(fileName);
    if (QFileInfo::exists(own))
        return own;
    const QString installed = QDir(sys::programFilesFolder()).filePath(fileName);
    // With neither file present the settings path comes back, so the caller still has to test that
    // it exists.
    return QFileInfo::exists(installed) ? installed : own;
}

TEmailOrderForm::TEmailOrderForm(QWidget* parent) : EmailForm(parent)
{
    RetainCheck = new QCheckBox(QStringLiteral("Retain message"), this);
    RetainCheck->setVisible(false);  // callers that offer it make it visible
    tickRow()->insertWidget(1, RetainCheck);
    // Connected before the caller can touch the box, so text set from code updates the domain just
    // as typing does.
    connect(FromEdit, &QLineEdit::textChanged, this, [this] { FromEditChange(); });
}

TEmailOrderForm::~TEmailOrderForm() = default;

void TEmailOrderForm::FormActivate()
{
    bMessageSent = false;
    try {
        // The table stays open across activations and is dropped in FormClose.
        if (!control_) {
            control_ = std::make_unique<db::Table>(connection(), QStringLiteral("CBCNTRL"));
            control_->open();
        }
        control_->setIndexName(QStringLiteral("COYCODE"));
        if (control_->findKey({iCoyCode})) {
            setWindowTitle(QStringLiteral("Sending emails for : ") + control_->asString(QStringLiteral("BUSNAME")));
            const QString signature = control_->asString(QStringLiteral("SIGNAME"));
            if (!signature.isEmpty())
                FromEdit->setText(signature);
        }
    } catch (const std::exception& e) {
        // A database error ends only the company lookup; the steps below still run, and the sender
        // can be typed by hand.
        ui::showError(QString::fromUtf8(e.what()));
    }
    if (!sEmailAddress.isEmpty())
        ToEdit->setText(sEmailAddress);
    PasswordEdit->setFocus();
    // Must be set before loadStandardText, which reads it.
    textFile_ = standardTextFileName(sType);
    if (bUseStandText) {
        loadStandardText();
        RetainCheck->setChecked(true);
    } else if (!sText.isEmpty()) {
        BodyMemo->setPlainText(sText);
    }
    sNewAddr.clear();
    // The form may be activated more than once; the test keeps the same document from being
    // attached again.
    if (!sFileLoc.isEmpty() && !attachments().contains(sFileLoc))
        addAttachment(sFileLoc);
}

void TEmailOrderForm::loadStandardText()
{
    if (textFile_.isEmpty())
        return;
    const QString path = standardTextReadPath(textFile_);
    if (!QFileInfo::exists(path)) {
        // First use of this type: an empty file is created in the settings folder and the body box
        // keeps what it holds.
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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);  // the last line's break, written with every line
    BodyMemo->setPlainText(text);
}

bool TEmailOrderForm::saveStandardText()
{
    // QSaveFile replaces the old file only in commit(), which also reports earlier write errors,
    // so a failed save leaves the previous text in place. Each line gets a break: "a\nb" is stored
    // as "a\nb\n", and loadStandardText chops the last one.
    QSaveFile file(standardTextWritePath(textFile_));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : BodyMemo->toPlainText().split(u'\n'))
        file.write((line + u'\n').toUtf8());
    return file.commit();
}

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

Server TEmailOrderForm::server(const QString& from, const QString& userName) const
{
    // Read afresh at each call, so an edited ini file counts from the next send.
    const MailSettings settings = readMailSettings();
    const EmailServerChoice choice = chooseEmailServer(domain_, bareAddress(from), userName, settings);
    Server server;
    server.host = choice.host;
    server.port = choice.port;
    server.security = choice.security;
    server.userName = choice.loginName;
    server.caFile = settings.caFile;
    server.connectTimeoutMs = kConnectTimeoutMs;
    return server;
}

void TEmailOrderForm::messageSent()
{
    if (RetainCheck->isChecked() && !textFile_.isEmpty())
        saveStandardText();  // a failure is reported when the form closes and tries again
    // Filled only when the caller supplied no address, so a non-empty value tells the caller that
    // there is a new one to keep.
    if (sEmailAddress.isEmpty())
        sNewAddr = ToEdit->text();
}

void TEmailOrderForm::FormClose()
{
    // The table was opened on this connection, so it goes first.
    control_.reset();
    closeConnection();
    if (!textFile_.isEmpty() && RetainCheck->isChecked() && !saveStandardText()) {
        ui::beep();
        ui::showMessage(QStringLiteral("Could not write standard message text!"));
    }
    EmailForm::FormClose();
}

} // namespace mail
