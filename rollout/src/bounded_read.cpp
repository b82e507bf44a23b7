/*
 * Reads a whole regular file into a string. Anything that is not a regular file, or that exceeds a
 * byte limit either when opened or while it is being read, is refused.
 */
#include "rollout/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rollout {

std::string ReadBoundedFile(const std::filesystem::path &file, std::size_t limit)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        throw FileReadError("cannot read " + file.string() + ": " + std::strerror(errno));
    // Closes the descriptor on every return and throw below.
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    // Refuses FIFOs, devices and directories that the open above accepted.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        throw FileReadError(file.string() + " is not a regular file");
    if (static_cast<std::size_t>(status.st_size) > limit)
        throw FileReadError(file.string() + " is larger than " + std::to_string(limit) + " bytes");
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw FileReadError("cannot read " + file.string() + ": " + std::strerror(errno));
        // A zero-length read is end of file, and text then holds every byte read. The running
        // check below catches growth: with a limit of 100, a file that grows from 90 to 120 bytes
        // during reading throws.
        if (n == 0) return text;
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(n) > limit)
            throw FileReadError(file.string() + " is larger than " + std::to_string(limit) +
                                " bytes");
        text.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace rollout
