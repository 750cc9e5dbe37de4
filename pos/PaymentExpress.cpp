// The Payment Express messages, and the transport that exchanges them with the DPS client.
#include "pos/PaymentExpress.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "pos/TcpLinkState.h"
#include "pos/Tender.h"

namespace pos {

namespace {

using sys::Money;

// The only text that counts as an approval. It is compared exactly, case included, with a result's
// ResponseText, a display's Text1 and the answer to a logon.
const QString kAccepted = QStringLiteral("ACCEPTED");

// The client's cancel text is matched both with and without the full stop after TRANS; other
// wordings are not taken as a cancel.
bool isCancelledText(const QString& text)
{
    return text == QLatin1String("TRANS CANCELLED") || text == QLatin1String("TRANS. CANCELLED");
}

// A request: the document declaration, then Message with its type, the merchant id and the
// children in the order given.
QByteArray message(const QString& type, const QString& merchantId, const QList<std::pair<QString, QString>>& children)
{
    QByteArray out;
    // The writer escapes what it is given, so an ampersand or a quote in a merchant id or a value
    // cannot break the message.
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Message"));
    w.writeAttribute(QStringLiteral("type"), type);
    w.writeAttribute(QStringLiteral("id"), merchantId);
    for (const auto& [name, value] : children)
        w.writeTextElement(name, value);
    // The end tag even without children: a peer reads a message through "</Message>".
    w.writeCharacters(QString());
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The text of the first element of each of `names` anywhere in the document.
struct FirstElements {
    // Element name to text. An element that is absent has no entry, while an empty one has an
    // entry with an empty text; parseDpsReply relies on that difference for its has... flags.
    QHash<QString, QString> texts;
    // False when the reader met malformed or cut-off XML. Texts found before the error may still
    // be in the table, so check this first.
    bool ok = false;
};

// Goes through the document once, at whatever depth the elements lie. Reading a wanted element
// consumes it with its children, so a wanted name nested inside another one adds to the outer text
// and gets no entry of its own.
FirstElements firstElements(const QString& document, const QStringList& names)
{
    FirstElements found;
    QXmlStreamReader r(document);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            // The second test makes the first occurrence win: a later element of the same name
            // leaves the stored text alone.
            if (names.contains(name) && !found.texts.contains(name))
                found.texts.insert(name, r.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    // An empty document also counts as an error here, because the reader reports a premature end.
    found.ok = !r.hasError();
    return found;
}

} // namespace

// ---- Configuration

std::optional<DpsEndpoint> readDpsConfig(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading from the file itself, not from a converted string, lets the reader follow the
    // encoding the document declares.
    QXmlStreamReader r(&file);
    QString host;
    QString port;
    bool hostSeen = false;
    bool portSeen = false;
    // Stops once both values are found, so whatever follows them in the file is not parsed. An XML
    // error before that also ends the loop and leaves a value empty, which the checks below turn
    // into no endpoint.
    while (!r.atEnd() && !(hostSeen && portSeen)) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (!hostSeen && r.name() == QLatin1String("Address")) {
            host = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            hostSeen = true;
        } else if (!portSeen && r.name() == QLatin1String("XifPort")) {
            port = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            portSeen = true;
        }
    }
    bool ok = false;
    const uint number = port.toUInt(&ok);
    // The range is checked before the cast to 16 bits, which would wrap: 65537 would become port
    // 1. An empty or non-numeric port fails through ok.
    if (host.isEmpty() || !ok || number == 0 || number > 65535)
        return std::nullopt;
    return DpsEndpoint{host, quint16(number)};
}

// ---- Requests

QByteArray dpsTransaction(const QString& merchantId, bool refund, double slipNo, Money amount)
{
    // The direction is carried by TxnType and by the name of the amount element, not by a sign. An
    // amount of -12.50 sent as a refund therefore goes out as AmountRefund with the value 12.50.
    return message(QStringLiteral("Transaction"), merchantId,
                   {{QStringLiteral("TxnType"), refund ? QStringLiteral("Refund") : QStringLiteral("Purchase")},
                    {QStringLiteral("TxnRef"), saleNumberText(slipNo)},
                    {refund ? QStringLiteral("AmountRefund") : QStringLiteral("AmountPurchase"), amount.abs().plainText()}});
}

// Answers the client as if a button on its own dialog had been pressed; the transport sends
// Cancel, Yes, No and Manual this way.
QByteArray dpsButton(const QString& merchantId, const QString& button)
{
    return message(QStringLiteral("Button"), merchantId, {{QStringLiteral("Button"), button}});
}

// Asks how the previous transaction ended, without starting a new one. linkedUp sends it, and poll
// treats the next reply as the answer.
QByteArray dpsLastTransaction(const QString& merchantId)
{
    return message(QStringLiteral("LastTransaction"), merchantId, {});
}

QByteArray dpsLogon(const QString& merchantId)
{
    return message(QStringLiteral("Logon"), merchantId, {{QStringLiteral("Account"), QStringLiteral("1")}});
}

QByteArray dpsCutover(const QString& merchantId)
{
    return message(QStringLiteral("Cutover"), merchantId, {{QStringLiteral("Account"), QStringLiteral("1")}});
}

QByteArray dpsEnquiry(const QString& merchantId, const QDate& settleDate)
{
    // The settlement date goes as eight digits, year then month then day, without separators. An
    // invalid QDate formats to an empty text, so the caller needs to pass a real date.
    return message(QStringLiteral("Enquiry"), merchantId,
                   {{QStringLiteral("Account"), QStringLiteral("1")},
                    {QStringLiteral("SettleDate"), settleDate.toString(QStringLiteral("yyyyMMdd"))}});
}

// ---- Replies

std::optional<QByteArray> takeDpsReply(QByteArray& buffer, bool* overflow)
{
    if (overflow)
        *overflow = false;
    // Looks for the end marker in the raw bytes, since one read may hold part of a message or
    // several. Whatever follows the first marker stays in the buffer for the next call.
    const qsizetype end = buffer.indexOf(DpsTerminator);
    if (end < 0) {
        // Without an end marker the buffer is normally kept until more arrives. Past kMaxReply it
        // is emptied, so a peer that never ends its message cannot make it grow without limit.
        if (buffer.size() > kMaxReply) {
            buffer.clear();
            if (overflow)
                *overflow = true;
        }
        return std::nullopt;
    }
    const qsizetype length = end + DpsTerminator.size();
    QByteArray reply = buffer.left(length);
    buffer.remove(0, length);
    // A complete but overlong message has already been cut from the buffer, so only that one is
    // lost and the next call starts at the message after it. The limit is measured up to the
    // marker: exactly kMaxReply bytes before it still pass.
    if (end > kMaxReply) {
        if (overflow)
            *overflow = true;
        return std::nullopt;
    }
    return reply;
}

// Gives nothing for malformed XML. Elements missing from a well-formed reply become empty texts,
// so a caller who must tell missing from empty has to use the has... flags.
std::optional<DpsReply> parseDpsReply(const QByteArray& message)
{
    static const QStringList names{QStringLiteral("ResponseText"), QStringLiteral("ReCo"), QStringLiteral("Text1"),
                                   QStringLiteral("Text2"), QStringLiteral("Button1"), QStringLiteral("Button2")};
    // 8-bit text: each byte one character, whatever the declaration says.
    const FirstElements found = firstElements(QString::fromLatin1(message.trimmed()), names);
    if (!found.ok)
        return std::nullopt;
    DpsReply r;
    // This flag decides which half of handle runs: a reply with ResponseText, even an empty one,
    // is a result, and one without it is a display update.
    r.hasResponseText = found.texts.contains(QStringLiteral("ResponseText"));
    r.responseText = found.texts.value(QStringLiteral("ResponseText"));
    r.reCo = found.texts.value(QStringLiteral("ReCo"));
    r.text1 = found.texts.value(QStringLiteral("Text1"));
    // Kept apart from the text because an empty Text2 blanks the tender's second line, while an
    // absent one leaves it as it is.
    r.hasText2 = found.texts.contains(QStringLiteral("Text2"));
    r.text2 = found.texts.value(QStringLiteral("Text2"));
    r.button1 = found.texts.value(QStringLiteral("Button1"));
    r.button2 = found.texts.value(QStringLiteral("Button2"));
    return r;
}

// ---- The transport

PaymentExpressTransport::PaymentExpressTransport() = default;

PaymentExpressTransport::~PaymentExpressTransport() = default;

// The settings' location is the path of the client's configuration file, from which host and port
// are read. When that fails, endpoint_ keeps its former value.
bool PaymentExpressTransport::loadSettings(const EftposSettings& settings)
{
    merchantId_ = settings.merchantId;
    const std::optional<DpsEndpoint> endpoint = readDpsConfig(settings.location);
    if (!endpoint)
        return false;
    endpoint_ = *endpoint;
    return true;
}

void PaymentExpressTransport::connect()
{
    // Both flags belong to one connection's conversation. A checkingLast_ left over from before
    // would make poll swallow the first reply of the new one as the answer to a question never
    // asked.
    checkingLast_ = reversalSent_ = false;
    link_.open(endpoint_.host, endpoint_.port, std::chrono::milliseconds(10000));
}

EftposTransport::Link PaymentExpressTransport::link()
{
    return tcpLinkState(link_);
}

void PaymentExpressTransport::disconnect()
{
    link_.close();
}

bool PaymentExpressTransport::send(const QByteArray& message)
{
    return link_.write(message);
}

void PaymentExpressTransport::linkedUp(Tender& tender)
{
    // A signature was under way for this sale when its last tender ended: ask the client how
    // that transaction ended before another is sent.
    if (!tender.saleMarkedForSignature())
        return;
    // No new request may go out while the earlier outcome is unknown, or a card already charged
    // could be charged twice.
    tender.enable(TenderButton::ToPinpad, false);
    tender.screen().linesVisible = true;
    tender.startTimer();
    if (send(dpsLastTransaction(merchantId_))) {
        // Set only after the question has gone out, because poll takes the next reply as its
        // answer and does not pass it to handle.
        checkingLast_ = true;
    } else {
        tender.stopTimer();
        tender.enable(TenderButton::ToPinpad, true);
    }
}

bool PaymentExpressTransport::sendRequest(Tender& tender, Money amount)
{
    // A refund goes to the card only when the tender's sRefType is EFTPOS; otherwise nothing is
    // sent and the caller gets false.
    if (tender.bIsRefund && tender.sRefType != QLatin1String("EFTPOS"))
        return false;
    // Any cancel text from here on concerns this request, so handle must not take it for that of
    // an earlier reversal.
    reversalSent_ = false;
    return send(dpsTransaction(merchantId_, tender.bIsRefund, tender.dCurrSlipNo, amount));
}

bool PaymentExpressTransport::sendReversal(Tender& tender, Money amount)
{
    // A reversal is a refund message under the same slip number. The flag records that it really
    // went out; handle then answers a cancel text on the display by waiting on, not by offering
    // another try.
    reversalSent_ = send(dpsTransaction(merchantId_, true, tender.dCurrSlipNo, amount));
    return reversalSent_;
}

// Only asks the client to cancel. The tender stays open and the timer runs, so that poll can pick
// up the reply that settles how the transaction ended.
void PaymentExpressTransport::sendCancel(Tender& tender)
{
    tender.setLines(QStringLiteral("CANCELLING TRANS."), QStringLiteral("Please wait....."));
    send(dpsButton(merchantId_, QStringLiteral("Cancel")));
    tender.startTimer();
}

void PaymentExpressTransport::sendAnswer(Tender& tender, OperatorAnswer answer)
{
    switch (answer) {
    case OperatorAnswer::Yes:
        send(dpsButton(merchantId_, QStringLiteral("Yes")));
        break;
    case OperatorAnswer::No:
        send(dpsButton(merchantId_, QStringLiteral("No")));
        break;
    case OperatorAnswer::Manual:
        send(dpsButton(merchantId_, QStringLiteral("Manual")));
        // Manual starts the timer so that the replies to hand entry are polled; Yes and No leave
        // the timer as it is.
        tender.startTimer();
        break;
    }
}

// Takes one message off the link's buffer. Nothing is returned, and ended is true, when no message
// is complete or when the one taken was overlong or malformed. A rejected message is already gone,
// so the next call goes on with the one behind it.
std::optional<DpsReply> PaymentExpressTransport::takeReply(bool* ended)
{
    *ended = true;
    bool overflow = false;
    const std::optional<QByteArray> bytes = takeDpsReply(link_.buffer(), &overflow);
    if (!bytes)
        return std::nullopt;
    std::optional<DpsReply> reply = parseDpsReply(*bytes);
    *ended = !reply.has_value();
    return reply;
}

void PaymentExpressTransport::poll(Tender& tender)
{
    // A cancel under way takes precedence: CancelTender is called and no reply is read in this
    // poll.
    if (tender.bCancelling) {
        tender.CancelTender();
        return;
    }
    // Cleared before the replies are read, so that an old message does not linger while a second
    // line set by a reply in this poll survives.
    tender.setLine2({});
    const bool up = link() == Link::Up;
    if (up)
        link_.gather(10);
    // Every complete reply, in the order it came: an approval followed by a display update in
    // one read is an approval all the same, and so is one the client sent before it went.
    for (;;) {
        bool ended = false;
        const std::optional<DpsReply> reply = takeReply(&ended);
        if (!reply)
            break;
        // The first reply after the question is its answer. It is consumed here and kept from
        // handle, which would take its text for the result of a request of this tender.
        if (checkingLast_) {
            checkingLast_ = false;
            if (reply->responseText == kAccepted) {
                // That payment went through: it is this tender's to record (or to refund), never
                // to be charged again.
                tender.stopTimer();
                tender.setLines(kAccepted, {});
                // The amount noted with the signature mark is preferred, since the boxes may have
                // been filled differently this time; box 1 is used only when none was noted.
                tender.EarlierApproval(tender.signatureSaleAmount().value_or(tender.box(1)));
            }
            continue;
        }
        handle(tender, *reply);
        // Once the screen asks to close, later replies stay in the buffer and are not applied to a
        // finished tender.
        if (tender.screen().closeRequested)
            return;
    }
    if (!up && tender.timerOn()) {
        // The client went away with a request in flight: no reply can come.
        tender.stopTimer();
        tender.setLine2(QStringLiteral("DPS is not on line!"));
        tender.enable(TenderButton::Cancel);
        tender.hide(TenderButton::ToManual);
    }
}

// Shared by a plain approval and an accepted signature on a reversal. The reversal case returns
// early, so money given back is not recorded as a card payment.
void PaymentExpressTransport::approved(Tender& tender)
{
    tender.stopTimer();
    if (tender.bReverseTran) {
        reversalSent_ = false;
        tender.ReversalApproved();
        return;
    }
    tender.hide(TenderButton::ToManual);
    tender.ApplyTenderResult(tender.cardAmount(), true);
}

// Drops the cancel and reversal states and gives the operator the buttons for another try. The
// timer is left to the caller: for a result, handle stops it further down.
void PaymentExpressTransport::cancelled(Tender& tender)
{
    tender.bCancelling = false;
    tender.bReverseTran = false;
    tender.enable(TenderButton::Cancel);
    tender.enable(TenderButton::ToPinpad);
    tender.hide(TenderButton::ToManual);
    tender.setLines(QStringLiteral("TRANS CANCELLED"), QStringLiteral("Try again?"));
}

// A reply is either a result, handled first and ending in a return, or a display update. The tests
// on a result are mostly separate ifs, so one text can pass several of them and still reach the
// common ending, where it is applied as paid or unpaid. Only an approval leaves early.
void PaymentExpressTransport::handle(Tender& tender, const DpsReply& reply)
{
    // Code 55 with the text DECLINED shows as "(55) DECLINED"; without a code the text stands
    // alone.
    const auto prefixed = [](const QString& code, const QString& text) {
        return code.isEmpty() ? text : QLatin1Char('(') + code + QStringLiteral(") ") + text;
    };

    if (reply.hasResponseText) {
        const QString text = reply.responseText;
        // A code without a text is dropped, so it is neither shown nor matched by the code tests
        // below.
        const QString code = text.isEmpty() ? QString() : reply.reCo;
        tender.setLine1(prefixed(code, text));
        if (text == kAccepted)
            return approved(tender);
        if (code == QLatin1String("Z2") || code == QLatin1String("Z6")) {
            tender.setLine2(QStringLiteral("DPS is not on line!"));
            tender.stopTimer();
            tender.enable(TenderButton::Cancel);
            tender.hide(TenderButton::ToManual);
        }
        if (code == QLatin1String("14")) {
            tender.setLine2(QStringLiteral("Not a valid card no."));
            tender.stopTimer();
            tender.enable(TenderButton::Cancel);
            tender.hide(TenderButton::ToManual);
            tender.enable(TenderButton::ToPinpad);
        }
        if (code == QLatin1String("55")) {
            tender.stopTimer();
            tender.enable(TenderButton::Cancel);
            tender.hide(TenderButton::ToManual);
            tender.enable(TenderButton::ToPinpad);
        }
        if (text == QLatin1String("PINPAD OFFLINE")) {
            if (!tender.bSigReq) {
                tender.stopTimer();
                tender.enable(TenderButton::Cancel);
                tender.hide(TenderButton::ToManual);
            }
            tender.setLine2(QStringLiteral("EFTPOS offline"));
        }
        if (isCancelledText(text))
            cancelled(tender);
        if (text == QLatin1String("MERCH CARD ERROR")) {
            tender.stopTimer();
            tender.enable(TenderButton::Cancel);
            tender.enable(TenderButton::ToPinpad);
        }
        if (text == QLatin1String("Invalid Amount")) {
            tender.stopTimer();
            tender.enable(TenderButton::Cancel);
        }
        if (text == QLatin1String("ACCOUNT ERROR") || text == QLatin1String("Process Transaction Offline")) {
            tender.stopTimer();
            tender.enable(TenderButton::Cancel);
            tender.enable(TenderButton::ToPinpad);
        }
        if (text == QLatin1String("PRESENT/INSERT")) {
            tender.enable(TenderButton::Cancel);
            tender.enable(TenderButton::Clear);
            tender.setLine1(QStringLiteral("PRESENT/INSERT OR SWIPE CARD"));
        }
        if (text == QLatin1String("SIG DECLINED")) {
            tender.stopTimer();
            tender.enable(TenderButton::Cancel);
            tender.enable(TenderButton::ToPinpad);
        }
        if (text == QLatin1String("SIGNATURE OK Y/N?") || text == QLatin1String("SIGN RECEIPT")) {
            tender.MarkSlipSigned();
            tender.bSigReq = true;
            tender.enable(TenderButton::Cancel, false);
        } else {
            tender.enable(TenderButton::Cancel);
        }
        const bool signatureAccepted = text == QLatin1String("SIG ACCEPTED");
        if (signatureAccepted)
            tender.stopTimer();
        // SIGNATURE REQD and BUSY are not outcomes, so these two branches leave the timer running
        // for later polls. The remaining texts stop it and are applied to the tender.
        if (text == QLatin1String("SIGNATURE REQD")) {
            tender.bSigReq = true;
            tender.showButton(TenderButton::Yes, true, true);
            tender.showButton(TenderButton::No, true, true);
            tender.hide(TenderButton::ToManual);
            tender.MarkSlipSigned();
            // Must come after the test above, which has just enabled Cancel for this text.
            tender.enable(TenderButton::Cancel, false);
        } else if (text == QLatin1String("BUSY")) {
            tender.setLine1(QStringLiteral("Please wait ... busy."));
        } else {
            tender.stopTimer();
            if (signatureAccepted) {
                tender.bSigReq = false;
                // An accepted signature may belong to a reversal, which has to end in
                // ReversalApproved and not be added to what was paid.
                if (tender.bReverseTran)
                    return approved(tender);
                tender.ApplyTenderResult(tender.cardAmount(), true);
                // The card may cover only part of the sale. With 60 paid of 100 the lines are
                // cleared for the next payment; with 100 of 100 the EFTPOS part is marked done.
                if (tender.dAmtPaid != tender.dTotal)
                    tender.setLines({}, {});
                else
                    tender.bEFTPOSDone = true;
            } else {
                // A reversal that was not approved leaves what was paid as it is.
                if (tender.bReverseTran) {
                    // Left set, this would send the next approval down the reversal path instead
                    // of recording a payment.
                    tender.bReverseTran = false;
                    reversalSent_ = false;
                }
                tender.ApplyTenderResult(tender.cardAmount(), false);
            }
        }
        return;
    }

    // A display update: the pinpad's lines and its answer buttons.
    const QString text = reply.text1;
    // ACCEPTED is kept out of this branch because, even on a display update, it is handled as an
    // approval below.
    if (!text.isEmpty() && text != kAccepted) {
        // A default line that most branches below replace; PROCESSING NOW and SIGNATURE REQD keep
        // it, code included.
        tender.setLine1(prefixed(reply.reCo, text));
        tender.enable(TenderButton::Cancel);
        if (text == QLatin1String("PROCESSING NOW")) {
            tender.enable(TenderButton::Cancel, false);
            tender.enable(TenderButton::Clear, false);
        } else if (text == QLatin1String("PLEASE ENTER CARD NUMBER")) {
            tender.setLine1(QStringLiteral("ENTER CARD NO."));
        } else if (text == QLatin1String("CSC ON CARD")) {
            tender.setLines(QStringLiteral("CSC ON CARD Y/N"), {});
        } else if (text == QLatin1String("ENTER CARD CVC")) {
            tender.setLines(QStringLiteral("PLEASE ENTER CVC"), {});
        } else if (text == QLatin1String("SIGNATURE REQD")) {
            tender.bSigReq = true;
            tender.enable(TenderButton::Cancel, false);
        } else if (text == QLatin1String("PRESENT/INSERT")) {
            tender.enable(TenderButton::Cancel);
            tender.enable(TenderButton::Clear);
            tender.setLine1(QStringLiteral("PRESENT/INSERT OR SWIPE CARD"));
        } else if (isCancelledText(text)) {
            // While a reversal is out, the cancel text does not reset the tender: the reversal
            // state must last until its own result arrives.
            if (reversalSent_)
                tender.setLines(QStringLiteral("TRANS CANCELLED"), QStringLiteral("Please wait....."));
            else
                cancelled(tender);
        } else {
            tender.setLines(text, {});
            const bool signing = text == QLatin1String("SIGNATURE OK Y/N?") || text == QLatin1String("SIGN RECEIPT");
            if (signing) {
                tender.MarkSlipSigned();
                tender.bSigReq = true;
            }
            tender.enable(TenderButton::Cancel, !(signing || text == QLatin1String("SIG ACCEPTED")));
        }
    } else if (text == kAccepted) {
        tender.setLine1(text);
        approved(tender);
    }
    if (reply.button1 == QLatin1String("Yes")) {
        tender.showButton(TenderButton::Yes, true, true);
        tender.screen().button(TenderButton::Yes).caption = reply.button1;
        // The client may offer Yes alone; the No button appears only when it names a second one,
        // and then carries that name.
        if (!reply.button2.isEmpty()) {
            tender.showButton(TenderButton::No, true, true);
            tender.screen().button(TenderButton::No).caption = reply.button2;
        }
        tender.hide(TenderButton::ToManual);
    }
    // Comes after the branches above because setLines there also writes the second line and would
    // wipe this text.
    if (reply.hasText2)
        tender.setLine2(reply.text2);
    if (reply.button2 == QLatin1String("Manual")) {
        tender.showButton(TenderButton::ToManual, true, true);
        tender.screen().button(TenderButton::ToManual).caption = QStringLiteral("Manual entry");
    }
}

// ---- The start of day

void PaymentExpressTransport::startOffline(StartOfDay& day)
{
    day.timerOn = false;
    day.status = QStringLiteral("DPS Payment Express is offline.");
}

// True means only that opening has begun, so the caller still has to watch the link. False covers
// both a link already up and a missing host; only the latter sets a status.
bool PaymentExpressTransport::connectForStart(StartOfDay& day)
{
    if (link() == Link::Up)
        return false;
    if (endpoint_.host.isEmpty()) {
        day.status = ConnectionNotPossibleText;
        return false;
    }
    link_.open(endpoint_.host, endpoint_.port, std::chrono::milliseconds(5000));
    return true;
}

bool PaymentExpressTransport::sendLogon(StartOfDay& day)
{
    day.timerOn = true;
    day.logonInProgress = true;
    if (send(dpsLogon(merchantId_)))
        return true;
    startOffline(day);
    return false;
}

bool PaymentExpressTransport::sendCutover(StartOfDay& day)
{
    if (!send(dpsCutover(merchantId_))) {
        startOffline(day);
        return false;
    }
    // Set only once the message has gone, since pollStart uses this flag and enquiryRunning to
    // choose who reads the replies.
    day.cutoverRunning = true;
    day.timerOn = true;
    return true;
}

bool PaymentExpressTransport::sendEnquiry(StartOfDay& day, const QDate& settleDate)
{
    if (!send(dpsEnquiry(merchantId_, settleDate))) {
        startOffline(day);
        return false;
    }
    day.enquiryRunning = true;
    day.timerOn = true;
    return true;
}

void PaymentExpressTransport::pollStart(StartOfDay& day)
{
    if (day.enquiryRunning || day.cutoverRunning)
        PollDPSJournal(day);
    else
        PollDPSLogon(day);
}

// Bytes of an unfinished message count as data too, so takeReply may still return nothing after
// this says true.
bool PaymentExpressTransport::dataWaiting()
{
    link_.gather(10);
    return !link_.buffer().isEmpty();
}

void PaymentExpressTransport::PollDPSLogon(StartOfDay& day)
{
    // The connection counts as on only once a logon has been accepted: a tick without a reply
    // says nothing of it.
    if (link() != Link::Up || !dataWaiting())
        return;
    bool ended = false;
    const std::optional<DpsReply> reply = takeReply(&ended);
    if (!reply)
        return;
    day.logonInProgress = false;
    if (reply->hasResponseText) {
        const QString text = reply->responseText;
        // Decided afresh by each result, so a refusal after an earlier success turns EFTPOS off
        // again.
        day.eftposOn = text == kAccepted;
        if (text == QLatin1String("PINPAD OFFLINE")) {
            day.timerOn = false;
            day.status = QStringLiteral("Pinpad offline. Please contact DPS Payment Express or reconnect.");
        } else if (text == QLatin1String("Transaction Completed")) {
            day.timerOn = false;
            day.status = QStringLiteral("Settlement cutover successful.");
            day.eftposOn = true;
        } else if (text == QLatin1String("TRANSMISSION ERROR")) {
            day.timerOn = false;
            day.status = QStringLiteral("Connection to DSP Express could not be made. Contact their help desk");
        } else if (text == QLatin1String("BUSY")) {
            day.timerOn = false;
            day.status = QStringLiteral("Pinpad is busy.  You need to complete/cancel an interrupted sig req+ 'd transaction.");
        }
    } else {
        day.eftposOn = false;
    }
    if (day.eftposOn) {
        day.status = QStringLiteral("DPS - Payment Express logon successful.");
        day.timerOn = false;
        day.balances.enabled = true;
        day.cutover.enabled = true;
    } else if (day.timerOn) {
        // Reached only by a reply that neither accepted the logon nor stopped the timer, so the
        // refusal messages above are kept. At tick 9 it still says to wait; at tick 10 it gives
        // up.
        if (day.tick < 10) {
            day.status = QStringLiteral("Connecting to DPS Payment Express - please wait.");
        } else {
            day.status = QStringLiteral("Could not connect.  Contact DPS Payment Express.");
            day.timerOn = false;
        }
    }
}

void PaymentExpressTransport::PollDPSJournal(StartOfDay& day)
{
    // Counted before the early returns, so polls without a link or a reply also use up the limits
    // below.
    ++day.tick;
    if (link() != Link::Up || !dataWaiting())
        return;
    bool ended = false;
    const std::optional<DpsReply> reply = takeReply(&ended);
    if (!reply)
        return;
    // The limits are tested only when a reply has been read. An enquiry goes on at tick 20 and
    // ends at 21, or sooner on the declined display; a cutover goes on at tick 4 and ends at 5.
    if (day.enquiryRunning
        && (day.tick > 20 || (!reply->hasResponseText && reply->text1 == QLatin1String("CANNOT COMPLETE DECLINED")))) {
        day.timerOn = false;
        day.enquiryRunning = false;
    }
    if (day.cutoverRunning && day.tick > 4) {
        day.timerOn = false;
        day.cutoverRunning = false;
    }
}

} // namespace pos
