// A target that disappears during the run: after its plan and its backup, as the engine opens
// it (the store's seam for a server path that changes while it is opened). The run runs in
// this process, so the seam reaches the engine's open.
#include <functional>

#include "notes/fault_injection.h"
#include "rollout/apply_target.h"
#include "rollout/backup_file.h"
#include "rollout/settings_file.h"
#include "rollout_fixture.h"
#include "test_support/files.h"

namespace rollout_test {
namespace {

namespace seams = notes::testing;

constexpr const char *kServer = "CN=Mail01/O=Acme";
constexpr const char *kTarget = "apps/target.nsf";
constexpr const char *kMoved = "moved/target.nsf";

struct Vanishing {
    const char *name;
    seams::OpeningStep step;
    // Takes the target away; returns where its database went, empty when it is gone.
    std::function<std::string(const fs::path &data)> takeAway;
};
void PrintTo(const Vanishing &c, std::ostream *os) { *os << c.name; }

// The server's folder is the workstation's data folder, so the plan and the backup read the
// same file the engine opens through the server.
class VanishingTargetTest : public RolloutTest, public ::testing::WithParamInterface<Vanishing> {
public:
    VanishingTargetTest() : RolloutTest({{kServer, "data"}}) {}

    rollout::ApplyRequest Request() const
    {
        rollout::ApplyRequest request = ApplyRequestFor(std::string(kServer) + "!!" + kTarget);
        request.options.forms.mode = rollout::FormChoice::Mode::All;
        request.options.settings = rollout::ReadSettingsFile(Settings());
        return request;
    }
};

TEST_P(VanishingTargetTest, FailsNamingTheTargetAndLeavesEverythingAsItWas)
{
    const Vanishing &c = GetParam();
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const std::string templateBefore = Snapshot(kTemplatePath);
    const std::string targetBefore = Snapshot(kTarget);
    const auto request = Request();

    std::string movedTo;
    // Rollout's own opens go through the server too: the change waits for the backup, so the
    // plan and the backup see the target and the engine's open is the one it meets.
    seams::PathChange change(
        c.step, [&] { movedTo = c.takeAway(data_); },
        [&] { return fs::exists(request.backupFile); });
    const rollout::ApplyOutcome outcome = rollout::ApplyTarget(request);
    ASSERT_TRUE(change.Ran()) << "the engine never opened the target through its server";

    const std::string label = std::string(kServer) + "!!" + kTarget;
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error.rfind(label + ": ", 0), 0u) << outcome.error;
    EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("Error getting target database"), std::string::npos)
        << outcome.error;

    // The backup of the target as it was, marked failed.
    const rollout::Backup backup = rollout::ReadBackup(request.backupFile);
    EXPECT_EQ(backup.state, rollout::RunState::Failed);
    EXPECT_FALSE(backup.entries.empty());
    EXPECT_TRUE(backup.after.empty());

    // Nothing was made at the target's path, the database that moved away is as it was, and
    // the template too.
    EXPECT_FALSE(fs::exists(data_ / kTarget));
    if (!movedTo.empty()) {
        EXPECT_EQ(Snapshot(movedTo), targetBefore);
    }
    EXPECT_EQ(Snapshot(kTemplatePath), templateBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, VanishingTargetTest,
    ::testing::Values(Vanishing{"RemovedOnceItsPathIsChecked", seams::OpeningStep::Checked,
                                [](const fs::path &data) {
                                    fs::remove(data / kTarget);
                                    return std::string();
                                }},
                      Vanishing{"MovedAwayAsItIsOpened", seams::OpeningStep::Descriptor,
                                [](const fs::path &data) {
                                    fs::create_directories((data / kMoved).parent_path());
                                    fs::rename(data / kTarget, data / kMoved);
                                    return std::string(kMoved);
                                }}),
    [](const ::testing::TestParamInfo<Vanishing> &info) { return info.param.name; });

}  // namespace
}  // namespace rollout_test
