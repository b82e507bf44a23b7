// The notes a run may change in a target: copied before the run, found again after it and
// at rollback by their role.
#pragma once

#include <optional>
#include <vector>

#include "rollout/apply_target.h"
#include "rollout/backup_file.h"

namespace rollout {

// The manifest and the copies of everything the planned run will replace or modify, read
// from the target now (state Started).
Backup BackupBefore(const ApplyRequest &request, const TargetPlan &plan);

// Where the notes of an entry are in the target now: the note backed up, and for an element
// the notes of its kind and name made since the backup's start; empty when there are none.
std::vector<NOTEID> LocateEntry(notes::admin::Database &database, const Backup &backup,
                                const BackupEntry &entry);

// The entries' notes as they are in the target now.
std::vector<AfterNote> NotesAfter(const ApplyRequest &request, const Backup &backup);
std::vector<AfterNote> NotesNow(notes::admin::Database &database, const Backup &backup);

}  // namespace rollout
