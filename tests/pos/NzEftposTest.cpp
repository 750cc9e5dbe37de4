// The NZEFTPOS exchange-file transport: the request lines as the application reads them, its
// replies and receipts through the tender screen, and the pick-up and give-up time-outs on the
// fixture's clock.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/report/Output.h"
#include "pos/NzEftpos.h"
#include "pos/Tender.h"
#include "tests/pos/NzExchangePeer.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

// Positions are 1-based as the application's layout counts them.
QString at(const QString& line, int position, int width)
{
    // mid() counts from 0. Tests on the raw bytes use that count directly: position 20 here is
    // mid(19, 12) there.
    return line.mid(position - 1, width);
}

// The fields in the table follow each other without a gap, each starting where the one before
// ends, so together they check the whole line. The last starts at 263 and is 999 wide, which gives
// the length: 263 + 999 - 1 = 1261.
TEST(NzFraming, TheTenderLineHasEveryFieldInItsPlace)
{
    const QString line = pos::nzTenderLine(false, money("12.50"), 1234);
    // Checked first and fatally, since a wrong length would shift the fields and fail many of them
    // at once.
    ASSERT_EQ(line.size(), 1261);
    const struct {
        int position;
        int width;
        QString text;
    } fields[] = {
        {1, 1, "E"}, {2, 3, "001"}, {5, 10, "RetailBus."}, {15, 4, "0006"}, {19, 1, "P"},
        {20, 12, "000000001250"}, {32, 12, "000000000000"}, {44, 12, QString(12, ' ')},
        {56, 16, QString(12, ' ') + "1234"}, {72, 1, "0"}, {73, 33, QString(33, ' ')}, {106, 1, "1"},
        {107, 132, QString(132, ' ')}, {239, 4, "11 1"}, {243, 8, "00000000"}, {251, 12, "      Center"},
        {263, 999, QString(999, ' ')},
    };
    for (const auto& f : fields)
        EXPECT_EQ(at(line, f.position, f.width), f.text) << "position " << f.position;

    // A refund or reversal, a negative amount made positive, a sale number with a fraction.
    const QString refund = pos::nzTenderLine(true, money("-0.05"), 1234.5);
    EXPECT_EQ(at(refund, 19, 1), "R");
    EXPECT_EQ(at(refund, 20, 12), "000000000005");
    EXPECT_EQ(at(refund, 56, 16), QString(10, ' ') + "1234.5");
    EXPECT_EQ(pos::nzAmountText(money("99999.99")), "000009999999");
}

// Both spellings of the name are 10 characters wide, so the terminal number follows at the same
// distance. "Center" is padded on the right here but on the left in the tender line. The logon
// adds up as 1 + 10 + 4 + 8 + 12 = 35.
TEST(NzFraming, TheStartLinesNameTheTerminalWithAHyphen)
{
    const struct {
        QString line;
        qsizetype length;
        QString text;
    } lines[] = {
        {pos::nzInitLine(), 15, "IRetail-Bus0006"},
        {pos::nzLogonLine(), 35, "LRetail-Bus000600000000Center      "},
        {pos::nzControlPanelLine(), 18, "X001Retail-Bus0006"},
        {pos::nzLastTransactionLine(), 4, "T001"},
        {pos::nzReprintLine(), 4, "P001"},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(l.line.size(), l.length) << l.text.toStdString();
        EXPECT_EQ(l.line, l.text);
    }
}

TEST(NzFraming, RepliesAreReadByPosition)
{
    // Five characters of header put the code at 6-7, and 27 more put the text at 35-64. The text
    // keeps its padding to 30 characters, and what follows it is ignored.
    const pos::NzReply reply = pos::parseNzReply(QStringLiteral("E0011") + "08" + QString(27, '0')
                                                 + QStringLiteral("SIGNATURE REQUIRED            ") + "tail");
    EXPECT_EQ(reply.code, "08");
    EXPECT_EQ(reply.text, "SIGNATURE REQUIRED            ");
    // A reply cut off before its code gives an empty code.
    EXPECT_TRUE(pos::parseNzReply("E00").code.isEmpty());

    // In a logon record the code comes after 47 characters, at 48-49, then 30 characters of text,
    // then the success flag at 80.
    const pos::NzStartRecord logon =
        pos::parseNzStartRecord(QString(47, 'x').replace(0, 1, "l") + "00" + QString("LOGON OK").leftJustified(30) + "1\r\n");
    EXPECT_EQ(logon.kind, QLatin1Char('l'));
    EXPECT_EQ(logon.code, "00");
    EXPECT_TRUE(logon.logonOk);
    // Other records have their flag at position 5. The text of a start record comes back trimmed,
    // unlike that of a tender reply.
    const pos::NzStartRecord failed = pos::parseNzStartRecord("t0010  DECLINED                 ");
    EXPECT_EQ(failed.flag, "0");
    EXPECT_EQ(failed.text, "DECLINED");
    // An error record carries its code right after the flag, at 6-7, and not at 48-49 as a logon
    // does.
    const pos::NzStartRecord error = pos::parseNzStartRecord("e0010PF");
    EXPECT_EQ(error.flag, "0");
    EXPECT_EQ(error.code, "PF");
}

// Fixture with an exchange folder and a peer that plays the terminal application in it. Nothing
// runs by itself: a test moves the peer, advances the clock and calls DPSTimerTimer() for each
// poll, so the order of events is fixed.
class NzTender : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        // The peer creates the folder, so it comes before any tender screen: a screen that finds
        // no folder offers no card key.
        peer = std::make_unique<NzExchangePeer>(folders.path("exchange"));
        setEftpos("NZEFTPOS", peer->folder() + "/");
    }

    // The tender screen of invoice 1234 for `total`, the card request sent.
    void start(pos::TTSPayForm& form, const char* total = "12.50", const QString& payType = "EFTPOS")
    {
        open(form, payType, money(total));
        // A failed ASSERT in a helper leaves the helper but not the test that called it.
        ASSERT_TRUE(form.tender()->bEFTPOSOn);
        form.ToPinpadBtnClick();
        ASSERT_TRUE(form.DPSTimer->isActive());
    }

    // One string per print job, its texts joined by line breaks, so that both the number of jobs
    // and their contents can be compared.
    QStringList printedTexts() const
    {
        QStringList texts;
        for (const auto& job : printers.printed)
            texts << job.doc.texts().join('\n');
        return texts;
    }

    report::TestPrinters printers{{"Counter receipts"}, 0};
    std::unique_ptr<NzExchangePeer> peer;
};

TEST_F(NzTender, ARequestIsOneWholeLineReadableByTheUserOnly)
{
    pos::TTSPayForm form;
    start(form);
    const QByteArray sent = peer->read("TXN.INP");
    // The 1261 characters of the tender line plus carriage return and line feed.
    ASSERT_EQ(sent.size(), 1263);
    EXPECT_TRUE(sent.endsWith("\r\n"));
    EXPECT_EQ(sent.mid(55, 16), QByteArray(12, ' ') + "1234");
    EXPECT_EQ(QFileInfo(peer->path("TXN.INP")).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    // Nothing is left behind under a temporary name.
    EXPECT_EQ(QDir(peer->folder()).entryList(QDir::Files), QStringList{"TXN.INP"});

    // The folder stored without its separator works the same.
    setEftpos("NZEFTPOS", peer->folder());
    // The first request was never taken. Removing it makes sure that the line read below is the
    // second tender's.
    QFile::remove(peer->path("TXN.INP"));
    pos::TTSPayForm second;
    start(second, "3.00");
    EXPECT_EQ(peer->read("TXN.INP").mid(19, 12), "000000000300");
}

// The code decides the outcome, as the reply text is "APPROVED" in each case, even the declined
// ones. Most messages are the screen's own wording; Y3 shows the reply's text with its padding to
// 30 characters. A code without a wording, Q9 here, is not approved and leaves both lines empty.
TEST_F(NzTender, EachReplyCodeEndsTheTenderItsWay)
{
    const struct {
        QByteArray code;
        bool approved;
        QString line1;
        QString line2;
    } cases[] = {
        {"00", true, "Click 'Accept F2'", "APPROVED"},
        {"05", false, "", "Declined: do not honour."},
        {"Y1", true, "Click 'Accept F2'", "APPROVED"},
        {"Y3", true, "Click 'Accept F2'", "APPROVED                      "},
        {"T5", false, "", "Signature declined."},
        {"T7", false, "", "Transaction Cancelled."},
        {"T8", false, "", "Transaction Cancelled."},
        {"0 ", false, "", "Transaction Cancelled."},
        {"B5", false, "", "Invalid amount."},
        {"B3", false, "", "Client is offline."},
        {"A4", false, "", "Merchant card error."},
        {"C1", false, "", "Invalid account."},
        {"XX", false, "Check pinpad.", "Unable to process."},
        {"U9", false, "Check pinpad.", "No response."},
        {"PF", false, "Please reconnect.", "Pinpad is offline."},
        {"Q9", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        pos::TTSPayForm form;
        start(form);
        // Taking the request before replying keeps the order a terminal follows: TXN.INP goes,
        // TXN.BSY appears, and the reply then replaces it.
        peer->take();
        peer->reply(c.code, "APPROVED");
        form.DPSTimerTimer();
        EXPECT_FALSE(form.DPSTimer->isActive());
        // The reply is removed once read, so that a later request cannot take it for its own
        // answer.
        EXPECT_FALSE(peer->has("TXN.OUT"));
        EXPECT_EQ(form.edMessage->text(), c.line1);
        EXPECT_EQ(form.edMessage2->text(), c.line2);
        EXPECT_EQ(form.tender()->dAmtPaid, c.approved ? money("12.50") : Money());
        if (c.approved) {
            // The operator accepts the paid tender.
            EXPECT_TRUE(form.AcceptBtn->isEnabled());
            form.AcceptBtnClick();
            EXPECT_TRUE(form.bAccept);
        } else {
            // Declined: another card may be tried, or the tender cancelled.
            EXPECT_TRUE(form.ToPinpadBtn->isEnabled());
            EXPECT_TRUE(form.CancelBtn->isEnabled());
            form.CancelBtnClick();
            EXPECT_FALSE(form.bAccept);
        }
    }
}

TEST_F(NzTender, ASignedApprovalPrintsItsReceiptOnce)
{
    pos::TTSPayForm form;
    start(form);
    peer->take();
    // The receipt to sign comes while the application waits; RECEIPT_2 is preferred, and the
    // byte-order mark says how it is written.
    peer->receipt(1, "Merchant copy\r\n");
    peer->receipt(2, "\xEF\xBB\xBFSign here: Jos\xC3\xA9\r\nTOTAL  $12.50\r\n");
    // One poll prints one receipt and deletes its file. RECEIPT_1 waits for a later poll, and
    // polling goes on because no reply has come.
    form.DPSTimerTimer();
    EXPECT_TRUE(form.DPSTimer->isActive());
    // The byte-order mark is not printed, the line ends split the text, and the last one adds no
    // empty line.
    ASSERT_EQ(printedTexts(), QStringList{QString::fromUtf8("Sign here: José\nTOTAL  $12.50")});
    EXPECT_FALSE(peer->has("RECEIPT_2.RPT"));
    EXPECT_TRUE(peer->has("RECEIPT_1.RPT"));

    peer->reply("08", "SIGNATURE OK");
    peer->write("TXN.OUT", peer->read("TXN.OUT"));
    form.DPSTimerTimer();
    // A further poll after the result must not print again: the total stays at two, the copy to
    // sign and the merchant copy.
    form.DPSTimerTimer();
    EXPECT_TRUE(form.tender()->bSigReq);
    EXPECT_EQ(printedTexts().size(), 2);
    EXPECT_EQ(printedTexts().last(), "Merchant copy");
    EXPECT_EQ(form.tender()->dAmtPaid, money("12.50"));
    EXPECT_EQ(form.edMessage->text(), "Click 'Accept F2'");
}

TEST_F(NzTender, ReceiptsAreDataTheEmptyOneIsDroppedAndCp1252IsRead)
{
    pos::TTSPayForm form;
    start(form);
    peer->take();
    // An empty receipt file is deleted without a print job.
    peer->receipt(1, "");
    form.DPSTimerTimer();
    EXPECT_FALSE(peer->has("RECEIPT_1.RPT"));
    EXPECT_TRUE(printers.printed.isEmpty());
    // Without a byte-order mark the bytes are read as code page 1252, where E9 is é and 80 is the
    // euro sign. The literal is split because a hex escape takes in every hex digit after it, and
    // the 5 would become part of the character.
    peer->receipt(1, "Caf\xE9 \x80" "5.00");
    form.DPSTimerTimer();
    EXPECT_EQ(printedTexts(), QStringList{QString::fromUtf8("Café €5.00")});
}

TEST_F(NzTender, ARequestNotTakenInFiveSecondsIsWithdrawn)
{
    pos::TTSPayForm form;
    start(form);
    for (int second = 1; second <= 4; ++second) {
        // The clock moves before the poll because the limit is measured in time and not in polls;
        // in the next test a single poll covers 299 seconds.
        clock.advance(1);
        form.DPSTimerTimer();
        ASSERT_TRUE(form.DPSTimer->isActive()) << second;
    }
    clock.advance(1);
    form.DPSTimerTimer();
    EXPECT_FALSE(form.DPSTimer->isActive());
    // The request is withdrawn so that the application cannot pick it up later, after the operator
    // has turned to a manual payment.
    EXPECT_FALSE(peer->has("TXN.INP"));
    EXPECT_EQ(form.edMessage->text(), "NZEFTPOS offline");
    EXPECT_EQ(form.edMessage2->text(), "Accept manual payment?");
    EXPECT_TRUE(form.CancelBtn->isEnabled());
}

// Once the request is taken the five-second limit no longer applies and the wait is 300 seconds.
// Polls at 299 and at 300 pin down the boundary.
TEST_F(NzTender, ARequestTakenButNeverAnsweredIsGivenUp)
{
    pos::TTSPayForm form;
    start(form);
    peer->take();
    clock.advance(299);
    form.DPSTimerTimer();
    EXPECT_TRUE(form.DPSTimer->isActive());
    clock.advance(1);
    form.DPSTimerTimer();
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_FALSE(peer->has("TXN.BSY"));
    EXPECT_EQ(form.edMessage->text(), "Something wrong.");
    EXPECT_EQ(form.edMessage2->text(), "Check NZ-EFTPOS.");
    EXPECT_EQ(form.tender()->dAmtPaid, Money());
    form.CancelBtnClick();
    EXPECT_FALSE(form.bAccept);
}

TEST_F(NzTender, TheFolderVanishingMidRequestPostsNothingAndCashStillWorks)
{
    pos::TTSPayForm form;
    start(form, "20.00");
    peer->take();
    // The clock does not move, so the tender ends because the folder is missing and not because a
    // limit has passed.
    QDir(peer->folder()).removeRecursively();
    form.DPSTimerTimer();
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_EQ(form.edMessage->text(), "Something wrong.");
    EXPECT_EQ(form.edMessage2->text(), "Check NZ-EFTPOS.");
    EXPECT_EQ(form.tender()->dAmtPaid, Money());
    form.CancelBtnClick();
    EXPECT_FALSE(form.bAccept);

    // A new tender finds no folder: the card key is gone, cash is taken.
    pos::TTSPayForm cash;
    open(cash, "CASH", money("20.00"));
    EXPECT_TRUE(cash.ToPinpadBtn->isHidden());
    cash.AcceptBtnClick();
    EXPECT_TRUE(cash.bAccept);
}

TEST_F(NzTender, CancellingAfterPaymentSendsTheReversal)
{
    pos::TTSPayForm form;
    start(form, "20.00");
    peer->take();
    peer->reply("00", "APPROVED");
    form.DPSTimerTimer();
    // Kept before cancelling, so that the amount in the reversal is compared with what was really
    // paid.
    const Money paid = form.tender()->dAmtPaid;
    ASSERT_EQ(paid, money("20.00"));
    // Cancelling a paid tender asks first, so the answer has to be ready before the click.
    dialogs.answer(ui::Answer::Yes);
    form.CancelBtnClick();
    const QByteArray reversal = peer->read("TXN.INP");
    ASSERT_EQ(reversal.size(), 1263);
    // Index 18 is position 19 of the layout, the letter for a refund or reversal. The amount after
    // it is written without a sign.
    EXPECT_EQ(reversal.at(18), 'R');
    EXPECT_EQ(reversal.mid(19, 12), pos::nzAmountText(paid).toLatin1());
    peer->take();
    peer->reply("00", "REVERSED");
    form.DPSTimerTimer();
    EXPECT_EQ(form.edMessage->text(), "Payment reversed");
    EXPECT_TRUE(form.tender()->bReversed);
    EXPECT_FALSE(form.bAccept);
}

} // namespace
} // namespace pos_tests
