#include "test_support/com_servers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support/program_run.h"

namespace test_support {

// Each module is registered by the regsvr beside it, in a process of its own, as an installer
// does: loading and unloading a module that pulls in the window framework would otherwise leave
// that framework's start-up allocations behind in a test process that never used it.
std::vector<std::string> RegisterComServers(const std::filesystem::path &folder)
{
    const auto regsvr = folder / "regsvr";
    std::vector<std::string> registered;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (extension != ".dll" && extension != ".ocx") continue;
        const ProgramRun run = RunProgram(regsvr, {entry.path().string()});
        if (run.exitCode == 0) {
            registered.push_back(entry.path().filename().string());
        } else if (run.err.find("no DllRegisterServer export") == std::string::npos &&
                   run.err.find("regsvr: cannot load") == std::string::npos) {
            ADD_FAILURE() << "registering " << entry.path() << ": " << run.err;
        }
    }
    std::sort(registered.begin(), registered.end());
    return registered;
}

}  // namespace test_support
