// The serial two-way terminals ("TWOWAY", "TWOWAY1" and "Wolfstrike") on a serial port at 9600
// baud, 8 data bits, no parity, 1 stop bit. The workstation sends short framed requests (a
// purchase, refund or reversal from the tender; a logon, balance enquiry or settlement from the
// start of day) and answers every frame the terminal sends with ACK and a short reply frame until
// the terminal reports the outcome and goes back to its idle display.
//
// A frame is STX, the body, ETX and a check character: the exclusive-or of every byte from the
// first body byte through ETX. Frames are gathered across reads and handled once ETX and the
// check character are in; a frame whose check character is wrong, or that holds SI, is answered
// with NAK. A received frame is read by its letters only ("A" to "z"), the first being its class,
// and the texts the terminal runs together get their blanks back.
#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/comms/SerialLink.h"
#include "platform/system/Money.h"
#include "pos/EftposTransport.h"
#include "pos/TrafficLog.h"

namespace pos {

inline constexpr char SerialStx = 2;
inline constexpr char SerialEtx = 3;
inline constexpr char SerialAck = 6;
inline constexpr char SerialSi = 15;
inline constexpr char SerialNak = 21;

// ---- Frames

// The check character of `body`: the exclusive-or of its bytes and ETX.
char ComputeLRC(const QByteArray& body);
// STX, `body`, ETX and the check character.
QByteArray serialFrame(const QByteArray& body);

// Request bodies: amounts in whole cents, twelve digits.
QByteArray serialPurchaseBody(sys::Money amount);
QByteArray serialRefundBody(sys::Money amount);
QByteArray serialReversalBody(sys::Money amount);
// The answer to a terminal frame: `letter` and "00".
QByteArray serialReplyBody(char letter);

// What comes off the front of the receive buffer.
struct SerialUnit {
    enum Kind { Ack, Nak, Si, Frame, BadFrame };
    Kind kind = Frame;
    QByteArray bytes;  // a frame from STX through its check character
};
// Takes the next acknowledgement or whole frame off `buffer`, dropping bytes outside a frame;
// nothing while a frame is still coming. SI empties the buffer. A frame with a wrong check
// character is a BadFrame, and so is one holding SI when it is no longer than `siScanLimit`
// bytes (-1: any length).
std::optional<SerialUnit> takeSerialUnit(QByteArray& buffer, int siScanLimit);

// The letters of a received frame (codes 65 to 122 of every byte but the check character).
QString NormaliseSerialText(const QByteArray& frame);
// The tender's reading of the letters: the terminal's run-together texts with their blanks back.
QString restoreTenderText(const QString& letters);
// The start of day's reading: only the idle and processing displays restored; a Wolfstrike text
// loses everything through its first "I" (but "DPROCESSING NOW"), and a remaining "ACCEPTED"
// is "IACCEPTED".
QString restoreStartText(const QString& letters, bool wolfstrike);

// ---- The transport

enum class SerialKind { Twoway, Twoway1, Wolfstrike };

inline const QString NoResponseText = QStringLiteral("No response from terminal.  Check connections.");

class SerialTwoWayTransport : public EftposTransport {
public:
    explicit SerialTwoWayTransport(SerialKind kind = SerialKind::Twoway);

    Provider provider() const override { return Provider::Serial; }
    int pollInterval() const override { return kind_ == SerialKind::Twoway ? 2300 : 800; }
    SerialKind kind() const { return kind_; }

    bool loadSettings(const EftposSettings& settings) override;
    void connect() override;
    Link link() override;
    void disconnect() override;

    bool sendRequest(Tender& tender, sys::Money amount) override;
    bool hasReversal() const override { return true; }
    bool sendReversal(Tender& tender, sys::Money amount) override;
    void poll(Tender& tender) override;
    bool holdsApproval() const override { return bTranComplete; }
    void countApproval(Tender& tender) override;
    bool operatorAccepts() const override { return true; }

    bool connectForStart(StartOfDay& day) override;
    bool sendLogon(StartOfDay& day) override;
    bool sendCutover(StartOfDay& day) override;
    bool sendEnquiry(StartOfDay& day, const QDate& settleDate) override;
    void pollStart(StartOfDay& day) override;

    // The ticks a request is given before the screen stops waiting: the tender's and the start's.
    int tenderGiveUp() const { return kind_ == SerialKind::Twoway ? 45 : 200; }
    int startGiveUp() const { return kind_ == SerialKind::Twoway ? 45 : 3500; }

    // The tender's reply handler; false when the terminal is lost or its 60 seconds are out.
    bool PollSerial(Tender& tender);
    void PollSerialStart(StartOfDay& day);

    QString logPath() const { return log_.path(); }

private:
    bool SendSerialPayment(Tender& tender, const QByteArray& body);
    bool SendSerialFrame(const QByteArray& frame, QString* failure);
    bool SendSerialReply(char letter, QString* failure);
    void sendRaw(char byte);
    void HandleSerialMessage(Tender& tender, const QString& text);
    void handleStart(StartOfDay& day, const QString& text, const QString& sentClass);
    void ackAndReply(Tender& tender);
    void complete(Tender& tender);
    bool sendStartRequest(StartOfDay& day, const QByteArray& body, bool logged);
    void loggedOn(StartOfDay& day, const QString& status);

    SerialKind kind_;
    QString sDevName;
    comms::SerialLink port_;
    TrafficLog log_;
    bool bTimerOn = false;        // a request frame is outstanding
    QDateTime deadline_;          // when an outstanding request is given up
    bool bTranComplete = false;   // the terminal reported an approval not yet counted
};

} // namespace pos
