// Billing a job card from its ledgers: the invoice's lines, tax and receivable, the rows marked
// billed up to the bill-to date, the job card's totals, the withheld amount and the write-off,
// and a failure that leaves nothing changed.
#include <gtest/gtest.h>

#include <QProcess>

#include "invoicing/JobBilling.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "support/Workers.h"
#include "tests/invoicing/InvoicingFixture.h"
#include "tests/invoicing/workers/InvoiceWorkers.h"

namespace invoicing_tests {
namespace {

using invoicing::JobBillingRequest;
using invoicing::JobBillingResult;

// Joins the card to its ledger rows: the three ledgers hold it in LNKCLIJOB, CLIJOBS and DEBTORS
// in CLIJOBLINK. It is the request's job number SMI01-3 with "-1-0" added, the same pattern
// addJobs uses, so a change here must keep the two in step.
const QString kJobCardLink = "SMI01-3-1-0";

// Each test fills the ledgers through labour, material and plant, sets card amounts with setJob,
// runs billJob on the fixture's connection and reads the tables back with lines, job and unbilled.
// The helpers all write to the one job card, so whatever a test adds is picked up by its next
// billing unless it is dated after the bill-to date.
class JobBillingTest : public InvoicingTest {
protected:
    // The base set-up runs first because addRow writes through what it prepares. CRANE gets a
    // plant record here and OLDCRANE gets none, which the itemised test relies on to see a plant
    // row whose item is missing.
    void SetUp() override
    {
        InvoicingTest::SetUp();
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Mobile crane"}, {"CHARGERATE", 40.0},
                            {"TYPE", "Hour"}});
    }

    // Adds one unbilled labour row. BILLED starts at 0 because billing selects and then marks on
    // that flag; charge is the row's whole amount, not a rate, so 4 units at 100.00 bill 100.00.
    void labour(const QString& emp, const QDate& date, double units, double charge, double cost = 0,
                const QString& desc = "Service")
    {
        addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMI01-3"}, {"LNKCLIJOB", kJobCardLink}, {"CLICODE", "SMI01"},
                            {"CLIENTCOY", "SMI01-1"}, {"EMPCODE", emp}, {"ENTRYDATE", date}, {"UNITS", units},
                            {"CHARAMT", charge}, {"COSTAMT", cost}, {"DESCR", desc}, {"BILLED", 0}});
    }
    // Adds one unbilled stock row, whose flag is MATBILLED rather than BILLED. The unit price is
    // worked back from the charge, 15.00 / 3 = 5.00, with zero units guarded against a division by
    // zero; a return has both units and charge negative and so keeps a positive price.
    void material(const QString& code, const QDate& date, double units, double charge, double cost = 0)
    {
        addRow("MATLEDG", {{"COYCODE", "1"}, {"CLIJOBNO", "SMI01-3"}, {"LNKCLIJOB", kJobCardLink}, {"CLICODE", "SMI01"},
                           {"MATCODE", code}, {"MATDATE", date}, {"MATUNITS", units}, {"MATCHARGE", charge},
                           {"MATCOST", cost}, {"UNITPRICE", units != 0 ? charge / units : 0}, {"MATBILLED", 0}});
    }
    // Adds one unbilled plant row. Its description is fixed as "Lift", the text an itemised line
    // falls back to when the plant code has no record.
    void plant(const QString& code, const QDate& date, double units, double charge, double cost = 0)
    {
        addRow("PLTLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMI01-3"}, {"LNKCLIJOB", kJobCardLink}, {"CLICODE", "SMI01"},
                             {"PLTCODE", code}, {"ENTRYDATE", date}, {"UNITS", units}, {"CHARAMT", charge},
                             {"COSTAMT", cost}, {"DESCR", "Lift"}, {"BILLED", 0}});
    }
    // The column name is joined into the SQL because a placeholder can stand only for a value, so
    // pass nothing but literal column names here and in job().
    void setJob(const QString& field, double value)
    {
        connection->exec("UPDATE CLIJOBS SET " + field + " = ? WHERE CLIJOBLINK = ?", {value, kJobCardLink});
    }
    double job(const QString& field) { return number("SELECT " + field + " FROM CLIJOBS WHERE CLIJOBLINK = ?", {kJobCardLink}); }

    // Builds the request the tests share, with a bill-to date of 28 February 2026 that itself
    // counts as billable. The adjustment is an amount on top of the ledgers: a caller that wants
    // the card's withheld amount invoiced passes it here, as the first test does with 30.00.
    JobBillingRequest request(bool itemised, double adjustment = 0)
    {
        JobBillingRequest r;
        r.coyCode = 1;
        r.clientCoy = "SMI01-1";
        r.jobNo = "SMI01-3";
        r.billTo = QDate(2026, 2, 28);
        r.dueDate = QDate(2026, 3, 30);
        r.itemised = itemised;
        r.adjustment = sys::Money::fromDouble(adjustment);
        return r;
    }

    struct Line {
        int no;
        QString desc;
        double amount;
    };
    // Reads an invoice's lines back in line-number order, so that the tests can match them by
    // position; without the ORDER BY the rows could come in another order.
    QList<Line> lines(const QString& invoiceNo)
    {
        db::Query q(*connection);
        q.setSql("SELECT INVLINENUM, LINEDESC, LINEAMT FROM INVDETAIL WHERE INVNUM = :n ORDER BY INVLINENUM");
        q.bind("n", invoiceNo);
        q.open();
        QList<Line> result;
        for (; !q.eof(); q.next())
            result.append({int(q.asDouble("INVLINENUM")), q.asString("LINEDESC"), q.asDouble("LINEAMT")});
        return result;
    }
    // Counts open rows over all three ledgers and for every job, not just this card, so zero means
    // that nothing at all is left to bill.
    int unbilled() 
    {
        return count("TSLEDGER", "BILLED = 0") + count("MATLEDG", "MATBILLED = 0") + count("PLTLEDGER", "BILLED = 0");
    }
};

// Withheld money is covered from both sides: the card carries 30.00 and the request bills 30.00 as
// its adjustment. The ledgers give 150.00 + 15.00 + 40.00 = 205.00, and the adjustment makes the
// invoice 235.00.
TEST_F(JobBillingTest, SummaryBillsUpToTheDateWithNumberedLinesReceivableAndJobTotals)
{
    labour("ANN", QDate(2026, 2, 3), 4, 100.00, 60.00);
    labour("BOB", QDate(2026, 2, 28), 2, 50.00, 30.00);  // on the bill-to date: billed
    labour("ANN", QDate(2026, 3, 1), 1, 25.00, 15.00);   // the day after: stays
    material("A", QDate(2026, 2, 10), 2, 6.00, 4.00);
    material("GONE", QDate(2026, 2, 11), 1, 9.00, 5.00);  // its stock item left: still billed
    plant("CRANE", QDate(2026, 2, 12), 1, 40.00, 20.00);
    setJob("WITHHELD", 30.00);

    const JobBillingResult r = invoicing::billJob(*connection, request(false, 30.00));
    ASSERT_EQ(r.status, JobBillingResult::Status::Billed);
    EXPECT_EQ(r.invoiceNo, "1042");
    const QList<Line> got = lines("1042");
    ASSERT_EQ(got.size(), 4);
    const Line want[] = {{1, "Labour charges.", 150.00}, {2, "Material/stock items.", 15.00},
                         {3, "Plant items - including rentals.", 40.00}, {4, "One off adjustment.", 30.00}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].no, want[i].no);
        EXPECT_EQ(got[i].desc, want[i].desc);
        EXPECT_NEAR(got[i].amount, want[i].amount, 0.001);
    }
    // GST-inclusive company: the charges hold their GST, which is not added again.
    EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = '1042'"), 235.00, 0.001);
    // At 15% the GST inside 235.00 is 235 x 3 / 23 = 30.65. Rounding each of the four lines first
    // gives 19.57 + 1.96 + 5.22 + 3.91 = 30.66, so the wider tolerance accepts either way of
    // rounding.
    EXPECT_NEAR(number("SELECT INVGST FROM CBINVOICE WHERE INVOICENO = '1042'"), 30.65, 0.011);
    EXPECT_EQ(scalar("SELECT LINKCODE FROM CBINVOICE WHERE INVOICENO = '1042'").toString(), "JC");
    EXPECT_EQ(scalar("SELECT DESC FROM CBINVOICE WHERE INVOICENO = '1042'").toString(), "For  Outboard service");
    EXPECT_EQ(count("DEBTORS"), 1);
    EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS WHERE INVOICENO = 1042"), 235.00, 0.001);
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM DEBTORS").toString(), kJobCardLink);
    // The counter holds the last number used: it stood at 1041 before this billing and must move
    // on with the invoice.
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1042);

    EXPECT_EQ(count("TSLEDGER", "BILLED = 1"), 2);
    EXPECT_EQ(count("TSLEDGER", "BILLED = 0 AND ENTRYDATE = ?", {QDate(2026, 3, 1)}), 1);
    EXPECT_EQ(count("MATLEDG", "MATBILLED = 1"), 2);
    EXPECT_EQ(count("PLTLEDGER", "BILLED = 1"), 1);

    EXPECT_NEAR(job("TOTALBILL"), 235.00, 0.001);
    EXPECT_NEAR(job("CURRDUE"), 235.00, 0.001);
    EXPECT_NEAR(job("YTDBILLED"), 235.00, 0.001);
    // Charges count the ledger rows alone, so the 30.00 adjustment is in TOTALBILL (235.00) but
    // not here (205.00).
    EXPECT_NEAR(job("TOTALCHARG"), 205.00, 0.001);
    EXPECT_NEAR(job("TOTALCOST"), 99.00, 0.001);  // labour 90 + materials 9
    EXPECT_NEAR(job("YTDTSCHA"), 150.00, 0.001);
    EXPECT_NEAR(job("C_TSCOST"), 90.00, 0.001);
    EXPECT_EQ(job("WITHHELD"), 0) << "the withheld amount is billed once";

    // A second run bills only what was left, without the withheld amount again.
    const JobBillingResult again = invoicing::billJob(*connection, [&] {
        auto req = request(false);
        req.billTo = QDate(2026, 3, 31);
        return req;
    }());
    ASSERT_EQ(again.status, JobBillingResult::Status::Billed);
    ASSERT_EQ(lines(again.invoiceNo).size(), 1);
    EXPECT_NEAR(lines(again.invoiceNo)[0].amount, 25.00, 0.001);
    EXPECT_EQ(unbilled(), 0);
}

// What job billing offers to bill: every unbilled charge, whatever its date, and the withheld
// amount the card carries (its write-off is carried apart, to come off at billing); a card not on
// file carries nothing.
TEST_F(JobBillingTest, TheAmountToBillIsTheUnbilledChargesAndTheWithheldAmount)
{
    // All four sources have different amounts, so a missed one shows in the total: 100.00 + 25.05
    // + 6.00 + 40.00 + 30.01 = 201.06. Subtracting the 12.50 write-off would give 188.56 instead.
    labour("ANN", QDate(2026, 2, 3), 4, 100.00, 60.00);
    labour("ANN", QDate(2028, 2, 29), 1, 25.05);
    material("A", QDate(2026, 2, 10), 2, 6.00, 4.00);
    plant("CRANE", QDate(2026, 2, 12), 1, 40.00, 20.00);
    setJob("WITHHELD", 30.01);
    setJob("C_WROFF", 12.50);
    EXPECT_EQ(invoicing::amountToBill(*connection, kJobCardLink), sys::Money::fromCents(20106));
    const invoicing::CarriedAmounts carried = invoicing::carriedAmounts(*connection, kJobCardLink);
    EXPECT_EQ(carried.withheld, sys::Money::fromCents(3001));
    EXPECT_EQ(carried.writeOff, sys::Money::fromCents(1250));

    // Marking the 100.00 row by hand takes exactly that much off the offer, 201.06 to 101.06,
    // which shows that the amount is read from the flags afresh and not from a stored total.
    connection->exec("UPDATE TSLEDGER SET BILLED = 1 WHERE ENTRYDATE = ?", {QDate(2026, 2, 3)});
    EXPECT_EQ(invoicing::amountToBill(*connection, kJobCardLink), sys::Money::fromCents(10106));
    EXPECT_EQ(invoicing::amountToBill(*connection, "NOSUCH-1-1-0"), sys::Money());
    EXPECT_EQ(invoicing::carriedAmounts(*connection, "NOSUCH-1-1-0").withheld, sys::Money());
}

// Six ledger rows and the adjustment make seven lines, in the order labour, materials, plant,
// adjustment. The total is 150.00 + 24.00 + 90.00 + 50.00 = 314.00; the card's 20.00 write-off is
// not taken off in this mode.
TEST_F(JobBillingTest, ItemisedBillsEveryRowAsItsOwnLine)
{
    labour("ANN", QDate(2026, 2, 3), 4, 100.00, 0, "Engine tune");
    labour("BOB", QDate(2026, 2, 4), 2, 50.00, 0, "Hull clean");
    material("B", QDate(2026, 2, 10), 3, 15.00);
    material("GONE", QDate(2026, 2, 11), 1, 9.00);
    plant("CRANE", QDate(2026, 2, 12), 1.5, 60.00);
    plant("OLDCRANE", QDate(2026, 2, 13), 2, 30.00);
    setJob("C_WROFF", 20.00);

    const JobBillingResult r = invoicing::billJob(*connection, request(true, 50.00));
    ASSERT_EQ(r.status, JobBillingResult::Status::Billed);
    const QList<Line> got = lines(r.invoiceNo);
    ASSERT_EQ(got.size(), 7);
    // A labour line joins employee and description. Where the stock or plant record exists its own
    // description is used; without one the stock line shows the bare code GONE and the plant line
    // the ledger's "Lift".
    const QStringList texts = {"ANN Engine tune", "BOB Hull clean", "B item",  "GONE",
                               "Mobile crane",    "Lift",           "One off adjustment."};
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].no, i + 1) << "line numbers are unique within the invoice";
        EXPECT_EQ(got[i].desc, texts[i]);
    }
    EXPECT_NEAR(got[6].amount, 50.00, 0.001);
    // A missing record does not stop the billing: the row is still invoiced and the code is
    // reported in the plan, stock before plant.
    EXPECT_EQ(r.plan.missingCodes,
              QStringList({invoicing::missingStockItemText("GONE"), invoicing::missingPlantItemText("OLDCRANE")}));
    db::Query q(*connection);
    q.setSql("SELECT LINEUNITS, LINEITEM, UNITCHAR, DETTYPE FROM INVDETAIL WHERE INVNUM = :n AND INVLINENUM = 5");
    q.bind("n", r.invoiceNo);
    q.open();
    EXPECT_NEAR(q.asDouble("LINEUNITS"), 1.5, 0.001);
    EXPECT_EQ(q.asString("LINEITEM"), "Hour");
    EXPECT_NEAR(q.asDouble("UNITCHAR"), 40.00, 0.001);
    EXPECT_EQ(q.asString("DETTYPE"), "J");
    // Every row that has a line is marked, none dropped; the write-off stays for a later billing.
    EXPECT_EQ(unbilled(), 0);
    EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = ?", {r.invoiceNo}), 314.00, 0.001);
    EXPECT_NEAR(job("TOTALBILL"), 314.00, 0.001);
    EXPECT_NEAR(job("C_WROFF"), 20.00, 0.001);
}

// The 120.00 is used up ledger by ledger: labour's 100.00 goes first and its line disappears, then
// the remaining 20.00 brings materials from 50.00 down to 30.00. The card's write-off ends at
// zero, so a later billing cannot take it off again.
TEST_F(JobBillingTest, TheWriteOffComesOffTheSummaryLinesAndTheJobTotalsAlike)
{
    labour("ANN", QDate(2026, 2, 3), 4, 100.00);
    material("A", QDate(2026, 2, 10), 10, 50.00);
    setJob("C_WROFF", 120.00);
    const JobBillingResult r = invoicing::billJob(*connection, request(false));
    const QList<Line> got = lines(r.invoiceNo);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].desc, "Material/stock items.");
    EXPECT_NEAR(got[0].amount, 30.00, 0.001);
    EXPECT_NEAR(job("TOTALBILL"), 30.00, 0.001);
    EXPECT_NEAR(job("C_WROFF"), 0, 0.001);
}

// Returned parts leave a ledger below zero: summary billing bills it as itemised billing does,
// so what is invoiced plus what stays unbilled is what was charged.
TEST_F(JobBillingTest, ALedgerBelowZeroIsBilledNotLost)
{
    // Both modes run on the same card. The first pass leaves all its rows marked, so the second
    // bills only the two rows it adds and must come to the same 100.00 - 20.00 = 80.00.
    for (const bool itemised : {false, true}) {
        SCOPED_TRACE(itemised ? "itemised" : "summary");
        labour("ANN", QDate(2026, 2, 3), 4, 100.00);
        material("A", QDate(2026, 2, 10), -2, -20.00);
        const JobBillingResult r = invoicing::billJob(*connection, request(itemised));
        ASSERT_EQ(r.status, JobBillingResult::Status::Billed);
        EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = ?", {r.invoiceNo}), 80.00, 0.001);
        EXPECT_NEAR(number("SELECT SUM(LINEAMT) FROM INVDETAIL WHERE INVNUM = ?", {r.invoiceNo}), 80.00, 0.001);
        EXPECT_EQ(unbilled(), 0);
    }
}

// One 100.00 labour row is billed under each setting. Exclusive adds 15% for 115.00; inclusive
// finds 100 x 3 / 23 = 13.04 inside the charge and leaves 86.96 net; with GST disabled the
// exclusive flag has no effect.
TEST_F(JobBillingTest, GstOfTheInvoiceByTheCompanysSetting)
{
    struct Case {
        const char* name;
        int enabled;
        int exclusive;
        double lineGst, invAmount, invGst, minusGst, ytdTsCha;
    } cases[] = {
        {"exclusive", 1, 1, 15.00, 115.00, 15.00, 100.00, 115.00},
        {"inclusive", 1, 0, 13.04, 100.00, 13.04, 86.96, 100.00},
        {"off", 0, 1, 0, 100.00, 0, 100.00, 100.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTEXCL = ?", {c.enabled, c.exclusive});
        // Billing adds to this total, so it is cleared each round; otherwise the second case would
        // start from the 115.00 of the first.
        connection->exec("UPDATE CLIJOBS SET YTDTSCHA = 0");
        labour("ANN", QDate(2026, 2, 3), 4, 100.00);
        const JobBillingResult r = invoicing::billJob(*connection, request(true));
        ASSERT_EQ(r.status, JobBillingResult::Status::Billed);
        EXPECT_NEAR(number("SELECT LINEAMT FROM INVDETAIL WHERE INVNUM = ?", {r.invoiceNo}), 100.00, 0.001);
        // The line's net amount stays at the ledger charge under every setting; the 86.96 of the
        // inclusive case appears only in the receivable's MINUSGST.
        EXPECT_NEAR(number("SELECT NETAMT FROM INVDETAIL WHERE INVNUM = ?", {r.invoiceNo}), 100.00, 0.001);
        EXPECT_NEAR(number("SELECT LINEGST FROM INVDETAIL WHERE INVNUM = ?", {r.invoiceNo}), c.lineGst, 0.001);
        EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = ?", {r.invoiceNo}), c.invAmount, 0.001);
        EXPECT_NEAR(number("SELECT INVGST FROM CBINVOICE WHERE INVOICENO = ?", {r.invoiceNo}), c.invGst, 0.001);
        // The number is text in CBINVOICE but numeric in DEBTORS, hence the conversion before it
        // is bound.
        EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS WHERE INVOICENO = ?", {r.invoiceNo.toInt()}), c.invAmount, 0.001);
        EXPECT_NEAR(number("SELECT MINUSGST FROM DEBTORS WHERE INVOICENO = ?", {r.invoiceNo.toInt()}), c.minusGst, 0.001);
        EXPECT_NEAR(job("YTDTSCHA"), c.ytdTsCha, 0.001);
    }
}

// With exclusive GST the decrease carries negative tax: 100.00 - 20.00 = 80.00, and 15.00 - 3.00 =
// 12.00 of GST, make 92.00. WITHHELD must stay 0, or the 20.00 would come back in a later billing.
TEST_F(JobBillingTest, ADecreaseIsTakenOffOnceAndNotCarriedForward)
{
    labour("ANN", QDate(2026, 2, 3), 4, 100.00);
    setExclusive(true);
    const JobBillingResult r = invoicing::billJob(*connection, request(false, -20.00));
    const QList<Line> got = lines(r.invoiceNo);
    ASSERT_EQ(got.size(), 2);
    EXPECT_NEAR(got[1].amount, -20.00, 0.001);
    EXPECT_NEAR(number("SELECT LINEGST FROM INVDETAIL WHERE INVNUM = ? AND INVLINENUM = 2", {r.invoiceNo}), -3.00, 0.001);
    EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = ?", {r.invoiceNo}), 92.00, 0.001);
    EXPECT_NEAR(job("TOTALBILL"), 92.00, 0.001);
    EXPECT_EQ(job("WITHHELD"), 0);

    // A withheld amount the run does not settle stays on the card.
    labour("ANN", QDate(2026, 2, 5), 1, 10.00);
    setJob("WITHHELD", 30.00);
    auto keep = request(false);
    // Clearing the card's withheld amount is the default, as the first test shows; a run that does
    // not bill that money has to switch it off or the 30.00 would be lost.
    keep.settlesWithheld = false;
    invoicing::billJob(*connection, keep);
    EXPECT_NEAR(job("WITHHELD"), 30.00, 0.001);
}

// The outcomes are reported as a status, not thrown. The only row is dated 3 March, past the
// bill-to date, so both modes find nothing, and the invoice number stays at 1041 rather than being
// used up by an empty run.
TEST_F(JobBillingTest, NothingToBillOrNoJobChangesNothing)
{
    labour("ANN", QDate(2026, 3, 3), 4, 100.00);  // after the bill-to date
    EXPECT_EQ(invoicing::billJob(*connection, request(false)).status, JobBillingResult::Status::NothingToBill);
    EXPECT_EQ(invoicing::billJob(*connection, request(true)).status, JobBillingResult::Status::NothingToBill);
    auto other = request(false);
    other.jobNo = "NOPE";
    EXPECT_EQ(invoicing::billJob(*connection, other).status, JobBillingResult::Status::NoJobCard);
    EXPECT_EQ(count("CBINVOICE"), 0);
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1041);
    EXPECT_EQ(unbilled(), 1);
}

// Billing writes several tables, so a failure is forced at three of them in turn: the new
// receivable, the marking of the stock rows and the job totals. Whatever was written before the
// failure must be undone as well, including the invoice number.
TEST_F(JobBillingTest, AFailedWriteLeavesTheJobUnbilledAndTheNumberUntaken)
{
    labour("ANN", QDate(2026, 2, 3), 4, 100.00);
    material("A", QDate(2026, 2, 10), 2, 6.00);
    for (const char* table : {"DEBTORS", "MATLEDG", "CLIJOBS"}) {
        SCOPED_TRACE(table);
        // The receivable is a new row, while the ledger and the job card already exist and are
        // changed, so each table needs its own kind of write blocked.
        const QString op = QString(table) == "DEBTORS" ? "INSERT" : "UPDATE";
        testing_support::failWrites(*connection, table, op);
        EXPECT_THROW(invoicing::billJob(*connection, request(true)), db::Error);
        // The block must be lifted before the next round, or that round would fail at the earlier
        // table again and never reach its own. The ledger rows are not added anew, because a full
        // undo leaves them ready to bill.
        testing_support::allowWrites(*connection, table, op);
        EXPECT_EQ(count("CBINVOICE"), 0);
        EXPECT_EQ(count("INVDETAIL"), 0);
        EXPECT_EQ(count("DEBTORS"), 0);
        EXPECT_EQ(unbilled(), 2);
        EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1041);
        EXPECT_EQ(job("TOTALBILL"), 0);
    }
}

// A workstation killed while it bills jobs (workers/InvoiceWorkers.cpp): every job is billed
// whole or not at all.
class JobBillingProcesses : public JobBillingTest {
protected:
    // Adds job cards with kRowsPerJob labour rows of 10.00 each, all in one transaction, so the
    // worker process finds either the full set or none. The link must be the same on card and
    // rows, and row % 27 keeps the dates within 1 to 27 February.
    void addJobs(int jobs)
    {
        db::Transaction t(*connection);
        for (int i = 0; i < jobs; ++i) {
            const QString link = jobNoOf(i) + "-1-0";
            connection->insert("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", jobNoOf(i)}, {"CLICODE", "SMI01"},
                                           {"CLIENTCOY", "SMI01-1"}, {"CLIJOBLINK", link}, {"DESC", "Refit"},
                                           {"TOTALBILL", 0.0}});
            for (int row = 0; row < kRowsPerJob; ++row)
                connection->insert("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", jobNoOf(i)}, {"LNKCLIJOB", link},
                                                {"EMPCODE", "ANN"}, {"ENTRYDATE", QDate(2026, 2, 1 + row % 27)},
                                                {"UNITS", 1.0}, {"CHARAMT", 10.0}, {"BILLED", 0}});
        }
        t.commit();
    }
};

// Two workers in turn go over the same folder and are killed, so the second also meets jobs the
// first has finished. Afterwards each job must show either no trace of billing or exactly one
// complete invoice.
TEST_F(JobBillingProcesses, AWorkstationKilledWhileBillingLeavesEveryJobWholeOrUnbilled)
{
    constexpr int kJobs = 12;
    addJobs(kJobs);
    for (int round = 0; round < 2; ++round) {
        QProcess worker;
        testing_support::startWorker(worker, "billJobs", {folder, QString::number(kJobs)});
        // Let one billing finish (its invoice number, or an empty line for a job already
        // billed), then kill the worker during the next.
        bool done = false;
        // The wait ends with false on a timeout or when the worker exits, which leaves done unset
        // and fails the assertion below. A line counts if it is "-" or starts with a digit; the
        // empty piece that split leaves after the last newline does not.
        while (!done && worker.waitForReadyRead(60000))
            for (const QByteArray& line : worker.readAllStandardOutput().split('\n'))
                done = done || line == "-" || (!line.isEmpty() && line.at(0) >= '0' && line.at(0) <= '9');
        ASSERT_TRUE(done);
        worker.kill();
        // Waiting for the process to end keeps the next worker, and the checks after the loop,
        // from running beside one that is still dying.
        worker.waitForFinished();
    }
    int billed = 0;
    for (int i = 0; i < kJobs; ++i) {
        SCOPED_TRACE(jobNoOf(i).toStdString());
        const QString link = jobNoOf(i) + "-1-0";
        const int invoices = count("CBINVOICE", "CLIJOBCOY = ?", {link});
        const int marked = count("TSLEDGER", "LNKCLIJOB = ? AND BILLED = 1", {link});
        // Without an invoice no row may be marked and no total raised, since marked rows would
        // never be offered for billing again.
        if (invoices == 0) {
            EXPECT_EQ(marked, 0);
            EXPECT_EQ(number("SELECT TOTALBILL FROM CLIJOBS WHERE CLIJOBLINK = ?", {link}), 0);
            continue;
        }
        ++billed;
        EXPECT_EQ(invoices, 1);
        EXPECT_EQ(marked, kRowsPerJob);
        // One invoice line for each ledger row shows that the worker bills itemised, so a partly
        // written invoice would show as too few lines.
        EXPECT_EQ(count("INVDETAIL", "CLIJOBCOY = ?", {link}), kRowsPerJob);
        EXPECT_EQ(count("DEBTORS", "CLIJOBLINK = ?", {link}), 1);
        EXPECT_NEAR(number("SELECT TOTALBILL FROM CLIJOBS WHERE CLIJOBLINK = ?", {link}), kRowsPerJob * 10.0, 0.001);
    }
    // Guards against an empty pass: if no job had been billed, every job would take the unbilled
    // branch and the checks on whole invoices would never run.
    EXPECT_GE(billed, 1);
    // The counter has moved by exactly the number of billed jobs, so a killed billing neither used
    // up a number nor left one to be given out twice.
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL"), 1041 + billed);
}

} // namespace
} // namespace invoicing_tests
