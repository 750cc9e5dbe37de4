// A customer whose code takes all eleven characters, on a job numbered past its tenth, from quote
// to statement: every row written on the way carries the whole code, job number and job link,
// so that each finds the others.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "debtors/Statements.h"
#include "invoicing/BillingForm.h"
#include "invoicing/JobBilling.h"
#include "jobs/QuickEntryPosting.h"
#include "platform/report/Document.h"
#include "platform/system/Clock.h"
#include "quotes/QuickQuotes.h"
#include "quotes/QuoteToInvoice.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

// Takes one customer through a quote, its invoice, labour billed on the same job, a receipt and a
// statement, reading each stage's rows back from the database. The stages run in order on one
// connection, and each feeds the next: the quote number gives the first invoice's number, the
// posted labour gives the job bill its amount, and the receipt pays that bill. Lookups use the
// full-length keys, so a code, job number or link cut short on the way shows up as a missing row
// or an unequal value.
class FullWidthKeys : public InvoicingTest {
protected:
    QString text(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toString(); }
};

TEST_F(FullWidthKeys, QuoteInvoiceJobBillingReceiptAndStatementAreLinkedWhole)
{
    sys::FixedClock clock(QDate(2026, 3, 2));
    const QString code = rows().customer("HARBOURMARI").fullName("Harbour Marina Ltd").postal("PO Box 12", "Port Chalmers")
                             .lastJobNo("11").add();
    // The whole test rests on this length: with a shorter code every later check could pass
    // without a full-width key being tried.
    ASSERT_EQ(code.size(), 11);
    const QString jobNo = rows().jobCard(code).description("Pontoon repairs").add();
    // The last job number was 11, so this card takes 12. The two-digit number makes the job number
    // 14 characters and its link, checked below, 18.
    ASSERT_EQ(jobNo, "HARBOURMARI-12");
    const QString jobLink = text("SELECT CLIJOBLINK FROM CLIJOBS WHERE JOBNO = ?", {jobNo});
    ASSERT_EQ(jobLink, "HARBOURMARI-12-1-0");
    const QString clientCoy = "HARBOURMARI-1";

    // A quote for the job, made into its invoice.
    const quotes::QuoteRef quote{1, code, quotes::takeQuoteNumber(*connection, 1)};
    quotes::saveQuoteHeader(*connection, quote, {jobNo, QDate(2026, 3, 31), QDate(2026, 3, 2), "Pontoon repairs"}, true);
    // The 30.00 of GST is inside the 230.00, so the statement's total at the end adds 230 for this
    // invoice and no tax on top.
    quotes::addQuoteLine(*connection, quote, line("", 1, 230.00, 30.00, "Decking boards"));
    EXPECT_EQ(text("SELECT JOBNO FROM CBQUOTES WHERE CLIQUOTECO = ?", {quote.linkKey()}), jobNo);
    ASSERT_EQ(quotes::createInvoiceFromQuote(*connection, quote, {QDate(2026, 3, 2), QDate(2026, 3, 31), "Decking"}),
              quotes::QuoteInvoicing::Created);
    const invoicing::InvoiceRef quoted{1, code, quotes::invoiceNumberOf(quote.quoteNo)};
    EXPECT_EQ(text("SELECT CLICODE FROM CBINVOICE WHERE INVCLICOY = ?", {quoted.linkKey()}), code);
    EXPECT_EQ(text("SELECT CLIJOBNO FROM CBINVOICE WHERE INVCLICOY = ?", {quoted.linkKey()}), jobNo);
    EXPECT_EQ(text("SELECT CLICODE FROM INVDETAIL WHERE INVCLICOY = ?", {quoted.linkKey()}), code);
    // The receivable is found by the same key as the invoice header, though its column has another
    // name.
    EXPECT_EQ(text("SELECT CLICODE FROM DEBTORS WHERE INVCLILNK = ?", {quoted.linkKey()}), code);

    // The invoice form shows it with the whole order number.
    {
        invoicing::TBillingForm form;
        form.iCoyCode = 1;
        form.sClientCode = code;
        form.sInvNum = quoted.invoiceNo;
        form.runShow();
        EXPECT_EQ(form.CustomerLabel->text(), "HARBOURMARI Harbour Marina Ltd");
        EXPECT_EQ(form.InvNoEdit->text(), quoted.invoiceNo);
        EXPECT_EQ(form.Edit2->text(), jobNo);
    }

    // Labour charged to the job through quick entry, then billed from the job's ledgers.
    addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"EMPFULLNA", "Bob Jones"}, {"ACTIVE", 1}});
    // The rate starts before the work date of 2 March, so it is in force for the labour posted
    // below.
    addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"STARTDATE", QDate(2026, 1, 1)},
                        {"CHRATE", 20.00}, {"COSTRATE", 12.00}});
    const jobs::JobCardKey card = jobs::findChargedCard(*connection, 1, jobNo).card;
    jobs::postLabourEntry(*connection, card, {"BOB", "REP", "NT", QDate(2026, 3, 2), sys::Quantity::whole(4), "Piles"});
    EXPECT_EQ(text("SELECT LNKCLIJOB FROM TSLEDGER"), jobLink);
    EXPECT_EQ(text("SELECT CLICODE FROM TSLEDGER"), code);
    invoicing::JobBillingRequest bill;
    bill.coyCode = 1;
    bill.clientCoy = clientCoy;
    bill.jobNo = jobNo;
    // The cut-off is the labour's own date; the BILLED count below shows that entries of the last
    // day are included.
    bill.billTo = QDate(2026, 3, 2);
    bill.dueDate = QDate(2026, 4, 1);
    const invoicing::JobBillingResult billed = invoicing::billJob(*connection, bill);
    ASSERT_EQ(billed.status, invoicing::JobBillingResult::Status::Billed);
    const invoicing::InvoiceRef jobInvoice{1, code, billed.invoiceNo};
    // The billed total is read back, not written here as a figure, and serves as the expected
    // value for the job's total and the statement.
    const sys::Money labour = sys::Money::fromDouble(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVCLICOY = ?",
                                                            {jobInvoice.linkKey()}));
    // A zero amount would let the TOTALBILL comparison below pass with nothing billed.
    EXPECT_FALSE(labour.isZero());
    EXPECT_EQ(count("TSLEDGER", "BILLED = 1"), 1);
    for (const char* column : {"CLICODE", "CLIJOBNO", "CLIJOBLINK"})
        EXPECT_EQ(text(QString("SELECT %1 FROM DEBTORS WHERE INVCLILNK = ?").arg(column), {jobInvoice.linkKey()}),
                  QString(column) == "CLICODE" ? code : QString(column) == "CLIJOBNO" ? jobNo : jobLink) << column;
    // In the invoice header, CLIJOBCOY holds the job link, not a company code.
    EXPECT_EQ(text("SELECT CLIJOBCOY FROM CBINVOICE WHERE INVCLICOY = ?", {jobInvoice.linkKey()}), jobLink);
    EXPECT_EQ(text("SELECT CLIJOBNO FROM INVDETAIL WHERE INVCLICOY = ?", {jobInvoice.linkKey()}), jobNo);
    // Only the labour counts here: the quote's invoice carries the same job number, but its 230 is
    // not in the job's TOTALBILL.
    EXPECT_EQ(sys::Money::fromDouble(number("SELECT TOTALBILL FROM CLIJOBS WHERE CLIJOBLINK = ?", {jobLink})), labour);

    // A receipt for the job's invoice, into the sales account.
    rows().ledgerAccount("4000").description("Sales").gst().add();
    rows().receipt(code, billed.invoiceNo).amount(50.00).add();
    // These reads have no WHERE, so they rely on this test making a single receipt; a second would
    // leave it unclear which row is checked.
    EXPECT_EQ(text("SELECT CLICODE FROM TRANJOU"), code);
    EXPECT_EQ(text("SELECT CLIENTCOY FROM TRANJOU"), clientCoy);
    EXPECT_EQ(text("SELECT CLIJOBNO FROM TRANJOU"), jobNo);
    EXPECT_EQ(text("SELECT CLIJOBLINK FROM TRANJOU"), jobLink);
    EXPECT_EQ(text("SELECT INVOICENO FROM TRANJOU"), billed.invoiceNo);
    EXPECT_EQ(text("SELECT CLIENTCODE FROM CBACTTR"), code);
    // This column joins the customer code to a job number that already starts with it:
    // HARBOURMARI-HARBOURMARI-12, 26 characters.
    EXPECT_EQ(text("SELECT CLIJOBNO FROM CBACTTR"), code + "-" + jobNo);
    // The one payment of 50 must reach three balances: the receivable, the job and the customer.
    EXPECT_EQ(number("SELECT AMTPAID FROM DEBTORS WHERE INVCLILNK = ?", {jobInvoice.linkKey()}), 50.00);
    EXPECT_EQ(number("SELECT YTDPAID FROM CLIJOBS WHERE CLIJOBLINK = ?", {jobLink}), 50.00);
    EXPECT_EQ(number("SELECT YTDPAID FROM CLILEDG WHERE CLIENTCOY = ?", {clientCoy}), 50.00);

    // The customer's statement lists both invoices and the receipt, and what is still due.
    debtors::TClientInvStatement statement;
    statement.iCoyCode = "1";
    statement.sCliCode = code;
    statement.dtDateTo = QDate(2026, 4, 30);
    statement.bInclPayment = true;
    const QStringList printed = statement.build(*connection).texts();
    EXPECT_TRUE(printed.contains(quoted.invoiceNo)) << qPrintable(printed.join("|"));
    EXPECT_TRUE(printed.contains(billed.invoiceNo));
    const qsizetype due = printed.indexOf("Total due:");
    // A missing label gives -1, and the check below would then compare the statement's first text.
    ASSERT_GE(due, 0) << qPrintable(printed.join("|"));
    // The amount is the text printed directly after its label: 230 plus the labour less the 50
    // received.
    EXPECT_EQ(printed.value(due + 1), (sys::Money::whole(230) + labour - sys::Money::whole(50)).text());
}

} // namespace
} // namespace invoicing_tests
