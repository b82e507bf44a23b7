// Small registry helpers the runtime itself uses (activation, type-library registration).
#pragma once

#include <string>

#include "com/winreg.h"

namespace com::detail {

// The REG_SZ value `name` (null: the default value) of key `subKey` below `root`.
// ERROR_FILE_NOT_FOUND when the key or value is missing or is no text.
LONG readStringValue(HKEY root, const WCHAR *subKey, const WCHAR *name, std::u16string &text);

// Creates key `subKey` below `root` (with the keys above it) and sets its REG_SZ value `name`
// (null: the default value).
LONG writeStringValue(HKEY root, const std::u16string &subKey, const WCHAR *name,
                      const std::u16string &text);

// Deletes `subKey` below `root` with everything under it; a missing key is no error.
LONG deleteTree(HKEY root, const std::u16string &subKey);

// The braced text of a GUID.
std::u16string guidText(const GUID &guid);

}  // namespace com::detail
