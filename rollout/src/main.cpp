// dboutfitter-cli: the headless rollout of the Tavo design to many databases.
#include <filesystem>
#include <iostream>

#include "rollout/cli.h"
#include "suite_version.h"

int main(int argc, char **argv)
{
    if (suite::PrintedVersion(argc, argv, "dboutfitter-cli")) return 0;
    const std::vector<std::string> words(argv + 1, argv + argc);
    // apply starts this very program again as its workers.
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const int status = rollout::RunCli(words, std::cout, std::cerr, error ? argv[0] : program);
    std::cout.flush();
    return std::cout ? status : 1;
}
