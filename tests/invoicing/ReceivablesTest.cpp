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

Money m(double amount)
{
    return Money::fromDouble(amount);
}

class Receivables : public testing_support::DataFixture {
protected:
    void addReceivable(const QString& number, const invoicing::Receivable& r, const QString& cliCode = "SMI01")
    {
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", number.toInt()}, {"CLICODE", cliCode},
                           {"CLIENTCOY", cliCode + "-1"}, {"INVCLILNK", number + "-" + cliCode + "-1"},
                           {"AMOUNT", r.amount.toDouble()}, {"TOTDEBIT", r.totDebit.toDouble()},
                           {"AMTPAID", r.amtPaid.toDouble()}, {"TOTCREDIT", r.totCredit.toDouble()},
                           {"WROFF", r.wrOff.toDouble()}, {"REFUND", r.refund.toDouble()}});
    }
};

TEST_F(Receivables, BalancesByTheirNames)
{
    struct Case {
        invoicing::Receivable r;
        double owed, settled, due, outstanding, aged;
        bool hasPayments, paidInFull, writtenOffInFull;
    };
    const Case cases[] = {
        // Refunds count in the outstanding balance, not in the receipt forms' amount due.
        {{m(100), m(10), m(50), m(20), m(5), m(0)}, 110, 75, 35, 35, 85, true, false, false},
        {{m(100), m(10), m(50), m(20), m(5), m(5)}, 110, 80, 35, 30, 80, true, false, false},
        {{m(20.30), {}, {}, {}, m(20.30), {}}, 20.30, 20.30, 0, 0, 0, true, false, true},
        {{m(230), {}, m(230), {}, {}, {}}, 230, 230, 0, 0, 230, true, true, false},
        {{m(50), {}, m(60), {}, {}, {}}, 50, 60, -10, -10, 50, true, true, false},
        {{m(-46), {}, {}, {}, {}, {}}, -46, 0, -46, -46, -46, false, true, false},
        {{}, 0, 0, 0, 0, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << qPrintable(c.r.amount.plainText()) << " " << qPrintable(c.r.refund.plainText()));
        EXPECT_EQ(c.r.owed(), m(c.owed));
        EXPECT_EQ(c.r.settled(), m(c.settled));
        EXPECT_EQ(c.r.due(), m(c.due));
        EXPECT_EQ(c.r.outstanding(), m(c.outstanding));
        EXPECT_EQ(c.r.aged(), m(c.aged));
        EXPECT_EQ(c.r.hasPayments(), c.hasPayments);
        EXPECT_EQ(c.r.paidInFull(), c.paidInFull);
        EXPECT_EQ(c.r.writtenOffInFull(), c.writtenOffInFull);
    }
}

TEST_F(Receivables, PaymentStates)
{
    struct Case {
        invoicing::Receivable r;
        const char* text;
        bool fullyPaid, hasPayments;
    };
    const Case cases[] = {
        {{}, "Nothing paid", false, false},
        {{m(50), {}, m(60), {}, {}, {}}, "Over paid by :  -10.00", false, true},
        {{m(50), {}, m(20), {}, {}, {}}, "To pay:  30.00", false, true},
        {{m(50), {}, {}, {}, {}, {}}, "To pay:  50.00", false, false},
        {{m(50), m(10), m(20), m(15), m(5), m(20)}, "Paid", true, true},
        {{m(50), {}, {}, {}, m(50), {}}, "Paid", true, true},
        // Written off in two parts: whole cents meet exactly.
        {{m(20.30), {}, {}, {}, m(10.10) + m(10.20), {}}, "Paid", true, true},
        {{m(20.30), {}, m(20.29), {}, {}, {}}, "To pay:  0.01", false, true},
    };
    for (const Case& c : cases) {
        const auto state = invoicing::paymentState(c.r);
        EXPECT_EQ(state.text, c.text);
        EXPECT_EQ(state.fullyPaid, c.fullyPaid) << c.text;
        EXPECT_EQ(state.hasPayments, c.hasPayments) << c.text;
        EXPECT_TRUE(state.hasReceivable);
    }
    const auto none = invoicing::paymentState(std::nullopt);
    EXPECT_EQ(none.text, "Click 'Edit' and 'Save' to update");
    EXPECT_FALSE(none.hasReceivable || none.hasPayments || none.fullyPaid);

    // The screen's decimal comma.
    testing_support::LocaleScope comma(QLocale(QLocale::German));
    EXPECT_EQ(invoicing::paymentState(invoicing::Receivable{m(50), {}, m(20.5), {}, {}, {}}).text, "To pay:  29,50");
}

TEST_F(Receivables, TheRowIsFoundByTheInvoicesLinkKey)
{
    addReceivable("1042", {m(230), m(10), m(100), m(20), m(5), m(3)});
    addReceivable("1042", {m(99)}, "SMI02");  // another customer's invoice of the same number
    const auto r = invoicing::readReceivable(*connection, 1, "SMI01", " 1042 ");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->amount, m(230));
    EXPECT_EQ(r->totDebit, m(10));
    EXPECT_EQ(r->amtPaid, m(100));
    EXPECT_EQ(r->totCredit, m(20));
    EXPECT_EQ(r->wrOff, m(5));
    EXPECT_EQ(r->refund, m(3));
    EXPECT_EQ(invoicing::readReceivable(*connection, "1042-SMI02-1")->amount, m(99));
    EXPECT_FALSE(invoicing::readReceivable(*connection, 1, "SMI01", "1043"));
    EXPECT_FALSE(invoicing::readReceivable(*connection, 2, "SMI01", "1042"));
    EXPECT_EQ(invoicing::paymentState(*connection, 1, "SMI01", "1042").text, "To pay:  112.00");
    EXPECT_EQ(invoicing::paymentState(*connection, 1, "SMI01", "1043").text, "Click 'Edit' and 'Save' to update");
}

TEST_F(Receivables, TheListsSqlAgreesWithTheBalances)
{
    const invoicing::Receivable rows[] = {
        {m(100), m(10), m(50), m(20), m(5), m(5)},   // outstanding 30.00
        {m(100), {}, m(80), {}, m(20), {}},          // settled exactly
        {m(50), {}, m(60), {}, {}, {}},              // over paid
        {m(20.30), {}, {}, {}, m(20.30), {}},        // written off in full
        {m(20.30), {}, m(0.01), {}, m(20.29), {}},   // settled to the cent, not written off in full
        {m(0.01), {}, {}, {}, {}, {}},               // one cent still owed
        {m(100), {}, {}, m(100), {}, m(-0.01)},      // a cent refunded back the other way
    };
    int number = 2000;
    for (const auto& r : rows)
        addReceivable(QString::number(++number), r);

    const auto sqlCount = [this](const QString& condition) { return count("DEBTORS D", condition); };
    const auto cxxCount = [&rows](const auto& test) { return int(std::count_if(std::begin(rows), std::end(rows), test)); };
    EXPECT_EQ(sqlCount(invoicing::outstandingNotZeroSql()), cxxCount([](const auto& r) { return !r.outstanding().isZero(); }));
    EXPECT_EQ(sqlCount(invoicing::outstandingAboveZeroSql()), cxxCount([](const auto& r) { return r.outstanding().isPositive(); }));
    EXPECT_EQ(sqlCount(invoicing::outstandingZeroSql()), cxxCount([](const auto& r) { return r.outstanding().isZero(); }));
    EXPECT_EQ(sqlCount(invoicing::writtenOffInFullSql()), cxxCount([](const auto& r) { return r.writtenOffInFull(); }));
    EXPECT_EQ(sqlCount(invoicing::notWrittenOffInFullSql()), cxxCount([](const auto& r) { return !r.writtenOffInFull(); }));

    db::Query q(*connection);
    q.setSql(QStringLiteral("SELECT D.INVCLILNK, %1 AS OWED, %2 AS SETTLED, %3 AS DUE, %4 AS OUTSTANDING, %5 AS AGED "
                            "FROM DEBTORS D ORDER BY D.INVOICENO")
                 .arg(invoicing::owedSql(), invoicing::settledSql(), invoicing::dueSql(), invoicing::outstandingSql(),
                      invoicing::agedSql()));
    q.open();
    for (const auto& r : rows) {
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
