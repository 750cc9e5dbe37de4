// main() of every test executable: the programs' application object on the offscreen platform,
// then GoogleTest.
// The offscreen screen is a workshop's 1280×1024 (the platform's own default is 800×600, smaller
// than any screen the programs are used on), so placements and layouts are tried at a real size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/ui/Application.h"
#include "support/ForkServer.h"

namespace {

QByteArray offscreenPlatform()
{
    const QString config = QDir(QDir::tempPath()).filePath(QStringLiteral("zrc-test-screen.json"));
    if (!QFile::exists(config)) {
        // Written whole or not at all: test executables start side by side.
        QSaveFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "Workshop", "x": 0, "y": 0, "width": 1280, "height": 1024,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.commit();
        }
    }
    return "offscreen:configfile=" + QFile::encodeName(config);
}

} // namespace

int main(int argc, char** argv)
{
    // Under CTest each test is forked from a server that is this executable, loaded once.
    testing_support::serveTestForks(argc, argv);
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() || platform == "offscreen" ? offscreenPlatform() : platform);
    ::testing::InitGoogleTest(&argc, argv);
    ui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
