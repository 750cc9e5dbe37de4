// Starting the helper processes of the tests.
#include "support/Workers.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "support/TestFolders.h"

namespace testing_support {

// Starts the helper program for a test. Its path is fixed when the tests are built, the caller's
// QProcess keeps the running child, and the folder the child may write below reaches it through an
// environment variable.
QString workerProgram()
{
    return QStringLiteral(ZRC_TEST_WORKER_PROGRAM);
}

void startWorker(QProcess& process, const QString& name, const QStringList& arguments)
{
    if (!liveTempRoot().isEmpty()) {
        QProcessEnvironment environment = process.processEnvironment();
        // A process environment set by hand replaces the inherited one, so an empty one is first
        // filled from the test's own; the worker would otherwise see a single variable.
        if (environment.isEmpty())
            environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZRC_TEST_WORKER_FOLDERS"), liveTempRoot());
        process.setProcessEnvironment(environment);
    }
    process.start(workerProgram(), QStringList{name} + arguments);
    EXPECT_TRUE(process.waitForStarted(60000))
        << "the test worker " << workerProgram().toStdString() << " did not start: "
        << process.errorString().toStdString();
}

} // namespace testing_support
