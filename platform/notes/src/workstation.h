// Internal helpers over the workstation description (admin.h has the public part).
#ifndef OUTFITTER_NOTES_WORKSTATION_H
#define OUTFITTER_NOTES_WORKSTATION_H

#include <filesystem>
#include <string>

#include "notes/admin.h"

namespace lnimpl {

// The server named canonically or abbreviated, any case; null when unknown.
const notes::admin::ServerEntry *FindServer(const notes::admin::Workstation &ws,
                                            const std::string &name);
bool IsReadableFolder(const std::filesystem::path &folder);
// The root that paths on this server are relative to: the data directory for "" (local).
// Throws LNERR_UNKNOWN_SERVER or LNERR_SERVER_UNAVAILABLE.
std::filesystem::path RootOf(const notes::admin::Workstation &ws, const std::string &server);
// The folder a listing of `directory` on this server walks: the root itself for "", else the
// folder ResolveDatabasePath names, which must be there and readable (LNERR_FILE_NOT_FOUND).
std::filesystem::path FolderToList(const notes::admin::Workstation &ws, const std::string &server,
                                   const std::string &directory);
// "a/b\\c.nsf" as the suite shows it: "a\\b\\c.nsf".
std::string WithBackslashes(std::string path);

}  // namespace lnimpl

#endif
