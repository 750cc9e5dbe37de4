// The overhead, materials ledger and plant ledger reports, line by line on the small ledger:
// overhead time only in the overhead reports (never a staff member not on file where the staff
// table is joined), materials entries of a stock item not on file never listed, plant entries of
// an activity or plant item not on file listed only where the layout does not join that table,
// each row once although company 2 has the same activity and plant codes; the sums per group
// and run, the masks of units, the period lines, and the headings of an empty report.
#include <algorithm>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>

#include "jobreports/JobScheduleReports.h"
#include "jobreports/MaterialsReports.h"
#include "jobreports/OverheadReports.h"
#include "jobreports/PlantReports.h"
#include "jobreports/StaffTimesheetReports.h"
#include "jobreports/TimesheetReports.h"
#include "platform/report/Output.h"
#include "tests/jobreports/LedgerReportsFixture.h"

namespace jobreports_tests {
namespace {

using jobreports::ReportPeriod;

// Leaves the start open and ends on 31 December 2028. The headings then show only "To :", and the
// crane row of 5 March 2028 is counted, which kToDate, ending on 29 February 2028, leaves out.
const ReportPeriod kToYearEnd{{}, QDate(2028, 12, 31)};

// Adds a width check on finished documents to the small ledger. The first three tests compare
// printed lines through expectCases; the last one overloads the tables with long names and large
// amounts and measures the texts here instead. lines() keeps only the words of a report, so a text
// too wide for its column can't show up in those comparisons.
class LedgerLayouts : public LedgerReportsTest {
protected:
    // The texts that reach past their box by more than the measures of two devices differ (the
    // report cuts texts to their box as its own device measures them), or past the page.
    static QStringList textsPastTheirBox(const report::Document& doc)
    {
        // Nothing is painted on this image. It only gives the font metrics a device of known
        // resolution, so its size of 10 by 10 doesn't matter.
        QImage device(10, 10, QImage::Format_RGB32);
        // 100000 dots per metre are 100 dots per millimetre. The factor 100 on the box width and
        // the division by 100 further down both rest on this figure, so the three must change
        // together.
        device.setDotsPerMeterX(100000);
        // Qt turns a font size in points into dots with the vertical resolution, so this has to
        // equal the horizontal one, or the widths measured below would come out in the wrong
        // scale.
        device.setDotsPerMeterY(100000);
        QStringList wide;
        // Goes through the items of each page as they stand, headers and footers included, which
        // lines() leaves out. A long customer or job name in a page heading is therefore measured
        // too.
        for (const report::Page& page : doc.pages)
            for (const report::Item& item : page.items) {
                // Only texts with something in them can be too wide. Skipping the others also
                // exempts them from the page edge check below.
                if (item.kind != report::ItemKind::Text || item.text.isEmpty())
                    continue;
                const QFontMetricsF metrics(item.font, &device);
                // The height of 1e6 dots is ten metres, so height never limits the layout and only
                // the width is judged; a wrapped text that needs more lines than its box has room
                // for is not reported. Without word wrap the result is as wide as the whole line,
                // even past the box. With it the text breaks between words, and only a word wider
                // than the box sticks out.
                const QRectF painted =
                    metrics.boundingRect(QRectF(0, 0, item.rect.width() * 100, 1e6),
                                         int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0), item.text);
                // Back from dots to millimetres. The value is negative when the text is narrower
                // than its box.
                const double past = painted.width() / 100 - item.rect.width();
                // The allowance is 0.3 mm for boxes up to 60 mm wide and 0.5 % of the width beyond
                // that, so a box of 100 mm may be exceeded by 0.5 mm. The second condition looks
                // at the box and not the text: on a page 210 mm wide it must end by 200.1 mm. A
                // text listed for that reason alone can carry a negative figure in its message.
                if (past > std::max(0.3, item.rect.width() * 0.005) || item.rect.right() > doc.pageSize.width() - 9.9)
                    wide << QStringLiteral("%1 (%2 mm past)").arg(item.text).arg(past);
            }
        return wide;
    }
};

// The same three rows are grouped both ways round, so the sums check the grouping: Bob has 7.50 +
// 1.00 = 8.50 units and 75.00 + 20.00 = 95.00 cost, while TRN has 2.00 + 1.00 = 3.00 units and
// 40.00 + 20.00 = 60.00 cost. Gone's hour of filing would raise ADM from 75.00 to 85.00 if it
// slipped in.
TEST_F(LedgerLayouts, Overheads)
{
    // The column headings follow the title line in each of the four layouts, so each case puts its
    // own title in front of this list.
    const QStringList head{"Entry Date|Units|Cost|Description"};
    // Whole lists are compared in order, so a missing, doubled or misplaced line fails the case.
    // An empty code in the parameters means no selection: with TRN given and no staff member, both
    // Ann and Bob are listed.
    expectCases({
        // Gone's time is left out (no staff row); time on job cards never shows.
        {"by staff member", [](db::Connection& c) { return jobreports::TAllOverheadsForm::build(c, {1, {}, {}, {}, {}, kToDate}); },
         QStringList{"Harbour Marine|Overhead Ledger Report - Overheads by Employee|To : " + d(2028, 2, 29)} + head
             + QStringList{"ANN Ann Able", "Overhead : |TRN Training", d(2028, 2, 10) + "|2.00|40.00|First aid",
                           "Total this Overhead|2.00|40.00", "Total this Employee|2.00|40.00", "BOB Bob Brown",
                           "Overhead : |ADM Administration", d(2028, 2, 3) + "|7.50|75.00|Paperwork",
                           "Total this Overhead|7.50|75.00", "Overhead : |TRN Training",
                           d(2028, 1, 15) + "|1.00|20.00|Forklift course", "Total this Overhead|1.00|20.00",
                           "Total this Employee|8.50|95.00"}},
        {"by overhead", [](db::Connection& c) { return jobreports::TByOverheadsForm::build(c, {1, {}, {}, {}, {}, kToDate}); },
         QStringList{"Harbour Marine|Overhead Ledger Report - Employees by Overhead|To : " + d(2028, 2, 29)} + head
             + QStringList{"ADM Administration", "Employee :|BOB Bob Brown", d(2028, 2, 3) + "|7.50|75.00|Paperwork",
                           "Total this Employee|7.50|75.00", "Total this Overhead|7.50|75.00", "TRN Training",
                           "Employee :|ANN Ann Able", d(2028, 2, 10) + "|2.00|40.00|First aid",
                           "Total this Employee|2.00|40.00", "Employee :|BOB Bob Brown",
                           d(2028, 1, 15) + "|1.00|20.00|Forklift course", "Total this Employee|1.00|20.00",
                           "Total this Overhead|3.00|60.00"}},
        {"one overhead, every staff member",
         [](db::Connection& c) { return jobreports::TAllOverheadRptFm::build(c, {1, "TRN", {}, "Training", {}, kYear}); },
         QStringList{"Harbour Marine|Overhead Ledger Report - Selected Overhead|From : 01 March 2027 to 29 February 2028"}
             + head
             + QStringList{"TRN Training", "ANN Ann Able", d(2028, 2, 10) + "|2.00|40.00|First aid",
                           "Total this Employee|2.00|40.00", "BOB Bob Brown", d(2028, 1, 15) + "|1.00|20.00|Forklift course",
                           "Total this Employee|1.00|20.00", "Total this overhead|3.00|60.00"}},
        // 7.5 units print 07.50 on the line and 7.50 in the total.
        {"one overhead, one staff member",
         [](db::Connection& c) {
             // The names are handed over along with the codes, the overhead before the staff
             // member in both pairs. This heading shows the two names without their codes.
             return jobreports::TOverheadReportFm::build(c, {1, "ADM", "BOB", "Administration", "Bob Brown", kToDate});
         },
         // The heading is a title of the first page: the company, the print date and the page too.
         QStringList{"Printed on :|" + d(2028, 2, 29) + "|Harbour Marine|Page :|1|"
                     "Overhead Ledger Report for - Administration Bob Brown|For the period to 29 February 2028|OvhdRpt"}
             + head
             + QStringList{"Overhead :|ADM Administration", d(2028, 2, 3) + "|07.50|75.00|Paperwork", "Totals : |7.50|75.00"}},
    });
}

TEST_F(LedgerLayouts, MaterialsLedger)
{
    // Shared by the first three layouts. The fourth has no units column and spells out its own
    // headings. The billed mark at the end of each entry has no heading.
    const QString head = "Entry Date|Units|Cost|Charge";
    // The layouts differ in their masks: the three anodes on SMI01-4 print as 3 in the first
    // layout and as 3.00 in the second. Dates written with d() follow the workstation's short
    // format; those spelled out here are expected in just that form.
    expectCases({
        // The entry of a stock item not on file and the entry after the date are not listed.
        {"all entries", [](db::Connection& c) { return jobreports::TAllDisbReportForm::build(c, {1, {}, {}, kToDate}); },
         {"Materials Ledger (all Codes)  Report |To : " + d(2028, 2, 29), head, "SMI01-3|Outboard service",
          "ANODE Zinc anode", d(2028, 2, 10) + "|2|10.00|24.15|Not billed", "Total this item|10.00|24.15",
          "OIL Outboard oil", d(2027, 6, 30) + "|1|8.00|12.00|Billed", "Total this item|8.00|12.00",
          "Total this job :|18.00|36.15", "SMI01-4|Trailer lights", "ANODE Zinc anode",
          d(2028, 2, 20) + "|3|15.00|36.00|Not billed", "Total this item|15.00|36.00", "Total this job :|15.00|36.00",
          "Total material items : |33.00|72.15"}},
        {"one customer's job", [](db::Connection& c) { return jobreports::TSelClientDisbLedgerFm::build(c, {1, "SMI01-4", {}, kToDate}); },
         {"Materials Ledger Report - selected client's job|To : 29 February 2028", head, "SMI01-4 Trailer lights",
          "ANODE Zinc anode", "20 February 2028|3.00|15.00|36.00|Not billed", "Total this item|15.00|36.00",
          "Total this job :|15.00|36.00"}},
        // Both ends of the period count.
        {"one item on one job",
         [](db::Connection& c) {
             // The period starts and ends on the days of the two entries. If either end were left
             // out, one entry would go missing and the total would no longer be 10.00 + 6.00 =
             // 16.00 cost and 24.15 + 12.00 = 36.15 charge.
             return jobreports::TDisLedgerReportFm::build(c, {1, "SMI01-3", "ANODE", {QDate(2028, 2, 10), QDate(2028, 3, 2)}});
         },
         {"Materials Ledger Report - Selected item and project|From : " + d(2028, 2, 10) + " to " + d(2028, 3, 2), head,
          "SMI01-3|Outboard service", "ANODE Zinc anode", d(2028, 2, 10) + "|2|10.00|24.15|Not billed",
          d(2028, 3, 2) + "|1|6.00|12.00|Not billed", "Total |16.00|36.15"}},
        {"one item on every job", [](db::Connection& c) { return jobreports::TAllDisLedgerRptFm::build(c, {1, {}, "ANODE", kToDate}); },
         {"Materials Ledger Report - selected Item, all clients|To : " + d(2028, 2, 29), "Entry Date|Cost|Charge",
          "ANODE Zinc anode", "SMI01-3|Outboard service", "10 February 2028|10.00|24.15|Not billed",
          "Total this job|10.00|24.15", "SMI01-4|Trailer lights", "20 February 2028|15.00|36.00|Not billed",
          "Total this job|15.00|36.00", "Total this stock item :|25.00|60.15"}},
    });
    // GHOST does have an entry within the period, on 5 February 2028, but no stock item, so
    // nothing is left to list and the document has no page at all, not even headings.
    EXPECT_EQ(jobreports::TAllDisLedgerRptFm::build(*connection, {1, {}, "GHOST", kToDate}).pageCount(), 0);
    EXPECT_EQ(jobreports::TAllDisLedgerRptFm::build(*connection, {1, {}, "", kToDate}).pageCount(), 0);
}

// The totals of SMI01-4 tell which tables a layout joins. With nothing joined its cost is 100.00 +
// 40.00 + 50.00 = 190.00. The project layout drops the activity ZZZ but keeps the fork, giving
// 140.00. With both joined only the crane's 100.00 remains. Company 2 also has SRV and CRANE, so a
// join on the code without the company would print such rows twice.
TEST_F(LedgerLayouts, PlantLedger)
{
    // Starts on the day of the crane's first entry and ends on the day of its last, so both limits
    // must count for the total of 300.00. The lambda below refers to this local variable, which
    // works because expectCases builds the reports before it returns.
    const ReportPeriod craneDays{QDate(2028, 2, 1), QDate(2028, 3, 5)};
    expectCases({
        // Nothing joined: the plant item and the activity not on file print without a name.
        {"all entries", [](db::Connection& c) { return jobreports::TAllPltEntriesReport::build(c, {1, {}, {}, kToDate}); },
         {"Plant Ledger Report - all plant charges.|Plant ledger entries to : 29 February 2028|AllPltRpt",
          "Entry Date|Cost|Charge|Description", "SMI01-3 Outboard service", "SRV Servicing", "CRANE Mobile crane",
          "01 Feb 2028|150.00|225.00|Not billed|Lift outboard", "Total this activity|150.00|225.00",
          "Total this job|150.00|225.00", "SMI01-4 Trailer lights", "REP Repairs", "CRANE Mobile crane",
          "09 Feb 2028|100.00|150.00|Not billed|Crane lift", "Total this activity|100.00|150.00", "SRV Servicing", "FORK",
          "07 Feb 2028|40.00|60.00|Not billed|Forklift hire", "Total this activity|40.00|60.00", "ZZZ",
          "CRANE Mobile crane", "08 Feb 2028|50.00|75.00|Not billed|Crane, odd job", "Total this activity|50.00|75.00",
          "Total this job|190.00|285.00", "Total Plant ledger entries this period : |340.00|510.00"}},
        {"one project", [](db::Connection& c) { return jobreports::TSelectedClientPltLedgerForm::build(c, {1, "SMI01-4", {}, kToDate}); },
         {"Plant Ledger Report - selected project, all plant charges|To : " + d(2028, 2, 29),
          "Entry Date|Cost|Charge|Description", "SMI01-4 Trailer lights", "REP Repairs", "CRANE Mobile crane",
          "9 Feb 2028|100.00|150.00|Not billed|Crane lift", "Total this activity|100.00|150.00", "SRV Servicing", "FORK",
          "7 Feb 2028|40.00|60.00|Not billed|Forklift hire", "Total this activity|40.00|60.00",
          "Total this project :|140.00|210.00"}},
        {"one plant item, every job",
         [&](db::Connection& c) { return jobreports::TSelectedPlantallClientFm::build(c, {1, {}, "CRANE", craneDays}); },
         {"Plant charges ledger Report - selected plant item, all jobs|Entries from : 1 February 2028 to 5 March 2028",
          "Entry Date|Units|Cost|Charge|Description", "CRANE Mobile crane", "SMI01-3 Outboard service", "SRV Servicing",
          "1 Feb 2028|3.00|150.00|225.00|Not billed|Lift outboard", "5 Mar 2028|1.00|50.00|75.00|Not billed|Launch",
          "Total this activity|200.00|300.00", "Total this job :|200.00|300.00", "SMI01-4 Trailer lights", "REP Repairs",
          "9 Feb 2028|2.00|100.00|150.00|Not billed|Crane lift", "Total this activity|100.00|150.00",
          "Total this job :|100.00|150.00", "Total this plant item :|300.00|450.00"}},
        {"a plant item not on file on one job",
         [](db::Connection& c) { return jobreports::TSelClientandPlantRptFm::build(c, {1, "SMI01-4", "FORK", kToDate}); },
         {"Plant Ledger Report - selected plant item , and job|Entries to : 29 February 2028",
          "Entry Date|Units|Cost|Charge|Description", "FORK", "SMI01-4 Trailer lights", "SRV Servicing",
          "7 Feb 2028|2.00|40.00|60.00|Not billed|Forklift hire", "Totals this activity |40.00|60.00",
          "Totals this job :|40.00|60.00"}},
        // Plant items and activities joined: the fork and the odd job are left out; the crane
        // under two activities has a total under each.
        {"all plant items by activity", [](db::Connection& c) { return jobreports::TPlantJobCodeForm::build(c, {1, {}, {}, kToYearEnd}); },
         {"Plant Ledger Report - all plant items by activity|To : " + d(2028, 12, 31), "Entry Date|Units|Cost|Charge",
          "Activity :|REP Repairs", "Plant item|CRANE Mobile crane",
          "SMI01-4|09 February 2028|2.00|100.00|150.00|Not billed|Crane lift",
          "Total plant item : |CRANE|2.00|100.00|150.00", "Total for activity|REP|2.00|100.00|150.00",
          "Activity :|SRV Servicing", "Plant item|CRANE Mobile crane",
          "SMI01-3|01 February 2028|3.00|150.00|225.00|Not billed|Lift outboard",
          "SMI01-3|05 March 2028|1.00|50.00|75.00|Not billed|Launch", "Total plant item : |CRANE|4.00|200.00|300.00",
          "Total for activity|SRV|4.00|200.00|300.00", "Total Plant entries this period : |6.00|300.00|450.00"}},
        {"one plant item by activity", [](db::Connection& c) { return jobreports::TSelPltJobCodeForm::build(c, {1, {}, "CRANE", kToYearEnd}); },
         {"Plant Ledger Report - selected plant item by activity|To : " + d(2028, 12, 31), "Entry Date|Units|Cost|Charge",
          "Plant item :|CRANE Mobile crane", "Activity :|REP Repairs",
          "SMI01-4|09 February 2028|2.00|100.00|150.00|Not billed|Crane lift",
          "Total for activity |REP|2.00|100.00|150.00", "Activity :|SRV Servicing",
          "SMI01-3|01 February 2028|3.00|150.00|225.00|Not billed|Lift outboard",
          "SMI01-3|05 March 2028|1.00|50.00|75.00|Not billed|Launch", "Total for activity |SRV|4.00|200.00|300.00",
          "Total for plant item : |6.00|300.00|450.00"}},
        // A plant item without rows: its headings only.
        {"one plant item not on file by activity",
         [](db::Connection& c) { return jobreports::TSelPltJobCodeForm::build(c, {1, {}, "FORK", kToYearEnd}); },
         {"Plant Ledger Report - selected plant item by activity|To : " + d(2028, 12, 31), "Entry Date|Units|Cost|Charge"}},
    });
    // No plant entry falls in April 2028. This layout then gives no page, unlike the one by
    // activity above, which still prints its headings.
    EXPECT_EQ(jobreports::TAllPltEntriesReport::build(*connection, {1, {}, {}, {QDate(2028, 4, 1), QDate(2028, 4, 30)}}).pageCount(),
              0);
}

// Amounts of seven figures, units of four and the longest names and descriptions stay inside
// their columns in every layout.
TEST_F(LedgerLayouts, EveryLayoutsTextsFitTheirBoxes)
{
    // The phrase has 62 characters, so four of them make 248, just under the limit of 250. The
    // repeats join without a space, which makes "harbourMarine" the longest word that wrapping has
    // to cope with.
    const QString longName = QString("Marine engineering services and slipway of the eastern harbour").repeated(4).left(250);
    // Without a WHERE clause this reaches every job card. The planned dates lie inside the period
    // used below, so the schedules have jobs to print.
    connection->exec("UPDATE CLIJOBS SET DESC = ?, CLIJOBNO = ?, STARTDATE = '2028-02-01', ENDDATE = '2028-02-28'",
                     {longName, kBarCode});
    // The same name is cut to a different length for each table: 47 characters for customers, 45
    // for staff and 240 for stock items, while plant items take it whole.
    connection->exec("UPDATE CLIENTS SET FULLNAME = ?", {longName.left(47)});
    // The schedules print the name of a customer with its work-in-progress row.
    insert("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}});
    connection->exec("UPDATE TIMCODE SET EMPFULLNA = ?", {longName.left(45)});
    connection->exec("UPDATE MATERIALS SET MATDESC = ?", {longName.left(240)});
    connection->exec("UPDATE YUXPLANT SET PLTDESC = ?", {longName});
    // The check at the end of the loop wants the large amount in each layout, the schedules
    // included, so the job cards' own totals carry it as well as the ledger rows.
    connection->exec("UPDATE CLIJOBS SET TOTALCHARG = 9876543.21, YTDBILLED = 9876543.21, YTDPAID = 9876543.21");
    // From here on each ledger gets one oversized row on 16 February 2028. The codes are ones on
    // file, so layouts that join those tables list them too, and they match the codes selected in
    // the list of layouts below.
    labour("SMI01", "SMI01-4", "BOB", "SRV", QDate(2028, 2, 16), 9999.75, 9876543.21, 9876543.21, 0);
    materials("SMI01-4", "OIL", QDate(2028, 2, 16), 9999.75, 9876543.21, 9876543.21, 1);
    plantRow("SMI01-4", "CRANE", "SRV", QDate(2028, 2, 16), 9999.75, 9876543.21, 9876543.21, longName);
    // Overhead time is stored with a charge of zero, so the cost is the only large amount the
    // overhead layouts get from this row.
    overhead("BOB", "TRN", QDate(2028, 2, 16), 9999.75, 9876543.21, longName);
    invoice("SMI01", "SMI01-4", 2000, QDate(2028, 2, 16), 9876543.21, 0, 9876543.21);
    // Takes in the oversized rows and the planned dates. With both ends set, the headings have to
    // fit the longer "From ... to ..." wording as well.
    const ReportPeriod p{QDate(2026, 1, 1), QDate(2028, 9, 30)};
    // Each build takes a parameter struct of its own; wrapping the calls in functions without
    // arguments lets one loop run them. They refer to the locals above and to the fixture, so the
    // list must not outlive this test. The two schedules at the end take the folder instead of the
    // open connection. A new layout is only measured once it is added here.
    const QList<std::function<report::Document()>> layouts = {
        [&] { return jobreports::TCliTSAllRptFm::build(*connection, {1, false, {}, {}, "SMI01", longName, p.from, p.to}); },
        [&] { return jobreports::TClientTSUnbilledRptFm::build(*connection, {1, true, "SMI01-4", longName, {}, {}, p.from, p.to}); },
        [&] { return jobreports::TAllTSEntriesReport::build(*connection, {1, {}, p}); },
        [&] { return jobreports::TSelectedClientTSLedgerForm::build(*connection, {1, "SMI01-4", p}); },
        [&] { return jobreports::TSelectedEmployeeallClientFm::build(*connection, {1, "BOB", {}, p}); },
        [&] { return jobreports::TSelClientandEmployeeRptFm::build(*connection, {1, "BOB", "SMI01-4", p}); },
        [&] { return jobreports::TEmployeeJobCodeForm::build(*connection, {1, {}, {}, p}); },
        [&] { return jobreports::TSelEmpJobCodeForm::build(*connection, {1, "BOB", {}, p}); },
        [&] { return jobreports::TAllOverheadsForm::build(*connection, {1, {}, {}, {}, {}, p}); },
        [&] { return jobreports::TByOverheadsForm::build(*connection, {1, {}, {}, {}, {}, p}); },
        [&] { return jobreports::TOverheadReportFm::build(*connection, {1, "TRN", "BOB", "Training", longName.left(45), p}); },
        [&] { return jobreports::TAllOverheadRptFm::build(*connection, {1, "TRN", {}, "Training", {}, p}); },
        [&] { return jobreports::TAllDisbReportForm::build(*connection, {1, {}, {}, p}); },
        [&] { return jobreports::TSelClientDisbLedgerFm::build(*connection, {1, "SMI01-4", {}, p}); },
        [&] { return jobreports::TDisLedgerReportFm::build(*connection, {1, "SMI01-4", "OIL", p}); },
        [&] { return jobreports::TAllDisLedgerRptFm::build(*connection, {1, {}, "OIL", p}); },
        [&] { return jobreports::TAllPltEntriesReport::build(*connection, {1, {}, {}, p}); },
        [&] { return jobreports::TSelectedClientPltLedgerForm::build(*connection, {1, "SMI01-4", {}, p}); },
        [&] { return jobreports::TSelectedPlantallClientFm::build(*connection, {1, {}, "CRANE", p}); },
        [&] { return jobreports::TSelClientandPlantRptFm::build(*connection, {1, "SMI01-4", "CRANE", p}); },
        [&] { return jobreports::TPlantJobCodeForm::build(*connection, {1, {}, {}, p}); },
        [&] { return jobreports::TSelPltJobCodeForm::build(*connection, {1, {}, "CRANE", p}); },
        [&] { return jobreports::TJobsStartEndReptForm::build(folder, {1, p.from, p.to}); },
        [&] { return jobreports::TEmpJobsStartEndReptForm::build(folder, {1, "", false, {}, p}); },
    };
    using report::BandKind;
    for (const auto& build : layouts) {
        const report::Document doc = build();
        // The functions in the list have no names, so the title is what tells in a failure message
        // which layout was being checked.
        SCOPED_TRACE(doc.title.toStdString());
        // A document without pages has no texts and would pass the width check without proving
        // anything. As an ASSERT this ends the whole test, so the layouts after an empty one are
        // not tried.
        ASSERT_GT(doc.pageCount(), 0);
        const QStringList wide = textsPastTheirBox(doc);
        EXPECT_TRUE(wide.isEmpty()) << qPrintable(wide.join('\n'));
        // Set this variable to a folder to keep a PDF of each layout for looking at. Unset or
        // empty, nothing is written, and the result of the test does not depend on it.
        const QString keep = qEnvironmentVariable("JOBREPORT_SCREENSHOTS");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            // The title serves as the file name, so only layouts with different titles get files
            // of their own.
            report::exportPdf(doc, keep + "/" + doc.title + ".pdf");
        }
        const QString all = doc.texts().join('|');
        // Since the report cuts texts to their box, a shortened amount would pass the width check
        // unnoticed. Finding the figure whole at least once shows that the oversized data reached
        // the report and fits somewhere uncut. Both spellings are accepted because the masks print
        // amounts with or without thousands separators. The message is held to the first 400
        // characters.
        EXPECT_TRUE(all.contains("9,876,543.21") || all.contains("9876543.21")) << qPrintable(all.left(400));
    }
}

} // namespace
} // namespace jobreports_tests
