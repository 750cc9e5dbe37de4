// Finalising from two workstations at once saves one return, and a workstation killed half-way
// through a finalise leaves no row locked and no return saved.
#include <QProcess>

#include "finreports/GstReturn.h"
#include "support/Workers.h"
#include "tests/finreports/GstFixture.h"

namespace finreports_tests {
namespace {

using finreports::GstPeriod;

class GstProcessesTest : public GstTest {
protected:
    void SetUp() override
    {
        GstTest::SetUp();
        connection.reset();  // the workers open the folder themselves
        connection = db::Connection::openFolder(folder);
    }
    static QByteArray finish(QProcess& worker)
    {
        EXPECT_TRUE(worker.waitForFinished(120000));
        return worker.readAllStandardOutput();
    }
};

TEST_F(GstProcessesTest, TwoWorkstationsFinalisingOnePeriodSaveOneReturn)
{
    QProcess first;
    QProcess second;
    testing_support::startWorker(first, "finaliseGst", {folder, "100"});
    testing_support::startWorker(second, "finaliseGst", {folder, "100"});
    const QByteArray outputs = finish(first) + finish(second);
    EXPECT_EQ(outputs.count("SAVED"), 1) << outputs.toStdString();
    EXPECT_EQ(outputs.count("REFUSED") + outputs.count("BUSY"), 1) << outputs.toStdString();
    EXPECT_EQ(count("CBGST"), 1);
    EXPECT_EQ(count("CBACTTR", "GSTCALC = 1 AND GSTDATE = ?", {kEnd}), 7);
}

TEST_F(GstProcessesTest, AFinaliseKilledHalfWayLeavesNothingLocked)
{
    QProcess worker;
    testing_support::startWorker(worker, "finaliseGst", {folder, "60000", "5"});
    QByteArray output;
    while (!output.contains("STEP 5") && worker.waitForReadyRead(120000))
        output += worker.readAllStandardOutput();
    ASSERT_TRUE(output.contains("STEP 5")) << output.toStdString();
    worker.kill();
    worker.waitForFinished();

    EXPECT_EQ(count("CBACTTR", "GSTCALC = 1"), 1);  // the line an earlier return locked
    EXPECT_EQ(count("CBCHHDR", "GSTCALC = 1") + count("WRITEOFF", "GSTCALC = 1") + count("CBNOTES", "GSTCALC = 1"), 0);
    EXPECT_EQ(count("CBGST"), 0);
    // The period can be finalised again at once.
    const GstPeriod period{kStart, kEnd};
    finreports::finaliseGstReturn(*connection, 1, period,
                                  finreports::calculateGstBoxes(*connection, 1, "P", period, {}), {"P", 2, 15});
    EXPECT_EQ(count("CBGST"), 1);
}

} // namespace
} // namespace finreports_tests
