// The one case-folding rule of the suite: the letters of ASCII, Latin-1 and Latin Extended-A
// have a case partner; every other character (Greek, Cyrillic, ß, ...) is only its own case.
// Name look-ups of the registry, the type libraries and the Notes client all use it.
#pragma once

#include <string>
#include <string_view>

#include "win/winapi.h"

namespace win::text {

// The small letter for a capital one; any other character unchanged. The Notes client keeps
// names folded by this in its database files (their name index): changing which letters fold
// needs a new schema version of those files.
WINAPI_EXPORT char32_t FoldCase(char32_t codePoint);

// A UTF-8 text folded character by character; ill-formed bytes stay as they are.
WINAPI_EXPORT std::string FoldCase(std::string_view utf8);

// Whether two UTF-8 texts fold to the same text, without making folded copies: item and
// entry names are compared on every look-up. Ill-formed bytes must match exactly.
WINAPI_EXPORT bool EqualsIgnoringCase(std::string_view first, std::string_view second);

// Ordinal comparison that ignores case: negative, zero or positive. Texts are ordered by their
// capital letters, as Windows orders registry keys, so '_' sorts after the letters.
WINAPI_EXPORT int CompareIgnoringCase(std::u16string_view first, std::u16string_view second);

}  // namespace win::text
