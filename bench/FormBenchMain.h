// The main program of a form's benchmarks: offscreen, on a data folder ("--folder DIR", or one
// generated into a temporary folder), with window placements kept out of the user's settings,
// and the ratios to bare SQLite printed after the runs.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/Engines.h"
#include "platform/db/Error.h"
#include "platform/system/Folders.h"

namespace bench {

// The form's benchmarks of one engine's run read the folder of that run.
inline void useFolder(QString& dataFolder, const EngineRun& run)
{
    dataFolder = run.folder;
    sys::setDataFolderOverride(run.folder);
}

// Runs the benchmarks of this program on "--folder DIR", else on `dataFolder` made in a
// temporary folder by `prepare`; `reporter` collects the runs and `printRatios` prints what it
// kept. Returns the program's exit code.
template <class Reporter>
int runOnDataFolder(int argc, char** argv, QString& dataFolder, const std::function<void(const QString&)>& prepare,
                    Reporter& reporter, const std::function<void(const Reporter&)>& printRatios)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> rest{argv[0]};
    QString folder;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--folder" && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir temporary;
    // Window placements and the like go to the temporary folder, not the user's settings.
    sys::setUserRootForTests(temporary.path());
    dataFolder = folder.isEmpty() ? temporary.filePath("data") : folder;
    try {
        prepare(dataFolder);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    sys::setDataFolderOverride(dataFolder);

    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

// As runOnDataFolder, on every engine the command line names (bench/Engines.h): `prepare`
// makes the data of each engine's folder and registers that engine's benchmarks.
template <class Reporter>
int runOnEngines(int argc, char** argv, const std::function<void(const Engines&, const EngineRun&)>& prepare,
                 Reporter& reporter, const std::function<void(const Engines&, const Reporter&)>& printRatios)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    sys::setUserRootForTests(temporary.path());
    try {
        Engines engines(argc, argv, temporary.path());
        for (const EngineRun& run : engines.runs)
            prepare(engines, run);
        int restCount = int(engines.rest.size());
        benchmark::Initialize(&restCount, engines.rest.data());
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printRatios(engines, reporter);
        benchmark::Shutdown();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace bench
