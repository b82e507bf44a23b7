// Puts a target back as its backup found it, in one transaction: replaced elements restored,
// added ones removed, the script, the forms and the profile document as they were.
#pragma once

#include <filesystem>
#include <string>

#include "notes/admin.h"

namespace rollout {

// Returns the target's label. Throws TargetFailure (the target unchanged) for a backup that
// cannot be read, a backup of another database, and a target that changed since the run in
// a way the backup does not cover (the message says what changed).
std::string Rollback(const notes::admin::Workstation &workstation,
                     const std::filesystem::path &backupFile);

}  // namespace rollout
