// The registry file: where it lives, reading it, and changing it safely. Every change takes
// an exclusive lock on a side file, re-reads the file under the lock, applies the change and
// replaces the file atomically (temporary file, then rename) with owner-only permissions.
// A file that cannot be read back is reported, never treated as an empty registry.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "registry_tree.h"

namespace com::registry {

class StoreError : public std::runtime_error {
public:
    StoreError(LONG code, const std::string &message) : std::runtime_error(message), code_(code) {}
    LONG code() const { return code_; }  // ERROR_BADDB, ERROR_CANTREAD or ERROR_CANTWRITE

private:
    LONG code_;
};

// COM_REGISTRY, else $XDG_CONFIG_HOME/outfitter/registry, else ~/.config/outfitter/registry.
std::string storePath();

// The registry as the file holds it now (empty when there is no file yet).
Tree readTree();

// Runs `change` on the current registry under the lock; writes the file when it returns
// ERROR_SUCCESS and reports `changed`. Returns what `change` returned.
LONG modifyTree(const std::function<LONG(Tree &, bool &changed)> &change);

// Why the last failing registry call of this thread failed (for RegGetStoreProblemA).
void rememberProblem(const std::string &problem);
const std::string &lastProblem();

}  // namespace com::registry
