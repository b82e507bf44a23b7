#include "project_writer.h"

#include "export_layout.h"

#include "dxl/xml.h"
#include "notes/confined_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dxl::detail {

namespace fs = std::filesystem;

namespace {

// Refuses an empty or absolute path, and any part that is ".", "..", empty (a trailing '/' yields
// an empty last part) or longer than kMaxFileName bytes.
void CheckName(const fs::path &file)
{
    if (file.empty() || file.is_absolute())
        throw Error(file.string(), 0, "is no path inside the export folder");
    for (const fs::path &part : file) {
        const std::string name = part.string();
        if (name == "." || name == ".." || name.empty())
            throw Error(file.string(), 0, "is no path inside the export folder");
        if (name.size() > kMaxFileName)
            throw Error(file.string(), 0,
                        "has a name longer than " + std::to_string(kMaxFileName) + " bytes");
    }
}

// symlink_status does not follow the link; an error, such as a missing path, counts as no link.
void RefuseLink(const fs::path &path)
{
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error)))
        throw Error(path.string(), 0,
                    "is a link; an export folder may hold no links, as an imported one may not "
                    "lead out of itself");
}

// The folder itself and everything in it, links not followed.
void RefuseLinks(const fs::path &folder)
{
    RefuseLink(folder);
    std::error_code error;
    // A folder that does not exist yet has nothing in it to check. The walk does not enter linked
    // folders, and each entry is tested on its own.
    if (!fs::exists(fs::symlink_status(folder, error))) return;
    fs::recursive_directory_iterator walk(folder, error);
    if (error) throw Error(folder.string(), 0, "cannot be read: " + error.message());
    for (const fs::directory_entry &entry : walk)
        RefuseLink(entry.path());
}

// Creates the folders of a path inside the export folder one by one, never through a link
// made since the check.
void MakeFolders(const fs::path &folder, const fs::path &inside)
{
    fs::path path = folder;
    for (const fs::path &part : inside) {
        path /= part;
        // An existing part is accepted only when lstat, which does not follow links, finds a real
        // folder, so a link put there since RefuseLinks stops the export.
        if (::mkdir(path.c_str(), 0755) == 0) continue;
        struct stat status {};
        if (errno != EEXIST || ::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            throw Error(path.string(), 0, "cannot be made a folder of the export");
    }
}

bool Holds(const fs::path &folder, const fs::path &file, const std::string &bytes)
{
    // Any outcome other than a full read of equal bytes counts as different, and the file is
    // written.
    const notes::ConfinedRead read = notes::ReadConfinedFile(folder, file, bytes.size());
    return read.outcome == notes::ConfinedRead::Outcome::Read && read.bytes == bytes;
}

void WriteFile(const fs::path &file, const std::string &bytes)
{
    // O_NOFOLLOW makes the open fail when the file itself is a link.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Error(file.string(), 0, std::string("cannot be written: ") + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried and a short one continued; errno is saved before close
        // can change it.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int failure = errno;
            ::close(fd);
            throw Error(file.string(), 0,
                        std::string("cannot be written: ") + std::strerror(failure));
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::close(fd) != 0)
        throw Error(file.string(), 0, std::string("cannot be written: ") + std::strerror(errno));
}

}  // namespace

void WriteProject(const fs::path &folder, const ProjectFiles &files)
{
    for (const auto &[file, bytes] : files)
        CheckName(file);
    RefuseLinks(folder);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw Error(folder.string(), 0, "cannot be made: " + error.message());
    for (const auto &[file, bytes] : files) {
        MakeFolders(folder, file.parent_path());
        const fs::path path = folder / file;
        if (!Holds(folder, path, bytes)) WriteFile(path, bytes);
    }
}

}  // namespace dxl::detail
