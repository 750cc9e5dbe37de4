// Workshop booking rules: arrival times in words, and clearing a company's old bookings.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "jobs/BookingRules.h"
#include "jobs/ClearBookingsForm.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

// Checks the arrival wording against a table of cases, and the clearing of bookings and the
// recording of a reminder against database rows. The database tests share the book helper, which
// BookingReminderOutcome gets by deriving from ClearingBookings. Dates are counted from
// sys::today(), so the cases keep their distance from the current day whenever they run.
TEST(ArrivalInWords, TwelveHourText)
{
    // Only 12:00:00 is noon; 12:30:00 is already pm. From 13:00 on, 12 is taken off and no zero is
    // put in front, so 13:05:00 gives "1 : 05pm", while morning hours keep theirs. An empty time
    // and a blank input mask both give empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"09:30:00", "09 : 30am"}, {"00:15:00", "00 : 15am"}, {"12:00:00", "12 : 00noon"},
        {"12:30:00", "12 : 30pm"}, {"13:05:00", "1 : 05pm"},  {"24:00:00", "12 midnight"},
        {"", ""},                  {"  :  :  ", ""},
    };
    for (const auto& [stored, words] : cases)
        EXPECT_EQ(jobs::arrivalInWords(QString::fromLatin1(stored)), QString::fromLatin1(words)) << stored;
}

class ClearingBookings : public JobsTest {
protected:
    void book(int coy, const QDate& day)
    {
        addRow("QJBOOKING", {{"COYCODE", coy}, {"PARTY", "Guest"}, {"BOOKDATE", day}, {"TYPE", "POS"}});
    }
};

TEST_F(ClearingBookings, ClearsOnlyThisCompanysBookingsUpToTheDay)
{
    const QDate today = sys::today();
    // Two companies with four days each make 8 rows. Clearing company 1 up to yesterday takes the
    // days -30 and -1 and leaves 0 and 1, hence the 2 expected below.
    for (int coy : {1, 2})
        for (int days : {-30, -1, 0, 1})
            book(coy, today.addDays(days));

    jobs::TClearBookingsForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.UpToDatePicker->date(), today.addDays(-1));
    // The No holds for the first click, which must leave all 8 rows; the second click goes through
    // to the deletion.
    dialogs.answer(ui::Answer::No);
    form.ClearBtnClick();
    EXPECT_EQ(count("QJBOOKING"), 8);
    form.ClearBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "Confirm you wish to delete these bookings.");
    EXPECT_EQ(count("QJBOOKING", "COYCODE = 1"), 2);
    EXPECT_EQ(count("QJBOOKING", "COYCODE = 1 AND BOOKDATE < ?", {today}), 0);
    EXPECT_EQ(count("QJBOOKING", "COYCODE = 2"), 4);  // another company's bookings are untouched
}

TEST_F(ClearingBookings, AFailedClearingIsReportedAndKeepsEveryBooking)
{
    book(1, sys::today().addDays(-3));
    // Makes the DELETE fail, so the click must end in a message, with no error leaving the
    // handler.
    testing_support::failWrites(*connection, "QJBOOKING", "DELETE");
    jobs::TClearBookingsForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.ClearBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "Clearing parties failed.  Was someone accessing them?");
    EXPECT_EQ(count("QJBOOKING"), 1);
}

class BookingReminderOutcome : public ClearingBookings {};

TEST_F(BookingReminderOutcome, KeepsTheTypedAddressAndMarksTheBookingSentOnlyWhenItWent)
{
    rows().customer(QStringLiteral("SMITH")).add();
    rows().customer(QStringLiteral("JONES")).add();
    connection->exec("UPDATE CLIWIP SET EMAILID = 'jones@example.test' WHERE CLICODE = 'JONES'");
    book(1, sys::today());
    const qint64 id = scalar("SELECT BOOKINGID FROM QJBOOKING").toLongLong();
    const auto address = [this](const char* code) {
        return scalar("SELECT EMAILID FROM CLIWIP WHERE CLICODE = ?", {QString::fromLatin1(code)}).toString().trimmed();
    };

    // SMITH-1 leads to customer SMITH; JONES is there to show that no other customer's address
    // changes.
    jobs::noteBookingReminder(*connection, id, "SMITH-1", "john@example.test", false);  // typed, not sent
    EXPECT_EQ(address("SMITH"), "john@example.test");
    EXPECT_EQ(address("JONES"), "jones@example.test");
    EXPECT_NE(scalar("SELECT TABLESTAT FROM QJBOOKING").toString(), "Sent");

    // An empty address must not overwrite the one on file.
    jobs::noteBookingReminder(*connection, id, "SMITH-1", "", true);  // sent to the address on file
    EXPECT_EQ(address("SMITH"), "john@example.test");
    EXPECT_EQ(scalar("SELECT TABLESTAT FROM QJBOOKING").toString(), "Sent");

    // A mark that cannot be written keeps the address as it was too.
    testing_support::failWrites(*connection, "QJBOOKING", "UPDATE");
    // Only updates of QJBOOKING fail, so CLIWIP could still take the new address. Finding the old
    // one shows that both changes are kept or dropped together.
    EXPECT_THROW(jobs::noteBookingReminder(*connection, id, "SMITH-1", "other@example.test", true), db::Error);
    EXPECT_EQ(address("SMITH"), "john@example.test");
}

} // namespace
} // namespace jobs_tests
