// The NITRO records, and the transport that exchanges them with the interface program.
#include "pos/Nitro.h"

#include <QFile>
#include <QFont>
#include <QXmlStreamReader>

#include "platform/report/Document.h"
#include "platform/report/Output.h"
#include "pos/TcpLinkState.h"
#include "pos/Tender.h"
#include "pos/TerminalAmount.h"

namespace pos {

namespace {

using sys::Money;

// Builds the text records sent to the interface program, cuts its replies out of a byte buffer and
// turns them into changes on the tender or the start of day. Both uses share one link and one
// receive buffer. A send method writes a record and leaves a timer on, and the polling method
// later works through the replies until one of them turns it off. loadSettings has to supply host
// and port before a connection is opened. A failed write turns the timer off at once and shows the
// offline message.
const QString kPaymarkOffline = QStringLiteral("Paymark is offline.");

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

// Positions count from 1, so field(body, 4, 2) gives the fourth and fifth characters. The default
// width takes the rest of the body. A position past the end gives an empty text, so a short record
// simply fails the comparisons made on it.
QString field(const QByteArray& body, int position, int width = -1)
{
    return QString::fromLatin1(body.mid(position - 1, width));
}

} // namespace

// ---- Configuration

QString readNitroHost(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader r(&file);
    // atEnd is also true after a parse error, so a malformed file ends the loop.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("HostAddress"))
            return r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    return {};
}

// ---- Records sent

QByteArray nitroRecord(const QByteArray& body)
{
    // The length counts the five characters in front of the body too: "N000" gives 4 + 5 = 9 and
    // the record "#0009N000".
    return '#' + QByteArray::number(body.size() + 5).rightJustified(4, '0') + body;
}

std::optional<QByteArray> nitroTransaction(bool refund, Money amount, double slipNo)
{
    const QString cents = terminalCents(amount, 9);
    const QString slip = saleNumberText(slipNo);
    // Both values sit in fixed columns, and leftJustified pads a short text but does not cut a
    // long one. A tenth digit or a seventeenth character would push the later fields out of place,
    // so no record is built.
    if (cents.size() > 9 || slip.size() > 16)
        return std::nullopt;
    // With nine digits of cents the pieces add up to 4 + 1 + 11 + 9 + 6 + 16 + 2 + 66 + 2 + 36 + 3
    // = 156 characters, which nitroRecord announces as 0161. Changing one width moves the fields
    // behind it.
    QByteArray body;
    body += "M000";
    body += refund ? 'R' : 'P';
    body += "00" "000000000";
    body += cents.toLatin1();
    body += blanks(6);
    body += slip.toLatin1().leftJustified(16, ' ');
    body += "11";
    body += blanks(1 + 20 + 4 + 40 + 1);
    body += "00";
    body += blanks(12 + 3 + 1 + 6 + 6 + 8);
    body += "000";
    return nitroRecord(body);
}

QByteArray nitroAck(QChar first)
{
    return nitroRecord(QByteArray(1, first.toLatin1()) + ' ');
}

QByteArray nitroLogon()
{
    return nitroRecord("G 000000000");
}

QByteArray nitroSettings(bool useTouch)
{
    QByteArray body("2 ");
    body += useTouch ? '1' : '0';
    body += "0   0   Centre      1";
    body += QByteArray("Quillfens Tillbrook.").leftJustified(32, ' ');
    return nitroRecord(body);
}

QByteArray nitroSettlement(bool settle)
{
    return nitroRecord(settle ? "51110" : "50110");
}

QByteArray nitroFollowUp()
{
    return nitroRecord("N000");
}

QByteArray nitroContinuation()
{
    return nitroRecord("C1001100");
}

// ---- Records received

std::optional<QByteArray> takeNitroRecord(QByteArray& buffer)
{
    // Each pass either returns or drops at least one character, so the loop ends even on a run of
    // stray "#" signs.
    for (;;) {
        const qsizetype start = buffer.indexOf('#');
        if (start < 0) {
            buffer.clear();
            return std::nullopt;
        }
        if (start > 0)
            buffer.remove(0, start);
        if (buffer.size() < 5)
            return std::nullopt;
        bool ok = false;
        const int length = buffer.mid(1, 4).toInt(&ok);
        // toInt accepts blanks around a number, so a length such as "  12" needs its own test. A
        // length under 5 would not even cover the "#" and the digits.
        if (!ok || length < 5 || buffer.mid(1, 4).contains(' ')) {
            buffer.remove(0, 1);  // no length: not a record
            continue;
        }
        // An incomplete record stays where it is: with "#0009N0" only seven of nine characters are
        // there, and a later call starts again from the same "#".
        if (buffer.size() < length)
            return std::nullopt;
        QByteArray body = buffer.mid(5, length - 5);
        buffer.remove(0, length);
        return body;
    }
}

// ---- The transport

NitroTransport::NitroTransport() = default;

NitroTransport::~NitroTransport() = default;

bool NitroTransport::loadSettings(const EftposSettings& settings)
{
    useTouch_ = settings.useTsPay;
    host_ = readNitroHost(settings.location);
    bool ok = false;
    const uint port = settings.merchantId.trimmed().toUInt(&ok);
    // Port 0 stands for no usable port. Without the range test "70000" would wrap to 4464 in the
    // 16-bit type.
    port_ = ok && port > 0 && port <= 65535 ? quint16(port) : 0;
    return !host_.isEmpty() && port_ != 0;
}

void NitroTransport::connect()
{
    log_.open(NitroLogFile);
    link_.open(host_, port_, std::chrono::milliseconds(5000));
}

EftposTransport::Link NitroTransport::link()
{
    return tcpLinkState(link_);
}

void NitroTransport::disconnect()
{
    link_.close();
    log_.close();
}

std::optional<QByteArray> NitroTransport::readRecord()
{
    // Only a connected link is read, but the buffer is searched either way, so a whole record that
    // arrived before the link dropped can still be taken.
    if (link_.state() == comms::TcpLink::Connected)
        link_.gather(10);
    return takeNitroRecord(link_.buffer());
}

void NitroTransport::PrintReceiptText(const QString& text)
{
    report::Printers& printers = report::Printers::instance();
    const QString printer = printers.defaultName();
    if (printer.isEmpty())
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    constexpr double lineHeight = 4.0;
    report::Document doc;
    doc.title = QStringLiteral("EFTPOS receipt");
    // The page grows with the text: 20 lines give a height of 10 + 4 * 20 = 90, and the last line
    // ends at 85, leaving the same margin of 5 as at the top.
    doc.pageSize = QSizeF(80, 10 + lineHeight * lines.size());
    report::Page page;
    QFont font(QStringLiteral("Monospace"), 8);
    font.setStyleHint(QFont::TypeWriter);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        report::Item item;
        item.rect = QRectF(4, 5 + lineHeight * n, 72, lineHeight);
        item.text = lines.at(n);
        item.font = font;
        page.items.append(item);
    }
    doc.pages.append(page);
    // A failure must not reach the polling loops that call this: in PollNitro the acknowledgement
    // is sent after the printing and would be left out.
    try {
        printers.print(doc, printer, 1);
    } catch (const std::exception&) {
        // A receipt that does not print is printed again from the terminal's journal.
    }
}

// ---- The tender

bool NitroTransport::sendFromTender(Tender& tender, const QByteArray& record)
{
    if (link_.write(record))
        return true;
    tender.stopTimer();
    tender.setLine2(kPaymarkOffline);
    return false;
}

bool NitroTransport::SendNitroPayment(Tender& tender, Money amount, bool refund)
{
    tender.setLines({}, {});
    if (amount.isZero() && !tender.bIsRefund) {
        tender.say(QStringLiteral("No purchase or refund amount."));
        return false;
    }
    // The letter in the record gives the direction, so the amount goes without its sign. A zero
    // amount goes as a purchase whatever refund says.
    const std::optional<QByteArray> record = nitroTransaction(refund && !amount.isZero(), amount.abs(), tender.dCurrSlipNo);
    if (!record) {
        tender.say(QStringLiteral("Something went wrong.  Is the pinpad on line?"));
        return false;
    }
    // Gathering first brings waiting bytes into the buffer, so the clearing removes them too.
    link_.gather(0);
    link_.buffer().clear();  // what an earlier request left unread is no answer to this one
    // Started before the write, because sendFromTender stops it again when the write fails. The
    // other way round it would run on with no request sent.
    tender.startTimer();
    return sendFromTender(tender, *record);
}

bool NitroTransport::sendRequest(Tender& tender, Money amount)
{
    return SendNitroPayment(tender, amount, tender.bIsRefund);
}

bool NitroTransport::sendReversal(Tender& tender, Money amount)
{
    // approved reads this flag when the reply comes, to choose between ending a reversal and
    // applying a payment.
    tender.bReverseTran = true;
    return SendNitroPayment(tender, amount, true);
}

void NitroTransport::poll(Tender& tender)
{
    if (link() == Link::Down && tender.timerOn()) {
        // The interface went away with a request in flight: no reply can come.
        tender.stopTimer();
        tender.setLine2(kPaymarkOffline);
        // The signature step in handleResult may have disabled Cancel, and without it the user
        // could be left waiting.
        tender.enable(TenderButton::Cancel);
        return;
    }
    PollNitro(tender);
}

void NitroTransport::approved(Tender& tender)
{
    tender.stopTimer();
    if (tender.bReverseTran) {
        tender.ReversalApproved();
        return;
    }
    const Money amount = tender.bIsRefund ? tender.box(1) : tender.cardAmount();
    tender.ApplyTenderResult(amount, true);
}

void NitroTransport::PollNitro(Tender& tender)
{
    while (const std::optional<QByteArray> record = readRecord()) {
        const QByteArray& body = *record;
        if (body.isEmpty())
            continue;
        const char kind = body.at(0);
        if (kind == 'M') {
            handleResult(tender, body);
        } else if (kind == 'S' && field(body, 3, 1) == QLatin1String("0")) {
            QString text = field(body, 7, 20).trimmed();
            if (text == QLatin1String("SWIPE OR"))
                text = QStringLiteral("SWIPE OR INSERT CARD");
            tender.setLine1(text);
            if (field(body, 5, 2) == QLatin1String("20") && text == QLatin1String("SIG ACCEPTED"))
                approved(tender);
        } else if (kind == '3') {
            const QString second = field(body, 2, 1);
            if (!second.trimmed().isEmpty()) {
                if (second == QLatin1String("R") && body.size() > 2)
                    PrintReceiptText(field(body, 3));
                sendFromTender(tender, nitroAck(QLatin1Char('3')));
            }
        }
        // Tested after each record, since handling it may have ended the request. Records behind
        // it stay in the buffer, and SendNitroPayment clears them before the next request.
        if (tender.screen().closeRequested || !tender.timerOn())
            return;
    }
}

void NitroTransport::handleResult(Tender& tender, const QByteArray& body)
{
    using B = TenderButton;
    const QString code = field(body, 4, 2);
    const QString display = field(body, 6, 20);
    // A "1" in column 3 leads to the signature step or the approval. Other codes with it change
    // nothing and leave the timer running for a further record.
    if (field(body, 3, 1) == QLatin1String("1")) {
        if (code == QLatin1String("08")) {
            if (display.trimmed() == QLatin1String("SIGN RECEIPT")) {
                tender.bSigReq = true;
                tender.setLine1(QStringLiteral("SIGNATURE REQD"));
            }
            tender.enable(B::Cancel, false);
            tender.i = 0;
        } else if (code == QLatin1String("00") || code == QLatin1String("97")) {
            tender.setLine1(display.trimmed());
            approved(tender);
        }
        return;
    }
    const QString text = display.trimmed();
    static const QStringList anotherCard{"14", "31", "51", "52", "56", "76"};
    // These codes return before ApplyTenderResult, so no failed result is applied; the user is
    // offered Accept and Cancel instead.
    if (anotherCard.contains(code)) {
        tender.stopTimer();
        tender.setLines(text, QStringLiteral("Select another card?"));
        tender.enable(B::Accept);
        tender.enable(B::Cancel);
        return;
    }
    if (text == QLatin1String("INVALID OFFLINE"))
        tender.setLine2(field(body, 26, 20).trimmed());
    tender.setLine1(text);
    if (code == QLatin1String("XG"))
        tender.setLine1(QStringLiteral("Transaction not supported"));
    else if (code == QLatin1String("T5"))
        tender.setLine1(QStringLiteral("Signature declined."));
    else if (code == QLatin1String("40"))
        tender.setLine1(QStringLiteral("Processing error."));
    else if (code == QLatin1String("86"))
        tender.setLine1(QStringLiteral("Card declined."));
    else if (code == QLatin1String("98"))
        tender.setLine1(QStringLiteral("Re-enter transaction."));
    if (code != QLatin1String("98") && code != QLatin1String("XG")) {
        if (code == QLatin1String("Q6"))
            tender.setLine2(QStringLiteral("SIG DECLINED"));
        else if (code == QLatin1String("55") || code == QLatin1String("TM") || code == QLatin1String("12"))
            tender.setLine2(QStringLiteral("TRY AGAIN?"));
        else
            tender.setLine2(QStringLiteral("Check terminal?"));
    }
    tender.enable(B::Accept);
    tender.enable(B::Cancel);
    tender.stopTimer();
    tender.i = 0;
    tender.ApplyTenderResult(tender.cardAmount(), false);
}

// ---- The start of day

bool NitroTransport::connectForStart(StartOfDay& day)
{
    day.timerInterval = 1000;
    // False covers both missing settings and a link that is already up. True means that opening
    // was requested, not that the link is up.
    if (host_.isEmpty() || port_ == 0 || link() == Link::Up)
        return false;
    link_.open(host_, port_, std::chrono::milliseconds(5000));
    return true;
}

bool NitroTransport::sendFromStart(StartOfDay& day, const QByteArray& record)
{
    if (link_.write(record))
        return true;
    day.status = kPaymarkOffline;
    day.timerOn = false;
    return false;
}

bool NitroTransport::sendLogon(StartOfDay& day)
{
    day.logonInProgress = true;
    // Status and timer are set before the send, because sendFromStart overwrites both on a failed
    // write. Set afterwards, they would hide the offline message.
    day.status = QStringLiteral("Please wait. Connecting to Paymark.");
    day.timerOn = true;
    return sendFromStart(day, nitroLogon());
}

bool NitroTransport::sendCutover(StartOfDay& day)
{
    day.timerOn = true;
    return sendFromStart(day, nitroSettlement(false));
}

bool NitroTransport::sendEnquiry(StartOfDay& day, const QDate& settleDate)
{
    (void)settleDate;
    day.enquiryRunning = true;
    day.timerOn = true;
    return sendFromStart(day, nitroSettlement(true));
}

void NitroTransport::pollStart(StartOfDay& day)
{
    PollNitroStart(day);
    // A settlement enquiry is over once its records have come and the polling stopped.
    if (!day.timerOn)
        day.enquiryRunning = false;
}

void NitroTransport::PollNitroStart(StartOfDay& day)
{
    // The replies form a chain: "G" is answered with the settings, "2" with the follow-up and "N"
    // with the continuation, and "C" brings the text to print. Unlike PollNitro, this loop goes on
    // through the buffer after the timer is off.
    while (const std::optional<QByteArray> record = readRecord()) {
        const QByteArray& body = *record;
        if (body.isEmpty())
            continue;
        const char kind = body.at(0);
        const bool flag = field(body, 3, 1) == QLatin1String("1");
        if (kind == 'G') {
            day.logonInProgress = false;
            const QString text = field(body, 6, 20);
            // A logon reply turns the timer off, and only code "00" turns it on again, to wait for
            // the answer to the settings. With another code the two buttons are still offered, but
            // eftposOn is not set.
            day.timerOn = false;
            if (flag) {
                day.status = QStringLiteral("Paymark connection is : ") + text;
                day.balances = {true, QStringLiteral("Settlement Enq.")};
                day.cutover = {true, QStringLiteral("Control panel.")};
                if (field(body, 4, 2) == QLatin1String("00")) {
                    day.eftposOn = true;
                    day.timerOn = true;
                    sendFromStart(day, nitroSettings(useTouch_));
                }
            } else {
                day.status = QStringLiteral("Error :  ") + text + QLatin1Char(' ')
                             + QStringLiteral("Paymark connection failed. Check with Paymark.");
            }
        } else if (kind == '3') {
            // Acknowledged even when the second character is blank, unlike in PollNitro; that
            // character only decides about printing.
            sendFromStart(day, nitroAck(QLatin1Char('3')));
            if (!field(body, 2, 1).trimmed().isEmpty())
                PrintReceiptText(field(body, 3));
        } else if (kind == '2') {
            day.status = day.status.trimmed() + QLatin1Char(' ')
                         + (flag ? QStringLiteral("Dialog settings applied.") : QStringLiteral("Dialog settings not applied."));
            day.timerOn = true;
            sendFromStart(day, nitroFollowUp());
        } else if (kind == 'N') {
            if (flag) {
                // "N0100" is answered with a continuation, while "N010X" ends the polling.
                if (field(body, 4, 1) == QLatin1String("0") && field(body, 5, 1) != QLatin1String("X"))
                    sendFromStart(day, nitroContinuation());
                else
                    day.timerOn = false;
            }
        } else if (kind == 'C') {
            // The text starts at column 24, so a body of 24 characters is the shortest with
            // something to print. A shorter one leaves the timer on.
            if (flag && body.size() >= 24) {
                day.timerOn = false;
                PrintReceiptText(field(body, 24));
            }
        }
    }
}

} // namespace pos
