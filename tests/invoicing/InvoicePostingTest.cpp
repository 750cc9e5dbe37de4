// The invoicing postings: numbers, running totals with credit lines, stock of plain, package,
// combo, non-stock and bar-coded lines, the receivable with the customer's and job card's
// totals, deleting lines and whole invoices, job labour, and nothing half written on failure.
#include <cmath>

#include <gtest/gtest.h>

#include "company/CompanySettings.h"
#include "invoicing/Receivables.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "stock/StockPricing.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::InvoiceRef;

// Posts invoices through the invoicing routines and reads the tables back with SQL, so that each
// test checks stored rows and not just return values. A header comes first, with a number from the
// company's counter, and brings a receivable of zero; lines then move the invoice totals, the
// receivable, the customer's and job's totals and the stock together. Deleting a line or an
// invoice must undo those moves exactly. Many expected figures are running ones that build on
// earlier steps in the same test, so the order of the calls matters.
class InvoicePosting : public InvoicingTest {};

TEST_F(InvoicePosting, NumbersComeFromTheCounterAndADuplicateIsRefused)
{
    // The counter holds the last number given out and is raised as a number is taken, so 1042 is
    // used up even though no invoice is saved under it.
    EXPECT_EQ(invoicing::takeInvoiceNumber(*connection, 1), "1042");
    EXPECT_EQ(invoicing::takeInvoiceNumber(*connection, 1), "1043");  // 1042 abandoned: a gap
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 1043);

    const InvoiceRef first = newInvoice();
    EXPECT_EQ(first.invoiceNo, "1044");
    // The link key is number, customer and company joined by dashes. Lines and receivables are
    // found by it later on.
    EXPECT_EQ(scalar("SELECT INVCLICOY FROM CBINVOICE").toString(), "1044-SMI01-1");
    EXPECT_EQ(scalar("SELECT STATUS FROM CBINVOICE").toString(), "U");
    EXPECT_EQ(scalar("SELECT LINKCODE FROM CBINVOICE").toString(), "0-0");

    // The counter set back by hand hands out a number an invoice already has.
    connection->exec("UPDATE CBCNTRL SET LASTINV = 1043");
    // With the counter at 1043 the next number is 1044 again, the one the first invoice already
    // holds.
    const InvoiceRef again{1, "SMI01", invoicing::takeInvoiceNumber(*connection, 1)};
    invoicing::HeaderEntry h;
    h.billingDate = h.dueDate = QDate(2026, 3, 2);
    EXPECT_EQ(invoicing::saveHeader(*connection, again, h, true), invoicing::HeaderSave::DuplicateNumber);
    // The refusal comes back as a result and not as an exception, and leaves neither a second
    // header nor a second receivable.
    EXPECT_EQ(count("CBINVOICE"), 1);
    EXPECT_EQ(count("DEBTORS"), 1);
}

// A receivable or invoice contact left on file under a new invoice's number (the counter set
// back by hand) is the customer's own to take over: the receivable's amount comes off what they
// were billed, the contact goes unless the invoice names one. Another customer's rows stay
// theirs, and the invoice gets a receivable of its own.
TEST_F(InvoicePosting, ANewInvoiceTakesOverWhatTheCustomerLeftUnderItsNumber)
{
    // A second customer is needed to own the leftover rows in the last two cases.
    addCustomer("JON01", "Mary Jones");
    struct Case {
        const char* owner;     // of the rows left on file
        const char* contact;   // the new invoice's
        double billedMoves;    // SMI01's YTDBILLED
        const char* contacts;  // CBINVCON afterwards, CLIENTCOY:CONCODE
    };
    // When SMI01 owns the leftovers, 12.55 comes off its billing and contact C1 disappears,
    // replaced by C2 if the invoice names it. When JON01 owns them, SMI01's billing does not move
    // and C1 stays beside any contact of the new invoice.
    const Case cases[] = {
        {"SMI01", "", -12.55, ""},
        {"SMI01", "C2", -12.55, "SMI01-1:C2"},
        {"JON01", "", 0, "JON01-1:C1"},
        {"JON01", "C2", 0, "JON01-1:C1 SMI01-1:C2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.owner, c.contact).toStdString());
        const QString owner = QString(c.owner) + "-1";
        // Every case uses number 1042 again, so the rows of the case before must go first, or the
        // header would be refused as a duplicate.
        for (const char* table : {"DEBTORS", "CBINVOICE", "CBINVCON"})
            connection->exec(QString("DELETE FROM %1").arg(table));
        connection->exec("UPDATE CBCNTRL SET LASTINV = 1041");
        // The leftover receivable adds up: 10.91 before tax and 1.64 GST make 12.55.
        connection->insert("DEBTORS", {{"INVOICENO", 1042}, {"CLICODE", c.owner}, {"CLIENTCOY", owner},
                                       {"INVCLILNK", "1042-" + owner}, {"COYCODE", "1"},
                                       {"AMOUNT", 12.55}, {"GSTAMOUNT", 1.64}, {"MINUSGST", 10.91}});
        connection->insert("CBINVCON", {{"CLICODE", c.owner}, {"CLIENTCOY", owner}, {"COYCODE", 1}, {"INVNUM", "1042"},
                                        {"INVCLIENT", QString("1042-") + c.owner}, {"CONCODE", "C1"}});
        // Read afresh in each case because YTDBILLED carries over: the first two cases each lower
        // it by 12.55. Only the difference is compared.
        const double billed = number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'");

        const InvoiceRef r{1, "SMI01", invoicing::takeInvoiceNumber(*connection, 1)};
        ASSERT_EQ(r.invoiceNo, "1042");
        invoicing::HeaderEntry h;
        h.billingDate = h.dueDate = QDate(2026, 3, 2);
        h.contact = QString(c.contact);
        EXPECT_EQ(invoicing::saveHeader(*connection, r, h, true), invoicing::HeaderSave::Saved);

        EXPECT_EQ(count("DEBTORS", "CLIENTCOY = 'SMI01-1' AND INVOICENO = 1042"), 1);
        EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = 'SMI01-1' AND INVOICENO = 1042"), 0, 0.001);
        // For SMI01 this is the same receivable as the line above, now at 0. For JON01 it is the
        // other customer's row, which must still hold 12.55.
        EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = ? AND INVOICENO = 1042", {owner}),
                    QString(c.owner) == "SMI01" ? 0 : 12.55, 0.001);
        EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'") - billed, c.billedMoves, 0.001);
        QStringList contacts;
        db::Query q(*connection);
        // Sorting by CLIENTCOY puts JON01-1 before SMI01-1, the order in which the expected text
        // lists them.
        q.setSql("SELECT CLIENTCOY, CONCODE FROM CBINVCON WHERE INVNUM = '1042' ORDER BY CLIENTCOY");
        for (q.open(); !q.eof(); q.next())
            contacts << q.asString("CLIENTCOY").trimmed() + ":" + q.asString("CONCODE").trimmed();
        EXPECT_EQ(contacts.join(' '), QString(c.contacts));
    }
}

// A line's amount either contains its tax or comes without it, depending on the company's setting,
// and the invoice total must come out with tax both ways.
TEST_F(InvoicePosting, LinesMoveTheTotalsByTheirAmountAndTaxWhateverTheirSign)
{
    struct Case {
        const char* name;
        bool exclusive;
        const char* stockNo;
        double amount, gst;
        double total, tax;  // what the line adds
    };
    // Inclusive, 46.00 already holds its 6.00 of GST and adds 46.00. Exclusive, 40.00 is without
    // tax, so the line adds 40.00 + 6.00 = 46.00. Credits follow the same sums with the sign
    // turned.
    const Case cases[] = {
        {"inclusive stock line", false, "A", 46.00, 6.00, 46.00, 6.00},
        {"inclusive stock credit", false, "A", -46.00, -6.00, -46.00, -6.00},
        {"inclusive free line", false, "", 115.00, 15.00, 115.00, 15.00},
        {"exclusive stock line (amount without its tax)", true, "A", 40.00, 6.00, 46.00, 6.00},
        {"exclusive free line", true, "", 100.00, 15.00, 115.00, 15.00},
        {"exclusive free credit", true, "", -100.00, -15.00, -115.00, -15.00},
    };
    for (const Case& c : cases) {
        setExclusive(c.exclusive);
        // A new invoice for each case keeps the tested line at number 2.
        const InvoiceRef r = newInvoice();
        // Gives the invoice a total to move from. In the last case it stands at 100.00 + 13.04 =
        // 113.04, and the credit of 115.00 takes it below zero to -1.96, which must be stored as
        // it is.
        invoicing::addLine(*connection, r, line("", 1, 100.00, 13.04));
        const double before = invAmount(r);
        const double beforeTax = invGst(r);
        const auto posted = invoicing::addLine(*connection, r, line(c.stockNo, 2, c.amount, c.gst));
        EXPECT_NEAR(invAmount(r), before + c.total, 0.001) << c.name;
        EXPECT_NEAR(invGst(r), beforeTax + c.tax, 0.001) << c.name;
        // The posting returns the invoice's new running total, which must agree with the stored
        // one.
        EXPECT_NEAR(posted.invAmount.toDouble(), invAmount(r), 0.001) << c.name;
        EXPECT_EQ(posted.lineNo, 2) << c.name;
        // Removing the line brings both back to where they were.
        invoicing::deleteLine(*connection, r, posted.lineNo);
        EXPECT_NEAR(invAmount(r), before, 0.001) << c.name;
        EXPECT_NEAR(invGst(r), beforeTax, 0.001) << c.name;
    }
}

// A line of NaN or infinity left the receivable's AMOUNT and the customer's YTDBILLED at 0 on the
// server: it is refused whole, on the line, the stock and every total.
TEST_F(InvoicePosting, EditingALineTakesOffWhatItShowedAndMovesStockByTheDifference)
{
    const InvoiceRef r = newInvoice();
    invoicing::addLine(*connection, r, line("", 1, 100.00, 13.04));
    const auto posted = invoicing::addLine(*connection, r, line("A", 2, 46.00, 6.00));
    EXPECT_NEAR(invAmount(r), 146.00, 0.001);
    EXPECT_NEAR(invGst(r), 19.04, 0.001);
    EXPECT_EQ(onHand("A"), 98);
    EXPECT_EQ(sold("A"), 2);

    // The old line comes off before the new one goes on: 146.00 - 46.00 + 69.00 = 169.00, and GST
    // 19.04 - 6.00 + 9.00 = 22.04. Stock moves by one, the difference between 3 and 2 units.
    invoicing::changeLine(*connection, r, posted.lineNo, line("A", 3, 69.00, 9.00));
    EXPECT_NEAR(invAmount(r), 169.00, 0.001);
    EXPECT_NEAR(invGst(r), 22.04, 0.001);
    EXPECT_EQ(onHand("A"), 97);
    EXPECT_EQ(sold("A"), 3);
    EXPECT_EQ(count("INVDETAIL", "INVLINENUM = 2 AND INVNUM = ? AND CLICODE = 'SMI01' AND INVCLICOY = ?",
                    {r.invoiceNo, r.linkKey()}), 1);

    // Changing the item gives the first item its stock back.
    invoicing::changeLine(*connection, r, posted.lineNo, line("B", 1, 23.00, 3.00));
    EXPECT_EQ(onHand("A"), 100);
    EXPECT_EQ(sold("A"), 0);
    EXPECT_EQ(onHand("B"), 99);

    // With payments only the description changes.
    invoicing::changeLine(*connection, r, posted.lineNo, line("A", 9, 999.00, 99.00, "Changed"), true);
    EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL WHERE INVLINENUM = 2").toString(), "Changed");
    EXPECT_EQ(number("SELECT LINEUNITS FROM INVDETAIL WHERE INVLINENUM = 2"), 1);
    EXPECT_NEAR(invAmount(r), 123.00, 0.001);
    EXPECT_EQ(onHand("B"), 99);
}

// The cases share one invoice and their stock effects add up, so each expected count includes the
// rows before it. Reordering the table changes the figures.
TEST_F(InvoicePosting, StockOfPackagesCombosNonStockAndBarCodedLines)
{
    const InvoiceRef r = newInvoice();
    struct Case {
        const char* stockNo;
        double units;
        bool moves;
        QList<std::pair<const char*, double>> onHandAfter;
    };
    // A package takes its own stock and its parts: each PACK uses two of A and one of B, so 3
    // packs bring PACK from 20 to 17, A from 100 to 94 and B from 100 to 97. Each DEAL likewise
    // takes one C.
    const Case cases[] = {
        {"PACK", 3, true, {{"PACK", 17}, {"A", 94}, {"B", 97}}},
        {"pack", 1, true, {{"PACK", 16}, {"A", 92}, {"B", 96}}},  // codes are upper-cased
        {"DEAL", 2, true, {{"DEAL", 8}, {"C", 48}}},
        {"C", 1, true, {{"C", 47}, {"DEAL", 8}}},                  // a combo's component alone
        {"SERVICE", 4, false, {{"SERVICE", 0}}},
        {"9400000000017", 2, true, {{"SCAN", 28}}},
        {"NOSUCH", 5, false, {}},
    };
    QList<int> lineNos;
    for (const Case& c : cases) {
        const auto posted = invoicing::addLine(*connection, r, line(c.stockNo, c.units, 10.00, 1.30));
        // Line numbers are kept so that the lines can be edited and deleted later without relying
        // on their position.
        lineNos.append(posted.lineNo);
        // An unknown code or a non-stock item is no error: the line is posted, and stockMoved says
        // that no stock was taken.
        EXPECT_EQ(posted.stockMoved, c.moves) << c.stockNo;
        for (const auto& [code, expected] : c.onHandAfter)
            EXPECT_EQ(onHand(code), expected) << c.stockNo << " " << code;
    }
    // Parts count as sold with their package: 3 + 1 packs at two each make 8 of A.
    EXPECT_EQ(sold("A"), 8);
    EXPECT_EQ(sold("PACK"), 4);
    // Seven lines for seven cases, the one with the unknown code included.
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {r.linkKey()}), 7);

    // A non-stock item's line edited to more units still moves nothing.
    invoicing::changeLine(*connection, r, lineNos[4], line("SERVICE", 9, 10.00, 1.30));
    EXPECT_EQ(onHand("SERVICE"), 0);

    // Deleting every line gives back exactly what was taken.
    for (int lineNo : lineNos)
        invoicing::deleteLine(*connection, r, lineNo);
    for (const char* code : {"A", "B", "PACK", "DEAL", "C", "SCAN", "SERVICE"})
        EXPECT_EQ(sold(code), 0) << code;
    EXPECT_EQ(onHand("A"), 100);
    EXPECT_EQ(onHand("C"), 50);
    EXPECT_EQ(onHand("SCAN"), 30);
    EXPECT_NEAR(invAmount(r), 0, 0.001);
}

TEST_F(InvoicePosting, OnlyTheCustomersNewestInvoiceSetsTheLatestCharge)
{
    // Whole invoices written under numbers out of order: one below the newest adds to the
    // year's billing and leaves the latest charge on the newest.
    struct Step {
        const char* number;
        double total;
        QDate due;
        double currDue;
        QDate charDate;
    };
    // 5000 sets the charge to 50.00. 4000 has a later due date but a lower number, so the charge
    // stays while the year's billing grows to 90.00. 5001 has the earliest due date and still
    // takes over with 51.00: the number decides, not the date.
    const QList<Step> steps{{"5000", 50.00, QDate(2026, 4, 20), 50.00, QDate(2026, 4, 20)},
                            {"4000", 40.00, QDate(2026, 5, 31), 50.00, QDate(2026, 4, 20)},
                            {"5001", 51.00, QDate(2026, 2, 28), 51.00, QDate(2026, 2, 28)}};
    double billed = number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'");
    for (const Step& step : steps) {
        invoicing::NewInvoice invoice;
        invoice.ref = {1, "SMI01", step.number};
        invoice.billingDate = QDate(2026, 2, 2);
        invoice.dueDate = step.due;
        // A single line without GST makes the invoice total equal the step's total, whichever way
        // the company enters its prices.
        invoice.lines = {line("", 1, step.total, 0)};
        invoicing::createInvoice(*connection, invoice);
        billed += step.total;
        EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'"), billed, 0.001) << step.number;
        EXPECT_NEAR(number("SELECT CURRDUE FROM CLILEDG WHERE CLICODE = 'SMI01'"), step.currDue, 0.001) << step.number;
        EXPECT_EQ(scalar("SELECT CHARDATE FROM CLILEDG WHERE CLICODE = 'SMI01'").toDate(), step.charDate) << step.number;
        EXPECT_NEAR(number(QString("SELECT AMOUNT FROM DEBTORS WHERE INVOICENO = %1").arg(step.number)), step.total, 0.001);
    }
}

TEST_F(InvoicePosting, TheReceivableAndTheCustomerAndJobTotalsCarryTheRealTotal)
{
    const InvoiceRef r = newInvoice("SMI01-3", true);
    EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE").toString(), "SMI01-3-1");
    EXPECT_EQ(scalar("SELECT ACCTNO FROM CBINVOICE").toString(), "77");
    // The receivable is looked up by customer and company and by the full link key, and there must
    // be just one.
    EXPECT_EQ(count("DEBTORS", "INVOICENO = 1042 AND CLIENTCOY = 'SMI01-1' AND INVCLILNK = '1042-SMI01-1'"), 1);
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM DEBTORS").toString(), "SMI01-3-1-0");
    // The receivable exists from the header on, at zero, before any line is posted.
    EXPECT_EQ(number("SELECT AMOUNT FROM DEBTORS"), 0);

    invoicing::addLine(*connection, r, line("", 1, 115.00, 15.00));
    invoicing::addLine(*connection, r, line("A", 2, 46.00, 6.00));
    // 115.00 + 46.00 = 161.00 with 15.00 + 6.00 = 21.00 of GST, which leaves 140.00 in MINUSGST.
    EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS"), 161.00, 0.001);
    EXPECT_NEAR(number("SELECT GSTAMOUNT FROM DEBTORS"), 21.00, 0.001);
    EXPECT_NEAR(number("SELECT MINUSGST FROM DEBTORS"), 140.00, 0.001);
    EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'"), 161.00, 0.001);
    EXPECT_NEAR(number("SELECT CURRDUE FROM CLILEDG WHERE CLICODE = 'SMI01'"), 161.00, 0.001);
    EXPECT_EQ(scalar("SELECT CHARDATE FROM CLILEDG WHERE CLICODE = 'SMI01'").toDate(), QDate(2026, 4, 20));
    EXPECT_NEAR(number("SELECT TOTALBILL FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), 161.00, 0.001);
    EXPECT_NEAR(number("SELECT CURRDUE FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), 161.00, 0.001);

    // A second invoice adds its own total; the older one edited keeps CURRDUE on the newer.
    const InvoiceRef second = newInvoice();
    invoicing::addLine(*connection, second, line("", 1, 20.00, 2.61));
    invoicing::addLine(*connection, r, line("", 1, 10.00, 1.30));
    // The year's billing takes every invoice: 161.00 + 20.00 + 10.00 = 191.00. The current charge
    // belongs to the newest invoice alone, so the 10.00 added to the older one leaves it at 20.00.
    EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'"), 191.00, 0.001);
    EXPECT_NEAR(number("SELECT CURRDUE FROM CLILEDG WHERE CLICODE = 'SMI01'"), 20.00, 0.001);

    // A payment and a refund are treated alike here: either field at 100 leaves 171.00 - 100.00 =
    // 71.00 to pay, and either one blocks deletion.
    for (const auto& [settlement, expected] : {std::pair{"AMTPAID", "To pay:  71.00"}, {"REFUND", "To pay:  71.00"}}) {
        connection->exec(QString("UPDATE DEBTORS SET %1 = 100 WHERE INVOICENO = 1042").arg(settlement));
        EXPECT_EQ(invoicing::paymentState(*connection, 1, "SMI01", "1042").text, expected) << settlement;
        EXPECT_EQ(invoicing::deleteInvoice(*connection, r), invoicing::InvoiceDeletion::HasPayments) << settlement;
        // Nor does it take a new line or a line's new amount: nothing is written.
        EXPECT_THROW(invoicing::addLine(*connection, r, line("A", 1, 23.00, 3.00)), db::Error) << settlement;
        EXPECT_THROW(invoicing::changeLine(*connection, r, 1, line("", 1, 999.00, 130.30)), db::Error) << settlement;
        // 171.00 is the 161.00 from before plus the 10.00 line. Neither refused call may have
        // moved it, nor the two units of A already taken.
        EXPECT_NEAR(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVOICENO = '1042'"), 171.00, 0.001) << settlement;
        EXPECT_EQ(onHand("A"), 98) << settlement;
        // With the payments argument set the same change is accepted, but only the description is
        // written; the 999.00 is not.
        invoicing::changeLine(*connection, r, 1, line("", 1, 999.00, 130.30, "Renamed"), true);
        EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL WHERE INVNUM = '1042' AND INVLINENUM = 1").toString(), "Renamed");
        // Clearing the field lets the next pass test its own settlement alone, and lets the
        // deletion after the loop go through.
        connection->exec(QString("UPDATE DEBTORS SET %1 = 0 WHERE INVOICENO = 1042").arg(settlement));
    }

    // Deleting the whole invoice puts its stock back and takes its total off again.
    EXPECT_EQ(invoicing::deleteInvoice(*connection, r), invoicing::InvoiceDeletion::Deleted);
    EXPECT_EQ(onHand("A"), 100);
    EXPECT_EQ(sold("A"), 0);
    // 191.00 - 171.00 leaves the second invoice's 20.00. The job's total falls to zero, as its
    // only billing came from the deleted invoice.
    EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'"), 20.00, 0.001);
    EXPECT_NEAR(number("SELECT TOTALBILL FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), 0, 0.001);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = '1042'"), 0);
    EXPECT_EQ(count("INVDETAIL", "INVNUM = '1042'"), 0);
    EXPECT_EQ(count("DEBTORS", "INVOICENO = 1042"), 0);
    // The receivable that remains is the second invoice's.
    EXPECT_EQ(count("DEBTORS"), 1);
}

// The receivable is entered on the system's day (the workstation's clock, which tests fix), and
// re-entered on the day of each change.
TEST_F(InvoicePosting, TheReceivableIsEnteredOnTheSystemsDay)
{
    // One minute before midnight at the end of a year, so the advance below changes day, month and
    // year at once.
    clock.set(QDateTime(QDate(2027, 12, 31), QTime(23, 59)));
    const InvoiceRef r = newInvoice();
    EXPECT_EQ(scalar("SELECT ENTRYDATE FROM DEBTORS").toDate(), QDate(2027, 12, 31));
    clock.advance(120);
    // Posting a line rewrites the receivable, and its entry date moves from the header's day to
    // the day of this change.
    invoicing::addLine(*connection, r, line("", 1, 10.00, 1.30));
    EXPECT_EQ(scalar("SELECT ENTRYDATE FROM DEBTORS").toDate(), QDate(2028, 1, 1));
}

TEST_F(InvoicePosting, CouponsAndJobBilledInvoicesAreNotDeleted)
{
    // Each pass marks a fresh invoice with one blocking value, so the reason returned can only
    // come from that field.
    for (const auto& [field, value, expected] :
         {std::tuple{"STATUS", "C", invoicing::InvoiceDeletion::CreditCoupon},
          std::tuple{"LINKCODE", "JC", invoicing::InvoiceDeletion::JobBilled}}) {
        const InvoiceRef r = newInvoice();
        connection->exec(QString("UPDATE CBINVOICE SET %1 = ? WHERE INVCLICOY = ?").arg(field), {value, r.linkKey()});
        EXPECT_EQ(invoicing::deleteInvoice(*connection, r), expected) << field;
        // A refused deletion must leave the header on file.
        EXPECT_EQ(count("CBINVOICE", "INVCLICOY = ?", {r.linkKey()}), 1) << field;
    }
    // A number with no invoice gives a result of its own and does not throw.
    EXPECT_EQ(invoicing::deleteInvoice(*connection, {1, "SMI01", "9999"}), invoicing::InvoiceDeletion::NoInvoice);
}

TEST_F(InvoicePosting, GstOfAnAmountAndWhatALineAdds)
{
    company::CompanySettings company;
    company.gstEnabled = true;
    company.rate = sys::Percent::whole(15);
    // Inclusive, the tax is taken out of the amount: 115 x 15 / 115 = 15, and the line still adds
    // 115.
    EXPECT_EQ(stock::StockPricing(company).gstOf(sys::Money::whole(115)), sys::Money::whole(15));
    EXPECT_EQ(invoicing::lineTotal(sys::Money::whole(115), sys::Money::whole(15), company), sys::Money::whole(115));
    company.exclusive = true;
    // Exclusive, the tax is worked out on top: 15% of 100 is 15, and the line adds 115.
    EXPECT_EQ(stock::StockPricing(company).gstOf(sys::Money::whole(100)), sys::Money::whole(15));
    EXPECT_EQ(invoicing::lineTotal(sys::Money::whole(100), sys::Money::whole(15), company), sys::Money::whole(115));
    // With GST switched off and no rate set, the same 100 carries no tax.
    company.gstEnabled = false;
    company.rate = {};
    EXPECT_TRUE(stock::StockPricing(company).gstOf(sys::Money::whole(100)).isZero());
}

TEST_F(InvoicePosting, AFailedLineLeavesNothingHalfWritten)
{
    const InvoiceRef r = newInvoice();
    invoicing::addLine(*connection, r, line("A", 1, 23.00, 3.00));
    // Each pass makes updates fail on another table that a posting writes to, so the failure falls
    // at different points of the work. Wherever it falls, the line, the stock and the totals must
    // be as before.
    for (const char* table : {"DEBTORS", "CLILEDG", "CBINVOICE"}) {
        failWrites(table, "UPDATE");
        // This line would have taken 2 of PACK and 4 of A, so the counts of 20 and 99 below show
        // that package and parts were both put back.
        EXPECT_THROW(invoicing::addLine(*connection, r, line("PACK", 2, 22.00, 2.87)), db::Error) << table;
        EXPECT_THROW(invoicing::deleteLine(*connection, r, 1), db::Error) << table;
        // Writing is allowed again before the checks, so that the next pass has only its own table
        // failing.
        allowWrites(table, "UPDATE");
        EXPECT_EQ(count("INVDETAIL"), 1) << table;
        EXPECT_EQ(onHand("PACK"), 20) << table;
        EXPECT_EQ(onHand("A"), 99) << table;
        EXPECT_NEAR(invAmount(r), 23.00, 0.001) << table;
        EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS"), 23.00, 0.001) << table;
        EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG"), 23.00, 0.001) << table;
    }
    // Here the header's own deletion fails, and the lines, receivable, stock and billing must all
    // still be there.
    failWrites("CBINVOICE", "DELETE");
    EXPECT_THROW(invoicing::deleteInvoice(*connection, r), db::Error);
    allowWrites("CBINVOICE", "DELETE");
    EXPECT_EQ(count("INVDETAIL"), 1);
    EXPECT_EQ(count("DEBTORS"), 1);
    EXPECT_EQ(onHand("A"), 99);
    EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG"), 23.00, 0.001);
}

// "Update labour" bills the job's unbilled labour onto one line, with no GST on a zero-rated
// invoice; taking the "Labour" line off, or deleting the invoice, gives the labour back unbilled.
TEST_F(InvoicePosting, UpdateLabourBillsTheJobsLabourOntoOneLineAndRemovingItUnbillsIt)
{
    // With exclusive prices the labour's GST goes on top: 15% of 200.00 gives the 30.00 in the
    // cases.
    setExclusive(true);
    // Two unbilled rows of 120 and 80 make the 200 to be billed. The third row, 99, is already
    // billed and must neither be pulled nor released.
    addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMI01-3"}, {"LNKCLIJOB", "SMI01-3-1-0"}, {"UNITS", 4.0},
                        {"CHARAMT", 120.0}, {"BILLED", 0}});
    addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMI01-3"}, {"LNKCLIJOB", "SMI01-3-1-0"}, {"UNITS", 2.0},
                        {"CHARAMT", 80.0}, {"BILLED", 0}});
    addRow("TSLEDGER", {{"COYCODE", 1}, {"JOBNO", "SMI01-3"}, {"LNKCLIJOB", "SMI01-3-1-0"}, {"UNITS", 1.0},
                        {"CHARAMT", 99.0}, {"BILLED", 1}});
    const struct {
        const char* name;
        bool zeroRated;
        bool wholeInvoice;  // deleted, else only its "Labour" line
        double labourGst;
    } cases[] = {
        {"the invoice deleted", false, true, 30.00},
        {"the Labour line deleted", false, false, 30.00},
        {"zero rated, the Labour line deleted", true, false, 0.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceRef r = newInvoice("SMI01-3", true);
        // The flag is set on the stored header, from where the labour posting must pick it up: the
        // caller passes no GST for that line.
        connection->exec("UPDATE CBINVOICE SET ZERORATED = ? WHERE INVCLICOY = ?", {c.zeroRated ? 1 : 0, r.linkKey()});
        const double firstGst = c.zeroRated ? 0.00 : 1.50;
        invoicing::addLine(*connection, r, line("", 1, 10.00, firstGst));
        EXPECT_EQ(invoicing::unbilledLabour(*connection, 1, "SMI01-3"), sys::Money::whole(200));
        EXPECT_TRUE(invoicing::hasUnbilledLabour(*connection, 1, "SMI01-3"));
        EXPECT_FALSE(invoicing::hasUnbilledLabour(*connection, 2, "SMI01-3")) << "another company's job";
        const auto pull = invoicing::pullUnbilledLabour(*connection, r, "SMI01-3");
        EXPECT_TRUE(pull.pulled);
        EXPECT_EQ(pull.lineNo, 2);
        const QString labourLine = "INVCLICOY = ? AND INVLINENUM = 2";
        const auto field = [&](const char* name) {
            return scalar(QString("SELECT %1 FROM INVDETAIL WHERE ").arg(name) + labourLine, {r.linkKey()});
        };
        EXPECT_EQ(field("LINEDESC").toString(), "Labour");
        EXPECT_EQ(field("DETTYPE").toString(), "J");
        EXPECT_NEAR(field("LINEAMT").toDouble(), 200.00, 0.001);
        EXPECT_NEAR(field("LINEGST").toDouble(), c.labourGst, 0.001);
        EXPECT_NEAR(field("NETAMT").toDouble(), 200.00, 0.001);
        EXPECT_EQ(field("CLIJOBCOY").toString(), "SMI01-3-1-0");
        // With GST: 10.00 + 1.50 + 200.00 + 30.00 = 241.50, of which 31.50 is tax. Zero rated:
        // 210.00 and no tax.
        EXPECT_NEAR(invAmount(r), 10.00 + firstGst + 200.00 + c.labourGst, 0.001);
        EXPECT_NEAR(invGst(r), firstGst + c.labourGst, 0.001);
        // The two rows just pulled and the one billed earlier.
        EXPECT_EQ(count("TSLEDGER", "BILLED = 1"), 3);

        // A second pull finds nothing left to bill, says so and adds no empty line.
        EXPECT_FALSE(invoicing::pullUnbilledLabour(*connection, r, "SMI01-3").pulled);
        EXPECT_FALSE(invoicing::hasUnbilledLabour(*connection, 1, "SMI01-3"));
        EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {r.linkKey()}), 2);

        // The row billed by someone else stays billed.
        if (c.wholeInvoice) {
            EXPECT_EQ(invoicing::deleteInvoice(*connection, r), invoicing::InvoiceDeletion::Deleted);
        } else {
            invoicing::deleteLine(*connection, r, 2);
            EXPECT_NEAR(invAmount(r), 10.00 + firstGst, 0.001);
        }
        // Releasing exactly two rows matters to the loop as well, since the next case needs the
        // same 200.00 unbilled again.
        EXPECT_EQ(count("TSLEDGER", "BILLED = 0"), 2);
        EXPECT_EQ(count("TSLEDGER", "CHARAMT = 99 AND BILLED = 1"), 1);
        EXPECT_TRUE(invoicing::hasUnbilledLabour(*connection, 1, "SMI01-3"));
    }
}

TEST_F(InvoicePosting, AWholeInvoiceIsWrittenInOnePiece)
{
    invoicing::NewInvoice made;
    // createInvoice takes its number from the ref and does not draw one, so the caller takes it
    // from the counter first.
    made.ref = {1, "SMI01", invoicing::takeInvoiceNumber(*connection, 1)};
    made.billingDate = QDate(2024, 2, 29);
    made.dueDate = QDate(2024, 3, 20);
    made.description = "Service";
    // The totals follow from these lines: 22.00 + 50.00 = 72.00 and 2.87 + 6.52 = 9.39. Two packs
    // take four of A, which leaves 96.
    made.lines = {line("PACK", 2, 22.00, 2.87), line("", 1, 50.00, 6.52)};
    invoicing::createInvoice(*connection, made);
    EXPECT_NEAR(invAmount(made.ref), 72.00, 0.001);
    EXPECT_NEAR(invGst(made.ref), 9.39, 0.001);
    EXPECT_EQ(count("INVDETAIL", "INVLINENUM IN (1, 2)"), 2);
    EXPECT_EQ(onHand("A"), 96);
    EXPECT_NEAR(number("SELECT AMOUNT FROM DEBTORS"), 72.00, 0.001);
    EXPECT_EQ(scalar("SELECT INVDATE FROM CBINVOICE").toDate(), QDate(2024, 2, 29));

    failWrites("DEBTORS", "INSERT");
    // A fresh number makes sure the failure comes from the receivable's insert and not from a
    // duplicate.
    made.ref.invoiceNo = invoicing::takeInvoiceNumber(*connection, 1);
    EXPECT_THROW(invoicing::createInvoice(*connection, made), db::Error);
    // The failed invoice leaves no header, no lines and no stock taken, so the counts are still
    // those of the first.
    EXPECT_EQ(count("CBINVOICE"), 1);
    EXPECT_EQ(count("INVDETAIL"), 2);
    EXPECT_EQ(onHand("A"), 96);
}

TEST_F(InvoicePosting, TheLinkKeyOfAFullWidthNumberAndCodeFitsTheLines)
{
    addCustomer("ABCDEFGHIJ", "Full Width Ltd");
    // Ten characters each for the number and the customer code give a key of 10 + 1 + 10 + 2 = 23
    // characters with the dashes and the company.
    const InvoiceRef r{1, "ABCDEFGHIJ", "1234567890"};
    invoicing::HeaderEntry h;
    h.billingDate = h.dueDate = QDate(2026, 3, 2);
    invoicing::saveHeader(*connection, r, h, true);
    invoicing::addLine(*connection, r, line("", 1, 10.00, 1.30));
    EXPECT_EQ(r.linkKey(), "1234567890-ABCDEFGHIJ-1");
    // Searching by the whole key finds the row only if the column kept it uncut, both on the line
    // and on the receivable.
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {r.linkKey()}), 1);
    EXPECT_EQ(count("DEBTORS", "INVCLILNK = ?", {r.linkKey()}), 1);
}

} // namespace
} // namespace invoicing_tests
