// Applying to targets that already carry some or all of the design: the plan calls each
// element by what apply does to it, and apply rewrites exactly the elements that differ from
// the template, so a target that is up to date is not written to at all.
#include <QJsonArray>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "notes/fault_injection.h"
#include "rollout/apply_target.h"
#include "rollout/tavo_design.h"
#include "rollout_fixture.h"
#include "test_support/files.h"

namespace rollout_test {
namespace {

constexpr const char *kTarget = "apps/target.nsf";
constexpr const char *kOlderTemplate = "older.ntf";

// Where each of the eleven elements is and how often it was saved: an element apply kept
// has both unchanged.
using ElementStates = std::map<std::string, std::pair<NOTEID, uint32_t>>;

// Elements missing from the database get no entry, so the map's size counts the elements present.
ElementStates StatesOf(const admin::Database &db)
{
    ElementStates states;
    for (const auto &element : rollout::TavoElements())
        if (const auto found = db.FindDesignNote(element.kind, element.name))
            states[element.name] = {found->id, found->sequence};
    return states;
}

// Applies with forms and settings, the report printed as JSON.
class OutfittingTest : public RolloutTest {
public:
    // Settings() rewrites settings.txt on every call. The words in more go after the standard
    // options.
    test_support::ProgramRun Apply(const std::string &templatePath = kTemplatePath,
                                   std::vector<std::string> more = {}) const
    {
        std::vector<std::string> words{"apply",        templatePath,     kTarget,    "--forms",
                                       "all",          "--settings",     Settings(), "--json",
                                       "--backup-dir", backups_.string()};
        words.insert(words.end(), more.begin(), more.end());
        return Cli(words);
    }

    // A failed assertion here returns only from Outfit. The caller goes on with its setup, but the
    // test is already marked failed.
    void Outfit(const std::string &templatePath = kTemplatePath) const
    {
        const auto run = Apply(templatePath);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    }
};

// build creates the target; the template is already in place when it runs.
struct TargetCase {
    const char *name;
    std::function<void(OutfittingTest &)> build;
    std::set<std::string> added;     // the plan says "add"
    std::set<std::string> replaced;  // "replace"; every other element "same"
};

void PrintTo(const TargetCase &c, std::ostream *os) { *os << c.name; }

class RolloutIdempotenceTest : public OutfittingTest,
                               public ::testing::WithParamInterface<TargetCase> {};

std::set<std::string> AllElements()
{
    std::set<std::string> names;
    for (const auto &element : rollout::TavoElements())
        names.insert(element.name);
    return names;
}

// Returns the empty object when there are no lines, so the callers' value lookups give defaults
// instead of crashing.
QJsonObject OnlyLine(const test_support::ProgramRun &run)
{
    const auto lines = JsonLines(run.out);
    EXPECT_EQ(lines.size(), 1u) << run.out << run.err;
    return lines.empty() ? QJsonObject() : lines.front();
}

// A case counts as rewritten if its element is new or its note ID or save count changed. That set
// must equal what the plan called add or replace. A second plan must find nothing left to do.
TEST_P(RolloutIdempotenceTest, ApplyRewritesExactlyTheElementsThatDiffer)
{
    const TargetCase &c = GetParam();
    CreateTemplate();
    c.build(*this);
    const ElementStates before = StatesOf(OpenDatabase(kTarget));

    const auto plan = OnlyLine(Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all",
                                    "--settings", Settings().string()}));
    std::set<std::string> added, replaced;
    for (const auto &value : plan.value("elements").toArray()) {
        const auto element = value.toObject();
        const std::string name = element.value("name").toString().toStdString();
        const std::string action = element.value("action").toString().toStdString();
        if (action == "add") {
            added.insert(name);
        } else if (action == "replace") {
            replaced.insert(name);
        } else {
            EXPECT_EQ(action, "same") << name;
        }
    }
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(replaced, c.replaced);
    // Every case expects changes, including the one whose elements are all the same: there only
    // the settings profile differs.
    EXPECT_TRUE(plan.value("changes").toBool());

    const auto report = OnlyLine(Apply());
    EXPECT_EQ(report.value("result").toString(), "ok");
    EXPECT_TRUE(report.value("changed").toBool());

    const ElementStates after = StatesOf(OpenDatabase(kTarget));
    EXPECT_EQ(after.size(), AllElements().size());
    std::set<std::string> rewritten;
    // An element present before with the same ID and sequence was not written by the apply.
    for (const auto &[name, state] : after)
        if (!before.count(name) || before.at(name) != state) rewritten.insert(name);
    std::set<std::string> differing = c.added;
    differing.insert(c.replaced.begin(), c.replaced.end());
    EXPECT_EQ(rewritten, differing);

    const auto again = OnlyLine(Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all",
                                     "--settings", Settings().string()}));
    EXPECT_FALSE(again.value("changes").toBool()) << again.value("elements").toArray().size();
    // The profile is compared on its own, apart from the elements.
    EXPECT_EQ(again.value("profile").toObject().value("action").toString(), "same");
}

void Fresh(OutfittingTest &t) { t.CreateFreshTarget(kTarget); }

// Outfitted by this build, then changed only where the run does not look: a setting.
void OutfittedThenSettingChanged(OutfittingTest &t)
{
    t.CreateFreshTarget(kTarget);
    t.Outfit();
    auto db = t.OpenDatabase(kTarget);
    auto profile = db.ProfileDocument(rollout::kSettingsProfile);
    profile.SetItem(admin::Item::Text("RDActive", "0"));
    profile.Save();
}

// Outfitted from a template whose elements carry an earlier build.
void OutfittedByAnOlderBuild(OutfittingTest &t)
{
    fs::copy_file(TAVO_NTF_PATH, t.data_ / kOlderTemplate);
    auto older = t.OpenDatabase(kOlderTemplate);
    for (const auto &summary : older.Notes()) {
        auto note = older.OpenNote(summary.id);
        const admin::Item *build = note.FindItem(rollout::kTemplateBuildItem);
        if (!build) continue;
        admin::Item earlier = *build;
        earlier.texts = {"0.9.0"};
        note.SetItem(earlier);
        note.Save();
    }
    t.CreateFreshTarget(kTarget);
    t.Outfit(kOlderTemplate);
}

void PartlyOutfitted(OutfittingTest &t)
{
    t.CreateFreshTarget(kTarget);
    t.Outfit();
    auto db = t.OpenDatabase(kTarget);
    // Deletes one agent and one script library, which the plan must then mark as add.
    db.DeleteNote(db.FindDesignNote(admin::NoteKind::Agent, "Tavo Setup")->id);
    db.DeleteNote(db.FindDesignNote(admin::NoteKind::ScriptLibrary, "TavoMultiLang")->id);
}

void OneElementEditedByHand(OutfittingTest &t)
{
    t.CreateFreshTarget(kTarget);
    t.Outfit();
    auto db = t.OpenDatabase(kTarget);
    auto form = db.OpenNote(db.FindDesignNote(admin::NoteKind::Form, "Tavo Desc")->id);
    // One added item makes this form differ from the template, while every other element stays the
    // same.
    form.SetItem(admin::Item::Text("$HelpText", "Edited here"));
    form.Save();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RolloutIdempotenceTest,
    ::testing::Values(
        TargetCase{"New", Fresh, AllElements(), {}},
        TargetCase{"OutfittedThenSettingChanged", OutfittedThenSettingChanged, {}, {}},
        TargetCase{"OutfittedByAnOlderBuild", OutfittedByAnOlderBuild, {}, AllElements()},
        TargetCase{"PartlyOutfitted", PartlyOutfitted, {"Tavo Setup", "TavoMultiLang"}, {}},
        TargetCase{"OneElementEditedByHand", OneElementEditedByHand, {}, {"Tavo Desc"}}),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return info.param.name; });

// Compares the target file byte for byte before and after apply, so even a save that changes
// nothing would be caught.
TEST_F(OutfittingTest, UpToDateTargetIsNotWrittenAndNeedsNoBackup)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    Outfit();
    const std::string bytes = test_support::ReadFile(data_ / kTarget);

    const auto plan = OnlyLine(Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all",
                                    "--settings", Settings().string()}));
    EXPECT_FALSE(plan.value("changes").toBool());
    for (const auto &value : plan.value("elements").toArray())
        EXPECT_EQ(value.toObject().value("action").toString(), "same");

    const auto run = Apply();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto report = OnlyLine(run);
    EXPECT_EQ(report.value("result").toString(), "unchanged");
    EXPECT_FALSE(report.value("changed").toBool());
    // An unchanged run writes no backup and reports an empty path.
    EXPECT_EQ(report.value("backup").toString(), "");
    EXPECT_EQ(test_support::ReadFile(data_ / kTarget), bytes);

    // Without --json the line says so too.
    const auto text = Cli({"apply", kTemplatePath, kTarget, "--forms", "all", "--settings",
                           Settings().string(), "--backup-dir", backups_.string()});
    EXPECT_NE(text.out.find("unchanged " + std::string(kTarget)), std::string::npos) << text.out;
}

TEST_F(OutfittingTest, ForceRunsEveryStepOnAnUpToDateTarget)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    Outfit();
    // The profile's save count is used to show that force saved the settings again.
    const auto profileBefore =
        OpenDatabase(kTarget).ProfileDocument(rollout::kSettingsProfile).Summary().sequence;

    // Force makes a backup even though nothing differs.
    const auto report = OnlyLine(Apply(kTemplatePath, {"--force"}));
    EXPECT_EQ(report.value("result").toString(), "ok");
    EXPECT_TRUE(report.value("changed").toBool());
    EXPECT_TRUE(fs::exists(report.value("backup").toString().toStdString()));
    EXPECT_GT(OpenDatabase(kTarget).ProfileDocument(rollout::kSettingsProfile).Summary().sequence,
              profileBefore);
}

// Maps each element name to its action. A duplicate name keeps the last action.
std::map<std::string, std::string> ElementActions(const QJsonObject &plan)
{
    std::map<std::string, std::string> actions;
    for (const auto &value : plan.value("elements").toArray())
        actions[value.toObject().value("name").toString().toStdString()] =
            value.toObject().value("action").toString().toStdString();
    return actions;
}

// Whether any note of the database carries an item of that name.
bool AnyNoteHolds(const admin::Database &db, const std::string &item)
{
    for (const auto &summary : db.Notes())
        if (db.OpenNote(summary.id).FindItem(item)) return true;
    return false;
}

// Force turns every same into replace. Each element must get a new note, and the engine's log must
// contain one success line per element.
TEST_F(OutfittingTest, ForceReplacesEveryElementThatReadsTheSame)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    Outfit();
    const ElementStates before = StatesOf(OpenDatabase(kTarget));

    const auto plan = OnlyLine(Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all",
                                    "--settings", Settings().string(), "--force"}));
    for (const auto &[name, action] : ElementActions(plan))
        EXPECT_EQ(action, "replace") << name;

    const auto report = OnlyLine(Apply(kTemplatePath, {"--force"}));
    EXPECT_EQ(report.value("result").toString(), "ok");
    EXPECT_TRUE(report.value("changed").toBool());
    const ElementStates after = StatesOf(OpenDatabase(kTarget));
    ASSERT_EQ(after.size(), before.size());
    for (const auto &[name, state] : after)
        EXPECT_NE(state.first, before.at(name).first) << name << " kept its note";

    // The engine's log says so as for any replacement.
    const std::string log = test_support::ReadFile(report.value("log").toString().toStdString());
    std::size_t replaced = 0;
    // Counts the matches without overlap, each search starting one character past the last hit.
    for (auto at = log.find("exists. Deleting and creating new one...  Successful.");
         at != std::string::npos;
         at = log.find("exists. Deleting and creating new one...  Successful.", at + 1))
        ++replaced;
    EXPECT_EQ(replaced, after.size()) << log;

    // The copies read as the template's: up to date again.
    const auto again = OnlyLine(Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all",
                                     "--settings", Settings().string()}));
    EXPECT_FALSE(again.value("changes").toBool());
}

// The first element the engine deletes cannot be: it stays where it was, and reads as it did.
TEST_F(OutfittingTest, AForcedElementThatCannotBeReplacedStaysAsItWas)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    Outfit();
    const ElementStates before = StatesOf(OpenDatabase(kTarget));

    rollout::ApplyRequest request = ApplyRequestFor(kTarget);
    request.options.force = true;
    rollout::ApplyOutcome outcome;
    {
        const notes::testing::FailingWrites failing(
            data_ / kTarget,
            {notes::testing::WriteKind::NoteDelete, notes::testing::WriteFault::DiskFull, "", 1});
        outcome = rollout::ApplyTarget(request);
        EXPECT_EQ(failing.Failed(), 1);
    }
    EXPECT_FALSE(outcome.ok);

    const auto db = OpenDatabase(kTarget);
    // No note may keep the replace marker item after the failed run.
    EXPECT_FALSE(AnyNoteHolds(db, "$DbOutfitterReplace"));
    const ElementStates after = StatesOf(db);
    const auto kept = std::count_if(after.begin(), after.end(), [&](const auto &element) {
        return before.at(element.first).first == element.second.first;
    });
    // At least the element whose delete failed keeps its original note.
    EXPECT_GE(kept, 1);
    // Every element, the one kept included, reads as the template's.
    const auto plan = OnlyLine(Cli({"plan", kTemplatePath, kTarget, "--json"}));
    for (const auto &[name, action] : ElementActions(plan))
        EXPECT_EQ(action, "same") << name;
}

// With --keep-existing, the hand-edited form is reported as keep instead of replace, so the plan
// has no changes. Apply then reports unchanged and leaves every element's ID and sequence as they
// were.
TEST_F(OutfittingTest, KeepExistingKeepsAnEditedElementAndCallsItKeep)
{
    CreateTemplate();
    OneElementEditedByHand(*this);
    const ElementStates before = StatesOf(OpenDatabase(kTarget));

    const auto plan = OnlyLine(Cli({"plan", kTemplatePath, kTarget, "--json", "--forms", "all",
                                    "--settings", Settings().string(), "--keep-existing"}));
    std::map<std::string, std::string> actions;
    for (const auto &value : plan.value("elements").toArray())
        actions[value.toObject().value("name").toString().toStdString()] =
            value.toObject().value("action").toString().toStdString();
    EXPECT_EQ(actions.at("Tavo Desc"), "keep");
    EXPECT_EQ(actions.at("Tavo Admin"), "same");
    // Nothing else differs: the run has nothing to do.
    EXPECT_FALSE(plan.value("changes").toBool());

    const auto report = OnlyLine(Apply(kTemplatePath, {"--keep-existing"}));
    EXPECT_EQ(report.value("result").toString(), "unchanged");
    EXPECT_EQ(StatesOf(OpenDatabase(kTarget)), before);
}

}  // namespace
}  // namespace rollout_test
