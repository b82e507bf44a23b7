// `--version` of every program: one line with the suite's version, and nothing else started.
#include <gtest/gtest.h>

#include "suite_version.h"
#include "test_support/program_folder.h"
#include "test_support/program_run.h"

namespace {

using test_support::ProgramFolder;
using test_support::RunProgram;

// Each program is run with --version as its only argument and must exit 0, print nothing on stderr
// and print exactly one stdout line: its name, a space, the version and a newline. The literals
// join at compile time, so OUTFITTER_VERSION must expand to a string literal.
TEST(VersionTest, EveryProgramPrintsTheSuiteVersion)
{
    for (const char *program :
         {"DbOutfitter", "dboutfitter-cli", "nsfadmin", "regsvr", "reg", "comcall"}) {
        const auto run = RunProgram(ProgramFolder() / program, {"--version"});
        EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
        EXPECT_EQ(run.out, std::string(program) + " " OUTFITTER_VERSION "\n");
        EXPECT_EQ(run.err, "") << program;
    }
}

TEST(VersionTest, VersionAmongOtherArgumentsIsLeftToTheProgram)
{
    const struct {
        const char *program;
        std::vector<std::string> arguments;
    } cases[] = {
        {"nsfadmin", {"list", "--version"}},
        {"regsvr", {"--version", "x.dll"}},
        {"dboutfitter-cli", {"status", "--version"}},
    };
    // Here --version is not the sole argument, so each program must not answer it with its version
    // line: the run must fail and stdout must lack the version followed by a newline.
    for (const auto &c : cases) {
        const auto run = RunProgram(ProgramFolder() / c.program, c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.program;
        EXPECT_EQ(run.out.find(OUTFITTER_VERSION "\n"), std::string::npos) << c.program;
    }
}

}  // namespace
