// The Smartlink agent's frames, commands and replies, and the transport that exchanges them.
#include "pos/Smartlink.h"

#include <QRandomGenerator>

#include "pos/TcpLinkState.h"
#include "pos/Tender.h"
#include "pos/TerminalAmount.h"

namespace pos {

namespace {

using sys::Money;

// Seven bytes with its CR. takeSmartlinkReply looks for all seven, and the byte count is read from
// offset 7 on.
const QByteArray kHeader = QByteArrayLiteral("PIPC16\r");
const QString kAccepted = QStringLiteral("ACCEPTED");
const QString kPaymarkOffline = QStringLiteral("Paymark is offline.");

// Builds a function call as text. A parameter is left out when its string is null, not when it is
// empty, so the default arguments drop it. "Card.Purchase" with reference "71234567" and cents
// "1050" gives: ExecuteFunction, , Function="Card.Purchase",POSReferenceID="71234567",
// Amount.Total="1050".
QByteArray call(const QString& function, const QString& reference = {}, const QString& cents = {})
{
    QString text = QStringLiteral("ExecuteFunction, , Function=\"") + function + QLatin1Char('"');
    if (!reference.isNull())
        text += QStringLiteral(",POSReferenceID=\"") + reference + QLatin1Char('"');
    if (!cents.isNull())
        text += QStringLiteral(", Amount.Total=\"") + cents + QLatin1Char('"');
    return text.toLatin1();
}

} // namespace

// ---- Frames and commands

QByteArray smartlinkFrame(const QByteArray& message)
{
    // The count covers the message alone, without header or CRs, so "Reset" goes out as "PIPC16",
    // CR, "00000005", CR, "Reset".
    return kHeader + QByteArray::number(message.size()).rightJustified(8, '0') + '\r' + message;
}

// Each pass either returns or removes at least the header's seven bytes, so the loop ends. A reply
// still short of its count stays in `buffer` untouched and is parsed again from its header on the
// next call, once more bytes have been gathered.
std::optional<QByteArray> takeSmartlinkReply(QByteArray& buffer)
{
    for (;;) {
        const qsizetype start = buffer.indexOf(kHeader);
        if (start < 0) {
            // Keep what may be the start of a header still coming.
            if (buffer.size() > kHeader.size())
                buffer.remove(0, buffer.size() - kHeader.size());
            return std::nullopt;
        }
        // Bytes before the header belong to no frame. With them gone, the offsets below count from
        // the start of the buffer.
        if (start > 0)
            buffer.remove(0, start);
        const qsizetype countEnd = buffer.indexOf('\r', kHeader.size());
        if (countEnd < 0) {
            // Up to 23 bytes without the second CR may still be a count line on its way. Beyond
            // that only the header is removed, so that a real header further on is still found.
            if (buffer.size() > kHeader.size() + 16)
                buffer.remove(0, kHeader.size());  // no count line: not a frame
            else
                return std::nullopt;
            continue;
        }
        bool ok = false;
        const qsizetype count = buffer.mid(kHeader.size(), countEnd - kHeader.size()).trimmed().toLongLong(&ok);
        // The bound keeps a damaged count from holding up the replies behind it while bytes that
        // never come are waited for. Again only the header goes, and the search resumes right
        // after it.
        if (!ok || count < 0 || count > kMaxSmartlinkReply) {
            buffer.remove(0, kHeader.size());
            continue;
        }
        // For a five-byte message with an eight-digit count, `countEnd` is 15, the message starts
        // at 16 and the frame is whole at 21 bytes.
        if (buffer.size() < countEnd + 1 + count)
            return std::nullopt;
        QByteArray message = buffer.mid(countEnd + 1, count);
        buffer.remove(0, countEnd + 1 + count);
        return message;
    }
}

// Two different draws cannot give the same reference: where the longer draw's padding starts again
// at 1, the shorter one's has already reached 2 or more. At most seven digits are appended, so
// `digit` stays a single character. A draw must be positive, as a minus sign would count as a
// character.
QString smartlinkReference(int draw)
{
    QString reference = QString::number(draw);
    for (int digit = 1; reference.size() < 8; ++digit)
        reference += QString::number(digit);
    return reference;
}

QString newSmartlinkReference()
{
    // The upper bound is exclusive, so 10000000 is the highest draw. Nothing remembers earlier
    // draws, so a reference can come up again.
    return smartlinkReference(int(QRandomGenerator::global()->bounded(1, 10000001)));
}

QByteArray smartlinkPurchase(const QString& reference, Money amount)
{
    return call(QStringLiteral("Card.Purchase"), reference, terminalCents(amount));
}

QByteArray smartlinkRefund(const QString& reference, Money amount)
{
    // The sign is turned in whole cents, before the amount becomes text: -1050 cents reaches
    // terminalCents as 1050, and 1050 as -1050.
    return call(QStringLiteral("Card.Refund"), reference, terminalCents(Money::fromCents(-amount.cents())));
}

QByteArray smartlinkReset()
{
    // A bare word and not an ExecuteFunction call. PollSmartlink knows its answer by the first
    // field, "Reset".
    return QByteArrayLiteral("Reset");
}

QByteArray smartlinkResultRequest()
{
    return call(QStringLiteral("Journal.GetTransResult"));
}

QByteArray smartlinkLogon(const QString& reference)
{
    return call(QStringLiteral("Acquirer.Logon"), reference);
}

QByteArray smartlinkReprint()
{
    return call(QStringLiteral("Journal.ReprintReceipt"));
}

QByteArray smartlinkUpload()
{
    return call(QStringLiteral("Acquirer.UploadOfflineTxs"));
}

QByteArray smartlinkEnquiry(const QString& reference)
{
    return call(QStringLiteral("Acquirer.Settlement.Inquiry"), reference);
}

QByteArray smartlinkCutover(const QString& reference)
{
    return call(QStringLiteral("Acquirer.Settlement.Cutover"), reference);
}

// ---- Replies

SmartlinkReply parseSmartlinkReply(const QString& reply)
{
    // In the reply Card.Purchase,OK,Result="00-ACCEPTED",1 the status is OK, the third field is
    // cut to Result="00-ACCEPTED, then to 00-ACCEPTED after its quote and to ACCEPTED after its
    // first "-". Fields that the reply does not have stay empty.
    SmartlinkReply r;
    const qsizetype c1 = reply.indexOf(QLatin1Char(','));
    if (c1 < 0) {
        r.firstField = reply;
        return r;
    }
    r.firstField = reply.left(c1);
    r.rest = reply.mid(c1 + 1);
    const qsizetype c2 = reply.indexOf(QLatin1Char(','), c1 + 1);
    if (c2 < 0) {
        // A reply of two fields, such as "Reset,OK", ends here with an empty result.
        r.status = r.rest.trimmed();
        return r;
    }
    r.status = reply.mid(c1 + 1, c2 - c1 - 1).trimmed();
    const qsizetype c3 = reply.indexOf(QLatin1Char(','), c2 + 1);
    QString field;
    // With nothing between the two commas the length would be -1, which mid() takes as "to the end
    // of the string"; the lower bound of 0 gives an empty field instead.
    if (c3 >= 0) {
        // The field ends one character before the comma: its closing quote.
        field = reply.mid(c2 + 1, std::max<qsizetype>(0, c3 - c2 - 2));
    } else {
        // The last field: an approval must not read as a decline for want of a comma after it.
        field = reply.mid(c2 + 1).trimmed();
        if (field.endsWith(QLatin1Char('"')))
            field.chop(1);
    }
    // indexOf gives -1 when the character is missing, and adding 1 makes that 0, so a field
    // without a quote or a "-" is kept whole. Only the first "-" cuts: "05-NOT-VALID" becomes
    // "NOT-VALID".
    field = field.mid(field.indexOf(QLatin1Char('"')) + 1);
    r.result = field.mid(field.indexOf(QLatin1Char('-')) + 1);
    return r;
}

// ---- The transport

SmartlinkTransport::SmartlinkTransport() = default;

SmartlinkTransport::~SmartlinkTransport() = default;

bool SmartlinkTransport::loadSettings(const EftposSettings& settings)
{
    bool ok = false;
    const uint port = settings.merchantId.trimmed().toUInt(&ok);
    // The range is checked before the cast, because quint16 would wrap: 70000 would become port
    // 4464. 0 stands for "no usable port", and connectForStart refuses to open with it.
    port_ = ok && port > 0 && port <= 65535 ? quint16(port) : 0;
    return port_ != 0;
}

void SmartlinkTransport::connect()
{
    log_.open(NitroLogFile);
    link_.open(QStringLiteral("127.0.0.1"), port_, std::chrono::milliseconds(60000));
}

EftposTransport::Link SmartlinkTransport::link()
{
    return tcpLinkState(link_);
}

void SmartlinkTransport::disconnect()
{
    link_.close();
    log_.close();
}

bool SmartlinkTransport::SendSmartlinkCommand(const QByteArray& command)
{
    // Only a command the link took is logged, and without its frame.
    if (!link_.write(smartlinkFrame(command)))
        return false;
    log_.line(QString::fromLatin1(command));
    return true;
}

// On failure this also undoes what sendRequest did to the buttons: with Clear and Cancel still
// disabled and the timer stopped, the operator would have no way on. It matters most when
// timedReset fails in the middle of a wait.
bool SmartlinkTransport::sendFromTender(Tender& tender, const QByteArray& command)
{
    if (SendSmartlinkCommand(command))
        return true;
    tender.stopTimer();
    tender.screen().balanceText = QStringLiteral("Reset Smartlink.");
    tender.setLines(QStringLiteral("Transaction cancelled."), QStringLiteral("Try again or cancel."));
    tender.enable(TenderButton::Clear);
    tender.enable(TenderButton::Cancel);
    tender.enable(TenderButton::ToPinpad);
    return false;
}

bool SmartlinkTransport::sendRequest(Tender& tender, Money amount)
{
    // Gathering first brings in what has arrived but is not yet in the buffer, so that the clear
    // removes that too. A late "ACCEPTED" left there would be read as the approval of this
    // payment.
    link_.gather(0);
    link_.buffer().clear();  // what an earlier request left unread is no answer to this one
    const QString reference = newSmartlinkReference();
    const QByteArray command = tender.bIsRefund ? smartlinkRefund(reference, amount) : smartlinkPurchase(reference, amount);
    if (!sendFromTender(tender, command))
        return false;
    // The wait begins only once the command is out. Clear and Cancel stay disabled until
    // PollSmartlink reads an outcome or a send fails.
    tender.startTimer();
    tender.enable(TenderButton::Clear, false);
    tender.enable(TenderButton::Cancel, false);
    return true;
}

bool SmartlinkTransport::sendReversal(Tender& tender, Money amount)
{
    (void)tender;
    (void)amount;
    // Nothing is sent and the tender is left as it was, in keeping with hasReversal().
    return false;
}

// Takes at most one reply a call; further ones wait in the buffer for the next tick. `logEmpty`
// makes a tick without a reply leave an empty line in the log, as the tender's polling does and
// the start of day's does not.
std::optional<SmartlinkReply> SmartlinkTransport::readReply(bool logEmpty)
{
    if (link_.state() == comms::TcpLink::Connected)
        link_.gather(10);
    // The buffer is read even when the link is down, so a reply that came in whole before the link
    // dropped still counts.
    const std::optional<QByteArray> bytes = takeSmartlinkReply(link_.buffer());
    const QString text = bytes ? QString::fromLatin1(*bytes) : QString();
    if (logEmpty || !text.isEmpty())
        log_.line(text);
    // A frame that announces 0 bytes ends here too, and is treated as no reply.
    if (text.isEmpty())
        return std::nullopt;
    return parseSmartlinkReply(text);
}

// Sends the reset and then asks for the transaction's result, without waiting between the two;
// both answers are read by later polls. The buffer is not cleared, unlike in sendRequest, so a
// payment reply that is merely late is still taken.
void SmartlinkTransport::timedReset(Tender& tender)
{
    if (!sendFromTender(tender, smartlinkReset()))
        return;
    log_.line(QStringLiteral("sent Reset"));
    if (!sendFromTender(tender, smartlinkResultRequest()))
        return;
    log_.line(QStringLiteral("sent GetTransResult message"));
    tender.startTimer();
    // Without this the count would still be at kResetTicks on the next poll and another reset
    // would go out.
    tender.i = 0;
}

void SmartlinkTransport::poll(Tender& tender)
{
    if (tender.i >= kResetTicks)
        timedReset(tender);
    // Runs in the same tick as a reset, so a reply already waiting is handled at once.
    PollSmartlink(tender);
}

void SmartlinkTransport::PollSmartlink(Tender& tender)
{
    using B = TenderButton;
    const std::optional<SmartlinkReply> reply = readReply(true);
    if (!reply)
        return;
    // Tested before the status and the result: "Reset,OK" has a good status but no result, and
    // further down it would be applied to the tender as a decline.
    if (reply->firstField == QLatin1String("Reset")) {
        if (reply->rest == QLatin1String("OK")) {
            tender.setLines(QStringLiteral("Smartlink was reset"), QStringLiteral("TRY AGAIN?"));
            tender.enable(B::ToPinpad);
            // The timer is left running here, so the answer to the result request can still be
            // read after the reset's.
            tender.i = 0;
        } else {
            tender.setLine1(QStringLiteral("Resetting"));
        }
        return;
    }
    // The status tells whether the call itself worked; the card's result is looked at only when it
    // did.
    if (reply->status != QLatin1String("OK")) {
        tender.enable(B::Cancel);
        tender.stopTimer();
        return;
    }
    if (reply->result == kAccepted) {
        tender.setLine1(kAccepted);
        tender.stopTimer();
        if (tender.bReverseTran)
            tender.ReversalApproved();
        else
            tender.ApplyTenderResult(tender.cardAmount(), true);
        return;
    }
    // An "OK" that is not "ACCEPTED" is no approval, so the operator is shown "FAILED" instead;
    // other results are shown as they came.
    tender.setLines(reply->result == QLatin1String("OK") ? QStringLiteral("FAILED") : reply->result,
                    QStringLiteral("TRY AGAIN?"));
    tender.enable(B::Accept, false);
    tender.enable(B::Clear);
    tender.enable(B::Cancel);
    tender.stopTimer();
    tender.enable(B::ToPinpad);
    tender.i = 0;
    tender.ApplyTenderResult(tender.cardAmount(), false);
}

// ---- The start of day

bool SmartlinkTransport::connectForStart(StartOfDay& day)
{
    // Set before the checks, so the start screen gets the short interval even when no connection
    // is opened. False covers both a missing port and a link that is already up.
    day.timerInterval = 100;
    if (port_ == 0 || link() == Link::Up)
        return false;
    link_.open(QStringLiteral("127.0.0.1"), port_, std::chrono::milliseconds(5000));
    return true;
}

bool SmartlinkTransport::sendFromStart(StartOfDay& day, const QByteArray& command)
{
    if (link_.write(smartlinkFrame(command)))
        return true;
    // Replaces whatever the status line held, so callers write their own text only after a send
    // that worked.
    day.status = kPaymarkOffline;
    day.timerOn = false;
    return false;
}

bool SmartlinkTransport::startRequest(StartOfDay& day, const QByteArray& command)
{
    // What an earlier request left unread is no answer to this one.
    link_.gather(0);
    link_.buffer().clear();
    if (!sendFromStart(day, command))
        return false;
    day.timerOn = true;
    return true;
}

bool SmartlinkTransport::sendLogon(StartOfDay& day)
{
    // A failed send returns before the flag and the text are set, which leaves "Paymark is
    // offline." on the screen.
    if (!startRequest(day, smartlinkLogon(newSmartlinkReference())))
        return false;
    day.logonInProgress = true;
    day.status = QStringLiteral("Please wait. Connecting to Paymark.");
    return true;
}

bool SmartlinkTransport::sendEnquiry(StartOfDay& day, const QDate& settleDate)
{
    (void)settleDate;
    if (!startRequest(day, smartlinkEnquiry(newSmartlinkReference())))
        return false;
    // Makes pollStart read the next reply as the enquiry's. The settlement date is not part of the
    // command.
    day.enquiryRunning = true;
    return true;
}

bool SmartlinkTransport::sendCutover(StartOfDay& day)
{
    return startRequest(day, smartlinkCutover(newSmartlinkReference()));
}

void SmartlinkTransport::pollStart(StartOfDay& day)
{
    // Without an enquiry running, replies go to PollSmartlinkLogon.
    if (!day.enquiryRunning) {
        PollSmartlinkLogon(day);
        return;
    }
    // The enquiry ends with its reply, so that the replies after it are read as they come.
    const std::optional<SmartlinkReply> reply = readReply(false);
    if (!reply)
        return;
    day.enquiryRunning = false;
    day.timerOn = false;
    if (reply->status == QLatin1String("OK") && reply->result == kAccepted)
        day.status = QStringLiteral("Settlement enquiry complete.");
    else
        day.status = QStringLiteral("Error :  ") + reply->result + QLatin1Char(' ')
                     + QStringLiteral("Paymark connection failed. Check with Paymark.");
}

void SmartlinkTransport::PollSmartlinkLogon(StartOfDay& day)
{
    const std::optional<SmartlinkReply> reply = readReply(false);
    // A reply whose status is not OK is passed over and the timer runs on, so polling continues
    // until a reply with a good status comes, whatever its result.
    if (!reply || reply->status != QLatin1String("OK"))
        return;
    day.logonInProgress = false;
    day.timerOn = false;
    if (reply->result != kAccepted) {
        day.status = QStringLiteral("Error :  ") + reply->result + QLatin1Char(' ')
                     + QStringLiteral("Paymark connection failed. Check with Paymark.");
        return;
    }
    day.status = QStringLiteral("Paymark connection is : ") + reply->result;
    day.balances = {true, QStringLiteral("Settlement Enq.")};
    day.cutover = {true, QStringLiteral("Settlement cutover")};
    // Both commands go out after polling has stopped, so their replies are not read here; the next
    // startRequest clears them away. If either send fails, sendFromStart replaces the status text,
    // and a failed reprint also skips the upload.
    if (sendFromStart(day, smartlinkReprint())) {
        day.status += QStringLiteral(" Last transaction reprinted.");
        sendFromStart(day, smartlinkUpload());
    }
}

} // namespace pos
