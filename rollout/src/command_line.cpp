/*
 * Splits a command's words into switches, valued options and plain arguments against a
 * CommandSyntax, and ParsedCommand then answers what was given. Any malformed word ends the parse
 * with a UsageError rather than being skipped.
 */
#include "rollout/command_line.h"

#include <algorithm>

namespace rollout {

namespace {

bool Contains(const std::vector<std::string> &list, const std::string &word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

bool ParsedCommand::Has(const std::string &name) const
{
    return Contains(switches, name) || values.count(name) != 0;
}

std::optional<std::string> ParsedCommand::Value(const std::string &name) const
{
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

ParsedCommand ParseCommand(const std::vector<std::string> &words, const CommandSyntax &syntax)
{
    ParsedCommand parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        // Only words beginning with two dashes are options, and none after a bare "--", so "-v",
        // or "--x" after "--", lands in arguments.
        if (optionsEnded || word.rfind("--", 0) != 0) {
            if (word.empty()) throw UsageError("an empty argument names nothing");
            parsed.arguments.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const auto equals = word.find('=');
        // The name stops at the first '=', so "--out=a=b" names "--out" with the value "a=b".
        const std::string name = word.substr(0, equals);
        if (Contains(syntax.switches, name)) {
            if (equals != std::string::npos) throw UsageError(name + " takes no value");
            parsed.switches.push_back(name);
        } else if (Contains(syntax.valueOptions, name)) {
            std::string value;
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else {
                if (i + 1 == words.size()) throw UsageError(name + " needs a value");
                // The next word is taken whatever it looks like: "--out --force" sets "--out" to
                // "--force".
                value = words[++i];
            }
            if (value.empty()) throw UsageError(name + " needs a value");
            // A repeated value option keeps its last value, while a repeated switch is stored
            // twice.
            parsed.values[name] = value;
        } else {
            throw UsageError("unknown option " + name);
        }
    }
    // Counts are checked only after every word, so an option error is reported first.
    if (parsed.arguments.size() < syntax.minArguments) throw UsageError("too few arguments");
    if (parsed.arguments.size() > syntax.maxArguments) throw UsageError("too many arguments");
    return parsed;
}

}  // namespace rollout
