// The journal routines: numbering through the company's counter, the balance as the sum of the
// unposted lines, the department link following the line's account, the posting into the cash
// journal field by field and all or nothing, the control record with its accounts in one
// write, and two workstations at one journal at once.
#include <gtest/gtest.h>

#include <QProcess>

#include "ledger/Journals.h"
#include "ledger/JournalFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "support/Workers.h"

namespace journal_tests {
namespace {

using ledger::AdjustmentLine;
using ledger::LineSave;
using ledger::PostResult;
using sys::Money;

// The worker journalWork dates its lines with this same day, and the G.S.T. period in the refusal
// test is laid ten days either side of it.
const QDate Day(2028, 2, 29);

class JournalLines : public JournalFixture {
protected:
    // Saves a new line, since id 0 means no existing line is edited. The amount is passed positive
    // and the credit flag gives it its side. A failed save is reported without stopping the test,
    // and the caller gets the id and journal number that were given out.
    LineSave add(bool credit, const QString& account, double amount, const QString& journal = "ADJ")
    {
        const LineSave saved = ledger::saveAdjustment(*connection, 1, journal, 0, {credit, account, "Adjustment", Day, money(amount)});
        EXPECT_EQ(saved.outcome, LineSave::Saved);
        return saved;
    }
    // Reads the journal again on each call, so a check made after a save or a deletion sees the
    // stored state and not an earlier copy.
    ledger::JournalState state() { return ledger::journalState(*connection, 1, "ADJ"); }
};

TEST_F(JournalLines, JournalsAreNumberedFromTheCompanyCounter)
{
    // Without a control record the first number is 100000 and nothing is counted.
    EXPECT_EQ(ledger::proposedJournalNumber(*connection, 1, "ADJ"), 100000);
    const LineSave alone = add(true, "400", 10);
    EXPECT_EQ(alone.journalNumber, 100000);
    // The line has to go before the counter is looked at: left in place it would be an open
    // journal, and the next proposal would take its number from there and not from the control
    // record.
    ASSERT_TRUE(ledger::deleteAdjustment(*connection, 1, "ADJ", alone.id));

    controlRow(0);
    EXPECT_EQ(ledger::proposedJournalNumber(*connection, 1, "ADJ"), 100000);
    EXPECT_EQ(lastNumber(), 0) << "a proposal draws nothing";
    // The first line of a journal is what draws the number, taking the counter from 0 straight to
    // 100000, the lowest number a journal gets.
    EXPECT_EQ(add(true, "400", 100.50).journalNumber, 100000);
    EXPECT_EQ(lastNumber(), 100000);
    // A second line joins the open journal and leaves the counter alone.
    EXPECT_EQ(ledger::proposedJournalNumber(*connection, 1, "ADJ"), 100000);
    EXPECT_EQ(add(false, "700", 100.50).journalNumber, 100000);
    EXPECT_EQ(lastNumber(), 100000);
    // The credit and the debit of 100.50 cancel, so the journal posts and is closed. With no open
    // journal left to join, the next proposal is the counter plus one, 100000 + 1 = 100001.
    EXPECT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::Posted);
    EXPECT_EQ(ledger::proposedJournalNumber(*connection, 1, "ADJ"), 100001);
    EXPECT_EQ(add(true, "400", 5).journalNumber, 100001);
    EXPECT_EQ(lastNumber(), 100001);
    EXPECT_EQ(count("CBJOUTRAN", "JTRANNO = '100001' AND JPOSTED = 0"), 1);
}

TEST_F(JournalLines, TheBalanceIsTheSumOfTheUnpostedLinesToTheCent)
{
    const LineSave credit = add(true, "400", 100.50);
    EXPECT_EQ(state().balance, money(100.50));
    EXPECT_FALSE(state().postable());
    // A credit counts as plus and a debit as minus, so the balance becomes 100.50 - 40.00 = 60.50.
    const LineSave debit = add(false, "700", 40);
    EXPECT_EQ(balance(), money(60.50));
    // Editing the debit of 40.00 to 25.00 moves the balance by +15.00; saving it unchanged
    // leaves it.
    const AdjustmentLine edited{false, "700", "Adjustment", Day, money(25)};
    // Passing the line's id replaces the stored line: its old -40.00 is taken out and -25.00 put
    // in, giving 100.50 - 25.00 = 75.50.
    EXPECT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", debit.id, edited).outcome, LineSave::Saved);
    EXPECT_EQ(balance(), money(75.50));
    // Saving the same values again must replace the line with itself. Counting it a second time
    // would give 75.50 - 25.00 = 50.50.
    EXPECT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", debit.id, edited).outcome, LineSave::Saved);
    EXPECT_EQ(balance(), money(75.50));
    EXPECT_TRUE(ledger::deleteAdjustment(*connection, 1, "ADJ", debit.id));
    EXPECT_EQ(balance(), money(100.50));
    EXPECT_FALSE(ledger::deleteAdjustment(*connection, 1, "ADJ", debit.id)) << "a line gone is not deleted twice";
    EXPECT_TRUE(ledger::deleteAdjustment(*connection, 1, "ADJ", credit.id));
    EXPECT_EQ(balance(), money(0));
    EXPECT_EQ(state().unposted, 0);
    // The balance is zero here, but a journal without unposted lines still cannot be posted, so a
    // zero balance is not enough by itself.
    EXPECT_FALSE(state().postable());

    // A credit of 100.10 against 50.05 and 50.05 balances, whatever the doubles carry.
    add(true, "400", 100.10);
    add(false, "700", 50.05);
    add(false, "800", 50.05);
    EXPECT_TRUE(state().balance.isZero());
    EXPECT_TRUE(state().postable());

    // Refused lines write nothing.
    EXPECT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {true, "999", "", Day, money(5)}).outcome, LineSave::NoAccount);
    // A default Money is zero, and a line of nothing is refused with an outcome of its own, apart
    // from an unknown account and from a journal code that is not there.
    EXPECT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {true, "400", "", Day, Money()}).outcome, LineSave::NoAmount);
    EXPECT_EQ(ledger::saveAdjustment(*connection, 1, "GONE", 0, {true, "400", "", Day, money(5)}).outcome, LineSave::NotSaved);
    // The three rows are the balanced lines of 100.10, 50.05 and 50.05 saved above.
    EXPECT_EQ(count("CBJOUTRAN"), 3);
}

// The department link is worked out from the account each time a line is saved, so an edit has to
// replace the link as well as the account code. A stale link would be carried into the posted
// line's full and search codes.
TEST_F(JournalLines, AnEditToAnotherAccountTakesThatAccountsDepartment)
{
    const LineSave line = add(true, "400", 50);
    EXPECT_EQ(count("CBJOUTRAN", "LINKCODE = '0' AND JTYPE = 'I'"), 1);
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", line.id, {true, "410", "Moved", Day, money(50)}).outcome,
              LineSave::Saved);
    // The debit of 50.00 is there to balance the moved credit, as a journal out of balance is not
    // offered for posting.
    ASSERT_EQ(ledger::saveAdjustment(*connection, 1, "ADJ", 0, {false, "700", "Other side", Day, money(50)}).outcome,
              LineSave::Saved);
    EXPECT_EQ(count("CBJOUTRAN", "LINKCODE = '1-2' AND JACCTCODE = '410'"), 1);
    ASSERT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::Posted);
    // The codes are built up from the link: '1-2' and account 410 give '1-2-410', and the journal
    // number added to that gives '1-2-410-100000'.
    EXPECT_EQ(count("CBACTTR", "ACCTCODE = '410' AND LINKCODE = '1-2' AND FULLCODE = '1-2-410' AND SRCHCODE = '1-2-410-100000'"), 1);
}

TEST_F(JournalLines, PostingWritesOneCashJournalLinePerLineAndMarksThemAll)
{
    controlRow(0);
    // A credit raises income and lowers an expense; a debit does the opposite. Every report adds
    // an expense account's lines up as the expense, so its lines carry the sign turned.
    add(true, "400", 115);     // income up 115.00, GST 15.00
    add(false, "700", 115);    // expense up 115.00, GST 15.00
    add(true, "800", 20);      // expense down 20.00, no GST
    add(false, "400", 20);     // income down 20.00, GST -2.61
    // Credits of 115.00 + 20.00 meet debits of 115.00 + 20.00, so the balance is zero and the
    // journal can be posted.
    EXPECT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::Posted);

    db::Query q(*connection);
    // Sorting by the identity column returns the rows in the order they were written, which is
    // what lets them be compared one by one with the expected list.
    q.setSql("SELECT * FROM CBACTTR ORDER BY " + db::identity());
    q.open();
    struct Expected {
        QString account, type;
        double amount, gst;
        int hasGst;
    };
    // The tax is contained in the amount, at 15 percent: 115.00 x 15 / 115 = 15.00, and 20.00 x 15
    // / 115 = 2.6087, rounded to 2.61. It takes the sign of the amount, hence -2.61 on the lowered
    // income.
    const QList<Expected> expected = {{"400", "I", 115, 15, 1},
                                      {"700", "E", 115, 15, 1},
                                      {"800", "E", -20, 0, 0},
                                      {"400", "I", -20, -2.61, 1}};
    for (const Expected& e : expected) {
        // Stops the test when the posting wrote too few rows, before any field is read past the
        // end.
        ASSERT_FALSE(q.eof());
        const std::string at = e.account.toStdString() + " " + std::to_string(e.amount);
        EXPECT_EQ(q.asInt("TRANNUM"), 100000) << at;
        EXPECT_EQ(q.asString("COYCODE"), "1") << at;
        EXPECT_EQ(q.asInt("BRANCH"), 0) << at;
        EXPECT_EQ(q.asString("REF"), "JNL-100000") << at;
        EXPECT_EQ(q.asInt("HASBNKACCT"), 0) << at;
        EXPECT_EQ(q.asString("BNKLINKNO"), "1-1-1") << at;
        EXPECT_EQ(q.asString("BNKTRNLNK"), "1-1-1") << at;
        EXPECT_EQ(q.asString("LINKCODE"), "0") << at;
        EXPECT_EQ(q.asInt("LINENO"), 0) << at;
        EXPECT_EQ(q.asString("BANKACCT"), "") << at;
        EXPECT_EQ(q.asString("SRCHCODE"), "0-" + e.account + "-100000") << at;
        EXPECT_EQ(q.asString("TRANTYPE"), e.type) << at;
        // The type stays "N" on lines with tax too; HASGST and GSTAMT are what tell a taxed line
        // from an untaxed one.
        EXPECT_EQ(q.asString("GSTTYPE"), "N") << at;
        EXPECT_EQ(q.asString("ACCTCODE"), e.account) << at;
        EXPECT_EQ(q.asString("FULLCODE"), "0-" + e.account) << at;
        EXPECT_EQ(q.asDate("TRANDATE"), Day) << at;
        EXPECT_EQ(q.asString("DESC"), "Adjustment") << at;
        EXPECT_EQ(q.asInt("GSTCALC"), 0) << at;
        EXPECT_EQ(q.asInt("ZERORATED"), 0) << at;
        EXPECT_EQ(q.asString("REASON"), "JNL") << at;
        EXPECT_EQ(q.asInt("HASGST"), e.hasGst) << at;
        EXPECT_EQ(q.asMoney("AMOUNT"), money(e.amount)) << at;
        // AMOUNT and BUSAMT both hold the full amount with the tax inside it, so GSTAMT is a part
        // of them and not an addition.
        EXPECT_EQ(q.asMoney("BUSAMT"), money(e.amount)) << at;
        EXPECT_EQ(q.asMoney("GSTAMT"), money(e.gst)) << at;
        q.next();
    }
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(count("CBJOUTRAN", "JPOSTED = 1"), 4);
    EXPECT_EQ(balance(), money(0));
    EXPECT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::NotOffered) << "nothing left to post";
    EXPECT_EQ(count("CBACTTR"), 4);
}

TEST_F(JournalLines, AtAGstRateOfNilAGstLineCarriesNoGst)
{
    // The rate is changed before the lines are saved and posted. At nil the tax on 115.00 is 0,
    // yet HASGST must stay 1, because it follows the account and not the amount of tax.
    connection->exec("UPDATE CBCNTRL SET GSTPERCENT = 0");
    add(true, "400", 115);
    add(false, "700", 115);
    ASSERT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::Posted);
    EXPECT_EQ(count("CBACTTR", "HASGST = 1 AND GSTAMT = 0"), 2);
}

TEST_F(JournalLines, PostingIsRefusedOrStoppedWithNothingWritten)
{
    add(true, "400", 30);
    EXPECT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::NotOffered) << "out of balance";
    add(false, "800", 30);
    // The account goes after its line was saved, so the posting has to look it up again and cannot
    // rely on the check made when saving.
    connection->exec("DELETE FROM CBACCDET WHERE ACCTCODE = '800'");
    EXPECT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::NoAccount);
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(count("CBJOUTRAN", "JPOSTED = 0"), 2);
    EXPECT_TRUE(ledger::journalState(*connection, 1, "ADJ").postable()) << "it can be posted once the account is back";

    // A line dated inside the period of a finalised GST return: nothing is posted, and the
    // refusal names the period.
    account("800", "EXP", "Bank fees", false);
    // The period runs from 19 February to 10 March 2028 and so takes in the lines' date. Account
    // 800 has been put back just before, which leaves the return as the one reason to refuse.
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", Day.addDays(-10)}, {"GSTENDDATE", Day.addDays(10)}, {"GSTAMOUNT", 0.0}});
    const PostResult refused = ledger::postJournal(*connection, 1, "ADJ");
    EXPECT_EQ(refused.outcome, PostResult::NotPosted);
    EXPECT_TRUE(refused.refusal.startsWith("The G.S.T. return for ")) << refused.refusal.toStdString();
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(count("CBJOUTRAN", "JPOSTED = 0"), 2);
}

TEST_F(JournalLines, APostingKilledHalfWayLeavesTheJournalAsBefore)
{
    for (int i = 0; i < 3; ++i) {
        add(true, "400", 10);
        add(false, "700", 10);
    }
    QProcess worker;
    // The worker reports each line as it is written and sleeps for 60 seconds after the second,
    // which holds the posting open with two of its six lines done.
    testing_support::startWorker(worker, "postSlowly", {folder, "ADJ", "60000"});
    QByteArray output;
    while (!output.contains("LINE 2") && worker.waitForReadyRead(120000))
        output += worker.readAllStandardOutput();
    // Without this the worker might have ended or hung earlier, and the counts below would hold
    // without a posting having been interrupted.
    ASSERT_TRUE(output.contains("LINE 2")) << output.toStdString();
    worker.kill();
    // Waits until the process is gone, so that the counts are not taken while it may still hold
    // the data.
    worker.waitForFinished();
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(count("CBJOUTRAN", "JPOSTED = 0"), 6);
    EXPECT_EQ(ledger::postJournal(*connection, 1, "ADJ").outcome, PostResult::Posted) << "it posts again whole";
    EXPECT_EQ(count("CBACTTR"), 6);
}

TEST_F(JournalLines, TwoWorkstationsAtOnceKeepTheBalanceAndNeverShareANumber)
{
    controlRow(0);
    journal("SHARED", "700", "400");
    journal("W1", "700", "400");
    journal("W2", "700", "400");
    const int rounds = 12;
    QProcess first, second;
    testing_support::startWorker(first, "journalWork", {folder, "SHARED", "W1", QString::number(rounds)});
    // Both workers are started before either is waited for, so that their rounds overlap on the
    // shared journal.
    testing_support::startWorker(second, "journalWork", {folder, "SHARED", "W2", QString::number(rounds)});
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    const QString out = QString::fromUtf8(first.readAllStandardOutput() + second.readAllStandardOutput());
    // A worker prints DONE when each of its checked steps succeeded within its attempts, and
    // FAILED with a count otherwise.
    EXPECT_EQ(out.count("DONE"), 2) << out.toStdString();

    EXPECT_EQ(balance("SHARED"), unpostedSum("SHARED"));
    // Each round adds two lines to the shared journal and deletes one, so two workers leave 2 x 12
    // = 24.
    EXPECT_EQ(count("CBJOUTRAN", "JCODE = 'SHARED' AND JPOSTED = 0"), 2 * rounds);
    // The line kept in round r ends as a debit of 2 x (1000 + r) cents. Over 12 rounds that is
    // 24000 + 156 = 24156 cents a worker, so both together give -48312 cents, or -483.12.
    EXPECT_EQ(balance("SHARED"), sys::Money::fromCents(-2 * (2 * 1000 * rounds + rounds * (rounds + 1))));
    // Every journal its own number: the shared one, and each workstation's journals.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT JTRANNO) FROM CBJOUTRAN WHERE JCODE = 'SHARED'").toInt(), 1);
    // The shared journal is not posted and keeps one number, while each round of each worker
    // starts and posts a journal of its own: 24 + 1 = 25 numbers.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT JTRANNO) FROM CBJOUTRAN").toInt(), 2 * rounds + 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT JTRANNO FROM CBJOUTRAN GROUP BY JTRANNO "
                     "HAVING COUNT(DISTINCT JCODE) > 1) T")
                  .toInt(),
              0);
    // The 25 numbers run from 100000 to 100024 without a gap, so a save that had to be tried again
    // must not have used up a number.
    EXPECT_EQ(lastNumber(), 100000 + 2 * rounds);
    // Each of the 24 posted journals has a credit and a debit, which makes 48 rows; the shared
    // journal adds none.
    EXPECT_EQ(count("CBACTTR"), 4 * rounds);
}

class ControlRecords : public JournalFixture {};

TEST_F(ControlRecords, TheRecordAndItsAccountsAreWrittenTogetherOncePerCompany)
{
    // The accounts carry stray blanks on purpose: they must be stored and read back as '400' and
    // '700'.
    const ledger::ControlRecord record{"Journal control", {2027, 4, 1}, {2028, 3, 31}, "2027/2028", "  400 ", " 700"};
    ledger::saveControlRecord(*connection, 1, record, "Harbour Marine");
    // The second save must find the company's rows and update them; adding new ones would make the
    // counts below 2.
    ledger::saveControlRecord(*connection, 1, record, "Harbour Marine");
    EXPECT_EQ(count("CBJOUCNTR", "COYCODE = 1 AND LSTJOUNO = 0 AND CURR_YEAR = '2027/2028'"), 1);
    EXPECT_EQ(count("CBJOUCNTR"), 1);
    EXPECT_EQ(count("CBDEPCNTR", "COYCODE = 1 AND DEPDESC = 'Depreciation control for  Harbour Marine' "
                                 "AND LINKCODE = '0' AND CAPCODE3 = '400' AND CAPCODE4 = '700'"),
              1);
    EXPECT_EQ(count("CBDEPCNTR"), 1);
    const auto read = ledger::controlRecord(*connection, 1);
    // Stops here if no record was found, as the lines below read through the result.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->end, QDate(2028, 3, 31));
    EXPECT_EQ(read->loan, "400");

    // When the depreciation control record cannot be written, neither is the control record.
    makeFolder();
    // This needs a new folder, since the record saved above would still be counted. With the table
    // gone the second of the two writes fails, and the first must be undone with it.
    connection->dropTable("CBDEPCNTR");
    EXPECT_THROW(ledger::saveControlRecord(*connection, 1, record, "Harbour Marine"), db::Error);
    EXPECT_EQ(count("CBJOUCNTR"), 0);
}

} // namespace
} // namespace journal_tests
