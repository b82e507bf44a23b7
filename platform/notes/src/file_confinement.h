// SQLite handles of database files that must lie under a data root (a server's): the file
// SQLite opens is the file that was checked, even when links change in between.
#ifndef OUTFITTER_NOTES_FILE_CONFINEMENT_H
#define OUTFITTER_NOTES_FILE_CONFINEMENT_H

#include <sys/types.h>

#include <filesystem>
#include <optional>

struct sqlite3;

namespace lnimpl {

// A file as the kernel knows it, whatever names lead to it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// Opens the SQLite handle of `file` with sqlite3_open_v2's flags and returns its result code;
// the caller closes *db whatever the result. With an empty root the file is opened as named.
// With a root, the path is resolved now, and the descriptor SQLite opens is checked to lie
// under the root: a file outside, or a path whose links changed while it was opened, throws
// LNERR_PATH_OUTSIDE_ROOT (no handle is left); a missing file LNERR_FILE_NOT_FOUND. When the
// handle opens, *opened (if given) is the file opened: with a root, the descriptor's own.
int OpenHandle(const std::filesystem::path &file, int flags, const std::filesystem::path &root,
               sqlite3 **db, FileIdentity *opened = nullptr);

// The file an open of `file` would open now, checked as OpenHandle checks it (with a root: the
// path resolved under the root, the descriptor opened without following links and found under
// the root, at the same seams); nothing when such an open would fail or be refused.
std::optional<FileIdentity> IdentityOfOpen(const std::filesystem::path &file,
                                           const std::filesystem::path &root);

}  // namespace lnimpl

#endif
