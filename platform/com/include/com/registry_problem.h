// Why the registry file could not be used, for the tools to tell their users.
#pragma once

#include <string>

#include "win/winapi.h"

namespace com {

// The reason this thread's last failing registry call gave up on the registry file: the file,
// the line and what is wrong there, or why it could not be read or written. Empty when no
// registry call of this thread failed on the file.
WINAPI_EXPORT std::string registryProblem();

}  // namespace com
