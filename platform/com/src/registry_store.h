// The registry file: where it lives, reading it, and changing it safely. Every change takes
// an exclusive lock on a side file, re-reads the file under the lock, applies the change and
// replaces the file atomically (temporary file, then rename) with owner-only permissions.
// A file that cannot be read back is reported, never treated as an empty registry.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "registry_tree.h"

namespace com::registry {

class StoreError : public std::runtime_error {
public:
    StoreError(LONG code, const std::string &message) : std::runtime_error(message), code_(code) {}
    LONG code() const { return code_; }  // ERROR_BADDB, ERROR_CANTREAD or ERROR_CANTWRITE

private:
    LONG code_;
};

// The file changes go to: COM_REGISTRY, else $XDG_CONFIG_HOME/outfitter/registry, else
// ~/.config/outfitter/registry (a relative XDG_CONFIG_HOME is ignored, as the XDG rules ask).
std::string storePath();

// The machine-wide registries read beneath the user's own when COM_REGISTRY is not set:
// outfitter/registry in each folder of $XDG_CONFIG_DIRS (default /etc/xdg), most important
// first. The package registers its servers there; users only read them.
std::vector<std::string> machineStorePaths();

// The registry as the files hold it now (empty when there is no file yet): the file named by
// COM_REGISTRY alone, else the user's file laid over the machine-wide ones. The parsed tree is
// kept while none of the files changed, so a run of calls reads them once.
std::shared_ptr<const Tree> readTree();

// Runs `change` on the current registry under the lock; writes the file when it returns
// ERROR_SUCCESS and reports `changed`. Returns what `change` returned.
LONG modifyTree(const std::function<LONG(Tree &, bool &changed)> &change);

// Why the last failing registry call of this thread failed (for RegGetStoreProblemA).
void rememberProblem(const std::string &problem);
const std::string &lastProblem();

}  // namespace com::registry
