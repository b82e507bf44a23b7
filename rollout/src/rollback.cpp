#include "rollout/rollback.h"

#include <algorithm>

#include "rollout/plan.h"
#include "rollout/touched_notes.h"
#include "tools/status_text.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

std::string TargetLabel(const Backup &backup)
{
    return DatabaseName{backup.targetServer, backup.targetPath, {}}.Label();
}

// A finished run recorded its notes as it left them; anything else found now is a change the
// backup does not cover. A run that died on the way recorded nothing after, and its backup
// covers whatever state the engine reached.
void CheckUnchangedSinceRun(admin::Database &db, const Backup &backup)
{
    if (backup.state != RunState::Complete && backup.state != RunState::Failed) return;
    const auto now = NotesNow(db, backup.entries);
    std::vector<std::string> changed;
    for (const auto &entry : backup.entries) {
        const std::string label = entry.Label();
        const auto find = [&label](const std::vector<AfterNote> &notes) {
            return std::find_if(notes.begin(), notes.end(),
                                [&label](const AfterNote &note) { return note.label == label; });
        };
        const auto then = find(backup.after), current = find(now);
        const bool thenThere = then != backup.after.end(), nowThere = current != now.end();
        if (thenThere != nowThere ||
            (thenThere && (then->id != current->id || then->checksum != current->checksum)))
            changed.push_back(label);
    }
    if (changed.empty()) return;
    std::string list;
    for (const auto &label : changed)
        list += (list.empty() ? "" : ", ") + label;
    throw TargetFailure(TargetLabel(backup) + ": changed since the run (" + list +
                        "); nothing was rolled back");
}

void RestoreEntry(admin::Database &db, const BackupEntry &entry)
{
    const auto current = LocateEntry(db, entry);
    if (!entry.before) {
        if (current) db.DeleteNote(*current);
        return;
    }
    const NoteRecord &before = *entry.before;
    if (current && *current == before.id) {
        auto note = db.OpenNote(before.id);
        if (ItemsChecksum(note.Items()) == ItemsChecksum(before.items)) return;
        ReplaceItems(note, before.items);
        note.Save();
        return;
    }
    // The run deleted the original and made a copy: the copy goes, the original comes back
    // as a new note (note IDs are never handed out twice).
    if (current) db.DeleteNote(*current);
    auto note = db.NewNote(before.noteClass, before.flags);
    ReplaceItems(note, before.items);
    note.Save();
}

}  // namespace

std::string Rollback(const admin::Workstation &workstation, const std::filesystem::path &backupFile)
{
    Backup backup;
    try {
        backup = ReadBackup(backupFile);
    } catch (const BackupError &error) {
        throw TargetFailure(error.what());
    }
    const std::string label = TargetLabel(backup);
    if (backup.state == RunState::RolledBack)
        throw TargetFailure(label + ": this backup was rolled back already");
    try {
        // A server's database is reached through the server, so that a link in its data root
        // cannot lead the rollback's writes outside it; a local one is at the file the run used.
        auto db = backup.targetServer.empty()
                      ? admin::Database::Open(backup.targetFile, workstation.userName)
                      : admin::Database::Open(workstation, backup.targetServer, backup.targetPath);
        if (db.ReplicaId() != backup.replicaId)
            throw TargetFailure(label + ": the database there is another one (replica ID " +
                                db.ReplicaId() + ", the backup's is " + backup.replicaId +
                                "); nothing was rolled back");
        CheckUnchangedSinceRun(db, backup);
        admin::Database::Transaction transaction(db);
        for (const auto &entry : backup.entries)
            RestoreEntry(db, entry);
        transaction.Commit();
    } catch (LNSTATUS status) {
        throw TargetFailure(label + ": " + tools::StatusText(status) + "; nothing was rolled back");
    }
    backup.state = RunState::RolledBack;
    WriteBackup(backupFile, backup);
    return label;
}

}  // namespace rollout
