// The plain rules of the counter: cash rounding, what the touch pad types into an amount box,
// the receipt printer's status word and warnings, and the Payment Express messages written and
// read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/system/Money.h"
#include "pos/PaymentExpress.h"
#include "pos/ReceiptPrinter.h"
#include "pos/Tender.h"

namespace pos_tests {
namespace {

using sys::Money;

// Checks the counter's rules as plain functions, with no screen and no terminal: tables of inputs
// go into the pos functions and the results are compared with written-out values. Amounts are
// given as text and turned into Money by this helper, which dereferences the parse result
// unchecked, so it may be given only text that parses. The tests do not depend on one another. Two
// of them switch the process-wide default locale to German and must put the C locale back before
// they end, or later tests would read and write amounts with a comma.
Money m(const char* text)
{
    return *sys::parseMoney(QString::fromLatin1(text));
}

TEST(CashRounding, RoundsTheCentsToTenCentsFiveDownSixUp)
{
    // The last digit of the cents decides: 12.35 goes down to 12.30, 12.36 up to 12.40, and 12.96
    // carries into the dollars as 13.00. Negative amounts round by their size, so -12.36 becomes
    // -12.40. The order of the two roundings shows in 12.354: it is 12.35 in cents first and so
    // goes down to 12.30, while rounding it straight to ten cents would give 12.40.
    const struct {
        const char* due;
        const char* rounded;
    } cases[] = {
        {"12.35", "12.30"}, {"12.36", "12.40"}, {"12.96", "13.00"}, {"12.05", "12.00"}, {"12.5", "12.50"},
        {"12.975", "13.00"}, {"12.00", "12.00"}, {"0.04", "0.00"}, {"0.06", "0.10"}, {"99.99", "100.00"},
        {"-12.36", "-12.40"},
        // More than two decimals are cents first: 12.375 is 12.38, which rounds up like 12.36.
        {"12.375", "12.40"}, {"12.354", "12.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pos::RoundCashTotal(m(c.due)), m(c.rounded)) << c.due;
}

TEST(TouchPad, TypesIntoABoxAsTheTenderScreenDoes)
{
    // A box worth zero is replaced by the key, so "0.00" and "5" give "5", while any other content
    // is added to: "0.05" and "1" give "0.051", with no limit at two decimals. A lone "." is kept,
    // so that "5" makes ".5". A second point is refused.
    const struct {
        const char* box;
        const char* key;
        const char* after;  // nullptr: the key is refused
    } cases[] = {
        {"0.00", "5", "5"}, {"", "7", "7"},   {"5", "0", "50"},     {"12", ".", "12."},  {"12.", "5", "12.5"},
        {"0.00", ".", "."}, {".", "5", ".5"}, {"0", "0", "0"},      {"12.5", ".", nullptr}, {"0.05", "1", "0.051"},
    };
    for (const auto& c : cases) {
        // An empty optional means that the key was refused, which is different from a box that the
        // key leaves as it was, such as "0" after "0".
        const std::optional<QString> typed = pos::typedIntoBox(QString::fromLatin1(c.box), QString::fromLatin1(c.key));
        if (c.after) {
            EXPECT_EQ(typed, QString::fromLatin1(c.after)) << c.box << " + " << c.key;
        } else {
            EXPECT_FALSE(typed) << c.box << " + " << c.key;
        }
    }
    // A workstation with a decimal comma: a box that holds one takes no point.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_FALSE(pos::typedIntoBox(QStringLiteral("12,5"), QStringLiteral(".")));
    // The amount is read by the workstation's separator, so "12,5" is twelve and a half.
    EXPECT_EQ(pos::boxValue(QStringLiteral("12,5")), m("12.50"));
    QLocale::setDefault(QLocale::c());
}

TEST(ReceiptPrinter, TheSystemsStateIsOneStatusWordWithItsWarning)
{
    using Activity = report::PrinterState::Activity;
    // Reasons come before activity: a printer that is printing but still connecting gives 9, not
    // 18. The ending of a reason does not matter, as door-open-error and cover-open-report both
    // give 2. A stopped printer with no more specific reason gives 8, while an idle one with low
    // toner counts as ready. A state that is not known gives 4096 whatever else it holds.
    const struct {
        bool known;
        Activity activity;
        QStringList reasons;
        int word;
        const char* message;
    } cases[] = {
        {true, Activity::Idle, {}, 0, ""},
        {true, Activity::Printing, {}, 18, "Printer is printing. Please wait."},
        {true, Activity::Idle, {"spool-area-full"}, 1, "Printer is busy. Please wait."},
        {true, Activity::Stopped, {"door-open-error"}, 2, "Printer is open. Please close."},
        {true, Activity::Stopped, {"cover-open-report"}, 2, "Printer is open. Please close."},
        {true, Activity::Idle, {"offline-report"}, 9, "Printer is offline. Please check connections."},
        {true, Activity::Printing, {"connecting-to-device"}, 9, "Printer is offline. Please check connections."},
        {true, Activity::Stopped, {"media-empty-error"}, 14, "Printer is out of paper. Please replace."},
        {true, Activity::Idle, {"media-needed"}, 14, "Printer is out of paper. Please replace."},
        {true, Activity::Stopped, {"media-jam-error"}, 8, "There is a problem with the printer.  Please correct."},
        {true, Activity::Stopped, {"paused"}, 8, "There is a problem with the printer.  Please correct."},
        {true, Activity::Idle, {"toner-low-report"}, 0, ""},
        {false, Activity::Idle, {}, 4096, "The printer is offline. Please reconnect."},
    };
    for (const auto& c : cases) {
        report::PrinterState state;
        state.known = c.known;
        state.activity = c.activity;
        state.reasons = c.reasons;
        // The state is first reduced to a word and the word then turned into text, so both steps
        // are checked on each case.
        const int word = pos::printerStatusWord(state);
        EXPECT_EQ(word, c.word) << c.reasons.join(',').toStdString();
        EXPECT_EQ(pos::printerStatusMessage(word), QString::fromLatin1(c.message)) << word;
    }
    // 1024 has no warning on the tender screen; the start-of-day screens give the general one.
    EXPECT_EQ(pos::printerStatusMessage(1024), QString());
    EXPECT_EQ(pos::printerStatusMessage(1024, true), QStringLiteral("There is a problem with the printer.  Please correct."));
}

TEST(ReceiptPrinter, ThePrinterAtAPlaceInTheListIsAsked)
{
    report::TestPrinters printers({"Office laser", "Counter receipts"});
    report::PrinterState out;
    out.known = true;
    out.activity = report::PrinterState::Activity::Stopped;
    out.reasons = {"media-empty-error"};
    // States are held by printer name, while the query below goes by place in the list.
    printers.states.insert("Counter receipts", out);
    // No state was entered for the first printer, and it counts as ready.
    EXPECT_EQ(pos::GetPrinterStatus(0), 0);
    EXPECT_EQ(pos::GetPrinterStatus(1), 14);
    // Place 2 is past the end of a list of two, and gives the same word as a printer whose state
    // is not known.
    EXPECT_EQ(pos::GetPrinterStatus(2), 4096);
}

TEST(DpsMessages, RequestsAreTheSavedDocumentWithTheirChildrenInOrder)
{
    // The refund flag chooses both the type and the amount's element, and the amount goes without
    // its sign: -7.05 is sent as AmountRefund 7.05. The reference is a number written in its
    // shortest plain form, so 1234 has no decimals, 1234.5 keeps its half, and 100000000 must not
    // turn into exponent notation. Identifiers are escaped, as "M&S" shows.
    const struct {
        QByteArray message;
        const char* expected;
    } cases[] = {
        {pos::dpsTransaction("MERCH01", false, 1234, m("12.50")),
         "<Message type=\"Transaction\" id=\"MERCH01\"><TxnType>Purchase</TxnType><TxnRef>1234</TxnRef>"
         "<AmountPurchase>12.50</AmountPurchase></Message>"},
        {pos::dpsTransaction("MERCH01", true, 1234, m("-7.05")),
         "<Message type=\"Transaction\" id=\"MERCH01\"><TxnType>Refund</TxnType><TxnRef>1234</TxnRef>"
         "<AmountRefund>7.05</AmountRefund></Message>"},
        {pos::dpsTransaction("MERCH01", false, 1234.5, m("1000")),
         "<Message type=\"Transaction\" id=\"MERCH01\"><TxnType>Purchase</TxnType><TxnRef>1234.5</TxnRef>"
         "<AmountPurchase>1000.00</AmountPurchase></Message>"},
        {pos::dpsTransaction("MERCH01", false, 100000000, m("0.05")),
         "<Message type=\"Transaction\" id=\"MERCH01\"><TxnType>Purchase</TxnType><TxnRef>100000000</TxnRef>"
         "<AmountPurchase>0.05</AmountPurchase></Message>"},
        {pos::dpsButton("M&S", "Yes"), "<Message type=\"Button\" id=\"M&amp;S\"><Button>Yes</Button></Message>"},
        // The message ends in its end tag, as every message of the exchange does.
        {pos::dpsLastTransaction("MERCH01"), "<Message type=\"LastTransaction\" id=\"MERCH01\"></Message>"},
        {pos::dpsLogon("MERCH01"), "<Message type=\"Logon\" id=\"MERCH01\"><Account>1</Account></Message>"},
        {pos::dpsCutover("MERCH01"), "<Message type=\"Cutover\" id=\"MERCH01\"><Account>1</Account></Message>"},
        {pos::dpsEnquiry("MERCH01", QDate(2018, 3, 5)),
         "<Message type=\"Enquiry\" id=\"MERCH01\"><Account>1</Account><SettleDate>20180305</SettleDate></Message>"},
    };
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    for (const auto& c : cases) {
        // An ASSERT, because the next line cuts the declaration off by its length and would
        // compare nonsense if it were missing.
        ASSERT_TRUE(c.message.startsWith(declaration)) << c.message.toStdString();
        // Trimming takes off white space around the document, such as a line break after the
        // declaration, so the table can hold the message alone.
        EXPECT_EQ(c.message.mid(declaration.size()).trimmed().toStdString(), std::string(c.expected));
    }
    // The amounts go with a point whatever the workstation's decimal separator.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_TRUE(pos::dpsTransaction("MERCH01", false, 1234, m("12.50")).contains("<AmountPurchase>12.50<"));
    QLocale::setDefault(QLocale::c());
}

TEST(DpsMessages, RepliesAreTakenWholeThroughTheirTerminatorAndReadByFirstElements)
{
    // The first piece breaks off in the middle of a word, as a read from a socket may.
    QByteArray buffer = "<?xml version=\"1.0\"?><Message type=\"Transaction\"><ResponseText>ACC";
    EXPECT_FALSE(pos::takeDpsReply(buffer));
    // An incomplete reply has to stay in the buffer, or the piece that comes next would have
    // nothing to join.
    EXPECT_FALSE(buffer.isEmpty());
    // Completes the first reply and brings a whole second one with it, so two calls must give two
    // replies.
    buffer += "EPTED</ResponseText><ReCo>00</ReCo></Message>\r\n<Message><Text1>Please wait</Text1></Message>";
    const auto first = pos::takeDpsReply(buffer);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->endsWith("</Message>"));
    const auto second = pos::takeDpsReply(buffer);
    ASSERT_TRUE(second);
    // Nothing is left over, not even the line break that stood between the two replies.
    EXPECT_TRUE(buffer.isEmpty());
    ASSERT_TRUE(pos::parseDpsReply(*first));
    EXPECT_EQ(pos::parseDpsReply(*first)->responseText, QStringLiteral("ACCEPTED"));
    EXPECT_EQ(pos::parseDpsReply(*first)->reCo, QStringLiteral("00"));
    // An absent element is told apart from an empty one by its flag; hasText2 further down is true
    // for an element that is there but empty.
    EXPECT_FALSE(pos::parseDpsReply(*second)->hasResponseText);
    EXPECT_EQ(pos::parseDpsReply(*second)->text1, QStringLiteral("Please wait"));

    // Each element from its first occurrence anywhere, 8-bit text whatever the declaration says.
    const auto nested = pos::parseDpsReply(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Message><Txn><ResponseText>DECLINED</ResponseText>"
        "<ReCo>51</ReCo></Txn><ResponseText>ACCEPTED</ResponseText><Text1>CAF\xc9</Text1><Text2></Text2></Message>");
    ASSERT_TRUE(nested);
    // DECLINED stands deeper in the document but earlier, so it is taken over the later ACCEPTED
    // at the top level.
    EXPECT_EQ(nested->responseText, QStringLiteral("DECLINED"));
    EXPECT_EQ(nested->reCo, QStringLiteral("51"));
    // The byte C9 followed by a tag is not valid UTF-8, though the declaration names that
    // encoding. Read as Latin-1 it is one character, and the reply is not lost.
    EXPECT_EQ(nested->text1, QString::fromLatin1("CAF\xc9"));
    EXPECT_TRUE(nested->hasText2);

    // A reply that does not parse is no reply; one that never ends is dropped at the bound.
    EXPECT_FALSE(pos::parseDpsReply("<Message><ResponseText>ACC</Message>"));
    // One byte over the bound and without an end tag. The whole buffer is dropped and the flag
    // raised, which lets a caller tell this from a reply that is merely unfinished.
    QByteArray endless(pos::kMaxReply + 1, 'x');
    bool overflow = false;
    EXPECT_FALSE(pos::takeDpsReply(endless, &overflow));
    EXPECT_TRUE(overflow);
    EXPECT_TRUE(endless.isEmpty());
}

TEST(DpsMessages, TheConfigurationFileGivesTheFirstAddressAndPort)
{
    QTemporaryDir dir;
    // Writes a file and returns its path. The QFile is closed as the lambda returns, so the text
    // is on disk before readDpsConfig opens it.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const auto ok = pos::readDpsConfig(write(
        "good.txt", "<Config><Net><Address> 192.168.1.20 </Address><XifPort>4000</XifPort></Net>"
                    "<Address>10.0.0.1</Address><XifPort>1</XifPort></Config>"));
    ASSERT_TRUE(ok);
    // The first address in the document wins over the later one outside Net, and the spaces around
    // it are removed.
    EXPECT_EQ(ok->host, QStringLiteral("192.168.1.20"));
    // The port also comes from its first occurrence: 4000, not the 1 that follows.
    EXPECT_EQ(ok->port, 4000);
    // A configuration counts only when it is complete. A missing port, a port that is not a
    // number, an empty address and a missing file each give no result, not a half-filled one.
    EXPECT_FALSE(pos::readDpsConfig(write("noport.txt", "<Config><Address>h</Address></Config>")));
    EXPECT_FALSE(pos::readDpsConfig(write("badport.txt", "<Config><Address>h</Address><XifPort>abc</XifPort></Config>")));
    EXPECT_FALSE(pos::readDpsConfig(write("noaddress.txt", "<Config><Address></Address><XifPort>4000</XifPort></Config>")));
    EXPECT_FALSE(pos::readDpsConfig(dir.filePath("missing.txt")));
}

} // namespace
} // namespace pos_tests
