// Supplier refunds posted as the refund screen posts them: the receipts row and its journal line
// written together under one key, numbered from the supplier's counter shared with its charges,
// moved together when edited, deleted together unless deposited; GST only when both the company
// and the supplier have it; the key the same text in both rows however long its parts.
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/RowById.h"
#include "purchasing/SupplierRefunds.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::RefundDeletion;
using purchasing::RefundEntry;
using purchasing::RefundSave;

class SupplierRefundsTest : public PayablesTest {
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        addCharge("ACME", "A77");
        addCharge("NOGST", "N1");
    }
    static RefundEntry entry(const QString& invoice = "A77", const QString& account = "4000", double amount = 23)
    {
        return {.invoiceNo = invoice, .account = account, .amount = sys::Money::fromDouble(amount),
                .tax = sys::Money::fromDouble(3), .date = QDate(2024, 2, 29), .narrative = "Overcharge back",
                .payMethod = "CHQ"};
    }
    QVariant refund(qint64 id, const QString& field)
    {
        return scalar(QString("SELECT %1 FROM TRANJOU WHERE %2 = ?").arg(field, db::identity()), {id});
    }
    QVariant line(const QString& ref, const QString& field)
    {
        return scalar(QString("SELECT %1 FROM CBACTTR WHERE SRCHCODE = ?").arg(field), {ref});
    }
};

TEST_F(SupplierRefundsTest, ARefundIsAddedMovedAndDeletedWithItsJournalLine)
{
    const auto first = purchasing::addRefund(*connection, 1, "1-ACME", entry());
    ASSERT_EQ(first.result, RefundSave::Saved);
    EXPECT_EQ(first.number, "2");  // the charge took 1
    EXPECT_EQ(first.reference, "ACME-4000-A77-2");
    EXPECT_EQ(refund(first.id, "PAYEE").toString(), "S");
    EXPECT_EQ(refund(first.id, "SUPPCOY").toString(), "1-ACME");
    EXPECT_EQ(refund(first.id, "BANKLINK").toString(), "0-0-0");
    EXPECT_EQ(refund(first.id, "PAYMETHOD").toString(), "CHQ");
    EXPECT_DOUBLE_EQ(refund(first.id, "AMOUNT").toDouble(), 23);
    EXPECT_EQ(line(first.reference, "REASON").toString(), "PAY");
    EXPECT_EQ(line(first.reference, "TRANTYPE").toString(), "I");
    EXPECT_EQ(line(first.reference, "FULLCODE").toString(), "0-4000");
    EXPECT_EQ(line(first.reference, "TRANNUM").toInt(), 2);
    EXPECT_EQ(line(first.reference, "HASGST").toInt(), 1);
    EXPECT_EQ(line(first.reference, "GSTCALC").toInt(), 1);  // invoice basis: the return counts the refund row

    // A charge between two refunds takes the next number of the same counter.
    addCharge("ACME", "A78");
    const auto second = purchasing::addRefund(*connection, 1, "1-ACME", entry("A78"));
    EXPECT_EQ(second.number, "4");
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toString(), "4");

    // Moved to the workshop's account: the line follows; key and number stay.
    RefundEntry moved = entry("A78", "6600", -12.5);
    moved.tax = sys::Money::fromDouble(-1.63);
    moved.payMethod.clear();
    ASSERT_EQ(purchasing::updateRefund(*connection, 1, first.id, moved), RefundSave::Saved);
    EXPECT_EQ(refund(first.id, "REF").toString(), first.reference);
    EXPECT_EQ(refund(first.id, "INVOICENO").toString(), "A78");
    EXPECT_EQ(refund(first.id, "PAYMETHOD").toString(), "CHQ");  // no method chosen keeps it
    EXPECT_DOUBLE_EQ(refund(first.id, "AMOUNT").toDouble(), -12.5);
    EXPECT_EQ(line(first.reference, "ACCTCODE").toString(), "6600");
    EXPECT_EQ(line(first.reference, "FULLCODE").toString(), "1-1-6600");
    EXPECT_EQ(line(first.reference, "LINKCODE").toString(), "1-1");
    EXPECT_EQ(line(first.reference, "BRANCH").toInt(), 1);
    EXPECT_EQ(line(first.reference, "TRANNUM").toInt(), 2);
    EXPECT_EQ(count("CBACTTR"), 2);

    // Deposited refunds stay; others go with their line.
    connection->exec("UPDATE TRANJOU SET DEPOSITED = 1 WHERE REF = ?", {second.reference});
    EXPECT_EQ(purchasing::deleteRefund(*connection, 1, second.id), RefundDeletion::Deposited);
    EXPECT_EQ(purchasing::deleteRefund(*connection, 1, first.id), RefundDeletion::Deleted);
    EXPECT_EQ(count("TRANJOU"), 1);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = ?", {first.reference}), 0);
    EXPECT_EQ(count("CBACTTR"), 1);
    // A line gone elsewhere while its account still has lines: nothing is deleted.
    connection->exec("UPDATE TRANJOU SET DEPOSITED = 0");
    connection->exec("UPDATE CBACTTR SET SRCHCODE = 'X'");
    EXPECT_EQ(purchasing::deleteRefund(*connection, 1, second.id), RefundDeletion::LineMissing);
    EXPECT_EQ(count("TRANJOU"), 1);
}

TEST_F(SupplierRefundsTest, WhatCannotBeARefundWritesNothingAndTakesNoNumber)
{
    struct Case {
        QString supplier;
        RefundEntry entry;
        RefundSave result;
    };
    const Case cases[] = {
        {"1-ACME", entry("NOPE"), RefundSave::NoInvoice},
        {"1-ACME", entry("N1"), RefundSave::NoInvoice},  // another supplier's charge
        {"1-ACME", entry("A77", "9999"), RefundSave::NoAccount},
        {"1-ACME", entry("A77", "4000", 0), RefundSave::ZeroAmount},
        {"2-ACME", entry(), RefundSave::NoSupplier},  // the other company's supplier
    };
    for (const Case& c : cases)
        EXPECT_EQ(purchasing::addRefund(*connection, 1, c.supplier, c.entry).result, c.result) << c.entry.invoiceNo.toStdString();
    EXPECT_EQ(count("TRANJOU"), 0);
    EXPECT_EQ(count("CBACTTR"), 0);
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toString(), "1");
    EXPECT_EQ(purchasing::updateRefund(*connection, 1, 999, entry()), RefundSave::Missing);
    EXPECT_EQ(purchasing::deleteRefund(*connection, 1, 999), RefundDeletion::Missing);
}

// Nothing dated inside a finalised GST return's period is entered, changed in its amounts or
// date, moved into it or deleted: refused in the lock's words, with nothing written and no number
// taken; a refund there may still have its narrative changed.
TEST_F(SupplierRefundsTest, NothingDatedInAFinalisedGstPeriodIsAddedChangedMovedOrDeleted)
{
    RefundEntry january = entry();
    january.date = QDate(2024, 1, 20);
    const auto inPeriod = purchasing::addRefund(*connection, 1, "1-ACME", january);
    const auto after = purchasing::addRefund(*connection, 1, "1-ACME", entry());
    ASSERT_EQ(inPeriod.result, RefundSave::Saved);
    ASSERT_EQ(after.result, RefundSave::Saved);
    insert("CBGST", {{"COYNO", 1}, {"GSTBEGDATE", QDate(2024, 1, 1)}, {"GSTENDDATE", QDate(2024, 1, 31)}});
    const QString lockText = db::finalisedPeriodText({QDate(2024, 1, 1), QDate(2024, 1, 31)});
    const auto refused = [&](const std::function<void()>& write) {
        try {
            write();
        } catch (const db::GstLockedError& e) {
            return e.message();
        }
        return QString();
    };

    RefundEntry dated = entry();
    dated.date = QDate(2024, 1, 31);
    EXPECT_EQ(refused([&] { purchasing::addRefund(*connection, 1, "1-ACME", dated); }), lockText);
    EXPECT_EQ(count("TRANJOU"), 2);
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toString(), "3");

    // Moved into the period; changed in it; moved out of it.
    EXPECT_EQ(refused([&] { purchasing::updateRefund(*connection, 1, after.id, dated); }), lockText);
    EXPECT_EQ(refund(after.id, "PAY_DATE").toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(line(after.reference, "TRANDATE").toDate(), QDate(2024, 2, 29));
    RefundEntry more = january;
    more.amount = sys::Money::fromDouble(46);
    EXPECT_EQ(refused([&] { purchasing::updateRefund(*connection, 1, inPeriod.id, more); }), lockText);
    EXPECT_EQ(refused([&] { purchasing::updateRefund(*connection, 1, inPeriod.id, entry()); }), lockText);
    EXPECT_DOUBLE_EQ(refund(inPeriod.id, "AMOUNT").toDouble(), 23);
    EXPECT_EQ(refund(inPeriod.id, "PAY_DATE").toDate(), QDate(2024, 1, 20));
    RefundEntry renamed = january;
    renamed.narrative = "Credit for a short delivery";
    EXPECT_EQ(purchasing::updateRefund(*connection, 1, inPeriod.id, renamed), RefundSave::Saved);

    EXPECT_EQ(refused([&] { purchasing::deleteRefund(*connection, 1, inPeriod.id); }), lockText);
    EXPECT_EQ(count("TRANJOU"), 2);
    EXPECT_EQ(count("CBACTTR", "SRCHCODE = ?", {inPeriod.reference}), 1);
    EXPECT_EQ(purchasing::deleteRefund(*connection, 1, after.id), RefundDeletion::Deleted);
}

TEST_F(SupplierRefundsTest, GstOnlyWhenCompanyAndSupplierHaveIt)
{
    struct Case {
        int companyGst;
        QString basis;
        QString supplier, invoice;
        int hasGst, gstCalc;
    };
    const Case cases[] = {
        {1, "I", "1-ACME", "A77", 1, 1},  {1, "H", "1-ACME", "A77", 1, 1}, {1, "P", "1-ACME", "A77", 1, 0},
        {1, "I", "1-NOGST", "N1", 0, 0}, {0, "I", "1-ACME", "A77", 0, 0},
    };
    for (const Case& c : cases) {
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTTYPE = ? WHERE COYCODE = 1", {c.companyGst, c.basis});
        const auto saved = purchasing::addRefund(*connection, 1, c.supplier, entry(c.invoice));
        ASSERT_EQ(saved.result, RefundSave::Saved);
        EXPECT_EQ(line(saved.reference, "HASGST").toInt(), c.hasGst) << c.basis.toStdString() << c.companyGst;
        EXPECT_EQ(line(saved.reference, "GSTCALC").toInt(), c.gstCalc) << c.basis.toStdString() << c.companyGst;
        // A typed tax is kept on the refund; its journal line carries it only where GST applies.
        EXPECT_DOUBLE_EQ(refund(saved.id, "GSTAMT").toDouble(), 3);
        EXPECT_DOUBLE_EQ(line(saved.reference, "GSTAMT").toDouble(), c.hasGst ? 3 : 0);
    }
    // The proposal: the GST inside the amount, none when GST does not apply (no division by a zero rate).
    EXPECT_EQ(purchasing::proposedRefundTax(sys::Money::whole(115), true, sys::Percent::whole(15)), sys::Money::whole(15));
    EXPECT_EQ(purchasing::proposedRefundTax(sys::Money::whole(-23), true, sys::Percent::whole(15)), sys::Money::whole(-3));
    EXPECT_EQ(purchasing::proposedRefundTax(sys::Money::whole(115), purchasing::refundHasGst(false, true), {}),
              sys::Money());
}

TEST_F(SupplierRefundsTest, TheKeyIsOneTextInBothRowsHoweverLongItsParts)
{
    const QString ref = purchasing::refundReference("LONGSUPPLY", QString(30, 'A'), QString(15, '9'), "1234567");
    EXPECT_EQ(ref.size(), 50);
    EXPECT_TRUE(ref.endsWith("-1234567"));
    EXPECT_TRUE(ref.startsWith("LONGSUPPLY-AAAA"));
    connection->exec("UPDATE CBSUPP SET SUPTRNO = '999999998' WHERE SUPPCOY = '1-ACME'");
    addCharge("ACME", "123456789012345");
    const auto saved = purchasing::addRefund(*connection, 1, "1-ACME", entry("123456789012345"));
    ASSERT_EQ(saved.result, RefundSave::Saved);
    EXPECT_EQ(scalar("SELECT REF FROM TRANJOU").toString(), scalar("SELECT SRCHCODE FROM CBACTTR").toString());
    EXPECT_EQ(saved.reference, "ACME-4000-123456789012345-1000000000");
}

} // namespace
} // namespace purchasing_tests
