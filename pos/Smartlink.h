// The Smartlink agent: a program beside the terminal on this computer that the workstation talks
// to over TCP on the loopback address, at the port of the company's merchant id setting. Both
// ways a message is framed as "PIPC16", CR, its byte count in eight digits, CR and the message;
// the workstation sends function calls with named parameters, the agent answers with
// comma-separated text whose first field names the function, the second its status and the third
// its result.
//
// A reply is taken once all the bytes its count announces have arrived; a reply whose count is
// no number, or too large, is dropped with what came before the next frame.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/comms/TcpLink.h"
#include "platform/system/Money.h"
#include "pos/EftposTransport.h"
#include "pos/TrafficLog.h"

namespace pos {

// ---- Frames and commands

QByteArray smartlinkFrame(const QByteArray& message);
// The most a reply may announce.
inline constexpr qsizetype kMaxSmartlinkReply = 64 * 1024;
// Takes the first whole reply off `buffer`; nothing while it is still coming.
std::optional<QByteArray> takeSmartlinkReply(QByteArray& buffer);

// The POS reference of a draw from 1 to 10000000: its digits, then 1, 2, 3 ... appended until it
// has eight (7 is "71234567", 4821 "48211234", 10000000 as it is).
QString smartlinkReference(int draw);
// A new reference from the random generator.
QString newSmartlinkReference();

// Commands: a purchase of `amount` (a refund sends the amount negated), the reset, the result
// request and the start of day's logon, reprint, offline upload, enquiry and cutover.
QByteArray smartlinkPurchase(const QString& reference, sys::Money amount);
QByteArray smartlinkRefund(const QString& reference, sys::Money amount);
QByteArray smartlinkReset();
QByteArray smartlinkResultRequest();
QByteArray smartlinkLogon(const QString& reference);
QByteArray smartlinkReprint();
QByteArray smartlinkUpload();
QByteArray smartlinkEnquiry(const QString& reference);
QByteArray smartlinkCutover(const QString& reference);

// ---- Replies

struct SmartlinkReply {
    QString firstField;  // before the first comma
    QString rest;        // everything after the first comma
    QString status;      // the second field, trimmed
    QString result;      // the third field without its quotes and what comes before its "-"
};
// The third field ends at the third comma or, when no comma follows it, at the end of the reply.
SmartlinkReply parseSmartlinkReply(const QString& reply);

// ---- The transport

class SmartlinkTransport : public EftposTransport {
public:
    SmartlinkTransport();
    ~SmartlinkTransport() override;

    Provider provider() const override { return Provider::Smartlink; }
    int pollInterval() const override { return 1000; }

    bool loadSettings(const EftposSettings& settings) override;
    void connect() override;
    Link link() override;
    void disconnect() override;

    bool sendRequest(Tender& tender, sys::Money amount) override;
    bool hasReversal() const override { return false; }
    bool sendReversal(Tender& tender, sys::Money amount) override;
    void poll(Tender& tender) override;

    bool connectForStart(StartOfDay& day) override;
    bool sendLogon(StartOfDay& day) override;
    bool sendCutover(StartOfDay& day) override;
    bool sendEnquiry(StartOfDay& day, const QDate& settleDate) override;
    void pollStart(StartOfDay& day) override;

    void PollSmartlink(Tender& tender);
    void PollSmartlinkLogon(StartOfDay& day);

    // The ticks without a reply after which the tender resets the agent.
    static constexpr int kResetTicks = 100;

private:
    bool SendSmartlinkCommand(const QByteArray& command);
    bool sendFromTender(Tender& tender, const QByteArray& command);
    bool sendFromStart(StartOfDay& day, const QByteArray& command);
    bool startRequest(StartOfDay& day, const QByteArray& command);
    std::optional<SmartlinkReply> readReply(bool logEmpty);
    void timedReset(Tender& tender);

    comms::TcpLink link_;
    TrafficLog log_;
    quint16 port_ = 0;
};

} // namespace pos
