// UTF-16 texts inside the runtime: null-safe views, and names compared the way the registry and
// type libraries compare them (the Windows subset's case folding).
#pragma once

#include <string_view>

#include "win/case_folding.h"
#include "win/winapi.h"

namespace com::detail {

// A NUL-terminated UTF-16 text as a view; a null pointer is the empty text.
inline std::u16string_view wideView(const WCHAR *text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

inline bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return win::text::CompareIgnoringCase(a, b) == 0;
}

inline bool lessIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return win::text::CompareIgnoringCase(a, b) < 0;
}

}  // namespace com::detail
