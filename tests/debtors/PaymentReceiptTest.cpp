// The receipt print (as PDF, read back with pdftotext) and the payments list.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "debtors/PaymentReceipt.h"
#include "debtors/PaymentsListForm.h"
#include "platform/report/Output.h"
#include "platform/system/Clock.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class PaymentReceiptTest : public DebtorsTest {
protected:
    // Builds the receipt, exports it and returns the PDF's text. The former file is removed first,
    // so a failed export cannot pass off an earlier receipt's text as this one's.
    QString printed(const debtors::TPaymentReceipt& receipt)
    {
        const QString pdf = QDir(folders.root()).filePath("receipt.pdf");
        QFile::remove(pdf);
        report::exportPdf(receipt.build(*connection), pdf);
        return testing_support::pdfText(pdf);
    }
    // Holds the date still, so that the expected "28 February 2026" does not depend on the day the
    // test runs.
    sys::FixedClock clock{QDate(2026, 2, 28)};
};

TEST_F(PaymentReceiptTest, TheReceiptShowsExactlyTheGivenPayment)
{
    connection->exec("UPDATE CBCNTRL SET ADDRESS1 = '12 Wharf Road', GSTNUMBER = '55-123-456' WHERE COYCODE = 1");
    connection->update("CLIWIP", {{"POSTADDR1", "PO Box 9"}, {"POSTZONE", "9023"}}, "CLIENTCOY = 'SMI01-1'");
    auto first = receipt("1042", 115.00);
    first.narrative = "Cheque 2231";
    const auto r = post(first);
    // A second payment by the same customer on the same invoice: the reference alone tells the two
    // apart, so 20.00 must not appear on the first one's receipt.
    post(receipt("1042", 20.00));
    debtors::TPaymentReceipt print;
    print.iCoyCode = "1";
    print.sCliCode = "SMI01";
    print.sInvNum = "1042";
    print.sRef = r.ref;
    const QString text = printed(print);
    for (const char* expected : {"Payment Receipt", "12 Wharf Road", "Tax Invoice", "G.S.T. Number : 55-123-456",
                                 "Printed on :", "Harbour Marine", "Paid by :", "John Smith", "PO Box 9",
                                 "Payment was made on :", "28 February 2026", "Payment for", "Amount Paid", "G.S.T.",
                                 "Cheque 2231", "115.00", "15.00", "Thank you"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("20.00"));

    // A supplier refund under the same code is no customer's payment: nothing prints.
    debtors::ReceiptEntry refund = receipt("C77", 80.00);
    // The print still asks for SMI01, so customer code, invoice and reference all fit the refund,
    // and the kind of payer has to rule it out.
    refund.payer = debtors::Payer::Supplier;
    refund.jobNo.clear();
    print.sInvNum = "C77";
    print.sRef = post(refund).ref;
    EXPECT_EQ(print.build(*connection).pageCount(), 0);
}

TEST_F(PaymentReceiptTest, ThePaymentsListSortsAndFiltersByCustomer)
{
    addCustomer("ABBOT", "Ann Abbot");
    addInvoice("ABBOT", "1050", 40.00, "Tune");
    post(receipt("1042", 10.00));
    auto abbot = receipt("1050", 40.00);
    // The fixture's receipt is made out for SMI01 and its job, so the payer is replaced and the
    // job number cleared.
    abbot.payerCode = "ABBOT";
    abbot.jobNo.clear();
    post(abbot);

    debtors::TPaymentsListForm list;
    list.iCoyCode = 1;
    // Disabled before the list is shown; the last check expects that neither sorting nor filtering
    // has turned it on again.
    list.SelectButton->setEnabled(false);
    list.runShow();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.DBGrid1->value(0, "CLICODE").toString(), "SMI01");
    // Sorting by the first column brings ABBOT ahead of SMI01, although SMI01's receipt was posted
    // first.
    list.DBGrid1TitleClick(0);
    EXPECT_EQ(list.DBGrid1->value(0, "CLICODE").toString(), "ABBOT");
    list.DBGrid1TitleClick(2);  // "Narrative": only the direction flips
    EXPECT_EQ(list.DBGrid1->value(0, "CLICODE").toString(), "ABBOT");
    EXPECT_EQ(list.sSortORder, "DESC");
    // Part of a code in lower case is enough to find ABBOT, and the list narrows to that
    // customer's one payment.
    list.CodeEdit->setText("ab");
    EXPECT_EQ(list.NameLabel->text(), "Ann Abbot");
    EXPECT_EQ(list.rowCount(), 1);
    list.CodeEdit->setText("zz");
    EXPECT_EQ(list.NameLabel->text(), "No customer code match.");
    // A code that matches no customer lifts the filter instead of emptying the list, so both
    // payments are back.
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_FALSE(list.SelectButton->isEnabled());
}

} // namespace
} // namespace debtors_tests
