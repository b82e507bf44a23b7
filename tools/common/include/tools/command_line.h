// The command-line tools' parser: splits a command's words into positional arguments, options
// with a value and switches, following the syntax the command declares.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

// A call that does not fit the command line: exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandSyntax {
    std::size_t minArguments = 0;
    std::size_t maxArguments = 0;           // SIZE_MAX: any number
    std::vector<std::string> valueOptions;  // "--title": takes a value, may repeat
    std::vector<std::string> switches;      // "--remove": no value
    // Value options whose value may be "" ("--title ''" is a database without a title). Any
    // other empty value, and any empty positional argument, names nothing and is refused.
    std::vector<std::string> emptyValueOptions;
};

class CommandLine {
public:
    std::vector<std::string> arguments;

    bool Has(const std::string &option) const { return options_.count(option) != 0; }
    // The last value given; nullopt when the option is absent.
    std::optional<std::string> Value(const std::string &option) const;
    // Every value given, in order.
    std::vector<std::string> Values(const std::string &option) const;

private:
    friend CommandLine ParseCommandLine(const std::vector<std::string> &words,
                                        const CommandSyntax &syntax);
    void Add(const std::string &option, const std::string &value)
    {
        options_[option].push_back(value);
    }

    std::map<std::string, std::vector<std::string>> options_;
};

// Accepts "--name value" and "--name=value"; "--" ends the options. Throws UsageError, also
// for an empty argument or option value the syntax does not allow.
// Words with a single leading dash (-Default-) are positional.
CommandLine ParseCommandLine(const std::vector<std::string> &words, const CommandSyntax &syntax);

}  // namespace tools
