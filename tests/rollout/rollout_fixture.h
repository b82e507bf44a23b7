// A temporary workstation per test with a template and targets built through the
// administration API, dboutfitter-cli run as a user runs it, and a snapshot of a database's
// notes to tell whether anything in it changed.
#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>

#include <filesystem>
#include <string>
#include <vector>

#include "notes/admin.h"
#include "rollout/apply_target.h"
#include "test_support/program_run.h"
#include "test_support/temp_workstation.h"

namespace rollout_test {

namespace fs = std::filesystem;
namespace admin = notes::admin;

constexpr const char *kUser = "CN=Ana Admin/O=Acme";
constexpr const char *kTemplatePath = "tavo.ntf";

// A script in the script editor's layout with Options, (Forward), Declarations and
// Initialize sections, no Terminate.
extern const char *const kTargetScript;
// The ten settings, valid.
extern const char *const kSettings;

// The helpers are public so that tables of cases can build their targets with them.
class RolloutTest : public ::testing::Test {
public:
    RolloutTest() = default;
    // A workstation that also knows these servers.
    explicit RolloutTest(const std::vector<test_support::WorkstationServer> &servers)
        : workstation_{kUser, servers}
    {}
    void SetUp() override;

    admin::Database CreateDatabase(const std::string &path, const std::string &title,
                                   int level = LNACCESSLEVEL_MANAGER) const;
    admin::Database OpenDatabase(const std::string &path) const;
    // The built Tavo design template without the design elements named in leaveOut.
    void CreateTemplate(const std::vector<std::string> &leaveOut = {}) const;
    static NOTEID AddElement(admin::Database &db, admin::NoteKind kind, const std::string &title,
                             const std::string &bodyText);
    static NOTEID AddForm(admin::Database &db, const std::string &title, bool withClientSubform);
    // A target as administrators have them: two forms without the subform and a script.
    void CreateFreshTarget(const std::string &path) const;

    // Every note's class, flags and items (IDs left out, since a restored note may get a new
    // one), sorted: equal snapshots mean the database reads the same.
    std::string Snapshot(const std::string &path) const;

    test_support::ProgramRun Cli(const std::vector<std::string> &arguments) const;
    // An apply of the template to a target of this workstation (a path under its data folder,
    // or "SERVER!!path"), run in this process: default options, the backup and the log in the
    // temporary folder.
    rollout::ApplyRequest ApplyRequestFor(const std::string &target) const;
    fs::path WriteSettings(const std::string &text) const;
    fs::path Settings() const { return WriteSettings(kSettings); }
    // The run report of the newest apply, one object per target.
    std::vector<QJsonObject> Report() const;
    // The backup the newest run wrote for a target.
    fs::path BackupOf(const std::string &target) const;

    const test_support::TempWorkstation workstation_{kUser};
    const fs::path root_ = workstation_.Root();
    const fs::path data_ = workstation_.DataFolder();
    const fs::path backups_ = root_ / "backups";
};

// One JSON object a line.
std::vector<QJsonObject> JsonLines(const std::string &text);

}  // namespace rollout_test
