// The forms of one database, read through the library's session in the order the Notes API
// lists them; the form picker and the form listing both rest on it.
#pragma once

#include <string_view>
#include <vector>

#include "notespickers/notes_pickers.h"

namespace pickers {

// One zero-filled record per form; the record of a form whose note cannot be opened stays
// empty. Throws when the database cannot be opened or its forms cannot be listed.
std::vector<FormRecord> BuildFormList(std::u16string_view server, std::u16string_view database);

}  // namespace pickers
