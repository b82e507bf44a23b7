/*
 * Lists the database files in a folder and, optionally, the folders below it. A Walker goes
 * through the folders breadth first and checks each regular file's name against the options.
 * TitleOf reads a kept file's title through ReadTitle and caches the answer by path, so a later
 * listing of an unchanged file opens nothing. The results are sorted by relative path. The
 * notes::admin wrapper finds the root and folder for a workstation and server, and confines the
 * walk to the root only for a server.
 */
#include "database_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "connection.h"
#include "notesapi/lncpp.h"
#include "text.h"
#include "workstation.h"

namespace lnimpl {
namespace {

// The stat fields that must still match for the cached answer to be reused. A file that is no
// database is cached too (isDatabase false), so it is not opened again.
struct CacheEntry {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    bool isDatabase;
    std::string title;
};

// Once the cache reaches this size it is emptied whole before the next insert: memory stays
// bounded, at the cost of re-reading every title.
constexpr std::size_t kCacheLimit = 200000;

std::mutex cacheMutex;
std::unordered_map<std::string, CacheEntry> &Cache()
{
    static std::unordered_map<std::string, CacheEntry> cache;
    return cache;
}

// The entry holds only if the file has the same device and inode, the same size, and the same
// modification time down to the nanosecond.
bool Same(const CacheEntry &e, const struct stat &st)
{
    return e.device == st.st_dev && e.inode == st.st_ino && e.size == st.st_size &&
           e.modified.tv_sec == st.st_mtim.tv_sec && e.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// The title of a database file, or false for a file that is no database. With a root, a file
// that is no longer under it when read is left out.
bool TitleOf(const std::string &path, const struct stat &st, const std::filesystem::path &root,
             std::string &title)
{
    {
        std::lock_guard lock(cacheMutex);
        auto it = Cache().find(path);
        if (it != Cache().end() && Same(it->second, st)) {
            title = it->second.title;
            return it->second.isDatabase;
        }
    }
    // The lock is released during the read, so slow reads do not hold up other walkers. Two
    // threads may read the same file; the later store wins.
    TitleRead read;
    try {
        read = ReadTitle(path, title, root);
    } catch (LNSTATUS) {  // left the root since the walk looked at it
        return false;
    }
    // A busy answer is not cached, so the next listing tries the file again.
    if (read == TitleRead::Busy)  // not known yet: ask again next time
        return false;
    const bool isDatabase = read == TitleRead::Database;
    std::lock_guard lock(cacheMutex);
    if (Cache().size() >= kCacheLimit) Cache().clear();
    Cache()[path] = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, isDatabase, title};
    return isDatabase;
}

bool IsTemplate(const std::string &name)
{
    // The ".ntf" suffix is compared case-folded and needs at least one character before it: a file
    // named just ".ntf" counts as a database.
    return name.size() > 4 && text::FoldCase(name.substr(name.size() - 4)) == ".ntf";
}

// Walks the folders breadth first and lists each folder once, by device and inode, however
// many links lead to it: links to a folder above form loops. Folders reached by their own
// names go before those reached through a link, so a folder is listed under its own name
// when it has one inside the walk.
class Walker {
public:
    Walker(const std::filesystem::path &root, int options, bool confine)
        : root_(root), options_(options), confine_(confine)
    {
        std::error_code ec;
        // Any error is ignored here; InsideRoot compares canonical paths against this text.
        realRoot_ = std::filesystem::weakly_canonical(root, ec).string();
    }

    void Walk(const std::string &folder, const std::string &relative)
    {
        named_.push_back({folder, relative});
        while (!named_.empty() || !linked_.empty()) {
            // Every waiting named folder goes first, so a folder reached both ways is listed under
            // its own name.
            std::deque<Folder> &from = named_.empty() ? linked_ : named_;
            const Folder next = std::move(from.front());
            from.pop_front();
            List(next);
        }
    }

    std::vector<ListedDatabase> Take() { return std::move(found_); }

private:
    struct Folder {
        std::string path;
        std::string relative;
    };

    void List(const Folder &folder)
    {
        const int fd = open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        DIR *dir = nullptr;
        // A folder already visited by device and inode is closed unread; this is what stops link
        // loops.
        if (fstat(fd, &st) != 0 || !visited_.insert({st.st_dev, st.st_ino}).second ||
            !(dir = fdopendir(fd))) {
            close(fd);
            return;
        }
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = folder.path + "/" + name;
            const std::string rel = folder.relative.empty() ? name : folder.relative + "/" + name;
            struct stat own;
            if (lstat(path.c_str(), &own) != 0) continue;
            const bool link = S_ISLNK(own.st_mode);
            // For a link, st now describes the target. A dangling link is skipped, and so is one
            // whose target leaves the root when confined.
            if (link && (stat(path.c_str(), &st) != 0 || (confine_ && !InsideRoot(path)))) continue;
            if (!link) st = own;
            if (S_ISDIR(st.st_mode)) {
                if (options_ & LNDBLIST_SUBDIRECTORIES)
                    (link ? linked_ : named_).push_back({path, rel});
            } else if (S_ISREG(st.st_mode)) {
                const bool wanted = IsTemplate(name) ? (options_ & LNDBLIST_TEMPLATES)
                                                     : (options_ & LNDBLIST_DATABASES);
                std::string title;
                // The root is passed only when confining, so that ReadTitle checks again that the
                // file lies under it.
                if (wanted && TitleOf(path, st, confine_ ? root_ : std::filesystem::path(), title))
                    found_.push_back({rel, std::move(title)});
            }
        }
        closedir(dir);  // closes fd
    }

    bool InsideRoot(const std::string &path) const
    {
        std::error_code ec;
        const std::string real = std::filesystem::canonical(path, ec).string();
        // The trailing "/" keeps a sibling from matching: with root "/data", "/data2/x" fails
        // while "/data/x" passes.
        return !ec && (real == realRoot_ || real.rfind(realRoot_ + "/", 0) == 0);
    }

    std::filesystem::path root_;
    int options_;
    bool confine_;
    std::string realRoot_;
    std::deque<Folder> named_, linked_;  // waiting: reached by their own names, through links
    std::set<std::pair<dev_t, ino_t>> visited_;
    std::vector<ListedDatabase> found_;
};

}  // namespace

std::vector<ListedDatabase> ListDatabases(const std::filesystem::path &root,
                                          const std::filesystem::path &folder, int options,
                                          bool confine)
{
    Walker walker(root, options, confine);
    walker.Walk(folder.string(), std::string());
    auto found = walker.Take();
    // readdir and breadth-first order vary, so the list is sorted to come out the same every time.
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.relativePath < b.relativePath; });
    return found;
}

}  // namespace lnimpl

namespace notes::admin {

std::vector<ListedDatabase> ListDatabases(const Workstation &workstation, const std::string &server,
                                          const std::string &folder, bool includeTemplates)
{
    const auto root = lnimpl::RootOf(workstation, server);
    const auto listed = lnimpl::FolderToList(workstation, server, folder);
    const int options =
        LNDBLIST_DATABASES | LNDBLIST_SUBDIRECTORIES | (includeTemplates ? LNDBLIST_TEMPLATES : 0);
    std::vector<ListedDatabase> databases;
    // Only a server's listing is confined. Each result also gets its full path, the listed folder
    // joined with the relative path.
    for (auto &found : lnimpl::ListDatabases(root, listed, options, !server.empty()))
        databases.push_back(
            {found.relativePath, listed / found.relativePath, std::move(found.title)});
    return databases;
}

}  // namespace notes::admin
