// Tests of the one-copy-per-user rule.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include "platform/system/Folders.h"
#include "platform/system/SingleInstance.h"
#include "UserRoot.h"

namespace {

TEST(SingleInstance, SecondCopyRefusedUntilFirstEnds)
{
    system_tests::UserRoot folders;
    auto first = std::make_unique<sys::SingleInstance>("tallowby");
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire());  // asking again keeps the lock
    sys::SingleInstance second("tallowby");
    EXPECT_FALSE(second.acquire());
    sys::SingleInstance other("benchloom");
    EXPECT_TRUE(other.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

void writeLockFile(qint64 pid)
{
    QFile lock(QDir(sys::settingsFolder()).filePath("tallowby.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
               + QSysInfo::machineHostName().toUtf8() + '\n');
}

// A lock left by a copy that crashed names a process that no longer runs: it is taken over.
// A lock of a process that still runs is not, however old it is.
TEST(SingleInstance, LockOfEndedProcessIsTakenOverLiveOneIsNot)
{
    QProcess ended;
    ended.start("true", {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    struct Case { const char* name; qint64 pid; bool acquired; };
    const Case cases[] = {
        {"ended process", endedPid, true},
        {"running process", QCoreApplication::applicationPid(), false},
    };
    for (const Case& c : cases) {
        system_tests::UserRoot folders;
        writeLockFile(c.pid);
        sys::SingleInstance instance("tallowby");
        EXPECT_EQ(instance.acquire(), c.acquired) << c.name;
    }
}

// A lock file that cannot be made at all is not another running copy: the failure says why.
TEST(SingleInstance, ALockFileThatCannotBeMadeIsReportedAsItself)
{
    system_tests::UserRoot folders;
    // A file where the settings folder should be: nothing can be created inside it.
    QFile blocker(folders.path("config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sys::SingleInstance instance("tallowby");
    EXPECT_FALSE(instance.acquire());
    EXPECT_TRUE(instance.failure().contains("tallowby.lock")) << instance.failure().toStdString();

    sys::SingleInstance held("benchloom");
    QFile::remove(folders.path("config"));
    sys::SingleInstance first("benchloom");
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(held.acquire());
    EXPECT_TRUE(held.failure().isEmpty());
}

} // namespace
