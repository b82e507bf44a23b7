// --shard K/N: the shards of one list are disjoint, together hold every target, and each
// takes every N-th target of the sorted list, so machines that share a list agree on it.
#include "rollout_fixture.h"

namespace rollout_test {
namespace {

class RolloutShardTest : public RolloutTest {};

std::vector<std::string> PlannedTargets(const test_support::ProgramRun &run)
{
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> targets;
    for (const auto &plan : JsonLines(run.out))
        targets.push_back(plan.value("target").toString().toStdString());
    return targets;
}

TEST_F(RolloutShardTest, ShardsSplitTheSortedListEveryNth)
{
    CreateTemplate();
    // Named out of order, and in two folders, so the order comes from sorting.
    for (const char *path : {"b/t3.nsf", "a/t2.nsf", "b/t1.nsf", "a/t5.nsf", "a/t4.nsf"})
        CreateFreshTarget(path);
    const auto shard = [this](const char *share) {
        return PlannedTargets(Cli({"plan", kTemplatePath, "b", "a", "--json", "--shard", share}));
    };
    EXPECT_EQ(shard("1/2"), (std::vector<std::string>{"a/t2.nsf", "a/t5.nsf", "b/t3.nsf"}));
    EXPECT_EQ(shard("2/2"), (std::vector<std::string>{"a/t4.nsf", "b/t1.nsf"}));
    EXPECT_EQ(shard("1/1").size(), 5u);
    // More shards than targets: the last ones are empty, and that is no failure.
    EXPECT_EQ(shard("5/7"), (std::vector<std::string>{"b/t3.nsf"}));
    EXPECT_TRUE(shard("6/7").empty());
}

TEST_F(RolloutShardTest, AppliedShardsReportEveryTargetOnce)
{
    CreateTemplate();
    for (const char *path : {"apps/t1.nsf", "apps/t2.nsf", "apps/t3.nsf"})
        CreateFreshTarget(path);
    std::vector<std::string> reported;
    for (const char *share : {"1/2", "2/2"}) {
        const auto run = Cli({"apply", kTemplatePath, "apps", "--json", "--shard", share,
                              "--backup-dir", backups_.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const auto &line : JsonLines(run.out)) {
            reported.push_back(line.value("target").toString().toStdString());
            EXPECT_EQ(line.value("result").toString(), "ok");
        }
    }
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{"apps/t1.nsf", "apps/t2.nsf", "apps/t3.nsf"}));
}

TEST_F(RolloutShardTest, MalformedSharesAreUsageErrors)
{
    CreateTemplate();
    CreateFreshTarget("apps/t1.nsf");
    for (const char *share : {"0/2", "3/2", "2", "1/0", "a/b", "1/2/3", "-1/2", "/2", "1/"}) {
        const auto run = Cli({"plan", kTemplatePath, "apps", "--shard", share});
        EXPECT_EQ(run.exitCode, 2) << share << ": " << run.err;
        EXPECT_NE(run.err.find("--shard"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace rollout_test
