// Counts the calls that force data to disk (fdatasync and fsync) a program and its workers
// make, by running it under strace. Untimed: tracing slows every call.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SyncCount {
    long fdatasync = 0;
    long fsync = 0;
};

// Nothing when strace is not installed or the program failed.
std::optional<SyncCount> CountSyncs(const std::filesystem::path &program,
                                    const std::vector<std::string> &arguments,
                                    const std::filesystem::path &scratch);
