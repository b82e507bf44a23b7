#include "rollout/touched_notes.h"

#include "rollout/text_formats.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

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
    using Role = BackupEntry::Role;
    for (const auto &step : plan.elements) {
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
    for (const auto &form : plan.forms)
        if (!form.holdsSubform)
            backup.entries.push_back(
                Entry(Role::Form, admin::NoteKind::Form, form.name, db, form.id));
    if (plan.settings)
        backup.entries.push_back(Entry(Role::Profile, admin::NoteKind::Document, kSettingsProfile,
                                       db, plan.existingProfile));
    return backup;
}

std::optional<NOTEID> LocateEntry(admin::Database &database, const BackupEntry &entry)
{
    switch (entry.role) {
    case BackupEntry::Role::Element: {
        const auto found = database.FindDesignNote(entry.kind, entry.name);
        return found ? std::optional(found->id) : std::nullopt;
    }
    case BackupEntry::Role::DatabaseScript: {
        const auto found = database.DatabaseScriptNote();
        return found ? std::optional(found->id) : std::nullopt;
    }
    case BackupEntry::Role::Form: {
        const NOTEID id = entry.before ? entry.before->id : 0;
        for (const auto &summary : database.Notes(NOTE_CLASS_FORM))
            if (summary.id == id) return id;
        return std::nullopt;
    }
    case BackupEntry::Role::Profile: {
        const NOTEID id = database.ProfileDocument(entry.name).Id();
        return id ? std::optional(id) : std::nullopt;
    }
    }
    return std::nullopt;
}

std::vector<AfterNote> NotesNow(admin::Database &database, const std::vector<BackupEntry> &entries)
{
    std::vector<AfterNote> notes;
    for (const auto &entry : entries)
        if (const auto id = LocateEntry(database, entry))
            notes.push_back({entry.Label(), *id, ItemsChecksum(database.OpenNote(*id).Items())});
    return notes;
}

std::vector<AfterNote> NotesAfter(const ApplyRequest &request,
                                  const std::vector<BackupEntry> &entries)
{
    auto db =
        admin::Database::Open(request.workstation, request.target.server, request.target.path);
    return NotesNow(db, entries);
}

}  // namespace rollout
