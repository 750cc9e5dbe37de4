// Two workstations adding job cards for one customer at once, each a process of its own working
// through the job card form on one data folder: no job number is saved twice and the customer's
// counter never moves back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>

#include "support/Workers.h"
#include "tests/jobs/JobCardFixture.h"

namespace jobs_tests {
namespace {

class JobCardWorkstations : public JobCardTest {
protected:
    // The other workstation: workers/JobCardWorkers.cpp.
    void start(QProcess& workstation) { testing_support::startWorker(workstation, "addJobCards", {folder}); }
    // The next line of the workstation's that starts with `word`, without it.
    static QString next(QProcess& workstation, const QByteArray& word)
    {
        for (;;) {
            while (!workstation.canReadLine()) {
                if (!workstation.waitForReadyRead(120000))
                    return QStringLiteral("(no answer: ") + QString::fromUtf8(workstation.readAllStandardError()) + ')';
            }
            const QByteArray line = workstation.readLine().trimmed();
            if (line.startsWith(word + ' '))
                return QString::fromUtf8(line.mid(word.size() + 1));
            if (line.startsWith("REFUSED"))
                return QString::fromUtf8(line);
        }
    }
};

TEST_F(JobCardWorkstations, NeverSaveOneNumberTwiceNorMoveTheCounterBack)
{
    connection->exec("UPDATE CLIENTS SET LASTJOBNO = '9' WHERE CLICODE = 'SMITH'");
    QProcess first;
    QProcess second;
    start(first);
    start(second);
    // Both press "New" before either saves: both are offered the same number.
    first.write("wait\n");
    second.write("wait\n");
    EXPECT_EQ(next(first, "OFFERED"), "SMITH-10");
    EXPECT_EQ(next(second, "OFFERED"), "SMITH-10");
    first.write("go\n");
    second.write("go\n");
    QStringList saved{next(first, "SAVED"), next(second, "SAVED")};
    // Then both add cards as fast as they can.
    const int more = 5;
    for (int i = 0; i < more; ++i) {
        first.write("now\n");
        second.write("now\n");
    }
    first.write("end\n");
    second.write("end\n");
    for (int i = 0; i < more; ++i)
        saved << next(first, "SAVED") << next(second, "SAVED");
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));

    const QSet<QString> distinct(saved.begin(), saved.end());
    EXPECT_EQ(distinct.size(), saved.size()) << saved.join(' ').toStdString();
    for (const QString& jobNo : saved)
        EXPECT_EQ(count("CLIJOBS", "JOBNO = ?", {jobNo}), 1) << jobNo.toStdString();
    // Twelve cards numbered 10 to 21, the counter on the last of them.
    EXPECT_EQ(count("CLIJOBS", "CLICODE = 'SMITH'"), 1 + 2 + 2 * more);
    EXPECT_EQ(scalar("SELECT LASTJOBNO FROM CLIENTS WHERE CLICODE = 'SMITH'").toString(), "21");
}

} // namespace
} // namespace jobs_tests
