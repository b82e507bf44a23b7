/*
 * Reads how much of the Tavo design a target database holds and reports it as text. ReadStatus
 * counts the Tavo elements present and their distinct template builds, classifies the database
 * script, lists the forms holding the client subform and adds the newest known backup. Notes API
 * failures become a TargetFailure carrying the target's label.
 */
#include "rollout/target_status.h"

#include <algorithm>

#include "rollout/plan.h"
#include "rollout/tavo_design.h"
#include "tavo/script_patch.h"
#include "tools/status_text.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

// The routine stage runs on the script the options stage returns: patched when neither stage would
// change anything, not patched when either would, and cannot be patched otherwise.
std::string ScriptState(const std::optional<std::string> &script)
{
    using Outcome = tavo::ScriptStage::Outcome;
    if (!script) return "none";
    const auto options = tavo::PatchOptionsSection(*script);
    const auto routines = tavo::PatchRoutineCalls(options.script);
    if (options.outcome == Outcome::Unchanged && routines.outcome == Outcome::Unchanged)
        return "patched";
    if (options.outcome == Outcome::Changed || routines.outcome == Outcome::Changed)
        return "not patched";
    return "cannot be patched";
}

}  // namespace

TargetStatus ReadStatus(const admin::Workstation &workstation, const DatabaseName &target,
                        const BackupIndex &backups)
{
    TargetStatus status;
    status.target = target;
    try {
        // A name Notes would read as another file fails before anything is opened.
        CheckNotesNameReachesFile(workstation, target);
    } catch (const TargetError &error) {
        throw TargetFailure(error.what());
    }
    try {
        auto db = admin::Database::Open(workstation, target.server, target.path);
        for (const auto &element : TavoElements()) {
            const auto found = db.FindDesignNote(element.kind, element.name);
            if (!found) continue;
            ++status.elementsPresent;
            const auto note = db.OpenNote(found->id);
            const auto *build = note.FindItem(kTemplateBuildItem);
            // Each build text is recorded once, in the order it is first met.
            if (build && !build->texts.empty() &&
                std::find(status.builds.begin(), status.builds.end(), build->texts.front()) ==
                    status.builds.end())
                status.builds.push_back(build->texts.front());
        }
        status.script = ScriptState(db.DatabaseScript());
        for (const auto &summary : db.Notes(NOTE_CLASS_FORM)) {
            // Notes of the form class whose kind is not Form are skipped.
            if (admin::KindOf(summary.noteClass, summary.flags) != admin::NoteKind::Form) continue;
            if (HoldsClientSubform(db.OpenNote(summary.id)))
                status.formsWithSubform.push_back(admin::DecodeTitle(summary.title).name);
        }
    } catch (LNSTATUS code) {
        throw TargetFailure(target.Label() + ": " + tools::StatusText(code));
    }
    // Both backup fields stay empty when the index knows no backup for the file.
    if (const auto backup = backups.NewestOf(target.file)) {
        status.backupFile = backup->file;
        status.backupState = backup->state;
    }
    return status;
}

std::string StatusReport(const TargetStatus &status)
{
    const std::size_t all = TavoElements().size();
    std::string out = status.target.Label() + "\n  Tavo design: ";
    if (status.elementsPresent == all)
        out += "yes";
    else if (status.elementsPresent == 0)
        out += "no";
    else
        out += "partly (" + std::to_string(status.elementsPresent) + " of " + std::to_string(all) +
               " elements)";
    if (!status.builds.empty()) {
        out += ", template build ";
        for (std::size_t i = 0; i < status.builds.size(); ++i)
            out += (i ? " and " : "") + status.builds[i];
    }
    out += "\n  database script: " + status.script + "\n  forms with the client subform: ";
    if (status.formsWithSubform.empty()) out += "none";
    for (std::size_t i = 0; i < status.formsWithSubform.size(); ++i)
        out += (i ? ", '" : "'") + status.formsWithSubform[i] + "'";
    out += "\n  backup: ";
    if (!status.backupFile) {
        out += "none";
    } else {
        out += status.backupFile->string() + " (";
        // backupState can be read here because ReadStatus sets it together with backupFile.
        switch (*status.backupState) {
        case RunState::Started:
            out += "the run did not finish: the target may be partly changed";
            break;
        case RunState::Complete: out += "run complete"; break;
        case RunState::Failed: out += "the run failed: the target may be partly changed"; break;
        case RunState::RolledBack: out += "rolled back"; break;
        }
        out += ")";
    }
    return out + "\n";
}

}  // namespace rollout
