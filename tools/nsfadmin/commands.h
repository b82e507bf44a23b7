// nsfadmin's commands: parses a command line, runs it and reports errors.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace nsfadmin {

// words are the arguments after the program name. Returns the exit status: 0 done,
// 1 failure (one line on err), 2 usage error.
int runNsfadmin(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace nsfadmin
