// Workshop booking rules: arrival times in words, and clearing a company's old bookings.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "jobs/BookingRules.h"
#include "jobs/ClearBookingsForm.h"
#include "platform/system/Clock.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

TEST(ArrivalInWords, TwelveHourText)
{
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
    for (int coy : {1, 2})
        for (int days : {-30, -1, 0, 1})
            book(coy, today.addDays(days));

    jobs::TClearBookingsForm form;
    form.iCoyCode = 1;
    form.runShow();
    EXPECT_EQ(form.UpToDatePicker->date(), today.addDays(-1));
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
    testing_support::failWrites(*connection, "QJBOOKING", "DELETE");
    jobs::TClearBookingsForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.ClearBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "Clearing parties failed.  Was someone accessing them?");
    EXPECT_EQ(count("QJBOOKING"), 1);
}

} // namespace
} // namespace jobs_tests
