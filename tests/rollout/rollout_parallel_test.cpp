// Many targets at once: workers that run side by side, one target that fails without
// stopping the others, and runs killed part way that status reports and rollback undoes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "rollout_fixture.h"

extern char **environ;

namespace rollout_test {
namespace {

std::string TargetPath(const std::string &folder, int n)
{
    return folder + "/t" + std::to_string(n) + ".nsf";
}

TEST_F(RolloutTest, ParallelApplyGoesOnPastAFailingTarget)
{
    constexpr int kTargets = 8;
    constexpr int kFailing = 4;
    CreateTemplate();
    for (int n = 0; n < kTargets; ++n)
        CreateFreshTarget(TargetPath("apps/many", n));
    OpenDatabase(TargetPath("apps/many", kFailing)).SetAclEntry({kUser, LNACCESSLEVEL_EDITOR});
    const std::string failingBefore = Snapshot(TargetPath("apps/many", kFailing));

    const auto run = Cli({"apply", kTemplatePath, "apps/many", "--jobs", "2", "--forms", "all",
                          "--backup-dir", backups_.string()});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "dboutfitter-cli: apps/many/t4.nsf: you are not Manager of the target\n");
    std::map<std::string, std::string> results;
    for (const auto &line : Report())
        results[line.value("target").toString().toStdString()] =
            line.value("result").toString().toStdString();
    for (int n = 0; n < kTargets; ++n) {
        const std::string target = TargetPath("apps/many", n);
        EXPECT_EQ(results[target], n == kFailing ? "failed" : "ok") << target;
        const auto status = Cli({"status", target, "--backup-dir", backups_.string()});
        EXPECT_NE(status.out.find(n == kFailing ? "Tavo design: no"
                                                : "Tavo design: yes, template build 1.93"),
                  std::string::npos)
            << status.out;
    }
    EXPECT_EQ(Snapshot(TargetPath("apps/many", kFailing)), failingBefore);
}

// Starts the program in a process group of its own, so that it and its workers can be
// killed together, as an operator's kill of the job does.
pid_t StartInOwnGroup(const std::vector<std::string> &arguments)
{
    std::vector<std::string> words{DBOUTFITTER_CLI_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int result =
        posix_spawn(&pid, DBOUTFITTER_CLI_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    EXPECT_EQ(result, 0);
    return pid;
}

TEST_F(RolloutTest, AKilledApplyLeavesEachTargetUntouchedCompleteOrRestorable)
{
    constexpr int kTargets = 4;
    CreateTemplate();
    const auto settings = Settings().string();
    // Kills at several moments: early (mostly untouched), mid-run, late (mostly complete).
    for (const int delayMs : {120, 350, 700, 1100}) {
        const std::string folder = "apps/killed" + std::to_string(delayMs);
        std::vector<std::string> originals;
        for (int n = 0; n < kTargets; ++n) {
            CreateFreshTarget(TargetPath(folder, n));
            originals.push_back(Snapshot(TargetPath(folder, n)));
        }
        const fs::path backups = backups_ / folder;
        const pid_t pid =
            StartInOwnGroup({"apply", kTemplatePath, folder, "--jobs", "2", "--forms", "all",
                             "--settings", settings, "--backup-dir", backups.string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(-pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Workers that outlive the program's kill would still write; wait for the group.
        while (::kill(-pid, 0) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));

        for (int n = 0; n < kTargets; ++n) {
            const std::string target = TargetPath(folder, n);
            SCOPED_TRACE(target + " killed after " + std::to_string(delayMs) + " ms");
            const auto report = Cli({"status", target, "--backup-dir", backups.string()});
            ASSERT_EQ(report.exitCode, 0) << report.err;
            const auto backup = report.out.find("backup: ");
            ASSERT_NE(backup, std::string::npos) << report.out;
            if (report.out.compare(backup, 12, "backup: none") == 0) {
                EXPECT_EQ(Snapshot(target), originals[n]) << "untouched targets keep no backup";
                continue;
            }
            const auto file =
                report.out.substr(backup + 8, report.out.find(" (", backup) - backup - 8);
            const bool complete = report.out.find("(run complete)") != std::string::npos;
            if (!complete) {
                EXPECT_NE(report.out.find("the run did not finish"), std::string::npos)
                    << report.out;
            }
            auto rollback = Cli({"rollback", file});
            if (!complete && rollback.exitCode != 0) {
                // A run that did not finish: its own changes cannot be told from later ones,
                // so the rollback names them and changes nothing until told to go ahead.
                EXPECT_NE(rollback.err.find("the run did not finish, and these notes changed"),
                          std::string::npos)
                    << rollback.err;
                rollback = Cli({"rollback", file, "--discard-later-changes"});
            }
            ASSERT_EQ(rollback.exitCode, 0) << rollback.err;
            EXPECT_EQ(Snapshot(target), originals[n]);
        }
    }
}

}  // namespace
}  // namespace rollout_test
