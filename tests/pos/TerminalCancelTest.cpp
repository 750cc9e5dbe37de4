// Cancel while a card request is with the terminal, on every transport against its simulated peer:
// the tender stays open until the terminal ends the request, and an approval that comes after the
// cancel is recorded (or given back on the operator's word), never dropped.
#include <functional>

#include <QTest>

#include "platform/report/Output.h"
#include "pos/Nitro.h"
#include "pos/Smartlink.h"
#include "tests/pos/NzExchangePeer.h"
#include "tests/pos/PosFixture.h"
#include "tests/pos/SimulatedTerminals.h"

namespace pos_tests {
namespace {

using Step = std::function<void(pos::TTSPayForm&)>;

const QByteArray kAck(1, '\x06');

QByteArray nitroResult(char flag, const char* code, const char* text)
{
    return QByteArray("M ") + flag + code + QByteArray(text).leftJustified(20, ' ');
}

class TerminalCancel : public PosTest {
protected:
    // How one transport is driven: its settings, the request, and the terminal's two ways of
    // ending it.
    struct Terminal {
        QString name;
        std::function<void()> configure;
        Step connect;      // the workstation's connection taken once the screen is open
        Step request;      // "To pinpad", the request read by the terminal
        Step approve;      // the terminal approves and is done
        Step endUnpaid;    // the terminal cancels the request itself
        std::function<void()> hangUp;
        bool cancelMessage = false;  // the provider has a cancel message of its own
        bool refundable = true;      // what was approved can be given back from the screen
    };

    // A TCP peer's connection taken and seen up by the screen.
    static void seeUp(pos::TTSPayForm& form, LoopbackPeer& peer)
    {
        ASSERT_TRUE(peer.accept());
        for (int n = 0; n < 200 && !form.tender()->bEFTPOSOn; ++n) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            form.DPSTimerTimer();
        }
        ASSERT_TRUE(form.tender()->bEFTPOSOn);
    }

    // The serial terminal sends `body`; the screen reads it on its tick and answers ACK and "D00".
    void serialFrame(pos::TTSPayForm& form, const QByteArray& body)
    {
        serial.sendFrame(body);
        form.DPSTimerTimer();
        EXPECT_EQ(serial.next(), kAck);
        EXPECT_EQ(serial.next(), SimulatedSerialTerminal::frame("D00"));
    }

    void nzTakeIfWaiting() const
    {
        if (nz.has("TXN.INP"))
            nz.take();
    }

    Terminal serialTerminal()
    {
        Terminal t;
        t.name = "serial";
        t.configure = [this] { setEftpos("TWOWAY", serial.portName()); };
        t.connect = [](pos::TTSPayForm&) {};
        t.request = [this](pos::TTSPayForm& f) {
            f.ToPinpadBtnClick();
            ASSERT_TRUE(serial.nextBody());
            serial.send(kAck);
        };
        t.approve = [this](pos::TTSPayForm& f) {
            serialFrame(f, "T00APPROVED");
            serialFrame(f, "D00PAYMARK EFTPOS");
        };
        t.endUnpaid = [this](pos::TTSPayForm& f) {
            serialFrame(f, "D00CANCELLED");
            serialFrame(f, "D00PAYMARK EFTPOS");
        };
        t.hangUp = [] {};
        return t;
    }

    Terminal nzTerminal()
    {
        Terminal t;
        t.name = "exchange files";
        t.configure = [this] { setEftpos("NZEFTPOS", nz.folder() + "/"); };
        t.connect = [](pos::TTSPayForm&) {};
        t.request = [this](pos::TTSPayForm& f) {
            f.ToPinpadBtnClick();
            ASSERT_TRUE(nz.has("TXN.INP"));
        };
        t.approve = [this](pos::TTSPayForm& f) {
            nzTakeIfWaiting();
            nz.reply("00", "APPROVED");
            f.DPSTimerTimer();
        };
        t.endUnpaid = [this](pos::TTSPayForm& f) {
            nzTakeIfWaiting();
            nz.reply("T7", "CANCELLED");
            f.DPSTimerTimer();
        };
        t.hangUp = [this] {
            for (const char* file : {"TXN.INP", "TXN.BSY", "TXN.OUT", "RECEIPT_1.RPT", "RECEIPT_2.RPT"})
                QFile::remove(nz.path(file));
        };
        return t;
    }

    Terminal smartlinkTerminal()
    {
        Terminal t;
        t.name = "local agent";
        t.configure = [this] { setEftpos("Smartlink", "Smartlink agent", QString::number(agent.port())); };
        t.connect = [this](pos::TTSPayForm& f) { seeUp(f, agent); };
        t.request = [this](pos::TTSPayForm& f) {
            f.ToPinpadBtnClick();
            ASSERT_TRUE(agent.nextMessage());
        };
        t.approve = [this](pos::TTSPayForm& f) {
            agent.reply("Card.Purchase,OK,\"00-ACCEPTED\",");
            f.DPSTimerTimer();
        };
        t.endUnpaid = [this](pos::TTSPayForm& f) {
            agent.reply("Card.Purchase,OK,\"T7-CANCELLED\",");
            f.DPSTimerTimer();
        };
        t.hangUp = [this] { agent.disconnectClient(); };
        t.refundable = false;
        return t;
    }

    Terminal nitroTerminal()
    {
        Terminal t;
        t.name = "NITRO";
        t.configure = [this] { setEftpos("NITRO", nitro.configFile(), QString::number(nitro.port())); };
        t.connect = [this](pos::TTSPayForm& f) { seeUp(f, nitro); };
        t.request = [this](pos::TTSPayForm& f) {
            f.ToPinpadBtnClick();
            ASSERT_TRUE(nitro.nextRecord());
        };
        t.approve = [this](pos::TTSPayForm& f) {
            nitro.reply(nitroResult('1', "00", "APPROVED"));
            f.DPSTimerTimer();
        };
        t.endUnpaid = [this](pos::TTSPayForm& f) {
            nitro.reply(nitroResult('0', "TC", "CANCELLED"));
            f.DPSTimerTimer();
        };
        t.hangUp = [this] { nitro.disconnectClient(); };
        return t;
    }

    Terminal dpsTerminal()
    {
        Terminal t;
        t.name = "XML over TCP";
        t.configure = [this] { setEftpos("Payment Express", dps().configFile()); };
        t.connect = [this](pos::TTSPayForm& f) {
            ASSERT_TRUE(dps().accept());
            settle(f);
            ASSERT_TRUE(f.tender()->bEFTPOSOn);
        };
        t.request = [this](pos::TTSPayForm& f) {
            f.ToPinpadBtnClick();
            ASSERT_TRUE(dps().nextRequest());
        };
        t.approve = [this](pos::TTSPayForm& f) { reply(f, {{"ResponseText", "ACCEPTED"}, {"ReCo", "00"}}); };
        t.endUnpaid = [this](pos::TTSPayForm& f) { reply(f, {{"ResponseText", "TRANS CANCELLED"}}); };
        t.hangUp = [this] { dps().disconnectClient(); };
        t.cancelMessage = true;
        return t;
    }

    void SetUp() override
    {
        PosTest::SetUp();
        dps();
    }

    report::TestPrinters printers{{"Counter receipts"}, 0};
    SimulatedSerialTerminal serial;
    NzExchangePeer nz{folders.path("exchange")};
    SimulatedSmartlink agent;
    SimulatedNitro nitro{folders.path("nitro")};
};

TEST_F(TerminalCancel, ARequestCancelledOnTheScreenEndsOnlyWithTheTerminalsAnswer)
{
    const Terminal serialT = serialTerminal(), nzT = nzTerminal(), agentT = smartlinkTerminal(),
                   nitroT = nitroTerminal(), dpsT = dpsTerminal();
    const auto serialPrompt = [this](const QByteArray& body) {
        return Step([this, body](pos::TTSPayForm& f) { serialFrame(f, body); });
    };
    const auto nitroPrompt = [this](const QByteArray& body) {
        return Step([this, body](pos::TTSPayForm& f) {
            nitro.reply(body);
            f.DPSTimerTimer();
        });
    };
    const auto dpsPrompt = [this](const char* text) {
        return Step([this, text](pos::TTSPayForm& f) { reply(f, {{"Text1", text}}); });
    };
    const Step nothing = [](pos::TTSPayForm&) {};

    struct Case {
        const Terminal* terminal;
        const char* prompt;
        Step show;
        bool approved;  // the terminal approves after the cancel; else it ends the request unpaid
    };
    const Case cases[] = {
        {&serialT, "SWIPE INSERT OR PRESENT CARD", serialPrompt("D00SWIPE INSERT OR PRESENT CARD"), true},
        {&serialT, "ENTER PIN", serialPrompt("D00ENTER PIN"), true},
        {&serialT, "INCORRECT PIN", serialPrompt("D00INCORRECT PIN"), true},
        {&serialT, "PRINTER INSERT PAPER", serialPrompt("D00PRINTER INSERT PAPER"), true},
        {&serialT, "INCORRECT PIN, then cancelled on the terminal", serialPrompt("D00INCORRECT PIN"), false},
        {&nzT, "request not yet taken", nothing, true},
        {&nzT, "terminal busy", [this](pos::TTSPayForm& f) { nz.take(); f.DPSTimerTimer(); }, true},
        {&nzT, "receipt to sign",
         [this](pos::TTSPayForm& f) {
             nz.take();
             nz.receipt(1, "Sign here\r\n");
             f.DPSTimerTimer();
         },
         true},
        {&nzT, "terminal busy, then cancelled on the terminal", [this](pos::TTSPayForm& f) { nz.take(); f.DPSTimerTimer(); },
         false},
        {&agentT, "waiting for the card", nothing, true},
        {&agentT, "after the agent's reset",
         [this](pos::TTSPayForm& f) {
             f.tender()->i = pos::SmartlinkTransport::kResetTicks - 1;
             f.DPSTimerTimer();
             EXPECT_EQ(agent.nextMessage(), QByteArray("Reset"));
             EXPECT_TRUE(agent.nextMessage());
             agent.reply("Reset,OK");
             f.DPSTimerTimer();
             // The result asked for is still to come: no second purchase goes meanwhile.
             f.ToPinpadBtnClick();
             EXPECT_FALSE(agent.hasData());
         },
         true},
        {&agentT, "waiting for the card, then cancelled on the terminal", nothing, false},
        {&nitroT, "SWIPE OR INSERT CARD", nitroPrompt("S 0 00SWIPE OR"), true},
        {&nitroT, "ENTER PIN", nitroPrompt("S 0 00ENTER PIN"), true},
        {&nitroT, "SIGN RECEIPT", nitroPrompt(nitroResult('1', "08", "SIGN RECEIPT")), true},
        {&nitroT, "SWIPE OR INSERT CARD, then cancelled on the terminal", nitroPrompt("S 0 00SWIPE OR"), false},
        {&dpsT, "PRESENT/INSERT", dpsPrompt("PRESENT/INSERT"), true},
        {&dpsT, "ENTER PIN", dpsPrompt("ENTER PIN"), true},
        {&dpsT, "PRESENT/INSERT, then cancelled", dpsPrompt("PRESENT/INSERT"), false},
    };
    for (const Case& c : cases) {
        const Terminal& t = *c.terminal;
        SCOPED_TRACE((t.name + ": " + c.prompt).toStdString());
        t.configure();
        pos::TTSPayForm form;
        form.iCoyCode = 1;
        form.dTotal = money("25.00");
        form.sPayType = form.sRefType = "EFTPOS";
        form.dCurrSlipNo = 1234;
        form.runShow();
        t.connect(form);
        t.request(form);
        c.show(form);

        dialogs.clear();
        form.CancelBtnClick();
        // The request is still the terminal's: the tender waits for its answer.
        EXPECT_EQ(form.result(), 0);
        EXPECT_TRUE(form.DPSTimer->isActive());
        EXPECT_TRUE(form.tender()->requestSent());
        if (t.cancelMessage) {
            const auto cancel = dps().nextRequest();
            ASSERT_TRUE(cancel);
            EXPECT_EQ(cancel->children, (Elements{{"Button", "Cancel"}}));
            EXPECT_FALSE(dialogs.saw(pos::CancelOnTerminalText));
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{pos::CancelOnTerminalText});
        }
        // Escape goes the way of Cancel, or beeps while Cancel is disabled: never closes.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(form.result(), 0);
        if (t.cancelMessage)
            dps().nextRequest();

        dialogs.clear();
        dialogs.answer(ui::Answer::No);  // an approval after the cancel: kept
        if (c.approved) {
            t.approve(form);
            EXPECT_TRUE(dialogs.saw(t.refundable ? pos::LateApprovalText : pos::LateApprovalKeptText))
                << dialogs.texts().join('|').toStdString();
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(form.bAccept);
            EXPECT_EQ(form.dAmtPaid, money("25.00"));
        } else {
            t.endUnpaid(form);
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_FALSE(form.bAccept);
            EXPECT_TRUE(form.dAmtPaid.isZero());
        }
        form.runClose();
        t.hangUp();
    }
}

// A part payment is with the customer's card and the second request is cancelled: nothing is sent
// to give the part back while the second request is still out; once the terminal has ended it,
// the part goes back to the card.
TEST_F(TerminalCancel, APartPaidIsGivenBackOnlyOnceTheCancelledRequestHasEnded)
{
    const Terminal t = serialTerminal();
    t.configure();
    pos::TTSPayForm form;
    form.iCoyCode = 1;
    form.dTotal = money("25.00");
    form.sPayType = form.sRefType = "EFTPOS";
    form.dCurrSlipNo = 1234;
    form.runShow();
    form.tender()->boxEdited(1, "10.00");
    t.request(form);
    t.approve(form);
    ASSERT_EQ(form.dAmtPaid, money("10.00"));
    ASSERT_EQ(form.result(), 0);

    t.request(form);
    serialFrame(form, "D00INCORRECT PIN");
    dialogs.clear();
    form.CancelBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{pos::CancelOnTerminalText});
    EXPECT_FALSE(serial.hasData());  // no refund while the request is out
    EXPECT_EQ(form.result(), 0);

    serialFrame(form, "D00CANCELLED");
    serial.sendFrame("D00PAYMARK EFTPOS");
    form.DPSTimerTimer();
    EXPECT_EQ(serial.next(), kAck);
    EXPECT_EQ(serial.next(), SimulatedSerialTerminal::frame("D00"));
    EXPECT_EQ(serial.nextBody(), "TR001000000001000" + QByteArray(24, '0'));
    serial.send(kAck);
    serialFrame(form, "T00APPROVED");
    serialFrame(form, "D00PAYMARK EFTPOS");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.tender()->bReversed);
}

} // namespace
} // namespace pos_tests
