// The tools' shared command-line parser: what a command's words become, and the calls it
// refuses as usage errors.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/command_line.h"

namespace {

using Words = std::vector<std::string>;

// create FILE --title T [--acl A]... ; "" is a title, not an ACL entry.
const tools::CommandSyntax kCreate{1, 1, {"--title", "--acl"}, {"--remove"}, {"--title"}};
// Any number of targets.
const tools::CommandSyntax kTargets{1, SIZE_MAX, {"--forms"}, {"--json"}, {}};

// "--title=" gives title an empty value, which kCreate allows for --title alone. --acl is accepted
// both as a separate word and after "=", and its values collect in order.
TEST(CommandLineTest, SplitsArgumentsOptionsAndSwitches)
{
    const auto line = tools::ParseCommandLine(
        {"--title=", "db.nsf", "--acl", "A=Manager", "--acl=B=Reader", "--remove"}, kCreate);
    EXPECT_EQ(line.arguments, Words{"db.nsf"});
    // An empty value still counts as given, so Value returns "" and not nullopt.
    EXPECT_EQ(line.Value("--title"), "");
    EXPECT_EQ(line.Values("--acl"), (Words{"A=Manager", "B=Reader"}));
    EXPECT_EQ(line.Value("--acl"), "B=Reader") << "the last value counts";
    EXPECT_TRUE(line.Has("--remove"));
    EXPECT_FALSE(line.Has("--json"));
    // A switch that was never passed has no value at all.
    EXPECT_EQ(line.Value("--json"), std::nullopt);
}

// "-Default-" has a single dash, so it is a plain argument. Everything after "--" is an argument
// too, even "--forms", which kTargets otherwise reads as an option.
TEST(CommandLineTest, OnlyDoubleDashWordsAreOptionsAndDoubleDashEndsThem)
{
    const auto line =
        tools::ParseCommandLine({"-Default-", "--json", "--", "--forms", "x.nsf"}, kTargets);
    EXPECT_EQ(line.arguments, (Words{"-Default-", "--forms", "x.nsf"}));
    EXPECT_TRUE(line.Has("--json"));
    // --forms came only after "--", so it was never taken as an option.
    EXPECT_FALSE(line.Has("--forms"));
}

// Each call must throw UsageError with exactly the given text. Any other exception escapes the try
// and fails the test.
TEST(CommandLineTest, RefusesCallsThatDoNotFit)
{
    const struct {
        Words words;
        const tools::CommandSyntax &syntax;
        const char *error;
    } cases[] = {
        {{}, kCreate, "missing arguments"},
        {{"a.nsf", "b.nsf"}, kCreate, "too many arguments"},
        {{"a.nsf", "--colour"}, kCreate, "unknown option --colour"},
        {{"a.nsf", "--remove=yes"}, kCreate, "option --remove takes no value"},
        {{"a.nsf", "--acl"}, kCreate, "option --acl needs a value"},
        {{"a.nsf", "--acl="}, kCreate, "option --acl needs a non-empty value"},
        {{"a.nsf", "--forms", ""}, kTargets, "option --forms needs a non-empty value"},
        {{"a.nsf", "", "c.nsf"}, kTargets, "argument 2 is empty"},
    };
    for (const auto &c : cases) {
        try {
            tools::ParseCommandLine(c.words, c.syntax);
            // Reached only when the parser accepted a call it should have refused.
            ADD_FAILURE() << ::testing::PrintToString(c.words) << " was accepted";
        } catch (const tools::UsageError &error) {
            EXPECT_STREQ(error.what(), c.error) << ::testing::PrintToString(c.words);
        }
    }
}

}  // namespace
