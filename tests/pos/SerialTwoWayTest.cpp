// The serial two-way terminals: the frame rules as tables, then the tender screen and the start
// of day against a simulated terminal on a pseudo-terminal that speaks the framing byte for byte.
#include <functional>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/system/Folders.h"
#include "pos/QJSelectForm.h"
#include "pos/SerialTwoWay.h"
#include "tests/pos/PosFixture.h"
#include "tests/pos/SimulatedTerminals.h"

namespace pos_tests {
namespace {

// Checks the serial terminal code at two levels: the framing and text functions directly, from
// byte arrays and tables, then the tender screen talking to a simulated terminal. In the screen
// tests the settings row is written before the form is shown, a request goes out, the terminal
// queues its bytes, and a timer tick called by hand makes the screen read and answer them. The
// fixture holds the terminal and wraps these steps. An approval frame followed by the idle display
// is the normal path to a payment, and the later tests break that path at different points.
const QByteArray kAck(1, '\x06');
const QByteArray kNak(1, '\x15');
const QByteArray kD00 = SimulatedSerialTerminal::frame("D00");

TEST(SerialFrames, RequestsAndTheCheckCharacter)
{
    // The check character is the exclusive or of the body and the closing 0x03. For D00 the two
    // zeros cancel out, leaving 0x44 ^ 0x03 = 0x47, the letter G.
    EXPECT_EQ(pos::ComputeLRC("D00"), char('D' ^ '0' ^ '0' ^ 3));
    EXPECT_EQ(pos::serialFrame("D00"), kD00);
    EXPECT_EQ(pos::serialFrame(pos::serialReplyBody('I')), SimulatedSerialTerminal::frame("I00"));
    // Amounts travel in cents, padded to twelve digits: 25.00 becomes 000000002500. Purchase and
    // reversal put the amount before the 24 zeros, a refund after them. Reversal and refund share
    // the prefix TR001, so the amount's position is what tells them apart.
    const QByteArray zeros(24, '0');
    EXPECT_EQ(pos::serialPurchaseBody(money("25.00")), "TP001000000002500" + zeros);
    EXPECT_EQ(pos::serialRefundBody(money("25.00")), "TR001" + zeros + "000000002500");
    EXPECT_EQ(pos::serialReversalBody(money("1234.56")), "TR001000000123456" + zeros);
}

// takeSerialUnit removes one unit from the front of the buffer and leaves the rest for the next
// call. An incomplete frame gives no value and stays in the buffer, so that later bytes can be
// appended to it.
TEST(SerialFrames, FramesAreTakenWholeOnceTheirCheckCharacterHasCome)
{
    const QByteArray a = SimulatedSerialTerminal::frame("D00PAYMARK EFTPOS");
    const QByteArray b = SimulatedSerialTerminal::frame("T00APPROVED");
    // The 17-character body makes a frame of 20 bytes with 0x02, 0x03 and the check character. The
    // first 5 bytes and the next 14 reach just past 0x03, which is not yet a whole frame.
    QByteArray buffer = a.left(5);
    EXPECT_FALSE(pos::takeSerialUnit(buffer, 43));
    buffer += a.mid(5, a.size() - 6);  // all but the check character
    EXPECT_FALSE(pos::takeSerialUnit(buffer, 43));
    buffer += a.right(1) + kAck + b;   // the rest, an acknowledgement and a second frame in one read
    auto unit = pos::takeSerialUnit(buffer, 43);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->kind, pos::SerialUnit::Frame);
    EXPECT_EQ(unit->bytes, a);
    EXPECT_EQ(pos::takeSerialUnit(buffer, 43)->kind, pos::SerialUnit::Ack);
    EXPECT_EQ(pos::takeSerialUnit(buffer, 43)->bytes, b);
    EXPECT_TRUE(buffer.isEmpty());

    struct Case {
        const char* name;
        QByteArray bytes;
        int limit;
        pos::SerialUnit::Kind kind;
    };
    QByteArray wrongCheck = b;
    wrongCheck[wrongCheck.size() - 1] = char(wrongCheck.back() ^ 1);
    // A 0x0f inside a frame is refused unless the frame is longer than the limit. The first body
    // has 15 characters and the second 49 (3 + 1 + 45), so a limit of 43 lets just the second
    // through, and -1 refuses that one too.
    const QByteArray withSi = SimulatedSerialTerminal::frame("D00\x0fPLEASE WAIT");
    const QByteArray longWithSi = SimulatedSerialTerminal::frame("D00\x0f" + QByteArray(45, 'X'));
    const Case cases[] = {
        {"wrong check character", wrongCheck, 43, pos::SerialUnit::BadFrame},
        {"SI in a short frame", withSi, 43, pos::SerialUnit::BadFrame},
        {"SI in a frame over 43 characters", longWithSi, 43, pos::SerialUnit::Frame},
        {"SI in a long frame at the start of day", longWithSi, -1, pos::SerialUnit::BadFrame},
        {"SI alone", QByteArray(1, '\x0f') + b, 43, pos::SerialUnit::Si},
        {"NAK", kNak, 43, pos::SerialUnit::Nak},
        {"noise before a frame", "\r\n  " + b, 43, pos::SerialUnit::Frame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray in = c.bytes;
        const auto u = pos::takeSerialUnit(in, c.limit);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->kind, c.kind);
    }
    QByteArray si = QByteArray(1, '\x0f') + b;
    pos::takeSerialUnit(si, 43);
    EXPECT_TRUE(si.isEmpty());  // SI empties what was received
}

// Received text goes through two steps: normalising strips the framing, digits, punctuation and
// blanks, and restoring turns the squeezed text back into a readable one. The leading letter
// survives both, so a display (D) can still be told from an outcome (T).
TEST(SerialFrames, ReceivedTextsGetTheirBlanksBack)
{
    EXPECT_EQ(pos::NormaliseSerialText(SimulatedSerialTerminal::frame("D00 PAYMARK EFTPOS 12:30")),
              QStringLiteral("DPAYMARKEFTPOS"));
    // Repeated and cut-off idle displays come out as one idle text, and shortened prompts are
    // completed. A text without a rule passes unchanged, as DUNKNOWNTEXT does.
    const char* cases[][2] = {
        {"DPROCESSINGNOW", "DPROCESSING NOW"},
        {"DPAYMARKEFTPOSDPAYMARKEFTPOS", "DPAYMARK EFTPOS"},
        {"DPAYMARKEFTPOSDPAYMAR", "DPAYMARK EFTPOS"},
        {"DSWIPEINSERTORPRESEN", "DSWIPE INSERT OR PRESENT CARD"},
        {"DSWIPEINSERT", "DSWIPE INSERT OR PRESENT CARD"},
        {"DPRESENTINSERTORSWIPECARD", "DPRESENT INSERT OR SWIPE CARD"},
        {"DOVERSYSLIMIT", "DOVER SYSTEM LIMIT"},
        {"DPINTRYEXCEEDED", "DPIN TRIES EXCEEDED"},
        {"DPHONEFORAUTH", "DPHONE FOR AUTHORISATION"},
        {"DAWAITINGACCOUNT", "DAWAITING ACCOUNT"},
        {"DAWAITINGMERPIN", "DAWAITING MER PIN"},
        {"DSIGNATUREOK", "DSIGNATURE OK?"},
        {"TTLDECLINED", "TTL DECLINED"},
        {"TTCCANCELLED", "TCANCELLED"},
        {"TSDSIGDECLINED", "TSIGDECLINED"},
        {"TCARDNOERROR", "TCARD NO ERROR"},
        {"DUNKNOWNTEXT", "DUNKNOWNTEXT"},
        {"TAPPROVED", "TAPPROVED"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pos::restoreTenderText(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];

    // The start of day restores only the idle and processing displays.
    EXPECT_EQ(pos::restoreStartText("DPAYMARKEFTPOSDPAYMARKEFTPOS", false), QStringLiteral("DPAYMARK EFTPOS"));
    EXPECT_EQ(pos::restoreStartText("DPAYMARKEFTPOSDPAYMAR", false), QStringLiteral("DPAYMARKEFTPOSDPAYMAR"));
    EXPECT_EQ(pos::restoreStartText("DSWIPEINSERT", false), QStringLiteral("DSWIPEINSERT"));
    EXPECT_EQ(pos::restoreStartText("IACCEPTED", true), QStringLiteral("IACCEPTED"));
    EXPECT_EQ(pos::restoreStartText("DPROCESSINGNOW", true), QStringLiteral("DPROCESSING NOW"));
    EXPECT_EQ(pos::restoreStartText("DLOGONDONE", true), QStringLiteral("DLOGONDONE"));
    EXPECT_EQ(pos::restoreStartText("DSIGNIN", true), QStringLiteral("GNIN"));
}

class SerialTwoWay : public PosTest {
protected:
    // Has to come before open(), because the screen takes its provider and port from this row.
    // setEftpos deletes the company's old row first, so a test may call this again to change
    // provider between cases.
    void useTerminal(const QString& kind)
    {
        setEftpos(kind, terminal.portName());
    }

    // Hides PosTest::open, which is built around the simulated Payment Express connection. A
    // serial link must be up as soon as runShow returns, with no ticks in between. A failed ASSERT
    // leaves this helper, not the calling test.
    void open(pos::TTSPayForm& form, const QString& payType, Money total)
    {
        form.iCoyCode = 1;
        form.dTotal = total;
        form.sPayType = payType;
        form.sRefType = payType;
        form.dCurrSlipNo = 1234;
        form.runShow();
        ASSERT_TRUE(form.tender()->bEFTPOSOn);
    }

    // The terminal answers the request the way it always does: ACK, then frames.
    QByteArray request(pos::TTSPayForm& form)
    {
        // The request is taken off the line here, so later calls to next() see just the screen's
        // answers. The ACK is merely queued: the screen reads it on its next tick, together with
        // whatever else the test has sent by then.
        form.ToPinpadBtnClick();
        QByteArray before;
        const auto body = terminal.nextBody(&before);
        EXPECT_TRUE(body);
        terminal.send(kAck);
        return body.value_or(QByteArray());
    }

    // The terminal sends `body`; the screen reads it on its next tick and answers ACK and "D00".
    void frame(pos::TTSPayForm& form, const QByteArray& body, bool answered = true)
    {
        terminal.sendFrame(body);
        form.DPSTimerTimer();
        if (answered)
            expectAnswer();
    }

    // Units are taken in the order they were sent, so this also checks that the ACK goes out
    // before the reply.
    void expectAnswer(const QByteArray& reply = kD00)
    {
        EXPECT_EQ(terminal.next(), kAck);
        EXPECT_EQ(terminal.next(), reply);
    }

    QStringList logLines()
    {
        QFile file(QDir(sys::zrlFolder()).filePath("Twowaylog.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // GoogleTest builds a new fixture for each test, so each starts with its own terminal. The
    // forms are locals of the test bodies and are gone before this member is destroyed.
    SimulatedSerialTerminal terminal;
};

TEST_F(SerialTwoWay, AnApprovalCountsOnceTheTerminalIsBackAtItsIdleDisplay)
{
    useTerminal("TWOWAY");
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("25.00"));
    EXPECT_EQ(request(form), "TP001000000002500" + QByteArray(24, '0'));
    EXPECT_FALSE(form.CancelBtn->isEnabled());
    EXPECT_TRUE(form.DPSTimer->isActive());
    EXPECT_EQ(form.DPSTimer->interval(), 2300);

    // The display's first twenty letters, with their blanks back.
    frame(form, "D00SWIPE INSERT OR PRESENT CARD");
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("SWIPE INSERT OR"));
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("PRESENT CARD"));
    frame(form, "T00APPROVED");
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("APPROVED"));
    EXPECT_TRUE(form.dAmtPaid.isZero());  // not yet: the terminal has not finished
    frame(form, "D00PAYMARK EFTPOS");
    EXPECT_EQ(form.dAmtPaid, money("25.00"));
    EXPECT_FALSE(form.DPSTimer->isActive());
    // The operator accepts what the terminal approved.
    EXPECT_FALSE(form.AcceptBtn->isHidden());
    EXPECT_EQ(form.result(), 0);
    form.AcceptBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.bAccept);

    const QStringList log = logLines();
    const QByteArray purchase = "TP001000000002500" + QByteArray(24, '0');
    // The framing bytes are logged as the texts \02 and \03, the check character as itself. Here
    // that is the digit 1: T ^ P is 0x04, the 39 digits give 0x36, and 0x04 ^ 0x36 ^ 0x03 = 0x31.
    EXPECT_EQ(log.first(), QStringLiteral("Sent  \\02") + QString::fromLatin1(purchase) + QStringLiteral("\\03")
                               + QChar::fromLatin1(pos::ComputeLRC(purchase)));
    EXPECT_TRUE(log.contains("Received TAPPROVED"));
    EXPECT_TRUE(log.contains("Received DPAYMARK EFTPOS"));
    EXPECT_TRUE(log.contains("Message in  PAYMARK EFTPOS"));
    EXPECT_TRUE(log.contains("Sent \\06"));
    EXPECT_EQ(QFile(QDir(sys::zrlFolder()).filePath("Twowaylog.txt")).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST_F(SerialTwoWay, FramesThatCannotBeReadAreRefusedAndTheIdleDisplayAloneIsNoPayment)
{
    useTerminal("TWOWAY");
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("25.00"));
    request(form);
    // A frame split across two reads is read once it is whole.
    const QByteArray split = SimulatedSerialTerminal::frame("D00SWIPE CARD");
    terminal.send(split.left(6));
    form.DPSTimerTimer();
    // Part of a frame gets neither ACK nor NAK, since it cannot be judged before its check
    // character is there.
    EXPECT_FALSE(terminal.hasData());
    terminal.send(split.mid(6));
    form.DPSTimerTimer();
    expectAnswer();
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("SWIPE CARD"));

    // A refused approval must leave no trace. If the screen remembered it, the idle display
    // further down would turn it into a payment of 25.00.
    QByteArray wrong = SimulatedSerialTerminal::frame("T00APPROVED");
    wrong[wrong.size() - 1] = char(wrong.back() ^ 0x20);
    terminal.send(wrong);
    form.DPSTimerTimer();
    EXPECT_EQ(terminal.next(), kNak);
    terminal.sendFrame("D00\x0fPLEASE WAIT");
    form.DPSTimerTimer();
    EXPECT_EQ(terminal.next(), kNak);
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("SWIPE CARD"));

    frame(form, "D00PAYMARK EFTPOS");
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("PAYMARK EFTPOS"));
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("TRY AGAIN?"));
    EXPECT_TRUE(form.dAmtPaid.isZero());
    EXPECT_TRUE(form.ToPinpadBtn->isEnabled());
    EXPECT_TRUE(form.CancelBtn->isEnabled());
    form.CancelBtnClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.bAccept);
}

TEST_F(SerialTwoWay, ATwoway1NakIsAnsweredWithAck)
{
    useTerminal("TWOWAY1");
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("25.00"));
    request(form);
    EXPECT_EQ(form.DPSTimer->interval(), 800);
    terminal.send(kNak);
    form.DPSTimerTimer();
    EXPECT_EQ(terminal.next(), kAck);
}

TEST_F(SerialTwoWay, ADeadlineAndTheGiveUpEndAWaitWithoutAnswer)
{
    useTerminal("TWOWAY");
    {
        // Sixty seconds after the request without its outcome the request has failed.
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("25.00"));
        request(form);
        // 59 seconds is still inside the wait and 59 + 2 = 61 is past it, so the two ticks bracket
        // the deadline. Moving the clock changes nothing on the screen until a tick looks at it.
        clock.advance(59);
        form.DPSTimerTimer();
        EXPECT_TRUE(form.DPSTimer->isActive());
        clock.advance(2);
        form.DPSTimerTimer();
        EXPECT_FALSE(form.DPSTimer->isActive());
        EXPECT_EQ(form.edMessage->text(), QStringLiteral("CONNECTION FAILED."));
        EXPECT_EQ(form.edMessage2->text(), QStringLiteral("CONNECT AND TRY AGAIN."));
        EXPECT_TRUE(form.CancelBtn->isEnabled());
        form.runClose();
    }
    // ticks is the count at which a provider's wait is given up, a limit separate from the
    // deadline, as the clock is not moved in these cases. approved says whether an approval is
    // already held by then, which decides between a failure and a payment.
    struct Case {
        const char* kind;
        int ticks;
        bool approved;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"TWOWAY", 45, false, "TRANSACTION FAILURE", "TRY AGAIN?"},
        {"TWOWAY1", 200, false, "TRANSACTION FAILURE", "TRY AGAIN?"},
        {"Wolfstrike", 200, true, "APPROVED", "Click Accept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        useTerminal(c.kind);
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("25.00"));
        request(form);
        // The approval comes before the jump towards the limit, because frame() uses up a tick of
        // its own.
        if (c.approved)
            frame(form, "T00APPROVED");
        form.tender()->i = c.ticks - 2;
        // For TWOWAY the value just written is 45 - 2 = 43. This tick must leave the timer running
        // and the next must stop it, which pins the limit to the exact tick.
        form.DPSTimerTimer();
        EXPECT_TRUE(form.DPSTimer->isActive());
        form.DPSTimerTimer();
        EXPECT_FALSE(form.DPSTimer->isActive());
        EXPECT_EQ(form.edMessage->text(), QString::fromLatin1(c.line1));
        EXPECT_EQ(form.edMessage2->text(), QString::fromLatin1(c.line2));
        // An approval is the operator's to accept; a failure may be cancelled.
        EXPECT_EQ(form.CancelBtn->isEnabled(), !c.approved);
        EXPECT_EQ(form.AcceptBtn->isEnabled() && !form.AcceptBtn->isHidden(), c.approved);
        EXPECT_EQ(form.dAmtPaid, c.approved ? money("25.00") : Money());
        form.runClose();
    }
}

TEST_F(SerialTwoWay, AFullPaymentIsReversedWhateverTheBoxShows)
{
    useTerminal("TWOWAY");
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("25.00"));
    request(form);
    frame(form, "T00APPROVED");
    frame(form, "D00PAYMARK EFTPOS");
    ASSERT_EQ(form.dAmtPaid, money("25.00"));
    // Nothing is left to pay, so the box shows 0.00. The reversal must take its amount from what
    // was paid; taken from the box it would ask for nothing back.
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("0.00"));
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    form.CancelBtnClick();
    EXPECT_TRUE(dialogs.log().contains(pos::RefundQuestionText));
    // Cancel sent this request, so request() is not used and the ACK is sent by hand. A reversal
    // then ends as a purchase does, with an approval and the idle display.
    const auto reversal = terminal.nextBody();
    EXPECT_EQ(reversal, "TR001000000002500" + QByteArray(24, '0'));
    terminal.send(kAck);
    frame(form, "T00APPROVED");
    frame(form, "D00PAYMARK EFTPOS");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.bAccept);
}

// The terminal has approved and, before it is back at its idle display, shows a prompt that lets
// Cancel be pressed: the approval counts as paid whichever way the operator leaves.
TEST_F(SerialTwoWay, AnApprovalTheTenderHoldsCountsAsPaidHoweverItIsLeft)
{
    useTerminal("TWOWAY");
    struct Case {
        const char* how;
        std::function<void(pos::TTSPayForm&)> leave;
        bool refund;
    };
    const Case cases[] = {
        {"Cancel, kept", [](pos::TTSPayForm& f) { f.CancelBtnClick(); }, false},
        {"Escape, kept", [](pos::TTSPayForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, false},
        {"the window's close, kept", [](pos::TTSPayForm& f) { f.close(); }, false},
        {"Cancel, refunded", [](pos::TTSPayForm& f) { f.CancelBtnClick(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("25.00"));
        request(form);
        frame(form, "T00APPROVED");
        // This prompt unlocks Cancel before the idle display has come, so the approval is held but
        // not yet counted. Each way out has to settle it.
        frame(form, "D00PRINTER INSERT PAPER");
        EXPECT_EQ(form.edMessage2->text(), QStringLiteral("REPLACE ROLL"));
        ASSERT_TRUE(form.CancelBtn->isEnabled());
        dialogs.clear();
        // Yes sends the money back, and the tender is rejected once the reversal is through. No
        // keeps the payment, so even leaving by Cancel ends as Accepted.
        dialogs.answer(c.refund ? ui::Answer::Yes : ui::Answer::No);
        c.leave(form);
        EXPECT_TRUE(dialogs.saw(pos::RefundQuestionText));
        EXPECT_EQ(form.dAmtPaid, money("25.00"));
        if (c.refund) {
            EXPECT_EQ(terminal.nextBody(), "TR001000000002500" + QByteArray(24, '0'));
            terminal.send(kAck);
            frame(form, "T00APPROVED");
            frame(form, "D00PAYMARK EFTPOS");
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_TRUE(form.tender()->bReversed);
        } else {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(form.bAccept);
        }
    }
}

TEST_F(SerialTwoWay, ATerminalThatGoesAwayLeavesCashAndCancelWorking)
{
    useTerminal("TWOWAY");
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("25.00"));
    request(form);
    terminal.hangUp();
    // The lost port is noticed on the next tick and ends the wait at once, without the clock
    // reaching the deadline.
    form.DPSTimerTimer();
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("CONNECTION FAILED."));
    EXPECT_TRUE(form.dAmtPaid.isZero());
    form.CancelBtnClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);

    // The next tender without a terminal still takes cash.
    pos::TTSPayForm cash;
    // Filled in by hand because open() insists on a live terminal, and the one the settings row
    // still names has hung up.
    cash.iCoyCode = 1;
    cash.dTotal = money("25.00");
    cash.sPayType = "CASH";
    cash.runShow();
    cash.AcceptBtnClick();
    EXPECT_EQ(cash.result(), QDialog::Accepted);
}

} // namespace
} // namespace pos_tests
