/*
 * Maps each target database to the newest backup found under a folder, built once at construction.
 * Each readable backup is keyed by the file identity IdentityOf gives for its recorded target
 * file, or by a normalized path when there is none. NewestOf looks a database up the same way.
 */
#include "rollout/backup_index.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace rollout {

namespace fs = std::filesystem;

namespace {

// weakly_canonical resolves the existing part of the path. If it fails, the lexical form is still
// comparable, so "a/./b" and "a/b" give the same key.
fs::path PathKey(const fs::path &file)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(file, error);
    return error ? file.lexically_normal() : canonical;
}

}  // namespace

BackupIndex::BackupIndex(const fs::path &folder)
{
    std::error_code error;
    // A missing folder leaves both maps empty, so every lookup finds nothing.
    if (!fs::is_directory(folder, error)) return;
    std::vector<fs::path> candidates;
    // Iteration stops at the first error and keeps the candidates found up to that point.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() == ".backup" && it->is_regular_file(typeError) &&
            !it->is_symlink(typeError))
            candidates.push_back(it->path());
    }
    // Oldest first: a newer backup of the same file takes the older one's place.
    std::sort(candidates.begin(), candidates.end());
    for (const auto &candidate : candidates) {
        try {
            const Backup backup = ReadBackup(candidate);
            const IndexedBackup found{candidate, backup.state};
            if (const auto identity = IdentityOf(backup.targetFile))
                byIdentity_[*identity] = found;
            else
                byPath_[PathKey(backup.targetFile)] = found;
        } catch (const BackupError &) {
            continue;  // a damaged file says nothing about any target
        }
    }
}

std::optional<IndexedBackup> BackupIndex::NewestOf(const fs::path &databaseFile) const
{
    // A database with an identity is looked up by identity only, never by path, even when its
    // backup was indexed by path.
    if (const auto identity = IdentityOf(databaseFile)) {
        const auto found = byIdentity_.find(*identity);
        if (found != byIdentity_.end()) return found->second;
        return std::nullopt;
    }
    const auto found = byPath_.find(PathKey(databaseFile));
    if (found == byPath_.end()) return std::nullopt;
    return found->second;
}

}  // namespace rollout
