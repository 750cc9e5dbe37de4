// The SMTP sender on libcurl: the envelope, the MIME message, TLS with verified certificates,
// and the library's errors turned into sentences for the user.
#include "platform/mail/SmtpSender.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

namespace mail {

namespace {

// Sends one message over SMTP with libcurl and turns a failure into a kind and a sentence for the
// user. send() checks attachments, addresses and host locally, then builds the envelope, headers
// and MIME parts and runs the transfer in one blocking call; fromCurl sorts the error. The
// envelope carries the bare To, Cc and Bcc addresses, but the headers name only To and Cc, so
// blind copies stay hidden. The redirect list belongs to the process, not to a sender, and applies
// to later sends until it is cleared.
QStringList& redirects()
{
    static QStringList list;
    return list;
}

void initLibrary()
{
    // The global set-up has to finish before the first handle is made; call_once holds back a
    // second thread that sends at the same moment.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void append(Slist& list, const QByteArray& text)
{
    // curl copies the text, so a temporary may be passed. It returns the head of the list, or null
    // on failure, which leaves the old list untouched and still owned here.
    curl_slist* grown = curl_slist_append(list.get(), text.constData());
    if (grown != nullptr) {
        (void)list.release();
        // The head is usually the same pointer as before; without the release above, reset would
        // free the list just extended.
        list.reset(grown);
    }
}

// A break inside an address would end its header or envelope line early. Tabs count as controls
// too.
bool hasLineBreakOrControl(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// An address the envelope can carry: something@something, no blanks, brackets or controls.
bool validAddress(const QString& address)
{
    if (address.isEmpty() || hasLineBreakOrControl(address))
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c == u'<' || c == u'>' || c == u',' || c == u';')
            return false;
    // Needs a character on both sides of the last @: "a@b" passes, "@b" and "a@" do not.
    const qsizetype at = address.lastIndexOf(u'@');
    return at > 0 && at < address.size() - 1;
}

// A header value with non-ASCII text as RFC 2047 encoded words, each short enough for one line.
QByteArray encodedHeaderText(const QString& text)
{
    // Control characters below 0x20 count as ASCII and pass through unchanged, so the caller
    // removes line breaks first, as send() does for the subject.
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() > 0x7E)
            ascii = false;
    if (ascii)
        return text.toLatin1();
    QByteArray result;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Folds the header between two encoded words; a mail reader drops the white space there,
        // so the text joins again without a gap.
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        chunk += text.at(i);
        // Keeps a surrogate pair in one chunk, since half a pair cannot be written as UTF-8.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            chunk += text.at(++i);
        // A character adds at most 4 bytes, so a chunk ends at 45 bytes or fewer: 60 base64
        // characters plus 12 of framing make 72, within the 75 allowed for an encoded word.
        if (chunk.toUtf8().size() >= 42)
            flush();
    }
    flush();
    return result;
}

// One entry of an address list for a header: "Name <address>" with the name as encoded words
// when it is not plain ASCII, or between double quotes when it holds a character that would cut
// the list; a bare address as it stands.
QByteArray headerAddress(const QString& entry)
{
    const QString trimmed = entry.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'<');
    const qsizetype close = trimmed.lastIndexOf(u'>');
    if (open < 0 || close < open)
        return trimmed.toUtf8();
    QString name = trimmed.left(open).trimmed();
    // Typed quotes come off here so that the name is quoted again only if it needs it, and encoded
    // words never stand inside quotes, where they would not be decoded.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    const QByteArray address = trimmed.mid(open, close - open + 1).toUtf8();
    if (name.isEmpty())
        return address;
    bool ascii = true;
    bool special = false;
    for (const QChar c : name) {
        ascii = ascii && c.unicode() <= 0x7E;
        special = special || QStringLiteral("()<>[]:;@\\,.\"").contains(c);
    }
    if (!ascii)
        return encodedHeaderText(name) + ' ' + address;
    if (special) {
        QString escaped = name;
        // Backslashes are doubled first; the other way round, those added before the quotes would
        // be doubled as well. The name Smith, Jo becomes "Smith, Jo" in quotes.
        escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\""));
        return '"' + escaped.toLatin1() + "\" " + address;
    }
    return name.toLatin1() + ' ' + address;
}

// An address list for the header whose name and colon (`lead` characters) begin the line,
// folded as the subject is: between entries, and between an entry's name and its <address>, so
// that no line runs past 78 characters (a comma after it included) unless one name or address
// alone does (the mail standard allows 998 at most).
QByteArray headerAddresses(const QStringList& entries, qsizetype lead)
{
    constexpr qsizetype kLineWidth = 78;
    QByteArray out;
    qsizetype column = lead;
    // Puts `piece` after `separator` (a comma or nothing) and a blank or a fold; a piece may hold
    // folds of its own (a long name in encoded words).
    const auto put = [&](const QByteArray& piece, const char* separator) {
        if (!out.isEmpty()) {
            out += separator;
            column += qsizetype(qstrlen(separator));
            // Only the part of the piece up to its own first fold has to fit on the current line.
            const qsizetype firstBreak = piece.indexOf("\r\n");
            const qsizetype firstLine = firstBreak < 0 ? piece.size() : firstBreak;
            // The two ones stand for the blank before the piece and a comma that may follow it. At
            // column 51 a piece of 25 characters gives 78 and stays; one of 26 is folded.
            if (column + 1 + firstLine + 1 > kLineWidth) {
                out += "\r\n ";
                // The blank that opens a folded line already takes one column.
                column = 1;
            } else {
                out += ' ';
                ++column;
            }
        }
        out += piece;
        const qsizetype lastBreak = piece.lastIndexOf("\r\n");
        // After a piece with folds of its own, the column counts only what follows its last CRLF.
        column = lastBreak < 0 ? column + piece.size() : piece.size() - lastBreak - 2;
    };
    for (const QString& entry : entries) {
        const QByteArray address = headerAddress(entry);
        // Splits a named entry so that a fold can fall between name and address. The blank itself
        // is skipped because put() writes it or the fold, and the empty separator keeps a comma
        // out of the middle of an entry.
        const qsizetype angle = address.lastIndexOf(" <");
        if (angle > 0) {
            put(address.left(angle), ",");
            put(address.mid(angle + 1), "");
        } else {
            put(address, ",");
        }
    }
    return out;
}

// The Content-Disposition of an attachment: a plain ASCII file name as it is, any other as the
// mail standards give a parameter in another character set (UTF-8, its bytes %-escaped).
QByteArray attachmentDisposition(const QString& fileName)
{
    bool ascii = true;
    // A quote or backslash also leads to the escaped form, because it would upset the quoted file
    // name.
    for (const QChar c : fileName)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() <= 0x7E && c != u'"' && c != u'\\';
    if (ascii)
        return "Content-Disposition: attachment; filename=\"" + fileName.toLatin1() + '"';
    // The listed characters stay as they are beside letters and digits: "é 1.pdf" becomes
    // "%C3%A9%201.pdf".
    return "Content-Disposition: attachment; filename*=UTF-8''"
           + fileName.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

QByteArray crlfText(QString text)
{
    // Every kind of break is brought to a single LF first; otherwise the last step would turn an
    // existing CRLF into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toUtf8();
}

// Typed text shown in a message, with any control character as a blank.
QString shown(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return text;
}

SendResult failed(Failure failure, const QString& error)
{
    return SendResult{false, failure, error};
}

QString where(const Server& server)
{
    return QStringLiteral("%1 port %2").arg(server.host).arg(server.port);
}

SendResult fromCurl(CURLcode code, const char* detailBuffer, const Server& server, const Message& message)
{
    // The handle's own error text is the more exact one; curl's general sentence for the code
    // stands in when it is empty.
    QString detail = QString::fromUtf8(detailBuffer).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return failed(Failure::NoConnection,
                      QStringLiteral("Could not connect to the mail server %1 (%2).").arg(where(server), detail));
    case CURLE_PEER_FAILED_VERIFICATION:
        return failed(Failure::CertificateRefused,
                      QStringLiteral("The certificate of the mail server %1 could not be verified, so nothing was "
                                     "sent (%2).").arg(where(server), detail));
    case CURLE_SSL_CACERT_BADFILE:
        return failed(Failure::CaFileUnusable,
                      QStringLiteral("The CA certificate file \"%1\" could not be used (%2).").arg(server.caFile, detail));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return failed(Failure::NoConnection,
                      QStringLiteral("Could not make a secure connection to the mail server %1 (%2).").arg(where(server), detail));
    case CURLE_LOGIN_DENIED:
        return failed(Failure::LoginRefused,
                      QStringLiteral("The mail server refused the log-in of \"%1\": check the user name and "
                                     "password (%2).").arg(server.userName, detail));
    default:
        break;
    }
    // The codes left over do not say which command was refused, so the opening words of the detail
    // text decide. These two tests must precede the general codes below, or a refused address
    // would be reported as a refused message.
    if (detail.startsWith(QLatin1String("RCPT failed")))
        return failed(Failure::RecipientRefused,
                      QStringLiteral("The mail server refused a recipient address (%1).").arg(detail));
    if (detail.startsWith(QLatin1String("MAIL failed")))
        return failed(Failure::SenderRefused,
                      QStringLiteral("The mail server refused the sender address %1 (%2).").arg(bareAddress(message.from), detail));
    if (code == CURLE_READ_ERROR)
        return failed(Failure::MissingAttachment,
                      QStringLiteral("An attachment could not be read while sending (%1).").arg(detail));
    if (code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR)
        return failed(Failure::MessageRefused,
                      QStringLiteral("The mail server did not accept the message (%1).").arg(detail));
    return failed(Failure::Other, QStringLiteral("The message could not be sent (%1).").arg(detail));
}

} // namespace

bool isValidAddress(const QString& address)
{
    return validAddress(address);
}

QStringList parseAddressList(const QString& text)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    int angle = 0;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'<')
            ++angle;
        else if (!quoted && c == u'>' && angle > 0)
            --angle;
        if (!quoted && angle == 0 && (c == u',' || c == u';')) {
            // Empty entries, as from a trailing or doubled comma, are dropped.
            if (!current.trimmed().isEmpty())
                entries.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        entries.append(current.trimmed());
    return entries;
}

QString bareAddress(const QString& entry)
{
    const qsizetype open = entry.lastIndexOf(u'<');
    const qsizetype close = entry.lastIndexOf(u'>');
    // Takes the last brackets, as headerAddress does, so envelope and header agree on the address.
    // An empty pair gives an empty string, which validAddress refuses.
    if (open >= 0 && close > open)
        return entry.mid(open + 1, close - open - 1).trimmed();
    return entry.trimmed();
}

QString storableAddress(const QString& typed, int width)
{
    const QStringList entries = parseAddressList(typed);
    if (entries.size() != 1)
        return {};
    const QString address = entries.first().trimmed();
    if (address.size() > width || !isValidAddress(bareAddress(address)))
        return {};
    return address;
}

SmtpSender::SmtpSender(Server server) : server_(std::move(server)) {}

void SmtpSender::redirectForTests(const QString& host, int port, const QString& toHost, int toPort)
{
    // The form that curl's CONNECT_TO option expects. Only the connection goes elsewhere; the URL,
    // and so the name checked in the certificate, keeps the original host.
    redirects().append(QStringLiteral("%1:%2:%3:%4").arg(host).arg(port).arg(toHost).arg(toPort));
}

void SmtpSender::clearRedirectsForTests()
{
    redirects().clear();
}

SendResult SmtpSender::send(const Message& message, const QString& password) const
{
    // Everything that can be checked here is checked before the password goes anywhere.
    for (const QString& file : message.attachments) {
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            return failed(Failure::MissingAttachment,
                          QStringLiteral("The attachment \"%1\" does not exist or cannot be read.").arg(file));
    }
    const QString from = bareAddress(message.from);
    // The whole entry is tested for controls as well as the address, because its display name goes
    // into the From header.
    if (!validAddress(from) || hasLineBreakOrControl(message.from))
        return failed(Failure::InvalidAddress, QStringLiteral("The sender address \"%1\" is not valid.").arg(shown(message.from)));
    QStringList recipients;
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& entry : *list) {
            const QString address = bareAddress(entry);
            // One bad address stops the whole message, so a list is not sent in part because of a
            // typing mistake.
            if (!validAddress(address) || hasLineBreakOrControl(entry))
                return failed(Failure::InvalidAddress, QStringLiteral("The address \"%1\" is not valid.").arg(shown(entry)));
            recipients.append(address);
        }
    if (recipients.isEmpty())
        return failed(Failure::NoRecipient, QStringLiteral("The message has no recipient."));
    if (server_.host.trimmed().isEmpty() || hasLineBreakOrControl(server_.host))
        return failed(Failure::NoConnection, QStringLiteral("No mail server is known for this sender."));

    initLibrary();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return failed(Failure::Other, QStringLiteral("The mail library could not be started."));
    CURL* h = curl.get();

    // With smtps TLS starts as soon as the connection opens; with smtp the session starts in plain
    // text and is upgraded if the option below asks for it.
    const QString scheme = server_.security == Security::ImplicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp");
    const QString host = server_.host.contains(u':') ? u'[' + server_.host + u']' : server_.host;
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(scheme, host).arg(server_.port).toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Keeps curl from using signals for its timeouts, which does not go well with a program that
    // has several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of going on
    // and logging in unencrypted.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(server_.security == Security::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to carry the host's name, beyond the check of its chain
    // above.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = server_.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // Limits the connection phase only, not the sending of a long message; zero or less leaves
    // curl's own default.
    if (server_.connectTimeoutMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server_.connectTimeoutMs));

    // curl keeps a pointer to a list and does not copy it, so this one, the recipients and the
    // headers must live until the transfer ends.
    Slist connectTo;
    for (const QString& route : redirects())
        append(connectTo, route.toUtf8());
    if (connectTo)
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo.get());

    const QByteArray user = server_.userName.toUtf8();
    QByteArray secret = password.toUtf8();
    // Without a user name no log-in is set up, and the password is not handed to curl.
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, secret.constData());
    }

    const QByteArray mailFrom = '<' + from.toUtf8() + '>';
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.constData());
    Slist rcpt;
    for (const QString& address : recipients)
        append(rcpt, '<' + address.toUtf8() + '>');
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());

    Slist headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    append(headers, "From: " + headerAddress(message.from));
    // The 4 is the length of "To: ", and of "Cc: " below, where the first line of addresses
    // begins.
    if (!message.to.isEmpty())
        append(headers, "To: " + headerAddresses(message.to, 4));
    if (!message.cc.isEmpty())
        append(headers, "Cc: " + headerAddresses(message.cc, 4));
    QString subject = message.subject;
    // A line break in the subject would start a new header line.
    subject.replace(u'\r', u' ').replace(u'\n', u' ');
    append(headers, "Subject: " + encodedHeaderText(subject));
    // The sender's domain after a random UUID makes the message's identifier unique.
    const QString domain = from.mid(from.lastIndexOf(u'@') + 1);
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + '@' + domain.toUtf8() + '>');
    if (message.requestReceipt)
        append(headers, "Disposition-Notification-To: <" + from.toUtf8() + '>');
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(h), curl_mime_free);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = crlfText(message.body);
    // curl copies the body here, with its size given, so a zero character does not cut it short.
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    // Keeps the transmitted lines short and in plain ASCII whatever was typed.
    curl_mime_encoder(text, "quoted-printable");
    const QMimeDatabase types;
    for (const QString& file : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // Stores only the path; the contents are read during the transfer. A file that vanishes
        // after the check at the top therefore shows up as CURLE_READ_ERROR in fromCurl.
        curl_mime_filedata(part, QFile::encodeName(file).constData());
        // The file's name goes in a disposition of our own, encoded as the standards say (the
        // library would write it raw).
        curl_mime_filename(part, nullptr);
        Slist disposition;
        append(disposition, attachmentDisposition(QFileInfo(file).fileName()));
        // The 1 passes ownership to the part, which frees the list with the MIME tree; the release
        // keeps it from being freed twice.
        curl_mime_headers(part, disposition.release(), 1);
        curl_mime_type(part, types.mimeTypeForFile(file).name().toUtf8().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    // Zeroed so that fromCurl can tell when curl left no text; it must exist as long as the handle
    // may write to it.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode code = curl_easy_perform(h);
    // Done before the result is looked at, so a failed send overwrites this copy of the password
    // too.
    secret.fill('\0');
    if (code != CURLE_OK)
        return fromCurl(code, errorBuffer, server_, message);
    return SendResult{true, Failure::None, {}};
}

} // namespace mail
