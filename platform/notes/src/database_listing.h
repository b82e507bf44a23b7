// Listing the database files under a data root, with a process-wide cache of titles keyed
// by path, size and modification time (repeated listings then skip opening the files).
#ifndef OUTFITTER_NOTES_DATABASE_LISTING_H
#define OUTFITTER_NOTES_DATABASE_LISTING_H

#include <filesystem>
#include <string>
#include <vector>

namespace lnimpl {

struct ListedDatabase {
    std::string relativePath;  // relative to the folder listed, folders separated by '/'
    std::string title;
};

// Every database file in folder (under root), by the options bits of GetDatabases; sorted by
// path. Files that are not databases are skipped; with confine (a server's data root) so are
// links that lead out of root. LNNotesSession::GetDatabases and notes::admin::ListDatabases
// both list through here, so they agree on what a folder holds.
std::vector<ListedDatabase> ListDatabases(const std::filesystem::path &root,
                                          const std::filesystem::path &folder, int options,
                                          bool confine);

}  // namespace lnimpl

#endif
