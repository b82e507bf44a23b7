/*
 * Finds the running program's file and folder through Linux's /proc/self/exe link.
 */
#include "test_support/program_folder.h"

namespace test_support {

std::filesystem::path ProgramFile() { return std::filesystem::read_symlink("/proc/self/exe"); }

std::filesystem::path ProgramFolder() { return ProgramFile().parent_path(); }

}  // namespace test_support
