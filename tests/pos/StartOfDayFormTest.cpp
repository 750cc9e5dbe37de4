// The EFTPOS start of day as a user meets it: the screen opened on a company's settings, each
// provider's terminal simulated on loopback TCP or a pseudo-terminal, the logon, the balance
// enquiry with its date, the settlement cutover, the refusals and the give-ups.
#include <functional>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "platform/db/TableFile.h"
#include "platform/report/Output.h"
#include "platform/system/Folders.h"
#include "pos/DateConfirmForm.h"
#include "pos/Nitro.h"
#include "pos/PaymentExpress.h"
#include "pos/QJSelectForm.h"
#include "pos/SerialTwoWay.h"
#include "tests/pos/PosFixture.h"
#include "tests/pos/SimulatedTerminals.h"

namespace pos_tests {
namespace {

// Drives the start-of-day screen through its own handlers and compares what a simulated terminal
// received, what the labels and buttons show, and which dialogs were logged. A test writes a
// settings row, opens the form, takes the form's request off the simulated terminal, queues a
// reply and then calls DPSTimerTimer by hand so that the form reads it. That order matters: a
// reply has to be waiting before the tick, and a request left unread would be mistaken for the
// next one. The fixture shares the database connection, the dialog log and the captured print-outs
// between the form and the checks.
const QByteArray kSerialAck(1, '\x06');

class StartOfDay : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        // One named printer, because opening the screen with an empty list brings out the offline
        // warning and would add to the dialog log.
        printers = std::make_unique<report::TestPrinters>(QStringList{"Counter receipts"});
    }

    // Opens the screen for company 1 and lets a connection under way come up.
    void open(pos::TQJSelectForm& form)
    {
        // The company goes in before runShow, since the opening chooses the settings row by it.
        form.iCoyCode = 1;
        form.runShow();
    }

    // Brings a connection under way to its outcome and then gives the form one tick. The accept
    // callback lets the simulated terminal take the connection first. A failed ASSERT_TRUE leaves
    // this helper but not the calling test, which carries on.
    static void settle(pos::TQJSelectForm& form, const std::function<bool()>& accept = {})
    {
        if (accept) {
            ASSERT_TRUE(accept());
        }
        // The link changes state through Qt events, so they have to be processed here. The wait is
        // bounded at 200 rounds of at most 20 ms, about four seconds, and is skipped when the form
        // has no transport.
        for (int n = 0; n < 200 && form.transport()
                        && form.transport()->link() == pos::EftposTransport::Link::Connecting;
             ++n)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Called directly so that the test does not hang on the timer's interval. The tick counts
        // like any other, which matters where ticks are being counted.
        form.DPSTimerTimer();
    }

    std::unique_ptr<report::TestPrinters> printers;
};

TEST_F(StartOfDay, TheOpeningSaysWhyEftposIsNotOn)
{
    // Four ways to end up without EFTPOS. The status differs by cause, while the flag, the buttons
    // and the timer must come out the same for all of them.
    const struct {
        const char* name;
        QVariant eftposOn;
        const char* provider;
        const char* location;
        QString status;
    } cases[] = {
        {"EFTPOS off", 0, "Smartlink", "agent", pos::IntegrationNotCompletedText},
        {"no location", 1, "Smartlink", "", QString()},
        {"a provider without a transport", 1, "POSLink", "pos", pos::ConnectionNotPossibleText},
        {"a serial port that is not there", 1, "TWOWAY", "/dev/no-such-port", pos::ConnectionNotPossibleText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setEftpos(c.provider, c.location, "1");
        // Applied after setEftpos has written its row, and before the form opens and reads it.
        // Without a WHERE it changes each row in the table.
        connection->exec("UPDATE QJGLOBAL SET EFTPOSON = ?", {c.eftposOn});
        pos::TQJSelectForm form;
        open(form);
        EXPECT_EQ(form.Label1->text(), c.status);
        EXPECT_FALSE(form.bEftposOn);
        EXPECT_FALSE(form.BitBtn10->isEnabled());
        EXPECT_FALSE(form.Button1->isEnabled());
        EXPECT_TRUE(form.Button2->isEnabled());
        // Nothing was connected, so no polling may be left running.
        EXPECT_FALSE(form.DPSTimer->isActive());
        // Missing EFTPOS does not hold up the day: the screen still closes as accepted.
        form.AdvSmoothButton1Click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        form.runClose();
    }
}

TEST_F(StartOfDay, TheSettingsAreThoseOfThePanelsCompanyAndThePrinterIsChecked)
{
    // Another company sorts first with EFTPOS on; this company's row has it off.
    setEftpos("POSLink", "pos", "1", 0);
    // The two rows give different labels, which is what makes the check tell: POSLink with EFTPOS
    // on would show ConnectionNotPossibleText, so IntegrationNotCompletedText proves that the row
    // of company 1 was read and not that of company 0.
    insert("QJGLOBAL", {{"COYCODE", 1}, {"EFTPOSON", 0}, {"EFTPROV", "Smartlink"}, {"OCXLOC", "agent"}});
    printers = std::make_unique<report::TestPrinters>();  // no printer at all
    // Drops whatever was logged before the opening, so that the comparison below holds the
    // opening's own dialogs alone.
    dialogs.clear();
    pos::TQJSelectForm form;
    open(form);
    EXPECT_EQ(form.Label1->text(), pos::IntegrationNotCompletedText);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "The printer is offline. Please reconnect."}));
    form.runClose();

    // The workstation's own copy holds only the other company's row: this company's shared row holds.
    connection->exec("DELETE FROM QJGLOBAL WHERE COYCODE = 1");
    // The delete above leaves company 0's row alone in the table, so the workstation's file gets
    // no row for company 1.
    db::exportTable(*connection, "QJGLOBAL", pos::localSettingsFile());
    // Inserted after the export, so company 1 is found in the shared table and not in the file.
    // Swapping the two steps would put it in both and test nothing.
    insert("QJGLOBAL", {{"COYCODE", 1}, {"EFTPOSON", 0}});
    pos::TQJSelectForm again;
    open(again);
    EXPECT_EQ(again.Label1->text(), pos::IntegrationNotCompletedText);
    again.runClose();
}

TEST_F(StartOfDay, EachProviderLogsOn)
{
    // One provider's logon conversation and what the screen shows after it. An ASSERT inside run
    // ends that lambda only, so the common checks in the loop are still made.
    struct Case {
        const char* name;
        std::function<void(pos::TQJSelectForm&)> run;
        QString status;
        QString cutoverCaption;
    };
    SimulatedSmartlink agent;
    SimulatedNitro nitro(folders.path("nitro"));
    // Serves both the TWOWAY and the Wolfstrike case. They can share the port because the loop
    // closes one form before the next case opens it.
    SimulatedSerialTerminal serial;
    const Case cases[] = {
        {"Payment Express",
         [&](pos::TQJSelectForm& form) {
             setEftpos("Payment Express", dps().configFile());
             open(form);
             settle(form, [&] { return dps().accept(); });
             const auto logon = dps().nextRequest();
             ASSERT_TRUE(logon);
             EXPECT_EQ(logon->type, QStringLiteral("Logon"));
             // Ticks without a reply say nothing of the connection.
             form.DPSTimerTimer();
             // The logon has been sent but not answered, and sending alone must not switch EFTPOS
             // on.
             EXPECT_FALSE(form.bEftposOn);
             dps().send(SimulatedDps::reply({{"ResponseText", "ACCEPTED"}}, "Logon"));
             form.DPSTimerTimer();
         },
         "DPS - Payment Express logon successful.", "Settlement cutover"},
        {"Smartlink",
         [&](pos::TQJSelectForm& form) {
             setEftpos("Smartlink", "agent", QString::number(agent.port()));
             open(form);
             settle(form, [&] { return agent.accept(); });
             EXPECT_EQ(form.Label1->text(), QStringLiteral("Please wait. Connecting to Paymark."));
             EXPECT_EQ(form.DPSTimer->interval(), 100);
             const auto logon = agent.nextMessage();
             ASSERT_TRUE(logon);
             // Compared up to the opening quote of the reference, so the reference's value is left
             // free.
             EXPECT_TRUE(logon->startsWith("ExecuteFunction, , Function=\"Acquirer.Logon\",POSReferenceID=\""));
             // The label takes the text after the code and dash: "00-ACCEPTED" is shown as
             // ACCEPTED.
             agent.reply("Acquirer.Logon,OK,\"00-ACCEPTED\",");
             form.DPSTimerTimer();
             // One accepted logon sets off two more requests, in this order. Neither is answered
             // here, so the status text expected below does not wait for their replies.
             EXPECT_EQ(agent.nextMessage(), QByteArray("ExecuteFunction, , Function=\"Journal.ReprintReceipt\""));
             EXPECT_EQ(agent.nextMessage(), QByteArray("ExecuteFunction, , Function=\"Acquirer.UploadOfflineTxs\""));
         },
         "Paymark connection is : ACCEPTED Last transaction reprinted.", "Settlement cutover"},
        {"NITRO",
         [&](pos::TQJSelectForm& form) {
             setEftpos("NITRO", nitro.configFile(), QString::number(nitro.port()));
             connection->exec("UPDATE QJGLOBAL SET USETSPAY = 1");
             open(form);
             settle(form, [&] { return nitro.accept(); });
             // The four digits after '#' count the whole record, header included: 5 characters of
             // header and the 11 of "G 000000000" make 0016.
             EXPECT_EQ(nitro.nextRecord(), QByteArray("#0016G 000000000"));
             // The padding after the text is dropped, since the label goes on with a single space
             // after LOGON APPROVED.
             nitro.reply("G 100LOGON APPROVED      ");
             form.DPSTimerTimer();
             const auto settings = nitro.nextRecord();
             ASSERT_TRUE(settings);
             // The settings record is checked by its full length and by one character, the third
             // after the five-character header.
             EXPECT_EQ(settings->size(), 61);
             EXPECT_EQ(settings->mid(7, 1), "1");
             // An approved logon is not the end for NITRO. Settings, the N record and the C record
             // follow, each sent when the one before has been answered, so polling has to go on.
             EXPECT_TRUE(form.DPSTimer->isActive());
             nitro.reply("2 1");
             form.DPSTimerTimer();
             EXPECT_EQ(nitro.nextRecord(), QByteArray("#0009N000"));
             nitro.reply("N 10 ");
             form.DPSTimerTimer();
             EXPECT_EQ(nitro.nextRecord(), QByteArray("#0013C1001100"));
             // A receipt line sent by the terminal itself while the form waits for the C reply.
             // The form must answer it with a "3 " record of its own before the C reply comes.
             nitro.reply("3RRECEIPT LINE");
             form.DPSTimerTimer();
             EXPECT_EQ(nitro.nextRecord(), QByteArray("#00073 "));
             nitro.reply("C 1" + QByteArray(20, ' ') + "LOGON RECEIPT");
             form.DPSTimerTimer();
             // Two print-outs by now, after the "3" record and the C reply, which both carry
             // receipt text.
             EXPECT_EQ(printers->printed.size(), 2);
         },
         "Paymark connection is : LOGON APPROVED Dialog settings applied.", "Control panel."},
        {"TWOWAY",
         [&](pos::TQJSelectForm& form) {
             setEftpos("TWOWAY", serial.portName());
             open(form);
             EXPECT_EQ(serial.nextBody(), QByteArray("I"));
             EXPECT_EQ(form.DPSTimer->interval(), 1000);
             // The acknowledgement and the answer are queued together, and a single tick has to
             // read both.
             serial.send(kSerialAck);
             serial.sendFrame("I00APPROVED");
             form.DPSTimerTimer();
             // The form acknowledges the frame first and sends its follow-up after that.
             EXPECT_EQ(serial.next(), kSerialAck);
             EXPECT_EQ(serial.next(), SimulatedSerialTerminal::frame("D00"));
         },
         "Connection established - status -  APPROVED", "Settlement cutover"},
        {"Wolfstrike",
         [&](pos::TQJSelectForm& form) {
             setEftpos("Wolfstrike", serial.portName());
             open(form);
             EXPECT_EQ(serial.nextBody(), QByteArray("I"));
             EXPECT_EQ(form.DPSTimer->interval(), 800);
             // No acknowledgement comes before this frame, unlike the TWOWAY case, and the logon
             // still succeeds. The follow-up differs too: I00 here, D00 there.
             serial.sendFrame("I00ACCEPTED");
             form.DPSTimerTimer();
             EXPECT_EQ(serial.next(), kSerialAck);
             EXPECT_EQ(serial.next(), SimulatedSerialTerminal::frame("I00"));
         },
         "Connection to Paymark successful.", "Settlement cutover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pos::TQJSelectForm form;
        c.run(form);
        EXPECT_EQ(form.Label1->text(), c.status);
        EXPECT_TRUE(form.bEftposOn);
        EXPECT_TRUE(form.BitBtn10->isEnabled());
        EXPECT_TRUE(form.Button1->isEnabled());
        EXPECT_EQ(form.Button1->text(), c.cutoverCaption);
        form.AdvSmoothButton1Click();
        // Leaving the screen does not take EFTPOS off again; the flag can still be read
        // afterwards.
        EXPECT_TRUE(form.bEftposOn);
        form.runClose();
    }
}

TEST_F(StartOfDay, BalancesAskForTheirDateAndTheCutoverIsConfirmed)
{
    setEftpos("Payment Express", dps().configFile());
    pos::TQJSelectForm form;
    open(form);
    settle(form, [&] { return dps().accept(); });
    // Takes the logon off the terminal, so that hasRequest below speaks of the enquiry and not of
    // this message.
    dps().nextRequest();
    dps().send(SimulatedDps::reply({{"ResponseText", "ACCEPTED"}}, "Logon"));
    form.DPSTimerTimer();
    ASSERT_TRUE(form.BitBtn10->isEnabled());

    // The date dialog proposes yesterday; Cancel sends nothing.
    QDate proposed;
    QString caption;
    QDate chosen;  // invalid: the user cancels
    // One handler serves both clicks. It holds chosen by reference, so an invalid date makes it
    // cancel and a date set later makes it accept.
    dialogs.onForm<pos::TDateConfirmForm>([&](pos::TDateConfirmForm& dates) {
        dates.runShow();
        caption = dates.windowTitle();
        proposed = dates.DateTimePicker1->date();
        if (!chosen.isValid()) {
            dates.CancelBtnClick();
            return int(QDialog::Rejected);
        }
        dates.DateTimePicker1->setDate(chosen);
        dates.AcceptBtnClick();
        return int(QDialog::Accepted);
    });
    form.BitBtn10Click();
    EXPECT_EQ(caption, QStringLiteral("Select settlement date of transaction balances."));
    EXPECT_EQ(proposed, sys::today().addDays(-1));
    EXPECT_FALSE(form.day().enquiryRunning);
    EXPECT_FALSE(dps().hasRequest());

    chosen = QDate(2024, 2, 29);
    form.BitBtn10Click();
    const auto enquiry = dps().nextRequest();
    ASSERT_TRUE(enquiry);
    // Comparing the whole list fixes the order of the elements, the date as year, month, day
    // without separators, and that nothing else is sent.
    EXPECT_EQ(enquiry->children, (Elements{{"Account", "1"}, {"SettleDate", "20240229"}}));
    EXPECT_TRUE(form.day().enquiryRunning);
    // A declined reply carrying only Text1, without ResponseText, must still end the enquiry.
    dps().send(SimulatedDps::reply({{"Text1", "CANNOT COMPLETE DECLINED"}}, "Enquiry"));
    form.DPSTimerTimer();
    EXPECT_FALSE(form.day().enquiryRunning);

    // The once-a-day warning: No sends nothing, Yes sends the cutover.
    dialogs.clear();
    // Queued before the click, because the question is asked and answered inside Button1Click.
    dialogs.answer(ui::Answer::No);
    form.Button1Click();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", pos::CutoverOnceADayText}));
    EXPECT_FALSE(dps().hasRequest());
    dialogs.answer(ui::Answer::Yes);
    form.Button1Click();
    const auto cutover = dps().nextRequest();
    ASSERT_TRUE(cutover);
    EXPECT_EQ(cutover->type, QStringLiteral("Cutover"));

    // Only full access may settle.
    form.iAccess = 2;
    dialogs.clear();
    form.Button1Click();
    // The refusal comes before the once-a-day question: that text is absent from the log, and two
    // beeps stand where the warning gave one.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", pos::AccessRefusedText}));
    EXPECT_FALSE(dps().hasRequest());
    form.AdvSmoothButton1Click();
}

TEST_F(StartOfDay, SmartlinkAndNitroReadTheRepliesAfterAnEnquiry)
{
    SimulatedSmartlink agent;
    setEftpos("Smartlink", "agent", QString::number(agent.port()));
    {
        pos::TQJSelectForm form;
        open(form);
        settle(form, [&] { return agent.accept(); });
        agent.nextMessage();
        agent.reply("Acquirer.Logon,OK,\"00-ACCEPTED\",");
        form.DPSTimerTimer();
        // This read and the next take the reprint and the upload that follow a Smartlink logon, so
        // that the next message is the enquiry.
        agent.nextMessage();
        agent.nextMessage();
        // No handler for the date dialog is set up here; the enquiry is expected to go out
        // straight from the click.
        form.BitBtn10Click();
        const auto enquiry = agent.nextMessage();
        ASSERT_TRUE(enquiry);
        EXPECT_TRUE(enquiry->contains("Function=\"Acquirer.Settlement.Inquiry\",POSReferenceID=\""));
        EXPECT_TRUE(form.day().enquiryRunning);
        agent.reply("Acquirer.Settlement.Inquiry,OK,\"00-ACCEPTED\",");
        form.DPSTimerTimer();
        EXPECT_FALSE(form.day().enquiryRunning);
        EXPECT_EQ(form.Label1->text(), QStringLiteral("Settlement enquiry complete."));
        // A cutover after it has its reply read.
        dialogs.answer(ui::Answer::Yes);
        form.Button1Click();
        EXPECT_TRUE(agent.nextMessage()->contains("Function=\"Acquirer.Settlement.Cutover\""));
        // The second field says OK while the response code is 96, and the screen must report
        // failure. The outcome is judged by the quoted response, not by the OK.
        agent.reply("Acquirer.Settlement.Cutover,OK,\"96-SYSTEM ERROR\",");
        form.DPSTimerTimer();
        EXPECT_EQ(form.Label1->text(),
                  QStringLiteral("Error :  SYSTEM ERROR Paymark connection failed. Check with Paymark."));
        EXPECT_FALSE(form.DPSTimer->isActive());
        form.AdvSmoothButton1Click();
    }

    SimulatedNitro nitro(folders.path("nitro"));
    setEftpos("NITRO", nitro.configFile(), QString::number(nitro.port()));
    pos::TQJSelectForm form;
    open(form);
    settle(form, [&] { return nitro.accept(); });
    nitro.nextRecord();
    nitro.reply("G 100LOGON APPROVED      ");
    form.DPSTimerTimer();
    // The settings record is taken but left unanswered, so the rest of the logon sequence does not
    // follow. The buttons must work at this point all the same.
    nitro.nextRecord();
    // The control panel opens without the once-a-day warning.
    dialogs.clear();
    form.Button1Click();
    EXPECT_EQ(nitro.nextRecord(), QByteArray("#001050110"));
    EXPECT_TRUE(dialogs.log().isEmpty());
    form.BitBtn10Click();
    // Differs from the control panel's record above in its second body character, 1 in place of 0.
    EXPECT_EQ(nitro.nextRecord(), QByteArray("#001051110"));
    EXPECT_TRUE(form.day().enquiryRunning);
    nitro.reply("3 SETTLEMENT TOTALS");
    form.DPSTimerTimer();
    EXPECT_EQ(nitro.nextRecord(), QByteArray("#00073 "));
    nitro.reply("C 1" + QByteArray(20, ' ') + "SETTLEMENT DONE");
    form.DPSTimerTimer();
    EXPECT_FALSE(form.day().enquiryRunning);
    // With the C reply in, nothing more is awaited and polling stops.
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_TRUE(printers->printed.last().doc.texts().contains("SETTLEMENT DONE"));
    form.AdvSmoothButton1Click();
}

TEST_F(StartOfDay, ASerialTerminalThatNeverAnswersIsGivenUp)
{
    SimulatedSerialTerminal serial;
    setEftpos("TWOWAY", serial.portName());
    pos::TQJSelectForm form;
    open(form);
    EXPECT_EQ(serial.nextBody(), QByteArray("I"));
    // The 45th tick gives up, so 44 must pass quietly; at TWOWAY's interval of 1000 ms that is 45
    // seconds. settle() is not used here because its own tick would shift the count by one.
    for (int n = 0; n < 44; ++n)
        form.DPSTimerTimer();
    EXPECT_TRUE(form.DPSTimer->isActive());
    dialogs.clear();
    form.DPSTimerTimer();
    EXPECT_FALSE(form.DPSTimer->isActive());
    EXPECT_EQ(form.Label1->text(), pos::NoResponseText);
    // Giving up beeps and changes the label, but opens no message box that the user would have to
    // answer.
    EXPECT_EQ(dialogs.log(), QStringList{"<beep>"});

    // Once an enquiry runs the count no longer applies.
    form.BitBtn10Click();
    EXPECT_EQ(serial.nextBody(), QByteArray("P"));
    // Sixty ticks is well past the 45 that ended the logon.
    for (int n = 0; n < 60; ++n)
        form.DPSTimerTimer();
    EXPECT_TRUE(form.DPSTimer->isActive());
    // The enquiry went out as P and is answered by an S frame, which gives the settlement wording
    // on the label.
    serial.sendFrame("S00APPROVED");
    form.DPSTimerTimer();
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Settlement - status -  APPROVED"));
    EXPECT_EQ(serial.next(), kSerialAck);
    EXPECT_EQ(serial.next(), SimulatedSerialTerminal::frame("D00"));
    dialogs.answer(ui::Answer::Yes);
    form.Button1Click();
    EXPECT_EQ(serial.nextBody(), QByteArray("S"));
    // The log of the start of day: the logon sent, then what came back.
    QFile log(QDir(sys::zrlFolder()).filePath("Twowaylog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split('\n', Qt::SkipEmptyParts);
    // The log spells the framing bytes out as \02 and \03 and adds the checksum as a raw
    // character. Latin-1 on both sides keeps that byte the same character whatever its value.
    EXPECT_EQ(lines.first(), QStringLiteral("Sent  \\02I\\03") + QChar::fromLatin1(pos::ComputeLRC("I")));
    // The 00 of "S00APPROVED" is left out of the logged response.
    EXPECT_TRUE(lines.contains("Response SAPPROVED"));
    // The terminal going away: the screen says so and closes normally.
    serial.hangUp();
    form.DPSTimerTimer();
    EXPECT_FALSE(form.DPSTimer->isActive());
    form.AdvSmoothButton1Click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

} // namespace
} // namespace pos_tests
