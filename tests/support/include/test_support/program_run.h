// Runs a program to its end, as a user would from a shell, and keeps what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not exit by itself (a signal)
    std::string out;
    std::string err;
};

struct RunOptions {
    std::filesystem::path workingFolder;  // empty: the test's own
    // Variables set for the program on top of the test's environment.
    std::vector<std::pair<std::string, std::string>> environment;
};

// Throws std::system_error when the program cannot be started at all; a program that is
// missing or not executable exits with 127, as from a shell.
ProgramRun RunProgram(const std::filesystem::path &program,
                      const std::vector<std::string> &arguments, const RunOptions &options = {});

}  // namespace test_support
