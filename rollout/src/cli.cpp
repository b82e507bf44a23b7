/*
 * Parses the dboutfitter-cli command line and runs one of five commands: plan, apply, rollback,
 * status, or the apply-worker that apply itself starts. RunCli hands the words to DispatchCommand
 * along with the command table. Each command first has repeated options refused, then runs with a
 * Context whose Fail prints a one-line error and marks the run failed, giving exit status 1. Apply
 * checks everything it can up front, then makes a run folder holding a checked copy of the
 * settings and the report. It hands the targets to RunWorkers with apply-worker words. Each worker
 * runs ApplyTarget per target and returns a result that Apply writes to the report and the screen.
 */
#include "rollout/cli.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "rollout/apply_target.h"
#include "rollout/plan_report.h"
#include "rollout/rollback.h"
#include "rollout/run_folder.h"
#include "rollout/settings_file.h"
#include "rollout/shard.h"
#include "rollout/shared_database.h"
#include "rollout/status_json.h"
#include "rollout/target_status.h"
#include "rollout/text_formats.h"
#include "rollout/worker_pool.h"
#include "tools/command_dispatch.h"
#include "tools/command_line.h"
#include "tools/status_text.h"
#include "win/winapi.h"

namespace rollout {

namespace admin = notes::admin;
namespace fs = std::filesystem;
using tools::CommandLine;
using tools::CommandSyntax;
using tools::UsageError;

namespace {

// The engine a worker runs for every target, held loaded while the worker lives.
struct EngineKeptLoaded {
    // A failed load leaves module null, and then nothing is freed.
    HMODULE module = LoadLibraryA("DesignGraft.dll");
    ~EngineKeptLoaded()
    {
        if (module) FreeLibrary(module);
    }
};

// The text DispatchCommand is given for usage. The options it names must stay in step with
// Commands().
const char *const kUsage =
    "Usage: dboutfitter-cli COMMAND ARGUMENTS...\n"
    "Equips many Notes databases with the Tavo design at once, with a plan beforehand, a backup\n"
    "of every target and a rollback, through the workstation named by NOTES_INI.\n"
    "\n"
    "Commands:\n"
    "  plan TEMPLATE TARGET... [--json] [RUN OPTIONS]\n"
    "      Prints what apply would do to each target; writes nothing. --json prints one\n"
    "      JSON document a line, one per target.\n"
    "  apply TEMPLATE TARGET... [RUN OPTIONS] [--jobs N] [--backup-dir DIR] [--json]\n"
    "      The enable run for each target through DesignGraft.dll, then the settings profile.\n"
    "      Each target is backed up first, into a run folder under DIR (default\n"
    "      ./dboutfitter-backups) that also holds the run report (report.jsonl, one JSON line\n"
    "      per target) and each target's engine log. N workers (default 1) run at once. A\n"
    "      target that is up to date is left alone and reported unchanged. --json prints the\n"
    "      report's lines.\n"
    "  rollback BACKUP [--discard-later-changes] [--json]\n"
    "      Puts the target of a backup back as it was before the run. It refuses, naming them,\n"
    "      when the run's notes changed since the run (since it began, for a run that did not\n"
    "      finish), unless --discard-later-changes.\n"
    "  status TARGET... [--backup-dir DIR] [--shard K/N] [--json]\n"
    "      Whether a target carries the Tavo design and which template build, whether its\n"
    "      database script is patched, which forms hold the client subform, its newest backup.\n"
    "\n"
    "Run options:\n"
    "  --forms all|none|NAME,...  forms that receive the 'Tavo Client' subform (default none;\n"
    "                             all: every form but the suite's own)\n"
    "  --settings FILE            the ten items of the settings profile (docs/rollout.md)\n"
    "  --keep-existing            keep design elements the target holds already\n"
    "  --skip-script              leave the database script alone\n"
    "  --force                    run every step even on a target that is up to date\n"
    "  --templates                folders include templates (.ntf)\n"
    "  --shard K/N                only every N-th target of the sorted list, from the K-th\n"
    "\n"
    "TEMPLATE and TARGET: a path in the data directory (or an absolute one), SERVER!!PATH, a\n"
    "folder (every database under it), or @FILE naming such targets one a line.\n"
    "Exit status: 0 done, 1 failure (of any target), 2 usage error.\n";

// Value options shared by plan, apply and apply-worker. RunOptionWords passes each one on to the
// workers.
const std::vector<std::string> kRunOptions{"--forms", "--settings"};
// RunOptionWords forwards the first three switches. --templates only shapes the target list, which
// the workers receive already expanded.
const std::vector<std::string> kRunSwitches{"--keep-existing", "--skip-script", "--force",
                                            "--templates"};

// Holds the streams and the program path for one command. failed collects the failure of any
// target, and each command turns it into its exit status.
struct Context {
    std::ostream &out;
    std::ostream &err;
    fs::path program;
    bool failed = false;

    void Fail(const std::string &message)
    {
        // The message is escaped onto a single line, so a name that contains line breaks cannot
        // split the error.
        err << "dboutfitter-cli: " << EscapedLine(message, false) << '\n';
        failed = true;
    }
};

admin::Workstation Workstation()
{
    try {
        // A status code from loading is turned into a TargetFailure that carries its text.
        return admin::LoadWorkstation();
    } catch (LNSTATUS status) {
        throw TargetFailure("the workstation (NOTES_INI) cannot be used: " +
                            tools::StatusText(status));
    }
}

FormChoice ParseForms(const std::optional<std::string> &value)
{
    FormChoice choice;
    // No option, or "none", keeps the default choice. "all" switches the mode. Anything else is a
    // comma list: "Main,Memo" gives two names, while "Main," fails on the empty name after the
    // comma.
    if (!value || *value == "none") return choice;
    if (*value == "all") {
        choice.mode = FormChoice::Mode::All;
        return choice;
    }
    choice.mode = FormChoice::Mode::Named;
    std::size_t start = 0;
    for (;;) {
        const auto comma = value->find(',', start);
        const std::string name = value->substr(start, comma - start);
        if (name.empty()) throw UsageError("--forms names an empty form");
        choice.names.push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return choice;
}

// settingsText, when given, receives the settings file's text as it was checked.
RunOptions ParseRunOptions(const CommandLine &command, std::string *settingsText = nullptr)
{
    RunOptions options;
    options.forms = ParseForms(command.Value("--forms"));
    options.keepExisting = command.Has("--keep-existing");
    options.skipScript = command.Has("--skip-script");
    options.force = command.Has("--force");
    // The settings file is read and parsed here, so a bad file fails before any target is touched.
    if (const auto settings = command.Value("--settings")) {
        const std::string text = ReadSettingsText(*settings);
        options.settings = ParseSettingsFile(*settings, text);
        // The text is kept exactly as parsed, so the copy the workers read matches what was
        // checked.
        if (settingsText) *settingsText = text;
    }
    return options;
}

// The run options again as words, for the workers; the settings from the run's own copy.
std::vector<std::string> RunOptionWords(const CommandLine &command, const fs::path &settingsCopy)
{
    // --settings points at the run folder's copy rather than the original file, so a change to the
    // original mid-run does not reach the workers.
    std::vector<std::string> words;
    if (const auto forms = command.Value("--forms")) words.insert(words.end(), {"--forms", *forms});
    if (command.Has("--keep-existing")) words.push_back("--keep-existing");
    if (command.Has("--skip-script")) words.push_back("--skip-script");
    if (command.Has("--force")) words.push_back("--force");
    if (command.Has("--settings")) words.insert(words.end(), {"--settings", settingsCopy.string()});
    return words;
}

unsigned ParseJobs(const std::optional<std::string> &value)
{
    if (!value) return 1;
    // Allowing at most three digits keeps stoul from overflowing or seeing a sign or spaces. "0"
    // and "999" pass this check and fail the range check instead.
    if (value->size() > 3 ||
        !std::all_of(value->begin(), value->end(), [](unsigned char c) { return std::isdigit(c); }))
        throw UsageError("--jobs takes a number from 1 to 256");
    const unsigned jobs = static_cast<unsigned>(std::stoul(*value));
    if (jobs < 1 || jobs > 256) throw UsageError("--jobs takes a number from 1 to 256");
    return jobs;
}

fs::path BackupFolder(const CommandLine &command)
{
    // The default is a relative path, so it resolves against the working directory.
    return command.Value("--backup-dir").value_or("dboutfitter-backups");
}

// Files of one target in the run folder: numbered in list order, named for the target.
std::string TargetFileStem(std::size_t index, const DatabaseName &target)
{
    // Every character other than letters, digits, '.' and '-' becomes '_', and the name is cut to
    // 100 characters. For example, index 0 and label "srv!!mail/a.nsf" give
    // "0001-srv__mail_a.nsf". The number keeps apart targets whose cleaned names coincide.
    std::string name = target.Label();
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    char number[16];
    std::snprintf(number, sizeof number, "%04zu-", index + 1);
    return number + name.substr(0, 100);
}

// The targets the words name, this machine's share of them with --shard.
std::vector<DatabaseName> ChosenTargets(const admin::Workstation &workstation,
                                        const CommandLine &command,
                                        const std::vector<std::string> &words)
{
    // The shard is parsed before the targets are expanded, so a malformed --shard fails first.
    const auto shard = command.Value("--shard");
    const std::optional<Shard> share = shard ? std::optional(ParseShard(*shard)) : std::nullopt;
    const auto targets = ExpandTargets(workstation, words, command.Has("--templates"));
    // An empty expansion is an error, while an empty share (shown below) is not.
    if (targets.empty()) throw TargetFailure("no database found among the targets given");
    // A share may be empty: a list shorter than the number of shards.
    return share ? PickShard(targets, *share) : targets;
}

int Plan(const CommandLine &command, Context &context)
{
    const auto workstation = Workstation();
    const RunOptions options = ParseRunOptions(command);
    const auto templateDb = NameDatabase(workstation, command.arguments[0]);
    const auto targets = ChosenTargets(workstation, command,
                                       {command.arguments.begin() + 1, command.arguments.end()});
    const bool json = command.Has("--json");
    // Every target's plan reads the template: one connection for all of them.
    SharedDatabase templateShare(workstation, templateDb);
    // Suppresses the blank line before the first text plan. It stays true if every target so far
    // has failed.
    bool first = true;
    for (const auto &target : targets) {
        try {
            // Each database read under one lock, through one connection.
            SharedDatabase held(workstation, target);
            // Both locks and the target's connection are released at the end of each iteration.
            const SharedRead templateRead(templateShare), targetRead(held);
            const auto plan = MakePlan(workstation, templateDb, target, options);
            if (json)
                context.out << PlanJson(plan) << '\n';
            else
                context.out << (first ? "" : "\n") << PlanText(plan);
            first = false;
        } catch (const TargetFailure &failure) {
            context.Fail(failure.what());
        }
    }
    return context.failed ? 1 : 0;
}

class Progress {
public:
    // The bar is drawn only when stderr is a terminal. Counting happens either way.
    Progress(std::size_t total, std::ostream &err)
        : total_(total), err_(err), terminal_(::isatty(STDERR_FILENO) == 1)
    {}
    void Step()
    {
        ++done_;
        if (!terminal_) return;
        constexpr std::size_t kWidth = 30;
        // For example, 7 of 20 done gives 7 * 30 / 20 = 10 '#' and 20 '.'. A total of zero draws a
        // full bar.
        const std::size_t filled = total_ ? done_ * kWidth / total_ : kWidth;
        err_ << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] "
             << done_ << "/" << total_ << (done_ == total_ ? "\n" : "") << std::flush;
    }
    // A line of its own, not through the bar.
    void ClearBar()
    {
        // Erases a bar still in progress so the next line starts at the left edge. After the last
        // step the bar already ended with a newline.
        if (terminal_ && done_ < total_) err_ << "\r\033[K";
    }

private:
    std::size_t total_;
    std::size_t done_ = 0;
    std::ostream &err_;
    bool terminal_;
};

int Apply(const CommandLine &command, Context &context)
{
    const auto workstation = Workstation();
    // Everything that can be checked is checked before the first target is touched: the
    // settings file is read here once, and the workers read the run's copy of what was checked.
    std::string settingsText;
    // Only the checks and the settings text matter here. Each worker parses its own options again.
    ParseRunOptions(command, &settingsText);
    const unsigned jobs = ParseJobs(command.Value("--jobs"));
    const auto templateDb = NameDatabase(workstation, command.arguments[0]);
    const auto targets = ChosenTargets(workstation, command,
                                       {command.arguments.begin() + 1, command.arguments.end()});
    const bool json = command.Has("--json");

    // The run folder is made only after every argument check has passed.
    const fs::path runFolder = MakeRunFolder(BackupFolder(command));
    const fs::path settingsCopy = runFolder / "settings.txt";
    if (command.Has("--settings")) {
        NewFile copy(settingsCopy);
        // The copy is synced before any worker can read it.
        if (!copy.Write(settingsText) || !copy.Sync())
            throw TargetFailure("cannot write " + settingsCopy.string() + ": " +
                                std::strerror(errno));
    }
    const fs::path reportFile = runFolder / "report.jsonl";
    NewFile report(reportFile);

    // apply-worker expects exactly two arguments, the run folder and the template as given,
    // followed by the run options.
    std::vector<std::string> workerWords{"apply-worker", runFolder.string(), command.arguments[0]};
    const auto optionWords = RunOptionWords(command, settingsCopy);
    workerWords.insert(workerWords.end(), optionWords.begin(), optionWords.end());

    Progress progress(targets.size(), context.err);
    std::size_t succeeded = 0;
    std::size_t unchanged = 0;
    RunWorkers(context.program, workerWords, targets, jobs, [&](const WorkerResult &result) {
        const bool reported = report.Write(result.reportLine + '\n');
        // errno is taken right after the write, before other output can change it.
        const int reportError = errno;
        progress.ClearBar();
        if (result.ok) {
            ++succeeded;
            // Up-to-date targets count among the succeeded ones as well.
            if (!result.changed) ++unchanged;
            // A name may hold line breaks and other controls: one line per target all the same.
            if (!json)
                context.out << (result.changed ? "ok " : "unchanged ")
                            << EscapedLine(targets[result.index].Label()) << '\n'
                            << std::flush;
        } else {
            context.Fail(result.error);
        }
        if (!reported)
            context.Fail(targets[result.index].Label() + ": its line of the run report " +
                         reportFile.string() + " could not be written (" +
                         std::strerror(reportError) + ")");
        // With --json the screen gets the same line as the report.
        if (json) context.out << result.reportLine << '\n' << std::flush;
        progress.Step();
    });
    if (!json)
        context.out << succeeded << " of " << targets.size() << " targets outfitted, " << unchanged
                    << " of them up to date already; report " << reportFile.string() << '\n';
    return context.failed ? 1 : 0;
}

// request is reused across targets, and each one changes only the target, the backup file and the
// log file. Failures travel in the results, so the worker itself returns 0.
int ApplyWorker(const CommandLine &command, Context &)
{
    ApplyRequest request;
    request.workstation = Workstation();
    request.options = ParseRunOptions(command);
    request.templateDb = NameDatabase(request.workstation, command.arguments[1]);
    // Every target reads the template: one connection for the worker's life.
    SharedDatabase templateDb(request.workstation, request.templateDb);
    // And runs the engine: loaded once, each run's own load of it then only counts up, and
    // nothing is mapped and relocated again per target.
    const EngineKeptLoaded engine;
    const fs::path runFolder = command.arguments[0];
    ServeTargets(STDIN_FILENO, STDOUT_FILENO, [&](std::size_t index, const DatabaseName &target) {
        request.target = target;
        const std::string stem = TargetFileStem(index, target);
        // The number and name from TargetFileStem tie each backup and log to its target in list
        // order.
        request.backupFile = runFolder / (stem + ".backup");
        request.logFile = runFolder / (stem + ".log");
        const ApplyOutcome outcome = ApplyTarget(request);
        return WorkerResult{index, outcome.ok, outcome.changed, outcome.error,
                            OutcomeJson(outcome)};
    });
    return 0;
}

int RollbackCommand(const CommandLine &command, Context &context)
{
    // Errors from Rollback reach RunCli's handler and become a failed run.
    const std::string label =
        Rollback(Workstation(), command.arguments[0], command.Has("--discard-later-changes"));
    if (command.Has("--json"))
        context.out << "{\"target\":" << JsonQuote(label)
                    << ",\"result\":\"rolled-back\",\"backup\":" << JsonQuote(command.arguments[0])
                    << "}\n";
    else
        context.out << "rolled back " << EscapedLine(label) << '\n';
    return 0;
}

int Status(const CommandLine &command, Context &context)
{
    const auto workstation = Workstation();
    const auto targets = ChosenTargets(workstation, command, command.arguments);
    // Read once for all targets: every backup under the folder, by the file it is of.
    const BackupIndex backups(BackupFolder(command));
    for (const auto &target : targets) {
        try {
            const auto status = ReadStatus(workstation, target, backups);
            context.out << (command.Has("--json") ? StatusJson(status) + "\n"
                                                  : StatusReport(status));
        } catch (const TargetFailure &failure) {
            context.Fail(failure.what());
        }
    }
    return context.failed ? 1 : 0;
}

// "--forms all ... --forms none" is a slip, not a choice: neither value is taken.
void RefuseRepeatedOptions(const CommandSyntax &syntax, const CommandLine &line)
{
    // Value options and switches are both checked. Any name given twice is a usage error, whatever
    // the values.
    for (const auto *names : {&syntax.valueOptions, &syntax.switches})
        for (const auto &name : *names)
            if (line.Values(name).size() > 1)
                throw UsageError("option " + name + " is given more than once");
}

// One entry of the dispatch table: its word, its syntax and the function that runs it.
struct Command {
    const char *name;
    CommandSyntax syntax;
    std::function<int(const CommandLine &, Context &)> run;
};

std::vector<Command> Commands()
{
    auto runOptions = [](std::vector<std::string> more) {
        more.insert(more.end(), kRunOptions.begin(), kRunOptions.end());
        return more;
    };
    auto runSwitches = [](std::vector<std::string> more) {
        more.insert(more.end(), kRunSwitches.begin(), kRunSwitches.end());
        return more;
    };
    // No option takes an empty value.
    return {
        {"plan", {2, SIZE_MAX, runOptions({"--shard"}), runSwitches({"--json"}), {}}, Plan},
        {"apply",
         {2,
          SIZE_MAX,
          runOptions({"--jobs", "--backup-dir", "--shard"}),
          runSwitches({"--json"}),
          {}},
         Apply},
        {"rollback", {1, 1, {}, {"--discard-later-changes", "--json"}, {}}, RollbackCommand},
        {"status",
         {1, SIZE_MAX, {"--backup-dir", "--shard"}, {"--templates", "--json"}, {}},
         Status},
        // Started by apply: RUN_FOLDER TEMPLATE and the run options; targets on stdin.
        {"apply-worker", {2, 2, runOptions({}), runSwitches({}), {}}, ApplyWorker},
    };
}

}  // namespace

int RunCli(const std::vector<std::string> &words, std::ostream &out, std::ostream &err,
           const fs::path &program)
{
    // Shared by every command that runs, so its failed flag survives into the return path.
    Context context{out, err, program};
    return tools::DispatchCommand("dboutfitter-cli", kUsage, Commands(), words, out, err,
                                  [&](const Command &command, const CommandLine &line) {
                                      try {
                                          RefuseRepeatedOptions(command.syntax, line);
                                          return command.run(line, context);
                                      } catch (const UsageError &) {
                                          throw;
                                      } catch (const std::exception &error) {
                                          context.Fail(error.what());
                                      }
                                      // Reached only after Fail has reported the exception.
                                      return 1;
                                  });
}

}  // namespace rollout
