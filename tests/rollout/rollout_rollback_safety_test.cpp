// What a rollback may take away: only the notes the run made. A note of the user's that
// answers to an element's name is never taken for the run's copy, and a change made after a
// run, finished or not, is named and kept unless the rollback is told to discard it.
#include <QJsonArray>
#include <QJsonDocument>

#include "rollout/backup_file.h"
#include "rollout_fixture.h"

namespace rollout_test {
namespace {

constexpr const char *kTarget = "apps/target.nsf";

std::vector<std::string> ApplyArguments(RolloutTest &test)
{
    return {"apply",
            kTemplatePath,
            kTarget,
            "--forms",
            "all",
            "--settings",
            test.Settings().string(),
            "--backup-dir",
            test.backups_.string()};
}

// Two forms answer to "Tavo Desc": the engine would replace the first, and the run's copy
// could not be told from the other one. Plan names both; apply touches nothing.
TEST_F(RolloutTest, ANameTwoFormsAnswerToIsNamedByPlanAndRefusedByApply)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    {
        auto db = OpenDatabase(kTarget);
        AddElement(db, admin::NoteKind::Form, "Tavo Desc", "the user's own description form");
        AddElement(db, admin::NoteKind::Form, "Customer|Tavo Desc", "a form with that alias");
    }
    const std::string before = Snapshot(kTarget);

    const auto plan = Cli({"plan", kTemplatePath, kTarget, "--json"});
    ASSERT_EQ(plan.exitCode, 0) << plan.err;
    const auto plans = JsonLines(plan.out);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_FALSE(plans[0].value("mayApply").toBool());
    const std::string problems =
        QJsonDocument(plans[0].value("problems").toArray()).toJson().toStdString();
    EXPECT_NE(problems.find("the name of the form 'Tavo Desc' is ambiguous in the target"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("Customer|Tavo Desc"), std::string::npos) << problems;

    const auto apply = Cli(ApplyArguments(*this));
    EXPECT_EQ(apply.exitCode, 1);
    EXPECT_NE(apply.err.find("apps/target.nsf: the name of the form 'Tavo Desc' is ambiguous"),
              std::string::npos)
        << apply.err;
    EXPECT_EQ(Snapshot(kTarget), before);

    // Kept as it is, the element is not touched, and nothing is ambiguous about that.
    const auto keep = Cli({"plan", kTemplatePath, kTarget, "--json", "--keep-existing"});
    ASSERT_EQ(keep.exitCode, 0) << keep.err;
    EXPECT_TRUE(JsonLines(keep.out).at(0).value("mayApply").toBool()) << keep.out;
}

// After the run the user gives one of their forms the alias "Tavo Admin": it now answers to the
// element's name before the run's copy does, but it was there before the run, so it is the
// user's. The rollback removes the run's copy and leaves the user's form alone.
TEST_F(RolloutTest, RollbackRemovesTheRunsCopyNeverAFormThatWasThereBefore)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    // No form is chosen: the run leaves the form "Order" alone.
    const auto apply = Cli({"apply", kTemplatePath, kTarget, "--backup-dir", backups_.string()});
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    {
        auto db = OpenDatabase(kTarget);
        auto order = db.OpenNote(db.FindDesignNote(admin::NoteKind::Form, "Order")->id);
        order.SetItem(admin::Item::Text("$TITLE", "Order|Tavo Admin"));
        order.Save();
    }

    const auto rollback = Cli({"rollback", BackupOf(kTarget).string()});
    ASSERT_EQ(rollback.exitCode, 0) << rollback.err;

    const auto namesakes = OpenDatabase(kTarget).DesignNotesNamed("Tavo Admin");
    ASSERT_EQ(namesakes.size(), 1u) << "the run's copy is left";
    EXPECT_EQ(namesakes[0].title, "Order|Tavo Admin") << "the user's form was removed";
}

struct LaterChange {
    const char *name;
    bool runFinished;  // false: the closing backup was never written (killed, or a full disk)
    const char *refusal;
};
void PrintTo(const LaterChange &c, std::ostream *os) { *os << c.name; }

class LaterChangeTest : public RolloutTest, public ::testing::WithParamInterface<LaterChange> {};

// A change made after the run is named and kept; told to, the rollback discards it. A run that
// did not finish recorded nothing of how it left the notes, so every note it may have changed
// counts as changed since it began.
TEST_P(LaterChangeTest, IsNamedAndKeptUnlessTheRollbackIsToldToDiscardIt)
{
    const LaterChange &c = GetParam();
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const std::string original = Snapshot(kTarget);
    const auto apply = Cli(ApplyArguments(*this));
    ASSERT_EQ(apply.exitCode, 0) << apply.err;
    const fs::path backupFile = BackupOf(kTarget);
    if (!c.runFinished) {
        auto backup = rollout::ReadBackup(backupFile);
        backup.state = rollout::RunState::Started;
        backup.after.clear();
        rollout::WriteBackup(backupFile, backup);
    }
    {
        auto db = OpenDatabase(kTarget);
        auto order = db.OpenNote(db.FindDesignNote(admin::NoteKind::Form, "Order")->id);
        order.SetItem(admin::Item::Text("Comment", "changed after the run"));
        order.Save();
    }
    const std::string edited = Snapshot(kTarget);

    const auto refused = Cli({"rollback", backupFile.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("form 'Order'"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << refused.err;
    EXPECT_EQ(Snapshot(kTarget), edited);

    const auto discarded = Cli({"rollback", backupFile.string(), "--discard-later-changes"});
    ASSERT_EQ(discarded.exitCode, 0) << discarded.err;
    EXPECT_EQ(Snapshot(kTarget), original);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LaterChangeTest,
    ::testing::Values(LaterChange{"Complete", true, "apps/target.nsf: changed since the run ("},
                      LaterChange{"Started", false,
                                  "apps/target.nsf: the run did not finish, and these notes "
                                  "changed since it began"}),
    [](const ::testing::TestParamInfo<LaterChange> &info) { return info.param.name; });

}  // namespace
}  // namespace rollout_test
