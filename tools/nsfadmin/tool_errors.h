// The two ways a command ends early: a failure (exit 1) or a call that does not fit the
// command line (exit 2).
#pragma once

#include "tools/command_line.h"

#include <stdexcept>
#include <string>

namespace nsfadmin {

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using tools::UsageError;

}  // namespace nsfadmin
