// The console reports of a benchmark run that also keep each benchmark's time, so that a
// program can print its ratios to bare SQLite at the end.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

// Keeps the wall-clock and CPU times of each benchmark by its function name: a single run's
// times, or with --benchmark_repetitions the medians, which a busy machine disturbs least.
class WallCpuReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median)
                times[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }

    // Prints `heading`, then for each pair the ratios of benchmark "<name>_Form" to
    // "<bareName>_BareSqlite" in wall-clock and in CPU time (pairs that did not both run print
    // nothing).
    void printFormRatios(const char* heading, std::initializer_list<std::pair<const char*, const char*>> pairs) const
    {
        std::printf("%s", heading);
        for (const auto& [name, bareName] : pairs) {
            const auto ours = times.find(std::string(name) + "_Form");
            const auto bare = times.find(std::string(bareName) + "_BareSqlite");
            if (ours != times.end() && bare != times.end() && bare->second.real > 0 && bare->second.cpu > 0)
                std::printf("  %-20s %.2fx  %.2fx\n", name, ours->second.real / bare->second.real,
                            ours->second.cpu / bare->second.cpu);
        }
    }

    std::map<std::string, Times> times;
};

} // namespace bench
