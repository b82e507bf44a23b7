// The fields of one form, named by its name or any alias, with their types in the suite's
// own enumeration.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "notespickers/notes_pickers.h"

namespace pickers {

// The API's field-type code (44..53) as a Tavo_LNITEM_TYPE value; any other code is unknown.
uint8_t MapFieldType(int32_t apiFieldType);

// One record per field in the form's order. Throws when the database, the form or its note
// cannot be opened, or its fields cannot be read.
std::vector<FieldRecord> ListFormFields(std::u16string_view server, std::u16string_view database,
                                        std::u16string_view formNameOrAlias);

}  // namespace pickers
