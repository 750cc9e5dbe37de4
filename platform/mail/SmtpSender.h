// Sending one e-mail message through an SMTP server: log-in with user name and password,
// implicit TLS or STARTTLS, a plain-text body and file attachments. Server certificates are
// always verified, against the system's CA store or the site's own CA file.
#pragma once

#include <QString>
#include <QStringList>

namespace mail {

enum class Security {
    None,         // plain SMTP (only for a server on this machine)
    StartTls,     // upgrade after the greeting; the message is never sent without TLS
    ImplicitTls,  // TLS from the first byte
};

struct Server {
    QString host;
    int port = 25;
    Security security = Security::StartTls;
    QString userName;         // the log-in name
    QString caFile;           // the site's own CA certificates (PEM); empty: the system's CA store
    int connectTimeoutMs = 0; // 0: the library's default
};

struct Message {
    QString from;             // the sender's address
    QStringList to;
    QStringList cc;
    QStringList bcc;          // receive the message, never named in its headers
    QString subject;
    QString body;             // plain text
    QStringList attachments;  // full paths of files
    bool requestReceipt = false;  // ask for a read receipt to the sender
};

enum class Failure {
    None,
    MissingAttachment,
    NoRecipient,
    InvalidAddress,
    NoConnection,
    CertificateRefused,
    CaFileUnusable,
    LoginRefused,
    SenderRefused,
    RecipientRefused,
    MessageRefused,
    Other,
};

struct SendResult {
    bool sent = false;  // only when the server accepted the message
    Failure failure = Failure::None;
    QString error;      // a sentence for the user; never holds the password
};

// Splits a typed address list ("a@x.nz, Bob <b@y.nz>; c@z.nz") into its addresses, as written.
QStringList parseAddressList(const QString& text);
// Whether `address` (a bare address) is one the envelope can carry: something@something, with no
// blanks, brackets, separators or control characters.
bool isValidAddress(const QString& address);
// The bare address of one list entry: "Bob <b@y.nz>" -> "b@y.nz".
QString bareAddress(const QString& entry);
// An address typed in the sender, as a record keeps it: the one entry typed (trimmed) when it
// is a single valid address of at most `width` characters; empty otherwise.
QString storableAddress(const QString& typed, int width);

class SmtpSender {
public:
    explicit SmtpSender(Server server);
    // Connects, logs in with `password`, sends and disconnects. The password is used for this
    // send only: it is not kept, logged or put into any message.
    SendResult send(const Message& message, const QString& password) const;

    // Tests: a connection meant for `host`:`port` goes to `toHost`:`toPort` instead, while the
    // server certificate is still checked against `host`.
    static void redirectForTests(const QString& host, int port, const QString& toHost, int toPort);
    static void clearRedirectsForTests();

private:
    Server server_;
};

} // namespace mail
