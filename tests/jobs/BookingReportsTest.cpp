// The bookings lists by service and by date.
#include <gtest/gtest.h>

#include "jobs/BookingReports.h"
#include "support/ReportFit.h"
#include "tests/jobs/JobsFixture.h"

namespace jobs_tests {
namespace {

// Builds both lists from a small set of bookings and searches the text they print. SetUp stores
// two services and four bookings, three on one day and one on the next, so a list that lets in the
// wrong day or service shows a wrong name or total. A test may add rows of its own before it
// builds a list, and the totals it expects must then allow for those of SetUp.
class BookingLists : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        setCompany(1, "Harbour Marine");
        addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", "WOF"}, {"SERVDESCR", "Warrant of fitness"},
                             {"SERVTYPE", "POS"}, {"HASMENU", 1}});
        // HASMENU is left out here, while WOF has 1: the WOF list is searched for "Set service."
        // and the list by date, which takes in TYRE, for "Standard service."
        addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", "TYRE"}, {"SERVDESCR", "Tyre change"}, {"SERVTYPE", "POS"}});
        // Entered as 12:00, 14:05, 09:30, out of time order, so the order Cas, Ann, Bob in the
        // list by date cannot come from the order of entry.
        book("Ann", "WOF", "12:00:00", "Bring papers");
        book("Bob", "TYRE", "14:05:00", "Front left");
        book("Cas", "WOF", "09:30:00", "");
        // Same service, next day: if the date were ignored, the WOF total would be 3 instead of 2
        // and the day's total 4 instead of 3.
        addRow("QJBOOKING", {{"COYCODE", 1}, {"PARTY", "Other day"}, {"SERVICE", "WOF"}, {"TYPE", "POS"},
                             {"BOOKDATE", day.addDays(1)}, {"ARRIVAL", "10:00:00"}});
    }

    void book(const char* party, const char* service, const char* arrival, const char* notes)
    {
        addRow("QJBOOKING", {{"COYCODE", 1}, {"PARTY", party}, {"SERVICE", service}, {"TYPE", "POS"},
                             {"BOOKDATE", day}, {"ARRIVAL", arrival}, {"NOTES", notes}});
    }

    // A fixed date, since the expected heading spells it out as 14 December 2026.
    QDate day = QDate(2026, 12, 14);
};

TEST_F(BookingLists, ByServiceAndByDate)
{
    QString text = jobs::buildBookingsByService(*connection, 1, "WOF", day).texts().join("\n");
    for (const char* expected : {"Bookings list", "For bookings on : 14 December 2026", "Service : WOF  Warrant of fitness",
                                 "Name : Ann", "Arrival : 12 : 00noon", "Name : Cas", "Arrival : 09 : 30am",
                                 "Set service.", "Notes : Bring papers", "Total bookings for this service :\n2"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains("Bob"));
    EXPECT_FALSE(text.contains("Other day"));

    text = jobs::buildBookingsByDate(*connection, 1, day).texts().join("\n");
    for (const char* expected : {"Arrival time : 09 : 30am", "Arrival time : 12 : 00noon", "Arrival time : 2 : 05pm",
                                 "Service : TYRE  Tyre change", "Standard service.", "Total bookings :\n3"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << qPrintable(text);
    EXPECT_LT(text.indexOf("Cas"), text.indexOf("Ann"));
    EXPECT_LT(text.indexOf("Ann"), text.indexOf("Bob"));

    // A day without bookings still gives a list, with its title and a total of 0.
    text = jobs::buildBookingsByDate(*connection, 1, day.addDays(-1)).texts().join("\n");
    EXPECT_TRUE(text.contains("Bookings list"));
    EXPECT_TRUE(text.contains("Total bookings :\n0")) << qPrintable(text);
}

// Reasons are listed by the code as stored; long names and descriptions stay on the page.
TEST_F(BookingLists, ReasonsAsStoredAndLongTextsWithinThePage)
{
    addRow("QJSERVICE", {{"COYCODE", 1}, {"SERVCODE", "oil change"}, {"SERVTYPE", "POS"}, {"HASMENU", 1},
                         {"SERVDESCR", "Engine oil and filter change with a check of the belts, hoses, coolant and brake fluid"}});
    book("Alexandra Catherine Wilhelmina Montgomery-Fitzgerald of Port Chalmers Marine", "oil change", "08:00:00", "");
    const report::Document byService = jobs::buildBookingsByService(*connection, 1, "oil change", day);
    EXPECT_TRUE(byService.texts().join("\n").contains("Total bookings for this service :\n1"));
    // The same code in capitals finds nothing, so codes must be passed exactly as stored.
    EXPECT_TRUE(jobs::buildBookingsByService(*connection, 1, "OIL CHANGE", day).texts().join("\n")
                    .contains("Total bookings for this service :\n0"));
    const QList<report::BandKind> bands{report::BandKind::GroupHeader, report::BandKind::Detail};
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(byService, bands), QStringList());
    // This list also holds the three bookings of SetUp, so their texts are measured too.
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(jobs::buildBookingsByDate(*connection, 1, day), bands), QStringList());
}

} // namespace
} // namespace jobs_tests
