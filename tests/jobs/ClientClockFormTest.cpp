// The job clock driven as a user would, on a clock of the test's own: start, pause, stop and the
// labour ledger row it posts, across midnight and over a day, and the refusals.
#include <functional>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "jobs/ClientClockForm.h"
#include "jobs/QuickEntryWidgets.h"
#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "platform/ui/WriteFailure.h"
#include "platform/ui/Controls.h"
#include "support/ShortLockWaits.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

// Plays a user at the job clock form, with the test's own `time` behind the form's `now`, so
// elapsed time is exactly what a test adds. open() shows a form and types the staff and activity
// codes; run() starts it and plays timed presses. What comes out is read from the TSLEDGER rows,
// from the recorded dialogs and from the form's flags and labels. `time` must be moved before the
// press or tick that is meant to see it, and it keeps its value from one form to the next within a
// test.
class JobClock : public JobCardTest {
protected:
    void SetUp() override
    {
        JobCardTest::SetUp();
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "ANDREW"}, {"EMPCOY", "ANDREW-1"},
                           {"EMPFULLNA", "Andrew Vance"}, {"ACTIVE", 1}});
        // The two rates overlap at today, so a post has to pick the one that started last. Three
        // units then cost 30 and charge 60; the older rate would give 24 and 48.
        addRate("ANDREW", sys::today().addDays(-100), 8, 16);
        addRate("ANDREW", sys::today().addDays(-10), 10, 20);
    }

    // Adds a rate for company 1. Start dates are given relative to today, because the clock's day
    // is today as well and a fixed date would drift out of the range a test needs.
    void addRate(const QString& emp, const QDate& start, double cost, double charge)
    {
        addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", emp}, {"EMPCOY", emp + "-1"}, {"STARTDATE", start},
                            {"COSTRATE", cost}, {"CHRATE", charge}});
    }

    // The company, the card and the clock are set before runShow(), and the staff and activity
    // codes are typed after it, so that their look-ups run on a form that is already set up. The
    // card goes in through sJobCard, not through its box.
    std::unique_ptr<jobs::TClientClockForm> open(const QString& emp = "ANDREW", const QString& job = "SMITH-3")
    {
        auto form = std::make_unique<jobs::TClientClockForm>();
        form->iCoyCode = 1;
        form->sJobCard = job;
        // Reads the member at each call, so a later change of `time` is seen by a form already
        // open. It holds the fixture's `this`, so the form must not outlive the test.
        form->now = [this] { return time; };
        form->runShow();
        form->EmployeeCodeEdit->setText(emp);
        form->JobCodeEdit->setText("REP");
        return form;
    }

    // Runs the clock from `start`: each step moves the time on by its seconds, then presses
    // pause ('p') or stop ('s').
    void run(jobs::TClientClockForm& form, const QDateTime& start, const QList<std::pair<qint64, char>>& steps)
    {
        // Copied before anything moves: callers may pass the member `time` itself as `start`, and
        // the steps below then change it.
        time = start;
        form.StartStopSpeedButtonClick();
        for (const auto& [seconds, press] : steps) {
            // The seconds count from the step before, not from the start. A clock to be stopped at
            // 1200 s after steps adding up to 490 s needs a last step of 710.
            time = time.addSecs(seconds);
            // The tick is made by hand, so the form has worked out the new time before the button
            // is pressed.
            form.ClientTimerTimer();
            // Pause toggles: the first 'p' begins a pause and the next ends it. The other branch
            // presses the button that started the clock, which now stops it and posts.
            if (press == 'p')
                form.PauseButtonClick();
            else
                form.StartStopSpeedButtonClick();
        }
    }

    QDateTime time = QDateTime(sys::today(), QTime(9, 0));
};

TEST_F(JobClock, PostsTheWorkedUnitsAtTheRatesInForce)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Employee job clock");
    EXPECT_EQ(form->EmpNameLabel->text(), "Andrew Vance");
    EXPECT_EQ(form->JobDescLabel->text(), "Outboard service");
    EXPECT_EQ(form->JobCodeLabel->text(), "Repairs");
    EXPECT_TRUE(form->StartStopSpeedButton->isEnabled());
    time = QDateTime(sys::today(), QTime(9, 0));
    form->StartStopSpeedButtonClick();
    EXPECT_EQ(form->StartStopSpeedButton->text(), "Save");
    EXPECT_FALSE(form->ExitBitBtn->isEnabled());
    EXPECT_EQ(form->StatePanel->text(), "Timer on.");
    // 2730 seconds: the elapsed label shows them in full, but the units drop the odd 30 s, so 45
    // minutes / 15 = 3.00. Counting the seconds would show 3.03.
    time = time.addSecs(45 * 60 + 30);
    form->ClientTimerTimer();
    EXPECT_EQ(form->ElapsedLabel->text(), "00:45:30");
    EXPECT_EQ(form->UnitsLabel->text(), "3.00");
    form->DescMemo->setPlainText("Replaced impeller");
    form->StartStopSpeedButtonClick();

    // Stops here unless there is exactly one row, since the checks below read the first row of an
    // unfiltered, unordered query.
    ASSERT_EQ(count("TSLEDGER"), 1);
    db::Query row(*connection);
    row.setSql("SELECT * FROM TSLEDGER");
    row.open();
    // The six-letter staff code is kept whole in both columns.
    EXPECT_EQ(row.value("EMPCODE").toString(), "ANDREW");
    EXPECT_EQ(row.value("EMPCOY").toString(), "ANDREW-1");
    EXPECT_EQ(row.value("JOBNO").toString(), "SMITH-3");
    EXPECT_EQ(row.value("CLICODE").toString(), "SMITH");
    EXPECT_EQ(row.value("CLIENTCOY").toString(), "SMITH-1");
    // The link is the job number, the company and a closing 0, the same shape as CLIJOBLINK on the
    // job card.
    EXPECT_EQ(row.value("LNKCLIJOB").toString(), "SMITH-3-1-0");
    EXPECT_EQ(row.value("JOBCODE").toString(), "REP");
    EXPECT_DOUBLE_EQ(row.value("UNITS").toDouble(), 3);
    // 3 units x 10, from the rate that started ten days ago.
    EXPECT_DOUBLE_EQ(row.value("COSTAMT").toDouble(), 30);
    EXPECT_DOUBLE_EQ(row.value("CHARAMT").toDouble(), 60);
    EXPECT_EQ(row.value("TTYPE").toString(), "NT");
    EXPECT_EQ(row.value("BILLED").toInt(), 0);
    EXPECT_TRUE(form->bSaved);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Each case gets a fresh form and an empty ledger, so the units posted come from its own steps.
TEST_F(JobClock, CountsWholeMinutesLessFinishedPauses)
{
    const QDateTime nine(sys::today(), QTime(9, 0));
    const QDateTime beforeMidnight(sys::today().addDays(-1), QTime(23, 50));
    struct Case {
        const char* name;
        QDateTime start;
        QList<std::pair<qint64, char>> steps;
        double units;  // charge units of 15 minutes posted
    };
    // Seconds are dropped from the whole time and from each pause by itself. In "two pauses" the
    // clock runs 1200 s = 20 minutes, and the pauses of 220 s and 150 s count as 3 and 2 minutes,
    // leaving 15 = 1 unit; adding the pauses first (370 s = 6 minutes) would leave 14. In "stopped
    // while paused" the pause was not ended, so its 300 s count as work: 900 s = 1 unit. "Over a
    // day" is 1470 minutes = 98 units, so the days must not be lost.
    const QList<Case> cases = {
        {"one minute 59", nine, {{119, 's'}}, 1.0 / 15},
        {"two pauses", nine, {{60, 'p'}, {220, 'p'}, {60, 'p'}, {150, 'p'}, {1200 - 490, 's'}}, 1},
        {"stopped while paused", nine, {{600, 'p'}, {300, 's'}}, 1},
        {"across midnight", beforeMidnight, {{45 * 60, 's'}}, 3},
        {"over a day", nine, {{24 * 3600 + 30 * 60, 's'}}, (24 * 60 + 30) / 15.0},
    };
    for (const Case& c : cases) {
        connection->exec("DELETE FROM TSLEDGER");
        auto form = open();
        run(*form, c.start, c.steps);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << c.name << ": " << dialogs.texts().join("|").toStdString();
        ASSERT_EQ(count("TSLEDGER"), 1) << c.name;
        // A fifteenth has no exact binary value, hence the tolerance. One minute is 0.067 of a
        // unit, so an error of a minute still fails.
        EXPECT_NEAR(scalar("SELECT UNITS FROM TSLEDGER").toDouble(), c.units, 0.001) << c.name;
        dialogs.clear();
    }
}

TEST_F(JobClock, ACancelledTimingsPausesDoNotReduceTheNext)
{
    auto form = open();
    // Leaves a finished pause of ten minutes behind when the timing is cancelled.
    run(*form, time, {{60, 'p'}, {600, 'p'}});
    form->CancelBitBtnClick();
    EXPECT_TRUE(form->bCancelled);
    EXPECT_FALSE(form->StartStopSpeedButton->isEnabled());
    EXPECT_EQ(count("TSLEDGER"), 0);
    // The button is off after the cancel, so the card and the activity are entered again; the
    // staff code is not. ClientCodeEdit takes a job number.
    form->ClientCodeEdit->setText("SMITH-3");
    form->JobCodeEdit->setText("REP");
    run(*form, time, {{30 * 60, 's'}});
    // 30 minutes / 15 = 2. Had the cancelled ten minutes been carried over, 20 minutes would give
    // 1.33.
    EXPECT_DOUBLE_EQ(scalar("SELECT UNITS FROM TSLEDGER").toDouble(), 2);
}

TEST_F(JobClock, ShortTimingsAndMissingRatesWriteNothing)
{
    struct Case {
        const char* name;
        QString emp;
        qint64 seconds;
        QStringList messages;
    };
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "NORATE"}, {"EMPFULLNA", "No Rates"}, {"ACTIVE", 1}});
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "ZERO"}, {"EMPFULLNA", "Zero Cost"}, {"ACTIVE", 1}});
    // A rate row exists, but a cost of 0 is refused with the same message as no row at all, even
    // with a charge of 20.
    addRate("ZERO", sys::today().addDays(-5), 0, 20);
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "LATER"}, {"EMPFULLNA", "Starts Later"}, {"ACTIVE", 1}});
    // The one rate starts tomorrow, which has its own message, distinct from having no rates.
    addRate("LATER", sys::today().addDays(1), 10, 20);
    // The 59 second case expects both messages in this order; the others run ten minutes, long
    // enough to get past the one minute check and reach the rates.
    const QList<Case> cases = {
        {"59 seconds", "ANDREW", 59,
         {"The clock must show a minimum elapsed time of 1 minute!", "The number of minutes must be more than zero."}},
        {"no rates", "NORATE", 600, {"Employee does not have a normal time rates entered!"}},
        {"zero cost", "ZERO", 600, {"Employee does not have a normal time rates entered!"}},
        {"first rate tomorrow", "LATER", 600, {"Entry date is earlier than startdate!"}},
    };
    for (const Case& c : cases) {
        auto form = open(c.emp);
        run(*form, time, {{c.seconds, 's'}});
        EXPECT_EQ(dialogs.texts(), c.messages) << c.name;
        EXPECT_EQ(count("TSLEDGER"), 0) << c.name;
        EXPECT_FALSE(form->bTimerOn);
        EXPECT_TRUE(form->ExitBitBtn->isEnabled()) << c.name;
        // The activity is still found: "Start" times again at once.
        ASSERT_TRUE(form->StartStopSpeedButton->isEnabled()) << c.name;
        EXPECT_EQ(form->StartStopSpeedButton->text(), "Start") << c.name;
        form->StartStopSpeedButtonClick();
        EXPECT_TRUE(form->bTimerOn) << c.name;
        // Ends the second timing before the form is destroyed.
        form->CancelBitBtnClick();
        dialogs.clear();
    }
}

TEST_F(JobClock, RefusesToTimeForUnknownStaffOrCards)
{
    struct Case {
        const char* name;
        QString emp;
        QString job;
        QString message;
    };
    const Case cases[] = {
        {"unknown staff", "NOBODY", "SMITH-3", "Enter an active staff member before starting the clock."},
        {"inactive staff", "OLD", "SMITH-3", "Enter an active staff member before starting the clock."},
        {"unknown card", "ANDREW", "NOJOB", "Job Card not found!"},
    };
    for (const Case& c : cases) {
        auto form = open(c.emp, c.job);
        // Calls the handler directly, which works even on a disabled button, so the refusal tested
        // is the handler's own.
        form->StartStopSpeedButtonClick();
        EXPECT_FALSE(form->bTimerOn) << c.name;
        // The whole list is compared, so opening the form with an unknown code must not have
        // raised a message of its own; that is left to the labels.
        EXPECT_EQ(dialogs.texts(), QStringList({c.message})) << c.name;
        dialogs.clear();
    }
    auto form = open("NOBODY");
    EXPECT_EQ(form->EmpNameLabel->text(), "Not Found!");
    form->EmployeeCodeEdit->setText("OLD");
    EXPECT_EQ(form->EmpNameLabel->text(), "Old Timer is inactive.");
    form->ClientCodeEdit->setText("NOJOB");
    EXPECT_EQ(form->JobDescLabel->text(), "Job Card not found!");
    form->JobCodeEdit->setText("XX");
    EXPECT_EQ(form->JobCodeLabel->text(), "Not found!");
    EXPECT_FALSE(form->StartStopSpeedButton->isEnabled());
}

// A post that fails says that the data is busy (another workstation holding it), or says so in
// the clock's own words, never the database's text (the ledger table gone); nothing is posted
// and the clock can be closed.
TEST_F(JobClock, AFailedPostIsReportedAndTheClockStaysOpen)
{
    testing_support::ShortLockWaits shortWaits;
    struct Case {
        const char* what;
        bool tableGone;
        QStringList log;
    };
    // The dropped table has to come last, because the cases share one database and the first needs
    // the ledger.
    const Case cases[] = {
        {"held elsewhere", false, {"<beep>", ui::DataBusyText}},
        {"ledger table gone", true, {"<beep>", jobs::TimeNotPostedText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        auto form = open();
        time = QDateTime(sys::today(), QTime(9, 0));
        form->StartStopSpeedButtonClick();
        EXPECT_FALSE(form->runClose());  // no closing while the clock runs
        time = time.addSecs(30 * 60);
        if (c.tableGone) {
            connection->dropTable("TSLEDGER");
            form->StartStopSpeedButtonClick();
        } else {
            auto other = db::Connection::openFolder(folder);
            // Left uncommitted and alive until the end of this block, so it is still open when the
            // clock tries to post.
            db::Transaction held(*other);
            // Changes no value; it is there to make the open transaction write to the ledger.
            other->exec("UPDATE TSLEDGER SET UNITS = UNITS");
            form->StartStopSpeedButtonClick();
        }
        EXPECT_EQ(dialogs.log(), c.log);
        EXPECT_FALSE(form->bSaved);
        EXPECT_NE(form->result(), QDialog::Accepted);
        // The same call was refused while the clock ran, so a failed post must also have stopped
        // the clock.
        EXPECT_TRUE(form->runClose());
    }
}

// A look-up that cannot be read (its table gone) is said in the clock's words, never the
// database's text: the rates at the stop (nothing is posted), an activity, a job card, a staff
// member, and the staff as the clock opens.
TEST_F(JobClock, AFailedReadIsSaidInTheSystemsWords)
{
    // Opened and started while the tables are still there; the first four cases then work on this
    // one form.
    auto form = open();
    time = QDateTime(sys::today(), QTime(9, 0));
    form->StartStopSpeedButtonClick();
    time = time.addSecs(30 * 60);
    struct Case {
        const char* table;
        std::function<void()> action;
        QString said;
    };
    // The order matters: the stop needs the clock running, and the last case needs TIMCODE already
    // gone when a second form opens.
    const Case cases[] = {
        {"EMPRATES", [&] { form->StartStopSpeedButtonClick(); }, jobs::quick_entry::RatesNotReadText},
        {"JOBCODE", [&] { form->JobCodeEdit->setText("ELEC"); }, jobs::quick_entry::ActivityNotReadText},
        {"CLIJOBS", [&] { form->ClientCodeEdit->setText("SMITH-4"); }, jobs::quick_entry::JobCardNotReadText},
        {"TIMCODE", [&] { form->EmployeeCodeEdit->setText("BRUCE"); }, jobs::StaffNotReadText},
        {"TIMCODE", [] {
             jobs::TClientClockForm opening;
             opening.iCoyCode = 1;
             opening.runShow();
         }, jobs::ClockNotSetUpText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dialogs.clear();
        // TIMCODE is in two cases and is already gone at the second.
        if (connection->hasTable(c.table))
            connection->dropTable(c.table);
        c.action();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", c.said}));
    }
    EXPECT_FALSE(form->bSaved);
    EXPECT_EQ(count("TSLEDGER"), 0);
}

// An activity that cannot be read (its table gone) is said once in the clock's words, never as
// not found: the code stays as typed, neither the label nor the description keeps the activity
// looked up before, and the clock cannot be started to save time under that earlier name.
TEST_F(JobClock, AnActivityThatCannotBeReadLeavesNoEarlierNameToSave)
{
    auto form = open();
    ASSERT_EQ(form->JobCodeLabel->text(), "Repairs");
    ASSERT_EQ(form->DescMemo->toPlainText(), "Repairs");
    connection->dropTable("JOBCODE");
    dialogs.clear();
    // Typed in lower case, so that any rewriting of the box would show.
    form->JobCodeEdit->setText("elec");
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", jobs::quick_entry::ActivityNotReadText}));
    EXPECT_EQ(form->JobCodeEdit->text(), "elec");
    EXPECT_EQ(form->JobCodeLabel->text(), "");
    EXPECT_EQ(form->DescMemo->toPlainText(), "");
    EXPECT_FALSE(form->bValidJob);
    EXPECT_FALSE(form->StartStopSpeedButton->isEnabled());
    EXPECT_EQ(count("TSLEDGER"), 0);
}

} // namespace
} // namespace jobs_tests
