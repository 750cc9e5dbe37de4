// The real programs on a virtual display: the main program asks before it makes the data folder
// it was given, starts on that new data folder, offers the set-up wizard, shows its panel, is
// closed by its user, and writes ZRCCash.ini; a second copy started meanwhile says that one is
// already running and ends without creating or opening anything. Two copies of the workstation
// edition run beside the main program on one data folder; one that cannot open its tables ends
// with a failure.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "support/TestFolders.h"

namespace {

class VirtualDisplay {
public:
    bool start()
    {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        server_.start();
        if (!server_.waitForStarted(30000))
            return false;
        // The server writes its display number and a new line once it accepts connections.
        QByteArray number;
        while (!number.endsWith('\n')) {
            if (!server_.waitForReadyRead(30000))
                return false;
            number += server_.readAllStandardOutput();
        }
        display_ = QString::fromLatin1(number).trimmed();
        display_ = QStringLiteral(":") + display_;
        return true;
    }
    ~VirtualDisplay()
    {
        server_.terminate();
        server_.waitForFinished(10000);
    }
    QString display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are needed for the program start test";
        ASSERT_TRUE(display.start());
        env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display.display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_CACHE_HOME", root.filePath("cache"));
        env.insert("XDG_DATA_HOME", root.filePath("share"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
        env.remove("ZRC_DATA");
        for (const char* folder : {"home", "config", "cache", "share", "runtime"})
            QDir(root.path()).mkpath(folder);
        QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs xdotool on the display and returns its output (empty when it failed).
    QString xdotool(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        // A busy machine starting the program takes its time: a search waits up to four minutes.
        if (!tool.waitForFinished(WaitSeconds * 1000)) {
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        if (tool.exitCode() != 0)
            return {};
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }
    // The first visible window whose title matches, waiting until it appears.
    QString findWindow(const QStringList& criteria)
    {
        return xdotool(QStringList{"search", "--sync", "--onlyvisible", "--limit", "1"} + criteria).section('\n', 0, 0);
    }
    // Whether a visible window matches now, without waiting.
    bool shown(const QStringList& criteria)
    {
        return !xdotool(QStringList{"search", "--onlyvisible", "--limit", "1"} + criteria).isEmpty();
    }
    // A key or click sent the moment a window appears can reach it before it takes input when
    // the machine is busy: the step is done again until what it leads to is seen.
    static bool repeatUntil(const std::function<void()>& step, const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(WaitSeconds * 1000);
        while (!deadline.hasExpired()) {
            step();
            for (int tick = 0; tick < 30; ++tick) {
                if (done())
                    return true;
                QThread::msleep(100);
            }
        }
        return done();
    }
    static bool finished(QProcess& program) { return program.waitForFinished(0) || program.state() == QProcess::NotRunning; }
    // What a user does to a window: give it the focus and press a key.
    // A window that is already gone gets no key: the key would reach whatever has the focus then.
    void press(const QString& window, const QString& key)
    {
        QProcess focus;
        focus.setProcessEnvironment(env);
        focus.start(QStringLiteral("xdotool"), {"windowfocus", "--sync", window});
        if (!focus.waitForFinished(WaitSeconds * 1000) || focus.exitCode() != 0)
            return;
        xdotool({"key", "--clearmodifiers", key});
    }
    void startProgram(QProcess& program, const QString& dataFolder, const QString& path = QStringLiteral(TALLOWBY_PATH))
    {
        program.setProcessEnvironment(env);
        program.start(path, {"--data", dataFolder});
        ASSERT_TRUE(program.waitForStarted(30000));
    }
    // A mouse click at a place of the window, measured from its right edge and from its top or
    // bottom. The window is raised first: windows of several programs may lie over each other,
    // and the click must reach the one meant.
    void clickAt(const QString& window, int fromRight, int fromTop, int fromBottom = -1)
    {
        int width = 0;
        int height = 0;
        for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
            if (line.startsWith("WIDTH="))
                width = line.mid(6).toInt();
            if (line.startsWith("HEIGHT="))
                height = line.mid(7).toInt();
        }
        xdotool({"windowraise", window});
        const int y = fromBottom >= 0 ? height - fromBottom : fromTop;
        xdotool({"mousemove", "--window", window, QString::number(width - fromRight), QString::number(y), "click", "1"});
    }
    void clickNearBottomRight(const QString& window, int fromRight, int fromBottom) { clickAt(window, fromRight, 0, fromBottom); }
    void clickNearTopRight(const QString& window, int fromRight, int fromTop) { clickAt(window, fromRight, fromTop); }

    static constexpr int WaitSeconds = 240;
    QTemporaryDir root;
    VirtualDisplay display;
    QProcessEnvironment env;
};

TEST_F(ProgramStartTest, StartsShowsThePanelRefusesASecondCopyAndKeepsItsPlacement)
{
    const QString data = root.filePath("data");
    const QString otherData = root.filePath("other");
    const QString cashIni = root.filePath("config/tallowby/ZRCCash.ini");

    QProcess first;
    startProgram(first, data);
    // A data folder named on the command line that holds no data is made only when the user
    // agrees (Yes is the default button).
    const QString question = findWindow({"--name", "^Quillfens Gearwell Version 8.0$"});
    ASSERT_FALSE(question.isEmpty()) << "the question whether to make the data folder did not appear";
    EXPECT_FALSE(QFileInfo::exists(data));
    // A new data folder is not set up: the set-up wizard comes first.
    ASSERT_TRUE(repeatUntil([&] { press(question, "Return"); }, [&] { return shown({"--name", "set up Wizard"}); }))
        << "the set-up wizard did not follow the answer Yes";
    const QString wizard = findWindow({"--name", "set up Wizard"});
    ASSERT_FALSE(wizard.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(data));

    QProcess second;
    startProgram(second, otherData);
    const QString refusal = findWindow({"--pid", QString::number(second.processId())});
    ASSERT_FALSE(refusal.isEmpty()) << "the second copy showed no message";
    ASSERT_TRUE(repeatUntil([&] { press(refusal, "Return"); }, [&] { return finished(second); }))
        << "the second copy did not end";
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(otherData));

    // The user leaves the wizard with its "Cancel" button (bottom right), and is told that
    // the set-up is not complete.
    ASSERT_TRUE(repeatUntil([&] { clickNearBottomRight(wizard, 45, 25); },
                            [&] { return shown({"--name", "^Quillfens Gearwell Version 8.0$"}); }))
        << "Cancel on the wizard brought no notice";
    const QString notice = findWindow({"--name", "^Quillfens Gearwell Version 8.0$"});
    ASSERT_FALSE(notice.isEmpty());
    ASSERT_TRUE(repeatUntil([&] { press(notice, "Return"); },
                            [&] { return shown({"--name", "Quillfens Gearwell V8.0 control panel"}); }))
        << "the control panel did not follow the notice";
    const QString panel = findWindow({"--name", "Quillfens Gearwell V8.0 control panel"});
    ASSERT_FALSE(panel.isEmpty());
    // "Shutdown workshop" is the panel's bottom-right button, just above the status line.
    ASSERT_TRUE(repeatUntil([&] { clickNearBottomRight(panel, 100, 75); }, [&] { return finished(first); }))
        << "the panel did not close";
    EXPECT_EQ(first.exitCode(), 0);

    const ini::IniFile file(cashIni);
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.keys("CBCoyOpsForm"), (QStringList{"Left", "Top", "Width", "Height", "State"}));
    EXPECT_GT(file.readInteger("CBCoyOpsForm", "Width"), 0);
}

TEST_F(ProgramStartTest, TwoWorkstationsRunBesideTheMainProgramOnOneDataFolder)
{
    const QString data = root.filePath("data");
    const QString database = testing_support::freshDataFolder(data);
    db::Connection::openFolder(data)->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', RECAUTO = 0");

    QProcess main;
    startProgram(main, data);
    const QString mainPanel = findWindow({"--name", "Quillfens Gearwell V8.0 control panel"});
    ASSERT_FALSE(mainPanel.isEmpty()) << "the main program's panel did not appear";
    QProcess bench[2];
    QString panels[2];
    for (int i = 0; i < 2; ++i) {
        startProgram(bench[i], data, QStringLiteral(BENCHLOOM_PATH));
        panels[i] = findWindow({"--pid", QString::number(bench[i].processId()), "--name", "workstation"});
        ASSERT_FALSE(panels[i].isEmpty()) << "workstation " << i << " showed no panel";
    }
    // The first workstation is closed by its user ("Shutdown workstation", the top row's right
    // end); the other and the main program run on.
    ASSERT_TRUE(repeatUntil([&] { clickNearTopRight(panels[0], 60, 160); }, [&] { return finished(bench[0]); }))
        << "the workstation did not close";
    EXPECT_EQ(bench[0].exitCode(), 0);
    EXPECT_FALSE(finished(bench[1]));
    EXPECT_FALSE(finished(main));
    // The second ends without its user (a workstation switched off): its table locks go with it.
    bench[1].kill();
    bench[1].waitForFinished(30000);
    const ini::IniFile file(root.filePath("config/tallowby/ZRCCash.ini"));
    EXPECT_TRUE(file.valueExists("CBCoyOpsForm", "BegDate"));
    EXPECT_GT(file.readInteger("CBCoyOpsForm", "Width"), 0);
    ASSERT_TRUE(repeatUntil([&] { clickNearBottomRight(mainPanel, 100, 75); }, [&] { return finished(main); }))
        << "the main panel did not close";
    EXPECT_EQ(main.exitCode(), 0);
    if (!database.isEmpty())
        testing_support::dropServerDatabases({database});
}

// A workstation that cannot open its tables says why and ends, and its end tells whoever started
// it that it failed.
TEST_F(ProgramStartTest, AWorkstationThatCannotOpenItsTablesEndsWithAFailure)
{
    const QString data = root.filePath("data");
    const QString database = testing_support::freshDataFolder(data);
    const std::unique_ptr<db::Connection> connection = db::Connection::openFolder(data);
    connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine', RECAUTO = 0");
    {
        db::Table held(*connection, "QJGLOBAL");
        held.openExclusive();
        QProcess bench;
        startProgram(bench, data, QStringLiteral(BENCHLOOM_PATH));
        const QString message = findWindow({"--pid", QString::number(bench.processId())});
        ASSERT_FALSE(message.isEmpty()) << "the workstation showed nothing";
        ASSERT_TRUE(repeatUntil([&] { press(message, "Escape"); }, [&] { return finished(bench); }))
            << "the workstation did not end";
        EXPECT_NE(bench.exitCode(), 0);
    }
    if (!database.isEmpty())
        testing_support::dropServerDatabases({database});
}

} // namespace
