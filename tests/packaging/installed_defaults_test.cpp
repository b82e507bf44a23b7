// An installed program without NOTES_INI: it names the per-user workstation that is missing,
// `nsfadmin workstation` makes it, and then the programs work on it.
#include <gmock/gmock.h>

#include "test_support/program_folder.h"
#include "test_support/program_run.h"
#include "test_support/temp_folder.h"

namespace {

using test_support::ProgramFolder;
using test_support::RunProgram;
using ::testing::HasSubstr;

TEST(InstalledDefaultsTest, PerUserWorkstationIsNamedMadeAndUsed)
{
    const test_support::TempFolder home;
    const test_support::RunOptions user{
        {}, {{"NOTES_INI", ""}, {"XDG_DATA_HOME", (home.Path() / "data").string()}}};
    const auto workstation = home.Path() / "data" / "outfitter" / "workstation";

    const auto missing =
        RunProgram(ProgramFolder() / "dboutfitter-cli", {"status", "apps/orders.nsf"}, user);
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_THAT(missing.err, HasSubstr("'nsfadmin workstation' makes one"));

    const auto made = RunProgram(ProgramFolder() / "nsfadmin", {"workstation"}, user);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_THAT(made.out, HasSubstr("export NOTES_INI='" + (workstation / "notes.ini").string()));

    const auto status =
        RunProgram(ProgramFolder() / "dboutfitter-cli", {"status", "apps/orders.nsf"}, user);
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_THAT(status.out, HasSubstr("Tavo design: no"));

    // The folder is the user's now: a second demo workstation is not written over it.
    const auto again = RunProgram(ProgramFolder() / "nsfadmin", {"workstation"}, user);
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(workstation / "data" / "apps" / "orders.nsf"));
}

}  // namespace
