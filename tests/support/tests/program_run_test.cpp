// Tool runs: exit codes, the two output streams kept apart, the environment and folder given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/program_folder.h"
#include "test_support/program_run.h"
#include "test_support/temp_folder.h"

namespace {

// The script is a single argument to /bin/sh -c, so quoting and redirection are the shell's work.
test_support::ProgramRun Shell(const std::string &script,
                               const test_support::RunOptions &options = {})
{
    return test_support::RunProgram("/bin/sh", {"-c", script}, options);
}

TEST(RunProgram, KeepsExitCodeAndBothStreamsApart)
{
    const test_support::ProgramRun run = Shell("printf 'out\\n'; printf 'err' >&2; exit 3");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "out\n");
    EXPECT_EQ(run.err, "err");

    // One MiB on each stream checks that the file capture keeps large output whole on both.
    const std::string big(1 << 20, 'x');
    const test_support::ProgramRun large = Shell("head -c 1048576 /dev/zero | tr '\\0' x; "
                                                 "head -c 1048576 /dev/zero | tr '\\0' x >&2");
    EXPECT_EQ(large.exitCode, 0);
    EXPECT_EQ(large.out, big);
    EXPECT_EQ(large.err, big);
}

TEST(RunProgram, PassesArgumentsAsGivenWithoutAShell)
{
    // After the script "sh" becomes $0 and the rest $1 onward, passed verbatim; printf repeats its
    // format per argument, so the empty one prints as [].
    const test_support::ProgramRun run = test_support::RunProgram(
        "/bin/sh", {"-c", "printf '[%s]' \"$@\"", "sh", "a b", "'q'", "$HOME", ""});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "[a b]['q'][$HOME][]");
}

TEST(RunProgram, AddsVariablesAndRunsInTheGivenFolder)
{
    const test_support::TempFolder folder("support-test");
    const test_support::ProgramRun run =
        Shell("printf '%s|%s|%s' \"$OUTFITTER_A\" \"$HOME\" \"$(pwd -P)\"",
              {folder.Path(), {{"OUTFITTER_A", "one"}, {"HOME", "/elsewhere"}}});
    // pwd -P prints the physical folder, so it is compared with the canonical path rather than the
    // one the temporary folder was given.
    EXPECT_EQ(run.out, "one|/elsewhere|" + std::filesystem::canonical(folder.Path()).string());
}

TEST(RunProgram, SaysWhenTheProgramCannotRunOrDidNotExit)
{
    // 127 is the code the child exits with when execve fails.
    EXPECT_EQ(test_support::RunProgram(test_support::ProgramFolder() / "no-such-tool", {}).exitCode,
              127);
    // The shell kills itself with a signal and never exits normally, so RunProgram reports -1.
    EXPECT_EQ(Shell("kill -KILL $$").exitCode, -1);
}

TEST(ProgramFolder, HoldsTheRunningProgram)
{
    EXPECT_EQ(test_support::ProgramFile().parent_path(), test_support::ProgramFolder());
    // Holds only while the test program is built under the name support_tests.
    EXPECT_EQ(test_support::ProgramFile().filename(), "support_tests");
}

}  // namespace
