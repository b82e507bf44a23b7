// One run at a time per database: a run finds a target another process holds and leaves it
// alone, naming the holder, and a database named twice (through a hard link, or a path with
// "..") is one target.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "rollout_fixture.h"

namespace rollout_test {
namespace {

constexpr const char *kTarget = "apps/target.nsf";

// Holds a database as another run of the suite holds it while it works.
class HeldByAnotherRun {
public:
    explicit HeldByAnotherRun(const fs::path &file) : descriptor_(::open(file.c_str(), O_RDONLY))
    {
        EXPECT_GE(descriptor_, 0);
        EXPECT_EQ(::flock(descriptor_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldByAnotherRun() { ::close(descriptor_); }
    HeldByAnotherRun(const HeldByAnotherRun &) = delete;
    HeldByAnotherRun &operator=(const HeldByAnotherRun &) = delete;

private:
    int descriptor_;
};

TEST_F(RolloutTest, ARunLeavesATargetAnotherRunHoldsAloneAndNamesTheHolder)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const std::string before = Snapshot(kTarget);
    const std::string holder =
        "another run holds this database (process " + std::to_string(::getpid());
    {
        const HeldByAnotherRun held(data_ / kTarget);
        const auto apply = Cli({"apply", kTemplatePath, kTarget, "--forms", "all", "--backup-dir",
                                (root_ / "refused-run").string()});
        EXPECT_EQ(apply.exitCode, 1);
        EXPECT_NE(apply.err.find("apps/target.nsf: " + holder), std::string::npos) << apply.err;
        EXPECT_EQ(Snapshot(kTarget), before);
    }

    const auto apply =
        Cli({"apply", kTemplatePath, kTarget, "--forms", "all", "--backup-dir", backups_.string()});
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    const fs::path backup = BackupOf(kTarget);
    {
        const HeldByAnotherRun held(data_ / kTarget);
        const auto rollback = Cli({"rollback", backup.string()});
        EXPECT_EQ(rollback.exitCode, 1);
        EXPECT_NE(rollback.err.find(holder), std::string::npos) << rollback.err;
    }
    const auto rollback = Cli({"rollback", backup.string()});
    ASSERT_EQ(rollback.exitCode, 0) << rollback.err;
    EXPECT_EQ(Snapshot(kTarget), before);
}

TEST_F(RolloutTest, ADatabaseNamedTwiceIsOneTarget)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    fs::create_hard_link(data_ / kTarget, data_ / "apps/hard-link.nsf");
    const std::vector<std::string> names{kTarget, "apps/hard-link.nsf",
                                         "./apps/../apps/target.nsf"};

    std::vector<std::string> plan{"plan", kTemplatePath, "--json"};
    plan.insert(plan.end(), names.begin(), names.end());
    const auto planned = Cli(plan);
    ASSERT_EQ(planned.exitCode, 0) << planned.err;
    EXPECT_EQ(JsonLines(planned.out).size(), 1u) << planned.out;

    std::vector<std::string> apply{"apply", kTemplatePath, "--backup-dir", backups_.string()};
    apply.insert(apply.end(), names.begin(), names.end());
    const auto applied = Cli(apply);
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_NE(applied.out.find("1 of 1 targets outfitted"), std::string::npos) << applied.out;

    // Whichever name status is given, it finds the backup the run made.
    for (const auto &name : names) {
        const auto status = Cli({"status", name, "--backup-dir", backups_.string()});
        ASSERT_EQ(status.exitCode, 0) << status.err;
        EXPECT_NE(status.out.find("(run complete)"), std::string::npos) << name << status.out;
    }
}

}  // namespace
}  // namespace rollout_test
