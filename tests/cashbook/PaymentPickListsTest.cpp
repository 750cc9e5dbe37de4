// The payment list and the customer invoice search: what they list, their searches, and what
// they hand back.
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include "cashbook/ClientInvoiceSrchForm.h"
#include "cashbook/CoyChequeListForm.h"
#include "cashbook/PaymentPosting.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using namespace cashbook;

class PaymentPickLists : public CashBookTest {
protected:
    void pay(qint64 number, const QDate& date, const QString& payee, double amount)
    {
        const auto numbers = reservePaymentNumbers(*connection, kAccount);
        PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = paymentKind::Electronic,
                       .number = number, .date = date, .payee = payee};
        ASSERT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
        PaymentLineEntry line{.account = "6100", .narrative = "Parts", .amount = m(amount), .tax = m(0)};
        ASSERT_EQ(postPaymentLine(*connection, {1, number}, line).result, PaymentPosting::Posted);
    }
};

TEST_F(PaymentPickLists, PaymentListFindsAndHandsBackANumber)
{
    pay(41, QDate(2028, 2, 29), "ACME", 100);
    pay(42, QDate(2028, 1, 31), "NOGST", 20);
    pay(43, QDate(2028, 3, 31), "ACME", 30.05);

    TCoyChequeListForm all;
    all.iCoyCode = 1;
    all.runShow();
    EXPECT_EQ(all.windowTitle(), "Cheques issued by : Harbour Marine");
    ASSERT_EQ(all.rowCount(), 3);
    // Oldest first; the bank account as bank-account.
    EXPECT_EQ(all.DBGrid1->value(0, "TRANNUM").toInt(), 42);
    EXPECT_EQ(all.DBGrid1->value(0, "sBankAcct").toString(), "020100-1234567-00");
    EXPECT_EQ(all.currentRow(), 0);
    for (const QString& typed : {QString(), QString("0"), QString("x"), QString("99")}) {
        all.NumberEdit->setText(typed);
        all.GoToButtonClick();
        EXPECT_EQ(all.currentRow(), 0) << typed.toStdString();
    }
    all.NumberEdit->setText("43");
    all.GoToButtonClick();
    EXPECT_EQ(all.currentRow(), 2);
    all.SelectButtonClick();
    EXPECT_EQ(all.result(), QDialog::Accepted);
    EXPECT_EQ(all.sNoHolder, "43");

    TCoyChequeListForm acme;
    acme.iCoyCode = 1;
    acme.sSuppCode = "ACME";
    acme.runShow();
    EXPECT_EQ(acme.rowCount(), 2);

    TCoyChequeListForm account;
    account.iCoyCode = 1;
    account.sAcctNo = "other";
    account.sSuppCode = "ACME";
    account.runShow();
    EXPECT_EQ(account.rowCount(), 0);
    account.SelectButtonClick();
    EXPECT_EQ(account.sNoHolder, "0");
}

TEST_F(PaymentPickLists, InvoiceSearchByNumberAndDate)
{
    rows().invoice("SMI01").number("1050").dated(QDate(2028, 2, 29)).due(QDate(2028, 3, 31)).description("Leap day")
        .total(57.50, 7.50).add();
    TClientInvoiceSrchForm search;
    search.sClientCoy = "SMI01-1";
    search.runShow();
    ASSERT_EQ(search.rowCount(), 4);
    search.NumberEdit->setText(" 1043 ");
    search.NumberButtonClick();
    EXPECT_EQ(search.DBGrid1->currentValue("INVOICENO").toString().trimmed(), "1043");
    search.NumberEdit->setText("9999");
    search.NumberButtonClick();
    EXPECT_EQ(search.DBGrid1->currentValue("INVOICENO").toString().trimmed(), "1043");
    search.DateEdit->setDate(QDate(2028, 2, 29));
    search.DateButtonClick();
    EXPECT_EQ(search.DBGrid1->currentValue("INVOICENO").toString().trimmed(), "1050");
    search.SelectButtonClick();
    EXPECT_TRUE(search.bSelected);
    EXPECT_EQ(search.sInvoiceNo, "1050");

    // Enter closes without a choice.
    TClientInvoiceSrchForm closed;
    closed.sClientCoy = "SMI01-1";
    closed.runShow();
    QTest::keyClick(closed.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    EXPECT_FALSE(closed.bSelected);
    EXPECT_TRUE(closed.sInvoiceNo.isEmpty());
}

} // namespace
} // namespace cashbook_tests
