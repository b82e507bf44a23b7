/*
 * Records what an apply run will touch in a target database before it starts, and finds those
 * notes again afterwards. BackupBefore opens the target, stores the ids of its non-document notes,
 * and adds one BackupEntry for each element, script, form and settings profile the plan writes,
 * with a copy of the existing note where there is one. LocateEntry later maps an entry back to the
 * notes now present, using that id list to tell notes the run made from ones already there.
 * NotesNow and NotesAfter checksum each located note's items.
 */
#include "rollout/touched_notes.h"

#include <algorithm>

#include "rollout/text_formats.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

// before stays empty when there is no existing note, marking an entry whose note the run creates.
BackupEntry Entry(BackupEntry::Role role, admin::NoteKind kind, std::string name,
                  const admin::Database &db, std::optional<NOTEID> id)
{
    BackupEntry entry{role, kind, std::move(name), std::nullopt};
    if (id) entry.before = ReadNoteRecord(db, *id);
    return entry;
}

}  // namespace

Backup BackupBefore(const ApplyRequest &request, const TargetPlan &plan)
{
    Backup backup;
    backup.templateLabel = request.templateDb.Label();
    backup.targetServer = request.target.server;
    backup.targetPath = request.target.path;
    backup.targetFile = request.target.file.string();
    backup.replicaId = plan.replicaId;
    backup.user = request.workstation.userName;
    backup.time = UtcNow();
    const auto db =
        admin::Database::Open(request.workstation, request.target.server, request.target.path);
    // Every note that is not a document counts as design here; LocateEntry uses this list to
    // recognize notes made after this point.
    for (const auto &summary : db.Notes())
        if (summary.noteClass != NOTE_CLASS_DOCUMENT)
            backup.designNotesBefore.push_back(summary.id);
    using Role = BackupEntry::Role;
    for (const auto &step : plan.elements) {
        // Elements the plan keeps or finds identical are not written, so they need no backup.
        if (step.action == ElementPlan::Action::Keep || step.action == ElementPlan::Action::Same)
            continue;
        backup.entries.push_back(
            Entry(Role::Element, step.element.kind, step.element.name, db,
                  step.existing ? std::optional(step.existing->id) : std::nullopt));
    }
    if (plan.script.action == ScriptPlan::Action::Patch ||
        plan.script.action == ScriptPlan::Action::AlreadyPatched ||
        plan.script.action == ScriptPlan::Action::CopyFromTemplate)
        // The engine saves and compiles an existing script even when its text stays the same.
        backup.entries.push_back(Entry(Role::DatabaseScript, admin::NoteKind::DatabaseScript,
                                       "Database Script", db, plan.script.existing));
    // Only forms that do not yet hold the subform are backed up.
    for (const auto &form : plan.forms)
        if (!form.holdsSubform)
            backup.entries.push_back(
                Entry(Role::Form, admin::NoteKind::Form, form.name, db, form.id));
    // Backed up only when the plan has settings to write; existingProfile may be empty, for a
    // profile the run creates.
    if (plan.settings)
        backup.entries.push_back(Entry(Role::Profile, admin::NoteKind::Document, kSettingsProfile,
                                       db, plan.existingProfile));
    return backup;
}

std::vector<NOTEID> LocateEntry(admin::Database &database, const Backup &backup,
                                const BackupEntry &entry)
{
    // 0 stands for no backed-up note.
    const NOTEID beforeId = entry.before ? entry.before->id : 0;
    std::vector<NOTEID> found;
    switch (entry.role) {
    case BackupEntry::Role::Element: {
        // The note backed up, and notes of that name made since the backup's start; a note
        // that was there before under another name is the user's, never the run's copy.
        const auto &before = backup.designNotesBefore;
        for (const auto &summary : NamesakesOfKind(database, entry.kind, entry.name))
            if (summary.id == beforeId ||
                std::find(before.begin(), before.end(), summary.id) == before.end())
                found.push_back(summary.id);
        break;
    }
    case BackupEntry::Role::DatabaseScript:
        if (const auto script = database.DatabaseScriptNote()) found.push_back(script->id);
        break;
    case BackupEntry::Role::Form:
        // A form entry only ever matches the note backed up; if that note is gone, nothing is
        // found.
        for (const auto &summary : database.Notes(NOTE_CLASS_FORM))
            if (summary.id == beforeId) found.push_back(beforeId);
        break;
    case BackupEntry::Role::Profile:
        // An id of 0 from ProfileDocument is taken as no profile.
        if (const NOTEID id = database.ProfileDocument(entry.name).Id()) found.push_back(id);
        break;
    }
    return found;
}

std::vector<AfterNote> NotesNow(admin::Database &database, const Backup &backup)
{
    std::vector<AfterNote> notes;
    // An entry may yield no notes or several, each reported under the entry's label with a
    // checksum of its items.
    for (const auto &entry : backup.entries)
        for (const NOTEID id : LocateEntry(database, backup, entry))
            notes.push_back({entry.Label(), id, ItemsChecksum(database.OpenNote(id).Items())});
    return notes;
}

std::vector<AfterNote> NotesAfter(const ApplyRequest &request, const Backup &backup)
{
    // Opens the target afresh, so the notes read are those the run left behind.
    auto db =
        admin::Database::Open(request.workstation, request.target.server, request.target.path);
    return NotesNow(db, backup);
}

}  // namespace rollout
