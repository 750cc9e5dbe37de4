// The NITRO interface: a program that connects the terminal to Paymark, reached over TCP at the
// host of its configuration file (the first HostAddress element) and the port of the company's
// merchant id setting. Both ways a record is "#", its whole length (the "#" and these four
// digits included) as four digits, then fixed-width fields; the first body character names it.
//
// A record is taken once all the characters its length announces have arrived; a record whose
// length is no number is dropped with what came before the next "#".
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/comms/TcpLink.h"
#include "platform/system/Money.h"
#include "pos/EftposTransport.h"
#include "pos/TrafficLog.h"

namespace pos {

// ---- Configuration

// The text of the first HostAddress element of the configuration file at `path` (trimmed);
// empty when the file cannot be read or names none.
QString readNitroHost(const QString& path);

// ---- Records sent

// "#", the length in four digits and `body`.
QByteArray nitroRecord(const QByteArray& body);
// The purchase ("P") or refund and reversal ("R") record "0161" of `cents` (nine digits) for the
// sale number `slipNo`; nothing when the amount does not fit.
std::optional<QByteArray> nitroTransaction(bool refund, sys::Money amount, double slipNo);
// The acknowledgement of a received record, carrying its first character.
QByteArray nitroAck(QChar first);
QByteArray nitroLogon();
// The dialog settings sent after a logon: the touch tender's flag and the banner.
QByteArray nitroSettings(bool useTouch);
// A settlement (`settle` true) or the terminal's control panel.
QByteArray nitroSettlement(bool settle);
QByteArray nitroFollowUp();
QByteArray nitroContinuation();

// ---- Records received

// The most a record may announce.
inline constexpr int kMaxNitroRecord = 9999;
// Takes the body of the first whole record off `buffer`; nothing while it is still coming.
std::optional<QByteArray> takeNitroRecord(QByteArray& buffer);

// ---- The transport

class NitroTransport : public EftposTransport {
public:
    NitroTransport();
    ~NitroTransport() override;

    Provider provider() const override { return Provider::Nitro; }
    int pollInterval() const override { return 1000; }

    bool loadSettings(const EftposSettings& settings) override;
    void connect() override;
    Link link() override;
    void disconnect() override;

    bool sendRequest(Tender& tender, sys::Money amount) override;
    bool hasReversal() const override { return true; }
    bool sendReversal(Tender& tender, sys::Money amount) override;
    void poll(Tender& tender) override;

    bool connectForStart(StartOfDay& day) override;
    bool sendLogon(StartOfDay& day) override;
    // The settlement cutover of the start of day opens the terminal's control panel.
    bool sendCutover(StartOfDay& day) override;
    bool sendEnquiry(StartOfDay& day, const QDate& settleDate) override;
    void pollStart(StartOfDay& day) override;

    void PollNitro(Tender& tender);
    void PollNitroStart(StartOfDay& day);

private:
    bool SendNitroPayment(Tender& tender, sys::Money amount, bool refund);
    bool sendFromTender(Tender& tender, const QByteArray& record);
    bool sendFromStart(StartOfDay& day, const QByteArray& record);
    std::optional<QByteArray> readRecord();
    void handleResult(Tender& tender, const QByteArray& body);
    void approved(Tender& tender);
    void PrintReceiptText(const QString& text);

    comms::TcpLink link_;
    TrafficLog log_;
    QString host_;
    quint16 port_ = 0;
    bool useTouch_ = false;
};

} // namespace pos
