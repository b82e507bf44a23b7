// SQLite handles of database files that must lie under a data root (a server's): the file
// SQLite opens is the file that was checked, even when links change in between.
#ifndef OUTFITTER_NOTES_FILE_CONFINEMENT_H
#define OUTFITTER_NOTES_FILE_CONFINEMENT_H

#include <filesystem>

struct sqlite3;

namespace lnimpl {

// Opens the SQLite handle of `file` with sqlite3_open_v2's flags and returns its result code;
// the caller closes *db whatever the result. With an empty root the file is opened as named.
// With a root, the path is resolved now, and the descriptor SQLite opens is checked to lie
// under the root: a file outside, or a path whose links changed while it was opened, throws
// LNERR_PATH_OUTSIDE_ROOT (no handle is left); a missing file LNERR_FILE_NOT_FOUND.
int OpenHandle(const std::filesystem::path &file, int flags, const std::filesystem::path &root,
               sqlite3 **db);

}  // namespace lnimpl

#endif
