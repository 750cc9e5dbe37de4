// Invoices from a booking's standard service: amounts with GST inclusive, exclusive and
// exempt, the job card or purchase order on the header, and nothing left half written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "invoicing/BookingInvoices.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/YUXGenerateInvoiceForm.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "tests/jobs/JobCardFixture.h"

namespace invoicing_tests {
namespace {

// Fixture shared by the tests below: one company, one booking for client SMITH and a two-item WOF
// service. The prices divide evenly at 15% GST, so expected amounts are whole numbers. OIL is 1 x
// 115 = 100 + 15 GST and FILTER is 2 x 23 = 46 = 40 + 6 GST, giving 161 in total, 21 of it GST.
class BookingInvoices : public jobs_tests::JobCardTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the UPDATEs that follow change rows this method
        // does not insert itself.
        jobs_tests::JobCardTest::SetUp();
        // The counter holds the last number used, so the first invoice a test takes is 42 and the
        // next 43.
        connection->exec("UPDATE CBCNTRL SET LASTINV = 41 WHERE COYCODE = 1");
        // OIL sells at 115.00; FILTER, found by its bar code, at 20.00 (set to 23.00 here).
        connection->exec("UPDATE MATERIALS SET MATPRICE = 23 WHERE MATCODE = 'FILTER'");
        addRow("QJMENU", {{"COYCODE", "1"}, {"SERVCODE", "WOF"}, {"MATCODE", "OIL"}, {"MENDESC", "Oil"}, {"CURRENT", 1}});
        // CURRENT works as the quantity, which is why the second line comes to 46 and not 23.
        addRow("QJMENU", {{"COYCODE", "1"}, {"SERVCODE", "WOF"}, {"MATCODE", "BFILTER"}, {"MENDESC", "Filter"}, {"CURRENT", 2}});
        addRow("QJBOOKING", {{"COYCODE", 1}, {"PARTY", "John Smith"}, {"CLICODE", "SMITH"}, {"SERVICE", "WOF"},
                             {"BOOKDATE", sys::today()}, {"TYPE", "POS"}});
    }

    // Each call uses up an invoice number, since takeInvoiceNumber moves LASTINV on. Call it once
    // per invoice wanted, and keep the result when the same number has to be used again.
    invoicing::BookingInvoice invoice(bool exempt = false, const QString& jobNo = {})
    {
        invoicing::BookingInvoice i;
        i.coyCode = 1;
        i.invoiceNo = invoicing::takeInvoiceNumber(*connection, 1);
        i.cliCode = "SMITH";
        i.serviceCode = "WOF";
        i.jobNo = jobNo;
        i.description = "Warrant of fitness";
        i.purchaseOrder = "PO-7";
        i.billingDate = sys::today();
        i.dueDate = sys::today().addDays(30);
        i.taxExempt = exempt;
        // There is no WHERE here, so this relies on the booking added in SetUp being the only one.
        i.bookingId = scalar("SELECT BOOKINGID FROM QJBOOKING").toLongLong();
        return i;
    }

    double value(const QString& sql) { return scalar(sql).toDouble(); }
};

TEST_F(BookingInvoices, AmountsForEachWayOfCharging)
{
    struct Case {
        const char* name;
        int gstExcl;
        bool exempt;
        double header, headerGst, line1, line2, gst1, gst2, unit1, receivable, receivableGst;
    };
    // Columns follow the order of the fields in Case. Charging exclusive changes only how the
    // lines are stored: 100 and 40 instead of 115 and 46, with the same GST, header and
    // receivable. Exempt takes the GST out of the 115 and 23 prices and charges the net, 100 + 40
    // = 140, with zero GST throughout.
    const Case cases[] = {
        {"inclusive", 0, false, 161, 21, 115, 46, 15, 6, 115, 161, 21},
        {"exclusive", 1, false, 161, 21, 100, 40, 15, 6, 100, 161, 21},
        {"exempt", 0, true, 140, 0, 100, 40, 0, 0, 100, 140, 0},
    };
    for (const Case& c : cases) {
        // The queries below pick rows by line number at most, so rows left from the previous case
        // would be read instead of this one's.
        for (const char* table : {"CBINVOICE", "INVDETAIL", "DEBTORS"})
            connection->exec(QString("DELETE FROM ") + table);
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ? WHERE COYCODE = 1", {c.gstExcl});
        const auto totals = invoicing::generateBookingInvoice(*connection, invoice(c.exempt));
        EXPECT_EQ(totals.amount, sys::Money::fromDouble(c.header)) << c.name;
        EXPECT_EQ(totals.gst, sys::Money::fromDouble(c.headerGst)) << c.name;
        EXPECT_NEAR(value("SELECT INVAMOUNT FROM CBINVOICE"), c.header, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT INVGST FROM CBINVOICE"), c.headerGst, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT LINEAMT FROM INVDETAIL WHERE INVLINENUM = 1"), c.line1, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT LINEAMT FROM INVDETAIL WHERE INVLINENUM = 2"), c.line2, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT LINEGST FROM INVDETAIL WHERE INVLINENUM = 1"), c.gst1, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT LINEGST FROM INVDETAIL WHERE INVLINENUM = 2"), c.gst2, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT UNITCHAR FROM INVDETAIL WHERE INVLINENUM = 1"), c.unit1, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT AMOUNT FROM DEBTORS"), c.receivable, 1e-9) << c.name;
        EXPECT_NEAR(value("SELECT GSTAMOUNT FROM DEBTORS"), c.receivableGst, 1e-9) << c.name;
        // The net is 140 in all three cases: 161 - 21 when GST is charged, and 140 - 0 when
        // exempt.
        EXPECT_NEAR(value("SELECT MINUSGST FROM DEBTORS"), 140, 1e-9) << c.name;
    }
}

TEST_F(BookingInvoices, HeaderLinesReceivableAndBookingShareTheReservedNumber)
{
    const auto i = invoice(false, "SMITH-3");
    EXPECT_EQ(i.invoiceNo, "42");
    EXPECT_EQ(value("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 42);
    invoicing::generateBookingInvoice(*connection, i);
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBINVOICE").toString(), "SMITH-3");
    // The link keys are joined with dashes: job number and company here, then invoice, client and
    // company on the header, and job number, company and a trailing 0 on the receivable.
    EXPECT_EQ(scalar("SELECT CLIJOBCOY FROM CBINVOICE").toString(), "SMITH-3-1");
    EXPECT_EQ(scalar("SELECT INVCLICOY FROM CBINVOICE").toString(), "42-SMITH-1");
    EXPECT_EQ(scalar("SELECT CLIJOBLINK FROM DEBTORS").toString(), "SMITH-3-1-0");
    EXPECT_EQ(scalar("SELECT INVOICENO FROM DEBTORS").toInt(), 42);
    EXPECT_EQ(count("INVDETAIL", "INVNUM = '42'"), 2);
    // The line keeps the code the service was set up with, BFILTER, while its description comes
    // from the material that code led to, not from the service's own "Filter".
    EXPECT_EQ(scalar("SELECT STOCKNO FROM INVDETAIL WHERE INVLINENUM = 2").toString(), "BFILTER");
    EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL WHERE INVLINENUM = 2").toString(), "FILTER item");
    EXPECT_EQ(scalar("SELECT RECEIPTNO FROM QJBOOKING").toString(), "42");

    // Without a job card the purchase order goes on the header; an unknown item is priced 0
    // and keeps its own description.
    addRow("QJMENU", {{"COYCODE", "1"}, {"SERVCODE", "WOF"}, {"MATCODE", "GONE"}, {"MENDESC", "Wiper blades"}, {"CURRENT", 1}});
    // This takes number 43 while invoice 42 stays in the tables, so the checks from here on select
    // by invoice number.
    invoicing::generateBookingInvoice(*connection, invoice());
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBINVOICE WHERE INVOICENO = '43'").toString(), "PO-7");
    EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL WHERE INVNUM = '43' AND INVLINENUM = 3").toString(), "Wiper blades");
    EXPECT_EQ(value("SELECT LINEAMT FROM INVDETAIL WHERE INVNUM = '43' AND INVLINENUM = 3"), 0);
}

TEST_F(BookingInvoices, AFailedRunWritesNothingAndCanBeRetried)
{
    const auto i = invoice();
    // Only the receivable's insert is made to fail, so the empty header and line tables checked
    // below show that the whole run is undone together.
    testing_support::failWrites(*connection, "DEBTORS", "INSERT");
    EXPECT_THROW(invoicing::generateBookingInvoice(*connection, i), db::Error);
    for (const char* table : {"CBINVOICE", "INVDETAIL", "DEBTORS"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(scalar("SELECT RECEIPTNO FROM QJBOOKING").toString(), "");
    testing_support::allowWrites(*connection, "DEBTORS", "INSERT");
    // The retry passes the same struct and so the same number, 42. Two lines in total means the
    // failed attempt left none behind.
    invoicing::generateBookingInvoice(*connection, i);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = ?", {i.invoiceNo}), 1);
    EXPECT_EQ(count("INVDETAIL"), 2);
}

TEST_F(BookingInvoices, TheGeneratorFormReservesItsNumberAndReportsTheInvoiceOrTheFailure)
{
    invoicing::TYUXGenerateInvoiceForm form;
    form.iCoyCode = 1;
    // When the counter can't be updated, the form returns false, shows one message and leaves
    // LASTINV at 41, so the next attempt still gets 42.
    testing_support::failWrites(*connection, "CBCNTRL", "UPDATE");
    EXPECT_FALSE(form.reserveInvoiceNumber());
    EXPECT_EQ(dialogs.texts().size(), 1) << "the counter's failure is shown";
    EXPECT_EQ(value("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 41);
    testing_support::allowWrites(*connection, "CBCNTRL", "UPDATE");
    // Cleared so that the exact comparison of messages further down sees only what the Generate
    // button reports.
    dialogs.clear();
    ASSERT_TRUE(form.reserveInvoiceNumber());
    EXPECT_EQ(form.sInvNum, "42");
    EXPECT_EQ(value("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 42);

    // The form's fields are filled before runShow, and the description is then expected in its
    // edit box.
    form.sCliCode = "SMITH";
    form.sServCode = "WOF";
    form.sDesc = "Warrant of fitness";
    form.iBookingId = scalar("SELECT BOOKINGID FROM QJBOOKING").toLongLong();
    form.runShow();
    EXPECT_EQ(form.windowTitle(), "Generate invoice from standard service setting.");
    EXPECT_EQ(form.DescEdit->text(), "Warrant of fitness");
    form.ExemptCheck->setChecked(true);
    // A database failure during generation gives the general message and leaves bGenerated false,
    // so the same form can be used to try again.
    testing_support::failWrites(*connection, "INVDETAIL", "INSERT");
    form.GenerateBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Whoops, something went wrong. Try again."}));
    EXPECT_FALSE(form.bGenerated);
    testing_support::allowWrites(*connection, "INVDETAIL", "INSERT");
    // Billed inside a finalised GST return's period: refused in the lock's words, and its number
    // goes back until "Generate" takes one again.
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2020, 1, 1)}, {"GSTENDDATE", QDate(2020, 2, 29)}});
    // Kept so the billing date can be put back after the refusal.
    const QDate today = form.BillingDatePicker->date();
    // The last day of the return's period, which shows that the end date itself is locked too.
    form.BillingDatePicker->setDate(QDate(2020, 2, 29));
    dialogs.clear();
    form.GenerateBtnClick();
    EXPECT_TRUE(dialogs.texts().join('|').contains("The G.S.T. return for 1 January 2020 to 29 February 2020 is final"))
        << dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(form.bGenerated);
    // Back from 42 to 41, so the refused invoice leaves no gap and the next click takes 42 again.
    EXPECT_EQ(value("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 41);
    form.BillingDatePicker->setDate(today);
    form.GenerateBtnClick();
    EXPECT_EQ(dialogs.texts().last(), "Invoice number  42  successfully created.");
    EXPECT_TRUE(form.bGenerated);
    // One header after three clicks: neither the failed nor the refused attempt left one.
    EXPECT_EQ(count("CBINVOICE"), 1);
    // The exempt box ticked before the first attempt still applies on the third.
    EXPECT_EQ(scalar("SELECT ZERORATED FROM CBINVOICE").toInt(), 1);
    EXPECT_EQ(scalar("SELECT RECEIPTNO FROM QJBOOKING").toString(), "42");
}

} // namespace
} // namespace invoicing_tests
