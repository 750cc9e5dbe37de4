// The serial two-way terminals: frames, their reading, and the transport of the tender and the
// start of day.
#include "pos/SerialTwoWay.h"

#include <QHash>

#include "platform/system/Clock.h"
#include "pos/Tender.h"
#include "pos/TerminalAmount.h"

namespace pos {

namespace {

using sys::Money;

// Fills the amount fields that a request leaves unused, so the amount in use keeps its place in
// the body.
const QByteArray kZeros12(12, '0');
// The most a frame may grow to without its ETX before the bytes are taken for noise.
constexpr qsizetype kMaxFrame = 1024;
// A request the terminal has not finished with within this many seconds has failed.
constexpr int kDeadlineSeconds = 60;

const QString kIdle = QStringLiteral("PAYMARK EFTPOS");
const QString kApproved = QStringLiteral("APPROVED");
const QString kAccepted = QStringLiteral("ACCEPTED");
const QString kTryAgain = QStringLiteral("TRY AGAIN?");
const QString kPleaseTryAgain = QStringLiteral("PLEASE TRY AGAIN");
const QString kConnectionLost = QStringLiteral("Connection lost. Reconnect and try again.");
const QString kSentAck = QStringLiteral("Sent \\06");

// The log's picture of a frame: STX and ETX are written out as \02 and \03, and the check
// character is computed again from the body. The bytes really sent come from serialFrame.
QString sentLine(const QByteArray& body)
{
    return QStringLiteral("Sent  \\02") + QString::fromLatin1(body) + QStringLiteral("\\03")
           + QChar::fromLatin1(ComputeLRC(body));
}

// Maps the letters-only text that NormaliseSerialText leaves back to a text with spaces, class
// letter included, so that HandleSerialMessage can compare whole phrases: "DREMOVECARD" becomes
// "DREMOVE CARD". The lookup needs the entire string to match, so each cut or doubled form has its
// own key. The table is built on first use.
const QHash<QString, QString>& tenderTexts()
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        const QString swipeInsert = QStringLiteral("DSWIPE INSERT OR PRESENT CARD");
        const QString paymark = QStringLiteral("DPAYMARK EFTPOS");
        t.insert(QStringLiteral("DPROCESSINGNOW"), QStringLiteral("DPROCESSING NOW"));
        // The idle display also arrives doubled or cut short; these forms have to become one text,
        // because the idle display is what ends a tender.
        for (const char* s : {"DPAYMARKEFTPOSDPAYMARKEFTPOS", "DPAYMARKEFTPOSDPAYMAR", "DPAYMARKEFTPOS"})
            t.insert(QString::fromLatin1(s), paymark);
        t.insert(QStringLiteral("DSWIPEORINSERTCARD"), QStringLiteral("DSWIPE OR INSERT CARD"));
        for (const char* s : {"DSWIPEINSERTORPR", "DSWIPEINSERTORPRESENTC", "DSWIPEINSERTORPRESENTCARD",
                              "DSWIPEINSERTORPRESEN", "DSWIPEINSERTORPRESENT", "DSWIPEINSERT"})
            t.insert(QString::fromLatin1(s), swipeInsert);
        const char* pairs[][2] = {
            {"DPRESENTINSERTORSWIPECARD", "DPRESENT INSERT OR SWIPE CARD"},
            {"DREMOVECARD", "DREMOVE CARD"},
            {"DPLEASEWAIT", "DPLEASE WAIT"},
            {"DENTERPIN", "DENTER PIN"},
            {"DACCOUNTERROR", "DACCOUNT ERROR"},
            {"DOVERSYSLIMIT", "DOVER SYSTEM LIMIT"},
            {"DPINTRYEXCEEDED", "DPIN TRIES EXCEEDED"},
            {"DOVERCASHLIMIT", "DOVER CASH LIMIT"},
            {"DPHONEFORAUTH", "DPHONE FOR AUTHORISATION"},
            {"DMERCHCARDERROR", "DMERCHANT CARD ERROR"},
            {"DSWIPEMERCHANTCARD", "DSWIPE MERCHANT CARD"},
            {"DENTERMERCHANTPIN", "DENTER MERCHANT PIN"},
            {"DMERCHANTPINERR", "DMERCHANT PIN ERROR"},
            {"DPLEASETRYAGAIN", "DPLEASE TRY AGAIN"},
            {"TCARDTYPEERROR", "TCARD TYPE ERROR"},
            {"DAWAITINGACCOUNT", "DAWAITING ACCOUNT"},
            {"DSYSTEMSFAULT", "DSYSTEMS FAULT"},
            {"DPRINTERINSERTPAPER", "DPRINTER INSERT PAPER"},
            {"DINCORRECTPIN", "DINCORRECT PIN"},
            {"DAWAITINGPIN", "DAWAITING PIN"},
            {"DMERCHANTCARD", "DMERCHANT CARD"},
            {"DAWAITINGMERPIN", "DAWAITING MER PIN"},
            {"DTRANSCANCELLED", "DTRANS CANCELLED"},
            {"TTLDECLINED", "TTL DECLINED"},
            {"DSIGDECLINED", "DSIG DECLINED"},
            {"TTIDECLINED", "TTI DECLINED"},
            {"DSIGNRECEIPT", "DSIGN RECEIPT"},
            {"DSIGACCEPTED", "DSIG ACCEPTED"},
            {"DCARDNOERROR", "DCARD NO ERROR"},
            {"DSELECTACCOUNT", "DSELECT ACCOUNT"},
            {"DPINOROK", "DPIN OR OK"},
            {"DSIGNATUREOK", "DSIGNATURE OK?"},
            {"TSIGACCEPTED", "TSIG ACCEPTED"},
            {"DCARDTYPEERROR", "DCARD TYPE ERROR"},
            {"DINSERTCARD", "DINSERT CARD"},
            {"TTCCANCELLED", "TCANCELLED"},
            {"DSWIPECARD", "DSWIPE CARD"},
            {"TSDSIGDECLINED", "TSIGDECLINED"},
            {"TCARDNOERROR", "TCARD NO ERROR"},
        };
        for (const auto& p : pairs)
            t.insert(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]));
        return t;
    }();
    return texts;
}

} // namespace

// ---- Frames

char ComputeLRC(const QByteArray& body)
{
    // XOR of the body bytes and then the ETX; the STX is not part of it. For the body "D00" the
    // two zeros cancel out, leaving 0x44 ^ 0x03 = 0x47, the letter G.
    char check = 0;
    for (char c : body)
        check ^= c;
    return char(check ^ SerialEtx);
}

QByteArray serialFrame(const QByteArray& body)
{
    QByteArray frame;
    // The three extra bytes are the STX, the ETX and the check character.
    frame.reserve(body.size() + 3);
    frame.append(SerialStx).append(body).append(SerialEtx).append(ComputeLRC(body));
    return frame;
}

QByteArray serialPurchaseBody(Money amount)
{
    // A purchase has its amount in the first of the three fields.
    return "TP001" + terminalCents(amount, 12).toLatin1() + kZeros12 + kZeros12;
}

QByteArray serialRefundBody(Money amount)
{
    // A refund has its amount in the third field. The head TR001 is the same as a reversal's, so
    // the place of the amount is what tells the two apart.
    return "TR001" + kZeros12 + kZeros12 + terminalCents(amount, 12).toLatin1();
}

QByteArray serialReversalBody(Money amount)
{
    // The head of a refund, but with the amount in the first field, as in the purchase it takes
    // back.
    return "TR001" + terminalCents(amount, 12).toLatin1() + kZeros12 + kZeros12;
}

QByteArray serialReplyBody(char letter)
{
    // The letter is the class being answered, so 'D' gives the body "D00".
    return QByteArray(1, letter) + "00";
}

// Takes one unit off the front of the buffer, or gives nothing when no whole unit is there; an
// unfinished frame stays in the buffer for the next call. Callers loop until nothing comes back,
// since one read may bring several units.
std::optional<SerialUnit> takeSerialUnit(QByteArray& buffer, int siScanLimit)
{
    for (;;) {
        if (buffer.isEmpty())
            return std::nullopt;
        const char first = buffer.at(0);
        if (first == SerialAck || first == SerialNak) {
            buffer.remove(0, 1);
            return SerialUnit{first == SerialAck ? SerialUnit::Ack : SerialUnit::Nak, {}};
        }
        // An SI throws away everything buffered behind it as well, not just its own byte.
        if (first == SerialSi) {
            buffer.clear();
            return SerialUnit{SerialUnit::Si, {}};
        }
        if (first != SerialStx) {
            buffer.remove(0, 1);  // noise between frames
            continue;
        }
        // The check character after the ETX must have arrived too: with STX, "I" and ETX buffered,
        // etx is 2 and the size 3, so the frame waits for its fourth byte. That byte is taken by
        // position, so it may have any value, even that of a control character.
        const qsizetype etx = buffer.indexOf(SerialEtx, 1);
        if (etx < 0 || etx + 1 >= buffer.size()) {
            // Without this limit, an STX whose ETX was lost would keep the buffer growing.
            if (buffer.size() > kMaxFrame)
                buffer.clear();
            return std::nullopt;  // the rest is still coming
        }
        SerialUnit unit{SerialUnit::Frame, buffer.left(etx + 2)};
        // The frame leaves the buffer before it is checked, so a bad one is not read again and the
        // next call starts behind it.
        buffer.remove(0, etx + 2);
        const QByteArray body = unit.bytes.mid(1, etx - 1);
        // A negative limit looks for an SI in frames of any length; otherwise only in frames whose
        // full size, with STX, ETX and check character, is within the limit.
        const bool scanned = siScanLimit < 0 || unit.bytes.size() <= siScanLimit;
        if (ComputeLRC(body) != unit.bytes.at(etx + 1)) {
            // A wrong check character costs only this frame, while an SI inside the body also
            // drops whatever is buffered after it.
            unit.kind = SerialUnit::BadFrame;
        } else if (scanned && body.contains(SerialSi)) {
            unit.kind = SerialUnit::BadFrame;
            buffer.clear();
        }
        return unit;
    }
}

// Keeps the codes 65 to 122, which are the letters and the few signs between Z and a; spaces,
// digits, STX and ETX fall out. The loop stops before the last byte because the check character
// may itself be a letter, such as the G that closes "D00", and would spoil the text.
QString NormaliseSerialText(const QByteArray& frame)
{
    QString letters;
    for (qsizetype k = 0; k + 1 < frame.size(); ++k) {
        const uchar c = uchar(frame.at(k));
        if (c >= 65 && c <= 122)
            letters.append(QChar::fromLatin1(char(c)));
    }
    return letters;
}

// A text that is not in the table comes back as it was, without spaces.
QString restoreTenderText(const QString& letters)
{
    return tenderTexts().value(letters, letters);
}

QString restoreStartText(const QString& letters, bool wolfstrike)
{
    QString text = letters;
    if (text == QLatin1String("DPROCESSINGNOW"))
        text = QStringLiteral("DPROCESSING NOW");
    else if (text == QLatin1String("DPAYMARKEFTPOS") || text == QLatin1String("DPAYMARKEFTPOSDPAYMARKEFTPOS"))
        text = QStringLiteral("DPAYMARK EFTPOS");
    if (wolfstrike && text != QLatin1String("DPROCESSING NOW")) {
        text = text.mid(text.indexOf(QLatin1Char('I')) + 1);
        if (text == kAccepted)
            text = QStringLiteral("IACCEPTED");
    }
    return text;
}

// ---- The transport

SerialTwoWayTransport::SerialTwoWayTransport(SerialKind kind) : kind_(kind) {}

// The location setting is used as the name of the serial port. A provider other than the two named
// is handled as Twoway, and a blank location gives false.
bool SerialTwoWayTransport::loadSettings(const EftposSettings& settings)
{
    if (settings.provider == QLatin1String("TWOWAY1"))
        kind_ = SerialKind::Twoway1;
    else if (settings.provider == QLatin1String("Wolfstrike"))
        kind_ = SerialKind::Wolfstrike;
    else
        kind_ = SerialKind::Twoway;
    sDevName = settings.location.trimmed();
    return !sDevName.isEmpty();
}

void SerialTwoWayTransport::connect()
{
    // An approval or a running deadline left from an earlier connection must not reach the next
    // tender. Whether the port opened is not returned here; link() tells.
    bTimerOn = bTranComplete = false;
    log_.open(TwowayLogFile);
    port_.open(sDevName);
}

EftposTransport::Link SerialTwoWayTransport::link()
{
    return port_.isOpen() ? Link::Up : Link::Down;
}

void SerialTwoWayTransport::disconnect()
{
    port_.close();
    log_.close();
}

void SerialTwoWayTransport::sendRaw(char byte)
{
    port_.write(QByteArray(1, byte));
}

// Sets bTimerOn, which lets PollSerial apply the deadline, and takes it back when the write fails.
// The deadline itself is set by the callers. The failure pointer is written to without a check, so
// it must not be null.
bool SerialTwoWayTransport::SendSerialFrame(const QByteArray& frame, QString* failure)
{
    bTimerOn = true;
    if (port_.write(frame))
        return true;
    log_.line(QStringLiteral("Failed in SendTwoWayMessage"));
    bTimerOn = false;
    *failure = kConnectionLost;
    return false;
}

bool SerialTwoWayTransport::SendSerialReply(char letter, QString* failure)
{
    return SendSerialFrame(serialFrame(serialReplyBody(letter)), failure);
}

// ---- The tender

bool SerialTwoWayTransport::SendSerialPayment(Tender& tender, const QByteArray& body)
{
    // The deadline and the tender's timer are started before the write, and the timer is stopped
    // again if the write fails. Cancel is disabled only once the request has gone out, so after a
    // failure the operator can still use it if it was enabled before.
    log_.line(sentLine(body));
    deadline_ = sys::now().addSecs(kDeadlineSeconds);
    tender.startTimer();
    QString failure;
    if (!SendSerialFrame(serialFrame(body), &failure)) {
        tender.stopTimer();
        tender.screen().balanceText = failure;
        return false;
    }
    tender.enable(TenderButton::Cancel, false);
    return true;
}

bool SerialTwoWayTransport::sendRequest(Tender& tender, Money amount)
{
    // Nothing goes to the terminal for an empty box but in refund mode.
    if (!tender.bIsRefund && tender.box(1).isZero())
        return false;
    // Forgets an approval noted for an earlier request; otherwise the next idle display would
    // count it for this one.
    bTranComplete = false;
    return SendSerialPayment(tender, tender.bIsRefund ? serialRefundBody(amount) : serialPurchaseBody(amount));
}

bool SerialTwoWayTransport::sendReversal(Tender& tender, Money amount)
{
    // What was paid is given back whatever the box shows now: after a payment in full it shows
    // a balance of 0.00.
    tender.bReverseTran = true;
    // Cleared as in sendRequest. bReverseTran, set just before, is what makes complete() take the
    // coming approval as a reversal and not as a payment.
    bTranComplete = false;
    if (SendSerialPayment(tender, serialReversalBody(amount)))
        return true;
    tender.say(QStringLiteral("Could not reverse the last transaction!"));
    return false;
}

void SerialTwoWayTransport::poll(Tender& tender)
{
    // HandleSerialMessage puts tender.i back to 0 for display and result messages and for an
    // approval, so the limit measures silence and not the length of the whole tender.
    if (tender.i >= tenderGiveUp()) {
        tender.stopTimer();
        if (bTranComplete) {
            // The terminal approved and never came back to its idle display: what it approved
            // counts, and the operator accepts it.
            tender.setLines(kApproved, QStringLiteral("Click Accept"));
            complete(tender);
            tender.showButton(TenderButton::Accept, true, true);
        } else {
            tender.setLines(QStringLiteral("TRANSACTION FAILURE"), kTryAgain);
            tender.enable(TenderButton::Accept, false);
        }
        // Both outcomes give the operator Clear and Cancel back, and the count starts afresh for
        // another attempt.
        tender.enable(TenderButton::Clear);
        tender.enable(TenderButton::Cancel);
        tender.i = 0;
        return;
    }
    // False means that the deadline has passed or the port has failed or been closed; in these
    // cases polling stops.
    if (!PollSerial(tender)) {
        tender.stopTimer();
        tender.setLines(QStringLiteral("CONNECTION FAILED."), QStringLiteral("CONNECT AND TRY AGAIN."));
        tender.enable(TenderButton::Cancel);
    }
}

bool SerialTwoWayTransport::PollSerial(Tender& tender)
{
    // The 60 seconds run from the request: the replies sent during a tender do not move the
    // deadline. Clearing bTimerOn keeps the same expired deadline from failing the next poll as
    // well.
    if (bTimerOn && sys::now() > deadline_) {
        bTimerOn = false;
        return false;
    }
    if (!port_.gather(10))
        return false;
    // With the limit of 43, a longer frame is accepted even with an SI in its body, as long as its
    // check character is right.
    while (const std::optional<SerialUnit> unit = takeSerialUnit(port_.buffer(), 43)) {
        switch (unit->kind) {
        case SerialUnit::Ack:
            break;
        // A NAK does not cause the request to be sent again; Twoway1 acknowledges it, and the
        // other kinds go on waiting.
        case SerialUnit::Nak:
            if (kind_ == SerialKind::Twoway1)
                sendRaw(SerialAck);
            break;
        case SerialUnit::Si:
        case SerialUnit::BadFrame:
            sendRaw(SerialNak);
            break;
        case SerialUnit::Frame: {
            const QString text = restoreTenderText(NormaliseSerialText(unit->bytes));
            log_.line(text);
            // A frame without letters gives an empty text, which must not be passed on because
            // HandleSerialMessage reads its first character.
            if (!text.isEmpty())
                HandleSerialMessage(tender, text);
            break;
        }
        }
        // Handling a message may have asked the screen to close or closed the port; what is still
        // buffered is then left unread.
        if (tender.screen().closeRequested || !port_.isOpen())
            break;
    }
    return port_.isOpen();
}

void SerialTwoWayTransport::ackAndReply(Tender& tender)
{
    // The terminal gets two answers, in this order: the single ACK byte for the frame, then a
    // "D00" frame of its own.
    sendRaw(SerialAck);
    QString failure;
    if (!SendSerialReply('D', &failure))
        tender.screen().balanceText = failure;
}

void SerialTwoWayTransport::complete(Tender& tender)
{
    // Cleared first so that one approval is counted once; a second idle display then finds nothing
    // to complete.
    bTranComplete = false;
    if (tender.bReverseTran) {
        tender.stopTimer();
        tender.ReversalApproved();
        return;
    }
    tender.ApplyTenderResult(tender.cardAmount(), true);
}

// Does nothing unless an approval has been noted and not yet counted.
void SerialTwoWayTransport::countApproval(Tender& tender)
{
    if (bTranComplete)
        complete(tender);
}

// The first letter chooses the branch: I, T or D. An approval is at first only noted in
// bTranComplete; as a rule it is counted when the terminal shows its idle display again, or by
// poll() when that display never comes. Every branch answers through ackAndReply, so a new branch
// must do so too. The text must not be empty.
void SerialTwoWayTransport::HandleSerialMessage(Tender& tender, const QString& text)
{
    using B = TenderButton;
    // Clears the second line first, so that an old hint does not remain under a new message.
    tender.setLine2({});
    log_.line(QStringLiteral("Received ") + text);
    const QChar cls = text.at(0);
    const bool ws = kind_ == SerialKind::Wolfstrike;
    // Lets the operator clear, cancel or, where asked for, send to the pinpad again, and blocks
    // Accept. It leaves the timer alone, so the terminal's later displays are still read.
    const auto retry = [&tender](bool toPinpad) {
        tender.enable(B::Clear);
        tender.enable(B::Cancel);
        if (toPinpad)
            tender.enable(B::ToPinpad);
        tender.enable(B::Accept, false);
    };
    const auto messageIn = [this](const QString& t) {
        log_.line(QStringLiteral("Message in  ") + t);
        log_.line(kSentAck);
    };

    if (cls == QLatin1Char('I')) {
        const QString t = text.mid(1, 20);
        if (t == kApproved) {
            messageIn(t);
            tender.i = 0;
            ackAndReply(tender);
            bTranComplete = true;
            // When the card covers the whole total, nothing is left to send. With 30.00 on the
            // card for a total of 50.00 the button stays as it is.
            if (tender.cardAmount() == tender.dTotal)
                tender.enable(B::ToPinpad, false);
        } else {
            ackAndReply(tender);
        }
        return;
    }

    if (cls == QLatin1Char('T')) {
        const QString t = text.mid(1);
        tender.i = 0;
        if (ws) {
            // On Wolfstrike all three texts note the approval; on the other kinds a plain ACCEPTED
            // is only logged and answered.
            if (t == kApproved || t == kAccepted || t == QLatin1String("SIG ACCEPTED")) {
                log_.line(t);
                tender.setLine1(t == QLatin1String("SIG ACCEPTED") ? kAccepted : t);
                ackAndReply(tender);
                bTranComplete = true;
            } else if (t == QLatin1String("SIG DECLINED") || t == QLatin1String("DECLINED")) {
                log_.line(t);
                ackAndReply(tender);
                retry(true);
            } else if (t == QLatin1String("CARD NO ERROR")) {
                log_.line(t);
                tender.setLines(QStringLiteral("CARD NUMBER ERROR"), kPleaseTryAgain);
                ackAndReply(tender);
                retry(true);
                // Of the refusals in this Wolfstrike branch, this is the one that ends polling;
                // after the others the idle display can still arrive.
                tender.stopTimer();
            } else if (t == QLatin1String("CANCELLED")) {
                log_.line(t);
                tender.setLines(QStringLiteral("TRANSACTION CANCELLED"), kPleaseTryAgain);
                ackAndReply(tender);
                retry(true);
            } else {
                log_.line(t);
                tender.setLines(t, kPleaseTryAgain);
                ackAndReply(tender);
            }
            return;
        }
        // From here on the other two kinds, whose texts and buttons differ from Wolfstrike's.
        if (t == kApproved) {
            tender.setLine1(kApproved);
            ackAndReply(tender);
            bTranComplete = true;
            return;
        }
        if (t == QLatin1String("CARD TYPE ERROR")) {
            tender.setLines(t, kTryAgain);
            ackAndReply(tender);
            retry(false);
        } else if (t == QLatin1String("SIG ACCEPTED")) {
            log_.line(t);
            tender.setLines(QStringLiteral("SIGNATURE ACCEPTED"), {});
            ackAndReply(tender);
            bTranComplete = true;
        } else if (t == kAccepted) {
            log_.line(t);
            ackAndReply(tender);
        } else if (t == QLatin1String("TI DECLINED") || t == QLatin1String("TL DECLINED")
                   || t == QLatin1String("TTI DECLINED") || t == QLatin1String("T DECLINED")) {
            // The class letter is already gone here: the table's "TTL DECLINED" arrives as "TL
            // DECLINED".
            tender.setLine2(t);
            ackAndReply(tender);
            retry(false);
        } else if (t == QLatin1String("XF DECLINED")) {
            ackAndReply(tender);
            retry(false);
        } else if (t == QLatin1String("CANCELLED")) {
            tender.setLines(QStringLiteral("TRAN CANCELLED"), kTryAgain);
            ackAndReply(tender);
            retry(false);
        } else if (t == QLatin1String("DECLINED")) {
            tender.setLines(t, kTryAgain);
            ackAndReply(tender);
            // Unlike retry(), this leaves Clear and Cancel as they are.
            tender.enable(B::Accept, false);
            tender.enable(B::ToPinpad);
        } else {
            ackAndReply(tender);
        }
        return;
    }

    if (cls == QLatin1Char('D')) {
        // Except on Wolfstrike the text is cut to 20 characters, so longer phrases must be
        // compared in their cut form: "SWIPE INSERT OR PRESENT CARD" arrives as "SWIPE INSERT OR
        // PRES".
        const QString t = ws ? text.mid(1) : text.mid(1, 20);
        // Shown as received; branches with a better wording overwrite it.
        tender.setLine1(t);
        tender.i = 0;
        // The idle display means the terminal is through with the transaction. A noted approval is
        // counted now; without one the attempt has failed and the operator may try again.
        if (t == kIdle) {
            ackAndReply(tender);
            messageIn(t);
            tender.stopTimer();
            if (bTranComplete) {
                complete(tender);
            } else {
                tender.setLines(t, kTryAgain);
                retry(true);
            }
        } else if (t == QLatin1String("PROCESSING NOW") || t == kAccepted) {
            // A Wolfstrike reversal ends at this ACCEPTED without waiting for the idle display.
            // The timer needs no stop here, as complete() stops it for a reversal.
            if (ws && t == kAccepted && bTranComplete && tender.bReverseTran) {
                ackAndReply(tender);
                complete(tender);
                return;
            }
            // These displays get an ACK of their own before the usual ACK and "D00".
            sendRaw(SerialAck);
            messageIn(t);
            ackAndReply(tender);
        } else if (t == QLatin1String("SIGN RECEIPT") || t == QLatin1String("SIG ACCEPTED")) {
            ackAndReply(tender);
            // On Wolfstrike an accepted signature completes an approval already noted. On the
            // other kinds the signature step withdraws the approval, so a later result, such as
            // SIG ACCEPTED in class T, has to note it again.
            if (ws) {
                if (t == QLatin1String("SIG ACCEPTED") && bTranComplete) {
                    tender.stopTimer();
                    complete(tender);
                }
            } else {
                bTranComplete = false;
            }
        } else if (t == QLatin1String("MERCHANT CARD") || t == QLatin1String("AWAITING MER PIN")) {
            tender.setLines(t, {});
            ackAndReply(tender);
        } else if (t == QLatin1String("INCORRECT PIN")) {
            ackAndReply(tender);
            tender.setLine2(kTryAgain);
            tender.enable(B::Cancel);
        } else if (t == QLatin1String("SYSTEM FAILURE") || t == QLatin1String("SYSTEM FAULT")) {
            ackAndReply(tender);
            tender.setLine2(QStringLiteral("CHECK TERMINAL"));
            // Polling ends here, so nothing the terminal sends afterwards is read for this
            // attempt.
            tender.stopTimer();
            if (t == QLatin1String("SYSTEM FAULT"))
                tender.enable(B::Cancel);
        } else if (t == QLatin1String("PRINTER INSERT PAPER")) {
            ackAndReply(tender);
            tender.setLine2(QStringLiteral("REPLACE ROLL"));
            tender.enable(B::Cancel);
        } else if (t == kPleaseTryAgain) {
            ackAndReply(tender);
            tender.stopTimer();
        } else if (t == QLatin1String("CARD NO ERROR")) {
            tender.setLines(QStringLiteral("CARD NUMBER ERROR"), kPleaseTryAgain);
            ackAndReply(tender);
            retry(true);
        } else if (t == QLatin1String("SWIPE INSERT OR PRESENT CARD")) {
            tender.setLines(QStringLiteral("SWIPE, INSERT OR"), QStringLiteral("PRESENT CARD"));
            ackAndReply(tender);
        } else if (t == QLatin1String("CARD TYPE ERROR")) {
            tender.setLines(t, kPleaseTryAgain);
            ackAndReply(tender);
            retry(true);
        } else if (t == QLatin1String("SWIPE INSERT") || t == QLatin1String("SWIPE INSERT OR PRES")) {
            tender.setLines(QStringLiteral("SWIPE INSERT OR"), QStringLiteral("PRESENT CARD"));
            ackAndReply(tender);
        } else if (t == QLatin1String("PRESENT INSERT OR SWIPE CARD")) {
            tender.setLines(QStringLiteral("PRESENT INSERT OR"), QStringLiteral("SWIPE CARD"));
            ackAndReply(tender);
        } else if (t == QLatin1String("CANCELLED")) {
            tender.setLines(QStringLiteral("TRAN CANCELLED"), kTryAgain);
            ackAndReply(tender);
            retry(true);
        } else if (t == QLatin1String("SIG DECLINED")) {
            tender.setLines(QStringLiteral("SIGNATURE DECLINED"), {});
            ackAndReply(tender);
            retry(false);
        } else if (t == QLatin1String("DECLINED")) {
            tender.setLines(t, {});
            ackAndReply(tender);
            tender.enable(B::Cancel);
            tender.enable(B::Accept, false);
        } else {
            // Prompts such as ENTER PIN or REMOVE CARD end up here: the first line already shows
            // them, and the terminal only needs its answer.
            log_.line(QStringLiteral("Message in  ") + t);
            ackAndReply(tender);
        }
        return;
    }

    // Any other class: acknowledged so the terminal goes on.
    ackAndReply(tender);
}

// ---- The start of day

bool SerialTwoWayTransport::connectForStart(StartOfDay& day)
{
    day.timerInterval = kind_ == SerialKind::Twoway ? 1000 : 800;
    bTimerOn = false;
    // Unlike connect() for a tender, the start of day fails when its log cannot be opened.
    if (!log_.open(TwowayLogFile))
        return false;
    return port_.open(sDevName);
}

// Shared by logon, enquiry and cutover, whose bodies are the single letters I, P and S. The tick
// count restarts with each request, and a failed write switches the timer off and puts the reason
// in the status.
bool SerialTwoWayTransport::sendStartRequest(StartOfDay& day, const QByteArray& body, bool logged)
{
    day.tick = 0;
    deadline_ = sys::now().addSecs(kDeadlineSeconds);
    day.timerOn = true;
    if (logged)
        log_.line(sentLine(body));
    QString failure;
    if (!SendSerialFrame(serialFrame(body), &failure)) {
        day.timerOn = false;
        day.status = failure;
        return false;
    }
    return true;
}

bool SerialTwoWayTransport::sendLogon(StartOfDay& day)
{
    day.logonInProgress = true;
    return sendStartRequest(day, "I", true);
}

bool SerialTwoWayTransport::sendEnquiry(StartOfDay& day, const QDate& settleDate)
{
    (void)settleDate;
    // While this is set, handleStart reports the closing display as the end of the enquiry and not
    // as a logon, and pollStart does not count silent ticks.
    day.enquiryRunning = true;
    return sendStartRequest(day, "P", false);
}

bool SerialTwoWayTransport::sendCutover(StartOfDay& day)
{
    return sendStartRequest(day, "S", false);
}

void SerialTwoWayTransport::pollStart(StartOfDay& day)
{
    // Reading comes before counting, so an answer that sets the tick to 0 in this poll leaves it
    // at 1. If the answer ended the wait, timerOn is already off and nothing is counted.
    PollSerialStart(day);
    // Outside a settlement run a terminal that stays silent is given up after its ticks.
    if (day.enquiryRunning || day.cutoverRunning || !day.timerOn)
        return;
    if (++day.tick >= startGiveUp()) {
        day.beep = true;
        day.status = NoResponseText;
        day.timerOn = false;
    }
}

void SerialTwoWayTransport::PollSerialStart(StartOfDay& day)
{
    if (!port_.gather(10)) {
        day.timerOn = false;
        day.status = QStringLiteral("CONNECTION FAILED.");
        return;
    }
    if (port_.buffer().isEmpty())
        return;
    // This logs the raw buffer before it is taken apart, so the start of an unfinished frame is
    // logged again at the next poll.
    if (kind_ != SerialKind::Twoway)
        log_.line(QStringLiteral("Received : ") + QString::fromLatin1(port_.buffer()));
    // The limit of -1 makes an SI in the body spoil a frame of any length, unlike in the tender.
    while (const std::optional<SerialUnit> unit = takeSerialUnit(port_.buffer(), -1)) {
        switch (unit->kind) {
        case SerialUnit::Ack:
            break;
        case SerialUnit::Nak:
            if (kind_ != SerialKind::Twoway) {
                sendRaw(SerialAck);
                log_.line(QStringLiteral("Received \\021"));
                log_.line(kSentAck);
            }
            break;
        case SerialUnit::Si:
        case SerialUnit::BadFrame:
            sendRaw(SerialNak);
            break;
        case SerialUnit::Frame:
        {
            const QString letters = NormaliseSerialText(unit->bytes);
            // The class letter is taken from the text before restoring, because restoreStartText
            // may cut it off for Wolfstrike, and the reply letter depends on it.
            handleStart(day, restoreStartText(letters, kind_ == SerialKind::Wolfstrike), letters.left(1));
            break;
        }
        }
        if (!port_.isOpen())
            return;
    }
}

// The one place that marks the terminal as logged on: it enables the settlement enquiry and
// cutover buttons and ends the wait.
void SerialTwoWayTransport::loggedOn(StartOfDay& day, const QString& status)
{
    day.status = status;
    day.eftposOn = true;
    day.logonInProgress = false;
    day.balances = {true, QStringLiteral("Settlement Enq.")};
    day.cutover = {true, QStringLiteral("Settlement cutover")};
    day.timerOn = false;
}

void SerialTwoWayTransport::handleStart(StartOfDay& day, const QString& text, const QString& sentClass)
{
    const bool ws = kind_ == SerialKind::Wolfstrike;
    // A Wolfstrike terminal's logon frames are answered in their own class.
    const char replyLetter = ws && sentClass == QLatin1String("I") ? 'I' : 'D';
    QString failure;
    const auto ackAndReply = [&](bool wsLine) {
        sendRaw(SerialAck);
        if (wsLine)
            log_.line(QStringLiteral("WS Sent \\06"));
        SendSerialReply(replyLetter, &failure);
        deadline_ = sys::now().addSecs(kDeadlineSeconds);
    };
    const QString enquiryDone = QStringLiteral("Settlement enquiry complete.");
    const QString paymarkOk = QStringLiteral("Connection to Paymark successful.");
    log_.line(QStringLiteral("Response ") + text);

    // Text is empty for a frame without letters, and also for a Wolfstrike frame with nothing
    // after its first I.
    if (text.isEmpty()) {
        day.status = QStringLiteral("Connection not established! Check terminal.");
        day.timerOn = false;
        return;
    }
    const QChar cls = text.at(0);
    if (cls == QLatin1Char('D')) {
        const QString t = text.mid(1).trimmed();
        day.status = QStringLiteral("Connecting : ") + t;
        log_.line(QStringLiteral("Received ") + text);
        if (t == kIdle || t == QLatin1String("EFTPOS")) {
            log_.line(QStringLiteral("Message in  ") + t);
            ackAndReply(false);
            log_.line(kSentAck);
            day.timerOn = false;
            // The enquiry is tested first, so that its closing display does not count as a logon.
            if (day.enquiryRunning)
                day.status = enquiryDone;
            else if (t == QLatin1String("EFTPOS"))
                loggedOn(day, QStringLiteral("Connection to EFTPOS (ANZ) successful."));
            else
                loggedOn(day, paymarkOk);
        } else if (!ws || t == QLatin1String("PROCESSING NOW") || t == kAccepted) {
            // The terminal is still at work: the silence count starts again and the timer runs on.
            ackAndReply(false);
            log_.line(QStringLiteral("Message in  ") + t);
            log_.line(kSentAck);
            day.tick = 0;
        } else {
            ackAndReply(true);
            if (day.enquiryRunning) {
                day.status = enquiryDone;
            } else if (t == kAccepted) {
                loggedOn(day, paymarkOk);
            }
        }
        return;
    }
    if (cls == QLatin1Char('I')) {
        const QString t = text.mid(1, 20).trimmed();
        if (ws) {
            ackAndReply(true);
            // An answer of this class ends the wait on Wolfstrike, whatever its text.
            day.timerOn = false;
            if (day.enquiryRunning)
                day.status = enquiryDone;
            else if (t == kAccepted)
                loggedOn(day, paymarkOk);
            else
                day.status = QStringLiteral("Connection to EFTPOS (ANZ) successful.");
            return;
        }
        ackAndReply(false);
        day.tick = 0;
        // Only APPROVED logs on here; other texts are answered, and the wait goes on.
        if (t == kApproved) {
            log_.line(QStringLiteral("Received ") + text);
            loggedOn(day, QStringLiteral("Connection established - status -  ") + t);
        }
        return;
    }
    ackAndReply(false);
    day.tick = 0;
    // This changes only the status: the timer stays on, and the idle display that follows closes
    // the enquiry.
    if (day.enquiryRunning && cls == QLatin1Char('S')) {
        const QString t = text.mid(1).trimmed();
        if (t == kApproved)
            day.status = QStringLiteral("Settlement - status -  ") + t;
    }
}

} // namespace pos
