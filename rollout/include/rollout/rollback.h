// Puts a target back as its backup found it, in one transaction: replaced elements restored,
// added ones removed, the script, the forms and the profile document as they were.
#pragma once

#include <filesystem>
#include <string>

#include "notes/admin.h"

namespace rollout {

// Returns the target's label. Throws TargetFailure (the target unchanged) for a backup that
// cannot be read, a backup of another database, and a target whose notes changed since the
// run (or, for a run that did not finish, since it began: the run's own changes cannot be told
// from later ones); the message names them. discardLaterChanges rolls back over such changes.
std::string Rollback(const notes::admin::Workstation &workstation,
                     const std::filesystem::path &backupFile, bool discardLaterChanges);

}  // namespace rollout
