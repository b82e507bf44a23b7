// The running test program and its folder, where the build puts the libraries, modules and
// tools next to it.
#pragma once

#include <filesystem>

namespace test_support {

std::filesystem::path ProgramFile();
std::filesystem::path ProgramFolder();

}  // namespace test_support
