// Which file a path names, by device and inode: two names of one file (a hard link, a link,
// "apps/../apps/x.nsf") have one identity, whatever their text.
#pragma once

#include <sys/types.h>

#include <compare>
#include <filesystem>
#include <optional>

namespace rollout {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileIdentity &) const = default;
};

// Links followed; nullopt when the path names nothing that can be reached.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path &file);

// Whether both name one existing file.
bool SameFile(const std::filesystem::path &first, const std::filesystem::path &second);

}  // namespace rollout
