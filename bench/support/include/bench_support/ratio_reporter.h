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
        for (const auto &run : runs) {
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            times_[run.benchmark_name()] = {run.GetAdjustedRealTime() / unit,
                                            run.GetAdjustedCPUTime() / unit};
        }
    }

    // Seconds per iteration of the benchmark so named, wall or the calling thread's CPU time;
    // none when it did not run.
    std::optional<double> Seconds(const std::string &name) const
    {
        return Read(name, &Times::real);
    }
    std::optional<double> CpuSeconds(const std::string &name) const
    {
        return Read(name, &Times::cpu);
    }

    // measured / floor, in wall or CPU time; none when either did not run or the floor took
    // no time.
    std::optional<double> Ratio(const std::string &measured, const std::string &floor) const
    {
        return Divide(Seconds(measured), Seconds(floor));
    }
    std::optional<double> CpuRatio(const std::string &measured, const std::string &floor) const
    {
        return Divide(CpuSeconds(measured), CpuSeconds(floor));
    }

private:
    struct Times {
        double real;
        double cpu;
    };

    std::optional<double> Read(const std::string &name, double Times::*which) const
    {
        const auto found = times_.find(name);
        if (found == times_.end()) return std::nullopt;
        return found->second.*which;
    }
    static std::optional<double> Divide(std::optional<double> a, std::optional<double> b)
    {
        if (!a || !b || *b <= 0) return std::nullopt;
        return *a / *b;
    }

    std::map<std::string, Times> times_;
};

}  // namespace bench_support
