// Recurring invoices: the schedule across month ends, February and leap years; the run that
// copies the last invoice, sells its stock, writes the receivable and moves the definition on;
// the end rules; and runs that fail or race another workstation without billing twice.
#include <gtest/gtest.h>

#include "invoicing/RecurringInvoices.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::RecurringOutcome;

TEST(RecurringSchedule, NextRunDateByFrequencyAtMonthEnds)
{
    struct Case {
        QDate nextRun;
        int weekly, runDay, runMonths;
        QDate expected;
    };
    const Case cases[] = {
        {{2025, 3, 15}, 0, 1, 1, {2025, 4, 1}},      // the day of NEXTRUN plays no part
        {{2024, 11, 20}, 0, 5, 3, {2025, 2, 5}},     // across the year end
        {{2025, 12, 10}, 0, 10, 12, {2026, 12, 10}}, // a year on
        {{2025, 3, 1}, 2, 0, 0, {2025, 3, 15}},      // every two weeks
        {{2025, 12, 25}, 1, 0, 0, {2026, 1, 1}},
        {{2025, 12, 20}, 3, 0, 0, {2026, 1, 10}},
        {{2024, 1, 31}, 0, 31, 1, {2024, 2, 29}},    // the 31st in a leap February
        {{2025, 1, 31}, 0, 31, 1, {2025, 2, 28}},    // ... and in a common one
        {{2024, 2, 29}, 0, 31, 1, {2024, 3, 31}},    // back to the 31st after February
        {{2025, 3, 30}, 0, 30, 1, {2025, 4, 30}},
        {{2025, 1, 29}, 0, 29, 1, {2025, 2, 28}},
        {{2025, 8, 31}, 0, 31, 6, {2026, 2, 28}},
        {{2025, 6, 17}, 0, 0, 0, {2025, 7, 17}},     // a schedule never saved steps one month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nextRun.toString(Qt::ISODate).toStdString() + " weekly " + std::to_string(c.weekly) + " day "
                     + std::to_string(c.runDay) + " months " + std::to_string(c.runMonths));
        EXPECT_EQ(invoicing::nextRecurringRun(c.nextRun, c.weekly, c.runDay, c.runMonths), c.expected);
    }
}

TEST(RecurringSchedule, DueDateOneCalendarMonthOnOrTheMonthsLastDay)
{
    const std::pair<QDate, QDate> cases[] = {
        {{2024, 12, 15}, {2025, 1, 15}},
        {{2024, 1, 31}, {2024, 2, 29}},
        {{2025, 1, 31}, {2025, 2, 28}},
        {{2025, 3, 31}, {2025, 4, 30}},
    };
    for (const auto& [runDate, due] : cases)
        EXPECT_EQ(invoicing::nextRecurringDue(runDate), due) << runDate.toString(Qt::ISODate).toStdString();
}

class RecurringRunTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        source = newInvoice("PO-1");
        invoicing::addLine(*connection, source, line("A", 2, 6.00, 0.78, "Filters"));
        invoicing::addLine(*connection, source, line("SERVICE", 1, 50.00, 6.52, "Monthly service"));
        invoicing::addLine(*connection, source, line("", 1, 40.00, 5.22, "Labour"));
    }

    qint64 addDefinition(const QVariantMap& more)
    {
        QVariantMap fields{{"TRANCODE", source.invoiceNo}, {"COYNO", 1}, {"LASTINVNO", source.invoiceNo},
                           {"CLIENTCOY", "SMI01-1"}, {"WHO", "SMI01"}, {"TRANLINK", "PO-77"},
                           {"DESCR", "Monthly mooring"}, {"AMOUNT", 115.00}, {"GSTAMT", 15.00}, {"TRACTIVE", 1},
                           {"TYPE", "CONT"}, {"TRANSNO", 0}, {"WEEKLY", 0}, {"RUNDAY", 1}, {"RUNMTH", 1},
                           {"NEXTRUN", QDate(2025, 3, 1)}, {"RUNDATE", QDate(2025, 3, 20)}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            fields.insert(it.key(), it.value());
        return connection->insert("CBINVRECTR", fields);
    }

    invoicing::RecurringDefinition def(qint64 id) { return invoicing::readRecurringDefinition(*connection, id); }

    invoicing::RecurringRun run(qint64 id, const QDate& today)
    {
        return invoicing::runRecurringInvoice(*connection, 1, id, def(id).nextRun, today);
    }

    int invoices() { return count("CBINVOICE"); }
    double lastInv() { return number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"); }

    invoicing::InvoiceRef source;
};

TEST_F(RecurringRunTest, ADefinitionBillsItsCustomerWithHisOwnInvoice)
{
    addCustomer("JON02", "Mary Jones");
    invoicing::RecurringEntry entry;
    entry.cliCode = "JON02";
    entry.invoiceNo = source.invoiceNo;
    entry.descr = "Monthly";
    entry.nextRun = QDate(2025, 3, 1);
    entry.runDate = QDate(2025, 3, 20);
    EXPECT_THROW(invoicing::addRecurringDefinition(*connection, 1, entry), db::Error);
    EXPECT_EQ(count("CBINVRECTR"), 0);
    entry.cliCode = "SMI01";
    const qint64 id = invoicing::addRecurringDefinition(*connection, 1, entry);
    EXPECT_EQ(def(id).lastInvNo, source.invoiceNo);
}

TEST_F(RecurringRunTest, CopiesTheLastInvoiceAndMovesTheScheduleOn)
{
    const qint64 id = addDefinition({});
    const double aBefore = onHand("A");
    const QDate today(2025, 3, 3);

    const invoicing::RecurringRun r = run(id, today);
    ASSERT_EQ(r.outcome, RecurringOutcome::Made) << r.error.toStdString();
    EXPECT_EQ(r.invoiceNo, "1043");
    const invoicing::InvoiceRef made{1, "SMI01", "1043"};

    db::Query h(*connection);
    h.setSql("SELECT * FROM CBINVOICE WHERE INVCLICOY = :k");
    h.bind("k", made.linkKey());
    h.open();
    ASSERT_FALSE(h.eof());
    EXPECT_EQ(h.asString("CLIJOBNO"), "PO-77");
    EXPECT_EQ(h.asString("DESC"), "Monthly mooring");
    EXPECT_EQ(h.asDate("INVDATE"), today);
    // Due on the date the set-up shows as the next payment due date; the next one a month on.
    EXPECT_EQ(h.asDate("DUEDATE"), QDate(2025, 3, 20));
    EXPECT_EQ(h.asInt("HASDETAILS"), 1);
    // Amount and GST come from the definition, not from the copied lines (96.00 + 12.52).
    EXPECT_DOUBLE_EQ(h.asDouble("INVAMOUNT"), 115.00);
    EXPECT_DOUBLE_EQ(h.asDouble("INVGST"), 15.00);

    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {made.linkKey()}), 3);
    EXPECT_EQ(scalar("SELECT LINEDESC FROM INVDETAIL WHERE INVCLICOY = ? AND INVLINENUM = 2", {made.linkKey()}).toString(),
              "Monthly service");
    EXPECT_DOUBLE_EQ(number("SELECT LINEGST FROM INVDETAIL WHERE INVCLICOY = ? AND INVLINENUM = 1", {made.linkKey()}), 0.78);

    EXPECT_DOUBLE_EQ(number("SELECT AMOUNT FROM DEBTORS WHERE INVOICENO = '1043'"), 115.00);
    EXPECT_DOUBLE_EQ(number("SELECT GSTAMOUNT FROM DEBTORS WHERE INVOICENO = '1043'"), 15.00);
    EXPECT_DOUBLE_EQ(number("SELECT MINUSGST FROM DEBTORS WHERE INVOICENO = '1043'"), 100.00);
    EXPECT_EQ(scalar("SELECT DUEDATE FROM DEBTORS WHERE INVOICENO = '1043'").toDate(), QDate(2025, 3, 20));

    EXPECT_DOUBLE_EQ(onHand("A"), aBefore - 2);

    const invoicing::RecurringDefinition d = def(id);
    EXPECT_EQ(d.lastInvNo, "1043");
    EXPECT_EQ(d.tranCode, source.invoiceNo);
    EXPECT_EQ(d.transNo, 1);
    EXPECT_TRUE(d.active);
    EXPECT_EQ(d.nextRun, QDate(2025, 4, 1));
    EXPECT_EQ(d.runDate, QDate(2025, 4, 20));
    EXPECT_TRUE(invoicing::dueRecurringDefinitions(*connection, 1, today).isEmpty());
}

// A zero-rated invoice billed every month (an export service) stays zero-rated in every copy:
// a copy without the mark would be a taxed sale that carries no GST.
TEST_F(RecurringRunTest, CopiesOfAZeroRatedInvoiceAreZeroRated)
{
    connection->exec("UPDATE CBINVOICE SET ZERORATED = 1 WHERE INVOICENO = ?", {source.invoiceNo});
    const qint64 id = addDefinition({{"AMOUNT", 100.00}, {"GSTAMT", 0.0}});
    for (const auto& [today, invoiceNo] :
         {std::pair{QDate(2025, 3, 3), QStringLiteral("1043")}, std::pair{QDate(2025, 4, 2), QStringLiteral("1044")}}) {
        const invoicing::RecurringRun r = run(id, today);
        ASSERT_EQ(r.outcome, RecurringOutcome::Made) << r.error.toStdString();
        EXPECT_EQ(r.invoiceNo, invoiceNo);
        EXPECT_EQ(number("SELECT ZERORATED FROM CBINVOICE WHERE INVOICENO = ?", {invoiceNo}), 1) << invoiceNo.toStdString();
        EXPECT_DOUBLE_EQ(number("SELECT INVGST FROM CBINVOICE WHERE INVOICENO = ?", {invoiceNo}), 0.0) << invoiceNo.toStdString();
    }
    // A taxed one's copies are not.
    connection->exec("UPDATE CBINVOICE SET ZERORATED = 0 WHERE INVOICENO = '1044'");
    ASSERT_EQ(run(id, QDate(2025, 5, 2)).outcome, RecurringOutcome::Made);
    EXPECT_EQ(number("SELECT ZERORATED FROM CBINVOICE WHERE INVOICENO = '1045'"), 0);
}

TEST_F(RecurringRunTest, EndRulesAcrossMonthEndsAndALeapFebruary)
{
    // Three invoices on the 31st from January of a leap year; the third run stops it.
    const qint64 fixed = addDefinition({{"TYPE", "FXNUM"}, {"NUMTRANS", 3}, {"RUNDAY", 31}, {"NEXTRUN", QDate(2024, 1, 31)},
                                        {"RUNDATE", QDate(2024, 1, 31)}});
    const QDate days[] = {{2024, 1, 31}, {2024, 2, 29}, {2024, 3, 31}};
    const QDate nextRuns[] = {{2024, 2, 29}, {2024, 3, 31}, {2024, 4, 30}};
    // The next due dates: the third invoice, made on 31 March, is not due on the 29th before it
    // but on 29 April, and the next due date follows it.
    const QDate dues[] = {{2024, 2, 29}, {2024, 3, 29}, {2024, 5, 29}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(run(fixed, days[i]).outcome, RecurringOutcome::Made);
        EXPECT_EQ(def(fixed).nextRun, nextRuns[i]);
        EXPECT_EQ(def(fixed).runDate, dues[i]);
        EXPECT_EQ(def(fixed).transNo, i + 1);
        EXPECT_EQ(def(fixed).active, i < 2);
    }
    EXPECT_EQ(invoices(), 4);  // the template and exactly NUMTRANS copies
    EXPECT_EQ(run(fixed, QDate(2024, 6, 1)).outcome, RecurringOutcome::Failed);
    EXPECT_EQ(invoices(), 4);

    // A stop date before the next run date: this invoice is made, then the definition stops.
    const qint64 stop = addDefinition({{"TYPE", "SDATE"}, {"FINDATE", QDate(2025, 3, 20)}, {"TRANSNO", 4}});
    ASSERT_EQ(run(stop, QDate(2025, 3, 1)).outcome, RecurringOutcome::Made);
    EXPECT_FALSE(def(stop).active);
    EXPECT_EQ(def(stop).transNo, 0);

    // Overdue by three months: runs three times the same day, then is no longer due.
    const qint64 overdue = addDefinition({{"NEXTRUN", QDate(2025, 1, 1)}});
    const QDate today(2025, 3, 5);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(invoicing::dueRecurringDefinitions(*connection, 1, today).size(), 1) << i;
        ASSERT_EQ(run(overdue, today).outcome, RecurringOutcome::Made) << i;
    }
    EXPECT_TRUE(invoicing::dueRecurringDefinitions(*connection, 1, today).isEmpty());
    EXPECT_EQ(def(overdue).nextRun, QDate(2025, 4, 1));
    EXPECT_EQ(def(overdue).transNo, 3);
}

// A run made after the due date its set-up shows: the invoice falls due on that day of the first
// month not before the invoice, and the next due date follows it by a month.
TEST_F(RecurringRunTest, ALateRunIsNeverDueBeforeItsInvoice)
{
    const struct {
        QDate nextRun, runDate, today;
        QDate dues[2];      // the invoices of two runs on `today`
        QDate nextDue;      // RUNDATE after both
    } cases[] = {
        {{2027, 1, 1}, {2027, 1, 5}, {2027, 2, 1}, {{2027, 2, 5}, {2027, 3, 5}}, {2027, 4, 5}},
        // A month later from the 31st of January is the 31st of March, not the 28th.
        {{2026, 12, 31}, {2027, 1, 31}, {2027, 3, 1}, {{2027, 3, 31}, {2027, 4, 30}}, {2027, 5, 30}},
        // Due on the invoice's own day.
        {{2027, 1, 1}, {2027, 1, 20}, {2027, 2, 20}, {{2027, 2, 20}, {2027, 3, 20}}, {2027, 4, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const qint64 id = addDefinition({{"NEXTRUN", c.nextRun}, {"RUNDATE", c.runDate}, {"RUNDAY", c.nextRun.day()}});
        for (const QDate& due : c.dues) {
            const invoicing::RecurringRun r = run(id, c.today);
            ASSERT_EQ(r.outcome, RecurringOutcome::Made) << r.error.toStdString();
            EXPECT_EQ(scalar("SELECT DUEDATE FROM CBINVOICE WHERE INVOICENO = ?", {r.invoiceNo}).toDate(), due);
            EXPECT_EQ(scalar("SELECT DUEDATE FROM DEBTORS WHERE INVOICENO = ?", {r.invoiceNo}).toDate(), due);
        }
        EXPECT_EQ(def(id).runDate, c.nextDue);
    }
}

TEST_F(RecurringRunTest, AFailedRunWritesNothingLeavesTheDefinitionDueAndUsesItsNumber)
{
    // A template without lines.
    const qint64 empty = addDefinition({{"LASTINVNO", "9999"}});
    const double before = lastInv();
    const invoicing::RecurringRun none = run(empty, QDate(2025, 3, 2));
    EXPECT_EQ(none.outcome, RecurringOutcome::NoTemplate);
    EXPECT_EQ(lastInv(), before + 1);
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(def(empty).nextRun, QDate(2025, 3, 1));
    connection->exec("DELETE FROM CBINVRECTR");

    // The receivable cannot be written: no header, no lines, no stock sold, still due.
    const qint64 id = addDefinition({});
    const double aBefore = onHand("A");
    const int linesBefore = count("INVDETAIL");
    failWrites("DEBTORS", "INSERT");
    EXPECT_EQ(run(id, QDate(2025, 3, 2)).outcome, RecurringOutcome::Failed);
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(count("INVDETAIL"), linesBefore);
    EXPECT_DOUBLE_EQ(onHand("A"), aBefore);
    EXPECT_EQ(def(id).nextRun, QDate(2025, 3, 1));
    EXPECT_EQ(def(id).transNo, 0);
    EXPECT_EQ(lastInv(), before + 2);

    // Tried again once the fault is gone: one invoice, not two.
    allowWrites("DEBTORS", "INSERT");
    EXPECT_EQ(run(id, QDate(2025, 3, 2)).outcome, RecurringOutcome::Made);
    EXPECT_EQ(invoices(), 2);
    EXPECT_DOUBLE_EQ(onHand("A"), aBefore - 2);
}

// A run on a day inside a finalised GST return's period is refused in the lock's words and takes
// no number: the next invoice has the number this one would have had.
TEST_F(RecurringRunTest, ARunRefusedInAFinalisedPeriodTakesNoNumber)
{
    const qint64 id = addDefinition({});
    addRow("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2025, 3, 1)}, {"GSTENDDATE", QDate(2025, 4, 30)}});
    const double before = lastInv();
    const invoicing::RecurringRun refused = run(id, QDate(2025, 3, 2));
    EXPECT_EQ(refused.outcome, RecurringOutcome::Failed);
    EXPECT_TRUE(refused.error.startsWith("The G.S.T. return for 1 March 2025 to 30 April 2025 is final"))
        << refused.error.toStdString();
    EXPECT_TRUE(refused.invoiceNo.isEmpty());
    EXPECT_EQ(lastInv(), before);
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(def(id).nextRun, QDate(2025, 3, 1));

    const invoicing::RecurringRun made = run(id, QDate(2025, 5, 1));
    ASSERT_EQ(made.outcome, RecurringOutcome::Made);
    EXPECT_EQ(made.invoiceNo, QString::number(qint64(before) + 1));
}

TEST_F(RecurringRunTest, TwoWorkstationsRunningOneDefinitionBillItOnce)
{
    const qint64 id = addDefinition({});
    auto other = db::Connection::openFolder(folder);
    const QDate shown = def(id).nextRun;  // both screens list it as due on 1 March
    const QDate today(2025, 3, 2);
    EXPECT_EQ(invoicing::runRecurringInvoice(*connection, 1, id, shown, today).outcome, RecurringOutcome::Made);
    EXPECT_EQ(invoicing::runRecurringInvoice(*other, 1, id, shown, today).outcome, RecurringOutcome::Failed);
    EXPECT_EQ(invoices(), 2);
    EXPECT_EQ(def(id).transNo, 1);
}

} // namespace
} // namespace invoicing_tests
