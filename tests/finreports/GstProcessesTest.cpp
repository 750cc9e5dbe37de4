// Finalising from two workstations at once saves one return, a workstation killed half-way
// through a finalise leaves no row locked and no return saved, and what another workstation
// enters while a return is worked out is neither locked unseen nor lost.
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
    const finreports::GstBoxes boxes = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
    finreports::finaliseGstReturn(*connection, 1, {period, {}, boxes}, boxes, {"P", 2, 15});
    EXPECT_EQ(count("CBGST"), 1);
}

TEST_F(GstProcessesTest, WhatAnotherWorkstationEntersIsNeitherLockedUnseenNorLost)
{
    insert("CLIENTS", {{"COYCODE", "1"}, {"CLICODE", "LEE"}, {"CLIENTCOY", "LEE-1"}, {"FULLNAME", "Ann Lee"}});
    const GstPeriod period{kStart, kEnd};
    const auto enter = [this](const char* kind, const QDate& day) {
        QProcess worker;
        testing_support::startWorker(worker, "enterGstRow", {folder, kind, day.toString(Qt::ISODate)});
        return QString::fromUtf8(finish(worker)).trimmed();
    };
    const struct {
        const char* kind;
        const char* table;
        const char* condition;  // the row entered
    } kinds[] = {{"receipt", "TRANJOU", "CLICODE = 'LEE' AND NARRATIVE = 'Payment'"}, {"cash", "CBACTTR", "REASON = 'CSH'"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        // The period open again, as before the previous kind.
        connection->exec("DELETE FROM CBGST");
        connection->exec("UPDATE CBACTTR SET GSTCALC = 0, GSTDATE = ? WHERE GSTDATE = ?", {QVariant(QDate()), kEnd});
        const finreports::GstBoxes worked = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
        // Between "Recalc" and "Finalise" the other workstation enters a row of the period: the
        // figures on this one no longer hold, and nothing is locked or saved.
        EXPECT_EQ(enter(k.kind, kInPeriod), "SAVED");
        EXPECT_THROW(finreports::finaliseGstReturn(*connection, 1, {period, {}, worked}, worked, {"P", 2, 15}),
                     finreports::GstRefusal);
        EXPECT_EQ(count("CBGST"), 0);
        EXPECT_EQ(count(k.table, QStringLiteral("%1 AND GSTCALC = 0").arg(k.condition)), 1);

        // Worked out again, the return declares it and locks it.
        const finreports::GstBoxes again = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
        EXPECT_NE(again, worked);
        finreports::finaliseGstReturn(*connection, 1, {period, {}, again}, again, {"P", 2, 15});
        EXPECT_EQ(count(k.table, QStringLiteral("%1 AND GSTCALC = 1").arg(k.condition)), 1);

        // The period is final: the other workstation cannot enter into it and is told which
        // period holds the date; the next period takes entries as before.
        const QString refused = enter(k.kind, kEnd);
        EXPECT_TRUE(refused.startsWith("REFUSED The G.S.T. return for 1 July 2027 to 31 August 2027 is final"))
            << refused.toStdString();
        EXPECT_EQ(enter(k.kind, QDate(2027, 9, 1)), "SAVED");
        EXPECT_EQ(count(k.table, k.condition), 2);
    }
}

} // namespace
} // namespace finreports_tests
