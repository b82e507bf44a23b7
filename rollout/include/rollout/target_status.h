// What a target carries now: the Tavo design and its template build, the patched script, the
// forms that hold the client subform, and the newest backup of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rollout/backup_file.h"
#include "rollout/backup_index.h"
#include "rollout/targets.h"

namespace rollout {

struct TargetStatus {
    DatabaseName target;
    std::size_t elementsPresent = 0;  // of the eleven
    std::vector<std::string> builds;  // the template builds the elements carry, each once
    std::string script;               // "patched", "not patched", "none", "cannot be patched"
    std::vector<std::string> formsWithSubform;
    std::optional<std::filesystem::path> backupFile;
    std::optional<RunState> backupState;
};

// Throws TargetFailure when the target cannot be read.
TargetStatus ReadStatus(const notes::admin::Workstation &workstation, const DatabaseName &target,
                        const BackupIndex &backups);

std::string StatusReport(const TargetStatus &status);

}  // namespace rollout
