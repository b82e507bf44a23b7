// The Notes client's own text for a status, for one-line error messages.
#pragma once

#include <string>

#include "notesapi/lncpp.h"

namespace rollout {

std::string StatusText(LNSTATUS status);

}  // namespace rollout
