// Two workstations posting receipts for one invoice at once: afterwards the invoice's amount
// paid equals the sum of its receipts and no receipt reference is on file twice.
//
// The workers are this test program run again with the disabled worker test selected; the
// environment names the data folder and how many receipts to post.
#include <cstdio>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include "platform/db/Error.h"
#include "tests/debtors/DebtorsFixture.h"

namespace debtors_tests {
namespace {

const char* const kFolder = "ZRC_RECEIPT_WORKER_DATA";
const char* const kCount = "ZRC_RECEIPT_WORKER_COUNT";

TEST(ReceiptWorker, DISABLED_Run)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by the processes test only";
    auto connection = db::Connection::openFolder(folder);
    const int count = qEnvironmentVariableIntValue(kCount);
    for (int i = 0; i < count;) {
        debtors::ReceiptEntry e;
        e.coyCode = 1;
        e.payerCode = "SMI01";
        e.invoiceNo = "1042";
        e.jobNo = "SMI01-3";
        e.account = "4000";
        e.payDate = QDate(2026, 2, 28);
        e.amount = sys::Money::fromCents(125);
        e.tax = sys::Money::fromCents(16);
        try {
            const auto posted = debtors::recordReceipt(*connection, e);
            printf("REF %s\n", qPrintable(posted.ref));
            fflush(stdout);
            ++i;
        } catch (const db::Error& error) {
            // Another workstation held the data past the time-out: try that receipt again.
            if (!error.isBusy())
                throw;
        }
    }
}

class ReceiptProcesses : public DebtorsTest {};

TEST_F(ReceiptProcesses, TwoWorkstationsPayOneInvoiceAtOnce)
{
    constexpr int kEach = 40;
    QList<std::shared_ptr<QProcess>> workers;
    for (int w = 0; w < 2; ++w) {
        auto p = std::make_shared<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolder, folder);
        env.insert(kCount, QString::number(kEach));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=ReceiptWorker.DISABLED_Run"});
        ASSERT_TRUE(p->waitForStarted());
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
