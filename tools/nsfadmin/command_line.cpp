/*
 * Parses a command's words against a CommandSyntax. Words that do not start with "--" become
 * positional arguments, and known switches and value options are recorded by name, keeping the
 * order in which they are given. The argument count is checked once all words are read.
 * CommandLine keeps a list of values for each option name; value() returns the last one and
 * values() returns them all.
 */
#include "command_line.h"

#include "tool_errors.h"

#include <algorithm>

namespace nsfadmin {

std::optional<std::string> CommandLine::value(const std::string &option) const
{
    const auto found = options_.find(option);
    if (found == options_.end()) return std::nullopt;
    // add() pushes a value whenever it creates a key, so the list is never empty here and back()
    // is the value given last.
    return found->second.back();
}

std::vector<std::string> CommandLine::values(const std::string &option) const
{
    const auto found = options_.find(option);
    // Returns a copy, which is an empty list when the option never appeared.
    return found == options_.end() ? std::vector<std::string>{} : found->second;
}

namespace {

bool contains(const std::vector<std::string> &list, const std::string &word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string> &words, const CommandSyntax &syntax)
{
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        // Only "--" words are options: a single dash starts positional words like -Default-.
        if (optionsEnded || word.rfind("--", 0) != 0) {
            line.arguments.push_back(word);
            continue;
        }
        // Only the first "--" is consumed; a later "--" is then a positional argument.
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // The name ends at the first "=": "--acl=CN=A/O=B=6" gives the name "--acl" and the value
        // "CN=A/O=B=6".
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (contains(syntax.switches, name)) {
            if (equals != std::string::npos) throw UsageError("option " + name + " takes no value");
            // A switch is stored with an empty value so that has() reports it.
            line.add(name, {});
        } else if (contains(syntax.valueOptions, name)) {
            if (equals != std::string::npos) {
                line.add(name, word.substr(equals + 1));
            } else if (i + 1 < words.size()) {
                // The next word is taken whatever it looks like: "--title --acl" sets the title to
                // "--acl".
                line.add(name, words[++i]);
            } else {
                throw UsageError("option " + name + " needs a value");
            }
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    // The count is checked only after all words are read, so words after "--" count too.
    if (line.arguments.size() < syntax.minArguments) throw UsageError("missing arguments");
    if (line.arguments.size() > syntax.maxArguments) throw UsageError("too many arguments");
    return line;
}

}  // namespace nsfadmin
