// The job ledger balances, the manager's and the work-type reports: each job's figures over
// periods that put SMI01-3's rows inside, on and outside their ends, the grand totals as the
// sums of the jobs' figures, and the detailed manager's report read back from PDF.
#include <functional>

#include <QList>

#include "jobreports/JobBalancesReport.h"
#include "jobreports/ManagerReports.h"
#include "jobreports/WorkTypeReport.h"
#include "platform/report/Format.h"
#include "tests/jobreports/JobReportsFixture.h"

namespace jobreports_tests {
namespace {

using jobreports::ReportPeriod;

// The texts that follow each of `captions`, searched from the first text `from` on.
QStringList valuesAfter(const QStringList& texts, const QStringList& captions, const QString& from = {})
{
    // Starting at `from`, a job number, skips the blocks of jobs printed before it, which carry
    // the same captions.
    int at = from.isEmpty() ? 0 : int(texts.indexOf(from));
    QStringList values;
    for (const QString& caption : captions) {
        // Each search goes on from the caption found before it, so `captions` must stand in the
        // order the report prints them. The whole text is compared, trailing blanks included:
        // "Work in Progress : " does not find "Work in Progress :".
        at = int(texts.indexOf(caption, at));
        // A caption that is not there, or has no text after it, still gets an entry, so that
        // values keep the places of their captions and the comparison shows which one failed.
        values << (at >= 0 && at + 1 < texts.size() ? texts.at(at + 1) : QStringLiteral("<missing>"));
        // Qt counts a negative start from the end of the list, so after a miss the next caption is
        // searched from the first text instead.
        if (at < 0)
            at = 0;
    }
    return values;
}

// One period and the texts expected for it. `job` holds them as printed, "$" included, in the
// order of the test's block captions.
struct FiguresCase {
    const char* name;
    ReportPeriod period;
    QStringList job;  // SMI01-3's five figures (and the summary layout's paid)
};

// The month right after the 29 February 2028 on which the other two periods end, so rows dated up
// to then fall outside it.
const ReportPeriod kMarch{QDate(2028, 3, 1), QDate(2028, 3, 31)};

// Runs one report over several periods and checks it in two ways: SMI01-3's block against fixed
// texts, and the grand totals against sums of the blocks printed in the same document. A new job
// in the fixture that these reports print must also be named in expectCases, or the totals no
// longer agree with the sums.
class BalanceReports : public JobReportsTest {
protected:
    // Each job's figures and the grand totals: the totals are the sums of the jobs' figures.
    void expectFigures(const report::Document& doc, const QString& firstJob, const QStringList& blockCaptions,
                       const QStringList& summaryCaptions, const QStringList& expected, const QStringList& otherJobs)
    {
        const QStringList texts = doc.texts();
        EXPECT_EQ(valuesAfter(texts, blockCaptions, firstJob), expected);
        // Totals are paired with block figures by place, not by caption, since the two wordings
        // differ ("Total paid by client: " and "Total paid :"). Both caption lists must therefore
        // have the same length and order.
        QList<double> totals(summaryCaptions.size(), 0.0);
        for (const QString& job : QStringList{firstJob} + otherJobs) {
            const QStringList values = valuesAfter(texts, blockCaptions, job);
            for (int i = 0; i < values.size(); ++i)
                totals[i] += QString(values.at(i)).remove('$').remove(',').toDouble();
        }
        // The grand totals follow the last text of this wording, which has two blanks before its
        // colon. If it is absent, the ASSERT leaves this method only, and the caller goes on to
        // its next period.
        const int summary = int(texts.lastIndexOf("Total Balances  :"));
        ASSERT_GE(summary, 0);
        // Cutting the list here keeps the search out of the job blocks, where some captions are
        // worded the same.
        const QStringList grand = valuesAfter(texts.mid(summary), summaryCaptions);
        // The sums are made in doubles, so they are compared within a tenth of a cent rather than
        // exactly.
        for (int i = 0; i < grand.size(); ++i)
            EXPECT_NEAR(QString(grand.at(i)).remove('$').remove(',').toDouble(), totals.at(i), 0.001)
                << qPrintable(summaryCaptions.at(i));
    }
    // Each case's report of Bob's jobs (or the SVC work type's), SMI01-3's block and the totals.
    template <size_t N>
    void expectCases(const FiguresCase (&cases)[N], const std::function<report::Document(const ReportPeriod&)>& build,
                     const QStringList& block, const QStringList& summary)
    {
        // The array is taken by reference to keep its length N, so a test can add a period without
        // giving a count.
        for (const FiguresCase& c : cases) {
            SCOPED_TRACE(c.name);
            expectFigures(build(c.period), "SMI01-3", block, summary, c.job, {"SMI01-4", "SMI01-5"});
        }
    }
};

TEST_F(BalanceReports, ManagersSummaryFigures)
{
    // The trailing blanks in some captions are part of the printed text and must stay.
    const QStringList block = {"Work in Progress - unbilled : ", "Margin (Charge - Cost) :", "Total Balance :",
                               "Total billed :", "Client Balance :", "Total paid by client: "};
    const QStringList summary = {"Work in Progress - unbilled :", "Margin (Charge - Cost) :", "Total Balance :",
                                 "Total billed :", "Client Balance :", "Total paid :"};
    // Invoices, receipts and write-offs as entered (GST included); unbilled labour and materials
    // whatever their date, unbilled plant of the period only.
    const FiguresCase cases[] = {
        {"to date", kToDate, {"$474.15", "$171.65", "$462.15", "$115.00", "$80.50", "$115.00"}},
        {"year", kYear, {"$474.15", "$156.65", "$440.15", "$115.00", "$103.50", "$115.00"}},
        {"after", kMarch, {"$324.15", "$46.00", "$132.00", "$57.50", "$57.50", "$57.50"}},
    };
    // Unbilled labour and materials are the same in each period, so the 150.00 between $474.15 and
    // $324.15 is the difference in plant alone.
    expectCases(
        cases, [this](const ReportPeriod& p) { return jobreports::TManAllClientBalanceForm::build(*connection, {1, "BOB", p}); },
        block, summary);
}

TEST_F(BalanceReports, ManagersDetailedFigures)
{
    const QStringList block = {"Work in Progress : ", "Charge - Cost :", "Total Balance :", "Total Due :",
                               "Project Balance :"};
    // The last figure is "Project Balance" in a job's block and "Job Balance" in the totals; they
    // are matched by being fifth in both lists.
    const QStringList summary = {"Work in Progress :", "Charge - Cost :", "Total Balance :", "Total Due :",
                                 "Job Balance :"};
    // What is due is what was billed less paid and written off.
    const FiguresCase cases[] = {
        {"to date", kToDate, {"$474.15", "$171.65", "$462.15", "$80.50", "$80.50"}},
        {"year", kYear, {"$474.15", "$156.65", "$440.15", "$103.50", "$103.50"}},
        {"after", kMarch, {"$324.15", "$46.00", "$132.00", "$57.50", "$57.50"}},
    };
    // For the year, 230.00 billed less 115.00 paid and 11.50 written off leaves $103.50 due. To
    // date 34.50 is written off, which leaves $80.50.
    expectCases(
        cases, [this](const ReportPeriod& p) { return jobreports::TManIncomeForm1::build(*connection, {1, "BOB", p}); },
        block, summary);
}

TEST_F(BalanceReports, WorkTypeFigures)
{
    const QStringList block = {"Work in Progress : ", "Charge minus Cost :", "Total Balance :", "Total Due :",
                               "Client Balance :"};
    const QStringList summary = {"Work in Progress :", "Charge - Cost :", "Total Balance :", "Total Due :",
                                 "Client Balance :"};
    // Invoices, receipts and write-offs without GST: the receipt of 115.00 with 15.00 GST lowers
    // the due and the balance by 100.00.
    const FiguresCase cases[] = {
        {"to date", kToDate, {"$474.15", "$171.65", "$466.65", "$100.00", "$366.65"}},
        {"year", kYear, {"$474.15", "$156.65", "$441.65", "$100.00", "$341.65"}},
        {"after", kMarch, {"$324.15", "$46.00", "$132.00", "$50.00", "$82.00"}},
    };
    // Here the client balance is the total balance less the due: 466.65 - 100.00 = 366.65 to date,
    // and 132.00 - 50.00 = 82.00 for March.
    expectCases(
        cases, [this](const ReportPeriod& p) { return jobreports::TWTReport1Form::build(*connection, {1, "SVC", p}); },
        block, summary);
}

// The expected parts run captions and values together, so they check the order of rows and columns
// as well as the amounts. Rows dated 1 March 2027 and 29 February 2028, the period's two ends, are
// both listed.
TEST_F(BalanceReports, ManagersDetailedReportListsTheJobsRowsOfThePeriod)
{
    // The charges listed for SMI01-3 add up to 157.50 + 36.15 + 225.00 = 418.65, yet work in
    // progress is $474.15, because it also counts unbilled labour and materials dated outside the
    // period.
    const QString text = printed(jobreports::TManIncomeForm1::build(*connection, {1, "BOB", kYear}));
    for (const QString part :
         {"Harbour Marine", "RespCli1R", "Client jobs of BOB Bob Brown Detailed Report.", "Client SMI01-3 Outboard service",
          "Billing Details Invoice No. Date Amount 1042 31 Jan 2028 230.00 Total billed : 230.00",
          "Payment Details Invoice No. Pay Date Amount paid 1042 28 Feb 2028 115.00 Total Paid : 115.00",
          "Write Off Details Entry Date Amount 15 Feb 2028 11.50 Total Written off : 11.50",
          "Timesheet Details Employee Entry Date Cost Charge BOB 1 Mar 2027 45.00 67.50 BOB 29 Feb 2028 60.00 90.00 "
          "Total timesheet charges : 157.50",
          "Materials details Entry Date Charge ANODE Zinc anode 10 Feb 2028 24.15 OIL Outboard oil 30 Jun 2027 12.00 "
          "Materials Total : 36.15",
          "Plant ledger details Entry date Charge CRANE Lift outboard 01 February 2028 225.00 Plant ledger total : 225.00",
          "Client Balances : Work in Progress : $474.15",
          // SMI01-4's rows start from zero.
          "Client SMI01-4 Trailer lights Timesheet Details Employee Entry Date Cost Charge BOB 1 Feb 2028 12.00 20.00 "
          "Total timesheet charges : 20.00"})
        EXPECT_TRUE(text.contains(part)) << qPrintable(part) << "\n" << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("From : %1 to %2")
                                  .arg(report::shortDate(QDate(2027, 3, 1)),
                                       report::shortDate(QDate(2028, 2, 29)))))
        << qPrintable(text);
    // These are looked for in the whole text, so a new fixture row that prints one of them
    // anywhere, even inside a longer number, fails the test.
    for (const QString part : {"Old scratch", "31 Dec 2026", "Launch", "9000", "Zed Zane"})
        EXPECT_FALSE(text.contains(part)) << qPrintable(part);
}

// A staff member with no jobs gets a document of no pages from both manager's reports, not a page
// of zero totals.
TEST_F(BalanceReports, ManagersSummaryTitleAndAStaffMemberWithoutJobs)
{
    const report::Document doc = jobreports::TManAllClientBalanceForm::build(*connection, {1, "BOB", kToDate});
    const QStringList texts = doc.texts();
    EXPECT_TRUE(texts.contains("Client jobs of BOB Bob Brown.  Summary Report.")) << qPrintable(texts.join("|"));
    EXPECT_TRUE(texts.contains("The period to : " + report::shortDate(QDate(2028, 2, 29))));
    EXPECT_TRUE(texts.contains("RespCl3R"));
    EXPECT_FALSE(texts.contains("ZZ9-1")) << "Ann's job";
    // NED is added only now and given no job, so the empty result comes from the missing jobs and
    // not from an unknown staff code.
    staff("NED", "Ned Nobody");
    EXPECT_EQ(jobreports::TManAllClientBalanceForm::build(*connection, {1, "NED", kToDate}).pageCount(), 0);
    EXPECT_EQ(jobreports::TManIncomeForm1::build(*connection, {1, "NED", kToDate}).pageCount(), 0);
}

// The printed title says "Enabled jobs" although disabled ones are listed too; the test holds the
// report to both.
TEST_F(BalanceReports, WorkTypeListsDisabledJobsTooUnderItsTitle)
{
    const report::Document doc = jobreports::TWTReport1Form::build(*connection, {1, "SVC", kYear});
    const QStringList texts = doc.texts();
    EXPECT_TRUE(texts.contains("Enabled jobs of SVC Service Summary Report.")) << qPrintable(texts.join("|"));
    for (const QString job : {"SMI01-3", "SMI01-4", "SMI01-5"})
        EXPECT_TRUE(texts.contains(job)) << qPrintable(job);
    EXPECT_FALSE(texts.contains("ZZ9-1"));
    // One "Job Card :" for each of the three jobs: none is printed twice and no fourth one
    // appears.
    EXPECT_EQ(texts.count("Job Card :"), 3);
    const QString to = jobreports::TWTReport1Form::build(*connection, {1, "SVC", kToDate}).texts().join("|");
    EXPECT_TRUE(to.contains("For the period to : " + report::shortDate(QDate(2028, 2, 29))));
    insert("JOBTYPE", {{"COYCODE", 1}, {"TYPECODE", "NEW"}, {"TYPEDESC", "Nothing yet"}});
    EXPECT_EQ(jobreports::TWTReport1Form::build(*connection, {1, "NEW", kToDate}).pageCount(), 0);
}

// A job's balance is its timesheet, plant and materials charges less what was paid and written
// off: for SMI01-3, 235.50 + 225.00 + 36.15 - 115.00 - 34.50 = 347.15. The last line adds up the
// jobs of all customers, 347.15 + 20.00 + 0.00 + 80.00 = 447.15.
TEST_F(BalanceReports, LedgerBalancesOfEveryCustomersJobsUpToTheDate)
{
    const report::Document doc = jobreports::TCliJobBalancesReport::build(*connection, {1, QDate(2028, 2, 29)});
    const QString text = printed(doc);
    for (const QString part :
         {"Harbour Marine Job balances to : 29 February 2028 Client Job Ledger Balances - all ledger entries",
          "___Ledgers - charged and chargeable___", "___________Less___________",
          "Client / Job card Timesheet Plant Materials Paid Written off Balance",
          // A customer without job cards: its line only.
          "LEE Lee Long SMI01 John Smith",
          // Billed and unbilled alike up to the date, the staff member not on file too; paid on the
          // invoices dated up to it.
          "SMI01-3 Outboard service 235.50 225.00 36.15 115.00 34.50 347.15",
          "SMI01-4 Trailer lights 20.00 0.00 0.00 0.00 0.00 20.00",
          "SMI01-5 Hull survey 0.00 0.00 0.00 0.00 0.00 0.00", "ZZ9 Zed Zane ZZ9-1 Rebuild 80.00",
          "Total Balances : 335.50 225.00 36.15 115.00 34.50 447.15"})
        EXPECT_TRUE(text.contains(part)) << qPrintable(part) << "\n" << qPrintable(text);
    EXPECT_FALSE(text.contains("9000"));
}

// Unlike the manager's and work-type reports, which have no pages when there is nothing to list,
// this one prints its headings and a line of zero totals.
TEST_F(BalanceReports, LedgerBalancesOfACompanyWithoutCustomersStillPrintAPage)
{
    const report::Document doc = jobreports::TCliJobBalancesReport::build(*connection, {2, QDate(2028, 2, 29)});
    // An ASSERT, since the texts checked below can only come from a printed page.
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = doc.texts().join(" ");
    EXPECT_TRUE(text.contains("Other Marine Job balances to : 29 February 2028")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Client / Job card"));
    EXPECT_TRUE(text.contains("Total Balances : 0.00 0.00 0.00 0.00 0.00 0.00")) << qPrintable(text);
}

} // namespace
} // namespace jobreports_tests
