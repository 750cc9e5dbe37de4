// Job estimate records and what an estimate does to the rest of the business: numbering, totals,
// the material line charge, posting to the job ledgers, supplier orders and copies, each of the
// writing routines all or nothing.
#include <gtest/gtest.h>

#include "jobs/QuickEntryPosting.h"
#include "platform/db/Error.h"
#include "tests/quotes/EstimatesFixture.h"

namespace quotes_tests {
namespace {

using quotes::EstimateTotals;

// The base class's TearDown runs its balance check after these tests too, including those that
// force a failed write. A rollback that left stock on order apart from its rows would therefore
// show there even if the test's own checks missed it.
class JobEstimates : public EstimatesTest {
protected:
    // Reads the card back from the database through findChargedCard, while the fixture's job()
    // builds a key from its arguments without looking anything up. The posting tests use this one,
    // so the card must already be stored under company 1.
    jobs::JobCardKey card(const QString& jobNo = "SMITH-3")
    {
        return jobs::findChargedCard(*connection, 1, jobNo).card;
    }
};

// An estimate number is the card's link, a slash and a counter. Job SMITH-3 has the link
// SMITH-3-1-0, so its first estimate is SMITH-3-1-0/1. The counter belongs to the link, which is
// why SMITH-4 starts again at 1.
TEST_F(JobEstimates, NumbersFollowTheJobsLastEstimateAndReuseAFreedNumber)
{
    const auto smith3 = job("SMITH", "SMITH-3");
    EXPECT_EQ(quotes::addEstimate(*connection, smith3, "First", today()), "SMITH-3-1-0/1");
    EXPECT_EQ(quotes::addEstimate(*connection, smith3, "Second", today()), "SMITH-3-1-0/2");
    EXPECT_EQ(quotes::addEstimate(*connection, job("SMITH", "SMITH-4"), "Other card", today()), "SMITH-4-1-0/1");

    // Deleting the latest frees its number ...
    quotes::deleteEstimate(*connection, 1, "SMITH-3-1-0/2");
    // Asking for the next number does not take it: the add that follows still gets /2.
    EXPECT_EQ(quotes::nextEstimateNumber(*connection, "SMITH-3-1-0"), "SMITH-3-1-0/2");
    // ... deleting an earlier one does not.
    EXPECT_EQ(quotes::addEstimate(*connection, smith3, "Again", today()), "SMITH-3-1-0/2");
    quotes::deleteEstimate(*connection, 1, "SMITH-3-1-0/1");
    // Only /2 is left now, and the next number is /3. Counting the remaining estimates would give
    // /2 again and collide with the one on file.
    EXPECT_EQ(quotes::nextEstimateNumber(*connection, "SMITH-3-1-0"), "SMITH-3-1-0/3");

    // Lines left under a free number (written before lines checked their estimate) keep it
    // taken: a new estimate would open with them.
    add("MATQUOTE", {{"COYCODE", 1}, {"QUOTENO", "SMITH-4-1-0/2"}, {"MATCODE", "OIL"}, {"MATCHAR", 120.0}});
    // SMITH-4 has a single header, /1, but the material line planted under /2 blocks that number
    // too, so the next one is /3.
    EXPECT_EQ(quotes::nextEstimateNumber(*connection, "SMITH-4-1-0"), "SMITH-4-1-0/3");

    // CLIQUOTECO joins customer code, estimate number and company: SMITH, SMITH-4-1-0/1 and 1. The
    // amount of a new estimate starts at 0.
    EXPECT_EQ(fields("SELECT CLIQUOTECO, CLIENTCOY, JOBNO, QUAMOUNT FROM ZRQUOTES "
                     "WHERE QUOTENO = 'SMITH-4-1-0/1'"),
              "SMITH-SMITH-4-1-0/1-1|SMITH-1|SMITH-4|0");
}

TEST_F(JobEstimates, AMalformedLastNumberOrAnOverlongLinkNumbersNothing)
{
    // The row is inserted directly because addEstimate would not produce a number ending in /x.
    add("ZRQUOTES", {{"COYCODE", 1}, {"CLIJOBLINK", "SMITH-3-1-0"}, {"QUOTENO", "SMITH-3-1-0/x"}});
    try {
        // A try block is used instead of EXPECT_THROW because the message matters as well as the
        // type: it must be kCannotNumber, not the text of some other database failure.
        quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Broken", today());
        FAIL() << "numbered after a malformed number";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), quotes::kCannotNumber);
    }
    // The one row is the planted one, so the refused estimate left no header behind.
    EXPECT_EQ(count("ZRQUOTES"), 1);

    // A link of the card's full width still takes whole numbers; a longer one would be cut.
    const QString longest(25, QLatin1Char('L'));
    // 25 characters of link plus /1 make 27. The 29 character link below would make 31 and is
    // refused with an error instead of being shortened.
    EXPECT_EQ(quotes::nextEstimateNumber(*connection, longest), longest + "/1");
    EXPECT_THROW(quotes::nextEstimateNumber(*connection, QString(29, QLatin1Char('L'))), db::Error);
}

TEST_F(JobEstimates, TotalsAddEachKindOfLineOfOneEstimateOnly)
{
    // The lines charge 360 for labour, 200 + 30 for materials and 110 for plant, 700 together. The
    // second estimate sits on the same job and stays at zero, so totals must be picked by estimate
    // number and not by job.
    const QString first = addFullEstimate();
    const QString empty = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Nothing yet", today());
    const EstimateTotals totals = quotes::estimateTotals(*connection, 1, first);
    EXPECT_EQ(totals.labour, sys::Money::whole(360));
    EXPECT_EQ(totals.materials, sys::Money::whole(230));
    EXPECT_EQ(totals.plant, sys::Money::whole(110));
    EXPECT_EQ(totals.total(), sys::Money::whole(700));
    EXPECT_TRUE(quotes::estimateTotals(*connection, 1, empty).total().isZero());
    // The line was saved without a supplier, as MaterialLine has no such value here; ACME comes
    // from the stock item OIL.
    EXPECT_EQ(scalar("SELECT SUPPCODE FROM MATQUOTE WHERE MATCODE = 'OIL'").toString(), "ACME");

    // A failing line delete leaves the whole estimate.
    failWrites("PLTQOTE", "DELETE");
    // Plant lines are one of the three line tables, so refusing their delete must also bring back
    // any labour or material lines already removed. A total still at 700 proves that each kind
    // survived.
    EXPECT_THROW(quotes::deleteEstimate(*connection, 1, first), db::Error);
    healWrites("PLTQOTE", "DELETE");
    EXPECT_DOUBLE_EQ(quotes::estimateTotals(*connection, 1, first).total().toDouble(), 700);
    EXPECT_EQ(count("ZRQUOTES", "QUOTENO = ?", {first}), 1);
    quotes::deleteEstimate(*connection, 1, first);
    EXPECT_EQ(count("TSQUOTE") + count("MATQUOTE") + count("PLTQOTE"), 0);
    // The header left over is the estimate without lines, so the delete did not reach the job's
    // other estimate.
    EXPECT_EQ(count("ZRQUOTES"), 1);
}

// Uses plain TEST because the charge and cost functions take everything they need as arguments; no
// data folder or connection is involved.
TEST(MaterialLineCharge, TakesDiscountMarkupAndTheCompanysPricingRule)
{
    // The company adds GST on top of its amounts; its stock prices hold GST, or do not.
    const stock::StockPricing grossPrices(sys::Percent::whole(15), true, false);
    // The last flag differs from the line above: true means that stock prices are already without
    // GST, so nothing is taken out of them.
    const stock::StockPricing netPrices(sys::Percent::whole(15), true, true);
    const stock::StockPricing noGst;
    struct Case {
        const stock::StockPricing* pricing;
        double price, units, discount, markup;
        double charge;
    } cases[] = {
        {&grossPrices, 115.00, 2, 10, 0, 180.00},  // 100.00 without GST, less 10 %, twice
        {&netPrices, 68.00, 1, 0, 0, 68.00},       // a price without GST stays so
        {&noGst, 100.00, 1, 1, 0, 99.00},          // a discount of 1 is 1 %
        {&noGst, 100.00, 1, 0.5, 0, 99.50},        // any discount but 0 counts
        {&noGst, 100.00, 2, 0, 10, 220.00},
        {&noGst, 100.00, 1, 10, 10, 99.00},
        {&noGst, 100.00, 3, 0, 0, 300.00},
    };
    // Where prices hold GST it comes out first: 115.00 / 1.15 = 100.00, less 10 % is 90.00, times
    // 2 is 180.00. In the row with both percentages, 100.00 less 10 % is 90.00, plus 10 % is
    // 99.00; the markup works on the discounted price, so the two do not cancel out.
    for (const Case& c : cases)
        EXPECT_EQ(quotes::materialLineCharge(*c.pricing, sys::Money::fromDouble(c.price), stock::PriceBasis::Stock,
                                             sys::Quantity::fromDouble(c.units), sys::Percent::fromDouble(c.discount),
                                             sys::Percent::fromDouble(c.markup)),
                  sys::Money::fromDouble(c.charge))
            << c.price << " x " << c.units << " less " << c.discount << " plus " << c.markup;
    // The cost follows the same GST rule as the charge: 2 x 57.50 = 115.00, and without the 15 %
    // GST 100.00. With no GST, or with prices that already exclude it, 115.00 stands.
    EXPECT_EQ(quotes::materialLineCost(grossPrices, sys::Quantity::whole(2), sys::Money::fromCents(5750)),
              sys::Money::whole(100));
    EXPECT_EQ(quotes::materialLineCost(noGst, sys::Quantity::whole(2), sys::Money::fromCents(5750)),
              sys::Money::whole(115));
    EXPECT_EQ(quotes::materialLineCost(netPrices, sys::Quantity::whole(2), sys::Money::fromCents(5750)),
              sys::Money::whole(115));
}

// Posting turns estimate lines into unbilled ledger rows on the job card: one labour, two material
// and one plant row for the fixture's full estimate. Cost and charge are the amounts stored on
// each line.
TEST_F(JobEstimates, PostingCopiesEveryLineIntoTheLedgersOnceAndMovesNoStock)
{
    const QString quoteNo = addFullEstimate();
    // An ASSERT, because the row checks below mean nothing unless the posting went through.
    ASSERT_EQ(quotes::postEstimateToLedgers(*connection, card(), "SMITH", quoteNo, today()), quotes::PostOutcome::Posted);

    EXPECT_EQ(fields("SELECT COYCODE, CLICODE, CLIENTCOY, EMPCODE, EMPCOY, "
                     "JOBNO, LNKCLIJOB, LINKCODE, JOBCODE, DESCR, COSTAMT, "
                     "CHARAMT, TTYPE, UNITS, BILLED FROM TSLEDGER"),
              "1|SMITH|SMITH-1|BOB|BOB-1|SMITH-3|SMITH-3-1-0|1-0|REP|Strip and service|180|360|OT|4|0");
    EXPECT_EQ(scalar("SELECT ENTRYDATE FROM TSLEDGER").toDate(), today());
    // The OIL line was estimated with a markup of 5, yet its ledger row has 0: the charge already
    // stands as an amount and the percentage is not carried over.
    EXPECT_EQ(count("MATLEDG", "COYCODE = '1' AND CLIJOBNO = 'SMITH-3' AND LNKCLIJOB = 'SMITH-3-1-0' AND MATBILLED = 0 "
                               "AND MARKUP = 0 AND MATDISC = 0 AND MATDATE = ?",
                    {today()}),
              2);
    EXPECT_EQ(fields("SELECT MATCOY, MATUNITS, CALCTYPE, MATCOST, MATCHARGE "
                     "FROM MATLEDG WHERE MATCODE = 'OIL'"),
              "OIL-1|2|R|100|200");
    EXPECT_EQ(fields("SELECT PLTCOY, JOBCODE, UNITS, COSTAMT, CHARAMT, "
                     "BILLED, LNKCLIJOB FROM PLTLEDGER"),
              "CRANE-1|HAUL|2|60|110|0|SMITH-3-1-0");
    // The item started with 20 on hand and the estimate uses 2; the figure stays at 20.
    EXPECT_DOUBLE_EQ(scalar("SELECT NOITEMS FROM MATERIALS WHERE MATCODE = 'OIL'").toDouble(), 20);

    // Once a job has ledger rows, no estimate posts to it again.
    const QString second = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Later", today());
    // The second estimate differs from the posted one and has no lines, and is still refused: the
    // check looks at the job's ledger rows, not at which estimate they came from. The refusal is a
    // return value, not an exception.
    EXPECT_EQ(quotes::postEstimateToLedgers(*connection, card(), "SMITH", second, today()),
              quotes::PostOutcome::JobHasEntries);
    EXPECT_EQ(count("TSLEDGER") + count("MATLEDG") + count("PLTLEDGER"), 4);
}

TEST_F(JobEstimates, ASingleBilledRowRefusesThePostingAndAFailedWriteLeavesNothing)
{
    const QString quoteNo = addFullEstimate();
    // Put on SMITH-4 so that SMITH-3 remains free for the rollback part below. The row is already
    // billed, which shows that billed entries block a posting just as open ones do.
    add("MATLEDG", {{"COYCODE", "1"}, {"CLIJOBNO", "SMITH-4"}, {"LNKCLIJOB", "SMITH-4-1-0"}, {"MATCODE", "OIL"},
                    {"MATBILLED", 1}});
    EXPECT_TRUE(quotes::jobHasLedgerEntries(*connection, 1, "SMITH-4"));
    // The estimate belongs to SMITH-3 but the card passed is SMITH-4, and the card's job decides.
    EXPECT_EQ(quotes::postEstimateToLedgers(*connection, card("SMITH-4"), "SMITH", quoteNo, today()),
              quotes::PostOutcome::JobHasEntries);

    // The plant row fails after the labour and material rows were written: none of them stays,
    // so the posting can be tried again.
    failWrites("PLTLEDGER", "INSERT");
    EXPECT_THROW(quotes::postEstimateToLedgers(*connection, card(), "SMITH", quoteNo, today()), db::Error);
    EXPECT_EQ(count("TSLEDGER") + count("PLTLEDGER"), 0);
    // Filtered by job because the planted SMITH-4 row is still in the table.
    EXPECT_EQ(count("MATLEDG", "CLIJOBNO = 'SMITH-3'"), 0);
    healWrites("PLTLEDGER", "INSERT");
    // Had a labour or material row survived the failure, this retry would return JobHasEntries
    // instead of Posted.
    EXPECT_EQ(quotes::postEstimateToLedgers(*connection, card(), "SMITH", quoteNo, today()), quotes::PostOutcome::Posted);
    EXPECT_EQ(count("TSLEDGER") + count("PLTLEDGER") + count("MATLEDG", "CLIJOBNO = 'SMITH-3'"), 4);
}

TEST_F(JobEstimates, OneOpenSupplierOrderPerSupplierNumberedFromTheStockOrderCounter)
{
    const QString quoteNo = addFullEstimate();
    // SEAL shares the supplier BOLTS with FILTER, so both must land on one order. RAG has no
    // supplier and must be left out without stopping the others.
    quotes::saveMaterialLine(*connection, {1, quoteNo, "SMITH-3", "SMITH"}, materialLine("SEAL", "R", 1, 46, 0, 40, 20));
    quotes::saveMaterialLine(*connection, {1, quoteNo, "SMITH-3", "SMITH"}, materialLine("RAG", "R", 5, 11.5, 0, 50, 25));

    const QList<quotes::RaisedOrder> orders =
        quotes::buildSupplierOrders(*connection, job("SMITH", "SMITH-3"), quoteNo, today());
    // Stops here if the list is shorter, since the lines below index into it. The stock settings
    // start at 41, so the two orders take 42 and 43.
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0].orderNo, "42");
    EXPECT_EQ(orders[0].suppCode, "ACME");
    EXPECT_EQ(orders[1].orderNo, "43");
    EXPECT_EQ(orders[1].suppCode, "BOLTS");
    EXPECT_EQ(orders[1].lines, 2);
    EXPECT_DOUBLE_EQ(scalar("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1").toDouble(), 43);

    db::Query header(*connection);
    // DESC is a keyword in SQL, so the whole row is selected and the field is then picked by its
    // name.
    header.setSql("SELECT * FROM STKORDER WHERE ORDERNO = '42'");
    header.open();
    EXPECT_EQ(header.asString("DESC"), "Order for Quote : SMITH-3-1-0/1 Job : SMITH-3");
    header.close();
    // The order amount adds the charges of its lines, 30 for FILTER and 40 for SEAL. Their costs
    // would give 50.
    EXPECT_EQ(fields("SELECT ORDCOYNO, ORDSUPNO, CLICODE, CLIENTCOY, STATUS, "
                     "SENT, ORDAMOUNT FROM STKORDER WHERE ORDERNO = '43'"),
              "43-1|43-BOLTS|SMITH|SMITH-1|0|0|70");
    EXPECT_EQ(scalar("SELECT ORDDATE FROM STKORDER WHERE ORDERNO = '42'").toDate(), today());
    // LINEAMT is the charge stored on the estimate line, 200, and not units times UNITCHAR, which
    // would be 2 x 115 = 230.
    EXPECT_EQ(fields("SELECT ORDNOCOY, ORDNUM, STOCKNO, LINEDESC, LINEUNITS, "
                     "UNITCHAR, LINEAMT, ORDPROV, SUPPCODE FROM ORDDETAIL WHERE STOCKNO = 'OIL'"),
              "42-1|42|OIL|Outboard oil 4L|2|115|200|0|ACME");
    EXPECT_EQ(count("ORDDETAIL", "STOCKNO = 'RAG'"), 0);

    // Each run raises a new set.
    quotes::buildSupplierOrders(*connection, job("SMITH", "SMITH-3"), quoteNo, today());
    EXPECT_EQ(count("STKORDER"), 4);
    // Two more orders took 44 and 45; the earlier run is neither reused nor replaced.
    EXPECT_DOUBLE_EQ(scalar("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1").toDouble(), 45);
}

TEST_F(JobEstimates, NoMaterialsOrAFailedOrderLineRaiseNothingAndLeaveTheCounter)
{
    const QString empty = quotes::addEstimate(*connection, job("SMITH", "SMITH-3"), "Labour only", today());
    // An estimate without material lines is a normal case: the result is an empty list, not an
    // error.
    EXPECT_TRUE(quotes::buildSupplierOrders(*connection, job("SMITH", "SMITH-3"), empty, today()).isEmpty());

    const QString quoteNo = addFullEstimate("SMITH", "SMITH-4");
    failWrites("ORDDETAIL", "INSERT");
    EXPECT_THROW(quotes::buildSupplierOrders(*connection, job("SMITH", "SMITH-4"), quoteNo, today()), db::Error);
    EXPECT_EQ(count("STKORDER") + count("ORDDETAIL"), 0);
    // The check covers both halves. The empty estimate took no order number, and the number taken
    // for the failed order was rolled back with it.
    EXPECT_DOUBLE_EQ(scalar("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1").toDouble(), 41);
}

TEST_F(JobEstimates, ACopyIsNumberedOnItsJobCardAndCarriesTheLinesButNotTimeTypeOrMarkup)
{
    const QString source = addFullEstimate();
    // Two estimates on the target card make the counters differ: the source is number 1 on its own
    // card, while the copy must become number 3 on JONES-1.
    quotes::addEstimate(*connection, job("JONES", "JONES-1"), "One", today());
    quotes::addEstimate(*connection, job("JONES", "JONES-1"), "Two", today());

    const quotes::CopiedEstimate copy =
        quotes::copyEstimate(*connection, 1, source, "SMITH", job("JONES", "JONES-1"), today());
    EXPECT_EQ(copy.quoteNo, "JONES-1-1-0/3");
    EXPECT_EQ(copy.charges, sys::Money::whole(700));
    // The copy's CLIQUOTECO is customer code and estimate number, without the company at the end
    // that addEstimate writes.
    EXPECT_EQ(fields("SELECT QUDESC, CLIQUOTECO, CLICODE, CLIENTCOY, JOBNO "
                     "FROM ZRQUOTES WHERE QUOTENO = ?", {copy.quoteNo}),
              "Copied from SMITH to JONES|JONES-JONES-1-1-0/3|JONES|JONES-1|JONES-1");
    EXPECT_DOUBLE_EQ(quotes::estimateTotals(*connection, 1, copy.quoteNo).total().toDouble(), 700);
    // The source line has the time type OT. COALESCE makes a null and an empty type read alike, so
    // either counts as not carried over.
    EXPECT_EQ(fields("SELECT COALESCE(TTYPE, ''), COSTAMT, CLIENTCOY, JOBNO FROM TSQUOTE "
                     "WHERE QUOTENO = ?", {copy.quoteNo}),
              "|180|JONES-1|JONES-1");
    // The markup drops from 5 to 0 while the charge stays 200, so the charge is copied as an
    // amount and not worked out again.
    EXPECT_EQ(fields("SELECT MARKUP, MATCHAR, SUPPCODE FROM MATQUOTE WHERE QUOTENO = ? AND MATCODE = 'OIL'",
                     {copy.quoteNo}),
              "0|200|ACME");
    // The source is untouched.
    EXPECT_DOUBLE_EQ(quotes::estimateTotals(*connection, 1, source).total().toDouble(), 700);

    // A copy onto the same job card is a new estimate there.
    EXPECT_EQ(quotes::copyEstimate(*connection, 1, source, "SMITH", job("SMITH", "SMITH-3"), today()).quoteNo,
              "SMITH-3-1-0/2");

    // A line that cannot be written leaves no header and no line of the copy.
    failWrites("PLTQOTE", "INSERT");
    EXPECT_THROW(quotes::copyEstimate(*connection, 1, source, "SMITH", job("JONES", "JONES-1"), today()), db::Error);
    healWrites("PLTQOTE", "INSERT");
    // The three are One, Two and the first copy. The failed copy would have been /4, and its
    // labour line must be gone as well.
    EXPECT_EQ(count("ZRQUOTES", "CLIJOBLINK = 'JONES-1-1-0'"), 3);
    EXPECT_EQ(count("TSQUOTE", "QUOTENO = 'JONES-1-1-0/4'"), 0);
}

} // namespace
} // namespace quotes_tests
