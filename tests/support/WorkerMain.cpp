// zrc-test-worker NAME [ARGUMENT ...]: runs the test worker NAME (support/Workers.h) as a
// process of its own, with per-user folders of its own below a temporary folder, so that a
// worker that opens forms never writes into the settings of the user running the tests. Started
// by a test, it makes them below the test's own folders (ZRC_TEST_WORKER_FOLDERS), which go with
// the test even when it kills the worker half-way.
#include <cstdio>
#include <exception>
#include <map>
#include <string>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/system/Folders.h"
#include "platform/ui/Application.h"
#include "support/Workers.h"

namespace testing_support {

namespace {

std::map<std::string, WorkerFunction>& workers()
{
    static std::map<std::string, WorkerFunction> registered;
    return registered;
}

} // namespace

WorkerRegistration::WorkerRegistration(const char* name, WorkerFunction function)
{
    workers()[name] = function;
}

} // namespace testing_support

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const auto& workers = testing_support::workers();
    const auto worker = arguments.isEmpty() ? workers.end() : workers.find(arguments.first().toStdString());
    if (worker == workers.end()) {
        std::fprintf(stderr, "usage: zrc-test-worker NAME [ARGUMENT ...]; the workers are:");
        for (const auto& [name, function] : workers)
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    arguments.removeFirst();
    const QString parent = qEnvironmentVariable("ZRC_TEST_WORKER_FOLDERS");
    QTemporaryDir userRoot = parent.isEmpty() ? QTemporaryDir() : QTemporaryDir(parent + QStringLiteral("/worker-XXXXXX"));
    sys::setUserRootForTests(userRoot.path());
    try {
        return worker->second(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "worker %s: %s\n", worker->first.c_str(), error.what());
        return 1;
    }
}
