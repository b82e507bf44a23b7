// Texts between the picker library's UTF-16 buffers and BSTRs. Across this interface an empty
// text travels as a null BSTR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "com/oleauto.h"

namespace comlayer {

// The text of a zero-terminated UTF-16 buffer of `units` code units, which may lie unaligned
// inside a packed record; a buffer without a terminator ends at its last unit rather than
// being read beyond it.
std::u16string BufferText(const void *buffer, size_t units);

// A new BSTR holding `text`; null for an empty text. Throws std::bad_alloc when there is no
// memory for it.
BSTR NewBstr(std::u16string_view text);

// An [in] BSTR as the picker library reads it: its own characters, or an empty text for null.
inline LPCWSTR InText(BSTR text) { return text ? text : u""; }

}  // namespace comlayer
