// Two workstations posting receipts for one invoice at once: afterwards the invoice's amount
// paid equals the sum of its receipts and no receipt reference is on file twice.
//
// The workstations are workers/ReceiptWorkers.cpp.
#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QSet>

#include "support/Workers.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

class ReceiptProcesses : public DebtorsTest {};

TEST_F(ReceiptProcesses, TwoWorkstationsPayOneInvoiceAtOnce)
{
    constexpr int kEach = 40;
    QList<std::shared_ptr<QProcess>> workers;
    for (int w = 0; w < 2; ++w) {
        auto p = std::make_shared<QProcess>();
        testing_support::startWorker(*p, "payInvoice", {folder, QString::number(kEach)});
        workers.append(p);
    }
    QStringList refs;
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("REF "))
                refs.append(QString::fromLatin1(line.mid(4).trimmed()));
    }
    EXPECT_EQ(refs.size(), 2 * kEach);
    EXPECT_EQ(QSet<QString>(refs.begin(), refs.end()).size(), refs.size());
    EXPECT_EQ(count("TRANJOU"), 2 * kEach);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT REF) FROM TRANJOU").toInt(), 2 * kEach);
    EXPECT_NEAR(amtPaid("1042"), 2 * kEach * 1.25, 0.001);
    EXPECT_EQ(payRef(), 7 + 2 * kEach);
    expectTotalsMatchRows();
}

// Two desks each showing the same invoices as owing and paying them in full at the same moment:
// every invoice is paid once, and the desk that came second is refused each time.
TEST_F(ReceiptProcesses, TwoDesksSettlingTheSameInvoicesPayEachOnce)
{
    constexpr int kFirst = 2001;
    constexpr int kInvoices = 30;
    for (int n = kFirst; n < kFirst + kInvoices; ++n)
        addInvoice("SMI01", QString::number(n), 1.25 * (n - kFirst + 1), "Counter sale");
    QList<std::shared_ptr<QProcess>> desks;
    for (int w = 0; w < 2; ++w) {
        auto p = std::make_shared<QProcess>();
        testing_support::startWorker(*p, "settleInvoices", {folder, QString::number(kFirst), QString::number(kInvoices)});
        desks.append(p);
    }
    // Both have shown every invoice owing before either pays.
    for (auto& p : desks) {
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(60000)) << p->readAllStandardError().constData();
        ASSERT_EQ(p->readLine().trimmed(), "READY");
    }
    for (auto& p : desks)
        p->write("GO\n");
    QMap<QString, int> paid;
    int refused = 0;
    for (auto& p : desks) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("PAID "))
                ++paid[QString::fromLatin1(line.mid(5).trimmed())];
            else if (line.startsWith("REFUSED "))
                ++refused;
        }
    }
    EXPECT_EQ(paid.size(), kInvoices);
    EXPECT_EQ(refused, kInvoices);
    for (int n = kFirst; n < kFirst + kInvoices; ++n) {
        const QString invoiceNo = QString::number(n);
        EXPECT_EQ(paid.value(invoiceNo), 1) << n;
        EXPECT_NEAR(amtPaid(invoiceNo), 1.25 * (n - kFirst + 1), 0.001) << n;
        EXPECT_EQ(count("TRANJOU", "INVOICENO = ?", {invoiceNo}), 1) << n;
    }
    expectTotalsMatchRows();
}

} // namespace
} // namespace debtors_tests
