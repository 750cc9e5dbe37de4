// Creating a new data folder with every table of the system, as the first start does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"

namespace {

// Each pass creates its folder under the next number (0, 1, 2) in one temporary root, so it starts
// from a path not used before; only the creation is timed.
void CreateDataFolder(benchmark::State& state)
{
    QTemporaryDir root;
    int n = 0;
    for (auto _ : state) {
        const QString folder = root.filePath(QString::number(n++));
        db::Connection::createDataFolder(folder);
        // Removal stays off the clock, and keeps the folders from piling up on disk.
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    // Taken from the schema, since the folders are already deleted here.
    state.counters["tables"] = static_cast<double>(db::Schema::instance().tables().size());
}

} // namespace

BENCHMARK(CreateDataFolder)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
