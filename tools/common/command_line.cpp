/*
 * Splits a command's words into "--" options and positional arguments by a per-command syntax, and
 * checks them, throwing UsageError for any broken rule. ParseCommandLine builds the CommandLine;
 * Value and Values then read the options it stored, keyed by their full "--name" spelling, where a
 * repeated option keeps every value given.
 */
#include "tools/command_line.h"

#include <algorithm>

namespace tools {

// Gives nullopt for an absent option and the last value for a repeated one.
std::optional<std::string> CommandLine::Value(const std::string &option) const
{
    const auto found = options_.find(option);
    if (found == options_.end()) return std::nullopt;
    return found->second.back();
}

std::vector<std::string> CommandLine::Values(const std::string &option) const
{
    const auto found = options_.find(option);
    return found == options_.end() ? std::vector<std::string>{} : found->second;
}

namespace {

bool Contains(const std::vector<std::string> &list, const std::string &word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string> &words, const CommandSyntax &syntax)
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
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // The split is at the first "=", so "--set=a=b" gives the name "--set" and the value
        // "a=b".
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (Contains(syntax.switches, name)) {
            if (equals != std::string::npos) throw UsageError("option " + name + " takes no value");
            line.Add(name, {});
        } else if (Contains(syntax.valueOptions, name)) {
            if (equals != std::string::npos) {
                line.Add(name, word.substr(equals + 1));
            } else if (i + 1 < words.size()) {
                // The next word is taken as the value even if it starts with "--": "--title --x"
                // gives the value "--x".
                line.Add(name, words[++i]);
            } else {
                throw UsageError("option " + name + " needs a value");
            }
            // Checks the value just added, whether it came after "=" or as the next word.
            if (line.Value(name)->empty() && !Contains(syntax.emptyValueOptions, name))
                throw UsageError("option " + name + " needs a non-empty value");
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    // The counts cover positional words only, including those after "--".
    if (line.arguments.size() < syntax.minArguments) throw UsageError("missing arguments");
    if (line.arguments.size() > syntax.maxArguments) throw UsageError("too many arguments");
    // An empty word would otherwise reach the file system as "the current folder" or as a
    // raw "Invalid argument".
    const auto empty = std::find(line.arguments.begin(), line.arguments.end(), std::string());
    if (empty != line.arguments.end())
        throw UsageError("argument " + std::to_string(empty - line.arguments.begin() + 1) +
                         " is empty");
    return line;
}

}  // namespace tools
