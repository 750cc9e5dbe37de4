// The Payment Express transport: XML messages over one TCP connection to the DPS client program
// that drives the pinpad. The host and port come from the client's configuration file (the first
// Address and XifPort elements anywhere in it); the merchant id goes out as the id of every
// message. A request is the saved document, declaration first; a reply is 8-bit text up to and
// including "</Message>", whose elements are each taken from their first occurrence anywhere.
//
// Replies come from outside: a reply that does not end within kMaxReply bytes, or does not parse,
// ends that tick's reading (the rest waits for the next tick).
#pragma once

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include "platform/comms/TcpLink.h"
#include "platform/system/Money.h"
#include "pos/EftposTransport.h"

namespace pos {

// ---- The configuration file

struct DpsEndpoint {
    QString host;
    quint16 port = 0;
};
// The host and port of the configuration file at `path`; nothing when the file cannot be read
// or either is missing (or the port is no port number).
std::optional<DpsEndpoint> readDpsConfig(const QString& path);

// ---- Messages sent

// A purchase, or a refund: the sale number as its shortest decimal text, the amount made positive
// with two decimals and a point.
QByteArray dpsTransaction(const QString& merchantId, bool refund, double slipNo, sys::Money amount);
// An operator's answer: "Yes", "No", "Cancel" or "Manual".
QByteArray dpsButton(const QString& merchantId, const QString& button);
QByteArray dpsLastTransaction(const QString& merchantId);
QByteArray dpsLogon(const QString& merchantId);
QByteArray dpsCutover(const QString& merchantId);
// A settlement enquiry for `settleDate`, sent as eight digits (20180305).
QByteArray dpsEnquiry(const QString& merchantId, const QDate& settleDate);

// ---- Replies

inline const QByteArray DpsTerminator = QByteArrayLiteral("</Message>");
// The most a reply may hold before its terminator.
inline constexpr qsizetype kMaxReply = 64 * 1024;

struct DpsReply {
    bool hasResponseText = false;
    QString responseText;  // ResponseText
    QString reCo;          // ReCo
    QString text1;         // Text1
    bool hasText2 = false;
    QString text2;         // Text2
    QString button1;       // Button1
    QString button2;       // Button2
};

// Takes the first complete reply off the front of `buffer`. Nothing when no terminator has
// arrived; `overflow` is set (and the buffer emptied) when none arrived within kMaxReply bytes.
std::optional<QByteArray> takeDpsReply(QByteArray& buffer, bool* overflow = nullptr);
// Reads a reply as 8-bit text; nothing when it does not parse.
std::optional<DpsReply> parseDpsReply(const QByteArray& message);

// ---- The transport

// What a start-of-day screen says when the configuration file names no client to connect to.
inline const QString ConnectionNotPossibleText = QStringLiteral("Connection not possible.  Check connections.");

class PaymentExpressTransport : public EftposTransport {
public:
    PaymentExpressTransport();
    ~PaymentExpressTransport() override;

    Provider provider() const override { return Provider::PaymentExpress; }
    int pollInterval() const override { return 100; }

    bool loadSettings(const EftposSettings& settings) override;
    void connect() override;
    Link link() override;
    void disconnect() override;

    void linkedUp(Tender& tender) override;
    bool sendRequest(Tender& tender, sys::Money amount) override;
    bool hasReversal() const override { return true; }
    bool sendReversal(Tender& tender, sys::Money amount) override;
    void sendCancel(Tender& tender) override;
    bool cancelAwaitsAnswer() const override { return true; }
    void sendAnswer(Tender& tender, OperatorAnswer answer) override;
    void poll(Tender& tender) override;

    bool connectForStart(StartOfDay& day) override;
    bool sendLogon(StartOfDay& day) override;
    bool sendCutover(StartOfDay& day) override;
    bool sendEnquiry(StartOfDay& day, const QDate& settleDate) override;
    void pollStart(StartOfDay& day) override;

    // The two start-of-day pollers: the logon reply, and the replies of a settlement run.
    void PollDPSLogon(StartOfDay& day);
    void PollDPSJournal(StartOfDay& day);

private:
    bool send(const QByteArray& message);
    void handle(Tender& tender, const DpsReply& reply);
    void approved(Tender& tender);
    void cancelled(Tender& tender);
    std::optional<DpsReply> takeReply(bool* ended);
    bool dataWaiting();
    void startOffline(StartOfDay& day);

    comms::TcpLink link_;
    DpsEndpoint endpoint_;
    QString merchantId_;
    bool checkingLast_ = false;   // the last-transaction check waits for its reply
    bool reversalSent_ = false;   // a reversal awaits its reply
};

} // namespace pos
