// The tests' row builder leaves the rows as the screens do: numbers from the counters, keys
// from the key routines, and every running total moved with the rows it sums, so that a fixture
// built on it holds nothing the product could not have written.
#include <gtest/gtest.h>

#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class BuiltRows : public DebtorsTest {};

TEST_F(BuiltRows, ACustomersCardInvoiceAndReceiptCarryTheProductsNumbersAndTotals)
{
    EXPECT_EQ(rows().customer("new01").name("Ann", "New").lastJobNo("9").add(), "NEW01");
    const QString jobNo = rows().jobCard("NEW01").add();
    EXPECT_EQ(jobNo, "NEW01-10");
    const QString invoiceNo =
        rows().invoice("NEW01").job(jobNo).description("Hull clean").line("Hull clean", 115.00, 15.00).add();
    EXPECT_EQ(invoiceNo, "1044");
    const QString ref = rows().receipt("NEW01", invoiceNo).amount(50.00).add();
    EXPECT_EQ(ref, "NEW01-4000-1044-1");

    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'NEW01'").toString(), "10");
    EXPECT_EQ(scalar("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1").toInt(), 1044);
    EXPECT_EQ(scalar("SELECT PAYREF FROM CLIENTS WHERE CLICODE = 'NEW01'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT OPENDATE FROM CLIENTS WHERE CLICODE = 'NEW01'").toDate(), sys::today());
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM DEBTORS WHERE INVCLILNK = '1044-NEW01-1'").toString(), "NEW01-10-1-0");
    EXPECT_NEAR(scalar("SELECT AMTPAID FROM DEBTORS WHERE INVCLILNK = '1044-NEW01-1'").toDouble(), 50.00, 0.001);
    EXPECT_NEAR(scalar("SELECT YTDBILLED - YTDPAID FROM CLILEDG WHERE CLIENTCOY = 'NEW01-1'").toDouble(), 65.00, 0.001);
    EXPECT_NEAR(scalar("SELECT TOTALBILL - YTDPAID FROM CLIJOBS WHERE JOBNO = ?", {jobNo}).toDouble(), 65.00, 0.001);
    // The receipts form's proposals: the tax in the amount, the invoice's job card and text.
    EXPECT_EQ(scalar("SELECT GSTAMT FROM TRANJOU WHERE REF = ?", {ref}).toDouble(), 6.52);
    EXPECT_EQ(scalar("SELECT CLIJOBNO || '|' || NARRATIVE FROM TRANJOU WHERE REF = ?", {ref}).toString(),
              "NEW01-10|Payment for  Hull clean");
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = ?", {ref}), 1);
}

TEST_F(BuiltRows, ARefusedRowFailsLoudlyAndWritesNothing)
{
    EXPECT_THROW(rows().customer("SMI01").add(), db::Error);  // a duplicate code
    EXPECT_THROW(rows().invoice("SMI01").number("1042").line("Again", 1.00, 0.13).add(), db::Error);
    EXPECT_THROW(rows().receipt("SMI01", "9999").amount(5.00).add(), db::Error);  // no such invoice
    EXPECT_EQ(count("CLIENTS"), 1);
    EXPECT_EQ(count("CBINVOICE"), 2);
    EXPECT_EQ(count("TRANJOU"), 0);
}

} // namespace
} // namespace debtors_tests
