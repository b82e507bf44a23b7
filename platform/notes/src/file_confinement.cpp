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
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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

// Both paths are resolved (no links, no "." or ".." parts, no doubled separators), so lying
// strictly below the root is a question of the leading characters.
bool Inside(std::string_view real, std::string_view realRoot)
{
    if (realRoot == "/") return real.size() > 1 && real.front() == '/';
    return real.size() > realRoot.size() + 1 && real.starts_with(realRoot) &&
           real[realRoot.size()] == '/';
}

// What the kernel actually opened as fd, whatever the links said a moment ago. Read into a
// buffer as text: it is only compared, and a project reads it for every file.
std::string OpenedPath(int fd, std::error_code &ec)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link, target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) == target.size()) {
        ec.assign(length < 0 ? errno : ENAMETOOLONG, std::generic_category());
        return {};
    }
    ec.clear();
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// A file opened for reading, confined to realRoot (empty: wherever it lies).
struct ConfinedOpen {
    int fd = -1;                         // opened, and inside: the caller closes it
    int error = 0;                       // not opened: the errno
    std::optional<std::string> leadsTo;  // not opened: where it leads out of the root
};

// Opened as named: the folders on the way may be links (where the kernel went is checked on
// the descriptor), the file itself may not; a link there is followed by its resolved name,
// which must lie inside, and opened without following links, so a link swapped in since is
// refused. O_NONBLOCK keeps a pipe from blocking the open.
ConfinedOpen OpenConfined(const fs::path &file, const std::string &realRoot)
{
    faults::WhileOpening(notes::testing::OpeningStep::Checked);
    faults::WhileOpening(notes::testing::OpeningStep::Descriptor);
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    ConfinedOpen result;
    result.fd = ::open(file.c_str(), kFlags);
    if (result.fd < 0 && errno == ELOOP) {
        std::error_code ec;
        const fs::path real = fs::canonical(file, ec);
        if (ec) {
            result.error = ec.value();
            return result;
        }
        if (!realRoot.empty() && !Inside(real.native(), realRoot)) {
            result.leadsTo = real.native();
            return result;
        }
        result.fd = ::open(real.c_str(), kFlags);
    }
    if (result.fd < 0) {
        result.error = errno;
        return result;
    }
    if (realRoot.empty()) return result;
    std::error_code ec;
    const std::string opened = OpenedPath(result.fd, ec);
    if (!ec && Inside(opened, realRoot)) return result;
    ::close(result.fd);
    result.fd = -1;
    if (ec)
        result.error = ec.value();
    else
        result.leadsTo = opened;
    return result;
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
    const std::string opened = OpenedPath(fd, ec);
    if (!ec && Inside(opened, opening->realRoot.native())) return fd;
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
    if (!Inside(real.native(), realRoot.native())) Throw(LNERR_PATH_OUTSIDE_ROOT);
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
    const ConfinedOpen open = OpenConfined(file, realRoot.native());
    if (open.fd < 0) return std::nullopt;
    struct stat status {};
    const bool known = ::fstat(open.fd, &status) == 0;
    ::close(open.fd);
    if (!known) return std::nullopt;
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

ConfinedFolder::ConfinedFolder(const fs::path &folder)
{
    if (folder.empty()) return;
    std::error_code ec;
    realFolder_ = fs::canonical(folder, ec).native();
    if (ec) folderError_ = ec.value() != 0 ? ec.value() : EIO;
}

ConfinedRead ConfinedFolder::Read(const fs::path &file, std::size_t limit) const
{
    using Outcome = ConfinedRead::Outcome;
    if (folderError_ != 0) return Refused(Outcome::Unreadable, folderError_);
    const lnimpl::ConfinedOpen open = lnimpl::OpenConfined(file, realFolder_);
    if (open.leadsTo) return LeadsOutTo(*open.leadsTo);
    if (open.fd < 0)
        return Refused(open.error == ENOENT ? Outcome::Missing : Outcome::Unreadable, open.error);
    const int fd = open.fd;
    const Descriptor descriptor(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return Refused(Outcome::Unreadable, errno);
    if (!S_ISREG(status.st_mode)) return Refused(Outcome::NotRegularFile);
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

ConfinedRead ReadConfinedFile(const fs::path &folder, const fs::path &file, std::size_t limit)
{
    return ConfinedFolder(folder).Read(file, limit);
}

}  // namespace notes
