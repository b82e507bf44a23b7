// Names and files that are not what they seem: target names holding line breaks or direction
// overrides, a file name Notes reads as a folder and a file, and a backup that is a link to a
// device.
#include "rollout_fixture.h"
#include "test_support/files.h"

namespace rollout_test {
namespace {

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One line per target, whatever its name holds; the name as escapes where it would not show.
TEST_F(RolloutTest, OkLinesShowOddNamesAsEscapesOnOneLine)
{
    CreateTemplate();
    CreateFreshTarget("apps/odd/new\nline.nsf");
    CreateFreshTarget("apps/odd/txt.\xE2\x80\xAEgnp.nsf");
    const auto run = Cli({"apply", kTemplatePath, "apps/odd", "--backup-dir", backups_.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[0], "ok apps/odd/new\\nline.nsf");
    EXPECT_EQ(lines[1], "ok apps/odd/txt.\\u{202E}gnp.nsf");
}

// Notes reads "q\"uote\\back.nsf" as the file back.nsf in the folder q"uote: the database that
// name reaches is another one, and it must not be changed in the listed file's place.
TEST_F(RolloutTest, AFileNameNotesReadsAsAnotherFileIsRefusedAndNothingElseIsTouched)
{
    CreateTemplate();
    CreateFreshTarget("apps/bs/q\"uote\\back.nsf");
    CreateFreshTarget("apps/bs/q\"uote/back.nsf");
    const std::string listedBefore = Snapshot("apps/bs/q\"uote\\back.nsf");
    const auto run = Cli({"apply", kTemplatePath, "apps/bs", "--backup-dir", backups_.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.err,
        "dboutfitter-cli: apps/bs/q\"uote\\back.nsf: Notes reads this name as another file (" +
            (data_ / "apps/bs/q\"uote/back.nsf").string() +
            "), since a '\\' separates folders in Notes names; rename the file\n");
    EXPECT_NE(run.out.find("1 of 2 targets outfitted"), std::string::npos) << run.out;
    EXPECT_EQ(Snapshot("apps/bs/q\"uote\\back.nsf"), listedBefore);
}

// A backup folder is read as found: a ".backup" that leads to a device or a folder is no
// backup, and status goes on with the others.
TEST_F(RolloutTest, StatusSkipsBackupsThatAreNoRegularFiles)
{
    constexpr const char *kTarget = "apps/target.nsf";
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const auto run = Cli({"apply", kTemplatePath, kTarget, "--backup-dir", backups_.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path later = backups_ / "copied-in";
    fs::create_directories(later / "folder.backup");
    fs::create_symlink("/dev/zero", later / "0001-apps_target.nsf.backup");

    const auto status = Cli({"status", kTarget, "--backup-dir", backups_.string()});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    EXPECT_NE(status.out.find(BackupOf(kTarget).string() + " (run complete)"), std::string::npos)
        << status.out;
}

}  // namespace
}  // namespace rollout_test
