// Whole files in and out, as bytes.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// Throws std::runtime_error when the file cannot be read.
std::string ReadFile(const std::filesystem::path &path);
// Replaces the file; throws std::runtime_error when it cannot be written.
void WriteFile(const std::filesystem::path &path, const std::string &bytes);

}  // namespace test_support
