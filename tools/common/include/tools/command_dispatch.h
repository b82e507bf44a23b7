// The frame of a tool's command dispatch: the first word picks a command of the tool's table
// and the rest is parsed by that command's syntax. No word, an unknown word and a call that does
// not fit are usage errors: one line naming the tool, exit status 2. A help word
// (suite::IsHelpWord) prints the usage.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "suite_version.h"
#include "tools/command_line.h"
#include "tools/one_line.h"

namespace tools {

// Runs `run(command, line)` for the command (with `name` and `syntax`) the first word names,
// and returns its exit status. A UsageError from the parser or from `run` is reported here;
// anything else `run` throws passes on.
template <class Command, class Run>
int DispatchCommand(std::string_view tool, std::string_view usage,
                    const std::vector<Command> &commands, const std::vector<std::string> &words,
                    std::ostream &out, std::ostream &err, const Run &run)
{
    if (words.empty()) {
        err << tool << ": no command given; see " << tool << " --help\n";
        return 2;
    }
    if (suite::IsHelpWord(words[0])) {
        out << usage;
        return 0;
    }
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command &c) { return words[0] == c.name; });
    if (command == commands.end()) {
        err << tool << ": unknown command \"" << words[0] << "\"; see " << tool << " --help\n";
        return 2;
    }
    try {
        return run(*command, ParseCommandLine({words.begin() + 1, words.end()}, command->syntax));
    } catch (const UsageError &error) {
        err << tool << ' ' << command->name << ": " << OneLine(error.what()) << "; see " << tool
            << " --help\n";
        return 2;
    }
}

}  // namespace tools
