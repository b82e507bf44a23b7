/*
 * Makes a private folder for one run and creates new files in it. MakeRunFolder names the folder
 * from the UTC time, the process ID and random digits, and fails instead of reusing a folder that
 * exists. NewFile opens a file that must not exist yet; Write and Sync return false with errno set
 * when they fail.
 */
#include "rollout/run_folder.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "rollout/plan.h"
#include "rollout/text_formats.h"

namespace rollout {

namespace fs = std::filesystem;

namespace {

// Sixteen hexadecimal digits from the kernel's random source.
std::string RandomPart()
{
    unsigned char bytes[8];
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked or be interrupted; the loop retries on EINTR
    // until all eight bytes are filled.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::system_error(errno, std::generic_category(), "getrandom");
        got += static_cast<std::size_t>(n);
    }
    std::string text;
    // Each byte gives two lowercase digits, so 10 becomes "0a".
    for (const unsigned char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

}  // namespace

fs::path MakeRunFolder(const fs::path &backupFolder)
{
    std::string stamp = UtcNow();
    stamp.erase(
        std::remove_if(stamp.begin(), stamp.end(), [](char c) { return c == '-' || c == ':'; }),
        stamp.end());
    // The process ID and random part keep two runs started in the same second from sharing a name.
    const fs::path folder =
        fs::absolute(backupFolder) /
        ("run-" + stamp + "-" + std::to_string(::getpid()) + "-" + RandomPart());
    std::error_code error;
    fs::create_directories(folder.parent_path(), error);
    // mkdir, not create_directories: a folder that is there already (whoever made it) fails.
    if (error || ::mkdir(folder.c_str(), 0700) != 0 || ::chmod(folder.c_str(), 0700) != 0)
        throw TargetFailure("cannot make the run folder " + folder.string() + ": " +
                            (error ? error.message() : std::string(std::strerror(errno))));
    return folder;
}

// O_EXCL with O_NOFOLLOW fails when the name exists, even as a symbolic link.
NewFile::NewFile(const fs::path &file)
    : descriptor_(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600))
{
    if (descriptor_ < 0)
        throw std::system_error(errno, std::generic_category(), "cannot make " + file.string());
}

NewFile::~NewFile() { ::close(descriptor_); }

// Resumes after partial writes and EINTR; a write returning 0 is reported as ENOSPC, so the caller
// has an errno to show.
bool NewFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool NewFile::Sync() { return ::fsync(descriptor_) == 0; }

}  // namespace rollout
