// One target's enable run: plan, backup, the engine's run through DesignGraft.dll, the
// settings profile, and the backup's closing manifest. A target the plan finds up to date is
// left alone: no backup, no run, reported unchanged (unless the run is forced).
#pragma once

#include <filesystem>
#include <string>

#include "rollout/plan.h"

namespace rollout {

struct ApplyRequest {
    notes::admin::Workstation workstation;
    DatabaseName templateDb;
    DatabaseName target;
    RunOptions options;
    std::filesystem::path backupFile;
    std::filesystem::path logFile;  // the engine's log, one line per call
};

struct ApplyOutcome {
    std::string target;  // the label
    bool ok = false;
    bool touched = false;              // false: the target was left exactly as it was
    bool changed = false;              // the run wrote to the target (or may have)
    std::string error;                 // one line, naming the target
    std::filesystem::path backupFile;  // empty when no backup was written
    std::filesystem::path logFile;
};

ApplyOutcome ApplyTarget(const ApplyRequest &request);

// The run report's line for a target: one JSON object.
std::string OutcomeJson(const ApplyOutcome &outcome);

}  // namespace rollout
