// The run folder in a backup folder other accounts may write to: made new, private and with a
// name no one can guess, and every file in it made new, never written through a link.
#include <sys/stat.h>

#include <regex>

#include "rollout/backup_file.h"
#include "rollout/run_folder.h"
#include "rollout_fixture.h"
#include "test_support/files.h"
#include "test_support/temp_folder.h"

namespace rollout_test {
namespace {

constexpr const char *kTarget = "apps/target.nsf";

unsigned ModeOf(const fs::path &path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST_F(RolloutTest, TheRunFolderIsPrivateUnguessableAndItsFilesAreTheRunsOwn)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const auto run = Cli({"apply", kTemplatePath, kTarget, "--settings", Settings().string(),
                          "--backup-dir", backups_.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<fs::path> folders;
    for (const auto &entry : fs::directory_iterator(backups_))
        folders.push_back(entry.path());
    ASSERT_EQ(folders.size(), 1u);
    const std::string name = folders[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex("run-[0-9]{8}T[0-9]{6}Z-[0-9]+-[0-9a-f]{16}")))
        << name;
    EXPECT_EQ(ModeOf(folders[0]), 0700u);
    for (const auto &entry : fs::directory_iterator(folders[0])) {
        EXPECT_TRUE(entry.is_regular_file() && !entry.is_symlink()) << entry.path();
        EXPECT_EQ(ModeOf(entry.path()), 0600u) << entry.path();
    }
}

// A link left where the backup's new copy is written leads the write elsewhere: the link is
// removed and the copy made new beside it; the file it led to keeps its bytes.
TEST(RunFolderFilesTest, NeverWriteThroughALinkOrOverAFileThatIsThere)
{
    const test_support::TempFolder folder;
    const fs::path victim = folder.Path() / "victim.txt";
    test_support::WriteFile(victim, "the administrator's own file\n");
    const fs::path backupFile = folder.Path() / "0001-apps_x.nsf.backup";
    fs::create_symlink(victim, backupFile.string() + ".new");

    rollout::Backup backup;
    backup.targetPath = "apps/x.nsf";
    rollout::WriteBackup(backupFile, backup);
    EXPECT_EQ(test_support::ReadFile(victim), "the administrator's own file\n");
    EXPECT_EQ(rollout::ReadBackup(backupFile).targetPath, "apps/x.nsf");
    EXPECT_FALSE(fs::exists(fs::symlink_status(backupFile.string() + ".new")));

    const fs::path linked = folder.Path() / "report.jsonl";
    fs::create_symlink(victim, linked);
    EXPECT_THROW(rollout::NewFile{linked}, std::system_error);
    EXPECT_THROW(rollout::NewFile{victim}, std::system_error);
    EXPECT_EQ(test_support::ReadFile(victim), "the administrator's own file\n");
}

TEST(RunFolderFilesTest, ARunFolderIsMadeNewEachTime)
{
    const test_support::TempFolder folder;
    const fs::path first = rollout::MakeRunFolder(folder.Path() / "shared");
    const fs::path second = rollout::MakeRunFolder(folder.Path() / "shared");
    EXPECT_NE(first, second);
    EXPECT_EQ(ModeOf(first), 0700u);
}

}  // namespace
}  // namespace rollout_test
