// Tests of the SMTP sender against a real server on 127.0.0.1: what arrives in each TLS mode,
// and every refusal (log-in, recipient, attachment, certificate, connection) sending nothing.
#include <gtest/gtest.h>

#include <memory>

#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>

#include "platform/mail/SmtpSender.h"
#include "SmtpTestServer.h"

namespace {

using mail_tests::SmtpTestServer;
using Mode = SmtpTestServer::Mode;

// The log-in name doubles as the sender address in these tests, so it is also the value expected
// in the envelope, the From header and the receipt request.
const QString kLoginUser = QStringLiteral("counter@shop.test");
const QString kLoginPassword = QStringLiteral("s3cret-Pa55");

// Holds what the tests share: two certificate sets made once for the whole suite, and a temporary
// folder that is new for each test. Clients built by serverFor trust only the CA of trusted_, so a
// server started with other_ has to be refused.
class SmtpSenderTest : public ::testing::Test {
protected:
    // Both sets are issued for the same host name, so they differ in the CA behind them and not in
    // the name. That keeps the untrusted-CA cases apart from the wrong-host case.
    static void SetUpTestSuite()
    {
        certDir_ = new QTemporaryDir;
        trusted_ = mail_tests::makeCertificates(certDir_->path(), "trusted", {"mail.shop.test"});
        other_ = mail_tests::makeCertificates(certDir_->path(), "other", {"mail.shop.test"});
    }
    static void TearDownTestSuite()
    {
        delete certDir_;
        certDir_ = nullptr;
    }
    // SetUpTestSuite stores a certificate failure in the error field. Checking it here makes every
    // test fail with that text before its body runs, instead of with a puzzling TLS error.
    void SetUp() override
    {
        ASSERT_TRUE(trusted_.error.isEmpty()) << trusted_.error.toStdString();
        ASSERT_TRUE(other_.error.isEmpty()) << other_.error.toStdString();
    }
    // Redirects are set through a static function and so outlive the sender that used them.
    // Clearing them here also covers a test that left early on a failed ASSERT.
    void TearDown() override { mail::SmtpSender::clearRedirectsForTests(); }

    void startServer(Mode mode, const mail_tests::TestCertificates& certs)
    {
        const QString error = server_.start(mode, dir_.filePath("received"), certs, kLoginUser, kLoginPassword);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // Describes a client set-up that should succeed against a server in the given mode. Tests that
    // start their own server must replace the port afterwards, since the one filled in here
    // belongs to server_.
    mail::Server serverFor(Mode mode) const
    {
        mail::Server s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server_.port();
        s.security = mode == Mode::Plain ? mail::Security::None
                   : mode == Mode::StartTls ? mail::Security::StartTls : mail::Security::ImplicitTls;
        s.userName = kLoginUser;
        // This stays the trusted CA whatever certificate the server presents; the refusal cases
        // depend on that.
        s.caFile = trusted_.caCert;
        s.connectTimeoutMs = 10000;
        return s;
    }

    // Writes the bytes unchanged, as no text mode is set, and returns the full path. The file is
    // closed when f goes out of scope, so its content is on disk before the sender opens it.
    // EXPECT is used because ASSERT can't be used in a function that returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    // A minimal valid message without Cc, Bcc or attachments. Tests change one part of it, so a
    // refusal can be traced to that part.
    mail::Message simpleMessage() const
    {
        mail::Message m;
        m.from = kLoginUser;
        m.to = {QStringLiteral("customer@example.test")};
        m.subject = QStringLiteral("Invoice.");
        m.body = QStringLiteral("Hello");
        return m;
    }

    // A pointer, so that TearDownTestSuite can delete the object and with it the folder. The
    // folder must last as long as the suite, because the certificate paths are used by each server
    // and client.
    static QTemporaryDir* certDir_;
    static mail_tests::TestCertificates trusted_;
    static mail_tests::TestCertificates other_;
    QTemporaryDir dir_;
    SmtpTestServer server_;
};

QTemporaryDir* SmtpSenderTest::certDir_ = nullptr;
mail_tests::TestCertificates SmtpSenderTest::trusted_;
mail_tests::TestCertificates SmtpSenderTest::other_;

// A missing or non-array value gives an empty list, so a field the server did not report shows up
// as a failed comparison and not as a crash.
QStringList strings(const QJsonValue& array)
{
    QStringList list;
    for (const QJsonValue& v : array.toArray())
        list.append(v.toString());
    return list;
}

// Sender, recipients, subject, body and attachment bytes arrive as sent, in every mode.
TEST_F(SmtpSenderTest, MessageArrivesWhole)
{
    // 10240 bytes holding each byte value 40 times, including NUL, lone CR and LF and everything
    // above 127. A transfer that changed line ends or dropped the high bit would alter them.
    QByteArray binary;
    for (int i = 0; i < 256 * 40; ++i)
        binary.append(static_cast<char>(i % 256));
    const QString pdf = writeFile("invoice.pdf", "%PDF-1.4\n" + binary + "\n%%EOF\n");
    const QString text = writeFile("notes.txt", "line one\nline two\n");

    // Each mode gets its own server and its own folder, so the check for exactly one message
    // counts this mode's message alone.
    for (const Mode mode : {Mode::Plain, Mode::StartTls, Mode::ImplicitTls}) {
        SCOPED_TRACE(static_cast<int>(mode));
        SmtpTestServer server;
        const QString received = dir_.filePath(QStringLiteral("received%1").arg(static_cast<int>(mode)));
        ASSERT_EQ(server.start(mode, received, trusted_, kLoginUser, kLoginPassword), QString());
        server_.stop();
        mail::Server target = serverFor(mode);
        target.port = server.port();

        mail::Message m;
        m.from = kLoginUser;
        // The semicolon separates two entries, one a bare address and one with a display name.
        // They come back joined by a comma in the To header.
        m.to = mail::parseAddressList(QStringLiteral("customer@example.test; Second Person <second@example.test>"));
        m.cc = {QStringLiteral("office@shop.test")};
        // A blind copy must reach the envelope recipients but leave no trace in the headers; both
        // sides are checked below.
        m.bcc = {QStringLiteral("archive@shop.test")};
        m.subject = QString::fromUtf8("Invoice 1042 \u2013 caf\u00e9 repairs");
        m.body = QString::fromUtf8("Dear customer,\n\nPlease find your invoice attached.\nTotal: \u20ac 12.50\n");
        m.attachments = {pdf, text};
        m.requestReceipt = true;

        const mail::SendResult result = mail::SmtpSender(target).send(m, kLoginPassword);
        // ASSERT ends the test here, since the checks that follow need a message that arrived.
        ASSERT_TRUE(result.sent) << result.error.toStdString();
        EXPECT_EQ(result.failure, mail::Failure::None);

        const QList<QJsonObject> messages = server.messages();
        ASSERT_EQ(messages.size(), 1);
        const QJsonObject got = messages.first();
        EXPECT_EQ(got.value("mailFrom").toString(), kLoginUser);
        // The envelope carries bare addresses, without "Second Person", in the order To, Cc, Bcc.
        EXPECT_EQ(strings(got.value("rcptTos")),
                  QStringList({"customer@example.test", "second@example.test", "office@shop.test", "archive@shop.test"}));
        EXPECT_EQ(got.value("login").toString(), kLoginUser);
        // Shows that the TLS modes really encrypted the session and did not quietly fall back to
        // plain text.
        EXPECT_EQ(got.value("tls").toBool(), mode != Mode::Plain);
        const QJsonObject headers = got.value("headers").toObject();
        EXPECT_EQ(headers.value("From").toString(), kLoginUser);
        EXPECT_EQ(headers.value("To").toString(), "customer@example.test, Second Person <second@example.test>");
        EXPECT_EQ(headers.value("Cc").toString(), "office@shop.test");
        EXPECT_FALSE(headers.contains("Bcc"));
        EXPECT_EQ(headers.value("Disposition-Notification-To").toString(), "<" + kLoginUser + ">");
        EXPECT_EQ(got.value("subject").toString(), m.subject);
        // Mail lines end in CRLF on the wire, so they are turned back to LF before comparing with
        // the body as written.
        EXPECT_EQ(got.value("body").toString().replace("\r\n", "\n"), m.body);
        const QJsonArray attachments = got.value("attachments").toArray();
        ASSERT_EQ(attachments.size(), 2);
        EXPECT_EQ(attachments[0].toObject().value("filename").toString(), "invoice.pdf");
        EXPECT_EQ(attachments[0].toObject().value("contentType").toString(), "application/pdf");
        EXPECT_EQ(mail_tests::attachmentBytes(attachments[0].toObject()), "%PDF-1.4\n" + binary + "\n%%EOF\n");
        EXPECT_EQ(attachments[1].toObject().value("filename").toString(), "notes.txt");
        // Unlike the body, a text attachment must keep its bare LF line ends, so nothing is
        // converted before this comparison.
        EXPECT_EQ(mail_tests::attachmentBytes(attachments[1].toObject()), QByteArray("line one\nline two\n"));
    }
}

// A recipient's name and an attachment's file name outside plain ASCII go out encoded as the mail
// standards say: the message is 7-bit throughout, and a reader that follows the standards (Python's
// email package, in the test server) reads them back as written.
TEST_F(SmtpSenderTest, NamesOutsideAsciiAreEncoded)
{
    const QString pdf = writeFile(QString::fromUtf8("Invoice caf\u00e9 12.pdf"), "%PDF-1.4\n%%EOF\n");
    SmtpTestServer server;
    ASSERT_EQ(server.start(Mode::StartTls, dir_.filePath("received-names"), trusted_, kLoginUser, kLoginPassword), QString());
    server_.stop();
    mail::Server target = serverFor(Mode::StartTls);
    target.port = server.port();
    mail::Message m;
    m.from = kLoginUser;
    // The comma inside the quotes belongs to the name, so this text holds two entries and not
    // three.
    m.to = mail::parseAddressList(QString::fromUtf8("Ren\u00e9e M\u00fcller <renee@example.test>; \"Smith, Jo\" <jo@example.test>"));
    m.cc = {QString::fromUtf8("\u00c5sa \u00d6berg <asa@example.test>")};
    m.subject = QStringLiteral("Invoice 12");
    m.body = QStringLiteral("Attached.\n");
    m.attachments = {pdf};
    const mail::SendResult result = mail::SmtpSender(target).send(m, kLoginPassword);
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject got = messages.first();
    EXPECT_TRUE(got.value("ascii").toBool());
    const QJsonObject headers = got.value("headers").toObject();
    // The name with the comma must keep its quotes in the header, or a reader would take "Smith"
    // for an address of its own.
    EXPECT_EQ(headers.value("To").toString(),
              QString::fromUtf8("Ren\u00e9e M\u00fcller <renee@example.test>, \"Smith, Jo\" <jo@example.test>"));
    EXPECT_EQ(headers.value("Cc").toString(), QString::fromUtf8("\u00c5sa \u00d6berg <asa@example.test>"));
    EXPECT_EQ(strings(got.value("rcptTos")),
              QStringList({"renee@example.test", "jo@example.test", "asa@example.test"}));
    const QJsonArray attachments = got.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value("filename").toString(), QString::fromUtf8("Invoice caf\u00e9 12.pdf"));
    EXPECT_EQ(mail_tests::attachmentBytes(attachments[0].toObject()), QByteArray("%PDF-1.4\n%%EOF\n"));
}

// Twenty recipients in To and in Cc fold over lines of at most 78 characters, as the subject
// does, and a reader that follows the mail standards (Python's email package, in the test
// server) reads every name and address back. (A name is kept to one encoded word: that reader
// keeps the fold between two encoded words of a name as a blank.)
TEST_F(SmtpSenderTest, LongAddressListsAreFolded)
{
    SmtpTestServer server;
    ASSERT_EQ(server.start(Mode::StartTls, dir_.filePath("received-lists"), trusted_, kLoginUser, kLoginPassword), QString());
    server_.stop();
    mail::Server target = serverFor(Mode::StartTls);
    target.port = server.port();
    mail::Message m = simpleMessage();
    m.to.clear();
    QList<QStringList> to;
    QList<QStringList> cc;
    for (int i = 1; i <= 20; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        // Entry 7 joins accented letters with a comma, entry 8 is plain ASCII with a comma, and
        // the rest need no special treatment.
        const QString name = i == 7    ? QString::fromUtf8("Ren\u00e9e M\u00fcller-Ostrowska, Harbour")
                             : i == 8  ? QStringLiteral("Smith, Jo")
                                       : QStringLiteral("Customer Number ") + n;
        // Only entry 8 is given in quotes. The expected pair holds the name without them, since
        // quotes are header syntax and not part of the name.
        m.to << (i == 8 ? "\"" + name + "\"" : name) + " <customer" + n + "@example.test>";
        to << QStringList{name, "customer" + n + "@example.test"};
        // Each of these addresses is 36 characters long, so a line of 78 holds two at most and the
        // Cc list needs at least ten lines.
        m.cc << "office" + n + "@branch-offices.example.test";
        cc << QStringList{QString(), "office" + n + "@branch-offices.example.test"};
    }
    const mail::SendResult result = mail::SmtpSender(target).send(m, kLoginPassword);
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject got = messages.first();
    // The lines of To and Cc as they came: the header's first line and its folded ones.
    QString header;
    int lines = 0;
    for (const QString& line : got.value("head").toString().split("\r\n")) {
        // 998 is the hard limit the mail standard sets for any line, checked on the whole head;
        // the stricter 78 applies below to To and Cc only.
        EXPECT_LE(line.size(), 998);
        // A folded line starts with a blank and keeps the header name found before it. Any other
        // line starts a new header, named by the text before its first colon.
        if (!line.startsWith(' '))
            header = line.section(':', 0, 0);
        if (header == "To" || header == "Cc") {
            EXPECT_LE(line.size(), 78) << line.toStdString();
            ++lines;
        }
    }
    EXPECT_GT(lines, 2);  // both lists were found, and folded
    // The server reports each address as a list of name and address. An address without a name has
    // an empty first element, which equals the QString() put into cc above.
    const auto pairs = [](const QJsonValue& list) {
        QList<QStringList> out;
        for (const QJsonValue& entry : list.toArray())
            out << strings(entry);
        return out;
    };
    EXPECT_EQ(pairs(got.value("to")), to);
    EXPECT_EQ(pairs(got.value("cc")), cc);
    // 20 recipients from To plus 20 from Cc, so folding the headers lost none from the envelope.
    EXPECT_EQ(strings(got.value("rcptTos")).size(), 40);
}

// Each refusal names its cause, sends nothing and never shows the password.
TEST_F(SmtpSenderTest, RefusalsSendNothing)
{
    // One way for a send to fail. The test first builds a server and message that would work, then
    // change spoils one thing, and failure is the cause the sender must report.
    struct Case {
        const char* name;
        Mode serverMode;
        bool otherCa;              // the server presents a certificate of a CA nobody trusts here
        std::function<void(mail::Server&, mail::Message&, const QString& folder)> change;
        mail::Failure failure;
    };
    // The wrong-password row changes nothing here; the loop picks its password by the row's name,
    // so renaming it would make the send succeed. In the row without STARTTLS the client demands
    // encryption the server doesn't offer, and must give up rather than go on in plain text. In
    // the last row the line break would smuggle a Bcc header into the message, so the address
    // itself is refused.
    const Case cases[] = {
        {"wrong password", Mode::StartTls, false, [](mail::Server&, mail::Message&, const QString&) {}, mail::Failure::LoginRefused},
        {"unknown user", Mode::ImplicitTls, false, [](mail::Server& s, mail::Message&, const QString&) { s.userName = "nobody"; },
         mail::Failure::LoginRefused},
        {"refused recipient", Mode::StartTls, false,
         [](mail::Server&, mail::Message& m, const QString&) { m.cc = {"refused@example.test"}; }, mail::Failure::RecipientRefused},
        {"missing attachment", Mode::StartTls, false,
         [](mail::Server&, mail::Message& m, const QString& folder) { m.attachments = {folder + "/gone.pdf"}; },
         mail::Failure::MissingAttachment},
        {"system CA store does not know the test CA", Mode::StartTls, false,
         [](mail::Server& s, mail::Message&, const QString&) { s.caFile.clear(); }, mail::Failure::CertificateRefused},
        {"certificate of an untrusted CA, STARTTLS", Mode::StartTls, true, [](mail::Server&, mail::Message&, const QString&) {},
         mail::Failure::CertificateRefused},
        {"certificate of an untrusted CA, implicit TLS", Mode::ImplicitTls, true,
         [](mail::Server&, mail::Message&, const QString&) {}, mail::Failure::CertificateRefused},
        {"certificate for another host", Mode::ImplicitTls, false,
         [](mail::Server& s, mail::Message&, const QString&) {
             // Connections to this name are led to the local server on the same port. The CA is
             // trusted there, so only the host name in the certificate can cause the refusal.
             mail::SmtpSender::redirectForTests("mail.elsewhere.test", s.port, "127.0.0.1", s.port);
             s.host = "mail.elsewhere.test";
         },
         mail::Failure::CertificateRefused},
        {"server without STARTTLS", Mode::Plain, false, [](mail::Server& s, mail::Message&, const QString&) { s.security = mail::Security::StartTls; },
         mail::Failure::NoConnection},
        {"header line break in an address", Mode::StartTls, false,
         [](mail::Server&, mail::Message& m, const QString&) { m.to = {"a@example.test\r\nBcc: b@example.test"}; },
         mail::Failure::InvalidAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server;
        const QString received = dir_.filePath(QString::fromUtf8(c.name).replace(' ', '_'));
        // otherCa changes only what the server presents; the client goes on trusting the CA of
        // trusted_.
        ASSERT_EQ(server.start(c.serverMode, received, c.otherCa ? other_ : trusted_, kLoginUser, kLoginPassword), QString());
        mail::Server target = serverFor(c.serverMode);
        target.port = server.port();
        mail::Message message = simpleMessage();
        // Must run after the port is filled in, because the redirect of the wrong-host case copies
        // it.
        c.change(target, message, dir_.path());
        const QString password = QString::fromUtf8(c.name) == "wrong password" ? QStringLiteral("not-it-42") : kLoginPassword;

        const mail::SendResult result = mail::SmtpSender(target).send(message, password);
        EXPECT_FALSE(result.sent);
        EXPECT_EQ(result.failure, c.failure) << result.error.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        // Compares with the password used in this case, so the mistyped one must not appear in the
        // error text either.
        EXPECT_FALSE(result.error.contains(password));
        // Stopping the server first means no message can still come in after the list has been
        // read.
        server.stop();
        EXPECT_TRUE(server.messages().isEmpty());
        // All cases run inside one test, so TearDown would come too late to keep one case's
        // redirect from the next.
        mail::SmtpSender::clearRedirectsForTests();
    }
}

TEST_F(SmtpSenderTest, NobodyListeningIsNoConnection)
{
    // The system picks a free port, and closing the probe leaves it with no listener. The number
    // has to be read before close, as a closed server reports port 0.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    mail::Server target;
    target.host = "127.0.0.1";
    target.port = port;
    target.security = mail::Security::ImplicitTls;
    target.userName = kLoginUser;
    target.connectTimeoutMs = 10000;
    const mail::SendResult result = mail::SmtpSender(target).send(simpleMessage(), kLoginPassword);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.failure, mail::Failure::NoConnection);
    // The error has to name the port, which helps whoever reads it to spot a wrong setting.
    EXPECT_TRUE(result.error.contains(QString::number(port))) << result.error.toStdString();
}

TEST(AddressList, SplitsAsTyped)
{
    struct Case { const char* text; QStringList entries; QStringList bare; };
    const Case cases[] = {
        {"", {}, {}},
        {" a@x.test ", {"a@x.test"}, {"a@x.test"}},
        {"a@x.test, b@y.test;c@z.test", {"a@x.test", "b@y.test", "c@z.test"}, {"a@x.test", "b@y.test", "c@z.test"}},
        {"\"Smith, John\" <js@x.test>; ;", {"\"Smith, John\" <js@x.test>"}, {"js@x.test"}},
        {"Ann <a@x.test>,Bob<b@y.test>", {"Ann <a@x.test>", "Bob<b@y.test>"}, {"a@x.test", "b@y.test"}},
    };
    for (const Case& c : cases) {
        const QStringList entries = mail::parseAddressList(QString::fromUtf8(c.text));
        EXPECT_EQ(entries, c.entries) << c.text;
        QStringList bare;
        for (const QString& e : entries)
            bare.append(mail::bareAddress(e));
        EXPECT_EQ(bare, c.bare) << c.text;
    }
}

} // namespace
