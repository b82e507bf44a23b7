// An item of a document as it was when the item object was handed out.
#pragma once

#include <string>
#include <vector>

#include "notesapi/domino.h"

namespace domino {

HRESULT makeItem(std::string name, std::vector<std::string> values, IItem **out);

}  // namespace domino
