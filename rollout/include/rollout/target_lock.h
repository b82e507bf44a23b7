// A target held by one run at a time, across processes: an apply holds it from its plan to
// its closing backup, a rollback while it restores. The lock is on the database file itself
// (every name of the file, hard links included, meets the same lock) and ends with the
// process that holds it, however it ends.
#pragma once

#include <filesystem>
#include <string>

namespace rollout {

class TargetLock {
public:
    // Throws TargetFailure "LABEL: another run holds this database (process N, NAME)" when
    // another process holds it. A file that cannot be opened is not locked: the run's own
    // open of it reports why.
    TargetLock(const std::filesystem::path &file, const std::string &label);
    // Releases the lock. Destroy it only after every handle of the database in this process
    // is closed: closing the file drops this process's byte-range locks on it.
    ~TargetLock();
    TargetLock(const TargetLock &) = delete;
    TargetLock &operator=(const TargetLock &) = delete;

private:
    int descriptor_ = -1;
};

}  // namespace rollout
