// The tender's rules: layout by tender type, cash rounding, the amount boxes, the card request
// and its outcome, part payments, cancelling and reversing.
#include "pos/Tender.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Display.h"
#include "platform/system/Folders.h"
#include "pos/EftposTransport.h"

namespace pos {

namespace {

using sys::Money;

const QString kCash = QStringLiteral("CASH");
const QString kEftpos = QStringLiteral("EFTPOS");
const QString kCashEftpos = QStringLiteral("CASHEFTPOS");
const QString kCashCoupon = QStringLiteral("CASHCOUPON");
const QString kEftCoupon = QStringLiteral("EFTCOUPON");
const QString kCheque = QStringLiteral("CHQ");
const QString kCoupon = QStringLiteral("COUPON");
const QString kManualCard = QStringLiteral("MANEFTCC");
const QString kTravellers = QStringLiteral("TRAVCHQ");
const QString kCreditRedemption = QStringLiteral("CREDRED");
const QString kCouponRedemption = QStringLiteral("COUPRED");

// Where a workstation keeps the mark of an invoice whose card payment asked for a signature.
const QString kMarkSection = QStringLiteral("EFTPOS");
const QString kMarkKey = QStringLiteral("SignatureSale");

bool isMixedType(const QString& t)
{
    return t == kCashEftpos || t == kCashCoupon || t == kEftCoupon;
}

bool isCashLikeType(const QString& t)
{
    return t == kCash || t == kCashCoupon || t == kCoupon || t == kManualCard || t == kCheque;
}

} // namespace

// ---- Plain rules

Money RoundCashTotal(Money amount)
{
    const qint64 cents = amount.cents();
    const qint64 whole = cents < 0 ? -cents : cents;
    const qint64 hundredths = whole % 10;
    qint64 rounded = whole - hundredths;
    if (hundredths >= 6)
        rounded += 10;
    return Money::fromCents(cents < 0 ? -rounded : rounded);
}

std::optional<QString> typedIntoBox(const QString& boxText, const QString& key)
{
    const QString text = boxText.trimmed();
    const std::optional<Money> value = sys::parseMoney(text);
    const bool nonZero = !text.isEmpty() && value && !value->isZero();
    QString result;
    if (key == QLatin1String(".")) {
        if (!nonZero)
            result = QStringLiteral(".");
        else if (text.contains(QLatin1Char('.')) || text.contains(sys::decimalPoint()))
            return std::nullopt;
        else
            result = text + key;
        return result;
    }
    if (key.size() != 1 || !key.at(0).isDigit())
        return std::nullopt;
    if (text == QLatin1String("."))
        result = text + key;
    else if (nonZero)
        result = text + key;
    else
        result = key;
    if (!sys::parseMoney(result))
        return std::nullopt;
    return result;
}

Money boxValue(const QString& text)
{
    return sys::parseMoney(text.trimmed()).value_or(Money());
}

QString saleNumberText(double slipNo)
{
    return QString::number(slipNo, 'f', QLocale::FloatingPointShortest);
}

bool isCardType(const QString& payType)
{
    return payType == kEftpos || payType == kCashEftpos || payType == kEftCoupon;
}

// ---- The tender

Tender::Tender(db::Connection& connection, const Setup& setup)
    : iCoyCode(setup.coyCode), dTotal(setup.total), bIsRefund(setup.isRefund), sPayType(setup.payType),
      sRefType(setup.refType), dCurrSlipNo(setup.slipNo), saleKind(setup.sale), dRefundAmt(setup.refundAmount),
      connection_(connection)
{
}

Tender::~Tender()
{
    if (transport_)
        transport_->disconnect();
}

QList<Notice> Tender::takeNotices()
{
    QList<Notice> out;
    out.swap(notices_);
    return out;
}

void Tender::setLines(const QString& first, const QString& second)
{
    screen_.line1 = first;
    screen_.line2 = second;
}

void Tender::showButton(TenderButton b, bool visible, bool enabled)
{
    screen_.button(b).visible = visible;
    screen_.button(b).enabled = enabled;
}

void Tender::open(const EftposSettings& settings)
{
    // 1. The working state.
    dAmtPaid = dTotTender = Money();
    bAccept = bTranOk = bEFTPOSDone = bSigReq = bReverseTran = bCancelling = bPrinted = false;
    iUseEd = 1;
    i = 0;
    screen_.balanceText.clear();
    screen_.linesVisible = false;
    for (TenderButton b : {TenderButton::ToManual, TenderButton::Yes, TenderButton::No})
        showButton(b, false, false);
    screen_.button(TenderButton::EnterFirst).caption = QStringLiteral("Enter here first");
    screen_.button(TenderButton::Balance).caption = QStringLiteral("Cash bal.");
    screen_.button(TenderButton::Yes).caption = QStringLiteral("Yes");
    screen_.button(TenderButton::No).caption = QStringLiteral("No");
    screen_.button(TenderButton::Accept).caption = QStringLiteral("Accept");
    screen_.button(TenderButton::Clear).caption = QStringLiteral("Clear");
    screen_.button(TenderButton::Cancel).caption = QStringLiteral("Cancel");
    screen_.button(TenderButton::ToPinpad).caption = QStringLiteral("To pinpad");
    screen_.button(TenderButton::ToManual).caption = QStringLiteral("To manual");

    // 2, 3. The boxes for the type, and the amount due.
    layOut();
    screen_.dueText = (bIsRefund ? QStringLiteral("To refund: $") : QStringLiteral("Total due: $")) + dTotal.text();

    // 4, 5. The provider of the company's settings.
    if (settings.eftposOn && !settings.location.isEmpty()) {
        sLocStr = settings.location;
        sMerchId = settings.merchantId;
        iEFTPOSProvNo = providerOf(settings.provider);
    }
    // 6. Its transport: settings read and the connection started.
    if (iEFTPOSProvNo != Provider::None) {
        transport_ = createTransport(iEFTPOSProvNo);
        if (transport_) {
            bHasEFTPOS = transport_->loadSettings(settings);
            screen_.timerInterval = transport_->pollInterval();
            if (bHasEFTPOS)
                transport_->connect();
        }
        enable(TenderButton::Accept, false);
    }
    // 9. The buttons of the type; 8. once the link is up, what the transport checks first.
    setButtonsByType();
    if (transport_ && bHasEFTPOS) {
        switch (transport_->link()) {
        case EftposTransport::Link::Up:
            linkUp();
            break;
        case EftposTransport::Link::Connecting:
            // The timer watches the connection come up, so the screen never waits for it.
            connecting_ = true;
            startTimer();
            break;
        case EftposTransport::Link::Down:
            bEFTPOSOn = false;
            break;
        }
    }
}

void Tender::layOut()
{
    BoxLook& b1 = screen_.box1;
    BoxLook& b2 = screen_.box2;
    b1 = BoxLook{};
    b2 = BoxLook{};
    const QString tendering = bIsRefund ? QStringLiteral("Refunding :") : QStringLiteral("Tendering :");
    const QString t = sPayType;
    bool enterFirst = false;
    bool toPinpad = false;
    bool balance = false;
    if (t == kCash || t == kCashCoupon)
        dTotal = RoundCashTotal(dTotal);
    screen_.activeBox = 1;
    if (t == kCash) {
        b1.caption = tendering;
        b1.text = dTotal.text();
        b2.visible = false;
        screen_.focusBox = 1;
    } else if (t == kEftpos) {
        b1.caption = tendering;
        b1.text = dTotal.text();
        b2.visible = false;
        toPinpad = true;
    } else if (t == kCashEftpos) {
        b1.caption = QStringLiteral("Cash tender:");
        b2.caption = QStringLiteral("EFTPOS tender:");
        enterFirst = toPinpad = true;
        screen_.focusBox = 1;
    } else if (t == kCashCoupon) {
        b1.caption = QStringLiteral("Coupon value :");
        b2.caption = QStringLiteral("Cash amount :");
        enterFirst = true;
    } else if (t == kEftCoupon) {
        b1.caption = QStringLiteral("Coupon value :");
        b2.caption = QStringLiteral("EFTPOS payment :");
        enterFirst = toPinpad = true;
    } else if (t == kCheque) {
        b1.caption = QStringLiteral("Cheque payment :");
        b1.text = dTotal.text();
        b2.visible = false;
        b2.caption.clear();
    } else if (t == kCoupon || t == kManualCard || t == kTravellers) {
        b1.caption = t == kCoupon ? QStringLiteral("Coupon value :")
                     : t == kManualCard ? QStringLiteral("Offline payment :")
                                        : QStringLiteral("Travellers cheques :");
        b1.text = dTotal.text();
        b2.visible = false;
        screen_.focusBox = 1;
    } else if (t == kCreditRedemption || t == kCouponRedemption) {
        b1.caption = QStringLiteral("EFTPOS bal.");
        b2.caption = t == kCreditRedemption ? QStringLiteral("Credit redemption :") : QStringLiteral("Coupon redemption :");
        if (boxValue(b2.text).isZero()) {
            b2.text = dTotal.text();
            b1.text = Money().text();
        }
        screen_.activeBox = 2;
        screen_.focusBox = 2;
        balance = true;
    }
    showButton(TenderButton::EnterFirst, enterFirst, true);
    showButton(TenderButton::ToPinpad, toPinpad, true);
    showButton(TenderButton::Balance, balance, true);
}

void Tender::setButtonsByType()
{
    const QString t = sPayType;
    const bool terminal = bHasEFTPOS && bEFTPOSOn;
    if (t == kCash) {
        showButton(TenderButton::ToPinpad, false, false);
        UpdateTenderState();
    } else if (t == kCashCoupon || t == kManualCard || t == kCheque || t == kCoupon) {
        hide(TenderButton::ToPinpad);
        UpdateTenderState();
    } else {
        if (isCardType(t))
            hide(TenderButton::Accept);
        // Without a terminal the card key goes; while the terminal connects it waits disabled.
        const bool waiting = transport_ && bHasEFTPOS && connecting_;
        showButton(TenderButton::ToPinpad, terminal || waiting, terminal);
    }
}

void Tender::linkUp()
{
    connecting_ = false;
    bEFTPOSOn = true;
    setButtonsByType();
    transport_->linkedUp(*this);
}

void Tender::linkWatch()
{
    switch (transport_->link()) {
    case EftposTransport::Link::Up:
        stopTimer();
        linkUp();
        break;
    case EftposTransport::Link::Down:
        stopTimer();
        connecting_ = false;
        bEFTPOSOn = false;
        setButtonsByType();
        break;
    case EftposTransport::Link::Connecting:
        break;
    }
}

void Tender::close()
{
    stopTimer();
    if (transport_)
        transport_->disconnect();
    bEFTPOSOn = false;
    // The mark is there for a tender that ends while a signature is under way (a workstation that
    // stops); a tender that closes is past it.
    if (saleKind == SaleKind::Invoice && saleMarkedForSignature()) {
        try {
            ini::IniFile file(sys::cashIniPath());
            file.deleteKey(kMarkSection, kMarkKey);
            file.save();
        } catch (const std::exception&) {
            // A mark left behind only makes the next tender ask the terminal how this one ended.
        }
    }
}

// ---- Boxes

void Tender::setBox(int box, const QString& text)
{
    if (screen_.box(box).text == text)
        return;
    screen_.box(box).text = text;
    boxChanged(box);
}

void Tender::boxEdited(int box, const QString& text)
{
    if (sent_)
        return;  // frozen while a request is with the terminal
    screen_.box(box).text = text;
    boxChanged(box);
}

bool Tender::boxChanged(int box)
{
    // Rules that set the other box run once, not again from that box's own change.
    if (changing_ > 1)
        return false;
    ++changing_;
    if (box == 1 && iUseEd == 1)
        UpdateTenderState();
    else if (box == 2 && iUseEd == 2)
        UpdateCashFromCard();
    --changing_;
    return true;
}

void Tender::boxEntered(int box)
{
    screen_.activeBox = box;
}

void Tender::keypadPressed(const QString& key)
{
    const int box = screen_.activeBox;
    if (sent_ || !screen_.box(box).visible || !screen_.box(box).enabled)
        return;
    const std::optional<QString> typed = typedIntoBox(screen_.box(box).text, key);
    if (!typed) {
        say(QStringLiteral("Not a valid part of a number."));
        return;
    }
    setBox(box, *typed);
}

void Tender::EnterFirstClick()
{
    if (iUseEd == 1) {
        iUseEd = 2;
        screen_.activeBox = 2;
        screen_.focusBox = 2;
    }
}

void Tender::BalanceToggleClick()
{
    ButtonLook& toggle = screen_.button(TenderButton::Balance);
    if (toggle.caption == QLatin1String("Cash bal.")) {
        toggle.caption = QStringLiteral("EFTPOS bal.");
        screen_.box1.caption = QStringLiteral("Cash balance :");
    } else {
        toggle.caption = QStringLiteral("Cash bal.");
        screen_.box1.caption = QStringLiteral("EFTPOS balance:");
    }
}

void Tender::ClearClick()
{
    if (sPayType != kEftpos) {
        setBox(1, Money().text());
        screen_.activeBox = 1;
        screen_.focusBox = 1;
    }
    setBox(2, Money().text());
    iUseEd = 1;
}

// ---- Amounts

void Tender::UpdateTenderState()
{
    const QString t = sPayType;
    const Money due = dTotal;
    const Money first = box(1);
    const Money second = box(2);
    auto setAccept = [this](bool on) {
        enable(TenderButton::Accept, on);
        bAccept = on;
    };
    if (t == kCash || t == kCoupon) {
        setAccept(!first.isZero() && first >= due);
    } else if (t == kCheque || t == kManualCard) {
        setAccept(first == due);
    } else if (t == kCashCoupon) {
        if (!first.isZero()) {
            if (iUseEd == 1)
                setBox(2, (due - first).text());
            else
                setBox(1, (due - box(2)).text());
        }
        const Money a = box(1);
        const Money b = box(2);
        if (!b.isZero() && a + b == due) {
            setAccept(true);
        } else {
            if (a + b > due)
                setBox(2, Money().text());
            setAccept(false);
        }
    } else if (t == kCashEftpos) {
        if (iUseEd == 1 && !first.isZero() && due - first > Money())
            setBox(2, (due - first).text());
        else if (iUseEd == 2 && !second.isZero() && due - second > Money())
            setBox(1, (due - second).text());
        const Money s = box(1) + box(2);
        if (s == due) {
            bAccept = true;
            enable(TenderButton::ToPinpad, true);
        } else if (s > due) {
            setBox(iUseEd == 1 ? 2 : 1, Money().text());
            enable(TenderButton::ToPinpad, false);
        } else if (s.isNegative()) {
            say(CashMoreThanTotalText);
            setBox(1, Money().text());
            setBox(2, Money().text());
        }
        if (s != due)
            bAccept = false;
    } else if (t == kCreditRedemption || t == kCouponRedemption) {
        if (!second.isZero())
            setBox(1, (due - second).text());
    }
}

void Tender::UpdateCashFromCard()
{
    if (dAmtPaid.isZero() && isMixedType(sPayType) && !box(2).isZero())
        setBox(1, (dTotal - box(2)).text());
}

bool Tender::ValidateTender()
{
    dEdit1 = dEdit2 = Money();
    Money tendered;
    const QString t = sPayType;
    if (t == kEftpos) {
        if (!box(1).isZero()) {
            dEdit1 = box(1);
            tendered = dAmtPaid + dEdit1;
        }
    } else if (!box(1).isZero()) {
        dEdit1 = box(1);
        dEdit2 = box(2);
        tendered = dAmtPaid.isZero() ? dAmtPaid + dEdit2 + dEdit1 : dAmtPaid + dEdit2 - dEdit1;
    }
    if (tendered.isZero()) {
        say(NoAmountText);
        return false;
    }
    dTotTender = dTotal;
    if (isCashLikeType(t)) {
        if (tendered >= dTotal)
            return true;
        say(LessThanDueText);
        return false;
    }
    if (isCardType(t)) {
        if (tendered <= dTotal)
            return true;
        say(MustEqualDueText);
        return false;
    }
    return false;
}

Money Tender::cardAmount() const
{
    if (sent_)
        return *sent_;
    return sPayType == kEftpos ? box(1) : box(2);
}

bool Tender::paidByCard() const
{
    return isCardType(sPayType) && !dAmtPaid.isZero();
}

void Tender::beginRequest(Money amount)
{
    if (!sent_)
        boxesEnabled_ = {screen_.box1.enabled, screen_.box2.enabled};
    sent_ = amount;
    screen_.box1.enabled = screen_.box2.enabled = false;
}

void Tender::endRequest()
{
    if (!sent_)
        return;
    screen_.box1.enabled = boxesEnabled_[0];
    screen_.box2.enabled = boxesEnabled_[1];
    sent_.reset();
}

void Tender::balanceLine(Money balance)
{
    screen_.balanceText = QStringLiteral("Balance to pay: ") + balance.text() + QStringLiteral(". ")
                          + QStringLiteral("Paid so far:") + QLatin1Char(' ') + dAmtPaid.text();
}

void Tender::done()
{
    bTranOk = bAccept = bEFTPOSDone = true;
    enable(TenderButton::ToPinpad, false);
    if (transport_ && transport_->operatorAccepts()) {
        enable(TenderButton::Clear, false);
        enable(TenderButton::Cancel, false);
        showButton(TenderButton::Accept, true, true);
    } else {
        requestClose();
    }
}

void Tender::ApplyTenderResult(Money amount, bool approved)
{
    // The request has its answer: the boxes are the operator's again, and the amount counted is
    // the one the request was sent for.
    endRequest();
    const QString t = sPayType;
    if (approved) {
        if (t == kEftpos) {
            PostSlipTender();
            dAmtPaid = amount + dAmtPaid;
            const Money balance = dTotal - dAmtPaid;
            balanceLine(balance);
            setBox(1, balance.text());
        } else if (isMixedType(t)) {
            screen_.box1.enabled = false;
            dAmtPaid = dAmtPaid.isZero() ? amount + box(1) : dAmtPaid + amount;
            const Money balance = dTotal - dAmtPaid;
            PostSlipTender();
            balanceLine(balance);
            setBox(2, balance.text());
        }
        if (cancelAwaited_ && !(transport_ && transport_->hasReversal())) {
            // Approved before the cancel took: nothing can give it back from here, so it counts.
            cancelAwaited_ = false;
            say(LateApprovalKeptText);
        } else if (cancelAwaited_ || earlierApproval_) {
            // An approval the operator did not wait for: recorded, and refunded only when the
            // operator says so.
            screen_.refundQuestion =
                cancelAwaited_ ? LateApprovalText : EarlierApprovalText.arg(amount.text());
            cancelAwaited_ = earlierApproval_ = false;
            stopTimer();
            return;
        }
        if (dAmtPaid == dTotal)
            done();
        else
            enable(TenderButton::ToPinpad, true);
        return;
    }
    const Money balance = dTotal - dAmtPaid;
    if (t == kEftpos) {
        balanceLine(balance);
        setBox(1, balance.text());
    } else if (isMixedType(t) && !dAmtPaid.isZero()) {
        if (balance.isZero())
            screen_.box1.enabled = true;
        balanceLine(balance);
        setBox(2, balance.text());
    }
    if (cancelAwaited_)
        cancelAnswered();
}

void Tender::EarlierApproval(Money amount)
{
    stopTimer();
    earlierApproval_ = true;
    ApplyTenderResult(amount, true);
}

void Tender::cancelAnswered()
{
    // The request a cancel was sent for ended without an approval: what was paid before it is
    // given back, as a cancel in flight does; with nothing paid the tender ends.
    cancelAwaited_ = false;
    stopTimer();
    if (paidByCard()) {
        reverse();
        return;
    }
    bTranOk = bAccept = false;
    requestClose();
}

// ---- The card request

void Tender::ToPinpadClick()
{
    bPrinted = false;
    setLines({}, {});
    if (bEFTPOSDone) {
        say(EftposCompletedText);
        return;
    }
    if (cancelAwaited_ || sent_)
        return;  // one request at a time: the one with the terminal is answered first
    if (!ValidateTender())
        return;
    Money amount;
    if (sPayType == kEftpos)
        amount = box(1);
    else if (sPayType == kCashEftpos || sPayType == kEftCoupon)
        amount = box(2);
    if (amount.isZero()) {
        say(NoEftposTypeText);
        return;
    }
    if (!transport_ || !bEFTPOSOn)
        return;
    screen_.linesVisible = true;
    enable(TenderButton::Accept, false);
    const Money sent = bIsRefund ? dRefundAmt : amount;
    if (!transport_->sendRequest(*this, sent)) {
        stopTimer();
        say(CouldNotSendText);
        return;
    }
    beginRequest(sent);
    enable(TenderButton::ToPinpad, false);
    startTimer();
}

void Tender::tick()
{
    if (connecting_) {
        linkWatch();
        return;
    }
    ++i;
    if (transport_)
        transport_->poll(*this);
    // A request the transport stopped waiting for (a decline, a time-out, a lost line) is over;
    // when the operator had cancelled it, so is the tender.
    if (sent_ && !timerOn()) {
        endRequest();
        if (cancelAwaited_)
            cancelAnswered();
    }
    if (bEFTPOSDone && !screen_.closeRequested && screen_.refundQuestion.isEmpty()) {
        if (transport_ && transport_->operatorAccepts()) {
            showButton(TenderButton::Accept, true, true);
            for (TenderButton b : {TenderButton::ToPinpad, TenderButton::Cancel, TenderButton::Clear})
                enable(b, false);
        } else {
            bAccept = true;
            requestClose();
        }
    }
}

void Tender::AcceptClick()
{
    if (isCashLikeType(sPayType)) {
        bTranOk = ValidateTender();
        if (bTranOk) {
            bAccept = true;
            requestClose();
        }
        return;
    }
    // A card tender paid in full, on a terminal the operator accepts for.
    if (bEFTPOSDone) {
        bAccept = true;
        requestClose();
    }
}

bool Tender::CancelClick()
{
    // An approval the terminal reported counts as paid, although the terminal has not finished
    // (a prompt of its printer, say).
    if (transport_ && transport_->holdsApproval()) {
        stopTimer();
        transport_->countApproval(*this);
        if (screen_.closeRequested)
            return false;
    }
    if (requestInFlight()) {
        if (sent_) {
            cancelRequest();
        } else {
            // Nothing of this sale is with the terminal (the check of how an earlier tender
            // ended): what was paid is given back, and with nothing paid the tender ends.
            CancelTender();
            if (!bReverseTran) {
                bTranOk = bAccept = false;
                requestClose();
            }
        }
        return false;
    }
    cancelAwaited_ = false;  // no answer can come any more
    // Nothing in flight. Card payments already approved are either reversed or kept: never
    // dropped with nothing posted.
    if (paidByCard()) {
        if (transport_ && transport_->hasReversal() && bEFTPOSOn)
            return true;  // the screen asks RefundQuestionText
        bTranOk = bAccept = true;
        requestClose();
        return false;
    }
    bTranOk = bAccept = false;
    requestClose();
    return false;
}

void Tender::RefundAnswered(bool yes)
{
    if (yes) {
        CancelTender();
        return;
    }
    bTranOk = bAccept = true;
    requestClose();
}

void Tender::reverse()
{
    // Whatever was paid is being given back: nothing is there to accept meanwhile.
    bReverseTran = true;
    bPrinted = false;
    bEFTPOSDone = false;
    enable(TenderButton::Accept, false);
    if (transport_->sendReversal(*this, dAmtPaid)) {
        beginRequest(dAmtPaid);
        enable(TenderButton::ToPinpad, false);
        startTimer();
    } else {
        bReverseTran = false;
        say(CouldNotSendText);
    }
}

void Tender::cancelRequest()
{
    // The request with the terminal may still be approved: until the terminal has answered it
    // (or its time-out has passed) nothing else is sent and the tender stays open, so that an
    // approval is recorded, or given back on the operator's word, and never dropped. A refund
    // under way is not cancelled from here: it ends with its own answer.
    const bool byMessage = transport_->cancelAwaitsAnswer() && !bSigReq && !bReverseTran;
    if (!bReverseTran)
        cancelAwaited_ = true;
    if (!byMessage) {
        say(CancelOnTerminalText);
        return;
    }
    enable(TenderButton::ToPinpad, false);
    transport_->sendCancel(*this);  // pressed again: the terminal is asked again
}

void Tender::CancelTender()
{
    if (!transport_ || !bEFTPOSOn)
        return;
    if (requestInFlight()) {
        if (sent_) {
            cancelRequest();
            return;
        }
        if (bSigReq)
            return;
        transport_->sendCancel(*this);
        if (paidByCard())
            reverse();
        return;
    }
    if (!paidByCard()) {
        bAccept = false;
        requestClose();
        return;
    }
    reverse();
}

void Tender::ReversalApproved()
{
    stopTimer();
    bReverseTran = false;
    bReversed = true;
    bTranOk = false;
    bAccept = false;
    requestClose();
}

void Tender::YesClick()
{
    if (transport_)
        transport_->sendAnswer(*this, OperatorAnswer::Yes);
    showButton(TenderButton::Yes, false, false);
    showButton(TenderButton::No, false, false);
}

void Tender::NoClick()
{
    if (transport_)
        transport_->sendAnswer(*this, OperatorAnswer::No);
    showButton(TenderButton::Yes, false, false);
    showButton(TenderButton::No, false, false);
}

bool Tender::ToManualClick()
{
    stopTimer();
    return !bTranOk;
}

void Tender::ManualAnswered(bool ok)
{
    showButton(TenderButton::Yes, false, false);
    showButton(TenderButton::No, false, false);
    if (ok && transport_)
        transport_->sendAnswer(*this, OperatorAnswer::Manual);
    else
        startTimer();
}

// ---- The sale

bool Tender::PostSlipTender()
{
    if (saleKind != SaleKind::CounterSale)
        return true;  // an invoice is no companion sale: its payment is posted by the opener
    try {
        if (!connection_.hasTable(QStringLiteral("CSHSALES")))
            return true;
        connection_.exec(QStringLiteral("UPDATE CSHSALES SET SALETYPE = ?, TENDERED = COALESCE(TENDERED, 0) + ? "
                                        "WHERE SLIPNO = ?"),
                         {sPayType, box(1).toDouble(), dCurrSlipNo});
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

void Tender::MarkSlipSigned()
{
    if (saleKind == SaleKind::Invoice) {
        try {
            // The amount goes with the mark: should this tender end before it is recorded, the
            // next one records what the terminal approved.
            ini::IniFile file(sys::cashIniPath());
            file.writeString(kMarkSection, kMarkKey,
                             QString::number(iCoyCode) + QLatin1Char('/') + saleNumberText(dCurrSlipNo) + QLatin1Char('/')
                                 + cardAmount().plainText());
            file.save();
        } catch (const std::exception&) {
            say(SignatureMarkFailedText);
        }
        return;
    }
    try {
        if (connection_.hasTable(QStringLiteral("CSHSALES")))
            connection_.exec(QStringLiteral("UPDATE CSHSALES SET LINKCODE = 'SIG' WHERE SLIPNO = ?"), {dCurrSlipNo});
    } catch (const db::Error&) {
        say(SignatureMarkFailedText);
    }
}

std::optional<Money> Tender::signatureSaleAmount() const
{
    if (saleKind != SaleKind::Invoice || !saleMarkedForSignature())
        return std::nullopt;
    const QString mark = ini::IniFile(sys::cashIniPath()).readString(kMarkSection, kMarkKey);
    const QString amount = mark.section(QLatin1Char('/'), 2, 2);
    const std::optional<Money> value = sys::parseMoney(amount);
    if (amount.isEmpty() || !value || !value->isPositive())
        return std::nullopt;
    return value;
}

bool Tender::saleMarkedForSignature() const
{
    if (saleKind == SaleKind::Invoice)
        return ini::IniFile(sys::cashIniPath()).readString(kMarkSection, kMarkKey).section(QLatin1Char('/'), 0, 1)
               == QString::number(iCoyCode) + QLatin1Char('/') + saleNumberText(dCurrSlipNo);
    try {
        if (!connection_.hasTable(QStringLiteral("CSHSALES")))
            return false;
        return connection_.scalar(QStringLiteral("SELECT LINKCODE FROM CSHSALES WHERE SLIPNO = ?"), {dCurrSlipNo})
                   .toString()
                   .trimmed()
               == QLatin1String("SIG");
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace pos
