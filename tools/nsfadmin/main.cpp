// nsfadmin: the administrator's command-line tool over the Notes client stand-in.
#include "commands.h"

#include <iostream>

#include "suite_version.h"

int main(int argc, char **argv)
{
    if (suite::PrintedVersion(argc, argv, "nsfadmin")) return 0;
    const std::vector<std::string> words(argv + 1, argv + argc);
    const int status = nsfadmin::runNsfadmin(words, std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : 1;
}
