/*
 * Holds an exclusive flock on a target's database file for as long as a TargetLock exists, so two
 * runs cannot work on one database at once. If another process holds the lock, HolderOf finds the
 * file in /proc/locks by device and inode to name that process.
 */
#include "rollout/target_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "rollout/plan.h"

namespace rollout {

namespace {

// The kernel's table of locks names the process that holds a file's lock:
// "1: FLOCK  ADVISORY  WRITE 4711 fe:00:10953741 0 EOF".
std::string HolderOf(const struct stat &file)
{
    // Matches the lock table's form: major 254, minor 0 and inode 10953741 give "fe:00:10953741".
    char identity[64];
    std::snprintf(identity, sizeof identity, "%02x:%02x:%llu", major(file.st_dev),
                  minor(file.st_dev), static_cast<unsigned long long>(file.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    // The table lists every lock of the machine; a bound keeps a pathological one cheap.
    for (int lines = 0; lines < 100000 && std::getline(locks, line); ++lines) {
        std::istringstream fields(line);
        std::string number, type, mode, access, pid, where;
        if (!(fields >> number >> type >> mode >> access >> pid >> where)) continue;
        if (type != "FLOCK" || where != identity) continue;
        std::string name;
        std::getline(std::ifstream("/proc/" + pid + "/comm"), name);
        return "process " + pid + (name.empty() ? "" : ", " + name);
    }
    return "another process";
}

}  // namespace

TargetLock::TargetLock(const std::filesystem::path &file, const std::string &label)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // When the file cannot be opened or is not a regular file, no lock is taken and nothing is
    // thrown.
    if (descriptor < 0) return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    int locked;
    do {
        // LOCK_NB makes a lock that is already held fail at once with EWOULDBLOCK instead of
        // waiting.
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        const std::string reason =
            error == EWOULDBLOCK ? "another run holds this database (" + HolderOf(status) + ")"
                                 : "the database cannot be locked against other runs (" +
                                       std::string(std::strerror(error)) + ")";
        ::close(descriptor);
        throw TargetFailure(label + ": " + reason + "; it was not touched");
    }
    // The descriptor stays open, since closing it releases the lock.
    descriptor_ = descriptor;
}

TargetLock::~TargetLock()
{
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace rollout
