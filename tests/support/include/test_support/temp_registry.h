// A private registry per test: COM_REGISTRY names a file in a fresh temporary folder for the
// owner's lifetime, and its previous value comes back afterwards.
#pragma once

#include <filesystem>

#include "test_support/environment_variable.h"
#include "test_support/temp_folder.h"

namespace test_support {

class TempRegistry {
public:
    TempRegistry();

    // The registry file; it does not exist until the registry is first written.
    const std::filesystem::path &Path() const { return path_; }
    // The folder that holds it, free for the test's own files too.
    const std::filesystem::path &Folder() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::filesystem::path path_;
    ScopedEnvironmentVariable variable_;
};

}  // namespace test_support
