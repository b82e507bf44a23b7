#include "database_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "connection.h"
#include "notesapi/lncpp.h"
#include "text.h"

namespace lnimpl {
namespace {

struct CacheEntry {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    bool isDatabase;
    std::string title;
};

constexpr std::size_t kCacheLimit = 200000;

std::mutex cacheMutex;
std::unordered_map<std::string, CacheEntry> &Cache()
{
    static std::unordered_map<std::string, CacheEntry> cache;
    return cache;
}

bool Same(const CacheEntry &e, const struct stat &st)
{
    return e.device == st.st_dev && e.inode == st.st_ino && e.size == st.st_size &&
           e.modified.tv_sec == st.st_mtim.tv_sec && e.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// The title of a database file, or false for a file that is no database.
bool TitleOf(const std::string &path, const struct stat &st, std::string &title)
{
    {
        std::lock_guard lock(cacheMutex);
        auto it = Cache().find(path);
        if (it != Cache().end() && Same(it->second, st)) {
            title = it->second.title;
            return it->second.isDatabase;
        }
    }
    const TitleRead read = ReadTitle(path, title);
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
    return name.size() > 4 && text::FoldCase(name.substr(name.size() - 4)) == ".ntf";
}

class Walker {
public:
    Walker(const std::filesystem::path &root, int options, bool confine)
        : options_(options), confine_(confine)
    {
        std::error_code ec;
        realRoot_ = std::filesystem::weakly_canonical(root, ec).string();
    }

    void Walk(const std::string &folder, const std::string &relative)
    {
        DIR *dir = opendir(folder.c_str());
        if (!dir) return;
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "/" + name;
            const std::string rel = relative.empty() ? name : relative + "/" + name;
            struct stat st;
            if (stat(path.c_str(), &st) != 0) continue;
            if (confine_ && entry->d_type == DT_LNK && !InsideRoot(path)) continue;
            if (S_ISDIR(st.st_mode)) {
                if ((options_ & LNDBLIST_SUBDIRECTORIES) && depth_ < kMaxDepth) {
                    ++depth_;
                    Walk(path, rel);
                    --depth_;
                }
            } else if (S_ISREG(st.st_mode)) {
                const bool wanted = IsTemplate(name) ? (options_ & LNDBLIST_TEMPLATES)
                                                     : (options_ & LNDBLIST_DATABASES);
                std::string title;
                if (wanted && TitleOf(path, st, title)) found_.push_back({rel, std::move(title)});
            }
        }
        closedir(dir);
    }

    std::vector<ListedDatabase> Take() { return std::move(found_); }

private:
    // Bounds the walk through links that form a cycle.
    static constexpr int kMaxDepth = 64;

    bool InsideRoot(const std::string &path) const
    {
        std::error_code ec;
        const std::string real = std::filesystem::canonical(path, ec).string();
        return !ec && (real == realRoot_ || real.rfind(realRoot_ + "/", 0) == 0);
    }

    int options_;
    bool confine_;
    int depth_ = 0;
    std::string realRoot_;
    std::vector<ListedDatabase> found_;
};

}  // namespace

std::vector<ListedDatabase> ListDatabases(const std::filesystem::path &root,
                                          const std::filesystem::path &folder, int options,
                                          bool confine)
{
    Walker walker(root, options, confine);
    const auto relative = folder.lexically_relative(root).generic_string();
    walker.Walk(folder.string(), relative == "." ? std::string() : relative);
    auto found = walker.Take();
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.relativePath < b.relativePath; });
    return found;
}

}  // namespace lnimpl
