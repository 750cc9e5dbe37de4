// Two workstations creating budgets of one account at once, and a creation killed half-way:
// one active budget, distinct links, a counter at the number of budgets, and no budget without
// all of its periods.
#include <gtest/gtest.h>

#include <memory>

#include <QProcess>
#include <QSet>

#include "support/DataFixture.h"
#include "support/Rows.h"
#include "support/Workers.h"

namespace {

// Checks from outside what separate worker processes leave in one shared data folder. SetUp puts
// account 400 there, start launches a worker on that folder, and links picks the budget links out
// of the worker's standard output. The tests then query the tables over the fixture's own
// connection, and expectBudgetsWhole holds the rules that must be true however the workers ended.
class BudgetProcesses : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        testing_support::Rows(*connection).ledgerAccount("400").description("Sales").add();
    }
    std::unique_ptr<QProcess> start(const QString& code, int budgets)
    {
        auto p = std::make_unique<QProcess>();
        testing_support::startWorker(*p, "budgets", {folder, code, QString::number(budgets)});
        return p;
    }
    static QStringList links(const QByteArray& output)
    {
        QStringList values;
        for (const QByteArray& line : output.split('\n'))
            if (line.startsWith("LINK "))
                values << QString::fromLatin1(line.mid(5).trimmed());
        return values;
    }
    // Every budget has its twelve periods and its total, one at most is active, and the account
    // links that one.
    void expectBudgetsWhole()
    {
        // The periods are counted per header, so a header with too few, too many or no periods is
        // caught here. Periods whose header is missing are caught by the third query.
        EXPECT_EQ(count("CBBUDCNTR B", "(SELECT COUNT(*) FROM CBACCBUD P WHERE P.BUDGLINK = B.BUDGLINK) <> 12"), 0);
        EXPECT_EQ(count("CBBUDCNTR", "TOTAMOUNT <> 1200"), 0);
        EXPECT_EQ(count("CBACCBUD P", "NOT EXISTS (SELECT 1 FROM CBBUDCNTR B WHERE B.BUDGLINK = P.BUDGLINK)"), 0);
        EXPECT_EQ(count("CBBUDCNTR", "STATUS = 'A'"), 1);
        EXPECT_EQ(scalar("SELECT BUDGLINK FROM CBACCDET").toString(),
                  scalar("SELECT BUDGLINK FROM CBBUDCNTR WHERE STATUS = 'A'").toString());
        EXPECT_EQ(scalar("SELECT HASBUDGET FROM CBACCDET").toInt(), 1);
    }
};

TEST_F(BudgetProcesses, TwoWorkstationsMakeOneActiveBudgetAndDistinctLinks)
{
    auto first = start("SALES", 6);
    auto second = start("SALES", 6);
    // Both workers are already running when the first wait begins, so waiting for them in turn
    // does not put their work in sequence.
    ASSERT_TRUE(first->waitForFinished(240000));
    ASSERT_TRUE(second->waitForFinished(240000));
    EXPECT_EQ(first->exitCode(), 0) << first->readAllStandardError().toStdString();
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    const QStringList made = links(first->readAllStandardOutput()) + links(second->readAllStandardOutput());
    ASSERT_EQ(made.size(), 12);
    EXPECT_EQ(QSet<QString>(made.begin(), made.end()).size(), 12);
    EXPECT_EQ(count("CBBUDCNTR"), 12);
    EXPECT_EQ(scalar("SELECT LASTBNO FROM CBACCDET").toInt(), 12);
    expectBudgetsWhole();
}

TEST_F(BudgetProcesses, ACreationKilledHalfWayLeavesNothingOfIt)
{
    auto worker = start("SALES", 0);
    int seen = 0;
    // The loop also ends when the worker exits or stays silent for two minutes, which the
    // assertion below then reports.
    while (seen < 3 && worker->waitForReadyRead(120000))
        seen += links(worker->readAllStandardOutput()).size();
    ASSERT_GE(seen, 3);
    worker->kill();
    worker->waitForFinished();
    // The worker may finish further budgets between the last line read and the kill, so the
    // counter is compared with the table and not with the lines seen.
    const int made = count("CBBUDCNTR");
    EXPECT_GE(made, 3);
    EXPECT_EQ(scalar("SELECT LASTBNO FROM CBACCDET").toInt(), made);
    expectBudgetsWhole();
}

} // namespace
