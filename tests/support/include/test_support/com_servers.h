// The COM servers of the build registered into the test's registry (COM_REGISTRY), the way
// scripts/run registers them for the demo workstation: every module file (*.dll, *.ocx) in the
// folder that exports DllRegisterServer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The file names registered, sorted. A server whose registration fails is a test failure.
std::vector<std::string> RegisterComServers(const std::filesystem::path &folder);

}  // namespace test_support
