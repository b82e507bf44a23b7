// The dispatch frame the tools share: which words reach a command, and how the others end.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "tools/command_dispatch.h"

namespace {

struct Command {
    const char *name;
    tools::CommandSyntax syntax;
};

const std::vector<Command> kCommands{{"greet", {1, 1, {"--times"}, {}, {}}},
                                     {"fail", {0, 0, {}, {}, {}}}};

// Each case gives the words after the tool's name and expects an exit status plus exact text on
// the output and error streams. Status 0 goes with a chosen command or a help request, and status
// 2 goes with any call that ends in a usage error.
TEST(CommandDispatchTest, PicksTheCommandOrEndsWithItsOneLine)
{
    // One dispatch call: the words after the tool's name, the status DispatchCommand must return
    // and the exact text each stream must end up holding.
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string out, err;
    };
    // All four help spellings print the usage text on the output stream. A missing or unknown
    // command ends with one line that names the tool and points at --help. The UsageError thrown
    // by fail comes out on one line, with its newline turned into a space and "tool fail: " in
    // front.
    const Case cases[] = {
        {{"greet", "Ana", "--times=2"}, 0, "greet Ana 2\n", ""},
        {{"--help"}, 0, "usage\n", ""},
        {{"help"}, 0, "usage\n", ""},
        {{"-h"}, 0, "usage\n", ""},
        {{"/?"}, 0, "usage\n", ""},
        {{}, 2, "", "tool: no command given; see tool --help\n"},
        {{"wave"}, 2, "", "tool: unknown command \"wave\"; see tool --help\n"},
        {{"greet"}, 2, "", ""},  // the parser's own line, checked below
        {{"fail"}, 2, "", "tool fail: refused on two lines; see tool --help\n"},
    };
    for (const Case &c : cases) {
        // The empty case has no first word to label the trace with, so it shows "(none)" and never
        // indexes an empty vector.
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0]);
        // Fresh streams for each case, so no text from an earlier case can show up in a later one.
        std::ostringstream out, err;
        const int status =
            tools::DispatchCommand("tool", "usage\n", kCommands, c.words, out, err,
                                   [&](const Command &command, const tools::CommandLine &line) {
                                       // A UsageError from the command itself must be reported
                                       // just like the parser's own refusals: status 2 and a
                                       // single line on the error stream.
                                       if (std::string(command.name) == "fail")
                                           throw tools::UsageError("refused on\ntwo lines");
                                       // For "greet Ana --times=2" this writes "greet Ana 2";
                                       // without --times, value_or gives "1".
                                       out << command.name << ' ' << line.arguments[0] << ' '
                                           << line.Value("--times").value_or("1") << '\n';
                                       return 0;
                                   });
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.out, out.str());
        // Bare "greet" fails in the parser, whose wording is checked in the parser's own test, so
        // here only the prefix is checked. rfind(prefix, 0) returns 0 only when err starts with
        // "tool greet: ".
        if (c.words == std::vector<std::string>{"greet"})
            EXPECT_EQ(0u, err.str().rfind("tool greet: ", 0)) << err.str();
        else
            EXPECT_EQ(c.err, err.str());
    }
}

// Only UsageError is turned into an exit status; any other exception from a command must leave
// DispatchCommand unchanged.
TEST(CommandDispatchTest, OtherFailuresOfTheCommandPassOn)
{
    std::ostringstream out, err;
    EXPECT_THROW(tools::DispatchCommand("tool", "", kCommands, {"fail"}, out, err,
                                        [](const Command &, const tools::CommandLine &) -> int {
                                            throw std::runtime_error("disk full");
                                        }),
                 std::runtime_error);
    // The escaping exception must not have printed anything on the way out.
    EXPECT_EQ("", err.str());
}

}  // namespace
