// Workstations on one data folder never take one number twice: supplier orders added on the order
// screen, customer orders, replenishment runs, consolidations and requisitions all number from one
// counter. A workstation killed in the middle of receiving orders in whole leaves each order
// received with all its lines and closed, or as it was; one killed in the middle of a
// replenishment run leaves each order with all its lines and its stock on order, or nothing.
//
// The other workstations are workers/StockOrderWorkers.cpp.
#include <gtest/gtest.h>

#include <initializer_list>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>

#include "platform/ui/DataForm.h"
#include "purchasing/Replenishment.h"
#include "purchasing/RequisitionForm.h"
#include "support/Rows.h"
#include "support/Workers.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace purchasing_tests {
namespace {

class StockOrderProcesses : public StockOrdersTest {
protected:
    static QStringList printed(QProcess& p)
    {
        QStringList lines;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QString::fromLatin1(line.trimmed());
        return lines;
    }
    // Waits for each worker to finish well and adds the numbers it printed to `numbers`.
    static void addPrinted(std::initializer_list<QProcess*> workers, QStringList& numbers)
    {
        for (QProcess* p : workers) {
            ASSERT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().constData();
            numbers += printed(*p);
        }
    }
    // Lets the worker finish `lines` pieces of work, then kills it in the middle of the next.
    static bool killAfter(QProcess& worker, int lines)
    {
        int done = 0;
        while (done < lines && worker.waitForReadyRead(60000))
            done += printed(worker).size();
        worker.kill();
        worker.waitForFinished();
        return done >= lines;
    }
};

TEST_F(StockOrderProcesses, TwoWorkstationsNeverTakeOneNumber)
{
    constexpr int kEach = 25;
    testing_support::Rows(*connection).customer("SMI01").add();
    QProcess screen;
    QProcess customers;
    testing_support::startWorker(screen, "addStockOrders", {folder, QString::number(kEach)});
    testing_support::startWorker(customers, "addCustomerOrders", {folder, QString::number(kEach)});
    // This workstation takes numbers meanwhile too.
    QStringList numbers;
    for (int i = 0; i < kEach; ++i)
        numbers << newOrder("BOLTS");
    addPrinted({&screen, &customers}, numbers);
    EXPECT_FALSE(numbers.contains("-")) << "every order saved";
    EXPECT_EQ(numbers.size(), 3 * kEach);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(count("STKORDER"), 3 * kEach);
    EXPECT_EQ(number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), 41 + 3 * kEach);
}

TEST_F(StockOrderProcesses, AWorkstationKilledWhileReceivingLeavesNoOrderHalfReceived)
{
    constexpr int kOrders = 30;
    constexpr int kLines = 150;
    {
        db::Transaction t(*connection);
        for (int n = 1; n <= kOrders; ++n) {
            const QString order = QString::number(n);
            insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", order}, {"ORDCOYNO", order + "-1"}, {"SUPPCODE", "ACME"},
                                {"SENT", 1}, {"STATUS", 0}});
            for (int i = 0; i < kLines; ++i)
                insert("ORDDETAIL", {{"COYCODE", 1}, {"SUPPCODE", "ACME"}, {"ORDNOCOY", order + "-1"}, {"ORDNUM", order},
                                     {"STOCKNO", i % 2 ? "PUMP" : "ROPE"}, {"LINEUNITS", 1}, {"ORDPROV", 0}});
        }
        t.commit();
    }
    setStock("PUMP", 0, kOrders * kLines / 2);
    setStock("ROPE", 0, kOrders * kLines / 2);

    QProcess worker;
    testing_support::startWorker(worker, "receiveOrders", {folder, "1", QString::number(kOrders)});
    ASSERT_TRUE(killAfter(worker, 3));

    const int closed = count("STKORDER", "STATUS = 1");
    EXPECT_GE(closed, 3);
    EXPECT_LT(closed, kOrders) << "killed before the end";
    // Every closed order has all its lines received, every open one none.
    EXPECT_EQ(count("ORDDETAIL", "ORDPROV = 1"), closed * kLines);
    EXPECT_EQ(count("STKORDER O", "STATUS = 1 AND EXISTS (SELECT 1 FROM ORDDETAIL D WHERE D.ORDNOCOY = O.ORDCOYNO "
                                  "AND D.ORDPROV = 0)"),
              0);
    EXPECT_DOUBLE_EQ(onHand("PUMP") + onHand("ROPE"), closed * kLines);
    EXPECT_DOUBLE_EQ(onOrder("PUMP") + onOrder("ROPE"), (kOrders - closed) * kLines);
    // The data folder is not left locked: this workstation receives the next order at once.
    const QString next = QString::number(closed + 1);
    EXPECT_EQ(purchasing::receiveWholeOrder(*connection, 1, next).result, purchasing::Receipt::Received);
}

TEST_F(StockOrderProcesses, OrdersRunsAndRequisitionsNeverTakeOneNumber)
{
    constexpr int kEach = 15;
    testing_support::Rows(*connection).customer("SMI01").add();
    connection->exec("UPDATE MATERIALS SET ITEMWARN = 5, TOTAL_ORD = 2, AUTOLOAD = 1 WHERE MATCODE = 'ROPE'");
    QProcess screen;
    QProcess runs;
    testing_support::startWorker(screen, "addStockOrders", {folder, QString::number(kEach)});
    testing_support::startWorker(runs, "replenishAndConsolidate", {folder, QString::number(kEach)});
    // This workstation adds requisitions on their screen meanwhile.
    QStringList numbers;
    purchasing::TRequisitionForm requisitions;
    requisitions.iCoyCode = 1;
    requisitions.runShow();
    for (int i = 0; i < kEach; ++i) {
        requisitions.AddBtn->click();
        const QString number = requisitions.ReqNoEdit->text();
        requisitions.WhoForEdit->setText("Sam Smith");
        requisitions.SaveBtn->click();
        ASSERT_TRUE(number.startsWith("REQ-")) << number.toStdString();
        numbers << (requisitions.bBrowsing ? number.mid(4) : QString("-"));
        if (!requisitions.bBrowsing)
            requisitions.CancelBtn->click();
    }
    requisitions.runClose();
    addPrinted({&screen, &runs}, numbers);
    EXPECT_FALSE(numbers.contains("-")) << "every order, run and requisition saved";
    EXPECT_EQ(numbers.size(), 5 * kEach);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(count("CBREQUISITION"), kEach);
    EXPECT_EQ(number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), 41 + 5 * kEach);
    // Each replenishment order holds its one line at 2 x 2.50, each consolidation its one pump.
    EXPECT_EQ(count("STKORDER", "ORDAMOUNT = 5"), kEach);
    EXPECT_EQ(count("STKORDER", "SUPPCODE = 'ACME' AND ORDAMOUNT = 20"), kEach);
}

TEST_F(StockOrderProcesses, AWorkstationKilledWhileReplenishingLeavesNoOrderHalfWritten)
{
    constexpr int kItems = 400;
    {
        db::Transaction t(*connection);
        for (int i = 0; i < kItems; ++i)
            addItem(QString("R%1").arg(i, 4, 10, QChar('0')), "ACME", "Shackle", 1.00, 2.00, 0, 0);
        connection->exec("UPDATE MATERIALS SET ITEMWARN = 5, TOTAL_ORD = 1, AUTOLOAD = 1 WHERE MATCODE LIKE 'R0%'");
        t.commit();
    }
    QProcess worker;
    testing_support::startWorker(worker, "replenishUntilKilled", {folder});
    ASSERT_TRUE(killAfter(worker, 3));

    const int orders = count("STKORDER");
    EXPECT_GE(orders, 3);
    // Every order has all its lines and its value; every item is on order once per order; the
    // number of a run cut short is not used up.
    EXPECT_EQ(count("ORDDETAIL"), orders * kItems);
    EXPECT_EQ(count("STKORDER O", QString("(SELECT COUNT(*) FROM ORDDETAIL D WHERE D.ORDNOCOY = O.ORDCOYNO) <> %1")
                                      .arg(kItems)),
              0);
    EXPECT_EQ(count("STKORDER", "ORDAMOUNT <> ?", {kItems * 1.00}), 0);
    EXPECT_EQ(count("MATERIALS", "MATCODE LIKE 'R0%' AND ITEMSTOCK <> ?", {orders}), 0);
    EXPECT_EQ(number("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), 41 + orders);
    // The data folder is not left locked: this workstation runs the next one at once.
    const auto next = purchasing::replenishSupplier(*connection, 1, "ACME", {});
    EXPECT_EQ(next.result, purchasing::ReplenishResult::Done);
    EXPECT_EQ(next.orderNo, QString::number(42 + orders));
}

} // namespace
} // namespace purchasing_tests
