// The job schedules on job cards planned around the period's ends: the jobs listed and their
// order, each job's debtor sums (its own invoices only), the staff line of a job without staff
// and of a staff code not on file, the bar codes (drawn for the stored 13 digits, none for a job
// without one or with a code that is not 13 digits, read back off the printed page by a
// scanner), the staff schedule of one staff member, of all, of a code not on file, narrowed to a
// chosen job, and starting on 1 January 1900 without a From date.
#include <QFile>

#include "jobreports/JobScheduleReports.h"
#include "tests/jobreports/LedgerReportsFixture.h"

namespace jobreports_tests {
namespace {

class ScheduleReports : public LedgerReportsTest {
protected:
    void SetUp() override
    {
        LedgerReportsTest::SetUp();
        plan("SMI01-3", kBarCode, "BOB", 4, 1, QDate(2028, 2, 20), QDate(2028, 3, 7));
        plan("SMI01-4", "", "", 0, 0, QDate(2028, 2, 29), QDate(2028, 2, 29));
        plan("ZZ9-1", "123", "OLD", 2, 2, QDate(2028, 2, 25), QDate(2028, 3, 3));
        // Never finishing in a range: no planned finish.
        plan("SMI01-5", "", "BOB", 1, 0, QDate(2020, 1, 6), QDate());
        connection->exec("UPDATE CLIJOBS SET LOCATION1 = 'Marina berth 4', LOCATION2 = 'Pier road', LOCATION3 = 'Harbour', "
                         "TOTALCHARG = 412.50, YTDBILLED = 345.00, YTDPAID = 115.00 WHERE JOBNO = 'SMI01-3'");
        insert("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"}, {"PHONENUM", "09 555 0101"},
                          {"EMAILID", "john@smith.example"}});
        insert("CLIWIP", {{"COYCODE", "1"}, {"CLICODE", "ZZ9"}, {"CLIENTCOY", "ZZ9-1"}, {"PHONENUM", "07 555 0199"}});
    }

    void plan(const QString& jobNo, const QString& barCode, const QString& emp, int bay, int priority, const QDate& start,
              const QDate& end)
    {
        connection->exec("UPDATE CLIJOBS SET CLIJOBNO = ?, EMPCODE = ?, BAYNO = ?, PRIORITY = ?, STARTDATE = ?, ENDDATE = ? "
                         "WHERE JOBNO = ?",
                         {barCode, emp, bay, priority, start, end, jobNo});
    }

    static QStringList barCodes(const report::Document& doc)
    {
        QStringList codes;
        for (const report::Page& page : doc.pages)
            for (const report::Item& item : page.items)
                if (item.kind == report::ItemKind::Barcode)
                    codes << item.text;
        return codes;
    }
};

TEST_F(ScheduleReports, JobDatesListJobsFinishingInTheRangeWithTheirOwnDebtorSums)
{
    const report::Document doc = jobreports::TJobsStartEndReptForm::build(folder, {1, QDate(2028, 2, 29), QDate(2028, 3, 7)});
    EXPECT_EQ(lines(doc),
              QStringList({"Jobs schedule|Jobs planned to finish between " + d(2028, 2, 29) + " and " + d(2028, 3, 7),
                           "Client / Job|Planned start|Planned finish|Amount billed|Amount paid",
                           "SMI01   SMI01-4|John Smith|Trailer lights|Bay No. :  0|No staff member allocated.|Low priority|"
                           "29 Feb 2028|29 Feb 2028|0.00|0.00",
                           "ZZ9   ZZ9-1|Zed Zane|Rebuild|Bay No. :  2|That employee code cannot be found. Change it.|"
                           "High priority|25 Feb 2028|03 Mar 2028|57.50|0.00",
                           "SMI01   SMI01-3|John Smith|Outboard service|Bay No. :  4|Bob Brown|Medium priority|"
                           "20 Feb 2028|07 Mar 2028|345.00|115.00"}));
    // The bar code of SMI01-3 only: SMI01-4 has none and ZZ9-1's "123" is not 13 digits.
    EXPECT_EQ(barCodes(doc), QStringList{kBarCode});
    EXPECT_EQ(doc.warnings.size(), 1) << qPrintable(doc.warnings.join('|'));

    // The printed page: the scanner reads the 13 stored digits, and the digits show below the bars.
    const QString pdf = folders.path("jobdates.pdf");
    report::exportPdf(doc, pdf);
    EXPECT_EQ(testing_support::scannedCodes(pdf), QStringList{kBarCode});
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(text.contains("006381") && text.contains("333931")) << qPrintable(text);
    const QString keep = qEnvironmentVariable("JOBREPORT_SCREENSHOTS");
    if (!keep.isEmpty())
        QFile::copy(pdf, keep + "/job-dates.pdf");

    // A week without finishing jobs still prints its headings.
    const report::Document none = jobreports::TJobsStartEndReptForm::build(folder, {1, QDate(2028, 4, 1), QDate(2028, 4, 7)});
    EXPECT_EQ(lines(none), QStringList({"Jobs schedule|Jobs planned to finish between " + d(2028, 4, 1) + " and " + d(2028, 4, 7),
                                        "Client / Job|Planned start|Planned finish|Amount billed|Amount paid"}));
}

TEST_F(ScheduleReports, StaffScheduleOfOneStaffMemberOrAllByPlannedStart)
{
    const QString head = "Client / Job|Planned start|Balance charged|Y.T. D. Billed|Y.T.D.  Paid";
    const QString smi3 = "SMI01   SMI01-3|John Smith|Outboard service|Marina berth 4|09 555 0101|Pier road|john@smith.example|"
                         "Harbour|Bay No. :  4|Medium priority|20 Feb 2028|412.50|345.00|115.00";
    const QString smi4 = "SMI01   SMI01-4|John Smith|Trailer lights|09 555 0101|john@smith.example|Bay No. :  0|Low priority|"
                         "29 Feb 2028|0.00|0.00|0.00";
    const QString zz9 = "ZZ9   ZZ9-1|Zed Zane|Rebuild|07 555 0199|Bay No. :  2|High priority|25 Feb 2028|0.00|0.00|0.00";
    const QString smi5 = "SMI01   SMI01-5|John Smith|Hull survey|09 555 0101|john@smith.example|Bay No. :  1|Low priority|"
                         "06 Jan 2020|0.00|0.00|0.00";
    const jobreports::ReportPeriod february{QDate(2028, 2, 1), QDate(2028, 2, 29)};
    const jobreports::ReportPeriod toDate{{}, QDate(2028, 2, 29)};
    const QString febLine = "For jobs starting between  " + d(2028, 2, 1) + " and  " + d(2028, 2, 29);
    expectCases({
        {"one staff member", [&](db::Connection&) { return jobreports::TEmpJobsStartEndReptForm::build(folder, {1, "BOB", false, {}, february}); },
         {"Projects schedule|" + febLine + "|Jobs manager:  BOB Bob Brown", head, smi3}},
        // Every staff member's jobs, in planned start order, with an empty manager line.
        {"all staff", [&](db::Connection&) { return jobreports::TEmpJobsStartEndReptForm::build(folder, {1, "", false, {}, february}); },
         {"Projects schedule|" + febLine, head, smi3, zz9, smi4}},
        {"a code not on file", [&](db::Connection&) { return jobreports::TEmpJobsStartEndReptForm::build(folder, {1, "NED", false, {}, february}); },
         {"Projects schedule|" + febLine + "|Jobs manager:  NED ", head}},
        // Without a From date the schedule starts on 1 January 1900.
        {"no From date", [&](db::Connection&) { return jobreports::TEmpJobsStartEndReptForm::build(folder, {1, "BOB", false, {}, toDate}); },
         {"Projects schedule|For jobs starting between  " + d(1900, 1, 1) + " and  " + d(2028, 2, 29)
              + "|Jobs manager:  BOB Bob Brown",
          head, smi5, smi3}},
        // A job chosen in the dialog narrows the schedule to that job.
        {"a chosen job", [&](db::Connection&) { return jobreports::TEmpJobsStartEndReptForm::build(folder, {1, "", true, "ZZ9-1", february}); },
         {"Projects schedule|" + febLine, head, zz9}},
    });
    EXPECT_EQ(barCodes(jobreports::TEmpJobsStartEndReptForm::build(folder, {1, "", false, {}, february})), QStringList{kBarCode});
}

} // namespace
} // namespace jobreports_tests
