// The bank balances and the receivables' settlements derived again from their rows: balances that
// agree with their rows give nothing; each one moved by something other than its rows is named
// with both figures.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "maintenance/StoredBalances.h"
#include "support/DataFixture.h"
#include "support/Rows.h"

namespace {

using maintenance::BalanceDrift;

class CashBalances : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // An account opened with 1000.00, then a deposit of 115.00 and a fee of 10.50.
        testing_support::Rows(*connection).bankAccount("020100", "1234567-00").set("OPENBAL", 1000.0)
            .set("CURRBAL", 1104.50).add();
        bankRow(115.00);
        bankRow(-10.50);
        // Invoice 1042 of SMI01: two receipts, a credit and a debit note, a write-off and a refund.
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", 1042}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"},
                           {"INVCLILNK", "1042-SMI01-1"}, {"AMOUNT", 500.0}, {"AMTPAID", 300.0}, {"TOTCREDIT", 20.0},
                           {"TOTDEBIT", 5.0}, {"WROFF", 1.01}, {"REFUND", 7.0}});
        receipt("C", "SMI01-1", 100.0);
        receipt("C", "SMI01-1", 200.0);
        receipt("S", "SMI01-1", 999.0);  // a supplier's refund under the same key is not the customer's
        note("CR", 20.0);
        note("DR", 5.0);
        insert("WRITEOFF", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"INVOICENO", "1042"}, {"AMOUNT", 1.01}});
        insert("CBCHQDET", {{"COYCODE", 1}, {"CLICODE", "SMI01"}, {"INVSUPCOY", "1042-SMI01-1"}, {"TOT_AMT", 7.0}});
        // A supplier's payment line under a key of the same shape is not a refund.
        insert("CBCHQDET", {{"COYCODE", 1}, {"SUPPCODE", "SMI01"}, {"INVSUPCOY", "1042-SMI01-1"}, {"TOT_AMT", 50.0}});
    }
    void bankRow(double amount)
    {
        insert("CBBNKTR", {{"COYCODE", 1}, {"BANKLINK", "1-020100-1234567-00"}, {"AMOUNT", amount}});
    }
    void receipt(const QString& payee, const QString& clientCoy, double amount)
    {
        insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", payee}, {"CLIENTCOY", clientCoy}, {"INVOICENO", "1042"},
                           {"AMOUNT", amount}});
    }
    void note(const QString& crdr, double amount)
    {
        insert("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", "SMI01"}, {"INVCODECOY", "1042-SMI01-1"}, {"CRDR", crdr},
                           {"CRDRAMOUNT", amount}});
    }
};

QStringList named(const std::vector<BalanceDrift>& drifts)
{
    QStringList names;
    for (const BalanceDrift& d : drifts)
        names << d.balance + " " + d.key + ": " + d.stored + " / " + d.derived;
    return names;
}

TEST_F(CashBalances, BalancesThatAgreeWithTheirRowsGiveNothing)
{
    EXPECT_EQ(named(maintenance::bankBalanceDrifts(*connection)), QStringList());
    EXPECT_EQ(named(maintenance::receivableDrifts(*connection)), QStringList());
}

TEST_F(CashBalances, EachBalanceMovedWithoutItsRowsIsNamed)
{
    struct Case {
        const char* change;
        const char* drift;
    };
    const std::vector<Case> cases{
        {"UPDATE CBBNKACT SET CURRBAL = 1104.49", "bank balance 1-020100-1234567-00: 1104.49 / 1104.50"},
        {"UPDATE CBBNKTR SET AMOUNT = -10.51 WHERE AMOUNT < 0", "bank balance 1-020100-1234567-00: 1104.50 / 1104.49"},
        {"UPDATE DEBTORS SET AMTPAID = 200", "receipts of a receivable 1042-SMI01-1: 200.00 / 300.00"},
        {"DELETE FROM TRANJOU WHERE AMOUNT = 100", "receipts of a receivable 1042-SMI01-1: 300.00 / 200.00"},
        {"UPDATE DEBTORS SET TOTCREDIT = 0", "credit notes of a receivable 1042-SMI01-1: 0.00 / 20.00"},
        {"UPDATE CBNOTES SET CRDRAMOUNT = 6 WHERE CRDR = 'DR'", "debit notes of a receivable 1042-SMI01-1: 5.00 / 6.00"},
        {"UPDATE DEBTORS SET WROFF = 1", "write-offs of a receivable 1042-SMI01-1: 1.00 / 1.01"},
        {"UPDATE DEBTORS SET REFUND = 57", "refunds of a receivable 1042-SMI01-1: 57.00 / 7.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        connection->exec(c.change);
        EXPECT_EQ(named(maintenance::storedBalanceDrifts(*connection)), QStringList{c.drift});
    }
}

// A folder of many receivables, each paid by two receipts and a credit note: the sums per
// receivable are read whole however long their lists are, so a right folder shows no drift.
TEST_F(CashBalances, ARightFolderOfThousandsOfReceivablesShowsNoDrift)
{
    db::Transaction t(*connection);
    for (int n = 1; n <= 2500; ++n) {
        const QString invoice = QString::number(2000 + n);
        const QString clientCoy = QStringLiteral("C%1-1").arg(n % 700);
        const QString key = invoice + "-" + clientCoy;
        insert("DEBTORS", {{"COYCODE", "1"}, {"INVOICENO", invoice}, {"CLICODE", clientCoy.chopped(2)},
                           {"CLIENTCOY", clientCoy}, {"INVCLILNK", key}, {"AMOUNT", 100.0 + n},
                           {"AMTPAID", 60.0 + n / 100.0}, {"TOTCREDIT", 3.0}});
        for (const double part : {10.0, 50.0 + n / 100.0})
            insert("TRANJOU", {{"COYCODE", "1"}, {"PAYEE", "C"}, {"CLIENTCOY", clientCoy}, {"INVOICENO", invoice},
                               {"AMOUNT", part}});
        insert("CBNOTES", {{"COYCODE", "1"}, {"CLICODE", clientCoy.chopped(2)}, {"INVCODECOY", key}, {"CRDR", "CR"},
                           {"CRDRAMOUNT", 3.0}});
    }
    t.commit();
    EXPECT_EQ(named(maintenance::storedBalanceDrifts(*connection)), QStringList());
}

} // namespace
