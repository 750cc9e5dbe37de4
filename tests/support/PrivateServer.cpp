// A test's own PostgreSQL server.
#include "support/PrivateServer.h"

#include <QProcess>

#include "platform/db/Error.h"
#include "support/TestFolders.h"

namespace testing_support {

// Drives scripts/test-server.sh to start and stop a database server whose state file lies in the
// object's temporary folder, and points ZRC_TEST_SERVER at that file for the object's lifetime.
// The variable changes only after a successful start, so a constructor that throws leaves the
// environment alone. Nested objects must end in reverse order, as each puts back the value it
// found.
PrivateServer::PrivateServer() : state_(dir_.filePath(QStringLiteral("server.state")))
{
    previous_ = qgetenv("ZRC_TEST_SERVER");
    script(QStringLiteral("start"));
    qputenv("ZRC_TEST_SERVER", state_.toUtf8());
}

PrivateServer::~PrivateServer()
{
    if (previous_.isEmpty())
        qunsetenv("ZRC_TEST_SERVER");
    else
        qputenv("ZRC_TEST_SERVER", previous_);
    // An exception leaving a destructor would end the test process.
    try {
        script(QStringLiteral("stop"));
    } catch (const db::Error&) {
        // Its files are under the test's temporary folder and go with it.
    }
}

TestServer PrivateServer::where() const
{
    const QByteArray current = qgetenv("ZRC_TEST_SERVER");
    qputenv("ZRC_TEST_SERVER", state_.toUtf8());
    const TestServer server = testServer();
    qputenv("ZRC_TEST_SERVER", current);
    return server;
}

void PrivateServer::restart()
{
    script(QStringLiteral("restart"));
}

void PrivateServer::down()
{
    script(QStringLiteral("down"));
}

void PrivateServer::up()
{
    script(QStringLiteral("up"));
}

void PrivateServer::script(const QString& action)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("bash"), {sourcePath(QStringLiteral("scripts/test-server.sh")), action, state_});
    // False covers both a script that could not start and one still running after three minutes.
    if (!run.waitForFinished(180000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        throw db::Error(QStringLiteral("The test's own server did not %1: %2").arg(action, QString::fromUtf8(run.readAll())));
}

} // namespace testing_support
