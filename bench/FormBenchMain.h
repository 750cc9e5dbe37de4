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

#include "platform/db/Error.h"
#include "platform/system/Folders.h"

namespace bench {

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

} // namespace bench
