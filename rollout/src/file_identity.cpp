/*
 * Tells whether two paths name one file by comparing stat's device and inode numbers.
 */
#include "rollout/file_identity.h"

#include <sys/stat.h>

namespace rollout {

std::optional<FileIdentity> IdentityOf(const std::filesystem::path &file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool SameFile(const std::filesystem::path &first, const std::filesystem::path &second)
{
    const auto one = IdentityOf(first);
    // A first path that cannot be stat'ed gives false, even against itself.
    return one && one == IdentityOf(second);
}

}  // namespace rollout
