// Two workstations posting receipts for one invoice at once: afterwards the invoice's amount
// paid equals the sum of its receipts and no receipt reference is on file twice.
//
// The workstations are workers/ReceiptWorkers.cpp.
#include <gtest/gtest.h>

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

} // namespace
} // namespace debtors_tests
