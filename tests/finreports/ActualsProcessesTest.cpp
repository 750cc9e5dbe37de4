// Two workstations running the actuals reports at once for two companies, and a run killed
// before it cleaned up: each report shows its own company's figures, a live run's rows stay
// while another run finishes, and the rows of a killed run go with the next run.
#include <gtest/gtest.h>

#include <memory>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include "finreports/ActualsByMonth.h"
#include "finreports/ActualsVsBudget.h"
#include "support/TestFolders.h"
#include "support/Workers.h"
#include "tests/finreports/ActualsFixture.h"

namespace finreports_tests {
namespace {

struct Kind {
    QString name;          // the worker's report
    QString ownTitle[2];   // the title of company 1's report and company 2's
    QString headerTable;
};

const QList<Kind> kKinds{
    {"budget",
     {"Company - Business only Actuals vs Budget for:  Harbour Marine",
      "Company - Business only Actuals vs Budget for:  Other Company"},
     "CBRPTHDR"},
    {"month", {"Income/expenditure summary for:  Harbour Marine", "Income/expenditure summary for:  Other Company"},
     "CBHDRACT"},
};

class ActualsProcesses : public ActualsFixture {
protected:
    std::unique_ptr<QProcess> start(const QString& worker, const QStringList& arguments)
    {
        auto p = std::make_unique<QProcess>();
        testing_support::startWorker(*p, worker, QStringList{folder} + arguments);
        return p;
    }
    report::Document companyOneReport(const QString& kind)
    {
        if (kind == "budget")
            return finreports::actualsVsBudgetReport(*connection, {.coy = 1, .yearStart = QDate(2027, 4, 1),
                                                                   .yearEnd = QDate(2028, 3, 31),
                                                                   .firstMonth = QDate(2027, 5, 1)});
        return finreports::actualsByMonthReport(*connection, {.coy = 1, .start = QDate(2027, 4, 1),
                                                              .end = QDate(2028, 3, 31)});
    }
};

TEST_F(ActualsProcesses, TwoCompaniesAtOnceEachPrintTheirOwnFigures)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name.toStdString());
        // Company 2 has only its interest of 70.00; company 1 has sales and its own interest.
        auto first = start("actualsRuns", {kind.name, "1", "15", kind.ownTitle[0], "70.00"});
        auto second = start("actualsRuns", {kind.name, "2", "15", kind.ownTitle[1], "Sales"});
        for (auto* p : {first.get(), second.get()}) {
            ASSERT_TRUE(p->waitForFinished(240000));
            const QByteArray output = p->readAllStandardOutput();
            EXPECT_EQ(p->exitCode(), 0) << output.toStdString() << p->readAllStandardError().toStdString();
            EXPECT_TRUE(output.contains("RUNS 15")) << output.toStdString();
        }
        EXPECT_EQ(workRows(), 0);
    }
}

TEST_F(ActualsProcesses, AKilledRunsRowsNeverShowAndGoWithALaterRun)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name.toStdString());
        auto worker = start("stoppedRun", {kind.name, "2"});
        QByteArray output;
        while (!output.contains('\n') && worker->waitForReadyRead(120000))
            output += worker->readAllStandardOutput();
        ASSERT_TRUE(output.startsWith("KEY ")) << output.toStdString();
        const QString key = QString::fromLatin1(output.mid(4).trimmed());
        ASSERT_EQ(count(kind.headerTable, "KEYCODE = ?", {key}), 1);

        // While the other run lives, a run here leaves its rows alone and shows none of them.
        QStringList texts = companyOneReport(kind.name).texts();
        EXPECT_TRUE(texts.contains(kind.ownTitle[0]));
        EXPECT_FALSE(texts.contains("70.00"));
        EXPECT_EQ(count(kind.headerTable, "KEYCODE = ?", {key}), 1);

        // The killed run's hold goes with it; on the server, with its session, which ends once
        // the server sees the dead process's socket close: a moment later on a busy machine, so
        // later runs are made for a while there.
        worker->kill();
        ASSERT_TRUE(worker->waitForFinished(60000));
        QDeadlineTimer sessionEnds(testing_support::onServer() ? 10000 : 0);
        do {
            texts = companyOneReport(kind.name).texts();
            EXPECT_FALSE(texts.contains("70.00"));
            EXPECT_FALSE(texts.contains(kind.ownTitle[1]));
            if (workRows() == 0)
                break;
            QThread::msleep(50);
        } while (!sessionEnds.hasExpired());
        EXPECT_EQ(workRows(), 0);
    }
}

} // namespace
} // namespace finreports_tests
