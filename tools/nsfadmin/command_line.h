// Splits a command's arguments into positional arguments, options with a value and switches,
// following the syntax the command declares.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nsfadmin {

struct CommandSyntax {
    std::size_t minArguments = 0;
    std::size_t maxArguments = 0;
    std::vector<std::string> valueOptions;  // "--title": takes a value, may repeat
    std::vector<std::string> switches;      // "--remove": no value
    // Value options whose value may be "" ("--title ''" is a database without a title). Any
    // other empty value, and any empty positional argument, names nothing and is refused.
    std::vector<std::string> emptyValueOptions;
};

class CommandLine {
public:
    std::vector<std::string> arguments;

    bool has(const std::string &option) const { return options_.count(option) != 0; }
    // The last value given; nullopt when the option is absent.
    std::optional<std::string> value(const std::string &option) const;
    // Every value given, in order.
    std::vector<std::string> values(const std::string &option) const;

    void add(const std::string &option, const std::string &value)
    {
        options_[option].push_back(value);
    }

private:
    std::map<std::string, std::vector<std::string>> options_;
};

// Accepts "--name value" and "--name=value"; "--" ends the options. Throws UsageError, also
// for an empty argument or option value the syntax does not allow.
// Words with a single leading dash (-Default-) are positional.
CommandLine parseCommandLine(const std::vector<std::string> &words, const CommandSyntax &syntax);

}  // namespace nsfadmin
