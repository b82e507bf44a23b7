// UTF-8 <-> UTF-16 for the texts the runtime keeps in files (registry, type libraries).
// Malformed input never fails: it becomes U+FFFD, so a damaged name stays visible.
#pragma once

#include <string>
#include <string_view>

#include "win/winapi.h"

namespace com::detail {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// A NUL-terminated UTF-16 text as a view; a null pointer is the empty text.
std::u16string_view wideView(const WCHAR *text);

// Letter case folding the way the registry and type libraries compare names (ASCII letters).
char16_t foldCase(char16_t c);
bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool lessIgnoringCase(std::u16string_view a, std::u16string_view b);

} // namespace com::detail
