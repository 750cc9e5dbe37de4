// Card tenders through Payment Express: the tender screen against a simulated DPS client on
// loopback TCP that reads the workstation's requests and answers in the client's framing.
#include <optional>

#include <QLabel>
#include <QTest>

#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/NumericKeypad.h"
#include "pos/ConfirmForm.h"
#include "pos/PaymentExpress.h"
#include "support/ShortLockWaits.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

// Drives the card tender form against the simulated client, with request and reply both passing
// over a real socket. A test opens a form, sends a request through it, reads that request back
// from the client, answers it and checks the form's result, paid amount and buttons. Order
// matters: toPinpad takes the next request from the client, so one left unread by an earlier step
// would be mistaken for the purchase. Tests that send raw bytes run the timer handler themselves,
// to decide what is read on each tick.
class PaymentExpress : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        // Called for its effect, as the result is dropped; it comes after the base set-up and
        // before any test body opens a form.
        dps();
    }

    // Types `amount` into the first box and sends the card request; returns what the client got.
    SimulatedDps::Request toPinpad(pos::TTSPayForm& form, const char* amount = nullptr)
    {
        // With no amount the box keeps what the form put there, so the request goes out for the
        // amount the form itself proposes.
        if (amount) {
            form.Edit1->selectAll();
            QTest::keyClicks(form.Edit1, QString::fromLatin1(amount));
        }
        form.ToPinpadBtnClick();
        const auto request = dps().nextRequest();
        // An ASSERT cannot be used in a function that returns a value. A missing request is
        // recorded as a failure here, and the empty Request returned below makes the caller's
        // comparisons fail rather than dereferencing an empty optional.
        EXPECT_TRUE(request);
        return request.value_or(SimulatedDps::Request{});
    }

    // Answers purchases and refunds alike: the reply does not say what was approved, so the form
    // has to know which request it has out.
    static Elements accepted() { return {{"ResponseText", "ACCEPTED"}, {"ReCo", "00"}}; }

    // Builds a new IniFile on each call, so a test sees what the form has written since the last
    // look.
    QString signatureMark() { return ini::IniFile(sys::cashIniPath()).readString("EFTPOS", "SignatureSale"); }
};

// The reference 1234 is the slip number a form gets from open() when none is passed; a test with
// another slip has to spell out its own list. The amount is the text expected on the wire, with
// two decimals.
Elements purchase(const char* amount)
{
    return {{"TxnType", "Purchase"}, {"TxnRef", "1234"}, {"AmountPurchase", amount}};
}

TEST_F(PaymentExpress, ACardPaymentInFullIsOneRequestAndItsApproval)
{
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("115.00"));
    EXPECT_FALSE(form.ToPinpadBtn->isHidden());
    EXPECT_TRUE(form.ToPinpadBtn->isEnabled());
    EXPECT_TRUE(form.AcceptBtn->isHidden());
    EXPECT_FALSE(dps().hasRequest());  // no signature was under way: no last-transaction check

    const SimulatedDps::Request request = toPinpad(form);
    EXPECT_EQ(request.declaration, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(request.type, QStringLiteral("Transaction"));
    EXPECT_EQ(request.id, QStringLiteral("MERCH01"));
    EXPECT_EQ(request.children, purchase("115.00"));
    // The button goes dead while the request is out, so a second purchase cannot be started from
    // it, and the timer starts looking for replies every 100 ms.
    EXPECT_FALSE(form.ToPinpadBtn->isEnabled());
    EXPECT_TRUE(form.DPSTimer->isActive());
    EXPECT_EQ(form.DPSTimer->interval(), 100);

    // The pinpad's prompt on the first line, then the approval closes the tender.
    reply(form, {{"Text1", "PRESENT/INSERT"}, {"Text2", "OR SWIPE"}});
    // The first line is not always Text1 as sent: here "PRESENT/INSERT" is completed to
    // "PRESENT/INSERT OR SWIPE CARD", while Text2 is shown unchanged on the second line.
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("PRESENT/INSERT OR SWIPE CARD"));
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("OR SWIPE"));
    EXPECT_FALSE(form.edMessage->isHidden());
    EXPECT_TRUE(form.CancelBtn->isEnabled());
    EXPECT_TRUE(form.ClearBtn->isEnabled());
    // A result of 0 means the dialog is still open: display text is not an answer, and both ways
    // out stay enabled.
    EXPECT_EQ(form.result(), 0);
    reply(form, accepted());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.bAccept);
    EXPECT_EQ(form.dAmtPaid, money("115.00"));
    EXPECT_FALSE(form.DPSTimer->isActive());
}

TEST_F(PaymentExpress, TwoPartPaymentsCoverTheAmountDue)
{
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("15.00"));
    // Typed as "10", sent as "10.00". The approval leaves 15.00 - 10.00 = 5.00 to pay, and the
    // form writes that into the box, which is why the second toPinpad below passes no amount.
    EXPECT_EQ(toPinpad(form, "10").children, purchase("10.00"));
    reply(form, accepted());
    EXPECT_EQ(form.Label4->text(), QStringLiteral("Balance to pay: 5.00. Paid so far: 10.00"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("5.00"));
    EXPECT_TRUE(form.ToPinpadBtn->isEnabled());
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(toPinpad(form).children, purchase("5.00"));
    reply(form, accepted());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.bAccept);
    // The paid amount adds up over the approvals, 10.00 + 5.00, and does not just hold the last
    // one.
    EXPECT_EQ(form.dAmtPaid, money("15.00"));
}

TEST_F(PaymentExpress, ACardAmountAboveTheAmountDueIsRefused)
{
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("15.00"));
    form.Edit1->selectAll();
    QTest::keyClicks(form.Edit1, "15.01");
    // Empties the log so that the comparison below sees only what the refusal itself raises.
    dialogs.clear();
    form.ToPinpadBtnClick();
    // 15.01 is one cent over the 15.00 due. The check is made before anything is sent, so the
    // client must have no request waiting.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::MustEqualDueText}));
    EXPECT_FALSE(dps().hasRequest());
    // A decimal comma is typed as the workstation writes it; the amount goes with a point.
    QLocale::setDefault(QLocale(QLocale::German));
    // The refused 15.01 may still be in the box; selecting it all makes the typing replace it.
    form.Edit1->selectAll();
    QTest::keyClicks(form.Edit1, "12,5");
    const auto request = toPinpad(form);
    // The default locale is shared by the whole process, so it is put back before the result is
    // checked. toPinpad does not leave the test early on a missing request, so this line is
    // reached in that case too.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(request.children, purchase("12.50"));
}

TEST_F(PaymentExpress, DeclinesAndErrorsEndTheRequestWithTheirLines)
{
    // An empty code must leave out the brackets: ReCo "51" gives "(51) DECLINED", an empty one
    // gives just the text. Z2 and Z6 carry the same text as 51 but add the off-line message, so
    // the second line depends on the code as well as the text.
    const struct {
        const char* text;
        const char* code;
        const char* line1;
        const char* line2;
        bool toPinpad;  // offered again at once
    } cases[] = {
        {"DECLINED", "51", "(51) DECLINED", "", false},
        {"DECLINED", "Z2", "(Z2) DECLINED", "DPS is not on line!", false},
        {"DECLINED", "Z6", "(Z6) DECLINED", "DPS is not on line!", false},
        {"INVALID CARD", "14", "(14) INVALID CARD", "Not a valid card no.", true},
        {"INCORRECT PIN", "55", "(55) INCORRECT PIN", "", true},
        {"MERCH CARD ERROR", "", "MERCH CARD ERROR", "", true},
        {"TRANS CANCELLED", "", "TRANS CANCELLED", "Try again?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + std::string(" ") + c.text);
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        toPinpad(form);
        reply(form, {{"ResponseText", c.text}, {"ReCo", c.code}});
        EXPECT_EQ(form.edMessage->text(), QString::fromLatin1(c.line1));
        EXPECT_EQ(form.edMessage2->text(), QString::fromLatin1(c.line2));
        // Each of these replies finishes the request, so polling stops, the balance is still the
        // full 15.00 and nothing counts as paid.
        EXPECT_FALSE(form.DPSTimer->isActive());
        EXPECT_TRUE(form.CancelBtn->isEnabled());
        EXPECT_EQ(form.ToPinpadBtn->isEnabled(), c.toPinpad);
        EXPECT_EQ(form.Label4->text(), QStringLiteral("Balance to pay: 15.00. Paid so far: 0.00"));
        EXPECT_EQ(form.result(), 0);
        EXPECT_TRUE(form.dAmtPaid.isZero());
        // With no request out and nothing paid, Cancel closes the form at once. Compare the cancel
        // made during a request, which has to wait for an answer.
        form.CancelBtnClick();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.bAccept);
    }
}

TEST_F(PaymentExpress, ASignatureIsAnsweredOnTheScreenAndMarkedWhereTheWorkstationKeepsIt)
{
    // The companion program's sale with the invoice's number is another sale: it is not touched.
    addCompanionTables();
    // Uses the same number as the form's slip, 1234, with values the tender would overwrite. The
    // form is left at its default sale kind, so CASH and 20.0 must still be there at the end.
    insert("CSHSALES", {{"SLIPNO", 1234}, {"SALETYPE", "CASH"}, {"TENDERED", 20.0}, {"LINKCODE", ""}});
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("115.00"));
    toPinpad(form);
    // The signature prompt comes here as ResponseText; in the next test it comes as Text1. Both
    // must be recognised, and neither ends the request.
    reply(form, {{"ResponseText", "SIGNATURE REQD"}});
    EXPECT_FALSE(form.YesBtn->isHidden());
    EXPECT_FALSE(form.NoBtn->isHidden());
    EXPECT_FALSE(form.CancelBtn->isEnabled());
    EXPECT_TRUE(form.DPSTimer->isActive());
    // The mark carries the slip number 1234 and the amount 115.00. It is written as soon as the
    // signature is asked for, so that a tender broken off at this point can be recognised when the
    // invoice is opened again.
    EXPECT_EQ(signatureMark(), QStringLiteral("1/1234/115.00"));
    // Escape cannot leave while the signature is asked for.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), 0);

    // The answer goes out as a Button message belonging to the purchase still open, not as a new
    // transaction. The tender closes only when the approval follows.
    form.YesBtnClick();
    const auto yes = dps().nextRequest();
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->type, QStringLiteral("Button"));
    EXPECT_EQ(yes->children, (Elements{{"Button", "Yes"}}));
    EXPECT_TRUE(form.YesBtn->isHidden());
    EXPECT_TRUE(form.NoBtn->isHidden());
    reply(form, {{"ResponseText", "SIG ACCEPTED"}, {"ReCo", "00"}});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.dAmtPaid, money("115.00"));
    EXPECT_EQ(text("SELECT SALETYPE FROM CSHSALES WHERE SLIPNO = 1234"), QStringLiteral("CASH"));
    EXPECT_EQ(number("SELECT TENDERED FROM CSHSALES WHERE SLIPNO = 1234"), 20.0);
    EXPECT_EQ(text("SELECT LINKCODE FROM CSHSALES WHERE SLIPNO = 1234"), QString());
    // The tender is over: so is the mark.
    EXPECT_EQ(signatureMark(), QString());
}

TEST_F(PaymentExpress, ACompanionSaleRecordsItsTenderAndSignatureOnItsRow)
{
    addCompanionTables();
    insert("CSHSALES", {{"SLIPNO", 88}, {"SALETYPE", ""}, {"TENDERED", 0.0}, {"LINKCODE", ""}});
    pos::TTSPayForm form;
    // Set before the form opens. This is what ties the tender to the CSHSALES row; a matching slip
    // number alone does not, as the test above shows.
    form.saleKind = pos::SaleKind::CounterSale;
    open(form, "EFTPOS", money("40.00"), 88);
    EXPECT_EQ(toPinpad(form).children, (Elements{{"TxnType", "Purchase"}, {"TxnRef", "88"}, {"AmountPurchase", "40.00"}}));
    reply(form, {{"Text1", "SIGNATURE OK Y/N?"}});
    EXPECT_FALSE(form.CancelBtn->isEnabled());
    // For this kind of sale the mark is SIG in the row's LINKCODE, and the settings file holds
    // none at the end.
    EXPECT_EQ(text("SELECT LINKCODE FROM CSHSALES WHERE SLIPNO = 88"), QStringLiteral("SIG"));
    reply(form, accepted());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(text("SELECT SALETYPE FROM CSHSALES WHERE SLIPNO = 88"), QStringLiteral("EFTPOS"));
    EXPECT_EQ(number("SELECT TENDERED FROM CSHSALES WHERE SLIPNO = 88"), 40.0);
    EXPECT_EQ(signatureMark(), QString());
}

// The sale's row held by another workstation when the terminal asks for a signature: the mark
// cannot be written, and the operator is told so; the sale is recorded once the row is free.
TEST_F(PaymentExpress, ASignatureMarkThatCannotBeWrittenIsSaid)
{
    // Declared first, so it is destroyed last and covers the second connection and every write the
    // form makes.
    testing_support::ShortLockWaits shortWaits;
    addCompanionTables();
    insert("CSHSALES", {{"SLIPNO", 88}, {"SALETYPE", ""}, {"TENDERED", 0.0}, {"LINKCODE", ""}});
    pos::TTSPayForm form;
    form.saleKind = pos::SaleKind::CounterSale;
    open(form, "EFTPOS", money("40.00"), 88);
    toPinpad(form);
    {
        auto other = db::Connection::openFolder(folder);
        db::Transaction held(*other);
        // Assigning the column to itself changes no value but makes the open transaction hold the
        // row. The hold ends with the block: the transaction was declared after its connection, so
        // it goes first.
        other->exec("UPDATE CSHSALES SET LINKCODE = LINKCODE");
        reply(form, {{"Text1", "SIGNATURE OK Y/N?"}});
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::SignatureMarkFailedText}));
    }
    // The failed mark leaves the row as it was, and freeing the row does not bring it back. The
    // approval afterwards still writes the 40.00, so a lost mark does not cost the sale its
    // record.
    EXPECT_EQ(text("SELECT LINKCODE FROM CSHSALES WHERE SLIPNO = 88"), QString());
    reply(form, accepted());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(number("SELECT TENDERED FROM CSHSALES WHERE SLIPNO = 88"), 40.0);
}

TEST_F(PaymentExpress, ManualEntryIsOfferedByThePinpadAndConfirmedFirst)
{
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("15.00"));
    toPinpad(form);
    // The manual button appears because the reply names "Manual" among its buttons; its caption is
    // the form's own wording, "Manual entry".
    reply(form, {{"Text1", "SWIPE CARD"}, {"Text2", "OR KEY CARD NO"}, {"Button1", "No"}, {"Button2", "Manual"}});
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("SWIPE CARD"));
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("OR KEY CARD NO"));
    EXPECT_FALSE(form.ToManualBtn->isHidden());
    EXPECT_TRUE(form.ToManualBtn->isEnabled());
    EXPECT_EQ(form.ToManualBtn->text(), QStringLiteral("Manual entry"));

    QStringList asked;
    // Captured by reference, so the one handler answers Cancel on the first click and Ok once the
    // flag is turned over.
    bool agree = false;
    dialogs.onForm<pos::TConfirmForm>([&](pos::TConfirmForm& confirm) {
        confirm.runShow();
        asked << confirm.Label1->text() << confirm.SpeedButton1->text() << confirm.SpeedButton2->text();
        agree ? confirm.SpeedButton1Click() : confirm.SpeedButton2Click();
        return confirm.result();
    });
    form.ToManualBtnClick();
    EXPECT_EQ(asked, (QStringList{pos::ManualQuestionText, "Ok", "Cancel"}));
    EXPECT_TRUE(form.DPSTimer->isActive());
    // Declining sends nothing and leaves the purchase waiting, so the operator can still swipe or
    // try again.
    EXPECT_FALSE(dps().hasRequest());
    agree = true;
    form.ToManualBtnClick();
    const auto manual = dps().nextRequest();
    ASSERT_TRUE(manual);
    // Sent as a button press within the open purchase. No second purchase goes out, and the
    // approval that follows is the first one's.
    EXPECT_EQ(manual->children, (Elements{{"Button", "Manual"}}));
    EXPECT_TRUE(form.DPSTimer->isActive());
    reply(form, accepted());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PaymentExpress, RepliesAreActedOnWholeAndEachInTurn)
{
    // Split across reads: nothing until the terminator has come.
    {
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        toPinpad(form);
        const QByteArray approval = SimulatedDps::reply(accepted());
        // The two pieces, the first 40 bytes and the rest from byte 40, add up to the message
        // exactly. The first tick has to keep its piece for the second, since neither can be acted
        // on alone.
        dps().send(approval.left(40));
        form.DPSTimerTimer();
        EXPECT_EQ(form.result(), 0);
        EXPECT_TRUE(form.DPSTimer->isActive());
        dps().send(approval.mid(40));
        form.DPSTimerTimer();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Two complete messages in one read: the approval counts although a display update follows.
    {
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        toPinpad(form);
        // Both arrive in one send, so the display update is already waiting when the approval is
        // handled; it must not undo the result or the paid amount.
        dps().send(SimulatedDps::reply(accepted()) + SimulatedDps::reply({{"Text1", "REMOVE CARD"}}));
        form.DPSTimerTimer();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.dAmtPaid, money("15.00"));
    }
    // A reply that does not parse ends that tick's reading; the next tick reads on.
    {
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        toPinpad(form);
        // ResponseText is never closed, but the closing Message tag still ends the frame. The bad
        // frame is thrown away by itself: the approval behind it stays in the buffer and is found
        // on the second tick.
        dps().send("<Message><ResponseText>ACC</Message>" + SimulatedDps::reply(accepted()));
        form.DPSTimerTimer();
        EXPECT_EQ(form.result(), 0);
        form.DPSTimerTimer();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // One that never ends is dropped at its bound; the request stays open.
    {
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        toPinpad(form);
        // Longer than the bound before any terminator has come. Several ticks are run because the
        // bytes need not all arrive in one read.
        dps().send("<Message><Text1>" + QByteArray(pos::kMaxReply + 10, 'A'));
        for (int n = 0; n < 5; ++n)
            form.DPSTimerTimer();
        EXPECT_EQ(form.result(), 0);
        // The end of the dropped message is left over as a fragment that does not parse, which
        // uses up one tick; the approval is read on the next. Hence two calls.
        dps().send("</Text1></Message>" + SimulatedDps::reply(accepted()));
        form.DPSTimerTimer();
        form.DPSTimerTimer();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

TEST_F(PaymentExpress, ASaleLeftInASignatureAsksForTheLastTransactionFirst)
{
    // Writes the mark by hand in the form's own layout, as if an earlier tender for slip 1234 had
    // stopped at the signature.
    ini::IniFile settings(sys::cashIniPath());
    settings.writeString("EFTPOS", "SignatureSale", "1/1234/115.00");
    settings.save();
    // Declined: the sale may be charged again.
    {
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("115.00"));
        // No button was pressed: opening the marked invoice sends the check by itself, and a
        // purchase is not offered until it is answered.
        const auto check = dps().nextRequest();
        ASSERT_TRUE(check);
        EXPECT_EQ(check->type, QStringLiteral("LastTransaction"));
        EXPECT_TRUE(check->children.isEmpty());
        EXPECT_FALSE(form.ToPinpadBtn->isEnabled());
        EXPECT_FALSE(form.edMessage->isHidden());
        reply(form, {{"ResponseText", "DECLINED"}});
        EXPECT_FALSE(form.ToPinpadBtn->isEnabled());
        // A declined purchase stops the timer, but a declined check leaves it running, with the
        // purchase button still disabled at this point.
        EXPECT_TRUE(form.DPSTimer->isActive());
        EXPECT_TRUE(form.dAmtPaid.isZero());
        form.CancelBtnClick();
    }
    // Approved: that payment is this tender's, recorded unless the operator has it refunded; the
    // customer is never charged again.
    for (const bool refund : {false, true}) {
        SCOPED_TRACE(refund ? "refunded" : "recorded");
        // Puts the mark back on disk from this object's copy. A finished tender clears it, so
        // without this the second round would open with no check to answer.
        settings.save();
        pos::TTSPayForm form;
        dialogs.clear();
        // Queued before the form opens because the question is raised while the reply is being
        // handled. Yes refunds the earlier payment, No keeps it.
        dialogs.answer(refund ? ui::Answer::Yes : ui::Answer::No);
        open(form, "EFTPOS", money("115.00"));
        ASSERT_EQ(dps().nextRequest()->type, QStringLiteral("LastTransaction"));
        reply(form, {{"ResponseText", "ACCEPTED"}});
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::EarlierApprovalText.arg("115.00")}));
        // The earlier 115.00 is taken on as paid whichever answer is given; what differs is the
        // result and whether a refund goes out.
        EXPECT_EQ(form.dAmtPaid, money("115.00"));
        if (refund) {
            const auto reversal = dps().nextRequest();
            ASSERT_TRUE(reversal);
            EXPECT_EQ(reversal->children, (Elements{{"TxnType", "Refund"}, {"TxnRef", "1234"}, {"AmountRefund", "115.00"}}));
            reply(form, accepted());
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_TRUE(form.tender()->bReversed);
        } else {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(form.bAccept);
            EXPECT_FALSE(dps().hasRequest());
        }
    }
    // A mark without its amount (written before marks carried one) records the amount due.
    settings.writeString("EFTPOS", "SignatureSale", "1/1234");
    settings.save();
    {
        pos::TTSPayForm form;
        dialogs.answer(ui::Answer::No);
        open(form, "EFTPOS", money("115.00"));
        ASSERT_EQ(dps().nextRequest()->type, QStringLiteral("LastTransaction"));
        reply(form, {{"ResponseText", "ACCEPTED"}});
        EXPECT_EQ(form.dAmtPaid, money("115.00"));
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Another invoice is not checked.
    settings.save();
    // The mark for 1234 is on disk again, but this form is for 1235, so it goes straight to
    // offering a purchase.
    pos::TTSPayForm other;
    open(other, "EFTPOS", money("15.00"), 1235);
    EXPECT_FALSE(dps().hasRequest());
    EXPECT_TRUE(other.ToPinpadBtn->isEnabled());
}

TEST_F(PaymentExpress, ARefusedConnectionLeavesCashOnly)
{
    // The configuration names a port nobody listens on.
    const quint16 port = dps().port();
    dps_.reset();
    QFile config(folders.path("dps/pxpp_cfg.txt"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("<C><Address>127.0.0.1</Address><XifPort>%1</XifPort></C>").arg(port).toUtf8());
    config.close();
    setEftpos("Payment Express", config.fileName());
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("15.00"));
    // Two separate flags: bHasEFTPOS says the terminal is configured, bEFTPOSOn that its link
    // works. The refusal turns off only what depends on the second.
    ASSERT_TRUE(form.tender()->bHasEFTPOS);
    settle(form);
    EXPECT_FALSE(form.tender()->bEFTPOSOn);
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_TRUE(form.ToPinpadBtn->isHidden());
    pos::TTSPayForm cash;
    open(cash, "CASH", money("15.00"));
    cash.AcceptBtnClick();
    EXPECT_TRUE(cash.bAccept);
}

TEST_F(PaymentExpress, ALinkThatNeverComesUpOrGoesDownIsGivenUp)
{
    // A client that never answers the connection (a documentation-only address): given up once
    // ten seconds have passed on the clock, whatever the network does meanwhile.
    QFile config(folders.path("silent_cfg.txt"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<C><Address>192.0.2.1</Address><XifPort>4000</XifPort></C>");
    config.close();
    setEftpos("Payment Express", config.fileName());
    {
        pos::TTSPayForm form;
        // The fields are filled by hand and the show step is called directly, so the test itself
        // decides when the clock moves and when the timer handler runs.
        form.iCoyCode = 1;
        form.dTotal = money("15.00");
        form.sPayType = form.sRefType = "EFTPOS";
        form.dCurrSlipNo = 1234;
        form.runShow();
        // Eleven seconds on the test's clock pass the ten-second limit without a real wait, and a
        // single tick is enough to notice it.
        clock.advance(11);
        form.DPSTimerTimer();
        EXPECT_FALSE(form.tender()->bEFTPOSOn);
        EXPECT_FALSE(form.DPSTimer->isActive());
        EXPECT_TRUE(form.ToPinpadBtn->isHidden());
        form.CancelBtnClick();
    }
    // The client goes away with a request in flight: no reply can come, and the screen says so.
    setEftpos("Payment Express", dps().configFile());
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("15.00"));
    toPinpad(form);
    dps().disconnectClient();
    // The disconnect reaches the form through the event loop, so events are pumped between ticks.
    // The count bounds the wait at 200 rounds of up to 20 ms, about four seconds, so a form that
    // never gives up fails the check below instead of hanging.
    for (int n = 0; n < 200 && form.DPSTimer->isActive(); ++n) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        form.DPSTimerTimer();
    }
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("DPS is not on line!"));
    EXPECT_TRUE(form.CancelBtn->isEnabled());
    form.CancelBtnClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.bAccept);

    // An approval the client sent just before it went still counts.
    pos::TTSPayForm last;
    open(last, "EFTPOS", money("15.00"));
    toPinpad(last);
    dps().send(SimulatedDps::reply(accepted()));
    dps().disconnectClient();
    // Stops on either outcome, approval or giving up. The data and the close may be seen together,
    // so the form has to read what is waiting before it acts on the lost link.
    for (int n = 0; n < 200 && last.result() == 0 && last.DPSTimer->isActive(); ++n) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        last.DPSTimerTimer();
    }
    EXPECT_EQ(last.result(), QDialog::Accepted);
    EXPECT_EQ(last.dAmtPaid, money("15.00"));
}

// Cancel while a request is with the client: the cancel key goes, and the request's own answer
// is waited for before anything else is sent, so that each answer is matched to its request.
TEST_F(PaymentExpress, CancelWhileARequestIsInFlightWaitsForItsAnswer)
{
    struct Case {
        const char* what;
        const char* firstPart;  // paid before the request cancelled (nullptr: none)
        Elements answer;        // the cancelled request's answer
        // Three states: empty means the late-approval question must not appear, true means it is
        // answered with a refund, false that the payment is kept.
        std::optional<bool> refundAsked;  // the late approval's question, answered
        const char* refund;     // the refund then sent (nullptr: none)
        int result;
        const char* paid;
    };
    // After a part payment of 10.00 the cancelled request is for the remaining 5.00. Cancelled in
    // time, the refund is 10.00 and the late-approval question is not asked; approved all the
    // same, it is 10.00 + 5.00 = 15.00 in one refund.
    const Case cases[] = {
        {"cancelled in time", nullptr, {{"ResponseText", "TRANS CANCELLED"}}, std::nullopt, nullptr, QDialog::Rejected,
         "0.00"},
        {"declined", nullptr, {{"ResponseText", "DECLINED"}, {"ReCo", "51"}}, std::nullopt, nullptr, QDialog::Rejected,
         "0.00"},
        {"approved before the cancel reached it, and kept", nullptr, accepted(), false, nullptr, QDialog::Accepted,
         "15.00"},
        {"approved before the cancel reached it, and refunded", nullptr, accepted(), true, "15.00", QDialog::Rejected,
         "15.00"},
        {"after a part payment, cancelled in time", "10", {{"ResponseText", "TRANS CANCELLED"}}, std::nullopt, "10.00",
         QDialog::Rejected, "10.00"},
        {"after a part payment, approved all the same, refunded", "10", accepted(), true, "15.00", QDialog::Rejected,
         "15.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        if (c.firstPart) {
            toPinpad(form, c.firstPart);
            reply(form, accepted());
        }
        toPinpad(form);
        // saw() below looks through the log, so entries from the earlier steps have to go first.
        dialogs.clear();
        form.CancelBtnClick();
        EXPECT_EQ(form.edMessage->text(), QStringLiteral("CANCELLING TRANS."));
        EXPECT_EQ(form.edMessage2->text(), QStringLiteral("Please wait....."));
        const auto cancel = dps().nextRequest();
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->children, (Elements{{"Button", "Cancel"}}));
        EXPECT_FALSE(dps().hasRequest());  // nothing more until the request has its answer
        EXPECT_EQ(form.result(), 0);
        EXPECT_TRUE(form.DPSTimer->isActive());

        // The answer is queued only where the question is expected, and before the reply that
        // raises it.
        if (c.refundAsked)
            dialogs.answer(*c.refundAsked ? ui::Answer::Yes : ui::Answer::No);
        reply(form, c.answer);
        EXPECT_EQ(dialogs.saw(pos::LateApprovalText), c.refundAsked.has_value());
        if (c.refund) {
            const auto refund = dps().nextRequest();
            ASSERT_TRUE(refund);
            EXPECT_EQ(refund->children, (Elements{{"TxnType", "Refund"}, {"TxnRef", "1234"},
                                                  {"AmountRefund", QString::fromLatin1(c.refund)}}));
            // The form stays open until the refund has been answered too; only then is the tender
            // marked reversed and closed as rejected.
            EXPECT_EQ(form.result(), 0);
            reply(form, accepted());
            EXPECT_TRUE(form.tender()->bReversed);
        }
        EXPECT_FALSE(dps().hasRequest());
        EXPECT_EQ(form.result(), c.result);
        EXPECT_EQ(form.bAccept, c.result == QDialog::Accepted);
        // A refund does not bring the paid amount back to zero: the kept and the refunded case
        // both end at 15.00, and only bAccept and the result tell them apart.
        EXPECT_EQ(form.dAmtPaid, money(c.paid));
    }
}

// While a request is with the terminal the amount boxes and the keypad are frozen, and what it
// approves is the amount that request was sent for.
TEST_F(PaymentExpress, WhileARequestIsOutTheAmountIsFrozen)
{
    // "15" pays in full and closes the form; "10" leaves it open, so the second round can also
    // check that the boxes are freed again.
    for (const char* part : {"15", "10"}) {
        SCOPED_TRACE(part);
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        toPinpad(form, part);
        EXPECT_FALSE(form.Edit1->isEnabled());
        EXPECT_FALSE(form.Keypad->isEnabled());
        // Both handlers are called directly, past the disabled widgets, so the freeze has to hold
        // in the code behind them and not only on the screen.
        form.KeypadClick("1");
        form.tender()->boxEdited(1, "1");
        EXPECT_EQ(form.Edit1->text(), QString::fromLatin1(part));
        reply(form, accepted());
        EXPECT_EQ(form.dAmtPaid, money(part));
        if (form.result() == 0) {
            EXPECT_EQ(form.Edit1->text(), QStringLiteral("5.00"));
            EXPECT_TRUE(form.Edit1->isEnabled());
            EXPECT_TRUE(form.Keypad->isEnabled());
            EXPECT_EQ(form.Label4->text(), QStringLiteral("Balance to pay: 5.00. Paid so far: 10.00"));
        }
    }
}

TEST_F(PaymentExpress, CancelAfterAPartPaymentAsksWhetherToRefundIt)
{
    for (const bool refund : {true, false}) {
        SCOPED_TRACE(refund ? "refund" : "keep");
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        toPinpad(form, "10");
        reply(form, accepted());
        dialogs.clear();
        dialogs.answer(refund ? ui::Answer::Yes : ui::Answer::No);
        // No request is in flight here, so no cancel key is sent: the question comes at once, and
        // the first thing the client can receive is the refund of the 10.00.
        form.CancelBtnClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::RefundQuestionText}));
        if (refund) {
            const auto reversal = dps().nextRequest();
            ASSERT_TRUE(reversal);
            EXPECT_EQ(reversal->children,
                      (Elements{{"TxnType", "Refund"}, {"TxnRef", "1234"}, {"AmountRefund", "10.00"}}));
            reply(form, accepted());
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_FALSE(form.bAccept);
        } else {
            // What was paid is kept, and the opener posts it.
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(form.bAccept);
            EXPECT_EQ(form.dAmtPaid, money("10.00"));
            EXPECT_FALSE(dps().hasRequest());
        }
    }
}

TEST_F(PaymentExpress, TheStartOfDayLogsOnSettlesAndAsksForBalances)
{
    // A configuration without the client's address cannot connect.
    pos::PaymentExpressTransport unusable;
    EXPECT_FALSE(unusable.loadSettings(pos::EftposSettings{}));
    pos::StartOfDay none;
    EXPECT_FALSE(unusable.connectForStart(none));
    EXPECT_EQ(none.status, pos::ConnectionNotPossibleText);

    pos::EftposSettings settings = pos::companyEftposSettings(*connection, 1);
    pos::PaymentExpressTransport transport;
    ASSERT_TRUE(transport.loadSettings(settings));
    pos::StartOfDay day;
    ASSERT_TRUE(transport.connectForStart(day));
    ASSERT_TRUE(dps().accept());
    // The link comes up through the event loop, so it is pumped until the transport says so or 200
    // rounds have passed.
    for (int n = 0; n < 200 && transport.link() != pos::EftposTransport::Link::Up; ++n)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(transport.link(), pos::EftposTransport::Link::Up);
    // False here means that no new connection was started, not that the link is down.
    EXPECT_FALSE(transport.connectForStart(day));  // already up

    ASSERT_TRUE(transport.sendLogon(day));
    EXPECT_TRUE(day.timerOn);
    auto request = dps().nextRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->type, QStringLiteral("Logon"));
    EXPECT_EQ(request->children, (Elements{{"Account", "1"}}));
    // A poll that finds nothing must leave the logon waiting; stopping the timer here would lose
    // the answer sent next.
    transport.pollStart(day);  // nothing waiting yet
    EXPECT_TRUE(day.timerOn);
    dps().send(SimulatedDps::reply({{"ResponseText", "ACCEPTED"}}, "Logon"));
    transport.pollStart(day);
    EXPECT_TRUE(day.eftposOn);
    EXPECT_EQ(day.status, QStringLiteral("DPS - Payment Express logon successful."));
    EXPECT_FALSE(day.timerOn);
    // A successful logon makes balances and cutover available and stops the timer, as nothing is
    // outstanding until one of them is sent.
    EXPECT_TRUE(day.balances.enabled);
    EXPECT_TRUE(day.cutover.enabled);

    ASSERT_TRUE(transport.sendCutover(day));
    request = dps().nextRequest();
    EXPECT_EQ(request->type, QStringLiteral("Cutover"));
    EXPECT_EQ(request->children, (Elements{{"Account", "1"}}));
    // The cutover ends without any ResponseText: five display messages are enough to count it as
    // over. The state is checked only after the fifth, so the test does not settle whether fewer
    // would do.
    for (int n = 0; n < 5; ++n) {
        dps().send(SimulatedDps::reply({{"Text1", "SETTLEMENT"}}, "Cutover"));
        transport.pollStart(day);
    }
    EXPECT_FALSE(day.cutoverRunning);
    EXPECT_FALSE(day.timerOn);

    // The date goes as year, month and day with leading zeros: 5 March 2018 becomes 20180305.
    ASSERT_TRUE(transport.sendEnquiry(day, QDate(2018, 3, 5)));
    request = dps().nextRequest();
    EXPECT_EQ(request->type, QStringLiteral("Enquiry"));
    EXPECT_EQ(request->children, (Elements{{"Account", "1"}, {"SettleDate", "20180305"}}));
    // The enquiry is ended by the wording of a display line, as this reply has no ResponseText
    // either.
    dps().send(SimulatedDps::reply({{"Text1", "CANNOT COMPLETE DECLINED"}}, "Enquiry"));
    transport.pollStart(day);
    EXPECT_FALSE(day.enquiryRunning);

    // A pinpad that is offline says so and stops the logon.
    pos::StartOfDay again;
    transport.sendLogon(again);
    // Takes the logon request out of the client's queue; its content was checked in the first run.
    dps().nextRequest();
    dps().send(SimulatedDps::reply({{"ResponseText", "PINPAD OFFLINE"}}, "Logon"));
    transport.pollStart(again);
    EXPECT_FALSE(again.eftposOn);
    EXPECT_EQ(again.status, QStringLiteral("Pinpad offline. Please contact DPS Payment Express or reconnect."));
    EXPECT_FALSE(again.timerOn);
}

} // namespace
} // namespace pos_tests
