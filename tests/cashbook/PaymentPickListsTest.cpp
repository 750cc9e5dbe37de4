// The payment list and the customer invoice search: what they list, their searches, and what
// they hand back.
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include "cashbook/ClientInvoiceSrchForm.h"
#include "cashbook/CoyChequeListForm.h"
#include "cashbook/PaymentPosting.h"
#include "platform/db/RowById.h"
#include "support/LongList.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using namespace cashbook;

// Exercises the two pick lists as their callers do: set the filter fields, show the form, move by
// number or date, then select and read the result from its fields. Small cases built with pay()
// check order, filters and failed searches, while a bulk insert of 3000 payments per company
// checks that rows are loaded in parts. A search that finds nothing leaves the current row alone,
// so a later select still hands back the row the user last reached.
class PaymentPickLists : public CashBookTest {
protected:
    // Saves a header under the given number, then posts one line that gives the payment its
    // amount. An ASSERT that fails here ends only this helper, not the calling test, and needs the
    // void return type.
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
    // Numbers and dates run in different orders on purpose: by date the rows are 42, 41, 43, while
    // by number 41 would come first.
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
    // Empty, zero, not a number, and a number no payment has: each leaves the list on its first
    // row.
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
    // The number is handed back as text.
    EXPECT_EQ(all.sNoHolder, "43");

    TCoyChequeListForm acme;
    acme.iCoyCode = 1;
    acme.sSuppCode = "ACME";
    acme.runShow();
    // Payments 41 and 43 remain; 42 went to NOGST.
    EXPECT_EQ(acme.rowCount(), 2);

    TCoyChequeListForm account;
    account.iCoyCode = 1;
    // ACME alone would give two rows, so an empty list shows that the account and supplier filters
    // apply together.
    account.sAcctNo = "other";
    account.sSuppCode = "ACME";
    account.runShow();
    EXPECT_EQ(account.rowCount(), 0);
    account.SelectButtonClick();
    // Selecting in an empty list hands back "0", which callers must not take for a payment number.
    EXPECT_EQ(account.sNoHolder, "0");
}

// A company with a few thousand payments on three days (another company's between them): the
// list shows each once, by date and in the order entered within a day, across the edges of the
// windows it reads, and goes to a number far down by a seek.
TEST_F(PaymentPickLists, ALongPaymentListShowsEachOnceAndGoesToANumberByASeek)
{
    // i runs from 1 to 3000 and gives the numbers 101 to 3100, a thousand on each date; i = 3 is
    // number 103 on 29 February. Both companies get the same numbers, so a search by number has to
    // keep to the company as well.
    for (const char* coy : {"1", "2"})
        connection->exec(QStringLiteral("INSERT INTO CBCHHDR (COYCODE, PAYTYPE, TRANNUM, CHQDATE, BANKCODE, ACCTCODE, "
                                        "SUPPLIER, AMOUNT) "
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                        "SELECT '%1', 'E', n.i + 100, CASE n.i % 3 WHEN 0 THEN '2028-02-29' "
                                        "WHEN 1 THEN '2028-03-31' ELSE '2028-01-31' END, '020100', '1234567-00', "
                                        "'ACME', 1 FROM n")
                             .arg(QLatin1String(coy)));
    // The expected order is worked out by a separate query. The record id breaks ties, since a
    // thousand rows share each date and their order would otherwise be undefined.
    const QList<qint64> all = testing_support::recordIdsOnFile(
        *connection, "SELECT * FROM CBCHHDR WHERE COYCODE = '1' ORDER BY CHQDATE, " + db::identity());
    ASSERT_EQ(all.size(), 3000);
    // Places 2000 to 2999 are the March payments, so this one lies in the middle of the last date,
    // far beyond the first rows loaded.
    const qsizetype place = 2500;
    const qint64 number = scalar("SELECT TRANNUM FROM CBCHHDR WHERE " + db::identity() + " = ?", {all.at(place)}).toLongLong();

    TCoyChequeListForm list;
    list.iCoyCode = 1;
    // The window gets a real size and is shown, because the checks on rows in view depend on how
    // many fit.
    list.resize(1024, 768);
    list.show();
    QCoreApplication::processEvents();  // shown and active
    EXPECT_EQ(list.DBGrid1->currentRecordId(), all.first());
    list.NumberEdit->setText(QString::number(number));
    list.GoToButtonClick();
    EXPECT_EQ(list.DBGrid1->currentRecordId(), all.at(place));
    // The model counts the rows loaded so far; reading down from the top to place 2500 would
    // exceed 300. This has to be checked before recordIdsShown, which goes through all 3000.
    EXPECT_LT(list.DBGrid1->model()->rowCount(), 300) << "the payment is found by a seek";
    testing_support::expectRowInViewAmong(list.DBGrid1, all, place);
    EXPECT_EQ(testing_support::recordIdsShown(list.DBGrid1), all);
    list.SelectButtonClick();
    // The selection is still the payment searched for, even after the whole list was read.
    EXPECT_EQ(list.sNoHolder, QString::number(number));
}

TEST_F(PaymentPickLists, InvoiceSearchByNumberAndDate)
{
    // The due date differs from the invoice date, so the later search for 29 February can match
    // this invoice only by its own date. It is the fourth invoice of the customer, next to three
    // from the fixture.
    rows().invoice("SMI01").number("1050").dated(QDate(2028, 2, 29)).due(QDate(2028, 3, 31)).description("Leap day")
        .total(57.50, 7.50).add();
    TClientInvoiceSrchForm search;
    search.sClientCoy = "SMI01-1";
    search.runShow();
    ASSERT_EQ(search.rowCount(), 4);
    // Spaces around the typed number are ignored.
    search.NumberEdit->setText(" 1043 ");
    search.NumberButtonClick();
    EXPECT_EQ(search.DBGrid1->currentValue("INVOICENO").toString().trimmed(), "1043");
    search.NumberEdit->setText("9999");
    search.NumberButtonClick();
    // A number not found keeps the row of the search before it.
    EXPECT_EQ(search.DBGrid1->currentValue("INVOICENO").toString().trimmed(), "1043");
    search.DateEdit->setDate(QDate(2028, 2, 29));
    search.DateButtonClick();
    EXPECT_EQ(search.DBGrid1->currentValue("INVOICENO").toString().trimmed(), "1050");
    search.SelectButtonClick();
    EXPECT_TRUE(search.bSelected);
    // Compared without trimming, unlike the grid values above: the form hands the number back
    // without padding.
    EXPECT_EQ(search.sInvoiceNo, "1050");

    // Enter closes without a choice.
    TClientInvoiceSrchForm closed;
    closed.sClientCoy = "SMI01-1";
    closed.runShow();
    // The grid has rows and a current one, yet Enter hands nothing back; bSelected tells a caller
    // whether sInvoiceNo holds a choice.
    QTest::keyClick(closed.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    EXPECT_FALSE(closed.bSelected);
    EXPECT_TRUE(closed.sInvoiceNo.isEmpty());
}

} // namespace
} // namespace cashbook_tests
