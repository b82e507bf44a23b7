// A fresh folder per use, removed with everything in it when the owner goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace test_support {

class TempFolder {
public:
    // The folder is made in the system's temporary folder as "<prefix>-XXXXXX", unique;
    // throws std::system_error when it cannot be made.
    explicit TempFolder(std::string_view prefix = "outfitter-test");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
