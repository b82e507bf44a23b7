/*
 * Sets or removes an environment variable for the object's lifetime, remembering any earlier value
 * so the destructor puts back that value, or the absence.
 */
#include "test_support/environment_variable.h"

#include <cstdlib>
#include <utility>

namespace test_support {

namespace {

void Apply(const std::string &name, const char *value)
{
    // A null value removes the variable, while an empty string sets it to empty.
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

}  // namespace

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const char *value)
    : name_(std::move(name))
{
    if (const char *previous = std::getenv(name_.c_str())) previous_ = previous;
    Apply(name_, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    Apply(name_, previous_ ? previous_->c_str() : nullptr);
}

}  // namespace test_support
