// "Clone" on the invoice form as the counter uses it: the new invoice's number, dates, lines,
// receivable and stock; the refusals; a failed write that leaves nothing behind; and the due
// date at month ends and leap days.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "invoicing/BillingForm.h"
#include "invoicing/InvoiceClone.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TBillingForm;

TEST(CloneDueDate, TheMonthAfterTheLaterOfDueAndBillingMonthOnTheDueDayOrTheMonthsLastDay)
{
    struct Case {
        QDate shownDue, billed, expected;
    };
    const Case cases[] = {
        {{2017, 5, 20}, {2017, 6, 3}, {2017, 7, 20}},      // billing month later than the due month
        {{2016, 12, 20}, {2016, 12, 5}, {2017, 1, 20}},    // over the year end
        {{2017, 8, 20}, {2017, 6, 3}, {2017, 9, 20}},      // a due date still ahead is kept a month on
        {{2016, 3, 20}, {2017, 5, 10}, {2017, 6, 20}},     // an old invoice's clone is not born overdue
        {{2028, 1, 31}, {2028, 1, 15}, {2028, 2, 29}},     // 31st into a leap February
        {{2027, 1, 31}, {2027, 1, 10}, {2027, 2, 28}},     // 31st into a common February
        {{2028, 2, 29}, {2029, 1, 10}, {2029, 2, 28}},     // a leap day into a common February
        {{2026, 3, 31}, {2026, 3, 2}, {2026, 4, 30}},      // 31st into a 30-day month
        {{2026, 12, 31}, {2026, 12, 31}, {2027, 1, 31}},   // billed on the last day of the year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownDue.toString(Qt::ISODate).toStdString() + " billed " + c.billed.toString(Qt::ISODate).toStdString());
        const QDate due = invoicing::cloneDueDate(c.shownDue, c.billed);
        EXPECT_EQ(due, c.expected);
        EXPECT_GT(due, c.billed);
    }
}

class InvoiceCloneTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        source = newInvoice("PO-9");
        invoicing::addLine(*connection, source, line("A", 2, 6.00, 0.78, "Filters"));
        invoicing::addLine(*connection, source, line("PACK", 1, 11.00, 1.43, "Service pack"));
        invoicing::addLine(*connection, source, line("", 1, 40.00, 5.22, "Labour"));
        // A job line's marks are not copied, and the line numbers keep their gaps.
        connection->exec("UPDATE INVDETAIL SET DETTYPE = 'J', CLIJOBNO = 'SMI01-3', INVLINENUM = 5 "
                         "WHERE INVCLICOY = ? AND INVLINENUM = 3", {source.linkKey()});
        // Paid in part, so "Clone" is on; due on the 31st.
        balancesFollowRows = false;  // a payment staged on the receivable by hand, without its receipt
        connection->exec("UPDATE DEBTORS SET AMTPAID = 10");
        connection->exec("UPDATE CBINVOICE SET DUEDATE = ? WHERE INVCLICOY = ?", {QDate(2028, 1, 31), source.linkKey()});
    }

    std::unique_ptr<TBillingForm> open()
    {
        auto form = std::make_unique<TBillingForm>();
        form->iCoyCode = 1;
        form->sClientCode = "SMI01";
        form->sInvNum = source.invoiceNo;
        form->runShow();
        return form;
    }

    int lastInv() { return scalar("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1").toInt(); }

    invoicing::InvoiceRef source;
    sys::FixedClock clock{QDate(2028, 1, 10)};
};

TEST_F(InvoiceCloneTest, TheCloneIsANewInvoiceWithItsLinesReceivableAndStock)
{
    // Staff time and plant lines whose staff and plant codes are also stock codes.
    addItem("ANNA", 9.00, 10);
    connection->exec("UPDATE DEBTORS SET AMTPAID = 0");
    invoicing::LineEntry staff = line("ANNA", 2, 40.00, 5.22, "Two hours");
    staff.detType = invoicing::kStaffTimeLine;
    invoicing::addLine(*connection, source, staff);
    invoicing::LineEntry plant = line("B", 1, 10.00, 1.30, "Trailer");
    plant.detType = invoicing::kPlantLine;
    invoicing::addLine(*connection, source, plant);
    connection->exec("UPDATE DEBTORS SET AMTPAID = 10");
    const double amount = invAmount(source);
    const double gst = invGst(source);
    const double billedBefore = number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'");
    const double aBefore = onHand("A"), bBefore = onHand("B"), packBefore = onHand("PACK");
    auto form = open();
    ASSERT_EQ(form->InvNoEdit->text(), source.invoiceNo);
    ASSERT_TRUE(form->CloneBtn->isEnabled());
    EXPECT_FALSE(form->ForeignCurrBtn->isEnabled());

    form->CloneBtnClick();
    ASSERT_TRUE(dialogs.saw("This will clone the displayed invoice to another with new dates. Continue?"));
    EXPECT_TRUE(dialogs.saw("Invoice cloned successfully. The new invoice is  1043."));
    EXPECT_EQ(lastInv(), 1043);
    EXPECT_EQ(form->InvNoEdit->text(), "1043");

    const invoicing::InvoiceRef clone{1, "SMI01", "1043"};
    EXPECT_EQ(scalar("SELECT INVDATE FROM CBINVOICE WHERE INVCLICOY = ?", {clone.linkKey()}).toDate(), QDate(2028, 1, 10));
    EXPECT_EQ(scalar("SELECT DUEDATE FROM CBINVOICE WHERE INVCLICOY = ?", {clone.linkKey()}).toDate(), QDate(2028, 2, 29));
    EXPECT_EQ(scalar("SELECT STATUS FROM CBINVOICE WHERE INVCLICOY = ?", {clone.linkKey()}).toString(), "U");
    EXPECT_EQ(scalar("SELECT DESC FROM CBINVOICE WHERE INVCLICOY = ?", {clone.linkKey()}).toString(), "Outboard service");
    EXPECT_EQ(scalar("SELECT CLIJOBNO FROM CBINVOICE WHERE INVCLICOY = ?", {clone.linkKey()}).toString(), "PO-9");
    EXPECT_DOUBLE_EQ(invAmount(clone), amount);
    EXPECT_DOUBLE_EQ(invGst(clone), gst);

    // The lines, under their own numbers and of their own kinds, without the job marks.
    db::Query q(*connection);
    q.setSql("SELECT * FROM INVDETAIL WHERE INVCLICOY = :sKey ORDER BY INVLINENUM");
    q.bind("sKey", clone.linkKey());
    q.open();
    QStringList copied;
    for (; !q.eof(); q.next())
        copied << QStringList{q.asString("INVLINENUM"), q.asString("LINEDESC").trimmed(), q.asString("STOCKNO").trimmed(),
                              QString::number(q.asDouble("LINEUNITS")), QString::number(q.asDouble("LINEAMT")),
                              QString::number(q.asDouble("LINEGST")), q.asString("DETTYPE").trimmed(),
                              q.asString("CLIJOBNO").trimmed()}.join(':');
    EXPECT_EQ(copied, (QStringList{"1:Filters:A:2:6:0.78::", "2:Service pack:PACK:1:11:1.43::", "5:Labour::1:40:5.22:J:",
                                   "6:Two hours:ANNA:2:40:5.22:E:", "7:Trailer:B:1:10:1.3:P:"}));

    // Its receivable, the customer's total and the stock it sells, like every invoice.
    EXPECT_DOUBLE_EQ(number("SELECT AMOUNT FROM DEBTORS WHERE INVCLILNK = ?", {clone.linkKey()}), amount);
    EXPECT_DOUBLE_EQ(number("SELECT AMTPAID FROM DEBTORS WHERE INVCLILNK = ?", {clone.linkKey()}), 0);
    EXPECT_DOUBLE_EQ(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'"), billedBefore + amount);
    EXPECT_DOUBLE_EQ(onHand("A"), aBefore - 2 - 2);  // the line and the package's two
    EXPECT_DOUBLE_EQ(onHand("B"), bBefore - 1);
    EXPECT_DOUBLE_EQ(onHand("PACK"), packBefore - 1);
    EXPECT_DOUBLE_EQ(onHand("ANNA"), 10) << "staff time sells no stock";

    // Deleting the clone gives back exactly what it took.
    EXPECT_EQ(invoicing::deleteInvoice(*connection, clone), invoicing::InvoiceDeletion::Deleted);
    EXPECT_DOUBLE_EQ(onHand("A"), aBefore);
    EXPECT_DOUBLE_EQ(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'"), billedBefore);
}

TEST_F(InvoiceCloneTest, TheNewTotalIsTheShownInvoicesTotalNotASumOfItsLines)
{
    connection->exec("UPDATE CBINVOICE SET INVAMOUNT = 99.5, INVGST = 12.98 WHERE INVCLICOY = ?", {source.linkKey()});
    connection->exec("UPDATE DEBTORS SET AMOUNT = 99.5");
    auto form = open();
    form->CloneBtnClick();
    const invoicing::InvoiceRef clone{1, "SMI01", "1043"};
    EXPECT_DOUBLE_EQ(invAmount(clone), 99.5);
    EXPECT_DOUBLE_EQ(invGst(clone), 12.98);
}

TEST_F(InvoiceCloneTest, RefusalsAndTheAnswerNoWriteNothing)
{
    struct Case {
        const char* setUp;
        const char* message;
    };
    const Case cases[] = {
        {"UPDATE CBINVOICE SET INVAMOUNT = 0", "This invoice doesn't have an due amount.  Cannot be cloned."},
        {"UPDATE CBINVOICE SET LINKCODE = 'JC'", "This invoice was built using job ledger billing. Cannot clone it!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        connection->exec("UPDATE CBINVOICE SET INVAMOUNT = 57, LINKCODE = '0-0'");
        connection->exec(c.setUp);
        auto form = open();
        dialogs.clear();
        form->CloneBtnClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", c.message}));
        EXPECT_EQ(count("CBINVOICE"), 1);
        EXPECT_EQ(lastInv(), 1042);
    }

    connection->exec("UPDATE CBINVOICE SET INVAMOUNT = 57, LINKCODE = '0-0'");
    auto form = open();
    dialogs.answer(ui::Answer::No);
    form->CloneBtnClick();
    EXPECT_EQ(count("CBINVOICE"), 1);
    EXPECT_EQ(lastInv(), 1042);

    // A credit coupon has neither "Clone" nor "Foreign currency"; the handler refuses it too.
    connection->exec("UPDATE CBINVOICE SET STATUS = 'C'");
    form = open();
    EXPECT_FALSE(form->CloneBtn->isEnabled());
    EXPECT_FALSE(form->ForeignCurrBtn->isEnabled());
    dialogs.clear();
    form->CloneBtnClick();
    EXPECT_TRUE(dialogs.saw("Credit notes may not be cloned.  Generate in Tillbrook."));
    EXPECT_EQ(count("CBINVOICE"), 1);

    // Without payments the invoice is still open to change: no clone, but its currency.
    connection->exec("UPDATE CBINVOICE SET STATUS = 'U'");
    connection->exec("UPDATE DEBTORS SET AMTPAID = 0");
    form = open();
    EXPECT_FALSE(form->CloneBtn->isEnabled());
    EXPECT_TRUE(form->ForeignCurrBtn->isEnabled());
}

TEST_F(InvoiceCloneTest, AFailedWriteIsReportedAndLeavesNothingNotEvenTheNumber)
{
    struct Case {
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {"INVDETAIL", "Could not clone invoice detail lines."},
        {"CBINVOICE", "Could not clone invoice header."},
        {"DEBTORS", "Could not clone invoice detail lines."},
    };
    const double aBefore = onHand("A");
    const double billedBefore = number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        failWrites(c.table, "INSERT");
        auto form = open();
        dialogs.clear();
        form->CloneBtnClick();
        EXPECT_TRUE(dialogs.saw(c.message));
        EXPECT_FALSE(dialogs.saw("Invoice cloned successfully. The new invoice is  1043."));
        allowWrites(c.table, "INSERT");
        EXPECT_EQ(count("CBINVOICE"), 1);
        EXPECT_EQ(count("INVDETAIL"), 3);
        EXPECT_EQ(count("DEBTORS"), 1);
        EXPECT_EQ(lastInv(), 1042);
        EXPECT_DOUBLE_EQ(onHand("A"), aBefore);
        EXPECT_DOUBLE_EQ(number("SELECT YTDBILLED FROM CLILEDG WHERE CLICODE = 'SMI01'"), billedBefore);
        EXPECT_EQ(form->InvNoEdit->text(), source.invoiceNo);
    }
    // Once the data can be written again the same press clones under the next number.
    auto form = open();
    form->CloneBtnClick();
    EXPECT_TRUE(dialogs.saw("Invoice cloned successfully. The new invoice is  1043."));
}

} // namespace
} // namespace invoicing_tests
