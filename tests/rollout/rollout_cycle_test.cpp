// Targets in the states administrators meet, through plan, apply, plan again, rollback: the
// plan says what happens, apply does it, the second plan finds it done, and rollback gives
// back a database that reads exactly as before.
#include <QJsonArray>

#include <functional>
#include <map>

#include "rollout_fixture.h"

namespace rollout_test {
namespace {

constexpr const char *kTarget = "apps/target.nsf";

// One target state: build runs after the template is made, and the remaining fields are what the
// first plan must report for it.
struct TargetState {
    const char *name;
    std::function<void(RolloutTest &)> build;
    const char *adminFormAction;  // the plan's action for the form 'Tavo Admin'
    const char *scriptAction;
    std::map<std::string, std::string> formActions;  // chosen form -> "insert" or "holds"
    const char *diffExcerpt;  // a line the script's diff shows; "" when there is no diff
};

// Lets gtest print a state by its name instead of its raw bytes.
void PrintTo(const TargetState &state, std::ostream *os) { *os << state.name; }

class RolloutCycleTest : public RolloutTest, public ::testing::WithParamInterface<TargetState> {};

// The --json plan must print exactly one JSON line; on none, an empty object is returned so later
// lookups fail as mismatches instead of crashing.
QJsonObject PlanOf(const test_support::ProgramRun &run)
{
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto plans = JsonLines(run.out);
    EXPECT_EQ(plans.size(), 1u) << run.out;
    return plans.empty() ? QJsonObject() : plans.front();
}

// Maps each entry's key field to its "action"; a later entry with the same key overwrites an
// earlier one, and missing fields read as empty strings.
std::map<std::string, std::string> Actions(const QJsonArray &list, const char *key)
{
    std::map<std::string, std::string> actions;
    for (const auto &value : list)
        actions[value.toObject().value(key).toString().toStdString()] =
            value.toObject().value("action").toString().toStdString();
    return actions;
}

TEST_P(RolloutCycleTest, PlanApplyPlanAgainAndRollBackToTheOriginal)
{
    const TargetState &state = GetParam();
    CreateTemplate();
    state.build(*this);
    // Taken before plan runs, so it checks both that plan writes nothing and that rollback
    // restores this exact state.
    const std::string original = Snapshot(kTarget);
    const std::string settings = Settings().string();

    const auto plan = PlanOf(
        Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all", "--settings", settings}));
    const auto elements = Actions(plan.value("elements").toArray(), "name");
    // at throws if the plan has no entry for 'Tavo Admin', which fails the test.
    EXPECT_EQ(elements.at("Tavo Admin"), state.adminFormAction);
    const auto script = plan.value("script").toObject();
    EXPECT_EQ(script.value("action").toString().toStdString(), state.scriptAction);
    // With an empty excerpt find returns 0, so states without a diff pass this check.
    EXPECT_NE(script.value("diff").toString().toStdString().find(state.diffExcerpt),
              std::string::npos)
        << script.value("diff").toString().toStdString();
    EXPECT_EQ(Actions(plan.value("forms").toArray(), "name"), state.formActions);
    // TavoDescs must be these two values, in this order, in every state.
    EXPECT_EQ(plan.value("profile").toObject().value("items").toObject().value("TavoDescs"),
              QJsonArray({"Invoice", "Contract"}));
    EXPECT_TRUE(plan.value("mayApply").toBool());
    EXPECT_EQ(Snapshot(kTarget), original) << "plan wrote into the target";

    // Unlike plan, apply writes a backup into backups_, which the rollback at the end uses.
    const auto apply = Cli({"apply", kTemplatePath, kTarget, "--forms", "all", "--settings",
                            settings, "--backup-dir", backups_.string()});
    ASSERT_EQ(apply.exitCode, 0) << apply.out << apply.err;
    {
        auto db = OpenDatabase(kTarget);
        const auto profile = db.ProfileDocument("Tavo Nastavitve");
        ASSERT_NE(profile.Id(), 0u);
        // After apply, MSSInfoServer holds one empty text and RDName the mail-in path.
        EXPECT_EQ(profile.FindItem("MSSInfoServer")->texts, std::vector<std::string>{""});
        EXPECT_EQ(profile.FindItem("RDName")->texts, std::vector<std::string>{"mailin/tavo.nsf"});
    }

    // Run without --settings but with --keep-existing; every element must read "same", the script
    // "already patched" and every form "holds".
    const auto again = PlanOf(
        Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all", "--keep-existing"}));
    // The elements now read as the template's.
    for (const auto &[name, action] : Actions(again.value("elements").toArray(), "name"))
        EXPECT_EQ(action, "same") << name;
    EXPECT_EQ(again.value("script").toObject().value("action").toString(), "already patched");
    for (const auto &[name, action] : Actions(again.value("forms").toArray(), "name"))
        EXPECT_EQ(action, "holds") << name;

    const auto rollback = Cli({"rollback", BackupOf(kTarget).string()});
    ASSERT_EQ(rollback.exitCode, 0) << rollback.err;
    EXPECT_EQ(Snapshot(kTarget), original);
}

// The target just as CreateFreshTarget makes it.
void Fresh(RolloutTest &test) { test.CreateFreshTarget(kTarget); }

void AlreadyOutfitted(RolloutTest &test)
{
    auto &t = test;
    t.CreateFreshTarget(kTarget);
    // Without settings: the profile is what is left to do (an up-to-date target is left
    // alone, with nothing to roll back).
    const auto run =
        t.Cli({"apply", kTemplatePath, kTarget, "--forms", "all", "--backup-dir", "earlier-run"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
}

void ElementChangedLocally(RolloutTest &test)
{
    auto &t = test;
    t.CreateFreshTarget(kTarget);
    auto db = t.OpenDatabase(kTarget);
    // Gives 'Tavo Admin' local content, so the plan must replace it rather than add it.
    RolloutTest::AddElement(db, notes::admin::NoteKind::Form, "Tavo Admin",
                            "Changed here: the approval field");
}

void NoDatabaseScript(RolloutTest &test)
{
    auto &t = test;
    t.CreateFreshTarget(kTarget);
    // Without a database script the template's script is copied, so no diff is expected.
    t.OpenDatabase(kTarget).RemoveDatabaseScript();
}

void ScriptWithoutInitialize(RolloutTest &test)
{
    auto &t = test;
    t.CreateFreshTarget(kTarget);
    // The script has only Options, Forward and Declarations sections, so the patch must add a Sub
    // Initialize.
    t.OpenDatabase(kTarget).SetDatabaseScript(
        "'++LotusScript Development Environment:2:5:(Options):0:74\n"
        "Option Public\n"
        "\n"
        "'++LotusScript Development Environment:2:5:(Forward):0:1\n"
        "\n"
        "'++LotusScript Development Environment:2:5:(Declarations):0:10\n"
        "Dim count As Integer\n");
}

void FormsWithAndWithoutTheSubform(RolloutTest &test)
{
    auto &t = test;
    auto db = t.CreateDatabase(kTarget, "Mixed");
    // Order lacks the subform and Invoice has it, so the plan inserts into Order only and Invoice
    // holds.
    RolloutTest::AddForm(db, "Order", false);
    RolloutTest::AddForm(db, "Invoice", true);
    db.SetDatabaseScript(kTargetScript);
}

// Each row gives the state's name, its builder, the 'Tavo Admin' and script actions, the per-form
// actions and a diff excerpt.
INSTANTIATE_TEST_SUITE_P(States, RolloutCycleTest,
                         ::testing::Values(TargetState{"Fresh",
                                                       Fresh,
                                                       "add",
                                                       "patch",
                                                       {{"Order", "insert"}, {"Invoice", "insert"}},
                                                       "+Use \"TavoGlobSprem\""},
                                           TargetState{"AlreadyOutfitted",
                                                       AlreadyOutfitted,
                                                       "same",
                                                       "already patched",
                                                       {{"Order", "holds"}, {"Invoice", "holds"}},
                                                       ""},
                                           TargetState{"ElementChangedLocally",
                                                       ElementChangedLocally,
                                                       "replace",
                                                       "patch",
                                                       {{"Order", "insert"}, {"Invoice", "insert"}},
                                                       "+\tTavoDatabaseOpen"},
                                           TargetState{"NoDatabaseScript",
                                                       NoDatabaseScript,
                                                       "add",
                                                       "copied from the template",
                                                       {{"Order", "insert"}, {"Invoice", "insert"}},
                                                       ""},
                                           TargetState{"ScriptWithoutInitialize",
                                                       ScriptWithoutInitialize,
                                                       "add",
                                                       "patch",
                                                       {{"Order", "insert"}, {"Invoice", "insert"}},
                                                       "+Sub Initialize"},
                                           TargetState{"FormsWithAndWithoutTheSubform",
                                                       FormsWithAndWithoutTheSubform,
                                                       "add",
                                                       "patch",
                                                       {{"Order", "insert"}, {"Invoice", "holds"}},
                                                       "+Declare Sub Terminate"}),
                         [](const ::testing::TestParamInfo<TargetState> &info) {
                             // Test names come from each state's name, e.g.
                             // States/RolloutCycleTest.PlanApplyPlanAgainAndRollBackToTheOriginal/Fresh.
                             return info.param.name;
                         });

}  // namespace
}  // namespace rollout_test
