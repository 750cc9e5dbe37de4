// The clearing of old transactions beside the invoices and supplier charges it must keep: those
// still unpaid at the end of the range, or settled after it, stay with every receipt, payment
// and note of them, so that later balance sheets, ageing and statements stay as they were; a
// clearing that cannot be kept at its end says so.
#include "cashbook/EntryDetails.h"
#include "cashbook/PaymentPosting.h"
#include "debtors/DebtorAgeing.h"
#include "finreports/Statements.h"
#include "maintenance/ClearPrevYearForm.h"
#include "maintenance/Upkeep.h"
#include "support/TestFolders.h"
#include "tests/cashbook/CashBookFixture.h"

#include <QLabel>

namespace {

using cashbook_tests::m;

const QDate kStart{2028, 1, 1};
const QDate kEnd{2028, 3, 31};

class ClearingDocuments : public cashbook_tests::CashBookTest {
protected:
    void SetUp() override
    {
        CashBookTest::SetUp();
        // 1043 paid in full within the range; 1042 part paid (still open at its end); 1044 paid
        // after it.
        post(paid(receipt("1043", 100.00), QDate(2028, 2, 28)));
        post(paid(receipt("1042", 30.00), QDate(2028, 2, 28)));
        post(paid(receipt("1044", 115.00), QDate(2028, 4, 5)));
        // A77 (80.00) part paid within the range; N1 (40.00) paid in full.
        payCharge("ACME", "A77", 20.00);
        payCharge("NOGST", "N1", 40.00);
    }

    static debtors::ReceiptEntry paid(debtors::ReceiptEntry e, const QDate& day)
    {
        e.payDate = day;
        return e;
    }

    void payCharge(const QString& supplier, const QString& invoice, double amount)
    {
        const auto numbers = cashbook::reservePaymentNumbers(*connection, cashbook_tests::kAccount);
        ASSERT_TRUE(numbers.has_value());
        cashbook::PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00",
                                 .payType = cashbook::paymentKind::Cheque, .number = numbers->offered(true),
                                 .date = QDate(2028, 2, 29), .payee = supplier};
        ASSERT_EQ(cashbook::addPayment(*connection, e, *numbers), cashbook::PaymentSave::Saved);
        const QString line = text("SELECT INVSUPLINE FROM CBCRDET WHERE INVOICENO = ?", {invoice});
        cashbook::PaymentLineEntry l{.account = "6100", .narrative = invoice, .amount = m(amount),
                                     .tax = m(amount).gstContent(sys::Percent::whole(15)), .invoiceNo = invoice,
                                     .chargeLine = line};
        auto posted = cashbook::postPaymentLine(*connection, {1, e.number}, l);
        if (posted.result == cashbook::PaymentPosting::Question)
            posted = cashbook::postPaymentLine(*connection, {1, e.number}, l, {.overdraftAccepted = true});
        ASSERT_EQ(posted.result, cashbook::PaymentPosting::Posted);
    }

    // What a month after the range shows of customers and suppliers.
    QStringList later()
    {
        const finreports::Statement sheet = finreports::balanceSheet(*connection, {1, QDate(2028, 4, 1), QDate(2028, 4, 30)});
        QStringList figures;
        for (const char* caption : {"Outstanding debtors (minus bad debts written off) :", "Accounts payable :"}) {
            const finreports::StatementLine* line = sheet.line(caption);
            EXPECT_NE(line, nullptr) << caption;
            if (line)
                figures << QStringLiteral("%1 %2").arg(caption, QStringList(line->amounts.begin(), line->amounts.end()).join('|'));
        }
        // What each customer owes by the ageing (its buckets spread settled invoices and their
        // receipts by their own dates, so only the sum is the same once they are gone).
        for (const debtors::AgedDebtor& d : debtors::ageDebtors(*connection, 1, QDate(2028, 4, 30)))
            figures << QStringLiteral("%1 owes %2").arg(d.cliCode, d.amountDue.text());
        // What each unpaid invoice still owes.
        db::Query q(*connection);
        q.setSql("SELECT INVCLILNK, AMOUNT, AMTPAID FROM DEBTORS ORDER BY INVCLILNK");
        q.open();
        for (; !q.eof(); q.next())
            if (q.asMoney("AMOUNT") != q.asMoney("AMTPAID"))
                figures << q.asString("INVCLILNK") + " " + (q.asMoney("AMOUNT") - q.asMoney("AMTPAID")).text();
        return figures;
    }
};

TEST_F(ClearingDocuments, OpenInvoicesAndChargesStayWithWhatSettlesThem)
{
    const QStringList before = later();
    const int lines1042 = count("INVDETAIL", "INVCLICOY = '1042-SMI01-1'");
    const int lines1044 = count("INVDETAIL", "INVCLICOY = '1044-SMI01-1'");
    const maintenance::ClearResult result = maintenance::clearTransactions(*connection, kStart, kEnd);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(later(), before);
    EXPECT_EQ(result.documentsKept, 2);  // 1042 and A77; 1044 is kept as it was settled after the range
    // Invoices: 1043 went with its lines and its receipt; 1042 and 1044 stay whole.
    EXPECT_EQ(count("DEBTORS", "INVCLILNK = '1043-SMI01-1'"), 0);
    EXPECT_EQ(count("CBINVOICE", "INVCLICOY = '1043-SMI01-1'"), 0);
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = '1043-SMI01-1'"), 0);
    for (const char* invoice : {"1042", "1044"}) {
        const QString link = QString(invoice) + "-SMI01-1";
        EXPECT_EQ(count("DEBTORS", "INVCLILNK = ?", {link}), 1) << invoice;
        EXPECT_EQ(count("CBINVOICE", "INVCLICOY = ?", {link}), 1) << invoice;
        EXPECT_EQ(count("TRANJOU", "INVOICENO = ?", {invoice}), 1) << invoice;
    }
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = '1042-SMI01-1'"), lines1042);
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = '1044-SMI01-1'"), lines1044);
    EXPECT_EQ(count("TRANJOU", "INVOICENO = '1043'"), 0);
    // Charges: N1 went with its payment; A77 stays with its payment's line and cheque.
    EXPECT_EQ(count("CREDITORS", "INVSUPCOY = 'N1-NOGST-1'"), 0);
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = 'N1-NOGST-1'"), 0);
    EXPECT_EQ(count("CBCHQDET", "INVSUPCOY = 'N1-NOGST-1'"), 0);
    EXPECT_EQ(count("CREDITORS", "INVSUPCOY = 'A77-ACME-1'"), 1);
    EXPECT_EQ(count("CBCRDET", "INVSUPCOY = 'A77-ACME-1'"), 1);
    EXPECT_EQ(count("CBCHQDET", "INVSUPCOY = 'A77-ACME-1'"), 1);
    EXPECT_EQ(count("CBCHHDR", "CHQBNKCOY = (SELECT CHQBNKCOY FROM CBCHQDET WHERE INVSUPCOY = 'A77-ACME-1')"), 1);
    EXPECT_EQ(count("CBCHHDR"), 1);
    // The bank rows of the range went, carried into the opening balance.
    EXPECT_EQ(count("CBBNKTR", "TRANDATE BETWEEN ? AND ?", {kStart, kEnd}), 0);
}

// The receipts and payment lines that stay keep their cash-journal lines: the cash not yet banked
// (1042's receipt) is still on the balance sheet after the range and can still be banked, and the
// kept payment of A77 keeps its line; those of the settled 1043 and N1 go.
TEST_F(ClearingDocuments, KeptReceiptsAndPaymentsKeepTheirJournalLines)
{
    // Sales in profit and loss, so that the receipts not yet banked are the cash on hand.
    connection->exec("UPDATE CBACCDET SET INCLPL = 1 WHERE ACCTCODE = '400'");
    // 1043's receipt is banked within the range: the bank row goes into the opening balance.
    cashbook::EntryChange banking;
    banking.receipts = {text("SELECT REF FROM TRANJOU WHERE INVOICENO = '1043'")};
    ASSERT_EQ(post(1000009, banking, true).result, cashbook::EntryPosting::Posted);
    const QString kept = text("SELECT REF FROM TRANJOU WHERE INVOICENO = '1042'");
    const auto sheet = [&] {
        QStringList lines;
        for (const finreports::StatementLine& l :
             finreports::balanceSheet(*connection, {1, QDate(2028, 4, 1), QDate(2028, 4, 30)}).lines)
            lines << l.code + " " + l.caption + " " + QStringList(l.amounts.begin(), l.amounts.end()).join('|');
        return lines;
    };
    const QStringList before = sheet();
    // The cash on hand: 1042's 30.00 and 1044's 115.00, neither banked.
    EXPECT_TRUE(before.contains(" Cash balance |145.00||")) << before.join('\n').toStdString();

    const maintenance::ClearResult result = maintenance::clearTransactions(*connection, kStart, kEnd);
    ASSERT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(sheet(), before);
    EXPECT_EQ(count("CBACTTR", "REASON = 'PAY' AND SRCHCODE = ? AND BNKLINKNO = '0-0-0'", {kept}), 1);
    EXPECT_EQ(count("CBACTTR", "REASON = 'PAY' AND TRANDATE BETWEEN ? AND ?", {kStart, kEnd}), 1);
    EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ' AND SUPPCODE = 'ACME'"), 1);
    EXPECT_EQ(count("CBACTTR", "REASON = 'CHQ' AND SUPPCODE = 'NOGST'"), 0);

    // 1042's receipt is banked after the clearing.
    banking.receipts = {kept};
    const auto deposit = cashbook::postEntryChange(*connection, entry(1000010), banking,
                                                   cashbook::NewEntry{.deposit = true, .date = QDate(2028, 4, 10),
                                                                      .narrative = "Banking", .linkCode = "1"},
                                                   true);
    EXPECT_EQ(deposit.result, cashbook::EntryPosting::Posted);
    EXPECT_EQ(count("CBACTTR", "REASON = 'PAY' AND SRCHCODE = ? AND BNKLINKNO <> '0-0-0'", {kept}), 1);
}

// A period no finalised GST return covers: the screen says so and asks before it clears; "No"
// clears nothing. Rows inside a finalised return are cleared without the question.
TEST_F(ClearingDocuments, ClearingRowsNoFinalisedReturnCountedAsksFirst)
{
    const QList<maintenance::UnreturnedGst> open = maintenance::unreturnedGstRows(*connection, kStart, kEnd);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].company, "Harbour Marine");
    EXPECT_EQ(open[0].first, QDate(2028, 2, 1));
    EXPECT_EQ(open[0].last, QDate(2028, 2, 29));
    const int rows = count("CBACTTR") + count("TRANJOU") + count("DEBTORS");

    maintenance::TClearPrevYearForm form;
    form.runShow();
    form.StartDateEdit->setDate(kStart);
    form.EndDateEdit->setDate(kEnd);
    dialogs.answer(ui::Answer::Yes);
    dialogs.answer(ui::Answer::No);
    form.ClearBtnClick();
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().at(1), maintenance::unreturnedGstQuestion(open));
    EXPECT_TRUE(dialogs.texts().at(1).contains("Harbour Marine")) << dialogs.texts().at(1).toStdString();
    EXPECT_EQ(count("CBACTTR") + count("TRANJOU") + count("DEBTORS"), rows);
    EXPECT_TRUE(form.StatusLabel->text().isEmpty());

    // A finalised return for February and March: nothing left to ask about, and the clearing runs.
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2028, 2, 1)}, {"GSTENDDATE", QDate(2028, 3, 31)}});
    EXPECT_TRUE(maintenance::unreturnedGstRows(*connection, kStart, kEnd).isEmpty());
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    form.ClearBtnClick();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(form.StatusLabel->text(), "Finished clearing.");
    EXPECT_TRUE(form.runClose());
}

// The question says what the clearing keeps; a clearing whose end cannot be kept says what failed
// and deletes nothing.
TEST_F(ClearingDocuments, TheScreenSaysWhatItKeepsAndWhatFailed)
{
    // A row of another program that must keep a bank row of the range: the end of the clearing
    // is refused by the database.
    if (testing_support::onServer())
        connection->exec("CREATE TABLE zzkeep (bankrow bigint REFERENCES cbbnktr(row_id) DEFERRABLE INITIALLY DEFERRED)");
    else
        connection->exec("CREATE TABLE ZZKEEP (BANKROW INTEGER REFERENCES CBBNKTR(ROW_ID) DEFERRABLE INITIALLY DEFERRED)");
    connection->exec(QStringLiteral("INSERT INTO ZZKEEP (BANKROW) SELECT MIN(%1) FROM CBBNKTR").arg(db::identity()));
    const int rows = count("CBBNKTR") + count("TRANJOU") + count("DEBTORS");

    maintenance::TClearPrevYearForm form;
    form.runShow();
    // The file's own check of the reference, on the screen's connection.
    if (!testing_support::onServer())
        form.connection().exec("PRAGMA foreign_keys = ON");
    form.StartDateEdit->setDate(kStart);
    form.EndDateEdit->setDate(kEnd);
    dialogs.answer(ui::Answer::Yes);
    form.ClearBtnClick();
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().first().contains("still unpaid on")) << dialogs.texts().first().toStdString();
    EXPECT_TRUE(form.StatusLabel->text().startsWith("Clearing failed on saving the changes: "))
        << form.StatusLabel->text().toStdString();
    EXPECT_TRUE(form.StatusLabel->text().endsWith("Nothing was deleted.")) << form.StatusLabel->text().toStdString();
    EXPECT_EQ(count("CBBNKTR") + count("TRANJOU") + count("DEBTORS"), rows);
    EXPECT_TRUE(form.runClose());
}

} // namespace
