// Two workstations paying two invoices of one customer at once, and a workstation stopped in
// the middle of a payment: every receipt has its own number and reference, and every total
// equals the receipts on file. The workstations are workers/PaymentWorkers.cpp.
#include <memory>

#include <QProcess>
#include <QSet>

#include "support/Workers.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

class PaymentProcesses : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        addInvoice("SMI01", "1235", 900.00, "Second job", "SMI01-3");
    }

    std::unique_ptr<QProcess> payAtCounter(const QString& invoiceNo, int count)
    {
        auto p = std::make_unique<QProcess>();
        testing_support::startWorker(*p, "payAtCounter", {folder, invoiceNo, QString::number(count)});
        return p;
    }

    static QStringList refsPrinted(const QByteArray& output)
    {
        QStringList refs;
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith("REF "))
                refs << QString::fromLatin1(line.mid(4).trimmed());
        return refs;
    }

    // Each receipt whole: its line, and every total the sum of the receipts on file.
    void expectWholeReceipts()
    {
        for (const QString invoiceNo : {"1234", "1235"})
            EXPECT_NEAR(number("SELECT AMTPAID FROM DEBTORS WHERE INVCLILNK = ?", {invoiceNo + "-SMI01-1"}),
                        number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU WHERE INVOICENO = ?", {invoiceNo}), 0.001)
                << invoiceNo.toStdString();
        const double all = number("SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU");
        EXPECT_NEAR(number("SELECT YTDPAID FROM CLILEDG WHERE CLIENTCOY = 'SMI01-1'"), all, 0.001);
        EXPECT_NEAR(number("SELECT YTDPAID FROM CLIJOBS WHERE JOBNO = 'SMI01-3'"), all, 0.001);
        EXPECT_EQ(count("TRANJOU T", "(SELECT COUNT(*) FROM CBACTTR L WHERE L.SRCHCODE = T.REF) <> 1"), 0);
        EXPECT_EQ(count("CBACTTR"), count("TRANJOU"));
        EXPECT_EQ(scalar("SELECT COUNT(DISTINCT REF) FROM TRANJOU").toInt(), count("TRANJOU"));
        EXPECT_EQ(number("SELECT PAYREF FROM CLIENTS WHERE CLIENTCOY = 'SMI01-1'"), 6 + count("TRANJOU"));
    }
};

TEST_F(PaymentProcesses, TwoWorkstationsPayTwoInvoicesOfOneCustomerAtOnce)
{
    constexpr int kEach = 30;
    auto first = payAtCounter("1234", kEach);
    auto second = payAtCounter("1235", kEach);
    QStringList refs;
    for (QProcess* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
        refs += refsPrinted(p->readAllStandardOutput());
    }
    EXPECT_EQ(refs.size(), 2 * kEach);
    EXPECT_EQ(QSet<QString>(refs.begin(), refs.end()).size(), refs.size());
    EXPECT_EQ(count("TRANJOU"), 2 * kEach);
    // The receipt numbers are the customer's, 7 onwards, each taken once.
    QSet<int> numbers;
    for (const QString& ref : refs)
        numbers.insert(ref.section('-', -1).toInt());
    EXPECT_EQ(numbers.size(), 2 * kEach);
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 7);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 6 + 2 * kEach);
    expectWholeReceipts();
}

TEST_F(PaymentProcesses, AWorkstationStoppedWhilePayingLeavesNoHalfPayment)
{
    for (int round = 0; round < 3; ++round) {
        auto worker = payAtCounter(round % 2 ? "1235" : "1234", 0);
        // A few payments through, then the workstation stops in the middle of the next ones.
        int posted = 0;
        while (posted < 2 + round && worker->waitForReadyRead(60000))
            posted += refsPrinted(worker->readAllStandardOutput()).size();
        ASSERT_GE(posted, 2 + round);
        worker->kill();
        worker->waitForFinished();
    }
    EXPECT_GE(count("TRANJOU"), 9);
    expectWholeReceipts();
}

} // namespace
} // namespace pos_tests
