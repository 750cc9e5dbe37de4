// A quick quote turned into its invoice: number, lines with the quote's numbers, the stock they
// sell (packages and bar codes too), the receivable with the customer's totals, line texts, a
// quote invoiced once, and nothing written when a row fails. Also through the quote form.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>

#include "layouts/InvoiceLineText.h"
#include "platform/db/Query.h"
#include "quotes/CloneQuoteForm.h"
#include "quotes/QuoteToInvoice.h"
#include "tests/quotes/QuotesFixture.h"

namespace quotes_tests {
namespace {

using quotes::QuoteInvoicing;
using quotes::QuoteRef;

// Turns quotes with known lines into invoices and reads the invoice, line, receivable, customer
// and stock rows back. A test makes a quote, fills in an entry and calls createInvoiceFromQuote,
// or presses the button on the quote form with a handler acting as the user of the clone form. The
// fixture's last number is 1042, so a test's first quote is 1043 and its rows are found by that
// number. The outcome is a result value, LineTextsNotWritten once the invoice is stored, or
// another exception with nothing stored.
class QuoteToInvoice : public QuotesTest {
protected:
    // QUO-1043 with three lines totalling 345.00 including 45.00 GST: 2 packages, a bar-coded
    // item and a free line, numbered 1, 3 and 4 (line 2 was deleted).
    QuoteRef threeLineQuote()
    {
        const QuoteRef q = newQuote("SMI01", "PO-77");
        quotes::addQuoteLine(*connection, q, line("PACK", 2, 115.00, 15.00, "Anode package"));
        quotes::addQuoteLine(*connection, q, line("", 1, 50.00, 6.52, "Dropped"));
        quotes::addQuoteLine(*connection, q, line("9400000000017", 1, 115.00, 15.00, "Scanned kit"));
        // Deleted before the last line is added: the new line must become 4, one past the highest
        // number, since one past the count of two would be 3 again.
        quotes::deleteQuoteLine(*connection, q, 2);
        quotes::addQuoteLine(*connection, q, line("", 1, 115.00, 15.00, "Labour: rigging"));
        return q;
    }

    // The dates differ from the quote's own, 2 March and 1 April, so the date checks show that the
    // invoice takes them from the entry.
    quotes::QuoteInvoiceEntry entry(bool transferText = false)
    {
        quotes::QuoteInvoiceEntry e;
        e.billingDate = QDate(2026, 3, 10);
        e.dueDate = QDate(2026, 4, 9);
        e.description = "Outboard repower";
        e.transferText = transferText;
        return e;
    }
};

TEST_F(QuoteToInvoice, TheInvoiceCarriesTheQuotesNumberLinesStockAndReceivable)
{
    const QuoteRef q = threeLineQuote();
    // An amount is for the whole line, not per unit: 3 x 115.00 is 345.00 although the first line
    // has 2 units, and the dropped 50.00 no longer counts.
    ASSERT_EQ(quoteTotal(q), 345.00);
    // Read after the quote took its number, so that an invoice drawing a second one would show as
    // a change.
    const double lastInv = number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1");

    ASSERT_EQ(quotes::createInvoiceFromQuote(*connection, q, entry()), QuoteInvoicing::Created);

    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), lastInv) << "the quote took the number";
    // Invoice number, customer code and company joined by dashes. The invoice, its lines and the
    // receivable are all looked up by this key.
    const QString key = "1043-SMI01-1";
    EXPECT_EQ(text("SELECT INVOICENO FROM CBINVOICE WHERE INVCLICOY = ?", {key}), "1043");
    EXPECT_DOUBLE_EQ(number("SELECT INVAMOUNT FROM CBINVOICE WHERE INVCLICOY = ?", {key}), 345.00);
    EXPECT_DOUBLE_EQ(number("SELECT INVGST FROM CBINVOICE WHERE INVCLICOY = ?", {key}), 45.00);
    EXPECT_EQ(text("SELECT CLIJOBNO FROM CBINVOICE WHERE INVCLICOY = ?", {key}), "PO-77");
    EXPECT_EQ(text("SELECT LINKCODE FROM CBINVOICE WHERE INVCLICOY = ?", {key}), "");
    EXPECT_EQ(text("SELECT STATUS FROM CBINVOICE WHERE INVCLICOY = ?", {key}), "");
    EXPECT_EQ(text("SELECT INVDATE FROM CBINVOICE WHERE INVCLICOY = ?", {key}), "2026-03-10");
    EXPECT_EQ(text("SELECT DUEDATE FROM CBINVOICE WHERE INVCLICOY = ?", {key}), "2026-04-09");
    {
        // DESC is also an SQL keyword, so the column is read by name from the whole row instead of
        // being named in the query.
        db::Query header(*connection);
        header.setSql("SELECT * FROM CBINVOICE WHERE INVCLICOY = :sKey");
        header.bind("sKey", key);
        header.open();
        EXPECT_EQ(header.asString("DESC"), "Outboard repower");
    }
    EXPECT_EQ(number("SELECT HASDETAILS FROM CBINVOICE WHERE INVCLICOY = ?", {key}), 1);

    // Lines numbered as on the quote.
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {key}), 3);
    EXPECT_EQ(text("SELECT LINEDESC FROM INVDETAIL WHERE INVCLICOY = ? AND INVLINENUM = 4", {key}), "Labour: rigging");
    // The line keeps the bar code as it was scanned, although the stock is taken from the item
    // SCAN.
    EXPECT_EQ(text("SELECT STOCKNO FROM INVDETAIL WHERE INVCLICOY = ? AND INVLINENUM = 3", {key}), "9400000000017");
    EXPECT_EQ(text("SELECT DETTYPE FROM INVDETAIL WHERE INVCLICOY = ? AND INVLINENUM = 1", {key}), "");

    // Stock: two packages of three A each; the item found by its bar code.
    EXPECT_EQ(onHand("PACK"), 18);
    EXPECT_EQ(sold("PACK"), 2);
    // A package moves its own count and that of its parts: PACK goes from 20 to 18, and A loses 2
    // x 3, from 100 to 94.
    EXPECT_EQ(onHand("A"), 94);
    EXPECT_EQ(sold("A"), 6);
    EXPECT_EQ(onHand("SCAN"), 29);

    // The receivable, and the customer's totals as any invoice moves them.
    EXPECT_DOUBLE_EQ(number("SELECT AMOUNT FROM DEBTORS WHERE INVCLILNK = ?", {key}), 345.00);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMOUNT FROM DEBTORS WHERE INVCLILNK = ?", {key}), 45.00);
    // The amount without GST: 345.00 less 45.00.
    EXPECT_DOUBLE_EQ(number("SELECT MINUSGST FROM DEBTORS WHERE INVCLILNK = ?", {key}), 300.00);
    EXPECT_EQ(number("SELECT INVOICENO FROM DEBTORS WHERE INVCLILNK = ?", {key}), 1043);
    EXPECT_EQ(text("SELECT ENTRYDATE FROM DEBTORS WHERE INVCLILNK = ?", {key}), "2026-03-10");
    EXPECT_EQ(number("SELECT AMTPAID + TOTCREDIT + TOTDEBIT + WROFF + REFUND FROM DEBTORS WHERE INVCLILNK = ?", {key}), 0);
    // The customer row is keyed by customer and company, without the invoice number.
    EXPECT_DOUBLE_EQ(number("SELECT YTDBILLED FROM CLILEDG WHERE CLIENTCOY = 'SMI01-1'"), 345.00);

    // The quote keeps its rows and total.
    EXPECT_EQ(count("QUOTEDET", "QUOCLICOY = ?", {q.linkKey()}), 3);
    EXPECT_EQ(quoteTotal(q), 345.00);
}

TEST_F(QuoteToInvoice, AQuoteBecomesOneInvoiceOnce)
{
    const QuoteRef q = threeLineQuote();
    ASSERT_EQ(quotes::createInvoiceFromQuote(*connection, q, entry()), QuoteInvoicing::Created);
    // A second try is answered with a result, not an exception, and the counts below show that it
    // added no rows.
    EXPECT_EQ(quotes::createInvoiceFromQuote(*connection, q, entry()), QuoteInvoicing::AlreadyInvoiced);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = '1043'"), 1);
    EXPECT_EQ(count("INVDETAIL", "INVNUM = '1043'"), 3);
    EXPECT_EQ(count("DEBTORS", "INVOICENO = 1043"), 1);
    EXPECT_EQ(onHand("PACK"), 18) << "stock moved once";
}

// The three inserts are made to fail in turn, so the rows and stock movements written before the
// failing one have to be undone with it. The same quote serves every round, which also shows that
// a failed try does not mark it as invoiced.
TEST_F(QuoteToInvoice, AFailedRowWritesNothingAndCloneCanBePressedAgain)
{
    const QuoteRef q = threeLineQuote();
    for (const char* table : {"CBINVOICE", "INVDETAIL", "DEBTORS"}) {
        failWrites(table, "INSERT");
        EXPECT_ANY_THROW(quotes::createInvoiceFromQuote(*connection, q, entry())) << table;
        // Writes are allowed again before the next round, or that round would still fail at this
        // table and not reach its own.
        allowWrites(table, "INSERT");
        EXPECT_EQ(count("CBINVOICE", "INVOICENO = '1043'"), 0) << table;
        EXPECT_EQ(count("INVDETAIL", "INVNUM = '1043'"), 0) << table;
        EXPECT_EQ(count("DEBTORS", "INVOICENO = 1043"), 0) << table;
        // 20 packages and 100 of A are the fixture's starting counts.
        EXPECT_EQ(onHand("PACK"), 20) << table;
        EXPECT_EQ(onHand("A"), 100) << table;
    }
    EXPECT_EQ(quotes::createInvoiceFromQuote(*connection, q, entry()), QuoteInvoicing::Created);
    EXPECT_EQ(count("INVDETAIL", "INVNUM = '1043'"), 3);
}

TEST_F(QuoteToInvoice, LineTextsGoOnlyWhenTransferred)
{
    for (bool transfer : {false, true}) {
        // A quote can be invoiced once, so each round needs a new one. Both rounds share the texts
        // file, where the invoice number keeps them apart.
        const QuoteRef q = newQuote();
        quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
        quotes::addQuoteLine(*connection, q, line("", 1, 20, 2.61));
        quotes::writeQuoteLineText(quotes::quoteTextFile(folder, 1), q.quoteNo, 2, "Fitted on the water");
        ASSERT_EQ(quotes::createInvoiceFromQuote(*connection, q, entry(transfer)), QuoteInvoicing::Created);
        const QStringList texts = layouts::readLineText(layouts::lineTextFile(folder, 1),
                                                          quotes::invoiceNumberOf(q.quoteNo), 2);
        // A line without a text reads back as a list holding one empty string, not as an empty
        // list.
        EXPECT_EQ(texts, QStringList{transfer ? "Fitted on the water" : ""}) << transfer;
        EXPECT_EQ(layouts::readLineText(layouts::lineTextFile(folder, 1), quotes::invoiceNumberOf(q.quoteNo), 1),
                  QStringList{""});
    }
}

// The invoice's texts file cannot be written (a folder stands in its place): the invoice stands,
// and the form names the lines whose texts were not copied instead of asking to try again.
TEST_F(QuoteToInvoice, TextsThatCannotBeCopiedAreNamedAndTheInvoiceStands)
{
    const QuoteRef q = newQuote();
    for (int i = 0; i < 3; ++i)
        quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
    quotes::writeQuoteLineText(quotes::quoteTextFile(folder, 1), q.quoteNo, 1, "Fitted on the water");
    quotes::writeQuoteLineText(quotes::quoteTextFile(folder, 1), q.quoteNo, 3, "Tested");
    ASSERT_TRUE(QDir().mkpath(layouts::lineTextFile(folder, 1)));
    // Unlike a failed row, this exception comes when the invoice is already stored, as the count
    // below shows. A caller that took it for a failure and tried again would be told the quote is
    // already invoiced.
    EXPECT_THROW(quotes::createInvoiceFromQuote(*connection, q, entry(true)), quotes::LineTextsNotWritten);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = ?", {quotes::invoiceNumberOf(q.quoteNo)}), 1);

    // The first quote has its invoice now, so the form needs another one.
    const QuoteRef other = newQuote();
    quotes::addQuoteLine(*connection, other, line("", 1, 10, 1.3));
    quotes::addQuoteLine(*connection, other, line("", 1, 20, 2.61));
    quotes::writeQuoteLineText(quotes::quoteTextFile(folder, 1), other.quoteNo, 2, "Two");
    auto form = openForm("SMI01", other.quoteNo);
    dialogs.onForm<quotes::TCloneQuoteForm>([](quotes::TCloneQuoteForm& clone) {
        clone.runShow();
        // Ticked before CloneBtnClick, because without the transfer no text would be copied and
        // there would be nothing to report.
        clone.TransferTextCheck->setChecked(true);
        clone.CloneBtnClick();
        return int(QDialog::Accepted);
    });
    form->CreateInvoiceBtnClick();
    // Comparing the whole list also proves that no other message was shown.
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kClonedWithoutTexts.arg("2")});
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = ?", {quotes::invoiceNumberOf(other.quoteNo)}), 1);
}

TEST_F(QuoteToInvoice, FromTheQuoteForm)
{
    const QuoteRef q = threeLineQuote();
    auto form = openForm("SMI01", q.quoteNo);
    ASSERT_EQ(form->QuoteIdEdit->text(), "QUO-1043");
    dialogs.onForm<quotes::TCloneQuoteForm>([](quotes::TCloneQuoteForm& clone) {
        clone.runShow();
        EXPECT_EQ(clone.windowTitle(), "Cloning quote QUO-1043 to invoice number 1043");
        EXPECT_EQ(clone.sInvNum, "1043");
        EXPECT_EQ(clone.sQuoNum, "QUO-1043");
        EXPECT_EQ(clone.DescEdit->text(), "Outboard repower");
        // The proposed date is the fixture clock's day, not the quote's date in 2026.
        EXPECT_EQ(clone.BillDatePicker->date(), QDate(2028, 1, 31));
        // 30 days from 31 January 2028 would be 1 March, so 20 February tells the two ways of
        // proposing a due date apart.
        EXPECT_EQ(clone.DueDatePicker->date(), QDate(2028, 2, 20));  // as the invoice form proposes
        clone.CloneBtnClick();
        return int(QDialog::Accepted);
    });
    form->CreateInvoiceBtnClick();
    EXPECT_TRUE(dialogs.saw(quotes::kQuoteCloned)) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = '1043'"), 1);

    // Clears the messages and forms of the first press, so that what follows belongs to the
    // second.
    dialogs.clear();
    form->CreateInvoiceBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kAlreadyCloned});
    // The refusal comes before the clone form opens, so the user does not fill it in for nothing.
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    EXPECT_TRUE(form->runClose());
}

} // namespace
} // namespace quotes_tests
