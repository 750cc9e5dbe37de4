// The Smartlink agent and the NITRO interface: their frames and records as tables, then the
// tender screen against simulated peers on loopback TCP that speak the framing byte for byte.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/report/Output.h"
#include "platform/system/Folders.h"
#include "pos/Nitro.h"
#include "pos/Smartlink.h"
#include "tests/pos/PosFixture.h"
#include "tests/pos/SimulatedTerminals.h"

namespace pos_tests {
namespace {

// Opens a card tender of sale 1234 on the terminal behind `peer` and lets its connection come up.
void openCardTender(pos::TTSPayForm& form, Money total, LoopbackPeer& peer)
{
    // The tender's fields are set before runShow, and the peer accepts after it, because showing
    // the form is what starts the connection.
    form.iCoyCode = 1;
    form.dTotal = total;
    form.sPayType = "EFTPOS";
    form.sRefType = "EFTPOS";
    form.dCurrSlipNo = 1234;
    form.runShow();
    ASSERT_TRUE(peer.accept());
    // Events are processed so that the form's socket can notice the connection, and the timer
    // handler is called by hand so that the form acts on it. The loop ends after 200 turns at
    // most, and the assertion below tells whether the terminal came up.
    for (int n = 0; n < 200 && !form.tender()->bEFTPOSOn; ++n) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        form.DPSTimerTimer();
    }
    ASSERT_TRUE(form.tender()->bEFTPOSOn);
}

// ---- Smartlink

TEST(SmartlinkFrames, ReferencesCommandsAndReplies)
{
    // A short number is filled up to eight digits from the start of 1234567: 7 takes all seven of
    // them, 4821 takes 1234, and a number with eight digits stays as it is.
    EXPECT_EQ(pos::smartlinkReference(7), QStringLiteral("71234567"));
    EXPECT_EQ(pos::smartlinkReference(4821), QStringLiteral("48211234"));
    EXPECT_EQ(pos::smartlinkReference(10000000), QStringLiteral("10000000"));
    EXPECT_TRUE(QRegularExpression("^\\d{8}$").match(pos::newSmartlinkReference()).hasMatch());

    // Amounts travel as whole cents without a decimal point, 12.50 as 1250. A refund differs in
    // its function name and in its minus sign.
    const QByteArray purchase = pos::smartlinkPurchase("71234567", money("12.50"));
    EXPECT_EQ(purchase, "ExecuteFunction, , Function=\"Card.Purchase\",POSReferenceID=\"71234567\", Amount.Total=\"1250\"");
    EXPECT_EQ(pos::smartlinkFrame(purchase), "PIPC16\r" + QByteArray::number(purchase.size()).rightJustified(8, '0') + "\r" + purchase);
    EXPECT_EQ(pos::smartlinkRefund("10000000", money("12.50")),
              "ExecuteFunction, , Function=\"Card.Refund\",POSReferenceID=\"10000000\", Amount.Total=\"-1250\"");
    EXPECT_EQ(pos::smartlinkLogon("12345678"), "ExecuteFunction, , Function=\"Acquirer.Logon\",POSReferenceID=\"12345678\"");
    EXPECT_EQ(pos::smartlinkResultRequest(), "ExecuteFunction, , Function=\"Journal.GetTransResult\"");
    EXPECT_EQ(pos::smartlinkReset(), "Reset");

    struct Case {
        const char* reply;
        const char* first;
        const char* status;
        const char* result;
    };
    // The expected result is the third field without its quotes and without the code before the
    // dash: "51-DECLINED" gives DECLINED. A field with no dash is kept whole, a missing one gives
    // an empty text, and spaces around the status are dropped.
    const Case cases[] = {
        {"Card.Purchase,OK,\"00-ACCEPTED\",", "Card.Purchase", "OK", "ACCEPTED"},
        // An approval without the comma after it is an approval all the same.
        {"Card.Purchase,OK,\"00-ACCEPTED\"", "Card.Purchase", "OK", "ACCEPTED"},
        {"Card.Purchase, OK ,\"51-DECLINED\",\"1250\",", "Card.Purchase", "OK", "DECLINED"},
        {"Acquirer.Logon,OK,\"OK\",", "Acquirer.Logon", "OK", "OK"},
        {"Card.Purchase,ERROR,\"Z1-NO PINPAD\",", "Card.Purchase", "ERROR", "NO PINPAD"},
        {"Card.Purchase,ERROR", "Card.Purchase", "ERROR", ""},
        {"Reset,OK", "Reset", "OK", ""},
    };
    for (const Case& c : cases) {
        const pos::SmartlinkReply r = pos::parseSmartlinkReply(QString::fromLatin1(c.reply));
        EXPECT_EQ(r.firstField, QString::fromLatin1(c.first)) << c.reply;
        EXPECT_EQ(r.status, QString::fromLatin1(c.status)) << c.reply;
        EXPECT_EQ(r.result, QString::fromLatin1(c.result)) << c.reply;
    }
    // `rest` is everything after the first comma, a closing comma included.
    EXPECT_EQ(pos::parseSmartlinkReply("Reset,OK").rest, QStringLiteral("OK"));
    EXPECT_EQ(pos::parseSmartlinkReply("Reset,BUSY,").rest, QStringLiteral("BUSY,"));

    // A reply is read to exactly its announced length, however it arrives.
    const QByteArray a = SimulatedSmartlink::frame("Card.Purchase,OK,\"00-ACCEPTED\",");
    // The ten bytes end inside the count, after "PIPC16", CR and three of its digits, so the
    // length is not known yet. The junk in front must be passed over.
    QByteArray buffer = "junk" + a.left(10);
    EXPECT_FALSE(pos::takeSmartlinkReply(buffer));
    // Completes the first frame and adds 20 bytes of the next: its 16-byte header and "Rese". The
    // first reply comes out, and the unfinished one must stay in the buffer until its last four
    // bytes arrive.
    buffer += a.mid(10) + SimulatedSmartlink::frame("Reset,OK").left(20);
    EXPECT_EQ(pos::takeSmartlinkReply(buffer), QByteArray("Card.Purchase,OK,\"00-ACCEPTED\","));
    EXPECT_FALSE(pos::takeSmartlinkReply(buffer));
    buffer += SimulatedSmartlink::frame("Reset,OK").mid(20);
    EXPECT_EQ(pos::takeSmartlinkReply(buffer), QByteArray("Reset,OK"));
}

class Smartlink : public PosTest {
protected:
    void SetUp() override
    {
        // The agent is a member and has been listening since the fixture was built, so its port
        // can go into the settings here, before a form is opened.
        PosTest::SetUp();
        setEftpos("Smartlink", "Smartlink agent", QString::number(agent.port()));
    }

    void open(pos::TTSPayForm& form, Money total) { openCardTender(form, total, agent); }

    QByteArray request(pos::TTSPayForm& form)
    {
        form.ToPinpadBtnClick();
        // A request that never came turns into an empty array, so the caller's comparison fails
        // instead of an empty optional being read.
        return agent.nextMessage().value_or(QByteArray());
    }

    QStringList logLines()
    {
        QFile file(QDir(sys::zrlFolder()).filePath("Nitrolog.txt"));
        // Splitting at line ends lets the tests look for whole lines: contains on the list does
        // not match part of an entry.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll()).split('\n');
    }

    SimulatedSmartlink agent;
};

TEST_F(Smartlink, APurchaseIsOneCallAndItsResult)
{
    // The last case has the code 00 but a text other than ACCEPTED, and it must not pay: the code
    // alone does not make an approval.
    const struct {
        const char* reply;
        bool paid;
        const char* line1;
    } cases[] = {
        {"Card.Purchase,OK,\"00-ACCEPTED\",", true, "ACCEPTED"},
        {"Card.Purchase,OK,\"00-ACCEPTED\"", true, "ACCEPTED"},
        {"Card.Purchase,OK,\"51-DECLINED\",", false, "DECLINED"},
        {"Card.Purchase,OK,\"00-OK\",", false, "FAILED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        pos::TTSPayForm form;
        open(form, money("12.50"));
        const QByteArray sent = request(form);
        EXPECT_TRUE(QRegularExpression("^ExecuteFunction, , Function=\"Card.Purchase\",POSReferenceID=\"\\d{8}\", "
                                       "Amount.Total=\"1250\"$")
                        .match(QString::fromLatin1(sent))
                        .hasMatch())
            << sent.toStdString();
        // While the request is with the agent the outcome is open, so the operator can neither
        // cancel nor clear the tender.
        EXPECT_FALSE(form.CancelBtn->isEnabled());
        EXPECT_FALSE(form.ClearBtn->isEnabled());
        EXPECT_EQ(form.DPSTimer->interval(), 1000);
        // The reply comes in two pieces: it is read once whole.
        const QByteArray framed = SimulatedSmartlink::frame(c.reply);
        // Twelve bytes are "PIPC16", CR and five of the eight count digits, so this tick cannot
        // even know the length and must leave the amount paid at zero.
        agent.send(framed.left(12));
        form.DPSTimerTimer();
        EXPECT_TRUE(form.dAmtPaid.isZero());
        agent.send(framed.mid(12));
        form.DPSTimerTimer();
        EXPECT_EQ(form.edMessage->text(), QString::fromLatin1(c.line1));
        EXPECT_EQ(form.dAmtPaid, c.paid ? money("12.50") : Money());
        EXPECT_EQ(form.result(), c.paid ? QDialog::Accepted : 0);
        if (!c.paid) {
            EXPECT_EQ(form.edMessage2->text(), QStringLiteral("TRY AGAIN?"));
            EXPECT_TRUE(form.ToPinpadBtn->isEnabled());
            EXPECT_TRUE(form.CancelBtn->isEnabled());
        }
        // Both ends are closed before the next case, whose new form makes a connection of its own
        // for accept to take.
        form.runClose();
        agent.disconnectClient();
    }
    const QStringList log = logLines();
    EXPECT_TRUE(log.first().startsWith("ExecuteFunction, , Function=\"Card.Purchase\""));
    // The reply is logged as the agent sent it, although the form showed FAILED for it.
    EXPECT_TRUE(log.contains("Card.Purchase,OK,\"00-OK\","));
}

TEST_F(Smartlink, AnAgentWithoutAnswerIsResetAfterAHundredTicks)
{
    pos::TTSPayForm form;
    open(form, money("12.50"));
    request(form);
    // Puts the counter one tick short of the limit, so that the single call below reaches it.
    form.tender()->i = pos::SmartlinkTransport::kResetTicks - 1;
    form.DPSTimerTimer();
    // The order matters: nextMessage hands frames out as they were sent, so the reset has to come
    // before the request for the last result. The counter then starts again and the timer keeps
    // running, as the answer to the reset is still due.
    EXPECT_EQ(agent.nextMessage(), QByteArray("Reset"));
    EXPECT_EQ(agent.nextMessage(), QByteArray("ExecuteFunction, , Function=\"Journal.GetTransResult\""));
    EXPECT_EQ(form.tender()->i, 0);
    EXPECT_TRUE(form.DPSTimer->isActive());
    // A busy agent has not been reset yet. The form says so and goes on listening; the OK that
    // follows is what frees the button for another attempt.
    agent.reply("Reset,BUSY");
    form.DPSTimerTimer();
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("Resetting"));
    agent.reply("Reset,OK");
    form.DPSTimerTimer();
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("Smartlink was reset"));
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("TRY AGAIN?"));
    EXPECT_TRUE(form.ToPinpadBtn->isEnabled());
    const QStringList log = logLines();
    EXPECT_TRUE(log.contains("sent Reset"));
    EXPECT_TRUE(log.contains("sent GetTransResult message"));
}

TEST_F(Smartlink, AnAgentThatGoesAwayLeavesCancelWorkingAndNothingPaid)
{
    pos::TTSPayForm form;
    open(form, money("12.50"));
    request(form);
    agent.disconnectClient();
    // The counter is put back to one short of the limit before each tick, so that each turn can
    // reach it without a hundred ticks in between. Processing events lets the form's socket learn
    // that the agent has closed.
    form.tender()->i = pos::SmartlinkTransport::kResetTicks - 1;
    for (int n = 0; n < 50 && form.DPSTimer->isActive(); ++n) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        form.DPSTimerTimer();
        form.tender()->i = pos::SmartlinkTransport::kResetTicks - 1;
    }
    // Tells the two ways out of the loop apart: the form stopped its own timer, or the 50 turns
    // ran out.
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_EQ(form.Label4->text(), QStringLiteral("Reset Smartlink."));
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("Transaction cancelled."));
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("Try again or cancel."));
    EXPECT_TRUE(form.dAmtPaid.isZero());
    form.CancelBtnClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.bAccept);
}

// ---- NITRO

TEST(NitroRecords, RecordsSentArePositionedToTheCharacter)
{
    const auto record = pos::nitroTransaction(false, money("12.50"), 1234);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), 161);
    // Positions count from 1, hence the -1 below. The fields join without a gap and end at 161:
    // the amount starts at 22 and is nine long, so the next field starts at 31. The later tests
    // read the same places, counted from 0, as mid(9, 1) and mid(21, 9).
    const struct {
        int position;
        QByteArray text;
    } fields[] = {
        {1, "#0161"}, {6, "M000"}, {10, "P"}, {11, "00000000000"}, {22, "000001250"}, {31, "      "},
        {37, "1234            "}, {53, "11 "}, {56, QByteArray(64, ' ')}, {120, " 00"},
        {123, QByteArray(36, ' ')}, {159, "000"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(record->mid(f.position - 1, f.text.size()), f.text) << f.position;
    // A refund is told by its letter, R in place of P, while the amount stays unsigned. A slip
    // number with a fraction is written with its decimal point.
    EXPECT_EQ(pos::nitroTransaction(true, money("0.05"), 12.5)->mid(9, 1), "R");
    EXPECT_EQ(pos::nitroTransaction(true, money("0.05"), 12.5)->mid(21, 9), "000000005");
    EXPECT_EQ(pos::nitroTransaction(true, money("0.05"), 12.5)->mid(36, 16), "12.5            ");
    // 10000000.00 is 1000000000 cents, ten digits for a field of nine, so no record is made rather
    // than one with a shortened amount.
    EXPECT_FALSE(pos::nitroTransaction(false, money("10000000.00"), 1));

    EXPECT_EQ(pos::nitroAck('3'), "#00073 ");
    EXPECT_EQ(pos::nitroLogon(), "#0016G 000000000");
    const QByteArray settings = pos::nitroSettings(true);
    EXPECT_EQ(settings.size(), 61);
    // The 61 characters are checked as 29 in front and 32 behind, the latter being the name filled
    // up with spaces.
    EXPECT_EQ(settings.left(29), "#00612 10   0   Centre      1");
    EXPECT_EQ(settings.right(32), QByteArray("Quillfens Tillbrook.").leftJustified(32, ' '));
    EXPECT_EQ(pos::nitroSettings(false).mid(7, 1), "0");
    EXPECT_EQ(pos::nitroSettlement(true), "#001051110");
    EXPECT_EQ(pos::nitroSettlement(false), "#001050110");
    EXPECT_EQ(pos::nitroFollowUp(), "#0009N000");
    EXPECT_EQ(pos::nitroContinuation(), "#0013C1001100");

    // The first piece ends within the length digits, after a stray character to be passed over.
    // The second completes "#0009N1  ", whose body is 9 - 5 = 4 characters, and leaves "#0007"
    // waiting for its two. Unlike SimulatedNitro::nextRecord, the function returns the body
    // without the header.
    QByteArray buffer = "x#00" ;
    EXPECT_FALSE(pos::takeNitroRecord(buffer));
    buffer += "09N1  #0007";
    EXPECT_EQ(pos::takeNitroRecord(buffer), QByteArray("N1  "));
    EXPECT_FALSE(pos::takeNitroRecord(buffer));
    buffer += "3 ";
    EXPECT_EQ(pos::takeNitroRecord(buffer), QByteArray("3 "));
}

// A result record: flag, code and the twenty characters of the display.
QByteArray result(char flag, const char* code, const char* text, const char* more = "")
{
    // The parts take 2 + 1 + 2 + 20 = 25 characters, and `more` follows them. leftJustified fills
    // up but does not cut, so a text longer than twenty would push `more` out of its place.
    return QByteArray("M ") + flag + code + QByteArray(text).leftJustified(20, ' ') + more;
}

class Nitro : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        // Built here rather than as a plain member because it needs a folder of the fixture. The
        // file gives the form the host, and the port is set separately.
        nitro = std::make_unique<SimulatedNitro>(folders.path("nitro"));
        setEftpos("NITRO", nitro->configFile(), QString::number(nitro->port()));
    }

    void open(pos::TTSPayForm& form, Money total) { openCardTender(form, total, *nitro); }

    QByteArray request(pos::TTSPayForm& form)
    {
        form.ToPinpadBtnClick();
        return nitro->nextRecord().value_or(QByteArray());
    }

    void reply(pos::TTSPayForm& form, const QByteArray& body)
    {
        nitro->reply(body);
        // One call of the handler stands for the timer's next tick, so each reply is dealt with
        // before the test looks at the form.
        form.DPSTimerTimer();
    }

    std::unique_ptr<SimulatedNitro> nitro;
};

TEST_F(Nitro, ASignatureThenTheApprovalPaysTheTender)
{
    // Set up before the form opens, so that the receipt arriving in the middle of the transaction
    // is caught here.
    report::TestPrinters printers({"Counter receipts"});
    pos::TTSPayForm form;
    open(form, money("12.50"));
    const QByteArray sent = request(form);
    EXPECT_EQ(sent.size(), 161);
    EXPECT_EQ(sent.mid(21, 9), "000001250");
    EXPECT_EQ(sent.mid(36, 4), "1234");
    // A receipt to print is printed and acknowledged with its first character.
    reply(form, "3RCUSTOMER COPY");
    EXPECT_EQ(nitro->nextRecord(), QByteArray("#00073 "));
    ASSERT_EQ(printers.printed.size(), 1);
    EXPECT_TRUE(printers.printed.first().doc.texts().contains("CUSTOMER COPY"));
    reply(form, "S 0 00SWIPE OR");
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("SWIPE OR INSERT CARD"));
    // The flag is 1 as in an approval, but code 08 asks for a signature: the tender stays open,
    // Cancel stays locked and the timer runs on until the record with code 00 settles it.
    reply(form, result('1', "08", "SIGN RECEIPT"));
    EXPECT_EQ(form.edMessage->text(), QStringLiteral("SIGNATURE REQD"));
    EXPECT_TRUE(form.tender()->bSigReq);
    EXPECT_FALSE(form.CancelBtn->isEnabled());
    EXPECT_TRUE(form.DPSTimer->isActive());
    reply(form, result('1', "00", "APPROVED"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.dAmtPaid, money("12.50"));
}

TEST_F(Nitro, DeclinesShowTheirLinesAndPayNothing)
{
    // The codes decide more than the text does: 51, Q6 and 86 all arrive as DECLINED, yet each
    // shows different lines. For code 98 the second line comes from the twenty characters after
    // the display, without the spaces at their end.
    const struct {
        QByteArray record;
        const char* line1;
        const char* line2;
        bool balanceShown;  // the decline went through the result handler
    } cases[] = {
        {result('0', "51", "DECLINED"), "DECLINED", "Select another card?", false},
        {result('0', "76", "DECLINED"), "DECLINED", "Select another card?", false},
        {result('0', "55", "INCORRECT PIN"), "INCORRECT PIN", "TRY AGAIN?", true},
        {result('0', "Q6", "DECLINED"), "DECLINED", "SIG DECLINED", true},
        {result('0', "86", "DECLINED"), "Card declined.", "Check terminal?", true},
        {result('0', "XG", "NOT SUPPORTED"), "Transaction not supported", "", true},
        {result('0', "98", "INVALID OFFLINE", "CALL HELP DESK      "), "Re-enter transaction.", "CALL HELP DESK", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        pos::TTSPayForm form;
        open(form, money("12.50"));
        request(form);
        reply(form, c.record);
        EXPECT_EQ(form.edMessage->text(), QString::fromLatin1(c.line1));
        EXPECT_EQ(form.edMessage2->text(), QString::fromLatin1(c.line2));
        EXPECT_FALSE(form.DPSTimer->isActive());
        EXPECT_TRUE(form.CancelBtn->isEnabled());
        // Label4 tells which way a decline went: it stays empty for 51 and 76 and is filled for
        // the others.
        EXPECT_EQ(form.Label4->text().isEmpty(), !c.balanceShown);
        EXPECT_TRUE(form.dAmtPaid.isZero());
        form.CancelBtnClick();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        nitro->disconnectClient();
    }
}

TEST_F(Nitro, AnAcceptedSignatureOrCode97PaysAndAReversalGivesItBack)
{
    // Two kinds of record approve: an S record with code 20 for the accepted signature, and an M
    // record with code 97.
    for (const QByteArray& approval : {QByteArray("S 0 20SIG ACCEPTED        "), result('1', "97", "APPROVED")}) {
        SCOPED_TRACE(approval.toStdString());
        pos::TTSPayForm form;
        open(form, money("20.00"));
        form.Edit1->setText("5.00");
        // Hands the new amount to the tender directly. With 5.00 of 20.00 on the card, the
        // approval leaves 15.00 open, so the form does not close as accepted.
        form.tender()->boxEdited(1, "5.00");
        request(form);
        reply(form, approval);
        EXPECT_EQ(form.dAmtPaid, money("5.00"));
        EXPECT_EQ(form.result(), 0);
        // Cancel with a part paid: the reversal of what was paid, as a refund record.
        dialogs.answer(ui::Answer::Yes);
        // Cancelling asks a question first, so its answer has to be in place before this call.
        form.CancelBtnClick();
        const auto reversal = nitro->nextRecord();
        ASSERT_TRUE(reversal);
        EXPECT_EQ(reversal->mid(9, 1), "R");
        // The reversal is for the 5.00 that was paid, not for the total of 20.00.
        EXPECT_EQ(reversal->mid(21, 9), "000000500");
        reply(form, result('1', "00", "APPROVED"));
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.bAccept);
        nitro->disconnectClient();
    }
}

TEST_F(Nitro, AnInterfaceThatGoesAwaySaysPaymarkIsOffline)
{
    pos::TTSPayForm form;
    open(form, money("12.50"));
    request(form);
    nitro->disconnectClient();
    // The tick counter is left alone here, unlike in the Smartlink test: the closed connection by
    // itself must bring the form to stop its timer, within 100 turns.
    for (int n = 0; n < 100 && form.DPSTimer->isActive(); ++n) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        form.DPSTimerTimer();
    }
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_EQ(form.edMessage2->text(), QStringLiteral("Paymark is offline."));
    EXPECT_TRUE(form.dAmtPaid.isZero());
    form.CancelBtnClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace
} // namespace pos_tests
