// Recurring bank entries: the next run date of every kind of schedule through month ends, year
// ends and a leap year; the shares of a definition's amount; runs posting the bank row, the
// journal line, the balance and the counter together and moving the schedule on; an entry
// listed at two workstations posted once; a failed run leaving nothing behind.
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QProcess>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QPushButton>

#include "cashbook/BankMainForm.h"
#include "cashbook/RecTransDetForm.h"
#include "cashbook/RecTransForm.h"
#include "cashbook/RecurringRun.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "support/LocaleScope.h"
#include "support/Workers.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using cashbook::RecurringRunResult;

// Table test of nextRunDate, which needs no database. A weekly value of 1 to 3 adds that many
// weeks to the start date and ignores the day and month step. With weekly at 0 the month moves on
// by runMonths and the day is set from runDay. Input that describes no schedule gives a null
// QDate, not a guess.
TEST(RecurringBankScheduleTest, NextRunDates)
{
    struct Case {
        QDate from;
        int weekly, runDay, runMonths;
        QDate expected;
    };
    // The day is taken afresh from runDay at each step and cut to the month's length, so a short
    // month does not stick: day 31 gives 29 February 2028 from January, and the step from that 29
    // February gives 31 March again. In the weekly rows, 22 February 2028 plus 14 days is 7 March
    // because February has 29 days that year.
    const Case cases[] = {
        {{2028, 1, 31}, 0, 10, 1, {2028, 2, 10}},    // the day comes from RUNDAY
        {{2028, 3, 10}, 0, 10, 12, {2029, 3, 10}},   // twelve months: same month next year
        {{2028, 12, 5}, 0, 5, 1, {2029, 1, 5}},      // December to January
        {{2027, 11, 30}, 0, 5, 3, {2028, 2, 5}},     // across the year end
        {{2028, 3, 31}, 0, 31, 1, {2028, 4, 30}},    // 31 in a 30-day month: its last day
        {{2028, 1, 31}, 0, 31, 1, {2028, 2, 29}},    // leap February
        {{2027, 1, 31}, 0, 30, 1, {2027, 2, 28}},    // common February
        {{2028, 2, 29}, 0, 31, 1, {2028, 3, 31}},    // back to a long month
        {{2028, 12, 28}, 1, 0, 0, {2029, 1, 4}},     // weekly over the year end
        {{2028, 2, 22}, 2, 0, 0, {2028, 3, 7}},      // fortnightly over a leap day
        {{2028, 2, 15}, 3, 0, 0, {2028, 3, 7}},      // three-weekly
        {{2028, 1, 10}, 0, 0, 1, QDate()},           // no day: no date
        {{2028, 1, 10}, 0, 10, 0, QDate()},          // no month step
        {{2028, 1, 10}, 4, 0, 0, QDate()},           // no such frequency
    };
    // The loop uses EXPECT and streams the start date, frequency and day, so a failing row names
    // itself and the rows after it still run.
    for (const Case& c : cases)
        EXPECT_EQ(cashbook::nextRunDate(c.from, c.weekly, c.runDay, c.runMonths), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << " weekly " << c.weekly << " day " << c.runDay;
}

TEST(RecurringBankScheduleTest, SharesOfAnAmount)
{
    struct Case {
        double amount;
        int percent;
        bool gst;
        int rate;
        double bus, dom, tax;
    };
    // The one-cent row guards the rounding: 75 percent of 0.01 is 0.0075, which becomes 0.01, so
    // the private share must be 0 for the two shares to add up to the amount. A rate of 0 and a
    // false gst flag both give no GST while leaving the business share whole.
    const Case cases[] = {
        {230.00, 100, true, 15, 230.00, 0, 30.00},    // wholly business with GST
        {115.00, 75, true, 15, 86.25, 28.75, 11.25},  // a quarter private: GST on the business share
        {100.00, 0, true, 15, 0, 100.00, 0},          // wholly private: no GST
        {115.00, 100, false, 15, 115.00, 0, 0},       // no GST charged
        {115.00, 100, true, 0, 115.00, 0, 0},         // the company records no GST
        {0.01, 75, true, 15, 0.01, 0, 0},             // half a cent rounds to the business share
    };
    for (const Case& c : cases) {
        const auto s = cashbook::recurringShares(m(c.amount), c.percent, c.gst, sys::Percent::whole(c.rate));
        EXPECT_EQ(s.busAmt, m(c.bus)) << c.amount << " at " << c.percent;
        EXPECT_EQ(s.domAmt, m(c.dom)) << c.amount << " at " << c.percent;
        EXPECT_EQ(s.gstAmt, m(c.tax)) << c.amount << " at " << c.percent;
    }
}

// Fixture for the tests that need a database. A test writes a definition with define(), posts it
// through runFirst(), then reads the result back with field() and the counts. The bank account
// opens with 1000.00 and its first posting takes number 1000001, so the balances and references
// expected below depend on how many runs a test makes.
class RecurringBankRunTest : public CashBookTest {
protected:
    // Describes one CBRECTR row. The defaults are a withdrawal of 100.00 on the first of each
    // month with no end, next due on 1 March 2028. Tests override members by designated
    // initialisers, which C++ accepts only in declaration order, so moving a member here breaks
    // the calls.
    struct Definition {
        QString key = "R1";
        bool deposit = false;
        double amount = 100.00;
        QString account = "6100";
        QString type = "CONT";
        int weekly = 0, runDay = 1, runMonths = 1;
        QDate nextRun{2028, 3, 1};
        int numTrans = 0;
        QDate finDate;
    };
    // Inserts the row directly instead of through saveRecurringEntry, so a test can store states
    // that a save would refuse or correct. The link code is 1 and the branch 0 whatever the
    // account.
    void define(const Definition& d)
    {
        // Stored shares are wholly business with 15 percent GST for any account, 13.04 on the
        // default 100.00. Tests that expect another split therefore prove that the run works it
        // out again.
        const auto shares = cashbook::recurringShares(m(d.amount), 100, true, sys::Percent::whole(15));
        insert("CBRECTR", {{"COYNO", 1}, {"BRANCH", 0}, {"LINKCODE", "1"}, {"TRANCODE", d.key}, {"TRANLINK", d.key},
                           {"ACCTCODE", d.account}, {"BANK", "020100"}, {"BANKACCT", "1234567-00"},
                           {"BANKCODE", "020100-1234567-00"}, {"DEPOSIT", d.deposit ? 1 : 0},
                           {"TRANTYPE", d.deposit ? "I" : "E"}, {"WHO", d.deposit ? "SMI01" : "ACME"},
                           {"DESCR", "Rent"}, {"AMOUNT", d.amount}, {"ACTAMT", d.amount},
                           {"BUSAMT", shares.busAmt.toDouble()}, {"DOMAMT", 0}, {"GSTAMT", shares.gstAmt.toDouble()},
                           {"HASGST", 1}, {"HASSPLIT", 0}, {"TYPE", d.type}, {"FINDATE", d.finDate},
                           {"NUMTRANS", d.numTrans}, {"WEEKLY", d.weekly}, {"RUNDAY", d.weekly ? 0 : d.runDay},
                           {"RUNMTH", d.weekly ? 0 : d.runMonths}, {"NEXTRUN", d.nextRun}, {"TRANSNO", 0},
                           {"TRACTIVE", 1}, {"AUTORUN", 0}});
    }
    // The column name is put into the SQL text because a name cannot be bound as a parameter; the
    // key is bound. A key with no row gives a null value, which the tests use as proof of a
    // deletion.
    QVariant field(const QString& name, const QString& key = "R1")
    {
        return scalar(QStringLiteral("SELECT %1 FROM CBRECTR WHERE TRANLINK = ?").arg(name), {key});
    }
    // Runs the first due entry as the run form lists it on `today`.
    cashbook::RecurringRun runFirst(const QDate& today, std::optional<sys::Money> amount = std::nullopt)
    {
        const auto due = cashbook::dueRecurring(*connection, 1, today);
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // result. The check is an EXPECT followed by an explicit return, which also keeps front()
        // from being called on an empty list.
        EXPECT_FALSE(due.empty());
        if (due.empty())
            return {.result = RecurringRunResult::Missing};
        // The due date read from the list goes along with the key, so the run can tell whether the
        // entry has moved on since it was listed.
        return cashbook::runRecurring(*connection, 1, due.front().tranLink, due.front().nextRun, amount);
    }
    // Both counts look only at rows marked AP, the mark a recurring run leaves in REASON on the
    // journal line and in SOURCE on the bank row, so other postings do not disturb them.
    int lines() { return int(number("SELECT COUNT(*) FROM CBACTTR WHERE REASON = 'AP'")); }
    int bankRows() { return int(number("SELECT COUNT(*) FROM CBBNKTR WHERE SOURCE = 'AP'")); }
};

// Follows one posting through each table it touches. The bank row carries the sign, -100.00 for a
// withdrawal, while the journal line holds 100.00 with type E. The schedule moves from 1 March to
// 1 April, so a list drawn up to 31 March is empty.
TEST_F(RecurringBankRunTest, AWithdrawalPostsItsRowLineBalanceAndCounter)
{
    define({});
    const auto run = runFirst({2028, 3, 1});
    ASSERT_EQ(run.result, RecurringRunResult::Posted);
    EXPECT_EQ(run.ref, 1000001);
    EXPECT_EQ(balance(), 900.00);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}), 1000001);
    EXPECT_EQ(number("SELECT AMOUNT FROM CBBNKTR WHERE TRANNUM = 1000001"), -100.00);
    EXPECT_EQ(text("SELECT TRANTYPE FROM CBBNKTR WHERE TRANNUM = 1000001").trimmed(), "WD");
    EXPECT_EQ(scalar("SELECT TRANDATE FROM CBBNKTR WHERE TRANNUM = 1000001").toDate(), QDate(2028, 3, 1));
    // The line's key is the link code, the account and the reference number joined by hyphens,
    // here 1, 6100 and 1000001.
    EXPECT_EQ(lineOf("1-6100-1000001", "AMOUNT").toDouble(), 100.00);
    EXPECT_EQ(lineOf("1-6100-1000001", "GSTAMT").toDouble(), 13.04);
    EXPECT_EQ(lineOf("1-6100-1000001", "TRANTYPE").toString().trimmed(), "E");
    EXPECT_EQ(lineOf("1-6100-1000001", "SUPPCODE").toString().trimmed(), "ACME");
    EXPECT_EQ(lineOf("1-6100-1000001", "REASON").toString().trimmed(), "AP");
    EXPECT_EQ(lineOf("1-6100-1000001", "BNKLINKNO").toString().trimmed(), "020100-1234567-00-1000001");
    EXPECT_EQ(lineOf("1-6100-1000001", "DESC").toString().trimmed(), "AP - Rent");
    EXPECT_EQ(field("NEXTRUN").toDate(), QDate(2028, 4, 1));
    EXPECT_EQ(field("RUNDATE").toDate(), QDate(2028, 3, 1));
    EXPECT_EQ(field("TRANSNO").toInt(), 1);
    EXPECT_TRUE(cashbook::dueRecurring(*connection, 1, {2028, 3, 31}).empty());
}

// Due dates from 8 to 29 February are 8, 15, 22 and 29, the last one included because it equals
// today. Each runFirst call posts one of them under its own due date, not under today's, and four
// deposits of 100.00 take the balance from 1000.00 to 1400.00.
TEST_F(RecurringBankRunTest, AWeeklyEntryThreeWeeksBehindPostsOncePerWeek)
{
    define({.deposit = true, .account = "400", .weekly = 1, .nextRun = {2028, 2, 8}});
    const QDate today(2028, 2, 29);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(runFirst(today).result, RecurringRunResult::Posted);
    EXPECT_TRUE(cashbook::dueRecurring(*connection, 1, today).empty());
    EXPECT_EQ(field("NEXTRUN").toDate(), QDate(2028, 3, 7));
    EXPECT_EQ(balance(), 1400.00);
    EXPECT_EQ(number("SELECT COUNT(*) FROM CBBNKTR WHERE TRANDATE IN (?, ?, ?, ?)",
                     {QDate(2028, 2, 8), QDate(2028, 2, 15), QDate(2028, 2, 22), today}),
              4);
    // The fourth run took reference 1000004. For a deposit the payee code goes to CLIENTCODE,
    // where a withdrawal fills SUPPCODE.
    EXPECT_EQ(text("SELECT CLIENTCODE FROM CBACTTR WHERE SRCHCODE = '1-400-1000004'").trimmed(), "SMI01");
}

// FX stops after its third run. SD runs on 1 March and 1 April and stops because the next date, 1
// May, lies past its stop date of 15 April. That makes five runs in all, after which both entries
// are inactive and no longer listed.
TEST_F(RecurringBankRunTest, EntriesEndByCountOrStopDate)
{
    define({.key = "FX", .type = "FXNUM", .nextRun = {2028, 1, 31}, .numTrans = 3});
    define({.key = "SD", .type = "SDATE", .nextRun = {2028, 3, 1}, .finDate = {2028, 4, 15}});
    const QDate later(2029, 1, 1);
    int runs = 0;
    // The list is read again after each run because a run changes what is due. The limit of 20
    // ends the loop if an entry never finishes, and the count check below then fails instead of
    // the test hanging.
    for (auto due = cashbook::dueRecurring(*connection, 1, later); !due.empty() && runs < 20;
         due = cashbook::dueRecurring(*connection, 1, later), ++runs)
        ASSERT_EQ(cashbook::runRecurring(*connection, 1, due.front().tranLink, due.front().nextRun).result,
                  RecurringRunResult::Posted);
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(field("TRANSNO", "FX").toInt(), 3);
    EXPECT_EQ(field("TRACTIVE", "FX").toInt(), 0);
    EXPECT_EQ(field("RUNDATE", "FX").toDate(), QDate(2028, 3, 1));
    EXPECT_EQ(field("TRANSNO", "SD").toInt(), 0);
    EXPECT_EQ(field("TRACTIVE", "SD").toInt(), 0);
    EXPECT_EQ(field("RUNDATE", "SD").toDate(), QDate(2028, 4, 1));
    EXPECT_EQ(number("SELECT COUNT(*) FROM CBBNKTR WHERE TRANDATE = ?", {QDate(2028, 2, 1)}), 1);  // FX: 31 Jan, 1 Feb, 1 Mar
}

// Plays two workstations holding the same list. The first call moves the schedule on to 1 April,
// so the second, still passing 1 March, no longer matches the stored date and gets NotDue. An
// unknown key is told apart from that as Missing.
TEST_F(RecurringBankRunTest, AnEntryListedTwiceIsPostedOnce)
{
    define({});
    const auto listed = cashbook::dueRecurring(*connection, 1, {2028, 3, 1});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(cashbook::runRecurring(*connection, 1, "R1", listed[0].nextRun).result, RecurringRunResult::Posted);
    EXPECT_EQ(cashbook::runRecurring(*connection, 1, "R1", listed[0].nextRun).result, RecurringRunResult::NotDue);
    EXPECT_EQ(cashbook::runRecurring(*connection, 1, "GONE", listed[0].nextRun).result, RecurringRunResult::Missing);
    EXPECT_EQ(bankRows(), 1);
    EXPECT_EQ(balance(), 900.00);
}

// Covers the two ways a run can fail: a bank code without an account is reported as a result,
// while a database failure is thrown as db::Error. After either, the balance, counter and schedule
// must read as if no run had been tried, since a half-kept run would be posted twice or skipped.
TEST_F(RecurringBankRunTest, AFailedRunLeavesNothingBehind)
{
    define({});
    connection->exec("UPDATE CBRECTR SET BANKCODE = '020100-999'");
    EXPECT_EQ(runFirst({2028, 3, 1}).result, RecurringRunResult::NoAccount);
    // The bank code is put right first, so that the next run gets past the account lookup and
    // fails at the journal line instead.
    connection->exec("UPDATE CBRECTR SET BANKCODE = '020100-1234567-00'");
    // The journal line cannot be written: the balance, the bank row and the schedule stay as they were.
    connection->exec("DROP TABLE CBACTTR");
    // The definition is still due on 1 March because the earlier refusal did not move it on, so
    // runFirst finds it again.
    EXPECT_THROW(runFirst({2028, 3, 1}), db::Error);
    EXPECT_EQ(balance(), 1000.00);
    EXPECT_EQ(bankRows(), 0);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}), cashbook::FirstLastRef);
    EXPECT_EQ(field("NEXTRUN").toDate(), QDate(2028, 3, 1));
    EXPECT_EQ(field("TRANSNO").toInt(), 0);
}

TEST_F(RecurringBankRunTest, AChangedAmountKeepsTheAccountsShares)
{
    struct Case {
        QString account;
        bool gstOn;
        double bus, dom, tax;
    };
    const Case cases[] = {
        {"6100", true, 115.00, 0, 15.00},   // GST at 15 percent
        {"6200", true, 115.00, 0, 0},       // an account without GST
        {"6100", false, 115.00, 0, 0},      // the company without GST
        {"420", true, 86.25, 28.75, 11.25}, // a quarter private
    };
    for (const Case& c : cases) {
        // Each case starts from an empty CBRECTR, or the previous entry would be listed as well.
        // Bank rows and the reference counter carry on between cases, which is why the line's key
        // is built from run.ref.
        connection->exec("DELETE FROM CBRECTR");
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?", {c.gstOn ? 1 : 0});
        define({.deposit = c.account == "420", .account = c.account});
        const auto run = runFirst({2028, 3, 1}, m(115.00));
        ASSERT_EQ(run.result, RecurringRunResult::Posted) << c.account.toStdString();
        EXPECT_EQ(field("AMOUNT").toDouble(), 115.00);
        EXPECT_EQ(field("ACTAMT").toDouble(), 115.00);
        EXPECT_EQ(field("BUSAMT").toDouble(), c.bus) << c.account.toStdString();
        EXPECT_EQ(field("DOMAMT").toDouble(), c.dom) << c.account.toStdString();
        EXPECT_EQ(field("GSTAMT").toDouble(), c.tax) << c.account.toStdString();
        const QString key = "1-" + c.account + "-" + QString::number(run.ref);
        EXPECT_EQ(lineOf(key, "AMOUNT").toDouble(), 115.00);
        EXPECT_EQ(lineOf(key, "BUSAMT").toDouble(), c.bus);
        EXPECT_EQ(lineOf(key, "GSTAMT").toDouble(), c.tax);
    }
    // Later runs keep the changed amount.
    EXPECT_EQ(runFirst({2028, 4, 1}).result, RecurringRunResult::Posted);
    // The definition left by the last case, the deposit on 420, is due again on 1 April. This run
    // is given no amount, so 115.00 can only come from the changed definition.
    EXPECT_EQ(number("SELECT AMOUNT FROM CBBNKTR WHERE TRANDATE = ?", {QDate(2028, 4, 1)}), 115.00);
}

// An entry on the account of a department that records no GST, whether saved there, edited onto
// it from a company account, or stored with GST before: it keeps no GST, and each run posts
// under the department (its link, branch and full code on the bank row and the line) with none.
TEST_F(RecurringBankRunTest, ADepartmentsEntryPostsUnderTheDepartmentAndItsGstRule)
{
    // Only CBCOY is switched off here. The setting in CBCNTRL stays as it was, so an entry on
    // company account 400 still gets its 15.00 GST out of 115.00, as the Edited case checks before
    // moving it to 410.
    connection->exec("UPDATE CBCOY SET GSTENABLED = 0");
    const auto entry = [](const QString& purpose) {
        return cashbook::RecurringEntry{.deposit = true, .descr = "Hire", .purpose = purpose,
                                        .bankCode = "020100-1234567-00", .amount = m(115.00), .who = "SMI01",
                                        .nextRun = {2028, 3, 1}};
    };
    // Saved is entered on 410 directly, Edited starts on 400 and is moved, and StoredBefore is
    // written by define() with GST, link code 1 and branch 0. In the last case the run itself has
    // to supply the department and drop the GST.
    enum class Made { Saved, Edited, StoredBefore };
    for (const Made made : {Made::Saved, Made::Edited, Made::StoredBefore}) {
        SCOPED_TRACE(int(made));
        connection->exec("DELETE FROM CBRECTR");
        QString key = "R1";
        if (made == Made::StoredBefore) {
            define({.deposit = true, .amount = 115.00, .account = "410"});
        } else {
            const auto saved = cashbook::saveRecurringEntry(*connection, 1, entry(made == Made::Edited ? "400" : "410"));
            ASSERT_EQ(saved.result, cashbook::DefinitionSave::Saved);
            key = saved.tranLink;
            if (made == Made::Edited) {
                EXPECT_EQ(field("GSTAMT", key).toDouble(), 15.00);
                // Passing the old key makes this an edit. The edit gives the definition a new key,
                // so the key is taken again from the result before any field is read.
                const auto edited = cashbook::saveRecurringEntry(*connection, 1, entry("410"), key);
                ASSERT_EQ(edited.result, cashbook::DefinitionSave::Saved);
                key = edited.tranLink;
            }
            EXPECT_EQ(field("LINKCODE", key).toString().trimmed(), "1-1");
            EXPECT_EQ(field("BRANCH", key).toInt(), 1);
            EXPECT_EQ(field("GSTAMT", key).toDouble(), 0.0);
            EXPECT_EQ(field("HASGST", key).toInt(), 0);
        }
        const auto run = runFirst({2028, 3, 1});
        ASSERT_EQ(run.result, RecurringRunResult::Posted);
        // The department's link code 1-1 leads the key in place of the company's plain 1, so the
        // line is found only if the run posted it under the department.
        const QString line = "1-1-410-" + QString::number(run.ref);
        EXPECT_EQ(lineOf(line, "LINKCODE").toString(), "1-1");
        EXPECT_EQ(lineOf(line, "BRANCH").toInt(), 1);
        EXPECT_EQ(lineOf(line, "FULLCODE").toString(), "1-1-410");
        EXPECT_EQ(lineOf(line, "GSTAMT").toDouble(), 0.0);
        EXPECT_EQ(lineOf(line, "HASGST").toInt(), 0);
        EXPECT_EQ(lineOf(line, "BUSAMT").toDouble(), 115.00);
        const QVariantList row{double(run.ref)};
        EXPECT_EQ(text("SELECT LINKCODE FROM CBBNKTR WHERE TRANNUM = ?", row).trimmed(), "1-1");
        EXPECT_EQ(number("SELECT BRANCH FROM CBBNKTR WHERE TRANNUM = ?", row), 1);
        EXPECT_EQ(text("SELECT FULLCODE FROM CBBNKTR WHERE TRANNUM = ?", row).trimmed(), "1-1-410");
    }
}

// Definitions as the recurring entries' tab saves them: keys numbered from the bank account's
// counter, a duplicate refused, the shares and GST by account and payee, the run-date check.
TEST_F(RecurringBankRunTest, DefinitionsTakeTheirKeysSharesAndRunDates)
{
    const auto entry = [](const QString& purpose, const QString& who, double amount, bool deposit = false) {
        return cashbook::RecurringEntry{.deposit = deposit, .descr = "Rent", .purpose = purpose,
                                        .bankCode = "020100-1234567-00", .amount = m(amount), .who = who,
                                        .nextRun = {2028, 3, 1}};
    };
    // Keys are built from the account, the payee and the next number of the bank account's
    // counter, so two identical entries become 1000001 and 1000002. It is the same LASTREFNO that
    // numbers bank postings, so definitions and runs share one sequence.
    const auto first = cashbook::saveRecurringEntry(*connection, 1, entry("6100", "ACME", 230.00));
    const auto second = cashbook::saveRecurringEntry(*connection, 1, entry("6100", "ACME", 230.00));
    ASSERT_EQ(first.result, cashbook::DefinitionSave::Saved);
    EXPECT_EQ(first.tranLink, "-6100-ACME-1000001");
    EXPECT_EQ(second.tranLink, "-6100-ACME-1000002");
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}), 1000002);
    // Occupies the key that the next save will build, 1000003, which is the way to reach the
    // Duplicate answer. The row is deleted again afterwards so that it does not stand in the way
    // of later saves.
    define({.key = "-6100-ACME-1000003"});
    EXPECT_EQ(cashbook::saveRecurringEntry(*connection, 1, entry("6100", "ACME", 230.00)).result,
              cashbook::DefinitionSave::Duplicate);
    EXPECT_TRUE(cashbook::deleteRecurringEntry(*connection, 1, "-6100-ACME-1000003"));
    EXPECT_EQ(cashbook::saveRecurringEntry(*connection, 1, entry("6100", "ACME", 0)).result,
              cashbook::DefinitionSave::NoAmount);
    EXPECT_EQ(cashbook::saveRecurringEntry(*connection, 1, entry("9999", "ACME", 10)).result,
              cashbook::DefinitionSave::NoAccount);

    struct Case {
        QString purpose, who;
        bool deposit;
        double bus, dom, tax;
        int hasGst;
    };
    // GST needs both an account that carries it and a payee that does not rule it out. HASGST
    // follows that choice and not the amount: account 430 is wholly private and has 0 GST, yet the
    // flag is 1. On 420, 230.00 gives 172.50 business, 57.50 private and 22.50 GST.
    const Case cases[] = {
        {"6100", "ACME", false, 230.00, 0, 30.00, 1},   // a registered supplier
        {"6100", "NOGST", false, 230.00, 0, 0, 0},      // a supplier not registered
        {"6100", "XYZ", false, 230.00, 0, 30.00, 1},    // a miscellaneous supplier
        {"430", "SMI01", true, 0, 230.00, 0, 1},        // wholly private
        {"420", "SMI01", true, 172.50, 57.50, 22.50, 1},// a quarter private
        {"440", "SMI01", true, 230.00, 0, 0, 0},        // no GST on the account
    };
    for (const Case& c : cases) {
        const auto saved = cashbook::saveRecurringEntry(*connection, 1, entry(c.purpose, c.who, 230.00, c.deposit));
        ASSERT_EQ(saved.result, cashbook::DefinitionSave::Saved) << c.purpose.toStdString();
        const QString k = saved.tranLink;
        EXPECT_EQ(field("BUSAMT", k).toDouble(), c.bus) << k.toStdString();
        EXPECT_EQ(field("DOMAMT", k).toDouble(), c.dom) << k.toStdString();
        EXPECT_EQ(field("GSTAMT", k).toDouble(), c.tax) << k.toStdString();
        EXPECT_EQ(field("HASGST", k).toInt(), c.hasGst) << k.toStdString();
        EXPECT_EQ(field("WHO", k).toString().trimmed(), c.who);
    }

    connection->exec("UPDATE CBRECTR SET RUNDATE = ? WHERE TRANLINK = ?", {QDate(2028, 3, 1), first.tranLink});
    // The next run asked for is 1 March, the same day as the last run, and it is refused: the date
    // must be later than the last run, not equal to it. With 2 March the same edit goes through.
    const auto refused = cashbook::saveRecurringEntry(*connection, 1, entry("6100", "ACME", 250.00), first.tranLink);
    EXPECT_EQ(refused.result, cashbook::DefinitionSave::RunDateOrder);
    EXPECT_EQ(cashbook::runDateOrderText(refused.lastRun), "Next run date cannot be earlier than last run 01/03/2028");
    auto later = entry("6100", "ACME", 250.00);
    later.nextRun = QDate(2028, 3, 2);
    const auto edited = cashbook::saveRecurringEntry(*connection, 1, later, first.tranLink);
    ASSERT_EQ(edited.result, cashbook::DefinitionSave::Saved);
    EXPECT_EQ(field("AMOUNT", edited.tranLink).toDouble(), 250.00);
    // An edit moves the definition to a new key, so nothing remains under the old one, and a
    // caller must go on with the key the save returned. Deleting twice returns true, then false.
    EXPECT_TRUE(field("AMOUNT", first.tranLink).isNull());
    EXPECT_TRUE(cashbook::deleteRecurringEntry(*connection, 1, edited.tranLink));
    EXPECT_FALSE(cashbook::deleteRecurringEntry(*connection, 1, edited.tranLink));
}

// The recurring entries' tab of bank maintenance as the office uses it: a withdrawal added with
// its key from the account's counter and its schedule opened at once on that key, refused
// without an amount, edited past the last run date, scheduled again, and deleted at once.
TEST_F(RecurringBankRunTest, TheBankMaintenanceTabAddsEditsSchedulesAndDeletes)
{
    // Fixes today at 29 February 2028, the date a new entry offers as its next run and the one
    // stored when the picker is left alone.
    sys::FixedClock clock(QDate(2028, 2, 29));
    struct Opened {
        int coy = 0;
        QString link, title;
        bool isNew = false;
    };
    QList<Opened> opened;
    // Stands in for the schedule dialog: it notes how the form was set up and answers Rejected.
    // The schedule therefore stays as the save left it, and the test checks only when the dialog
    // opens and with which key.
    dialogs.onForm<cashbook::TRecTransDetForm>([&opened](cashbook::TRecTransDetForm& d) {
        opened.append({d.iCoyCode, d.sTranLinkCode, d.windowTitle(), d.bNewSched});
        return int(QDialog::Rejected);
    });
    cashbook::TBankMainForm f;
    f.iCoyCode = 1;
    f.bLinkActive = true;
    f.runShow();
    ASSERT_TRUE(f.PageControl->isTabEnabled(cashbook::TBankMainForm::RecurringTab));
    f.PageControl->setCurrentIndex(cashbook::TBankMainForm::RecurringTab);
    EXPECT_TRUE(f.RecurringGrid->isEmpty());
    EXPECT_FALSE(f.ScheduleBtn->isEnabled());

    f.NewBtnClick();
    EXPECT_EQ(f.StatusPanel1->text(), "Adding recurring transaction.");
    EXPECT_EQ(f.RecBankEdit->text(), "020100-1234567-00");
    EXPECT_EQ(f.NextRunPicker->date(), QDate(2028, 2, 29));
    EXPECT_FALSE(f.SaveBtn->isEnabled());
    f.PurposeEdit->setText("6100");
    EXPECT_EQ(f.RecDescrEdit->text(), f.PurposeLabel->text());
    f.WhoEdit->setText("XYZ");
    EXPECT_EQ(f.WhoLabel->text(), "Miscellaneous supplier.");
    f.WhoEdit->setText("ACME");
    EXPECT_EQ(f.RecDescrEdit->text(), "Acme Marine Supplies Parts");
    // Typed after the payee on purpose, because choosing an account and then a payee each fill the
    // description and would overwrite it.
    f.RecDescrEdit->setText("Rent");
    EXPECT_TRUE(f.SaveBtn->isEnabled());
    // Save is enabled although no amount is entered; the refusal comes on the click and leaves the
    // form adding. No number is used up, as the entry saved later still gets 1000001.
    f.SaveBtn->click();
    EXPECT_TRUE(dialogs.saw(cashbook::DefinitionAmountText));
    EXPECT_TRUE(f.bAdding);
    f.RecAmountEdit->setText("230.00");
    EXPECT_EQ(f.TaxEdit->text(), "30.00");
    f.resize(1024, 768);
    f.grab().save("/tmp/BankMainFormRecurring.png");
    f.SaveBtn->click();
    ASSERT_TRUE(f.bBrowsing);
    const QString key = "-6100-ACME-1000001";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].coy, 1);
    EXPECT_EQ(opened[0].link, key);
    EXPECT_TRUE(opened[0].isNew);
    EXPECT_EQ(opened[0].title, "Create schedule for : Rent");
    EXPECT_EQ(field("AMOUNT", key).toDouble(), 230.00);
    EXPECT_EQ(field("GSTAMT", key).toDouble(), 30.00);
    EXPECT_EQ(field("NEXTRUN", key).toDate(), QDate(2028, 2, 29));
    EXPECT_EQ(f.currentRecurring(), key);
    EXPECT_EQ(f.RecurringGrid->currentValue("TRANTYPENAME").toString(), "Withdrawal");

    // The last run was on 1 March: a next run that day is refused, the day after accepted.
    connection->exec("UPDATE CBRECTR SET RUNDATE = ? WHERE TRANLINK = ?", {QDate(2028, 3, 1), key});
    // The refused save on 1 March keeps the form in editing and takes no number, so the accepted
    // one on 2 March is numbered 1000002. The schedule dialog does not open for an edit, so the
    // count of opened forms stays at one.
    f.EditBtnClick();
    EXPECT_EQ(f.StatusPanel1->text(), "Editing recurring transactions.");
    f.NextRunPicker->setDate({2028, 3, 1});
    f.RecAmountEdit->setText("250.00");
    f.SaveBtn->click();
    EXPECT_TRUE(dialogs.saw("Next run date cannot be earlier than last run 01/03/2028"));
    EXPECT_TRUE(f.bEditing);
    f.NextRunPicker->setDate({2028, 3, 2});
    f.SaveBtn->click();
    ASSERT_TRUE(f.bBrowsing);
    const QString edited = "-6100-ACME-1000002";
    EXPECT_EQ(f.currentRecurring(), edited);
    EXPECT_EQ(field("AMOUNT", edited).toDouble(), 250.00);
    EXPECT_EQ(opened.size(), 1);  // an edit keeps its schedule

    f.ScheduleBtn->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].link, edited);
    EXPECT_FALSE(opened[1].isNew);
    EXPECT_EQ(opened[1].title, "Edit recurring trans. schedule : Rent");

    // A second definition gives the grid something to show after the deletion, so the check that
    // it is not empty proves that only the selected entry went.
    define({.key = "R1"});
    dialogs.clear();
    f.DeleteBtnClick();
    EXPECT_TRUE(dialogs.messages().isEmpty());  // no confirmation
    EXPECT_TRUE(field("AMOUNT", edited).isNull());
    EXPECT_FALSE(f.RecurringGrid->isEmpty());
    EXPECT_TRUE(f.runClose());
}

// The run form as the control panel opens it: the due list, "Run", "Change" and "Update" with a
// decimal comma, and the refusals of an empty list.
TEST_F(RecurringBankRunTest, TheRunFormPostsAndChangesTheSelectedEntry)
{
    sys::FixedClock clock(QDate(2028, 3, 1));
    define({.key = "R1", .nextRun = {2028, 3, 1}});
    define({.key = "R2", .nextRun = {2028, 3, 2}});  // not due yet
    cashbook::TRecTransForm form;
    form.sCoyCode = "1";
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Recurring transactions processing for :  Harbour Marine");
    EXPECT_FALSE(form.ChangeGroup->isVisibleTo(&form));
    EXPECT_EQ(form.DBGrid1->rowCount(), 1);
    form.resize(1024, 768);
    form.grab().save("/tmp/RecTransForm.png");

    // The same button first opens the amount box and then, as Update, both changes the amount and
    // posts the entry. Run is disabled in between, so the entry cannot be posted with the old
    // amount while a new one is being typed.
    form.ChangeBtn->click();
    EXPECT_TRUE(form.ChangeGroup->isVisibleTo(&form));
    EXPECT_EQ(form.ChangeBtn->text(), "Update");
    EXPECT_FALSE(form.RunBtn->isEnabled());
    EXPECT_EQ(form.AmountEdit->text(), "100.00");
    form.AmountEdit->setText("0");
    form.ChangeBtn->click();
    EXPECT_TRUE(dialogs.saw(cashbook::ChangeAmountText));
    {
        // The decimal comma applies to this block only, covering both the typing and the click
        // that reads the amount. Posting 115.00 takes the balance from 1000.00 to 885.00, and the
        // list is then empty because R1 moved to April and R2 is due a day later.
        testing_support::LocaleScope comma(QLocale(QLocale::German));
        form.AmountEdit->setText("115,00");
        form.ChangeBtn->click();
    }
    EXPECT_EQ(form.ChangeBtn->text(), "Change");
    EXPECT_EQ(field("AMOUNT").toDouble(), 115.00);
    EXPECT_EQ(field("GSTAMT").toDouble(), 15.00);
    EXPECT_EQ(balance(), 885.00);
    EXPECT_TRUE(form.DBGrid1->isEmpty());

    dialogs.clear();
    form.RunBtn->click();
    EXPECT_TRUE(dialogs.saw(cashbook::NothingDueText));
    form.ChangeBtn->click();
    EXPECT_TRUE(dialogs.saw(cashbook::NothingToChangeText));
    EXPECT_EQ(bankRows(), 1);
}

// The schedule dialog: a new schedule set up monthly on the 31st, saving an active fixed-number
// entry keeps its run count (it ran more than its number before), re-activating an ended entry
// restarts it; the refusals of an unfinished schedule.
TEST_F(RecurringBankRunTest, TheScheduleDialogKeepsTheRunCountOfAnActiveEntry)
{
    // With today at 1 April, the three runs on 31 January, 29 February and 31 March are all due,
    // so the count can be followed to its end without moving the clock.
    sys::FixedClock clock(QDate(2028, 4, 1));
    define({.type = "FXNUM", .nextRun = {2028, 1, 31}, .numTrans = 3});
    // The company, key and new-schedule flag are set before runShow. Each step opens a fresh form,
    // so what it shows comes from the stored row and not from the form before it.
    const auto open = [this](bool isNew) {
        auto form = std::make_unique<cashbook::TRecTransDetForm>();
        form->iCoyCode = 1;
        form->sTranLinkCode = "R1";
        form->bNewSched = isNew;
        form->runShow();
        return form;
    };
    {
        auto form = open(true);
        EXPECT_EQ(form->StatusPanel->text(), "Creating New Transaction Schedule.");
        EXPECT_TRUE(form->TypeItems[0]->isChecked());
        // A new schedule cannot be closed unsaved. The same form closes once Save has returned it
        // to browsing.
        EXPECT_FALSE(form->runClose());
        EXPECT_TRUE(dialogs.saw(cashbook::SaveBeforeExitText));
        form->TypeItems[2]->setChecked(true);
        form->NumTransSpin->setValue(3);
        form->FreqItems[0]->setChecked(true);
        form->DaySpin->setValue(31);
        form->MonthSpin->setValue(1);
        form->resize(1024, 768);
        form->grab().save("/tmp/RecTransDetForm.png");
        form->SaveBtn->click();
        EXPECT_TRUE(form->bSchedChanged);
        EXPECT_EQ(form->StatusPanel->text(), "Browsing.");
        EXPECT_TRUE(form->runClose());
    }
    EXPECT_EQ(field("RUNDAY").toInt(), 31);
    ASSERT_EQ(runFirst({2028, 4, 1}).result, RecurringRunResult::Posted);  // 31 January
    EXPECT_EQ(field("NEXTRUN").toDate(), QDate(2028, 2, 29));
    {
        auto form = open(false);
        EXPECT_TRUE(form->ActiveCheck->isChecked());
        EXPECT_FALSE(form->SaveBtn->isEnabled());
        // Saves with nothing changed. The count must stay at 1: put back to 0, the entry would run
        // four times for its number of three.
        form->EditBtn->click();
        EXPECT_EQ(form->StatusPanel->text(), "Editing Transaction Schedule.");
        form->SaveBtn->click();
    }
    EXPECT_EQ(field("TRANSNO").toInt(), 1);
    ASSERT_EQ(runFirst({2028, 4, 1}).result, RecurringRunResult::Posted);
    ASSERT_EQ(runFirst({2028, 4, 1}).result, RecurringRunResult::Posted);
    EXPECT_EQ(field("TRACTIVE").toInt(), 0);
    EXPECT_EQ(bankRows(), 3);
    EXPECT_TRUE(cashbook::dueRecurring(*connection, 1, {2028, 4, 1}).empty());
    {
        auto form = open(false);
        EXPECT_FALSE(form->ActiveCheck->isChecked());
        form->EditBtn->click();
        // Ticking an ended entry active starts its count again at 0. Without that it would already
        // stand at its limit of three.
        form->ActiveCheck->setChecked(true);
        form->SaveBtn->click();
    }
    EXPECT_EQ(field("TRANSNO").toInt(), 0);
    EXPECT_EQ(field("TRACTIVE").toInt(), 1);
    {
        // Cancelling a new schedule shows the reminder but then lets the form close, unlike the
        // attempt to close it without cancelling.
        auto form = open(true);
        dialogs.clear();
        form->CancelBtn->click();
        EXPECT_TRUE(dialogs.saw(cashbook::CompleteScheduleText));
        EXPECT_TRUE(form->runClose());
    }
    // Called directly, since these refusals concern the saving function: a monthly schedule needs
    // a day, a fixed-number one needs a count above 0, and an unknown key is Missing, not Invalid.
    EXPECT_EQ(cashbook::saveSchedule(*connection, 1, "R1", {.runDay = 0}, false), cashbook::ScheduleSave::Invalid);
    EXPECT_EQ(cashbook::saveSchedule(*connection, 1, "R1", {.type = "FXNUM", .numTrans = 0}, false),
              cashbook::ScheduleSave::Invalid);
    EXPECT_EQ(cashbook::saveSchedule(*connection, 1, "NONE", {}, false), cashbook::ScheduleSave::Missing);
}

// Two workstations running one weekly entry three weeks behind post it once per due date; a
// workstation killed while running leaves every run whole, the schedule advanced by exactly
// the runs on file. The workstations are workers/CashBookWorkers.cpp.
TEST_F(RecurringBankRunTest, WorkstationsRunningAtOnceOrKilledPostEachDueDateOnce)
{
    const auto start = [this](const QString& today) {
        auto p = std::make_unique<QProcess>();
        testing_support::startWorker(*p, "recurring", {folder, today});
        return p;
    };
    define({.deposit = true, .account = "400", .weekly = 1, .nextRun = {2028, 2, 8}});
    // Both workers are started before either is waited for, so that they overlap on the same
    // database folder and compete for the same due dates.
    auto first = start("2028-02-29");
    auto second = start("2028-02-29");
    QStringList runs;
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        for (const QByteArray& text : p->readAllStandardOutput().split('\n'))
            if (text.startsWith("RUN "))
                runs << QString::fromLatin1(text.mid(4));
    }
    // The dates arrive from two processes in no fixed order; as ISO text they sort by date.
    // Comparing the whole list also catches a date posted by both workers, which would appear
    // twice.
    runs.sort();
    EXPECT_EQ(runs, QStringList({"2028-02-08", "2028-02-15", "2028-02-22", "2028-02-29"}));
    EXPECT_EQ(bankRows(), 4);
    EXPECT_EQ(field("NEXTRUN").toDate(), QDate(2028, 3, 7));

    // Years behind, killed part-way.
    connection->exec("DELETE FROM CBRECTR");
    // Weekly from 7 January 2020 to 29 February 2028 makes 426 due dates, enough for the kill to
    // land among them.
    define({.key = "R2", .deposit = true, .account = "400", .weekly = 1, .nextRun = {2020, 1, 7}});
    auto killed = start("2028-02-29");
    int seen = 0;
    // Waits until at least 20 runs are reported. A marker split between two reads is not counted,
    // so seen may lag behind the runs made. The loop also ends if the worker exits or stays silent
    // for two minutes.
    while (seen < 20 && killed->waitForReadyRead(120000))
        seen += killed->readAllStandardOutput().count("RUN ");
    killed->kill();
    killed->waitForFinished();
    // Dates before 2028 leave out the four February 2028 rows of the first part. The worker may
    // post more runs between its last report read here and the kill, so the count is at least 20
    // and the checks after it use the number on file.
    const int made = int(number("SELECT COUNT(*) FROM CBBNKTR WHERE SOURCE = 'AP' AND TRANDATE < ?", {QDate(2028, 1, 1)}));
    EXPECT_GE(made, 20);
    EXPECT_EQ(field("TRANSNO", "R2").toInt(), made);
    EXPECT_EQ(field("NEXTRUN", "R2").toDate(), QDate(2020, 1, 7).addDays(7 * made));
    EXPECT_EQ(lines(), bankRows());
    // Equal totals could hide one row with two lines and another with none, so this looks for a
    // bank row whose number does not have exactly one journal line.
    EXPECT_EQ(count("CBBNKTR B", "B.SOURCE = 'AP' AND (SELECT COUNT(*) FROM CBACTTR L WHERE L.REASON = 'AP' "
                                 "AND L.TRANNUM = B.TRANNUM) <> 1"),
              0);
    // The balance must equal the opening 1000.00 plus the sum of the bank rows from both parts;
    // the small tolerance covers the sum being taken in floating point. The counter must likewise
    // stand at the highest number used, or the next posting would repeat or skip one.
    EXPECT_NEAR(balance(), 1000.00 + number("SELECT SUM(AMOUNT) FROM CBBNKTR"), 0.001);
    EXPECT_EQ(number("SELECT LASTREFNO FROM CBBNKACT WHERE BANKLINK = ?", {kAccount}),
              number("SELECT MAX(TRANNUM) FROM CBBNKTR"));
}

} // namespace
} // namespace cashbook_tests
