// Reading a file the user names (a settings file, a list of targets, a backup) in full, with
// a bound: only a regular file, and only up to a size, so that a device, a pipe or a huge file
// is refused with a clear error instead of reading without end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace rollout {

class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Links are followed; what they lead to must be a regular file of at most `limit` bytes.
// Throws FileReadError, its message naming the file and the reason.
std::string ReadBoundedFile(const std::filesystem::path &file, std::size_t limit);

}  // namespace rollout
