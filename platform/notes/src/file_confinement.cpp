// Confined opens go through SQLite's own open of the file: the unix VFS lets its system calls
// be replaced, so the descriptor SQLite gets is checked before SQLite uses it. Checking the
// path first and opening it later would let a link swapped in between lead anywhere. Plain
// files of an untrusted folder are read through the same check of the opened descriptor.
#include "file_confinement.h"

#include <fcntl.h>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "fault_points.h"
#include "impl.h"
#include "notes/confined_file.h"

namespace lnimpl {
namespace {

namespace fs = std::filesystem;

using OpenCall = int (*)(const char *, int, int);
using StatCall = int (*)(const char *, struct stat *);

OpenCall systemOpen = nullptr;
StatCall systemStat = nullptr;

// The open in progress on this thread: the resolved path SQLite is about to open.
struct ConfinedOpening {
    const char *path;
    fs::path realRoot;
    FileIdentity identity;  // of the descriptor, once opened
    bool opened = false;
    bool refused = false;  // outside the root, or the checked path changed
};
thread_local ConfinedOpening *opening = nullptr;

bool Inside(const fs::path &real, const fs::path &realRoot)
{
    const fs::path rel = real.lexically_relative(realRoot);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

// What the kernel actually opened as fd, whatever the links said a moment ago.
fs::path OpenedPath(int fd, std::error_code &ec)
{
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

bool IsConfined(const char *path) { return opening && std::strcmp(path, opening->path) == 0; }

int OpenChecked(const char *path, int flags, int mode)
{
    if (!IsConfined(path)) return systemOpen(path, flags, mode);
    faults::WhileOpening(notes::testing::OpeningStep::Descriptor);
    const int fd = systemOpen(path, flags, mode);
    if (fd < 0) {
        // The name SQLite opens without following links has become a link since it was checked.
        if (errno == ELOOP) opening->refused = true;
        return fd;
    }
    opening->opened = true;
    struct stat status {};
    if (::fstat(fd, &status) == 0) opening->identity = {status.st_dev, status.st_ino};
    std::error_code ec;
    const fs::path opened = OpenedPath(fd, ec);
    if (!ec && Inside(opened, opening->realRoot)) return fd;
    ::close(fd);
    opening->refused = true;
    errno = EACCES;
    return -1;
}

// SQLite may hand a new handle a descriptor that an earlier handle of the same file left open;
// such a descriptor never passes OpenChecked, so the look-up behind that reuse finds nothing.
int StatUnlessConfined(const char *path, struct stat *st)
{
    if (IsConfined(path)) {
        errno = ENOENT;
        return -1;
    }
    return systemStat(path, st);
}

bool InstallChecks()
{
    static const bool installed = [] {
        sqlite3_vfs *vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall) return false;
        systemOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        systemStat = reinterpret_cast<StatCall>(vfs->xGetSystemCall(vfs, "stat"));
        return systemOpen && systemStat &&
               vfs->xSetSystemCall(
                   vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenChecked)) == SQLITE_OK &&
               vfs->xSetSystemCall(vfs, "stat",
                                   reinterpret_cast<sqlite3_syscall_ptr>(&StatUnlessConfined)) ==
                   SQLITE_OK;
    }();
    return installed;
}

std::optional<FileIdentity> IdentityOf(const fs::path &file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

int OpenHandle(const fs::path &file, int flags, const fs::path &root, sqlite3 **db,
               FileIdentity *opened)
{
    if (root.empty()) {
        const int rc = sqlite3_open_v2(file.c_str(), db, flags, nullptr);
        if (rc == SQLITE_OK && opened) *opened = IdentityOf(file).value_or(FileIdentity{});
        return rc;
    }
    if (!InstallChecks()) Throw(LNERR_STORAGE);
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) Throw(LNERR_SERVER_UNAVAILABLE);
    const fs::path real = fs::canonical(file, ec);
    if (ec) Throw(LNERR_FILE_NOT_FOUND);
    if (!Inside(real, realRoot)) Throw(LNERR_PATH_OUTSIDE_ROOT);
    faults::WhileOpening(notes::testing::OpeningStep::Checked);
    // The resolved path holds no link; one that appears before SQLite opens it is refused.
    ConfinedOpening current{real.c_str(), realRoot, {}};
    opening = &current;
    const int rc = sqlite3_open_v2(real.c_str(), db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    opening = nullptr;
    if (rc == SQLITE_OK && current.opened) {
        if (opened) *opened = current.identity;
        return rc;
    }
    if (rc != SQLITE_OK && !current.refused &&
        sqlite3_extended_errcode(*db) != SQLITE_CANTOPEN_SYMLINK)
        return rc;  // failed for a reason of its own
    // Outside the root, a link that appeared after the check, or a descriptor not checked.
    sqlite3_close(*db);
    *db = nullptr;
    Throw(LNERR_PATH_OUTSIDE_ROOT);
}

std::optional<FileIdentity> IdentityOfOpen(const fs::path &file, const fs::path &root)
{
    if (root.empty()) return IdentityOf(file);
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    const fs::path real = fs::canonical(file, ec);
    if (ec || !Inside(real, realRoot)) return std::nullopt;
    faults::WhileOpening(notes::testing::OpeningStep::Checked);
    faults::WhileOpening(notes::testing::OpeningStep::Descriptor);
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    const fs::path opened = OpenedPath(fd, ec);
    ::close(fd);
    if (!known || ec || !Inside(opened, realRoot)) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace lnimpl

namespace notes {

namespace {

namespace fs = std::filesystem;

ConfinedRead Refused(ConfinedRead::Outcome outcome, int error = 0)
{
    ConfinedRead read;
    read.outcome = outcome;
    read.error = error;
    return read;
}

ConfinedRead LeadsOutTo(fs::path place)
{
    ConfinedRead read = Refused(ConfinedRead::Outcome::LeavesFolder);
    read.leadsTo = std::move(place);
    return read;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

ConfinedRead ReadConfinedFile(const fs::path &folder, const fs::path &file, std::size_t limit)
{
    using Outcome = ConfinedRead::Outcome;
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec)
        return Refused(ec == std::errc::no_such_file_or_directory ? Outcome::Missing
                                                                  : Outcome::Unreadable,
                       ec.value());
    fs::path realFolder;
    if (!folder.empty()) {
        realFolder = fs::canonical(folder, ec);
        if (ec) return Refused(Outcome::Unreadable, ec.value());
        if (!lnimpl::Inside(real, realFolder)) return LeadsOutTo(real);
    }
    lnimpl::faults::WhileOpening(testing::OpeningStep::Checked);
    // Opened by the resolved name: O_NOFOLLOW refuses a link swapped in since, and O_NONBLOCK
    // keeps a pipe swapped in from blocking the open.
    lnimpl::faults::WhileOpening(testing::OpeningStep::Descriptor);
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return Refused(Outcome::Unreadable, errno);
    const Descriptor descriptor(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return Refused(Outcome::Unreadable, errno);
    if (!S_ISREG(status.st_mode)) return Refused(Outcome::NotRegularFile);
    if (!folder.empty()) {
        // A folder on the way may have become a link since the path was resolved.
        const fs::path opened = lnimpl::OpenedPath(fd, ec);
        if (ec || !lnimpl::Inside(opened, realFolder)) return LeadsOutTo(ec ? real : opened);
    }
    if (static_cast<std::uintmax_t>(status.st_size) > limit) return Refused(Outcome::TooLarge);

    ConfinedRead read;
    char piece[1 << 16];
    while (read.bytes.size() <= limit) {
        const std::size_t wanted = std::min(sizeof piece, limit + 1 - read.bytes.size());
        const ssize_t got = ::read(fd, piece, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refused(Outcome::Unreadable, errno);
        if (got == 0) break;
        read.bytes.append(piece, static_cast<std::size_t>(got));
    }
    if (read.bytes.size() > limit) return Refused(Outcome::TooLarge);
    return read;
}

}  // namespace notes
