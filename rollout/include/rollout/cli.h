// dboutfitter-cli: plan, apply, rollback and status over many targets.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace rollout {

// words: the command line without the program name. program: this program's own file, which
// apply starts again as its workers. Returns the exit status: 0 done, 1 failure, 2 usage.
int RunCli(const std::vector<std::string> &words, std::ostream &out, std::ostream &err,
           const std::filesystem::path &program);

}  // namespace rollout
