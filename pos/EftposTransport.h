// One interface for every EFTPOS terminal transport: the tender screen and the start-of-day
// screens work through it and know nothing of a provider's wire or file format. A transport
// reads its settings, connects (or opens its port or folder), sends a card request, a reversal,
// the operator's answers and a cancel, reads its replies on each poll tick, and lets go when the
// screen closes; its start-of-day operations log on, settle and ask for balances. Replies change
// the tender (or the start-of-day state) through their operations: ApplyTenderResult,
// MarkSlipSigned, the message lines, the buttons and the poll timer.
//
// Transports are made by createTransport(), the one place that knows them all.
#pragma once

#include <memory>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"
#include "pos/EftposSettings.h"
#include "pos/StartOfDay.h"

namespace pos {

class Tender;

// The operator's answers a terminal may ask for.
enum class OperatorAnswer { Yes, No, Manual };

class EftposTransport {
public:
    enum class Link { Down, Connecting, Up };

    virtual ~EftposTransport() = default;

    virtual Provider provider() const = 0;
    // The tender's poll interval for this provider, in milliseconds.
    virtual int pollInterval() const = 0;

    // ---- Settings and connection
    // Reads what the provider needs of `settings` (configuration file, folder, port, merchant id);
    // false when the provider cannot be used with them.
    virtual bool loadSettings(const EftposSettings& settings) = 0;
    // Starts connecting (or opens the port or folder); the link may come up later.
    virtual void connect() = 0;
    // Where the connection is now (looked at without waiting).
    virtual Link link() = 0;
    // Closes the connection (or port) and forgets what was waiting to be read.
    virtual void disconnect() = 0;

    // ---- The tender
    // Runs once the link is up at the tender's opening (e.g. the last-transaction check).
    virtual void linkedUp(Tender& tender) { (void)tender; }
    // Sends the card request for `amount` (a purchase, or a refund in refund mode); true when it
    // went out.
    virtual bool sendRequest(Tender& tender, sys::Money amount) = 0;
    // Whether the provider can reverse what was paid.
    virtual bool hasReversal() const = 0;
    // Sends the reversal of `amount` (what was paid); true when it went out.
    virtual bool sendReversal(Tender& tender, sys::Money amount) = 0;
    // Asks the terminal to drop the request in flight (a provider without such a message does
    // nothing).
    virtual void sendCancel(Tender& tender) { (void)tender; }
    // Whether the provider has a cancel message, which the terminal answers with the request's
    // own final answer (cancelled, declined, or approved when the cancel came too late). Without
    // one the operator cancels on the terminal. Either way the tender waits for that answer (or
    // the request's time-out): what the terminal approves is recorded, never dropped.
    virtual bool cancelAwaitsAnswer() const { return false; }
    // Relays an answer of the operator to the terminal.
    virtual void sendAnswer(Tender& tender, OperatorAnswer answer) { (void)tender; (void)answer; }
    // Reads and acts on the replies that have arrived; runs on every tick of the poll timer.
    virtual void poll(Tender& tender) = 0;
    // Whether the terminal reported an approval the tender has not counted yet (a terminal that
    // reports the outcome before it returns to its idle display).
    virtual bool holdsApproval() const { return false; }
    // Counts the approval the transport holds as paid (ApplyTenderResult), without waiting for
    // the terminal's idle display.
    virtual void countApproval(Tender& tender) { (void)tender; }
    // Whether the operator presses "Accept" once the card payments cover the amount due (else the
    // tender closes by itself).
    virtual bool operatorAccepts() const { return false; }

    // ---- The start of day
    // Connects for a start-of-day screen; false when already connected or it cannot be started.
    virtual bool connectForStart(StartOfDay& day) { (void)day; return false; }
    virtual bool sendLogon(StartOfDay& day) { (void)day; return false; }
    virtual bool sendCutover(StartOfDay& day) { (void)day; return false; }
    virtual bool sendEnquiry(StartOfDay& day, const QDate& settleDate) { (void)day; (void)settleDate; return false; }
    // Reads and acts on the replies of the start-of-day requests; runs on every tick of its timer.
    virtual void pollStart(StartOfDay& day) { (void)day; }
};

// The transport of `provider`; nothing for a provider without one in this system.
std::unique_ptr<EftposTransport> createTransport(Provider provider);

} // namespace pos
