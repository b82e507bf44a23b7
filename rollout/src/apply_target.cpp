#include "rollout/apply_target.h"

#include <functional>
#include <optional>

#include "designgraft/engine_binding.h"
#include "rollout/backup_file.h"
#include "rollout/run_folder.h"
#include "rollout/shared_database.h"
#include "rollout/target_lock.h"
#include "rollout/text_formats.h"
#include "rollout/touched_notes.h"
#include "tavo/log_line.h"
#include "tavo/note_id.h"
#include "tools/status_text.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

// The engine's log callback carries no context: the run in progress writes through this.
// Workers run one target at a time, on one thread.
std::function<void(const char *, int32_t)> *currentLog = nullptr;

void WINAPI WriteEngineLog(const char *text, int32_t kind)
{
    if (currentLog) (*currentLog)(text, kind);
}

class RunLog {
public:
    explicit RunLog(const std::filesystem::path &file) : out_(file) {}

    void Line(const std::string &text, int32_t kind)
    {
        // A log line that cannot be written does not stop the run; the report says how it went.
        out_.Write(tavo::ProgressLogLine(UtcNow(), text.c_str(), kind) + "\n");
        if (kind == DESIGNGRAFT_LOG_ERROR && firstError_.empty()) firstError_ = text;
        if (const std::optional<NOTEID> form = tavo::FormOpenedIn(text)) lastFormOpened_ = form;
        last_ = text;
    }
    const std::string &FirstError() const { return firstError_; }
    const std::string &Last() const { return last_; }
    // The last chosen form the engine opened to insert the client subform into.
    std::optional<NOTEID> LastFormOpened() const { return lastFormOpened_; }

private:
    NewFile out_;
    std::string firstError_;
    std::string last_;
    std::optional<NOTEID> lastFormOpened_;
};

// The chosen form the subform insertion failed on, as a note to its failure: the last form
// the engine opened when that is the last line it logged, else the next one (it could not be
// opened). The engine's own lines name no form when it fails. Before the first form is opened
// the failure may be the subform's, so no form is named.
std::string FormAtFault(const TargetPlan &plan, const RunLog &log)
{
    const std::optional<NOTEID> opened = log.LastFormOpened();
    if (!opened) return {};
    std::size_t at = 0;
    while (at < plan.forms.size() && plan.forms[at].id != *opened)
        ++at;
    if (!tavo::FormOpenedIn(log.Last())) ++at;
    if (at >= plan.forms.size()) return {};
    const FormPlan &form = plan.forms[at];
    return " (at the form '" + form.name + "' (" + tavo::NoteIdText(form.id) + "))";
}

// The engine keeps an element that reads the same as the template's. A forced run marks every
// element it replaces, in the unit of work the transfer then runs in, so the engine finds each
// one differing and replaces it: its log lines are those of any replacement.
constexpr const char *kReplacementMark = "$DbOutfitterReplace";

std::vector<NOTEID> MarkForReplacement(admin::Database &target, const TargetPlan &plan)
{
    std::vector<NOTEID> marked;
    for (const auto &step : plan.elements) {
        if (step.action != ElementPlan::Action::Replace || !step.existing) continue;
        auto note = target.OpenNote(step.existing->id);
        note.SetItem(admin::Item::Text(kReplacementMark, "1"));
        note.Save();
        marked.push_back(step.existing->id);
    }
    return marked;
}

// An element whose replacement failed is still there (the engine undid that element alone):
// its mark goes too, so it reads as it did before the run.
void ClearMarks(admin::Database &target, const std::vector<NOTEID> &marked)
{
    for (const NOTEID id : marked) {
        try {
            auto note = target.OpenNote(id);
            if (note.RemoveItem(kReplacementMark)) note.Save();
        } catch (LNSTATUS status) {
            if (status != LNERR_NOTE_DELETED) throw;
        }
    }
}

void TransferDesignElements(designgraft::Engine &engine, const ApplyRequest &request,
                            const TargetPlan &plan, admin::Database *target)
{
    const bool overwrite = !request.options.keepExisting;
    if (!request.options.force) {
        engine.TransferDesignElements(overwrite);
        return;
    }
    // The marks and the engine's writes share the target's one connection, so one unit holds
    // them all: a failed step leaves neither.
    if (!target) throw TargetFailure("the target could not be held open for the forced run");
    try {
        admin::Database::Transaction unit(*target);
        const auto marked = MarkForReplacement(*target, plan);
        engine.TransferDesignElements(overwrite);
        ClearMarks(*target, marked);
        unit.Commit();
    } catch (LNSTATUS status) {
        throw TargetFailure(tools::StatusText(status));
    }
}

void WriteSettings(const ApplyRequest &request)
{
    auto db =
        admin::Database::Open(request.workstation, request.target.server, request.target.path);
    auto profile = db.ProfileDocument(kSettingsProfile);
    for (const auto &item : *request.options.settings)
        profile.SetItem(item);
    profile.Save();
}

// The enable run as DbOutfitter makes it, the settings file in place of the wizard. Returns
// the error line of the step that failed, empty when every step succeeded.
std::string RunEngine(const ApplyRequest &request, const TargetPlan &plan, admin::Database *target,
                      RunLog &log)
{
    std::function<void(const char *, int32_t)> sink = [&log](const char *text, int32_t kind) {
        log.Line(text, kind);
    };
    currentLog = &sink;
    struct Reset {
        ~Reset() { currentLog = nullptr; }
    } reset;

    log.Line("", DESIGNGRAFT_LOG_INFO);
    const auto &options = request.options;
    std::string error =
        designgraft::RunWithEngine(WriteEngineLog, [&](designgraft::Engine &engine) {
            try {
                engine.Init({request.templateDb.server, request.templateDb.path,
                             request.target.server, request.target.path},
                            options.skipScript);
            } catch (const designgraft::RunError &failure) {
                // The engine says why in its last line ("DLL: Error opening target ...").
                throw TargetFailure(std::string(failure.what()) + " (" + log.Last() + ")");
            }
            TransferDesignElements(engine, request, plan, target);
            std::vector<std::string> formIds;
            for (const auto &form : plan.forms)
                formIds.push_back(std::to_string(form.id));
            try {
                engine.InsertClientSubform(formIds);
            } catch (const designgraft::RunError &failure) {
                throw TargetFailure(failure.what() + FormAtFault(plan, log));
            }
            // A profile that holds the settings already is not saved again.
            if (options.settings && (options.force || !plan.profileHoldsSettings)) {
                log.Line("Writting settings to database...", DESIGNGRAFT_LOG_INFO);
                try {
                    WriteSettings(request);
                } catch (LNSTATUS status) {
                    throw TargetFailure(tools::StatusText(status));
                }
            }
        });
    log.Line("Ready", DESIGNGRAFT_LOG_INFO);
    // The engine reports a failed element or script step in its log and goes on; a later
    // step may then fail of it, so the first error logged is the cause.
    if (!log.FirstError().empty()) {
        error = log.FirstError();
        if (error.rfind("DLL: ", 0) == 0) error = error.substr(5);
    }
    return error;
}

}  // namespace

ApplyOutcome ApplyTarget(const ApplyRequest &request)
{
    ApplyOutcome outcome;
    outcome.target = request.target.Label();
    try {
        // Held until every handle of the target here is closed (it is declared first).
        const TargetLock lock(request.target.file, outcome.target);
        // One connection each for every step below: none opens the template or the target, or
        // prepares their statements, again.
        SharedDatabase templateDb(request.workstation, request.templateDb);
        SharedDatabase target(request.workstation, request.target);
        // Read under one lock each: the template to the engine's end, the target while it is
        // planned and backed up (the engine's steps write it, each durable on its own).
        const SharedRead templateRead(templateDb);
        std::optional<SharedRead> targetRead(std::in_place, target);
        const TargetPlan plan =
            MakePlan(request.workstation, request.templateDb, request.target, request.options);
        if (!plan.MayApply()) throw TargetFailure(outcome.target + ": " + plan.problems.front());
        if (plan.UpToDate() && !request.options.force) {
            outcome.ok = true;
            return outcome;
        }

        RunLog log(request.logFile);
        outcome.logFile = request.logFile;
        Backup backup = BackupBefore(request, plan);
        targetRead.reset();
        WriteBackup(request.backupFile, backup);
        outcome.backupFile = request.backupFile;
        outcome.touched = true;
        outcome.changed = true;
        const std::string error = RunEngine(request, plan, target.Get(), log);

        backup.state = error.empty() ? RunState::Complete : RunState::Failed;
        try {
            const SharedRead afterRead(target);
            backup.after = NotesAfter(request, backup);
        } catch (LNSTATUS status) {
            backup.state = RunState::Failed;
            if (error.empty())
                throw TargetFailure(outcome.target + ": " + tools::StatusText(status));
        }
        WriteBackup(request.backupFile, backup);
        if (!error.empty()) throw TargetFailure(outcome.target + ": " + error);
        outcome.ok = true;
    } catch (const std::runtime_error &failure) {
        const std::string what = failure.what();
        outcome.error =
            what.rfind(outcome.target + ":", 0) == 0 ? what : outcome.target + ": " + what;
    }
    return outcome;
}

std::string OutcomeJson(const ApplyOutcome &outcome)
{
    return "{\"target\":" + JsonQuote(outcome.target) + ",\"result\":" +
           (!outcome.ok       ? "\"failed\""
            : outcome.changed ? "\"ok\""
                              : "\"unchanged\"") +
           ",\"changed\":" + (outcome.changed ? "true" : "false") +
           ",\"touched\":" + (outcome.touched ? "true" : "false") +
           ",\"error\":" + (outcome.error.empty() ? "null" : JsonQuote(outcome.error)) +
           ",\"backup\":" + JsonQuote(outcome.backupFile.string()) +
           ",\"log\":" + JsonQuote(outcome.logFile.string()) + "}";
}

}  // namespace rollout
