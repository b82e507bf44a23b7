/*
 * Keeps the registry as text files: reading lays several files over one another into one tree, and
 * writing changes a single file. readTree caches the merged tree and returns it again until one of
 * its files is seen to differ. modifyTree takes an exclusive lock, rereads the writable file, lets
 * the caller change it and replaces the file whole through a temporary file and a rename. Failures
 * are thrown as StoreError with a Windows error code and a message, and rememberProblem and
 * lastProblem keep such a message per thread.
 */
#include "registry_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <utility>

#include "com/winreg.h"
#include "registry_text.h"

namespace com::registry {
namespace {

std::string errnoText(int error) { return std::strerror(error); }

// Owns one descriptor and closes it when destroyed; a negative value means no file, as after a
// failed open. A move leaves the source at -1, so each descriptor is closed once.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Examples: "/a/b" gives "/a", "/a" gives "/", and "a" gives ".".
std::string parentOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void makeDirectories(const std::string &dir)
{
    if (dir.empty() || dir == "/" || dir == ".") return;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return;
    makeDirectories(parentOf(dir));
    // Parents are made first, each with mode 0700; EEXIST is tolerated because another process may
    // create the same folder at the same moment.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw StoreError(ERROR_CANTWRITE,
                         "cannot create the folder " + dir + ": " + errnoText(errno));
    }
}

// Reads and parses the file open on `fd`.
Tree parseOpenFile(const FileDescriptor &fd, const std::string &path)
{
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // An interrupted read is retried; any other error ends the call.
            if (errno == EINTR) continue;
            throw StoreError(ERROR_CANTREAD,
                             "cannot read the registry file " + path + ": " + errnoText(errno));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    try {
        return readStore(text);
    } catch (const TextError &e) {
        throw StoreError(ERROR_BADDB, "the registry file " + path + " is damaged (" + e.what() +
                                          "); it was left as it is");
    }
}

FileDescriptor openForReading(const std::string &path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // A missing file is not an error: the descriptor comes back as -1, and callers treat that as
    // an empty file.
    if (fd.get() < 0 && errno != ENOENT) {
        throw StoreError(ERROR_CANTREAD,
                         "cannot read the registry file " + path + ": " + errnoText(errno));
    }
    return fd;
}

Tree parseFile(const std::string &path)
{
    const FileDescriptor fd = openForReading(path);
    return fd.get() < 0 ? Tree() : parseOpenFile(fd, path);
}

void writeAll(int fd, const std::string &text, const std::string &path)
{
    size_t done = 0;
    // write may store less than asked, so the loop carries on from where it stopped.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw StoreError(ERROR_CANTWRITE, "cannot write " + path + ": " + errnoText(errno));
        }
        done += static_cast<size_t>(n);
    }
}

void replaceFile(const std::string &path, const std::string &text)
{
    // The temporary file sits in the same folder, so the rename replaces the file in one step and
    // a reader sees either the whole old text or the whole new one.
    std::string temp = path + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));  // mkostemp creates it with mode 0600
    if (fd.get() < 0) {
        throw StoreError(ERROR_CANTWRITE, "cannot create a temporary file next to " + path + ": " +
                                              errnoText(errno));
    }
    // On any failure the temporary file is removed and the error rethrown, leaving the old file as
    // it was; the fsync makes the data reach the disk before the rename makes them the file.
    try {
        if (::fchmod(fd.get(), 0600) != 0) {
            throw StoreError(ERROR_CANTWRITE,
                             "cannot set the permissions of " + temp + ": " + errnoText(errno));
        }
        writeAll(fd.get(), text, temp);
        if (::fsync(fd.get()) != 0) {
            throw StoreError(ERROR_CANTWRITE, "cannot write " + temp + ": " + errnoText(errno));
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            throw StoreError(ERROR_CANTWRITE, "cannot replace " + path + ": " + errnoText(errno));
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The folder is synced so that the rename itself survives a crash; a failure here is not
    // reported.
    FileDescriptor dir(::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

namespace {
// Kept per thread, so one thread's failure text never overwrites another's.
thread_local std::string problemText;
}  // namespace

void rememberProblem(const std::string &problem) { problemText = problem; }
const std::string &lastProblem() { return problemText; }

namespace {

// The file COM_REGISTRY names, or null when it is not set.
const char *explicitStore()
{
    // An empty value counts as unset. When set, this file is the only one read and written.
    const char *path = std::getenv("COM_REGISTRY");
    return path && *path ? path : nullptr;
}

}  // namespace

std::string storePath()
{
    if (const char *explicitPath = explicitStore()) return explicitPath;
    // XDG_CONFIG_HOME is used only when it is an absolute path; otherwise HOME is used, or the
    // current folder when HOME is unset or empty.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        return std::string(config) + "/outfitter/registry";
    }
    const char *home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/outfitter/registry";
}

std::vector<std::string> machineStorePaths()
{
    // Example: "/a::b:/c" gives files under /a and /c, because empty and relative entries are
    // skipped.
    const char *dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && *dirs ? dirs : "/etc/xdg";
    std::vector<std::string> paths;
    std::size_t start = 0;
    // Testing start <= size lets a final empty entry be seen; after the last entry start becomes
    // size + 1, which ends the loop.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') paths.push_back(folder + "/outfitter/registry");
        start = end + 1;
    }
    return paths;
}

namespace {

// What tells one state of a file from another: the stand-in replaces the file by renaming a new
// one over it, so a change gives another inode; an edit in place changes the size or the
// times. The kept tree holds the files it was read from open, so their inodes cannot be
// reused by a later file while it is kept.
struct FileState {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    bool operator==(const FileState &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileState stateOf(const struct stat &st)
{
    return FileState{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

FileState stateOf(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return stateOf(st);
    // A missing file gives a FileState with exists false, the same state readTree records for a
    // missing file, so a file that is still missing counts as unchanged and one that appears
    // counts as changed.
    if (errno == ENOENT) return FileState{};
    throw StoreError(ERROR_CANTREAD,
                     "cannot read the registry file " + path + ": " + errnoText(errno));
}

// The files of the registry, least important first.
std::vector<std::string> readPaths()
{
    if (const char *explicitPath = explicitStore()) return {explicitPath};
    std::vector<std::string> paths = machineStorePaths();
    // Reversed, so the first folder of XDG_CONFIG_DIRS comes last among the machine files, with
    // the user's file after them all.
    std::reverse(paths.begin(), paths.end());
    paths.push_back(storePath());
    return paths;
}

struct KeptTree {
    std::vector<std::string> paths;
    std::vector<FileState> states;
    std::vector<FileDescriptor> files;  // open, see FileState
    std::shared_ptr<const Tree> tree;
};

std::mutex keptMutex;
KeptTree kept;

}  // namespace

std::shared_ptr<const Tree> readTree()
{
    const std::vector<std::string> paths = readPaths();
    std::lock_guard<std::mutex> lock(keptMutex);
    // The cache serves only the same list of files, because the environment that picks them can
    // change between calls; stateOf may throw here, and the lock guard still releases the mutex.
    if (kept.tree && kept.paths == paths) {
        bool unchanged = true;
        for (size_t i = 0; i < paths.size() && unchanged; ++i)
            unchanged = stateOf(paths[i]) == kept.states[i];
        if (unchanged) return kept.tree;
    }
    KeptTree fresh{paths, {}, {}, nullptr};
    auto tree = std::make_shared<Tree>();
    for (const auto &path : paths) {
        FileDescriptor fd = openForReading(path);
        struct stat st {};
        // fstat on the open descriptor records the state of exactly the file being parsed, even if
        // it is replaced meanwhile.
        if (fd.get() >= 0 && ::fstat(fd.get(), &st) != 0) {
            throw StoreError(ERROR_CANTREAD,
                             "cannot read the registry file " + path + ": " + errnoText(errno));
        }
        fresh.states.push_back(fd.get() >= 0 ? stateOf(st) : FileState{});
        if (fd.get() >= 0) {
            // Each file is laid over the tree built so far, in readPaths order.
            overlay(*tree, parseOpenFile(fd, path));
            fresh.files.push_back(std::move(fd));
        }
    }
    fresh.tree = std::move(tree);
    // kept is replaced only after every file was read, so a throw before this leaves the previous
    // cache in place.
    kept = std::move(fresh);
    // Callers share the returned tree; one they still hold stays valid after a later call replaces
    // kept.
    return kept.tree;
}

LONG modifyTree(const std::function<LONG(Tree &, bool &changed)> &change)
{
    // Only the file storePath names is read and changed here; the machine files are never written.
    const std::string path = storePath();
    makeDirectories(parentOf(path));
    // The lock lives in a separate file because the data file is replaced by rename, and a lock
    // taken on it would stay with the old inode.
    const std::string lockPath = path + ".lock";
    FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0) {
        throw StoreError(ERROR_CANTWRITE,
                         "cannot open the lock file " + lockPath + ": " + errnoText(errno));
    }
    // flock blocks until other writers are done, and an interrupted wait is retried.
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            throw StoreError(ERROR_CANTWRITE, "cannot lock " + lockPath + ": " + errnoText(errno));
        }
    }
    // Read under the lock, so a change another process made a moment ago is kept.
    Tree tree = parseFile(path);
    bool changed = false;
    const LONG result = change(tree, changed);
    // Nothing is written when change fails or reports no change. kept is not updated here; the
    // next readTree sees the new inode and reads the files again.
    if (result == ERROR_SUCCESS && changed) replaceFile(path, writeStore(tree));
    return result;  // closing the descriptor releases the lock
}

}  // namespace com::registry
