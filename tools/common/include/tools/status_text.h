// The Notes client's own text for a status, for the tools' one-line error messages.
#pragma once

#include <string>

#include "notesapi/lncpp.h"

namespace tools {

std::string StatusText(LNSTATUS status);

}  // namespace tools
