// Tests of the e-mail sender form: the server its sender's domain chooses (checked against a
// real SMTP server on 127.0.0.1 whose certificate names that host), what arrives, the refusals
// that keep the form open, the standard body texts and the remembered user name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "platform/mail/EmailOrderForm.h"
#include "support/TestFolders.h"

// Readable failure output for Qt text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using mail_tests::SmtpTestServer;
using Mode = SmtpTestServer::Mode;

const QString kUser = QStringLiteral("frontdesk");
// The password is long and distinctive because tests search settings files for it. A short or
// common word could turn up there by chance.
const QString kPassword = QStringLiteral("Typed-At-Each-Send-7");
// Failures are matched by this prefix, with the reason after it, while kSentOk has to be the whole
// text of the dialog.
const QString kNotSent = QStringLiteral("Could not send message.");
const QString kSentOk = QStringLiteral("Message sent successfully.");

// A missing or unreadable file and an empty one both come back as empty bytes, so a test that must
// tell them apart also checks QFile::exists.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test runs
// on. The bytes are flushed when f closes at the end of the function.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets its own folders, scripted dialogs and server, while the certificates are shared
// by the suite. The members are public because the spoil and mend functions of one test reach
// folders_ through a plain EmailOrderFormTest reference, which C++ refuses for protected members.
class EmailOrderFormTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        certDir_ = new QTemporaryDir;
        // One certificate set names all the hosts that the sending tests reach. Host names are
        // compared without regard to case, so smtp.shop.test also covers the form's
        // SMTP.shop.test.
        certs_ = mail_tests::makeCertificates(certDir_->path(), "site",
                                              {"smtp.shop.test", "send.isp.test", "smtp.webmail.test", "smtp.consumer.test"});
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the certificate files, so this has to wait until the
        // last test that writes certs_.caCert into the settings.
        delete certDir_;
        certDir_ = nullptr;
    }

    void SetUp() override
    {
        // An error while making the certificates is kept in certs_ and reported here, so each test
        // fails with the reason before it builds any folders.
        ASSERT_TRUE(certs_.error.isEmpty()) << certs_.error.toStdString();
        freshFolders();
    }

    // A new per-user root, data folder (company 1 with its sender address) and mail settings.
    void freshFolders()
    {
        // The server goes first because it was started with a "received" path inside the folders
        // that the next line replaces.
        server_.reset();
        folders_ = std::make_unique<testing_support::TempFolders>();
        const QString data = folders_->makeDataFolder();
        auto connection = db::Connection::openFolder(data);
        connection->exec("UPDATE CBCNTRL SET BUSNAME = ?, SIGNAME = ? WHERE COYCODE = 1",
                         {QStringLiteral("Riverside Repairs"), QStringLiteral("Accounts@Shop.TEST")});
        writeMailSettings(true);
        // Tests that call this in a loop count the dialogs of one round, so messages from the
        // round before must not remain in the log.
        dialogs_.clear();
    }
    // Redirects are static state of SmtpSender and outlive the fixture. One left behind would send
    // a later test's mail to the port of a server that is gone.
    void TearDown() override { mail::SmtpSender::clearRedirectsForTests(); }

    // Writes the domains and hosts that the form chooses its server by. The provider has a domain
    // but no host entry, since its host is derived: isp.test gives send.isp.test. The consumer
    // entry lists two domains for one host.
    static void writeMailSettings(bool trustTestCa)
    {
        ini::IniFile ini(sys::cashIniPath());
        ini.writeString("Email", "ProviderDomain", "isp.test");
        ini.writeString("Email", "WebMailDomain", "webmail.test");
        ini.writeString("Email", "WebMailHost", "smtp.webmail.test");
        ini.writeString("Email", "ConsumerMailDomains", "consumer.test,other-consumer.test");
        ini.writeString("Email", "ConsumerMailHost", "smtp.consumer.test");
        // With an empty CAFile the test server's certificate has no known issuer, which is how the
        // "untrusted certificate" case makes a send fail.
        ini.writeString("Email", "CAFile", trustTestCa ? certs_.caCert : QString());
        ini.save();
    }

    // Starts the server and sends whatever is meant for host:port there.
    void startServer(Mode mode, const QString& host, int port, const QString& login = kUser)
    {
        server_ = std::make_unique<SmtpTestServer>();
        // The server accepts only the given login with kPassword. Its port is known only once it
        // has started, so the redirect has to come after this; if the start fails, the assertion
        // returns and no redirect is set.
        const QString error = server_->start(mode, folders_->path("received"), certs_, login, kPassword);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        mail::SmtpSender::redirectForTests(host, port, "127.0.0.1", server_->port());
    }

    // A form as a caller leaves it: company 1, a document attached, shown and activated.
    std::unique_ptr<mail::TEmailOrderForm> makeForm(const std::function<void(mail::TEmailOrderForm&)>& caller = {})
    {
        // The caller's function runs before runShow() because activation is what turns
        // sEmailAddress, sFileLoc, sText and sType into the contents of the form. Values set later
        // need another runActivate(), as the missing attachment case does.
        auto form = std::make_unique<mail::TEmailOrderForm>();
        form->iCoyCode = 1;
        if (caller)
            caller(*form);
        form->runShow();
        return form;
    }

    // Fills what a send needs apart from the sender, which activation has already taken from the
    // company record. Copies, attachments and the receipt box stay as they are.
    static void fill(mail::TEmailOrderForm& form)
    {
        form.UserNameEdit->setText(kUser);
        form.PasswordEdit->setText(kPassword);
        form.ToEdit->setText("customer@example.test");
        form.SubjectEdit->setText("Invoice.");
        form.BodyMemo->setPlainText("Please find your invoice attached.");
    }

    QString nameSetting() const
    {
        return ini::IniFile(sys::cashIniPath()).readString("EmailOrderForm", "Name", "<none>");
    }

    static QTemporaryDir* certDir_;
    static mail_tests::TestCertificates certs_;
    std::unique_ptr<testing_support::TempFolders> folders_;
    // Answers are queued before the click that needs them, and log() and texts() tell afterwards
    // what was shown. log() also records beeps; texts() holds the messages only.
    ui::ScriptedDialogs dialogs_;
    // Declared after folders_ and therefore destroyed before it, so the server is gone when its
    // "received" folder is removed.
    std::unique_ptr<SmtpTestServer> server_;
};

QTemporaryDir* EmailOrderFormTest::certDir_ = nullptr;
mail_tests::TestCertificates EmailOrderFormTest::certs_;

TEST(EmailServerChoice, DomainChoosesHostPortTlsAndLogIn)
{
    mail::MailSettings settings;
    settings.providerDomain = "isp.test";
    settings.webMailDomain = "webmail.test";
    settings.webMailHost = "smtp.webmail.test";
    settings.consumerMailDomains = {"consumer.test", "other-consumer.test"};
    settings.consumerMailHost = "smtp.consumer.test";
    struct Case { const char* domain; const char* host; int port; mail::Security security; bool loginIsAddress; };
    // The domain must match a setting exactly: sub.isp.test is not isp.test, so it falls to the
    // general rule, "SMTP." plus the domain on port 25. An empty domain follows the same rule and
    // gives just "SMTP.".
    const Case cases[] = {
        {"isp.test", "send.isp.test", 465, mail::Security::ImplicitTls, false},
        {"webmail.test", "smtp.webmail.test", 465, mail::Security::ImplicitTls, false},
        {"consumer.test", "smtp.consumer.test", 587, mail::Security::StartTls, true},
        {"other-consumer.test", "smtp.consumer.test", 587, mail::Security::StartTls, true},
        {"shop.test", "SMTP.shop.test", 25, mail::Security::StartTls, false},
        {"sub.isp.test", "SMTP.sub.isp.test", 25, mail::Security::StartTls, false},
        {"", "SMTP.", 25, mail::Security::StartTls, false},
    };
    for (const Case& c : cases) {
        const mail::EmailServerChoice choice = mail::chooseEmailServer(c.domain, "me@" + QString(c.domain), "typed", settings);
        EXPECT_EQ(choice.host, c.host) << c.domain;
        EXPECT_EQ(choice.port, c.port) << c.domain;
        EXPECT_EQ(choice.security, c.security) << c.domain;
        EXPECT_EQ(choice.loginName, c.loginIsAddress ? "me@" + QString(c.domain) : QString("typed")) << c.domain;
    }
    // An unset provider domain chooses nothing for a sender without a domain.
    settings.providerDomain.clear();
    // Both the setting and the domain are empty here, and two empty strings are equal. Without a
    // guard the sender would be taken for one of the provider's.
    EXPECT_EQ(mail::chooseEmailServer("", "x", "typed", settings).host, "SMTP.");
}

TEST(EmailStandardTexts, FileOfEachDocumentType)
{
    struct Case { const char* type; const char* file; };
    // Type codes are compared with regard to case, so "inv" gets the general Message.txt. CONREM
    // has an empty name, meaning no standard text at all, which differs from an unknown type.
    const Case cases[] = {{"INV", "Invoice.txt"}, {"STATE", "Statement.txt"}, {"QUOTE", "Quotes.txt"},
                          {"ORDER", "Orders.txt"}, {"CONREM", ""}, {"BOOKING", "Message.txt"},
                          {"", "Message.txt"}, {"inv", "Message.txt"}};
    for (const Case& c : cases)
        EXPECT_EQ(mail::standardTextFileName(c.type), c.file) << c.type;
}

TEST_F(EmailOrderFormTest, ActivationFillsCompanySenderRecipientAndAttachment)
{
    const QString pdf = folders_->path("invoice.pdf");
    writeBytes(pdf, "%PDF-1.4\n%%EOF\n");
    auto form = makeForm([&](mail::TEmailOrderForm& f) {
        f.sEmailAddress = "customer@example.test";
        f.sFileLoc = pdf;
        f.sText = "Your booking is tomorrow.";
    });
    EXPECT_EQ(form->windowTitle(), "Sending emails for : Riverside Repairs");
    EXPECT_EQ(form->FromEdit->text(), "Accounts@Shop.TEST");
    EXPECT_EQ(form->senderDomain(), "shop.test");
    EXPECT_EQ(form->ToEdit->text(), "customer@example.test");
    EXPECT_EQ(form->BodyMemo->toPlainText(), "Your booking is tomorrow.");
    // The box to keep the body as standard text stays hidden here, where the caller did not set
    // bUseStandText.
    EXPECT_FALSE(form->RetainCheck->isVisible());
    EXPECT_EQ(form->attachments(), QStringList({pdf}));
    ASSERT_EQ(form->AttachmentList->topLevelItemCount(), 1);
    EXPECT_EQ(form->AttachmentList->topLevelItem(0)->text(0), "invoice.pdf");
    EXPECT_EQ(form->AttachmentList->topLevelItem(0)->text(1), "application/pdf");
    EXPECT_EQ(form->helpContext(), 1590);

    // Activating again (a child window closing) attaches the document once only.
    form->runActivate();
    EXPECT_EQ(form->attachments().size(), 1);

    const QString extra = folders_->path("notes.txt");
    writeBytes(extra, "notes");
    dialogs_.answerFile(extra);
    form->BrowseBtnClick();
    EXPECT_EQ(form->attachments(), QStringList({pdf, extra}));
    EXPECT_EQ(form->AttachmentList->topLevelItem(1)->text(0), "notes.txt");
    EXPECT_EQ(form->AttachmentList->topLevelItem(1)->text(1), "text/plain");
    // An empty file name stands for a cancelled file dialog, which must leave the list at two
    // attachments.
    dialogs_.answerFile(QString());
    form->BrowseBtnClick();
    EXPECT_EQ(form->attachments().size(), 2);
}

TEST_F(EmailOrderFormTest, SenderBoxSetsDomainAndSendButton)
{
    auto form = makeForm();
    struct Step { const char* typed; const char* domain; bool sendEnabled; };
    const Step steps[] = {
        {"Me@Mail.Consumer.TEST", "mail.consumer.test", true},
        {"", "mail.consumer.test", false},
        {"no-at-sign", "mail.consumer.test", false},  // leaves both as they were
        {"x@", "mail.consumer.test", false},
        {"x@Isp.Test", "isp.test", true},
        {"still typing", "isp.test", true},
    };
    for (const Step& s : steps) {
        form->FromEdit->setText(s.typed);
        EXPECT_EQ(form->senderDomain(), s.domain) << s.typed;
        EXPECT_EQ(form->SendBtn->isEnabled(), s.sendEnabled) << s.typed;
    }
}

TEST_F(EmailOrderFormTest, MissingEntriesAreAskedForInOrder)
{
    auto form = makeForm();
    struct Case { const char* name; std::function<void(mail::TEmailOrderForm&)> clear; const char* message; };
    // Each of the first three cases also clears a field that is checked later, so the message
    // proves the order: password, sender, recipient, user name. With password and sender both
    // empty, only the password is asked for.
    const Case cases[] = {
        {"password", [](auto& f) { f.PasswordEdit->clear(); f.FromEdit->clear(); }, "Please enter your password."},
        {"sender", [](auto& f) { f.FromEdit->clear(); f.ToEdit->clear(); }, "Please enter your email address."},
        {"recipient", [](auto& f) { f.ToEdit->clear(); f.UserNameEdit->clear(); }, "Please enter the destination address."},
        {"user name", [](auto& f) { f.UserNameEdit->clear(); }, "Please enter your user name for this account."},
    };
    for (const Case& c : cases) {
        fill(*form);
        // fill() leaves the sender alone and earlier cases clear it, so it has to be put back each
        // round.
        form->FromEdit->setText("accounts@shop.test");
        c.clear(*form);
        dialogs_.clear();
        // The handler is called directly because an empty sender box disables the button, and a
        // real click would then never reach the check.
        form->SendBtnClick();
        EXPECT_EQ(dialogs_.log(), QStringList({"<beep>", c.message})) << c.name;
        EXPECT_FALSE(form->bSent);
    }
}

// Each kind of sender domain reaches the host, port and TLS mode of its row: the server's
// certificate names only the expected hosts and the redirect only catches the expected port.
TEST_F(EmailOrderFormTest, SendsThroughTheServerOfTheSenderDomain)
{
    // The document has a folder of its own because freshFolders() replaces folders_ in every
    // round, and the file must last through all of them.
    QTemporaryDir documents;
    const QString pdf = documents.filePath("invoice.pdf");
    QByteArray pdfBytes("%PDF-1.4\n");
    // As 7 and 256 have no common factor, the bytes run through all 256 values before repeating.
    // They include zero, carriage return and line feed (i = 38 gives 266 % 256 = 10), which an
    // attachment sent as text would damage.
    for (int i = 0; i < 3000; ++i)
        pdfBytes.append(static_cast<char>((i * 7) % 256));
    writeBytes(pdf, pdfBytes);

    struct Case { const char* from; const char* host; int port; Mode mode; bool loginIsAddress; };
    const Case cases[] = {
        {"Accounts@Shop.TEST", "SMTP.shop.test", 25, Mode::StartTls, false},
        {"office@ISP.test", "send.isp.test", 465, Mode::ImplicitTls, false},
        {"workshop@webmail.test", "smtp.webmail.test", 465, Mode::ImplicitTls, false},
        {"Owner@Consumer.Test", "smtp.consumer.test", 587, Mode::StartTls, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        freshFolders();
        startServer(c.mode, c.host, c.port, c.loginIsAddress ? QString(c.from) : kUser);
        auto form = makeForm([&](mail::TEmailOrderForm& f) { f.sFileLoc = pdf; });
        fill(*form);
        form->FromEdit->setText(c.from);
        form->CCEdit->setText("office@shop.test");
        form->BCEdit->setText("archive@shop.test");
        form->ReceiptCheck->setChecked(true);
        form->SendBtnClick();

        EXPECT_EQ(dialogs_.texts(), QStringList({kSentOk}));
        EXPECT_TRUE(form->bSent);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // The form was opened without a recipient, and after a successful send the typed address
        // is handed back to the caller here.
        EXPECT_EQ(form->sNewAddr, "customer@example.test");
        server_->stop();
        const QList<QJsonObject> messages = server_->messages();
        ASSERT_EQ(messages.size(), 1);
        const QJsonObject got = messages.first();
        EXPECT_EQ(got.value("mailFrom").toString(), c.from);
        EXPECT_EQ(got.value("login").toString(), c.loginIsAddress ? QString(c.from) : kUser);
        // The envelope must list the recipient, the copy and the blind copy, in that order, since
        // a server delivers only to the addresses given there.
        EXPECT_EQ(got.value("rcptTos").toArray().toVariantList(),
                  QVariantList({"customer@example.test", "office@shop.test", "archive@shop.test"}));
        EXPECT_EQ(got.value("subject").toString(), "Invoice.");
        EXPECT_EQ(got.value("body").toString().trimmed(), "Please find your invoice attached.");
        EXPECT_EQ(got.value("headers").toObject().value("Disposition-Notification-To").toString(),
                  "<" + QString(c.from) + ">");
        const QJsonArray attachments = got.value("attachments").toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0].toObject().value("filename").toString(), "invoice.pdf");
        EXPECT_EQ(mail_tests::attachmentBytes(attachments[0].toObject()), pdfBytes);

        // The user name is remembered; the password is nowhere in the settings.
        EXPECT_EQ(nameSetting(), kUser);
        // The whole settings folder is searched, not just the ini file, so a password written to
        // any other file directly in it is caught too.
        for (const QString& file : QDir(sys::settingsFolder()).entryList(QDir::Files))
            EXPECT_FALSE(readBytes(QDir(sys::settingsFolder()).filePath(file)).contains(kPassword.toUtf8())) << file.toStdString();
        // The redirect of this row must not last into the next, where it could still catch a form
        // that chose the wrong host.
        mail::SmtpSender::clearRedirectsForTests();
    }
}

// A failed send says why after "Could not send message.", sends nothing and leaves the form
// open for another try, which then goes through.
TEST_F(EmailOrderFormTest, FailedSendKeepsFormOpenForAnotherTry)
{
    struct Case {
        const char* name;
        std::function<void(mail::TEmailOrderForm&, EmailOrderFormTest&)> spoil;
        std::function<void(mail::TEmailOrderForm&, EmailOrderFormTest&)> mend;
        const char* reason;
    };
    // Each spoil breaks one thing on a form already shown, and mend puts back just that. The
    // attachment is listed before its file exists and the certificate setting changes while the
    // form is open, so both must be read at each send, not kept from activation.
    const Case cases[] = {
        {"wrong password", [](auto& f, auto&) { f.PasswordEdit->setText("wrong-one"); },
         [](auto& f, auto&) { f.PasswordEdit->setText(kPassword); }, "refused the log-in"},
        {"refused recipient", [](auto& f, auto&) { f.CCEdit->setText("refused@example.test"); },
         [](auto& f, auto&) { f.CCEdit->clear(); }, "refused a recipient"},
        {"missing attachment", [](auto& f, auto& t) { f.sFileLoc = t.folders_->path("gone.pdf"); f.runActivate(); },
         [](auto&, auto& t) { writeBytes(t.folders_->path("gone.pdf"), "%PDF-1.4\n"); }, "gone.pdf"},
        {"untrusted certificate", [](auto&, auto&) { writeMailSettings(false); },
         [](auto&, auto&) { writeMailSettings(true); }, "certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolders();
        startServer(Mode::StartTls, "SMTP.shop.test", 25);
        auto form = makeForm([](mail::TEmailOrderForm& f) { f.sEmailAddress = ""; });
        fill(*form);
        c.spoil(*form, *this);
        form->SendBtnClick();
        ASSERT_EQ(dialogs_.texts().size(), 1);
        const QString shown = dialogs_.texts().first();
        EXPECT_TRUE(shown.startsWith(kNotSent)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(kPassword));
        EXPECT_FALSE(form->bSent);
        // The address is handed back only after a successful send, so a caller cannot take a
        // recipient from a failed one.
        EXPECT_TRUE(form->sNewAddr.isEmpty());
        EXPECT_TRUE(form->SendBtn->isEnabled());
        EXPECT_EQ(nameSetting(), "<none>");  // not closed
        EXPECT_TRUE(server_->messages().isEmpty());

        c.mend(*form, *this);
        dialogs_.clear();
        form->SendBtnClick();
        EXPECT_EQ(dialogs_.texts(), QStringList({kSentOk}));
        EXPECT_TRUE(form->bSent);
        EXPECT_EQ(form->sNewAddr, "customer@example.test");
        server_->stop();
        // Exactly one message in total shows that the first try left nothing behind and the second
        // did not send twice.
        EXPECT_EQ(server_->messages().size(), 1);
        mail::SmtpSender::clearRedirectsForTests();
    }
}

TEST_F(EmailOrderFormTest, NoServerListeningIsReportedAndNothingSent)
{
    // The probe takes a free port from the system and gives it up again, which yields a local port
    // where nothing listens. The connection is then refused at once, with no name lookup or
    // outside network involved.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int closedPort = probe.serverPort();
    probe.close();
    mail::SmtpSender::redirectForTests("SMTP.shop.test", 25, "127.0.0.1", closedPort);
    auto form = makeForm([](mail::TEmailOrderForm& f) { f.sEmailAddress = "known@example.test"; });
    fill(*form);
    form->SendBtnClick();
    ASSERT_EQ(dialogs_.texts().size(), 1);
    EXPECT_TRUE(dialogs_.texts().first().startsWith(kNotSent + "\nCould not connect")) << dialogs_.texts().first().toStdString();
    EXPECT_FALSE(form->bSent);
}

TEST_F(EmailOrderFormTest, ExitAsksUnlessSentAndRemembersUserName)
{
    auto form = makeForm();
    form->UserNameEdit->setText("someone");
    form->PasswordEdit->setText(kPassword);
    // Answering No must leave the form open with nothing saved; the user name is written only when
    // the form really closes.
    dialogs_.answer(ui::Answer::No);
    form->ExitBtnClick();
    EXPECT_EQ(dialogs_.texts(), QStringList({"You did not send the message. Close anyway?"}));
    EXPECT_EQ(nameSetting(), "<none>");  // still open

    dialogs_.answer(ui::Answer::Yes);
    form->ExitBtnClick();
    EXPECT_EQ(nameSetting(), "someone");
    EXPECT_FALSE(readBytes(sys::cashIniPath()).contains(kPassword.toUtf8()));

    // The next form starts with the remembered name.
    auto next = makeForm();
    EXPECT_EQ(next->UserNameEdit->text(), "someone");
    EXPECT_TRUE(next->PasswordEdit->text().isEmpty());
}

TEST_F(EmailOrderFormTest, StandardTextIsLoadedAndRetainedBody)
{
    const QString invoiceText = mail::standardTextWritePath("Invoice.txt");
    writeBytes(invoiceText, "Dear customer,\r\n\r\nYour invoice is attached.\r\n");
    auto form = makeForm([](mail::TEmailOrderForm& f) {
        f.sType = "INV";
        f.bUseStandText = true;
    });
    // Windows line ends become single line feeds and the break at the end of the file is dropped,
    // so the box does not show an empty last line.
    EXPECT_EQ(form->BodyMemo->toPlainText(), "Dear customer,\n\nYour invoice is attached.");
    // The box starts ticked when standard text is loaded, so closing the form writes the edited
    // body back unless the user unticks it.
    EXPECT_TRUE(form->RetainCheck->isChecked());

    form->BodyMemo->setPlainText("Kia ora,\nYour invoice is attached.");
    dialogs_.answer(ui::Answer::Yes);
    form->ExitBtnClick();
    // The body is saved with line feeds and one added at the end. Loading drops that last one
    // again, so repeated opening and closing does not make the file grow.
    EXPECT_EQ(readBytes(invoiceText), "Kia ora,\nYour invoice is attached.\n");

    // Unticked, the file stays as it was.
    auto again = makeForm([](mail::TEmailOrderForm& f) {
        f.sType = "INV";
        f.bUseStandText = true;
    });
    EXPECT_EQ(again->BodyMemo->toPlainText(), "Kia ora,\nYour invoice is attached.");
    again->RetainCheck->setChecked(false);
    again->BodyMemo->setPlainText("changed");
    dialogs_.answer(ui::Answer::Yes);
    again->ExitBtnClick();
    EXPECT_EQ(readBytes(invoiceText), "Kia ora,\nYour invoice is attached.\n");
}

TEST_F(EmailOrderFormTest, StandardTextFilesByType)
{
    struct Case { const char* type; const char* file; };
    const Case cases[] = {{"STATE", "Statement.txt"}, {"QUOTE", "Quotes.txt"}, {"ORDER", "Orders.txt"},
                          {"BOOKING", "Message.txt"}, {"", "Message.txt"}};
    for (const Case& c : cases) {
        const QString path = mail::standardTextWritePath(c.file);
        // Message.txt comes up twice, and the BOOKING round leaves "from the caller" in it.
        // Without the removal, the round with an empty type would not start from a missing file.
        QFile::remove(path);
        // A missing file is created empty and leaves the caller's body.
        auto form = makeForm([&](mail::TEmailOrderForm& f) {
            f.sType = c.type;
            f.bUseStandText = true;
            f.BodyMemo->setPlainText("from the caller");
        });
        EXPECT_TRUE(QFile::exists(path)) << c.type;
        EXPECT_EQ(readBytes(path), "") << c.type;
        EXPECT_EQ(form->BodyMemo->toPlainText(), "from the caller") << c.type;
        dialogs_.answer(ui::Answer::Yes);
        form->ExitBtnClick();
        // The box is ticked by default, so on closing the caller's body becomes the standard text,
        // even though the file was empty when the form opened.
        EXPECT_EQ(readBytes(path), "from the caller\n") << c.type;
    }
}

TEST_F(EmailOrderFormTest, ReminderNeverReadsOrWritesStandardText)
{
    const QString settings = sys::settingsFolder();
    const QStringList before = QDir(settings).entryList(QDir::Files);
    auto form = makeForm([](mail::TEmailOrderForm& f) {
        f.sType = "CONREM";
        f.bUseStandText = true;
        f.BodyMemo->setPlainText("Your service is due.");
    });
    EXPECT_EQ(form->BodyMemo->toPlainText(), "Your service is due.");
    // The box is shown and ticked by force, so that only the document type can hold back the
    // write.
    form->RetainCheck->setVisible(true);
    form->RetainCheck->setChecked(true);
    dialogs_.answer(ui::Answer::Yes);
    form->ExitBtnClick();
    for (const QString& file : QDir(settings).entryList(QDir::Files))
        EXPECT_FALSE(file.endsWith(".txt")) << file.toStdString();
}

// A standard text that cannot be read or written gives its message; the form still closes.
TEST_F(EmailOrderFormTest, StandardTextThatCannotBeReadOrWritten)
{
    // A folder under the file's name makes opening it fail both for reading and for writing,
    // whatever rights the user running the test has.
    ASSERT_TRUE(QDir().mkpath(mail::standardTextWritePath("Quotes.txt")));  // a folder where the file should be
    auto form = makeForm([](mail::TEmailOrderForm& f) {
        f.sType = "QUOTE";
        f.bUseStandText = true;
    });
    EXPECT_EQ(dialogs_.log(), QStringList({"<beep>", "Could not open the message text file!"}));
    EXPECT_TRUE(form->BodyMemo->toPlainText().isEmpty());
    dialogs_.clear();
    form->UserNameEdit->setText(kUser);
    dialogs_.answer(ui::Answer::Yes);
    form->ExitBtnClick();
    // The question comes first, and the write is tried only after Yes. Its failure is reported but
    // does not stop the closing.
    EXPECT_EQ(dialogs_.log(), QStringList({"You did not send the message. Close anyway?", "<beep>",
                                           "Could not write standard message text!"}));
    // The name is saved only on closing, so finding it here proves that the form closed despite
    // the failed write.
    EXPECT_EQ(nameSetting(), kUser);
}

} // namespace
