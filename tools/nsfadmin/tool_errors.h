// The two ways a command ends early: a failure (exit 1) or a call that does not fit the
// command line (exit 2).
#pragma once

#include "notesapi/lncpp.h"
#include "tools/command_line.h"

#include <stdexcept>
#include <string>

namespace nsfadmin {

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using tools::UsageError;

// The Notes client's own text for a status.
std::string statusText(LNSTATUS status);

}  // namespace nsfadmin
