// The backups under a backup folder, read once per command and found again by the file of
// their target: by its identity (device and inode), so that any name of the file finds them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "rollout/backup_file.h"
#include "rollout/file_identity.h"

namespace rollout {

struct IndexedBackup {
    std::filesystem::path file;
    RunState state = RunState::Started;
};

class BackupIndex {
public:
    // Every regular *.backup file under the folder, recursively (links are not followed); a
    // file that is no readable backup says nothing and is left out. A missing folder holds none.
    explicit BackupIndex(const std::filesystem::path &folder);

    // The newest backup of the database file (backup names sort by time); nullopt when none.
    std::optional<IndexedBackup> NewestOf(const std::filesystem::path &databaseFile) const;

private:
    std::map<FileIdentity, IndexedBackup> byIdentity_;
    // Backups of files that are not there now, by their path.
    std::map<std::filesystem::path, IndexedBackup> byPath_;
};

}  // namespace rollout
