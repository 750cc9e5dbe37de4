// The clearing of old transactions beside the invoices and supplier charges it must keep: those
// still unpaid at the end of the range, or settled after it, stay with every receipt, payment
// and note of them, so that later balance sheets, ageing and statements stay as they were; a
// clearing that cannot be kept at its end says so.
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
