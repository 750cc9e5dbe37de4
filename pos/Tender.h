// The rules of one tender, apart from its screen: the amount due and how it is laid out for each
// tender type, cash rounding, what the amount boxes may hold, the card request through the
// configured terminal's transport, part payments until the amount due is covered, cancelling
// and reversing what was paid, and the mark of a card payment that asked for a signature.
//
// The tender keeps what its screen shows (TenderScreen: boxes, lines, buttons, the poll timer)
// and the messages to say (notices). Its screen (TTSPayForm) draws the model after every
// action and tick and shows the notices; the transports change the same model through the
// tender's operations, so a transport plugs in without the screen knowing it.
//
//     pos::Tender tender(connection, setup);
//     tender.open(pos::tenderEftposSettings(connection, coy));   // layout, transport, connection
//     tender.ToPinpad();                 // the card request ...
//     tender.tick();                     // ... and its replies, one poll tick at a time
//     if (tender.bAccept) ... tender.dAmtPaid ...
#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "platform/system/Money.h"
#include "pos/EftposSettings.h"

namespace db {
class Connection;
}

namespace pos {

class EftposTransport;

// ---- The screen a tender leaves

enum class TenderButton { EnterFirst, Balance, Yes, No, Accept, Clear, Cancel, ToPinpad, ToManual };
inline constexpr int TenderButtonCount = 9;

struct ButtonLook {
    bool visible = true;
    bool enabled = true;
    QString caption;
};

struct BoxLook {
    QString caption;
    QString text = QStringLiteral("0.00");
    bool visible = true;
    bool enabled = true;
};

struct TenderScreen {
    BoxLook box1;             // Edit1 with Label1
    BoxLook box2;             // Edit2 with Label2
    QString dueText;          // Label3
    QString balanceText;      // Label4
    QString line1;            // edMessage
    QString line2;            // edMessage2
    bool linesVisible = false;
    std::array<ButtonLook, TenderButtonCount> buttons;
    int activeBox = 1;        // iActiveEdit: the box the keypad types into
    int focusBox = 0;         // a box to take the focus with its text selected (then 0 again)
    bool timerOn = false;     // the poll timer runs
    int timerInterval = 1000; // its interval in milliseconds
    bool closeRequested = false;
    QString refundQuestion;   // asked by the screen (Yes refunds), which then calls RefundAnswered

    ButtonLook& button(TenderButton b) { return buttons[size_t(b)]; }
    const ButtonLook& button(TenderButton b) const { return buttons[size_t(b)]; }
    BoxLook& box(int n) { return n == 2 ? box2 : box1; }
};

// A message for the screen to show: with a beep, and OK and Cancel buttons for a printer warning.
struct Notice {
    QString text;
    bool beep = true;
    bool okCancel = false;
};

// ---- Texts

inline const QString NoAmountText =
    QStringLiteral("There is no amount entered. Please cancel, or enter the required amount.");
inline const QString LessThanDueText = QStringLiteral("Tendered amount is less than the amount due.  Please correct.");
inline const QString MustEqualDueText = QStringLiteral("Tendered amount must equal the amount due.  Please correct.");
inline const QString EftposCompletedText =
    QStringLiteral("EFTPOS processing has been completed. Please click the 'Accept' button to complete the sale.");
inline const QString NoEftposTypeText = QStringLiteral("No EFTPOS - related payment type selected");
inline const QString CouldNotSendText = QStringLiteral("Could not send transaction.");
inline const QString RefundQuestionText = QStringLiteral("Are you sure? This will refund the amount already tendered.");
inline const QString ManualQuestionText = QStringLiteral("Press 'Back' (Yellow) button on pinpad. Then 'Ok' to continue.");
inline const QString CashMoreThanTotalText = QStringLiteral("Cash amount must be less than total!");
// Said when the sale cannot be marked as waiting for the card holder's signature: should the
// workstation stop before the sale is recorded, the next tender would not ask the terminal.
inline const QString SignatureMarkFailedText =
    QStringLiteral("This sale could not be marked as waiting for a signature.  Finish it on this workstation.");
inline const QString LateApprovalText =
    QStringLiteral("The terminal approved the payment before the cancel reached it.  Refund it to the card?");
// Said when Cancel is pressed while a card request is with a terminal that no message of this
// system cancels (or that is checking a signature or giving money back): the tender stays open
// until the terminal ends the request.
inline const QString CancelOnTerminalText =
    QStringLiteral("The terminal still has this payment.  Cancel it on the terminal: this screen waits for the "
                   "terminal's answer.");
// Said when the terminal approved a payment the operator cancelled and the provider cannot give
// it back from here: it is recorded as paid.
inline const QString LateApprovalKeptText =
    QStringLiteral("The terminal approved the payment before it was cancelled.  It is recorded as paid.");
// The question of an approval found when the tender opened; %1 is its amount.
inline const QString EarlierApprovalText =
    QStringLiteral("The terminal approved %1 for this invoice before the last tender ended.  Refund it to the card?");

// ---- Plain rules

// Cash rounding of an amount due to ten cents: hundredths of 1 to 5 go down, of 6 to 9 go up
// (12.35 is 12.30, 12.36 is 12.40, 12.96 is 13.00). The amount is whole cents before it is
// rounded, so 12.375 counts as 12.38.
sys::Money RoundCashTotal(sys::Money amount);

// The text of an amount box after a key of the touch pad: a digit (or "0") replaces a box that
// holds nothing or zero and follows a non-zero number; after a lone "." it follows the point;
// "." follows a non-zero number and replaces a zero. Nothing when the result would be no number
// (a second point).
std::optional<QString> typedIntoBox(const QString& boxText, const QString& key);

// The value of an amount box: 0 for an empty box or text that is no number.
sys::Money boxValue(const QString& text);

// A sale number as the terminals are sent it: its shortest decimal text, without an exponent
// (1234, 1234.5, 100000000).
QString saleNumberText(double slipNo);

// Whether a tender type pays (partly) by card.
bool isCardType(const QString& payType);

// ---- The tender

// What a tender's sale is: an invoice of this system (the opener here), or a sale of the
// companion point-of-sale program whose row of CSHSALES the tender marks.
enum class SaleKind { Invoice, CounterSale };

class Tender {
public:
    struct Setup {
        int coyCode = 0;
        sys::Money total;          // dTotal: the amount due
        bool isRefund = false;     // bIsRefund
        QString payType;           // sPayType
        QString refType;           // sRefType
        double slipNo = 0;         // dCurrSlipNo: the sale's number, sent as the transaction's reference
        SaleKind sale = SaleKind::Invoice;
        sys::Money refundAmount;   // dRefundAmt: what a refund asks for
    };

    // `connection` is the screen's (for the companion sale row); it outlives the tender.
    Tender(db::Connection& connection, const Setup& setup);
    ~Tender();
    Tender(const Tender&) = delete;
    Tender& operator=(const Tender&) = delete;

    // The opening: the boxes laid out for the type (cash rounded), the amount due shown, the
    // provider chosen from `settings` and its transport loaded and connecting, the buttons set.
    void open(const EftposSettings& settings);
    // The closing: the timer stopped, the terminal let go, the signature mark of an invoice cleared.
    void close();

    // ---- What the opener sets and reads (the screen's public fields)
    int iCoyCode = 0;
    sys::Money dTotal;
    bool bIsRefund = false;
    QString sPayType;
    QString sRefType;
    double dCurrSlipNo = 0;
    SaleKind saleKind = SaleKind::Invoice;
    sys::Money dRefundAmt;
    bool bAccept = false;
    sys::Money dAmtPaid;       // approved by the terminal during this tender
    sys::Money dEdit1, dEdit2; // the boxes at the last validation
    bool bReversed = false;    // a reversal of dAmtPaid was approved

    // ---- Working state (the transports read and set it)
    Provider iEFTPOSProvNo = Provider::None;
    bool bHasEFTPOS = false;
    bool bEFTPOSOn = false;
    QString sLocStr;
    QString sMerchId;
    int i = 0;                 // ticks of the poll timer
    bool bSigReq = false;
    bool bReverseTran = false;
    bool bCancelling = false;
    bool bPrinted = false;
    bool bEFTPOSDone = false;
    bool bTranOk = false;
    sys::Money dTotTender;
    int iUseEd = 1;
    int iPrntIdx = 0;

    TenderScreen& screen() { return screen_; }
    const TenderScreen& screen() const { return screen_; }
    // The messages said since the last call, oldest first.
    QList<Notice> takeNotices();
    EftposTransport* transport() const { return transport_.get(); }

    // ---- What the screen's controls do
    void boxEdited(int box, const QString& text);   // typed or pasted into a box
    void boxEntered(int box);                        // a box took the focus
    void keypadPressed(const QString& key);          // a key of the touch pad
    void EnterFirstClick();                          // "Enter here first"
    void BalanceToggleClick();                       // the balance toggle
    void ClearClick();                               // "Clear"
    void AcceptClick();                              // "Accept"
    void ToPinpadClick();                            // "To pinpad": the card request
    // "Cancel": true when the screen must ask RefundQuestionText first (then RefundAnswered).
    // A request with the terminal is never dropped: the tender sends the provider's cancel
    // message, or tells the operator to cancel on the terminal, and waits for the request's own
    // answer (or its time-out), which decides.
    bool CancelClick();
    void RefundAnswered(bool yes);
    void YesClick();                                 // "Yes" relayed to the terminal
    void NoClick();                                  // "No" relayed
    // "To manual": true when the screen must ask ManualQuestionText first (then ManualAnswered).
    bool ToManualClick();
    void ManualAnswered(bool ok);
    void tick();                                     // one tick of the poll timer

    // ---- Operations the transports call
    void ApplyTenderResult(sys::Money amount, bool approved);
    bool PostSlipTender();
    void MarkSlipSigned();
    void CancelTender();
    // The terminal approved the reversal of what was paid: the tender ends without a payment.
    void ReversalApproved();
    // An approval of this sale found when the tender opened (a card payment whose tender ended
    // during its signature): it counts as paid, or is refunded when the operator insists.
    void EarlierApproval(sys::Money amount);
    bool ValidateTender();
    void UpdateTenderState();
    void UpdateCashFromCard();
    // The amount of a card reply: what the request in flight was sent for; with none, the first
    // box for "EFTPOS", the second for the mixed types.
    sys::Money cardAmount() const;
    // Whether a card request (or reversal) is with the terminal: the amount boxes and the keypad
    // are frozen meanwhile.
    bool requestSent() const { return sent_.has_value(); }
    // Whether the sale carries the mark of a card payment that asked for a signature, and the
    // amount that payment was sent for (nothing when the mark does not say).
    bool saleMarkedForSignature() const;
    std::optional<sys::Money> signatureSaleAmount() const;
    void setLines(const QString& first, const QString& second);
    void setLine1(const QString& text) { screen_.line1 = text; }
    void setLine2(const QString& text) { screen_.line2 = text; }
    void showButton(TenderButton b, bool visible, bool enabled);
    void enable(TenderButton b, bool enabled = true) { screen_.button(b).enabled = enabled; }
    void hide(TenderButton b) { screen_.button(b).visible = false; }
    void startTimer() { screen_.timerOn = true; }
    void stopTimer() { screen_.timerOn = false; }
    bool timerOn() const { return screen_.timerOn; }
    void requestClose() { screen_.closeRequested = true; }
    void say(const QString& text, bool beep = true) { notices_.append({text, beep, false}); }
    void warnOkCancel(const QString& text, bool beep = false) { notices_.append({text, beep, true}); }
    void setBox(int box, const QString& text);       // a change of box text, as typing it
    sys::Money box(int n) const { return boxValue(n == 2 ? screen_.box2.text : screen_.box1.text); }

private:
    void layOut();
    void setButtonsByType();
    void linkUp();
    void linkWatch();
    bool boxChanged(int box);
    void balanceLine(sys::Money balance);
    void done();
    bool requestInFlight() const { return screen_.timerOn && !connecting_; }
    void beginRequest(sys::Money amount);
    void endRequest();
    void reverse();
    void cancelRequest();
    void cancelAnswered();
    bool paidByCard() const;

    db::Connection& connection_;
    TenderScreen screen_;
    QList<Notice> notices_;
    std::unique_ptr<EftposTransport> transport_;
    bool connecting_ = false;
    int changing_ = 0;  // depth of box changes running their rules
    std::optional<sys::Money> sent_;  // the amount of the request with the terminal
    std::array<bool, 2> boxesEnabled_{true, true};  // the boxes as they were before it went
    bool cancelAwaited_ = false;    // a cancel was sent; the request's own answer is awaited
    bool earlierApproval_ = false;  // the approval being applied was found at the opening
};

} // namespace pos
