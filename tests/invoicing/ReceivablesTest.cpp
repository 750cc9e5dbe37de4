// The receivable of an invoice: its named balances, the payment state the invoice form shows,
// the row found by the invoice's link key, and the SQL of the lists agreeing with C++ to the cent.
#include <gtest/gtest.h>

#include <algorithm>

#include <QLocale>

#include "invoicing/Receivables.h"
#include "platform/db/Query.h"
#include "support/DataFixture.h"
#include "support/LocaleScope.h"

namespace invoicing_tests {
namespace {

using sys::Money;

// Converts the decimal literals in the tables to Money, so every comparison is between Money
// values and not between doubles.
Money amt(double amount)
{
    return Money::fromDouble(amount);
}

// Each test that reads the database adds its own DEBTORS rows through addReceivable. The first two
// tests work on Receivable values built in memory.
class Receivables : public testing_support::DataFixture {
protected:
    // Stores a receivable for company 1 and builds the keys that the lookups match on: number 1042
    // for SMI01 gives CLIENTCOY SMI01-1 and INVCLILNK 1042-SMI01-1. The number must be all digits,
    // because toInt turns other text into 0 while the link key would keep it as typed.
    void addReceivable(const QString& number, const invoicing::Receivable& r, const QString& cliCode = "SMI01")
    {
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number.toInt()}, {"CLICODE", cliCode},
                           {"CLIENTCOY", cliCode + "-1"}, {"INVCLILNK", number + "-" + cliCode + "-1"},
                           {"AMOUNT", r.amount.toDouble()}, {"TOTDEBIT", r.totDebit.toDouble()},
                           {"AMTPAID", r.amtPaid.toDouble()}, {"TOTCREDIT", r.totCredit.toDouble()},
                           {"WROFF", r.wrOff.toDouble()}, {"REFUND", r.refund.toDouble()}});
    }
};

// The second case has a value in every field. Owed is 100 + 10 = 110, and settled is 50 + 20 + 5 +
// 5 = 80. Due leaves the refund out, 110 - 75 = 35, while outstanding takes it off, 110 - 80 = 30.
// Aged ignores what was paid and takes off only credit, write-off and refund: 110 - 30 = 80.
TEST_F(Receivables, BalancesByTheirNames)
{
    struct Case {
        // Filled by position: amount, totDebit, amtPaid, totCredit, wrOff, refund. Empty braces
        // stand for a zero amount.
        invoicing::Receivable r;
        double owed, settled, due, outstanding, aged;
        // A write-off alone counts as a payment but does not make the invoice paid in full. A
        // negative amount with nothing paid does count as paid in full, and an all-zero receivable
        // is both paid and written off in full, yet has no payments.
        bool hasPayments, paidInFull, writtenOffInFull;
    };
    const Case cases[] = {
        // Refunds count in the outstanding balance, not in the receipt forms' amount due.
        {{amt(100), amt(10), amt(50), amt(20), amt(5), amt(0)}, 110, 75, 35, 35, 85, true, false, false},
        {{amt(100), amt(10), amt(50), amt(20), amt(5), amt(5)}, 110, 80, 35, 30, 80, true, false, false},
        {{amt(20.30), {}, {}, {}, amt(20.30), {}}, 20.30, 20.30, 0, 0, 0, true, false, true},
        {{amt(230), {}, amt(230), {}, {}, {}}, 230, 230, 0, 0, 230, true, true, false},
        {{amt(50), {}, amt(60), {}, {}, {}}, 50, 60, -10, -10, 50, true, true, false},
        {{amt(-46), {}, {}, {}, {}, {}}, -46, 0, -46, -46, -46, false, true, false},
        {{}, 0, 0, 0, 0, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << qPrintable(c.r.amount.plainText()) << " " << qPrintable(c.r.refund.plainText()));
        EXPECT_EQ(c.r.owed(), amt(c.owed));
        EXPECT_EQ(c.r.settled(), amt(c.settled));
        EXPECT_EQ(c.r.due(), amt(c.due));
        EXPECT_EQ(c.r.outstanding(), amt(c.outstanding));
        EXPECT_EQ(c.r.aged(), amt(c.aged));
        EXPECT_EQ(c.r.hasPayments(), c.hasPayments);
        EXPECT_EQ(c.r.paidInFull(), c.paidInFull);
        EXPECT_EQ(c.r.writtenOffInFull(), c.writtenOffInFull);
    }
}

// The text follows the outstanding balance, refunds included: 50 + 10 owed against 20 + 15 + 5 +
// 20 settled leaves zero, so it reads "Paid". An all-zero receivable also balances to zero but
// reads "Nothing paid" and is not fully paid. An overpaid one keeps its minus sign and is not
// fully paid either.
TEST_F(Receivables, PaymentStates)
{
    struct Case {
        invoicing::Receivable r;
        const char* text;
        bool fullyPaid, hasPayments;
    };
    const Case cases[] = {
        {{}, "Nothing paid", false, false},
        {{amt(50), {}, amt(60), {}, {}, {}}, "Over paid by :  -10.00", false, true},
        {{amt(50), {}, amt(20), {}, {}, {}}, "To pay:  30.00", false, true},
        {{amt(50), {}, {}, {}, {}, {}}, "To pay:  50.00", false, false},
        {{amt(50), amt(10), amt(20), amt(15), amt(5), amt(20)}, "Paid", true, true},
        {{amt(50), {}, {}, {}, amt(50), {}}, "Paid", true, true},
        // Written off in two parts: whole cents meet exactly.
        {{amt(20.30), {}, {}, {}, amt(10.10) + amt(10.20), {}}, "Paid", true, true},
        {{amt(20.30), {}, amt(20.29), {}, {}, {}}, "To pay:  0.01", false, true},
    };
    for (const Case& c : cases) {
        const auto state = invoicing::paymentState(c.r);
        EXPECT_EQ(state.text, c.text);
        EXPECT_EQ(state.fullyPaid, c.fullyPaid) << c.text;
        EXPECT_EQ(state.hasPayments, c.hasPayments) << c.text;
        EXPECT_TRUE(state.hasReceivable);
    }
    // An invoice without a receivable row is a different state from a row of zeros: it has its own
    // text, and all three flags are false.
    const auto none = invoicing::paymentState(std::nullopt);
    EXPECT_EQ(none.text, "Click 'Edit' and 'Save' to update");
    EXPECT_FALSE(none.hasReceivable || none.hasPayments || none.fullyPaid);

    // The screen's decimal comma.
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    // 50 - 20.50 leaves 29.50, written with the comma of the locale now in force. The table above
    // expects a decimal point, so it has to run before the locale changes.
    EXPECT_EQ(invoicing::paymentState(invoicing::Receivable{amt(50), {}, amt(20.5), {}, {}, {}}).text, "To pay:  29,50");
}

TEST_F(Receivables, TheRowIsFoundByTheInvoicesLinkKey)
{
    addReceivable("1042", {amt(230), amt(10), amt(100), amt(20), amt(5), amt(3)});
    addReceivable("1042", {amt(99)}, "SMI02");  // another customer's invoice of the same number
    // The spaces around the number must not stop the row from being found.
    const auto r = invoicing::readReceivable(*connection, 1, "SMI01", " 1042 ");
    // Stops the test here when no row was found, since the lines below dereference the result.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->amount, amt(230));
    EXPECT_EQ(r->totDebit, amt(10));
    EXPECT_EQ(r->amtPaid, amt(100));
    EXPECT_EQ(r->totCredit, amt(20));
    EXPECT_EQ(r->wrOff, amt(5));
    EXPECT_EQ(r->refund, amt(3));
    // This overload takes the finished link key, and picks out the other customer's row of the
    // same number.
    EXPECT_EQ(invoicing::readReceivable(*connection, "1042-SMI02-1")->amount, amt(99));
    EXPECT_FALSE(invoicing::readReceivable(*connection, 1, "SMI01", "1043"));
    // The same number and customer under another company find nothing.
    EXPECT_FALSE(invoicing::readReceivable(*connection, 2, "SMI01", "1042"));
    // 230 + 10 owed less 100 + 20 + 5 + 3 settled leaves 112.00. This overload reads the row
    // itself, and a missing row gives the same text as an empty receivable.
    EXPECT_EQ(invoicing::paymentState(*connection, 1, "SMI01", "1042").text, "To pay:  112.00");
    EXPECT_EQ(invoicing::paymentState(*connection, 1, "SMI01", "1043").text, "Click 'Edit' and 'Save' to update");
}

// Runs the same rows through the SQL fragments and the C++ methods, so a change to one formula
// without the other fails here. The rows sit on or within a cent of zero, where a rounding
// difference would move a row from one list to another.
TEST_F(Receivables, TheListsSqlAgreesWithTheBalances)
{
    const invoicing::Receivable rows[] = {
        {amt(100), amt(10), amt(50), amt(20), amt(5), amt(5)},   // outstanding 30.00
        {amt(100), {}, amt(80), {}, amt(20), {}},          // settled exactly
        {amt(50), {}, amt(60), {}, {}, {}},              // over paid
        {amt(20.30), {}, {}, {}, amt(20.30), {}},        // written off in full
        {amt(20.30), {}, amt(0.01), {}, amt(20.29), {}},   // settled to the cent, not written off in full
        {amt(0.01), {}, {}, {}, {}, {}},               // one cent still owed
        {amt(100), {}, {}, amt(100), {}, amt(-0.01)},      // a cent refunded back the other way
    };
    // Incremented before use, so the rows get numbers 2001 to 2007 in the order of the array.
    int number = 2000;
    for (const auto& r : rows)
        addReceivable(QString::number(++number), r);

    // The fragments name their columns through the alias D unless given another, so the table has
    // to be counted under that alias.
    const auto sqlCount = [this](const QString& condition) { return count("DEBTORS D", condition); };
    const auto cxxCount = [&rows](const auto& test) { return int(std::count_if(std::begin(rows), std::end(rows), test)); };
    EXPECT_EQ(sqlCount(invoicing::outstandingNotZeroSql()), cxxCount([](const auto& r) { return !r.outstanding().isZero(); }));
    // Three rows qualify: 30.00, 0.01, and the last one, where a refund of -0.01 lifts the balance
    // from zero to 0.01. The overpaid row at -10.00 counts as not zero but is not above zero.
    EXPECT_EQ(sqlCount(invoicing::outstandingAboveZeroSql()), cxxCount([](const auto& r) { return r.outstanding().isPositive(); }));
    EXPECT_EQ(sqlCount(invoicing::outstandingZeroSql()), cxxCount([](const auto& r) { return r.outstanding().isZero(); }));
    EXPECT_EQ(sqlCount(invoicing::writtenOffInFullSql()), cxxCount([](const auto& r) { return r.writtenOffInFull(); }));
    EXPECT_EQ(sqlCount(invoicing::notWrittenOffInFullSql()), cxxCount([](const auto& r) { return !r.writtenOffInFull(); }));

    db::Query q(*connection);
    // Ordering by invoice number returns the records in the order of the array, which the loop
    // below relies on to pair each record with its row.
    q.setSql(QStringLiteral("SELECT D.INVCLILNK, %1 AS OWED, %2 AS SETTLED, %3 AS DUE, %4 AS OUTSTANDING, %5 AS AGED "
                            "FROM DEBTORS D ORDER BY D.INVOICENO")
                 .arg(invoicing::owedSql(), invoicing::settledSql(), invoicing::dueSql(), invoicing::outstandingSql(),
                      invoicing::agedSql()));
    q.open();
    for (const auto& r : rows) {
        // Ends the test if the query runs out of records before the array does, so no field is
        // read past the end.
        ASSERT_FALSE(q.eof());
        SCOPED_TRACE(q.asString("INVCLILNK").toStdString());
        EXPECT_EQ(q.asMoney("OWED"), r.owed());
        EXPECT_EQ(q.asMoney("SETTLED"), r.settled());
        EXPECT_EQ(q.asMoney("DUE"), r.due());
        EXPECT_EQ(q.asMoney("OUTSTANDING"), r.outstanding());
        EXPECT_EQ(q.asMoney("AGED"), r.aged());
        q.next();
    }

    // Another alias.
    EXPECT_EQ(count("DEBTORS X", invoicing::outstandingAboveZeroSql("X")), 3);
}

} // namespace
} // namespace invoicing_tests
