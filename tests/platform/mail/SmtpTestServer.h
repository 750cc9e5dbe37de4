// A real SMTP server on 127.0.0.1 for tests (smtp_test_server.py beside this file, on
// aiosmtpd), and the test CA and server certificates it presents, made with openssl.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <QTemporaryDir>

#include "platform/ini/IniFile.h"
#include "platform/mail/SmtpSender.h"
#include "platform/system/Folders.h"
#include "support/TestFolders.h"

namespace mail_tests {

// Certificates of one test CA: the CA itself and a server certificate for 127.0.0.1,
// localhost and the extra host names given.
struct TestCertificates {
    QString caCert;
    QString serverCert;
    QString serverKey;
    QString error;  // empty when made
};

inline QString runTool(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + ' ' + args.join(' ') + ": " + QString::fromLocal8Bit(p.readAll());
    return {};
}

inline TestCertificates makeCertificates(const QString& folder, const QString& name, const QStringList& hostNames = {})
{
    QDir().mkpath(folder);
    TestCertificates c;
    c.caCert = QDir(folder).filePath(name + "-ca.pem");
    c.serverCert = QDir(folder).filePath(name + "-server.pem");
    c.serverKey = QDir(folder).filePath(name + "-server.key");
    const QString caKey = QDir(folder).filePath(name + "-ca.key");
    const QString csr = QDir(folder).filePath(name + "-server.csr");
    const QString ext = QDir(folder).filePath(name + "-ext.cnf");
    QStringList alt{"IP:127.0.0.1", "DNS:localhost"};
    for (const QString& host : hostNames)
        alt.append("DNS:" + host);
    QFile extFile(ext);
    if (!extFile.open(QIODevice::WriteOnly)) {
        c.error = "cannot write " + ext;
        return c;
    }
    extFile.write(("subjectAltName=" + alt.join(',') + "\nbasicConstraints=CA:FALSE\n"
                   "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n").toUtf8());
    extFile.close();
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    c.error = runTool("openssl", QStringList{"req", "-x509"} + ec + QStringList{"-keyout", caKey, "-out", c.caCert, "-days", "2",
                      "-subj", "/CN=" + name + " test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                      "-addext", "keyUsage=critical,keyCertSign,cRLSign"}, folder);
    if (c.error.isEmpty())
        c.error = runTool("openssl", QStringList{"req"} + ec + QStringList{"-keyout", c.serverKey, "-out", csr, "-subj", "/CN=localhost"}, folder);
    if (c.error.isEmpty())
        c.error = runTool("openssl", {"x509", "-req", "-in", csr, "-CA", c.caCert, "-CAkey", caKey, "-CAcreateserial",
                                      "-out", c.serverCert, "-days", "2", "-extfile", ext}, folder);
    return c;
}

class SmtpTestServer {
public:
    enum class Mode { Plain, StartTls, ImplicitTls };

    SmtpTestServer() = default;
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;
    ~SmtpTestServer() { stop(); }

    // Starts the server and waits for its "ready" line. Returns an error text, empty on success.
    QString start(Mode mode, const QString& outFolder, const TestCertificates& certs,
                  const QString& user, const QString& password)
    {
        out_ = outFolder;
        QDir().mkpath(out_);
        const QString script = testing_support::sourcePath(QStringLiteral("tests/platform/mail/smtp_test_server.py"));
        // Debian's interpreter carries the aiosmtpd package, whatever else is first on the path.
        QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
        if (python.isEmpty())
            python = QStandardPaths::findExecutable("python3");
        const char* modes[] = {"plain", "starttls", "implicit"};
        QStringList args{"-u", script, "--mode", modes[static_cast<int>(mode)], "--user", user,
                         "--password", password, "--out", out_};
        if (mode != Mode::Plain)
            args << "--cert" << certs.serverCert << "--key" << certs.serverKey;
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(python, args);
        if (!process_.waitForStarted(30000))
            return "cannot start " + python + ": " + process_.errorString();
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (process_.canReadLine() || process_.waitForReadyRead(60000)) {
                line += process_.readLine();
                continue;
            }
            return "the test SMTP server did not get ready: " + QString::fromUtf8(line);
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 2 || words[0] != "ready")
            return "unexpected line from the test SMTP server: " + QString::fromUtf8(line);
        port_ = words[1].toInt();
        return {};
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    int port() const { return port_; }

    // The messages the server accepted, in the order they came.
    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> list;
        for (int n = 1;; ++n) {
            QFile f(QDir(out_).filePath(QString::number(n) + ".json"));
            if (!f.open(QIODevice::ReadOnly))
                break;
            list.append(QJsonDocument::fromJson(f.readAll()).object());
        }
        return list;
    }

private:
    QProcess process_;
    QString out_;
    int port_ = 0;
};

// The bytes of an attachment as the server received it.
inline QByteArray attachmentBytes(const QJsonObject& attachment)
{
    return QByteArray::fromBase64(attachment.value("base64").toString().toLatin1());
}

// The mail server a form's test sends through: a test CA that the system trusts (its "CAFile"
// in ZRCCash.ini), a STARTTLS server on loopback taking `user` and `password`, and the system's
// mail for `host` port 25 redirected to it.
struct TrustedMailServer {
    QTemporaryDir certDir;
    TestCertificates certs;
    SmtpTestServer server;

    // Returns an error text, empty when the server is ready.
    QString start(const QString& name, const QString& host, const QString& receivedFolder, const QString& user,
                  const QString& password)
    {
        certs = makeCertificates(certDir.path(), name, {host.toLower()});
        if (!certs.error.isEmpty())
            return certs.error;
        {
            ini::IniFile ini(sys::cashIniPath());
            ini.writeString("Email", "CAFile", certs.caCert);
            ini.save();
        }
        const QString error = server.start(SmtpTestServer::Mode::StartTls, receivedFolder, certs, user, password);
        if (!error.isEmpty())
            return error;
        mail::SmtpSender::redirectForTests(host, 25, "127.0.0.1", server.port());
        return {};
    }
};

} // namespace mail_tests
