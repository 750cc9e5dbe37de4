// Starting the helper processes of the tests.
#include "support/Workers.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace testing_support {

QString workerProgram()
{
    return QStringLiteral(ZRC_TEST_WORKER_PROGRAM);
}

void startWorker(QProcess& process, const QString& name, const QStringList& arguments)
{
    process.start(workerProgram(), QStringList{name} + arguments);
    EXPECT_TRUE(process.waitForStarted(60000))
        << "the test worker " << workerProgram().toStdString() << " did not start: "
        << process.errorString().toStdString();
}

} // namespace testing_support
