// The NZEFTPOS start-of-day screen against the exchange-folder peer: the logon, the
// application's answer, its records and the reprint questions, and "Back".
#include <QPushButton>
#include <QLabel>

#include "platform/report/Output.h"
#include "pos/QJNZSelectForm.h"
#include "tests/pos/NzExchangePeer.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

// Fixture for the start-of-day screen, with the same hand-driven peer as the tender tests. The
// peer writes each record to TXN.OUT, and a call of DPSTimerTimer() is one poll of the folder. The
// stored folder has no closing separator here.
class NzStartForm : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        peer = std::make_unique<NzExchangePeer>(folders.path("exchange"));
        setEftpos("NZEFTPOS", peer->folder());
    }

    void open(pos::TQJNZSelectForm& form)
    {
        form.iCoyCode = 1;
        form.runShow();
    }

    // A logged-on screen: the application took the logon and answered it.
    void connect(pos::TQJNZSelectForm& form)
    {
        open(form);
        peer->take();
        // The code stands after 47 characters and the success flag after the 30-character text,
        // where the logon parser looks for them.
        peer->record("l" + QByteArray(46, ' ') + "00" + QByteArray("LOGON OK").leftJustified(30) + "1");
        form.DPSTimerTimer();
        ASSERT_TRUE(form.bEftposOn);
        // The first poll marks the connection; this second one reads the logon record, so a test
        // starts with that already handled.
        form.DPSTimerTimer();
    }

    report::TestPrinters printers{{"Counter receipts"}, 0};
    std::unique_ptr<NzExchangePeer> peer;
};

TEST_F(NzStartForm, TheLogonIsWrittenAndTheFirstReplyConnects)
{
    pos::TQJNZSelectForm form;
    open(form);
    EXPECT_EQ(form.windowTitle(), "Activating EFTPOS functions");
    // The logon replaced the initialise request the application had not yet taken.
    EXPECT_EQ(peer->read("TXN.INP"), "LRetail-Bus000600000000Center      \r\n");
    EXPECT_TRUE(form.DPSTimer->isActive());
    EXPECT_FALSE(form.Button1->isEnabled());

    // "Check last trans." before the application answered does nothing.
    form.Button1Click();
    EXPECT_EQ(peer->read("TXN.INP").left(1), "L");

    // With the logon still not picked up, a poll just reports that the connection is being made.
    form.DPSTimerTimer();
    EXPECT_EQ(form.Label1->text(), "NZ EFTPOS is connecting.  Please wait.");
    peer->take();
    peer->record("l" + QByteArray(46, ' ') + "00" + QByteArray("LOGON OK").leftJustified(30) + "1");
    peer->receipt(1, "Logon receipt");
    form.DPSTimerTimer();
    EXPECT_EQ(form.Label1->text(), "NZ EFTPOS connected successfully.");
    EXPECT_TRUE(form.bEftposOn);
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_TRUE(form.BitBtn10->isEnabled());
    // The following ticks read the same logon record: "Logon succeeded." once, one receipt.
    form.DPSTimerTimer();
    form.DPSTimerTimer();
    EXPECT_EQ(form.Label1->text(), "NZ EFTPOS connected successfully. Logon succeeded.");
    EXPECT_EQ(printers.printed.size(), 1);

    // A question or warning closing activates the form again: no second logon is written.
    QFile::remove(peer->path("TXN.INP"));
    form.runActivate();
    EXPECT_FALSE(peer->has("TXN.INP"));
}

TEST_F(NzStartForm, AnErrorRecordIsNoConnection)
{
    pos::TQJNZSelectForm form;
    open(form);
    peer->take();
    // Flag 0 with code PF: the reply is an answer, yet it must not count as a connection. Polling
    // stops, and closing with "Back" leaves the form unconnected.
    peer->record("e0010PF");
    form.DPSTimerTimer();
    EXPECT_FALSE(form.bEftposOn);
    EXPECT_NE(form.Label1->text(), "NZ EFTPOS connected successfully.");
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Please check pinpad. It is offline."}));
    form.AdvSmoothButton1Click();
    EXPECT_FALSE(form.bEftposOn);
}

// The flag at position 5 picks the question: 1 asks about a completed transaction, 0 about a
// failed one. Yes sends the reprint request and polling goes on; No sends nothing and polling
// stops.
TEST_F(NzStartForm, TheLastTransactionOffersItsDuplicate)
{
    const struct {
        QByteArray record;
        QString question;
        ui::Answer answer;
        QByteArray requestAfter;
    } cases[] = {
        {"t0011APPROVED  0000001250", "The last transaction was completed correctly. Print duplicate?", ui::Answer::Yes,
         "P001\r\n"},
        {"t0010  DECLINED", "The last transaction failed. Print duplicate?", ui::Answer::No, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        pos::TQJNZSelectForm form;
        connect(form);
        form.Button1Click();
        // take() also removes the request, so whatever is read from TXN.INP afterwards was written
        // in response to the record.
        EXPECT_EQ(peer->take(), "T001\r\n");
        dialogs.clear();
        dialogs.answer(c.answer);
        peer->record(c.record);
        form.DPSTimerTimer();
        EXPECT_EQ(dialogs.texts(), QStringList{c.question});
        // read() gives an empty array for a file that does not exist, which is what the No case
        // expects.
        EXPECT_EQ(peer->read("TXN.INP"), c.requestAfter);
        EXPECT_EQ(form.DPSTimer->isActive(), !c.requestAfter.isEmpty());
        // A status record starts the polling again.
        peer->record("s001");
        form.DPSTimerTimer();
        EXPECT_TRUE(form.DPSTimer->isActive());
        // "Back" clears the exchange files, so the next case does not begin with this one's
        // records.
        form.AdvSmoothButton1Click();
    }
}

TEST_F(NzStartForm, TheControlPanelPrintsWithoutQuestions)
{
    pos::TQJNZSelectForm form;
    connect(form);
    // With access 2 the control panel key writes no request; with access 1 it does.
    form.iAccess = 2;
    form.BitBtn10Click();
    EXPECT_FALSE(peer->has("TXN.INP"));
    form.iAccess = 1;
    form.BitBtn10Click();
    EXPECT_EQ(peer->take(), "X001Retail-Bus0006\r\n");
    // After "Check last trans." this kind of record brings up the duplicate question. While the
    // control panel is in use it must pass in silence, and just the receipt is printed.
    peer->record("t0011APPROVED");
    peer->receipt(2, "Journal");
    dialogs.clear();
    form.DPSTimerTimer();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    peer->record("p0011");
    form.DPSTimerTimer();
    EXPECT_TRUE(form.DPSTimer->isActive());
    EXPECT_EQ(printers.printed.size(), 1);
    EXPECT_EQ(printers.printed.last().doc.texts().join('\n'), "Journal");

    // The folder gone: the control panel cannot be asked for.
    QDir(peer->folder()).removeRecursively();
    form.BitBtn10Click();
    // Only the last two entries are compared, because the log may hold earlier ones.
    EXPECT_EQ(dialogs.log().mid(dialogs.log().size() - 2),
              (QStringList{"<beep>", "Check the connections.  Is NZ EFTPOS online?"}));
    EXPECT_FALSE(form.session().bJournal);
    // "Back" still closes, with the status line as it was.
    const QString status = form.Label1->text();
    form.AdvSmoothButton1Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Label1->text(), status);
}

TEST_F(NzStartForm, BackRemovesEveryExchangeFile)
{
    pos::TQJNZSelectForm form;
    connect(form);
    // Requests, replies, markers and receipts are all planted, so the empty folder below shows
    // that none of these names is left behind.
    for (const char* file : {"TXN.INP", "TXN.BSY", "TXN.TMP", "TXN.OUT", "RECEIPT_1.RPT", "RECEIPT_2.RPT"})
        peer->write(file, "x");
    form.AdvSmoothButton1Click();
    EXPECT_TRUE(QDir(peer->folder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(form.DPSTimer->isActive());
    // Closing keeps the connected state, unlike the error case, where it was never set.
    EXPECT_TRUE(form.bEftposOn);
}

TEST_F(NzStartForm, SettingsOffWriteNothing)
{
    // Switched off before the form opens, since the settings decide at opening whether a logon is
    // written at all.
    connection->exec("UPDATE QJGLOBAL SET EFTPOSON = 0");
    pos::TQJNZSelectForm form;
    open(form);
    EXPECT_EQ(form.Label1->text(), "EFTPOS integration not completed.");
    EXPECT_FALSE(peer->has("TXN.INP"));
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_FALSE(form.bEftposOn);
}

} // namespace
} // namespace pos_tests
