// The debtor ageing: calendar-month buckets (month ends, a leap year), receivables net of notes,
// write-offs and refunds, receipts that settle the oldest amounts first, the zero test, and the
// run keys of the shared work table.
#include <functional>

#include "debtors/DebtorAgeing.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class DebtorAgeing : public DebtorsTest {
protected:
    // No receivables but those a test adds.
    void SetUp() override
    {
        DebtorsTest::SetUp();
        balancesFollowRows = false;  // receivables and their documents as rows the views read, not posted
        connection->exec("DELETE FROM DEBTORS");
    }

    void owe(const QString& cli, int invoiceNo, double amount, const QDate& due, const QVariantMap& more = {})
    {
        QVariantMap row{{"COYCODE", "1"}, {"INVOICENO", invoiceNo}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"},
                        {"INVCLILNK", QString::number(invoiceNo) + "-" + cli + "-1"}, {"AMOUNT", amount},
                        {"ENTRYDATE", due}, {"DUEDATE", due}};
        row.insert(more);
        insert("DEBTORS", row);
    }
    void pay(const QString& cli, int invoiceNo, double amount, const QDate& date, const QString& payee = "C")
    {
        static int ref = 0;
        insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", cli}, {"CLIENTCOY", cli + "-1"}, {"PAYEE", payee},
                           {"INVOICENO", QString::number(invoiceNo)}, {"REF", "R" + QString::number(++ref)},
                           {"PAY_DATE", date}, {"AMOUNT", amount}});
    }
    QList<debtors::AgedDebtor> age(const QDate& end) { return debtors::ageDebtors(*connection, 1, end); }
};

TEST_F(DebtorAgeing, AgesByCalendarMonthOfTheEndDate)
{
    struct Case {
        QDate end;
        QDate due;
        int bucket;  // 0 current … 3 ninety days and over; -1 not aged
    };
    const Case cases[] = {
        {{2026, 3, 15}, {2026, 3, 1}, 0},   {{2026, 3, 15}, {2026, 3, 15}, 0},  {{2026, 3, 15}, {2026, 3, 16}, -1},
        {{2026, 3, 15}, {2026, 2, 28}, 1},  {{2026, 3, 15}, {2026, 2, 1}, 1},   {{2026, 3, 15}, {2026, 1, 31}, 2},
        {{2026, 3, 15}, {2025, 12, 31}, 3}, {{2026, 3, 15}, {2024, 6, 1}, 3},
        {{2026, 2, 10}, {2025, 11, 30}, 3}, {{2026, 2, 10}, {2025, 12, 5}, 2}, {{2026, 2, 10}, {2026, 1, 31}, 1},
        {{2026, 1, 10}, {2025, 12, 31}, 1}, {{2026, 1, 10}, {2025, 11, 1}, 2}, {{2026, 1, 10}, {2025, 10, 31}, 3},
        {{2026, 5, 1}, {2026, 4, 30}, 1},   {{2026, 5, 1}, {2026, 5, 1}, 0},
        // leap year: the 29th of February is the end month's last day, and a month back from March
        {{2028, 2, 29}, {2028, 2, 29}, 0},  {{2028, 2, 29}, {2028, 1, 31}, 1},  {{2028, 2, 29}, {2027, 12, 1}, 2},
        {{2028, 2, 29}, {2027, 11, 30}, 3}, {{2028, 2, 29}, {2028, 3, 1}, -1},  {{2028, 3, 31}, {2028, 2, 29}, 1},
        {{2028, 3, 1}, {2028, 2, 29}, 1},   {{2028, 4, 30}, {2028, 2, 29}, 2},
    };
    for (const Case& c : cases) {
        connection->exec("DELETE FROM DEBTORS");
        owe("SMI01", 1, 100.25, c.due);
        const auto rows = age(c.end);
        const QString what = c.end.toString(Qt::ISODate) + " / " + c.due.toString(Qt::ISODate);
        if (c.bucket < 0) {
            EXPECT_TRUE(rows.isEmpty()) << qPrintable(what);
            continue;
        }
        ASSERT_EQ(rows.size(), 1) << qPrintable(what);
        const sys::Money buckets[] = {rows[0].current, rows[0].mthOne, rows[0].mthTwo, rows[0].mthThree};
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(buckets[b], m(b == c.bucket ? 100.25 : 0.0)) << qPrintable(what) << " bucket " << b;
        EXPECT_EQ(rows[0].amountDue, m(100.25)) << qPrintable(what);
        EXPECT_EQ(debtors::monthsBack(c.due, c.end) >= 3 ? 3 : debtors::monthsBack(c.due, c.end), c.bucket)
            << qPrintable(what);
    }
}

TEST_F(DebtorAgeing, NetsNotesWriteOffsRefundsAndAgesReceiptsByTheirOwnMonth)
{
    const QDate end(2026, 3, 15);
    addCustomer("ALD02", "Mary Alder");
    addCustomer("BRO03", "");
    addCustomer("CAR04", "Pete Carr");
    addCustomer("DUN05", "Ann Dunn");
    // SMI01: 100.00 due in January, paid in the end month -> 60 days 100, current -100, no row.
    owe("SMI01", 1, 100.00, {2026, 1, 20});
    pay("SMI01", 1, 100.00, {2026, 3, 2});
    // A supplier refund under the same code is no receipt of the customer.
    pay("SMI01", 77, 40.00, {2026, 3, 3}, "S");
    // ALD02: notes, a write-off and a refund are deducted where the invoice ages; a receipt after
    // the end date does not count.
    owe("ALD02", 2, 200.00, {2026, 2, 28},
        {{"TOTCREDIT", 20.0}, {"TOTDEBIT", 15.0}, {"WROFF", 10.0}, {"REFUND", 5.0}, {"AMTPAID", 60.0}});
    pay("ALD02", 2, 50.00, {2026, 2, 1});
    pay("ALD02", 2, 10.00, {2026, 3, 16});
    // BRO03: paid ahead for an invoice due after the end date: a negative amount due.
    owe("BRO03", 3, 80.00, {2026, 4, 30});
    pay("BRO03", 3, 30.00, {2026, 3, 10});
    // CAR04: three part payments that sum to the invoice to the cent: owes nothing.
    owe("CAR04", 4, 100.00, {2025, 11, 30});
    pay("CAR04", 4, 33.33, {2025, 12, 1});
    pay("CAR04", 4, 33.33, {2026, 1, 1});
    pay("CAR04", 4, 33.34, {2026, 2, 1});
    // DUN05: a current amount with cents.
    owe("DUN05", 5, 123.45, {2026, 3, 15});

    const auto rows = age(end);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].cliCode, "ALD02");
    EXPECT_EQ(rows[0].clientDesc, "ALD02 Mary Alder");
    EXPECT_EQ(rows[0].mthOne, m(130.00));  // 200 - 20 + 15 - 10 - 5 - 50
    EXPECT_EQ(rows[0].current, m(0.0));
    EXPECT_EQ(rows[0].amountDue, m(130.00));
    EXPECT_EQ(rows[1].clientDesc, "BRO03");  // no name: the code alone, no trailing blank
    EXPECT_EQ(rows[1].current, m(-30.00));
    EXPECT_EQ(rows[1].amountDue, m(-30.00));
    EXPECT_EQ(rows[2].clientDesc, "DUN05 Ann Dunn");
    EXPECT_EQ(rows[2].current, m(123.45));
    EXPECT_EQ(rows[2].amountDue, m(123.45));

    // The run writes the same rows into the work table, in code order, and none for CAR04.
    const auto line = [](const QString& code, const QString& desc, const QList<sys::Money>& sums) {
        QStringList parts{code, desc};
        for (const sys::Money& sum : sums)
            parts << sum.text();
        return parts.join(" | ");
    };
    QStringList listed;
    for (const debtors::AgedDebtor& d : rows)
        listed << line(d.cliCode, d.clientDesc, {d.current, d.mthOne, d.mthTwo, d.mthThree, d.amountDue});
    const QString key = debtors::runDebtorAgeing(*connection, 1, end, true);
    db::Query q(*connection);
    q.setSql("SELECT * FROM QORDEBT WHERE KEYCODE = :sKey ORDER BY ROW_ID");
    q.bind("sKey", key);
    q.open();
    QStringList written;
    for (; !q.eof(); q.next())
        written << line(q.asString("CLICODE"), q.asString("CLIENTDESC"),
                        {q.asMoney("CURRENT"), q.asMoney("MTHONE"), q.asMoney("MTHTWO"), q.asMoney("MTHTHREE"),
                         q.asMoney("AMOUNTDUE")});
    EXPECT_EQ(written, listed);
}

// At any date the buckets add up to what the customer owes that day: an invoice is aged once it
// is entered, current while it is not yet due, and a receipt ahead of the due date counts
// against it; the rows are the customer's by its link key, whatever code older debtor rows keep.
TEST_F(DebtorAgeing, TheBucketsAddUpToWhatIsOwedAtTheDate)
{
    addCustomer("EARLY1", "Early Payer");
    // 130.18 less a 28.18 credit, and 441.65 paid in full before it fell due.
    owe("EARLY1", 11, 130.18, {2026, 4, 20}, {{"ENTRYDATE", QDate(2026, 3, 1)}, {"TOTCREDIT", 28.18}});
    owe("EARLY1", 12, 441.65, {2026, 4, 20}, {{"ENTRYDATE", QDate(2026, 3, 2)}, {"AMTPAID", 441.65}});
    pay("EARLY1", 12, 441.65, {2026, 3, 10});
    owe("EARLY1", 13, 99.00, {2026, 4, 30}, {{"ENTRYDATE", QDate(2026, 3, 16)}});
    // An eleven-character code that the debtor rows keep cut to ten.
    addCustomer("HARBOURMARI", "Harbour Marina");
    owe("HARBOURMARI", 14, 60.00, {2026, 2, 20}, {{"ENTRYDATE", QDate(2026, 1, 21)}, {"CLICODE", "HARBOURMAR"}});
    insert("TRANJOU", {{"COYCODE", "1"}, {"CLICODE", "HARBOURMAR"}, {"CLIENTCOY", "HARBOURMARI-1"}, {"PAYEE", "C"},
                       {"INVOICENO", "14"}, {"REF", "H1"}, {"PAY_DATE", QDate(2026, 3, 1)}, {"AMOUNT", 5.0}});

    const struct {
        QDate end;
        QStringList rows;  // code: current, 30 days, total
    } cases[] = {
        {{2026, 2, 28}, {"HARBOURMARI: 60.00, 0.00, 60.00"}},
        {{2026, 3, 5}, {"EARLY1: 543.65, 0.00, 543.65", "HARBOURMARI: 0.00, 55.00, 55.00"}},
        {{2026, 3, 15}, {"EARLY1: 102.00, 0.00, 102.00", "HARBOURMARI: 0.00, 55.00, 55.00"}},
        {{2026, 3, 16}, {"EARLY1: 201.00, 0.00, 201.00", "HARBOURMARI: 0.00, 55.00, 55.00"}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const debtors::AgedDebtor& d : age(c.end))
            got << QStringLiteral("%1: %2, %3, %4").arg(d.cliCode, d.current.text(), d.mthOne.text(), d.amountDue.text());
        EXPECT_EQ(got, c.rows) << qPrintable(c.end.toString(Qt::ISODate));
    }
}

// What a customer paid settles its oldest amounts first: no bucket goes below nil while it owes,
// and the total stays what it owes.
TEST_F(DebtorAgeing, ReceiptsSettleTheOldestAmountsFirst)
{
    const struct {
        const char* what;
        QDate end;
        std::function<void()> data;
        const char* buckets;  // current, 30, 60, 90+, due
    } cases[] = {
        {"paid on time, aged a month ahead", {2026, 4, 30},
         [&] {
             owe("SMI01", 1, 616.65, {2026, 4, 20}, {{"ENTRYDATE", QDate(2026, 3, 5)}, {"AMTPAID", 616.65}});
             pay("SMI01", 1, 616.65, {2026, 3, 20});
             owe("SMI01", 2, 1027.20, {2026, 4, 20}, {{"ENTRYDATE", QDate(2026, 3, 25)}});
         },
         "1027.20 0.00 0.00 0.00 1027.20"},
        {"a receipt beyond the overdue invoice reaches the current one", {2026, 3, 15},
         [&] {
             owe("SMI01", 1, 100.00, {2026, 1, 20});
             owe("SMI01", 2, 50.00, {2026, 3, 10});
             pay("SMI01", 1, 120.00, {2026, 3, 12});
         },
         "30.00 0.00 0.00 0.00 30.00"},
        {"part of the oldest is left", {2026, 3, 31},
         [&] {
             owe("SMI01", 1, 100.00, {2025, 11, 30});
             owe("SMI01", 2, 80.00, {2026, 1, 31});
             owe("SMI01", 3, 40.00, {2026, 2, 28});
             pay("SMI01", 2, 70.00, {2026, 2, 5});
         },
         "0.00 40.00 80.00 30.00 150.00"},
        {"in credit: the credit stands as current", {2026, 3, 31},
         [&] {
             owe("SMI01", 1, 80.00, {2026, 2, 28});
             pay("SMI01", 1, 100.00, {2026, 3, 1});
         },
         "-20.00 0.00 0.00 0.00 -20.00"},
    };
    for (const auto& c : cases) {
        connection->exec("DELETE FROM DEBTORS");
        connection->exec("DELETE FROM TRANJOU");
        c.data();
        const auto rows = age(c.end);
        ASSERT_EQ(rows.size(), 1) << c.what;
        const debtors::AgedDebtor& d = rows[0];
        EXPECT_EQ(QStringList({d.current.text(), d.mthOne.text(), d.mthTwo.text(), d.mthThree.text(), d.amountDue.text()})
                      .join(' '),
                  QString::fromLatin1(c.buckets))
            << c.what;
        // The work table of the list and the statements holds the same.
        const QString key = debtors::runDebtorAgeing(*connection, 1, c.end, true);
        EXPECT_EQ(m(scalar("SELECT MTHONE FROM QORDEBT WHERE KEYCODE = ?", {key}).toDouble()), d.mthOne) << c.what;
        EXPECT_EQ(m(scalar("SELECT CURRENT FROM QORDEBT WHERE KEYCODE = ?", {key}).toDouble()), d.current) << c.what;
        debtors::removeAgeingRun(*connection, key);
    }
}

TEST_F(DebtorAgeing, RunsLiveUnderTheirOwnKeys)
{
    owe("SMI01", 1, 55.50, {2026, 3, 1});
    addCustomer("ALD02", "Mary Alder");
    owe("ALD02", 2, 20.00, {2026, 1, 1});

    // The key: company, "-", the drawn number scaled; a key already in the table is drawn again.
    insert("QORDEBT", {{"COYCODE", 1}, {"KEYCODE", "1-0"}, {"CLIENTDESC", "creditor run"}});
    int draws = 0;
    const QString key = debtors::newAgeingKey(*connection, 1, [&] { return draws++ == 0 ? 0 : 999999; });
    EXPECT_EQ(key, "1-3098897");
    EXPECT_EQ(draws, 2);

    const QString a = debtors::runDebtorAgeing(*connection, 1, {2026, 3, 31});
    const QString b = debtors::runDebtorAgeing(*connection, 1, {2026, 1, 31}, true);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("1-"));
    EXPECT_LE(a.size(), 12);
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {a}), 2);
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {b}), 1);  // only ALD02's January invoice by then
    EXPECT_EQ(scalar("SELECT CLICODE FROM QORDEBT WHERE KEYCODE = ?", {b}).toString(), "ALD02");
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ? AND CLICODE <> ''", {a}), 0);
    EXPECT_EQ(scalar("SELECT AMOUNTDUE FROM QORDEBT WHERE KEYCODE = ? AND CLIENTDESC = 'SMI01 John Smith'", {a})
                  .toDouble(),
              55.50);

    // A rebuild under the same key replaces that key's rows only.
    EXPECT_EQ(debtors::rerunDebtorAgeing(*connection, 1, {2026, 3, 31}, b), 2);
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {b}), 2);
    debtors::removeAgeingRun(*connection, b);
    EXPECT_EQ(count("QORDEBT", "KEYCODE = ?", {b}), 0);
    EXPECT_EQ(count("QORDEBT"), 3);

    // Emptying waits while someone else has the table open, then removes every run.
    {
        auto other = db::Connection::openFolder(connection->path());
        db::Table held(*other, "QORDEBT");
        held.open();
        debtors::emptyAgeingTable(*connection);
        EXPECT_EQ(count("QORDEBT"), 3);
    }
    db::Table own(*connection, "QORDEBT");
    own.open();
    debtors::emptyAgeingTable(*connection, &own);
    EXPECT_TRUE(own.active());
    EXPECT_EQ(count("QORDEBT"), 0);
}

} // namespace
} // namespace debtors_tests
