// Bad input of every kind: one line on stderr naming the target, exit status 1, and the
// target exactly as it was.
#include <functional>

#include "notes/fault_injection.h"
#include "rollout_fixture.h"
#include "test_support/files.h"

namespace rollout_test {
namespace {

constexpr const char *kTarget = "apps/target.nsf";

// One bad-input case: each builds its own workstation, so cases share nothing but the fixture's
// setup.
struct BadInput {
    // Used as the test name's suffix and by PrintTo, so it must be unique and a valid identifier.
    const char *name;
    // Builds the workstation and returns the command line to run.
    std::function<std::vector<std::string>(RolloutTest &)> prepare;
    // Compared through StateOf before and after the run; it may not exist, as for the missing
    // database.
    const char *target;  // the database that must stay as it was
    // Matched as a substring of stderr, not as the whole line.
    const char *error;   // what the error line says
};

// gtest prints a parameter through this; without it, a failure would dump the struct's raw bytes.
void PrintTo(const BadInput &input, std::ostream *os) { *os << input.name; }

// The notes of a database, or the bytes of a file that is none.
std::string StateOf(RolloutTest &test, const std::string &path)
{
    try {
        return test.Snapshot(path);
    } catch (LNSTATUS) {
        return test_support::ReadFile(test.data_ / path);
    }
}

class BadInputTest : public RolloutTest, public ::testing::WithParamInterface<BadInput> {};

// A complete apply of all forms with the fixture's default settings and backup folder; target may
// be a database path or an "@" list file.
std::vector<std::string> Apply(RolloutTest &test, const std::string &target)
{
    return {"apply",
            kTemplatePath,
            target,
            "--forms",
            "all",
            "--settings",
            test.Settings().string(),
            "--backup-dir",
            test.backups_.string()};
}

// Makes a valid template and a fresh target first, so the settings text is the only thing at
// fault.
std::vector<std::string> ApplyWithSettings(RolloutTest &test, const std::string &settings)
{
    test.CreateTemplate();
    test.CreateFreshTarget(kTarget);
    return {"apply",
            kTemplatePath,
            kTarget,
            "--settings",
            test.WriteSettings(settings).string(),
            "--backup-dir",
            test.backups_.string()};
}

std::string SettingsWith(const std::string &from, const std::string &to)
{
    // from must occur in kSettings, otherwise std::string::replace throws std::out_of_range; only
    // its first occurrence is replaced.
    std::string text = kSettings;
    text.replace(text.find(from), from.size(), to);
    return text;
}

// An outfitted target and the backup of its run.
std::string Outfitted(RolloutTest &test)
{
    test.CreateTemplate();
    test.CreateFreshTarget(kTarget);
    const auto run = test.Cli(Apply(test, kTarget));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return test.BackupOf(kTarget).string();
}

TEST_P(BadInputTest, FailsInOneLineNamingTheTargetAndChangesNothing)
{
    const BadInput &input = GetParam();
    const auto arguments = input.prepare(*this);
    // Without a file at the target there is no before-state to compare, and the comparison at the
    // end is skipped.
    const bool exists = fs::exists(data_ / input.target);
    const std::string before = exists ? StateOf(*this, input.target) : std::string();

    const auto run = Cli(arguments);

    EXPECT_EQ(run.exitCode, 1) << run.out;
    // The first newline must be the last character, so stderr holds exactly one line; the next
    // check keeps it from being empty.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(input.error), std::string::npos) << run.err;
    if (exists) {
        EXPECT_EQ(StateOf(*this, input.target), before);
    }
}

// Test names come from each case's name, e.g. Cases/BadInputTest.DamagedDatabase.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"MissingDatabase",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     return Apply(t, "apps/missing.nsf");
                 },
                 "apps/missing.nsf", "apps/missing.nsf: File does not exist"},
        BadInput{"DamagedDatabase",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     // A file of arbitrary bytes at a .nsf path, which must be reported as damaged
                     // rather than opened.
                     test_support::WriteFile(t.data_ / "apps/damaged.nsf", "PK\3\4 not a database");
                     return Apply(t, "apps/damaged.nsf");
                 },
                 "apps/damaged.nsf",
                 "apps/damaged.nsf: The file is not a Notes database or is damaged"},
        BadInput{"ForeignDatabase",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     notes::testing::WriteForeignDatabase(t.data_ / "apps/foreign.nsf");
                     return Apply(t, "apps/foreign.nsf");
                 },
                 "apps/foreign.nsf",
                 "apps/foreign.nsf: The file is not a Notes database or is damaged"},
        BadInput{"NoManagerAccess",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     t.CreateFreshTarget(kTarget);
                     // The user is set to Designer, one level short of the Manager access the
                     // expected message asks for.
                     t.OpenDatabase(kTarget).SetAclEntry({kUser, LNACCESSLEVEL_DESIGNER});
                     return Apply(t, kTarget);
                 },
                 kTarget, "apps/target.nsf: you are not Manager of the target"},
        BadInput{"TemplateLacksAnElement",
                 [](RolloutTest &t) {
                     // As the expected message shows, this template is built without the form
                     // 'Tavo UN'.
                     t.CreateTemplate({"Tavo UN"});
                     t.CreateFreshTarget(kTarget);
                     return Apply(t, kTarget);
                 },
                 kTarget, "apps/target.nsf: the template lacks the form 'Tavo UN'"},
        BadInput{"UnknownFormChosen",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     t.CreateFreshTarget(kTarget);
                     // No --settings is given; Receipt is a form the fresh target lacks, so the
                     // form list alone is at fault.
                     return std::vector<std::string>{
                         "apply",        kTemplatePath,      kTarget, "--forms", "Order,Receipt",
                         "--backup-dir", t.backups_.string()};
                 },
                 kTarget, "apps/target.nsf: the target has no form \"Receipt\""},
        BadInput{"SettingsWithAnUnknownItem",
                 [](RolloutTest &t) {
                     return ApplyWithSettings(t, std::string(kSettings) + "Colour=blue\n");
                 },
                 kTarget, "line 13: unknown item \"Colour\""},
        BadInput{
            "SettingsWithAMissingItem",
            [](RolloutTest &t) { return ApplyWithSettings(t, SettingsWith("RDActive=1\n", "")); },
            kTarget, "the item RDActive is missing"},
        BadInput{"SettingsWithABadFlag",
                 [](RolloutTest &t) {
                     // A flag takes only 0 or 1; the word "yes" must be quoted back in the
                     // message.
                     return ApplyWithSettings(t, SettingsWith("TavoLang=1", "TavoLang=yes"));
                 },
                 kTarget, "TavoLang must be 0 or 1, not \"yes\""},
        BadInput{"SettingsWithAnItemTwice",
                 [](RolloutTest &t) {
                     // Appending a second RDName line makes the item appear twice in one file.
                     return ApplyWithSettings(t, std::string(kSettings) + "RDName=other\n");
                 },
                 kTarget, "RDName is given twice"},
        BadInput{"TemplateAsItsOwnTarget",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     // Target and template are the same path, so the state checked unchanged is
                     // the template's own.
                     return Apply(t, kTemplatePath);
                 },
                 kTemplatePath, "tavo.ntf: the target is the template itself"},
        BadInput{"SettingsFromADevice",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     t.CreateFreshTarget(kTarget);
                     // /dev/zero reads without end; the settings file must be refused for not
                     // being a regular file instead of read.
                     return std::vector<std::string>{
                         "apply",        kTemplatePath,      kTarget, "--settings", "/dev/zero",
                         "--backup-dir", t.backups_.string()};
                 },
                 kTarget, "/dev/zero is not a regular file"},
        BadInput{"ListFileFromADevice",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     t.CreateFreshTarget(kTarget);
                     // The "@" prefix makes the argument a list file, so the device check must
                     // also hold for list files.
                     return Apply(t, "@/dev/zero");
                 },
                 kTarget,
                 "@/dev/zero: the list file cannot be read: /dev/zero is not a regular file"},
        BadInput{"ListFilesThatExpandWithoutEnd",
                 [](RolloutTest &t) {
                     t.CreateTemplate();
                     t.CreateFreshTarget(kTarget);
                     // Outer names inner 2000 times and inner names the target 1000 times: fully
                     // expanded that is 2,000,000 target names, but the limit of 1000 list files
                     // read is passed long before, on the reads of inner.
                     const fs::path inner = t.root_ / "inner.lst", outer = t.root_ / "outer.lst";
                     std::string names, lists;
                     for (int n = 0; n < 1000; ++n)
                         names += std::string(kTarget) + "\n";
                     for (int n = 0; n < 2000; ++n)
                         lists += "@" + inner.string() + "\n";
                     test_support::WriteFile(inner, names);
                     test_support::WriteFile(outer, lists);
                     return Apply(t, "@" + outer.string());
                 },
                 kTarget, "more than 1000 list files are read"},
        BadInput{"SettingsWithANulInAName",
                 [](RolloutTest &t) {
                     // The length argument 13 keeps the embedded NUL; without it the string would
                     // end at "Colo". The message must show the NUL escaped as \x00.
                     return ApplyWithSettings(t, std::string(kSettings) +
                                                     std::string("Colo\0ur=blue\n", 13));
                 },
                 kTarget, "line 13: unknown item \"Colo\\x00ur\""},
        BadInput{"BackupOfAnotherDatabase",
                 [](RolloutTest &t) {
                     // The old path now holds a different database, which rollback must recognise
                     // instead of restoring over it.
                     const std::string backup = Outfitted(t);
                     fs::remove(t.data_ / kTarget);
                     t.CreateDatabase(kTarget, "A new database at the old path");
                     return std::vector<std::string>{"rollback", backup};
                 },
                 kTarget, "apps/target.nsf: the database there is another one"},
        BadInput{"DamagedBackup",
                 [](RolloutTest &t) {
                     const std::string backup = Outfitted(t);
                     std::string bytes = test_support::ReadFile(backup);
                     // Flips one bit of the middle byte, so the backup keeps its length but not
                     // its content.
                     bytes[bytes.size() / 2] ^= 0x20;
                     test_support::WriteFile(backup, bytes);
                     return std::vector<std::string>{"rollback", backup};
                 },
                 kTarget, "is damaged or truncated"},
        BadInput{"TruncatedBackup",
                 [](RolloutTest &t) {
                     const std::string backup = Outfitted(t);
                     const std::string bytes = test_support::ReadFile(backup);
                     // Drops the last 30 bytes, so the backup is shorter than written.
                     test_support::WriteFile(backup, bytes.substr(0, bytes.size() - 30));
                     return std::vector<std::string>{"rollback", backup};
                 },
                 kTarget, "is damaged or truncated"},
        BadInput{"TargetChangedSinceTheRun",
                 [](RolloutTest &t) {
                     // A form is edited after the apply, so rollback must find the target changed
                     // and name that form.
                     const std::string backup = Outfitted(t);
                     auto db = t.OpenDatabase(kTarget);
                     auto form =
                         db.OpenNote(db.FindDesignNote(admin::NoteKind::Form, "Tavo Admin")->id);
                     form.SetItem(admin::Item::Text("Comment", "changed after the run"));
                     form.Save();
                     return std::vector<std::string>{"rollback", backup};
                 },
                 kTarget, "apps/target.nsf: changed since the run (form 'Tavo Admin')"}),
    [](const ::testing::TestParamInfo<BadInput> &info) { return info.param.name; });

// A settings file is checked before any target is touched: not even a backup is written.
TEST_F(RolloutTest, BadSettingsLeaveNoRunBehind)
{
    // TavoLang=2 is invalid, and the file lacks the other items too; the settings check must fail
    // before any backup folder is created.
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const auto run =
        Cli({"apply", kTemplatePath, kTarget, "--settings", WriteSettings("TavoLang=2\n").string(),
             "--backup-dir", backups_.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(fs::exists(backups_));
}

// Usage errors are exit status 2, also before anything is read.
TEST_F(RolloutTest, UsageErrorsExitWithTwo)
{
    // Covers no arguments, an unrecognised command word, too few operands, --jobs with 0 or
    // without a value, an unknown option and one option given twice.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"deploy", "tavo.ntf"},
        {"plan", "tavo.ntf"},
        {"apply", "tavo.ntf", "apps", "--jobs", "0"},
        {"apply", "tavo.ntf", "apps", "--jobs"},
        {"rollback"},
        {"status", "apps", "--colour"},
        {"apply", "tavo.ntf", "apps", "--forms", "all", "--forms", "none"},
        {"status", "apps", "--backup-dir", "a", "--backup-dir", "b"},
    };
    for (const auto &arguments : cases) {
        const auto run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments) << run.err;
        // The first newline must be the last character, so each usage error is a single line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

}  // namespace
}  // namespace rollout_test
