// Databases named as the pickers name them: a path in the data directory (or an absolute
// local path), "server!!path", a folder (every database under it), or "@FILE" listing such
// names one a line.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "notes/admin.h"

namespace rollout {

class TargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DatabaseName {
    std::string server;  // empty: the local data directory
    std::string path;    // as Notes takes it: relative to the data directory or server root
    std::filesystem::path file;

    // "path" for a local database, "server!!path" for one on a server.
    std::string Label() const;
};

// One name, no folders or lists: "tavo.ntf", "CN=Mail01/O=Acme!!apps/x.nsf". "Local" as the
// server is the local data directory. Throws TargetError.
DatabaseName NameDatabase(const notes::admin::Workstation &workstation, const std::string &word);

// Throws TargetError when the target's Notes name leads to another file than the one it was
// listed as: Notes reads a '\' in a file's name as a folder separator, so such a file cannot be
// reached by any Notes name (and might name another database).
void CheckNotesNameReachesFile(const notes::admin::Workstation &workstation,
                               const DatabaseName &target);

// Expands every word; folders are listed by notes::admin::ListDatabases (recursively in name
// order, templates (.ntf) included only when asked, a file that is no Notes database left out,
// and on a server no link that leads out of its data root). Duplicates are listed once.
// Throws TargetError.
std::vector<DatabaseName> ExpandTargets(const notes::admin::Workstation &workstation,
                                        const std::vector<std::string> &words,
                                        bool includeTemplates);

}  // namespace rollout
