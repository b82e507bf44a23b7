#include "rollout/rollback.h"

#include <algorithm>
#include <map>

#include "rollout/plan.h"
#include "rollout/target_lock.h"
#include "rollout/touched_notes.h"
#include "tools/status_text.h"

namespace rollout {

namespace admin = notes::admin;

namespace {

std::string TargetLabel(const Backup &backup)
{
    return DatabaseName{backup.targetServer, backup.targetPath, {}}.Label();
}

// Each label's notes as (note ID, checksum), in a stable order.
using NoteStates = std::map<std::string, std::vector<std::pair<NOTEID, std::string>>>;

NoteStates StatesOf(const std::vector<AfterNote> &notes)
{
    NoteStates states;
    for (const auto &note : notes)
        states[note.label].emplace_back(note.id, note.checksum);
    for (auto &[label, list] : states)
        std::sort(list.begin(), list.end());
    return states;
}

// What the backup expects to find: the notes as a finished run left them; for a run that did
// not finish, the notes as they were before it, since nothing tells its own changes from later
// ones.
NoteStates ExpectedStates(const Backup &backup)
{
    if (backup.state == RunState::Complete || backup.state == RunState::Failed)
        return StatesOf(backup.after);
    std::vector<AfterNote> before;
    for (const auto &entry : backup.entries)
        if (entry.before)
            before.push_back({entry.Label(), entry.before->id, ItemsChecksum(entry.before->items)});
    return StatesOf(before);
}

void CheckUnchangedSince(admin::Database &db, const Backup &backup)
{
    const NoteStates now = StatesOf(NotesNow(db, backup));
    const NoteStates expected = ExpectedStates(backup);
    std::vector<std::string> changed;
    for (const auto &entry : backup.entries) {
        const std::string label = entry.Label();
        if (std::find(changed.begin(), changed.end(), label) != changed.end()) continue;
        const auto stateNow = now.find(label), stateExpected = expected.find(label);
        const bool sameNotes = (stateNow == now.end()) == (stateExpected == expected.end()) &&
                               (stateNow == now.end() || stateNow->second == stateExpected->second);
        if (!sameNotes) changed.push_back(label);
    }
    if (changed.empty()) return;
    std::string list;
    for (const auto &label : changed)
        list += (list.empty() ? "" : ", ") + label;
    const bool ended = backup.state == RunState::Complete || backup.state == RunState::Failed;
    throw TargetFailure(TargetLabel(backup) +
                        (ended ? ": changed since the run ("
                               : ": the run did not finish, and these notes changed since it "
                                 "began, by the run or later (") +
                        list +
                        "); nothing was rolled back (--discard-later-changes rolls back over "
                        "such changes)");
}

void RestoreEntry(admin::Database &db, const Backup &backup, const BackupEntry &entry)
{
    const auto current = LocateEntry(db, backup, entry);
    const NOTEID original = entry.before ? entry.before->id : 0;
    // The run's copies, and notes of its names made since, go; never a note that was there.
    for (const NOTEID id : current)
        if (id != original) db.DeleteNote(id);
    if (!entry.before) return;
    const NoteRecord &before = *entry.before;
    if (std::find(current.begin(), current.end(), before.id) != current.end()) {
        auto note = db.OpenNote(before.id);
        if (ItemsChecksum(note.Items()) == ItemsChecksum(before.items)) return;
        ReplaceItems(note, before.items);
        note.Save();
        return;
    }
    // The run deleted the original: it comes back as a new note (note IDs are never handed
    // out twice).
    auto note = db.NewNote(before.noteClass, before.flags);
    ReplaceItems(note, before.items);
    note.Save();
}

}  // namespace

std::string Rollback(const admin::Workstation &workstation, const std::filesystem::path &backupFile,
                     bool discardLaterChanges)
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
    // Held until the backup is marked, so that no run meets the target half restored.
    const TargetLock lock(backup.targetFile, label);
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
        if (!discardLaterChanges) CheckUnchangedSince(db, backup);
        admin::Database::Transaction transaction(db);
        for (const auto &entry : backup.entries)
            RestoreEntry(db, backup, entry);
        transaction.Commit();
    } catch (LNSTATUS status) {
        throw TargetFailure(label + ": " + tools::StatusText(status) + "; nothing was rolled back");
    }
    backup.state = RunState::RolledBack;
    WriteBackup(backupFile, backup);
    return label;
}

}  // namespace rollout
