// The timesheet reports by customer and job and by staff member and activity, line by line on
// the small ledger: which rows each layout lists (never overhead time; never a row whose activity
// or staff member is not on file where the layout joins that table; each row once when another
// company uses the same activity code), the groups of a job card whose rows interleave with
// another's, the group and report sums, the hours with 15, 6 and 0 minutes to a charge unit,
// the period lines and the headings of a report without rows.
#include "jobreports/StaffTimesheetReports.h"
#include "jobreports/TimesheetReports.h"
#include "tests/jobreports/LedgerReportsFixture.h"

namespace jobreports_tests {
namespace {

using jobreports::ReportPeriod;


class TimesheetReports : public LedgerReportsTest {};

TEST_F(TimesheetReports, CustomerLayoutsByJobCardWithHours)
{
    using jobreports::ClientTimesheetChoice;
    const ClientTimesheetChoice customerYear{1, false, "", "", "SMI01", "John Smith", kYear.from, kYear.to};
    // "By selected job" takes the job card's rows whatever customer code is typed.
    const ClientTimesheetChoice oneJobOneDay{1, true, "SMI01-3", "Outboard service", "ZZ9", "Zed Zane is closed.",
                                             QDate(2028, 2, 29), QDate(2028, 2, 29)};
    expectCases({
        // Bob's rows of SMI01-3 come before and after those of SMI01-4: the job repeats, each
        // group with its own sums and hours. Overhead time, the rows outside the period and the
        // other company's rows are not listed; an activity not on file is.
        {"all entries of a customer's jobs", [&](db::Connection& c) { return jobreports::TCliTSAllRptFm::build(c, customerYear); },
         {"Timesheet Report (All entries) for : SMI01 John Smith|For the period from " + d(2027, 3, 1) + " to " + d(2028, 2, 29),
          "Employee/Vehicle|Entry Date|Activity Code|Units|Charge|Description",
          "SMI01-3|Outboard service",
          "BOB|1 Mar 2027|REP|1.50|67.50|Billed",
          "Totals this job :|1.50|67.50|Hours :|0.38",
          "SMI01-4|Trailer lights",
          "BOB|1 Feb 2028|SRV|1.00|20.00|Not billed",
          "BOB|15 Feb 2028|ZZZ|1.00|15.00|Not billed",
          "Totals this job :|2.00|35.00|Hours :|0.50",
          "SMI01-3|Outboard service",
          "BOB|29 Feb 2028|SRV|2.00|90.00|Not billed",
          "GONE|10 Jan 2028|SRV|1.00|33.00|Not billed",
          "Totals this job :|3.00|123.00|Hours :|0.75",
          // 0.375 + 0.5 + 0.75 hours, summed before they are rounded.
          "Totals :|6.50|225.50|Total Hours :|1.63"}},
        {"unbilled entries of a customer's jobs",
         [&](db::Connection& c) { return jobreports::TClientTSUnbilledRptFm::build(c, customerYear); },
         {"Timesheet Report (Unbilled entries) for : SMI01 John Smith|For the period from " + d(2027, 3, 1) + " to "
              + d(2028, 2, 29),
          "Employee/Vehicle|Entry Date|Activity code|Units|Charge|Description",
          "SMI01-4|Trailer lights",
          "BOB|1 Feb 2028|SRV|1.00|20.00",
          "BOB|15 Feb 2028|ZZZ|1.00|15.00",
          "Totals  this job :|2.00|35.00|Hours : |0.50",
          "SMI01-3|Outboard service",
          "BOB|29 Feb 2028|SRV|2.00|90.00",
          "GONE|10 Jan 2028|SRV|1.00|33.00",
          "Totals  this job :|3.00|123.00|Hours : |0.75",
          "Totals :|5.00|158.00|Hours : |1.25"}},
        {"one job on one day", [&](db::Connection& c) { return jobreports::TCliTSAllRptFm::build(c, oneJobOneDay); },
         {"Timesheet Report (All entries) for : SMI01-3 Outboard service|For the period ending " + d(2028, 2, 29),
          "Employee/Vehicle|Entry Date|Activity Code|Units|Charge|Description",
          "SMI01-3|Outboard service",
          "BOB|29 Feb 2028|SRV|2.00|90.00|Not billed",
          "Totals this job :|2.00|90.00|Hours :|0.50"}},
    });
}

TEST_F(TimesheetReports, AllCustomersAndOneJobByActivityAndStaff)
{
    expectCases({
        // From 1 January 1900: every customer's rows to the date, the staff member not on file
        // and the activity not on file too; never overhead time.
        {"all entries", [](db::Connection& c) { return jobreports::TAllTSEntriesReport::build(c, {1, {}, kToDate}); },
         {"Timesheet Ledger Report - all entries and jobs|Entries to : 29 February 2028|AllTSRpt",
          "Entry Date|Cost|Charge|Description",
          "SMI01-3 Outboard service",
          "REP Repairs",
          "BOB Bob Brown",
          "01 Mar 2027|45.00|67.50|Billed",
          "Total this activity|45.00|67.50",
          "SRV Servicing",
          "ANN Ann Able",
          "31 Dec 2026|30.00|45.00|Not billed",
          "BOB Bob Brown",
          "29 Feb 2028|60.00|90.00|Not billed",
          "GONE",
          "10 Jan 2028|22.00|33.00|Not billed",
          "Total this activity|112.00|168.00",
          "Total this job|157.00|235.50",
          "SMI01-4 Trailer lights",
          "SRV Servicing",
          "BOB Bob Brown",
          "01 Feb 2028|12.00|20.00|Not billed",
          "Total this activity|12.00|20.00",
          "ZZZ",
          "BOB Bob Brown",
          "15 Feb 2028|10.00|15.00|Not billed",
          "Total this activity|10.00|15.00",
          "Total this job|22.00|35.00",
          "ZZ9-1 Rebuild",
          "REP Repairs",
          "ANN Ann Able",
          "05 Jan 2028|50.00|80.00|Not billed",
          "Total this activity|50.00|80.00",
          "Total this job|50.00|80.00",
          "Total Timesheet Entries this period : |229.00|350.50"}},
        {"all entries of one day",
         [](db::Connection& c) { return jobreports::TAllTSEntriesReport::build(c, {1, {}, {QDate(2028, 1, 10), QDate(2028, 1, 10)}}); },
         {"Timesheet Ledger Report - all entries and jobs|Entries from : 10 January 2028 to 10 January 2028|AllTSRpt",
          "Entry Date|Cost|Charge|Description", "SMI01-3 Outboard service", "SRV Servicing", "GONE",
          "10 Jan 2028|22.00|33.00|Not billed", "Total this activity|22.00|33.00", "Total this job|22.00|33.00",
          "Total Timesheet Entries this period : |22.00|33.00"}},
        // The activity not on file is left out; company 2's "SRV" does not list the row twice.
        {"one job", [](db::Connection& c) { return jobreports::TSelectedClientTSLedgerForm::build(c, {1, "SMI01-4", kToDate}); },
         {"Timesheet Ledger Report - selected job, all employee entries|To : " + d(2028, 2, 29),
          "Entry Date|Cost|Charge|Description", "SMI01-4 Trailer lights", "SRV Servicing", "BOB Bob Brown",
          "1 Feb 2028|12.00|20.00|Not billed", "Total this activity|12.00|20.00", "Total this job :|12.00|20.00"}},
    });
}

TEST_F(TimesheetReports, StaffLayoutsWithHoursAndActivityLayoutsWithUnits)
{
    using jobreports::StaffTimesheetChoice;
    expectCases({
        {"one staff member, all jobs",
         [](db::Connection& c) { return jobreports::TSelectedEmployeeallClientFm::build(c, {1, "BOB", {}, kYear}); },
         {"Timesheet ledger Report - selected employee, all jobs|Entries from : 1 March 2027 to 29 February 2028",
          "Entry Date|Units|Cost|Charge|Description",
          "BOB Bob Brown",
          "SMI01-3 Outboard service",
          "REP Repairs",
          "1 Mar 2027|1.50|45.00|67.50|Billed",
          "Total this activity|45.00|67.50",
          "SRV Servicing",
          "29 Feb 2028|2.00|60.00|90.00|Not billed",
          "Total this activity|60.00|90.00",
          "Total this job :|105.00|157.50|Hours |0.88",
          "SMI01-4 Trailer lights",
          "SRV Servicing",
          "1 Feb 2028|1.00|12.00|20.00|Not billed",
          "Total this activity|12.00|20.00",
          "Total this job :|12.00|20.00|Hours |0.25",
          "Total this employee :|117.00|177.50|1.13"}},
        // Hours start again at each activity; the job's footer has the job's hours.
        {"one staff member, one job",
         [](db::Connection& c) { return jobreports::TSelClientandEmployeeRptFm::build(c, {1, "BOB", "SMI01-3", kYear}); },
         {"Timesheet Ledger Report - selected employee , and job|Entries from : 1 March 2027 to 29 February 2028",
          "Entry Date|Units|Cost|Charge|Description",
          "BOB Bob Brown",
          "SMI01-3 Outboard service",
          "REP Repairs",
          "1 Mar 2027|1.50|45.00|67.50|Billed",
          "Totals this activity |45.00|67.50|Hours :|0.38",
          "SRV Servicing",
          "29 Feb 2028|2.00|60.00|90.00|Not billed",
          "Totals this activity |60.00|90.00|Hours :|0.50",
          "Totals this job :|105.00|157.50|0.88"}},
        // Staff and activities joined: Gone's row and the activity not on file are left out; a
        // staff member on two activities is listed under both.
        {"all staff by activity", [](db::Connection& c) { return jobreports::TEmployeeJobCodeForm::build(c, {1, {}, {}, kToDate}); },
         {"Timesheet Ledger Report - all Employees by activity|To : " + d(2028, 2, 29),
          "Entry Date|Units|Cost|Charge",
          "Activity :|REP Repairs",
          "Employee|ANN Ann Able",
          d(2028, 1, 5) + "|2.00|50.00|80.00|Not billed",
          "Total Employee : |ANN|2.00|50.00|80.00",
          "Employee|BOB Bob Brown",
          d(2027, 3, 1) + "|1.50|45.00|67.50|Billed",
          "Total Employee : |BOB|1.50|45.00|67.50",
          "REP|Total for activity|3.50|95.00|147.50",
          "Activity :|SRV Servicing",
          "Employee|ANN Ann Able",
          d(2026, 12, 31) + "|1.00|30.00|45.00|Not billed",
          "Total Employee : |ANN|1.00|30.00|45.00",
          "Employee|BOB Bob Brown",
          d(2028, 2, 1) + "|1.00|12.00|20.00|Not billed",
          d(2028, 2, 29) + "|2.00|60.00|90.00|Not billed",
          "Total Employee : |BOB|3.00|72.00|110.00",
          "SRV|Total for activity|4.00|102.00|155.00",
          "Total Timesheet Entries this period : |7.50|197.00|302.50"}},
        {"one staff member by activity",
         [](db::Connection& c) { return jobreports::TSelEmpJobCodeForm::build(c, {1, "ANN", {}, kYear}); },
         {"Timesheet Ledger Report - selected employee by activity|From : " + d(2027, 3, 1) + " to " + d(2028, 2, 29),
          "Entry Date|Units|Cost|Charge", "Employee :|ANN Ann Able", "Activity :|REP Repairs",
          d(2028, 1, 5) + "|2.00|50.00|80.00|Not billed", "REP|Total for activity |2.00|50.00|80.00",
          "Total for Employee : |2.00|50.00|80.00"}},
        // A staff member without rows: the headings, nothing else.
        {"a staff member without rows", [](db::Connection& c) { return jobreports::TSelEmpJobCodeForm::build(c, {1, "GONE", {}, kYear}); },
         {"Timesheet Ledger Report - selected employee by activity|From : " + d(2027, 3, 1) + " to " + d(2028, 2, 29),
          "Entry Date|Units|Cost|Charge"}},
    });
    const report::Document all = jobreports::TEmployeeJobCodeForm::build(*connection, {1, {}, {}, kToDate});
    EXPECT_TRUE(all.texts(report::BandKind::PageFooter).contains("EmpJCRp1"));
    // Ann's only row of February is overhead time: no page.
    EXPECT_EQ(
        jobreports::TSelectedEmployeeallClientFm::build(*connection, {1, "ANN", {}, {QDate(2028, 2, 1), QDate(2028, 2, 29)}})
            .pageCount(),
        0);
}

TEST_F(TimesheetReports, HoursAreUnitsTimesTheMinutesOfAChargeUnit)
{
    customer("HRS", "Hugh Hours", 1);
    job("HRS", "HRS-1", "Hours test", "BOB", "SVC", 1);
    labour("HRS", "HRS-1", "BOB", "SRV", QDate(2028, 2, 27), 6, 60.00, 90.00, 0);
    labour("HRS", "HRS-1", "BOB", "SRV", QDate(2028, 2, 28), 3, 30.00, 45.00, 0);
    labour("HRS", "HRS-1", "BOB", "SRV", QDate(2028, 2, 29), 1, 10.00, 15.00, 0);
    // With 15 minutes to a unit, rows of 6 and 3 units are 2.25 hours; with 6 minutes 10 units
    // are one hour; a company without minutes to a unit prints hours of 0.
    const struct {
        int minutes;
        QDate to;
        const char* units;
        const char* cost;
        const char* charge;
        const char* hours;
    } cases[] = {{15, QDate(2028, 2, 28), "9.00", "90.00", "135.00", "2.25"},
                 {6, QDate(2028, 2, 29), "10.00", "100.00", "150.00", "1.00"},
                 {20, QDate(2028, 2, 29), "10.00", "100.00", "150.00", "3.33"},
                 {0, QDate(2028, 2, 29), "10.00", "100.00", "150.00", "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        connection->exec("UPDATE CBCNTRL SET NOMINUTES = ? WHERE COYCODE = 1", {c.minutes});
        const QStringList customer = lines(jobreports::TCliTSAllRptFm::build(
            *connection, {1, false, {}, {}, "HRS", "Hugh Hours", QDate(2028, 2, 1), c.to}));
        EXPECT_TRUE(customer.contains(QStringLiteral("Totals this job :|%1|%2|Hours :|%3").arg(c.units, c.charge, c.hours)))
            << qPrintable(customer.join('\n'));
        EXPECT_TRUE(customer.contains(QStringLiteral("Totals :|%1|%2|Total Hours :|%3").arg(c.units, c.charge, c.hours)));
        const QStringList staff = lines(jobreports::TSelClientandEmployeeRptFm::build(
            *connection, {1, "BOB", "HRS-1", {QDate(2028, 2, 1), c.to}}));
        EXPECT_TRUE(staff.contains(QStringLiteral("Totals this job :|%1|%2|%3").arg(c.cost, c.charge, c.hours)))
            << qPrintable(staff.join('\n'));
    }
}

} // namespace
} // namespace jobreports_tests
