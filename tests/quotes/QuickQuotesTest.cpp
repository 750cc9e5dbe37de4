// Quick quote records: numbers from the invoice counter, the duplicate refusal, the quote total
// kept by its lines in both tax modes, line numbers after deletions, the deletion of a whole
// quote with its texts and comment, the line-text file (indented texts, two stations saving at
// once), full-width keys and rollback.
#include <thread>

#include <QDir>
#include <QFile>

#include "company/CompanySettings.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Money.h"
#include "tests/quotes/QuotesFixture.h"

namespace quotes_tests {
namespace {

using quotes::QuoteRef;

// Runs the quote functions against a database and a line-text file, then reads the tables and the
// file back, so stored results are checked as well as returned ones. A quote is held in three
// places: a CBQUOTES header with a running total, QUOTEDET lines joined to it by the link key, and
// texts filed under quote number and line number. Adding, changing or deleting a line has to move
// the header total with it, and deletions have to reach the text file too. Unless a test switches
// the tax mode, line amounts already include GST.
class QuoteRecords : public QuotesTest {};

TEST_F(QuoteRecords, NumbersComeFromTheInvoiceCounterAndAreNeverGivenBack)
{
    // LASTINV holds the last number issued, so taking one raises the counter first and returns the
    // raised value: 1043 is both the quote's number and what the table then holds.
    EXPECT_EQ(quotes::takeQuoteNumber(*connection, 1), "QUO-1043");
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 1043);
    // The quote is abandoned; the next invoice skips its number.
    EXPECT_EQ(invoicing::takeInvoiceNumber(*connection, 1), "1044");
    EXPECT_EQ(quotes::invoiceNumberOf("QUO-1043"), "1043");
    // A bare prefix and a number without the prefix both give an empty string, so a caller can
    // tell that there is no invoice number to use.
    EXPECT_EQ(quotes::invoiceNumberOf("QUO-"), "");
    EXPECT_EQ(quotes::invoiceNumberOf("1043"), "");
}

TEST_F(QuoteRecords, ASecondQuoteWithTheSameNumberIsRefused)
{
    const QuoteRef q = newQuote();
    quotes::QuoteHeader h;
    h.description = "Other";
    // The customer differs on purpose. The link key would be QUO-1043-BRO02-1 and clash with
    // nothing, so the refusal has to come from comparing company and quote number. The final true
    // asks for a new record; false, used for edits, must not trip over the quote's own number.
    EXPECT_EQ(quotes::saveQuoteHeader(*connection, {1, "BRO02", q.quoteNo}, h, true), quotes::QuoteSave::DuplicateNumber);
    EXPECT_EQ(count("CBQUOTES", "QUOTENO = ?", {q.quoteNo}), 1);
    // Another company may have the same number.
    addRow("CBCNTRL", {{"COYCODE", 2}, {"LASTINV", 5}});
    EXPECT_EQ(quotes::saveQuoteHeader(*connection, {2, "SMI01", q.quoteNo}, h, true), quotes::QuoteSave::Saved);
}

TEST_F(QuoteRecords, TheHeaderIsStoredWithItsKeysAndAZeroTotal)
{
    const QuoteRef q = newQuote("SMI01", "PO-77");
    // The link key is quote number, customer code and company joined by hyphens. Lines find their
    // header through it, so a change to its form would cut stored lines off from their quotes.
    EXPECT_EQ(q.linkKey(), "QUO-1043-SMI01-1");
    EXPECT_EQ(text("SELECT CLIENTCOY FROM CBQUOTES WHERE CLIQUOTECO = 'QUO-1043-SMI01-1'"), "SMI01-1");
    EXPECT_EQ(text("SELECT JOBNO FROM CBQUOTES WHERE CLIQUOTECO = 'QUO-1043-SMI01-1'"), "PO-77");
    EXPECT_EQ(text("SELECT CURRTO FROM CBQUOTES WHERE CLIQUOTECO = 'QUO-1043-SMI01-1'"), "2026-04-01");
    EXPECT_EQ(quoteTotal(q), 0);
    // Editing rewrites the entered fields and keeps the total the lines made.
    quotes::addQuoteLine(*connection, q, line("", 1, 23.00, 3.00));
    quotes::QuoteHeader h;
    h.description = "Changed";
    h.orderNo = "PO-78";
    h.date = QDate(2026, 3, 3);
    h.validTo = QDate(2026, 4, 2);
    // The header passed in carries no total, so an edit that wrote every column would reset the
    // 23.00 made by the line. The update has to leave that column alone.
    EXPECT_EQ(quotes::saveQuoteHeader(*connection, q, h, false), quotes::QuoteSave::Saved);
    EXPECT_EQ(text("SELECT QUDESC FROM CBQUOTES WHERE CLIQUOTECO = ?", {q.linkKey()}), "Changed");
    EXPECT_EQ(quoteTotal(q), 23.00);
}

TEST_F(QuoteRecords, TheTotalMovesByEachLinesAmountIncludingGst)
{
    struct Case {
        bool exclusive;
        double amount, gst;
        // With exclusive amounts GST goes on top, 100.00 + 15.00 = 115.00; with inclusive amounts
        // it is already inside, so 115.00 adds just 115.00. Negative lines follow the same rule
        // and lower the total.
        double added;  // what the line adds to the total
    };
    const Case cases[] = {
        {true, 100.00, 15.00, 115.00},
        {false, 115.00, 15.00, 115.00},
        {true, -100.00, -15.00, -115.00},
        {false, -46.00, -6.00, -46.00},
    };
    for (const Case& c : cases) {
        setExclusive(c.exclusive);
        const QuoteRef q = newQuote();
        // A first line makes the starting total non-zero, so code that overwrote the total instead
        // of adjusting it would show. It is 23.00 in exclusive mode (20.00 + 3.00) and 20.00 in
        // inclusive mode.
        quotes::addQuoteLine(*connection, q, line("", 1, 20.00, c.exclusive ? 3.00 : 2.61));
        const double before = quoteTotal(q);
        const quotes::QuoteLinePosting posted = quotes::addQuoteLine(*connection, q, line("", 1, c.amount, c.gst));
        EXPECT_DOUBLE_EQ(posted.total.toDouble(), before + c.added) << c.amount;
        EXPECT_DOUBLE_EQ(quoteTotal(q), before + c.added);
        // Changing it takes its old amount off; deleting it takes off what it holds.
        quotes::changeQuoteLine(*connection, q, posted.lineNo, line("", 2, c.amount * 2, c.gst * 2));
        EXPECT_DOUBLE_EQ(quoteTotal(q), before + 2 * c.added);
        quotes::deleteQuoteLine(*connection, q, posted.lineNo);
        EXPECT_DOUBLE_EQ(quoteTotal(q), before);
    }
}

TEST_F(QuoteRecords, TotalsShownFromTheStoredTotal)
{
    company::CompanySettings company;
    company.gstEnabled = true;
    company.rate = sys::Percent::whole(15);
    // The stored total includes GST, so the tax is taken out of it, not added: 115 × 15 / 115 =
    // 15, which leaves 100 excluding.
    const quotes::QuoteTotals t = quotes::quoteTotals(sys::Money::whole(115), company);
    EXPECT_EQ(t.gst, sys::Money::whole(15));
    EXPECT_EQ(t.excluding, sys::Money::whole(100));
    company.gstEnabled = false;
    company.rate = {};
    EXPECT_TRUE(quotes::quoteTotals(sys::Money::whole(115), company).gst.isZero());
}

TEST_F(QuoteRecords, LineNumbersFollowTheLastRemainingLine)
{
    for (int deleted : {3, 2}) {
        const QuoteRef q = newQuote();
        for (int i = 0; i < 3; ++i)
            quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
        quotes::deleteQuoteLine(*connection, q, deleted);
        const int next = quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3)).lineNo;
        // The next number is the highest remaining one plus one. Deleting 3 leaves 1 and 2, so 3
        // is used again; deleting 2 leaves 1 and 3, so the next is 4. Counting the lines would
        // give 3 there and collide with the existing line.
        EXPECT_EQ(next, deleted == 3 ? 3 : 4);
    }
}

TEST_F(QuoteRecords, DeletingAQuoteTakesItsLinesTextsAndComment)
{
    const QuoteRef q = newQuote();
    // The second quote has the same line numbers and shares the text file, so a deletion that
    // matched on line number alone would show up as a loss here.
    const QuoteRef other = newQuote();
    for (int i = 0; i < 2; ++i) {
        quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
        quotes::addQuoteLine(*connection, other, line("", 1, 10, 1.3));
    }
    const QString file = quotes::quoteTextFile(folder, 1);
    quotes::writeQuoteLineText(file, q.quoteNo, 2, "Fitted on the water");
    quotes::writeQuoteLineText(file, other.quoteNo, 2, "Kept");
    invoicing::retainComment(folder, q.quoteNo, "Call before noon");

    EXPECT_TRUE(quotes::deleteQuote(*connection, q));
    EXPECT_EQ(count("CBQUOTES", "CLIQUOTECO = ?", {q.linkKey()}), 0);
    EXPECT_EQ(count("QUOTEDET", "QUOCLICOY = ?", {q.linkKey()}), 0);
    EXPECT_EQ(count("QUOTEDET", "QUOCLICOY = ?", {other.linkKey()}), 2);
    EXPECT_EQ(quotes::readQuoteLineText(file, q.quoteNo, 2), "");
    EXPECT_EQ(quotes::readQuoteLineText(file, other.quoteNo, 2), "Kept");
    EXPECT_EQ(invoicing::retainedComment(folder, q.quoteNo), "");
    // Deleting a quote that is already gone reports false and does not throw.
    EXPECT_FALSE(quotes::deleteQuote(*connection, q));
}

TEST_F(QuoteRecords, ADeletedLineLosesItsTextAndTheOthersKeepTheirs)
{
    const QuoteRef q = newQuote();
    for (int i = 0; i < 3; ++i)
        quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
    const QString file = quotes::quoteTextFile(folder, 1);
    quotes::writeQuoteLineText(file, q.quoteNo, 2, "Two");
    quotes::writeQuoteLineText(file, q.quoteNo, 3, "Three");
    quotes::deleteQuoteLine(*connection, q, 2);
    EXPECT_EQ(quotes::readQuoteLineText(file, q.quoteNo, 2), "");
    EXPECT_EQ(quotes::readQuoteLineText(file, q.quoteNo, 3), "Three");
}

TEST_F(QuoteRecords, LineTextFile)
{
    const QString file = quotes::quoteTextFile(folder, 1);
    EXPECT_EQ(QFileInfo(file).fileName(), "QuoteTxt1.ini");
    quotes::writeQuoteLineText(file, "QUO-1043", 2, "Antifoul both hulls");
    // Reading through IniFile fixes the layout on disk: the section is the quote number and the
    // key is the line number.
    EXPECT_EQ(ini::IniFile(file).readString("QUO-1043", "2"), "Antifoul both hulls");
    // An empty text removes the key; the section stays.
    quotes::writeQuoteLineText(file, "QUO-1043", 2, "");
    EXPECT_FALSE(ini::IniFile(file).valueExists("QUO-1043", "2"));
    // Saving an empty text for a line without one writes nothing.
    quotes::writeQuoteLineText(file, "QUO-1043", 5, "");
    EXPECT_FALSE(ini::IniFile(file).valueExists("QUO-1043", "5"));
    // What the Windows code page cannot hold is stored as its replacement.
    quotes::writeQuoteLineText(file, "QUO-1043", 3, QString::fromUtf8("Caf\u00e9 \u2713 \u20ac5"));
    EXPECT_EQ(quotes::readQuoteLineText(file, "QUO-1043", 3), QString::fromUtf8("Caf\u00e9 ? \u20ac5"));
    // Leading and trailing blanks are kept.
    quotes::writeQuoteLineText(file, "QUO-1043", 4, "   Antifoul   both hulls  ");
    EXPECT_EQ(quotes::readQuoteLineText(file, "QUO-1043", 4), "   Antifoul   both hulls  ");
}

// Two workstations saving texts of one company's quotes at the same instant: every text lands.
TEST_F(QuoteRecords, TwoStationsSavingLineTextsAtOnceBothLand)
{
    const QString file = quotes::quoteTextFile(folder, 1);
    // Each thread writes its own section of the one file. A writer that saved a copy read before
    // the other's latest write would wipe that text out, and the read-back of all 60 texts would
    // find the gap. Capturing the path by reference is fine because both threads are joined before
    // it goes out of scope.
    const auto station = [&file](const QString& quoteNo) {
        for (int line = 1; line <= 30; ++line)
            quotes::writeQuoteLineText(file, quoteNo, line, quoteNo + " line " + QString::number(line));
    };
    std::thread one(station, QStringLiteral("QUO-1043"));
    std::thread two(station, QStringLiteral("QUO-1044"));
    one.join();
    two.join();
    for (const QString quoteNo : {"QUO-1043", "QUO-1044"})
        for (int line = 1; line <= 30; ++line)
            EXPECT_EQ(quotes::readQuoteLineText(file, quoteNo, line), quoteNo + " line " + QString::number(line));
    // The lock file must be gone once both writers finish.
    EXPECT_FALSE(QFile::exists(file + ".lock"));
}

TEST_F(QuoteRecords, FullWidthKeysAreStoredWhole)
{
    addCustomer("ABCDEFGHIJ", "Wide Code");
    // The counter value is beyond the range of a 32-bit integer, so it has to be read and raised
    // in a wider type. The next number is the largest that fits in ten digits.
    connection->exec("UPDATE CBCNTRL SET LASTINV = 9999999998 WHERE COYCODE = 1");
    const QuoteRef q = newQuote("ABCDEFGHIJ");
    EXPECT_EQ(q.quoteNo, "QUO-9999999999");
    EXPECT_EQ(q.linkKey(), "QUO-9999999999-ABCDEFGHIJ-1");
    EXPECT_EQ(text("SELECT CLIQUOTECO FROM CBQUOTES WHERE QUOTENO = ?", {q.quoteNo}), q.linkKey());
    quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
    // The line's key is compared with the header's stored key, so a column too narrow for the 27
    // characters on either side would leave the line without its quote.
    EXPECT_EQ(count("QUOTEDET", "QUOCLICOY = (SELECT CLIQUOTECO FROM CBQUOTES WHERE QUOTENO = ?)", {q.quoteNo}), 1);
    EXPECT_EQ(quoteTotal(q), 10);
}

TEST_F(QuoteRecords, AFailedLineWriteLeavesLinesAndTotalAsTheyWere)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
    // Blocking updates of the header makes the total fail while the line write itself could
    // succeed. Both belong to one transaction, so the new line must vanish again and the deleted
    // one must come back.
    failWrites("CBQUOTES", "UPDATE");
    EXPECT_ANY_THROW(quotes::addQuoteLine(*connection, q, line("", 1, 20, 2.61)));
    EXPECT_ANY_THROW(quotes::deleteQuoteLine(*connection, q, 1));
    allowWrites("CBQUOTES", "UPDATE");
    EXPECT_EQ(count("QUOTEDET", "QUOCLICOY = ?", {q.linkKey()}), 1);
    EXPECT_EQ(quoteTotal(q), 10);
    // Here the header's own deletion fails, so lines removed in the same operation have to be
    // restored.
    failWrites("CBQUOTES", "DELETE");
    EXPECT_ANY_THROW(quotes::deleteQuote(*connection, q));
    EXPECT_EQ(count("QUOTEDET", "QUOCLICOY = ?", {q.linkKey()}), 1) << "the lines stay with their header";
}

} // namespace
} // namespace quotes_tests
