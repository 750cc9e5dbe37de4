// Helper processes of the tests that need a second workstation, or a process that can be killed
// half-way: each is a worker, a function that one helper program (zrc-test-worker) runs by name
// with the arguments it is given. A worker's code lives in the `workers/` folder of its tests
// and registers itself by name; a test starts it as a process of its own.
//
// Use, in tests/<area>/workers/SomeWorkers.cpp (listed by zrc_test_workers in the area's
// CMakeLists.txt):
//     ZRC_TEST_WORKER(receipts)
//     {
//         auto connection = db::Connection::openFolder(arguments.at(0));
//         ...
//         return 0;  // the process's exit code
//     }
// and in the test:
//     QProcess worker;
//     testing_support::startWorker(worker, "receipts", {folder, "40"});
#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace testing_support {

// The body of a worker: `arguments` are those after its name; returns the exit code.
using WorkerFunction = int (*)(const QStringList& arguments);

// Registers a worker under `name` (by ZRC_TEST_WORKER, when the helper program starts).
struct WorkerRegistration {
    WorkerRegistration(const char* name, WorkerFunction function);
};

#define ZRC_TEST_WORKER(name)                                                                    \
    static int zrcTestWorker_##name(const QStringList& arguments);                               \
    static const ::testing_support::WorkerRegistration zrcTestWorkerRegistration_##name(#name,   \
                                                                                        &zrcTestWorker_##name); \
    static int zrcTestWorker_##name([[maybe_unused]] const QStringList& arguments)

// The helper program that runs the workers.
QString workerProgram();

// Starts worker `name` with `arguments` in `process` and waits until it runs (a failure to start
// fails the test). The worker inherits the test's environment: the engine under test and the
// offscreen screen.
void startWorker(QProcess& process, const QString& name, const QStringList& arguments = {});

} // namespace testing_support
