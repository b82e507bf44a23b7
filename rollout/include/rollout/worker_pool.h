// Runs targets in worker processes: each worker is the program itself started in worker mode,
// with its own Notes session and its own DesignGraft.dll, handed one target at a time over a
// pipe. A worker that dies fails only the target it had in hand.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rollout/targets.h"

namespace rollout {

struct WorkerResult {
    std::size_t index = 0;  // of the target in the list handed to RunWorkers
    bool ok = false;
    bool changed = true;     // false: the target was up to date and left alone
    std::string error;       // one line naming the target
    std::string reportLine;  // the run report's JSON line
};

// Starts min(jobs, targets) workers as `program arguments...`, feeds each target to the
// next free worker and calls onResult in the order the targets finish.
void RunWorkers(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                const std::vector<DatabaseName> &targets, unsigned jobs,
                const std::function<void(const WorkerResult &)> &onResult);

// The worker's side: reads targets from `in` until it closes, runs each with `run` and
// writes the results to `out`.
void ServeTargets(int in, int out,
                  const std::function<WorkerResult(std::size_t, const DatabaseName &)> &run);

}  // namespace rollout
