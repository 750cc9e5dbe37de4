// Job numbering: next suffixes, generated bar codes, new-card keys and the job contact row.
#include <gtest/gtest.h>

#include <deque>

#include <QSet>

#include "jobs/JobNumbers.h"
#include "platform/barcode/Ean13.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

// Checks job numbering from its pure functions up to the rows it writes. The next-suffix and bar
// code functions are run on tables of inputs without a database. The tests built on JobsTest
// insert customers and cards through connection, call the routine and read the tables back.
// Several use the same customer code in two companies, so a routine that ignored the company would
// fail. Taking a job number needs an open write transaction, and the counter it leaves is what the
// next call starts from.
TEST(NextJobNumber, CountsWithCarry)
{
    // Each place carries into the one on its left by its own kind: "A99" gives "B00", "AZ" gives
    // "BA" and "9Z" gives "10A". When the leftmost place overflows the suffix grows, as "99" to
    // "100" and "ZZ" to "AAA". Lower case comes back as upper case, so "a" gives "B".
    const struct {
        const char* last;
        const char* next;
    } cases[] = {
        {"", "1"},     {"0", "1"},     {"8", "9"},      {"9", "10"},     {"A", "B"},
        {"a", "B"},    {"Z", "AA"},    {"z", "AA"},     {"10", "11"},    {"19", "20"},
        {"99", "100"}, {"AB", "AC"},   {"AZ", "BA"},    {"DZ", "EA"},    {"EZ", "FA"},
        {"ZZ", "AAA"}, {"ez", "FA"},   {"100", "101"},  {"109", "110"},  {"199", "200"},
        {"999", "1000"}, {"A99", "B00"}, {"9Z", "10A"},
        // Suffixes of older numbering that left the digits keep growing without repeating.
        {"1:", "1;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jobs::NextJobNumber(QString::fromLatin1(c.last)), QString::fromLatin1(c.next))
            << "LASTJOBNO \"" << c.last << "\"";
}

TEST(NextJobNumber, NeverRepeatsAlongARun)
{
    QSet<QString> seen;
    // Starts empty, which counts as no number taken yet, and each result is fed back in as the
    // last number.
    QString suffix;
    for (int i = 0; i < 3000; ++i) {
        suffix = jobs::NextJobNumber(suffix);
        EXPECT_FALSE(seen.contains(suffix)) << suffix.toStdString();
        seen.insert(suffix);
    }
    // 3000 steps from empty stay in digits and skip nothing.
    EXPECT_EQ(suffix, QStringLiteral("3000"));
}

TEST(JobBarCode, EveryDrawGivesAValidThirteenDigitCode)
{
    // The highest draw is an exclusive bound, hence the - 1. 2147483 * 1000 = 2147483000 is the
    // last product that fits a signed 32-bit integer (2147483647). Small draws such as 0 and 7
    // give short products that must still fill thirteen digits.
    const qint32 draws[] = {
        jobs::kLowestBarCodeDraw, jobs::kHighestBarCodeDraw - 1, 0, 1, -1, 7, 123, 4294,
        4295, 999999, 268435456,  // wraps to -2^31, whose 32-bit absolute value overflows
        2147483, -2147483, 333404102, 100000, 12345678,
    };
    for (qint32 draw : draws) {
        const QString code = jobs::jobBarCodeFromDraw(draw);
        EXPECT_EQ(code.size(), 13) << draw << " " << code.toStdString();
        EXPECT_TRUE(barcode::isValidEan13(code)) << draw << " " << code.toStdString();
    }
}

// Only the first twelve digits are compared, because the thirteenth of an EAN-13 code is a check
// digit worked out from them.
TEST(JobBarCode, KeepsTheUsualBodyOfTenDigits)
{
    // 1234567 * 1000 = 1234567000 (ten digits), padded with "00".
    EXPECT_EQ(jobs::jobBarCodeFromDraw(1234567).left(12), QStringLiteral("123456700000"));
    // A negative draw gives the same digits as its absolute value.
    EXPECT_EQ(jobs::jobBarCodeFromDraw(-1234567).left(12), QStringLiteral("123456700000"));
    // 200000 * 1000 = 200000000 (nine digits), padded with "000".
    EXPECT_EQ(jobs::jobBarCodeFromDraw(200000).left(12), QStringLiteral("200000000000"));
}

class JobNumbering : public JobsTest {};

TEST_F(JobNumbering, GeneratedBarCodeIsUniqueWithinTheCompany)
{
    const QString taken = jobs::jobBarCodeFromDraw(1234567);
    // CLIJOBNO holds the bar code here, while the typed job number is in JOBNO.
    insert("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", "ABC-1"}, {"CLIJOBNO", taken}});
    // The first two draws give the code already taken, so the routine has to draw again twice
    // before it reaches a free one.
    std::deque<qint32> draws{1234567, 1234567, 7654321};
    const auto draw = [&draws] {
        const qint32 d = draws.front();
        draws.pop_front();
        return d;
    };
    const QString code = jobs::GenerateJobBarCode(*connection, 1, draw);
    EXPECT_EQ(code, jobs::jobBarCodeFromDraw(7654321));
    // All three draws were used and no fourth was asked for, which would have read from an empty
    // queue.
    EXPECT_TRUE(draws.empty());

    // Another company may carry the same code.
    std::deque<qint32> again{1234567};
    // This draw returns the same number each time, so company 2 must accept the code that company
    // 1 already has.
    EXPECT_EQ(jobs::GenerateJobBarCode(*connection, 2, [&again] { return again.front(); }), taken);

    // Without a draw argument the routine uses its own source, so only the form of the code can be
    // checked.
    const QString random = jobs::GenerateJobBarCode(*connection, 1);
    EXPECT_TRUE(barcode::isValidEan13(random)) << random.toStdString();
}

TEST_F(JobNumbering, NewCardCarriesKeysDefaultsAndZeroTotals)
{
    const QDate today(2026, 12, 13);
    {
        db::Table cards(*connection, "CLIJOBS");
        cards.open();
        cards.append();
        // Must come between append() and post(), as it fills the new row's fields. The spaces
        // around the customer code are there to be trimmed.
        jobs::setNewJobCard(cards, 1, " SMITH ", "SMITH-3", today);
        cards.post();
    }
    db::Query q(*connection);
    q.setSql("SELECT * FROM CLIJOBS");
    q.open();
    ASSERT_FALSE(q.isEmpty());
    EXPECT_EQ(q.asString("JOBNO"), "SMITH-3");
    EXPECT_EQ(q.asString("COYCODE"), "1");
    EXPECT_EQ(q.asString("CLICODE"), "SMITH");
    EXPECT_EQ(q.asString("CLIENTCOY"), "SMITH-1");
    EXPECT_EQ(q.asString("LINKCODE"), "1-0");
    // Built from the other keys: job number "SMITH-3", a dash and LINKCODE "1-0".
    EXPECT_EQ(q.asString("CLIJOBLINK"), "SMITH-3-1-0");
    EXPECT_EQ(q.asInt("JOBOPEN"), 1);
    EXPECT_EQ(q.asInt("ENABLED"), 1);
    EXPECT_EQ(q.asInt("INVOICED"), 0);
    EXPECT_EQ(q.asInt("PRIORITY"), 0);
    EXPECT_EQ(q.asDate("STARTDATE"), today);
    // Thirty days after the start: 18 days reach 31 December and 12 more reach 12 January.
    EXPECT_EQ(q.asDate("ENDDATE"), QDate(2027, 1, 12));
    for (const char* total : {"TOTALCHARG", "CURRDUE", "LYRPAID", "WITHHELD", "YTDTSCHA"}) {
        // The totals must be stored as zero and not left null, since in SQL null plus an amount is
        // null.
        EXPECT_FALSE(q.value(total).isNull()) << total;
        EXPECT_EQ(q.asDouble(total), 0.0) << total;
    }
}

TEST_F(JobNumbering, JobNumberIsTakenFromTheCustomerOfTheCompanyAndPassesOverNumbersInUse)
{
    insert("CLIENTS", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"LASTJOBNO", "9"}});
    insert("CLIENTS", {{"COYCODE", 2}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-2"}, {"LASTJOBNO", "9"}});
    // A card already carries the number after the counter (the counter was lowered by hand).
    insert("CLIJOBS", {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"JOBNO", "SMITH-10"}});
    {
        db::Transaction transaction(*connection);
        // The counter stands at 9, but SMITH-10 is in use, so 10 is passed over. The second call
        // gives 12 because the first has already moved the counter inside this transaction.
        EXPECT_EQ(jobs::takeJobNumber(*connection, 1, "SMITH"), "11");
        EXPECT_EQ(jobs::takeJobNumber(*connection, 1, "SMITH"), "12");
        transaction.commit();
    }
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLIENTCOY = 'SMITH-1'").toString(), "12");
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLIENTCOY = 'SMITH-2'").toString(), "9");
    // Outside a write transaction, or for a customer not on file, nothing is taken.
    EXPECT_THROW(jobs::takeJobNumber(*connection, 1, "SMITH"), db::Error);
    // Opened so that the missing customer is the only reason left for the error.
    db::Transaction transaction(*connection);
    EXPECT_THROW(jobs::takeJobNumber(*connection, 1, "NOBODY"), db::Error);
}

TEST_F(JobNumbering, JobContactRowIsOnePerJobNumber)
{
    EXPECT_EQ(jobs::jobContactCode(*connection, 1, "SMITH", "SMITH-1"), "");
    jobs::saveJobContact(*connection, 1, "SMITH", "SMITH-1", "C1");
    jobs::saveJobContact(*connection, 1, "SMITH", "SMITH-2", "C2");
    // A second save for the same job replaces C1 with C3, which is why two rows are counted below
    // and not three.
    jobs::saveJobContact(*connection, 1, "SMITH", "SMITH-1", "C3");
    EXPECT_EQ(jobs::jobContactCode(*connection, 1, "SMITH", "SMITH-1"), "C3");
    EXPECT_EQ(jobs::jobContactCode(*connection, 1, "SMITH", "SMITH-2"), "C2");
    EXPECT_EQ(jobs::jobContactCode(*connection, 2, "SMITH", "SMITH-1"), "");
    EXPECT_EQ(count("CBINVCON"), 2);
    // The first "SMITH-1" is the job number and the last is customer SMITH in company 1; they
    // merely look alike. INVCLIENT joins job number and customer.
    EXPECT_EQ(count("CBINVCON", "INVNUM = ? AND INVCLIENT = ? AND CLIENTCOY = ?",
                    {"SMITH-1", "SMITH-1-SMITH", "SMITH-1"}),
              1);
}

TEST_F(JobNumbering, SettingAJobContactToNoneRemovesOnlyThatJobsRow)
{
    jobs::setJobContact(*connection, 1, "SMITH", "SMITH-1", "C1");
    // The spaces around the job number are trimmed, as the later calls find this row under
    // "SMITH-2".
    jobs::setJobContact(*connection, 1, "SMITH", " SMITH-2 ", "C2");
    jobs::setJobContact(*connection, 2, "SMITH", "SMITH-1", "C9");
    jobs::setJobContact(*connection, 1, "SMITH", "SMITH-1", "C1");  // the same contact: nothing changes
    EXPECT_EQ(count("CBINVCON"), 3);
    jobs::setJobContact(*connection, 1, "SMITH", "SMITH-2", "");
    EXPECT_EQ(jobs::jobContactCode(*connection, 1, "SMITH", "SMITH-2"), "");
    EXPECT_EQ(jobs::jobContactCode(*connection, 1, "SMITH", "SMITH-1"), "C1");
    EXPECT_EQ(jobs::jobContactCode(*connection, 2, "SMITH", "SMITH-1"), "C9");
    // Company 1 has a row for the same customer and job number, and it must be the one that
    // remains.
    jobs::removeJobContact(*connection, 2, "SMITH", "SMITH-1");
    EXPECT_EQ(count("CBINVCON"), 1);
    jobs::setJobContact(*connection, 1, "SMITH", "SMITH-3", "");  // no row to remove
    EXPECT_EQ(count("CBINVCON"), 1);
}

} // namespace
} // namespace jobs_tests
