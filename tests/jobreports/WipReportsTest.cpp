// The work-in-progress reports read back from PDF: one job up to a date and between two dates
// (rows on both period ends in, rows outside out, whatever is unbilled counted in what is still
// to bill), and every job of the company, each on a page of its own with its totals restarting.
// Receipts, write-offs, invoices and notes count without GST, and a job's credit and debit notes
// are found through the invoices they were written against.
#include "jobreports/WipReports.h"
#include "tests/jobreports/JobReportsFixture.h"

namespace jobreports_tests {
namespace {

using jobreports::TAllWIPReportForm;
using jobreports::TClientWIPReportForm;

class WipReports : public JobReportsTest {
protected:
    static jobreports::WipChoice oneJob(const QDate& from = {})
    {
        return {1, "SMI01", "SMI01-3", {from, QDate(2028, 2, 29)}};
    }
    static void expectAll(const QString& text, const QStringList& parts)
    {
        for (const QString& part : parts)
            EXPECT_TRUE(text.contains(part)) << qPrintable(part) << "\n" << qPrintable(text);
    }
    static void expectNone(const QString& text, const QStringList& parts)
    {
        for (const QString& part : parts)
            EXPECT_FALSE(text.contains(part)) << qPrintable(part);
    }
};

TEST_F(WipReports, OneJobUpToTheToDate)
{
    const report::Document doc = TClientWIPReportForm::build(*connection, oneJob());
    const QString text = printed(doc);
    expectAll(text,
              {"Printed on :", "Page : 1", "Client's Job Progress Report Harbour Marine",
               "Entries to : 29 February 2028", "Client : John Smith", "Job card : SMI01-3 Outboard service",
               // Every unbilled charge, also after the To date: labour 213.00, materials 36.15, plant 300.00.
               "Total yet to bill : 549.15", "Current Estimate/Quote : 500.00",
               "********** Timesheet Ledger Entries ********** Entry Date Status Units Cost Charge",
               "Activity : REP Repairs Bob Brown 1 Mar 2027 Billed 1.50 45.00 67.50 Labour total : 1.50 45.00 67.50",
               "Activity : SRV Servicing Ann Able 31 Dec 2026 Not billed 1.00 30.00 45.00",
               "Bob Brown 29 Feb 2028 Not billed 2.00 60.00 90.00 Labour total : 3.00 90.00 135.00",
               "Timesheet charges total : 202.50",
               "Plant item : CRANE Mobile crane Lift outboard 01 February 2028 Not billed 3.00 150.00 225.00",
               "Item totals : 150.00 225.00 Plant ledger totals : 225.00",
               "Materials Code : ANODE Zinc anode 10 Feb 2028 Not billed 2.00 10.00 24.15 Item total : 10.00 24.15",
               "Materials Code : OIL Outboard oil 30 Jun 2027 Billed 1.00 8.00 12.00",
               "Materials Ledger Total : 36.15 Closing Balance : 463.65",
               "Written off ********** Date Amount Old scratch 1 Jan 2026 23.00 Goodwill 15 Feb 2028 11.50 34.50",
               "Invoiced to Date ********** Date Amount 1042 31 Jan 2028 200.00 200.00",
               "Credits/Debits ********** Date Type Amount Discount 20 Feb 2028 Credit 20.00 Freight 21 Feb 2028 Debit 10.00 10.00",
               "Payment for invoice 1042 28 Feb 2028 100.00 100.00",
               // Due: 200.00 billed less 10.00 net credit and 100.00 paid; balance: ledgers 429.15 less billed.
               "Billing C/Fwd : 12.50 Total Due : 90.00 Client's Balance : 229.15"});
    // After the To date, a staff member not on file, another company, another job's note.
    expectNone(text, {"1 Mar 2028", "2 Mar 2028", "Launch", "1050", "33.00", "9000", "Rebate"});
}

TEST_F(WipReports, OneJobBetweenTwoDatesTakesBothEnds)
{
    const QString text = printed(TClientWIPReportForm::build(*connection, oneJob(QDate(2027, 3, 1))));
    expectAll(text, {"Entries between : 1 March 2027 and 29 February 2028", "Bob Brown 1 Mar 2027 Billed",
                     "Bob Brown 29 Feb 2028", "Timesheet charges total : 157.50", "Total yet to bill : 549.15",
                     "Closing Balance : 418.65", "Goodwill 15 Feb 2028 11.50 11.50",
                     "Total Due : 90.00 Client's Balance : 207.15"});
    expectNone(text, {"Ann Able", "Old scratch"});
}

TEST_F(WipReports, AJobWithoutLedgerChargesShowsBilledLessPaidAndCredits)
{
    // Only the invoice, a receipt and the notes fall in this period: the balance is what was
    // billed less paid and less the net credit (the debit note added back).
    connection->exec("UPDATE MATLEDG SET MATDATE = '2028-03-20' WHERE MATCODE = 'ANODE' AND MATDATE = '2028-02-10'");
    connection->exec("UPDATE PLTLEDGER SET ENTRYDATE = '2028-03-20' WHERE DESCR = 'Lift outboard'");
    connection->exec("UPDATE WRITEOFF SET ENT_DATE = '2028-03-20' WHERE NARRATIVE = 'Goodwill'");
    const QString billed =
        printed(TClientWIPReportForm::build(*connection, {1, "SMI01", "SMI01-3", {QDate(2028, 1, 20), QDate(2028, 2, 28)}}));
    expectNone(billed, {"Timesheet Ledger Entries", "Plant ledger entries", "Materials Ledger Entries", "Written off"});
    expectAll(billed, {"Total Due : 90.00 Client's Balance : 90.00"});
}

TEST_F(WipReports, AJobNotOnFileMakesNoPage)
{
    EXPECT_EQ(TClientWIPReportForm::build(*connection, {1, "SMI01", "SMI01-9", {{}, QDate(2028, 2, 29)}}).pageCount(), 0);
    EXPECT_EQ(TClientWIPReportForm::build(*connection, {1, "ZZ9", "SMI01-3", {{}, QDate(2028, 2, 29)}}).pageCount(), 0);
}

TEST_F(WipReports, AllJobsEachOnItsOwnPageWithTotalsRestarting)
{
    const report::Document doc = TAllWIPReportForm::build(*connection, {1, {}, {}, {{}, QDate(2028, 2, 29)}});
    // SMI01-3 takes two pages; SMI01-4, SMI01-5 and ZZ9-1 one each, in customer and job order.
    ASSERT_EQ(doc.pageCount(), 5);
    const QStringList jobs = {"SMI01-3", "SMI01-3", "SMI01-4", "SMI01-5", "ZZ9-1"};
    for (int page = 0; page < doc.pageCount(); ++page)
        EXPECT_EQ(doc.texts(page).contains(jobs.at(page)), page != 1) << page;
    const QString first = printed(doc);
    expectAll(first, {"Client's Work In Progress Entries to : 29 February 2028 Harbour Marine", "Total yet to bill 549.15",
                      "Labour units Entry Date Units Cost Charge", "Timesheet Total : 202.50",
                      "Plant item : CRANE Mobile crane 01 February 2028 Not billed 3 150.00 225.00 150.00 225.00",
                      "Ledgers closing balance : 463.65",
                      // Write-offs less their GST: 20.00 and 10.00.
                      "Write Offs ********** Date Amount Old scratch 1 Jan 2026 20.00 Goodwill 15 Feb 2028 10.00 30.00",
                      "Billed to Date", "Credit/Debit notes",
                      // The receipt counts without its GST, as the invoices do: 200.00 - (10.00 + 100.00).
                      "Total Due : 90.00 Client's Job Balance : 233.65",
                      // SMI01-4's labour alone: nothing of SMI01-3 carried over.
                      "Timesheet Total : 20.00 Billing C/Fwd : 0.00 Total Due : 0.00 Client's Job Balance : 20.00",
                      // SMI01-5: its band and a summary of zeros.
                      "Job card : SMI01-5 Hull survey Total yet to bill 0.00 Current Estimate/Quote : 0.00 Billing C/Fwd : "
                      "0.00 Total Due : 0.00 Client's Job Balance : 0.00",
                      // ZZ9-1's credit note, written against its invoice 1060.
                      "Rebate 25 Feb 2028 Credit 10.00 10.00", "Total Due : 40.00 Client's Job Balance : 30.00"});
    EXPECT_EQ(doc.texts(4).count("Client's Work In Progress"), 0) << "the title prints once";
}

TEST_F(WipReports, AllJobsOfACompanyWithoutJobsMakeNoPage)
{
    EXPECT_EQ(TAllWIPReportForm::build(*connection, {2, {}, {}, {{}, QDate(2028, 2, 29)}}).pageCount(), 0);
}

} // namespace
} // namespace jobreports_tests
