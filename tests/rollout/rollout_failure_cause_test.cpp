// Failures that would otherwise show late or not at all: a target that cannot be written is
// named by plan, a run reports the first error it met rather than one it led to, and a run
// report that cannot be written says so.
#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "notes/fault_injection.h"
#include "rollout/apply_target.h"
#include "rollout/settings_file.h"
#include "rollout_fixture.h"
#include "tavo/log_line.h"
#include "tavo/note_id.h"
#include "test_support/files.h"

namespace rollout_test {
namespace {

constexpr const char *kTarget = "apps/target.nsf";

// The plan runs as an account that may read the target but not write it: as root, that is
// another account (root writes any file); otherwise the file is made read-only.
TEST_F(RolloutTest, PlanNamesATargetThatCannotBeWritten)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    std::vector<std::string> command{DBOUTFITTER_CLI_PATH, "plan", kTemplatePath, kTarget};
    fs::path program = command.front();
    if (::geteuid() == 0) {
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        command.insert(command.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups"});
        program = "/usr/bin/setpriv";
    } else {
        fs::permissions(data_ / kTarget, fs::perms::owner_read | fs::perms::group_read);
        command.erase(command.begin());
    }
    const auto run = test_support::RunProgram(program, command, {root_, {}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("may apply: no\n    the database file cannot be written ("),
              std::string::npos)
        << run.out;
}

// Every note write of the target fails, as on a full disk: the engine logs the element it
// could not write and goes on to the next steps, which fail in turn. The first error is the
// cause the run reports.
TEST_F(RolloutTest, ARunReportsTheFirstErrorItMet)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const std::string before = Snapshot(kTarget);
    rollout::ApplyRequest request = ApplyRequestFor(kTarget);
    request.options.forms.mode = rollout::FormChoice::Mode::All;

    rollout::ApplyOutcome outcome;
    {
        const notes::testing::FailingWrites full(
            data_ / kTarget,
            {notes::testing::WriteKind::Note, notes::testing::WriteFault::DiskFull, "", 0});
        outcome = rollout::ApplyTarget(request);
    }
    ASSERT_FALSE(outcome.ok);
    std::ifstream log(request.logFile);
    std::string line, first;
    while (first.empty() && std::getline(log, line))
        if (const auto at = line.find("ERROR: "); at != std::string::npos)
            first = line.substr(at + 7);
    if (first.rfind("DLL: ", 0) == 0) first = first.substr(5);
    ASSERT_FALSE(first.empty()) << "the engine logged no error";
    EXPECT_EQ(outcome.error, std::string(kTarget) + ": " + first);

    const auto rollback = Cli({"rollback", request.backupFile.string()});
    ASSERT_EQ(rollback.exitCode, 0) << rollback.err;
    EXPECT_EQ(Snapshot(kTarget), before);
}

// The engine's insertion logs nothing of its own when a form fails; the run names the form
// the engine had opened last, and the forms before it are undone with the step.
TEST_F(RolloutTest, AFailedSubformInsertionNamesTheForm)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const auto body = [this](const char *form) {
        const auto db = OpenDatabase(kTarget);
        return *db.OpenNote(db.FindDesignNote(admin::NoteKind::Form, form)->id).FindItem("$Body");
    };
    const admin::Item orderBody = body("Order");
    const NOTEID invoice =
        OpenDatabase(kTarget).FindDesignNote(admin::NoteKind::Form, "Invoice")->id;
    rollout::ApplyRequest request = ApplyRequestFor(kTarget);
    request.options.forms.mode = rollout::FormChoice::Mode::All;

    rollout::ApplyOutcome outcome;
    {
        const notes::testing::FailingWrites refused(
            data_ / kTarget, {notes::testing::WriteKind::Note, notes::testing::WriteFault::IoError,
                              "Invoice|inv", 0});
        outcome = rollout::ApplyTarget(request);
    }
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, std::string(kTarget) +
                                 ": Error inserting 'Tavo Client' subform to selected forms. "
                                 "Aborting... (at the form 'Invoice' (" +
                                 tavo::NoteIdText(invoice) + "))");
    EXPECT_EQ(body("Order"), orderBody);

    // The log keeps the lines of the step that failed and of everything after it, in order.
    const std::string log = test_support::ReadFile(request.logFile);
    const auto opened = log.find(tavo::FormOpenedLine("Invoice", invoice) + "\n");
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_NE(log.find("ERROR: Error inserting 'Tavo Client' subform", opened), std::string::npos)
        << log;
    EXPECT_TRUE(log.ends_with("   INFO: Ready\n")) << log;
}

// No file may grow: the backup cannot be written (the target is left alone), and neither can
// the report's line, which the run says instead of losing it.
TEST_F(RolloutTest, ARunReportLineThatCannotBeWrittenIsReported)
{
    CreateTemplate();
    CreateFreshTarget(kTarget);
    const std::string before = Snapshot(kTarget);
    // Ignored, the signal of an oversized write leaves the write's error to the program.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    // The limit is the program's alone: its error lines go through a pipe to the capture file.
    const auto run = test_support::RunProgram(
        "/bin/bash",
        {"-c", "set -o pipefail; prlimit --fsize=0 -- \"$@\" 2>&1 >/dev/null | cat >&2", "bash",
         DBOUTFITTER_CLI_PATH, "apply", kTemplatePath, kTarget, "--backup-dir", backups_.string()},
        {root_, {}});
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("apps/target.nsf: cannot write the backup"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("apps/target.nsf: its line of the run report"), std::string::npos)
        << run.err;
    EXPECT_EQ(Snapshot(kTarget), before);
}

}  // namespace
}  // namespace rollout_test
