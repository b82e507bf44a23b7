/*
 * Reads and writes whole files as raw bytes, with no newline translation, throwing
 * std::runtime_error when a file cannot be opened, read or written.
 */
#include "test_support/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // WriteFile truncates any existing file, and flush makes a failed write show here rather than
    // when the stream closes.
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush())
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace test_support
