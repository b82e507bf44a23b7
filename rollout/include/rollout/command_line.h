// Splits a command's words into positional arguments, options with a value and switches.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rollout {

// A call that does not fit the command line: exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandSyntax {
    std::size_t minArguments = 0;
    std::size_t maxArguments = 0;           // SIZE_MAX: any number
    std::vector<std::string> valueOptions;  // "--jobs 2" or "--jobs=2"
    std::vector<std::string> switches;      // "--json"
};

struct ParsedCommand {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> values;  // the last value of each option given
    std::vector<std::string> switches;

    bool Has(const std::string &name) const;
    std::optional<std::string> Value(const std::string &name) const;
};

// "--" ends the options. Throws UsageError for an unknown option, a missing or empty value,
// an empty argument and too few or too many arguments.
ParsedCommand ParseCommand(const std::vector<std::string> &words, const CommandSyntax &syntax);

}  // namespace rollout
