// Two workstations entering charges for one supplier at once never give two charges one
// transaction number, and a workstation killed while it saves lines leaves every charge's totals
// equal to the sums over its lines.
//
// The workers are this test program run again with the disabled worker test selected; the
// environment tells them what to do.
#include <cstdio>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include "platform/db/Error.h"
#include "tests/purchasing/PayablesFixture.h"

namespace purchasing_tests {
namespace {

// The parent test and its workers share these names: startWorker puts the job, data folder, count
// and name into the child's environment, and DISABLED_Run reads them there. Each worker writes to
// the parent's data through its own connection and reports a finished write as a tagged line on
// standard output, which the parent counts before it checks the tables.
const char* const kJob = "ZRC_PAYABLES_WORKER";
const char* const kFolder = "ZRC_PAYABLES_WORKER_DATA";
const char* const kCount = "ZRC_PAYABLES_WORKER_COUNT";
const char* const kName = "ZRC_PAYABLES_WORKER_NAME";

// Runs `write` again while another workstation holds the data past the time-out.
template <class Write>
auto retried(Write write)
{
    // Tries follow each other without a limit or a pause. Any error other than busy leaves the
    // loop and fails the worker. As the write may run several times, each caller wraps a single
    // save.
    for (;;) {
        try {
            return write();
        } catch (const db::Error& error) {
            if (!error.isBusy())
                throw;
        }
    }
}

// Worked out here because the worker runs without the fixture and its entry(). Account 6100 has no
// private share, so the business part equals the charge; 11.50 contains 1.50 of GST.
purchasing::ChargeLineEntry lineOf(double amount)
{
    purchasing::ChargeLineEntry e;
    e.account = "6100";
    e.business = e.lineCharge = sys::Money::fromDouble(amount);
    e.tax = e.business.gstContent(sys::Percent::whole(15));
    return e;
}

// A plain TEST rather than a fixture test, so the worker opens the parent's folder instead of
// setting up data of its own.
TEST(PayablesWorker, DISABLED_Run)
{
    const QString job = qEnvironmentVariable(kJob);
    if (job.isEmpty())
        GTEST_SKIP() << "run by the processes test only";
    auto connection = db::Connection::openFolder(qEnvironmentVariable(kFolder));
    const int count = qEnvironmentVariableIntValue(kCount);
    const QString name = qEnvironmentVariable(kName);
    if (job == "charges") {
        for (int i = 0; i < count; ++i) {
            const auto saved = retried([&] {
                return purchasing::addCharge(*connection, {.coyCode = 1, .suppCode = "ACME",
                                                           .invoiceNo = QString("%1-%2").arg(name).arg(i)});
            });
            // Retried apart from the charge, so a busy line save does not add the charge a second
            // time.
            retried([&] { return purchasing::addChargeLine(*connection, saved.key, lineOf(11.50)); });
            printf("TRN %s\n", qPrintable(saved.transactionNo));
            fflush(stdout);
        }
    } else {
        // Lines on one charge until killed.
        for (int i = 0;; ++i) {
            retried([&] { return purchasing::addChargeLine(*connection, "K1-ACME-1", lineOf(1.15 + i)); });
            printf("LINE %d\n", i);
            // Output to a pipe is buffered; without the flush the parent would not see the line in
            // time, and a kill would lose it.
            fflush(stdout);
        }
    }
}

class PayablesProcesses : public PayablesTest {
protected:
    // Expects the data folder to be set up already. The caller owns the process, and destroying
    // the QProcess kills a worker that is still running.
    std::unique_ptr<QProcess> startWorker(const QString& job, const QString& name, int count)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kJob, job);
        env.insert(kFolder, folder);
        env.insert(kCount, QString::number(count));
        env.insert(kName, name);
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", "--gtest_filter=PayablesWorker.DISABLED_Run"});
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }
    // Picks out the lines that start with the tag and a space, passing over what the test
    // framework prints around them.
    static QStringList printed(const QByteArray& output, const QByteArray& tag)
    {
        QStringList values;
        for (const QByteArray& text : output.split('\n'))
            if (text.startsWith(tag + ' '))
                values.append(QString::fromLatin1(text.mid(tag.size() + 1).trimmed()));
        return values;
    }
};

TEST_F(PayablesProcesses, TwoWorkstationsNeverGiveOneSupplierTheSameNumberTwice)
{
    constexpr int kEach = 30;
    auto first = startWorker("charges", "W1", kEach);
    auto second = startWorker("charges", "W2", kEach);
    QStringList numbers;
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        numbers += printed(p->readAllStandardOutput(), "TRN");
    }
    EXPECT_EQ(numbers.size(), 2 * kEach);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(count("CREDITORS", "SUPPCOY = '1-ACME'"), 2 * kEach);
    EXPECT_EQ(count("(SELECT DISTINCT SUPTRNO FROM CREDITORS) T"), 2 * kEach);
    // The supplier's counter ends at 60 for 60 charges, so a busy retry did not use up a number.
    EXPECT_EQ(scalar("SELECT SUPTRNO FROM CBSUPP WHERE SUPPCOY = '1-ACME'").toInt(), 2 * kEach);
}

TEST_F(PayablesProcesses, AWorkstationKilledWhileSavingLinesLeavesTheTotalsWhole)
{
    const QString key = addCharge("ACME", "K1");
    for (int round = 0; round < 3; ++round) {
        auto worker = startWorker("lines", "K", 0);
        int saved = 0;
        // The rounds wait for at least 3, 4 and 5 reported lines, which gives the 12 checked
        // below; a worker may save more before the kill lands. A time-out or an early exit ends
        // the wait and fails the next check.
        while (saved < 3 + round && worker->waitForReadyRead(60000))
            saved += printed(worker->readAllStandardOutput(), "LINE").size();
        ASSERT_GE(saved, 3 + round);
        worker->kill();
        // A kill takes effect later, so the worker must be gone before the next round starts or
        // the totals are read.
        worker->waitForFinished();
    }
    EXPECT_GE(count("CBCRDET", "INVSUPCOY = ?", {key}), 12);
    expectTotalsMatchLines(key);
    // Nothing is left locked: this workstation saves a line at once.
    EXPECT_EQ(addLine(key, "6100", 10.00).result, purchasing::LineSave::Saved);
    expectTotalsMatchLines(key);
}

} // namespace
} // namespace purchasing_tests
