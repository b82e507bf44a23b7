/*
 * Works out, without writing anything, what a rollout would do to one target database. MakePlan
 * opens the template and the target, then plans each design element, the database script, the
 * chosen forms and the settings profile into a TargetPlan. Anything that should stop the run is
 * added to plan.problems instead of thrown, so one plan lists every obstacle; failures to open or
 * read, thrown as status codes, become a TargetFailure. UpToDate then says whether the plan leaves
 * nothing to change.
 */
#include "rollout/plan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dxl/dxl.h"
#include "notes/same_items.h"
#include "notes/subform_target.h"
#include "rollout/file_identity.h"
#include "rollout/line_diff.h"
#include "tavo/script_patch.h"
#include "tools/status_text.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

// Turns a status thrown on opening into a TargetFailure led by the role, so a template failure
// reads "template " followed by its label.
admin::Database OpenForReading(const admin::Workstation &workstation, const DatabaseName &name,
                               const std::string &role)
{
    try {
        return admin::Database::Open(workstation, name.server, name.path);
    } catch (LNSTATUS status) {
        throw TargetFailure(role + name.Label() + ": " + tools::StatusText(status));
    }
}

// The patch the engine makes, worked out on the text alone; both stages as the engine runs
// them, each refusing where the script's layout does not take it.
ScriptPlan PlanPatch(const std::string &label, NOTEID id, const std::string &script)
{
    using Outcome = tavo::ScriptStage::Outcome;
    ScriptPlan plan;
    plan.existing = id;
    const auto options = tavo::PatchOptionsSection(script);
    // The routine stage patches the options stage's output, not the original script.
    const auto routines = tavo::PatchRoutineCalls(options.script);
    // The options stage is judged first, so its refusal is the one reported when both refuse.
    for (const auto *stage : {&options, &routines}) {
        if (stage->outcome == Outcome::LayoutUnusable || stage->outcome == Outcome::Misplaced) {
            plan.action = ScriptPlan::Action::Unpatchable;
            // The engine's own words: the section missing, or its last line on a misplaced
            // addition.
            plan.reason = stage->outcome == Outcome::LayoutUnusable ? stage->missing
                                                                    : stage->lines.back().text;
            return plan;
        }
    }
    // The diff runs from the untouched script to the text after both stages; an empty diff means
    // neither stage changed a line.
    plan.diff = UnifiedDiff(script, routines.script, label + " (database script)",
                            label + " (database script, patched)");
    plan.action =
        plan.diff.empty() ? ScriptPlan::Action::AlreadyPatched : ScriptPlan::Action::Patch;
    return plan;
}

// What the engine would refuse for the form, then what a later DXL export of it would (a raw
// form's records); each asked of the code that refuses it.
std::optional<std::string> WhyFormCannotTakeClientSubform(const admin::Note &form)
{
    // Only a form the item check accepts is asked about its export.
    if (auto why = admin::WhySubformCannotBeAppended(form.Items())) return why;
    return dxl::WhyExportCannotShowAppendedSubform(form, kClientSubform);
}

std::vector<FormPlan> ChosenForms(const admin::Database &target, const FormChoice &choice,
                                  std::vector<std::string> &problems)
{
    std::vector<NOTEID> ids;
    // All takes every note of the form class whose kind is Form, leaving out those IsTavoForm
    // picks by decoded name; any mode other than All and Named chooses no forms.
    if (choice.mode == FormChoice::Mode::All) {
        for (const auto &summary : target.Notes(NOTE_CLASS_FORM))
            if (admin::KindOf(summary.noteClass, summary.flags) == admin::NoteKind::Form &&
                !IsTavoForm(admin::DecodeTitle(summary.title).name))
                ids.push_back(summary.id);
    } else if (choice.mode == FormChoice::Mode::Named) {
        for (const auto &name : choice.names) {
            const auto found = target.FindDesignNote(admin::NoteKind::Form, name);
            // An absent name becomes a problem rather than an error, and two names finding the
            // same note add its id once.
            if (!found)
                problems.push_back("the target has no form \"" + name + "\"");
            else if (std::find(ids.begin(), ids.end(), found->id) == ids.end())
                ids.push_back(found->id);
        }
    }
    std::vector<FormPlan> forms;
    for (const NOTEID id : ids) {
        const auto note = target.OpenNote(id);
        FormPlan form{id, admin::DecodeTitle(note.Summary().title).name, HoldsClientSubform(note),
                      std::string()};
        // Only a form without the subform needs a refusal; an empty one from value_or means it can
        // take the subform.
        if (!form.holdsSubform) {
            form.refusal = WhyFormCannotTakeClientSubform(note).value_or("");
            if (!form.refusal.empty())
                problems.push_back("the form '" + form.name + "' (" + NoteIdText(id) +
                                   ") cannot take the client subform: " + form.refusal);
        }
        forms.push_back(std::move(form));
    }
    return forms;
}

// The engine replaces the first note the name answers to, and a rollback could not tell the
// run's copy from a note of the user's: a name two notes answer to is the user's to settle.
void CheckUnambiguous(const admin::Database &target, admin::NoteKind kind, const std::string &name,
                      std::vector<std::string> &problems)
{
    const auto namesakes = NamesakesOfKind(target, kind, name);
    if (namesakes.size() < 2) return;
    // Each namesake appears as its quoted title followed by its NoteIdText, parted by commas.
    std::string list;
    for (const auto &summary : namesakes)
        list += (list.empty() ? "'" : ", '") + summary.title + "' " + NoteIdText(summary.id);
    problems.push_back(std::string("the name of the ") + KindLabel(kind) + " '" + name +
                       "' is ambiguous in the target (" + list + ")");
}

// The store writes the database file and journals beside it in its folder; a run that could
// write neither would fail part way, after its backup.
std::optional<std::string> WhyNotWritable(const std::filesystem::path &file)
{
    // The file is checked before its folder, and the first failure is returned with the errno text
    // of that check; AT_EACCESS makes the test use the effective user and group.
    for (const auto &path : {file, file.parent_path()})
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return (path == file ? "the database file cannot be written ("
                                 : "the folder of the database cannot be written (") +
                   std::string(std::strerror(errno)) + ")";
    return std::nullopt;
}

bool HoldsItems(const admin::Note &note, const std::vector<admin::Item> &items)
{
    // Every wanted item must be present with an equal value; other items on the note are ignored,
    // and an empty list holds trivially.
    return std::all_of(items.begin(), items.end(), [&note](const admin::Item &item) {
        const admin::Item *held = note.FindItem(item.name);
        return held && *held == item;
    });
}

}  // namespace

bool TargetPlan::UpToDate() const
{
    using Element = ElementPlan::Action;
    using Script = ScriptPlan::Action;
    // Only Same and Keep leave an element untouched; Add, Replace and MissingFromTemplate do not.
    const bool elementsHeld = std::all_of(elements.begin(), elements.end(), [](const auto &step) {
        return step.action == Element::Same || step.action == Element::Keep;
    });
    // Patch, CopyFromTemplate and Unpatchable all count as work left.
    const bool scriptHeld = script.action == Script::AlreadyPatched ||
                            script.action == Script::Skipped ||
                            script.action == Script::NoneAnywhere;
    // A form that lacks the subform counts as undone even when it was refused; a plan with no
    // forms passes.
    const bool formsHeld = std::all_of(forms.begin(), forms.end(),
                                       [](const FormPlan &form) { return form.holdsSubform; });
    // Settings matter only when some were asked for.
    return elementsHeld && scriptHeld && formsHeld && (!settings || profileHoldsSettings);
}

const char *ActionName(ElementPlan::Action action)
{
    switch (action) {
    case ElementPlan::Action::Add: return "add";
    case ElementPlan::Action::Replace: return "replace";
    case ElementPlan::Action::Keep: return "keep";
    case ElementPlan::Action::Same: return "same";
    case ElementPlan::Action::MissingFromTemplate: return "missing from the template";
    }
    return "";
}

const char *ActionName(ScriptPlan::Action action)
{
    switch (action) {
    case ScriptPlan::Action::Patch: return "patch";
    case ScriptPlan::Action::AlreadyPatched: return "already patched";
    case ScriptPlan::Action::CopyFromTemplate: return "copied from the template";
    case ScriptPlan::Action::NoneAnywhere: return "none in the target or the template";
    case ScriptPlan::Action::Skipped: return "skipped";
    case ScriptPlan::Action::Unpatchable: return "cannot be patched";
    }
    return "";
}

TargetPlan MakePlan(const admin::Workstation &workstation, const DatabaseName &templateDb,
                    const DatabaseName &target, const RunOptions &options)
{
    try {
        // The name check's TargetError is rethrown as TargetFailure, the failure kind the rest of
        // the function throws.
        CheckNotesNameReachesFile(workstation, target);
    } catch (const TargetError &error) {
        throw TargetFailure(error.what());
    }
    // The template is opened first, so a failing template is reported before the target is tried.
    const auto source = OpenForReading(workstation, templateDb, "template ");
    auto db = OpenForReading(workstation, target, "");
    TargetPlan plan;
    try {
        plan.target = target;
        plan.title = db.Title();
        plan.replicaId = db.ReplicaId();
        plan.templateAccess = source.AccessLevel();
        plan.targetAccess = db.AccessLevel();
        // Access below Manager, a target that is the template file, or an unwritable file only
        // adds problems; planning goes on.
        if (plan.templateAccess < LNACCESSLEVEL_MANAGER)
            plan.problems.push_back("you are not Manager of the template");
        if (plan.targetAccess < LNACCESSLEVEL_MANAGER)
            plan.problems.push_back("you are not Manager of the target");
        if (SameFile(templateDb.file, target.file))
            plan.problems.push_back("the target is the template itself");
        if (const auto reason = WhyNotWritable(target.file)) plan.problems.push_back(*reason);

        for (const auto &element : TavoElements()) {
            ElementPlan step{element, ElementPlan::Action::Add, std::nullopt};
            const auto original = source.FindDesignNote(element.kind, element.name);
            if (!original) {
                step.action = ElementPlan::Action::MissingFromTemplate;
                plan.problems.push_back(std::string("the template lacks the ") +
                                        KindLabel(element.kind) + " '" + element.name + "'");
            } else {
                // The target is searched by the template note's decoded title name, not by
                // element.name.
                const std::string name = admin::DecodeTitle(original->title).name;
                // The action is chosen in order: no existing note gives Add; otherwise, unless
                // forced, equal items give Same; then keepExisting gives Keep, else Replace. So a
                // forced run with keepExisting on an existing element still gives Keep.
                step.existing = db.FindDesignNote(element.kind, name);
                // Ambiguity matters only when an existing element may be replaced, so keepExisting
                // skips the check.
                if (!options.keepExisting) CheckUnambiguous(db, element.kind, name, plan.problems);
                // A forced run replaces an element that reads the same too.
                step.action =
                    !step.existing ? ElementPlan::Action::Add
                    : !options.force && admin::SameItems(source.OpenNote(original->id).Items(),
                                                         db.OpenNote(step.existing->id).Items())
                        ? ElementPlan::Action::Same
                    : options.keepExisting ? ElementPlan::Action::Keep
                                           : ElementPlan::Action::Replace;
            }
            plan.elements.push_back(step);
        }

        const auto script = db.DatabaseScriptNote();
        // A skipped script still records the id of an existing script note.
        if (options.skipScript) {
            plan.script.action = ScriptPlan::Action::Skipped;
            if (script) plan.script.existing = script->id;
        } else if (!script) {
            // With no script in the target, the template's script decides between copying it and
            // having none anywhere.
            plan.script.action = source.DatabaseScriptNote() ? ScriptPlan::Action::CopyFromTemplate
                                                             : ScriptPlan::Action::NoneAnywhere;
        } else {
            plan.script = PlanPatch(target.Label(), script->id, db.DatabaseScript().value_or(""));
            if (plan.script.action == ScriptPlan::Action::Unpatchable)
                plan.problems.push_back("the database script cannot be patched: " +
                                        plan.script.reason);
        }

        plan.forms = ChosenForms(db, options.forms, plan.problems);
        plan.settings = options.settings;
        const auto profile = db.ProfileDocument(kSettingsProfile);
        // An Id of zero means no profile, which leaves existingProfile empty and so
        // profileHoldsSettings false.
        if (profile.Id()) plan.existingProfile = profile.Id();
        // False whenever no settings were asked for, which UpToDate does not count against the
        // plan.
        plan.profileHoldsSettings =
            options.settings && plan.existingProfile && HoldsItems(profile, *options.settings);
    } catch (LNSTATUS status) {
        // A status thrown by any read after opening becomes a TargetFailure led by the target's
        // label.
        throw TargetFailure(target.Label() + ": " + tools::StatusText(status));
    }
    return plan;
}

}  // namespace rollout
