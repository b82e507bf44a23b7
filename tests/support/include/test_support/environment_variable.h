// Sets or removes one environment variable and puts the previous state back when it goes, so
// that a test leaves the process's environment as it found it.
#pragma once

#include <optional>
#include <string>

namespace test_support {

class ScopedEnvironmentVariable {
public:
    // A null value removes the variable for the owner's lifetime.
    ScopedEnvironmentVariable(std::string name, const char *value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable &) = delete;
    ScopedEnvironmentVariable &operator=(const ScopedEnvironmentVariable &) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace test_support
