// Two workstations on one data folder: processes that take invoice numbers at the same time
// never take one number twice, and a process killed in the middle of posting an invoice leaves
// no invoice without its lines, stock and receivable.
//
// The workers are this test program run again with the disabled worker test selected; the
// environment tells them what to do.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

const char* const kJob = "ZRC_INVOICE_WORKER";
const char* const kFolder = "ZRC_INVOICE_WORKER_DATA";
const char* const kCount = "ZRC_INVOICE_WORKER_COUNT";
constexpr int kLinesPerInvoice = 50;

// A posting of a 50-line invoice of item A under a number just taken.
void postOneInvoice(db::Connection& connection, const QString& number)
{
    invoicing::NewInvoice made;
    made.ref = {1, "SMI01", number};
    made.billingDate = made.dueDate = QDate(2026, 3, 31);
    for (int i = 0; i < kLinesPerInvoice; ++i) {
        invoicing::LineEntry l;
        l.description = QString("Part %1").arg(i + 1);
        l.stockNo = "A";
        l.units = sys::Quantity::whole(1);
        l.amount = sys::Money::whole(3);
        l.gst = sys::Money::fromCents(39);
        made.lines.append(l);
    }
    invoicing::createInvoice(connection, made);
}

TEST(InvoiceWorker, DISABLED_Run)
{
    const QString job = qEnvironmentVariable(kJob);
    if (job.isEmpty())
        GTEST_SKIP() << "run by the processes test only";
    auto connection = db::Connection::openFolder(qEnvironmentVariable(kFolder));
    const int count = qEnvironmentVariableIntValue(kCount);
    for (int i = 0; count == 0 || i < count; ++i) {
        const QString number = invoicing::takeInvoiceNumber(*connection, 1);
        if (job == "post")
            postOneInvoice(*connection, number);
        printf("%s\n", qPrintable(number));
        fflush(stdout);
    }
}

class InvoiceProcesses : public InvoicingTest {
protected:
    std::unique_ptr<QProcess> startWorker(const QString& job, int count)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kJob, job);
        env.insert(kFolder, folder);
        env.insert(kCount, QString::number(count));
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", "--gtest_filter=InvoiceWorker.DISABLED_Run"});
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    static QStringList numbersPrinted(const QByteArray& output)
    {
        QStringList numbers;
        for (const QByteArray& text : output.split('\n'))
            if (!text.isEmpty() && text.at(0) >= '0' && text.at(0) <= '9' && !text.contains(' '))
                numbers.append(QString::fromLatin1(text.trimmed()));
        return numbers;
    }

    // Every invoice on file has all its lines, its receivable, and the stock it sold.
    void expectEveryInvoiceWhole()
    {
        const int invoices = count("CBINVOICE");
        EXPECT_EQ(count("INVDETAIL"), invoices * kLinesPerInvoice);
        EXPECT_EQ(count("DEBTORS"), invoices);
        EXPECT_EQ(sold("A"), invoices * kLinesPerInvoice);
        EXPECT_EQ(onHand("A"), 100 - invoices * kLinesPerInvoice);
        EXPECT_NEAR(number("SELECT YTDBILLED FROM CLILEDG"), invoices * kLinesPerInvoice * 3.00, 0.001);
        EXPECT_EQ(count("CBINVOICE H", "(SELECT COUNT(*) FROM INVDETAIL D WHERE D.INVCLICOY = H.INVCLICOY) <> ?",
                        {kLinesPerInvoice}),
                  0);
    }
};

TEST_F(InvoiceProcesses, TwoWorkstationsNeverTakeOneNumber)
{
    constexpr int kEach = 40;
    auto first = startWorker("post", kEach);
    auto second = startWorker("numbers", kEach * 3);
    // The test's own connection takes numbers meanwhile, as a third workstation.
    QStringList numbers;
    for (int i = 0; i < kEach; ++i)
        numbers.append(invoicing::takeInvoiceNumber(*connection, 1));
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        numbers += numbersPrinted(p->readAllStandardOutput());
    }
    EXPECT_EQ(numbers.size(), kEach * 5);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 1041 + kEach * 5);
    EXPECT_EQ(count("CBINVOICE"), kEach);
    expectEveryInvoiceWhole();
}

TEST_F(InvoiceProcesses, AWorkstationKilledWhilePostingLeavesNoHalfInvoice)
{
    for (int round = 0; round < 3; ++round) {
        auto worker = startWorker("post", 0);
        // Wait for a few postings to finish, then kill the worker during the next ones.
        int posted = 0;
        while (posted < 2 + round && worker->waitForReadyRead(60000))
            posted += numbersPrinted(worker->readAllStandardOutput()).size();
        ASSERT_GE(posted, 2 + round);
        worker->kill();
        worker->waitForFinished();
    }
    const int invoices = count("CBINVOICE");
    EXPECT_GE(invoices, 9);
    expectEveryInvoiceWhole();
    // The data folder is not left locked: this workstation posts at once.
    postOneInvoice(*connection, invoicing::takeInvoiceNumber(*connection, 1));
    EXPECT_EQ(count("CBINVOICE"), invoices + 1);
}

} // namespace
} // namespace invoicing_tests
