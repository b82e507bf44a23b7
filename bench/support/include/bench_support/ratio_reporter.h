// A console reporter that keeps each benchmark's real time, so that a bench can print its
// ratios against the floor it measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs)
            seconds_[run.benchmark_name()] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    // Seconds per iteration of the benchmark so named; none when it did not run.
    std::optional<double> Seconds(const std::string &name) const
    {
        const auto found = seconds_.find(name);
        if (found == seconds_.end()) return std::nullopt;
        return found->second;
    }

    // measured / floor; none when either did not run or the floor took no time.
    std::optional<double> Ratio(const std::string &measured, const std::string &floor) const
    {
        const auto a = Seconds(measured), b = Seconds(floor);
        if (!a || !b || *b <= 0) return std::nullopt;
        return *a / *b;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace bench_support
